// Compression of the one line of a floating text box, which decides its own trailing spaces.

#include "Analysis/Compress.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Analysis/CompressDetail.h"

namespace nsAnalysis {

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;
using namespace compress_detail;

// Fits the words of one line to the width they were captured at. Captured and measured widths give
// a ratio that turns each gap into a space count or a tab; the leftover between extent and natural
// width then becomes a horizontal scale, character spacing and space spacing. Characters are
// spread before spaces, because their remainder is carried into the spaces. Space counts are
// already stored when an early return leaves the spacing alone.
void calcTextboxCompress(CTextLine* line, int rotation, GetStringWidthFunc callback, bool bWordFlag) {
    if (line == nullptr || line->m_type == CTextBase::emTable) {
        return;
    }
    const std::vector<CTextWord*> words = WordsOf(line);
    if (words.empty()) {
        return;
    }
    const bool vertical = IsVertical(rotation);

    double captured = 0.0;
    double measured = 0.0;
    for (CTextWord* w : words) {
        captured += vertical ? w->m_layout.siz.sy : w->m_layout.siz.sx;
        measured += Measured(w, callback);
        line->m_fMaxFontSize = std::max(line->m_fMaxFontSize, w->m_font.m_fSize);
    }
    const double ratio = measured > 0.0 ? captured / measured : 0.0;

    double gapSum = 0.0;
    double spaceSum = 0.0;
    int64_t spaceCount = 0;  // counts come from outside; their sum must not overflow
    CTextWord* lastSpaced = nullptr;
    for (size_t i = 0; i + 1 < words.size(); ++i) {
        CTextWord* w = words[i];
        const CTextWord* x = words[i + 1];
        double gap = vertical ? static_cast<double>(x->m_layout.pos.y) - Bottom(w) : GapAfter(w, x);
        // A negative gap is retried as the distance from the next word's bottom up to this word's
        // top, positive when the next word lies above.
        if (gap < 0.0) {
            gap = static_cast<double>(w->m_layout.pos.y) - Bottom(x);
        }
        if (!(gap > 0.0) || !std::isfinite(gap)) {
            w->m_iTrailingSpaces = 0;
            continue;
        }
        const double sp = SpaceWidth(w, callback);
        int count = 1;  // no usable space width or ratio: a positive gap is one space
        // With ratio 0.9 and sp 3 one space takes 2.7: a gap of 7.5 gives m = 2.78 and rounds up
        // to 3, 6.5 gives 2.41 and stays 2, and 1.0 gives 0.37, which still counts as one.
        if (ratio > 0.0 && sp > 0.0) {
            const double m = gap / (ratio * sp);
            double whole = std::trunc(std::clamp(m, 0.0, kMaxSpacesPerGap));
            if (m - whole > 0.70) {
                whole += 1.0;
            }
            count = static_cast<int>(whole);
            if (count == 0 && m > 0.35) {
                count = 1;
            }
        }
        // A tab stays out of gapSum and spaceSum, so its width never has to be absorbed by
        // spacing. Vertical text keeps a plain count however wide the gap.
        if (count >= 4 && !vertical) {
            w->m_iTrailingSpaces = -1;
            w->m_fTabPos = x->m_layout.pos.x - line->m_layout.pos.x;
        } else if (count >= 1) {
            w->m_iTrailingSpaces = count;
            spaceSum += count * sp;
            spaceCount += count;
            gapSum += gap;
            lastSpaced = w;
        } else {
            w->m_iTrailingSpaces = 0;
        }
    }
    CTextWord* last = words.back();
    last->m_iTrailingSpaces = 0;

    const double extent = captured + gapSum;
    const double natural = measured + spaceSum;
    const double diff = extent - natural - 0.4;
    if (!std::isfinite(diff)) {
        return;
    }

    int scale = 100;
    Factors f;
    // Scaling needs a misfit above 30 % of natural: natural 100 with extent 60 gives diff -40.4,
    // past -30. Without bWordFlag the scale stays 100.
    if (diff <= 0.0 && bWordFlag && diff < -0.3 * natural) {
        const ScaledRest sr = ScaleFor(diff, extent, 0.4, natural);
        if (sr.ok) {
            scale = sr.scale;
            f = spaceCount < 1 ? CharsOnly(sr.rest, measured) : SpacesOnly(sr.rest, spaceSum);
        }
    } else if (diff > 0.0 && bWordFlag && diff > 0.3 * natural) {
        if (natural > 0.0) {
            scale = ClampScale(WholePercent(extent / natural * 100.0));
            const double r = extent - scale / 100.0 * natural - 0.4;
            f = words.size() == 1 ? CharsOnly(r, measured) : SpacesOnly(r, spaceSum);
        }
    } else if (diff > 0.3 * spaceSum || diff < -0.3 * spaceSum) {
        f = Both(diff, natural);
    } else {
        f = SpacesOnly(diff, spaceSum);
    }
    if (!f.ok) {
        return;  // nothing to divide by: spacing and scale stay as they are
    }
    const double c = f.c;
    const double s = f.s;

    for (CTextWord* w : words) {
        SetScale(w, scale);
    }
    double carry = 0.0;
    if (c != 0.0) {
        // Rounds each word's spacing to the nearer step in c's direction.
        carry = SpreadCharacters(words, c, callback, [&](CTextWord* w, size_t, double n, double cs, double& cr) {
            // The carry moves by the same kStep * n the other way, so later words do not hand it
            // out again.
            if (std::fabs(cr) > 0.025 * n) {
                if (c <= 0.0) {
                    w->m_fCharSpacing = ToSpacing(cs - kStep);
                    cr += kStep * n;
                } else {
                    w->m_fCharSpacing = ToSpacing(cs + kStep);
                    cr -= kStep * n;
                }
            }
        });
    }
    // Beyond this check lastSpaced is set and has at least one trailing space, so the division
    // below is defined.
    if (s == 0.0 || spaceCount < 1) {
        return;
    }
    if (c == 0.0 && words.size() >= 2) {
        CTextWord* beforeLast = words[words.size() - 2];
        const int n = beforeLast->m_iTrailingSpaces;
        // When n is at least 1, beforeLast is lastSpaced. A total of 1.2 against two spaces of
        // width 3 is under the limit of 1.8, so that gap alone absorbs it.
        if (n >= 1 && std::fabs(s * spaceSum) <= 0.3 * n * SpaceWidth(beforeLast, callback)) {
            lastSpaced->m_fSpaceCharSpacing =
                ToSpacing(Cut(s * spaceSum / lastSpaced->m_iTrailingSpaces) - (s < 0.0 ? kStep : 0.0));
            return;
        }
    }
    const double spaceCarry = SpreadSpaces(words, s, carry, spaceCount, callback);
    if (s < 0.0 && spaceCarry < -0.25) {
        lastSpaced->m_fSpaceCharSpacing = ToSpacing(lastSpaced->m_fSpaceCharSpacing - kStep);
    }
}

}  // namespace nsAnalysis
