#include "DocxLib/DocxGenerate/TableWriter.h"

namespace nsDocxWriter {

// Tables are not written yet.
std::wstring CTableWriter::writeLogicTable(const nsPDFData::CLogicTable&, int, bool, CRelationshipList&)
{
    return std::wstring();
}

}  // namespace nsDocxWriter
