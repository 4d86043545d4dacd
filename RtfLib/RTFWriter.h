#pragma once
// RTF writer, flowing mode (types 9 and 10 without OCR): ".rtf" and ".doc" destinations receive the same RTF
// content. One instance lives in the driver and is used from its worker thread only; the entry
// points are virtual so that the driver can be exercised with a recording writer.

#include <string>

#include "Common/BaseData/DataTypes.h"

namespace nsPDFData {
class CTextPage;
}

class CRTFWriter {
public:
    CRTFWriter();
    virtual ~CRTFWriter();
    CRTFWriter(const CRTFWriter&) = delete;
    CRTFWriter& operator=(const CRTFWriter&) = delete;

    virtual void initConvert(int pageCount, nsPDFData::EWordOption wordOption, const std::wstring& destPath,
                             const std::wstring& resourcePath, const std::wstring& tempPath,
                             GetStringWidthFunc measure);
    virtual void writePage(const nsPDFData::CTextPage& page, int position);
    // False when the document could not be written.
    virtual bool writeRTFFile(const std::wstring& destDir);
};
