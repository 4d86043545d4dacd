// An area drawn on the preview and converted by the real driver: the Word document holds the
// table the area analysis built, whatever happens to the file's areas once the job is pushed.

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

    // Second pass: the file's area is changed the moment the job is pushed, while the worker
    // converts; the job reads its own snapshot.
    for (const bool editAfterPush : {false, true}) {
        SCOPED_TRACE(editAfterPush ? "edited after the push" : "as drawn");
        TempFolder out;
        FileQueue queue;
        desktop_test::FakeView runView;
        FakeAlerts runAlerts;
        QueueMainThread mainThread;
        ConvertModule module;
        ConvertModuleDriver driver{module};
        RunController run{queue, driver, runView, runAlerts, mainThread};
        module.initModule(nsPlatform::GetResourceDir());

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
        if (editAfterPush) {
            // As a worker reading the file would then see it: an image area over a corner of the table.
            nsPDFData::CGrid* area = file.getGrids(1)[0];
            area->m_gridType = 2;
            area->m_layout.siz.sx /= 4;
        }
        ASSERT_TRUE(mainThread.runUntil([&run] { return !run.isConverting(); }, std::chrono::seconds(300)));
        ASSERT_EQ(file.stateIndex(), 6);
        module.stopWorker();  // no thread running while the checker is started

        EXPECT_EQ(desktop_test::FirstTableShape(QString::fromStdString(Narrow(out / L"ruled_table.docx"))), "1 3 2 True");
    }
}

}  // namespace
