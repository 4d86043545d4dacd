#pragma once
// Borders and fills of the cells of an accepted table, and the fill map they are read from.
//
// Borders come from the page rules the table pass collected for the area (the grid's real-rule
// lists, horizontal sorted by rule-rectangle y, vertical by x): a rule running along a cell edge,
// within half its stroke plus 3 points and across the middle of that edge, describes the edge. For a
// dashed rule merged from pieces, the piece crossing the middle of the edge describes it.
//
// Fills come from a per-pass map with one byte per page point: 0 where no filled rectangle lies,
// otherwise the 1-based index into a colour table of the topmost rectangle there. A cell is filled
// only when the inner part of the cell samples one colour everywhere; the rectangles behind such a
// cell are then flagged consumed so the graphics clean-up removes them from the page.
//
// The map holds at most 255 colours: a rectangle of any further colour paints 0 (no fill), so a
// cell under it is left unfilled instead of taking another rectangle's colour. The map is made only
// for a finite page box whose map fits in kMaxFillMapBytes; otherwise there is no map and no cell is
// filled.

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

#include "Common/BaseData/BaseData.h"

namespace nsAnalysis {

inline constexpr float kCellEdgeSnap = 3.0f;          // added to half the rule's stroke width; also the walk margin
inline constexpr float kFillMinInner = 6.0f;        // a cell must exceed its two border widths by this to be filled
inline constexpr float kFillInsetDivisor = 6.0f;    // the sample skips this fraction (1/6) of the cell on each side
inline constexpr double kNearWhiteFill = 250.0;     // fills whose r, g and b are all at least this are dropped
inline constexpr int kMaxFillColors = 255;          // distinct colours one byte per point can tell apart
inline constexpr size_t kMaxFillMapBytes = size_t{64} << 20;  // larger page boxes get no fill map

using FillColorTable = std::vector<nsPDFData::CColor>;
using FillMap = std::vector<uint8_t>;

// 1-based position of the first colour of the table equal to color (CColor equality), 0 when none.
int FindColorInTable(const FillColorTable& colors, const nsPDFData::CColor& color);

// Map dimensions for a page box: (int)width + 1 columns and (int)height + 1 rows. False (both 0)
// when either side is not finite or negative, or the map would exceed kMaxFillMapBytes.
bool FillMapSize(float pageWidth, float pageHeight, int& mapWidth, int& mapHeight);

// Builds the fill map (mapWidth x mapHeight bytes, row-major) from the filled rectangles, filling the
// colour table (cleared first). Later rectangles by graphic sequence overwrite earlier ones. Returns
// an empty map (none) when there are no rectangles, or when the dimensions are not positive or the
// map would exceed kMaxFillMapBytes. Whenever there are rectangles the list ends sorted by bounds y
// (stable), as the attribute step walks it.
FillMap ProcessFilledRectangles(FillColorTable& colors, std::vector<nsPDFData::CGraphicsLine*>& rects, int mapWidth,
                                int mapHeight);

// The piece of a vertical rule that crosses height y: among the rule itself (when y lies strictly
// inside its rule rectangle's vertical extent) and its merged segments strictly containing y, the
// later one wins when it is wider or has a greater owner sequence. The rule itself when it has no
// merged segments or nothing crosses y.
nsPDFData::CLineObject* FindHorilizeSubLine(nsPDFData::CLineObject* rule, float y);

// The same for a horizontal rule and a position x along it.
nsPDFData::CLineObject* FindVerticalSubLine(nsPDFData::CLineObject* rule, float x);

// Sets one border of the cell from the first merged segment of the rule whose rule rectangle
// strictly contains the position along the edge (the rule itself when none does): style = dash
// style, width = stroke width, colour = stroke colour only when the segment is stroked. Left and
// right take a y position, top and bottom an x position. Null rule or cell: nothing.
void SetUnitCellLeftBorderAttr(const nsPDFData::CLineObject* rule, nsPDFData::CLogicUnitCell* cell, float y);
void SetUnitCellRightBorderAttr(const nsPDFData::CLineObject* rule, nsPDFData::CLogicUnitCell* cell, float y);
void SetUnitCellTopBorderAttr(const nsPDFData::CLineObject* rule, nsPDFData::CLogicUnitCell* cell, float x);
void SetUnitCellBottomBorderAttr(const nsPDFData::CLineObject* rule, nsPDFData::CLogicUnitCell* cell, float x);

// Borders (left, right, top, bottom) of one cell from the area's real rules, then its fill from the
// map when there is one (fillMap non-null, both dimensions positive). Flags the rectangles behind a
// uniformly sampled cell consumed, also when the uniform colour is near-white and gives no fill.
// rects must be sorted by bounds y (as ProcessFilledRectangles leaves them). A cell outside the
// table's boundaries, or a null argument, changes nothing.
void SetLogicUnitCellAttr(const nsPDFData::CLogicTable* table, nsPDFData::CLogicUnitCell* cell,
                          const nsPDFData::CGrid* area, const std::vector<nsPDFData::CGraphicsLine*>& rects,
                          const uint8_t* fillMap, const FillColorTable& colors, int mapWidth, int mapHeight);

// Per accepted table: sorts the area texts by y, gives each cell (in the table's cell order) its text
// (getTextForLogicCells, MergeLogicCellWords, formatLogicCellText) and its borders and fill, then sets
// the table's border thickness to the height of the area's bottom border rule (0 without one). The
// measuring callback is not consulted. The moved words must then leave the page (ClearTextsForTable).
void setAttributesForLogicCells(std::list<nsPDFData::CTextBase*>& texts, nsPDFData::CLogicTable* table,
                                const nsPDFData::CGrid* area, const std::vector<nsPDFData::CGraphicsLine*>& rects,
                                const uint8_t* fillMap, const FillColorTable& colors, int mapWidth, int mapHeight,
                                GetStringWidthFunc measure);

}  // namespace nsAnalysis
