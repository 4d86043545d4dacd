// Image records into the page model, and the two span tests the text conversion asks.

#include <cstdint>
#include <memory>

#include "Common/BaseData/Graphics.h"
#include "Common/BaseData/TextTree.h"
#include "PdfCapture/Capture/RectTests.h"
#include "PdfCapture/Model/GraphicsToModel.h"

namespace nsCapture {

using nsPDFData::CGraphicsLine;
using nsPDFData::CGrid;
using nsPDFData::CImage;
using nsPDFData::CLayout;

namespace {

CLayout SpanRect(const fz_box_f& box) { return CLayout(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0); }

}  // namespace

void fz_set_page_image(std::vector<cd_image>& images, nsPDFData::CTextPage* page, const std::vector<CGrid*>& areas) {
    if (page != nullptr) {
        for (const cd_image& record : images) {
            const CLayout layout(static_cast<float>(record.bbox.x0), static_cast<float>(record.bbox.y0),
                                 static_cast<float>(static_cast<int64_t>(record.bbox.x1) - record.bbox.x0),
                                 static_cast<float>(static_cast<int64_t>(record.bbox.y1) - record.bbox.y0));
            // An image mostly inside a user image area is left to the area, which becomes a picture itself.
            if (ImageRectContainImage(areas, layout)) {
                continue;
            }
            auto image = std::make_unique<CImage>();
            image->m_layout = layout;
            image->m_fPixelWidth = record.width;
            image->m_fPixelHeight = record.height;
            image->m_iGraphicSeq = record.id;
            image->m_iCommandSeq = record.cmd_seq;
            image->m_iInClip = record.in_clip;
            page->m_lstImages.push_back(image.release());
        }
    }
    images.clear();
    images.shrink_to_fit();
}

bool ImageRectContainSpan(const std::vector<CGrid*>& areas, const fz_box_f& spanBox) {
    return ImageRectContainLine(areas, SpanRect(spanBox));
}

bool SpanUnderImage(const nsPDFData::CTextPage& page, const std::vector<CGraphicsLine*>& filledRects,
                    const fz_box_f& spanBox, int32_t spanCmdSeq) {
    const CLayout span = SpanRect(spanBox);
    // Paint inside a clip may be cut away right over the text, so only unclipped paint hides it.
    for (const CImage* image : page.m_lstImages) {
        if (image != nullptr && image->m_iCommandSeq > spanCmdSeq && image->m_iInClip == 0 &&
            ContainLargeRect(image->m_layout, span)) {
            return true;
        }
    }
    for (const CGraphicsLine* rect : filledRects) {
        if (rect != nullptr && rect->m_iCommandSeq > spanCmdSeq && !rect->m_bClipped &&
            ContainLargeRect(rect->m_bounds, span)) {
            return true;
        }
    }
    return false;
}

}  // namespace nsCapture
