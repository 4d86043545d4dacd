/*
 * Carries preview requests to whichever queued file a resolver returns at that moment, falling
 * back to a no-op or a default value when it returns null. Line and cell edits work on the CGrid
 * directly and use the resolver only as a permission check. Whole-document detection runs on a
 * thread behind a sheet: startDetectionSheet pins the file and begins, and the thread's end is
 * queued back for endDetectTable to join it and take the sheet down. In between, m_detectingFile
 * makes getGrids hide that file's areas.
 */
#include "DesktopApp/Preview/PreviewCommands.h"

#include <QObject>

#include "Analysis/Table/GridEdit.h"
#include "Common/BaseData/Tables.h"
#include "DesktopApp/AppSeams.h"
#include "DesktopApp/PDFFileInfo.h"
#include "DesktopApp/Preview/TableDetectWndCtrl.h"
#include "DesktopApp/Preview/WexelPDFView.h"

using nsPDFData::CGrid;

// m_file was fixed when the run started, so a change of selection cannot redirect the run. The
// pointer is borrowed: the file must stay alive until the sheet is gone.
void FileDetectTarget::detectTable(int page, bool byData, bool minimumDivide) {
    m_file->detectTable(page, byData, minimumDivide);
}
std::vector<CGrid*> FileDetectTarget::gridsOf(int page) { return m_file->getGrids(page); }
void FileDetectTarget::detectTableArea(CGrid* grid, bool byData, bool minimumDivide) {
    m_file->detectTableArea(grid, byData, minimumDivide);
}

PreviewCommands::PreviewCommands(FileResolver editable, FileResolver readable, ISettings* settings)
    : m_editable(std::move(editable)), m_readable(std::move(readable)), m_settings(settings) {}

PreviewCommands::~PreviewCommands() {
    // A sheet still up at teardown: stop its thread before the file and the sheet go.
    if (m_tableDetectWndCtrl) {
        m_tableDetectWndCtrl->clickBtnCancelDetect();
        // The sheet goes ahead of m_endContext, which its end callback posts to. An end call still
        // queued is dropped by Qt when that context is destroyed with the members.
        m_tableDetectWndCtrl.reset();
    }
}

std::vector<CGrid*> PreviewCommands::getGrids(int, int page) {
    PDFFileInfo* file = m_editable ? m_editable() : nullptr;
    // The detection thread writes this file's areas until the sheet ends.
    if (file == nullptr || file == m_detectingFile) return {};
    return file->getGrids(page);
}

int PreviewCommands::getPageImageRotation(int page, int) {
    PDFFileInfo* file = m_editable ? m_editable() : nullptr;
    return file != nullptr ? file->pageImageRotation(page) : 0;
}

void PreviewCommands::setPageImageRotation(int page, int degrees) {
    if (PDFFileInfo* file = m_editable()) file->setPageImageRotation(page, degrees);
}

int PreviewCommands::selectedPageCount() {
    PDFFileInfo* file = m_editable ? m_editable() : nullptr;
    return file != nullptr ? file->pageCount() : 0;
}

CGrid* PreviewCommands::allocGrid() {
    PDFFileInfo* file = m_editable();
    return file != nullptr ? file->allocGrid() : nullptr;
}

// Takes ownership: if the selection vanished after allocGrid, no file can keep the area, so it is
// deleted here and the caller must not use the pointer again.
void PreviewCommands::addGrid(CGrid* grid) {
    if (PDFFileInfo* file = m_editable())
        file->addGrid(grid);
    else
        delete grid;
}

void PreviewCommands::deleteGrid(CGrid* grid) {
    if (PDFFileInfo* file = m_editable()) file->deleteGrid(grid);
}

void PreviewCommands::clearGrid(int page) {
    if (PDFFileInfo* file = m_editable()) file->clearGrid(page);
}

// Asks m_readable where the other line edits ask m_editable, so a locked file takes no new lines.
void PreviewCommands::AddGridLine(CGrid* grid, const nsPDFData::CLayout& line) {
    if (m_readable() != nullptr) nsAnalysis::AddGridLine(grid, line.pos.x, line.pos.y, line.siz.sx, line.siz.sy);
}
int PreviewCommands::GetHorilizeRowPos(CGrid* grid, const nsPDFData::CPoint& point) {
    return m_editable() != nullptr ? nsAnalysis::GetHorilizeRowPos(grid, point.x, point.y) : -1;
}
int PreviewCommands::GetVerticalColPos(CGrid* grid, const nsPDFData::CPoint& point) {
    return m_editable() != nullptr ? nsAnalysis::GetVerticalColPos(grid, point.x, point.y) : -1;
}
void PreviewCommands::RemoveRow(CGrid* grid, int index) {
    if (m_editable() != nullptr) nsAnalysis::RemoveRow(grid, index);
}
void PreviewCommands::RemoveColumn(CGrid* grid, int index) {
    if (m_editable() != nullptr) nsAnalysis::RemoveColumn(grid, index);
}
void PreviewCommands::MoveHorilizeLine(CGrid* grid, int index, float y) {
    if (m_editable() != nullptr) nsAnalysis::MoveHorilizeLine(grid, index, y);
}
void PreviewCommands::MoveVerticalLine(CGrid* grid, int index, float x) {
    if (m_editable() != nullptr) nsAnalysis::MoveVerticalLine(grid, index, x);
}
// Without an editable file the selection is left just as the caller passed it.
void PreviewCommands::GetSelectedCells(CGrid* grid, nsPDFData::CSelectedCellInfo* selection) {
    if (m_editable() != nullptr) nsAnalysis::GetSelectedCells(grid, selection);
}
void PreviewCommands::MergeSelectedCells(CGrid* grid, nsPDFData::CSelectedCellInfo* selection) {
    if (m_editable() != nullptr) nsAnalysis::MergeSelectedCells(grid, selection);
}
void PreviewCommands::MergeSelectedRows(CGrid* grid, nsPDFData::CSelectedCellInfo* selection) {
    if (m_editable() != nullptr) nsAnalysis::MergeSelectedRows(grid, selection);
}
void PreviewCommands::SplitSelectedCells(CGrid* grid, nsPDFData::CSelectedCellInfo* selection) {
    if (m_editable() != nullptr) nsAnalysis::SplitSelectedCells(grid, selection);
}
void PreviewCommands::rebuildTable(CGrid* grid) {
    if (PDFFileInfo* file = m_readable()) file->rebuildTable(grid);
}

void PreviewCommands::clickDetectTableCurrentPage(int page) {
    if (PDFFileInfo* file = m_readable()) file->detectTable(page, false, false);
}

// Only this command sets recognise. In the three below, minimumDivide comes only together with
// byData, the same pairs the selected-area commands use.
void PreviewCommands::clickDetectTableAllPages() { startDetectionSheet(true, false, false); }
void PreviewCommands::clickAnalyzeTableAllAuto() { startDetectionSheet(false, false, false); }
void PreviewCommands::clickAnalyzeTableAllByData() { startDetectionSheet(false, true, false); }
void PreviewCommands::clickAnalyzeTableAllMinimunDivide() { startDetectionSheet(false, true, true); }

void PreviewCommands::clickEnableAutoDetect() {
    if (PDFFileInfo* file = m_readable()) file->setEnableAutoDetect(true);
}
void PreviewCommands::clickDisableAutoDetect() {
    if (PDFFileInfo* file = m_readable()) file->setEnableAutoDetect(false);
}
bool PreviewCommands::enableAutoDetection() {
    PDFFileInfo* file = m_readable();
    return file != nullptr ? file->enableAutoDetect() : true;
}

void PreviewCommands::analyseSelected(CGrid* grid, bool byData, bool minimumDivide) {
    if (PDFFileInfo* file = m_readable()) file->detectTableArea(grid, byData, minimumDivide);
}
void PreviewCommands::clickAnalyzeTableSelectedAuto(CGrid* grid) { analyseSelected(grid, false, false); }
void PreviewCommands::clickAnalyzeTableSelectedByData(CGrid* grid) { analyseSelected(grid, true, false); }
void PreviewCommands::clickAnalyzeTableSelectedMinimunDivide(CGrid* grid) { analyseSelected(grid, true, true); }

void PreviewCommands::clickCopyLayout(int page) {
    if (PDFFileInfo* file = m_readable()) file->copyLayout(page);
}

// Without an editable file not even the stored setting changes. Otherwise the file's option is
// written first, because the panel callback is handed that same object and must see the new
// method.
void PreviewCommands::changeToDetectBaseOnTable() {
    PDFFileInfo* file = m_editable();
    if (file == nullptr) return;
    file->excelOption.m_detectMethod = 1;  // the other fields stay
    if (m_showExcelOption) m_showExcelOption(file->excelOption);
    if (m_pdfview != nullptr) m_pdfview->setCanModifyTableGrid(true);
    if (m_settings != nullptr) m_settings->setIntValue("Detect Method", 1);
}

void PreviewCommands::startDetectionSheet(bool recognise, bool byData, bool minimumDivide) {
    if (m_tableDetectWndCtrl) return;  // one sheet at a time
    PDFFileInfo* file = m_readable();
    if (file == nullptr) return;
    // Resolved here, on the main thread: the thread never looks at the list's selection.
    m_detectingFile = file;
    m_detectTarget = std::make_unique<FileDetectTarget>(file);
    // A fresh context per run: replacing the old one discards end calls still queued for an
    // earlier sheet, which would otherwise end the new one.
    m_endContext = std::make_unique<QObject>();
    QObject* context = m_endContext.get();
    // Calling endDetectTable straight from the detection thread would make that thread join
    // itself; the queued call runs it on the thread that created the context.
    m_tableDetectWndCtrl = std::make_unique<TableDetectWndCtrl>(
        m_sheetParent, m_detectTarget.get(), file->pageCount(), recognise, byData, minimumDivide,
        [this, context] { QMetaObject::invokeMethod(context, [this] { endDetectTable(); }, Qt::QueuedConnection); });
    // Begun only once the member holds the sheet, since endDetectTable returns early while it is
    // null.
    m_tableDetectWndCtrl->begin();
}

void PreviewCommands::endDetectTable() {
    if (!m_tableDetectWndCtrl) return;
    // Only the thread's last step is left once this runs: the join is short.
    m_tableDetectWndCtrl->join();
    m_tableDetectWndCtrl->close();
    m_tableDetectWndCtrl.reset();
    // The target outlives the sheet that points to it. m_endContext stays, because this function
    // is normally running inside a call delivered to that object.
    m_detectTarget.reset();
    // Cleared before the refresh, or getGrids would still answer with an empty list and the new
    // areas would stay hidden.
    m_detectingFile = nullptr;
    if (m_pdfview != nullptr) m_pdfview->RefreshAllPageRect();
}
