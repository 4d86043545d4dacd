// An area drawn on the preview and converted by the real driver: the Word document holds the
// table the area analysis built.

#include <gtest/gtest.h>

#include <QProcess>

#include <unistd.h>

#include "DesktopApp/FileQueue.h"
#include "DesktopApp/RunController.h"
#include "Platform/ResourceDir.h"
#include "preview_harness.h"

using namespace preview_test;
using desktop_test::QueueMainThread;
using desktop_test::TempFolder;

namespace {

class PreviewDriver : public PreviewSuite {};

TEST_F(PreviewDriver, DrawnAreaBecomesTheWordTable) {
    const std::string python = ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    QProcess probe;
    probe.start(QString::fromStdString(python), {"-c", "import docx"});
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0) GTEST_SKIP() << "python3-docx is not installed";

    TempFolder out;
    FileQueue queue;
    desktop_test::FakeView runView;
    FakeAlerts runAlerts;
    QueueMainThread mainThread;
    ConvertModule module;
    ConvertModuleDriver driver{module};
    RunController run{queue, driver, runView, runAlerts, mainThread};
    module.initModule(nsPlatform::GetResourceDir(), &run);

    auto queued = std::make_unique<PDFFileInfo>();
    queued->setFilePathName(Fixture("ruled_table.pdf"));
    queued->setPageCount(1);
    queued->setDestType(1);
    queued->index = 1;
    PDFFileInfo& file = *queued;
    queue.files.push_back(std::move(queued));
    queue.selectedRow = 0;

    Preview preview("ruled_table.pdf", 1);
    preview.target = &file;
    ASSERT_EQ(preview.open(), 0);
    preview.dragFromTo(preview.at(47, 47), preview.at(253, 128));
    ASSERT_EQ(file.getGrids(1).size(), 1u);

    run.clickConvert(RunStart{false, {true, out.path()}});
    ASSERT_TRUE(mainThread.runUntil([&run] { return !run.isConverting(); }, std::chrono::seconds(300)));
    ASSERT_EQ(file.stateIndex(), 6);
    module.stopWorker();  // no thread running while the checker is started

    const char* script =
        "import sys, docx\n"
        "d = docx.Document(sys.argv[1])\n"
        "t = d.tables\n"
        "print(len(t), len(t[0].rows), len(t[0].columns), t[0].cell(0, 0)._tc is t[0].cell(0, 1)._tc)\n";
    QProcess check;
    check.start(QString::fromStdString(python),
                {"-c", script, QString::fromStdString(Narrow(out / L"ruled_table.docx"))});
    ASSERT_TRUE(check.waitForFinished(60000));
    EXPECT_EQ(check.readAllStandardOutput().trimmed().toStdString(), "1 3 2 True")
        << check.readAllStandardError().toStdString();
}

}  // namespace
