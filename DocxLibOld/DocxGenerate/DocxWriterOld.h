#pragma once
// Legacy Word writer (Word output with OCR) and plain-text writer. One instance lives in the driver
// and is used from its worker thread only; the entry points are virtual so that the driver can be
// exercised with a recording writer.

#include <string>

#include "Common/BaseData/DataTypes.h"
#include "DocxLib/DocxGenerate/WordPackageJob.h"

namespace nsPDFData {
class CTextPage;
}

namespace nsDocxWriterOld {

class CDocxWriter : public nsDocxWriter::CWordPackageJob {
public:
    // type 1: Word package; type 5: plain text; type 8: nothing (the driver saves page images).
    // Resets everything from the last job and prepares the package folder (not for plain text).
    void initConvert(int pageCount, nsPDFData::EFileType type, nsPDFData::EWordOption wordOption,
                     const std::wstring& destPath, const std::wstring& resourcePath, const std::wstring& tempPath,
                     bool writePageNumber, GetStringWidthFunc measure) override;
    void writePage(const nsPDFData::CTextPage& page, int position) override;
    // Plain text: writes the collected text to the destination. False when nothing was written,
    // either because no page produced text or because the write failed.
    virtual bool writeTxtFile(const std::wstring& destDir);
    // Word package (type 1 only); other types write nothing and report true.
    bool writeDocxFile(const std::wstring& destDir) override;

    // Wraps the collected page bodies (wordBody) in the document part's head and tail, in memory.
    void writeHeader();

    std::wstring body;         // type 5: the text of the pages written so far
    // Type 1: the body XML of the pages written so far, kept apart from the text so that a Word job
    // never hands XML to the text output.
    std::wstring wordBody;
};

}  // namespace nsDocxWriterOld
