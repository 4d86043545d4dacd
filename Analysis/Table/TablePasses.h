#pragma once
// The table passes a page read runs: automatic detection from the page's rules (TableFilter), tables
// inside the user's table areas (TableFilterCustomized), and the graphics clean-up that removes what
// decorations and tables consumed (ClearGraphicsLinesForTable). Also the rotation of a user's area
// onto a turned page image, and the two steps of the clean-up that cut a rule down to the stretch a
// table did not use.
//
// Ownership:
// - Grids that the passes create (detected areas, and the copies of the user's areas) that hold an
//   accepted table are appended to the page's table list, which owns them; a rejected grid is
//   destroyed at once. The user's grids are only read: every table is built in a copy.
// - Cell words leave the page's text tree (ClearTextsForTable) before the pass returns, so a table
//   in the page's list owns its cell text alone.
// - A grid in the page's list keeps no pointer into the page's graphics: its real-rule lists are
//   emptied once its cells have their borders, because the clean-up destroys the rules they name.
// - The decoration candidate vectors point at page graphics; the clean-up destroys consumed ones,
//   so callers must not read those vectors after ClearGraphicsLinesForTable.
//
// Geometry is in points, origin top left, y down. No pass takes a lock or reports an error: an area
// that fails a test is dropped and the page keeps its text and graphics.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <vector>

#include "Common/BaseData/BaseData.h"

namespace nsAnalysis {

inline constexpr size_t kMinTableBoundaries = 3;  // row and column boundaries of an accepted table (2 x 2 cells)
inline constexpr float kCutEndMatch = 0.1f;       // a cut range this close to a segment end reaches that end

// Where a consumed graphic is recorded so that later renderings of the page skip it: its graphic
// sequence and its bounding rectangle. The page reader passes one that writes the capture state's
// table-rule registry (it holds the capture lock while the passes run); tests pass their own.
using TableLineSink = std::function<void(int64_t graphicSeq, const nsPDFData::CLayout& rect)>;

// How a table is built from its area: by the border lines, by the layout of its text, or by the
// smallest division of its content. Minimum division wins when both flags are set.
enum class TableMethod { Border, Data, MinimumDivide };
TableMethod ChooseTableMethod(bool byData, bool minimunDivide);

// The table of a detected area by the method (caller owns it), or null when the area gives fewer
// than 2 boundaries either way. The text-based methods may reshape texts (the area's text copies).
nsPDFData::CLogicTable* BuildTableForArea(TableMethod method, nsPDFData::CGrid* grid,
                                          std::list<nsPDFData::CTextBase*>& texts, nsPDFData::CTextPage* page);

// The acceptance test of a detected table: at least 3 row and 3 column boundaries, and visiting
// the cells in order, the sum of foundTextForLogicCell over texts (sorted by y here) exceeds 1
// before any cell answers -1 and before the cells run out. texts are the area's text copies as
// collected: a list a text-based builder has reshaped into row bands finds no text in the cells of
// a multi-column table.
bool AcceptDetectedTable(std::list<nsPDFData::CTextBase*>& texts, const nsPDFData::CLogicTable* table);

// Automatic detection: extracts the page's rules, groups them into candidate areas, builds and tests
// a table in each (built by the method the two flags choose, minimum division winning; tested on the
// area's text as captured), and for every accepted one moves the cell text out of the page text,
// gives the cells their borders and fills (rects: the filled-rectangle candidates of the decoration
// pass, left sorted by y) and marks the rules it used. Null page: nothing.
void TableFilter(nsPDFData::CTextPage* page, std::vector<nsPDFData::CGraphicsLine*>& rects, bool byData,
                 bool minimunDivide);

// Tables inside the user's table areas, whatever their content: each area is copied (null entries
// skipped), turned onto the page by rotation (0, 90, 180 or 270 degrees; other values leave the copy
// as it is), and gets the table of its lines as they stand. A copy whose lines give fewer than 2
// boundaries either way is dropped. The user's grids are not changed.
void TableFilterCustomized(nsPDFData::CTextPage* page, std::vector<nsPDFData::CGraphicsLine*>& rects,
                           const std::vector<nsPDFData::CGrid*>& userGrids, int rotation);

// Graphics clean-up, in vector order: a consumed graphic is recorded and destroyed; otherwise its
// segments flagged as table lines are destroyed and those with cut ranges are cut (RemoveDeletedLineRange),
// the graphic (its sequence and its rectangle before the clean-up) being recorded for each of them. A graphic left without segments is
// destroyed, one that changed gets its rectangle recomputed (UpdateGraphLayout), and the pieces cut
// off become new graphics at the end of the vector. Surviving segments lose their rule-merge lists,
// which may name destroyed segments. sink may be empty (nothing recorded). Null entries are dropped.
void ClearGraphicsLinesForTable(std::vector<nsPDFData::CGraphicsLine*>& graphics, const TableLineSink& sink);

// Applies the first (lowest) cut range of segment index of graphic, along the segment's rule axis:
// a range covering the whole segment destroys it (returns true; the segment has left the graphic);
// one reaching its end shortens it to the part before and drops every range; one reaching its start
// shortens it to the part after; one inside it shortens it to the part after and puts a copy of the
// part before into a new graphic appended to splitOff (not filled, graphic sequence = the segment's
// owner sequence). A range reaches an end when within 0.1 of it. The range is first clipped to the
// segment; an empty result is dropped and changes nothing else. Out-of-range index or no range: false.
bool RemoveDeletedLineRange(nsPDFData::CGraphicsLine* graphic, size_t index,
                            std::vector<nsPDFData::CGraphicsLine*>& splitOff);

// Shortens a straight segment to [a, b] along its axis (x when horizontal): bounds start a, length
// b - a; the end point at the lower coordinate moves to a, the other to b; control points on the
// start point; the cross-axis coordinates stay.
void ShortenSegment(nsPDFData::CLineObject* segment, bool horizontal, float a, float b);

// Sets the graphic's bounds to the union of its segments' bounds (unchanged without segments).
void UpdateGraphLayout(nsPDFData::CGraphicsLine* graphic);

// The rectangle on a page of width W and height H turned by rotation degrees: corners truncated to
// integers, mapped (90: (W - y, x); 180: (W - x, H - y); 270: (y, H - x)), the smallest rectangle
// holding them truncated toward zero. Rotation 0 (or any other value) gives the truncated rectangle.
// Non-finite values count as 0 and coordinates are clamped to +-1e9 before any integer conversion.
nsPDFData::CLayout TransformRectangle(const nsPDFData::CLayout& rect, float pageWidth, float pageHeight,
                                      int rotation);

// Turns a grid by rotation on the page rectangle: its rectangle and every grid line's rule rectangle
// (the lines' bounds stay). At 90 and 270 the line lists are exchanged, and each line's horizontal
// flag then follows the list holding it (its new direction). The four border pointers are moved to
// the lines now on the left, top, right and bottom. Rotation 0 or a value other than 90, 180, 270:
// nothing. Null grid: nothing.
void TransformTableLayout(const nsPDFData::CLayout& pageRect, int rotation, nsPDFData::CGrid* grid);

}  // namespace nsAnalysis
