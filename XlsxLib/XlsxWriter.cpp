// The page walk of the workbook from detected tables: lines become one-cell rows, detected tables
// become rows of cells with merged ranges; each sheet is written as soon as it is complete.
#include <algorithm>
#include <cmath>

#include "XlsxLib/XlsxTableSheet.h"

using nsPDFData::CLogicTable;
using nsPDFData::CLogicUnitCell;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

CXlsxWriter::CXlsxWriter(int pageCount, const std::wstring& tempRoot, const std::wstring& resourceDir,
                         const std::wstring& outputPath, const CXlsxWriterOptions& options)
    : m_options(options), m_pageCount(pageCount), m_strOutputPath(outputPath)
{
    m_bFailed = !m_xlsxHelper.InitialXlsxDir(tempRoot, resourceDir);
    m_pFileCreater = std::make_unique<CXlsxFileCreater>(m_xlsxHelper.m_strPackageDir, pageCount,
                                                         options.m_bAllInOneSheet, !options.m_bAllInOneSheet);
    m_sheetWritten.assign(static_cast<size_t>(m_pFileCreater->SheetCount()) + 1, false);
}

// A workbook that was never archived (cancelled, or failed) leaves no package folder behind.
CXlsxWriter::~CXlsxWriter() { m_xlsxHelper.DeletePackageDir(); }

void CXlsxWriter::BlankRow()
{
    CXlsxSheetRow row;
    row.m_fHeight = 13.0f;
    m_sheet.m_rows.push_back(row);
}

void CXlsxWriter::NoteHeights(const std::vector<const CTextLine*>& lines)
{
    for (const CTextLine* line : lines) {
        for (const CTextBase* base : line->m_lstWords) {
            if (base == nullptr || base->m_type != CTextBase::emWord) continue;
            const auto& word = static_cast<const nsPDFData::CTextWord&>(*base);
            const nsPDFData::CFont& font = word.m_font;
            float width = 0.0f, height = 0.0f;
            if (m_options.m_measure != nullptr &&
                !m_options.m_measure(word.m_wstrText, font.m_wstrName, m_options.m_bRetainAttr ? font.m_fSize : 10.0f,
                                     font.m_bBold, font.m_bItalic, width, height))
                height = 0.0f;
            // The line's own height stands for a word measured lower than it.
            height = std::max(height, line->m_layout.siz.sy);
            if (std::isfinite(height)) m_fRowHeight = std::max(m_fRowHeight, height);
        }
    }
}

int CXlsxWriter::FontOf(const std::vector<const CTextLine*>& lines)
{
    const nsPDFData::CTextWord* word = CXlsxTextHelper::FirstWord(lines);
    if (word == nullptr || word->m_font.m_wstrName.empty()) return 0;
    int size = 10;
    if (m_options.m_bRetainAttr && word->m_font.m_fSize >= 1.0f) size = static_cast<int>(std::floor(word->m_font.m_fSize));
    return m_styles.RegisterFont(word->m_font.m_wstrName, size);
}

CXlsxSheetCell CXlsxWriter::TextCell(const std::vector<const CTextLine*>& lines, int col, int style, float leftEdge)
{
    CXlsxSheetCell cell;
    cell.m_iCol = col;
    cell.m_iStyle = style;
    if (lines.empty()) return cell;
    // Only one word alone in its line or cell is tested; its rewritten form is what the cell shows.
    const nsPDFData::CTextWord* sole = CXlsxTextHelper::SoleWord(lines);
    std::wstring number = sole != nullptr ? sole->m_wstrText : std::wstring();
    const bool isNumber = sole != nullptr && CXlsxTextHelper::isFloathString(number);
    m_pFileCreater->CreateSharedStringSiWStr(CXlsxTextHelper::RichText(
        lines, m_options.m_bRetainAttr, m_options.m_bKeepLineBreaks, m_options.m_measure, m_options.m_bIndentFirstWord,
        leftEdge, sole != nullptr ? &number : nullptr));
    const int64_t index = m_lSharedCount++;
    if (isNumber) {
        cell.m_iKind = 1;
        cell.m_value = number;
    } else {
        cell.m_iKind = 2;
        cell.m_value = std::to_wstring(index);
    }
    return cell;
}

void CXlsxWriter::AddLine(const CTextLine& line, float leftEdge)
{
    const std::vector<const CTextLine*> lines{&line};
    NoteHeights(lines);
    CXlsxSheetRow row;
    const int style = m_styles.RegisterXf(FontOf(lines), 0, 0, false, m_options.m_iAlignment);
    row.m_cells.push_back(TextCell(lines, 1, style, leftEdge));
    // A row without a measured height keeps the default one rather than vanishing at height 0.
    if (m_fRowHeight > 0.0f) row.m_fHeight = m_fRowHeight;
    m_fRowHeight = 0.0f;
    m_sheet.m_rows.push_back(row);
    if (m_options.m_bRetainAttr) {
        const std::wstring target = CXlsxTextHelper::FirstLinkTarget(lines);
        if (!target.empty())
            m_sheet.m_links.emplace_back(CXlsxSheetCreate::GetCellName(1, static_cast<int>(m_sheet.m_rows.size())),
                                         CXlsxTextHelper::Escaped(target));
    }
}

void CXlsxWriter::AddTable(const CLogicTable& table)
{
    const int rows = static_cast<int>(table.m_vecRowBounds.size()) - 1;
    const int cols = static_cast<int>(table.m_vecColBounds.size()) - 1;
    if (rows < 1 || cols < 1) return;
    const std::vector<const CLogicUnitCell*> slots = CXlsxTableHelper::BaseCellSlots(table, rows, cols);
    for (int c = 1; c <= cols; ++c) {
        const float width = table.m_vecColBounds[static_cast<size_t>(c)] - table.m_vecColBounds[static_cast<size_t>(c - 1)];
        float& known = m_sheet.m_colWidths[c];
        known = std::max(known, width);
    }
    m_sheet.m_iMaxCol = std::max(m_sheet.m_iMaxCol, cols);
    const int base = static_cast<int>(m_sheet.m_rows.size());
    const int plainStyle = m_styles.RegisterXf(0, 0, m_options.m_bRetainAttr ? 0 : 1, false, m_options.m_iAlignment);
    std::vector<int> styles(table.m_vecCells.size(), -1);
    for (int r = 1; r <= rows; ++r) {
        CXlsxSheetRow row;
        row.m_iSpan = cols;
        row.m_fHeight = table.m_vecRowBounds[static_cast<size_t>(r)] - table.m_vecRowBounds[static_cast<size_t>(r - 1)] + 5.0f;
        if (!(row.m_fHeight > 0.0f)) row.m_fHeight = 13.0f;
        for (int c = 1; c <= cols; ++c) {
            const CLogicUnitCell* cell = slots[static_cast<size_t>(r - 1) * static_cast<size_t>(cols) + static_cast<size_t>(c - 1)];
            if (cell == nullptr) {
                row.m_cells.push_back(CXlsxSheetCell{c, plainStyle, 0, {}});
                continue;
            }
            const size_t id = static_cast<size_t>(std::find(table.m_vecCells.begin(), table.m_vecCells.end(), cell) -
                                                  table.m_vecCells.begin());
            std::vector<const CTextLine*> lines;
            CXlsxTextHelper::CollectLines(cell->m_pContent, lines);
            if (styles[id] < 0) {
                const int fill = m_options.m_bRetainAttr ? m_styles.RegisterFill(cell->m_attributes.m_fillAttr.m_fillColor) : 0;
                const int border = m_options.m_bRetainAttr ? m_styles.RegisterBorder(cell->m_attributes.m_borderAttr) : 1;
                bool wrap = lines.size() > 1;
                if (const auto rect = table.GetCellRect(*cell))
                    for (const CTextLine* line : lines) wrap = wrap || line->m_layout.siz.sx >= rect->siz.sx;
                styles[id] = m_styles.RegisterXf(FontOf(lines), fill, border, wrap, m_options.m_iAlignment);
            }
            const bool start = cell->m_startCell.m_iRowNum == r && cell->m_startCell.m_iColNum == c;
            if (!start) {
                row.m_cells.push_back(CXlsxSheetCell{c, styles[id], 0, {}});
                continue;
            }
            // Words of cells count toward the height of the next text row.
            NoteHeights(lines);
            row.m_cells.push_back(TextCell(lines, c, styles[id], table.m_vecColBounds[static_cast<size_t>(c - 1)]));
            if (cell->m_endCell != cell->m_startCell)
                m_sheet.m_merges.push_back(CXlsxSheetCreate::GetCellName(c, base + r) + L":" +
                                           CXlsxSheetCreate::GetCellName(cell->m_endCell.m_iColNum,
                                                                         base + cell->m_endCell.m_iRowNum));
            if (m_options.m_bRetainAttr) {
                std::wstring target = CXlsxTextHelper::FirstLinkTarget(lines);
                if (target.empty()) target = CXlsxTextHelper::LinkTarget(cell->m_link);
                if (!target.empty())
                    m_sheet.m_links.emplace_back(CXlsxSheetCreate::GetCellName(c, base + r),
                                                 CXlsxTextHelper::Escaped(target));
            }
        }
        m_sheet.m_rows.push_back(row);
    }
    BlankRow();
}

void CXlsxWriter::AddNode(const CTextBase* node, float leftEdge)
{
    const auto* line = dynamic_cast<const CTextLine*>(node);
    if (line == nullptr) return;
    if (line->m_type == CTextBase::emTable) {
        if (const auto* table = dynamic_cast<const CLogicTable*>(line)) AddTable(*table);
        return;
    }
    if (!line->m_lstWords.empty()) {
        if (m_options.m_bWriteAllText) AddLine(*line, leftEdge);
        return;
    }
    // A block's lines are indented from the block's left edge.
    if (line->m_type == CTextBase::emBlock) leftEdge = line->m_layout.pos.x;
    bool table = false;
    for (const CTextBase* child : line->m_lstChildren) {
        AddNode(child, leftEdge);
        table = table || (child != nullptr && child->m_type == CTextBase::emTable);
    }
    // A table already closes with its blank row.
    if (line->m_type == CTextBase::emBlock && m_options.m_bWriteAllText && !table) BlankRow();
}

void CXlsxWriter::WriteSheet(int number)
{
    if (number < 1 || static_cast<size_t>(number) >= m_sheetWritten.size()) return;
    bool ok = m_pFileCreater->CreateSheetFile(CXlsxSheetCreate::SheetContent(m_sheet, number == 1), number);
    ok = m_pFileCreater->CreateSheetXmlRelFile(CXlsxSheetCreate::SheetRelsXml(m_sheet), number) && ok;
    if (!ok) m_bFailed = true;
    m_sheetWritten[static_cast<size_t>(number)] = true;
    // Shared-string indexes and the pending row height run on into the next sheet.
    m_sheet = CXlsxSheet();
}

void CXlsxWriter::WritePage(const nsPDFData::CTextPage& page, int position)
{
    for (const CTextBase* node : page.m_lstTexts) AddNode(node, node != nullptr ? node->m_layout.pos.x : 0.0f);
    for (const nsPDFData::CTextBox* box : page.m_vecTextBoxes)
        if (box != nullptr && box->m_pContent != nullptr) AddNode(box->m_pContent, box->m_pContent->m_layout.pos.x);
    if (!m_options.m_bAllInOneSheet)
        WriteSheet(position);
    else if (position == m_pageCount)
        WriteSheet(1);
}

bool CXlsxWriter::WriteExcelFile(const std::wstring& outputFolder)
{
    // Every sheet the workbook names exists, even when its page never arrived.
    for (size_t k = 1; k < m_sheetWritten.size(); ++k)
        if (!m_sheetWritten[k]) WriteSheet(static_cast<int>(k));
    bool ok = !m_bFailed && m_pFileCreater->CreateAllFile(m_styles.StyleTables(), m_lSharedCount, m_lSharedCount);
    // A package that misses a part is not archived; the package folder goes either way.
    if (ok) ok = m_xlsxHelper.CreateXlsxFile(m_xlsxHelper.m_strPackageDir, m_strOutputPath, outputFolder);
    m_xlsxHelper.DeletePackageDir();
    return ok;
}
