#pragma once
// The page reader: one open PDF document, read one page at a time into the page model.
//
// The conversion driver owns one reader for the life of the program and drives it only from its
// worker thread: it configures the reader for each job with the setters, opens the job's document,
// hands over the user's areas before each read, reads the selected pages and closes the document.
// The operations the driver calls are virtual so that the driver can be exercised with a
// recording reader.

#include <list>
#include <string>
#include <vector>

#include "Common/BaseData/DataTypes.h"

namespace nsPDFData {
class CTextPage;
class CGrid;
}  // namespace nsPDFData

class CMuInterface {
public:
    CMuInterface();
    // createFontMatcher false: captured words keep the PDF's own font names.
    explicit CMuInterface(bool createFontMatcher);
    virtual ~CMuInterface();
    CMuInterface(const CMuInterface&) = delete;
    CMuInterface& operator=(const CMuInterface&) = delete;

    // Settings: each stores its argument for the next Open or Read.
    virtual void setType(nsPDFData::EFileType type, nsPDFData::EWordOption wordOption);
    virtual void setUseOCR(bool useOCR);
    virtual void setOCRLanguage(const std::string& language);
    virtual void setPageImageRotation(int degrees);
    virtual void setCustomizedTable(bool customizedTable);
    virtual void setImageDPI(int dpi);
    virtual void setCanReleasePage(bool canRelease);
    virtual void setTableToImage(bool tableToImage);
    virtual void setNeedImage(bool needImage);
    virtual void SetTempFilePath(const std::wstring& path);
    virtual void SetDataPath(const std::wstring& path);
    virtual void SetGetStringWidthFunc(GetStringWidthFunc func);
    virtual void SetGetFontCanTakeString(GetFontCanTakeStringFunc func);
    // Folder (UTF-8) the EPUB writer gave for the book's images; EPUB crops and the cover go there.
    virtual void SetEPubImagePath(const std::string& path);

    // Opens the document: its page count, or -1 (engine cannot start), -4 (wrong or missing
    // password), -5 (any other error). Uses the user password when it is not empty, else the owner
    // password. A reader that is still open is closed first.
    virtual int Open(const std::wstring& path, const std::string& userPassword, const std::string& ownerPassword);
    // Whether the document opens with these passwords, with the codes of Open; the reader is untouched.
    virtual int TryPassword(const std::wstring& path, const std::string& userPassword,
                            const std::string& ownerPassword);
    // Releases everything that belongs to the open document and wipes the stored password.
    // Nothing happens on a closed reader.
    virtual void Close();

    // Reads the 1-based page into a new page that the reader owns (until the next Read with page
    // release on, or until Close). Never null.
    virtual nsPDFData::CTextPage* Read(int pageNum, bool buildTables, bool baseOnData, bool minimunDivide);
    // The last page Read produced; still owned by the reader.
    nsPDFData::CTextPage* getTextPage() const { return m_pTextPage; }

    // Grid lists for the next Read: kind 2 joins the image areas, kind 1 the table areas, other kinds
    // are ignored. The reader refers to the grids and never frees them.
    virtual void AddGrid(nsPDFData::CGrid* grid);
    virtual void ClearGrids();
    // A new empty table area for the caller, and its disposal (null is ignored).
    nsPDFData::CGrid* AllocGrid();
    void DeleteGrid(nsPDFData::CGrid* grid);

    std::wstring m_wstrPath;                              // path of the open document
    std::string m_strPassword;                            // password handed to the engine; wiped by Close
    nsPDFData::CTextPage* m_pTextPage = nullptr;          // current page (owned)
    nsPDFData::EFileType m_fileType = nsPDFData::emFileTypeNone;
    nsPDFData::EWordOption m_wordOption = nsPDFData::emWordOptionNone;
    bool m_bCustomizedTable = false;                      // tables only inside the user's table areas
    int m_imageDPI = 0;                                   // resolution of page images for image output
    bool m_bCanReleasePage = true;                        // free the current page at the next Read
    std::list<nsPDFData::CTextPage*> m_lstKeptPages;      // pages kept while release is off (owned)
    bool m_bUseOCR = false;
    int m_pageImageRotation = 0;                          // degrees, OCR page image
    std::string m_strOCRLanguage = "eng";
    std::vector<nsPDFData::CGrid*> m_vecImageGrids;       // user's image areas (referenced)
    std::vector<nsPDFData::CGrid*> m_vecTableGrids;       // user's table areas (referenced)
    GetStringWidthFunc m_pfnGetStringWidth = nullptr;
    GetFontCanTakeStringFunc m_pfnGetFontCanTakeString = nullptr;
    std::wstring m_wstrTempPath;                          // temporary folder, wide
    std::string m_strTempPath;                            // the same as UTF-8
    std::string m_strDataPath;                            // OCR data folder (holds "tessdata/")
    std::string m_strEPubImagePath;                       // EPUB images folder
    bool m_bTableToImage = false;                         // EPUB: tables cut out as pictures
    bool m_bNeedImage = false;                            // EPUB: keep the page's images
};
