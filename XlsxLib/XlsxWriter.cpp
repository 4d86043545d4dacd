// The page walk of the workbook from detected tables: flows, their blocks, and each block's lines and
// tables become sheet rows; each sheet is written as soon as it is complete.
#include <algorithm>
#include <cmath>

#include "XlsxLib/XlsxTableSheet.h"

using nsPDFData::CLogicTable;
using nsPDFData::CLogicUnitCell;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

const CTextWord* OnlyWord(const CTextLine& line)
{
    const CTextWord* only = nullptr;
    for (const CTextBase* base : line.m_lstWords) {
        if (base == nullptr || base->m_type != CTextBase::emWord) continue;
        if (only != nullptr) return nullptr;
        only = static_cast<const CTextWord*>(base);
    }
    return only;
}

}  // namespace

CXlsxWriter::CXlsxWriter(int pageCount, const std::wstring& tempRoot, const std::wstring& resourceDir,
                         const std::wstring& outputPath, const CXlsxWriterOptions& options)
    : m_options(options), m_pageCount(pageCount), m_strOutputPath(outputPath)
{
    m_bFailed = !m_xlsxHelper.InitialXlsxDir(tempRoot, resourceDir);
    m_pFileCreater = std::make_unique<CXlsxFileCreater>(m_xlsxHelper.m_strPackageDir, pageCount,
                                                         options.m_bAllInOneSheet, !options.m_bAllInOneSheet);
    m_pTextHelper = std::make_unique<CXlsxTextHelper>(options.m_measure, options.m_bKeepLineBreaks,
                                                      options.m_bIndentFirstWord);
    m_sheetWritten.assign(static_cast<size_t>(m_pFileCreater->SheetCount()) + 1, false);
}

// A workbook that was never archived (cancelled, or failed) leaves no package folder behind.
CXlsxWriter::~CXlsxWriter() { m_xlsxHelper.DeletePackageDir(); }

void CXlsxWriter::BlankRow()
{
    m_strRows += CXlsxSheetCreate::CreateRowInfoWStr(m_rowCount + 1, 1, 13.0f);
    ++m_rowCount;
}

bool CXlsxWriter::IsCurWordIsNumber(int64_t index, std::wstring& text) const
{
    if (index < 0) return false;
    for (size_t k = 0; k < m_vecNumberIndexes.size(); ++k)
        if (m_vecNumberIndexes[k] == index) {
            text = m_vecNumberTexts[k];
            return true;
        }
    return false;
}

void CXlsxWriter::SetNumberWordsToVector(int64_t index, const std::wstring& text)
{
    m_vecNumberIndexes.push_back(index);
    m_vecNumberTexts.push_back(text);
}

std::wstring CXlsxWriter::GetPdfWords(const CTextLine& line, int linePosition, const CTextLine& container, bool inCell,
                                      bool newParagraph, int& font, float leftEdge, bool moreLines)
{
    // Only a word alone in its text row, or alone in a cell of one line, is tested as a number. The page
    // keeps its own text; the run and the cell get the rewritten one.
    const CTextWord* only = OnlyWord(line);
    const bool testNumber = only != nullptr && (!inCell || container.m_lstChildren.size() <= 1);
    std::wstring numberText;
    if (testNumber) {
        numberText = only->m_wstrText;
        if (CXlsxTextHelper::isFloathString(numberText)) SetNumberWordsToVector(m_sharedStringCount, numberText);
    }
    std::vector<const CTextWord*> words;
    for (const CTextBase* base : line.m_lstWords)
        if (base != nullptr && base->m_type == CTextBase::emWord) words.push_back(static_cast<const CTextWord*>(base));

    std::wstring runs;
    float previousRight = leftEdge;
    bool linked = false;
    for (size_t k = 0; k < words.size(); ++k) {
        const CTextWord& word = *words[k];
        const bool first = k == 0;
        const bool paragraph = first && inCell && newParagraph && !m_options.m_bKeepLineBreaks;
        float gap = 0.0f;
        runs += m_pTextHelper->GetTextWordsStr(word, first ? word : *words[k - 1], previousRight, paragraph, gap,
                                               m_options.m_bRetainAttr, first, moreLines, k + 1 == words.size(),
                                               testNumber ? &numberText : nullptr);
        if (CXlsxTextHelper::IsFirstWord(inCell, linePosition, static_cast<int>(k)) && !word.m_font.m_wstrName.empty()) {
            int size = 10;
            if (m_options.m_bRetainAttr && word.m_font.m_fSize >= 1.0f) size = static_cast<int>(std::floor(word.m_font.m_fSize));
            m_styles.SetFontNodeInfoWStr(word.m_font.m_wstrName, size, font);
        }
        float width = 0.0f, height = 0.0f;
        if (m_options.m_bRetainAttr)
            m_pTextHelper->GetWordWidAndHei(word, width, height, false);
        else
            m_pTextHelper->GetFontWidthFunc(word.m_wstrText, word.m_font.m_wstrName, 10.0f, word.m_font.m_bBold,
                                            word.m_font.m_bItalic, width, height);
        // The line's own height stands for a word measured lower than it.
        if (line.m_layout.siz.sy > height) height = line.m_layout.siz.sy;
        if (std::isfinite(height)) m_rowHeight = std::max(m_rowHeight, height);
        // The next gap starts where the word ends on the page. The width above is the one the cell shows
        // (10 pt without kept attributes), which for text of another size would misplace the end and
        // turn every gap of 12 pt text into two spaces.
        float pageWidth = word.m_layout.siz.sx, pageHeight = 0.0f;
        if (!(pageWidth > 0.0f) && !m_pTextHelper->GetWordWidAndHei(word, pageWidth, pageHeight, false)) pageWidth = 0.0f;
        previousRight = word.m_layout.pos.x + pageWidth;
        // The first linked word of the line binds its link to the cell; a cell keeps the first it got.
        if (m_options.m_bRetainAttr && !linked && !word.m_link.m_wstrAddress.empty()) {
            linked = true;
            const std::wstring target = CXlsxTextHelper::LinkTarget(word.m_link);
            if (!target.empty() && !CXlsxTextHelper::IsExistHyperLinkEle(m_strCurrentCell, m_vecLinks))
                m_vecLinks.emplace_back(m_strCurrentCell, CXlsxTextHelper::Escaped(target));
        }
        if (inCell && std::isfinite(width + gap)) m_cellTextWidth += width + gap;
    }
    return runs;
}

void CXlsxWriter::TextRow(const CTextLine& line, int position, const CTextLine& container, int& font, float leftEdge)
{
    m_strCurrentCell = CXlsxSheetCreate::GetCellName(1, m_rowCount + 1);
    const std::wstring runs = GetPdfWords(line, position, container, false,
                                          CXlsxTextHelper::IsAddPar(false, container, position), font, leftEdge, false);
    // A line without words still has its row, holding an empty item.
    m_pFileCreater->CreateSharedStringSiWStr(runs.empty() ? L"<t></t>" : runs);
    const int64_t index = m_sharedStringCount++;
    int style = 0;
    m_styles.SetCellXfsNodeInfoWStr(style, 0, 0, L"center", L"left", false, font);
    const std::wstring row = CXlsxSheetCreate::CreateRowInfoWStr(m_rowCount + 1, 1, m_rowHeight);
    std::wstring number;
    const bool isNumber = IsCurWordIsNumber(index, number);
    m_strRows += CXlsxSheetCreate::GetRowAndColInfoWStr(
        row, CXlsxSheetCreate::CreateColInfoWStr(m_rowCount + 1, 1, style, index, isNumber, number));
    ++m_rowCount;
    m_rowHeight = 0.0f;
}

std::wstring CXlsxWriter::GetPdfLines(const CTextLine& container, bool inCell, int& font, float leftEdge,
                                      bool moreLines)
{
    std::wstring runs;
    bool heldTable = false;
    int position = 0;
    const int count = static_cast<int>(container.m_lstChildren.size());
    for (const CTextBase* node : container.m_lstChildren) {
        const int here = position++;
        const CTextLine* child = nsPDFData::AsTextLine(node);
        if (child == nullptr) continue;
        if (child->m_type == CTextBase::emTable) {
            const auto* table = dynamic_cast<const CLogicTable*>(child);
            // A table inside a cell is left out: its rows cannot stand inside the enclosing table's rows,
            // and its grid would take the enclosing one's place.
            if (table == nullptr || inCell) continue;
            GetLogicTable(*table);
            BlankRow();
            heldTable = true;
            continue;
        }
        if (!IsWordLine(*child)) {
            // A paragraph section inside a block: its lines stand in the block's place.
            std::wstring inner = GetPdfLines(*child, inCell, font, leftEdge, moreLines);
            runs += inner;
            continue;
        }
        const bool newParagraph = CXlsxTextHelper::IsAddPar(inCell, container, here);
        if (inCell) {
            runs += GetPdfWords(*child, here, container, true, newParagraph, font, leftEdge,
                                here + 1 == count ? false : moreLines);
        } else if (m_options.m_bWriteAllText) {
            TextRow(*child, here, container, font, leftEdge);
        }
    }
    if (!inCell && !heldTable && m_options.m_bWriteAllText && container.m_type != CTextBase::emSection) BlankRow();
    return runs;
}

void CXlsxWriter::GetLogicTable(const CLogicTable& table)
{
    const int rows = static_cast<int>(table.m_vecRowBounds.size()) - 1;
    const int cols = static_cast<int>(table.m_vecColBounds.size()) - 1;
    if (rows < 1 || cols < 1) return;
    const int offset = m_rowCount;
    m_pTableHelper = std::make_unique<CXlsxTableHelper>(offset, rows, cols, &m_styles);
    CXlsxTableHelper::SetColMaxWidthInVec(m_vecColWidths, table.m_vecColBounds);
    m_pTableHelper->SetRowInfoInVec(table.m_vecRowBounds);
    const std::wstring horizontal =
        m_options.m_iAlignment == 2 ? L"center" : m_options.m_iAlignment == 1 ? L"left" : L"right";
    for (const CLogicUnitCell* cell : table.m_vecCells) {
        // A cell reaching outside the grid is never written, nor its text, merge or link.
        if (cell == nullptr || !m_pTableHelper->IsInGrid(*cell)) continue;
        const bool merged = CXlsxTableHelper::IsMergeCell(*cell);
        const int r1 = offset + cell->m_startCell.m_iRowNum, c1 = cell->m_startCell.m_iColNum;
        if (merged) {
            ++m_mergeCount;
            m_strMerges += CXlsxTableHelper::GetMergeInfoWStr(true, c1, cell->m_endCell.m_iColNum, r1,
                                                             offset + cell->m_endCell.m_iRowNum);
        }
        m_strCurrentCell = CXlsxSheetCreate::GetCellName(c1, r1);
        int font = 0;
        int64_t index = -1;
        bool wrap = false;
        const size_t linksBefore = m_vecLinks.size();
        if (cell->m_pContent != nullptr) {
            float left = 0.0f, right = 0.0f;
            CXlsxTableHelper::GetColumnStartPosXandEndPosX(left, right, c1 - 1, cell->m_endCell.m_iColNum - 1,
                                                           table.m_vecColBounds);
            const CTextLine& content = *cell->m_pContent;
            std::wstring runs;
            size_t children = content.m_lstChildren.size();
            if (IsWordLine(content)) {
                // A content that is one line alone is walked as a cell of that one line.
                const CLoneItemHolder holder(&content, CTextBase::emBlock);
                runs = GetPdfLines(holder.m_holder, true, font, left, false);
                children = 1;
            } else {
                runs = GetPdfLines(content, true, font, left, children > 1);
            }
            const float width = CXlsxTableHelper::GetColumnWid(merged, c1 - 1, cell->m_endCell.m_iColNum - 1,
                                                               m_vecColWidths);
            wrap = children > 1 || m_cellTextWidth >= width;
            index = m_sharedStringCount++;
            m_pFileCreater->CreateSharedStringSiWStr(runs.empty() ? L"<t></t>" : runs);
        }
        // A link covering the whole cell stands when its words carry none.
        if (m_options.m_bRetainAttr && m_vecLinks.size() == linksBefore) {
            const std::wstring target = CXlsxTextHelper::LinkTarget(cell->m_link);
            if (!target.empty() && !CXlsxTextHelper::IsExistHyperLinkEle(m_strCurrentCell, m_vecLinks))
                m_vecLinks.emplace_back(m_strCurrentCell, CXlsxTextHelper::Escaped(target));
        }
        std::wstring number;
        const bool isNumber = IsCurWordIsNumber(index, number);
        m_pTableHelper->SetLogicCellInVec(*cell, cols, index, merged, wrap, font, horizontal, m_options.m_bRetainAttr,
                                          isNumber, number);
        m_cellTextWidth = 0.0f;
    }
    m_rowCount += rows;
    m_strRows += m_pTableHelper->GetTableInfoWStr(cols);
    m_pTableHelper.reset();
}

void CXlsxWriter::GetPdfBlocks(const CTextLine& flow)
{
    for (const CTextBase* node : flow.m_lstChildren) {
        const CTextLine* block = nsPDFData::AsTextLine(node);
        if (block == nullptr) continue;
        int font = 0;
        if (block->m_type == CTextBase::emTable || IsWordLine(*block)) {
            // A table or a line standing in the flow itself is a block of its own.
            const CLoneItemHolder holder(block, CTextBase::emBlock);
            GetPdfLines(holder.m_holder, false, font, block->m_layout.pos.x, false);
            continue;
        }
        GetPdfLines(*block, false, font, block->m_layout.pos.x, false);
    }
}

void CXlsxWriter::GetPdfItem(const CTextBase* item)
{
    const CTextLine* node = nsPDFData::AsTextLine(item);
    if (node == nullptr) return;
    if (node->m_type == CTextBase::emFlow) {
        GetPdfBlocks(*node);
        return;
    }
    // A block, table or line outside a flow (a text box's content) is walked as a flow of that one item.
    const CLoneItemHolder holder(node, CTextBase::emFlow);
    GetPdfBlocks(holder.m_holder);
}

std::wstring CXlsxWriter::GetCurrentWorkSheetDataStr() const
{
    // The range covers every row: readers that trust it (a read-only workbook reader) read nothing
    // beyond it, so a text-only sheet ranges over column A, and "A1" stands for a sheet of one row or none.
    std::wstring last;
    if (!m_vecColWidths.empty())
        last = CXlsxSheetCreate::GetCellName(std::max(static_cast<int>(m_vecColWidths.size()), 2), std::max(m_rowCount, 2));
    else if (m_rowCount > 1)
        last = CXlsxSheetCreate::GetCellName(1, m_rowCount);
    std::wstring out = CXlsxSheetCreate::GetDimensionInfoWStr(last);
    out += CXlsxSheetCreate::GetDefaultSheetsViewWStr(m_sheetNumber == 1 && !m_strRows.empty());
    out += CXlsxSheetCreate::GetDefaultSheetFormatPr();
    out += CXlsxSheetCreate::GetColumnsTitleNodesWStr(m_vecColWidths);
    out += CXlsxSheetCreate::GetSheetDataStr(m_strRows);
    if (m_mergeCount > 0) out += CXlsxSheetCreate::GetMergeNodesWStr(m_mergeCount, m_strMerges);
    out += CXlsxSheetCreate::GetDefaultPhoneticPrWStr();
    out += CXlsxSheetCreate::GetHyperLinksInfoWStr(m_vecLinks);
    out += CXlsxSheetCreate::GetDefaultPageInfoWStr(static_cast<int>(m_vecLinks.size()));
    return out;
}

std::wstring CXlsxWriter::GetCurrentWorkSheetXmlStr() const { return CXlsxSheetCreate::GetSheetXmlRelWStr(m_vecLinks); }

void CXlsxWriter::WriteSheet(int number)
{
    if (number < 1 || static_cast<size_t>(number) >= m_sheetWritten.size()) return;
    m_sheetNumber = number;
    bool ok = m_pFileCreater->CreateSheetFile(GetCurrentWorkSheetDataStr(), number);
    ok = m_pFileCreater->CreateSheetXmlRelFile(GetCurrentWorkSheetXmlStr(), number) && ok;
    if (!ok) m_bFailed = true;
    m_sheetWritten[static_cast<size_t>(number)] = true;
    // Shared-string indexes, the pending row height and the current cell run on into the next sheet.
    m_strRows.clear();
    m_strMerges.clear();
    m_rowCount = 0;
    m_mergeCount = 0;
    m_vecLinks.clear();
    m_vecColWidths.clear();
}

void CXlsxWriter::WritePage(const nsPDFData::CTextPage& page, int position)
{
    for (const CTextBase* node : page.m_lstTexts) {
        GetPdfItem(node);
        m_vecNumberIndexes.clear();
        m_vecNumberTexts.clear();
    }
    for (const nsPDFData::CTextBox* box : page.m_vecTextBoxes) {
        if (box == nullptr || box->m_pContent == nullptr) continue;
        GetPdfItem(box->m_pContent);
        m_vecNumberIndexes.clear();
        m_vecNumberTexts.clear();
    }
    m_pFileCreater->SpillSharedStrings(position);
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
    bool ok = !m_bFailed &&
              m_pFileCreater->CreateAllFile(m_styles.GetStyleFillDataWStr(), m_sharedStringCount, m_sharedStringCount);
    // A package that misses a part is not archived; the package folder goes either way.
    if (ok) ok = m_xlsxHelper.CreateXlsxFile(m_xlsxHelper.m_strPackageDir, m_strOutputPath, outputFolder);
    m_xlsxHelper.DeletePackageDir();
    return ok;
}
