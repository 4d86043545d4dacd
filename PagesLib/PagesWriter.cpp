// The Pages writer's life cycle: init, one call per page (pictures, shapes, body text, floating
// boxes, spill files), and the final write that streams "index.xml" and archives the package.
#include "PagesLib/PagesWriter.h"

#include <fstream>

#include "Common/BaseData/Graphics.h"
#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/FileHelpers.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "Common/CommonFunction/PathBytes.h"
#include "PagesLib/PaegsTextHelper.h"
#include "PagesLib/PageInfoHelper.h"
#include "PagesLib/PageStyleSheetHelepr.h"
#include "PagesLib/PagesPageDrawables.h"
#include "Writers/Package/PackageTree.h"
#include "Writers/Package/SpillParts.h"

namespace nsPagesWriter {

namespace {

// Collects one document page by page and writes it at the end. InitPagesConvert must come first:
// it creates the helpers, resets the state and makes the package folder. WritePage then adds
// drawables, body text and styles to member strings, and moves drawables and character styles out
// to spill files. WritePagesFile joins strings and files into the index, and Close drops the
// helpers. Failures in between only set m_bFailed, which keeps the index from being written.
const wchar_t kPackageFolder[] = L"TempCreateDir";
const wchar_t kSpillFolder[] = L"tempStyle";
const wchar_t kEmptySpaceStyle[] = L"paragraph-style-emptyspace";

}  // namespace

CPagesWriter::CPagesWriter() = default;
CPagesWriter::~CPagesWriter() = default;

// An empty m_pTextHelper is what WritePage and WritePagesFile test to see whether a document is
// open.
void CPagesWriter::ReleaseHelpers()
{
    m_pTextHelper.reset();
    m_pStyleSheetHelper.reset();
    m_pPageInfoHelper.reset();
}

void CPagesWriter::InitPagesConvert(int pageCount, nsPDFData::EFileType, const std::wstring& destPath,
                                    const std::wstring&, const std::wstring& tempPath,
                                    GetStringWidthFunc measure, bool useTextBox)
{
    // The same writer can serve one document after another, so leftovers of the last one must go
    // before anything is set up: a stale style string or spill path would end up in the next
    // index.
    ReleaseHelpers();
    m_vecCharaFiles.clear();
    m_vecDrawablesFiles.clear();
    m_pStyleSheetHelper = std::make_unique<CPageStyleSheetHelepr>();
    m_pPageInfoHelper = std::make_unique<CPageInfoHelper>();
    m_pTextHelper = std::make_unique<CPaegsTextHelper>(measure);

    m_wstrCharacterStyles.clear();
    m_wstrGraphicStyles.clear();
    m_wstrImageAndLayoutStyles.clear();
    m_wstrBodyText.clear();
    m_wstrPageDrawables.clear();
    m_wstrPageGroups.clear();
    // The layout code names this style directly for its break paragraphs, so it is defined before
    // any page is written; the style sheet helper must already exist here.
    m_wstrEmptyLineStyles = m_pStyleSheetHelper->GetEmptyLineStyleStr(10.0f, kEmptySpaceStyle);

    m_iGraphicNum = 1;
    m_iLayoutStyleNum = 23;
    m_iTopOrder = 65535;
    m_iSpaceStyleNum = 0;
    m_iPictureNum = 0;
    m_iTableNum = 0;
    m_iCurPage = 0;
    m_fBodyWidth = 0.0f;
    m_fSurplus = 0.0f;
    m_bTableStyleAdded = false;
    m_bImageStyleAdded = false;
    m_bPendingColumnBreak = false;
    m_bFlowText = !useTextBox;
    m_iPageCount = pageCount;
    m_pGetStringWidthFunc = measure;

    // A cancelled conversion leaves its folder behind: start from an empty one.
    m_wstrTempDir = nsWriters::JoinPackagePath(tempPath, kPackageFolder);
    // From here on m_bFailed is only raised, by a picture that could not be added or a spill file
    // that could not be written, until the next init sets it afresh.
    m_bFailed = !nsWriters::CreateSpilledPackage(m_wstrTempDir, kSpillFolder);
    m_wstrOutputPath = destPath;
}

void CPagesWriter::WritePictures(const nsPDFData::CTextPage& page, int& order)
{
    CPageDrawableCounters counters = Counters();
    if (!AppendPagePictures(page, m_wstrTempDir, !m_bFlowText, *m_pStyleSheetHelper, counters, order,
                            m_wstrImageAndLayoutStyles, m_wstrPageDrawables))
        m_bFailed = true;
    // Taken back even after a failure, so numbers already used are not given out again.
    TakeCounters(counters);
}

void CPagesWriter::WriteGraphics(const nsPDFData::CTextPage& page, int& order)
{
    CPageDrawableCounters counters = Counters();
    AppendPageShapes(page, !m_bFlowText, *m_pStyleSheetHelper, *m_pTextHelper, counters, order, m_wstrGraphicStyles,
                     m_wstrPageDrawables);
    TakeCounters(counters);
}

CPageDrawableCounters CPagesWriter::Counters() const
{
    CPageDrawableCounters c;
    c.pictureNum = m_iPictureNum;
    c.shapeNum = m_iGraphicNum;
    c.topOrder = m_iTopOrder;
    c.imageStyleAdded = m_bImageStyleAdded;
    return c;
}

void CPagesWriter::TakeCounters(const CPageDrawableCounters& c)
{
    m_iPictureNum = c.pictureNum;
    m_iGraphicNum = c.shapeNum;
    m_iTopOrder = c.topOrder;
    m_bImageStyleAdded = c.imageStyleAdded;
}

void CPagesWriter::WritePage(const nsPDFData::CTextPage& page, int n)
{
    if (!m_pTextHelper) return;  // not initialised
    m_iCurPage = n;
    m_pPageInfoHelper->SetMaxPageInfo(page.m_layout.siz.sx, page.m_layout.siz.sy);
    m_fBodyWidth = m_bFlowText ? page.m_layout.siz.sx : 0.0f;
    // Pictures and shapes share this counter by reference, pictures first, so shapes go on from
    // the value the pictures left.
    int order = m_bFlowText ? -1 : 0;

    if (!page.m_lstImages.empty()) WritePictures(page, order);
    if (!page.m_vecGraphics.empty()) WriteGraphics(page, order);

    std::wstring body;
    const nsPDFData::CTextBase* last = page.m_lstTexts.empty() ? nullptr : page.m_lstTexts.back();
    for (const nsPDFData::CTextBase* item : page.m_lstTexts) {
        // A bare word is not a CTextLine, so it must be skipped before the cast below.
        if (item == nullptr || item->m_type == nsPDFData::CTextBase::emWord) continue;
        const auto* line = static_cast<const nsPDFData::CTextLine*>(item);
        if (line->m_bBlank) {
            if (m_bFlowText)
                body += GetBlankSpaceStr(item == last, item == last, m_iPageCount, n, line->m_fLineSpacing, true, true);
        } else {
            body += GetPdfBlocks(line, item == last);
        }
    }
    // A page needs at least one paragraph to carry its section break: page 2 of 5 without text
    // gets one blank paragraph of height 20 ending in the break, while page 5 of 5 gets a plain
    // line break.
    if (body.empty()) body = GetBlankSpaceStr(true, true, m_iPageCount, n, 20.0f, true, true);

    if (!page.m_vecTextBoxes.empty()) {
        // The starting value 65535 is left alone, but once pictures or shapes have raised it the
        // boxes get a number of their own: 65536 becomes 65537.
        if (m_iTopOrder >= 65536) ++m_iTopOrder;
        GetPdfTextBox(page);
    }

    const std::wstring spillDir = nsWriters::JoinPackagePath(m_wstrTempDir, kSpillFolder);
    if (!m_wstrPageDrawables.empty()) {
        // This has to follow the body loop and the text boxes, because both append to
        // m_wstrPageDrawables.
        m_wstrPageGroups += m_pTextHelper->GetPageGroupElements(n, m_wstrPageDrawables);
        m_wstrPageDrawables.clear();
        const std::wstring path = nsWriters::JoinPackagePath(spillDir, L"drawables" + ConvertIntToWstring(n, 10) + L".xml");
        if (!nsWriters::SpillToFile(path, m_wstrPageGroups, m_vecDrawablesFiles)) m_bFailed = true;
        m_wstrPageGroups.clear();
    }
    // Page positions count from 1 and the index passed here from 0, so page 1 becomes 0.
    m_wstrBodyText += m_pTextHelper->GetTextStoragePageStartElements(body, n - 1);
    if (!m_wstrCharacterStyles.empty()) {
        const std::wstring path = nsWriters::JoinPackagePath(spillDir, L"chara" + ConvertIntToWstring(n, 10) + L".xml");
        if (!nsWriters::SpillToFile(path, m_wstrCharacterStyles, m_vecCharaFiles)) m_bFailed = true;
        m_wstrCharacterStyles.clear();
    }
}

bool CPagesWriter::WriteIndex(const std::wstring& indexPath)
{
    std::string indexBytes;
    if (!PathToBytes(indexPath, indexBytes)) return false;
    std::ofstream out(indexBytes, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const CPageInfoHelper& info = *m_pPageInfoHelper;
    const CPageStyleSheetHelepr& sheet = *m_pStyleSheetHelper;
    bool ok = nsWriters::WriteUtf8(out, info.GetDocumentStrLeakEndFlag() + info.GetPublicationInfoStr() + info.GetMaxPageInfoXmlStr() +
                           sheet.GetXmlDefaultSectionPrototypesStr());
    ok = ok && nsWriters::WriteUtf8(out, L"<sl:stylesheet sfa:ID=\"SFSStylesheet-2\">");
    ok = ok && nsWriters::WriteUtf8(out, sheet.GetDefaultStyleStr());
    ok = ok && nsWriters::WriteUtf8(out, L"<sf:anon-styles>");
    // The largest page width is settled only after the last WritePage, so the section styles join
    // the graphic styles here. They are appended to the member, so this should run once per
    // document.
    m_wstrGraphicStyles += sheet.GetAllSectionsStyleStr(info.GetMaxPageWidth(), m_bFlowText);
    ok = ok && nsWriters::WriteUtf8(out, L"<sf:layoutstyle-ref sfa:IDREF=\"SFWPLayoutStyle-13\"/>"
                        L"<sf:paragraphstyle-ref sfa:IDREF=\"SFWPParagraphStyle-12\"/>"
                        L"<sf:layoutstyle-ref sfa:IDREF=\"SFWPLayoutStyle-16\"/>"
                        L"<sf:layoutstyle-ref sfa:IDREF=\"SFWPLayoutStyle-14\"/>");
    ok = ok && nsWriters::WriteUtf8(out, m_wstrImageAndLayoutStyles) && nsWriters::WriteUtf8(out, m_wstrGraphicStyles) &&
         nsWriters::WriteUtf8(out, m_wstrEmptyLineStyles) && nsWriters::WriteUtf8(out, sheet.GetTextBoxStyleStr());
    for (const std::wstring& file : m_vecCharaFiles) ok = ok && nsWriters::AppendFileTo(out, file);
    ok = ok && nsWriters::WriteUtf8(out, L"</sf:anon-styles> </sl:stylesheet>");
    // Readers take a document's drawables only when they come before the body text storage.
    if (!m_vecDrawablesFiles.empty()) {
        ok = ok && nsWriters::WriteUtf8(out, L"<sl:drawables>");
        for (const std::wstring& file : m_vecDrawablesFiles) ok = ok && nsWriters::AppendFileTo(out, file);
        ok = ok && nsWriters::WriteUtf8(out, L"</sl:drawables>");
    }
    ok = ok && nsWriters::WriteUtf8(out, m_pTextHelper->GetTextStorageElement(m_wstrBodyText, false));
    ok = ok && nsWriters::WriteUtf8(out, L"</sl:document>");
    // Closing flushes what is still buffered, so a full disk may show up only now; the stream is
    // tested afterwards for that reason.
    out.close();
    return ok && !out.fail();
}

bool CPagesWriter::WritePagesFile(const std::wstring&)
{
    if (!m_pTextHelper || m_wstrTempDir.empty()) return false;
    bool ok = !m_bFailed && WriteIndex(nsWriters::JoinPackagePath(m_wstrTempDir, L"index.xml"));
    // Called after a failure as well, with ok false, so that the package is finished through one
    // path.
    ok = nsWriters::FinishSpilledPackage(m_wstrTempDir, kSpillFolder, m_wstrOutputPath, ok);
    m_vecCharaFiles.clear();
    m_vecDrawablesFiles.clear();
    return ok;
}

// Afterwards WritePage does nothing and WritePagesFile returns false until the next init.
void CPagesWriter::Close() { ReleaseHelpers(); }

}  // namespace nsPagesWriter
