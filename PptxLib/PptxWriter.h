#pragma once
// Presentation writer: one ".pptx" package per job, one slide per page. One instance lives in the
// driver and is used from its worker thread only; the entry points are virtual so that the driver
// can be exercised with a recording writer.
//
// Between pages the writer keeps only its counters, the slide size and the page-to-slide map: each
// slide and each picture goes to disk while its page is written.

#include <cstdint>
#include <string>
#include <vector>

#include "Common/BaseData/DataTypes.h"
#include "PptxLib/SlideLinks.h"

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
    // The job's selected pages in conversion order (1-based page numbers), so that a jump to a page
    // lands on the slide that shows it. Called right after initConvert; without it slide k shows page k.
    virtual void setSelectedPages(const std::vector<int>& pages);
    virtual void writePage(const nsPDFData::CTextPage& page, int position);
    // False when the presentation could not be written: a template, a part or the archive failed.
    virtual bool createPptxFile(const std::wstring& destDir);

    bool createThumbnail(const nsPDFData::CTextPage& page);
    bool writeThirdpartyFiles();

    std::wstring m_wstrTempDir;      // the package folder inside the private temporary folder
    std::wstring m_wstrResourceDir;  // the application's resource folder
    std::wstring m_wstrOutputPath;   // the destination file
    int m_pageCount = 0;             // slides the package declares
    int64_t m_mediaIndex = 0;        // last media number handed out
    GetStringWidthFunc m_measure = nullptr;  // the job's measuring callback
    float m_slideWidth = 0.0f;       // largest page width so far, points
    float m_slideHeight = 0.0f;      // largest page height so far, points
    bool m_bPackageOk = false;       // every folder, template and part so far was written
    CSlideJumps m_jumps;             // page -> slide for page jumps
};

}  // namespace PptxWriter
