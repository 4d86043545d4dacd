#pragma once
// The user-visible texts of the window by their keys, as Qt strings: the window's own keys first,
// then the application's table (which answers the key itself when it has no text).

#include <QString>

#include <string>

QString L(const std::string& key);
