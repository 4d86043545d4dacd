#pragma once
// The side panel's host in the window: its settings are the window's settings file, its web pages
// open through the window's opener, and only http and https addresses ever reach the opener.

#include <QSettings>

#include "DesktopApp/SidePanel/SidePanelHost.h"

class IOpener;

class WindowSidePanelHost : public ISidePanelHost {
public:
    WindowSidePanelHost(QSettings& settings, IOpener& opener) : m_settings(settings), m_opener(opener) {}

    std::string settingText(const std::string& key) const override;
    void storeSettingFlag(const std::string& key, bool value) override;
    void openWebPage(const std::string& address) override;

private:
    QSettings& m_settings;
    IOpener& m_opener;
};
