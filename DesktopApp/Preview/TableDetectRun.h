#pragma once
// Table detection or area analysis over every page of one queued file, on a thread of its own, so
// the window stays responsive while it shows per-page progress. No widget code: the sheet hands in
// how progress is shown (a call that hands the page to the main thread without waiting; the main
// thread answers progressShown once the line is written) and how the end is announced (a call
// that does not wait).
//
// Locking: m_lock guards the cancel flag and the page count, and is held for the whole of one
// page's work, so a Cancel waits for the page in progress and takes effect before the next. The
// file's detection takes the capture lock inside it, so the order is always m_lock, then the
// capture lock. The thread waits for the progress line without m_lock held, and a Cancel also ends
// that wait, so a main thread that cancels and joins never waits for a thread waiting for it.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace nsPDFData {
class CGrid;
}

// What the run needs of the queued file; the record itself in the program, a fake in tests.
class IDetectTarget {
public:
    virtual ~IDetectTarget() = default;
    // Recognises the tables of a 1-based page, replacing its table areas.
    virtual void detectTable(int page, bool byData, bool minimumDivide) = 0;
    // The page's areas, in list order.
    virtual std::vector<nsPDFData::CGrid*> gridsOf(int page) = 0;
    // Analyses one table area again.
    virtual void detectTableArea(nsPDFData::CGrid* grid, bool byData, bool minimumDivide) = 0;
};

class TableDetectRun {
public:
    // target and pageCount are resolved on the main thread before the run starts; the target must
    // stay alive until join() returns. recognise: detect every page's tables (the method flags are
    // then both false); otherwise analyse every table area of every page with the flags.
    // progress(page) runs on the thread before each page, and the thread then waits for
    // progressShown(page) (or a cancel); finished() runs on the thread last, also when the page
    // count is below 1. Neither may wait for the main thread.
    TableDetectRun(IDetectTarget* target, int pageCount, bool recognise, bool byData, bool minimumDivide,
                   std::function<void(int page)> progress, std::function<void()> finished);
    // Joins the thread if it was started and not joined yet.
    ~TableDetectRun();
    TableDetectRun(const TableDetectRun&) = delete;
    TableDetectRun& operator=(const TableDetectRun&) = delete;

    void start();
    // The progress line for the page is written (main thread).
    void progressShown(int page);
    // Asks the thread to stop before its next page; the page in progress is finished first, and
    // this returns once it is.
    void cancel();
    bool cancelRequested();
    // Whether a cancel was asked for, without waiting for the page in progress.
    bool cancelAsked() const { return m_cancelAsked; }
    // Waits for the thread to end; harmless when it never started or already ended.
    void join();

    int pageCount();
    bool recognise() const { return m_bIsDetect; }

private:
    void detectTable();

    IDetectTarget* m_target;
    const bool m_bIsDetect;
    const bool m_bBaseOnData;
    const bool m_bMinimunDivide;
    std::function<void(int)> m_progress;
    std::function<void()> m_finished;

    std::mutex m_lock;  // guards m_bCancel and m_iPageCount; held around one page's work
    bool m_bCancel = false;
    // Set before cancel() waits for the lock: a mutex does not queue its waiters, and the thread
    // could otherwise take the lock again for the next page first.
    std::atomic<bool> m_cancelAsked{false};
    std::mutex m_shownMutex;  // guards m_shownPage; never held with m_lock
    std::condition_variable m_shownCond;
    int m_shownPage = 0;
    int m_iPageCount = 0;
    std::thread m_thread;
};
