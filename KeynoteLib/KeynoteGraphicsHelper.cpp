#include "KeynoteLib/KeynoteGraphicsHelper.h"

#include "Common/BaseData/Graphics.h"
#include "Writers/IWork/IWorkXml.h"

namespace nsKeynoteWriter {

namespace {

std::wstring X(float v, const nsPDFData::CGraphicsLine* g) { return nsIWork::FormatFloat(v - g->m_bounds.pos.x); }
std::wstring Y(float v, const nsPDFData::CGraphicsLine* g) { return nsIWork::FormatFloat(v - g->m_bounds.pos.y); }

std::wstring Point(const nsPDFData::CPoint& p, const nsPDFData::CGraphicsLine* g)
{
    return X(p.x, g) + L" " + Y(p.y, g);
}

}  // namespace

bool CKeynoteGraphicsHelper::IsShouldCreateGraphicObj(const nsPDFData::CGraphicsLine* graphic) const
{
    if (graphic->m_bFilled) {
        const nsPDFData::CColor& f = graphic->m_fillColor;
        const bool white = f.r >= 250.0 && f.g >= 250.0 && f.b > 250.0;
        if (!white && f.a != 0.0) return true;
    }
    for (const nsPDFData::CLineObject* seg : graphic->m_vecSegments)
        if (seg != nullptr && seg->m_strokeColor.a != 0.0) return true;
    return false;
}

std::wstring CKeynoteGraphicsHelper::GetGraphicsPath(const nsPDFData::CGraphicsLine* graphic) const
{
    const auto& segs = graphic->m_vecSegments;
    if (segs.empty()) return {};
    if (segs.size() == 1)
        return segs[0]->m_bCurve ? GetCurveLinePath(segs[0], graphic) : GetStraightLinePath(segs[0], graphic);
    std::wstring path = GetGraphicsStartPathMFlag(segs.front(), graphic);
    bool anyCurve = false;
    for (const nsPDFData::CLineObject* seg : segs) {
        anyCurve = anyCurve || seg->m_bCurve;
        path += seg->m_bCurve ? GetOneCurveLinePath(seg, graphic) : GetOneStraightLinePath(seg, graphic);
    }
    if (!anyCurve) path += GetGraphicsEndPathZMFlag(segs.back(), graphic);
    return path;
}

std::wstring CKeynoteGraphicsHelper::GetCurveLinePath(const nsPDFData::CLineObject* s,
                                                      const nsPDFData::CGraphicsLine* g) const
{
    return L"M " + Point(s->m_ptStart, g) + L" C " + Point(s->m_ptControl1, g) + L" " + Point(s->m_ptControl2, g) +
           L" " + Point(s->m_ptEnd, g) + L" ";
}

std::wstring CKeynoteGraphicsHelper::GetStraightLinePath(const nsPDFData::CLineObject* s,
                                                         const nsPDFData::CGraphicsLine* g) const
{
    if (s->m_ptStart == s->m_ptEnd && s->m_ptStart == s->m_ptControl1 && s->m_ptStart == s->m_ptControl2)
        return L"M 0 0 L " + Point(s->m_ptEnd, g);
    return L"M " + Point(s->m_ptStart, g) + L" L " + Point(s->m_ptEnd, g);
}

std::wstring CKeynoteGraphicsHelper::GetGraphicsStartPathMFlag(const nsPDFData::CLineObject* s,
                                                               const nsPDFData::CGraphicsLine* g) const
{
    return L"M " + Point(s->m_ptStart, g);
}

std::wstring CKeynoteGraphicsHelper::GetOneStraightLinePath(const nsPDFData::CLineObject* s,
                                                            const nsPDFData::CGraphicsLine* g) const
{
    return L" L " + Point(s->m_ptEnd, g) + L" ";
}

std::wstring CKeynoteGraphicsHelper::GetOneCurveLinePath(const nsPDFData::CLineObject* s,
                                                         const nsPDFData::CGraphicsLine* g) const
{
    return L"C " + Point(s->m_ptControl1, g) + L" " + Point(s->m_ptControl2, g) + L" " + Point(s->m_ptEnd, g) + L" ";
}

std::wstring CKeynoteGraphicsHelper::GetGraphicsEndPathZMFlag(const nsPDFData::CLineObject* s,
                                                              const nsPDFData::CGraphicsLine* g) const
{
    return L"Z M " + Point(s->m_ptStart, g);
}

}  // namespace nsKeynoteWriter
