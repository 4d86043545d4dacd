#pragma once
// Word document writer: one ".docx" package per job. The driver holds one instance for the life of
// the program and calls it from its worker thread only. The entry points are virtual so that the
// driver can be exercised with a recording writer.

#include <string>

#include "Common/BaseData/DataTypes.h"

namespace nsPDFData {
class CTextPage;
}

namespace nsDocxWriter {

class CDocxWriter {
public:
    CDocxWriter();
    virtual ~CDocxWriter();
    CDocxWriter(const CDocxWriter&) = delete;
    CDocxWriter& operator=(const CDocxWriter&) = delete;

    // Starts a document of pageCount pages written to destPath; resets everything from the last job.
    virtual void initConvert(int pageCount, nsPDFData::EFileType type, nsPDFData::EWordOption wordOption,
                             const std::wstring& destPath, const std::wstring& resourcePath,
                             const std::wstring& tempPath, bool writePageNumber, GetStringWidthFunc measure);
    // Appends one page; position is 1-based among the job's pages, pageCount marks the last one.
    virtual void writePage(const nsPDFData::CTextPage& page, int position);
    // Archives the package into the destination given at init (destDir is not used for placement).
    // False when the document could not be written.
    virtual bool writeDocxFile(const std::wstring& destDir);

    // Writer-wide: write fewer whitespace runs (set from the job's OCR flag by the driver).
    static void setUseLessWhitespace(bool useLessWhitespace);
    static bool m_bUseLessWhitespace;
};

}  // namespace nsDocxWriter
