#pragma once
// The spreadsheet writer from detected tables: the rich text of cells, the table grid, the style
// registry, the worksheet fragments, and the page walk that fills workbook sheets (the CSV files:
// CsvWriter.h). Every class is used by one writer instance on the driver's worker thread.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Common/BaseData/DataTypes.h"
#include "Common/BaseData/Tables.h"
#include "Common/BaseData/TextTree.h"
#include "XlsxLib/XlsxFileCreater.h"
#include "XlsxLib/XlsxHelper.h"

// Lends one item of the page (a text box's line or table, a table standing in a flow) a parent of the
// given type for the walks, which go from containers to their children. It owns nothing.
class CLoneItemHolder {
public:
    CLoneItemHolder(const nsPDFData::CTextBase* item, nsPDFData::CTextBase::eTextType type) : m_holder(type)
    {
        m_holder.m_lstChildren.push_back(const_cast<nsPDFData::CTextBase*>(item));
        m_holder.m_layout = item->m_layout;
    }
    ~CLoneItemHolder() { m_holder.m_lstChildren.clear(); }
    CLoneItemHolder(const CLoneItemHolder&) = delete;
    CLoneItemHolder& operator=(const CLoneItemHolder&) = delete;

    nsPDFData::CTextLine m_holder;
};

// A node that holds words is a line; a cell's or a text box's content may be one line alone.
inline bool IsWordLine(const nsPDFData::CTextLine& node)
{
    return !node.m_lstWords.empty() || node.m_type == nsPDFData::CTextBase::emLine;
}

// (cell reference, escaped target address) in the order found.
using CXlsxLinkList = std::vector<std::pair<std::wstring, std::wstring>>;

// The words of the lines and cells the workbook writes, as the rich-text runs of shared-string items.
class CXlsxTextHelper {
public:
    CXlsxTextHelper(GetStringWidthFunc measure, bool keepCellLineBreaks, bool indentFirstWord);

    // The callback with these values unchanged; false (width and height 0) without one or when it fails.
    bool GetFontWidthFunc(const std::wstring& text, const std::wstring& fontName, float size, bool bold, bool italic,
                          float& width, float& height) const;
    // The word's text, or one space with spaceOnly, in the word's own font, size, bold and italic.
    bool GetWordWidAndHei(const nsPDFData::CTextWord& word, float& width, float& height, bool spaceOnly) const;
    // Width of one space in the word's font; when the callback gives none, the space the capture
    // measured, else a quarter of the font size, so that words never run together.
    float SpaceWidth(const nsPDFData::CTextWord& word) const;
    // Spaces standing for the gap (returned) from the previous right edge to the word's left x: gap /
    // space width rounded down when the gap is at least one space, one for a smaller or negative gap,
    // none when the space has no width and the gap is not negative.
    static std::wstring GetSpaceStr(float wordLeft, float previousRight, float spaceWidth, float& gap);
    // The run of one word: its gap spaces measured in the previous word's font (none before a first
    // word unless indenting, then from the previous right edge, the container's left edge), one space
    // for a new paragraph that has none, the escaped text (text, when given, in place of the word's:
    // its number form), and "\r\n" after the last word of a line that more lines follow in a cell.
    std::wstring GetTextWordsStr(const nsPDFData::CTextWord& word, const nsPDFData::CTextWord& previous,
                                 float previousRight, bool newParagraph, float& gap, bool retainAttr, bool isFirst,
                                 bool moreLines, bool isLast, const std::wstring* text = nullptr) const;
    // One run: character properties (size, colour and the styles only with retainAttr; the font name
    // always) and the escaped text, with "\r\n" when endsLine. Colour components on 0..1.
    static std::wstring CreateSharedStringElementWStr(const nsPDFData::CFont& font, const std::wstring& text, float red,
                                                      float green, float blue, bool retainAttr, bool endsLine);
    // In a cell of two or more lines, every line after the first starts a paragraph.
    static bool IsAddPar(bool inCell, const nsPDFData::CTextLine& container, int linePosition);
    // The word whose font the row or cell takes: the first word of a text row, or of a cell's first line.
    static bool IsFirstWord(bool inCell, int linePosition, int wordPosition);
    static bool IsExistHyperLinkEle(const std::wstring& cell, const CXlsxLinkList& links);
    // Digits "0" to "9" only, at least one.
    static bool isNumberString(const std::wstring& text);
    // Optional sign, digits, optional "." and digits, at most 15 significant digits. Whatever the
    // answer a leading "+" is dropped (a lone "+" stays, so no word is written empty); a number also
    // gets "0" before a leading "." and loses its leading zeros.
    static bool isFloathString(std::wstring& text);
    // Where a link may point from a workbook: web addresses of the allowed schemes, mail addresses
    // with "mailto:"; page links and anything else give "".
    static std::wstring LinkTarget(const nsPDFData::CHyperLink& link);
    // Text from the page made safe for XML content and attribute values.
    static std::wstring Escaped(const std::wstring& text);

    GetStringWidthFunc m_pWidthFunc = nullptr;
    bool m_bKeepCellLineBreaks = true;
    bool m_bIndentFirstWord = false;
};

// The fonts, fills, borders and cell formats a workbook uses, each registered once; every
// registration answers the 0-based index of its entry.
class CellXfsInfo {
public:
    int m_fillIndex = 0;
    int m_borderIndex = 0;
    std::wstring m_vertical;
    std::wstring m_horizontal;
    bool m_bWrapText = false;
    int m_fontIndex = 0;
};

class CXlsxStyleFileHelper {
public:
    CXlsxStyleFileHelper();
    void SetFontNodeInfoWStr(const std::wstring& name, int size, int& index);
    // Four transparent sides are border 0.
    void SetBorderInfoWStr(const nsPDFData::CUnitCellBorderAttributes& border, int& index);
    // Colours on 0..255; alpha 0 is no fill (0).
    void SetFillElementsWStr(const nsPDFData::CUnitCellFillAttributes& fill, int& index);
    void SetCellXfsNodeInfoWStr(int& index, int border, int fill, const std::wstring& vertical,
                                const std::wstring& horizontal, bool wrapText, int font);
    // fonts, fills, borders, cellStyleXfs and cellXfs of "xl/styles.xml".
    std::wstring GetStyleFillDataWStr() const;

    static std::wstring GetBorderStyleName(int code, float width);
    static std::wstring CreateCellXfsNodeWstr(const CellXfsInfo& xf);
    static std::wstring GetCellStyleXfsDefaultNodeWStr();

    std::vector<std::pair<std::wstring, int>> m_fonts;  // escaped name, size
    std::vector<std::wstring> m_fills;                   // keys: "none", "gray125", then "RRGGBB"
    std::vector<std::wstring> m_borders;                 // border elements
    std::vector<CellXfsInfo> m_cellXfs;
};

// The fragments of one worksheet part and its relationships part. Row and column numbers count from 1.
class CXlsxSheetCreate {
public:
    // The letters of a 0-based column index: 0 "A", 25 "Z", 26 "AA".
    static std::wstring ConvertColumnNameToExcel(int index);
    static std::wstring GetCellName(int column, int row);
    // "A1:" + the last cell, or "A1" alone when it is empty.
    static std::wstring GetDimensionInfoWStr(const std::wstring& lastCell);
    static std::wstring GetDefaultSheetsViewWStr(bool selected);
    static std::wstring GetDefaultSheetFormatPr();
    static std::wstring CreateColumnTitleWStr(int column, float characters);
    static std::wstring GetColumnsTitleWStr(const std::wstring& cols);
    // Widths in points, one per column from A; empty without widths.
    static std::wstring GetColumnsTitleNodesWStr(const std::vector<float>& widths);
    // An empty row; a height that is not positive leaves the default height.
    static std::wstring CreateRowInfoWStr(int row, int lastColumn, float height);
    // sharedIndex -1: no value.
    static std::wstring CreateColInfoWStr(int row, int column, int style, int64_t sharedIndex, bool isNumber,
                                          const std::wstring& numberText);
    static std::wstring GetRowAndColInfoWStr(const std::wstring& row, const std::wstring& cells);
    static std::wstring GetSheetDataStr(const std::wstring& rows);
    static std::wstring CreateMergeInfoWStr(const std::wstring& first, const std::wstring& last);
    static std::wstring GetMergeNodesWStr(int count, const std::wstring& merges);
    static std::wstring GetDefaultPhoneticPrWStr();
    static std::wstring CreateHyperLinkInfoWStr(const std::wstring& cell, int number);
    static std::wstring GetHyperLinksInfoWStr(const CXlsxLinkList& links);
    static std::wstring GetDefaultPageInfoWStr(int linkCount);
    static std::wstring CreateSheetXmlRelEleWStr(int number, const std::wstring& escapedTarget);
    static std::wstring GetSheetXmlRelWStr(const CXlsxLinkList& links);
};

// The base-cell grid of one detected table while it is written into the sheet.
class CXlsxTableHelper {
public:
    // rows x cols empty slots; the table's rows follow rowOffset sheet rows.
    CXlsxTableHelper(int rowOffset, int rows, int cols, CXlsxStyleFileHelper* styles);

    // A cell inside the grid, start before end: anything else is never written.
    bool IsInGrid(const nsPDFData::CLogicUnitCell& cell) const;
    static bool IsMergeCell(const nsPDFData::CLogicUnitCell& cell);
    void SetRowInfoInVec(const std::vector<float>& rowBounds);
    // Sheet column k takes the widest k-th column of the sheet's tables so far.
    static void SetColMaxWidthInVec(std::vector<float>& widths, const std::vector<float>& colBounds);
    // Column indexes count from 0.
    static void GetColumnStartPosXandEndPosX(float& left, float& right, int first, int last,
                                             const std::vector<float>& colBounds);
    static float GetColumnWid(bool merged, int first, int last, const std::vector<float>& widths);
    static std::wstring GetMergeInfoWStr(bool merged, int firstColumn, int lastColumn, int firstRow, int lastRow);
    void SetLogicCellInVec(const nsPDFData::CLogicUnitCell& cell, int cols, int64_t sharedIndex, bool merged,
                           bool wrap, int font, const std::wstring& horizontal, bool retainAttr, bool isNumber,
                           const std::wstring& numberText);
    int GetLogicCellStyleIndex(const nsPDFData::CLogicUnitCell& cell, bool wrap, int font,
                               const std::wstring& horizontal, bool retainAttr);
    std::wstring GetTableInfoWStr(int cols) const;

    CXlsxStyleFileHelper* m_pStyleHelper = nullptr;  // not owned
    std::vector<std::wstring> m_vecRows;
    std::vector<std::wstring> m_vecCells;  // an empty slot gives no cell
    int m_rowOffset = 0;
    int m_rows = 0;
    int m_cols = 0;
};

class CXlsxWriterOptions {
public:
    GetStringWidthFunc m_measure = nullptr;
    bool m_bAllInOneSheet = false;
    bool m_bRetainAttr = false;
    bool m_bWriteAllText = true;
    bool m_bKeepLineBreaks = true;
    bool m_bIndentFirstWord = false;
    int m_iAlignment = 1;
};

// The workbook of one converted file: lines become one-cell rows, detected tables rows of cells with
// merged ranges, blank rows end blocks and tables; one sheet per page or all pages on one sheet.
// Floating text boxes are written too, after the page's flows: the capture puts rotated runs there
// (a table printed turned a quarter, a side caption), and a workbook that left them out would lose
// every word of such a page.
class CXlsxWriter {
public:
    CXlsxWriter(int pageCount, const std::wstring& tempRoot, const std::wstring& resourceDir,
                const std::wstring& outputPath, const CXlsxWriterOptions& options);
    ~CXlsxWriter();
    CXlsxWriter(const CXlsxWriter&) = delete;
    CXlsxWriter& operator=(const CXlsxWriter&) = delete;

    // Adds the page's lines and tables; with one sheet per page its sheet is written at once, with
    // all pages on one sheet after the last page.
    void WritePage(const nsPDFData::CTextPage& page, int position);
    // Writes the workbook-level parts and archives the package to the output path given at
    // construction (outputFolder plays no part). False when a part or the archive failed.
    bool WriteExcelFile(const std::wstring& outputFolder);

    void GetPdfBlocks(const nsPDFData::CTextLine& flow);
    // The children of a block (text mode: rows) or of a cell's content (cell mode: the runs, returned).
    std::wstring GetPdfLines(const nsPDFData::CTextLine& container, bool inCell, int& font, float leftEdge,
                             bool moreLines);
    std::wstring GetPdfWords(const nsPDFData::CTextLine& line, int linePosition, const nsPDFData::CTextLine& container,
                             bool inCell, bool newParagraph, int& font, float leftEdge, bool moreLines);
    void GetLogicTable(const nsPDFData::CLogicTable& table);
    std::wstring GetCurrentWorkSheetDataStr() const;
    std::wstring GetCurrentWorkSheetXmlStr() const;
    bool IsCurWordIsNumber(int64_t index, std::wstring& text) const;
    void SetNumberWordsToVector(int64_t index, const std::wstring& text);

    CXlsxWriterOptions m_options;
    std::unique_ptr<CXlsxTextHelper> m_pTextHelper;
    std::unique_ptr<CXlsxTableHelper> m_pTableHelper;  // the grid of the table being written, else null
    CXlsxHelper m_xlsxHelper;
    CXlsxStyleFileHelper m_styles;
    std::unique_ptr<CXlsxFileCreater> m_pFileCreater;
    int m_pageCount = 0;
    std::wstring m_strOutputPath;
    float m_cellTextWidth = 0.0f;  // measured text of the cell being written
    float m_rowHeight = 0.0f;      // tallest line or word since the last text row
    int64_t m_sharedStringCount = 0;
    int m_rowCount = 0;
    int m_mergeCount = 0;
    std::wstring m_strMerges;
    std::wstring m_strRows;
    std::wstring m_strCurrentCell;  // the cell links found in the text being built are bound to
    std::vector<float> m_vecColWidths;
    CXlsxLinkList m_vecLinks;
    std::vector<int64_t> m_vecNumberIndexes;
    std::vector<std::wstring> m_vecNumberTexts;
    std::vector<bool> m_sheetWritten;  // by sheet number
    // The sheet being written. Only the first sheet is marked selected (when it has rows): several
    // selected sheets open grouped, and an edit in one of them would change every page's sheet.
    int m_sheetNumber = 1;
    bool m_bFailed = false;

private:
    void BlankRow();
    void TextRow(const nsPDFData::CTextLine& line, int position, const nsPDFData::CTextLine& container, int& font,
                 float leftEdge);
    void WriteSheet(int number);
    // A flow, or any other top-level item taken as a block of its own.
    void GetPdfItem(const nsPDFData::CTextBase* item);
};
