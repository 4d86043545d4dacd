/*
 * Decides whether a vector graphic becomes a shape and writes its path, leaving visibility and
 * point conversion to nsIWork. Both methods reject a null graphic, an empty segment list and a
 * null segment before anything is dereferenced.
 */
#include "NumbersLib/NumbersGraphicsHelper.h"

#include "Common/BaseData/Graphics.h"
#include "Writers/IWork/ShapePath.h"

namespace nsNumbersWriter {

bool CNumbersGraphicsHelper::IsShouldCreateGraphicObj(const nsPDFData::CGraphicsLine* graphic) const
{
    if (graphic == nullptr || graphic->m_vecSegments.empty()) return false;
    for (const nsPDFData::CLineObject* s : graphic->m_vecSegments)
        if (s == nullptr) return false;
    return nsIWork::IsVisibleGraphic(*graphic);
}

std::wstring CNumbersGraphicsHelper::GetGraphicsPath(const nsPDFData::CGraphicsLine* graphic) const
{
    if (graphic == nullptr || graphic->m_vecSegments.empty()) return std::wstring();
    for (const nsPDFData::CLineObject* s : graphic->m_vecSegments)
        if (s == nullptr) return std::wstring();
    // Several segments are joined into one path; the cases below handle a lone segment.
    if (graphic->m_vecSegments.size() > 1) return nsIWork::JoinedSegmentsPath(*graphic);
    const nsPDFData::CLineObject& s = *graphic->m_vecSegments.front();
    if (s.m_bCurve) return nsIWork::LonePathCurve(s, *graphic);
    // A segment drawn as a dot still needs a path with some extent.
    if (s.m_ptStart == s.m_ptEnd && s.m_ptStart == s.m_ptControl1 && s.m_ptStart == s.m_ptControl2)
        return L"M 0 0 L " + nsIWork::ShapePoint(s.m_ptEnd, *graphic);
    return nsIWork::LonePathLine(s, *graphic);
}

}  // namespace nsNumbersWriter
