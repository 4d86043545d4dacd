#include "DesktopApp/SidePanel/SidePanelHost.h"

#include <QString>

bool ShowAdvFromSetting(const std::string& text) {
    // QSettings keeps a bool in the INI file as "true" or "false".
    const QString value = QString::fromStdString(text).trimmed().toLower();
    return !(value == QLatin1String("false") || value == QLatin1String("0"));
}
