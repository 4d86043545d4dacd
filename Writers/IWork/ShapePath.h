#pragma once
// Vector graphics as iWork shapes: which graphics are worth a shape, and the pieces of a shape's
// bezier path text, every point relative to the top-left corner of the graphic's bounds.

#include <string>
#include <vector>

namespace nsPDFData {
class CGraphicsLine;
class CLineObject;
class CPoint;
}  // namespace nsPDFData

namespace nsIWork {

// A visibly filled graphic (fill not near white, fill alpha not 0) or one with a stroked segment.
bool IsVisibleGraphic(const nsPDFData::CGraphicsLine& graphic);

// "x y" of a point relative to the graphic's origin.
std::wstring ShapePoint(const nsPDFData::CPoint& p, const nsPDFData::CGraphicsLine& graphic);
// A lone straight segment: "M start L end".
std::wstring LonePathLine(const nsPDFData::CLineObject& segment, const nsPDFData::CGraphicsLine& graphic);
// A lone cubic: "M start C c1 c2 end " (each coordinate of the cubic followed by one blank).
std::wstring LonePathCurve(const nsPDFData::CLineObject& segment, const nsPDFData::CGraphicsLine& graphic);
// "M start" of a path of several segments.
std::wstring PathMoveTo(const nsPDFData::CLineObject& segment, const nsPDFData::CGraphicsLine& graphic);
// " L end " of a straight segment inside a path.
std::wstring PathLineTo(const nsPDFData::CLineObject& segment, const nsPDFData::CGraphicsLine& graphic);
// "C c1 c2 end " of a cubic inside a path.
std::wstring PathCurveTo(const nsPDFData::CLineObject& segment, const nsPDFData::CGraphicsLine& graphic);
// "Z M start" closing a path of straight segments at the last segment's start.
std::wstring PathClose(const nsPDFData::CLineObject& segment, const nsPDFData::CGraphicsLine& graphic);
// Whether there are segments and none is a curve.
bool HasOnlyStraightSegments(const std::vector<nsPDFData::CLineObject*>& segments);
// Whether a path of two or more segments ends at its first point (within 0.01 pt): the source
// closed it.
bool EndsWhereItStarts(const std::vector<nsPDFData::CLineObject*>& segments);
// The path of a graphic of two or more segments: moved to the first start, each segment drawn on
// from the previous end, closed when no segment is a curve and the graphic is filled or ends where
// it starts. Empty for a graphic without segments.
std::wstring JoinedSegmentsPath(const nsPDFData::CGraphicsLine& graphic);

// The frame of a text box of the given size, drawn from its bottom-left corner:
// "M 0 h L w h L w 0 L 0 0 Z M 0 h".
std::wstring TextBoxFramePath(float width, float height);

}  // namespace nsIWork
