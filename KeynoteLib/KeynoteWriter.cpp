/*
 * Builds a presentation slide by slide: a setup call resets all state and prepares the working
 * folder, each page call turns one page into slide XML and spills it to disk, and the final call
 * joins the spilled slides and archives them. Picture, style and element numbers run on through
 * the whole document, while style strings and text helpers start afresh for each slide. A failure
 * on the way is latched in m_bFailed instead of being reported at once, so the caller learns of it
 * from the final call.
 */
#include "KeynoteLib/KeynoteWriter.h"

#include <fstream>
#include <utility>

#include "Common/BaseData/BaseData.h"
#include "Common/CommonFunction/PathBytes.h"
#include "Common/CommonFunction/ZipWriter.h"
#include "KeynoteLib/KeynoteGraphicsHelper.h"
#include "KeynoteLib/KeynoteHelper.h"
#include "KeynoteLib/KeynoteSlideHelper.h"
#include "KeynoteLib/KeynoteStyleSheetHelper.h"
#include "KeynoteLib/KeynoteTextHelper.h"
#include "Writers/IWork/PackagePictures.h"
#include "Writers/IWork/PaintOrder.h"
#include "Writers/Package/PackageTree.h"
#include "Writers/Package/SpillParts.h"

namespace nsKeynoteWriter {

namespace {

// Creating the folder, naming the slide files and finishing the package all use this name, so the
// three steps have to keep sharing it.
const wchar_t kSpillFolder[] = L"tempStyle";

// The leading blank matters: this text is appended straight after the last attribute of
// key:presentation.
const wchar_t* const kNamespaces =
    L" xmlns:key=\"http://developer.apple.com/namespaces/keynote2\""
    L" xmlns:sf=\"http://developer.apple.com/namespaces/sf\""
    L" xmlns:sfa=\"http://developer.apple.com/namespaces/sfa\""
    L" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";

}  // namespace

// Constructor and destructor live here because the header only forward-declares the helpers held
// by unique_ptr, and destroying them needs their full types.
CKeynoteWriter::CKeynoteWriter() = default;
CKeynoteWriter::~CKeynoteWriter() = default;

// Restores the same starting values as the member initialisers in the header, so a reused writer
// numbers its second document exactly like the first. Keep the two lists in step. The slide
// helper, paths and measuring function are left alone, since InitKeynoteConvert sets them right
// after.
void CKeynoteWriter::ResetDocument()
{
    m_vecSlideFiles.clear();
    m_pTextHelper.reset();
    m_pStyleSheetHelper.reset();
    m_strSlideContent.clear();
    m_nPictureNum = 0;
    m_nGraphicStyleNum = 0;
    m_nTableNum = 0;
    m_nElementId = 21;
    m_nParagraphStyleNum = 1;
    m_nPageNum = 0;
    m_fSlideWidth = 0.0f;
    m_fSlideHeight = 0.0f;
    m_nSlideStyleSheetId = 15;
    m_strCharacterStyles.clear();
    m_strGraphicStyles.clear();
    m_strEmptyLineStyles.clear();
    m_strImageStyle.clear();
    m_bTableStyleAdded = false;
    m_nSpaceStyleNum = 0;
    m_bImageStyleAdded = false;
    m_bFailed = false;
}

// The page count and resource path are ignored. Creating m_pSlideHelper is what marks a document
// as started; the page and final calls test it.
void CKeynoteWriter::InitKeynoteConvert(int, const std::wstring& destPath, const std::wstring&,
                                        const std::wstring& tempPath, GetStringWidthFunc measure)
{
    ResetDocument();
    m_pSlideHelper = std::make_unique<CKeynotSlideHelper>();
    m_pfnGetStringWidth = measure;
    m_strOutputPath = destPath;
    m_strTempDir = nsWriters::JoinPackagePath(tempPath, L"TempCreateDir");
    if (!nsWriters::CreateSpilledPackage(m_strTempDir, kSpillFolder)) m_bFailed = true;
}

// Positions count from 1 and slide indexes from 0, so position 1 yields slide-0.xml. Pictures and
// vector graphics are collected first and sorted together, then the text is added behind them in
// the slide content.
void CKeynoteWriter::WritePage(const nsPDFData::CTextPage& page, int position)
{
    if (m_pSlideHelper == nullptr) return;  // no document was started
    m_nPageNum = position;
    const int i = SlideIndex();
    m_pStyleSheetHelper = std::make_unique<CKeynoteStyleSheetHelepr>(i);
    m_pTextHelper = std::make_unique<CKeynoteTextHelper>(m_pfnGetStringWidth);
    m_strSlideContent.clear();
    m_strImageStyle.clear();
    m_strCharacterStyles.clear();
    m_strGraphicStyles.clear();
    CXmlHelper xml;
    const std::wstring index = xml.ConvertValueToWStrByWStream(i);
    m_strEmptyLineStyles =
        m_pStyleSheetHelper->GetEmptyLineStyleStr(10.0f, L"paragraph-style-emptyspace-page-" + index, i);
    m_bTableStyleAdded = false;
    m_bImageStyleAdded = false;

    // Width and height grow independently: pages of 600 x 800 and 800 x 600 give a show of 800 x
    // 800.
    if (page.m_layout.siz.sx > m_fSlideWidth) m_fSlideWidth = page.m_layout.siz.sx;
    if (page.m_layout.siz.sy > m_fSlideHeight) m_fSlideHeight = page.m_layout.siz.sy;

    std::vector<nsIWork::CPaintedDrawable> drawables;
    if (!page.m_lstImages.empty()) {
        // The style is added before the pictures are tried, so it is present even when every
        // picture on the page is skipped.
        if (!m_bImageStyleAdded) {
            m_strImageStyle += m_pStyleSheetHelper->GetImageStyle(i);
            m_bImageStyleAdded = true;
        }
        for (const nsPDFData::CImage* image : page.m_lstImages) {
            if (image == nullptr) continue;
            const std::wstring name = nsIWork::PictureFileName(m_nPictureNum);
            // A picture without a file is left off the slide and takes no number, so no element
            // names a file the package lacks; one that cannot be written into the package fails
            // the show rather than losing the picture.
            bool writeFailed = false;
            if (!nsIWork::CopyPictureIntoPackage(image->m_strJpegPath, m_strTempDir, name, &writeFailed)) {
                if (writeFailed) m_bFailed = true;
                continue;
            }
            const nsPDFData::CLayout& r = image->m_layout;
            drawables.push_back(nsIWork::CPaintedDrawable{
                image->m_iCommandSeq,
                nsIWork::MediaElement(r.pos.x, r.pos.y, image->m_fPixelWidth, image->m_fPixelHeight, r.siz.sx,
                                      r.siz.sy, L"SFDGraphicStyle-" + index + L"-image", name, m_nPictureNum,
                                      m_nPictureNum, m_nElementId)});
            ++m_nElementId;
            ++m_nPictureNum;
        }
    }
    if (!page.m_vecGraphics.empty()) {
        CKeynoteGraphicsHelper graphics;
        for (const nsPDFData::CGraphicsLine* g : page.m_vecGraphics) {
            // The last segment supplies the line width, stroke colour, dash and stroked flag for
            // the whole path, so a path without one cannot be styled.
            if (g == nullptr || g->m_vecSegments.empty() || g->m_vecSegments.back() == nullptr) continue;
            if (!graphics.IsShouldCreateGraphicObj(g)) continue;
            const std::wstring path = graphics.GetGraphicsPath(g);
            if (path.empty()) continue;
            const nsPDFData::CLineObject* last = g->m_vecSegments.back();
            // Empty until GetGraphicsStyle fills it, so the style has to be made before the
            // element that names it.
            std::wstring styleId;
            m_strGraphicStyles += m_pStyleSheetHelper->GetGraphicsStyle(
                last->m_fWidth, static_cast<float>(last->m_strokeColor.r), static_cast<float>(last->m_strokeColor.g),
                static_cast<float>(last->m_strokeColor.b), static_cast<float>(g->m_fillColor.r),
                static_cast<float>(g->m_fillColor.g), static_cast<float>(g->m_fillColor.b), last->m_iDashStyle,
                styleId, m_nGraphicStyleNum, g->m_bFilled, last->m_bStroked);
            const nsPDFData::CLayout& b = g->m_bounds;
            drawables.push_back(nsIWork::CPaintedDrawable{
                g->m_iCommandSeq,
                m_pTextHelper->GetTextBoxElements(b.pos.x, b.pos.y, b.siz.sx, b.siz.sy, b.siz.sx, b.siz.sy, L"", true,
                                                  path, styleId, m_nGraphicStyleNum, -1.0f, m_nElementId, i)});
            ++m_nElementId;
            ++m_nGraphicStyleNum;
        }
    }
    m_strSlideContent += nsIWork::InPaintOrder(std::move(drawables));

    for (nsPDFData::CTextBase* flow : page.m_lstTexts) {
        // Word entries are passed over before the cast, which treats whatever remains as a line.
        if (flow == nullptr || flow->m_type == nsPDFData::CTextBase::emWord) continue;
        GetPdfBlocks(static_cast<nsPDFData::CTextLine*>(flow));
    }
    if (!page.m_vecTextBoxes.empty()) m_strSlideContent += GetPdfTextBox(page);

    // Joined this late because building the elements above is what adds to the style strings. The
    // sheet and the slide must receive the same sheet number, which therefore advances only after
    // both are made.
    const std::wstring styles = m_strCharacterStyles + m_strEmptyLineStyles + m_strGraphicStyles + m_strImageStyle;
    const std::wstring sheet = m_pStyleSheetHelper->GetSlideStyleSheetAndStyleRef(styles, m_nSlideStyleSheetId, i);
    const std::wstring slide = m_pSlideHelper->GetSlideStr(i, m_strSlideContent, sheet, m_nSlideStyleSheetId);
    const std::wstring file =
        nsWriters::JoinPackagePath(m_strTempDir, std::wstring(kSpillFolder) + L"/slide-" + index + L".xml");
    if (!nsWriters::SpillToFile(file, slide, m_vecSlideFiles)) m_bFailed = true;
    ++m_nSlideStyleSheetId;
    m_strSlideContent.clear();
    m_pStyleSheetHelper.reset();
    m_pTextHelper.reset();
}

// The directory argument is ignored; the archive goes to the path given at the start. Without a
// started document nothing is touched and the result is false.
bool CKeynoteWriter::WriteKeynoteFile(const std::wstring&)
{
    if (m_pSlideHelper == nullptr || m_strTempDir.empty()) return false;
    bool ok = !m_bFailed;
    const std::wstring indexPath = nsWriters::JoinPackagePath(m_strTempDir, L"index.apxl");
    std::string indexBytes;
    if (ok && PathToBytes(indexPath, indexBytes)) {
        std::ofstream out(indexBytes, std::ios::binary | std::ios::trunc);
        CXmlHelper xml;
        std::wstring head = xml.GetXmlHeadInfoWStr();
        head += L"<key:presentation key:kiosk-build-delay=\"2\" key:kiosk-slide-delay=\"5\" key:mode=\"once\" "
                L"key:play-mode=\"interactive\" key:version=\"92008102400\" sfa:ID=\"BGShow-0\"";
        head += kNamespaces;
        head += L">";
        // The show size is the maximum over all pages, so the head cannot be written before the
        // last page is in.
        head += m_pSlideHelper->GetKeynotePageSize(m_fSlideWidth, m_fSlideHeight);
        head += CKeynoeteHelper().GetThemeDefaultStr(m_fSlideWidth, m_fSlideHeight);
        head += L"<key:slide-list sfa:ID=\"BGSlideTree-0\">";
        if (!nsWriters::WriteUtf8(out, head)) ok = false;
        for (const std::wstring& slide : m_vecSlideFiles) {
            if (!nsWriters::AppendFileTo(out, slide)) ok = false;
        }
        const std::wstring tail = L"</key:slide-list>" + m_pSlideHelper->GetKeynoteUIState() + L"</key:presentation>";
        if (!nsWriters::WriteUtf8(out, tail)) ok = false;
        // Closing flushes the buffer, so a full disk may show up only here; the stream is tested
        // after it for that reason.
        out.close();
        if (!out) ok = false;
    } else {
        ok = false;
    }
    // Archived all or nothing; the working folder goes whatever happened.
    ok = nsWriters::FinishSpilledPackage(m_strTempDir, kSpillFolder, m_strOutputPath, ok);
    m_vecSlideFiles.clear();
    return ok;
}

// After this, page calls do nothing and a final write returns false until the next
// InitKeynoteConvert.
void CKeynoteWriter::Close() { m_pSlideHelper.reset(); }

}  // namespace nsKeynoteWriter
