/*
 * Turns the text layout of a grid area into extra horizontal and vertical rule lines, so that the
 * border-based cell division can build a table where the drawn lines are incomplete.
 * BuildTableByDataStruct tidies the lines and reshapes the text into bands and blocks;
 * CombineFlowsByDataStruct then derives row pairs and column separators from the gaps and the word
 * sequence numbers. Row boundaries are placed first, because they decide the band groups in which
 * a column boundary is drawn or left out. The grid's two line lists are the shared state: vertical
 * pieces are moved out while columns are redrawn and spliced back before cells are divided.
 * Several walks stop early, so lines, bands and blocks must be in position order by then.
 */
#include "Analysis/Table/TableByData.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "Analysis/Bands.h"
#include "Analysis/Geometry.h"
#include "Analysis/Measure.h"
#include "Analysis/Table/GridCells.h"
#include "Analysis/Table/GridLines.h"
#include "Analysis/Table/Rules.h"
#include "Analysis/Table/TextRows.h"

namespace nsAnalysis {

using nsPDFData::CGrid;
using nsPDFData::CLayout;
using nsPDFData::CLineObject;
using nsPDFData::CLogicTable;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;

namespace {

using LineList = std::list<CLineObject*>;

// Sequence sentinels of a node without words (GetLineMinMaxSeq, GetBlockMinMaxSeqNum).
constexpr int kNoMinSeq = 65535;
constexpr int kNoMaxSeq = -1;
// Starting values of the running extremes over several blocks.
constexpr int kStartMaxSeq = -65535;
constexpr int kStartMinSeq = 65535;

constexpr float kFirstPosition = -100.0f;

// Gaps built here share y = 1 and height 1, so intersecting two of them with CommonRect depends on
// their x ranges alone. The width is negative when to lies left of from.
CLayout VerticalGap(float from, float to) { return CLayout(from, 1.0f, to - from, 1.0f); }

// The reference points into the line itself: it shows later changes to the rule and is dead once
// the line is deleted.
const CLayout& Rule(const CLineObject* line) { return line->m_tableLine.m_ruleLayout; }

// One column boundary and the vertical grid-line pieces that draw it, ordered by rule y. The pieces
// are owned here until they go back into the area.
struct ColumnBoundary {
    float x = 0.0f;
    LineList pieces;
};

// Owns the pieces of every boundary until they are handed back, so nothing leaks on any path.
struct ColumnBoundaries {
    std::vector<ColumnBoundary> items;
    ColumnBoundaries() = default;
    // A copy would hold the same raw pointers and delete the pieces a second time. ColumnBoundary
    // itself has no destructor, so moving or sorting the items deletes nothing.
    ColumnBoundaries(const ColumnBoundaries&) = delete;
    ColumnBoundaries& operator=(const ColumnBoundaries&) = delete;
    ~ColumnBoundaries() {
        for (ColumnBoundary& b : items) {
            for (CLineObject* piece : b.pieces) delete piece;
        }
    }
    // splice moves the list nodes and leaves pieces empty, so the destructor finds nothing to
    // delete afterwards and the lines belong to the receiving list.
    void HandTo(LineList& lines) {
        for (ColumnBoundary& b : items) {
            lines.splice(lines.end(), b.pieces);
        }
    }
};

}  // namespace

std::vector<CLayout> MergeColumnSeparators(std::vector<CLayout> separators) {
    std::stable_sort(separators.begin(), separators.end(), SortLayoutByXPos);
    std::vector<bool> dropped(separators.size(), false);
    std::vector<CLayout> merged;
    for (size_t i = 0; i < separators.size(); ++i) {
        if (dropped[i]) {
            continue;
        }
        CLayout& s = separators[i];
        // The scan starts at 0 and does not skip dropped entries, so a separator already merged
        // into another can still narrow a later one. With 0..10, 8..20 and 15..30, the first
        // becomes 8..10 and drops the second; the third is then cut by the second to 15..20. Both
        // results are wider than 1 and are returned.
        for (size_t j = 0; j < separators.size(); ++j) {
            if (j == i) {
                continue;
            }
            const CLayout& t = separators[j];
            // s shrinks as it is merged, so this limit moves left during the scan. Entries are in
            // x order, so none after this one can overlap s.
            if (t.pos.x > RightOf(s)) {
                break;
            }
            const CLayout common = CommonRect(s, t);
            if (common.siz.sx > kMinSeparatorWidth) {
                s.pos.x = common.pos.x;
                s.siz.sx = common.siz.sx;
                dropped[j] = true;
            }
        }
        // This also removes the zero or negative widths that CollectWrappedCells produces when
        // neighbouring blocks touch or overlap.
        if (s.siz.sx > kMinSeparatorWidth) {
            merged.push_back(s);
        }
    }
    return merged;
}

namespace {

// Where a cell's text runs on from band f into band n, the white spaces on either side
// of it become separators, unless they are the bands' outer margins. Returns whether the two bands
// are joined that way.
bool CollectContinuedCells(const CTextLine* f, const CTextLine* n, const std::vector<CLayout>& white,
                           std::vector<CLayout>& separators) {
    const std::vector<CTextLine*> fBlocks = BandBlocks(f);
    const std::vector<CTextLine*> nBlocks = BandBlocks(n);
    bool joined = false;
    std::vector<CTextLine*> a;
    std::vector<CTextLine*> b;
    // Looks at the stretch between two neighbouring white spaces, which is one potential cell in
    // both bands. With fewer than two white spaces the loop does not run and the bands count as
    // not joined.
    for (size_t k = 0; k + 1 < white.size(); ++k) {
        a.clear();
        b.clear();
        bool notFirstA = false;
        bool foundA = false;
        bool notFirstB = false;
        bool foundB = false;
        GetBlocksBetweenWhitespaces(white[k], white[k + 1], a, f, notFirstA, foundA);
        GetBlocksBetweenWhitespaces(white[k], white[k + 1], b, n, notFirstB, foundB);
        if (!CanMergeBlocks(a, b, foundA, foundB)) {
            continue;
        }
        // CanMergeBlocks holds only for non-empty collections, and so do the block vectors then.
        if (!(a.front() == fBlocks.front() && b.front() == nBlocks.front())) {
            separators.push_back(white[k]);
        }
        // A white space is skipped only if it is the outer margin in both bands. If the cell is
        // last in one band but has a block to its right in the other, the gap still divides
        // columns there and is kept.
        if (!(a.back() == fBlocks.back() && b.back() == nBlocks.back())) {
            separators.push_back(white[k + 1]);
        }
        joined = true;
    }
    return joined;
}

// A block holding a wrapped line is a cell of its own: the gaps beside it are separators.
void CollectWrappedCells(const CTextLine* f, std::vector<CLayout>& separators) {
    const std::vector<CTextLine*> blocks = BandBlocks(f);
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (!NeedMergeBlockLines(blocks[i])) {
            continue;
        }
        const CLayout& b = blocks[i]->m_layout;
        if (i > 0) {
            separators.push_back(VerticalGap(RightOf(blocks[i - 1]->m_layout), b.pos.x));
        }
        if (i + 1 < blocks.size()) {
            separators.push_back(VerticalGap(RightOf(b), blocks[i + 1]->m_layout.pos.x));
        }
    }
}

// A row boundary for every recorded pair, on an existing horizontal line where one lies in
// the pair's window, else on a new line midway between the bands.
std::vector<float> PlaceRowBoundaries(CGrid* grid, const std::vector<RowPair>& rowPairs, const std::vector<float>& ys) {
    const CLayout& area = grid->m_layout;
    std::vector<float> rows;
    rows.reserve(rowPairs.size());
    for (const RowPair& pair : rowPairs) {
        const CLayout& f = pair.first;
        const CLayout& n = pair.second;
        // Example: an upper band at y 100 with height 30 and a lower one at y 140 with first line
        // height 12 give the window 120..144. Without a line in it, the new boundary goes midway
        // between 130 and 140, at 135. If the bands overlap, with the lower one at 126, the result
        // is 126 + 4 / 2 = 128.
        const float lo = f.pos.y + f.siz.sy / kRowWindowUpper;
        const float hi = n.pos.y + n.siz.sy / kRowWindowLower;
        float y = 0.0f;
        if (FindPositionBetween(ys, lo, hi, y)) {
            rows.push_back(y);
            KeepOneLineNear(grid, true, y, CLayout(area.pos.x, y, area.siz.sx, 1.0f));
        } else {
            const float fBottom = BottomOf(f);
            const float mid = std::min(fBottom, n.pos.y) + std::fabs(n.pos.y - fBottom) / 2.0f;
            rows.push_back(mid);
            grid->m_lstHoriLines.push_back(CreateFakeLineObject(area.pos.x, mid, area.siz.sx, 1.0f));
            // Sorted again at once, because KeepOneLineNear may run for the next pair and stops at
            // the first line beyond its reach.
            grid->m_lstHoriLines.sort(SortHorilize);
        }
    }
    // Pairs come in the order the text list had before it was sorted by y, so the boundaries may
    // be out of order here, while GroupRows takes the first one that fits.
    std::stable_sort(rows.begin(), rows.end());
    return rows;
}

// A column boundary for every separator. An inner existing vertical position takes over the
// lines drawn there (borders stay in the area); an outer one needs nothing; a separator with no
// position gets a boundary through its middle.
void PlaceColumnBoundaries(CGrid* grid, const std::vector<CLayout>& separators, const std::vector<float>& xs,
                           ColumnBoundaries& out) {
    for (const CLayout& s : separators) {
        // Picks the first position not more than 4 left of the separator, then checks that it is
        // not more than 4 past its right edge. A separator 200..220 thus accepts a line from 196
        // to 224. A position further left is passed over, one further right means no match.
        const auto at = std::find_if(xs.begin(), xs.end(), [&s](float x) { return x >= s.pos.x - kPositionTolerance; });
        const bool matched = at != xs.end() && *at <= RightOf(s) + kPositionTolerance;
        if (!matched) {
            out.items.push_back(ColumnBoundary{s.pos.x + s.siz.sx / 2.0f, {}});
            continue;
        }
        // The first and last positions count as the outer edges of the table, so no boundary is
        // recorded and the lines there stay untouched.
        if (at == xs.begin() || std::next(at) == xs.end()) {
            continue;
        }
        ColumnBoundary boundary;
        boundary.x = *at;
        auto& vert = grid->m_lstVertLines;
        // Matching lines leave the grid's list and belong to the boundary from here on. Border
        // lines must stay, since DrawBoundaryInGroup may delete pieces while the grid still points
        // to its borders.
        for (auto it = vert.begin(); it != vert.end();) {
            CLineObject* line = *it;
            if (line != nullptr && !IsBorderLine(grid, line) &&
                std::fabs(Rule(line).pos.x - boundary.x) <= kPositionTolerance) {
                boundary.pieces.push_back(line);
                it = vert.erase(it);
            } else {
                ++it;
            }
        }
        // DrawBoundaryInGroup leaves its loop at the first piece that starts below the group,
        // which needs the pieces in y order.
        boundary.pieces.sort(SortHorilize);
        out.items.push_back(std::move(boundary));
    }
    std::stable_sort(out.items.begin(), out.items.end(),
                     [](const ColumnBoundary& a, const ColumnBoundary& b) { return a.x < b.x; });
}

// A group of consecutive bands (by y) that no row boundary separates, and its vertical extent.
struct RowGroup {
    size_t first = 0;
    size_t last = 0;  // inclusive
    float top = 0.0f;
    float bottom = 0.0f;
};

// Row groups: a group ends at the first row boundary lying below 0.4 of its first band and
// above 0.6 of the next band.
std::vector<RowGroup> GroupRows(const std::vector<CTextLine*>& bands, const std::vector<float>& rows,
                                const CLayout& area) {
    // Expects bands sorted by y and rows ascending. The groups cover the area without gaps: the
    // first starts at the area's top, each later one at the bottom of the one before, and the last
    // reaches the area's bottom.
    std::vector<RowGroup> groups;
    float top = area.pos.y;
    size_t start = 0;
    while (start < bands.size()) {
        const CLayout& r = bands[start]->m_layout;
        // Example: a first band at y 100 with height 20 gives a lower limit of 108, and a next
        // band at y 130 with height 20 an upper limit of 142, so a boundary at 125 ends the group.
        // The lower limit stays with the group's first band while next advances.
        const float lo = r.pos.y + kGroupUpperShare * r.siz.sy;
        size_t next = start + 1;
        float bottom = BottomOf(area);
        bool ended = false;
        for (; next < bands.size() && !ended; ++next) {
            const CLayout& r2 = bands[next]->m_layout;
            const float hi = r2.pos.y + kGroupLowerShare * r2.siz.sy;
            for (float y : rows) {
                if (lo < y && y < hi) {
                    bottom = y;
                    ended = true;
                    break;
                }
            }
            if (ended) {
                // Leaves before next is incremented, so next is the first band of the following
                // group and next - 1 the last band of this one.
                break;
            }
        }
        groups.push_back(RowGroup{start, next - 1, top, bottom});
        top = bottom;
        start = next;
    }
    return groups;
}

// True when x lies more than 1 inside a block of the group. A block 100..180 is cut at 101.5 but
// not at 100.5, so a boundary may run along a block's edge.
bool CutsBlock(float x, const std::vector<CTextLine*>& bands, const RowGroup& group) {
    for (size_t i = group.first; i <= group.last; ++i) {
        for (const CTextLine* block : BandBlocks(bands[i])) {
            const CLayout& b = block->m_layout;
            if (b.pos.x + kBlockCutMargin < x && x < RightOf(b) - kBlockCutMargin) {
                return true;
            }
        }
    }
    return false;
}

// Takes the numbers by value, so callers can pass values read through a reference to the very rule
// being replaced.
void SetRule(CLineObject* line, float x, float y, float w, float h) { line->m_tableLine.m_ruleLayout = CLayout(x, y, w, h); }

// One boundary in one group: the stretch top..bottom is drawn by one piece. Pieces
// inside the stretch go, a piece reaching into it from above or below is stretched over it, and two
// such pieces become one.
void DrawBoundaryInGroup(ColumnBoundary& boundary, float top, float bottom) {
    LineList& pieces = boundary.pieces;
    if (pieces.empty()) {
        pieces.push_back(CreateFakeLineObject(boundary.x, top, 1.0f, bottom - top));
        return;
    }
    // Example for a group 100..200: a piece 110..150 is removed, 50..150 becomes upper, 150..300
    // becomes lower, and 50..300 spans the group. The tolerance is added to the piece's end as
    // well, so a piece 50..198 already counts as spanning and is not stretched.
    const float t = top + kPositionTolerance;
    CLineObject* upper = nullptr;
    CLineObject* lower = nullptr;
    bool spanned = false;
    for (auto it = pieces.begin(); it != pieces.end();) {
        CLineObject* p = *it;
        const float py = Rule(p).pos.y;
        const float pEnd = BottomOf(Rule(p)) + kPositionTolerance;
        bool remove = false;
        if (top > pEnd) {
            // above the group
        } else if (py > bottom + kPositionTolerance) {
            break;
        } else if (py > t && bottom > pEnd) {
            remove = true;  // wholly inside
        } else if (t > py && pEnd > bottom) {
            // Setting both pointers to the same piece makes all the branches after the loop fall
            // through, so a spanning piece keeps its rule.
            upper = p;
            lower = p;
            spanned = true;
        } else if (t > py && bottom > pEnd) {
            if (spanned) {
                remove = true;
            } else {
                upper = p;
            }
        } else if (py > t && pEnd > bottom) {
            if (spanned) {
                remove = true;
            } else {
                lower = p;
            }
        }
        if (remove) {
            // Pieces were taken from the area or made here, never border lines: this list owns them.
            if (p == upper) upper = nullptr;
            if (p == lower) lower = nullptr;
            it = pieces.erase(it);
            delete p;
        } else {
            ++it;
        }
    }

    if (upper == nullptr && lower == nullptr) {
        pieces.push_back(CreateFakeLineObject(boundary.x, top, 1.0f, bottom - top));
    } else if (lower == nullptr) {
        // This is also how a boundary grows from group to group. A piece drawn for 100..200 is the
        // upper piece of the next group 200..300 and is stretched to 100..300, so one line runs
        // through both rows.
        const CLayout& u = Rule(upper);
        SetRule(upper, u.pos.x, u.pos.y, u.siz.sx, bottom - u.pos.y);
    } else if (upper == nullptr) {
        const CLayout& l = Rule(lower);
        SetRule(lower, l.pos.x, top, l.siz.sx, BottomOf(l) - top);
    } else if (upper != lower) {
        const CLayout& u = Rule(upper);
        // The lower piece's end is read before that piece is deleted, and its pointer is taken out
        // of the list first so that the list never holds a dead line.
        SetRule(upper, u.pos.x, u.pos.y, u.siz.sx, BottomOf(Rule(lower)) - u.pos.y);
        pieces.remove(lower);
        delete lower;
    }
    // A new piece is appended at the end and a stretched lower piece starts at a new y, so the
    // order is restored for the next group's walk.
    pieces.sort(SortHorilize);
}

bool IsLineNode(const CTextBase* element) {
    return element != nullptr && element->m_type != CTextBase::emWord && element->m_type != CTextBase::emPage;
}

}  // namespace

// ---- Shared helpers ------------------------------------------------------------------------------

bool IsBorderLine(const CGrid* grid, const CLineObject* line) {
    // A null line is never a border, even when one of the grid's border pointers is null.
    return grid != nullptr && line != nullptr &&
           (line == grid->m_pTopLine || line == grid->m_pBottomLine || line == grid->m_pLeftLine ||
            line == grid->m_pRightLine);
}

// The pointers refer to nodes of the band and stay valid only while the text tree is unchanged.
// Order is taken over from the children; the gap and white space walks rely on it being x order.
std::vector<CTextLine*> BandBlocks(const CTextLine* band) {
    std::vector<CTextLine*> blocks;
    if (band == nullptr) {
        return blocks;
    }
    for (CTextBase* child : band->m_lstChildren) {
        if (!IsLineNode(child) || IsEmptyRect(child->m_layout)) {
            continue;
        }
        if (auto* block = AsTextLine(child)) {
            blocks.push_back(block);
        }
    }
    return blocks;
}

std::vector<CTextLine*> TableBands(const std::list<CTextBase*>& texts) {
    std::vector<CTextLine*> bands;
    for (CTextBase* element : texts) {
        if (element == nullptr || element->m_type != CTextBase::emFlow) {
            continue;
        }
        auto* band = AsTextLine(element);
        // Bands without a usable block are left out, so the gap and cell code can take the front
        // and back block of a band from this list.
        if (band != nullptr && !BandBlocks(band).empty()) {
            bands.push_back(band);
        }
    }
    return bands;
}

std::vector<CLayout> RowGapsOfBand(const CTextLine* band, const CLayout& area) {
    std::vector<CLayout> gaps;
    const std::vector<CTextLine*> blocks = BandBlocks(band);
    if (blocks.empty()) {
        return gaps;
    }
    // Example: area 50..550 with blocks 60..120 and 200..300 gives the gaps -950..60, 120..200 and
    // 300..1550. The wide margins give a band an outer gap on both sides even where its text
    // reaches the area's edge.
    gaps.push_back(VerticalGap(area.pos.x - kGapMargin, blocks.front()->m_layout.pos.x));
    for (size_t i = 0; i + 1 < blocks.size(); ++i) {
        const float right = RightOf(blocks[i]->m_layout);
        const float next = blocks[i + 1]->m_layout.pos.x;
        if (next > right) {
            gaps.push_back(VerticalGap(right, next));
        }
    }
    gaps.push_back(VerticalGap(RightOf(blocks.back()->m_layout), RightOf(area) + kGapMargin));
    return gaps;
}

std::vector<CLayout> CommonSeparators(const std::vector<std::vector<CLayout>>& rowGaps, const CLayout& area) {
    // Starting from the area's own width clips the wide outer margins. The gaps -950..60, 120..200
    // and 300..1550 become 50..60, 120..200 and 300..550 for an area 50..550, and a second band
    // with a gap 150..220 narrows the middle one to 150..200. Without bands the full width is
    // returned.
    std::vector<CLayout> separators{VerticalGap(area.pos.x, RightOf(area))};
    for (const std::vector<CLayout>& gaps : rowGaps) {
        if (separators.empty()) {
            break;
        }
        CombineBlockDistancesVert(separators, gaps, true);
    }
    return separators;
}

RowPair MakeRowPair(const CTextLine* upper, const CTextLine* lower) {
    const CLayout& n = lower->m_layout;
    // The first line's height keeps the row window close to the band's start. For a band 60 high
    // whose first line is 12 high, the window ends 4 below its top instead of 20. Neither band may
    // be null.
    return RowPair(upper->m_layout, CLayout(n.pos.x, n.pos.y, n.siz.sx, GetFlowLineHeight(lower)));
}

std::vector<float> LinePositions(const LineList& lines, bool bHorizontal) {
    std::vector<float> positions;
    float prev = kFirstPosition;
    for (const CLineObject* line : lines) {
        if (line == nullptr) {
            continue;
        }
        const float at = RuleCross(line, bHorizontal);
        if (!(std::fabs(at - prev) <= kPositionTolerance)) {
            positions.push_back(at);
        }
        // Updated for skipped lines too, so closely spaced lines form a chain: 100, 103 and 106
        // give just 100, although 106 is more than 4 away from it.
        prev = at;
    }
    return positions;
}

// found is left as it was when nothing fits. Positions equal to lo or hi do not count.
bool FindPositionBetween(const std::vector<float>& sortedPositions, float lo, float hi, float& found) {
    for (float y : sortedPositions) {
        if (y > hi) {
            break;
        }
        if (lo < y && y < hi) {
            found = y;
            return true;
        }
    }
    return false;
}

void KeepOneLineNear(CGrid* grid, bool bHorizontal, float at, const CLayout& survivorRule) {
    if (grid == nullptr) {
        return;
    }
    LineList& lines = bHorizontal ? grid->m_lstHoriLines : grid->m_lstVertLines;
    // The lines are collected first because RemoveGridLine changes the list that is being walked.
    std::vector<CLineObject*> near;
    for (CLineObject* line : lines) {
        if (line == nullptr) {
            continue;
        }
        const float pos = RuleCross(line, bHorizontal);
        if (pos + kPositionTolerance < at) {
            continue;
        }
        if (pos > at + kPositionTolerance) {
            break;
        }
        near.push_back(line);
    }
    if (near.empty()) {
        return;
    }
    // The survivor keeps a border pointer valid: a border line within reach always survives.
    CLineObject* survivor = near.front();
    for (CLineObject* line : near) {
        if (IsBorderLine(grid, line)) {
            survivor = line;
            break;
        }
    }
    survivor->m_tableLine.m_ruleLayout = survivorRule;
    for (CLineObject* line : near) {
        // If several border lines lie within reach, the first takes the new rule and the others
        // keep both their place and their own rule.
        if (line != survivor && !IsBorderLine(grid, line)) {
            RemoveGridLine(grid, line);
        }
    }
}

// ---- The method's own operations ----------------------------------------------------------------

void CombineBlockDistancesVert(std::vector<CLayout>& a, const std::vector<CLayout>& b, bool keepEnds) {
    std::vector<CLayout> common;
    size_t from = 0;
    size_t to = b.size();
    if (!keepEnds) {
        if (b.size() < 3) {
            a.clear();
            return;
        }
        from = 1;
        to = b.size() - 1;
    }
    // One gap of a can yield several results: 120..400 against 130..150 and 200..300 gives both of
    // those. Gaps that merely touch have a common width of 0 and give none.
    for (const CLayout& x : a) {
        for (size_t j = from; j < to; ++j) {
            const CLayout c = CommonRect(x, b[j]);
            if (c.siz.sx > 0.0f) {
                common.push_back(c);
            }
        }
    }
    a.swap(common);
}

void CombineDoubleBlockDistancesVert(std::vector<CLayout>& out, const std::vector<CLayout>& a,
                                     const std::vector<CLayout>& b) {
    // out is overwritten before b is read, so it must not be the same vector as b.
    out = a;
    CombineBlockDistancesVert(out, b, true);
}

void GetBlocksBetweenWhitespaces(const CLayout& w1, const CLayout& w2, std::vector<CTextLine*>& out,
                                 const CTextLine* band, bool& notFirst, bool& found) {
    const std::vector<CTextLine*> blocks = BandBlocks(band);
    const float left = RightOf(w1);
    for (size_t i = 0; i < blocks.size(); ++i) {
        const CLayout& b = blocks[i]->m_layout;
        if (b.pos.x + kBlockLimitSlack < left) {
            continue;
        }
        // Blocks are expected in x order, so the ones after this would reach past w2 as well. With
        // white spaces 120..150 and 300..320, a block 149.6..300.4 still counts as lying between
        // them.
        if (RightOf(b) - kBlockLimitSlack > w2.pos.x) {
            break;
        }
        if (left < b.pos.x + kBlockLimitSlack && RightOf(b) - kBlockLimitSlack < w2.pos.x) {
            out.push_back(blocks[i]);
            found = true;
            if (i != 0) {
                notFirst = true;
            }
        }
    }
}

bool CanMergeBlocks(const std::vector<CTextLine*>& a, const std::vector<CTextLine*>& b, bool foundA, bool foundB) {
    if (a.empty() || b.empty()) {
        return false;
    }
    int maxA = kStartMaxSeq;
    for (const CTextLine* block : a) {
        int max = 0;
        int min = 0;
        // This call takes max before min, while GetLineMinMaxSeq takes min before max; swapping
        // them compiles without complaint.
        GetBlockMinMaxSeqNum(block, max, min);
        // A block without words reports a max of -1. If it counted, maxA could become -1, and -1 +
        // 1 would match a block whose text starts at sequence 0.
        if (min != kNoMinSeq) {
            maxA = std::max(maxA, max);
        }
    }
    int minB = kStartMinSeq;
    for (const CTextLine* block : b) {
        int max = 0;
        int min = 0;
        GetBlockMinMaxSeqNum(block, max, min);
        if (max != kNoMaxSeq) {
            minB = std::min(minB, min);
        }
    }
    if (maxA == kStartMaxSeq || minB == kStartMinSeq) {
        return false;  // one side holds no word
    }
    // Example: blocks in a ending at sequence 17 are continued by blocks in b starting at 18. A
    // start at 19 means other text comes between, and the cells stay separate.
    return maxA + 1 == minB && (foundA || foundB);
}

bool NeedMergeBlockLines(const CTextLine* block) {
    if (block == nullptr) {
        return false;
    }
    const CTextLine* prev = nullptr;
    for (const CTextBase* child : block->m_lstChildren) {
        const auto* line = IsLineNode(child) ? AsTextLine(child) : nullptr;
        if (line == nullptr) {
            // A child that is not a line breaks the run, so the lines on either side of it are not
            // compared with each other.
            prev = nullptr;
            continue;
        }
        if (prev != nullptr) {
            const CLayout& l = prev->m_layout;
            const CLayout& n = line->m_layout;
            const float overlap = CommonRect(l, n).siz.sy;
            // With heights 12 and 10, an overlap below 5 means the two are stacked. A larger
            // overlap is taken as pieces side by side in one row, which is no wrap.
            if (overlap < 0.5f * std::min(l.siz.sy, n.siz.sy)) {
                int lMin = 0;
                int lMax = 0;
                int nMin = 0;
                int nMax = 0;
                GetLineMinMaxSeq(prev, lMin, lMax);
                GetLineMinMaxSeq(line, nMin, nMax);
                // A line without words has no sequence to run on from.
                if (lMax != kNoMaxSeq && nMin != kNoMinSeq && lMax + 1 == nMin) {
                    return true;
                }
            }
        }
        prev = line;
    }
    return false;
}

float GetFlowLineHeight(const CTextLine* band) {
    if (band == nullptr) {
        return 0.0f;
    }
    // Goes through the children directly instead of using BandBlocks, so a block with an empty
    // rectangle can supply the height too.
    for (const CTextBase* child : band->m_lstChildren) {
        const auto* block = IsLineNode(child) ? AsTextLine(child) : nullptr;
        if (block == nullptr || block->m_lstChildren.empty()) {
            continue;
        }
        const CTextBase* first = block->m_lstChildren.front();
        if (first != nullptr) {
            return first->m_layout.siz.sy;
        }
    }
    return band->m_layout.siz.sy;
}

void CombineFlowsByDataStruct(std::list<CTextBase*>& texts, CGrid* grid, std::vector<RowPair>& rowPairs,
                              std::vector<CLayout>& separators) {
    rowPairs.clear();
    separators.clear();
    if (grid == nullptr) {
        return;
    }
    // A copy, so the area used for gaps, groups and new lines stays the same while the grid is
    // changed below.
    const CLayout area = grid->m_layout;
    std::vector<CTextLine*> bands = TableBands(texts);

    // Rows and columns from the bands in their list order.
    std::vector<std::vector<CLayout>> rowGaps;
    rowGaps.reserve(bands.size());
    for (const CTextLine* band : bands) {
        rowGaps.push_back(RowGapsOfBand(band, area));
    }
    std::vector<CLayout> candidates = CommonSeparators(rowGaps, area);

    // The white spaces shared by the first two bands serve every pair of bands.
    std::vector<CLayout> white;
    if (rowGaps.size() >= 2) {
        CombineDoubleBlockDistancesVert(white, rowGaps[0], rowGaps[1]);
    }
    for (size_t i = 0; i < bands.size(); ++i) {
        const CTextLine* f = bands[i];
        const CTextLine* n = i + 1 < bands.size() ? bands[i + 1] : nullptr;
        bool joined = false;
        if (n != nullptr) {
            joined = CollectContinuedCells(f, n, white, candidates);
        }
        CollectWrappedCells(f, candidates);
        // Joined bands get no row pair and hence no boundary. If the second of three bands
        // continues the first, only the second and third are recorded as a pair.
        if (n != nullptr && !joined) {
            rowPairs.push_back(MakeRowPair(f, n));
        }
    }
    separators = MergeColumnSeparators(std::move(candidates));

    // Existing line positions, then everything in position order.
    const std::vector<float> xs = LinePositions(grid->m_lstVertLines, false);
    const std::vector<float> ys = LinePositions(grid->m_lstHoriLines, true);
    // Row pairs hold copies of the rectangles and are not affected by this sort. The band list is,
    // so it is collected again below for GroupRows, which needs bands in y order.
    texts.sort(SortByYPos);
    // Nulls go before the sort, so the comparators are given real lines only.
    grid->m_lstHoriLines.remove(nullptr);
    grid->m_lstVertLines.remove(nullptr);
    grid->m_lstHoriLines.sort(SortHorilize);
    grid->m_lstVertLines.sort(SortVertical);
    bands = TableBands(texts);

    const std::vector<float> rows = PlaceRowBoundaries(grid, rowPairs, ys);
    ColumnBoundaries columns;
    // From here until HandTo the inner column lines are missing from the grid's vertical list, so
    // code in between must not look for them there.
    PlaceColumnBoundaries(grid, separators, xs, columns);

    for (const RowGroup& group : GroupRows(bands, rows, area)) {
        for (ColumnBoundary& boundary : columns.items) {
            // A boundary that would run through text is not drawn in this group, which lets a
            // block span several columns there. Pieces already in the group are left as they are.
            if (!CutsBlock(boundary.x, bands, group)) {
                DrawBoundaryInGroup(boundary, group.top, group.bottom);
            }
        }
    }
    columns.HandTo(grid->m_lstVertLines);
    grid->m_lstVertLines.sort(SortVertical);
}

CLogicTable* BuildTableByDataStruct(CGrid* grid, std::list<CTextBase*>& texts, CTextPage* page) {
    if (grid == nullptr) {
        return nullptr;
    }
    // The lines are tidied before their positions are read, and the cells are divided only after
    // the text has added its lines.
    BuildTableLines(grid);
    if (!texts.empty()) {
        const GetStringWidthFunc callback = GetMeasureCallback(page);
        // These three steps shape the list into the flows, blocks and lines that
        // CombineFlowsByDataStruct reads; its gap logic needs the x order of blocks that
        // DivideTextBlock brings.
        DivideTextFlow(texts, callback);
        DivideTextBlock(texts);
        ReDivideTextFlowByDataStruct(texts, callback);
        std::vector<RowPair> rowPairs;
        std::vector<CLayout> separators;
        // The row pairs and separators are not used further here. What counts is the change to the
        // grid's line lists, which the cell division below reads.
        CombineFlowsByDataStruct(texts, grid, rowPairs, separators);
    }
    CLogicTable* table = DivideBaseCellsByBorder(grid);
    if (table != nullptr) {
        DivideLogicCells(table, grid);
    }
    return table;
}

}  // namespace nsAnalysis
