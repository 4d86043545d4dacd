/*
 * Decides whether a graphic is worth drawing and spells its segments as bezier path text.
 * ShapePoint moves a point to the graphic's own origin, and the Lone and Path functions wrap such
 * points in path commands. JoinedSegmentsPath strings the Path pieces together, taking a start
 * point only from the first segment, so the segments have to follow on from one another.
 */
#include "Writers/IWork/ShapePath.h"

#include <cmath>

#include "Common/BaseData/Graphics.h"
#include "Writers/IWork/IWorkXml.h"

namespace nsIWork {

namespace {

std::wstring CurvePoints(const nsPDFData::CLineObject& s, const nsPDFData::CGraphicsLine& g)
{
    return ShapePoint(s.m_ptControl1, g) + L" " + ShapePoint(s.m_ptControl2, g) + L" " + ShapePoint(s.m_ptEnd, g) +
           L" ";
}

}  // namespace

bool IsVisibleGraphic(const nsPDFData::CGraphicsLine& graphic)
{
    // A near-white or transparent fill does not settle the matter: the graphic can still show
    // through a stroke.
    if (graphic.m_bFilled) {
        const nsPDFData::CColor& f = graphic.m_fillColor;
        const bool nearWhite = f.r >= 250.0 && f.g >= 250.0 && f.b > 250.0;
        if (!nearWhite && f.a != 0.0) return true;
    }
    for (const nsPDFData::CLineObject* s : graphic.m_vecSegments)
        if (s != nullptr && s->m_strokeColor.a != 0.0) return true;
    return false;
}

std::wstring ShapePoint(const nsPDFData::CPoint& p, const nsPDFData::CGraphicsLine& graphic)
{
    // With bounds at (100, 200), the point (110, 230) becomes "10 30".
    const float x = p.x - graphic.m_bounds.pos.x;
    const float y = p.y - graphic.m_bounds.pos.y;
    return FormatFloat(x) + L" " + FormatFloat(y);
}

std::wstring LonePathLine(const nsPDFData::CLineObject& s, const nsPDFData::CGraphicsLine& g)
{
    return L"M " + ShapePoint(s.m_ptStart, g) + L" L " + ShapePoint(s.m_ptEnd, g);
}

std::wstring LonePathCurve(const nsPDFData::CLineObject& s, const nsPDFData::CGraphicsLine& g)
{
    return L"M " + ShapePoint(s.m_ptStart, g) + L" C " + CurvePoints(s, g);
}

std::wstring PathMoveTo(const nsPDFData::CLineObject& s, const nsPDFData::CGraphicsLine& g)
{
    return L"M " + ShapePoint(s.m_ptStart, g);
}

std::wstring PathLineTo(const nsPDFData::CLineObject& s, const nsPDFData::CGraphicsLine& g)
{
    return L" L " + ShapePoint(s.m_ptEnd, g) + L" ";
}

std::wstring PathCurveTo(const nsPDFData::CLineObject& s, const nsPDFData::CGraphicsLine& g)
{
    return L"C " + CurvePoints(s, g);
}

std::wstring PathClose(const nsPDFData::CLineObject& s, const nsPDFData::CGraphicsLine& g)
{
    return L"Z M " + ShapePoint(s.m_ptStart, g);
}

bool HasOnlyStraightSegments(const std::vector<nsPDFData::CLineObject*>& segments)
{
    // Without this an empty list would pass as all straight.
    if (segments.empty()) return false;
    for (const nsPDFData::CLineObject* s : segments)
        if (s->m_bCurve) return false;
    return true;
}

bool EndsWhereItStarts(const std::vector<nsPDFData::CLineObject*>& segments)
{
    // A lone segment is not a closed path, even if its two ends meet.
    if (segments.size() < 2) return false;
    // Capture turns a path's close into a segment back to its start, so an explicitly closed path
    // and one drawn back to its first point both end exactly there; the tolerance only absorbs
    // rounding of the transform.
    constexpr float kSamePoint = 0.01f;
    const nsPDFData::CPoint& first = segments.front()->m_ptStart;
    const nsPDFData::CPoint& last = segments.back()->m_ptEnd;
    // Each axis is compared by itself: a gap of 0.008 in both x and y still counts as closed.
    return std::fabs(first.x - last.x) <= kSamePoint && std::fabs(first.y - last.y) <= kSamePoint;
}

std::wstring JoinedSegmentsPath(const nsPDFData::CGraphicsLine& graphic)
{
    const std::vector<nsPDFData::CLineObject*>& segs = graphic.m_vecSegments;
    if (segs.empty()) return std::wstring();
    std::wstring path = PathMoveTo(*segs.front(), graphic);
    for (const nsPDFData::CLineObject* s : segs)
        path += s->m_bCurve ? PathCurveTo(*s, graphic) : PathLineTo(*s, graphic);
    // An open polyline (a chart's line, an axis, a bracket) must not gain a closing segment; a fill
    // closes its path, as the source's fill did.
    const bool closed = graphic.m_bFilled || EndsWhereItStarts(segs);
    // With bounds at the origin, a triangle (0,0), (10,0), (0,10) drawn back to its start ends in
    // "L 0 0 Z M 0 10": the move after the Z goes to the start of the last segment. A path with a
    // curve in it gets no Z, even when filled.
    if (HasOnlyStraightSegments(segs) && closed) path += PathClose(*segs.back(), graphic);
    return path;
}

std::wstring TextBoxFramePath(float width, float height)
{
    const CXmlBuilder x;
    const std::wstring w = x.ConvertValueToWStrByWStream(width);
    const std::wstring h = x.ConvertValueToWStrByWStream(height);
    // A box 100 by 50 runs along its bottom edge first: (0,50), (100,50), (100,0), (0,0).
    return L"M 0 " + h + L" L " + w + L" " + h + L" L " + w + L" 0" + L" L 0 0 Z M 0 " + h;
}

}  // namespace nsIWork
