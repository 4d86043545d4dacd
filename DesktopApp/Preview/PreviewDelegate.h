#pragma once
// What the page preview asks of the window for the selected queued file. The preview never owns
// an area: it reads the page's list here and sends every change back here. Page numbers are
// 1-based; file index -1 means the selected file.

#include <vector>

namespace nsPDFData {
class CGrid;
class CLayout;
class CPoint;
class CSelectedCellInfo;
}  // namespace nsPDFData

class IPreviewDelegate {
public:
    virtual ~IPreviewDelegate() = default;

    // ---- Drawing and rotation ---------------------------------------------------------------------
    // The page's areas in drawing order; empty without a selected file.
    virtual std::vector<nsPDFData::CGrid*> getGrids(int fileIndex, int page) = 0;
    virtual int getPageImageRotation(int page, int fileIndex) = 0;
    virtual void setPageImageRotation(int page, int degrees) = 0;
    // The selected file's page count, 0 without one.
    virtual int selectedPageCount() = 0;
    virtual void pdfviewResized() {}

    // ---- Area store --------------------------------------------------------------------------------
    virtual nsPDFData::CGrid* allocGrid() = 0;
    virtual void addGrid(nsPDFData::CGrid* grid) = 0;
    virtual void deleteGrid(nsPDFData::CGrid* grid) = 0;
    virtual void clearGrid(int page) = 0;

    // ---- Grid edits --------------------------------------------------------------------------------
    virtual void AddGridLine(nsPDFData::CGrid* grid, const nsPDFData::CLayout& line) = 0;
    virtual int GetHorilizeRowPos(nsPDFData::CGrid* grid, const nsPDFData::CPoint& point) = 0;
    virtual int GetVerticalColPos(nsPDFData::CGrid* grid, const nsPDFData::CPoint& point) = 0;
    virtual void RemoveRow(nsPDFData::CGrid* grid, int index) = 0;
    virtual void RemoveColumn(nsPDFData::CGrid* grid, int index) = 0;
    virtual void MoveHorilizeLine(nsPDFData::CGrid* grid, int index, float y) = 0;
    virtual void MoveVerticalLine(nsPDFData::CGrid* grid, int index, float x) = 0;
    virtual void GetSelectedCells(nsPDFData::CGrid* grid, nsPDFData::CSelectedCellInfo* selection) = 0;
    virtual void MergeSelectedCells(nsPDFData::CGrid* grid, nsPDFData::CSelectedCellInfo* selection) = 0;
    virtual void MergeSelectedRows(nsPDFData::CGrid* grid, nsPDFData::CSelectedCellInfo* selection) = 0;
    virtual void SplitSelectedCells(nsPDFData::CGrid* grid, nsPDFData::CSelectedCellInfo* selection) = 0;
    virtual void rebuildTable(nsPDFData::CGrid* grid) = 0;

    // ---- Detection and page commands ---------------------------------------------------------------
    virtual void clickDetectTableCurrentPage(int page) = 0;
    virtual void clickDetectTableAllPages() = 0;
    virtual void clickEnableAutoDetect() = 0;
    virtual void clickDisableAutoDetect() = 0;
    virtual bool enableAutoDetection() = 0;
    virtual void clickAnalyzeTableSelectedAuto(nsPDFData::CGrid* grid) = 0;
    virtual void clickAnalyzeTableSelectedByData(nsPDFData::CGrid* grid) = 0;
    virtual void clickAnalyzeTableSelectedMinimunDivide(nsPDFData::CGrid* grid) = 0;
    virtual void clickAnalyzeTableAllAuto() = 0;
    virtual void clickAnalyzeTableAllByData() = 0;
    virtual void clickAnalyzeTableAllMinimunDivide() = 0;
    virtual void clickCopyLayout(int page) = 0;
    virtual void clickHelp() {}
    virtual void changeToDetectBaseOnTable() = 0;
};
