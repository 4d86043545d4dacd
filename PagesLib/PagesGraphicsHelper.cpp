#include "PagesLib/PagesGraphicsHelper.h"

#include "Common/BaseData/Graphics.h"
#include "Writers/IWork/IWorkXml.h"

namespace nsPagesWriter {

namespace {

// One coordinate pair relative to the graphic's origin, "x y".
std::wstring Point(const nsPDFData::CPoint& p, const nsPDFData::CGraphicsLine* graphic)
{
    const float x = p.x - graphic->m_bounds.pos.x;
    const float y = p.y - graphic->m_bounds.pos.y;
    return nsIWork::FormatFloat(x) + L" " + nsIWork::FormatFloat(y);
}

// The three points of a cubic, each coordinate followed by one blank.
std::wstring CurvePoints(const nsPDFData::CLineObject* s, const nsPDFData::CGraphicsLine* g)
{
    return Point(s->m_ptControl1, g) + L" " + Point(s->m_ptControl2, g) + L" " + Point(s->m_ptEnd, g) + L" ";
}

}  // namespace

bool CPagesGraphicsHelper::IsShouldCreateGraphicObj(const nsPDFData::CGraphicsLine* graphic) const
{
    if (graphic->m_bFilled) {
        const nsPDFData::CColor& f = graphic->m_fillColor;
        const bool nearWhite = f.r >= 250 && f.g >= 250 && f.b > 250;
        if (!nearWhite && f.a != 0) return true;
    }
    for (const nsPDFData::CLineObject* s : graphic->m_vecSegments)
        if (s->m_strokeColor.a != 0) return true;
    return false;
}

std::wstring CPagesGraphicsHelper::GetGraphicsPath(const nsPDFData::CGraphicsLine* graphic) const
{
    const std::vector<nsPDFData::CLineObject*>& segs = graphic->m_vecSegments;
    if (segs.empty()) return std::wstring();
    if (segs.size() == 1)
        return segs[0]->m_bCurve ? GetCurveLinePath(segs[0], graphic) : GetStraightLinePath(segs[0], graphic);
    std::wstring path = GetGraphicsStartPathMFlag(segs.front(), graphic);
    for (const nsPDFData::CLineObject* s : segs)
        path += s->m_bCurve ? GetOneCurveLinePath(s, graphic) : GetOneStraightLinePath(s, graphic);
    if (IsGraphicsAllLineIsNoCurve(segs)) path += GetGraphicsEndPathZMFlag(true, segs.back(), graphic);
    return path;
}

std::wstring CPagesGraphicsHelper::GetStraightLinePath(const nsPDFData::CLineObject* s,
                                                       const nsPDFData::CGraphicsLine* g) const
{
    return L"M " + Point(s->m_ptStart, g) + L" L " + Point(s->m_ptEnd, g);
}

std::wstring CPagesGraphicsHelper::GetCurveLinePath(const nsPDFData::CLineObject* s,
                                                    const nsPDFData::CGraphicsLine* g) const
{
    return L"M " + Point(s->m_ptStart, g) + L" C " + CurvePoints(s, g);
}

std::wstring CPagesGraphicsHelper::GetGraphicsStartPathMFlag(const nsPDFData::CLineObject* s,
                                                             const nsPDFData::CGraphicsLine* g) const
{
    return L"M " + Point(s->m_ptStart, g);
}

std::wstring CPagesGraphicsHelper::GetOneStraightLinePath(const nsPDFData::CLineObject* s,
                                                          const nsPDFData::CGraphicsLine* g) const
{
    return L" L " + Point(s->m_ptEnd, g) + L" ";
}

std::wstring CPagesGraphicsHelper::GetOneCurveLinePath(const nsPDFData::CLineObject* s,
                                                       const nsPDFData::CGraphicsLine* g) const
{
    return L"C " + CurvePoints(s, g);
}

std::wstring CPagesGraphicsHelper::GetGraphicsEndPathZMFlag(bool, const nsPDFData::CLineObject* s,
                                                            const nsPDFData::CGraphicsLine* g) const
{
    return L"Z M " + Point(s->m_ptStart, g);
}

bool CPagesGraphicsHelper::IsGraphicsAllLineIsNoCurve(const std::vector<nsPDFData::CLineObject*>& segments) const
{
    if (segments.empty()) return false;
    for (const nsPDFData::CLineObject* s : segments)
        if (s->m_bCurve) return false;
    return true;
}

}  // namespace nsPagesWriter
