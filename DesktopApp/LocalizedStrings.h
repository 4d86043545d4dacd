#pragma once
// The user-visible texts of the application, looked up by their keys ("Waiting", "csNotice", ...).

#include <string>

// The text behind a key; the key itself (widened) when it has none.
std::wstring LocalizedString(const std::string& key);
