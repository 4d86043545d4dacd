// The main window's file queue: adding, dropping, showing, selecting, removing and the damaged-file
// alerts.
#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include "DesktopApp/Controls/WexelButton.h"
#include "DesktopApp/PageRange.h"
#include "DesktopApp/Window/AppShell.h"
#include "DesktopApp/Window/FileListView.h"
#include "DesktopApp/Preview/WexelPDFView.h"
#include "DesktopApp/SidePanel/TutorialSideView.h"
#include "DesktopApp/Window/MainWindow.h"
#include "DesktopApp/Window/OptionPanels.h"
#include "DesktopApp/Window/PasswordOverlay.h"
#include "DesktopApp/Window/QueueAdding.h"
#include "DesktopApp/Window/StartupSettings.h"
#include "ui_MainWnd.h"

// Moves files into the queue, shows the selected one and takes files out again. Adding and
// removing change m_queue first, reload the model and then select a row; selectionChanged opens
// that file and setItemInfo fills the controls from its record. m_bLoading is set while the queue
// and the table disagree, so that selection signals are ignored meanwhile. Queue rows and table
// rows are different numbers, converted by viewRow and queueRow. An empty queue brings the side
// panel back through hasFileOpened.
void MainWndCtrl::clickAdd() {
    if (isConverting()) return;
    const QString stored = m_services.settings->value(QLatin1String(kOpenDirectoryKey)).toString();
    const QFileInfo folder(stored);
    // A remembered folder that has been deleted, or is no longer a folder, falls back to the home
    // folder.
    const QString start = !stored.isEmpty() && folder.exists() && folder.isDir() ? stored : m_services.home;
    QPointer<MainWndCtrl> self(this);
    m_services.dialogs->chooseFiles(start, [self](const QStringList& chosen) {
        // Checked again because a conversion may have started while the dialog was open.
        if (!self || chosen.isEmpty() || self->isConverting()) return;
        std::vector<std::wstring> paths;
        for (const QString& path : chosen) paths.push_back(path.toStdWString());
        self->addFiles(paths, -1);
        // Only the first chosen file decides the folder remembered for next time.
        self->m_services.settings->setValue(QLatin1String(kOpenDirectoryKey), QFileInfo(chosen.first()).absolutePath());
        self->m_services.settings->sync();
    });
}

void MainWndCtrl::addFiles(const std::vector<std::wstring>& paths, int row) {
    if (isConverting()) return;
    m_bLoading = true;
    const AddOutcome outcome = AddFiles(m_queue, paths, row, *m_services.probe, m_intSettings.get(), &m_measure);
    if (outcome.queued > 0) m_filesModel->reload();
    m_bLoading = false;
    // This must come before the selection: it shows the page view, which setItemInfo then hides
    // again if the selected file is locked.
    if (!m_queue.isFileListEmpty()) hasFileOpened(true);
    if (outcome.queued > 0) {
        m_bFirstOpen = false;
        // The last queued file is both selected and shown, so that the list and the preview agree.
        selectQueueRow(outcome.lastRow);
    }
    if (!outcome.damaged.empty()) {
        QPointer<MainWndCtrl> self(this);
        // The posted call runs after outcome has gone out of scope, so it takes its own copy of
        // the paths.
        const std::vector<std::wstring> damaged = outcome.damaged;
        m_services.mainThread->post([self, damaged] {
            if (self) self->showBadFiles(damaged);
        });
    }
}

void MainWndCtrl::showBadFiles(const std::vector<std::wstring>& paths) {
    m_services.alerts->showAlert({"DamagedFiles", "", BadFilesText(paths), {"OK"}}, nullptr);
}

void MainWndCtrl::showSingleBadFile(const std::wstring& path) {
    m_services.windowDialogs->showSingleBadFile(QString::fromStdWString(SingleBadFileText(path)), m_links.support);
}

// Takes a queue row and ignores one outside the queue. The selection is replaced, so exactly this
// file stays selected.
void MainWndCtrl::selectQueueRow(int row) {
    WexelTableView* table = ui->m_tableview;
    if (row < 0 || row >= static_cast<int>(m_queue.files.size())) return;
    const int shown = table->viewRow(row);
    const QModelIndex index = m_filesArray->index(shown, 0);
    // Read before setCurrentIndex, which would make the test true in every case.
    const bool already = m_queue.selectedRow == row && selectedCount() == 1;
    table->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table->scrollTo(index);
    if (already) selectionChanged();  // no change signal: show it again all the same
}

std::vector<PDFFileInfo*> MainWndCtrl::selectedFiles() const {
    std::vector<PDFFileInfo*> files;
    const QModelIndexList rows = ui->m_tableview->selectionModel()->selectedRows();
    std::vector<int> queueRows;
    for (const QModelIndex& index : rows) queueRows.push_back(ui->m_tableview->queueRow(index.row()));
    // Selection order follows the user's clicks, so the rows are sorted into queue order: 4, 1, 3
    // becomes 1, 3, 4. clickRemove relies on the first entry being the topmost file.
    std::sort(queueRows.begin(), queueRows.end());
    for (int row : queueRows)
        if (row >= 0 && row < static_cast<int>(m_queue.files.size())) files.push_back(m_queue.files[row].get());
    return files;
}

int MainWndCtrl::selectedCount() const {
    return static_cast<int>(ui->m_tableview->selectionModel()->selectedRows().size());
}

void MainWndCtrl::selectionChanged() {
    if (m_bLoading) return;
    const QModelIndex current = ui->m_tableview->selectionModel()->currentIndex();
    const QModelIndexList rows = ui->m_tableview->selectionModel()->selectedRows();
    // With nothing selected only the row is reset; the preview goes on showing the last file.
    if (rows.isEmpty()) {
        m_queue.selectedRow = -1;
        return;
    }
    // The current row can be one that was just deselected, for example with Ctrl-click. The first
    // selected row then stands in, so a file outside the selection is not shown.
    const bool currentSelected = current.isValid() && ui->m_tableview->selectionModel()->isRowSelected(current.row());
    // Set before openPDF, which takes the password from the selected file.
    m_queue.selectedRow = ui->m_tableview->queueRow(currentSelected ? current.row() : rows.first().row());
    PDFFileInfo* file = m_queue.selectedFileInfo();
    if (file == nullptr) return;
    openPDF(file->filePathName(), file->useOCR);
    setItemInfo(file);
    if (!isConverting()) {
        // A typed range belongs to one file, so the range controls are off for a multiple
        // selection. During a conversion their state is left alone.
        const bool one = rows.size() == 1;
        ui->m_mtxConvertPages->setEnabled(one);
        ui->m_tfConvertPages->setEnabled(one);
    }
}

void MainWndCtrl::hasFileOpened(bool loaded) {
    if (loaded) {
        m_pdfview->show();
        m_sidePanelView->hide();
    } else {
        // An empty path closes the document and opens nothing in its place.
        openPDF(std::wstring(), false);
        m_inputPasswordView->hide();
        m_pdfview->hide();
        m_sidePanelView->show();
        ui->m_tfPageRangeValid->hide();
        ui->m_tfConvertPages->clear();
        ui->m_mtxConvertPages->selectRow(0);
        ui->m_tfCurrentPage->clear();
        ui->m_tfTotalPage->setText(TotalPagesText(0));
        m_shownFile = nullptr;
    }
    // These controls act on queued files, so they are enabled and disabled together. setItemInfo
    // may then narrow the option button for the file shown.
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui->m_tableview, ui->m_btnRemove, ui->m_btnClear, ui->m_btnOption, ui->m_btnDestType, ui->m_btnApplyToAll,
             ui->m_mtxConvertPages, ui->m_tfConvertPages, ui->m_btnZoomOut, ui->m_btnZoomIn, ui->m_btnNextPage,
             ui->m_btnPrevPage, ui->m_btnConvert})
        w->setEnabled(loaded);
    m_preview.toolsEnabled = loaded;
    syncPreview();
    // Hidden only for an empty queue; otherwise setEnableBtnOption decides from the destination.
    if (!loaded) ui->m_btnOutputOption->hide();
    refreshMenus();
}

void MainWndCtrl::setItemInfo(PDFFileInfo* file) {
    if (file == nullptr) return;
    // Set first, because updateNavigation below leaves every page button off while there is no
    // shown file.
    m_shownFile = file;
    if (!IsLocked(*file)) {
        m_pdfview->show();
        m_inputPasswordView->hide();
    } else {
        // The overlay takes the place of the page view, so it is given the view's current geometry
        // before it is shown.
        m_inputPasswordView->setGeometry(m_pdfview->geometry());
        m_pdfview->hide();
        m_inputPasswordView->show();
        m_inputPasswordView->raise();
    }
    setFileDestType(file->destType());
    setEnableBtnOption(file->destType());
    ui->m_tfCurrentPage->setText(QStringLiteral("1"));
    ui->m_tfTotalPage->setText(TotalPagesText(file->pageCount()));
    if (IsAllPages(file->convertRealPages())) {
        ui->m_mtxConvertPages->selectRow(0);
        ui->m_tfConvertPages->clear();
        ui->m_tfPageRangeValid->hide();
    } else {
        ui->m_mtxConvertPages->selectRow(1);
        ui->m_tfConvertPages->setText(QString::fromStdWString(file->convertRealPages()));
        // The label is worked out afresh for each file, so a warning from the file shown before
        // does not carry over.
        ui->m_tfPageRangeValid->setVisible(!isPageRangeValid(file->convertRealPages(), file->pageCount()));
    }
    // The panels are filled even though none is open: the Excel, text and OCR ones are later shown
    // without being loaded again.
    m_textOptionView->setShowPageNumber(file->showPageNumber);
    m_imageOptionView->setImageDPI(file->imageDPI);
    m_imageOptionView->setImageQuality(file->imageQuality);
    m_imageOptionView->setImageFormat(file->imageFormat);
    m_pagesOptionView->setUseTextbox(file->pagesUseTextbox);
    m_numbersOptionView->setNumbersOption(file->numbersOption);
    m_excelOptionView->setExcelOption(file->excelOption);
    m_ocrOptionView->setPerformOCR(file->useOCR);
    m_ocrOptionView->setLanguage(file->ocrLanguage);
    updateNavigation();
}

// Takes the record out of the queue only. The caller must reindex, reset the selected row and
// reload the model, with m_bLoading set around the whole step.
void MainWndCtrl::removeFile(PDFFileInfo* file) {
    // Both raw pointers to the record are dropped before it is erased, so that neither outlives
    // it.
    if (file == m_inputPasswordFileInfo) closePasswordSheet();
    if (file == m_shownFile) m_shownFile = nullptr;
    auto& files = m_queue.files;
    for (auto it = files.begin(); it != files.end(); ++it) {
        if (it->get() == file) {
            files.erase(it);
            // Erasing invalidates the iterator, so the loop must end here.
            break;
        }
    }
}

void MainWndCtrl::clickRemove() {
    if (isConverting()) return;
    // Collected before anything is erased, because the selection is read by row and rows shift as
    // files go.
    const std::vector<PDFFileInfo*> doomed = selectedFiles();
    if (doomed.empty()) return;
    int firstRow = static_cast<int>(m_queue.files.size());
    for (size_t i = 0; i < m_queue.files.size(); ++i)
        if (m_queue.files[i].get() == doomed.front()) firstRow = static_cast<int>(i);
    m_bLoading = true;
    for (PDFFileInfo* file : doomed) removeFile(file);
    m_queue.selectedRow = -1;
    // The warning belonged to a removed file; left visible, it would block clickedLock and
    // clickedDest.
    ui->m_tfPageRangeValid->hide();
    m_queue.reindexFiles();
    m_filesModel->reload();
    m_bLoading = false;
    ui->m_tableview->setFocus();
    if (m_queue.isFileListEmpty()) {
        hasFileOpened(false);
        return;
    }
    // The file that moved up into the first removed row is selected, or the last one if the end
    // was removed. With five files, removing rows 3 and 4 leaves three, so min(3, 2) selects row
    // 2.
    selectQueueRow(std::min(firstRow, static_cast<int>(m_queue.files.size()) - 1));
}

void MainWndCtrl::clickClear() {
    if (isConverting()) return;
    // The sheet holds a pointer to a queued file, so it is closed before the records go.
    closePasswordSheet();
    m_bLoading = true;
    m_shownFile = nullptr;
    m_queue.files.clear();
    m_queue.selectedRow = -1;
    m_filesModel->reload();
    m_bLoading = false;
    hasFileOpened(false);
}

void MainWndCtrl::clickedDest(int row) {
    // As in clickedLock, an invalid range has to be settled before the click does anything else.
    if (pageRangeInvalidShown()) {
        showInvalidPageRange();
        return;
    }
    if (row < 0 || row >= static_cast<int>(m_queue.files.size())) return;
    const PDFFileInfo& file = *m_queue.files[row];
    // For page images the destination is the file's own image folder.
    if (file.stateIndex() == 6) m_services.opener->openPath(QString::fromStdWString(file.destFilePathName()));
}
