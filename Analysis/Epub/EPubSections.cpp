// Paragraphs of reflowable output. A reader reflows each paragraph as one run of text, so the only
// question is where a paragraph ends: lines belong together when each is full (the next line's
// first word would not have fitted after it), sizes and links continue, the left edge stays, and
// the line pitch stays even. Table-of-contents lines with dotted leaders stand alone.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <vector>

#include "Analysis/Epub/EPub.h"
#include "Analysis/Epub/EPubDetail.h"
#include "Analysis/Geometry.h"

namespace nsAnalysis {

using namespace epub_detail;
using nsPDFData::CTextPage;

namespace {

// First code point of the CJK blocks; characters from here on are set without spaces.
constexpr wchar_t kCjkStart = 0x2E80;

// Fewer than two words, the first (if any) shorter than 4 characters: a page number, a heading
// letter, a bullet. Such a line never opens or extends a paragraph.
bool IsShortSingleWord(const CTextLine* x) {
    if (x->m_lstWords.size() >= 2) {
        return false;
    }
    const CTextWord* first = FirstWord(x);
    return first == nullptr || first->m_wstrText.size() < 4;
}

// Distance from the word before x's last word to the last word; 0 for fewer than two words.
float PreLastGap(const CTextLine* x) {
    if (x->m_lstWords.size() < 2) {
        return 0.0f;
    }
    auto last = std::prev(x->m_lstWords.end());
    auto before = std::prev(last);
    return (*last)->m_layout.pos.x - RightOf((*before)->m_layout);
}

float FirstWordWidth(const CTextLine* y) {
    const CTextWord* first = FirstWord(y);
    return first != nullptr ? first->m_layout.siz.sx : 0.0f;
}

// x was broken because y's first word did not fit after it, within a group whose widest right edge is r.
bool IsFullBefore(const CTextLine* x, const CTextLine* y, float r) {
    return RightOf(x->m_layout) + PreLastGap(x) + FirstWordWidth(y) >= r;
}

bool SizesMatch(const CTextLine* x, const CTextLine* y) {
    const CTextWord* a = LastWord(x);
    const CTextWord* b = FirstWord(y);
    return a != nullptr && b != nullptr && std::fabs(a->m_font.m_fSize - b->m_font.m_fSize) <= 0.6f;
}

bool LinksMatch(const CTextLine* x, const CTextLine* y) {
    const CTextWord* a = LastWord(x);
    const CTextWord* b = FirstWord(y);
    if (a == nullptr || b == nullptr) {
        return false;
    }
    if (a->m_link.m_iKind == 3) {
        return a->m_link.m_nBookmarkId == b->m_link.m_nBookmarkId;
    }
    return a->m_link.m_wstrAddress == b->m_link.m_wstrAddress;
}

bool LinkKindsEqual(const CTextLine* x, const CTextLine* y) {
    const CTextWord* a = LastWord(x);
    const CTextWord* b = FirstWord(y);
    return a != nullptr && b != nullptr && a->m_link.m_iKind == b->m_link.m_iKind;
}

float LargestRight(const CTextLine* a, const CTextLine* b, const CTextLine* c) {
    return std::max({RightOf(a->m_layout), RightOf(b->m_layout), RightOf(c->m_layout)});
}

// The third line's second word starts left of the second line: it is not set in the same column.
bool SecondWordLeftOf(const CTextLine* l3, float x) {
    if (l3->m_lstWords.size() < 2) {
        return false;
    }
    return (*std::next(l3->m_lstWords.begin()))->m_layout.pos.x < x;
}

// Width of the word's first character: its own rectangle, or the word's width shared evenly.
float FirstCharWidth(const CTextWord* word) {
    if (const auto rect = word->GetCharRect(0)) {
        return rect->siz.sx;
    }
    return word->m_layout.siz.sx / static_cast<float>(word->m_wstrText.size());
}

// A one-word third line may start elsewhere than the second only when it is CJK text indented by
// at most two and a half characters.
bool SingleWordIndentFits(const CTextLine* l2, const CTextLine* l3) {
    const float shift = l3->m_layout.pos.x - l2->m_layout.pos.x;
    if (!(std::fabs(shift) > 4.0f)) {
        return true;
    }
    const CTextWord* word = FirstWord(l3);
    if (word == nullptr || word->m_wstrText.empty() || word->m_wstrText.front() < kCjkStart) {
        return false;
    }
    return !(shift > 2.5f * FirstCharWidth(word));
}

// The gaps above and below the second line must be alike. A zero gap (touching lines) is decided
// without dividing: two zero gaps are equal; one zero gap beside a real one is a ratio beyond any
// bound. A failure with the second gap the much smaller one clears bTwoLine.
bool PitchFits(const CTextLine* l1, const CTextLine* l2, const CTextLine* l3, bool& bTwoLine) {
    const float g1 = std::fabs(l2->m_layout.pos.y - BottomOf(l1->m_layout));
    const float g2 = std::fabs(l3->m_layout.pos.y - BottomOf(l2->m_layout));
    if (!std::isfinite(g1) || !std::isfinite(g2)) {
        return false;
    }
    if (g1 <= g2) {
        if (g1 == 0.0f) {
            return g2 == 0.0f;
        }
        return !(g2 / g1 > 4.0f) && !(g1 > 6.0f && g1 < 0.6f * g2);
    }
    const bool fails = (g2 < 0.6f * g1 && g2 > 6.0f) || g2 == 0.0f || g1 / g2 > 4.0f;
    if (fails) {
        bTwoLine = false;
    }
    return !fails;
}

bool IsLeader(wchar_t c) { return c == L'-' || c == L'.' || c == L'_' || c == 0x00B7; }

// The child at index k as a plain line, or null when there is none or it is something else.
const CTextLine* LineAt(const std::vector<CTextBase*>& lines, size_t k) {
    if (k >= lines.size() || !IsPlainLine(lines[k])) {
        return nullptr;
    }
    return AsNode(lines[k]);
}

void AppendSection(CTextLine* block, const std::vector<CTextBase*>& lines, size_t from, size_t to) {
    auto* section = new CTextLine(CTextBase::emSection);
    section->m_lstChildren.assign(lines.begin() + static_cast<std::ptrdiff_t>(from),
                                  lines.begin() + static_cast<std::ptrdiff_t>(to));
    CombineSubRect(section);
    block->m_lstChildren.push_back(section);
}

void BlockToSections(CTextLine* block) {
    const float rightBound = RightOf(block->m_layout);
    std::vector<CTextBase*> lines(block->m_lstChildren.begin(), block->m_lstChildren.end());
    block->m_lstChildren.clear();
    const size_t n = lines.size();
    size_t i = 0;
    while (i < n) {
        const CTextLine* l1 = LineAt(lines, i);
        if (l1 == nullptr) {
            // Not a line (a table): a paragraph of its own; a section stays as it is.
            if (lines[i]->m_type == CTextBase::emSection) {
                block->m_lstChildren.push_back(lines[i]);
            } else {
                AppendSection(block, lines, i, i + 1);
            }
            ++i;
            continue;
        }
        const CTextLine* l2 = LineAt(lines, i + 1);
        bool bTwoLine = true;
        if (FitThreeLineRule(l1, l2, LineAt(lines, i + 2), bTwoLine)) {
            size_t j = i + 3;
            while (j < n) {
                const CTextLine* l3 = LineAt(lines, j);
                if (l3 == nullptr || !IsLineContinue(LineAt(lines, j - 2), LineAt(lines, j - 1), l3)) {
                    break;
                }
                ++j;
            }
            AppendSection(block, lines, i, j);
            i = j;
        } else if (l2 != nullptr && bTwoLine && FitTwoLineRule(l1, l2, 0.0f, rightBound)) {
            AppendSection(block, lines, i, i + 2);
            i += 2;
        } else {
            AppendSection(block, lines, i, i + 1);
            i += 1;
        }
    }
}

}  // namespace

bool IsLineFitCatalog(const CTextLine* line) {
    if (line == nullptr) {
        return false;
    }
    int count = 0;
    wchar_t leader = L'.';
    for (const CTextBase* base : line->m_lstWords) {
        const auto* word = AsTextWord(base);
        if (word == nullptr) {
            continue;
        }
        for (wchar_t c : word->m_wstrText) {
            if (!IsLeader(c)) {
                count = 0;
            } else if (c == leader) {
                if (++count > 6) {
                    return true;
                }
            } else {
                leader = c;
                count = 0;
            }
        }
    }
    return false;
}

bool FitThreeLineRule(const CTextLine* l1, const CTextLine* l2, const CTextLine* l3, bool& bTwoLine) {
    bTwoLine = true;
    if (l1 == nullptr || l2 == nullptr || l3 == nullptr) {
        return false;
    }
    if (IsShortSingleWord(l1) || IsShortSingleWord(l2)) {
        return false;
    }
    const float r = LargestRight(l1, l2, l3);
    if (!IsFullBefore(l1, l2, r) || !SizesMatch(l1, l2) || !LinkKindsEqual(l1, l2) || !LinksMatch(l1, l2)) {
        return false;
    }
    if (!IsFullBefore(l2, l3, r) || !SizesMatch(l2, l3)) {
        return false;
    }
    if (SecondWordLeftOf(l3, l2->m_layout.pos.x)) {
        return false;
    }
    if (l3->m_lstWords.size() == 1 && !SingleWordIndentFits(l2, l3)) {
        return false;
    }
    if (!LinksMatch(l2, l3)) {
        return false;
    }
    if (!PitchFits(l1, l2, l3, bTwoLine)) {
        return false;
    }
    return !IsLineFitCatalog(l1) && !IsLineFitCatalog(l2) && !IsLineFitCatalog(l3);
}

bool IsLineContinue(const CTextLine* l1, const CTextLine* l2, const CTextLine* l3) {
    if (l1 == nullptr || l2 == nullptr || l3 == nullptr || IsShortSingleWord(l1)) {
        return false;
    }
    if (!IsFullBefore(l2, l3, LargestRight(l1, l2, l3)) || !SizesMatch(l2, l3) || !LinksMatch(l2, l3)) {
        return false;
    }
    if (SecondWordLeftOf(l3, l2->m_layout.pos.x)) {
        return false;
    }
    bool bUnused = true;
    return PitchFits(l1, l2, l3, bUnused) && !IsLineFitCatalog(l2);
}

bool FitTwoLineRule(const CTextLine* l1, const CTextLine* l2, float /*unused*/, float rightBound) {
    if (l1 == nullptr || l2 == nullptr || IsShortSingleWord(l1)) {
        return false;
    }
    if (RightOf(l2->m_layout) > RightOf(l1->m_layout) + PreLastGap(l1) + FirstWordWidth(l2)) {
        return false;
    }
    if (!SizesMatch(l1, l2) || !LinksMatch(l1, l2)) {
        return false;
    }
    if (rightBound > RightOf(l1->m_layout) + 60.0f) {
        return false;
    }
    return !IsLineFitCatalog(l1) && !IsLineFitCatalog(l2);
}

void linesToSectionForEPub(CTextPage* page) {
    if (page == nullptr) {
        return;
    }
    for (CTextBase* e : page->m_lstTexts) {
        CTextLine* flow = AsNode(e);
        if (!IsFlow(flow)) {
            continue;
        }
        for (CTextBase* b : flow->m_lstChildren) {
            if (CTextLine* block = AsNode(b)) {
                BlockToSections(block);
            }
        }
    }
}

}  // namespace nsAnalysis
