/*
 * Brings the settings to a known state at start and settles the output folder. ApplyStartDefaults
 * has to run before SettleOutputFolder, which stores the key whose absence marks a first run.
 */
#include "DesktopApp/Window/StartupSettings.h"

#include <QDir>
#include <QFileInfo>

bool IsFirstRun(const QSettings& settings) { return !settings.contains(QLatin1String(kOutputDirKey)); }

bool HasNoValue(const QSettings& settings, const char* key) {
    return !settings.contains(QLatin1String(key)) || settings.value(QLatin1String(key)).toString().isEmpty();
}

bool ApplyStartDefaults(QSettings& settings) {
    // Read before anything is written, since storing the output folder key below changes the
    // answer.
    const bool firstRun = IsFirstRun(settings);
    if (firstRun) {
        settings.setValue(QLatin1String(kAutoUpdateKey), true);
        settings.setValue(QLatin1String(kIsOutputDirKey), false);
        // An empty value still counts as present, so the next start is not a first run, yet
        // SettleOutputFolder goes on to choose a folder.
        settings.setValue(QLatin1String(kOutputDirKey), QString());
    }
    // A stored false reads as the text "false", which is not empty, so the user's choice to switch
    // a panel off survives.
    if (HasNoValue(settings, kShowFaqKey)) settings.setValue(QLatin1String(kShowFaqKey), true);
    if (HasNoValue(settings, kShowAdvKey)) settings.setValue(QLatin1String(kShowAdvKey), true);
    settings.sync();
    return firstRun;
}

QString SettleOutputFolder(QSettings& settings, const QString& home) {
    const QString stored = settings.value(QLatin1String(kOutputDirKey)).toString();
    if (!stored.isEmpty()) return stored;
    QString folder = home + QStringLiteral("/Documents/Velmora");
    if (!QFileInfo::exists(folder) && !QDir().mkpath(folder)) folder = home + QStringLiteral("/Documents");
    settings.setValue(QLatin1String(kIsOutputDirKey), true);
    settings.setValue(QLatin1String(kOutputDirKey), folder);
    settings.sync();
    return folder;
}
