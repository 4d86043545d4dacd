// The page view recognises tables on its thread while the conversion worker reads another document
// with its own reader: both finish, and each gets exactly what it gets alone.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Common/BaseData/BaseData.h"
#include "PdfCapture/MuInterface.h"
#include "pipeline/reader_support.h"
#include "capture/capture_paths.h"
#include "capture/page_dump.h"

namespace {

using capture_paths::Fixture;

using namespace nsPDFData;

bool OpenReader(reader_test::Reader& reader, const std::string& file, int pages) {
    reader.settings.measure = capture_test::StubMeasure;
    reader.setType(emDocx, emWordOption3);
    return reader.Open(Fixture(file), "", "") == pages;
}

// The conversion worker's reads: both pages of text_two_pages.pdf with tables on.
std::vector<std::string> WorkerReads(reader_test::Reader& reader) {
    std::vector<std::string> out;
    for (int n = 1; n <= 2; ++n) out.push_back(capture_test::DumpPage(*reader.Read(n, true, false, false)));
    return out;
}

// The page view's commands on ruled_table.pdf: a recognised page, and detected tables taken over
// from their page.
std::vector<std::string> PageViewCommands(reader_test::Reader& reader) {
    std::vector<std::string> out;
    CTextPage* page = reader.RecognizePage(1);
    out.push_back(capture_test::DumpPage(*page) + " page " + std::to_string(page->m_iPageNum));
    delete page;
    page = reader.RecognizeTable(1, false, false);
    std::vector<CGrid*> grids = page->m_vecTables;
    page->m_vecTables.clear();
    out.push_back(capture_test::DumpPage(*page));
    delete page;
    std::string tables;
    for (CGrid* g : grids) {
        tables += "grid " + capture_test::Rect(g->m_layout) + " page " + std::to_string(g->m_pageNum);
        if (g->m_pLogicTable != nullptr) {
            tables += " rows " + std::to_string(g->m_pLogicTable->m_vecRowBounds.size()) + " cols " +
                      std::to_string(g->m_pLogicTable->m_vecColBounds.size()) + " cells " +
                      std::to_string(g->m_pLogicTable->m_vecCells.size());
        }
        tables += "\n";
        delete g;
    }
    out.push_back(tables);
    return out;
}

TEST(RecognizeThreads, PageViewAndWorkerRunSideBySide) {
    std::vector<std::string> soloRead;
    std::vector<std::string> soloView;
    {
        reader_test::Reader worker;
        ASSERT_TRUE(OpenReader(worker, "text_two_pages.pdf", 2));
        soloRead = WorkerReads(worker);
        reader_test::Reader view;
        ASSERT_TRUE(OpenReader(view, "ruled_table.pdf", 1));
        soloView = PageViewCommands(view);
    }
    ASSERT_NE(soloView.back().find("rows 4 cols 3 cells 5"), std::string::npos) << soloView.back();

    constexpr int kRounds = 8;
    std::vector<std::vector<std::string>> reads;
    bool workerOpened = false;
    std::thread workerThread([&]() {
        reader_test::Reader worker;
        workerOpened = OpenReader(worker, "text_two_pages.pdf", 2);
        if (!workerOpened) return;
        for (int i = 0; i < kRounds; ++i) reads.push_back(WorkerReads(worker));
    });

    // The page view on this thread, with a reader of its own.
    reader_test::Reader view;
    const bool viewOpened = OpenReader(view, "ruled_table.pdf", 1);
    std::vector<std::vector<std::string>> views;
    if (viewOpened) {
        for (int i = 0; i < kRounds; ++i) views.push_back(PageViewCommands(view));
    }
    workerThread.join();

    ASSERT_TRUE(workerOpened);
    ASSERT_TRUE(viewOpened);
    ASSERT_EQ(reads.size(), static_cast<size_t>(kRounds));
    ASSERT_EQ(views.size(), static_cast<size_t>(kRounds));
    for (int i = 0; i < kRounds; ++i) {
        EXPECT_EQ(reads[i], soloRead) << "round " << i;
        EXPECT_EQ(views[i], soloView) << "round " << i;
    }
}

}  // namespace
