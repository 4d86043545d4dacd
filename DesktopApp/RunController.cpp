#include "DesktopApp/RunController.h"

#include <variant>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "Common/BaseData/DestinationTypes.h"
#include "DesktopApp/FailureReason.h"
#include "DesktopApp/FileQueue.h"
#include "DesktopApp/LocalizedStrings.h"
#include "DesktopApp/PDFFileInfo.h"
#include "Driver/DestinationName.h"

namespace {

constexpr const char* kNotification = "notifyConvertState";

int IntOf(const NotificationInfo& info, const char* key, int missing) {
    const auto it = info.find(key);
    return it != info.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : missing;
}

std::wstring TextOf(const NotificationInfo& info, const char* key) {
    const auto it = info.find(key);
    return it != info.end() && std::holds_alternative<std::wstring>(it->second) ? std::get<std::wstring>(it->second)
                                                                                : std::wstring();
}

double DoubleOf(const NotificationInfo& info, const char* key) {
    const auto it = info.find(key);
    return it != info.end() && std::holds_alternative<double>(it->second) ? std::get<double>(it->second) : 0.0;
}

// The types whose jobs read pages with OCR when the file asks for it (the others clear the flag).
bool ReadsWithOcr(const PDFFileInfo& file) {
    return file.useOCR && nsPDFData::DestinationTypeOf(file.destType()).ocrAllowed;
}

}  // namespace

RunController::RunController(FileQueue& queue, IDriver& driver, IRunView& view, IAlerts& alerts,
                             IMainThread& mainThread)
    : isWritableFolder(IsWritableFolder),
      freeBytes(FreeBytes),
      m_queue(queue),
      m_driver(driver),
      m_view(view),
      m_alerts(alerts),
      m_mainThread(mainThread),
      m_alive(std::make_shared<bool>(true)) {
    m_observer = NotificationCenter::defaultCenter().addObserver(
        kNotification, [this](const std::string&, const NotificationInfo& info) { handleConvertState(info); });
}

RunController::~RunController() { shutdown(); }

void RunController::shutdown() {
    if (!*m_alive) return;
    // The worker is joined first: after that no job reads the files and nothing is posted.
    if (m_bConverting) m_driver.stopWorker();
    NotificationCenter::defaultCenter().removeObserver(m_observer);
    *m_alive = false;
    m_bConverting = false;
}

void RunController::clickConvert(const RunStart& start) {
    if (m_bConverting)
        cancel();
    else
        doConverting(start);
}

void RunController::setState(size_t position, int32_t state, const std::wstring& reason) {
    PDFFileInfo& file = *m_queue.files[position];
    file.setStateIndex(state);
    if (state == 7) file.setFailureReason(reason);
    m_view.fileStateChanged(static_cast<int>(position));
}

void RunController::doConverting(const RunStart& start) {
    if (m_bConverting || !*m_alive) return;
    if (start.pageRangeInvalid) {
        m_view.showInvalidPageRange();
        return;
    }
    if (start.destination.outputFolder.empty()) {
        m_view.openFolderPanel();
        return;
    }
    const std::wstring& folder = start.destination.outputFolder;
    if (!isWritableFolder(folder) && !isWritableFolder(folder)) {
        std::shared_ptr<bool> alive = m_alive;
        m_alerts.showAlert({"csNotice", "tipInvalidPath", L"", {"OK"}}, [this, alive](int) {
            m_mainThread.post([this, alive] {
                if (*alive) m_view.openFolderPanel();
            });
        });
        return;
    }
    if (m_queue.isFileListEmpty()) return;

    m_destination = start.destination;
    m_bConverting = true;
    for (size_t i = 0; i < m_queue.files.size(); ++i) setState(i, 2);
    m_driver.clearNoTextFiles();
    m_view.setProgress(0);
    m_view.setProgressVisible(true);
    m_view.changeConvertState(true);
    convertFileWithIndex(m_convertIndex);
}

void RunController::setAnswered(bool answered) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_answered = answered;
    }
    if (answered) m_answeredCond.notify_all();
}

void RunController::convertFileWithIndex(int position) {
    const int count = static_cast<int>(m_queue.files.size());
    for (;;) {
        if (position > count) {
            showConvertResult();
            return;
        }
        PDFFileInfo* file = m_queue.files[m_convertIndex - 1].get();
        while (file->encrypted && file->userPassword.empty() && file->ownerPassword.empty()) {
            setState(m_convertIndex - 1, 3);
            if (m_convertIndex == count) {
                m_view.selectRow(m_convertIndex - 1);
                showConvertResult();
                return;
            }
            ++m_convertIndex;
            file = m_queue.files[m_convertIndex - 1].get();
        }

        ConvertModule::TargetObj target;
        BuildTarget(*file, m_destination, target);
        setState(m_convertIndex - 1, 5);
        setAnswered(false);
        m_job.fetch_add(1);
        if (m_driver.pushTargets({target})) {
            m_view.selectRow(m_convertIndex - 1);
            return;
        }
        // A job the driver refuses never gets an answer; fail it here instead of waiting forever.
        setAnswered(true);
        setState(m_convertIndex - 1, 7, L"the conversion of " + file->filePathName() + L" failed");
        position = ++m_convertIndex;
    }
}

void RunController::handleConvertState(const NotificationInfo& info) {
    // Read before the answer is recorded: a cancel waiting for that answer cannot start the next
    // job (and so change the number) earlier.
    const uint64_t job = m_job.load();
    const int type = IntOf(info, "Type", -1);
    const uint32_t index = static_cast<uint32_t>(IntOf(info, "Index", 0));
    std::shared_ptr<bool> alive = m_alive;
    switch (type) {
        case ConvertModule::emConvertSucceeded:
            setAnswered(true);
            m_mainThread.post([this, alive, index, job, published = TextOf(info, "Published")] {
                if (*alive) convertSucceed(index, job, published);
            });
            break;
        case ConvertModule::emConvertFailed:
            setAnswered(true);
            m_mainThread.post([this, alive, index, job, failure = TextOf(info, "Failure")] {
                if (*alive) convertFailed(index, job, failure);
            });
            break;
        case ConvertModule::emConvertCanceled:
            convertCanceled();
            break;
        case ConvertModule::emConvertProgress: {
            const double value = DoubleOf(info, "Value");
            m_mainThread.post([this, alive, value, job] {
                if (*alive) convertProgress(value, job);
            });
            break;
        }
        default:
            break;
    }
}

void RunController::convertCanceled() { setAnswered(true); }

void RunController::finishFile(uint32_t index, uint64_t job, int32_t state, const std::wstring& published,
                               const std::wstring& failure) {
    if (!m_bConverting || job != m_job.load()) return;
    PDFFileInfo& file = *m_queue.files[m_convertIndex - 1];
    if (file.index != index) return;
    // The name chosen at queue time may have been taken meanwhile; the row links to the one written.
    if (!published.empty()) file.setDestFilePathName(published);
    JobOutcome outcome{file.filePathName(), file.destFilePathName(), false, ReadsWithOcr(file), std::nullopt};
    // The worker has answered and the next job is not pushed yet: the list may be read.
    const std::vector<std::wstring> noText = m_driver.noTextFiles();
    outcome.noText = std::find(noText.begin(), noText.end(), outcome.source) != noText.end();
    std::wstring reason;
    // A job the driver counts as done may have written nothing (a text file of a scan): the row
    // never links to a file that is not there.
    if (state == 6 && !DestinationWritten(outcome.destination)) {
        state = 7;
        reason = NothingWrittenReason(outcome);
    } else if (state == 7 && !failure.empty()) {
        // The driver saw the failure happen; probing afterwards can only guess at it. Named as the
        // command-line tool names it.
        reason = outcome.source + L": " + failure;
    } else if (state == 7) {
        if (reopenSource) outcome.reopened = reopenSource(file);
        reason = FailedJobReason(outcome, freeBytes);
    }
    if (state == 7) {
        // The page-image folder made for the job goes again when the job left it empty.
        std::error_code ec;
        if (std::filesystem::is_directory(outcome.destination, ec)) std::filesystem::remove(outcome.destination, ec);
    }
    setState(m_convertIndex - 1, state, reason);
    ++m_convertIndex;
    convertFileWithIndex(m_convertIndex);
}

void RunController::convertSucceed(uint32_t index, uint64_t job, const std::wstring& published) {
    finishFile(index, job, 6, published, {});
}

void RunController::convertFailed(uint32_t index, uint64_t job, const std::wstring& failure) {
    finishFile(index, job, 7, {}, failure);
}

void RunController::convertProgress(double value, uint64_t job) {
    if (!m_bConverting || job != m_job.load()) return;
    m_view.setProgress(value * 100.0);
}

void RunController::cancel() {
    if (!m_bConverting) return;
    m_driver.requestCancel();
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_answeredCond.wait(lock, [this] { return m_answered; });
    }
    m_view.setProgressVisible(false);
    m_bConverting = false;
    for (size_t i = 0; i < m_queue.files.size(); ++i) {
        const int32_t state = m_queue.files[i]->stateIndex();
        if (state == 2 || state == 5) setState(i, 1);
    }
    showConvertResult();
}

void RunController::showConvertResult() {
    // Ended before the view is told: it refreshes the controls that ask whether a run is active.
    m_bConverting = false;
    m_view.setProgressVisible(false);
    m_view.changeConvertState(false);
    const std::vector<std::wstring> noText = m_driver.noTextFiles();
    std::wstring failed;
    // A document without text is named once, in its own list, which says why.
    for (const auto& file : m_queue.files)
        if (file->stateIndex() == 7 && std::find(noText.begin(), noText.end(), file->filePathName()) == noText.end())
            failed += L"\r\n    " + file->fileName() + L": " + file->failureReason();
    if (!noText.empty() || !failed.empty()) {
        AlertRequest request{"tipConvertFinished", noText.empty() ? "tipConvertFailed" : "tipScannedDocument", L"", {"OK"}};
        for (const std::wstring& path : noText) request.informativeSuffix += L"\r\n    " + LastPathComponent(path);
        if (!noText.empty() && !failed.empty())
            request.informativeSuffix += L"\r\n\r\n" + LocalizedString("tipConvertFailed");
        request.informativeSuffix += failed;
        m_alerts.showAlert(request, [](int) {});
    }
    m_convertIndex = 1;
    // Bumped so that a result still on its way to the main thread belongs to no job.
    m_job.fetch_add(1);
}
