// An area drawn on the preview and converted by the real driver: the Word document holds the
// table the area analysis built.

#include <gtest/gtest.h>

#include "DesktopApp/FileQueue.h"
#include "DesktopApp/RunController.h"
#include "Platform/ResourceDir.h"
#include "preview_harness.h"
#include "python_docx.h"

using namespace preview_test;
using desktop_test::QueueMainThread;
using desktop_test::TempFolder;

namespace {

class PreviewDriver : public PreviewSuite {};

TEST_F(PreviewDriver, DrawnAreaBecomesTheWordTable) {
    if (!desktop_test::HasPythonDocx()) GTEST_SKIP() << "python3-docx is not installed";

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

    EXPECT_EQ(desktop_test::FirstTableShape(QString::fromStdString(Narrow(out / L"ruled_table.docx"))), "1 3 2 True");
}

}  // namespace
