#pragma once
// The settings the shell settles at every start: the first-run defaults, the two side-panel
// switches and the output folder.

#include <QSettings>
#include <QString>

inline constexpr const char* kOutputDirKey = "CustomizeOutputDir";
inline constexpr const char* kIsOutputDirKey = "IsCustomizeOutputDir";
inline constexpr const char* kOpenDirectoryKey = "Open Directory";
inline constexpr const char* kShowFaqKey = "Show FAQ";
inline constexpr const char* kShowAdvKey = "Show Adv";
inline constexpr const char* kAutoUpdateKey = "Automatic Update Checks";

// A start without any "CustomizeOutputDir" value.
bool IsFirstRun(const QSettings& settings);

// Whether the key has no value or an empty text.
bool HasNoValue(const QSettings& settings, const char* key);

// At the first run: automatic update checks on, "IsCustomizeOutputDir" false and
// "CustomizeOutputDir" "". At every start: "Show FAQ" and "Show Adv" true when they have no value.
// Then the settings are written out. Returns whether this was the first run.
bool ApplyStartDefaults(QSettings& settings);

// The output folder at window load: a stored non-empty folder as it is, untested. Otherwise
// home + "/Documents/Velmora", made with its parents when missing, or home + "/Documents" when it
// cannot be made; that folder is stored with "IsCustomizeOutputDir" true.
QString SettleOutputFolder(QSettings& settings, const QString& home);
