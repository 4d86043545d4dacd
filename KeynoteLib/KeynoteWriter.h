#pragma once
// Keynote writer: one Keynote presentation per job, one slide per page. One instance lives in the
// driver and is used from its worker thread only; the entry points are virtual so that the driver
// can be exercised with a recording writer.

#include <string>

#include "Common/BaseData/DataTypes.h"

namespace nsPDFData {
class CTextPage;
}

namespace nsKeynoteWriter {

class CKeynoteWriter {
public:
    CKeynoteWriter();
    virtual ~CKeynoteWriter();
    CKeynoteWriter(const CKeynoteWriter&) = delete;
    CKeynoteWriter& operator=(const CKeynoteWriter&) = delete;

    virtual void InitKeynoteConvert(int pageCount, const std::wstring& destPath, const std::wstring& resourcePath,
                                    const std::wstring& tempPath, GetStringWidthFunc measure);
    virtual void WritePage(const nsPDFData::CTextPage& page, int position);
    // False when the presentation could not be written.
    virtual bool WriteKeynoteFile(const std::wstring& destDir);
    // Drops the per-document helper; the driver calls it after every final write.
    virtual void Close();
};

}  // namespace nsKeynoteWriter
