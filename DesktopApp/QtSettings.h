#pragma once
// ISettings over QSettings: the user's settings in an INI file (by default the application's file
// under the XDG config folder).

#include <QSettings>
#include <QString>

#include "DesktopApp/AppSeams.h"

class QtSettings : public ISettings {
public:
    // The application's own settings file (organisation and application names of the QCoreApplication).
    QtSettings();  // ~/.config/ORGANISATION/APPLICATION.conf on Linux
    // A given INI file; tests use one in a temporary folder.
    explicit QtSettings(const QString& iniPath);

    std::optional<int> intValue(const std::string& key) const override;
    void setIntValue(const std::string& key, int value) override;

private:
    QSettings m_settings;
};
