/*
 * Builds a freeform shape as one string, in the element order the format expects: position,
 * guides, connection sites, path, fill, outline, style and an empty text body. Null segments are
 * filtered out first, and everything after that works on the filtered list. The segments are
 * treated as one chain: the path moves once, to the first start point, and then uses only end and
 * control points. Coordinates are relative to the graphic's bounds, and the path's own width and
 * height repeat the shape's extent, so the path is not rescaled.
 */
#include "PptxLib/GraphWriter.h"

#include <cmath>
#include <vector>

#include "Common/BaseData/Graphics.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "PptxLib/PptxUnits.h"

namespace PptxWriter {
namespace {

using nsPDFData::CLineObject;
using nsPDFData::CPoint;

// This is 1584 points at 12700 EMU each, the widest line DrawingML accepts. It matches the 1584
// limit tested in writeGraph.
constexpr int64_t kMaxLineWidth = 20116800;

bool SamePoint(const CPoint& a, const CPoint& b) { return IsFloatEqual(a.x, b.x) && IsFloatEqual(a.y, b.y); }

// A straight segment is recognised by both control points lying on its start point. The end point
// plays no part in the test.
bool IsStraight(const CLineObject& s) { return SamePoint(s.m_ptControl1, s.m_ptStart) && SamePoint(s.m_ptControl2, s.m_ptStart); }

// Brings a colour component into 0 to 255 and drops the fraction, so 127.9 gives 127. The finite
// test has to come first: NaN passes both range tests, and converting it to int is undefined.
// Infinity therefore gives 0, not 255.
int Component(double v)
{
    if (!std::isfinite(v)) return 0;
    if (v > 255.0) return 255;
    if (v < 0.0) return 0;
    return static_cast<int>(v);
}

std::wstring Colour(const nsPDFData::CColor& c) { return ConvertColorToWstring(Component(c.r), Component(c.g), Component(c.b)); }

// Rescales 0 to 255 into thousandths of a percent, where 100000 is opaque. For example, 128 gives
// 50196. Values that are not finite become 0, fully transparent.
std::wstring Alpha(double a)
{
    const double v = a / 255.0 * 100000.0;
    if (!std::isfinite(v) || v <= 0.0) return L"0";
    return DecimalText(v >= 100000.0 ? 100000 : static_cast<int64_t>(v));
}

// Subtracts the bounds' origin, since path points are measured from the shape's own corner and not
// from the slide's.
std::wstring Point(int depth, const CPoint& p, const nsPDFData::CLayout& b)
{
    return Indent(depth) + L"<a:pt x=\"" + POUNDS_TO_UNIT(p.x - b.pos.x) + L"\" y=\"" + POUNDS_TO_UNIT(p.y - b.pos.y) +
           L"\" />";
}

// For any other code the result is null, and writeGraph then leaves out the preset dash element.
const wchar_t* DashName(int code)
{
    switch (code) {
        case 1: return L"lgDash";
        case 2: return L"dash";
        case 3: return L"lgDashDot";
        case 4: return L"dashDot";
        default: return nullptr;
    }
}

std::wstring StyleRef(const wchar_t* name, const wchar_t* idx, const wchar_t* colour)
{
    std::wstring s = Indent(5) + L"<a:" + name + L" idx=\"" + idx + L"\">";
    s += Indent(6) + L"<a:schemeClr val=\"" + colour + L"\"/>";
    s += Indent(5) + L"</a:" + name + L">";
    return s;
}

}  // namespace

std::wstring CGraphWriter::writeGraph(const nsPDFData::CGraphicsLine& graph, int64_t shapeId)
{
    // Dropping null entries here lets the closing test, the loops and segs[0] use pointers without
    // checks. A graphic holding only nulls ends as an empty string.
    std::vector<const CLineObject*> segs;
    segs.reserve(graph.m_vecSegments.size());
    for (const CLineObject* s : graph.m_vecSegments)
        if (s != nullptr) segs.push_back(s);
    if (segs.empty()) return std::wstring();

    const nsPDFData::CLayout& b = graph.m_bounds;
    const size_t n = segs.size();
    // Two segments that return to their start still count as open, so they get neither a close
    // element nor a fill.
    const bool closed = n >= 3 && SamePoint(segs.front()->m_ptStart, segs.back()->m_ptEnd);
    // An extent may not be negative, so a negative size becomes 0.
    const std::wstring width = DecimalText(ClampTo(EmuOf(b.siz.sx), 0, INT32_MAX));
    const std::wstring height = DecimalText(ClampTo(EmuOf(b.siz.sy), 0, INT32_MAX));
    const std::wstring id = DecimalText(shapeId);

    std::wstring s;
    s.reserve(2048 + n * 400);
    s += Indent(3) + L"<p:sp>";
    s += Indent(4) + L"<p:nvSpPr>";
    s += Indent(5) + L"<p:cNvPr id=\"" + id + L"\" name=\"Freeform " + id + L"\"> " + Indent(4) + L"</p:cNvPr>";
    s += Indent(5) + L" <p:cNvSpPr />";
    s += Indent(5) + L"<p:nvPr />";
    s += Indent(4) + L"</p:nvSpPr>";
    s += Indent(4) + L"<p:spPr>";
    s += Indent(5) + L"<a:xfrm>";
    s += Indent(6) + L"<a:off x=\"" + POUNDS_TO_UNIT(b.pos.x) + L"\" y=\"" + POUNDS_TO_UNIT(b.pos.y) + L"\" />";
    s += Indent(6) + L"<a:ext cx=\"" + width + L"\" cy=\"" + height + L"\" />";
    s += Indent(5) + L"</a:xfrm>";
    s += Indent(5) + L"<a:custGeom>";
    s += Indent(6) + L"<a:avLst />";
    s += Indent(6) + L"<a:gdLst>";
    // A chain of n segments has n + 1 points: index 0 is the first start, and index k is the end
    // of segment k - 1. Three segments give sites 0 to 3, and in a closed figure site 3 repeats
    // site 0.
    for (size_t k = 0; k <= n; ++k) {
        const CPoint& p = k == 0 ? segs[0]->m_ptStart : segs[k - 1]->m_ptEnd;
        const std::wstring kt = DecimalText(static_cast<int64_t>(k));
        // The formula means value * w / width, so a site keeps its relative place when the shape
        // is resized. With value 50 and width 200 it stays at a quarter of the current width.
        s += Indent(7) + L"<a:gd name=\"connsiteX" + kt + L"\" fmla=\"*/ " + POUNDS_TO_UNIT(p.x - b.pos.x) + L" w " +
             width + L"\"/>";
        s += Indent(7) + L"<a:gd name=\"connsiteY" + kt + L"\" fmla=\"*/ " + POUNDS_TO_UNIT(p.y - b.pos.y) + L" h " +
             height + L"\"/>";
    }
    s += Indent(6) + L"</a:gdLst>";
    s += Indent(6) + L"<a:ahLst/>";
    s += Indent(6) + L"<a:cxnLst>";
    // Must cover the same range as the loop above, because each site refers to its guides by
    // number.
    for (size_t k = 0; k <= n; ++k) {
        const std::wstring kt = DecimalText(static_cast<int64_t>(k));
        s += Indent(7) + L"<a:cxn ang=\"0\">";
        s += Indent(8) + L"<a:pos x=\"connsiteX" + kt + L"\" y=\"connsiteY" + kt + L"\" />";
        s += Indent(7) + L"</a:cxn>";
    }
    s += Indent(6) + L"</a:cxnLst>";
    s += Indent(6) + L"<a:rect l=\"l\" t=\"t\" r=\"r\" b=\"b\"/>";
    s += Indent(7) + L"<a:pathLst>";
    s += Indent(7) + L"<a:path w=\"" + width + L"\" h=\"" + height + L"\">";
    s += Indent(8) + L"<a:moveTo>" + Point(9, segs[0]->m_ptStart, b) + Indent(8) + L"</a:moveTo>";
    // A segment's own start point is not written. It is taken to equal the previous end, and a gap
    // between the two would be drawn over.
    for (const CLineObject* seg : segs) {
        if (IsStraight(*seg)) {
            s += Indent(8) + L"<a:lnTo>" + Point(9, seg->m_ptEnd, b) + Indent(8) + L"</a:lnTo>";
        } else {
            s += Indent(8) + L"<a:cubicBezTo>" + Point(9, seg->m_ptControl1, b) + Point(9, seg->m_ptControl2, b) +
                 Point(9, seg->m_ptEnd, b) + Indent(8) + L"</a:cubicBezTo>";
        }
    }
    if (closed) s += Indent(8) + L"<a:close />";
    s += Indent(7) + L"</a:path>";
    s += Indent(6) + L"</a:pathLst>";
    s += Indent(5) + L"</a:custGeom>";
    if (closed) {
        s += Indent(5) + L"<a:solidFill>";
        s += Indent(6) + L" <a:srgbClr val=\"" + Colour(graph.m_fillColor) + L"\">";
        s += Indent(7) + L"<a:alpha val=\"" + Alpha(graph.m_fillColor.a) + L"\" />";
        s += Indent(6) + L"</a:srgbClr>";
        s += Indent(5) + L"</a:solidFill>";
    }
    const CLineObject& first = *segs[0];
    // An oversized width falls back to a thin line and is not cut to the maximum: 2000 becomes
    // 0.75, while 1584 is kept.
    const float lineWidth = first.m_fWidth > 1584.0f ? 0.75f : first.m_fWidth;
    s += Indent(5) + L"<a:ln w=\"" + DecimalText(ClampTo(EmuOf(lineWidth), 0, kMaxLineWidth)) + L"\">";
    s += Indent(6) + L"<a:solidFill>";
    s += Indent(7) + L"<a:srgbClr val=\"" + Colour(first.m_strokeColor) + L"\">";
    s += Indent(8) + L"<a:alpha val=\"" + Alpha(first.m_strokeColor.a) + L"\" />";
    s += Indent(7) + L"</a:srgbClr>";
    s += Indent(6) + L"</a:solidFill>";
    if (const wchar_t* dash = DashName(first.m_iDashStyle)) s += Indent(6) + L"<a:prstDash val=\"" + dash + L"\" />";
    // The empty effect list overrides the effect reference in the style below, so the theme adds
    // no shadow or similar effect.
    s += Indent(5) + L"</a:ln><a:effectLst/>";
    s += Indent(4) + L"</p:spPr>";
    s += Indent(4) + L"<p:style>";
    s += StyleRef(L"lnRef", L"2", L"accent1");
    // Index 0 means no theme fill. An open figure, which has no solidFill of its own, therefore
    // stays unfilled.
    s += StyleRef(L"fillRef", L"0", L"accent1");
    s += StyleRef(L"effectRef", L"1", L"accent1");
    s += StyleRef(L"fontRef", L"minor", L"tx1");
    s += Indent(4) + L"</p:style>";
    s += Indent(4) + L"<p:txBody>";
    s += Indent(5) + L"<a:bodyPr rtlCol=\"0\" anchor=\"ctr\"/>";
    s += Indent(5) + L"<a:lstStyle/>";
    // A text body needs at least one paragraph, even when the shape has no text.
    s += Indent(5) + L"<a:p>";
    s += Indent(6) + L"<a:pPr algn=\"ctr\"/>";
    s += Indent(6) + L"<a:endParaRPr lang=\"en-US\"/>";
    s += Indent(5) + L"</a:p>";
    s += Indent(4) + L"</p:txBody>";
    s += Indent(3) + L"</p:sp>";
    return s;
}

}  // namespace PptxWriter
