// Placeholder for the Word package of the legacy writer (Word output with OCR): it writes nothing,
// so the final write reports failure and the driver fails the file instead of claiming a document
// it never made. Its pages add nothing to the collected text either (see writePage).
#include "DocxLibOld/DocxGenerate/DocxWriterOld.h"

namespace nsDocxWriterOld {

bool CDocxWriter::writeDocxFile(const std::wstring&) { return false; }

}  // namespace nsDocxWriterOld
