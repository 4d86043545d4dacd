/*
 * Turns the stroked segments of page graphics into horizontal and vertical table rules and keeps
 * the records that link rules back to those segments. PreProcessLines drives the extraction: it
 * classifies segments, sorts both lists, drops long unanchored rules and then joins collinear
 * pieces, and the later steps depend on the sorted order. A rule is the segment object itself with
 * its rule rectangle filled in, so the lists hold pointers to the graphics' own segments. Once an
 * area is known to be a table, MarkTableLineCustomized goes back through the joined pieces and
 * records which part of each one the table covers.
 */
#include "Analysis/Table/Rules.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "Analysis/Decoration.h"

namespace nsAnalysis {

using nsPDFData::CColor;
using nsPDFData::CGraphicsLine;
using nsPDFData::CLayout;
using nsPDFData::CLineObject;

namespace {

constexpr double kPi = 3.14159265359;

// All three components must exceed the limit, so a saturated colour such as pure yellow, with its
// blue at zero, is not near white.
bool IsNearWhite(const CColor& c) {
    return c.r > kNearWhiteComponent && c.g > kNearWhiteComponent && c.b > kNearWhiteComponent;
}

// Slope of a segment in whole degrees (truncated) from its extent across and along its axis, both
// non-zero. The angle lies in 0..90 for finite input; anything else counts as too steep.
bool TooSteep(float across, float along) {
    // For an extent of 1 across and 3 along, the angle is 18.43 degrees, which is compared as 18.
    const double degrees = std::atan(static_cast<double>(across) / static_cast<double>(along)) * 180.0 / kPi;
    // Written as a negated range so that a NaN, which fails both comparisons, is reported as too
    // steep and never reaches the integer cast.
    if (!(degrees >= 0.0 && degrees <= 90.0)) {
        return true;
    }
    return static_cast<int>(degrees) > kMaxRuleSlopeDegrees;
}

bool IsFinitePoint(const nsPDFData::CPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Takes one segment into the horizontal or vertical rule list when it is a rule.
void ClassifySegment(CLineObject* seg, int64_t ownerSeq, RuleList& horiRules, RuleList& vertRules) {
    if (seg == nullptr || seg->m_bCurve || IsNearWhite(seg->m_strokeColor)) {
        return;
    }
    // Coordinates come from the PDF: a segment that is not finite is not something a table is drawn with.
    if (!IsFinitePoint(seg->m_ptStart) || !IsFinitePoint(seg->m_ptEnd) || !std::isfinite(seg->m_fWidth)) {
        return;
    }
    const float dx = seg->m_ptEnd.x - seg->m_ptStart.x;
    const float dy = seg->m_ptEnd.y - seg->m_ptStart.y;
    const float adx = std::fabs(dx);
    const float ady = std::fabs(dy);
    bool horizontal = false;
    // The longer extent must be strictly horizontal, so a tiny segment with equal extents, or a
    // single point, falls to the vertical branch. A segment exceeding the thickness limit in both
    // directions is a diagonal and is dropped.
    if (ady <= kMaxRuleThickness && adx > ady) {
        // An exactly straight segment skips the slope test, which also keeps a zero out of the
        // division.
        if (dx != 0.0f && dy != 0.0f && TooSteep(ady, adx)) {
            return;
        }
        horizontal = true;
    } else if (adx <= kMaxRuleThickness) {
        if (dx != 0.0f && dy != 0.0f && TooSteep(adx, ady)) {
            return;
        }
    } else {
        return;
    }
    if (!std::isfinite(adx + seg->m_fWidth) || !std::isfinite(ady + seg->m_fWidth)) {
        return;  // end points near the float range: the extent overflows
    }
    seg->m_tableLine.m_bHorizontal = horizontal;
    // The rectangle starts at the smaller end point and grows by the stroke width in both
    // directions, without a shift by half the width. A segment from (10, 50) to (110, 50) with
    // width 2 gives position (10, 50) and size 102 x 2.
    seg->m_tableLine.m_ruleLayout =
        CLayout(std::fmin(seg->m_ptStart.x, seg->m_ptEnd.x), std::fmin(seg->m_ptStart.y, seg->m_ptEnd.y),
                adx + seg->m_fWidth, ady + seg->m_fWidth);
    // A rule is derived afresh from its segment each time rules are extracted.
    seg->m_tableLine.m_vecMergedLines.clear();
    // A flag left set by an earlier extraction would make MergeFlowLines skip this rule and
    // MergeLines remove it.
    seg->m_tableLine.m_bMerged = false;
    seg->m_iOwnerSeq = ownerSeq;
    (horizontal ? horiRules : vertRules).push_back(seg);
}

void SetRuleLength(CLineObject* rule, bool bHorizontal, float length) {
    if (bHorizontal) {
        rule->m_tableLine.m_ruleLayout.siz.sx = length;
    } else {
        rule->m_tableLine.m_ruleLayout.siz.sy = length;
    }
}

// One end meeting a vertical rule is enough here, whereas IsAnchoredVertical asks for both ends.
// The early break needs vertRules sorted by x.
bool IsAnchoredHorizontal(const CLineObject* rule, const RuleList& vertRules) {
    const CLayout& r = rule->m_tableLine.m_ruleLayout;
    const float start = r.pos.x;
    const float end = r.pos.x + r.siz.sx;
    for (const CLineObject* v : vertRules) {
        const float vx = v->m_tableLine.m_ruleLayout.pos.x;
        if (start - vx > kAnchorTolerance) {
            continue;
        }
        if (vx - end > kAnchorTolerance) {
            break;
        }
        if (std::fabs(vx - start) < kAnchorTolerance || std::fabs(vx - end) < kAnchorTolerance) {
            return true;
        }
    }
    return false;
}

// The two ends may be met by different horizontal rules, so the flags are collected over the walk.
// The early break needs horiRules sorted by y.
bool IsAnchoredVertical(const CLineObject* rule, const RuleList& horiRules) {
    const CLayout& r = rule->m_tableLine.m_ruleLayout;
    const float top = r.pos.y;
    const float bottom = r.pos.y + r.siz.sy;
    bool topMet = false;
    bool bottomMet = false;
    for (const CLineObject* h : horiRules) {
        const CLayout& hr = h->m_tableLine.m_ruleLayout;
        if (top - (hr.pos.y + hr.siz.sy) > kAnchorTolerance) {
            continue;
        }
        if (hr.pos.y - bottom > kAnchorTolerance) {
            break;
        }
        topMet = topMet || std::fabs(hr.pos.y - top) < kAnchorTolerance;
        bottomMet = bottomMet || std::fabs(hr.pos.y - bottom) < kAnchorTolerance;
        if (topMet && bottomMet) {
            return true;
        }
    }
    return false;
}

}  // namespace

// A strict less-than, as list sorting requires; rules at equal positions keep their relative
// order. The pointers must not be null.
bool SortHorilize(const CLineObject* a, const CLineObject* b) {
    return a->m_tableLine.m_ruleLayout.pos.y < b->m_tableLine.m_ruleLayout.pos.y;
}

bool SortVertical(const CLineObject* a, const CLineObject* b) {
    return a->m_tableLine.m_ruleLayout.pos.x < b->m_tableLine.m_ruleLayout.pos.x;
}

bool SortGraphHorilize(const CGraphicsLine* a, const CGraphicsLine* b) { return a->m_bounds.pos.y < b->m_bounds.pos.y; }

float RuleStart(const CLineObject* rule, bool bHorizontal) {
    const CLayout& r = rule->m_tableLine.m_ruleLayout;
    return bHorizontal ? r.pos.x : r.pos.y;
}

float RuleLength(const CLineObject* rule, bool bHorizontal) {
    const CLayout& r = rule->m_tableLine.m_ruleLayout;
    return bHorizontal ? r.siz.sx : r.siz.sy;
}

float RuleCross(const CLineObject* rule, bool bHorizontal) {
    const CLayout& r = rule->m_tableLine.m_ruleLayout;
    return bHorizontal ? r.pos.y : r.pos.x;
}

// Adds to the two lists without clearing them. The result only tells whether there were graphics
// at all: true can still come with empty lists.
bool PreProcessLines(const std::vector<CGraphicsLine*>& graphics, RuleList& horiRules, RuleList& vertRules,
                     float pageWidth, float pageHeight) {
    if (graphics.empty()) {
        return false;
    }
    for (CGraphicsLine* graphic : graphics) {
        // Thin filled rectangles come out of capture as one stroked centre segment: they are rules
        // like any stroked segment of that width. Other fills give none.
        if (graphic == nullptr || (graphic->m_bFilled && !IsThinRule(graphic)) || graphic->m_bConsumed) {
            continue;
        }
        // Small closed boxes (check boxes, bullets drawn as frames) are not table rules.
        if (graphic->m_bounds.siz.sx < kSmallRectangle && graphic->m_bounds.siz.sy < kSmallRectangle &&
            IsRectangle(graphic)) {
            continue;
        }
        for (CLineObject* seg : graphic->m_vecSegments) {
            ClassifySegment(seg, graphic->m_iGraphicSeq, horiRules, vertRules);
        }
    }
    horiRules.sort(SortHorilize);
    vertRules.sort(SortVertical);
    // Runs before the joining, so length is judged on single segments; a long rule assembled from
    // short pieces is not tested.
    MoveOutLongLines(horiRules, vertRules, pageWidth, pageHeight);
    MergeLines(horiRules, true);
    MergeLines(vertRules, false);
    horiRules.sort(SortHorilize);
    vertRules.sort(SortVertical);
    return true;
}

void MoveOutLongLines(RuleList& horiRules, RuleList& vertRules, float pageWidth, float pageHeight) {
    const float longHorizontal = kLongRuleShare * pageWidth;
    // Horizontal rules are filtered first, against all vertical ones; the vertical rules are then
    // checked against the horizontal rules that remain. Swapping the two steps could change which
    // rules survive.
    horiRules.remove_if([&](const CLineObject* rule) {
        return !(rule->m_tableLine.m_ruleLayout.siz.sx < longHorizontal) && !IsAnchoredHorizontal(rule, vertRules);
    });
    const float longVertical = kLongRuleShare * pageHeight;
    vertRules.remove_if([&](const CLineObject* rule) {
        return !(rule->m_tableLine.m_ruleLayout.siz.sy < longVertical) && !IsAnchoredVertical(rule, horiRules);
    });
}

// Joins pieces of one band along their axis, from the smallest start upwards. The first piece of
// each run absorbs the following ones and keeps its own position; only its length grows.
void MergeFlowLines(RuleList& band, bool bHorizontal) {
    band.sort([bHorizontal](const CLineObject* a, const CLineObject* b) {
        return RuleStart(a, bHorizontal) < RuleStart(b, bHorizontal);
    });
    CLineObject* current = nullptr;
    for (CLineObject* piece : band) {
        if (piece->m_tableLine.m_bMerged) {
            continue;  // already absorbed by an earlier merge
        }
        if (current == nullptr) {
            current = piece;
            continue;
        }
        const float start = RuleStart(current, bHorizontal);
        const float end = start + RuleLength(current, bHorizontal);
        const float pieceStart = RuleStart(piece, bHorizontal);
        const float pieceEnd = pieceStart + RuleLength(piece, bHorizontal);
        // Overlapping pieces, touching pieces and small gaps all join: 0..50 and 40..90 become
        // 0..90. Taking the larger end matters when a piece lies inside the current one, as 20..30
        // in 0..90 must not shorten it.
        if (pieceStart <= end + kMergeGap) {
            SetRuleLength(current, bHorizontal, std::max(end, pieceEnd) - start);
            piece->m_tableLine.m_bMerged = true;
            // The absorbed piece leaves the rule list later but stays reachable here, which
            // MarkTableLineCustomized needs.
            current->m_tableLine.m_vecMergedLines.push_back(piece);
        } else {
            current = piece;
        }
    }
}

// Needs the rules sorted across their axis, because a band is a run of neighbours in the list.
void MergeLines(RuleList& rules, bool bHorizontal) {
    auto it = rules.begin();
    while (it != rules.end()) {
        const CLineObject* first = *it;
        // The limit is fixed by the band's first rule and does not move as members join, so a
        // series of closely spaced rules cannot chain into one ever wider band.
        const float limit = RuleCross(first, bHorizontal) + first->m_fWidth + kCollinearBand;
        // The band is a separate list of the same pointers, so sorting it along the axis leaves
        // the order of rules intact.
        RuleList band;
        band.push_back(*it);
        auto next = std::next(it);
        while (next != rules.end() && RuleCross(*next, bHorizontal) <= limit) {
            band.push_back(*next);
            ++next;
        }
        if (band.size() >= 2) {
            MergeFlowLines(band, bHorizontal);
        }
        it = next;
    }
    // Short rules are dropped only after the joining, so the dashes of a broken line can first add
    // up to a sufficient length.
    rules.remove_if([bHorizontal](const CLineObject* rule) {
        return rule->m_tableLine.m_bMerged || !(RuleLength(rule, bHorizontal) > kMinRuleLength);
    });
}

// Works on m_bounds, the segment's own extent, and not on the joined rule rectangle; each absorbed
// piece is therefore handled by the recursion with its own range.
void MarkTableLineCustomized(CLineObject* rule, const CLayout& area) {
    if (rule == nullptr) {
        return;
    }
    for (CLineObject* piece : rule->m_tableLine.m_vecMergedLines) {
        if (piece != rule) {
            MarkTableLineCustomized(piece, area);
        }
    }
    const bool horizontal = rule->m_tableLine.m_bHorizontal;
    const CLayout& b = rule->m_bounds;
    const float s = horizontal ? b.pos.x : b.pos.y;
    const float e = horizontal ? b.pos.x + b.siz.sx : b.pos.y + b.siz.sy;
    const float lo = horizontal ? area.pos.x : area.pos.y;
    const float hi = horizontal ? area.pos.x + area.siz.sx : area.pos.y + area.siz.sy;
    const bool startsInside = s > lo - kAreaTolerance;
    const bool endsInside = e < hi + kAreaTolerance;
    if (startsInside && endsInside) {
        rule->m_bTableLine = true;
    } else if (startsInside) {
        // A line starting beyond the far edge also counts as starting inside; this test leaves it
        // without a range. The check on e below does the same for a line ending before the near
        // edge.
        if (hi > s) {
            AddDeleteRangeToLine(rule, s, hi);
        }
    } else if (endsInside) {
        if (e > lo) {
            AddDeleteRangeToLine(rule, lo, e);
        }
    } else {
        AddDeleteRangeToLine(rule, lo, hi);
    }
}

// Keeps the ranges ordered by start and fuses those that overlap or nearly touch. Adding 18..45 to
// 10..20 and 40..50 first widens the former to 10..45, then swallows the latter, leaving 10..50.
void AddDeleteRangeToLine(CLineObject* rule, float from, float to) {
    if (rule == nullptr) {
        return;
    }
    auto& ranges = rule->m_lstCutRanges;
    auto it = ranges.begin();
    while (it != ranges.end() && from > it->second + kAreaTolerance) {
        ++it;
    }
    if (it == ranges.end()) {
        ranges.emplace_back(from, to);
        return;
    }
    if (it->first > to + kAreaTolerance) {
        ranges.emplace(it, from, to);
        return;
    }
    it->first = std::min(it->first, from);
    it->second = std::max(it->second, to);
    auto next = std::next(it);
    // The widened range may now reach several successors, so they are absorbed until one lies
    // clear of it.
    while (next != ranges.end() && next->first < it->second + kAreaTolerance) {
        it->second = std::max(it->second, next->second);
        next = ranges.erase(next);
    }
}

// Returns a new object that the caller must take over, normally by putting it into a grid's list.
// Bounds and rule rectangle start out equal, but later grid edits change only the rectangle.
CLineObject* CreateFakeLineObject(float x, float y, float w, float h) {
    auto* line = new CLineObject();
    line->m_strokeColor = CColor(0.0, 0.0, 0.0, 0.0);
    line->m_fWidth = 0.0f;
    line->m_iDashStyle = 0;
    line->m_iOwnerSeq = 0;
    line->m_bCurve = false;
    line->m_bStroked = false;
    line->m_bTableLine = false;
    line->m_bounds = CLayout(x, y, w, h);
    line->m_tableLine.m_ruleLayout = CLayout(x, y, w, h);
    // Direction follows from the width alone, whatever the height, so callers that already know
    // the direction have to set the flag themselves.
    line->m_tableLine.m_bHorizontal = w > 2.0f;
    line->m_tableLine.m_bMerged = false;
    return line;
}

}  // namespace nsAnalysis
