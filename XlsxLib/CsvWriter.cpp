/*
 * Turns a page's text tree into CSV text and sends it to file page by page. Data goes from
 * top-level items to blocks, then to lines and tables, then to words. A table passes through a
 * temporary grid of slots, and its cells' contents come back through the same line code with
 * inCell set. A finished field carries its own trailing comma, so a newline is all that completes
 * a record. WriteCsvFile must be called last: it creates the single file when no page had text and
 * reports failures gathered on the way.
 */
#include "XlsxLib/CsvWriter.h"

#include <algorithm>
#include <utility>

#include "XlsxLib/CsvField.h"

using nsPDFData::CLogicTable;
using nsPDFData::CLogicUnitCell;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

CCsvTextHelper::CCsvTextHelper(GetStringWidthFunc measure, bool indentFirstWord)
    : m_measurer(measure, true, indentFirstWord), m_bIndentFirstWord(indentFirstWord)
{
}

bool CCsvTextHelper::GetWordWidAndHeiForCsv(const CTextWord& word, float& width, float& height, bool spaceOnly) const
{
    return m_measurer.GetWordWidAndHei(word, width, height, spaceOnly);
}

std::wstring CCsvTextHelper::GetSpaceStrForCsv(float wordLeft, float previousRight, float spaceWidth)
{
    float gap = 0.0f;
    return CXlsxTextHelper::GetSpaceStr(wordLeft, previousRight, spaceWidth, gap);
}

std::wstring CCsvTextHelper::GetTextWordsStrForCsv(const CTextWord& word, const CTextWord& firstWord,
                                                   float previousRight, bool isFirst) const
{
    std::wstring out;
    // For the first word previousRight is the container's left edge, so its gap is the line's
    // indentation and is written only when indenting is on. Later words always get their gap.
    if (!isFirst || m_bIndentFirstWord)
        out = GetSpaceStrForCsv(word.m_layout.pos.x, previousRight, m_measurer.SpaceWidth(firstWord));
    nsXlsxPackage::AppendCsvEscaped(out, word.m_wstrText);
    return out;
}

std::wstring CCsvTextHelper::CreateCsvCellTxtStrForCsv(const std::wstring& text, bool severalLines, bool lastLine,
                                                       bool firstLine)
{
    // An empty line inside a field of several lines stays inside its quotes.
    if (text.empty() && !severalLines) return L",";
    std::wstring guarded = text;
    // Only the start of a field can make it a formula, so the later lines of a field keep a
    // leading = or - as it is.
    if (!severalLines || firstLine) {
        // The number test gets a copy, so nothing it does to its argument reaches the field.
        std::wstring number = text;
        guarded = nsXlsxPackage::GuardCsvFormula(text, CXlsxTextHelper::isFloathString(number));
    }
    // A lone -a becomes "'-a", with its comma. Lines a, b and c of one field become "a and a
    // newline, b and a newline, then c", so the quotes open once and close once.
    if (!severalLines) return L"\"" + guarded + L"\",";
    if (firstLine) return L"\"" + guarded + GetChangeLineStr();
    if (lastLine) return guarded + L"\",";
    return guarded + GetChangeLineStr();
}

CCsvTableHelper::CCsvTableHelper(int cols, int rows, const CCsvTextHelper* textHelper)
    : m_pTextHelper(textHelper), m_cols(std::max(cols, 0)), m_rows(std::max(rows, 0))
{
    // An empty string marks a slot that no cell has filled; negative sizes were raised to 0 and
    // give no slots.
    m_vecCells.assign(static_cast<size_t>(m_cols) * static_cast<size_t>(m_rows), std::wstring());
}

bool CCsvTableHelper::IsMergeCellForCsv(const CLogicUnitCell& cell)
{
    return cell.m_endCell.m_iColNum > cell.m_startCell.m_iColNum || cell.m_endCell.m_iRowNum > cell.m_startCell.m_iRowNum;
}

void CCsvTableHelper::SetLogicCellInVecForCsv(const CLogicUnitCell& cell, int cols, bool merged, const std::wstring& text)
{
    const auto& s = cell.m_startCell;
    const auto& e = cell.m_endCell;
    // Cell positions are 1-based with inclusive ends. A cell that fails this test is dropped
    // whole, which keeps the index below inside m_vecCells.
    if (cols != m_cols || s.m_iRowNum < 1 || s.m_iColNum < 1 || e.m_iRowNum < s.m_iRowNum ||
        e.m_iColNum < s.m_iColNum || e.m_iRowNum > m_rows || e.m_iColNum > m_cols)
        return;
    // Slots lie row by row: row 2, column 3 of a 4-column grid is slot 1 * 4 + 2 = 6. A merged 2
    // by 2 cell puts its text in the top left slot and a bare comma in the other three, so both
    // rows keep their field count.
    for (int r = s.m_iRowNum; r <= e.m_iRowNum; ++r)
        for (int c = s.m_iColNum; c <= e.m_iColNum; ++c)
            m_vecCells[static_cast<size_t>(r - 1) * static_cast<size_t>(cols) + static_cast<size_t>(c - 1)] =
                !merged || (r == s.m_iRowNum && c == s.m_iColNum) ? text : L",";
}

std::wstring CCsvTableHelper::GetTableInfoWStrForCsv(int cols, int rows) const
{
    std::wstring out;
    // Sizes other than the grid's own give an empty text, as the slot arithmetic would not fit
    // them.
    if (cols != m_cols || rows != m_rows) return out;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const std::wstring& slot = m_vecCells[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c)];
            out += slot.empty() ? L"," : slot;
        }
        out += CCsvTextHelper::GetChangeLineStr();
    }
    return out;
}

CCsvWriter::CCsvWriter(std::wstring outputFolder, GetStringWidthFunc measure, bool allInOneFile, bool filePerPage,
                       bool writeText, bool indentFirstWord)
    : m_bAllInOneFile(allInOneFile),
      m_bFilePerPage(filePerPage),
      m_bWriteText(writeText),
      m_bIndentFirstWord(indentFirstWord),
      m_pTextHelper(std::make_unique<CCsvTextHelper>(measure, indentFirstWord)),
      m_strOutputFolder(std::move(outputFolder))
{
}

CCsvWriter::~CCsvWriter() = default;

std::wstring CCsvWriter::GetPdfWordsForCsv(const CTextLine& line, float leftEdge) const
{
    std::wstring text;
    const CTextWord* first = nullptr;
    float previousRight = leftEdge;
    for (const CTextBase* base : line.m_lstWords) {
        if (base == nullptr || base->m_type != CTextBase::emWord) continue;
        const auto& word = static_cast<const CTextWord&>(*base);
        const bool isFirst = first == nullptr;
        if (isFirst) first = &word;
        text += m_pTextHelper->GetTextWordsStrForCsv(word, *first, previousRight, isFirst);
        previousRight = word.m_layout.pos.x + word.m_layout.siz.sx;
    }
    return text;
}

std::wstring CCsvWriter::GetLogicTableForCsv(const CLogicTable& table)
{
    // Bounds are the edges around rows and columns, so 4 row bounds make 3 rows. Fewer than two
    // bounds either way means no grid and no output.
    const int rows = static_cast<int>(table.m_vecRowBounds.size()) - 1;
    const int cols = static_cast<int>(table.m_vecColBounds.size()) - 1;
    if (rows < 1 || cols < 1) return std::wstring();
    // The grid is a member, yet one at a time is enough: cell contents are read with inCell true,
    // which skips nested tables, so this method is not entered again before the reset below.
    m_pTableHelper = std::make_unique<CCsvTableHelper>(cols, rows, m_pTextHelper.get());
    for (const CLogicUnitCell* cell : table.m_vecCells) {
        if (cell == nullptr) continue;
        std::wstring text = L",";
        if (cell->m_pContent != nullptr) {
            if (IsWordLine(*cell->m_pContent)) {
                // GetPdfLinesForCsv looks at the children of what it is given, so a bare line is
                // put in a temporary block to be met as a child.
                const CLoneItemHolder holder(cell->m_pContent, CTextBase::emBlock);
                text = GetPdfLinesForCsv(holder.m_holder, true);
            } else {
                text = GetPdfLinesForCsv(*cell->m_pContent, true);
            }
            // A content without lines still takes its field.
            if (text.empty()) text = L",";
        }
        m_pTableHelper->SetLogicCellInVecForCsv(*cell, cols, CCsvTableHelper::IsMergeCellForCsv(*cell), text);
    }
    std::wstring out = m_pTableHelper->GetTableInfoWStrForCsv(cols, rows);
    m_pTableHelper.reset();
    return out;
}

// Outside a cell each word line becomes a record of its own, and sections are followed by
// recursion. Inside a cell all lines go into one field without a record end, which the grid adds
// after the row.
std::wstring CCsvWriter::GetPdfLinesForCsv(const CTextLine& container, bool inCell)
{
    std::wstring out;
    const size_t count = container.m_lstChildren.size();
    size_t position = 0;
    for (const CTextBase* node : container.m_lstChildren) {
        const size_t here = position++;
        const auto* child = dynamic_cast<const CTextLine*>(node);
        if (child == nullptr) continue;
        if (child->m_type == CTextBase::emTable) {
            // A table inside a cell is left out: its records would break the enclosing cell's field.
            const auto* table = dynamic_cast<const CLogicTable*>(child);
            if (table == nullptr || inCell) continue;
            out += GetLogicTableForCsv(*table) + CCsvTextHelper::GetEmptyLineStr();
            continue;
        }
        if (!IsWordLine(*child)) {
            // A paragraph section: its lines stand in the container's place.
            if (!inCell) out += GetPdfLinesForCsv(*child, false);
            continue;
        }
        // With text switched off, lines outside tables are dropped, but cell lines still pass
        // because they belong to the table.
        if (!m_bWriteText && !inCell) continue;
        const bool several = inCell && count > 1;
        out += CCsvTextHelper::CreateCsvCellTxtStrForCsv(GetPdfWordsForCsv(*child, container.m_layout.pos.x), several,
                                                         several && here + 1 == count, several && here == 0);
        if (!inCell) out += CCsvTextHelper::GetChangeLineStr();
    }
    // A section adds no blank record, since the block around it adds one at its own end; otherwise
    // a block with sections would be split up by blank records.
    if (!inCell && m_bWriteText && container.m_type != CTextBase::emSection) out += CCsvTextHelper::GetEmptyLineStr();
    return out;
}

std::wstring CCsvWriter::GetPdfBlocksForCsv(const CTextLine& flow)
{
    std::wstring out;
    for (const CTextBase* node : flow.m_lstChildren) {
        const auto* block = dynamic_cast<const CTextLine*>(node);
        if (block == nullptr) continue;
        // Tables and bare lines are wrapped for the same reason as in cells: the line code handles
        // them as children, not as the container.
        if (block->m_type == CTextBase::emTable || IsWordLine(*block)) {
            const CLoneItemHolder holder(block, CTextBase::emBlock);
            out += GetPdfLinesForCsv(holder.m_holder, false);
            continue;
        }
        out += GetPdfLinesForCsv(*block, false);
    }
    return out;
}

std::wstring CCsvWriter::GetPdfItemForCsv(const CTextBase* item)
{
    const auto* node = dynamic_cast<const CTextLine*>(item);
    if (node == nullptr) return std::wstring();
    if (node->m_type == CTextBase::emFlow) return GetPdfBlocksForCsv(*node);
    // A top-level item that is not a flow is put in a temporary flow, so both kinds take the same
    // path.
    const CLoneItemHolder holder(node, CTextBase::emFlow);
    return GetPdfBlocksForCsv(holder.m_holder);
}

void CCsvWriter::WritePageForCsv(const nsPDFData::CTextPage& page, int)
{
    std::wstring text;
    for (const CTextBase* node : page.m_lstTexts) text += GetPdfItemForCsv(node);
    // Floating text boxes as the workbook writes them: rotated runs stand there.
    for (const nsPDFData::CTextBox* box : page.m_vecTextBoxes)
        if (box != nullptr && box->m_pContent != nullptr) text += GetPdfItemForCsv(box->m_pContent);
    // Counts empty pages too and names the page files, so numbers follow the order of writing: if
    // pages 3 and 7 are written, they become Page1.csv and Page2.csv.
    ++m_pagesWritten;
    if (m_bFilePerPage && !m_bAllInOneFile) {
        if (!CreateCsvFile(text, m_pagesWritten)) m_bFailed = true;
        return;
    }
    // An empty page leaves the single file and m_bAllTextEmpty untouched, so the first page with
    // text still starts the file afresh.
    if (text.empty()) return;
    // m_bAllTextEmpty serves as fresh: the first append empties a file left from before, later
    // ones add to its end.
    if (!nsXlsxPackage::AppendCsvFile(m_strOutputFolder, nsXlsxPackage::CsvFileName(true, 0), text, m_bAllTextEmpty))
        m_bFailed = true;
    // Cleared even after a failed append; m_bFailed is never reset here, so the final result stays
    // false.
    m_bAllTextEmpty = false;
}

bool CCsvWriter::CreateCsvFile(const std::wstring& text, int position) const
{
    // A page without content still gets its file: one empty record, ended like every other.
    return nsXlsxPackage::WriteCsvFile(m_strOutputFolder,
                                       nsXlsxPackage::CsvFileName(m_bAllInOneFile || !m_bFilePerPage, position),
                                       text.empty() ? CCsvTextHelper::GetEmptyLineStr() : text);
}

bool CCsvWriter::WriteCsvFile(const std::wstring&)
{
    // Once an append has been tried this step is skipped, as it would overwrite the collected
    // pages.
    if ((m_bAllInOneFile || !m_bFilePerPage) && m_bAllTextEmpty && !CreateCsvFile(std::wstring(), 0)) m_bFailed = true;
    return !m_bFailed;
}
