/*
 * Turns a page's pictures and vector graphics into drawable XML, adding the styles they refer to
 * into a separate string. Both functions collect their elements locally and append them to the
 * caller's text at the end. The counters must live as long as the document, because file numbers,
 * style numbers and the top order carry on from page to page.
 */
#include "PagesLib/PagesPageDrawables.h"

#include "Common/BaseData/Graphics.h"
#include "Common/BaseData/TextTree.h"
#include "PagesLib/PaegsTextHelper.h"
#include "PagesLib/PageStyleSheetHelepr.h"
#include "PagesLib/PagesGraphicsHelper.h"
#include "PagesLib/PagesImageHelper.h"
#include "Writers/IWork/PackagePictures.h"

namespace nsPagesWriter {

bool AppendPagePictures(const nsPDFData::CTextPage& page, const std::wstring& packageDir, bool positioned,
                        const CPageStyleSheetHelepr& sheet, CPageDrawableCounters& counters, int& order,
                        std::wstring& styles, std::wstring& drawables)
{
    const CPagesImageHelper images;
    std::wstring pictures;
    bool ok = true;
    for (const nsPDFData::CImage* image : page.m_lstImages) {
        if (image == nullptr) continue;
        const std::wstring name = nsIWork::PictureFileName(counters.pictureNum);
        // A picture whose file is not in the package would name a missing part.
        bool writeFailed = false;
        // The copy comes before any counter changes, so after a skipped picture the next one tries
        // the same number again. Only a failed write turns the result false, and the remaining
        // pictures are still handled.
        if (!nsIWork::CopyPictureIntoPackage(image->m_strJpegPath, packageDir, name, &writeFailed)) {
            if (writeFailed) ok = false;
            continue;
        }
        ++counters.pictureNum;
        // All pictures share one style, so it is written once per document, and only when a
        // picture really needs it.
        if (!counters.imageStyleAdded) {
            styles += sheet.GetImageStyle();
            counters.imageStyleAdded = true;
        }
        if (positioned) {
            order = image->m_iCommandSeq;
            // The top order starts at 65535, so a sequence of 12 leaves it alone while 70000
            // raises it to 70000.
            if (order > counters.topOrder) counters.topOrder = order;
        }
        const nsPDFData::CLayout& r = image->m_layout;
        pictures += images.GetImageElement(r.pos.x, r.pos.y, image->m_fPixelWidth, image->m_fPixelHeight, r.siz.sx,
                                           r.siz.sy, L"image-style-1", name, order);
    }
    drawables += pictures;
    return ok;
}

void AppendPageShapes(const nsPDFData::CTextPage& page, bool positioned, const CPageStyleSheetHelepr& sheet,
                      const CPaegsTextHelper& text, CPageDrawableCounters& counters, int& order,
                      std::wstring& styles, std::wstring& drawables)
{
    const CPagesGraphicsHelper graphics;
    std::wstring shapes;
    for (const nsPDFData::CGraphicsLine* g : page.m_vecGraphics) {
        // Skipping graphics without segments also keeps the call to back() below valid.
        if (g == nullptr || g->m_vecSegments.empty() || !graphics.IsShouldCreateGraphicObj(g)) continue;
        const std::wstring path = graphics.GetGraphicsPath(g);
        // One style covers the whole path, so the last segment supplies the stroke's width, colour
        // and dash for all of it.
        const nsPDFData::CLineObject* last = g->m_vecSegments.back();
        std::wstring styleId;
        // This has to run before the element is built, which needs the style ID obtained here.
        styles += sheet.GetGraphicsStyle(last->m_fWidth, static_cast<float>(last->m_strokeColor.r),
                                         static_cast<float>(last->m_strokeColor.g),
                                         static_cast<float>(last->m_strokeColor.b), static_cast<float>(g->m_fillColor.r),
                                         static_cast<float>(g->m_fillColor.g), static_cast<float>(g->m_fillColor.b),
                                         last->m_iDashStyle, styleId, counters.shapeNum, g->m_bFilled,
                                         last->m_bStroked);
        if (positioned) {
            order = g->m_iCommandSeq;
            if (order > counters.topOrder) counters.topOrder = order;
        }
        const nsPDFData::CLayout& b = g->m_bounds;
        // A shape goes through the text box builder with empty text and its own path. The bounds'
        // size serves as both sizes, so the path is not scaled.
        shapes += text.GetTextBoxElements(b.pos.x, b.pos.y, b.siz.sx, b.siz.sy, b.siz.sx, b.siz.sy, std::wstring(), true,
                                          path, styleId, order, -1);
        ++counters.shapeNum;
    }
    drawables += shapes;
}

}  // namespace nsPagesWriter
