/*
 * Converts captured drawing records into graphics of the page model. Each record passes through
 * two gates: first its segments are built and filtered against the user image areas, then the
 * finished graphic is tested against the page rectangle and, if simple, clamped onto it. What
 * passes both is handed to the page as a raw pointer. The page's rectangle and areas must
 * therefore be set beforehand. Records are used up on the way: a thick rule even rewrites its own
 * record's fill before the fill is read.
 */
#include "PdfCapture/Model/GraphicsToModel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "Common/BaseData/Graphics.h"
#include "Common/BaseData/TextTree.h"
#include "PdfCapture/Capture/DrawCapture.h"
#include "PdfCapture/Capture/RectTests.h"

namespace nsCapture {

using nsPDFData::CColor;
using nsPDFData::CGraphicsLine;
using nsPDFData::CGrid;
using nsPDFData::CLayout;
using nsPDFData::CLineObject;
using nsPDFData::CPoint;

namespace {

// A segment wider than this is painted as a filled rectangle rather than kept as a rule.
constexpr float kThickStroke = 6.0f;
// End points closer than this on both axes make a dot.
constexpr float kDotSize = 0.1f;

// A captured colour component on 0..255; anything that is not a number counts as 0.
double ClampComponent(float v) {
    if (!(v > 0.0f)) {
        return 0.0;
    }
    return v > 255.0f ? 255.0 : static_cast<double>(v);
}

CPoint ToPoint(const fz_point_f& p) { return CPoint(p.x, p.y); }

// x0, y0, x1 - x0, y1 - y0; the differences in 64 bits so extreme boxes cannot overflow.
CLayout LayoutOfBox(const fz_box_i& box) {
    return CLayout(static_cast<float>(box.x0), static_cast<float>(box.y0),
                   static_cast<float>(static_cast<int64_t>(box.x1) - box.x0),
                   static_cast<float>(static_cast<int64_t>(box.y1) - box.y0));
}

// The curve and stroke markers count as set only when above zero. An unstroked segment keeps its
// colour but gets alpha 0, so the colour is still there for code that copies it.
std::unique_ptr<CLineObject> SegmentFromRecord(const fz_line& line) {
    auto segment = std::make_unique<CLineObject>(ToPoint(line.start), ToPoint(line.ctrl1), ToPoint(line.ctrl2),
                                                 ToPoint(line.end), line.curve > 0);
    segment->m_bStroked = line.stroked > 0;
    segment->m_strokeColor = CColor(ClampComponent(line.r), ClampComponent(line.g), ClampComponent(line.b),
                                    segment->m_bStroked ? 255.0 : 0.0);
    segment->m_fWidth = line.width;
    segment->m_iDashStyle = line.dash;
    segment->m_bounds = CLayout(line.bbox.x0, line.bbox.y0, line.bbox.x1 - line.bbox.x0, line.bbox.y1 - line.bbox.y0);
    return segment;
}

// One unstroked edge of a filled rectangle, width 1, both control points at its start.
CLineObject* RectangleEdge(const CPoint& from, const CPoint& to, const CLayout& bounds, const CColor& color,
                           int32_t dash) {
    // The caller takes ownership of the returned edge.
    auto* edge = new CLineObject(from, from, from, to, false);
    edge->m_strokeColor = color;
    edge->m_fWidth = 1.0f;
    edge->m_bStroked = false;
    edge->m_iDashStyle = dash;
    edge->m_bounds = bounds;
    return edge;
}

// One record into a graphic, or null when nothing of it stays.
std::unique_ptr<CGraphicsLine> GraphicFromRecord(fz_graphic& record, const std::vector<CGrid*>& areas) {
    auto graphic = std::make_unique<CGraphicsLine>();
    graphic->m_bClipped = record.clipped > 0;
    if (graphic->m_bClipped) {
        graphic->m_clipLayout = LayoutOfBox(record.area);
    }

    graphic->m_vecSegments.reserve(record.lines.size());
    // Needs at least one line in the record; fz_set_page_graphic skips records without any before
    // calling here.
    float widest = record.lines.front().width;
    for (const fz_line& line : record.lines) {
        // The width is taken before the filter, so a segment that is dropped below can still widen
        // the graphic's box.
        widest = std::max(widest, line.width);
        std::unique_ptr<CLineObject> segment = SegmentFromRecord(line);
        const CLayout& bounds = segment->m_bounds;
        // One positive side is enough: a horizontal rule with a box of 100 by 0 stays, while a box
        // of 0 by 0 goes.
        if ((bounds.siz.sx > 0.0f || bounds.siz.sy > 0.0f) && !ImageRectContainLine(areas, bounds)) {
            graphic->m_vecSegments.push_back(segment.release());
        }
    }
    if (graphic->m_vecSegments.empty()) {
        return nullptr;
    }

    // Counted after filtering, so a longer path of which one straight segment is left is also
    // treated as a single rule.
    if (graphic->m_vecSegments.size() == 1 && !graphic->m_vecSegments.front()->m_bCurve) {
        const CLineObject* only = graphic->m_vecSegments.front();
        if (std::fabs(only->m_ptEnd.x - only->m_ptStart.x) < kDotSize &&
            std::fabs(only->m_ptEnd.y - only->m_ptStart.y) < kDotSize) {
            return nullptr;
        }
        // The stroke colour becomes the record's fill here because m_bFilled and m_fillColor are
        // read from the record further down. The copy must come before
        // CreateFilledRectangleForSolidLine, which frees the segment that "only" points to.
        if (only->m_fWidth > kThickStroke) {
            record.filled = 1;
            record.r = static_cast<float>(only->m_strokeColor.r);
            record.g = static_cast<float>(only->m_strokeColor.g);
            record.b = static_cast<float>(only->m_strokeColor.b);
            CreateFilledRectangleForSolidLine(*graphic);
            // The new edges are 1 wide. Keeping the old width, say 10, would push the box out by 5
            // at the left and top instead of 0.5.
            widest = 1.0f;
        }
    }

    // The box grows by half the stroke at the left and top only; right and bottom stay at x1, y1.
    const double half = static_cast<double>(widest) / 2.0;
    // With x0 = 10, x1 = 110 and a widest stroke of 4, the box starts at 8 and is 102 wide, so it
    // still ends at 110.
    graphic->m_bounds = CLayout(static_cast<float>(record.bbox.x0 - half), static_cast<float>(record.bbox.y0 - half),
                                static_cast<float>(static_cast<double>(record.bbox.x1) - record.bbox.x0 + half),
                                static_cast<float>(static_cast<double>(record.bbox.y1) - record.bbox.y0 + half));

    graphic->m_bFilled = record.filled > 0;
    graphic->m_fillColor = CColor(ClampComponent(record.r), ClampComponent(record.g), ClampComponent(record.b),
                                  graphic->m_bFilled ? 255.0 : 0.0);
    graphic->m_iGraphicSeq = record.id;
    // SpanUnderImage compares this number with a span's to tell whether the graphic was painted
    // after the text.
    graphic->m_iCommandSeq = record.cmd_seq;
    graphic->m_bVisible = record.valid != 0;
    return graphic;
}

}  // namespace

bool ImageRectContainLine(const std::vector<CGrid*>& areas, const CLayout& rect) {
    // Null areas are passed over, and an empty list contains nothing.
    for (const CGrid* area : areas) {
        if (area != nullptr && ContainLargeRect(area->m_layout, rect)) {
            return true;
        }
    }
    return false;
}

void CreateFilledRectangleForSolidLine(CGraphicsLine& graphic) {
    if (graphic.m_vecSegments.size() != 1 || graphic.m_vecSegments.front() == nullptr ||
        graphic.m_vecSegments.front()->m_bCurve) {
        return;
    }
    // Takes the segment over before the list is cleared, so it stays readable for the rest of the
    // function and is freed at the end.
    std::unique_ptr<CLineObject> old(graphic.m_vecSegments.front());
    graphic.m_vecSegments.clear();

    const float half = old->m_fWidth / 2.0f;
    float left = std::min(old->m_ptStart.x, old->m_ptEnd.x);
    float right = std::max(old->m_ptStart.x, old->m_ptEnd.x);
    float top = std::min(old->m_ptStart.y, old->m_ptEnd.y);
    float bottom = std::max(old->m_ptStart.y, old->m_ptEnd.y);
    // The rule is widened across its longer direction. A rule from (10, 50) to (110, 50) of width
    // 8 becomes the rectangle from (10, 46) to (110, 54). When both extents are equal, it is
    // widened sideways.
    if (right - left > bottom - top) {
        top -= half;
        bottom += half;
    } else {
        left -= half;
        right += half;
    }

    CColor color = old->m_strokeColor;
    // Alpha 0 matches the edges being unstroked; the visible colour has to come from the graphic's
    // fill.
    color.a = 0.0;
    const int32_t dash = old->m_iDashStyle;
    const CPoint topLeft(left, top);
    const CPoint topRight(right, top);
    const CPoint bottomRight(right, bottom);
    const CPoint bottomLeft(left, bottom);
    graphic.m_vecSegments.reserve(4);
    // Each edge starts where the one before ended, so the four form a closed outline. Their bounds
    // are always given from the left or top end, also for the two edges that run backwards, so
    // that sizes stay positive.
    graphic.m_vecSegments.push_back(RectangleEdge(topLeft, topRight, CLayout(left, top, right - left, 1.0f), color, dash));
    graphic.m_vecSegments.push_back(
        RectangleEdge(topRight, bottomRight, CLayout(right, top, 1.0f, bottom - top), color, dash));
    graphic.m_vecSegments.push_back(
        RectangleEdge(bottomRight, bottomLeft, CLayout(left, bottom, right - left, 1.0f), color, dash));
    graphic.m_vecSegments.push_back(
        RectangleEdge(bottomLeft, topLeft, CLayout(left, top, 1.0f, bottom - top), color, dash));
}

bool ValidGrap(CGraphicsLine& graphic, const CLayout& pageRect) {
    const CLayout& b = graphic.m_bounds;
    // Both sides must be under 1 for a graphic to be dropped, so a thin rule of 100 by 0.5 stays.
    if (b.siz.sx < 1.0f && b.siz.sy < 1.0f) {
        return false;
    }
    // A shape covering the whole plane is a background, not a graphic.
    if (b.pos.x < -100.0f && b.pos.y < -100.0f && b.siz.sx > 10000.0f && b.siz.sy > 10000.0f) {
        return false;
    }
    const float pageRight = pageRect.pos.x + pageRect.siz.sx;
    const float pageBottom = pageRect.pos.y + pageRect.siz.sy;
    // Graphics already inside the page leave here unchanged; only those that stick out go on to
    // the clamping.
    if (b.pos.x >= 0.0f && b.pos.y >= 0.0f && b.pos.x + b.siz.sx <= pageRight && b.pos.y + b.siz.sy <= pageBottom) {
        return true;
    }

    // Only single rules and plain rectangles are pulled onto the page; other shapes keep their form.
    const std::size_t count = graphic.m_vecSegments.size();
    if (count != 1 && count != 4 && count != 5) {
        return true;
    }
    // All segments are checked before the first one is moved. A curve found halfway through the
    // clamping loop would otherwise leave the shape partly changed.
    for (const CLineObject* segment : graphic.m_vecSegments) {
        if (segment == nullptr || segment->m_bCurve) {
            return true;
        }
    }
    // fmin/fmax rather than std::clamp: defined for any page edge and map a NaN coordinate to 0.
    auto clampX = [pageRight](float v) { return std::fmin(std::fmax(v, 0.0f), pageRight); };
    auto clampY = [pageBottom](float v) { return std::fmin(std::fmax(v, 0.0f), pageBottom); };
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    bool first = true;
    for (CLineObject* segment : graphic.m_vecSegments) {
        segment->m_ptStart = CPoint(clampX(segment->m_ptStart.x), clampY(segment->m_ptStart.y));
        segment->m_ptEnd = CPoint(clampX(segment->m_ptEnd.x), clampY(segment->m_ptEnd.y));
        // The old control points could still lie off the page, so both are put on the clamped
        // start, as RectangleEdge does for straight edges.
        segment->m_ptControl1 = segment->m_ptStart;
        segment->m_ptControl2 = segment->m_ptStart;
        for (const CPoint& p : {segment->m_ptStart, segment->m_ptEnd}) {
            // The first point seeds the extremes. Starting from the zeros above would stretch
            // every box to the page's top left corner.
            if (first) {
                minX = maxX = p.x;
                minY = maxY = p.y;
                first = false;
            } else {
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
        }
    }
    // The new bounds span the clamped end points alone, without any stroke width. On a page 600
    // wide, a rule from x = -20 to 700 ends up at 0 with width 600.
    graphic.m_bounds = CLayout(minX, minY, maxX - minX, maxY - minY);
    return true;
}

void fz_set_page_graphic(std::vector<fz_graphic>& graphics, nsPDFData::CTextPage* page,
                         const std::vector<CGrid*>& areas) {
    if (page != nullptr) {
        // With room reserved for every record, the push_back below cannot reallocate and fail
        // after release() has given up ownership.
        page->m_vecGraphics.reserve(page->m_vecGraphics.size() + graphics.size());
        for (fz_graphic& record : graphics) {
            if (record.lines.empty()) {
                continue;
            }
            std::unique_ptr<CGraphicsLine> graphic = GraphicFromRecord(record, areas);
            // ValidGrap may move the graphic's points and bounds, so it has to run before the page
            // receives it. A rejected graphic is destroyed with its unique_ptr.
            if (graphic != nullptr && ValidGrap(*graphic, page->m_layout)) {
                page->m_vecGraphics.push_back(graphic.release());
            }
        }
    }
    // Outside the null test, so the records are used up even without a page.
    graphics.clear();
    graphics.shrink_to_fit();
}

void fz_set_page_graphic(CGraphicList& graphics, nsPDFData::CTextPage* page, const std::vector<CGrid*>& areas) {
    // The records move into a local vector, which the other overload then converts and empties.
    std::vector<fz_graphic> records = graphics.take();
    fz_set_page_graphic(records, page, areas);
}

void ConvertCapturedDrawing(CDrawCaptureLists& lists, nsPDFData::CTextPage* page, const std::vector<CGrid*>& areas,
                            bool convertImages) {
    fz_set_page_graphic(lists.graphics, page, areas);
    if (convertImages) {
        fz_set_page_image(lists.images, page, areas);
    } else {
        // Without conversion the image records still have to go, because callers rely on both
        // lists being empty afterwards.
        lists.images.clear();
        lists.images.shrink_to_fit();
    }
}

}  // namespace nsCapture
