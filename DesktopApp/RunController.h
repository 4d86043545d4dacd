#pragma once
// The conversion run: checks the start, hands the driver one file's job at a time, turns the
// driver's results into the files' states, cancels and reports the documents without text at the
// end. Each job carries its own snapshot of its file's pages, so the worker never reads the files.
//
// Threads: everything runs on the main thread except the "notifyConvertState" observer, which the
// driver's worker calls. The observer only records the answer and posts the rest to the main
// thread; nothing on the worker ever waits for the main thread.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "DesktopApp/AppSeams.h"
#include "DesktopApp/TargetBuilder.h"
#include "Driver/ConvertModule.h"
#include "Platform/NotificationCenter.h"

class FileQueue;
class PDFFileInfo;

// The calls the run makes of the conversion driver.
class IDriver {
public:
    virtual ~IDriver() = default;
    virtual bool pushTargets(const std::vector<ConvertModule::TargetObj>& targets) = 0;
    virtual void requestCancel() = 0;
    // Ends the worker: the running job ends as canceled and nothing is posted afterwards.
    virtual void stopWorker() = 0;
    // The driver's list of documents in which no page held text; read and cleared only while no
    // job runs.
    virtual std::vector<std::wstring> noTextFiles() const = 0;
    virtual void clearNoTextFiles() = 0;
};

// IDriver over the real driver.
class ConvertModuleDriver : public IDriver {
public:
    explicit ConvertModuleDriver(ConvertModule& module) : m_module(module) {}
    bool pushTargets(const std::vector<ConvertModule::TargetObj>& targets) override {
        return m_module.pushTargets(targets);
    }
    void requestCancel() override { m_module.requestCancel(); }
    void stopWorker() override { m_module.stopWorker(); }
    std::vector<std::wstring> noTextFiles() const override { return m_module.m_vecNoTextFiles; }
    void clearNoTextFiles() override { m_module.m_vecNoTextFiles.clear(); }

private:
    ConvertModule& m_module;
};

// What the run changes in the window.
class IRunView {
public:
    virtual ~IRunView() = default;
    // The invalid-page-range alert.
    virtual void showInvalidPageRange() = 0;
    // The folder panel, as the Browse button opens it.
    virtual void openFolderPanel() = 0;
    // Enables or disables the queue's controls, swaps Convert and Cancel, and puts the preview
    // into its read-only mode while running (or back to the shown destination's editing).
    virtual void changeConvertState(bool running) = 0;
    virtual void setProgressVisible(bool visible) = 0;
    virtual void setProgress(double percent) = 0;  // 0-100
    // Selects exactly this display row and scrolls it into view.
    virtual void selectRow(int row) = 0;
    // A file's state changed; the list redraws its row.
    virtual void fileStateChanged(int row) = 0;
};

// What the start of a run reads from the window's controls.
struct RunStart {
    bool pageRangeInvalid = false;  // the page-range warning is showing
    DestinationChoice destination;  // the output folder field and the output mode
};

class RunController {
public:
    RunController(FileQueue& queue, IDriver& driver, IRunView& view, IAlerts& alerts, IMainThread& mainThread);
    // Runs shutdown().
    ~RunController();
    RunController(const RunController&) = delete;
    RunController& operator=(const RunController&) = delete;

    // Convert and Cancel: starts a run when none is active, otherwise cancels it.
    void clickConvert(const RunStart& start);
    void doConverting(const RunStart& start);
    // Cancels the active run: waits for the worker's answer to the current job (at most one page
    // step; not at all when it has answered), returns waiting and converting files to ready, and
    // ends the run with its report.
    void cancel();
    // For quitting: stops the driver's worker when a run is active (the job ends as canceled and
    // removes what it wrote), then stops observing. Nothing reaches this controller afterwards.
    void shutdown();

    bool isConverting() const { return m_bConverting; }

    // How the output folder is tested (twice when the first test fails); replaceable by tests.
    std::function<bool(const std::wstring&)> isWritableFolder;
    // How the free space of a failed job's folder is measured; replaceable by tests.
    std::function<int64_t(const std::wstring&)> freeBytes;
    // Opens a failed file's source again to tell why it failed (JobOutcome::reopened); none: not
    // asked.
    std::function<int(const PDFFileInfo&)> reopenSource;

private:
    void convertFileWithIndex(int position);
    void handleConvertState(const NotificationInfo& info);  // worker
    // published and failure: the driver's published path and reason, empty when it gave none.
    void convertSucceed(uint32_t index, uint64_t job, const std::wstring& published);
    void convertFailed(uint32_t index, uint64_t job, const std::wstring& failure);
    void convertProgress(double value, uint64_t job);
    void convertCanceled();  // worker
    void finishFile(uint32_t index, uint64_t job, int32_t state, const std::wstring& published,
                    const std::wstring& failure);
    void showConvertResult();
    void setAnswered(bool answered);
    // A failed file (state 7) keeps the reason; every other state clears it.
    void setState(size_t position, int32_t state, const std::wstring& reason = {});

    FileQueue& m_queue;
    IDriver& m_driver;
    IRunView& m_view;
    IAlerts& m_alerts;
    IMainThread& m_mainThread;

    // Main thread only.
    bool m_bConverting = false;
    int m_convertIndex = 1;  // 1-based position of the current file
    DestinationChoice m_destination;

    // Numbers the jobs handed to the driver, so that a result that arrives after its run (or its
    // job) has ended is told apart from the current job's.
    std::atomic<uint64_t> m_job{0};

    // The answer of the current job: true once the worker answered (or no job is outstanding).
    std::mutex m_lock;
    std::condition_variable m_answeredCond;
    bool m_answered = true;

    std::shared_ptr<bool> m_alive;  // main thread: false once shut down; posted work checks it
    NotificationToken m_observer = 0;
};
