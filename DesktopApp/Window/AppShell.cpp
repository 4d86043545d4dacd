/*
 * Builds the main window and its menus at start, and keeps the Add, Start and Cancel items in step
 * with the run and the file list. Menu choices go to the window, to the opener service or to the
 * About window, and the update check ends in a dialog. The actions exist only once
 * applicationDidFinishLaunching has run; the enabling methods may be called earlier and then
 * change nothing.
 */
#include "DesktopApp/Window/AppShell.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include "DesktopApp/Window/Sheets.h"
#include "DesktopApp/Window/StartupSettings.h"
#include "Platform/ResourceDir.h"

PapyrantAppDelegate::PapyrantAppDelegate(const WindowServices& services, QObject* parent)
    : QObject(parent), m_services(services) {}

PapyrantAppDelegate::~PapyrantAppDelegate() {
    // The window goes first, while m_services, which it was built with, still exists: members are
    // destroyed only after this body. If the window is already gone the QPointer is null and both
    // lines do nothing.
    if (m_mainWndCtrl) m_mainWndCtrl->shutdown();
    delete m_mainWndCtrl;
}

void PapyrantAppDelegate::applicationDidFinishLaunching() {
    QSettings& settings = *m_services.settings;
    const bool firstRun = ApplyStartDefaults(settings);
    const WebLinks links = ReadWebLinks(settings);
    if (firstRun && !links.tutorial.isEmpty()) m_services.opener->openWebAddress(links.tutorial);

    // The window must exist before buildMenus, which takes its menu bar and its links, and the
    // menus before the first enabling below.
    m_mainWndCtrl = new MainWndCtrl(m_services, this);
    buildMenus();
    m_mainWndCtrl->setWindowTitle(QStringLiteral("Velmora"));
    changeFileLoadState(false);
    m_mainWndCtrl->show();
    // Centred after show, because frameGeometry counts the title bar and borders only once the
    // window has them. A 1000 x 740 frame on a 1920 x 1040 area at the origin lands at (460, 150).
    if (QScreen* screen = m_mainWndCtrl->screen()) {
        QRect frame = m_mainWndCtrl->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        m_mainWndCtrl->move(frame.topLeft());
    }
    m_mainWndCtrl->raise();
    m_mainWndCtrl->activateWindow();
    startUpdateCheck();
}

void PapyrantAppDelegate::startUpdateCheck() {
    QSettings& settings = *m_services.settings;
    // A missing setting counts as off. With the setting off or no feed address, no request is
    // made.
    if (!settings.value(QLatin1String(kAutoUpdateKey), false).toBool()) return;
    const QUrl feed = m_mainWndCtrl->m_links.updateFeed;
    if (feed.isEmpty()) return;
    // Should the answer come after this object is destroyed, the QPointer is null and the notice
    // is dropped.
    QPointer<PapyrantAppDelegate> self(this);
    m_updater.start(feed, QVersionNumber::fromString(QCoreApplication::applicationVersion()),
                    [self](const UpdateNotice& notice) {
                        if (self) self->m_services.windowDialogs->showUpdateNotice(notice.version.toString(), notice.page);
                    });
}

void PapyrantAppDelegate::openAddress(const QUrl& address) {
    // An address that fails the check is dropped without a message.
    if (IsWebPageAddress(address)) m_services.opener->openWebAddress(address);
}

void PapyrantAppDelegate::buildMenus() {
    MainWndCtrl* window = m_mainWndCtrl;
    const WebLinks& links = window->m_links;
    QMenu* file = window->menuBar()->addMenu(tr("&File"));
    // The lambda holds the window as a plain pointer; naming the window as context object
    // disconnects it when the window is destroyed.
    m_menuItemAdd = file->addAction(tr("Add Files..."), window, [window] { window->clickAdd(); });
    m_menuItemAdd->setShortcut(QKeySequence::Open);
    // Start and Cancel both end in clickConvert, so isConverting decides which may call it: Start
    // only while idle, Cancel only during a run.
    m_menuItemConvert = file->addAction(tr("Start"), window, [window] {
        if (!window->isConverting()) window->clickConvert();
    });
    m_menuItemCancel = file->addAction(tr("Cancel"), window, [window] {
        if (window->isConverting()) window->clickConvert();
    });
    file->addSeparator();
    // Closing the windows, rather than quitting outright, gives each one its close event and the
    // chance to refuse.
    m_menuItemQuit = file->addAction(tr("Quit Velmora"), qApp, [] { QApplication::closeAllWindows(); });
    m_menuItemQuit->setShortcut(QKeySequence::Quit);
    // Lets the shortcut work while another window, such as About, is the active one.
    m_menuItemQuit->setShortcutContext(Qt::ApplicationShortcut);

    QMenu* help = window->menuBar()->addMenu(tr("&Help"));
    m_menuItemUserGuide = help->addAction(tr("Velmora User Guide"), this, [this] { clickMenuItemUserGuide(); });
    m_menuItemFAQ = help->addAction(tr("FAQ"), window, [window] { window->showFAQ(); });
    // Capturing the reference by value copies the addresses, so later changes of the window's
    // m_links do not reach these items.
    m_menuItemSupport = help->addAction(tr("Support"), this, [this, links] { openAddress(links.tutorial); });
    // An item without an address is hidden rather than left to do nothing.
    m_menuItemSupport->setVisible(!links.tutorial.isEmpty());
    m_menuProductPage = help->addAction(tr("Velmora on the Web"), this, [this, links] { openAddress(links.product); });
    m_menuProductPage->setVisible(!links.product.isEmpty());
    m_menuVideoTutorial = help->addAction(tr("Video Tutorial"), this, [this, links] { openAddress(links.videoTutorial); });
    m_menuVideoTutorial->setVisible(!links.videoTutorial.isEmpty());
    m_menuYoutubeChannel = help->addAction(tr("Video Channel"), this, [this, links] { openAddress(links.videoChannel); });
    m_menuYoutubeChannel->setVisible(!links.videoChannel.isEmpty());
    // There is no store to rate in: the item stays hidden, as it is at every start.
    m_menuRate = help->addAction(tr("Rate Velmora"));
    m_menuRate->setVisible(false);
    help->addSeparator();
    m_menuItemUpdate = help->addAction(tr("Check for Updates..."), this, [this] { clickMenuItemUpdate(); });
    m_menuItemAbout = help->addAction(tr("About Velmora"), this, [this] { showAbout(); });
}

void PapyrantAppDelegate::clickMenuItemUserGuide() {
    // The file name is appended without a separator, so the resource directory has to end in one.
    m_services.opener->openPath(QString::fromStdWString(nsPlatform::GetResourceDir()) +
                                QStringLiteral("Velmora Help.pdf"));
}

void PapyrantAppDelegate::showAbout() {
    // Made at first use and then reused; if it has been destroyed meanwhile, the QPointer is null
    // and a new one is made.
    if (!m_aboutWndCtrl) m_aboutWndCtrl = new AboutWndCtrl(m_mainWndCtrl);
    m_aboutWndCtrl->show();
    m_aboutWndCtrl->raise();
}

MenuEnabling PapyrantAppDelegate::menuEnabling() const {
    MenuEnabling state;
    // Before the menus are built the answer is the default MenuEnabling.
    if (m_menuItemAdd == nullptr) return state;
    state.add = m_menuItemAdd->isEnabled();
    state.start = m_menuItemConvert->isEnabled();
    state.cancel = m_menuItemCancel->isEnabled();
    return state;
}

namespace {

void Apply(const MenuEnabling& state, QAction* add, QAction* start, QAction* cancel) {
    // buildMenus makes the three actions together, so testing one of them is enough.
    if (add == nullptr) return;
    add->setEnabled(state.add);
    start->setEnabled(state.start);
    cancel->setEnabled(state.cancel);
}

}  // namespace

void PapyrantAppDelegate::changeConvertingState(bool running) {
    // With no window the list counts as empty.
    Apply(MenuForState(running, m_mainWndCtrl == nullptr || m_mainWndCtrl->isFileListEmpty()), m_menuItemAdd,
          m_menuItemConvert, m_menuItemCancel);
}

void PapyrantAppDelegate::changeFileLoadState(bool) {
    // The argument is not used: both the run state and the emptiness of the list are read afresh
    // from the window.
    changeConvertingState(m_mainWndCtrl != nullptr && m_mainWndCtrl->isConverting());
}

void PapyrantAppDelegate::setMenusEnabled(bool enable) {
    // Enabling recomputes the state instead of restoring a saved one, so a run that began or ended
    // while the sheet was up is taken into account.
    if (enable)
        changeFileLoadState(true);
    else
        Apply(MenuWhileSheetUp(), m_menuItemAdd, m_menuItemConvert, m_menuItemCancel);
}
