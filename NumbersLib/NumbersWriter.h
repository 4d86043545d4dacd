#pragma once
// Numbers writer: one Numbers document per job in the iWork '09 XML format. One instance lives in
// the driver and is used from its worker thread only; the entry points are virtual so that the
// driver can be exercised with a recording writer.

#include <string>

#include "Common/BaseData/DataTypes.h"
#include "NumbersLib/NumbersConvertOption.h"

namespace nsPDFData {
class CTextPage;
}

namespace nsNumbersWriter {

class CNumbersWriter {
public:
    CNumbersWriter();
    virtual ~CNumbersWriter();
    CNumbersWriter(const CNumbersWriter&) = delete;
    CNumbersWriter& operator=(const CNumbersWriter&) = delete;

    virtual void InitNumbersConvert(int pageCount, nsPDFData::EFileType type, const std::wstring& destPath,
                                    const std::wstring& resourcePath, const std::wstring& tempPath,
                                    GetStringWidthFunc measure, nsPDFData::NumbersConvertOption option);
    virtual void WritePage(const nsPDFData::CTextPage& page, int position, bool reserveTextAttr);
    // False when the document could not be written.
    virtual bool WritePagesFile(const std::wstring& destDir);
    // Drops the per-document helpers; the driver calls it after every final write.
    virtual void Close();
};

}  // namespace nsNumbersWriter
