/*
 * Turns one graphics line into bezier path text by forwarding to the shared nsIWork path
 * functions. GetGraphicsPath chooses by segment count: a lone segment goes through
 * GetCurveLinePath or GetStraightLinePath, anything else to JoinedSegmentsPath. The object holds
 * no state, so calls may come in any order.
 */
#include "KeynoteLib/KeynoteGraphicsHelper.h"

#include "Common/BaseData/Graphics.h"
#include "Writers/IWork/ShapePath.h"

namespace nsKeynoteWriter {

bool CKeynoteGraphicsHelper::IsShouldCreateGraphicObj(const nsPDFData::CGraphicsLine* graphic) const
{
    return nsIWork::IsVisibleGraphic(*graphic);
}

// The pointer is dereferenced at once, so it must not be null; the same holds for the other
// methods here.
std::wstring CKeynoteGraphicsHelper::GetGraphicsPath(const nsPDFData::CGraphicsLine* graphic) const
{
    const auto& segs = graphic->m_vecSegments;
    // An empty list takes the joined path too, so segs[0] is read only when it exists.
    if (segs.size() == 1)
        return segs[0]->m_bCurve ? GetCurveLinePath(segs[0], graphic) : GetStraightLinePath(segs[0], graphic);
    return nsIWork::JoinedSegmentsPath(*graphic);
}

std::wstring CKeynoteGraphicsHelper::GetCurveLinePath(const nsPDFData::CLineObject* s,
                                                      const nsPDFData::CGraphicsLine* g) const
{
    return nsIWork::LonePathCurve(*s, *g);
}

// All four points must coincide for the special case. With start and end at (5,5) but a control
// point at (6,5), the segment still goes to LonePathLine.
std::wstring CKeynoteGraphicsHelper::GetStraightLinePath(const nsPDFData::CLineObject* s,
                                                         const nsPDFData::CGraphicsLine* g) const
{
    // A segment collapsed to one point is drawn from the corner of its box.
    if (s->m_ptStart == s->m_ptEnd && s->m_ptStart == s->m_ptControl1 && s->m_ptStart == s->m_ptControl2)
        return L"M 0 0 L " + nsIWork::ShapePoint(s->m_ptEnd, *g);
    return nsIWork::LonePathLine(*s, *g);
}

std::wstring CKeynoteGraphicsHelper::GetGraphicsStartPathMFlag(const nsPDFData::CLineObject* s,
                                                               const nsPDFData::CGraphicsLine* g) const
{
    return nsIWork::PathMoveTo(*s, *g);
}

std::wstring CKeynoteGraphicsHelper::GetOneStraightLinePath(const nsPDFData::CLineObject* s,
                                                            const nsPDFData::CGraphicsLine* g) const
{
    return nsIWork::PathLineTo(*s, *g);
}

std::wstring CKeynoteGraphicsHelper::GetOneCurveLinePath(const nsPDFData::CLineObject* s,
                                                         const nsPDFData::CGraphicsLine* g) const
{
    return nsIWork::PathCurveTo(*s, *g);
}

std::wstring CKeynoteGraphicsHelper::GetGraphicsEndPathZMFlag(const nsPDFData::CLineObject* s,
                                                              const nsPDFData::CGraphicsLine* g) const
{
    return nsIWork::PathClose(*s, *g);
}

}  // namespace nsKeynoteWriter
