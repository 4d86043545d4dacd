// Pre-measurement of a paragraph line: trailing spaces and tabs between its words, its stretch
// against the measured text, its list-item marker, and the width of its first word.

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <string>

#include "Analysis/FixedPitch.h"
#include "Analysis/Paragraph/Paragraph.h"
#include "Analysis/Paragraph/ParagraphDetail.h"

namespace nsAnalysis {

using nsPDFData::CTextLine;
using nsPDFData::CTextWord;
using namespace paragraph_detail;

namespace {

constexpr int kMarkerChars = 8;
// Bound on the spaces counted in one gap before the count is cast; far beyond the 4 that make a tab.
constexpr double kMaxSpacesPerGap = 1.0e6;

// How many spaces a gap of `gap` points holds at `ratio` * `sp` per space; < 0 for an overlap.
// A space width or ratio that is not above 0 cannot be divided by: a real gap then counts as one space.
void CountSpaces(double gap, double ratio, double sp, int& count, double& m) {
    const double unit = ratio * sp;
    if (!(unit > 0.0) || !std::isfinite(unit) || !std::isfinite(gap)) {
        count = gap > 0.0 ? 1 : 0;
        m = count;
        return;
    }
    m = std::clamp(gap / unit, -kMaxSpacesPerGap, kMaxSpacesPerGap);
    const double whole = std::trunc(m);
    count = static_cast<int>(whole);
    if (m - whole > 0.70) {
        ++count;
    }
}

// A justified line spreads its spaces evenly: every gap between its words is as wide as the others,
// however wide that is. Such gaps are one space each in the text (a tab or a run of spaces would
// stay when the paragraph reflows); tab-aligned columns and spaced-out words keep gaps of their own
// widths. Three gaps at least, so that two columns at an even distance are not taken for one; no
// gap wider than justification stretches a space; and words, not numbers: a chart's evenly spaced
// axis labels are no line of text.
constexpr size_t kMinEvenGaps = 3;
constexpr double kEvenGapSpread = 0.15;  // of the narrowest gap, and at least a point
constexpr double kWideGap = 1.7;         // of a space: gaps narrower than this already count one space
constexpr double kMaxJustifiedGap = 1.5; // of the font size

bool HasLetter(const std::wstring& text) {
    return std::any_of(text.begin(), text.end(), [](wchar_t c) { return std::iswalpha(static_cast<wint_t>(c)) != 0; });
}

// A justified line whose gaps are uneven: a browser's print or a typesetter that sets every word at a
// position of its own rounds and shares the stretch unevenly, so a line's gaps may range from one
// space to several. In running text they are still one space each; a gap that counts several spaces
// or a tab would stay when the paragraph reflows. Tab-aligned columns keep theirs: their gaps reach
// far beyond what justification stretches, or some stand far wider than the others, as a column's
// gap stands beside the spaces of the words in it.
constexpr double kUnevenGapRatio = 2.5;  // widest gap to narrowest
constexpr double kOneSpace = 0.35;       // of a space: the narrowest gap that still counts one

bool OneSpaceAGap(const std::vector<CTextWord*>& words, double firstRatio, GetStringWidthFunc callback) {
    if (words.size() < kMinEvenGaps + 1) {
        return false;
    }
    // Positions first: measuring a space costs a call to the text engine, so it comes last.
    double narrowest = 0.0, widest = 0.0;
    for (size_t i = 0; i + 1 < words.size(); ++i) {
        const double gap = static_cast<double>(words[i + 1]->m_layout.pos.x) - Right(words[i]);
        if (!std::isfinite(gap) || !(gap > 0.0) || gap > kMaxJustifiedGap * words[i]->m_font.m_fSize) {
            return false;
        }
        narrowest = i == 0 ? gap : std::min(narrowest, gap);
        widest = std::max(widest, gap);
    }
    const bool even = widest - narrowest <= std::max(1.0, kEvenGapSpread * narrowest);
    const bool uneven = widest <= kUnevenGapRatio * narrowest && !IsFixedPitchFont(words.front()->m_font.m_wstrName);
    if (!even && !uneven) {
        return false;
    }
    size_t lettered = 0;
    for (const CTextWord* w : words) lettered += HasLetter(w->m_wstrText) ? 1 : 0;
    if (2 * lettered < words.size()) {
        return false;
    }
    double space = 0.0;
    for (size_t i = 0; i + 1 < words.size(); ++i) {
        space = std::max(space, firstRatio * MeasuredSpaceWidth(words[i], callback));
    }
    if (!(space > 0.0)) {
        return false;
    }
    // Even gaps must all be wide; uneven ones may start at one space, but a line with no gap wider than
    // one space has nothing to change.
    return even ? narrowest > kWideGap * space : narrowest > kOneSpace * space && widest > kWideGap * space;
}

}  // namespace

float paragraph_detail::PreMeasureLine(CTextLine* line, bool& bTab, float tabOrigin, CompressedFontList& fonts,
                                       GetStringWidthFunc callback, bool& measurable) {
    bTab = false;
    measurable = false;
    const std::vector<CTextWord*> words = Words(line);
    if (line == nullptr || words.empty()) {
        return 1.0f;
    }

    double captured = 0.0;
    double measured = 0.0;
    const CTextWord* first = words.front();
    bool sameFont = true;
    for (CTextWord* w : words) {
        captured += w->m_layout.siz.sx;
        measured += MeasuredWidth(w, callback);
        if (w->m_font.m_wstrName != first->m_font.m_wstrName || w->m_font.m_fSize != first->m_font.m_fSize) {
            sameFont = false;
        }
        line->m_fMaxFontSize = std::max(line->m_fMaxFontSize, w->m_font.m_fSize);
    }
    const double firstRatio = measured > 0.0 ? captured / measured : 0.0;

    double spaceSum = 0.0;
    double gapSum = 0.0;
    wchar_t marker[kMarkerChars] = {};
    int collected = 0;
    bool collecting = true;
    const bool justified = OneSpaceAGap(words, firstRatio, callback);
    for (size_t i = 0; i + 1 < words.size(); ++i) {
        CTextWord* w = words[i];
        CTextWord* x = words[i + 1];
        const double gap = static_cast<double>(x->m_layout.pos.x) - Right(w);
        const double sp = MeasuredSpaceWidth(w, callback);
        int count = 0;
        double m = 0.0;
        CountSpaces(gap, firstRatio, sp, count, m);
        if (justified) {
            count = 1;
            spaceSum += sp;
            gapSum += gap;
        } else if (count == 0) {
            if (m > 0.35) {
                count = 1;
                spaceSum += sp;
                gapSum += gap;
            } else {
                // A gap too narrow for a space (or an overlap) is split between the two words, so
                // the line's words touch and the captured extent keeps the whole distance.
                const float half = static_cast<float>(gap / 2.0);
                w->m_layout.siz.sx += half;
                const float right = Right(x);
                x->m_layout.pos.x -= half;
                x->m_layout.siz.sx = right - x->m_layout.pos.x;
                captured += gap;
            }
        } else if (count < 0) {
            count = 0;
        } else if (count <= 3) {
            spaceSum += count * sp;
            gapSum += gap;
        } else {
            count = -1;
            w->m_fTabPos = x->m_layout.pos.x - tabOrigin;
            bTab = true;
        }
        w->m_iTrailingSpaces = count;

        if (collecting) {
            for (wchar_t ch : w->m_wstrText) {
                if (collected == kMarkerChars) break;
                marker[collected++] = ch;
            }
            if (collected == kMarkerChars || count != 0) {
                collecting = false;
            }
        }
    }
    if (words.size() == 1) {
        words.front()->m_iTrailingSpaces = 0;
    }

    line->m_bListItem = fitListItem(marker, static_cast<uint16_t>(collected));
    line->m_bUniformStyle = sameFont;

    const double extent = gapSum + captured - 0.2;
    const double natural = measured + spaceSum;
    if (!(measured > 0.0) || !(natural > 0.0) || !std::isfinite(extent)) {
        // Nothing measured: the line can neither be fitted nor said to need compression.
        line->m_bCompress = false;
        return 1.0f;
    }
    line->m_bCompress = std::fabs(extent - natural) > 0.3 * natural;
    if (line->m_bCompress && sameFont) {
        addCompressedFontInfo(first, fonts);
    }
    const double ratio = extent / natural;
    if (!std::isfinite(ratio)) {
        return 1.0f;
    }
    measurable = true;
    return static_cast<float>(ratio);
}

float preCalculateLineCompress(CTextLine* line, bool& bTab, float tabOrigin, CompressedFontList& fonts,
                               GetStringWidthFunc callback) {
    bool measurable = false;
    return PreMeasureLine(line, bTab, tabOrigin, fonts, callback, measurable);
}

float GetNextWordWidth(CTextLine* line, GetStringWidthFunc callback) {
    double total = 0.0;
    bool takenAny = false;
    for (CTextWord* w : Words(line)) {
        std::wstring taken;
        bool metWide = false;
        for (wchar_t ch : w->m_wstrText) {
            if (ch >= kCjkStart) {
                if (!takenAny && taken.empty()) {
                    taken.push_back(ch);
                }
                metWide = true;
                break;
            }
            taken.push_back(ch);
        }
        if (!taken.empty()) {
            takenAny = true;
            if (taken.size() == w->m_wstrText.size()) {
                total += MeasuredWidth(w, callback);
            } else {
                total += MeasureText(w, taken, callback);
            }
        }
        if (metWide || w->m_iTrailingSpaces != 0) {
            break;
        }
    }
    return static_cast<float>(total);
}

}  // namespace nsAnalysis
