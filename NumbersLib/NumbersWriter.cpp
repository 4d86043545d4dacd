/*
 * Collects a document page by page and assembles it at the end. InitNumbersConvert must come
 * first: it resets all state, creates the helpers and the package folder. WritePage then turns a
 * page into drawables, z-order references and styles, and SpillPage moves the bulky parts to files
 * whose order is kept in two lists. WritePagesFile joins these with the styles held in memory and
 * archives the result. The counters run on across pages so that IDs stay distinct, and m_bFailed
 * carries an earlier write failure to the final result.
 */
#include "NumbersLib/NumbersWriter.h"

#include <fstream>
#include <utility>

#include "Common/BaseData/BaseData.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "Common/CommonFunction/PathBytes.h"
#include "NumbersLib/NumbersGraphicsHelper.h"
#include "NumbersLib/NumbersInfoHelper.h"
#include "NumbersLib/NumbersStyleSheetHelepr.h"
#include "NumbersLib/NumbersTextHelper.h"
#include "Writers/IWork/PackagePictures.h"
#include "Writers/IWork/PaintOrder.h"
#include "Writers/Package/PackageTree.h"
#include "Writers/Package/SpillParts.h"

namespace nsNumbersWriter {

namespace {

// Used for creating the package, for the page files and for finishing the package; all three must
// agree on the name.
const wchar_t kSpillFolder[] = L"tempStyle";

// Leaves the document and the stylesheet open; WritePagesFile closes both.
const wchar_t kDocumentStart[] =
    L"<?xml version=\"1.0\" ?><ls:document ls:version=\"92008102400\""
    L" xmlns:ls=\"http://developer.apple.com/namespaces/ls\""
    L" xmlns:sf=\"http://developer.apple.com/namespaces/sf\""
    L" xmlns:sfa=\"http://developer.apple.com/namespaces/sfa\""
    L" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
    L"<ls:stylesheet sfa:ID=\"SFSStylesheet-2\">";

// Leaves sf:anon-styles open so that the styles of the job can follow. The sheet refers to this
// style by its ID, ls:workspace-style-1.
const wchar_t kWorkspaceStyle[] =
    L"<sf:anon-styles><ls:workspace-style sfa:ID=\"ls:workspace-style-1\" sf:parent-ident=\"workspace-style\">"
    L"<sf:property-map/></ls:workspace-style>";

std::wstring Decimal(int n) { return ConvertIntToWstring(n, 10); }

}  // namespace

// The constructor and destructor are defined here because the header only declares the helper
// classes, and unique_ptr needs the complete types to delete them.
CNumbersWriter::CNumbersWriter() = default;
CNumbersWriter::~CNumbersWriter() = default;

// Lets one instance write several documents. A member added to the class must be reset here too,
// or its value leaks from one job into the next. Only the lists of spill files are emptied; the
// files themselves are not deleted here.
void CNumbersWriter::ResetDocument()
{
    m_vecCharaFiles.clear();
    m_vecWorkspaceFiles.clear();
    m_pTextHelper.reset();
    m_pInfoHelper.reset();
    m_pStyleSheetHelper.reset();
    m_strZOrder.clear();
    m_strDrawables.clear();
    m_strWorkspace.clear();
    m_iMediaNum = 0;
    m_iShapeNum = 0;
    m_iTableNum = 0;
    m_iPageCount = 0;
    m_iGeometryNum = 21;
    m_iTabsNum = 1;
    m_fMaxBottom = 0.0f;
    m_fPageOffset = 0.0f;
    m_iCurPage = 0;
    m_option = nsPDFData::NumbersConvertOption();
    m_pWidthFunc = nullptr;
    m_strDestPath.clear();
    m_strTempDir.clear();
    m_bTablesOnly = false;
    m_fStackY = 0.0f;
    m_bKeepFormatting = true;
    m_strCharaStyles.clear();
    m_strStyles.clear();
    m_strEmptyLineStyles.clear();
    m_strImageStyle.clear();
    m_bTableStyleDone = false;
    m_iSpaceStyleNum = 0;
    m_bImageStyleDone = false;
    m_bFailed = false;
}

void CNumbersWriter::InitNumbersConvert(int pageCount, nsPDFData::EFileType, const std::wstring& destPath,
                                        const std::wstring&, const std::wstring& tempPath, GetStringWidthFunc measure,
                                        nsPDFData::NumbersConvertOption option)
{
    // Has to run before anything is assigned, since it also clears the options, the paths and the
    // helpers.
    ResetDocument();
    m_iPageCount = pageCount;
    m_pInfoHelper = std::make_unique<CNumbersInfoHelper>();
    m_pTextHelper = std::make_unique<CNumbersTextHelper>(measure);
    m_option = option;
    m_pWidthFunc = measure;
    // True when neither text nor images are to be converted.
    m_bTablesOnly = !option.ConvertsText() && !option.ConvertsImages();
    m_pStyleSheetHelper = std::make_unique<CNumbersStyleSheetHelepr>();
    // The fixed 10 pt empty paragraph the vertical gaps are made of; it takes the first line spacing.
    m_strEmptyLineStyles = m_pStyleSheetHelper->GetEmptyLineStyleStr(10.0f, L"paragraph-style-emptyspace");
    m_strTempDir = nsWriters::JoinPackagePath(tempPath, L"TempCreateDir");
    // There is no return value to report this with, so the failure is remembered and
    // WritePagesFile returns false.
    if (!nsWriters::CreateSpilledPackage(m_strTempDir, kSpillFolder)) m_bFailed = true;
    m_strDestPath = destPath;
}

// Callers pass the bottom without the page offset, which is added here. With a first page ending
// at 700, the second starts at 710, and a drawable ending at 300 on it moves the lowest bottom to
// 1010. With one sheet per page nothing is stacked, so nothing is tracked.
void CNumbersWriter::NoteBottom(float bottom)
{
    if (m_option.bOnePageOneSheet) return;
    if (m_iCurPage != 1) bottom += m_fPageOffset;
    if (bottom > m_fMaxBottom) m_fMaxBottom = bottom;
}

// The result may point into scratch, so it is valid only while scratch lives and is not reused for
// another word. When formatting is kept, scratch is not touched.
const nsPDFData::CTextWord* CNumbersWriter::WordAsWritten(const nsPDFData::CTextWord* word,
                                                          nsPDFData::CTextWord& scratch) const
{
    if (m_bKeepFormatting) return word;
    scratch = *word;
    ResetWordFormatting(scratch);
    return &scratch;
}

void CNumbersWriter::WritePictures(const nsPDFData::CTextPage& page, std::vector<nsIWork::CPaintedDrawable>& order)
{
    // Every picture uses image-style-1, so the style is written once per document, with the first
    // page that has pictures.
    if (!m_bImageStyleDone) {
        m_strImageStyle += m_pStyleSheetHelper->GetImageStyle();
        m_bImageStyleDone = true;
    }
    std::wstring pictures;
    for (const nsPDFData::CImage* image : page.m_lstImages) {
        if (image == nullptr) continue;
        // The media number forms the file name, the element ID and the z-order reference, so it
        // may only advance after all three are done.
        const std::wstring name = nsIWork::PictureFileName(m_iMediaNum);
        // A picture without a file is left out and takes no number, so no element names a file the
        // package lacks; one that cannot be written into the package fails the spreadsheet rather
        // than losing the picture.
        bool writeFailed = false;
        if (!nsIWork::CopyPictureIntoPackage(image->m_strJpegPath, m_strTempDir, name, &writeFailed)) {
            if (writeFailed) m_bFailed = true;
            continue;
        }
        const nsPDFData::CLayout& r = image->m_layout;
        // Data numbers start clear of the table prototypes' own sf:data-1 to -6.
        pictures += nsIWork::MediaElement(r.pos.x, r.pos.y + m_fPageOffset, image->m_fPixelWidth,
                                          image->m_fPixelHeight, r.siz.sx, r.siz.sy, L"image-style-1", name,
                                          m_iMediaNum, m_iMediaNum + 7, m_iGeometryNum);
        ++m_iGeometryNum;
        // The paint sequence is kept beside the reference so that pictures and shapes can be
        // sorted together later.
        order.push_back(nsIWork::CPaintedDrawable{image->m_iCommandSeq,
                                   m_pInfoHelper->GetZOrderIDRefStr(0, L"sf:media-" + Decimal(m_iMediaNum))});
        ++m_iMediaNum;
        NoteBottom(r.pos.y + r.siz.sy);
    }
    m_strDrawables += pictures;
}

// Vector graphics become shapes in the same markup as text boxes, each with a style of its own
// that carries the shape's number.
void CNumbersWriter::WriteGraphics(const nsPDFData::CTextPage& page, std::vector<nsIWork::CPaintedDrawable>& order)
{
    CNumbersGraphicsHelper graphics;
    std::wstring shapes;
    for (const nsPDFData::CGraphicsLine* g : page.m_vecGraphics) {
        // Lines refused here or left without a path use up no shape or geometry number.
        if (!graphics.IsShouldCreateGraphicObj(g)) continue;
        const std::wstring path = graphics.GetGraphicsPath(g);
        if (path.empty()) continue;
        // The shape's stroke is the last segment's.
        const nsPDFData::CLineObject* last = g->m_vecSegments.back();
        std::wstring styleId;
        // styleId is filled in by this call and needed by the shape below, so the style has to be
        // made first.
        m_strStyles += m_pStyleSheetHelper->GetGraphicsStyle(
            last->m_fWidth, static_cast<float>(last->m_strokeColor.r), static_cast<float>(last->m_strokeColor.g),
            static_cast<float>(last->m_strokeColor.b), static_cast<float>(g->m_fillColor.r),
            static_cast<float>(g->m_fillColor.g), static_cast<float>(g->m_fillColor.b), last->m_iDashStyle, styleId,
            m_iShapeNum, g->m_bFilled, last->m_bStroked);
        const nsPDFData::CLayout& b = g->m_bounds;
        shapes += m_pTextHelper->GetTextBoxElements(b.pos.x, b.pos.y + m_fPageOffset, b.siz.sx, b.siz.sy, b.siz.sx,
                                                    b.siz.sy, L"", true, path, styleId, m_iShapeNum, -1.0f,
                                                    m_iGeometryNum);
        ++m_iGeometryNum;
        order.push_back(nsIWork::CPaintedDrawable{g->m_iCommandSeq,
                                   m_pInfoHelper->GetZOrderIDRefStr(1, L"sf:shape-" + Decimal(m_iShapeNum))});
        ++m_iShapeNum;
        NoteBottom(b.pos.y + b.siz.sy);
    }
    m_strDrawables += shapes;
}

// Writes one page and spills it. position counts from 1 and also names the page's files, so each
// page needs its own.
void CNumbersWriter::WritePage(const nsPDFData::CTextPage& page, int position, bool reserveTextAttr)
{
    // Nothing is written before InitNumbersConvert or after Close.
    if (m_pInfoHelper == nullptr || m_pTextHelper == nullptr || m_pStyleSheetHelper == nullptr) return;
    m_bKeepFormatting = reserveTextAttr;
    m_iCurPage = position;
    // On a shared sheet the page starts 10 below the lowest drawable so far. The offset is fixed
    // before anything is placed, because NoteBottom moves m_fMaxBottom while the page is being
    // written.
    if (!m_option.bOnePageOneSheet && position != 1 && m_iPageCount >= 2) m_fPageOffset = m_fMaxBottom + 10.0f;

    std::vector<nsIWork::CPaintedDrawable> order;
    if (m_option.ConvertsImages() && !page.m_lstImages.empty()) WritePictures(page, order);
    if (m_option.ConvertsImages() && !page.m_vecGraphics.empty()) WriteGraphics(page, order);
    // Pictures and shapes are produced in two passes, but on the page they may overlap in any
    // sequence; sorting both by command sequence restores the stacking.
    m_strZOrder += nsIWork::InPaintOrder(std::move(order));

    for (const nsPDFData::CTextBase* flow : page.m_lstTexts) {
        // A bare word is skipped because the cast below is valid only for a line.
        if (flow == nullptr || flow->m_type == nsPDFData::CTextBase::emWord) continue;
        GetPdfBlocks(static_cast<const nsPDFData::CTextLine*>(flow));
    }
    if (!page.m_vecTextBoxes.empty()) m_strDrawables += GetPdfTextBox(page);
    SpillPage(position);
}

// Keeps memory use down by moving the page's text to disk. Each buffer is cleared after it is
// spilled, or the next page would write it again.
void CNumbersWriter::SpillPage(int position)
{
    const std::wstring folder = nsWriters::JoinPackagePath(m_strTempDir, kSpillFolder);
    if (!m_strCharaStyles.empty()) {
        const std::wstring path = nsWriters::JoinPackagePath(folder, L"chara" + Decimal(position) + L".xml");
        if (!nsWriters::SpillToFile(path, m_strCharaStyles, m_vecCharaFiles)) m_bFailed = true;
        m_strCharaStyles.clear();
    }
    // A page without drawables adds no workspace file, and so no sheet when each page has its own.
    // Its character styles are already spilled by then.
    if (m_strDrawables.empty()) return;
    const std::wstring path = nsWriters::JoinPackagePath(folder, L"workspace" + Decimal(position) + L".xml");
    if (m_option.bOnePageOneSheet) {
        // Each file holds a complete sheet, so the z-order goes in with it and both start empty
        // for the next page.
        m_strWorkspace = m_pInfoHelper->GetWorkSpaceElementStr(position, m_strDrawables, m_strZOrder, m_iGeometryNum);
        ++m_iGeometryNum;
        if (!nsWriters::SpillToFile(path, m_strWorkspace, m_vecWorkspaceFiles)) m_bFailed = true;
        m_strWorkspace.clear();
        m_strDrawables.clear();
        m_strZOrder.clear();
        m_fStackY = 0.0f;
    } else {
        // Only the drawables are spilled. The z-order stays in memory, since the shared sheet
        // lists it once, after the drawables of all pages.
        if (!nsWriters::SpillToFile(path, m_strDrawables, m_vecWorkspaceFiles)) m_bFailed = true;
        m_strDrawables.clear();
    }
}

// Streams index.xml in document order: default styles, workspace and image styles, character
// styles, the remaining styles, sheets, closing section. A failed step does not stop the writing;
// it clears ok, which decides whether the package is archived.
bool CNumbersWriter::WritePagesFile(const std::wstring&)
{
    if (m_pInfoHelper == nullptr || m_pStyleSheetHelper == nullptr || m_strTempDir.empty()) return false;
    // After an earlier failure no index is written, but the package is still finished below.
    bool ok = !m_bFailed;
    std::string indexBytes;
    if (ok && PathToBytes(nsWriters::JoinPackagePath(m_strTempDir, L"index.xml"), indexBytes)) {
        std::ofstream out(indexBytes, std::ios::binary | std::ios::trunc);
        ok = nsWriters::WriteUtf8(out, kDocumentStart + m_pStyleSheetHelper->GetDefaultStyleStr() + kWorkspaceStyle +
                                           m_strImageStyle);
        for (const std::wstring& file : m_vecCharaFiles)
            if (!nsWriters::AppendFileTo(out, file)) ok = false;
        // Closes the style block opened by kWorkspaceStyle and the stylesheet opened by
        // kDocumentStart, then opens the list of sheets.
        if (!nsWriters::WriteUtf8(out, m_strStyles + m_strEmptyLineStyles + m_pStyleSheetHelper->GetTextBoxStyleStr() +
                                           L"</sf:anon-styles></ls:stylesheet>"
                                           L"<ls:workspace-array sfa:ID=\"ls:workspace-array-0\">"))
            ok = false;
        // These files are whole sheets and need no frame around them.
        if (m_option.bOnePageOneSheet) {
            for (const std::wstring& file : m_vecWorkspaceFiles)
                if (!nsWriters::AppendFileTo(out, file)) ok = false;
        } else if (!m_vecWorkspaceFiles.empty()) {
            // The spilled files hold bare drawables here, so the sheet around them is written
            // once: head, files in page order, tail. Without any drawables there is no sheet at
            // all.
            const wchar_t* e = kSheetExtent;
            std::wstring head =
                L"<ls:workspace ls:workspace-name=\"Sheet 1\" sfa:ID=\"ls:workspace-0\">"
                L"<ls:page-info sfa:ID=\"ls:page-info-0\">" +
                m_pInfoHelper->GetGeomtryStr(L"sf:geometry-" + Decimal(m_iGeometryNum), e, e, e, e, L"0", L"0") +
                L"<sf:layers sfa:ID=\"sf:layers-0\">" +
                m_pInfoHelper->GetBackGroundLayer(L"sf:layer-0", L"sf:type-0", L"sf:drawables-0", L"sf:guides-0") +
                L"<sf:layer sfa:ID=\"sf:layer-1\"><sf:type sfa:ID=\"sf:type-1\">"
                L"<sf:string sfa:string=\"LSWorkspaceForegroundLayer\"/></sf:type>"
                L"<sf:drawables sfa:ID=\"sf:drawables-1\">";
            if (!nsWriters::WriteUtf8(out, head)) ok = false;
            for (const std::wstring& file : m_vecWorkspaceFiles)
                if (!nsWriters::AppendFileTo(out, file)) ok = false;
            // Closes the elements opened in head from the inside out; a change to the nesting in
            // one needs the same change in the other.
            const std::wstring tail = L"</sf:drawables><sf:guides sfa:ID=\"sf:guides-1\"/></sf:layer></sf:layers>"
                                      L"</ls:page-info><ls:workspace-style-ref sfa:IDREF=\"ls:workspace-style-1\"/>"
                                      L"<ls:z-order sfa:ID=\"ls:z-order-0\">" +
                                      m_strZOrder + L"</ls:z-order>" + m_pInfoHelper->GetWorkSpaceIDWStr() +
                                      L"</ls:workspace>";
            if (!nsWriters::WriteUtf8(out, tail)) ok = false;
        }
        if (!nsWriters::WriteUtf8(out, L"</ls:workspace-array>" + m_pStyleSheetHelper->GetXmlDefaultSectionType() +
                                           L"</ls:document>"))
            ok = false;
        // Closing flushes the last buffered bytes, so the stream is tested only afterwards; a full
        // disk may not show before this.
        out.close();
        if (!out) ok = false;
    } else {
        ok = false;
    }
    // Archived all or nothing; the package folder goes whatever happened.
    ok = nsWriters::FinishSpilledPackage(m_strTempDir, kSpillFolder, m_strDestPath, ok);
    m_vecCharaFiles.clear();
    m_vecWorkspaceFiles.clear();
    return ok;
}

// Frees only the helpers. Counters, strings and paths stay until the next InitNumbersConvert;
// until then WritePage does nothing and WritePagesFile returns false.
void CNumbersWriter::Close()
{
    m_pInfoHelper.reset();
    m_pTextHelper.reset();
    m_pStyleSheetHelper.reset();
}

}  // namespace nsNumbersWriter
