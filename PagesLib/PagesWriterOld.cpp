// The legacy Pages writer's life cycle: init, one call per page (pictures, shapes, text boxes, flows,
// the page's group of drawables and its body section), and the final write that joins the document
// into "index.xml" and archives the package.
#include "PagesLib/PagesWriterOld.h"

#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/FileHelpers.h"
#include "PagesLib/PaegsTextHelperOld.h"
#include "PagesLib/PageInfoHelper.h"
#include "PagesLib/PageStyleSheetHeleprOld.h"
#include "PagesLib/PagesPageDrawables.h"
#include "Writers/Package/PackageTree.h"

namespace nsPagesWriterOld {

namespace {

// Collects a document as separate XML strings and joins them at the end. InitPagesConvert clears
// the state, makes the helpers and creates the package folder; WritePage then appends a page's
// drawables group and body section, while style definitions met on the way pile up in strings of
// their own. AssembleDocument can put those styles ahead of the drawables and the body because
// index.xml is not written before WritePagesFile. Failures on the way are kept in m_bFailed and
// show in the final result. The helpers must live until that write, so Close comes last.
const wchar_t kPackageFolder[] = L"TempCreateDir";
const wchar_t kEmptySpaceStyle[] = L"paragraph-style-emptyspace";

}  // namespace

CPagesWriter::CPagesWriter() = default;

CPagesWriter::CPagesWriter(int pageCount, nsPDFData::EFileType type, const std::wstring& destPath,
                           const std::wstring& resourcePath,
                           const std::wstring& tempPath, GetStringWidthFunc measure, bool useTextBox)
{
    // A virtual call made in a constructor does not reach a derived class's override; the
    // qualified name makes that plain.
    CPagesWriter::InitPagesConvert(pageCount, type, destPath, resourcePath, tempPath, measure,
                                   useTextBox);
}

// The header only forward-declares the helper classes, and unique_ptr needs the complete type to
// delete its object, so the destructor is defined here, behind the helper headers.
CPagesWriter::~CPagesWriter() = default;

void CPagesWriter::ReleaseHelpers()
{
    m_pTextHelper.reset();
    m_pStyleSheetHelper.reset();
    m_pPageInfoHelper.reset();
}

// The file type and the resource path are not used. A second call starts a new document and drops
// the text of the one before. Nothing is returned, so a package folder that could not be made is
// reported by WritePagesFile.
void CPagesWriter::InitPagesConvert(int pageCount, nsPDFData::EFileType, const std::wstring& destPath,
                                    const std::wstring&, const std::wstring& tempPath,
                                    GetStringWidthFunc measure, bool useTextBox)
{
    ReleaseHelpers();
    m_pStyleSheetHelper = std::make_unique<CPageStyleSheetHeleprOld>();
    m_pPageInfoHelper = std::make_unique<CPageInfoHelper>();
    m_pTextHelper = std::make_unique<CPaegsTextHelperOld>(measure);
    m_pfnStringWidth = measure;

    m_wstrCharacterStyles.clear();
    m_wstrParagraphStyles.clear();
    // Needs the style sheet helper made above. The string starts with the 10-point style because
    // GetEmptyParagraphElements refers to it by the same name.
    m_wstrEmptyLineStyles = m_pStyleSheetHelper->GetEmptyLineStyleStr(10.0f, kEmptySpaceStyle);
    m_wstrImageStyles.clear();
    m_wstrBodyText.clear();
    m_wstrPageDrawables.clear();
    m_wstrPageGroups.clear();
    m_fFlowTop = 0.0f;
    m_nCurPage = 0;
    m_nPageCount = pageCount;
    m_nShapeIndex = 1;
    m_wstrOutputPath = destPath;
    m_bTableStyleWritten = false;
    m_nCharStyleIndex = 0;
    m_nPictureIndex = 0;
    m_nTableIndex = 0;
    m_bImageStyleWritten = false;
    m_bFlowLayout = !useTextBox;
    // The text-box layout style pads the text by 4 points on every side: without the room for it,
    // a line as wide as its block wraps inside the box and its end is cut off.
    m_nBoxPadding = 8;
    m_nTopOrder = 65535;
    m_bInTable = false;

    // A cancelled conversion leaves its folder behind: start from an empty one.
    m_wstrPackageDir = nsWriters::JoinPackagePath(tempPath, kPackageFolder);
    m_bFailed = m_wstrPackageDir.empty() || !nsWriters::CreatePackageTree(m_wstrPackageDir, nullptr, 0);
}

void CPagesWriter::WriteDrawables(const nsPDFData::CTextPage& page, int& order)
{
    // The document-wide counters are copied in and copied back below, so that pictures and shapes
    // share one set and numbering goes on from page to page.
    nsPagesWriter::CPageDrawableCounters counters;
    counters.pictureNum = m_nPictureIndex;
    counters.shapeNum = m_nShapeIndex;
    counters.topOrder = m_nTopOrder;
    counters.imageStyleAdded = m_bImageStyleWritten;
    // A failed picture does not stop the page: its shapes and text are still written, but
    // m_bFailed stays set until the next InitPagesConvert and the final write returns false.
    if (!page.m_lstImages.empty() &&
        !nsPagesWriter::AppendPagePictures(page, m_wstrPackageDir, !m_bFlowLayout, *m_pStyleSheetHelper, counters,
                                           order, m_wstrImageStyles, m_wstrPageDrawables))
        m_bFailed = true;
    if (!page.m_vecGraphics.empty())
        nsPagesWriter::AppendPageShapes(page, !m_bFlowLayout, *m_pStyleSheetHelper, *m_pTextHelper, counters, order,
                                        m_wstrParagraphStyles, m_wstrPageDrawables);
    m_nPictureIndex = counters.pictureNum;
    m_nShapeIndex = counters.shapeNum;
    m_nTopOrder = counters.topOrder;
    m_bImageStyleWritten = counters.imageStyleAdded;
}

void CPagesWriter::WritePage(const nsPDFData::CTextPage& page, int n)
{
    if (!m_pTextHelper) return;  // not initialised
    // Pages count from 1: the section break test compares this number with m_nPageCount, while the
    // body storage below is given n - 1, so page 1 becomes 0.
    m_nCurPage = n;
    int order = m_bFlowLayout ? -1 : 0;
    WriteDrawables(page, order);
    m_pPageInfoHelper->SetMaxPageInfo(page.m_layout.siz.sx, page.m_layout.siz.sy);

    if (!page.m_vecTextBoxes.empty()) {
        // The starting value 65535 is left alone; once the counters come back with 65536 or more,
        // the text boxes go one higher, for example from 65536 to 65537.
        if (m_nTopOrder >= 65536) ++m_nTopOrder;
        // GetPdfTextBox appends block and table boxes to this same string while it runs, so they
        // stand before the single-line boxes it returns, whatever their order in the page.
        m_wstrPageDrawables += GetPdfTextBox(page);
    }

    // Vertical gaps in the body text are measured from the top of the page again.
    m_fFlowTop = 0.0f;
    std::wstring text;
    const nsPDFData::CTextBase* lastFlow = nullptr;
    // The last flow has to be known before the loop below, because it carries the page's closing
    // section break. Both loops skip the same items, so the flow found here is one that gets
    // written.
    for (const nsPDFData::CTextBase* item : page.m_lstTexts)
        if (item != nullptr && item->m_type != nsPDFData::CTextBase::emWord) lastFlow = item;
    for (const nsPDFData::CTextBase* item : page.m_lstTexts) {
        if (item == nullptr || item->m_type == nsPDFData::CTextBase::emWord) continue;
        text += GetPdfBlocks(static_cast<const nsPDFData::CTextLine*>(item), item == lastFlow);
    }
    // A page without body text, such as one holding a single picture, still needs a paragraph to
    // carry its section break.
    if (text.empty()) text = PageEndParagraph(20.0f);

    if (!m_wstrPageDrawables.empty()) {
        m_wstrPageGroups += m_pTextHelper->GetPageGroupElements(n, m_wstrPageDrawables);
        m_wstrPageDrawables.clear();
    }
    m_wstrBodyText += m_pTextHelper->GetTextStoragePageStartElements(text, n - 1);
}

std::wstring CPagesWriter::AssembleDocument() const
{
    const CPageStyleSheetHeleprOld& sheet = *m_pStyleSheetHelper;
    const CPaegsTextHelperOld& text = *m_pTextHelper;
    const CPageInfoHelper& info = *m_pPageInfoHelper;
    std::wstring anonymous = L"<sf:layoutstyle-ref sfa:IDREF=\"SFWPLayoutStyle-13\"/>"
                             L"<sf:paragraphstyle-ref sfa:IDREF=\"SFWPParagraphStyle-12\"/>"
                             L"<sf:layoutstyle-ref sfa:IDREF=\"SFWPLayoutStyle-16\"/>"
                             L"<sf:layoutstyle-ref sfa:IDREF=\"SFWPLayoutStyle-14\"/>";
    anonymous += m_wstrImageStyles + m_wstrCharacterStyles + m_wstrParagraphStyles + m_wstrEmptyLineStyles;
    // Any page with a drawable has left a group, even if it held only pictures; without a group
    // the text-box style is left out.
    if (!m_wstrPageGroups.empty()) anonymous += sheet.GetTextBoxStyleStr();
    const std::wstring styleSheet = sheet.GetStyleRefStr(sheet.GetDefaultStyleStr() + sheet.GetAnnonStyle(anonymous));
    // The style text is already copied into styleSheet. Clearing alone would keep the buffer, so
    // shrink_to_fit asks for the memory back before the large body string is built.
    anonymous.clear();
    anonymous.shrink_to_fit();
    // Readers take a document's drawables only when they come before the body text storage.
    const std::wstring body = info.GetPublicationInfoStr() + info.GetMaxPageInfoXmlStr() +
                              sheet.GetXmlDefaultSectionPrototypesStr() + styleSheet +
                              text.GetDrawablesElements(m_wstrPageGroups) +
                              text.GetTextStorageElement(m_wstrBodyText, false);
    return info.GetDocumentStr(body);
}

// The argument is ignored: the archive goes to the path given to InitPagesConvert.
bool CPagesWriter::WritePagesFile(const std::wstring&)
{
    if (!m_pTextHelper || m_wstrPackageDir.empty()) return false;
    // After an earlier failure the document is not even assembled, and the branch below removes
    // the package folder.
    bool ok = !m_bFailed && fileFromString(nsWriters::JoinPackagePath(m_wstrPackageDir, L"index.xml"), AssembleDocument());
    if (ok) {
        ok = nsWriters::ArchivePackage(m_wstrPackageDir, m_wstrOutputPath);
    } else {
        deletePathDir(m_wstrPackageDir);
    }
    return ok;
}

// From here on WritePage returns at once and WritePagesFile returns false, until InitPagesConvert
// makes new helpers.
void CPagesWriter::Close() { ReleaseHelpers(); }

std::wstring CPagesWriter::EmptyLineStyle(float height)
{
    // The helper returns the style's name and hands back its definition through styleText. The
    // definition must be kept, or the paragraph would refer to a style the document does not
    // define.
    std::wstring styleText;
    const std::wstring name = m_pStyleSheetHelper->GetEmptyLineStyleNameStr(height, styleText);
    m_wstrEmptyLineStyles += styleText;
    return name;
}

std::wstring CPagesWriter::PageEndParagraph(float height)
{
    std::wstring content = m_pTextHelper->GetBrElements();
    if (m_nCurPage != m_nPageCount) content += L"<sf:sectbr />";
    return m_pTextHelper->GetParagraphElement(EmptyLineStyle(height), content);
}

}  // namespace nsPagesWriterOld
