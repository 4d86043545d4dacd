#pragma once
// Turns what the capture drawing device recorded into the page model: every fz_graphic becomes a
// CGraphicsLine with its CLineObject segments in the page's graphics, every cd_image a CImage in the
// page's image list. On the way it drops what cannot matter (dots, empty paths, shapes that cover the
// whole plane, whatever lies in a user image area), turns thick single strokes into filled rectangles
// and pulls simple shapes that stick out of the page back onto it.
//
// It also answers the two questions the text conversion asks of each span: does it lie in a user
// image area, and is it hidden under an image or filled rectangle painted after it.
//
// Images carry no pixels here: their pictures are cut from a page render later.
// Everything works in points, origin top left, y downward; captured colours are on 0..255.

#include <cstdint>
#include <vector>

#include "Common/BaseData/Geometry.h"
#include "PdfCapture/Capture/CaptureRecords.h"

namespace nsPDFData {
class CGraphicsLine;
class CGrid;
class CTextPage;
}  // namespace nsPDFData

namespace nsCapture {

struct CDrawCaptureLists;

// Converts every graphic record, in recording order, and appends those that stay to the page's
// graphics. areas are the page's user image areas (grids of kind 2); the page rectangle must already
// be set. The records are consumed: the vector (list) is empty afterwards, also when page is null.
void fz_set_page_graphic(std::vector<fz_graphic>& graphics, nsPDFData::CTextPage* page,
                         const std::vector<nsPDFData::CGrid*>& areas);
void fz_set_page_graphic(CGraphicList& graphics, nsPDFData::CTextPage* page,
                         const std::vector<nsPDFData::CGrid*>& areas);

// Converts every image record, in recording order, and appends those no user image area covers to the
// page's images. The records are consumed as above.
void fz_set_page_image(std::vector<cd_image>& images, nsPDFData::CTextPage* page,
                       const std::vector<nsPDFData::CGrid*>& areas);

// Both conversions on the lists of one capture pass (DrawCaptureListsOf). With convertImages false
// the image records are only dropped (EPUB without images). Both lists are empty afterwards.
void ConvertCapturedDrawing(CDrawCaptureLists& lists, nsPDFData::CTextPage* page,
                            const std::vector<nsPDFData::CGrid*>& areas, bool convertImages);

// Whether a converted graphic stays on a page with the given rectangle. A graphic of 1, 4 or 5
// straight segments that sticks out is clamped onto the page (and its bounds recomputed) first.
bool ValidGrap(nsPDFData::CGraphicsLine& graphic, const nsPDFData::CLayout& pageRect);

// Replaces the single thick straight segment of a graphic by the four unstroked edges (top, right,
// bottom, left) of the rectangle it paints. A graphic that is not one straight segment is left alone.
void CreateFilledRectangleForSolidLine(nsPDFData::CGraphicsLine& graphic);

// Some area holds the rectangle, give or take a point (ContainLargeRect).
bool ImageRectContainLine(const std::vector<nsPDFData::CGrid*>& areas, const nsPDFData::CLayout& rect);

// The same for a span box given as x0, y0, x1, y1.
bool ImageRectContainSpan(const std::vector<nsPDFData::CGrid*>& areas, const fz_box_f& spanBox);

// The span (box x0, y0, x1, y1; command number spanCmdSeq) is hidden: an image of the page drawn after
// it outside any clip, or one of the filled rectangles drawn after it without a clip rectangle, holds
// its box to within a point.
bool SpanUnderImage(const nsPDFData::CTextPage& page, const std::vector<nsPDFData::CGraphicsLine*>& filledRects,
                    const fz_box_f& spanBox, int32_t spanCmdSeq);

}  // namespace nsCapture
