#pragma once
// The main window built for tests: a private home folder and settings file, and recording
// stand-ins for the opener, the file dialogs, the alerts and the probe; the driver is the fake of
// desktop_fakes.h. Widgets need an application object: WindowApp makes one for a test (offscreen
// unless the caller chose a platform).

#include <stdlib.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QSettings>
#include <QStandardPaths>
#include <QStyleFactory>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DesktopApp/QtMainThread.h"
#include "DesktopApp/Window/AppShell.h"
#include "DesktopApp/Window/QtSeams.h"
#include "desktop_fakes.h"

// Qt itself is not built for ThreadSanitizer, and its own worker threads (the raster painter's, the
// network's) then show as races that are not ours: the widget tests skip themselves in that build.
#if defined(__SANITIZE_THREAD__)
#define VELMORA_SKIP_WIDGETS_UNDER_TSAN() GTEST_SKIP() << "Qt's own threads are not instrumented for ThreadSanitizer"
#else
#define VELMORA_SKIP_WIDGETS_UNDER_TSAN() static_cast<void>(0)
#endif

namespace desktop_test {

// One application object for the test, in Qt's test mode, with the fixed style and fonts the
// screenshots are taken with.
class WindowApp {
public:
    WindowApp() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
        QStandardPaths::setTestModeEnabled(true);
        if (QApplication::instance() == nullptr) {
            m_app = std::make_unique<QApplication>(m_argc, m_argv);
            QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(12);
            QApplication::setFont(font);
            QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
            QApplication::setCursorFlashTime(0);  // no blinking caret in screenshots
        }
    }

private:
    int m_argc = 1;
    char m_name[16] = "velmora-tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};

class FakeOpener : public IOpener {
public:
    void openPath(const QString& path) override { paths.push_back(path); }
    void openWebAddress(const QUrl& address) override { addresses.push_back(address); }
    std::vector<QString> paths;
    std::vector<QUrl> addresses;
};

// The panels answer what the test queued; an unanswered panel stays "open" until answered.
class FakeFileDialogs : public IFileDialogs {
public:
    void chooseFiles(const QString& startFolder, std::function<void(const QStringList&)> done) override {
        fileStarts.push_back(startFolder);
        if (!fileAnswers.empty()) {
            const QStringList answer = fileAnswers.front();
            fileAnswers.pop_front();
            done(answer);
        }
    }
    void chooseFolder(const QString& startFolder, std::function<void(const QString&)> done) override {
        folderStarts.push_back(startFolder);
        if (!folderAnswers.empty()) {
            const QString answer = folderAnswers.front();
            folderAnswers.pop_front();
            done(answer);
        }
    }
    std::deque<QStringList> fileAnswers;
    std::deque<QString> folderAnswers;
    std::vector<QString> fileStarts;
    std::vector<QString> folderStarts;
};

class FakeWindowDialogs : public IWindowDialogs {
public:
    struct BadFile {
        QString informative;
        QUrl support;
    };
    void showSingleBadFile(const QString& informative, const QUrl& support) override {
        badFiles.push_back({informative, support});
    }
    void showErrorPanel(const std::string& titleKey, const std::string& messageKey, const std::string& buttonKey) override {
        errors.push_back(titleKey + "/" + messageKey + "/" + buttonKey);
    }
    void showUpdateNotice(const QString& version, const QUrl& page) override { notices.push_back({version, page}); }
    std::vector<BadFile> badFiles;
    std::vector<std::string> errors;
    std::vector<BadFile> notices;  // version in informative
};

// The real probe reader, unless the test gives an answer of its own.
class FakeProbe : public IPasswordProbe {
public:
    int tryPassword(const std::wstring& path, const std::string& user, const std::string& owner) override {
        calls.push_back({path, user, owner});
        if (answer) return answer(path, user, owner);
        return m_reader.tryPassword(path, user, owner);
    }
    struct Call {
        std::wstring path;
        std::string user;
        std::string owner;
    };
    std::function<int(const std::wstring&, const std::string&, const std::string&)> answer;
    std::vector<Call> calls;

private:
    MuProbe m_reader;
};

// A started shell and its window over the fakes, in a private home folder.
struct WindowHarness {
    // realDriver: the window makes its own conversion driver, as the program does, instead of the fake.
    // alertsInstead: the alerts the window uses instead of the recording fake (real sheets, say).
    explicit WindowHarness(std::function<void(QSettings&)> presets = nullptr, bool realDriver = false,
                           IAlerts* alertsInstead = nullptr) {
        home = QString::fromStdString(Narrow(homeFolder.path()));
        settings = std::make_unique<QSettings>(home + QStringLiteral("/velmora.conf"), QSettings::IniFormat);
        if (presets) presets(*settings);
        services.settings = settings.get();
        services.opener = &opener;
        services.dialogs = &dialogs;
        services.alerts = alertsInstead != nullptr ? alertsInstead : &alerts;
        services.windowDialogs = &windowDialogs;
        services.probe = &probe;
        services.mainThread = &mainThread;
        services.driver = realDriver ? nullptr : &driver;
        services.home = home;
        shell = std::make_unique<PapyrantAppDelegate>(services);
        shell->applicationDidFinishLaunching();
        window = shell->mainWindow();
        window->resize(1000, 680);
    }
    ~WindowHarness() { shell.reset(); }

    // Queues the fixtures through the open panel.
    void addFixtures(const std::vector<std::string>& names) {
        QStringList paths;
        for (const std::string& name : names) paths << FixturePath(name);
        dialogs.fileAnswers.push_back(paths);
        window->clickAdd();
    }
    static QString FixturePath(const std::string& name) { return QString::fromStdWString(Fixture(name)); }
    // Lets posted work (alerts after an addition, and the like) run.
    static void settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }

    TempFolder homeFolder;
    QString home;
    std::unique_ptr<QSettings> settings;
    FakeOpener opener;
    FakeFileDialogs dialogs;
    FakeAlerts alerts;
    FakeWindowDialogs windowDialogs;
    FakeProbe probe;
    QtMainThread mainThread;
    FakeDriver driver;
    WindowServices services;
    std::unique_ptr<PapyrantAppDelegate> shell;
    MainWndCtrl* window = nullptr;
};

}  // namespace desktop_test
