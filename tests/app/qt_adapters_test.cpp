// The Qt side of the seams: settings in an INI file and work queued to the event loop.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "DesktopApp/PDFFileInfo.h"
#include "DesktopApp/QtMainThread.h"
#include "DesktopApp/QtSettings.h"
#include "desktop_fakes.h"

using namespace desktop_test;

namespace {

TEST(QtSettings, DetectMethodIsAnIntegerInTheIniFile) {
    TempFolder folder;
    const QString ini = QString::fromStdString(Narrow(folder / L"velmora.conf"));
    {
        QtSettings settings(ini);
        EXPECT_EQ(settings.intValue("Detect Method"), std::nullopt);
        settings.setIntValue("Detect Method", 1);
    }
    QtSettings reread(ini);  // what the next start of the program reads
    EXPECT_EQ(reread.intValue("Detect Method"), 1);
    PDFFileInfo file(&reread);
    EXPECT_EQ(file.excelOption.m_detectMethod, 1);

    ASSERT_TRUE(fileFromString(folder / L"velmora.conf", std::wstring(L"[General]\nDetect Method=\nOther=x\n")));
    QtSettings broken(ini);
    EXPECT_EQ(broken.intValue("Detect Method"), std::nullopt) << "an empty value is no number";
    EXPECT_EQ(broken.intValue("Other"), std::nullopt);
}

TEST(QtMainThread, PostedWorkRunsLaterOnTheEventLoop) {
    QtMainThread mainThread;
    int runs = 0;
    mainThread.post([&runs] { ++runs; });  // no application object: dropped
    int argc = 1;
    char name[] = "unit_app";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    mainThread.post([&runs] { ++runs; });
    EXPECT_EQ(runs, 0) << "never run inside post";
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
}

}  // namespace
