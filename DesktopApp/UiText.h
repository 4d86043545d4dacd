#pragma once
// The user-visible texts by their keys, as Qt strings: the application's one table of texts, which
// answers the key itself when it has no text.

#include <QString>

#include <string>

QString L(const std::string& key);
