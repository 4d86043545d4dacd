// Detection over every page of a file on its own thread, with a fake file: progress before each
// page, the method flags handed on, image areas skipped, and Cancel taking effect before the next
// page. No widget code, so this also runs under ThreadSanitizer.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Common/BaseData/Tables.h"
#include "DesktopApp/Preview/TableDetectRun.h"

using nsPDFData::CGrid;

namespace {

// A file whose pages each take `delay` to process; records every call in order.
class FakeFile : public IDetectTarget {
public:
    explicit FakeFile(int pages, std::chrono::milliseconds delay = std::chrono::milliseconds(0))
        : m_grids(pages + 1), m_delay(delay) {}
    ~FakeFile() override {
        for (auto& page : m_grids)
            for (CGrid* grid : page) delete grid;
    }
    std::function<void(int page)> onWork;  // runs inside a page's work, on the detection thread

    void addArea(int page, int kind) {
        auto* grid = new CGrid();
        grid->m_pageNum = page;
        grid->m_gridType = kind;
        m_grids[page].push_back(grid);
    }
    void detectTable(int page, bool byData, bool minimumDivide) override {
        if (onWork) onWork(page);
        work("detect " + std::to_string(page) + flags(byData, minimumDivide));
    }
    std::vector<CGrid*> gridsOf(int page) override { return m_grids[page]; }
    void detectTableArea(CGrid* grid, bool byData, bool minimumDivide) override {
        work("area " + std::to_string(grid->m_pageNum) + flags(byData, minimumDivide));
    }
    std::vector<std::string> calls() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }

private:
    static std::string flags(bool a, bool b) { return std::string(" ") + (a ? "Y" : "N") + (b ? "Y" : "N"); }
    void work(const std::string& call) {
        std::this_thread::sleep_for(m_delay);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(call);
    }
    std::vector<std::vector<CGrid*>> m_grids;
    std::chrono::milliseconds m_delay;
    std::mutex m_mutex;
    std::vector<std::string> m_calls;
};

// What the sheet sees: the progress shown and whether the end was announced.
struct Sheet {
    std::mutex mutex;
    std::condition_variable cond;
    std::vector<int> shown;
    bool ended = false;

    void progress(int page) {
        std::lock_guard<std::mutex> lock(mutex);
        shown.push_back(page);
        cond.notify_all();
    }
    void finished() {
        std::lock_guard<std::mutex> lock(mutex);
        ended = true;
        cond.notify_all();
    }
    bool waitEnded() {
        std::unique_lock<std::mutex> lock(mutex);
        return cond.wait_for(lock, std::chrono::seconds(30), [this] { return ended; });
    }
};

// A run whose sheet writes each progress line at once and says so (unless `acknowledge` is false,
// as when the main thread is busy).
std::unique_ptr<TableDetectRun> MakeRun(IDetectTarget* file, int pages, bool recognise, bool byData,
                                        bool minimumDivide, Sheet& sheet, std::function<void(int)> extra = nullptr,
                                        bool acknowledge = true) {
    auto self = std::make_shared<TableDetectRun*>(nullptr);
    auto run = std::make_unique<TableDetectRun>(
        file, pages, recognise, byData, minimumDivide,
        [&sheet, extra, self, acknowledge](int page) {
            sheet.progress(page);
            if (extra) extra(page);
            if (acknowledge) (*self)->progressShown(page);
        },
        [&sheet] { sheet.finished(); });
    *self = run.get();
    return run;
}

TEST(TableDetectRun, RecognisesEveryPageInOrderAfterItsProgress) {
    FakeFile file(10);
    Sheet sheet;
    auto run = MakeRun(&file, 10, true, true, true, sheet);  // recognition ignores the method flags
    run->start();
    ASSERT_TRUE(sheet.waitEnded());
    run->join();
    std::vector<std::string> expected;
    for (int page = 1; page <= 10; ++page) expected.push_back("detect " + std::to_string(page) + " NN");
    EXPECT_EQ(file.calls(), expected);
    EXPECT_EQ(sheet.shown, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(TableDetectRun, AnalysisPassesTheMethodFlagsAndSkipsImageAreas) {
    struct Case {
        bool byData, minimumDivide;
        const char* flags;
    };
    for (const Case& c : {Case{false, false, " NN"}, Case{true, false, " YN"}, Case{true, true, " YY"}}) {
        FakeFile file(3);
        file.addArea(1, 2);
        file.addArea(2, 1);
        file.addArea(2, 2);
        file.addArea(3, 1);
        Sheet sheet;
        auto run = MakeRun(&file, 3, false, c.byData, c.minimumDivide, sheet);
        run->start();
        ASSERT_TRUE(sheet.waitEnded());
        run->join();
        EXPECT_EQ(file.calls(), (std::vector<std::string>{std::string("area 2") + c.flags, std::string("area 3") + c.flags}));
    }
}

TEST(TableDetectRun, OnlyImageAreasAnalyseNothingAndStillEnd) {
    FakeFile file(2);
    file.addArea(1, 2);
    Sheet sheet;
    auto run = MakeRun(&file, 2, false, false, false, sheet);
    run->start();
    ASSERT_TRUE(sheet.waitEnded());
    run->join();
    EXPECT_TRUE(file.calls().empty());
    EXPECT_EQ(sheet.shown, (std::vector<int>{1, 2}));
}

TEST(TableDetectRun, CancelDuringPageThreeFinishesItAndLeavesTheRest) {
    FakeFile file(10, std::chrono::milliseconds(5));
    Sheet sheet;
    std::unique_ptr<TableDetectRun> run = MakeRun(&file, 10, true, false, false, sheet);
    TableDetectRun* handle = run.get();
    std::thread canceller;
    std::atomic<bool> cancelReturned{false};
    std::atomic<bool> cancelReturnedDuringPage{false};
    // Cancel clicked while page 3 is being worked on; the page waits until the click has come.
    file.onWork = [&](int page) {
        if (page != 3) return;
        canceller = std::thread([handle, &cancelReturned] {
            handle->cancel();
            cancelReturned = true;
        });
        while (!handle->cancelAsked()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        // The click waits for the page in progress.
        cancelReturnedDuringPage = cancelReturned.load();
    };
    run->start();
    ASSERT_TRUE(sheet.waitEnded());
    run->join();
    canceller.join();
    EXPECT_EQ(file.calls(), (std::vector<std::string>{"detect 1 NN", "detect 2 NN", "detect 3 NN"}));
    EXPECT_EQ(sheet.shown, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(run->cancelRequested());
    EXPECT_FALSE(cancelReturnedDuringPage) << "the click waits for the page in progress";
    EXPECT_TRUE(cancelReturned);
}

TEST(TableDetectRun, CancelWhileAPagesLineIsShownLeavesThatPage) {
    // The click lands while "4 / 10" is being written, before page 4's work began: page 4 stays as it was.
    FakeFile file(10);
    Sheet sheet;
    TableDetectRun* handle = nullptr;
    auto run = MakeRun(&file, 10, true, false, false, sheet, [&handle](int page) {
        if (page == 4) handle->cancel();
    });
    handle = run.get();
    run->start();
    ASSERT_TRUE(sheet.waitEnded());
    run->join();
    EXPECT_EQ(file.calls(), (std::vector<std::string>{"detect 1 NN", "detect 2 NN", "detect 3 NN"}));
    EXPECT_EQ(sheet.shown, (std::vector<int>{1, 2, 3, 4}));
}

TEST(TableDetectRun, CancelBeforePageOneProcessesNothing) {
    FakeFile file(10);
    Sheet sheet;
    auto run = MakeRun(&file, 10, true, false, false, sheet);
    run->cancel();
    run->start();
    ASSERT_TRUE(sheet.waitEnded());
    run->join();
    EXPECT_TRUE(file.calls().empty());
    EXPECT_TRUE(sheet.shown.empty());
}

TEST(TableDetectRun, CancelEndsTheWaitForTheProgressLine) {
    // The main thread never writes the line (it is busy closing the window): a Cancel still lets the
    // thread end, without touching the page, so the window can join it.
    FakeFile file(10);
    Sheet sheet;
    auto run = MakeRun(&file, 10, true, false, false, sheet, nullptr, false);
    run->start();
    {
        std::unique_lock<std::mutex> lock(sheet.mutex);
        ASSERT_TRUE(sheet.cond.wait_for(lock, std::chrono::seconds(30), [&] { return !sheet.shown.empty(); }));
    }
    run->cancel();
    run->join();
    EXPECT_TRUE(sheet.ended);
    EXPECT_TRUE(file.calls().empty());
    EXPECT_EQ(sheet.shown, std::vector<int>{1});
}

TEST(TableDetectRun, NoPagesEndsAtOnce) {
    for (int pages : {0, -1}) {
        FakeFile file(1);
        Sheet sheet;
        auto run = MakeRun(&file, pages, true, false, false, sheet);
        run->start();
        ASSERT_TRUE(sheet.waitEnded());
        run->join();
        EXPECT_TRUE(file.calls().empty());
        EXPECT_TRUE(sheet.shown.empty());
    }
}

}  // namespace
