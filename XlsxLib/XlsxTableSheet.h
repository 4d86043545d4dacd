#pragma once
// The spreadsheet writer from detected tables: the text of cells, the style registry, the worksheet
// model and its XML, and the page walk that fills workbook sheets and CSV files. Every class is used
// by one writer instance on the driver's worker thread.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Common/BaseData/DataTypes.h"
#include "Common/BaseData/Tables.h"
#include "Common/BaseData/TextTree.h"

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
    // Words of one line with their gap spaces.
    static std::wstring LineText(const nsPDFData::CTextLine& line, GetStringWidthFunc measure);
    // The lines joined by the separator.
    static std::wstring LinesText(const std::vector<const nsPDFData::CTextLine*>& lines, const std::wstring& separator,
                                  GetStringWidthFunc measure);
    // The rich-text runs of an "si" item: one run a word, line ends as "\r\n" or a leading space.
    static std::wstring RichText(const std::vector<const nsPDFData::CTextLine*>& lines, bool retainAttr,
                                 bool keepLineBreaks, GetStringWidthFunc measure);
    // Optional sign, digits, optional "." and digits, at most 15 significant digits. On success the
    // text becomes the number's written form ("+" dropped, ".5" as "0.5").
    static bool isFloathString(std::wstring& text);
    // Where a link may point from a workbook: web addresses of the allowed schemes, mail addresses
    // with "mailto:"; page links and anything else give "".
    static std::wstring LinkTarget(const nsPDFData::CHyperLink& link);
    static std::wstring FirstLinkTarget(const std::vector<const nsPDFData::CTextLine*>& lines);
    // Text from the page made safe for XML content and attribute values.
    static std::wstring Escaped(const std::wstring& text);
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

    static std::wstring GetHexColorWstring(double component);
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
    float m_fHeight = -1.0f;  // < 0: default height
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

// A worksheet part and its relationships.
class CXlsxSheetCreate {
public:
    static std::wstring GetCellName(int column, int row);
    static std::wstring ConvertColumnNameToExcel(int column);
    static std::wstring SheetXml(const CXlsxSheet& sheet, bool selected);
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
    int m_iAlignment = 1;
};

// Page walk into sheet rows and CSV text.
class CXlsxWriter {
public:
    explicit CXlsxWriter(const CXlsxWriterOptions& options) : m_options(options) {}
    // Appends the page's lines and tables to the sheet and to the CSV text.
    void AddPage(const nsPDFData::CTextPage& page, CXlsxSheet& sheet, std::wstring& csv);

    CXlsxWriterOptions m_options;
    CXlsxStyleFileHelper m_styles;
    std::wstring m_sharedStrings;
    int64_t m_lSharedCount = 0;

private:
    void AddNode(const nsPDFData::CTextBase* node, CXlsxSheet& sheet, std::wstring& csv);
    void AddLine(const nsPDFData::CTextLine& line, CXlsxSheet& sheet, std::wstring& csv);
    void AddTable(const nsPDFData::CLogicTable& table, CXlsxSheet& sheet, std::wstring& csv);
    void BlankRow(CXlsxSheet& sheet);
    int FontOf(const std::vector<const nsPDFData::CTextLine*>& lines);
    // A shared-string item for the lines; a number cell when their text is a number.
    CXlsxSheetCell TextCell(const std::vector<const nsPDFData::CTextLine*>& lines, int col, int style);
    std::wstring CsvField(const std::vector<const nsPDFData::CTextLine*>& lines);
};
