#pragma once
// Legacy Pages writer (Pages output with OCR): one Pages document per job in the iWork '09 XML format. One
// instance lives in the driver and is used from its worker thread only; the entry points are
// virtual so that the driver can be exercised with a recording writer.

#include <string>

#include "Common/BaseData/DataTypes.h"

namespace nsPDFData {
class CTextPage;
}

namespace nsPagesWriterOld {

class CPagesWriter {
public:
    CPagesWriter();
    virtual ~CPagesWriter();
    CPagesWriter(const CPagesWriter&) = delete;
    CPagesWriter& operator=(const CPagesWriter&) = delete;

    virtual void InitPagesConvert(int pageCount, nsPDFData::EFileType type, nsPDFData::EWordOption wordOption,
                                  const std::wstring& destPath, const std::wstring& resourcePath,
                                  const std::wstring& tempPath, GetStringWidthFunc measure, bool useTextBox);
    virtual void WritePage(const nsPDFData::CTextPage& page, int position);
    // False when the document could not be written.
    virtual bool WritePagesFile(const std::wstring& destDir);
    // Drops the per-document helpers; the driver calls it after every final write.
    virtual void Close();
};

}  // namespace nsPagesWriterOld
