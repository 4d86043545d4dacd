/*
 * Writes vector graphics and picture frames as RTF shapes placed relative to the page and below
 * the text. Closed or filled graphics become one shape built from all their segments, while open
 * unfilled ones are split into straight lines and runs of adjoining curves. Curves are turned into
 * short straight steps, and points are taken relative to the graphic's bounds, whose size is also
 * the shape's coordinate space. Each shape draws a fresh id from one shared generator, so the
 * order of calls decides which id it gets.
 */
#include "RtfLib/RTFGraphics.h"

#include <cmath>

#include "Common/BaseData/Graphics.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "Writers/Random/PseudoRandom.h"

namespace {
std::string Num(long v) { return std::to_string(v); }

// The limits keep the conversion inside a 32-bit long; infinities and values that are not numbers
// give 0.
long TruncFloat(float v)
{
    if (!std::isfinite(v)) return 0;
    if (v > 2e9f) return 2000000000L;
    if (v < -2e9f) return -2000000000L;
    return static_cast<long>(v);
}
}  // namespace

int RTFGraphics::T(float points) const { return POUNDS_TO_T(points); }

int RTFGraphics::NextId() { return static_cast<int>(m_ids.Next(65535)); }

std::string RTFGraphics::GetPageGraphicsElements(const std::vector<nsPDFData::CGraphicsLine*>& graphics)
{
    std::string out;
    for (size_t p = 0; p < graphics.size(); ++p) {
        const nsPDFData::CGraphicsLine* g = graphics[p];
        // A null entry writes nothing but still uses up its index, which open lines pass on as
        // their stacking position.
        if (g == nullptr) continue;
        const bool closed = IsGraphicalLinesConnect(g->m_vecSegments);
        if (closed || g->m_bFilled)
            out += GetGraphicalStr(*g, closed);
        else
            out += GetCLineObject(*g, static_cast<int>(p));
    }
    return out;
}

// The end of the last segment may meet the start of any earlier segment, not just the first. A
// triangle drawn (0,0) to (10,0) to (10,10) and back to (0,0) is closed because its end equals the
// first start.
bool RTFGraphics::IsGraphicalLinesConnect(const std::vector<nsPDFData::CLineObject*>& segments)
{
    if (segments.size() < 3) return false;
    const nsPDFData::CPoint end = segments.back()->m_ptEnd;
    for (size_t i = 0; i + 1 < segments.size(); ++i)
        if (segments[i]->m_ptStart == end) return true;
    return false;
}

// Appends 19 points of the cubic curve, at t = 0.05 to 0.95, and leaves out both ends. The control
// points are read for straight segments too, so they must be set there as well.
void RTFGraphics::GetCurveLinePoints(const nsPDFData::CGraphicsLine& graphic, const nsPDFData::CLineObject& s,
                                     std::vector<nsPDFData::CPoint>& points)
{
    for (int i = 1; i <= 19; ++i) {
        const float t = static_cast<float>(i) * 0.05f;
        const float u = 1.0f - t;
        const double tu = static_cast<double>(t), uu = static_cast<double>(u);
        // At t = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125, so the values 0, 0, 10, 10
        // give 5.
        auto at = [&](float p0, float c1, float c2, float p3) {
            return static_cast<float>(p0 * uu * uu * uu + 3.0 * tu * uu * uu * c1 + 3.0 * tu * tu * uu * c2 +
                                      p3 * tu * tu * tu);
        };
        const float x = at(s.m_ptStart.x, s.m_ptControl1.x, s.m_ptControl2.x, s.m_ptEnd.x);
        const float y = at(s.m_ptStart.y, s.m_ptControl1.y, s.m_ptControl2.y, s.m_ptEnd.y);
        points.emplace_back(x - graphic.m_bounds.pos.x, y - graphic.m_bounds.pos.y);
    }
}

// Red is the lowest byte, then green, then blue: red 255, green 128, blue 0 gives 128 * 256 + 255
// = 33023. Components are expected in 0 to 255; the largest result, 16777215, still fits a float
// exactly.
long RTFGraphics::ColorValue(const nsPDFData::CColor& color)
{
    const float r = static_cast<float>(color.r), g = static_cast<float>(color.g), b = static_cast<float>(color.b);
    return TruncFloat(static_cast<float>(TruncFloat(g * 256.0f) + TruncFloat(b * 256.0f * 256.0f)) + r);
}

std::string RTFGraphics::CreateGraphicsTitileStr(float left, float top, float right, float bottom, int id, int z) const
{
    // The line breaks only divide the text, since RTF readers ignore them, so they do not count as
    // characters inside the shape instruction.
    return "\\shpleft" + Num(T(left)) + "\\shptop" + Num(T(top)) + "\\shpright" + Num(T(right)) + "\\shpbottom" +
           Num(T(bottom)) + "\n\\shpfhdr0\\shpwr3\\shpwrk0\\shpfblwtxt1\\shplid" + Num(id) + "\\shpz" + Num(z) +
           "\n\\shpbxpage\\shpbypage";
}

std::string RTFGraphics::CreateGraphicsElementsStr(const std::string& name, const std::string& value)
{
    return "\n{\\sp{\\sn " + name + "}{\\sv " + value + "}}";
}

std::string RTFGraphics::GetLineCommonElementsStr(float width, float height, float lineWidth, int dash,
                                                  long fillColor, long lineColor, bool stroked) const
{
    std::string out;
    // The coordinate space gets the shape's own size in twips, so vertices converted by the same T
    // need no further scaling.
    out += CreateGraphicsElementsStr("geoRight", Num(T(width)));
    out += CreateGraphicsElementsStr("geoBottom", Num(T(height)));
    // Line width is in EMU, 12700 to the point: 0.75 points gives 9525.
    out += CreateGraphicsElementsStr("lineWidth", Num(TruncFloat(lineWidth * 12700.0f)));
    out += CreateGraphicsElementsStr("lineDashing", Num(dash));
    out += CreateGraphicsElementsStr("shapetype", "0");
    out += CreateGraphicsElementsStr("rotation", "0");
    out += CreateGraphicsElementsStr("shapePath", "4");
    out += CreateGraphicsElementsStr("fFillOK", "1");
    // Only -1 means no fill; 0 is black and does fill.
    if (fillColor == -1) {
        out += CreateGraphicsElementsStr("fFilled", "0");
    } else {
        out += CreateGraphicsElementsStr("fFilled", "1");
        out += CreateGraphicsElementsStr("fillColor", Num(fillColor));
    }
    out += CreateGraphicsElementsStr("fLine", stroked ? "1" : "0");
    out += CreateGraphicsElementsStr("lineType", "0");
    out += CreateGraphicsElementsStr("lineColor", Num(stroked ? lineColor : 0));
    out += CreateGraphicsElementsStr("fArrowheadsOK", "1");
    out += CreateGraphicsElementsStr("fBehindDocument", "1");
    return out;
}

// The second number must equal the count of entries after it. Two points of an open path give 2 *
// 2 + 1 = 5: 16384, 45824, 1, 45824, 32768. A closed path has one more. count must be at least 1,
// and the same number of points must go to GetVerticiesInfoStr.
std::string RTFGraphics::GetSegmentInfoStr(int count, bool closed)
{
    std::string out = "\n{\\sp{\\sn pSegmentInfo}{\\sv 2;" + Num(2L * count + 1 + (closed ? 1 : 0)) + ";16384;";
    for (int i = 0; i + 1 < count; ++i) out += "45824;1;";
    out += closed ? "45824;24577;32768}}" : "45824;32768}}";
    return out;
}

std::string RTFGraphics::GetVerticiesInfoStr(const std::vector<nsPDFData::CPoint>& points) const
{
    std::string list = "8;" + Num(static_cast<long>(points.size())) + ";";
    for (const nsPDFData::CPoint& p : points) list += "(" + Num(T(p.x)) + "," + Num(T(p.y)) + ");";
    return CreateGraphicsElementsStr("pVerticies", list);
}

// Fill comes from the whole graphic, but line width, dash, colour and stroke come from the one
// segment passed as style. The geometry text must have balanced braces, because only the two
// groups opened here are closed at the end.
std::string RTFGraphics::Shape(const nsPDFData::CGraphicsLine& g, const nsPDFData::CLineObject& style, int z,
                               const std::string& geometry)
{
    const nsPDFData::CLayout& b = g.m_bounds;
    const long fill = g.m_bFilled ? ColorValue(g.m_fillColor) : -1;
    // No literal character may stand inside the shape instruction: a reader that meets one there
    // drops the properties after it, the below-text one among them, and paints the shape over the text.
    std::string out = "\n{\\shp{\\*\\shpinst";
    out += CreateGraphicsTitileStr(b.pos.x, b.pos.y, b.pos.x + b.siz.sx, b.pos.y + b.siz.sy, NextId(), z);
    out += GetLineCommonElementsStr(b.siz.sx, b.siz.sy, style.m_fWidth, style.m_iDashStyle, fill,
                                    ColorValue(style.m_strokeColor), style.m_bStroked);
    out += geometry;
    out += "}}";
    return out;
}

std::string RTFGraphics::GetGraphicalStr(const nsPDFData::CGraphicsLine& g, bool closed)
{
    // This happens only for a filled graphic without segments, and it keeps back() below from
    // being called on an empty list.
    if (g.m_vecSegments.empty()) return "\n{\\shp }";
    std::vector<nsPDFData::CPoint> points;
    points.reserve(g.m_vecSegments.size() * 19);
    // Straight segments are sampled like curves, so four segments give 76 points. The segment
    // pointers are followed without a null check.
    for (const nsPDFData::CLineObject* s : g.m_vecSegments) GetCurveLinePoints(g, *s, points);
    const int z = static_cast<int>(g.m_vecSegments.size()) - 1;
    return Shape(g, *g.m_vecSegments.back(), z,
                 GetSegmentInfoStr(static_cast<int>(points.size()), closed) + GetVerticiesInfoStr(points));
}

std::string RTFGraphics::GetCLineObject(const nsPDFData::CGraphicsLine& g, int position)
{
    std::string out;
    std::vector<nsPDFData::CPoint> run;
    const auto& segs = g.m_vecSegments;
    for (size_t i = 0; i < segs.size(); ++i) {
        const nsPDFData::CLineObject& s = *segs[i];
        if (s.m_bCurve) GetCurveLinePoints(g, s, run);
        const bool last = i + 1 == segs.size();
        // Curve points are held back while the next segment is also a curve. For curve, curve,
        // line, the first pass only collects, the second writes one shape of 38 points, and the
        // third writes the line with its 2 end points.
        if (!(last || !s.m_bCurve || !segs[i + 1]->m_bCurve)) continue;
        if (s.m_bCurve) {
            // A run of several curves takes its line style from the last of them. Clearing the
            // points afterwards keeps them out of the next run.
            out += Shape(g, s, position, GetSegmentInfoStr(static_cast<int>(run.size()), false) + GetVerticiesInfoStr(run));
            run.clear();
        } else {
            const std::vector<nsPDFData::CPoint> two = {
                {s.m_ptStart.x - g.m_bounds.pos.x, s.m_ptStart.y - g.m_bounds.pos.y},
                {s.m_ptEnd.x - g.m_bounds.pos.x, s.m_ptEnd.y - g.m_bounds.pos.y}};
            out += Shape(g, s, position, GetVerticiesInfoStr(two) + GetSegmentInfoStr(2, false));
        }
    }
    return out;
}

std::string RTFGraphics::GetImageFrameStr(float left, float top, float right, float bottom, const std::string& content,
                                          bool rotated, int rotation, int z)
{
    std::string out = "\n{\\shp{\\*\\shpinst";
    // The frame is 3 points wider and 6 points taller than the picture area, while the height
    // passed on below stays that of the area itself.
    out += CreateGraphicsTitileStr(left, top, right + 3.0f, bottom + 6.0f, NextId(), z);
    out += CreateImageFrameStr(bottom - top, rotated, rotation);
    out += content;
    // Three groups end here: the two opened above and the text group that CreateImageFrameStr
    // leaves open for the content.
    out += "}}}\n";
    return out;
}

std::string RTFGraphics::CreateImageFrameStr(float height, bool rotated, int rotation)
{
    std::string out;
    out += CreateGraphicsElementsStr("shapeType", "1");
    out += CreateGraphicsElementsStr("lTxid", Num(NextId()));
    out += CreateGraphicsElementsStr("fFilled", "0");
    out += CreateGraphicsElementsStr("fLine", "0");
    out += CreateGraphicsElementsStr("dxTextLeft", "0");
    out += CreateGraphicsElementsStr("dyTextTop", "0");
    out += CreateGraphicsElementsStr("dxTextRight", "0");
    out += CreateGraphicsElementsStr("dyTextBottom", "0");
    out += CreateGraphicsElementsStr("fBehindDocument", "1");
    // An angle of 90 gives text flow 2 and 270 gives 3. Zero, or an angle outside 1 to 360, writes
    // no text flow even when rotated is set.
    if (rotated) {
        if (rotation >= 1 && rotation <= 180)
            out += CreateGraphicsElementsStr("txflTextFlow", "2");
        else if (rotation >= 181 && rotation <= 360)
            out += CreateGraphicsElementsStr("txflTextFlow", "3");
    }
    // The line spacing is set to the frame height, so one line makes room for the whole picture.
    // The final space ends the last control word before the content is added.
    out += "\n{\\shptxt\\pard\\plain\\ql\\li0\\ri0\\widctlpar\\slmult0\\sl" + Num(T(height)) +
           "\\pvpara\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0\\itap0 ";
    return out;
}
