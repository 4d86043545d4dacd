#pragma once
// The window over its own conversion driver, as the program runs it: HOME in a temporary folder (so
// the private cache stays in it), the output folder inside the harness's temporary home, and waits on
// the window's states whose time limits fail the test.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QProgressBar>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <variant>

#include "DesktopApp/Window/FileListView.h"
#include "Platform/NotificationCenter.h"
#include "app_gui/gui_window.h"
#include "ui_MainWnd.h"

namespace desktop_test {

// HOME points at a temporary folder while it lives.
class TemporaryHome {
public:
    TemporaryHome() : m_had(qEnvironmentVariableIsSet("HOME")), m_old(qgetenv("HOME")) {
        qputenv("HOME", QByteArray::fromStdString(Narrow(m_folder.path())));
    }
    ~TemporaryHome() {
        if (m_had)
            qputenv("HOME", m_old);
        else
            qunsetenv("HOME");
    }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;
    QString path() const { return QString::fromStdWString(m_folder.path()); }

private:
    TempFolder m_folder;
    bool m_had;
    QByteArray m_old;
};

// Holds the driver's worker at the first progress it reports for one file until released, so that a
// test acts while that job is known to be part-way. Observers run in the order they were added: the
// window's, added before this one, has already passed the progress on.
class ProgressGate {
public:
    explicit ProgressGate(int fileIndex) : m_fileIndex(fileIndex) {
        m_token = NotificationCenter::defaultCenter().addObserver(
            "notifyConvertState", [this](const std::string&, const NotificationInfo& info) { observe(info); });
    }
    ~ProgressGate() {
        release();
        NotificationCenter::defaultCenter().removeObserver(m_token);
    }
    ProgressGate(const ProgressGate&) = delete;
    ProgressGate& operator=(const ProgressGate&) = delete;

    bool parked() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_parked;
    }
    double value() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_value;
    }
    void release() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_released = true;
        }
        m_changed.notify_all();
    }

private:
    template <class T>
    static const T* Field(const NotificationInfo& info, const char* key) {
        const auto it = info.find(key);
        return it != info.end() ? std::get_if<T>(&it->second) : nullptr;
    }
    void observe(const NotificationInfo& info) {
        const int* type = Field<int>(info, "Type");
        const int* index = Field<int>(info, "Index");
        if (type == nullptr || *type != ConvertModule::emConvertProgress || index == nullptr || *index != m_fileIndex)
            return;
        const double* value = Field<double>(info, "Value");
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_parked) return;
        m_parked = true;
        m_value = value != nullptr ? *value : 0.0;
        // Cancel and Quit wait for this worker: a test that acts before releasing it is freed by the limit.
        m_changed.wait_for(lock, std::chrono::minutes(2), [this] { return m_released; });
    }

    int m_fileIndex;
    NotificationToken m_token = 0;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_parked = false;
    bool m_released = false;
    double m_value = 0;
};

// A window test (GuiWindowTest or one derived from it) with the window's own driver.
template <class Base>
class RealWindow : public Base {
protected:
    static constexpr int kRunTimeoutMs = 300000;

    RealWindow() { this->realDriver = true; }

    MainWndCtrl& win() { return *this->h->window; }
    Ui::MainWnd& form() { return *this->h->window->ui; }
    QString outputFolder() { return form().m_tfOutputFolder->text(); }
    // What the output folder holds, hidden files included, by name.
    QStringList outputNames() {
        return QDir(outputFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                              QDir::Name);
    }
    int state(int row) { return win().m_queue.files[row]->stateIndex(); }
    QString stateText(int row) { return win().m_filesModel->index(row, kStateColumn).data().toString(); }
    bool locked(int row) { return win().m_filesModel->index(row, kIndexColumn).data(kLockedRole).toBool(); }
    int progress() { return form().m_prgConvert->value(); }

    // Chooses a destination in the popup for every queued file.
    void chooseForAll(const QString& title) {
        if (!form().m_btnApplyToAll->isChecked()) clickButton(form().m_btnApplyToAll);
        choose(form().m_btnDestType, title);
    }
    bool waitFor(const std::function<bool()>& done, int timeoutMs = kRunTimeoutMs) {
        return QTest::qWaitFor(done, timeoutMs);
    }
    // Presses Convert and waits until the run has ended.
    bool convertToEnd() {
        clickButton(form().m_btnConvert);
        return waitFor([this] { return !win().isConverting(); });
    }

    TemporaryHome temporaryHome;
};

}  // namespace desktop_test
