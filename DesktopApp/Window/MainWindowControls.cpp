// The main window's destination popup, page-range controls, output folder and password entry.
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "DesktopApp/Controls/WexelButton.h"
#include "DesktopApp/PageRange.h"
#include "DesktopApp/FileQueue.h"
#include "DesktopApp/Window/FileListView.h"
#include "DesktopApp/Preview/WexelPDFView.h"
#include "DesktopApp/SidePanel/TutorialSideView.h"
#include "Common/BaseData/DestinationTypes.h"
#include "DesktopApp/Window/MainWindow.h"
#include "DesktopApp/Window/PasswordOverlay.h"
#include "DesktopApp/Window/QueueAdding.h"
#include "DesktopApp/Window/StartupSettings.h"
#include "Driver/DestinationName.h"
#include "ui_MainWnd.h"

// Carries out the destination, page-range, output-folder and password controls. Destination and
// range changes go straight into the PDFFileInfo records, and the list rows are then refreshed
// through m_filesModel. A range is stored even when it is invalid; the warning label is the only
// mark of that, and other handlers test it before they go on. Passwords arrive through tryPassword
// or through the sheet, and both routes end in showUnlocked or dropDamagedFile. Callbacks hold the
// window in a QPointer because it may be gone when they run.
void MainWndCtrl::setFileDestType(int type) {
    if (nsPDFData::FindDestinationType(type) == nullptr) return;
    const int item = ui->m_btnDestType->findText(TitleForType(type));
    ui->m_btnDestType->setCurrentIndex(item);  // -1 for "Html": no item is shown
}

// The type is looked up from the item's text, so the texts in the popup and the ones getFileType
// knows must stay in step.
void MainWndCtrl::clickBtnDestType() {
    if (isConverting()) return;
    const int type = getFileType(ui->m_btnDestType->currentText());
    std::vector<PDFFileInfo*> targets;
    if (ui->m_btnApplyToAll->isChecked())
        for (const auto& file : m_queue.files) targets.push_back(file.get());
    else
        targets = selectedFiles();
    for (PDFFileInfo* file : targets) file->setDestType(type);
    for (size_t row = 0; row < m_queue.files.size(); ++row) m_filesModel->rowChanged(static_cast<int>(row));
    // The option buttons depend on the destination, so they are worked out again once the records
    // hold the new type.
    setEnableBtnOption(type);
}

void MainWndCtrl::setEnableBtnOption(int type) {
    const PDFFileInfo* file = selectedFile();
    // With no selected file the OCR argument is false, so AvailabilityFor is never given a null
    // record.
    const OptionButtons buttons = AvailabilityFor(type, isConverting(), selectedCount(), file != nullptr && file->useOCR);
    ui->m_btnOption->setEnabled(buttons.ocrButtonEnabled);
    ui->m_btnOutputOption->setVisible(buttons.formatButtonVisible);
    m_preview.useOCR = buttons.ocrMode;
    // syncPreview also turns the preview tools off while this is set, so a running conversion
    // leaves the grid on view but not editable.
    m_preview.showGridWithoutModify = isConverting();
    if (file != nullptr) m_preview.canModifyTableGrid = CanModifyTableGrid(*file);
    syncPreview();
}

// isHidden reports the label's own state. isVisible would also be false whenever a parent is not
// on screen, and an invalid range would then go unnoticed.
bool MainWndCtrl::pageRangeInvalidShown() const { return !ui->m_tfPageRangeValid->isHidden(); }

void MainWndCtrl::clickMtxConvertPages() {
    const int row = ui->m_mtxConvertPages->selectedRow();
    // Choosing the range row only moves the focus; the record keeps its pages until editPageRange
    // stores some text.
    if (row == 1) {
        ui->m_tfConvertPages->setFocus();
    } else if (row == 0) {
        ui->m_tfConvertPages->clear();
        ui->m_tfPageRangeValid->hide();
        // Going back to all pages applies to the whole selection, while a typed range goes to one
        // file.
        for (PDFFileInfo* file : selectedFiles()) file->setConvertPages(L"All");
        for (size_t r = 0; r < m_queue.files.size(); ++r) m_filesModel->rowChanged(static_cast<int>(r));
    }
}

void MainWndCtrl::editPageRange() {
    PDFFileInfo* file = selectedFile();
    if (file == nullptr) return;
    ui->m_mtxConvertPages->selectRow(1);
    const std::wstring text = ui->m_tfConvertPages->text().toStdWString();
    // Stored before it is checked, so the record always matches the field and the label alone
    // tells whether the text is usable.
    file->setConvertPages(text);
    ui->m_tfPageRangeValid->setVisible(!isPageRangeValid(text, file->pageCount()));
    m_filesModel->rowChanged(m_queue.selectedRow);
}

void MainWndCtrl::endEditPageRange() {
    if (!pageRangeInvalidShown()) return;
    // Never inside the end-of-editing notification: the alert opens at the next turn of the loop.
    QPointer<MainWndCtrl> self(this);
    m_services.mainThread->post([self] {
        // The label is tested again because the range may have been corrected, or another file
        // shown, before the posted call runs.
        if (self && self->pageRangeInvalidShown()) self->showInvalidPageRange();
    });
}

void MainWndCtrl::showInvalidPageRange() {
    // One alert at a time: the sheet taking the focus ends the field's editing, which asks again.
    if (m_rangeAlertOpen) return;
    m_rangeAlertOpen = true;
    QPointer<MainWndCtrl> self(this);
    m_services.alerts->showAlert({"tipInvalidPageRange", "tipAllPagesOrReinput", L"", {"OK", "Cancel"}},
                                 [self](int button) {
                                     if (!self) return;
                                     // Cleared before either answer is handled, so that a range
                                     // still invalid afterwards can raise the alert again.
                                     self->m_rangeAlertOpen = false;
                                     Ui::MainWnd& ui = *self->ui;
                                     if (button != 0) {
                                         // The end-of-editing check is off only while the focus
                                         // returns to the field, so that this move does not count
                                         // as finished editing.
                                         ui.m_tfConvertPages->setCheckEnd(false);
                                         ui.m_tfConvertPages->setFocus();
                                         ui.m_tfConvertPages->setCheckEnd(true);
                                         return;
                                     }
                                     // The selection is read when the answer comes, not when the
                                     // alert opened, and may be empty by then.
                                     PDFFileInfo* file = self->selectedFile();
                                     if (file == nullptr) return;
                                     ui.m_mtxConvertPages->selectRow(0);
                                     file->setConvertPages(L"All");
                                     ui.m_tfPageRangeValid->hide();
                                     ui.m_tfConvertPages->clear();
                                     self->m_filesModel->rowChanged(self->m_queue.selectedRow);
                                 });
}

void MainWndCtrl::clickBtnOutputFolder() {
    // Item 0 stands for no custom folder; any other item turns the custom folder on, and the
    // choice is saved at once.
    m_bCustomizedOutputPath = ui->m_btnOutputFolder->currentIndex() != 0;
    m_services.settings->setValue(QLatin1String(kIsOutputDirKey), m_bCustomizedOutputPath);
}

// Asks again until a writable folder is chosen or the dialog is cancelled. Cancelling leaves the
// current folder and the settings untouched.
void MainWndCtrl::clickBrowse() {
    if (isConverting()) return;
    QPointer<MainWndCtrl> self(this);
    m_services.dialogs->chooseFolder(m_outputFolderPath, [self](const QString& folder) {
        if (!self || folder.isEmpty()) return;
        if (!IsWritableFolder(folder.toStdWString())) {
            // Both the alert and the next folder dialog are posted, so each opens only after the
            // callback of the one before it has returned.
            self->m_services.mainThread->post([self] {
                if (!self) return;
                self->m_services.alerts->showAlert({"csNotice", "tipCannotWrite", L"", {"OK"}}, [self](int) {
                    if (!self) return;
                    self->m_services.mainThread->post([self] {
                        if (self) self->clickBrowse();
                    });
                });
            });
            return;
        }
        self->m_outputFolderPath = folder;
        self->ui->m_tfOutputFolder->setText(folder);
        self->m_services.settings->setValue(QLatin1String(kIsOutputDirKey), true);
        self->m_services.settings->setValue(QLatin1String(kOutputDirKey), folder);
        self->m_services.settings->sync();
    });
}

void MainWndCtrl::clickOpen() {
    // Tested at each click, since the folder can be deleted or unmounted after it was chosen.
    if (!QFileInfo::exists(m_outputFolderPath)) {
        m_services.windowDialogs->showErrorPanel("Error", "Folder Not Exist", "OK");
        return;
    }
    m_services.opener->openPath(m_outputFolderPath);
}

// ---- Passwords ----------------------------------------------------------------------------------

bool MainWndCtrl::tryPassword(const QString& password, PDFFileInfo* file) {
    if (password.isEmpty() || file == nullptr) return false;
    // The end of editing fires again when the focus moves on: a record already opened is done.
    if (!IsLocked(*file)) return true;
    // A result of -4 means the password was refused and the user may try again. Any other negative
    // value marks the file as damaged, and zero or more means it opened.
    const int result = CheckPassword(*m_services.probe, *file, password.toStdString());
    if (result == -4) return false;
    if (result < 0)
        dropDamagedFile(file);
    else
        showUnlocked(file);
    // True means that the entry is finished, not that the file is open: after dropDamagedFile the
    // record has left the queue, so the caller must not use the pointer again.
    return true;
}

void MainWndCtrl::dropDamagedFile(PDFFileInfo* file) {
    // The path is copied first because the alert needs it after the record has been removed.
    const std::wstring path = file->filePathName();
    // While this is set selectionChanged returns at once, so the table's signals cannot act on
    // rows that no longer match the queue.
    m_bLoading = true;
    removeFile(file);
    m_queue.reindexFiles();
    m_queue.selectedRow = -1;
    m_filesModel->reload();
    m_bLoading = false;
    if (m_queue.isFileListEmpty())
        hasFileOpened(false);
    else
        selectQueueRow(0);
    QPointer<MainWndCtrl> self(this);
    // Posted so that the alert appears once the next file, or the empty window, is in place.
    m_services.mainThread->post([self, path] {
        if (self) self->showSingleBadFile(path);
    });
}

void MainWndCtrl::showUnlocked(PDFFileInfo* file) {
    for (size_t row = 0; row < m_queue.files.size(); ++row) m_filesModel->rowChanged(static_cast<int>(row));
    openPDF(file->filePathName(), file->useOCR);
    // The overlay gives way to the page view only when the unlocked file is the one on show;
    // otherwise it still belongs to another file.
    if (file == m_shownFile) {
        m_inputPasswordView->hide();
        m_pdfview->show();
        ui->m_tfCurrentPage->setText(QStringLiteral("1"));
        ui->m_tfTotalPage->setText(TotalPagesText(file->pageCount()));
        updateNavigation();
    }
}

void MainWndCtrl::clickedLock(int row) {
    if (isConverting()) return;
    // This comes before the selection changes, because showing another file overwrites the range
    // field and its label, and the invalid entry would be lost from view.
    if (pageRangeInvalidShown()) {
        showInvalidPageRange();
        return;
    }
    if (row < 0 || row >= static_cast<int>(m_queue.files.size())) return;
    selectQueueRow(row);
    PDFFileInfo* file = m_queue.files[row].get();
    if (!IsLocked(*file)) return;
    openPasswordSheet(file);
}

void MainWndCtrl::openPasswordSheet(PDFFileInfo* file) {
    // A raw pointer into the queue. removeFile and clickClear close the sheet before the record
    // goes, which keeps it from dangling.
    m_inputPasswordFileInfo = file;
    m_tfInput->clear();
    m_tfInvalid->hide();
    m_wndInputPassword->open();
    m_tfInput->setFocus();
}

void MainWndCtrl::closePasswordSheet() {
    m_inputPasswordFileInfo = nullptr;
    m_tfInput->clear();
    // Only a visible sheet is ended, so calling this again just clears the fields.
    if (m_wndInputPassword->isVisible()) m_wndInputPassword->done(QDialog::Rejected);
}

void MainWndCtrl::clickInputPasswordOK() {
    // Copied to a local because closePasswordSheet sets the member to null before the file is used
    // below.
    PDFFileInfo* file = m_inputPasswordFileInfo;
    const QString password = m_tfInput->text();
    if (file == nullptr) {
        closePasswordSheet();
        return;
    }
    if (password.isEmpty()) {
        m_tfInvalid->show();
        return;
    }
    const int count = CheckPassword(*m_services.probe, *file, password.toStdString());
    // A refused password leaves the sheet open with the typed text, so that it can be corrected.
    if (count == -4) {
        m_tfInvalid->show();
        return;
    }
    closePasswordSheet();
    if (count < 0)
        dropDamagedFile(file);
    else
        showUnlocked(file);
}

void MainWndCtrl::clickInputPasswordCancel() { closePasswordSheet(); }
