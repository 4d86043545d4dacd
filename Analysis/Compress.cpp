/*
 * Fits the words of a line to the width they took on the page. The line and tab-segment routines
 * compare captured with measured widths, derive a factor c for characters and s for spaces, and
 * write cut spacings into the words while the remainder is carried from word to word. A line with
 * tabs passes each stretch to the segment routine at one common scale. The font list helps decide
 * whether a line may be scaled horizontally. Trailing-space counts must be set beforehand, since
 * they tell spaces from tabs, and fitting may add a word to the line by splitting its last one.
 */
#include "Analysis/Compress.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Analysis/CompressDetail.h"
#include "Analysis/Measure.h"

namespace nsAnalysis {

using nsPDFData::CLayout;
using nsPDFData::CSize;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextLineCopy;
using nsPDFData::CTextWord;
using namespace compress_detail;


bool getShouldCompress(const CTextBase* word, const CompressedFontList& fonts) {
    const auto* w = AsTextWord(word);
    if (w == nullptr) {
        return false;
    }
    for (const auto& [name, size] : fonts) {
        if (name == w->m_font.m_wstrName && std::fabs(static_cast<double>(size) - w->m_font.m_fSize) < 0.1) {
            return true;
        }
    }
    return false;
}

void addCompressedFontInfo(const CTextBase* word, CompressedFontList& fonts) {
    const auto* w = AsTextWord(word);
    if (w == nullptr) {
        return;
    }
    for (const auto& [name, size] : fonts) {
        // Exact equality, unlike the 0.1 pt tolerance of the lookup: 10.0 and 10.05 become
        // separate entries, and a lookup for 10.05 matches either.
        if (name == w->m_font.m_wstrName && size == w->m_font.m_fSize) {
            return;
        }
    }
    fonts.emplace_back(w->m_font.m_wstrName, w->m_font.m_fSize);
}

double SpecialTightenSpace(int /*unused*/, const CTextLine* line, float /*unusedF*/, double spaceSum,
                           const CTextBase* word) {
    // Written as a negated comparison so that a NaN sum is refused along with 0 and negative sums.
    if (line == nullptr || word == nullptr || !(spaceSum > 0.0)) {
        return 0.0;
    }
    auto it = std::find(line->m_lstWords.begin(), line->m_lstWords.end(), word);
    if (it == line->m_lstWords.end()) {
        return 0.0;
    }
    const auto* w = AsTextWord(*it);
    ++it;
    const auto* next = it != line->m_lstWords.end() ? AsTextWord(*it) : nullptr;
    if (w == nullptr || next == nullptr) {
        return 0.0;
    }
    // A gap of 6 against spaces of 4 gives 0.5 (widen by half); a gap of 3 gives -0.25 (tighten by
    // a quarter).
    const double r = (GapAfter(w, next) - spaceSum) / spaceSum;
    return std::isfinite(r) ? r : 0.0;
}

CTextWord* splitTextWord(CTextWord* word, CTextLine* line, int k, GetStringWidthFunc callback) {
    // k must fall strictly inside the text so that neither half is empty. Every refusal comes
    // before the first change or allocation, so a null result leaves the word and the line as they
    // were.
    if (word == nullptr || line == nullptr || k < 1 || static_cast<size_t>(k) >= word->m_wstrText.size() ||
        !OwnsItsWords(line)) {
        return nullptr;
    }
    auto it = std::find(line->m_lstWords.begin(), line->m_lstWords.end(), static_cast<CTextBase*>(word));
    if (it == line->m_lstWords.end()) {
        return nullptr;
    }
    const size_t count = word->m_wstrText.size();
    const size_t kk = static_cast<size_t>(k);

    auto* head = new CTextWord();
    head->m_wstrText = word->m_wstrText.substr(0, kk);
    word->m_wstrText.erase(0, kk);
    // Rectangles are divided only when there is exactly one per character. As k is inside the
    // text, both parts then hold at least one, which UnionOf needs because it reads the first
    // element.
    if (word->m_vecCharRects.size() == count) {
        head->m_vecCharRects.assign(word->m_vecCharRects.begin(), word->m_vecCharRects.begin() + k);
        word->m_vecCharRects.erase(word->m_vecCharRects.begin(), word->m_vecCharRects.begin() + k);
        head->m_layout = UnionOf(head->m_vecCharRects);
        word->m_layout = UnionOf(word->m_vecCharRects);
    } else {
        // Copied because word's layout is overwritten while its old values are still in use. A
        // word 60 pt wide with 6 characters, split at k = 2, gives 20 pt to the head and 40 pt to
        // the rest.
        const CLayout whole = word->m_layout;
        const float headWidth = whole.siz.sx * static_cast<float>(kk) / static_cast<float>(count);
        head->m_layout = CLayout(whole.pos.x, whole.pos.y, headWidth, whole.siz.sy);
        word->m_layout = CLayout(whole.pos.x + headWidth, whole.pos.y, whole.siz.sx - headWidth, whole.siz.sy);
    }
    head->m_font = word->m_font;
    head->m_link = word->m_link;
    head->m_textColor = word->m_textColor;
    head->m_iTextSeq = word->m_iTextSeq;
    head->m_bHighlighted = word->m_bHighlighted;
    head->m_highlightColor = word->m_highlightColor;
    head->m_fPanelRight = word->m_fPanelRight;
    head->m_fCharSpacing = word->m_fCharSpacing;
    head->m_fSpaceCharSpacing = word->m_fSpaceCharSpacing;
    head->m_iHScale = word->m_iHScale;
    head->m_iSpaceHScale = word->m_iSpaceHScale;
    // The spaces or tab follow the whole word, so they stay with the second half.
    head->m_iTrailingSpaces = 0;
    head->m_fTabPos = 0.0f;

    // These sizes describe the uncut text, so they are reset before both halves are measured. The
    // head is measured only now because its font and spacings had to be copied first.
    word->m_measuredSize = CSize();
    word->m_spaceSize = CSize();
    float w = 0.0f;
    float h = 0.0f;
    CalculateWordSize(head, w, h, callback);
    CalculateWordSpaceSize(head, w, h, callback);
    CalculateWordSize(word, w, h, callback);
    CalculateWordSpaceSize(word, w, h, callback);

    // The line holds the new word from here on. A pointer list taken earlier, such as the one
    // calcLineCompress walks, does not contain it.
    line->m_lstWords.insert(it, head);
    return head;
}

// Works on the words between two tabs. Spaces after the segment's final word are left out of the
// sums, since the loop stops one word short.
bool calcWordsCompressBetweenTab(const std::vector<CTextWord*>& words, int scale, bool bLastSegment,
                                 GetStringWidthFunc callback) {
    std::vector<CTextWord*> seg;
    for (CTextWord* w : words) {
        if (w != nullptr) {
            seg.push_back(w);
        }
    }
    if (seg.empty()) {
        return true;
    }
    const Widths widths = SumWidths(seg, callback);
    const double captured = widths.captured;
    const double measured = widths.measured;
    double gapSum = 0.0;
    double spaceSum = 0.0;
    int64_t spaceCount = 0;  // counts come from outside; their sum must not overflow
    CTextWord* lastSpaced = nullptr;
    for (size_t i = 0; i + 1 < seg.size(); ++i) {
        CTextWord* w = seg[i];
        gapSum += GapAfter(w, seg[i + 1]);
        if (w->m_iTrailingSpaces >= 1) {
            spaceSum += w->m_iTrailingSpaces * SpaceWidth(w, callback);
            spaceCount += w->m_iTrailingSpaces;
            lastSpaced = w;
        }
    }
    // Captured 100, gaps 12, measured 96 and spaces 10 give natural 106 and diff 6 in a segment
    // that is not the last. The last one gives up 0.4 pt, which keeps it slightly short of its
    // captured width.
    const double natural = measured + spaceSum;
    const double diff = captured + gapSum - natural - (bLastSegment ? 0.4 : 0.0);
    if (!std::isfinite(diff)) {
        return true;
    }

    Factors f;
    if (scale == 100) {
        // Up to 30% of the space width is absorbed by spaces alone; beyond that, characters share
        // the change. With spaces of 10 and natural 106, diff 2 gives s = 0.2, while diff 6 gives
        // c = s = 6/106.
        if (diff > 0.3 * spaceSum || diff < -0.3 * spaceSum) {
            f = Both(diff, natural);
        } else {
            f = SpacesOnly(diff, spaceSum);
        }
    } else {
        // Scaling already removes part of the natural width, so only the rest is spread. At scale
        // 95 with natural 200 and diff -8, scaling frees 10 and r is 2.
        const double r = diff + (100 - scale) / 100.0 * natural;
        f = spaceCount < 1 ? CharsOnly(r, measured) : SpacesOnly(r, spaceSum);
    }
    if (!f.ok) {
        return true;  // nothing to divide by: spacing and scale stay as they are
    }
    const double c = f.c;
    const double s = f.s;

    if (s != 0.0 && spaceCount >= 1 && c == 0.0) {
        CTextWord* anchor = nullptr;
        for (auto it = seg.rbegin(); it != seg.rend(); ++it) {
            if ((*it)->m_iTrailingSpaces >= 1) {
                anchor = *it;
                break;
            }
        }
        const double total = s * spaceSum;
        if (anchor != nullptr &&
            std::fabs(total) <= 0.3 * anchor->m_iTrailingSpaces * SpaceWidth(anchor, callback)) {
            for (CTextWord* w : seg) {
                SetScale(w, scale);
            }
            // lastSpaced is set because spaceCount is at least 1. Cutting goes toward zero, which
            // would tighten too little, so a negative change takes one more step: -0.33 over one
            // space is cut to -0.30 and written as -0.35.
            lastSpaced->m_fSpaceCharSpacing =
                ToSpacing(Cut(total / lastSpaced->m_iTrailingSpaces) - (s < 0.0 ? kStep : 0.0));
            return true;
        }
    }

    for (CTextWord* w : seg) {
        SetScale(w, scale);
    }
    double carry = 0.0;
    if (c != 0.0) {
        CTextWord* segLast = seg.back();
        carry = SpreadCharacters(seg, c, callback, [&](CTextWord* w, size_t, double n, double cs, double& cr) {
            // Without spaces nothing after the final word can absorb the remainder, so tightening
            // takes a whole extra step here and the carry no longer matters.
            if (w == segLast && spaceCount == 0) {
                if (c < 0.0) {
                    w->m_fCharSpacing = ToSpacing(cs - kStep);
                }
            } else if (c < 0.0 && std::fabs(cr) > 0.025 * n) {
                // A remainder above half a step per character is rounded up to a full one, and the
                // carry is corrected to match. For 10 characters and a carry of -3.8, cs is -0.35
                // with -0.3 left; the extra step makes it -0.40 and leaves +0.2.
                w->m_fCharSpacing = ToSpacing(cs - kStep);
                cr += kStep * n;
            }
        });
    }
    if (s != 0.0 && spaceCount >= 1) {
        // The characters' leftover is shared among the spaces, so this must run after the
        // character pass.
        const double spaceCarry = SpreadSpaces(seg, s, carry, spaceCount, callback);
        if (s < 0.0 && spaceCarry < -0.25) {
            lastSpaced->m_fSpaceCharSpacing = ToSpacing(lastSpaced->m_fSpaceCharSpacing - kStep);
        }
    }
    return true;
}

// On entry a word's trailing-space count is positive for spaces, 0 for none and negative for a
// tab. The last word's count is overwritten here. Tab stops are shifted in place, so a second call
// on the same line would shift them again.
bool calcLineCompress(float rightEdge, CTextLine* line, bool bLastLine, const CompressedFontList& fonts,
                      float originX, GetStringWidthFunc callback, bool bNextBelowCJK, float edgeCorrection,
                      bool bWordFlag) {
    if (line == nullptr || line->m_type == CTextBase::emTable) {
        return true;
    }
    const std::vector<CTextWord*> words = WordsOf(line);
    if (words.empty()) {
        return true;
    }

    const Widths widths = SumWidths(words, callback);
    const double captured = widths.captured;
    const double measured = widths.measured;
    double gapSum = 0.0;
    double spaceSum = 0.0;
    int64_t spaceCount = 0;  // counts come from outside; their sum must not overflow
    double endSpace = 0.0;
    CTextWord* lastSpaced = nullptr;
    bool hasTab = false;
    for (size_t i = 0; i + 1 < words.size(); ++i) {
        CTextWord* w = words[i];
        const int n = w->m_iTrailingSpaces;
        if (n >= 1) {
            spaceSum += n * SpaceWidth(w, callback);
            spaceCount += n;
            gapSum += GapAfter(w, words[i + 1]);
            lastSpaced = w;
        } else if (n == 0) {
            gapSum += GapAfter(w, words[i + 1]);
        } else {
            // The gap across a tab is left out of gapSum, because the tab stop sets it and not the
            // words' spacing.
            hasTab = true;
        }
    }

    // The last word carries a space into the next line only where both sides are alphabetic
    // script; between CJK characters a line break needs none.
    CTextWord* last = words.back();
    if (bLastLine) {
        last->m_iTrailingSpaces = 0;
    } else {
        // The kept space adds to spaceSum but not to spaceCount; it takes up width yet receives no
        // share when spacing is spread.
        const bool keep = bNextBelowCJK && !last->m_wstrText.empty() &&
                          static_cast<uint32_t>(last->m_wstrText.back()) < kCjkStart;
        last->m_iTrailingSpaces = keep ? 1 : 0;
        if (keep) {
            endSpace = SpaceWidth(last, callback);
            spaceSum += endSpace;
        }
        // The distance from the last word to the right edge counts as a gap, so a line that is not
        // the last is fitted to its full width.
        gapSum += static_cast<double>(rightEdge) - Right(last);
    }

    const bool canScale =
        bWordFlag && (line->m_bCompress || (line->m_bUniformStyle && getShouldCompress(words.front(), fonts)));
    // The smaller of the two keeps the target within the line's own width.
    const double extent = std::min(static_cast<double>(line->m_layout.siz.sx), captured + gapSum);
    const double slack = (bLastLine ? 0.4 : 0.2) - static_cast<double>(edgeCorrection);
    const double natural = measured + spaceSum;
    const double diff = extent - natural - slack;
    // Only the spaces between words can stretch or shrink, so the end space is taken out again.
    const double room = spaceSum - endSpace;

    int scale = 100;
    Factors f;
    if (canScale) {
        // With natural 200 and slack 0.2, an extent of 210 gives scale 104 and rest 1.8; an extent
        // of 190.2 gives scale 96 and rest -2. Spacing then takes up the rest.
        const ScaledRest sr = ScaleFor(diff, extent, slack, natural);
        if (sr.ok) {
            scale = sr.scale;
            f = spaceCount >= 1 ? SpacesOnly(sr.rest, room) : CharsOnly(sr.rest, measured);
        }
    } else if (!std::isfinite(diff)) {
        // a line with no finite extent gets nothing
    } else if (spaceCount == 1) {
        if (spaceSum > 0.0 && measured > 0.0) {
            // With a single space its captured gap is restored first and the characters take what
            // remains. Spaces of 4 with a gap of 5, diff 3 and measured 100 give s = 0.25 and c =
            // 0.02.
            f.s = SpecialTightenSpace(0, line, 0.0f, spaceSum, lastSpaced);
            f.c = (diff - f.s * spaceSum) / measured;
            f.ok = std::isfinite(f.c);
        }
    } else if (diff > 0.3 * room || diff < -0.3 * room) {
        f = Both(diff, measured + room);
    } else {
        f = SpacesOnly(diff, room);
    }

    if (hasTab) {
        // Each stretch between tabs is fitted on its own at the line's scale.
        std::vector<CTextWord*> seg;
        for (CTextWord* w : words) {
            seg.push_back(w);
            // The last word is excluded because its count no longer describes a tab; it always
            // ends up in the final segment handled after the loop.
            if (w != last && w->m_iTrailingSpaces < 0) {
                w->m_fTabPos -= originX;
                calcWordsCompressBetweenTab(seg, scale, false, callback);
                seg.clear();
            }
        }
        if (!seg.empty()) {
            calcWordsCompressBetweenTab(seg, scale, true, callback);
        }
        return true;
    }
    if (!f.ok) {
        return true;  // nothing to divide by: spacing and scale stay as they are
    }
    const double c = f.c;
    const double s = f.s;

    // A small change is put into one word's spaces rather than spread thinly over all of them.
    if (s != 0.0 && spaceCount >= 1 && c == 0.0) {
        // A total of -0.5 on one space 3 pt wide is within the 0.9 limit and is written as -0.60,
        // two steps tighter than needed.
        const double total = s * room;
        if (std::fabs(total) <= 0.3 * lastSpaced->m_iTrailingSpaces * SpaceWidth(lastSpaced, callback)) {
            for (CTextWord* w : words) {
                SetScale(w, scale);
            }
            lastSpaced->m_fSpaceCharSpacing =
                ToSpacing(Cut(total / lastSpaced->m_iTrailingSpaces) - (s < 0.0 ? 2.0 * kStep : 0.0));
            return true;
        }
    }

    for (CTextWord* w : words) {
        SetScale(w, scale);
    }
    double carry = 0.0;
    if (c != 0.0) {
        carry = SpreadCharacters(words, c, callback, [&](CTextWord* w, size_t, double n, double cs, double& cr) {
            if (w == last && spaceCount == 0) {
                if (n > 3.0) {
                    // The carry that the cut left is put on the first k characters, one step more
                    // each, so the line ends where it did on the page.
                    const double magnitude = std::fabs(cr);
                    for (int i = 1; i <= kMaxSplitSteps; ++i) {
                        const double step = kStep * i;
                        // For 10 characters and a carry of 0.45, a step of 0.05 gives k = 10,
                        // which is too long to split; a step of 0.10 gives k = 5, so the first
                        // five characters get 0.10 more each.
                        const double k = WholePart(std::min(magnitude / step, n)) + 1.0;
                        if (k < n - 1.0) {
                            // The word being split is the last entry of the list being walked, so
                            // its shortened text affects no later pass. If the split is refused,
                            // the word keeps cs.
                            CTextWord* head = splitTextWord(w, line, static_cast<int>(k), callback);
                            if (head != nullptr) {
                                head->m_fCharSpacing = ToSpacing(c < 0.0 ? cs - step : cs + step);
                            }
                            break;
                        }
                    }
                } else if (c < 0.0) {
                    w->m_fCharSpacing = ToSpacing(cs - kStep);
                }
            } else if (c < 0.0 && std::fabs(cr) > 0.025 * n) {
                // Same half-step rounding as in a tab segment.
                w->m_fCharSpacing = ToSpacing(cs - kStep);
                cr += kStep * n;
            }
        });
    }
    if (s != 0.0 && spaceCount >= 1) {
        SpreadSpaces(words, s, carry, spaceCount, callback);
        if (s < 0.0) {
            // Tightening takes this extra step whatever carry is left, whereas a tab segment does
            // so only below -0.25.
            lastSpaced->m_fSpaceCharSpacing = ToSpacing(lastSpaced->m_fSpaceCharSpacing - kStep);
        }
    }
    return true;
}

}  // namespace nsAnalysis
