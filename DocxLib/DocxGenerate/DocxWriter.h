#pragma once
// Word document writer: one ".docx" package per job. The driver holds one instance for the life of
// the program and calls it from its worker thread only. The entry points are virtual so that the
// driver can be exercised with a recording writer.
//
// One job: initConvert builds the package tree in the temporary folder; writePage appends each page's
// body XML and moves it to a spill file every 50 pages, so memory holds at most 50 pages of XML;
// writeDocxFile streams the document part (head, spill files, the rest, tail), writes the
// relationships part and archives the tree into the destination. A package with a missing part is
// never archived: the final write then reports false and leaves no destination behind.

#include <string>
#include <vector>

#include "Common/BaseData/DataTypes.h"
#include "DocxLib/DocxGenerate/WordPackageJob.h"
#include "Writers/Package/PageSpill.h"

namespace nsPDFData {
class CTextPage;
}

namespace nsDocxWriter {

class CDocxWriter : public CWordPackageJob, public nsWriters::CPageSpill {
public:
    // The job's entry points (see CWordPackageJob); pages spill to disk every 50.
    void initConvert(int pageCount, nsPDFData::EFileType type, nsPDFData::EWordOption wordOption,
                     const std::wstring& destPath, const std::wstring& resourcePath, const std::wstring& tempPath,
                     bool writePageNumber, GetStringWidthFunc measure) override;
    void writePage(const nsPDFData::CTextPage& page, int position) override;
    bool writeDocxFile(const std::wstring& destDir) override;

    // Package steps of initConvert and writePage are CWordPackageJob's.
    // Writes "word/document.xml": head, every spill file in order, the rest of the body, tail; then
    // removes the spill folder. False when any of it could not be read or written.
    bool writeHeader();

    bool pictureLost = false;  // a picture's file could not be written: the document would lack it


protected:
    // Body XML of one page. The page assembly by default; tests put markers in its place.
    virtual std::wstring getPageBody(const nsPDFData::CTextPage& page, int position);
};

// Spill file k of a package folder: packageDir + "/PagesFile/" + k + ".tmp".
using nsWriters::SpillFilePath;

}  // namespace nsDocxWriter
