#pragma once
// The window's side of the page preview: every request the preview sends, carried out on the
// selected queued file, and the table-detection sheet. The window hands in how the selected file
// is found (for editing; for reading the document, which also refuses a protected file whose
// password is unknown) and how the Excel option panel shows a changed option.
//
// While the sheet runs, the preview is shown no areas of the file under detection: the detection
// thread is then the one writer of that file's areas.

#include <functional>
#include <memory>

#include "DesktopApp/Preview/PreviewDelegate.h"
#include "DesktopApp/Preview/TableDetectRun.h"

class ISettings;
class PDFFileInfo;
class QWidget;
class QObject;
class TableDetectWndCtrl;
class WexelPDFView;
namespace nsPDFData {
struct ExcelConvertOption;
}

// IDetectTarget over a queued file.
class FileDetectTarget : public IDetectTarget {
public:
    explicit FileDetectTarget(PDFFileInfo* file) : m_file(file) {}
    void detectTable(int page, bool byData, bool minimumDivide) override;
    std::vector<nsPDFData::CGrid*> gridsOf(int page) override;
    void detectTableArea(nsPDFData::CGrid* grid, bool byData, bool minimumDivide) override;

private:
    PDFFileInfo* m_file;
};

class PreviewCommands : public IPreviewDelegate {
public:
    using FileResolver = std::function<PDFFileInfo*()>;
    // editable: the selected file, null with no selection or during a run. readable: the same,
    // also null for a locked file. settings: where "Detect Method" is stored (not owned).
    PreviewCommands(FileResolver editable, FileResolver readable, ISettings* settings);
    ~PreviewCommands() override;

    void setPdfView(WexelPDFView* view) { m_pdfview = view; }
    // The window the detection sheet is modal on; it must outlive these commands.
    void setSheetParent(QWidget* parent) { m_sheetParent = parent; }
    // Shows a changed Excel option in the option panel.
    void setExcelOptionShown(std::function<void(const nsPDFData::ExcelConvertOption&)> show) {
        m_showExcelOption = std::move(show);
    }
    // Shows the window's help for the preview's help tool.
    void setHelpShown(std::function<void()> show) { m_showHelp = std::move(show); }

    // ---- Drawing and rotation
    std::vector<nsPDFData::CGrid*> getGrids(int fileIndex, int page) override;
    int getPageImageRotation(int page, int fileIndex) override;
    void setPageImageRotation(int page, int degrees) override;
    int selectedPageCount() override;

    // ---- Area store
    nsPDFData::CGrid* allocGrid() override;
    void addGrid(nsPDFData::CGrid* grid) override;
    void deleteGrid(nsPDFData::CGrid* grid) override;
    void clearGrid(int page) override;

    // ---- Grid edits
    void AddGridLine(nsPDFData::CGrid* grid, const nsPDFData::CLayout& line) override;
    int GetHorilizeRowPos(nsPDFData::CGrid* grid, const nsPDFData::CPoint& point) override;
    int GetVerticalColPos(nsPDFData::CGrid* grid, const nsPDFData::CPoint& point) override;
    void RemoveRow(nsPDFData::CGrid* grid, int index) override;
    void RemoveColumn(nsPDFData::CGrid* grid, int index) override;
    void MoveHorilizeLine(nsPDFData::CGrid* grid, int index, float y) override;
    void MoveVerticalLine(nsPDFData::CGrid* grid, int index, float x) override;
    void GetSelectedCells(nsPDFData::CGrid* grid, nsPDFData::CSelectedCellInfo* selection) override;
    void MergeSelectedCells(nsPDFData::CGrid* grid, nsPDFData::CSelectedCellInfo* selection) override;
    void MergeSelectedRows(nsPDFData::CGrid* grid, nsPDFData::CSelectedCellInfo* selection) override;
    void SplitSelectedCells(nsPDFData::CGrid* grid, nsPDFData::CSelectedCellInfo* selection) override;
    void rebuildTable(nsPDFData::CGrid* grid) override;

    // ---- Detection and page commands
    void clickDetectTableCurrentPage(int page) override;
    void clickDetectTableAllPages() override;
    void clickEnableAutoDetect() override;
    void clickDisableAutoDetect() override;
    bool enableAutoDetection() override;
    void clickAnalyzeTableSelectedAuto(nsPDFData::CGrid* grid) override;
    void clickAnalyzeTableSelectedByData(nsPDFData::CGrid* grid) override;
    void clickAnalyzeTableSelectedMinimunDivide(nsPDFData::CGrid* grid) override;
    void clickAnalyzeTableAllAuto() override;
    void clickAnalyzeTableAllByData() override;
    void clickAnalyzeTableAllMinimunDivide() override;
    void clickCopyLayout(int page) override;
    void changeToDetectBaseOnTable() override;
    void clickHelp() override {
        if (m_showHelp) m_showHelp();
    }

    // The sheet's thread is done: join it, close and delete the sheet, redraw every page.
    void endDetectTable();
    // The sheet while it is up, else null.
    TableDetectWndCtrl* detectionSheet() const { return m_tableDetectWndCtrl.get(); }

private:
    void startDetectionSheet(bool recognise, bool byData, bool minimumDivide);
    void analyseSelected(nsPDFData::CGrid* grid, bool byData, bool minimumDivide);

    FileResolver m_editable;
    FileResolver m_readable;
    ISettings* m_settings;
    WexelPDFView* m_pdfview = nullptr;
    QWidget* m_sheetParent = nullptr;
    std::function<void(const nsPDFData::ExcelConvertOption&)> m_showExcelOption;
    std::function<void()> m_showHelp;

    PDFFileInfo* m_detectingFile = nullptr;  // the file under the sheet's detection, else null
    std::unique_ptr<FileDetectTarget> m_detectTarget;
    std::unique_ptr<QObject> m_endContext;  // receives the thread's end announcement
    std::unique_ptr<TableDetectWndCtrl> m_tableDetectWndCtrl;
};
