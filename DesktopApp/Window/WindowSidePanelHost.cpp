/*
 * Converts the side panel's std::string calls to Qt types and passes them to the borrowed settings
 * and opener, which must outlive it.
 */
#include "DesktopApp/Window/WindowSidePanelHost.h"

#include <QUrl>

#include "DesktopApp/Window/WebLinks.h"
#include "DesktopApp/Window/WindowSeams.h"

std::string WindowSidePanelHost::settingText(const std::string& key) const {
    return m_settings.value(QString::fromStdString(key)).toString().toStdString();
}

void WindowSidePanelHost::storeSettingFlag(const std::string& key, bool value) {
    m_settings.setValue(QString::fromStdString(key), value);
    // Written out at once, so the flag does not wait for a later sync.
    m_settings.sync();
}

void WindowSidePanelHost::openWebPage(const std::string& address) {
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    // Other addresses are dropped silently.
    if (IsWebPageAddress(url)) m_opener.openWebAddress(url);
}
