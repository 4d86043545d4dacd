#pragma once
// What both Word writers hold for one job and the package steps they share: the job's settings,
// the package tree with its templates in the temporary folder, the relationship list, and the
// final step that writes the relationships part and archives the package, or removes it.

#include <string>

#include "Common/BaseData/DataTypes.h"
#include "DocxLib/DocxGenerate/DocxRelationships.h"
#include "DocxLib/DocxGenerate/WordJobState.h"
#include "DocxLib/WordOptions.h"

namespace nsPDFData {
class CTextPage;
}

namespace nsDocxWriter {

class CWordPackageJob {
public:
    CWordPackageJob() = default;
    virtual ~CWordPackageJob() = default;
    CWordPackageJob(const CWordPackageJob&) = delete;
    CWordPackageJob& operator=(const CWordPackageJob&) = delete;

    // Starts a document of pageCount pages written to destPath; resets everything from the last job.
    virtual void initConvert(int pageCount, nsPDFData::EFileType type, nsPDFData::EWordOption wordOption,
                             const std::wstring& destPath, const std::wstring& resourcePath,
                             const std::wstring& tempPath, bool writePageNumber, GetStringWidthFunc measure) = 0;
    // Appends one page; position is 1-based among the job's pages, pageCount marks the last one.
    virtual void writePage(const nsPDFData::CTextPage& page, int position) = 0;
    // Archives the package into the destination given at init (destDir is not used for placement).
    // False when the document could not be written; an incomplete package is never archived.
    virtual bool writeDocxFile(const std::wstring& destDir) = 0;

    // Package steps of a job. Each reports whether it did its work.
    bool createSubDirs();
    bool createSubDir(const std::wstring& name);
    bool copyDocxFiles();
    bool createThumbnail(const nsPDFData::CTextPage& page);

    std::wstring packageDir;   // the package folder inside the temporary folder
    std::wstring resourceDir;  // the application resource folder; the templates lie below it
    std::wstring outPath;      // the destination file
    int pageCount = 0;         // number of pages the driver hands over
    nsPDFData::EFileType fileType = nsPDFData::emFileTypeNone;
    SWordOptions options;             // the job's layout
    CRelationshipList relationships;  // entries rId7 onwards; appended to by the page's writers
    CWordJobState jobState;           // page count, page being written and measuring; fresh every job
    bool m_bPackageReady = false;     // the tree and every template part are in place
    bool writePageNumber = false;     // plain text: page banner lines; set by every initConvert
    bool useLessWhitespace = false;   // fewer whitespace runs: set from the job's OCR flag

protected:
    // Takes over the job's settings (a fresh job state with the measuring), and builds the package
    // tree with its templates (for every type but plain text, which writes no package; for every type
    // an old or cancelled job's folder is cleared out).
    void startJob(int pages, nsPDFData::EFileType type, nsPDFData::EWordOption option, const std::wstring& destPath,
                  const std::wstring& resourcePath, const std::wstring& tempPath, GetStringWidthFunc measure);
    // For a job that is not a Word document: removes the package folder (page images keep theirs
    // until the next job, the driver saves them from it) and returns true. False for a Word job.
    bool closeOtherType();
    // Writes the relationships part and archives the package into outPath. documentWritten: the
    // document part is in place. A package missing a part is never archived: it is removed and the
    // result is false.
    bool archiveJob(bool documentWritten, EWebTargetRule rule);
};

}  // namespace nsDocxWriter
