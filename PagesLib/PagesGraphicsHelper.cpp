/*
 * Hands each question about a vector graphic to the nsIWork path functions, which do the geometry.
 * The one choice made here is in GetGraphicsPath, between a lone segment and a joined path. The
 * class keeps no state, so calls can come in any order, but graphics are dereferenced unchecked
 * and must not be null.
 */
#include "PagesLib/PagesGraphicsHelper.h"

#include "Common/BaseData/Graphics.h"
#include "Writers/IWork/ShapePath.h"

namespace nsPagesWriter {

bool CPagesGraphicsHelper::IsShouldCreateGraphicObj(const nsPDFData::CGraphicsLine* graphic) const
{
    return nsIWork::IsVisibleGraphic(*graphic);
}

std::wstring CPagesGraphicsHelper::GetGraphicsPath(const nsPDFData::CGraphicsLine* graphic) const
{
    const std::vector<nsPDFData::CLineObject*>& segs = graphic->m_vecSegments;
    // Exactly one segment takes the lone path, drawn as a curve or a line. An empty list fails
    // this test too, so segs[0] is not touched and the joined path handles it.
    if (segs.size() == 1)
        return segs[0]->m_bCurve ? GetCurveLinePath(segs[0], graphic) : GetStraightLinePath(segs[0], graphic);
    return nsIWork::JoinedSegmentsPath(*graphic);
}

std::wstring CPagesGraphicsHelper::GetStraightLinePath(const nsPDFData::CLineObject* s,
                                                       const nsPDFData::CGraphicsLine* g) const
{
    return nsIWork::LonePathLine(*s, *g);
}

std::wstring CPagesGraphicsHelper::GetCurveLinePath(const nsPDFData::CLineObject* s,
                                                    const nsPDFData::CGraphicsLine* g) const
{
    return nsIWork::LonePathCurve(*s, *g);
}

std::wstring CPagesGraphicsHelper::GetGraphicsStartPathMFlag(const nsPDFData::CLineObject* s,
                                                             const nsPDFData::CGraphicsLine* g) const
{
    return nsIWork::PathMoveTo(*s, *g);
}

std::wstring CPagesGraphicsHelper::GetOneStraightLinePath(const nsPDFData::CLineObject* s,
                                                          const nsPDFData::CGraphicsLine* g) const
{
    return nsIWork::PathLineTo(*s, *g);
}

std::wstring CPagesGraphicsHelper::GetOneCurveLinePath(const nsPDFData::CLineObject* s,
                                                       const nsPDFData::CGraphicsLine* g) const
{
    return nsIWork::PathCurveTo(*s, *g);
}

// The bool has no effect on the result; the segment and the graphic alone decide it.
std::wstring CPagesGraphicsHelper::GetGraphicsEndPathZMFlag(bool, const nsPDFData::CLineObject* s,
                                                            const nsPDFData::CGraphicsLine* g) const
{
    return nsIWork::PathClose(*s, *g);
}

bool CPagesGraphicsHelper::IsGraphicsAllLineIsNoCurve(const std::vector<nsPDFData::CLineObject*>& segments) const
{
    return nsIWork::HasOnlyStraightSegments(segments);
}

}  // namespace nsPagesWriter
