#pragma once
// EPUB writer: one EPUB 2 book per job. One instance lives in the driver and is used from its worker
// thread only; the entry points are virtual so that the driver can be exercised with a recording
// writer.
//
// One job: Init builds the book folder inside the temporary folder (mimetype, container, table of
// contents, the Images and Text folders) and returns the Images folder, where the reader saves the
// pictures it keeps and the cover while it reads the pages. WritePage renders each page's markup,
// notes its anchors and keeps it (in spill files inside the book folder past fifty pages); WriteHtmlFile groups the pages into files of fifty (a remainder of twenty or fewer joins
// the file before it), points each page link at the file that holds its anchor, writes the files and
// the package document, archives the folder into the destination and removes the folder.

#include <string>
#include <vector>

#include "EpubLib/EpubPageLinks.h"
#include "EpubLib/EpubPageSpill.h"

namespace nsPDFData {
class CTextPage;
}

namespace nsEPubWriter {

class CHtmlWriter {
public:
    CHtmlWriter();
    virtual ~CHtmlWriter();
    CHtmlWriter(const CHtmlWriter&) = delete;
    CHtmlWriter& operator=(const CHtmlWriter&) = delete;

    // Starts the book folder; returns the folder the reader saves the book's images into (empty when
    // the book folder could not be made: the final write then fails).
    virtual std::wstring Init(int pageCount, const std::wstring& destPath, const std::wstring& tempPath,
                              const std::wstring& title);
    virtual void SetAddWhiteLine(bool addWhiteLine);
    // The reader made (or should have made) the book's cover from the document's first page: a
    // final write that finds no "cover.jpg" then fails, as the cover could not be written.
    virtual void SetCoverExpected(bool expected);
    // Renders the page (position 1 to the page count, in order) and keeps its markup for the final write.
    virtual void WritePage(const nsPDFData::CTextPage* page, int position);
    // Writes the book to the destination given to Init (destDir is not used). False when a file, the
    // package document or the archive could not be written; the book folder is removed either way.
    virtual bool WriteHtmlFile(const std::wstring& destDir);

    bool m_bAddWhiteLine = true;        // blank line after every paragraph
    bool m_bFolderReady = false;        // Init built the whole book folder
    bool m_bCoverExpected = false;      // the book must hold its cover (SetCoverExpected)
    std::wstring m_wstrOutPath;         // the destination ".epub"
    std::wstring m_wstrRootDir;         // the book folder: <temp>/EPubDir
    std::wstring m_wstrTitle;           // the book title
    std::wstring m_wstrImageDir;        // <book>/OEBPS/Images
    std::wstring m_wstrTextDir;         // <book>/OEBPS/Text
    int m_nPageCount = 0;               // pages of the book; the final write makes it the number of files
    int m_nImageCount = 0;              // largest image number placed on a page of this book
    std::wstring m_wstrBookId;          // version-4 UUID of this book, in the package and the table of contents
    CPageMarkupSpill m_pages;           // each page's markup (UTF-8), page d at index d - 1
    nsEPubLinks::AnchorFiles m_anchorPages;  // anchor number -> 1-based page that first placed it
};

}  // namespace nsEPubWriter
