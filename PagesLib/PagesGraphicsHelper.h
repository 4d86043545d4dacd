#pragma once
// Vector graphics of a page as Pages shapes: which graphics are worth a shape, and the path text of
// a graphic relative to the top-left corner of its bounds.

#include <string>
#include <vector>

namespace nsPDFData {
class CGraphicsLine;
class CLineObject;
}  // namespace nsPDFData

namespace nsPagesWriter {

class CPagesGraphicsHelper {
public:
    // A visibly filled graphic (fill not near white, fill alpha not 0) or one with a stroked segment.
    bool IsShouldCreateGraphicObj(const nsPDFData::CGraphicsLine* graphic) const;
    // The whole graphic's path; empty for a graphic without segments. Disjoint sub-paths are drawn on
    // from the previous segment's end; a path of straight segments only is closed.
    std::wstring GetGraphicsPath(const nsPDFData::CGraphicsLine* graphic) const;

    std::wstring GetStraightLinePath(const nsPDFData::CLineObject* segment, const nsPDFData::CGraphicsLine* graphic) const;
    std::wstring GetCurveLinePath(const nsPDFData::CLineObject* segment, const nsPDFData::CGraphicsLine* graphic) const;
    std::wstring GetGraphicsStartPathMFlag(const nsPDFData::CLineObject* segment,
                                           const nsPDFData::CGraphicsLine* graphic) const;
    std::wstring GetOneStraightLinePath(const nsPDFData::CLineObject* segment,
                                        const nsPDFData::CGraphicsLine* graphic) const;
    std::wstring GetOneCurveLinePath(const nsPDFData::CLineObject* segment, const nsPDFData::CGraphicsLine* graphic) const;
    std::wstring GetGraphicsEndPathZMFlag(bool unused, const nsPDFData::CLineObject* segment,
                                          const nsPDFData::CGraphicsLine* graphic) const;
    bool IsGraphicsAllLineIsNoCurve(const std::vector<nsPDFData::CLineObject*>& segments) const;
};

}  // namespace nsPagesWriter
