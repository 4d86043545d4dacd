/*
 * Stateless methods that decide whether a graphic is drawn and write its path, as a whole or piece
 * by piece.
 */
#pragma once
// Which vector graphics become shapes, and the bezier path text of one, relative to its box.

#include <string>

namespace nsPDFData {
// Forward declarations suffice because the methods take pointers only; a caller that looks inside
// these types must include their header itself.
class CGraphicsLine;
class CLineObject;
}  // namespace nsPDFData

namespace nsKeynoteWriter {

class CKeynoteGraphicsHelper {
public:
    bool IsShouldCreateGraphicObj(const nsPDFData::CGraphicsLine* graphic) const;
    // Picks between the two lone-segment methods below by the segment's m_bCurve flag; graphics
    // with several segments bypass them.
    std::wstring GetGraphicsPath(const nsPDFData::CGraphicsLine* graphic) const;

    std::wstring GetCurveLinePath(const nsPDFData::CLineObject* seg, const nsPDFData::CGraphicsLine* g) const;
    std::wstring GetStraightLinePath(const nsPDFData::CLineObject* seg, const nsPDFData::CGraphicsLine* g) const;
    std::wstring GetGraphicsStartPathMFlag(const nsPDFData::CLineObject* seg, const nsPDFData::CGraphicsLine* g) const;
    std::wstring GetOneStraightLinePath(const nsPDFData::CLineObject* seg, const nsPDFData::CGraphicsLine* g) const;
    std::wstring GetOneCurveLinePath(const nsPDFData::CLineObject* seg, const nsPDFData::CGraphicsLine* g) const;
    std::wstring GetGraphicsEndPathZMFlag(const nsPDFData::CLineObject* seg, const nsPDFData::CGraphicsLine* g) const;
};

}  // namespace nsKeynoteWriter
