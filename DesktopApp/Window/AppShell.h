#pragma once
// The application shell: the first-run defaults, the main window, the menu bar and the enabling of
// its Add, Start and Cancel items, the About window and the notify-only update check.

#include <QAction>
#include <QObject>
#include <QPointer>

#include "DesktopApp/Window/MainWindow.h"
#include "DesktopApp/Window/Sheets.h"
#include "DesktopApp/Window/MenuState.h"
#include "DesktopApp/Window/UpdateChecker.h"

class PapyrantAppDelegate : public QObject {
    Q_OBJECT
public:
    explicit PapyrantAppDelegate(const WindowServices& services, QObject* parent = nullptr);
    ~PapyrantAppDelegate() override;

    // The start: settles the defaults (opening the tutorial page at the first run when one is set),
    // makes and shows the main window, and starts the update check.
    void applicationDidFinishLaunching();
    MainWndCtrl* mainWindow() const { return m_mainWndCtrl; }

    // Menu enabling.
    void changeConvertingState(bool running);
    void changeFileLoadState(bool loaded);
    void setMenusEnabled(bool enable);
    MenuEnabling menuEnabling() const;

    void clickMenuItemUserGuide();
    void clickMenuItemUpdate() {}
    void showAbout();
    AboutWndCtrl* aboutWindow() const { return m_aboutWndCtrl; }
    const UpdateChecker& updateChecker() const { return m_updater; }

    QAction* m_menuItemAdd = nullptr;
    QAction* m_menuItemConvert = nullptr;
    QAction* m_menuItemCancel = nullptr;
    QAction* m_menuItemQuit = nullptr;
    QAction* m_menuItemUserGuide = nullptr;
    QAction* m_menuItemFAQ = nullptr;
    QAction* m_menuItemSupport = nullptr;
    QAction* m_menuProductPage = nullptr;
    QAction* m_menuVideoTutorial = nullptr;
    QAction* m_menuYoutubeChannel = nullptr;
    QAction* m_menuItemUpdate = nullptr;
    QAction* m_menuRate = nullptr;
    QAction* m_menuItemAbout = nullptr;

private:
    void buildMenus();
    void openAddress(const QUrl& address);
    void startUpdateCheck();

    WindowServices m_services;
    QPointer<MainWndCtrl> m_mainWndCtrl;
    QPointer<AboutWndCtrl> m_aboutWndCtrl;
    UpdateChecker m_updater;
};
