#pragma once
// Presentation writer: one ".pptx" package per job, one slide per page. One instance lives in the
// driver and is used from its worker thread only; the entry points are virtual so that the driver
// can be exercised with a recording writer.

#include <string>

#include "Common/BaseData/DataTypes.h"

namespace nsPDFData {
class CTextPage;
}

namespace PptxWriter {

class CPptxWriter {
public:
    CPptxWriter();
    virtual ~CPptxWriter();
    CPptxWriter(const CPptxWriter&) = delete;
    CPptxWriter& operator=(const CPptxWriter&) = delete;

    virtual void initConvert(int pageCount, const std::wstring& destPath, const std::wstring& resourcePath,
                             const std::wstring& tempPath, GetStringWidthFunc measure);
    virtual void writePage(const nsPDFData::CTextPage& page, int position);
    // False when the presentation could not be written.
    virtual bool createPptxFile(const std::wstring& destDir);
};

}  // namespace PptxWriter
