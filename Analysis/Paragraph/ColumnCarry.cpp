// Paragraphs that run on from the foot of one column into the head of the next.
//
// The paragraph pass groups lines block by block, and every column is a block, so a sentence that
// a column cuts ("... in 14 CFR" | "11.43 and 11.45 ...") would come out as two paragraphs that no
// edit can reflow across. A column's last paragraph takes the next column's first one in when the
// page shows that it was cut, not ended: its last line reaches the column's right edge (the next
// word would not have fitted after it), it ends with no full stop, colon or other sentence end, and
// the next column opens in the same font and size without a first-line indent. The lines keep their
// columns: the first line of the next column carries the column break inside the paragraph, and the
// next block says that its break has been written.

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "Analysis/FixedPitch.h"
#include "Analysis/Measure.h"
#include "Analysis/Paragraph/Paragraph.h"
#include "Analysis/Paragraph/ParagraphDetail.h"

namespace nsAnalysis {

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextLineCopy;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;
using namespace paragraph_detail;

namespace {

// How far a first line may start right of the column's left edge and still not be indented.
constexpr float kIndentReach = 1.5f;
// Font sizes that differ by less than this are one size.
constexpr float kSizeReach = 0.5f;
// Fewest lines a column must hold, and words its last line, for the column's edge to show a cut.
constexpr int kColumnLines = 3;
constexpr size_t kTailWords = 3;

CTextLine* AsBlock(CTextBase* e) {
    auto* b = AsTextLine(e);
    return (b != nullptr && b->m_type == CTextBase::emBlock) ? b : nullptr;
}

// A paragraph of text lines: a section, not blank, not a table, not a copy made for a cell, every child a
// line with words and none in a fixed-pitch font (a listing's breaks are its content).
bool IsTextParagraph(const CTextBase* e) {
    const auto* s = AsTextLine(e);
    if (s == nullptr || s->m_type != CTextBase::emSection || s->m_bBlank || s->m_lstChildren.empty() ||
        dynamic_cast<const CTextLineCopy*>(s) != nullptr) {
        return false;
    }
    for (const CTextBase* c : s->m_lstChildren) {
        const auto* line = AsTextLine(c);
        if (line == nullptr || IsTable(line) || line->m_type != CTextBase::emLine || FirstWord(line) == nullptr ||
            IsFixedPitchLine(line)) {
            return false;
        }
    }
    return true;
}

// Leftmost and rightmost x of the block's paragraph lines; returns how many lines there are.
int LineExtent(const CTextLine* block, float& left, float& right) {
    int lines = 0;
    left = 1.0e9f;
    right = -1.0e9f;
    for (const CTextBase* s : block->m_lstChildren) {
        const auto* section = AsTextLine(s);
        if (section == nullptr || section->m_bBlank) continue;
        for (const CTextBase* c : section->m_lstChildren) {
            const auto* line = AsTextLine(c);
            if (line == nullptr || IsTable(line) || line->m_lstWords.empty()) continue;
            left = std::min(left, line->m_layout.pos.x);
            right = std::max(right, Right(line));
            ++lines;
        }
    }
    return lines;
}

bool SameFont(const CTextWord* a, const CTextWord* b) {
    return a->m_font.m_wstrName == b->m_font.m_wstrName && std::fabs(a->m_font.m_fSize - b->m_font.m_fSize) < kSizeReach &&
           a->m_font.m_bBold == b->m_font.m_bBold && a->m_font.m_bItalic == b->m_font.m_bItalic;
}

// True when `tail`, the last paragraph of `block`, was cut by the column and runs on as `head`, the first
// child of `next`.
bool RunsOn(CTextLine* block, CTextLine* tail, CTextLine* next, CTextLine* head, GetStringWidthFunc cb) {
    if (!IsTextParagraph(tail) || !IsTextParagraph(head)) return false;
    auto* last = AsTextLine(tail->m_lstChildren.back());
    auto* first = AsTextLine(head->m_lstChildren.front());
    CTextWord* lastWord = LastWord(last);
    CTextWord* firstWord = FirstWord(first);
    if (EndsSentence(lastWord) || !SameFont(lastWord, firstWord) || Words(last).size() < kTailWords) return false;

    // A column of a few lines (a table's column of figures, a label) has no edge that shows a cut.
    float left = 0.0f;
    float right = 0.0f;
    if (LineExtent(block, left, right) < kColumnLines) return false;
    float nextLeft = 0.0f;
    float nextRight = 0.0f;
    LineExtent(next, nextLeft, nextRight);
    // The next column stands to the right of this one, its head above this column's foot.
    if (nextLeft < right - 1.0f || first->m_layout.pos.y >= last->m_layout.pos.y) return false;
    if (first->m_layout.pos.x > nextLeft + kIndentReach) return false;
    // The next line's first word would have fitted after the last one: the column did not cut it.
    const float wordWidth = GetNextWordWidth(first, cb);
    if (!(wordWidth > 0.0f)) return false;
    return Right(lastWord) + MeasuredSpaceWidth(lastWord, cb) + wordWidth > right + 0.5f;
}

// Moves the lines of `head` to the end of `tail`, marks where the column breaks, and deletes the
// emptied section.
void Carry(CTextLine* tail, CTextLine* next, CTextLine* head) {
    auto* first = AsTextLine(head->m_lstChildren.front());
    first->m_bColumnBreakBefore = true;
    // The paragraph's last word had nothing after it; now the next column's words follow it.
    CTextWord* lastWord = LastWord(AsTextLine(tail->m_lstChildren.back()));
    if (lastWord->m_iTrailingSpaces == 0 && LastChar(lastWord) < kCjkStart && FirstChar(FirstWord(first)) < kCjkStart) {
        lastWord->m_iTrailingSpaces = 1;
    }
    tail->m_lstChildren.splice(tail->m_lstChildren.end(), head->m_lstChildren);
    next->m_lstChildren.pop_front();
    next->m_bColumnCarried = true;
    delete head;
}

}  // namespace

void CarryParagraphsAcrossColumns(CTextPage* page, GetStringWidthFunc cb) {
    if (page == nullptr || cb == nullptr) return;
    for (CTextBase* e : page->m_lstTexts) {
        auto* flow = AsTextLine(e);
        if (flow == nullptr || flow->m_type != CTextBase::emFlow || flow->m_lstChildren.size() < 2) continue;
        std::vector<CTextLine*> blocks;
        for (CTextBase* b : flow->m_lstChildren) {
            if (CTextLine* block = AsBlock(b)) blocks.push_back(block);
        }
        // From the last column back, so that a paragraph filling a whole column is carried on first and
        // then taken, with what it carries, into the column before.
        for (size_t i = blocks.size(); i-- > 1;) {
            CTextLine* block = blocks[i - 1];
            CTextLine* next = blocks[i];
            if (block->m_lstChildren.empty() || next->m_lstChildren.empty()) continue;
            auto* tail = AsTextLine(block->m_lstChildren.back());
            auto* head = AsTextLine(next->m_lstChildren.front());
            if (tail != nullptr && head != nullptr && RunsOn(block, tail, next, head, cb)) Carry(tail, next, head);
        }
    }
}

}  // namespace nsAnalysis
