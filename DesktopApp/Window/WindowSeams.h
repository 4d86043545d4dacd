#pragma once
// What the main window asks of the desktop beyond the plain logic's seams: opening files, folders
// and web pages, the open and folder panels, the few dialogs that are not plain alert sheets, and
// the probe reader. The application implements them over Qt and the reader; tests record them.

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <string>

class IOpener {
public:
    virtual ~IOpener() = default;
    // A local file or folder, in the program the desktop chooses; the path itself, never a command.
    virtual void openPath(const QString& path) = 0;
    // A web page; callers hand only http and https addresses.
    virtual void openWebAddress(const QUrl& address) = 0;
};

class IFileDialogs {
public:
    virtual ~IFileDialogs() = default;
    // The open panel: several PDF files, starting in startFolder. done gets the chosen paths, or
    // nothing on Cancel; it may run after this returns.
    virtual void chooseFiles(const QString& startFolder, std::function<void(const QStringList&)> done) = 0;
    // The folder panel (folders only, may create one, accept button "Save"). done gets the folder,
    // or an empty text on Cancel.
    virtual void chooseFolder(const QString& startFolder, std::function<void(const QString&)> done) = 0;
};

// The dialogs that are not plain alert sheets.
class IWindowDialogs {
public:
    virtual ~IWindowDialogs() = default;
    // The single damaged-file alert: message " ", the informative text, and a support link (hidden
    // when the address is empty).
    virtual void showSingleBadFile(const QString& informative, const QUrl& support) = 0;
    // An application-modal alert panel, texts given by their keys.
    virtual void showErrorPanel(const std::string& titleKey, const std::string& messageKey,
                                const std::string& buttonKey) = 0;
    // A newer version was announced: a notice with a link to its page.
    virtual void showUpdateNotice(const QString& version, const QUrl& page) = 0;
};

// The window's probe of a queued file: the page count, -4 (password needed or refused), -5 (not a
// readable PDF) or -1 (no engine).
class IPasswordProbe {
public:
    virtual ~IPasswordProbe() = default;
    virtual int tryPassword(const std::wstring& path, const std::string& userPassword,
                            const std::string& ownerPassword) = 0;
};
