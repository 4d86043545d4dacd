#pragma once
// The window's seams over Qt and the reader: the desktop's opener, the file dialogs, the alert
// sheets and dialogs (window-modal, opened without blocking), and the probe reader.

#include <QPointer>
#include <QWidget>

#include <memory>

#include "DesktopApp/AppSeams.h"
#include "DesktopApp/Window/WindowSeams.h"

namespace nsPipeline {
class CPageReader;
}

class QtOpener : public IOpener {
public:
    void openPath(const QString& path) override;
    void openWebAddress(const QUrl& address) override;
};

// The dialogs and sheets sit on the main window (or the panel sheet that is up over it).
class QtFileDialogs : public IFileDialogs {
public:
    explicit QtFileDialogs(QWidget* window = nullptr) : m_window(window) {}
    void setWindow(QWidget* window) { m_window = window; }
    void chooseFiles(const QString& startFolder, std::function<void(const QStringList&)> done) override;
    void chooseFolder(const QString& startFolder, std::function<void(const QString&)> done) override;

private:
    QPointer<QWidget> m_window;
};

class QtAlerts : public IAlerts, public IWindowDialogs {
public:
    explicit QtAlerts(QWidget* window = nullptr) : m_window(window) {}
    void setWindow(QWidget* window) { m_window = window; }
    void showAlert(const AlertRequest& request, std::function<void(int button)> onClose) override;
    void showSingleBadFile(const QString& informative, const QUrl& support) override;
    void showErrorPanel(const std::string& titleKey, const std::string& messageKey,
                        const std::string& buttonKey) override;
    void showUpdateNotice(const QString& version, const QUrl& page) override;

private:
    QWidget* sheetParent() const;
    QPointer<QWidget> m_window;
};

// The probe reader: a reader of its own, without the font matcher, used only for password probes.
class MuProbe : public IPasswordProbe {
public:
    MuProbe();
    ~MuProbe() override;
    int tryPassword(const std::wstring& path, const std::string& userPassword,
                    const std::string& ownerPassword) override;

private:
    std::unique_ptr<nsPipeline::CPageReader> m_reader;
};
