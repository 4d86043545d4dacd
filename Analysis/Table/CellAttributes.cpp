/*
 * Gives the cells of a table their borders, fill colours and text. FillMapSize and
 * ProcessFilledRectangles come first: they paint the page's filled rectangles into a byte map
 * whose values index a colour table, so the map and the table are only meaningful as a pair from
 * the same call. setAttributesForLogicCells then walks the cells, hands each its words, and calls
 * SetLogicUnitCellAttr for its borders and fill. Borders are set before the fill, because the fill
 * sample is inset by the border widths just stored in the cell. Both the rule lists and the
 * rectangle list are walked with early exits, so they must arrive sorted by position.
 */
#include "Analysis/Table/CellAttributes.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <optional>

#include "Analysis/Geometry.h"
#include "Analysis/Table/CellText.h"
#include "Analysis/Table/Rules.h"

namespace nsAnalysis {

using nsPDFData::CColor;
using nsPDFData::CGraphicsLine;
using nsPDFData::CGrid;
using nsPDFData::CLayout;
using nsPDFData::CLineObject;
using nsPDFData::CLogicTable;
using nsPDFData::CLogicUnitCell;
using nsPDFData::CUnitCellBorderAttributes;

namespace {

// Truncation toward zero of a page-derived value; NaN gives 0 and values beyond int saturate, so the
// cast itself is always defined.
int TruncToInt(double v) {
    // NaN has to be caught first: it fails both range comparisons below and would reach the cast,
    // which is undefined for it.
    if (std::isnan(v)) {
        return 0;
    }
    if (v >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (v <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(v);
}

// Bytes of a mapWidth x mapHeight map, or 0 when that is no valid map.
size_t MapBytes(int mapWidth, int mapHeight) {
    if (mapWidth <= 0 || mapHeight <= 0) {
        return 0;
    }
    const size_t w = static_cast<size_t>(mapWidth);
    const size_t h = static_cast<size_t>(mapHeight);
    // Dividing instead of multiplying keeps the test itself from overflowing; h is at least 1 here
    // because of the check above.
    if (w > kMaxFillMapBytes / h) {
        return 0;
    }
    return w * h;
}

// The merged segment of rule strictly containing pos along the rule (y extent when alongY), else the
// rule itself.
const CLineObject* SegmentAt(const CLineObject* rule, float pos, bool alongY) {
    for (const CLineObject* seg : rule->m_tableLine.m_vecMergedLines) {
        const CLayout& r = seg->m_tableLine.m_ruleLayout;
        const float lo = alongY ? r.pos.y : r.pos.x;
        const float len = alongY ? r.siz.sy : r.siz.sx;
        if (lo < pos && pos < lo + len) {
            return seg;
        }
    }
    return rule;
}

// Picks the piece of a merged rule that represents it at pos. The extent test is strict at both
// ends, so a piece that merely ends at pos does not count. If only a gap lies at pos, the whole
// rule is returned, so the result is null only for a null rule.
CLineObject* FindSubLine(CLineObject* rule, float pos, bool alongY) {
    if (rule == nullptr || rule->m_tableLine.m_vecMergedLines.empty()) {
        return rule;
    }
    auto crosses = [pos, alongY](const CLineObject* l) {
        const CLayout& r = l->m_tableLine.m_ruleLayout;
        const float lo = alongY ? r.pos.y : r.pos.x;
        const float len = alongY ? r.siz.sy : r.siz.sx;
        return lo < pos && pos < lo + len;
    };
    CLineObject* best = crosses(rule) ? rule : nullptr;
    for (CLineObject* seg : rule->m_tableLine.m_vecMergedLines) {
        if (!crosses(seg)) {
            continue;
        }
        // Each crossing piece is compared with the current best, and either a greater width or a
        // greater owner sequence is enough. With width 1.0 and sequence 5 as best, a piece of
        // width 0.5 and sequence 7 replaces it, so the order of the merged list can matter.
        if (best == nullptr || seg->m_fWidth > best->m_fWidth || seg->m_iOwnerSeq > best->m_iOwnerSeq) {
            best = seg;
        }
    }
    return best != nullptr ? best : rule;
}

// Style and width are overwritten in every case, while an unstroked segment leaves the cell's
// earlier colour in place.
void SetBorder(const CLineObject* rule, float pos, bool alongY, CColor& color, int32_t& style, float& width) {
    const CLineObject* seg = SegmentAt(rule, pos, alongY);
    style = seg->m_iDashStyle;
    if (seg->m_bStroked) {
        color = seg->m_strokeColor;
    }
    width = seg->m_fWidth;
}

// Finds the vertical rules on the cell's left and right edges and copies their look into the cell.
// A side without a matching rule keeps the attributes it had.
void SetSideBorders(CLogicUnitCell* cell, const CGrid* area, float x0, float y0, float x1, float y1) {
    const float my = y0 + (y1 - y0) / 2.0f;
    CLineObject* left = nullptr;
    CLineObject* right = nullptr;
    for (CLineObject* rule : area->m_lstRealVertLines) {
        const CLayout& r = rule->m_tableLine.m_ruleLayout;
        if (r.pos.x + r.siz.sx < x0 - kCellEdgeSnap) {
            continue;
        }
        // The rules are sorted by x, so nothing after this one can reach the cell. An unsorted
        // list would lose borders here.
        if (r.pos.x > x1 + kCellEdgeSnap) {
            break;
        }
        // The rule must cross the middle of the edge, so one that only touches a corner or belongs
        // to a neighbouring row is ignored.
        if (!(r.pos.y < my && my < r.pos.y + r.siz.sy)) {
            continue;
        }
        // A rule of width 1 gets a tolerance of 3.5 points. With x0 = 100, rules at 98 and 101
        // both match the left edge, and the later one replaces the earlier as long as the right
        // edge has not been found.
        const float tol = rule->m_fWidth / 2.0f + kCellEdgeSnap;
        if (std::fabs(r.pos.x - x0) <= tol) {
            left = FindHorilizeSubLine(rule, my);
        } else if (std::fabs(r.pos.x - x1) <= tol) {
            right = FindHorilizeSubLine(rule, my);
        }
        if (left != nullptr && right != nullptr) {
            break;
        }
    }
    if (left != nullptr) {
        SetUnitCellLeftBorderAttr(left, cell, my);
    }
    if (right != nullptr) {
        SetUnitCellRightBorderAttr(right, cell, my);
    }
}

// Mirror of SetSideBorders with the axes swapped: it walks the horizontal rules in y order and
// tests them at the middle of the cell's width.
void SetTopBottomBorders(CLogicUnitCell* cell, const CGrid* area, float x0, float y0, float x1, float y1) {
    const float mx = x0 + (x1 - x0) / 2.0f;
    CLineObject* top = nullptr;
    CLineObject* bottom = nullptr;
    for (CLineObject* rule : area->m_lstRealHoriLines) {
        const CLayout& r = rule->m_tableLine.m_ruleLayout;
        if (r.pos.y + r.siz.sy < y0 - kCellEdgeSnap) {
            continue;
        }
        if (r.pos.y > y1 + kCellEdgeSnap) {
            break;
        }
        if (!(r.pos.x < mx && mx < r.pos.x + r.siz.sx)) {
            continue;
        }
        const float tol = rule->m_fWidth / 2.0f + kCellEdgeSnap;
        if (std::fabs(r.pos.y - y0) <= tol) {
            top = FindVerticalSubLine(rule, mx);
        } else if (std::fabs(r.pos.y - y1) <= tol) {
            bottom = FindVerticalSubLine(rule, mx);
        }
        if (top != nullptr && bottom != nullptr) {
            break;
        }
    }
    if (top != nullptr) {
        SetUnitCellTopBorderAttr(top, cell, mx);
    }
    if (bottom != nullptr) {
        SetUnitCellBottomBorderAttr(bottom, cell, mx);
    }
}

// The one non-zero map value every sample of the cell's inner part holds, or 0 when the samples
// differ, hit an unfilled point or fall outside the map, or nothing is sampled.
int UniformMapValue(const uint8_t* map, int mapWidth, int mapHeight, const CLayout& cellRect,
                    const CUnitCellBorderAttributes& b) {
    const float x0 = cellRect.pos.x;
    const float y0 = cellRect.pos.y;
    const float w = cellRect.siz.sx;
    const float h = cellRect.siz.sy;
    const float x1 = x0 + w;
    const float y1 = y0 + h;
    // The sample skips the whole points of each border plus a sixth of the cell. For a cell at x =
    // 10, 60 wide, with side borders of 1, colStart is 1 + 10 + 10 = 21 and colEnd is 70 - 1 - 10
    // = 59, so columns 21 to 58 are read. A border of 0.5 truncates to 0 and adds no inset.
    const int rowStart = TruncToInt(std::trunc(b.m_fTopWidth) + y0 + h / kFillInsetDivisor);
    const float rowEnd = y1 - std::trunc(b.m_fBottomWidth) - h / kFillInsetDivisor;
    const int colStart = TruncToInt(std::trunc(b.m_fLeftWidth) + x0 + w / kFillInsetDivisor);
    const float colEnd = x1 - std::trunc(b.m_fRightWidth) - w / kFillInsetDivisor;

    int value = 0;
    // Every sample must lie in the map (an outside sample reads 0 and ends the scan), so both loop
    // variables stay below the map's dimensions and never overflow.
    for (int r = rowStart; static_cast<double>(r) < static_cast<double>(rowEnd); ++r) {
        for (int c = colStart; static_cast<double>(c) < static_cast<double>(colEnd); ++c) {
            if (r < 0 || r >= mapHeight || c < 0 || c >= mapWidth) {
                return 0;
            }
            const int v = map[static_cast<size_t>(r) * static_cast<size_t>(mapWidth) + static_cast<size_t>(c)];
            // Zero can stand for "no sample yet" in value because a zero sample ends the scan
            // before it is ever stored.
            if (v == 0 || (value != 0 && v != value)) {
                return 0;
            }
            value = v;
        }
    }
    return value;
}

// Reads the border widths from the cell, so it must run after the border setters.
void SetCellFill(CLogicUnitCell* cell, const CLayout& cellRect, const std::vector<CGraphicsLine*>& rects,
                 const uint8_t* map, const FillColorTable& colors, int mapWidth, int mapHeight) {
    const CUnitCellBorderAttributes& b = cell->m_attributes.m_borderAttr;
    const float x0 = cellRect.pos.x;
    const float y0 = cellRect.pos.y;
    const float x1 = x0 + cellRect.siz.sx;
    const float y1 = y0 + cellRect.siz.sy;
    // Too little room inside the borders means no fill, and the rectangles stay unflagged. With
    // top and bottom borders of 1, a cell 8 high still passes and one 7.5 high does not.
    if (y1 - kFillMinInner < y0 + b.m_fTopWidth + b.m_fBottomWidth ||
        x1 - kFillMinInner < x0 + b.m_fLeftWidth + b.m_fRightWidth) {
        return;
    }
    const int v = UniformMapValue(map, mapWidth, mapHeight, cellRect, b);
    // Besides "not uniform", this rejects a value beyond the table, which keeps the index below in
    // range.
    if (v == 0 || static_cast<size_t>(v) > colors.size()) {
        return;
    }
    // Map values are 1-based, so value 1 is the first entry.
    const CColor& color = colors[static_cast<size_t>(v) - 1];
    const bool nearWhite = color.r >= kNearWhiteFill && color.g >= kNearWhiteFill && color.b >= kNearWhiteFill;
    if (!nearWhite) {
        cell->m_attributes.m_fillAttr.m_fillColor = color;
    }
    // Flags each rectangle that overlaps the cell, not just those of the sampled colour. The skip
    // and the break rely on the list being sorted by y.
    for (CGraphicsLine* rect : rects) {
        if (BottomOf(rect->m_bounds) < y0) {
            continue;
        }
        if (rect->m_bounds.pos.y > y1) {
            break;
        }
        if (HasCommonRect(rect->m_bounds, cellRect)) {
            rect->m_bConsumed = true;
        }
    }
}

}  // namespace

int FindColorInTable(const FillColorTable& colors, const CColor& color) {
    // Returning i + 1 leaves 0 free for "not found", matching the map, where 0 means unfilled.
    for (size_t i = 0; i < colors.size(); ++i) {
        if (colors[i] == color) {
            return static_cast<int>(i + 1);
        }
    }
    return 0;
}

bool FillMapSize(float pageWidth, float pageHeight, int& mapWidth, int& mapHeight) {
    // Zeroed before any check, so each failing return leaves dimensions that MapBytes and
    // SetLogicUnitCellAttr both treat as no map.
    mapWidth = 0;
    mapHeight = 0;
    if (!std::isfinite(pageWidth) || !std::isfinite(pageHeight) || pageWidth < 0.0f || pageHeight < 0.0f) {
        return false;
    }
    // Anything wider than the cap cannot make a valid map, so clamping there keeps the + 1 defined.
    const double cap = static_cast<double>(kMaxFillMapBytes);
    if (static_cast<double>(pageWidth) >= cap || static_cast<double>(pageHeight) >= cap) {
        return false;
    }
    // The extra column and row give a coordinate lying exactly on the far page edge a place in the
    // map: a 612 x 792 box becomes 613 x 793, or 486109 bytes.
    const int w = static_cast<int>(pageWidth) + 1;
    const int h = static_cast<int>(pageHeight) + 1;
    // Two sides can each be under the cap while their product is not: 10000 x 10000 would need
    // 10001 * 10001 bytes, more than 64 MiB.
    if (MapBytes(w, h) == 0) {
        return false;
    }
    mapWidth = w;
    mapHeight = h;
    return true;
}

FillMap ProcessFilledRectangles(FillColorTable& colors, std::vector<CGraphicsLine*>& rects, int mapWidth,
                                int mapHeight) {
    colors.clear();
    FillMap map;
    if (rects.empty()) {
        return map;
    }
    const size_t bytes = MapBytes(mapWidth, mapHeight);
    if (bytes != 0) {
        try {
            map.assign(bytes, 0);
        } catch (const std::bad_alloc&) {
            // Running out of memory is treated like an oversized page: the map stays empty, and
            // the sort at the end still takes place.
            map.clear();
        }
    }
    if (!map.empty()) {
        // Painting in graphic sequence makes the topmost rectangle the last to write its bytes.
        // The stable sort keeps rectangles of equal sequence in their incoming order.
        std::stable_sort(rects.begin(), rects.end(), [](const CGraphicsLine* a, const CGraphicsLine* b) {
            return a->m_iGraphicSeq < b->m_iGraphicSeq;
        });
        for (const CGraphicsLine* rect : rects) {
            int index = FindColorInTable(colors, rect->m_fillColor);
            if (index == 0 && colors.size() < static_cast<size_t>(kMaxFillColors)) {
                colors.push_back(rect->m_fillColor);
                index = static_cast<int>(colors.size());
            }
            // A colour past the table's capacity paints 0: what lies under it is unknown, not filled.
            const CLayout& bounds = rect->m_bounds;
            // Position and size are truncated separately: x = 10.7 with width 5.9 paints columns
            // 10 to 14. A rectangle starting past the map is clamped to x0 = mapWidth, leaving no
            // columns, and one narrower than a point paints nothing, though its colour has already
            // taken a table entry.
            const int x0 = std::clamp(TruncToInt(bounds.pos.x), 0, mapWidth);
            const int y0 = std::clamp(TruncToInt(bounds.pos.y), 0, mapHeight);
            const int cols = std::min(TruncToInt(bounds.siz.sx), mapWidth - x0);
            const int rows = std::min(TruncToInt(bounds.siz.sy), mapHeight - y0);
            if (rows <= 0 || cols <= 0) {
                continue;
            }
            // The index never exceeds kMaxFillColors, so it fits the byte without wrapping.
            const auto byte = static_cast<uint8_t>(index);
            for (int r = y0; r < y0 + rows; ++r) {
                uint8_t* row = map.data() + static_cast<size_t>(r) * static_cast<size_t>(mapWidth);
                std::fill(row + x0, row + x0 + cols, byte);
            }
        }
    }
    // Done even when no map was made, and only after painting, which needs the other order.
    std::stable_sort(rects.begin(), rects.end(), SortGraphHorilize);
    return map;
}

// Serves vertical rules: the position runs along y, as SetSideBorders needs.
CLineObject* FindHorilizeSubLine(CLineObject* rule, float y) { return FindSubLine(rule, y, true); }

CLineObject* FindVerticalSubLine(CLineObject* rule, float x) { return FindSubLine(rule, x, false); }

// SetSideBorders passes the piece FindHorilizeSubLine chose; SetBorder then searches that piece's
// own merged segments and falls back to the piece itself.
void SetUnitCellLeftBorderAttr(const CLineObject* rule, CLogicUnitCell* cell, float y) {
    if (rule == nullptr || cell == nullptr) {
        return;
    }
    CUnitCellBorderAttributes& b = cell->m_attributes.m_borderAttr;
    SetBorder(rule, y, true, b.m_leftColor, b.m_iLeftStyle, b.m_fLeftWidth);
}

void SetUnitCellRightBorderAttr(const CLineObject* rule, CLogicUnitCell* cell, float y) {
    if (rule == nullptr || cell == nullptr) {
        return;
    }
    CUnitCellBorderAttributes& b = cell->m_attributes.m_borderAttr;
    SetBorder(rule, y, true, b.m_rightColor, b.m_iRightStyle, b.m_fRightWidth);
}

void SetUnitCellTopBorderAttr(const CLineObject* rule, CLogicUnitCell* cell, float x) {
    if (rule == nullptr || cell == nullptr) {
        return;
    }
    CUnitCellBorderAttributes& b = cell->m_attributes.m_borderAttr;
    SetBorder(rule, x, false, b.m_topColor, b.m_iTopStyle, b.m_fTopWidth);
}

void SetUnitCellBottomBorderAttr(const CLineObject* rule, CLogicUnitCell* cell, float x) {
    if (rule == nullptr || cell == nullptr) {
        return;
    }
    CUnitCellBorderAttributes& b = cell->m_attributes.m_borderAttr;
    SetBorder(rule, x, false, b.m_bottomColor, b.m_iBottomStyle, b.m_fBottomWidth);
}

void SetLogicUnitCellAttr(const CLogicTable* table, CLogicUnitCell* cell, const CGrid* area,
                          const std::vector<CGraphicsLine*>& rects, const uint8_t* fillMap,
                          const FillColorTable& colors, int mapWidth, int mapHeight) {
    if (table == nullptr || cell == nullptr || area == nullptr) {
        return;
    }
    const std::optional<CLayout> rect = table->GetCellRect(*cell);
    if (!rect) {
        return;
    }
    const float x0 = rect->pos.x;
    const float y0 = rect->pos.y;
    const float x1 = x0 + rect->siz.sx;
    const float y1 = y0 + rect->siz.sy;
    // Both border calls precede SetCellFill, whose size test and sample inset use the widths they
    // store.
    SetSideBorders(cell, area, x0, y0, x1, y1);
    SetTopBottomBorders(cell, area, x0, y0, x1, y1);
    if (fillMap != nullptr && mapWidth > 0 && mapHeight > 0) {
        SetCellFill(cell, *rect, rects, fillMap, colors, mapWidth, mapHeight);
    }
}

// Cells are served in table order, and the text a cell takes leaves the list, so an element that
// two cells could claim goes to the earlier one. What remains of a cut element stays for later
// cells. A null area still lets the cells receive their text, but no borders or fill.
void setAttributesForLogicCells(std::list<nsPDFData::CTextBase*>& texts, CLogicTable* table, const CGrid* area,
                                const std::vector<CGraphicsLine*>& rects, const uint8_t* fillMap,
                                const FillColorTable& colors, int mapWidth, int mapHeight,
                                GetStringWidthFunc /*measure*/) {
    if (table == nullptr) {
        return;
    }
    // getTextForLogicCells stops at the first element below the cell, so unsorted texts would
    // leave words untaken.
    texts.sort(SortByYPos);
    for (CLogicUnitCell* cell : table->m_vecCells) {
        std::list<nsPDFData::CTextBase*> cellTexts;
        getTextForLogicCells(texts, cellTexts, table, cell);
        if (!cellTexts.empty()) {
            // Duplicates and split pieces are resolved first, since formatLogicCellText consumes
            // the elements and empties the list.
            MergeLogicCellWords(cellTexts);
            formatLogicCellText(cell, cellTexts);
        }
        // Also runs for cells without text, which can still have borders and a fill.
        SetLogicUnitCellAttr(table, cell, area, rects, fillMap, colors, mapWidth, mapHeight);
    }
    const CLineObject* bottom = area != nullptr ? area->m_pBottomLine : nullptr;
    // Uses the height of the rule's rectangle, not the stroke width that the cell borders use.
    table->m_fBorderThickness = bottom != nullptr ? bottom->m_tableLine.m_ruleLayout.siz.sy : 0.0f;
}

}  // namespace nsAnalysis
