#pragma once
// The spreadsheet writer from detected tables: the text of cells, the style registry, the worksheet
// model and its XML, and the page walk that fills workbook sheets (the CSV files: CsvWriter.h). Every
// class is used by one writer instance on the driver's worker thread.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Common/BaseData/DataTypes.h"
#include "Common/BaseData/Tables.h"
#include "Common/BaseData/TextTree.h"
#include "XlsxLib/XlsxFileCreater.h"
#include "XlsxLib/XlsxHelper.h"

// Text of lines and words as cells show them.
class CXlsxTextHelper {
public:
    // Spaces standing for a gap between two words: gap / space width rounded down when the gap is at
    // least one space, one for a smaller or negative gap, none when the space has no width.
    static int GapSpaces(float gap, float spaceWidth);
    // Width of one space in the word's font (measured once by the capture, or through the callback).
    static float SpaceWidth(const nsPDFData::CTextWord& word, GetStringWidthFunc measure);
    // The nodes below node that hold words, in reading order.
    static void CollectLines(const nsPDFData::CTextBase* node, std::vector<const nsPDFData::CTextLine*>& out);
    static const nsPDFData::CTextWord* FirstWord(const std::vector<const nsPDFData::CTextLine*>& lines);
    // The only word of lines that hold one line of one word, else null: the texts tested as numbers.
    static const nsPDFData::CTextWord* SoleWord(const std::vector<const nsPDFData::CTextLine*>& lines);
    // Words of one line with their gap spaces. With indentFirstWord the first word is spaced from
    // leftEdge by the same rule (the block's left x, or the left boundary of a cell's first column).
    static std::wstring LineText(const nsPDFData::CTextLine& line, GetStringWidthFunc measure,
                                 bool indentFirstWord = false, float leftEdge = 0.0f);
    // The lines joined by the separator.
    static std::wstring LinesText(const std::vector<const nsPDFData::CTextLine*>& lines, const std::wstring& separator,
                                  GetStringWidthFunc measure, bool indentFirstWord = false, float leftEdge = 0.0f);
    // The rich-text runs of an "si" item: one run a word, line ends as "\r\n" or a leading space.
    // soleText, when given, is written in place of the text of the lines' only word (its number form).
    static std::wstring RichText(const std::vector<const nsPDFData::CTextLine*>& lines, bool retainAttr,
                                 bool keepLineBreaks, GetStringWidthFunc measure, bool indentFirstWord = false,
                                 float leftEdge = 0.0f, const std::wstring* soleText = nullptr);
    // One run: character properties (size, colour and the styles only with retainAttr; the font name
    // always) and the escaped text, with "\r\n" when it ends a line of a multi-line cell. Colour
    // components on 0..1.
    static std::wstring CreateSharedStringElementWStr(const nsPDFData::CFont& font, const std::wstring& text, float red,
                                                      float green, float blue, bool retainAttr, bool endsLine);
    // Optional sign, digits, optional "." and digits, at most 15 significant digits. Whatever the
    // answer a leading "+" is dropped (a lone "+" stays, so no word is written empty); a number also
    // gets "0" before a leading "." and loses its leading zeros.
    static bool isFloathString(std::wstring& text);
    // Where a link may point from a workbook: web addresses of the allowed schemes, mail addresses
    // with "mailto:"; page links and anything else give "".
    static std::wstring LinkTarget(const nsPDFData::CHyperLink& link);
    static std::wstring FirstLinkTarget(const std::vector<const nsPDFData::CTextLine*>& lines);
    // Text from the page made safe for XML content and attribute values.
    static std::wstring Escaped(const std::wstring& text);
};

// The base-cell grid of one detected table.
class CXlsxTableHelper {
public:
    // rows x cols slots in row-major order, each holding the cell that covers that base cell, or null.
    // A cell reaching outside the grid is skipped and never written out of range.
    static std::vector<const nsPDFData::CLogicUnitCell*> BaseCellSlots(const nsPDFData::CLogicTable& table, int rows,
                                                                       int cols);
};

// The fonts, fills, borders and cell formats a workbook uses, each registered once.
class CXlsxStyleFileHelper {
public:
    CXlsxStyleFileHelper();
    int RegisterFont(const std::wstring& name, int size);
    // Colours on 0..255; alpha 0 is no fill (0).
    int RegisterFill(const nsPDFData::CColor& color);
    int RegisterBorder(const nsPDFData::CUnitCellBorderAttributes& border);
    // horizontal: 1 left, 2 center, anything else right.
    int RegisterXf(int font, int fill, int border, bool wrap, int horizontal);
    // fonts to cellXfs of "xl/styles.xml".
    std::wstring StyleTables() const;

    static std::wstring BorderStyleName(int code, float width);

    std::vector<std::pair<std::wstring, int>> m_fonts;  // escaped name, size
    std::vector<std::wstring> m_fills;                   // "RRGGBB" keys; the first two are the fixed fills
    std::vector<std::wstring> m_borders;                 // border elements
    std::vector<std::wstring> m_xfs;                     // xf elements
};

class CXlsxSheetCell {
public:
    int m_iCol = 1;         // 1-based
    int m_iStyle = 0;
    int m_iKind = 0;        // 0 empty, 1 number, 2 shared string
    std::wstring m_value;   // the number or the shared-string index
};

class CXlsxSheetRow {
public:
    float m_fHeight = -1.0f;  // <= 0: default height
    int m_iSpan = 1;
    std::vector<CXlsxSheetCell> m_cells;
};

class CXlsxSheet {
public:
    std::vector<CXlsxSheetRow> m_rows;
    std::map<int, float> m_colWidths;  // 1-based column -> width in points
    std::vector<std::wstring> m_merges;
    std::vector<std::pair<std::wstring, std::wstring>> m_links;  // cell, escaped target
    int m_iMaxCol = 1;
};

// A worksheet part's content (inside its root) and its relationships element.
class CXlsxSheetCreate {
public:
    static std::wstring GetCellName(int column, int row);
    static std::wstring ConvertColumnNameToExcel(int column);
    static std::wstring SheetContent(const CXlsxSheet& sheet, bool selected);
    static std::wstring SheetRelsXml(const CXlsxSheet& sheet);
    // The value rounded down to three decimals, written with all three.
    static std::wstring Floor3(float value);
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
// merged ranges; one sheet per page or all pages on one sheet.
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

    CXlsxWriterOptions m_options;
    int m_pageCount = 0;
    std::wstring m_strOutputPath;
    CXlsxHelper m_xlsxHelper;
    CXlsxStyleFileHelper m_styles;
    std::unique_ptr<CXlsxFileCreater> m_pFileCreater;
    CXlsxSheet m_sheet;
    int64_t m_lSharedCount = 0;
    // Tallest line or word since the last text row: the next text row's height.
    float m_fRowHeight = 0.0f;
    std::vector<bool> m_sheetWritten;  // by sheet number
    bool m_bFailed = false;

private:
    void AddNode(const nsPDFData::CTextBase* node, float leftEdge);
    void AddLine(const nsPDFData::CTextLine& line, float leftEdge);
    void AddTable(const nsPDFData::CLogicTable& table);
    void BlankRow();
    void NoteHeights(const std::vector<const nsPDFData::CTextLine*>& lines);
    int FontOf(const std::vector<const nsPDFData::CTextLine*>& lines);
    // A shared-string item for the lines; a number cell when they are one word that is a number.
    CXlsxSheetCell TextCell(const std::vector<const nsPDFData::CTextLine*>& lines, int col, int style, float leftEdge);
    void WriteSheet(int number);
};
