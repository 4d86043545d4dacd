#include "DesktopApp/Preview/TableDetectRun.h"

#include <algorithm>

#include "Common/BaseData/Tables.h"

TableDetectRun::TableDetectRun(IDetectTarget* target, int pageCount, bool recognise, bool byData,
                               bool minimumDivide, std::function<void(int)> progress,
                               std::function<void()> finished)
    : m_target(target),
      m_bIsDetect(recognise),
      m_bBaseOnData(recognise ? false : byData),
      m_bMinimunDivide(recognise ? false : minimumDivide),
      m_progress(std::move(progress)),
      m_finished(std::move(finished)),
      m_iPageCount(pageCount) {}

TableDetectRun::~TableDetectRun() { join(); }

void TableDetectRun::start() {
    if (!m_thread.joinable()) m_thread = std::thread([this] { detectTable(); });
}

void TableDetectRun::cancel() {
    {
        std::lock_guard<std::mutex> shown(m_shownMutex);
        m_cancelAsked = true;
    }
    m_shownCond.notify_all();
    std::lock_guard<std::mutex> lock(m_lock);
    m_bCancel = true;
}

void TableDetectRun::progressShown(int page) {
    {
        std::lock_guard<std::mutex> lock(m_shownMutex);
        // A page whose line comes up after Cancel was pressed was never shown as being worked on,
        // so the run must not start it; a page shown before the click is finished.
        if (!m_cancelAsked) m_shownPage = std::max(m_shownPage, page);
    }
    m_shownCond.notify_all();
}

bool TableDetectRun::cancelRequested() {
    if (m_cancelAsked) return true;
    std::lock_guard<std::mutex> lock(m_lock);
    return m_bCancel;
}

void TableDetectRun::join() {
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
}

int TableDetectRun::pageCount() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_iPageCount;
}

void TableDetectRun::detectTable() {
    const int pages = pageCount();
    for (int page = 1; page <= pages; ++page) {
        if (cancelRequested()) break;
        if (m_progress) {
            m_progress(page);
            // Waits for the main thread to write the line, holding no lock a main thread takes
            // while it waits for this thread.
            std::unique_lock<std::mutex> shown(m_shownMutex);
            m_shownCond.wait(shown, [&] { return m_shownPage >= page || m_cancelAsked; });
            if (m_shownPage < page) break;  // canceled before the page was shown
        }
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_target == nullptr) continue;
        if (m_bIsDetect) {
            m_target->detectTable(page, m_bBaseOnData, m_bMinimunDivide);
        } else {
            for (nsPDFData::CGrid* grid : m_target->gridsOf(page))
                if (grid != nullptr && grid->m_gridType == 1)
                    m_target->detectTableArea(grid, m_bBaseOnData, m_bMinimunDivide);
        }
    }
    if (m_finished) m_finished();
}
