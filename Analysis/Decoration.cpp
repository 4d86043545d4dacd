#include "Analysis/Decoration.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Analysis/Geometry.h"

namespace nsAnalysis {

using nsPDFData::CColor;
using nsPDFData::CLineObject;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

namespace {

constexpr float kMinLineLength = 3.0f;      // shorter segments are dots or ticks, not rules under text
constexpr float kMaxLineGraphicHeight = 5.0f;
constexpr float kJointTolerance = 3.0f;
constexpr double kSteepMinDegrees = 80.0;
constexpr double kSteepMaxDegrees = 100.0;
constexpr float kRectSideTolerance = 3.0f;
constexpr float kSmallestRect = 6.0f;
constexpr float kMarginBefore = 3.0f;       // a decoration may start this far left of its text line
constexpr float kMarginAfter = 6.0f;        // and end this far beyond it
constexpr float kLineTopShare = 0.2f;       // decorations in the top share of a line are ignored
constexpr double kLineCoverage = 0.6;       // of the word's width, in double precision
constexpr float kStrikeZone = 0.6f;         // of the word's height, from its top
constexpr float kUnderlineReach = 2.0f;     // below the word's bottom
constexpr double kRectCoverage = 0.8;       // of the word's width
constexpr float kRectOverlap = 0.7f;        // of the taller of rectangle and text line
constexpr double kNearWhite = 240.0;
constexpr float kWordHeightShare = 0.8f;    // of the rectangle's height
constexpr float kStripJoin = 1.5f;          // strips of one panel meet within this, as a gap or an overlap
constexpr float kStripAlign = 1.0f;         // and share their left and right edges within this

// ---- Steep strokes ---------------------------------------------------------------------------------

// The segment of a graphic that is a steep stroke by itself (before looking at any candidate), or
// null. The angle uses atan2 so that a truly vertical stroke (width 0) needs no division.
const CLineObject* SteepStroke(const CGraphicsLine* graphic) {
    if (graphic == nullptr || (graphic->m_bFilled && !IsThinRule(graphic)) || graphic->m_vecSegments.size() != 1) {
        return nullptr;
    }
    const CLineObject* s = graphic->m_vecSegments.front();
    if (s == nullptr || s->m_bCurve || !s->m_bStroked || !(s->m_strokeColor.a > 0.0)) {
        return nullptr;
    }
    const float w = s->m_bounds.siz.sx;
    const float h = s->m_bounds.siz.sy;
    if (!(h > kJointTolerance) || !(h > w)) {
        return nullptr;
    }
    const double degrees = std::atan2(static_cast<double>(h), static_cast<double>(w)) * 180.0 / std::numbers::pi;
    if (!(degrees > kSteepMinDegrees && degrees < kSteepMaxDegrees)) {
        return nullptr;
    }
    return s;
}

// The steep stroke s spans the candidate's y and stands at one of its ends.
bool MeetsEnd(const CLineObject& s, const CLayout& cand) {
    const CLayout& r = s.m_bounds;
    if (!(r.pos.y - kJointTolerance < cand.pos.y && cand.pos.y < BottomOf(r) + kJointTolerance)) {
        return false;
    }
    return std::fabs(r.pos.x - cand.pos.x) < kJointTolerance || std::fabs(r.pos.x - RightOf(cand)) < kJointTolerance;
}

// The page's steep strokes ordered by x, so that each candidate looks only at the strokes near its
// two ends instead of at every graphic of the page (chart pages carry thousands of strokes).
class SteepIndex {
public:
    explicit SteepIndex(const std::vector<CGraphicsLine*>& graphics) {
        for (const CGraphicsLine* g : graphics) {
            const CLineObject* s = SteepStroke(g);
            // A stroke with a non-finite x meets no end; leaving it out keeps the order well defined.
            if (s != nullptr && std::isfinite(s->m_bounds.pos.x)) {
                m_strokes.push_back(s);
            }
        }
        std::stable_sort(m_strokes.begin(), m_strokes.end(), [](const CLineObject* a, const CLineObject* b) {
            return a->m_bounds.pos.x < b->m_bounds.pos.x;
        });
    }

    bool Crosses(const CLineObject& cand) const {
        const CLayout& r = cand.m_bounds;
        return NearX(r.pos.x, r) || NearX(RightOf(r), r);
    }

private:
    // The window is a little wider than the tolerance; MeetsEnd makes the exact decision.
    bool NearX(float x, const CLayout& cand) const {
        const float lo = x - (kJointTolerance + 1.0f);
        const float hi = x + (kJointTolerance + 1.0f);
        auto it = std::lower_bound(m_strokes.begin(), m_strokes.end(), lo,
                                   [](const CLineObject* s, float v) { return s->m_bounds.pos.x < v; });
        for (; it != m_strokes.end() && (*it)->m_bounds.pos.x <= hi; ++it) {
            if (MeetsEnd(**it, cand)) {
                return true;
            }
        }
        return false;
    }

    std::vector<const CLineObject*> m_strokes;
};

// ---- Walking the text tree ---------------------------------------------------------------------

enum class Step { Skip, Take, Stop };

// Visits the words that may carry a decoration spanning [left, right]: flows and their lines in y
// order as vstep decides (skip, take, or stop the walk at this one), blocks and words by their
// horizontal extent (the walk leaves a block or line at the first one starting right of `right`),
// lines further filtered by lineOk. onWord returns true when it decorated the word. Returns true
// when any word was decorated.
template <class VStep, class LineOk, class OnWord>
bool WalkWords(CTextPage* page, float left, float right, VStep vstep, LineOk lineOk, OnWord onWord) {
    bool decorated = false;
    for (CTextBase* f : page->m_lstTexts) {
        if (f == nullptr || f->m_type != CTextBase::emFlow) {
            continue;
        }
        const Step fs = vstep(f->m_layout);
        if (fs == Step::Stop) {
            break;
        }
        if (fs == Step::Skip) {
            continue;
        }
        for (CTextBase* b : static_cast<CTextLine*>(f)->m_lstChildren) {
            if (b == nullptr || b->m_type != CTextBase::emBlock || RightOf(b->m_layout) < left) {
                continue;
            }
            if (b->m_layout.pos.x > right) {
                break;
            }
            for (CTextBase* l : static_cast<CTextLine*>(b)->m_lstChildren) {
                if (l == nullptr || l->m_type != CTextBase::emLine) {
                    continue;
                }
                const Step ls = vstep(l->m_layout);
                if (ls == Step::Stop) {
                    break;
                }
                if (ls == Step::Skip || !lineOk(l->m_layout)) {
                    continue;
                }
                for (CTextBase* w : static_cast<CTextLine*>(l)->m_lstWords) {
                    if (w == nullptr || w->m_type != CTextBase::emWord || RightOf(w->m_layout) < left) {
                        continue;
                    }
                    if (w->m_layout.pos.x > right) {
                        break;
                    }
                    if (onWord(*static_cast<CTextWord*>(w))) {
                        decorated = true;
                    }
                }
            }
        }
    }
    return decorated;
}

// The text line may carry a decoration spanning [left, right]: the decoration starts at most 3
// before the line and ends at most 6 after it.
bool WithinLineMargins(const CLayout& line, float left, float right) {
    return !(line.pos.x - left > kMarginBefore) && !(right - RightOf(line) > kMarginAfter);
}

bool IsNearWhite(const CColor& c) { return c.r >= kNearWhite && c.g >= kNearWhite && c.b >= kNearWhite; }

// The four sides of a rectangle path. `along` and `across` read a side's length and thickness, `pos`
// its position across; the first and third side run one way, the second and fourth the other.
template <class Along, class Across, class Pos>
bool SidesFormRectangle(const CLayout* s, Along along, Across across, Pos pos) {
    const float t = kRectSideTolerance;
    // First and third side: thin, of about equal length.
    if (!(across(s[0]) <= t && across(s[2]) <= t && std::fabs(along(s[0]) - along(s[2])) <= t)) {
        return false;
    }
    // Second and fourth side run across: thin that way, of about equal length.
    if (!(along(s[1]) <= t && along(s[3]) <= t && std::fabs(across(s[1]) - across(s[3])) <= t)) {
        return false;
    }
    // The second side spans the distance between the first and the third.
    return std::fabs(std::fabs(pos(s[0]) - pos(s[2])) - across(s[1])) <= t;
}

}  // namespace

// ---- Public operations -----------------------------------------------------------------------------

bool FindCrossedVerticalLine(const std::vector<CGraphicsLine*>& graphics, const CLineObject* segment) {
    if (segment == nullptr) {
        return false;
    }
    for (const CGraphicsLine* g : graphics) {
        const CLineObject* s = SteepStroke(g);
        if (s != nullptr && MeetsEnd(*s, segment->m_bounds)) {
            return true;
        }
    }
    return false;
}

bool IsRectangle(const CGraphicsLine* graphic) {
    if (graphic == nullptr) {
        return false;
    }
    const size_t n = graphic->m_vecSegments.size();
    if (n != 4 && n != 5) {
        return false;
    }
    if (graphic->m_bounds.siz.sx < kSmallestRect && graphic->m_bounds.siz.sy < kSmallestRect) {
        return false;
    }
    CLayout sides[4];
    for (size_t i = 0; i < 4; ++i) {
        const CLineObject* s = graphic->m_vecSegments[i];
        if (s == nullptr || s->m_bCurve) {
            return false;
        }
        sides[i] = s->m_bounds;
    }
    auto width = [](const CLayout& r) { return r.siz.sx; };
    auto height = [](const CLayout& r) { return r.siz.sy; };
    if (sides[0].siz.sx > sides[0].siz.sy) {
        return SidesFormRectangle(sides, width, height, [](const CLayout& r) { return r.pos.y; });
    }
    return SidesFormRectangle(sides, height, width, [](const CLayout& r) { return r.pos.x; });
}

bool IsThinRule(const CGraphicsLine* graphic) {
    if (graphic == nullptr || !graphic->m_bFilled || graphic->m_vecSegments.size() != 1) {
        return false;
    }
    const CLineObject* s = graphic->m_vecSegments.front();
    return s != nullptr && !s->m_bCurve && s->m_bStroked;
}

void GetTextAttrGraphics(CTextPage* page, std::vector<CGraphicsLine*>& lines, std::vector<CGraphicsLine*>& rects,
                         bool bNoRectangles) {
    lines.clear();
    rects.clear();
    if (page == nullptr) {
        return;
    }
    const SteepIndex steep(page->m_vecGraphics);
    for (CGraphicsLine* g : page->m_vecGraphics) {
        if (g == nullptr || !g->m_bVisible) {
            continue;
        }
        if (g->m_vecSegments.size() == 1) {
            const CLineObject* s = g->m_vecSegments.front();
            if (s != nullptr && !s->m_bCurve && s->m_bStroked && s->m_strokeColor.a != 0.0 &&
                s->m_bounds.siz.sx >= kMinLineLength && !steep.Crosses(*s)) {
                lines.push_back(g);
            }
            continue;  // one segment never forms a rectangle
        }
        if (!bNoRectangles && g->m_bFilled && g->m_fillColor.a != 0.0 && !g->m_bClipped && IsRectangle(g)) {
            rects.push_back(g);
        }
    }
}

void SetLinesForTexts(const std::vector<CGraphicsLine*>& lines, CTextPage* page) {
    if (page == nullptr) {
        return;
    }
    for (CGraphicsLine* g : lines) {
        if (g == nullptr || g->m_vecSegments.empty() || g->m_vecSegments.front() == nullptr) {
            continue;
        }
        if (g->m_bounds.siz.sy > kMaxLineGraphicHeight) {
            continue;
        }
        const CLineObject& seg = *g->m_vecSegments.front();
        const CLayout& L = seg.m_bounds;
        const float left = L.pos.x;
        const float right = RightOf(L);
        const float y = L.pos.y;

        auto vstep = [y](const CLayout& r) {
            if (BottomOf(r) + kUnderlineReach < y) return Step::Skip;
            if (r.pos.y > y) return Step::Stop;
            return Step::Take;
        };
        auto lineOk = [&](const CLayout& t) {
            return !(t.pos.y + kLineTopShare * t.siz.sy > y) && WithinLineMargins(t, left, right);
        };
        auto onWord = [&](CTextWord& w) {
            const CLayout& r = w.m_layout;
            if (!(y > r.pos.y)) {
                return false;
            }
            const CLayout common = CommonRect(r, L);
            if (!(static_cast<double>(common.siz.sx) > kLineCoverage * static_cast<double>(r.siz.sx))) {
                return false;
            }
            nsPDFData::CFont& font = w.m_font;
            if (r.pos.y + kStrikeZone * r.siz.sy > y) {
                if (font.m_bStrike) {
                    font.m_iStrikeType = 2;
                } else {
                    font.m_bStrike = true;
                    font.m_iStrikeType = 1;
                }
                return true;
            }
            if (BottomOf(r) + kUnderlineReach > y) {
                if (font.m_bUnderLine) {
                    font.m_iUnderLineType = 2;
                } else {
                    font.m_bUnderLine = true;
                    font.m_iUnderLineType = seg.m_iDashStyle != 0 ? 3 : 1;
                }
                font.m_underLineColor = seg.m_strokeColor;
                return true;
            }
            return false;
        };
        if (WalkWords(page, left, right, vstep, lineOk, onWord)) {
            g->m_bConsumed = true;
        }
    }
}

namespace {

bool SameFill(const CColor& a, const CColor& b) {
    return std::fabs(a.r - b.r) <= 0.5 && std::fabs(a.g - b.g) <= 0.5 && std::fabs(a.b - b.b) <= 0.5 &&
           std::fabs(a.a - b.a) <= 0.5;
}

// The lower strip continues the upper one: same fill, same left and right edges, and no more than a
// hairline between them (or over each other).
bool ContinuesStrip(const CGraphicsLine& upper, const CGraphicsLine& lower) {
    const CLayout& u = upper.m_bounds;
    const CLayout& l = lower.m_bounds;
    return SameFill(upper.m_fillColor, lower.m_fillColor) && std::fabs(l.pos.y - BottomOf(u)) <= kStripJoin &&
           std::fabs(l.pos.x - u.pos.x) <= kStripAlign && std::fabs(RightOf(l) - RightOf(u)) <= kStripAlign;
}

// Highlights the words on one rectangle, as a highlight or as a panel strip. A panel strip also
// takes the text lines it runs more than 6 pt beyond (the short last line of a paragraph on the
// panel), and marks its words with the panel's right edge.
bool HighlightWords(CGraphicsLine& g, CTextPage* page, bool panel) {
    const CLayout& R = g.m_bounds;
    const float left = R.pos.x;
    const float right = RightOf(R);
    const float top = R.pos.y;
    const float bottom = BottomOf(R);

    auto vstep = [top, bottom](const CLayout& r) {
        if (r.pos.y + 0.5f * r.siz.sy < top) return Step::Skip;
        if (r.pos.y > bottom) return Step::Stop;
        return Step::Take;
    };
    auto lineOk = [&](const CLayout& t) {
        const CLayout common = CommonRect(t, R);
        if (common.siz.sy < kRectOverlap * std::max(R.siz.sy, t.siz.sy)) return false;
        return panel ? !(t.pos.x - left > kMarginBefore) : WithinLineMargins(t, left, right);
    };
    auto onWord = [&](CTextWord& w) {
        const CLayout& r = w.m_layout;
        const CLayout common = CommonRect(r, R);
        if (!(static_cast<double>(common.siz.sx) > kRectCoverage * static_cast<double>(r.siz.sx))) {
            return false;
        }
        if (!(r.siz.sy > kWordHeightShare * R.siz.sy)) {
            return false;
        }
        w.m_bHighlighted = true;
        w.m_highlightColor = g.m_fillColor;
        if (panel) w.m_fPanelRight = right;
        return true;
    };
    return WalkWords(page, left, right, vstep, lineOk, onWord);
}

// Some reports shade a panel by drawing one strip behind each text line, the strips meeting edge to
// edge. A strip behind a full line highlights it, but one behind a paragraph's short last line runs
// too far past the words to count as their highlight, and would be left as a filled shape that the
// reflowed text no longer lines up with. A stack of at least two such strips, one of which fits its
// line, is taken as a panel: every strip of it marks its words, and the Word output shades their
// paragraphs in the panel's colour.
void ApplyPanels(const std::vector<CGraphicsLine*>& rects, CTextPage* page) {
    std::vector<std::vector<CGraphicsLine*>> stacks;
    std::vector<size_t> open;  // stacks a later strip may still continue (rects are in y order)
    for (CGraphicsLine* g : rects) {
        if (g == nullptr || g->m_bClipped || IsNearWhite(g->m_fillColor)) continue;
        const float top = g->m_bounds.pos.y;
        std::erase_if(open, [&](size_t i) { return BottomOf(stacks[i].back()->m_bounds) + kStripJoin < top; });
        auto it = std::find_if(open.begin(), open.end(), [&](size_t i) { return ContinuesStrip(*stacks[i].back(), *g); });
        if (it != open.end()) {
            stacks[*it].push_back(g);
        } else {
            stacks.push_back({g});
            open.push_back(stacks.size() - 1);
        }
    }
    for (const auto& stack : stacks) {
        const bool fits = std::any_of(stack.begin(), stack.end(), [](const CGraphicsLine* g) { return g->m_bConsumed; });
        if (stack.size() < 2 || !fits) continue;
        for (CGraphicsLine* g : stack) {
            if (HighlightWords(*g, page, true)) g->m_bConsumed = true;
        }
    }
}

}  // namespace

void SetRectanglesForTexts(std::vector<CGraphicsLine*>& rects, CTextPage* page) {
    std::stable_sort(rects.begin(), rects.end(), [](const CGraphicsLine* a, const CGraphicsLine* b) {
        // Null entries (never made by GetTextAttrGraphics) sort last and are skipped below.
        if (a == nullptr || b == nullptr) return a != nullptr && b == nullptr;
        return SortGraphByYPos(a, b);
    });
    if (page == nullptr) {
        return;
    }
    for (CGraphicsLine* g : rects) {
        if (g == nullptr || g->m_bClipped || IsNearWhite(g->m_fillColor)) {
            continue;  // a near-white fill highlights no word, so there is nothing to walk for
        }
        if (HighlightWords(*g, page, false)) {
            g->m_bConsumed = true;
        }
    }
    ApplyPanels(rects, page);
}

void TextLineFilter(CTextPage* page, const std::vector<CGraphicsLine*>& lines, std::vector<CGraphicsLine*>& rects,
                    bool bNoRectangles) {
    if (page == nullptr) {
        return;
    }
    // The walks stop at the first flow below a decoration, so the flows must be in y order.
    page->m_lstTexts.sort(SortByYPos);
    SetLinesForTexts(lines, page);
    if (!bNoRectangles) {
        SetRectanglesForTexts(rects, page);
    }
}

}  // namespace nsAnalysis
