#pragma once
// Plain stand-ins for the window, the platform and the driver, so the desktop logic runs with no
// display and no event loop.

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Common/CommonFunction/FileHelpers.h"
#include "DesktopApp/AppSeams.h"
#include "DesktopApp/RunController.h"
#include "Platform/NotificationCenter.h"
#include "capture/capture_paths.h"

namespace desktop_test {

using capture_paths::Fixture;
using capture_paths::Wide;
inline std::string Narrow(const std::wstring& path) { return capture_paths::Utf8(path); }

// A private folder for one test, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = std::string(getenv("TMPDIR") != nullptr ? getenv("TMPDIR") : "/tmp") + "/desk.XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) m_path = Wide(pattern);
    }
    ~TempFolder() {
        if (!m_path.empty()) deletePathDir(m_path);
    }
    const std::wstring& path() const { return m_path; }
    std::wstring operator/(const std::wstring& name) const { return m_path + L"/" + name; }

private:
    std::wstring m_path;
};

class FakeSettings : public ISettings {
public:
    std::optional<int> intValue(const std::string& key) const override {
        const auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    void setIntValue(const std::string& key, int value) override { values[key] = value; }
    std::map<std::string, int> values;
};

// Every character is the same width.
class FixedMeasure : public ITextMeasure {
public:
    explicit FixedMeasure(double perCharacter) : m_perCharacter(perCharacter) {}
    double widthOf(const std::wstring& text) const override { return m_perCharacter * text.size(); }

private:
    double m_perCharacter;
};

// The main thread's queue: posted work runs only when the test runs it.
class QueueMainThread : public IMainThread {
public:
    void post(std::function<void()> work) override {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_work.push_back(std::move(work));
        }
        m_cond.notify_all();
    }
    size_t pending() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_work.size();
    }
    // Runs what is queued now, and what that queues, until nothing is left.
    void runPending() {
        for (;;) {
            std::function<void()> work;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_work.empty()) return;
                work = std::move(m_work.front());
                m_work.pop_front();
            }
            work();
        }
    }
    // Runs posted work as it arrives until done() holds; false after the timeout.
    bool runUntil(const std::function<bool()>& done, std::chrono::seconds timeout = std::chrono::seconds(60)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            runPending();
            if (done()) return true;
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_cond.wait_until(lock, deadline, [this] { return !m_work.empty(); })) return done();
        }
    }
    // Waits (without running anything) until work is queued; false after the timeout.
    bool waitForWork(std::chrono::seconds timeout = std::chrono::seconds(60)) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cond.wait_for(lock, timeout, [this] { return !m_work.empty(); });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cond;
    std::deque<std::function<void()>> m_work;
};

class FakeView : public IRunView {
public:
    void showInvalidPageRange() override { events.push_back("invalidRange"); }
    void openFolderPanel() override { events.push_back("folderPanel"); }
    void changeConvertState(bool running) override {
        this->running = running;
        events.push_back(running ? "running" : "idle");
        if (onConvertState) onConvertState(running);
    }
    void setProgressVisible(bool visible) override { progressVisible = visible; }
    void setProgress(double percent) override { progress.push_back(percent); }
    void selectRow(int row) override { selectedRows.push_back(row); }
    void fileStateChanged(int) override {}

    std::vector<std::string> events;
    std::function<void(bool running)> onConvertState;  // called after the event is recorded
    bool running = false;
    bool progressVisible = false;
    std::vector<double> progress;
    std::vector<int> selectedRows;
};

class FakeAlerts : public IAlerts {
public:
    void showAlert(const AlertRequest& request, std::function<void(int)> onClose) override {
        shown.push_back(request);
        closers.push_back(std::move(onClose));
    }
    std::vector<AlertRequest> shown;
    std::vector<std::function<void(int)>> closers;
};

// Posts "notifyConvertState" from a worker thread of its own, as the driver does. Each pushed job
// runs `script` on that thread; the default answers succeeded.
class FakeDriver : public IDriver {
public:
    using Script = std::function<void(FakeDriver&, const ConvertModule::TargetObj&)>;

    FakeDriver() : m_worker([this] { work(); }) {}
    ~FakeDriver() override { stopWorker(); }

    bool pushTargets(const std::vector<ConvertModule::TargetObj>& targets) override {
        if (targets.empty() || targets.front().m_fileIndex == 0) return false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_cancel = false;
            m_jobs.push_back(targets.front());
            pushed.push_back(targets.front());
        }
        m_cond.notify_all();
        return true;
    }
    void requestCancel() override {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_cancel = true;
            ++cancelRequests;
        }
        m_cond.notify_all();
    }
    void stopWorker() override {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stop) return;
            m_stop = true;
            m_cancel = true;
            ++stopCalls;
        }
        m_cond.notify_all();
        if (m_worker.joinable()) m_worker.join();
    }
    std::vector<std::wstring> noTextFiles() const override {
        std::lock_guard<std::mutex> lock(m_mutex);
        return noText;
    }
    void clearNoTextFiles() override {
        std::lock_guard<std::mutex> lock(m_mutex);
        noText.clear();
        ++clears;
    }

    // ---- For scripts (worker thread) ----
    // A success (type 0) first leaves something at the running job's destination, as the driver
    // does, unless writesOutput is off.
    void post(int type, uint32_t index, double value = 0.0) {
        if (type == 0 && writesOutput) WriteDestination(m_current.m_wstrDestFile);
        NotificationInfo info;
        info["FileName"] = std::wstring(L"ignored");
        info["Type"] = type;
        info["Index"] = static_cast<int>(index);
        info["Value"] = value;
        NotificationCenter::defaultCenter().post("notifyConvertState", info);
    }
    // A result as the driver posts it: with the path it published (where a success leaves its
    // output, unless writesOutput is off) and its reason for a failure.
    void postResult(int type, uint32_t index, const std::wstring& published, const std::wstring& failure) {
        if (type == 0 && writesOutput) WriteDestination(published);
        NotificationInfo info;
        info["FileName"] = std::wstring(L"ignored");
        info["Type"] = type;
        info["Index"] = static_cast<int>(index);
        info["Value"] = 0.0;
        info["Published"] = published;
        info["Failure"] = failure;
        NotificationCenter::defaultCenter().post("notifyConvertState", info);
    }
    bool cancelRequested() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_cancel;
    }
    // Waits until a cancel (or stop) is requested.
    void waitForCancel() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cond.wait(lock, [this] { return m_cancel; });
    }
    // Waits until the test opens the gate.
    void park() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cond.wait(lock, [this] { return m_gateOpen || m_stop; });
    }
    void openGate() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_gateOpen = true;
        }
        m_cond.notify_all();
    }
    // As the driver does before it posts the job's result.
    void addNoText(const std::wstring& path) {
        std::lock_guard<std::mutex> lock(m_mutex);
        noText.push_back(path);
    }
    // Waits until the worker has run `count` scripts to their end.
    bool waitForFinishedJobs(int count, std::chrono::seconds timeout = std::chrono::seconds(60)) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cond.wait_for(lock, timeout, [&] { return finishedJobs >= count; });
    }

    Script script = [](FakeDriver& driver, const ConvertModule::TargetObj& job) { driver.post(0, job.m_fileIndex); };
    std::atomic<bool> writesOutput{true};

    // Recorded; read them once the worker is idle.
    std::vector<ConvertModule::TargetObj> pushed;
    int cancelRequests = 0;
    int stopCalls = 0;
    int clears = 0;
    int finishedJobs = 0;

private:
    void work() {
        for (;;) {
            ConvertModule::TargetObj job;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_cond.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
                if (m_stop) return;
                job = m_jobs.front();
                m_jobs.pop_front();
            }
            m_current = job;
            script(*this, job);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                ++finishedJobs;
            }
            m_cond.notify_all();
        }
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_cond;
    static void WriteDestination(const std::wstring& destination) {
        if (destination.empty()) return;
        std::error_code ec;
        std::filesystem::path path(destination);
        if (std::filesystem::is_directory(path, ec)) path /= "page1.png";
        std::ofstream(path) << "converted";
    }

    std::deque<ConvertModule::TargetObj> m_jobs;
    ConvertModule::TargetObj m_current;  // worker thread only
    bool m_cancel = false;
    bool m_stop = false;
    bool m_gateOpen = false;
    std::vector<std::wstring> noText;
    std::thread m_worker;  // last: starts once everything above is ready
};

}  // namespace desktop_test
