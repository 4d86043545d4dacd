/*
 * Turns a page's ruling lines into table grids and collects what belongs to a grid.
 * DivideLinesArea groups rules by proximity along y, then x, then y again, and hands each group to
 * FitTableRule, which either rejects it or builds a grid of borders and copied inner rules.
 * GetTableAreaLines builds the same kind of grid lines for a rectangle that is already given,
 * without the acceptance tests. GetTableAreaText and GetTableRealLines then work from the finished
 * grid rectangle. Page rules are only read or referenced here; the lines that get deleted are
 * copies made by GridLine.
 */
#include "Analysis/Table/TableAreas.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "Analysis/Geometry.h"

namespace nsAnalysis {

using nsPDFData::CGraphicsLine;
using nsPDFData::CGrid;
using nsPDFData::CLayout;
using nsPDFData::CLineObject;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextLineCopy;
using nsPDFData::CTextPage;
using nsPDFData::sLineObjects;

namespace {

// Positions are compared on this rectangle rather than on m_bounds. The result is a reference into
// the rule, so it must not be used after the rule is deleted.
const CLayout& RuleRect(const CLineObject* rule) { return rule->m_tableLine.m_ruleLayout; }

// A grid line for one of the grid's two lists. Its direction follows the list it goes into, so a
// thick vertical rule (wider than 2 with its stroke) or a short horizontal stub does not end up in a
// list whose direction its flag contradicts.
CLineObject* GridLine(const CLayout& r, bool bHorizontal) {
    CLineObject* line = CreateFakeLineObject(r.pos.x, r.pos.y, r.siz.sx, r.siz.sy);
    line->m_tableLine.m_bHorizontal = bHorizontal;
    return line;
}

// The four 1 pt borders of a grid over its own rectangle; the caller places them in the lists.
struct Borders {
    CLineObject* top = nullptr;
    CLineObject* bottom = nullptr;
    CLineObject* left = nullptr;
    CLineObject* right = nullptr;
};

// The bottom and right borders start on the far edge and extend 1 pt beyond the rectangle: for x =
// 50 and width 200, the left border covers 50 to 51 and the right one 250 to 251.
Borders MakeBorders(const CLayout& a) {
    Borders b;
    b.top = GridLine(CLayout(a.pos.x, a.pos.y, a.siz.sx, kBorderThickness), true);
    b.bottom = GridLine(CLayout(a.pos.x, a.pos.y + a.siz.sy, a.siz.sx, kBorderThickness), true);
    b.left = GridLine(CLayout(a.pos.x, a.pos.y, kBorderThickness, a.siz.sy), false);
    b.right = GridLine(CLayout(a.pos.x + a.siz.sx, a.pos.y, kBorderThickness, a.siz.sy), false);
    return b;
}

// The four pointers alias lines that also sit in the grid's lists. A border must therefore not be
// deleted through a list while its pointer is still set.
void SetBorderPointers(CGrid* grid, const Borders& b) {
    grid->m_pTopLine = b.top;
    grid->m_pBottomLine = b.bottom;
    grid->m_pLeftLine = b.left;
    grid->m_pRightLine = b.right;
}

// Borders are recognised by identity, not position, so the border pointers must be set before this
// is asked. An inner line lying at the same place as a border does not count as one.
bool IsBorder(const CGrid* grid, const CLineObject* line) {
    return line == grid->m_pTopLine || line == grid->m_pBottomLine || line == grid->m_pLeftLine ||
           line == grid->m_pRightLine;
}

// The comparison is strict: with a tolerance of 4, a distance of exactly 4 is not within it.
bool Within(float a, float b, float tolerance) { return std::fabs(a - b) < tolerance; }

// Removes boxes drawn inside the table (a frame of four inner lines that touches nothing else):
// they are decoration, not cell boundaries. Each removed line is unlinked and destroyed once, even
// when the closing line is the opening line itself or both sides are one vertical line.
void RemoveClosedBoxes(CGrid* grid) {
    // The lists must hold only grid line copies, because matched lines are deleted below. Both
    // early breaks in the searches depend on these sorts: horizontals by y, verticals by x.
    auto& hori = grid->m_lstHoriLines;
    auto& vert = grid->m_lstVertLines;
    hori.sort(SortHorilize);
    vert.sort(SortVertical);
    for (auto it = hori.begin(); it != hori.end();) {
        CLineObject* h = *it;
        if (h == grid->m_pTopLine || h == grid->m_pBottomLine) {
            ++it;
            continue;
        }
        const CLayout& hr = RuleRect(h);
        const float hs = hr.pos.x;
        const float he = hr.pos.x + hr.siz.sx;
        CLineObject* a = nullptr;
        CLineObject* b = nullptr;
        // Looks for the two sides hanging from h: a starts near its left end, b near its right
        // end. With h from x = 60 to 160 at y = 100, verticals at 60 and 160 whose tops are at 100
        // qualify, while one that crosses h from y = 50 does not.
        for (CLineObject* v : vert) {
            if (v == grid->m_pLeftLine || v == grid->m_pRightLine) {
                continue;
            }
            const CLayout& vr = RuleRect(v);
            if (hs - vr.pos.x > kBoxTolerance) {
                continue;
            }
            if (RightOf(vr) - he > kBoxTolerance) {
                break;
            }
            const bool topAtH = Within(vr.pos.y, hr.pos.y, kBoxTolerance);
            // The first match is kept for each side. One vertical can fill both roles under a
            // short h: if h runs from 100 to 108 and v from 103 to 104, the distances are 3 and 4,
            // both below 5.
            if (a == nullptr && topAtH && Within(vr.pos.x, hs, kBoxTolerance)) {
                a = v;
            }
            if (b == nullptr && topAtH && Within(RightOf(vr), he, kBoxTolerance)) {
                b = v;
            }
            if (a != nullptr && b != nullptr) {
                break;
            }
        }
        CLineObject* c = nullptr;
        if (a != nullptr && b != nullptr) {
            const float aBottom = BottomOf(RuleRect(a));
            const float bBottom = BottomOf(RuleRect(b));
            // Both sides must end at about the same height, otherwise no single horizontal could
            // close the box.
            if (std::fabs(aBottom - bBottom) <= kBoxTolerance) {
                // The search starts at h itself, so a very flat box can be closed by its own top
                // line: with h at y = 100 and sides ending at 103, the distance is 3 and c becomes
                // h.
                for (auto jt = it; jt != hori.end(); ++jt) {
                    const float cy = RuleRect(*jt).pos.y;
                    if (cy - aBottom > kBoxTolerance || cy - bBottom > kBoxTolerance) {
                        break;
                    }
                    // A box closed by the synthetic frame touches the table's border: it is part of
                    // the table, and the border must survive for the later passes.
                    if (IsBorder(grid, *jt)) {
                        continue;
                    }
                    if (Within(cy, aBottom, kBoxTolerance)) {
                        c = *jt;
                        break;
                    }
                }
            }
        }
        if (c == nullptr) {
            ++it;
            continue;
        }
        // The successor is fixed before anything is unlinked, since removal invalidates the
        // iterators of h and c. Only a c directly after h has to be stepped over; a c further down
        // leaves the successor valid.
        auto next = std::next(it);
        if (next != hori.end() && *next == c) {
            ++next;
        }
        std::vector<CLineObject*> doomed;
        for (CLineObject* line : {h, c, a, b}) {
            if (std::find(doomed.begin(), doomed.end(), line) == doomed.end()) {
                doomed.push_back(line);
            }
        }
        // The doomed lines come from both lists without a note of which, so each is removed from
        // both; removing an absent pointer changes nothing.
        for (CLineObject* line : doomed) {
            hori.remove(line);
            vert.remove(line);
            delete line;
        }
        it = next;
    }
}

// Tests the collected group and leaves it empty for reuse. Clearing the lists drops pointers only,
// as the rules belong to the page graphics.
void CloseGroup(sLineObjects& group, std::vector<CGrid*>& grids, const std::vector<CGraphicsLine*>& graphics) {
    if (CGrid* grid = FitTableRule(&group, graphics)) {
        grids.push_back(grid);
    }
    group.m_lstHoriLines.clear();
    group.m_lstVertLines.clear();
}

// Step 3 of the grouping: one column group split by vertical proximity into the groups tested.
void SplitColumnGroup(std::vector<CLineObject*>& rules, std::vector<CGrid*>& grids,
                      const std::vector<CGraphicsLine*>& graphics) {
    // Reorders the caller's vector in place, from x order back to y order, because the split below
    // only compares each rule with what came before it.
    std::stable_sort(rules.begin(), rules.end(), SortHorilize);
    sLineObjects group;
    bool open = false;
    for (CLineObject* rule : rules) {
        const CLayout& r = RuleRect(rule);
        // The comparison is with the union of the group, not with the previous rule. A vertical
        // from y = 100 to 300 thus keeps the group open for a horizontal at 280, even if the rule
        // before it lay at 150.
        if (open && !(CommonRectOffset(r, group.m_layout, kGroupingGap).siz.sy > 0.0f)) {
            CloseGroup(group, grids, graphics);
            open = false;
        }
        group.m_layout = open ? UnionRect(group.m_layout, r) : r;
        open = true;
        (rule->m_tableLine.m_bHorizontal ? group.m_lstHoriLines : group.m_lstVertLines).push_back(rule);
    }
    if (open) {
        CloseGroup(group, grids, graphics);
    }
}

}  // namespace

// The third split is needed because a tall neighbour can chain separate tables into one band. With
// tables at y = 100 to 200 and 300 to 400 on the left and one from 100 to 400 on the right, all
// rules form one band; the x split separates the sides, and the second y split separates the two
// left tables.
void DivideLinesArea(std::vector<CGrid*>& grids, const RuleList& horiRules, const RuleList& vertRules,
                     const std::vector<CGraphicsLine*>& graphics) {
    std::vector<CLineObject*> all;
    all.reserve(horiRules.size() + vertRules.size());
    // Null entries are dropped here, since every later step reads the rule's rectangle without
    // checking.
    for (CLineObject* rule : horiRules) {
        if (rule != nullptr) all.push_back(rule);
    }
    for (CLineObject* rule : vertRules) {
        if (rule != nullptr) all.push_back(rule);
    }
    std::stable_sort(all.begin(), all.end(), SortHorilize);

    // Bands: rules overlapping vertically (or less than 4 apart) with the band so far.
    std::vector<std::vector<CLineObject*>> bands;
    CLayout bandRect;
    for (CLineObject* rule : all) {
        const CLayout& r = RuleRect(rule);
        if (bands.empty() || !(CommonRectOffset(r, bandRect, kGroupingGap).siz.sy > 0.0f)) {
            bands.emplace_back();
            bandRect = r;
        } else {
            bandRect = UnionRect(bandRect, r);
        }
        bands.back().push_back(rule);
    }

    for (std::vector<CLineObject*>& band : bands) {
        // Columns are found by a single sweep from left to right, which needs the band in x order.
        // The column rectangle grows with each rule, so a wide horizontal bridges the verticals
        // beneath it.
        std::stable_sort(band.begin(), band.end(), SortVertical);
        std::vector<CLineObject*> column;
        CLayout columnRect;
        for (CLineObject* rule : band) {
            const CLayout& r = RuleRect(rule);
            if (!column.empty() && !(CommonRectOffset(columnRect, r, kGroupingGap).siz.sx > 0.0f)) {
                SplitColumnGroup(column, grids, graphics);
                column.clear();
            }
            columnRect = column.empty() ? r : UnionRect(columnRect, r);
            column.push_back(rule);
        }
        if (!column.empty()) {
            SplitColumnGroup(column, grids, graphics);
        }
    }
}

// A graphic counts only when its whole bounds fit in the grown area, so a curved drawing reaching
// well beyond the group does not veto it. One curved segment is enough.
bool FindCurve(const CLayout& area, const std::vector<CGraphicsLine*>& graphics) {
    for (const CGraphicsLine* graphic : graphics) {
        if (graphic == nullptr || !ContainRectOffset(area, graphic->m_bounds, kCurveMargin)) {
            continue;
        }
        for (const CLineObject* seg : graphic->m_vecSegments) {
            if (seg != nullptr && seg->m_bCurve) {
                return true;
            }
        }
    }
    return false;
}

// The rules are taken over by swapping, so the group's lists are empty on every return after the
// null check. Both directions must be present: two horizontals and one vertical pass the count,
// three horizontals alone do not.
CGrid* FitTableRule(sLineObjects* group, const std::vector<CGraphicsLine*>& graphics) {
    if (group == nullptr) {
        return nullptr;
    }
    RuleList hori;
    RuleList vert;
    hori.swap(group->m_lstHoriLines);
    vert.swap(group->m_lstVertLines);
    const CLayout rect = group->m_layout;
    if (hori.empty() || vert.empty() || hori.size() + vert.size() < kMinGroupRules ||
        !(rect.siz.sx >= kMinAreaSide) || !(rect.siz.sy >= kMinAreaSide)) {
        return nullptr;
    }
    // Rounded frames and circled marks are drawings, not tables. Tested before anything is built;
    // the result is the same as testing the finished grid.
    if (FindCurve(rect, graphics)) {
        return nullptr;
    }

    auto* grid = new CGrid();
    grid->m_layout = rect;
    grid->m_pageNum = -1;
    grid->m_gridType = 1;
    grid->m_bFromTable = false;
    const Borders borders = MakeBorders(rect);
    grid->m_lstHoriLines.push_back(borders.top);
    grid->m_lstHoriLines.push_back(borders.bottom);
    grid->m_lstVertLines.push_back(borders.left);
    grid->m_lstVertLines.push_back(borders.right);
    // Must come before RemoveClosedBoxes, which spares the borders by comparing against these
    // pointers.
    SetBorderPointers(grid, borders);

    const float left = rect.pos.x;
    const float right = RightOf(rect);
    const float top = rect.pos.y;
    const float bottom = BottomOf(rect);
    // A rule near an outer edge is represented by the border already in the list, and copying it
    // would create a sliver column. With the left edge at 50, a rule at 53 is dropped and one at
    // 54 is kept.
    for (const CLineObject* v : vert) {
        const CLayout& r = RuleRect(v);
        if (!Within(r.pos.x, left, kBorderSnap) && !Within(RightOf(r), right, kBorderSnap)) {
            grid->m_lstVertLines.push_back(GridLine(r, false));
        }
    }
    for (const CLineObject* h : hori) {
        const CLayout& r = RuleRect(h);
        if (!Within(r.pos.y, top, kBorderSnap) && !Within(BottomOf(r), bottom, kBorderSnap)) {
            grid->m_lstHoriLines.push_back(GridLine(r, true));
        }
    }

    RemoveClosedBoxes(grid);

    // Counted after the box removal, so decoration does not shrink the means. The divisor is the
    // number of lines, not of rows: a height of 60 with 9 horizontals gives 6.67 and is rejected,
    // although its 8 rows average 7.5. The borders are never removed, so the divisor is at least
    // 2.
    const float meanRow = rect.siz.sy / static_cast<float>(grid->m_lstHoriLines.size());
    const float meanCol = rect.siz.sx / static_cast<float>(grid->m_lstVertLines.size());
    if (!(meanRow >= kMinMeanRowHeight) || !(meanCol >= kMinMeanColWidth)) {
        delete grid;
        return nullptr;
    }
    return grid;
}

// No sort follows, so the order of insertion is the final order. Opening borders go in first and
// closing ones last, which keeps the lists in position order as long as the rule lists arrive
// sorted.
void GetTableAreaLines(CGrid* grid, const RuleList& horiRules, const RuleList& vertRules) {
    if (grid == nullptr) {
        return;
    }
    const CLayout area = grid->m_layout;
    const float x = area.pos.x;
    const float y = area.pos.y;
    const float w = area.siz.sx;
    const float h = area.siz.sy;
    const Borders borders = MakeBorders(area);
    grid->m_lstHoriLines.push_back(borders.top);
    grid->m_lstVertLines.push_back(borders.left);

    for (const CLineObject* rule : horiRules) {
        if (rule == nullptr) continue;
        const CLayout& r = RuleRect(rule);
        const bool nearEdge = Within(r.pos.y, y, kBorderSnap) || Within(r.pos.y, y + h, kBorderSnap);
        // A rule that fits the slightly grown area is copied at full length and with its own
        // thickness, so a small overshoot is not trimmed. Near an edge it is left out in favour of
        // the border.
        if (ContainRectOffset(area, r, kUserAreaGrow)) {
            if (!nearEdge) {
                grid->m_lstHoriLines.push_back(GridLine(r, true));
            }
            continue;
        }
        if (!(r.pos.y > y - kBorderSnap && BottomOf(r) < y + h + kBorderSnap) || nearEdge) {
            continue;
        }
        // A rule entering from the left is cut at the area's edge. For an area from x = 100 to
        // 300, a rule from 50 to 250 gives a line at 100 of width min(200, 150) = 150, and one
        // from 50 to 400 gives the full 200.
        if (r.pos.x < x && x < RightOf(r)) {
            grid->m_lstHoriLines.push_back(
                GridLine(CLayout(x, r.pos.y, std::min(w, RightOf(r) - x), kBorderThickness), true));
        } else if (r.pos.x < x + w && x + w < RightOf(r)) {
            grid->m_lstHoriLines.push_back(GridLine(
                CLayout(rule->m_bounds.pos.x, rule->m_bounds.pos.y, x + w - r.pos.x, kBorderThickness), true));
        }
    }

    for (const CLineObject* rule : vertRules) {
        if (rule == nullptr) continue;
        const CLayout& r = RuleRect(rule);
        const bool nearEdge = Within(r.pos.x, x, kBorderSnap) || Within(r.pos.x, x + w, kBorderSnap);
        if (ContainRectOffset(area, r, kUserAreaGrow)) {
            if (!nearEdge) {
                grid->m_lstVertLines.push_back(GridLine(r, false));
            }
            continue;
        }
        // What remains after this test is a rule between the side borders that is too long to fit.
        // If it crosses neither the top nor the bottom edge, no line is made for it.
        if (!(r.pos.x > x - kBorderSnap && RightOf(r) < x + w + kBorderSnap) || nearEdge) {
            continue;
        }
        if (r.pos.y < y && y < BottomOf(r)) {
            grid->m_lstVertLines.push_back(
                GridLine(CLayout(r.pos.x, y, kBorderThickness, std::min(h, BottomOf(r) - y)), false));
        } else if (r.pos.y < y + h && y + h < BottomOf(r)) {
            grid->m_lstVertLines.push_back(GridLine(
                CLayout(rule->m_bounds.pos.x, rule->m_bounds.pos.y, kBorderThickness, y + h - r.pos.y), false));
        }
    }

    grid->m_lstHoriLines.push_back(borders.bottom);
    grid->m_lstVertLines.push_back(borders.right);
    SetBorderPointers(grid, borders);
}

void GetTableAreaText(std::list<CTextBase*>& texts, const CTextPage* page, const CLayout& area) {
    if (page == nullptr) {
        return;
    }
    for (const CTextBase* element : page->m_lstTexts) {
        const auto* line = AsTextLine(element);
        if (line == nullptr) {
            continue;
        }
        const CLayout& r = line->m_layout;
        const CLayout common = CommonRect(area, r);
        if (common.siz.sx > kTextShare * r.siz.sx && common.siz.sy > kTextShare * r.siz.sy) {
            texts.push_back(new CTextLineCopy(line));
        }
    }
}

// The page's own rule pointers are stored, not copies, so they must not be deleted along with the
// grid lines. The lists are not cleared first: a second call for the same grid would enter each
// matching rule again.
void GetTableRealLines(const RuleList& horiRules, const RuleList& vertRules, CGrid* grid) {
    if (grid == nullptr) {
        return;
    }
    for (CLineObject* rule : horiRules) {
        if (rule != nullptr && CommonRectOffset(grid->m_layout, RuleRect(rule), kAreaTolerance).siz.sy > 0.0f) {
            grid->m_lstRealHoriLines.push_back(rule);
        }
    }
    for (CLineObject* rule : vertRules) {
        if (rule != nullptr && CommonRectOffset(grid->m_layout, RuleRect(rule), kAreaTolerance).siz.sx > 0.0f) {
            grid->m_lstRealVertLines.push_back(rule);
        }
    }
}

}  // namespace nsAnalysis
