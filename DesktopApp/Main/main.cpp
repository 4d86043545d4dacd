// The desktop application: the window on Qt Widgets over the conversion driver.
#include <clocale>

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QSettings>

#include "DesktopApp/Controls/SkinResources.h"

#include "DesktopApp/QtMainThread.h"
#include "DesktopApp/Window/AppShell.h"
#include "DesktopApp/Window/QtSeams.h"

int main(int argc, char** argv) {
    // Built before the setlocale call: on Unix the constructor applies the user's locale and would
    // undo an earlier setting.
    QApplication app(argc, argv);
    // Numbers written into documents always use ".", whatever the user's locale says.
    std::setlocale(LC_NUMERIC, "C");
    // These names must be set before the QSettings below is built, because its default constructor
    // derives the settings file from them.
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    EnsureSkinResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/velmora.png")));

    QSettings settings;  // $XDG_CONFIG_HOME/Velmora/Velmora.conf
    QtOpener opener;
    QtMainThread mainThread;
    MuProbe probe;
    QtFileDialogs dialogs;
    QtAlerts alerts;
    WindowServices services;
    // services holds plain pointers to the locals above, which are declared before shell and so
    // are destroyed only after it.
    services.settings = &settings;
    services.opener = &opener;
    services.dialogs = &dialogs;
    services.alerts = &alerts;
    services.windowDialogs = &alerts;
    services.probe = &probe;
    services.mainThread = &mainThread;
    services.home = QDir::homePath();

    PapyrantAppDelegate shell(services);
    shell.applicationDidFinishLaunching();
    // The dialogs and alerts are built before shell, so they are told its window here, after the
    // launch call.
    dialogs.setWindow(shell.mainWindow());
    alerts.setWindow(shell.mainWindow());
    return app.exec();
}
