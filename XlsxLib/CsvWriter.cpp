#include "XlsxLib/CsvWriter.h"

#include <utility>

#include "XlsxLib/CsvField.h"
#include "XlsxLib/XlsxTableSheet.h"

using nsPDFData::CLogicTable;
using nsPDFData::CLogicUnitCell;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

namespace {

// A record holding one empty field: it ends a block and follows a table.
const wchar_t kEmptyRecord[] = L",\n";

}  // namespace

CCsvWriter::CCsvWriter(std::wstring outputFolder, GetStringWidthFunc measure, bool allInOneFile, bool filePerPage,
                       bool writeText, bool indentFirstWord)
    : m_bAllInOneFile(allInOneFile),
      m_bFilePerPage(filePerPage),
      m_bWriteText(writeText),
      m_bIndentFirstWord(indentFirstWord),
      m_measure(measure),
      m_strOutputFolder(std::move(outputFolder))
{
}

std::wstring CCsvWriter::Field(const std::vector<const CTextLine*>& lines, float leftEdge) const
{
    if (lines.empty()) return L",";
    // An empty line inside a multi-line cell stays inside the quotes.
    std::wstring text = CXlsxTextHelper::LinesText(lines, L"\n", m_measure, m_bIndentFirstWord, leftEdge);
    std::wstring number = text;
    text = nsXlsxPackage::GuardCsvFormula(text, CXlsxTextHelper::isFloathString(number));
    std::wstring field = L"\"";
    nsXlsxPackage::AppendCsvEscaped(field, text);
    return field + L"\",";
}

void CCsvWriter::AddTable(const CLogicTable& table, std::wstring& out) const
{
    const int rows = static_cast<int>(table.m_vecRowBounds.size()) - 1;
    const int cols = static_cast<int>(table.m_vecColBounds.size()) - 1;
    if (rows < 1 || cols < 1) return;
    const std::vector<const CLogicUnitCell*> slots = CXlsxTableHelper::BaseCellSlots(table, rows, cols);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            const CLogicUnitCell* cell = slots[static_cast<size_t>(r - 1) * static_cast<size_t>(cols) + static_cast<size_t>(c - 1)];
            // An uncovered base cell and the rest of a merged cell are empty fields.
            if (cell == nullptr || cell->m_startCell.m_iRowNum != r || cell->m_startCell.m_iColNum != c) {
                out += L",";
                continue;
            }
            std::vector<const CTextLine*> lines;
            CXlsxTextHelper::CollectLines(cell->m_pContent, lines);
            const float left = cell->m_pContent != nullptr ? cell->m_pContent->m_layout.pos.x : 0.0f;
            out += Field(lines, left);
        }
        out += L"\n";
    }
    out += kEmptyRecord;
}

void CCsvWriter::AddNode(const CTextBase* node, float leftEdge, std::wstring& out) const
{
    const auto* line = dynamic_cast<const CTextLine*>(node);
    if (line == nullptr) return;
    if (line->m_type == CTextBase::emTable) {
        if (const auto* table = dynamic_cast<const CLogicTable*>(line)) AddTable(*table, out);
        return;
    }
    if (!line->m_lstWords.empty()) {
        if (m_bWriteText) out += Field({line}, leftEdge) + L"\n";
        return;
    }
    if (line->m_type == CTextBase::emBlock) leftEdge = line->m_layout.pos.x;
    for (const CTextBase* child : line->m_lstChildren) AddNode(child, leftEdge, out);
    if (line->m_type == CTextBase::emBlock && m_bWriteText) out += kEmptyRecord;
}

void CCsvWriter::WritePageForCsv(const nsPDFData::CTextPage& page, int)
{
    std::wstring text;
    for (const CTextBase* node : page.m_lstTexts) AddNode(node, node != nullptr ? node->m_layout.pos.x : 0.0f, text);
    for (const nsPDFData::CTextBox* box : page.m_vecTextBoxes)
        if (box != nullptr && box->m_pContent != nullptr) AddNode(box->m_pContent, box->m_pContent->m_layout.pos.x, text);
    if (m_bFilePerPage && !m_bAllInOneFile)
        m_vecPageTexts.push_back(text);
    else
        m_strAllText += text;
}

bool CCsvWriter::CreateCsvFile(const std::wstring& text, int position) const
{
    // A page without content still gets its file: one empty record, ended like every other.
    return nsXlsxPackage::WriteCsvFile(m_strOutputFolder,
                                       nsXlsxPackage::CsvFileName(m_bAllInOneFile || !m_bFilePerPage, position),
                                       text.empty() ? kEmptyRecord : text);
}

bool CCsvWriter::WriteCsvFile(const std::wstring&)
{
    if (m_bAllInOneFile || !m_bFilePerPage) return CreateCsvFile(m_strAllText, 0);
    bool ok = true;
    for (size_t k = 0; k < m_vecPageTexts.size(); ++k) ok = CreateCsvFile(m_vecPageTexts[k], static_cast<int>(k + 1)) && ok;
    return ok;
}
