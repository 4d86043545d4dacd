/*
 * Opens files and web pages, asks for paths, shows messages and tries passwords by means of Qt's
 * desktop services, its dialogs and the page reader. The dialogs are started with open(), so the
 * calls return at once and an answer arrives later through the callback, where there is one. Each
 * dialog deletes itself on closing.
 */
#include "DesktopApp/Window/QtSeams.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "DesktopApp/UiText.h"
#include "DesktopApp/Window/WebLinks.h"
#include "Pipeline/PageReader.h"

// fromLocalFile() encodes characters such as # that would otherwise be read as URL syntax.
void QtOpener::openPath(const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

// Other addresses are dropped without a sign to the caller.
void QtOpener::openWebAddress(const QUrl& address) {
    if (IsWebPageAddress(address)) QDesktopServices::openUrl(address);
}

// done gets an empty list on Cancel. The lambda can still read the dialog, because deletion on
// close waits for the event loop.
void QtFileDialogs::chooseFiles(const QString& startFolder, std::function<void(const QStringList&)> done) {
    auto* dialog = new QFileDialog(m_window, QString(), startFolder, QStringLiteral("PDF (*.pdf *.PDF)"));
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setOptions(QFileDialog::DontResolveSymlinks | QFileDialog::DontUseNativeDialog);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done](int result) {
        done(result == QDialog::Accepted ? dialog->selectedFiles() : QStringList());
    });
    dialog->open();
}

void QtFileDialogs::chooseFolder(const QString& startFolder, std::function<void(const QString&)> done) {
    auto* dialog = new QFileDialog(m_window, QString(), startFolder);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks | QFileDialog::DontUseNativeDialog);
    dialog->setLabelText(QFileDialog::Accept, L("Save"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done](int result) {
        // An accepted dialog without a selection is treated like Cancel.
        const QStringList chosen = dialog->selectedFiles();
        done(result == QDialog::Accepted && !chosen.isEmpty() ? chosen.first() : QString());
    });
    dialog->open();
}

// A message raised over an open modal dialog has to attach to that dialog, since the main window
// behind it is blocked.
QWidget* QtAlerts::sheetParent() const {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return m_window;
}

void QtAlerts::showAlert(const AlertRequest& request, std::function<void(int)> onClose) {
    auto* box = new QMessageBox(sheetParent());
    box->setText(L(request.messageKey));
    box->setInformativeText(L(request.informativeKey) + QString::fromStdWString(request.informativeSuffix));
    std::vector<QAbstractButton*> buttons;
    for (size_t i = 0; i < request.buttonKeys.size(); ++i)
        buttons.push_back(box->addButton(L(request.buttonKeys[i]),
                                         i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole));
    if (buttons.empty()) buttons.push_back(box->addButton(L("OK"), QMessageBox::AcceptRole));
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The value finished() carries does not give the position of an added button, so the index
    // comes from clickedButton(): the second key gives 1. Without a match it stays 0.
    QObject::connect(box, &QMessageBox::finished, box, [box, buttons, onClose](int) {
        int index = 0;
        for (size_t i = 0; i < buttons.size(); ++i)
            if (box->clickedButton() == buttons[i]) index = static_cast<int>(i);
        if (onClose) onClose(index);
    });
    box->open();
}

void QtAlerts::showSingleBadFile(const QString& informative, const QUrl& support) {
    auto* dialog = new QDialog(sheetParent());
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(QStringLiteral(" "), dialog));
    auto* text = new QLabel(informative, dialog);
    // Plain text shows markup characters in the message, for example in a file name, as they are.
    text->setTextFormat(Qt::PlainText);
    layout->addWidget(text);
    if (IsWebPageAddress(support)) {
        // The address is encoded and then escaped, so a quote in it cannot end the attribute. One
        // arg() call fills both places, so a %20 in the address is not mistaken for a marker.
        auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>")
                                    .arg(support.toString(QUrl::FullyEncoded).toHtmlEscaped(),
                                         L("tipContactSupport").toHtmlEscaped()),
                                dialog);
        link->setFixedSize(400, 20);
        link->setOpenExternalLinks(false);
        // support is captured by value, as the reference may be gone by the time of the click.
        QObject::connect(link, &QLabel::linkActivated, link, [support] { QtOpener().openWebAddress(support); });
        layout->addWidget(link);
    }
    auto* buttons = new QDialogButtonBox(dialog);
    buttons->addButton(L("OK"), QDialogButtonBox::AcceptRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void QtAlerts::showErrorPanel(const std::string& titleKey, const std::string& messageKey, const std::string& buttonKey) {
    auto* box = new QMessageBox(QMessageBox::Warning, L(titleKey), L(messageKey), QMessageBox::NoButton, m_window);
    box->addButton(L(buttonKey), QMessageBox::AcceptRole);
    box->setWindowModality(Qt::ApplicationModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// The link is added just for a web page address; otherwise the box gives the version alone.
void QtAlerts::showUpdateNotice(const QString& version, const QUrl& page) {
    auto* box = new QMessageBox(sheetParent());
    box->setText(L("A newer version is available:") + QLatin1Char(' ') + version.toHtmlEscaped());
    if (IsWebPageAddress(page)) {
        box->setTextFormat(Qt::RichText);
        box->setInformativeText(QStringLiteral("<a href=\"%1\">%1</a>").arg(page.toString(QUrl::FullyEncoded).toHtmlEscaped()));
        box->setTextInteractionFlags(Qt::TextBrowserInteraction);
    }
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

MuProbe::MuProbe() : m_reader(std::make_unique<nsPipeline::CPageReader>(false)) {}
// Defined here, where CPageReader is a complete type, as the unique_ptr needs to delete it.
MuProbe::~MuProbe() = default;

// Repeated tries share one reader, and its result code is handed back unchanged.
int MuProbe::tryPassword(const std::wstring& path, const std::string& userPassword, const std::string& ownerPassword) {
    return m_reader->TryPassword(path, userPassword, ownerPassword);
}
