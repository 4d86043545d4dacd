#pragma once
// Tables of the Word body. A cell's text comes from CSectionWriter::writeLogicUnitCell.

#include <string>

#include "DocxLib/DocxGenerate/DocxRelationships.h"

namespace nsPDFData {
class CLogicTable;
}

namespace nsDocxWriter {

class CTableWriter {
public:
    // One table as a w:tbl element (empty when it is not written). noIndent: the table stands in a
    // text box, so it gets no indent from the page margin.
    static std::wstring writeLogicTable(const nsPDFData::CLogicTable& table, int pageNumber, bool noIndent,
                                        CRelationshipList& relationships);
};

}  // namespace nsDocxWriter
