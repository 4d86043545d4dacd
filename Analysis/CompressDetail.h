#pragma once
// Arithmetic shared by the line, tab-segment and text-box compression. Internal to those files.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Analysis/Measure.h"
#include "Common/BaseData/BaseData.h"

namespace nsAnalysis::compress_detail {

using nsPDFData::CLayout;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextLineCopy;
using nsPDFData::CTextWord;

// Spacing is written in steps of 1/20 pt.
inline constexpr double kStep = 0.05;
// Bound on any spacing written: beyond the largest PDF page, and far inside float range, so a
// finite but absurd factor (a width cached near 0) cannot become an infinite float.
inline constexpr double kMaxSpacing = 14400.0;
// Horizontal scale range in percent that a cast may produce.
inline constexpr double kMinScale = 1.0;
inline constexpr double kMaxScale = 10000.0;
// Tolerance in the units being truncated (1/20 pt, percent, steps). Positions and widths are
// floats and the slack and edge corrections are decimal, so a value meant as 0.5 pt can arrive
// as 0.4999999 and would otherwise lose a whole step.
inline constexpr double kWholeTolerance = 1e-3;
// The last word's split looks for a step no larger than this many 0.05 pt steps; the remainder of
// the carry is below 0.05 pt per character, so two steps always suffice.
inline constexpr int kMaxSplitSteps = 64;
inline constexpr uint32_t kCjkStart = 0x2E80;
// More spaces than this in one gap of a text box is a degenerate space width, not text.
inline constexpr double kMaxSpacesPerGap = 10000.0;

// Whole part toward zero, forgiving representation error just short of a whole number.
inline double WholePart(double v) { return std::trunc(v + (v >= 0.0 ? kWholeTolerance : -kWholeTolerance)); }

// Cuts a value to 1/20 pt toward zero, within the written bounds.
inline double Cut(double v) {
    if (!std::isfinite(v)) {
        return 0.0;
    }
    v = std::clamp(v, -kMaxSpacing, kMaxSpacing);
    return WholePart(v * 20.0) / 20.0;
}

inline float ToSpacing(double v) { return static_cast<float>(std::clamp(v, -kMaxSpacing - 1.0, kMaxSpacing + 1.0)); }

// Whole part of a percentage, clamped into the scale range before the cast.
inline int WholePercent(double percent) {
    if (!std::isfinite(percent)) {
        return 100;
    }
    return static_cast<int>(WholePart(std::clamp(percent, 0.0, kMaxScale)));
}

inline int ClampScale(int scale) { return std::clamp(scale, static_cast<int>(kMinScale), static_cast<int>(kMaxScale)); }

inline double Right(const CTextWord* w) { return static_cast<double>(w->m_layout.pos.x) + w->m_layout.siz.sx; }
inline double Bottom(const CTextWord* w) { return static_cast<double>(w->m_layout.pos.y) + w->m_layout.siz.sy; }

// The measured widths, widened: every sum and product of the compression is taken in double.
inline double Measured(CTextWord* w, GetStringWidthFunc cb) { return MeasuredWidth(w, cb); }
inline double SpaceWidth(CTextWord* w, GetStringWidthFunc cb) { return MeasuredSpaceWidth(w, cb); }

// The words' widths as captured on the page and as measured in their fonts, summed in order.
struct Widths {
    double captured = 0.0;
    double measured = 0.0;
};
inline Widths SumWidths(const std::vector<CTextWord*>& words, GetStringWidthFunc cb) {
    Widths sum;
    for (CTextWord* w : words) {
        sum.captured += w->m_layout.siz.sx;
        sum.measured += Measured(w, cb);
    }
    return sum;
}

// Gap after w: the next word's x less w's right edge.
inline double GapAfter(const CTextWord* w, const CTextWord* next) {
    return static_cast<double>(next->m_layout.pos.x) - Right(w);
}

inline std::vector<CTextWord*> WordsOf(const CTextLine* line) {
    std::vector<CTextWord*> words;
    words.reserve(line->m_lstWords.size());
    for (CTextBase* e : line->m_lstWords) {
        if (auto* w = AsTextWord(e)) {
            words.push_back(w);
        }
    }
    return words;
}

inline void SetScale(CTextWord* w, int scale) {
    w->m_iHScale = scale;
    w->m_iSpaceHScale = scale;
}

// A character-spreading factor c and a space factor s, or nothing when a divisor was not above 0.
struct Factors {
    bool ok = false;
    double c = 0.0;
    double s = 0.0;
};

// value / denom into c, into s, or into both; not ok on a divisor not above 0 (both stay 0) or a
// non-finite result.
inline Factors Divide(double value, double denom, bool toChars, bool toSpaces) {
    Factors f;
    if (denom > 0.0) {
        const double q = value / denom;
        f.ok = std::isfinite(q);
        f.c = toChars ? q : 0.0;
        f.s = toSpaces ? q : 0.0;
    }
    return f;
}
inline Factors Both(double value, double denom) { return Divide(value, denom, true, true); }
inline Factors SpacesOnly(double value, double denom) { return Divide(value, denom, false, true); }
inline Factors CharsOnly(double value, double denom) { return Divide(value, denom, true, false); }

// The horizontal scale for a line that may be scaled, and the rest r it leaves (points).
struct ScaledRest {
    bool ok = false;
    int scale = 100;
    double rest = 0.0;
};

// diff > 0: whole part of (extent - slack) / natural, r = extent - scale * natural - slack.
// diff <= 0: that whole part plus 1, at most 100, r = diff + (1 - scale) * natural.
inline ScaledRest ScaleFor(double diff, double extent, double slack, double natural) {
    ScaledRest out;
    if (!(natural > 0.0) || !std::isfinite(diff) || !std::isfinite(extent)) {
        return out;
    }
    const int whole = WholePercent((extent - slack) / natural * 100.0);
    if (diff > 0.0) {
        out.scale = ClampScale(whole);
        out.rest = extent - out.scale / 100.0 * natural - slack;
    } else {
        out.scale = ClampScale(std::min(100, whole + 1));
        out.rest = diff + (100 - out.scale) / 100.0 * natural;
    }
    out.ok = std::isfinite(out.rest);
    return out;
}

// Spreads c over the words' characters: each word's share of the running carry, cut to 1/20 pt
// per character, with the remainder carried on. onWord decides the extra step per word and may
// split; it receives the word, its index, its character count and cs, and may change the carry.
template <class OnWord>
inline double SpreadCharacters(const std::vector<CTextWord*>& words, double c, GetStringWidthFunc cb, OnWord onWord) {
    double carry = 0.0;
    for (size_t i = 0; i < words.size(); ++i) {
        CTextWord* w = words[i];
        const size_t chars = w->m_wstrText.size();
        if (chars == 0) {
            continue;  // no characters to space out; the carry moves on
        }
        const double n = static_cast<double>(chars);
        carry += Measured(w, cb) * c;
        const double cs = Cut(carry / n);
        w->m_fCharSpacing = ToSpacing(cs);
        carry -= n * cs;
        onWord(w, i, n, cs, carry);
    }
    return carry;
}

// Sets the trailing-space spacing of every word but the last followed by spaces, sharing s and
// the carry left by the characters. Returns the space carry left after the last spaced word.
inline double SpreadSpaces(const std::vector<CTextWord*>& words, double s, double carry, int64_t spaceCount,
                    GetStringWidthFunc cb) {
    const double shared = carry / static_cast<double>(spaceCount);
    double spaceCarry = 0.0;
    for (size_t i = 0; i + 1 < words.size(); ++i) {
        CTextWord* w = words[i];
        const int n = w->m_iTrailingSpaces;
        if (n < 1) {
            continue;
        }
        const double v = spaceCarry + shared * n + SpaceWidth(w, cb) * n * s;
        const double cs = Cut(v / n);
        w->m_fSpaceCharSpacing = ToSpacing(cs);
        spaceCarry = v - n * cs;
    }
    return spaceCarry;
}

inline bool OwnsItsWords(const CTextLine* line) {
    if (line->m_bSharesContent) {
        return false;
    }
    const auto* copy = dynamic_cast<const CTextLineCopy*>(line);
    return copy == nullptr || copy->m_bOwnsWords;
}

inline CLayout UnionOf(const std::vector<CLayout>& rects) {
    float x0 = rects.front().pos.x;
    float y0 = rects.front().pos.y;
    float x1 = x0 + rects.front().siz.sx;
    float y1 = y0 + rects.front().siz.sy;
    for (const CLayout& r : rects) {
        x0 = std::min(x0, r.pos.x);
        y0 = std::min(y0, r.pos.y);
        x1 = std::max(x1, r.pos.x + r.siz.sx);
        y1 = std::max(y1, r.pos.y + r.siz.sy);
    }
    return CLayout(x0, y0, x1 - x0, y1 - y0);
}

inline bool IsVertical(int rotation) {
    const int r = ((rotation % 360) + 360) % 360;
    return r == 90 || r == 270;
}


}  // namespace nsAnalysis::compress_detail
