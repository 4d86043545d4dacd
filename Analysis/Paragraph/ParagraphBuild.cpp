// Grouping a block's lines into paragraphs (sections).
//
// A paragraph grows line by line while the lines keep an even pitch and left edge, while no line
// starts like a bullet, a list item or a symbol-font marker, and while each line break is explained
// by the next line's first word not fitting at the end of the line above. A line set wholly in a
// fixed-pitch font (code, a typewritten listing) is a paragraph of its own: its breaks are content.

#include <algorithm>
#include <cmath>
#include <vector>

#include "Analysis/FixedPitch.h"
#include "Analysis/Paragraph/Paragraph.h"
#include "Analysis/Paragraph/ParagraphDetail.h"

namespace nsAnalysis {

using nsPDFData::CLayout;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;
using namespace paragraph_detail;

namespace {

struct LineCache {
    bool computed = false;
    bool measurable = false;
    bool tab = false;
    float ratio = 1.0f;
};

class Grouper {
public:
    Grouper(std::vector<CTextBase*> elements, float rightBound, float bottomBound, CompressedFontList& fonts,
            GetStringWidthFunc cb)
        : L(std::move(elements)), n(static_cast<int>(L.size())), right(rightBound), bottom(bottomBound),
          fonts(fonts), cb(cb), cache(L.size()), h(L.size(), -1.0f) {
        for (int i = 0; i < n; ++i) {
            h[i] = getLineHeight(AsLine(i), cb);
        }
    }

    // The last element of the paragraph that starts at j.
    int ParagraphEnd(int j) {
        if (IsLine(j)) {
            Measure(j);
        }
        int e = Scan(j);
        if (e == j && j + 1 < n && IsLine(j) && IsLine(j + 1) && !InFont(FirstWord(AsLine(j)), L"Symbol") &&
            !InFont(FirstWord(AsLine(j + 1)), L"Symbol") && CanJoin(j) && CanJoin(j + 1)) {
            e = j + 1;
        }
        e = BeforeFixedPitch(j, e);
        if (e > j && IsLine(j)) {
            e = FitLines(j, e);
        }
        if (e == j + 1 && (IsTable(L[j]) || IsTable(L[e]))) {
            e = j;
        }
        if (e > j && Words(AsLine(j)).size() < 2) {
            e = j;
        }
        if (e > j && IsLine(e) && AsLine(e)->m_bListItem && !SentenceRunsOn(e - 1)) {
            e = j;
        }
        if (e == j + 1) {
            e = TwoLineCheck(j);
        }
        return e;
    }

    void Measure(int i) {
        LineCache& c = cache[i];
        if (c.computed || !IsLine(i)) {
            return;
        }
        c.ratio = PreMeasureLine(AsLine(i), c.tab, 0.0f, fonts, cb, c.measurable);
        c.computed = true;
    }

    std::vector<CTextBase*> L;
    int n;

private:
    bool IsLine(int i) const { return i >= 0 && i < n && L[i]->m_type == CTextBase::emLine; }
    CTextLine* AsLine(int i) const { return AsTextLine(L[i]); }
    // A line whose height could not be measured never joins a paragraph: no pitch can be judged.
    bool CanJoin(int i) const { return h[i] > 0.0f; }

    static float Y(const CTextBase* e) { return e->m_layout.pos.y; }
    static float H(const CTextBase* e) { return e->m_layout.siz.sy; }

    // The lines of a code listing keep their breaks: joined into one paragraph, a writer would
    // break them again wherever the width runs out and change the code. A fixed-pitch line neither
    // joins a paragraph nor takes the next line in.
    int BeforeFixedPitch(int j, int e) const {
        if (IsLine(j) && IsFixedPitchLine(AsLine(j))) {
            return j;
        }
        for (int k = j + 1; k <= e; ++k) {
            if (IsLine(k) && IsFixedPitchLine(AsLine(k))) {
                return k - 1;
            }
        }
        return e;
    }

    // A line that starts like a list marker ("11.43 and 11.45 ...", "14 CFR") but follows a line whose
    // sentence has not ended is the sentence's next line, not an item: a list item starts after a
    // full stop, a colon or a line that stopped short, and the fit test has already found that the
    // line above did not stop short.
    bool SentenceRunsOn(int above) const { return IsLine(above) && !EndsSentence(LastWord(AsLine(above))); }

    // Scan of the lines that follow at an even pitch and left edge.
    int Scan(int j) {
        int e = j;
        for (int k = j; k < n && !IsTable(L[k]); ++k) {
            CTextBase* f = L[k];
            const CTextWord* fFirst = FirstWord(AsTextLine(f));
            if (k == j) {
                if (!IsLine(j) || InFont(fFirst, L"Symbol") || !CanJoin(j)) {
                    break;
                }
                continue;
            }
            if (!IsLine(k) || !CanJoin(k)) {
                break;
            }
            CTextBase* p = L[k - 1];
            const float gap = Y(f) - Bottom(p);
            if (!std::isfinite(gap)) {
                break;
            }
            if (gap > 2.1f * std::max(h[k - 1], h[k])) {
                e = j;
                break;
            }
            if (k >= j + 2 && std::fabs(p->m_layout.pos.x - f->m_layout.pos.x) > 3.0f) {
                break;
            }
            const wchar_t c0 = FirstChar(fFirst);
            if (c0 == L'&' || c0 == L'-' || c0 == L'.' || c0 == L'<' || c0 == L'>' || c0 == 0x2022) {
                break;
            }
            if (InFont(fFirst, L"Wingdings") || InFont(fFirst, L"Symbol")) {
                break;
            }
            if (k + 1 < n && IsLine(k + 1)) {
                CTextBase* g = L[k + 1];
                if (k == j + 1 && std::fabs(h[j] - h[j + 1]) > 1.0f && std::fabs(h[j + 1] - h[j + 2]) < 1.0f &&
                    std::fabs(H(f) - H(g)) > 1.0f) {
                    break;
                }
                const float gap2 = Y(g) - Bottom(f);
                const float diff = std::fabs(gap - gap2);
                if (diff > 0.3f * std::min(gap, gap2) && diff > 3.0f) {
                    if (std::fabs(h[k - 1] - h[k]) >= 1.0f || std::fabs(h[k] - h[k + 1]) >= 1.0f) {
                        e = k;
                        break;
                    }
                    const float a1 = gap + H(f);
                    const float a2 = gap2 + H(g);
                    const float b1 = gap + H(p);
                    const float b2 = gap2 + H(f);
                    if (std::fabs(a1 - a2) > 0.1f * std::max(a1, a2) && std::fabs(b1 - b2) > 0.1f * std::max(b1, b2)) {
                        e = k;
                        break;
                    }
                }
            }
            e = k;
        }
        return e;
    }

    // Ends the paragraph where the next line's first word would have fitted at the end of the line
    // above: a writer would not have broken the line there.
    int FitLines(int j, int e) {
        Measure(j);
        if (cache[j].tab) {
            return j;
        }
        float lineEnd = 0.0f;
        float smallestFit = 10000.0f;
        for (int k = j; k < e; ++k) {
            if (!IsLine(k + 1)) {
                return k;
            }
            CTextLine* lk = AsLine(k);
            CTextLine* next = AsLine(k + 1);
            CTextWord* lw = LastWord(lk);
            CTextWord* fw = FirstWord(next);
            if (lw == nullptr || fw == nullptr) {
                return k;
            }
            const wchar_t lwLast = LastChar(lw);
            const wchar_t fwFirst = FirstChar(fw);
            if (lwLast == 0x0024 || lwLast == 0x0025 || lwLast == 0x0026 || lwLast == 0x00B7 || lwLast == 0x201C) {
                return k;
            }
            if (fwFirst == 0x0024 || fwFirst == 0x0025 || fwFirst == 0x00B7 || fwFirst == 0x2026 || fwFirst == 0xFF1A ||
                fwFirst == 0xFF1B) {
                return k;
            }
            const bool cjk = fwFirst >= kCjkStart || lwLast >= kCjkStart;
            if (fw->m_wstrText.find(wchar_t(0x2022)) != std::wstring::npos) {
                e = std::min(e, k);
            }
            Measure(k + 1);
            const LineCache& nc = cache[k + 1];

            const float lwRight = Right(lw);
            if (k == j) {
                lineEnd = lwRight + (cjk ? 0.0f : MeasuredSpaceWidth(lw, cb));
            } else if (lk->m_bListItem && !SentenceRunsOn(k - 1)) {
                return k - 1;
            }

            float nextWidth = 0.0f;
            float position = lwRight;
            if (!cjk) {
                const float space = std::min(MeasuredSpaceWidth(lw, cb), right - lwRight);
                nextWidth = GetNextWordWidth(next, cb);
                position = lwRight + space;
            } else if (fwFirst < kCjkStart) {
                nextWidth = GetNextWordWidth(next, cb);
            } else {
                nextWidth = MeasureText(fw, std::wstring(1, fwFirst), cb);
            }
            // A line that cannot be measured gives no fit: its break is taken as it stands.
            if (nc.measurable && nextWidth > 0.0f) {
                const float fit = nc.ratio * nextWidth + position;
                if (fit < smallestFit) {
                    smallestFit = fit;
                    if (lineEnd > fit - 0.5f) {
                        return std::min(e, k);
                    }
                }
            }

            CTextWord* nextLast = LastWord(next);
            float end = Right(nextLast);
            if (k + 1 < e && LineFirstChar(k + 2 < n ? L[k + 2] : nullptr) != 0 &&
                LineFirstChar(L[k + 2]) < kCjkStart && LastChar(nextLast) != 0 && LastChar(nextLast) < kCjkStart) {
                end += MeasuredSpaceWidth(nextLast, cb);
            }
            end = std::min(end, right);
            if (end > lineEnd) {
                lineEnd = end;
                if (end > smallestFit - 0.5f) {
                    return std::min(e, k);
                }
            }
            if (nc.tab) {
                return std::min(e, k + 1);
            }
        }
        return e;
    }

    // Two lines make a paragraph only when their pitch, gaps and left edges agree.
    int TwoLineCheck(int j) {
        const int e = j + 1;
        CTextLine* a = AsLine(j);
        CTextLine* b = AsLine(e);
        if (a == nullptr || b == nullptr || IsTable(a) || IsTable(b) || !CanJoin(j) || !CanJoin(e)) {
            return j;
        }
        if (std::fabs(h[j] - h[e]) > 1.0f && Y(b) - Y(a) > 1.3f * h[j]) {
            return j;
        }
        const float bottomA = Bottom(a);
        if (Y(b) - bottomA > 2.5f * h[j]) {
            return j;
        }
        const float before = (Y(b) - bottomA) / h[j];
        float after = 0.0f;
        if (e + 1 < n) {
            after = (Y(L[e + 1]) - Bottom(b)) / h[e];
        } else {
            if (bottom < 0.0f) {
                return j;
            }
            after = (bottom - Bottom(b)) / h[e];
        }
        if (before > after) {
            return j;
        }
        CTextWord* fw = FirstWord(b);
        if (fw == nullptr || InFont(fw, L"Wingdings") || FirstChar(fw) == 0xFF1A || FirstChar(fw) == 0xFF1B) {
            return j;
        }
        const float ax = a->m_layout.pos.x;
        if (std::fabs(ax - b->m_layout.pos.x) > 3.0f) {
            return XShiftKeeps(a, b, fw) ? e : j;
        }
        return e;
    }

    // Lines starting at different x stay together only when the second is aligned with the text
    // after the first line's marker.
    bool XShiftKeeps(CTextLine* a, CTextLine* b, CTextWord* fw) {
        const float ax = a->m_layout.pos.x;
        const std::vector<CTextWord*> aw = Words(a);
        const std::vector<CTextWord*> bw = Words(b);
        if (!aw.empty() && InFont(aw.front(), L"Wingdings")) {
            if (aw.size() < 2) {
                return false;
            }
            float charWidth = 0.0f;
            if (auto r = fw->GetCharRect(0)) {
                charWidth = r->siz.sx;
            } else {
                charWidth = MeasureText(fw, std::wstring(1, FirstChar(fw)), cb);
            }
            return std::fabs(b->m_layout.pos.x - aw[1]->m_layout.pos.x) <= 0.2f * charWidth;
        }
        if (fw->m_wstrText.size() >= 2) {
            auto r = fw->GetCharRect(1);
            return r.has_value() && std::fabs(r->pos.x + r->siz.sx - ax) <= 3.0f;
        }
        if (bw.size() < 2 || fw->m_iTrailingSpaces < 0) {
            return false;
        }
        if (fw->m_iTrailingSpaces == 0) {
            auto r = bw[1]->GetCharRect(0);
            return r.has_value() && std::fabs(r->pos.x + r->siz.sx - ax) >= 2.0f;
        }
        return true;
    }

    float right;
    float bottom;
    CompressedFontList& fonts;
    GetStringWidthFunc cb;
    std::vector<LineCache> cache;
    std::vector<float> h;
};

}  // namespace

void linesToSection(CTextLine* block, float rightBound, float bottomBound, CompressedFontList& fonts,
                    GetStringWidthFunc callback) {
    if (block == nullptr) {
        return;
    }
    std::vector<CTextBase*> elements(block->m_lstChildren.begin(), block->m_lstChildren.end());
    block->m_lstChildren.clear();

    Grouper grouper(std::move(elements), rightBound, bottomBound, fonts, callback);
    const int n = grouper.n;
    if (n == 1) {
        grouper.Measure(0);
    }
    int j = 0;
    while (j < n) {
        const int e = std::clamp(grouper.ParagraphEnd(j), j, n - 1);
        CTextLine* section = NewSection(block);
        CLayout rect = grouper.L[j]->m_layout;
        for (int i = j; i <= e; ++i) {
            section->m_lstChildren.push_back(grouper.L[i]);
            rect = UnionLayout(rect, grouper.L[i]->m_layout);
        }
        section->m_layout = rect;
        if (const auto* first = AsTextLine(grouper.L[j])) {
            section->m_iTextSeq = first->m_iTextSeq;
        }
        block->m_lstChildren.push_back(section);
        j = e + 1;
    }
}

}  // namespace nsAnalysis
