#pragma once
// Tables of the Word body. A cell's text comes from CSectionWriter::writeLogicUnitCell, the table
// markup from CDocxTable.

#include <string>

#include "DocxLib/DocxGenerate/DocxRelationships.h"
#include "DocxLib/DocxGenerate/WordJobState.h"

namespace nsPDFData {
class CLogicTable;
class CTextBase;
}  // namespace nsPDFData

namespace nsDocxWriter {

class CTableWriter {
public:
    // One table as a w:tbl element; empty when the table has fewer than two row or column
    // boundaries or no cell that fits it. noIndent: the table stands in a text box and gets no
    // indent. holder is the block child the table came in (its wrapper paragraph, or the table
    // itself): the layout pass gives a wrapper the table's indent within its column or cell, which
    // is where Word measures a table indent from; without one the job's page margin start is the origin.
    static std::wstring writeLogicTable(const nsPDFData::CLogicTable& table, int pageNumber, bool noIndent,
                                        CRelationshipList& relationships, const CWordJobState& job,
                                        const nsPDFData::CTextBase* holder = nullptr);
    // The left edge, in page points, that the table's indent is measured from (see writeLogicTable).
    static float containerLeft(const nsPDFData::CLogicTable& table, const nsPDFData::CTextBase* holder,
                               const CWordJobState& job);
};

}  // namespace nsDocxWriter
