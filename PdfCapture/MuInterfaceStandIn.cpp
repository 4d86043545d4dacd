// Placeholder reader until page capture lands. It keeps every setting and the page bookkeeping of
// the real reader, but it cannot parse PDF files: Open and TryPassword say so on standard error
// and report -5, so a job fails honestly instead of producing an empty document.

#include "PdfCapture/MuInterface.h"

#include <cstdio>
#include <string.h>

#include "Common/BaseData/BaseData.h"
#include "Common/CommonFunction/StringConvert.h"

namespace {

// Overwrites the characters before dropping them, since clear() alone would leave them in the
// string's buffer. explicit_bzero is used because the compiler may not drop it as a dead store, as
// it may a memset.
void WipeString(std::string& secret) {
    if (!secret.empty()) explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

}  // namespace

CMuInterface::CMuInterface() = default;

CMuInterface::CMuInterface(bool) {}

CMuInterface::~CMuInterface() { Close(); }

void CMuInterface::setType(nsPDFData::EFileType type, nsPDFData::EWordOption wordOption) {
    m_fileType = type;
    m_wordOption = wordOption;
}

void CMuInterface::setUseOCR(bool useOCR) { m_bUseOCR = useOCR; }
void CMuInterface::setOCRLanguage(const std::string& language) { m_strOCRLanguage = language; }
void CMuInterface::setPageImageRotation(int degrees) { m_pageImageRotation = degrees; }
void CMuInterface::setCustomizedTable(bool customizedTable) { m_bCustomizedTable = customizedTable; }
void CMuInterface::setImageDPI(int dpi) { m_imageDPI = dpi; }
void CMuInterface::setCanReleasePage(bool canRelease) { m_bCanReleasePage = canRelease; }
void CMuInterface::setTableToImage(bool tableToImage) { m_bTableToImage = tableToImage; }
void CMuInterface::setNeedImage(bool needImage) { m_bNeedImage = needImage; }

void CMuInterface::SetTempFilePath(const std::wstring& path) {
    m_wstrTempPath = path;
    wstring_to_utf8string(path, m_strTempPath);
}

void CMuInterface::SetDataPath(const std::wstring& path) { WideStringToMultiBytesString(path, m_strDataPath); }
void CMuInterface::SetGetStringWidthFunc(GetStringWidthFunc func) { m_pfnGetStringWidth = func; }
void CMuInterface::SetGetFontCanTakeString(GetFontCanTakeStringFunc func) { m_pfnGetFontCanTakeString = func; }
void CMuInterface::SetEPubImagePath(const std::string& path) { m_strEPubImagePath = path; }

// Closes first, so pages returned by earlier reads are deleted even though the open then fails.
// The owner password is taken only when the user password is empty.
int CMuInterface::Open(const std::wstring& path, const std::string& userPassword, const std::string& ownerPassword) {
    Close();
    m_wstrPath = path;
    m_strPassword = !userPassword.empty() ? userPassword : ownerPassword;
    std::fputs("PDF page reading is not available in this build\n", stderr);
    // The password is kept no longer than this call; the path stays in m_wstrPath.
    WipeString(m_strPassword);
    return -5;
}

int CMuInterface::TryPassword(const std::wstring&, const std::string&, const std::string&) {
    std::fputs("PDF page reading is not available in this build\n", stderr);
    return -5;
}

// Deletes the current page and every kept one, so page pointers from Read end here. Settings and
// grid lists stay. A second call finds null and an empty list, which lets both Open and the
// destructor call it.
void CMuInterface::Close() {
    delete m_pTextPage;
    m_pTextPage = nullptr;
    for (nsPDFData::CTextPage* page : m_lstKeptPages) delete page;
    m_lstKeptPages.clear();
    WipeString(m_strPassword);
}

// The reader keeps ownership of the page it returns. With m_bCanReleasePage set, that page lives
// until the next Read; otherwise it moves to m_lstKeptPages and lives until Close.
nsPDFData::CTextPage* CMuInterface::Read(int, bool, bool, bool) {
    if (m_pTextPage != nullptr) {
        if (m_bCanReleasePage)
            delete m_pTextPage;
        else
            m_lstKeptPages.push_back(m_pTextPage);
        // Cleared before the allocation below: if that threw, Close would otherwise delete the old
        // page a second time.
        m_pTextPage = nullptr;
    }
    // Nothing can be captured here: the page comes back without content, as an unreadable page does.
    m_pTextPage = new nsPDFData::CTextPage();
    m_pTextPage->m_pfnGetStringWidth = m_pfnGetStringWidth;
    m_pTextPage->m_vecAreas = m_vecImageGrids;
    return m_pTextPage;
}

// Sorts by grid type: 2 goes to the image grids, which Read hands to each new page, and 1 to the
// table grids. Null or another type is ignored, and the grid stays the caller's to delete. Image
// grids must be added before the Read that needs them.
void CMuInterface::AddGrid(nsPDFData::CGrid* grid) {
    if (grid == nullptr) return;
    if (grid->m_gridType == 2)
        m_vecImageGrids.push_back(grid);
    else if (grid->m_gridType == 1)
        m_vecTableGrids.push_back(grid);
}

// Forgets the pointers without deleting the grids; DeleteGrid does that, one grid at a time.
void CMuInterface::ClearGrids() {
    m_vecImageGrids.clear();
    m_vecTableGrids.clear();
}

nsPDFData::CGrid* CMuInterface::AllocGrid() { return new nsPDFData::CGrid(); }

void CMuInterface::DeleteGrid(nsPDFData::CGrid* grid) { delete grid; }
