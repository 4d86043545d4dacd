/*
 * Cuts a page's pictures out of its render and then makes the cover. The graphics pass's pixmap is
 * the starting point, and up to two replays of the page supply other renders: one without table
 * rules, one with text. Each replay is steered by a flag in the shared CaptureState, which has to
 * be set before Rerender is called, and its pixmap is dropped here once the cuts are done, while
 * the capture's own pixmap is left to the capture.
 */
#include "Pipeline/PagePictures.h"

#include "Analysis/Geometry.h"
#include "Common/BaseData/BaseData.h"
#include "Common/BaseData/DestinationTypes.h"
#include "PdfCapture/Capture/PageCapture.h"
#include "PdfCapture/MuInterface.h"
#include "PdfCapture/Regions/ImageRegions.h"
#include "Pipeline/PagePasses.h"

namespace nsPipeline {

using namespace nsPDFData;

namespace {

// Some registered table rule and some image share more than half a point both ways: the picture
// would show the rule, which the table draws itself.
bool TableRuleOverImage(const nsCapture::CaptureState& state, const CTextPage& page) {
    for (const nsCapture::sTableLine& rule : state.lstTableLines()) {
        for (const CImage* image : page.m_lstImages) {
            const CLayout common = nsAnalysis::CommonRect(rule.layout, image->m_layout);
            // Both sides must exceed the limit: a common area of 40 by 0.5 points does not count,
            // one of 40 by 0.6 does.
            if (common.siz.sx > 0.5f && common.siz.sy > 0.5f) return true;
        }
    }
    return false;
}

void DropPixmap(fz_context* ctx, fz_pixmap*& pix) {
    if (pix != nullptr) fz_drop_pixmap(ctx, pix);
    pix = nullptr;
}

}  // namespace

void CutPagePictures(CMuInterface& reader, nsCapture::CPageCapture& capture, CTextPage& page, int pageNum,
                     const SPassSettings& s) {
    fz_context* ctx = capture.context();
    nsCapture::CaptureState& state = capture.state();
    const float dpi = state.render_dpi;
    const SDestinationType& row = DestinationTypeOf(s.type);
    const bool iWorkNaming = row.iWorkPictureNames;

    if (DividesImages(s.type)) {
        if (!state.lstTableLines().empty() && TableRuleOverImage(state, page)) {
            state.drawTableLine = 0;
            state.SortTableLines();  // the replay looks rules up in ascending order
            fz_pixmap* withoutRules = capture.Rerender();
            // Switched back on before the replay with text further down, so that table pictures
            // cut from that render still show their rules.
            state.drawTableLine = 1;
            nsCapture::DivideImages(reader, ctx, withoutRules != nullptr ? withoutRules : capture.pixmap(), page,
                                    iWorkNaming, dpi);
            DropPixmap(ctx, withoutRules);
        } else if (capture.pixmap() != nullptr) {
            nsCapture::DivideImages(reader, ctx, capture.pixmap(), page, iWorkNaming, dpi);
        } else {
            // Not painted: the page holds no picture to cut (see CMuInterface::PaintsPage); this
            // still clears the previous page's crops.
            nsCapture::DivideImages(reader, CImage{}, page, iWorkNaming, dpi);
        }

        const bool epubTables = row.book && s.tableToImage && !page.m_vecTables.empty();
        const bool epubCover = row.book && pageNum == 1;
        if (!page.m_vecAreas.empty() || epubTables || epubCover) {
            state.drawText = 1;
            fz_pixmap* withText = capture.Rerender();
            // A failed replay only skips these cuts; the pictures already divided above are
            // unaffected.
            if (withText != nullptr) {
                if (!page.m_vecAreas.empty())
                    nsCapture::DivideImagesWithText(reader, ctx, withText, page, iWorkNaming, dpi);
                if (epubTables) nsCapture::DivideImagesWithTable(reader, ctx, withText, page, dpi);
                if (epubCover) nsCapture::SetCoverImage(reader, ctx, withText, page);
            }
            DropPixmap(ctx, withText);
        }
    }

    // Outside the block above because a type may want a cover without cutting pictures, as type 3
    // does on page 1.
    if (MakesCover(s.type, pageNum)) nsCapture::GetCoverImage(reader, pageNum);
}

}  // namespace nsPipeline
