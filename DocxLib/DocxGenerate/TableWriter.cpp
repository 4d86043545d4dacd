#include "DocxLib/DocxGenerate/TableWriter.h"

#include <cstdio>
#include <utility>

#include "Common/BaseData/Tables.h"
#include "Common/BaseData/TextTree.h"
#include "DocxLib/DocxGenerate/DocxTable.h"
#include "DocxLib/DocxGenerate/Sections.h"

namespace nsDocxWriter {

float CTableWriter::containerLeft(const nsPDFData::CLogicTable& table, const nsPDFData::CTextBase* holder,
                                  const CWordJobState& job)
{
    const auto* wrapper = holder != &table ? dynamic_cast<const nsPDFData::CTextLine*>(holder) : nullptr;
    // A wrapper the paragraph pass formatted carries the table's offset from its column or cell.
    if (wrapper != nullptr && wrapper->m_lineMode != nsPDFData::emLineModeNone && !table.m_vecColBounds.empty())
        return table.m_vecColBounds.front() - wrapper->m_fLeftIndent;
    return job.pageMarginStart;
}

std::wstring CTableWriter::writeLogicTable(const nsPDFData::CLogicTable& table, int pageNumber, bool noIndent,
                                           CRelationshipList& relationships, const CWordJobState& job,
                                           const nsPDFData::CTextBase* holder)
{
    const std::vector<float>& columns = table.m_vecColBounds;
    const std::vector<float>& rows = table.m_vecRowBounds;
    if (columns.size() < 2 || rows.size() < 2) {
        std::fprintf(stderr, "table with %zu row and %zu column boundaries left out\n", rows.size(), columns.size());
        return std::wstring();
    }
    CDocxTable builder(static_cast<int>(rows.size() - 1), static_cast<int>(columns.size() - 1));
    for (const nsPDFData::CLogicUnitCell* cell : table.m_vecCells) {
        if (cell == nullptr) continue;
        // The builder reports and leaves out a cell that does not fit; its text is not written, so
        // its links add no relationships either.
        std::wstring content;
        if (builder.AcceptsCell(*cell))
            content = CSectionWriter::writeLogicUnitCell(cell, pageNumber, relationships, job);
        builder.SetLogicCellStrInVec(*cell, std::move(content), columns, rows);
    }
    return builder.GetLogicTableStr(columns, noIndent, containerLeft(table, holder, job));
}

}  // namespace nsDocxWriter
