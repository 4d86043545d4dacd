// Paragraph format of a section: indents, line-spacing mode and value reproducing the captured
// line pitch, and the paragraph's right edge and bottom.

#include <algorithm>
#include <cmath>
#include <vector>

#include "Analysis/Paragraph/Paragraph.h"
#include "Analysis/Paragraph/ParagraphDetail.h"

namespace nsAnalysis {

using nsPDFData::CLayout;
using nsPDFData::CLogicTable;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;
using namespace paragraph_detail;

namespace {

// A spacing of 12 stands for one times the measured line height, here and in SetMultiple, where a
// ratio of 1.5 gives 18. SeveralLines divides by 12 again to get back to the ratio.
void SetSingle(CTextLine* section) {
    section->m_lineMode = nsPDFData::emLineSingle;
    section->m_fLineSpacing = 12.0f;
}

void SetMultiple(CTextLine* section, float ratio) {
    section->m_lineMode = nsPDFData::emLineMultiple;
    section->m_fLineSpacing = 12.0f * ratio;
}

// Cuts the element's width so that it ends at `right` at the latest.
void CutToRight(CTextBase* e, float right) {
    if (Right(e) > right) {
        // An element that starts beyond the limit ends up with width 0 and not a negative one.
        e->m_layout.siz.sx = std::max(0.0f, right - e->m_layout.pos.x);
    }
}

void FinishSingle(CTextLine* section, CTextBase* c, float left, float right, float& rightEdge) {
    section->m_fLeftIndent = c->m_layout.pos.x - left;
    // The column's right bound is reported, not the end of the text, so a single line or a table
    // makes its block as wide as the column.
    rightEdge = right;
    CutToRight(c, right);
    section->m_fRightIndent = 0.0f;
    section->m_fFirstLineIndent = 0.0f;
}

// Fits one line between top and bottom, picks the spacing that reproduces its box, and returns the
// y it ends up at. The height is settled first, then the blank space above, then the indents.
float OneLine(CTextLine* section, CTextLine* c, TextList& list, TextList::iterator pos, float left, float top,
              float right, float bottom, float& rightEdge, float& bottomOut, float pageHeight, GetStringWidthFunc cb,
              bool bPpt, bool bPages) {
    const float lh = getLineHeight(c, cb);
    c->m_fLineHeight = lh;
    CLayout& r = c->m_layout;
    // The line is kept one unit above the page end, and bottom is lowered with it so that the room
    // computed below agrees. Table cells pass a pageHeight of -1, which turns this off.
    if (pageHeight > 0.0f && Bottom(c) > pageHeight - 1.0f) {
        r.siz.sy = std::max(0.0f, pageHeight - 1.0f - r.pos.y);
        bottom = pageHeight - 1.0f;
    }
    if (Bottom(c) > bottom) {
        r.siz.sy = std::max(0.0f, bottom - r.pos.y);
    }

    // Written as a negation so that a NaN height takes this branch too.
    if (!(lh > 0.0f)) {
        // No measurable height gives no ratio: the line keeps its box at single spacing.
        SetSingle(section);
        bottomOut = Bottom(c);
    } else if (std::fabs(r.siz.sy - lh) < 0.1f) {
        SetSingle(section);
        bottomOut = r.pos.y + lh;
    } else {
        // The height aimed for is 1.3 times the font size, held between 0.7 and 1 times the line
        // height. With a line height of 12, a font of 6 gives 8.4 and a font of 10 gives 12.
        const float t = std::min(std::max(1.3f * MaxFontSize(c), 0.7f * lh), lh);
        if (InFont(FirstWord(c), L"Symbol")) {
            section->m_lineMode = nsPDFData::emLineExact;
            section->m_fLineSpacing = Cut20(r.siz.sy);
            bottomOut = r.pos.y + section->m_fLineSpacing;
        } else {
            const float d = t - r.siz.sy;
            float ratio = 0.0f;
            // The box is already taller than the target, so its own height sets the ratio and the
            // line stays where it is.
            if (d < 0.0f) {
                ratio = Cut240(r.siz.sy / lh);
            } else {
                const bool flat = bPpt || bPages;
                const float a = flat ? 2.0f : 4.0f;
                const float b = flat ? 2.0f : 12.0f;
                // The shortfall d is spread around the line if both sides have room. With d at 4,
                // the flat case moves up by 2 and needs more than 2 below; otherwise it moves up
                // by 1 and needs more than a third below.
                if (r.pos.y - top > d / a && bottom - Bottom(c) > d / b) {
                    r.pos.y -= d / a;
                    ratio = Cut240(t / lh);
                } else if (t < bottom - top) {
                    // The line has too little room on one side, but the target fits the whole
                    // space: it grows upward from its bottom and stops at top.
                    r.pos.y = std::max(Bottom(c) - t, top);
                    ratio = Cut240(t / lh);
                } else {
                    // Even the whole space is too small, so the line takes all of it.
                    r.pos.y = top;
                    ratio = Cut240((bottom - top) / lh);
                }
            }
            // The height is rebuilt from the ratio after Cut240, so that box and stored spacing
            // agree.
            r.siz.sy = std::max(0.0f, lh * ratio);
            SetMultiple(section, ratio);
            bottomOut = r.pos.y + r.siz.sy;
        }
    }
    // The first entry of the list has nothing above it here; FormatFlow and FormatCell deal with
    // the space over it themselves.
    if (pos != list.begin()) {
        writeBlackSpaceForSection(top, section, list, pos);
    }
    // Copied before FinishSingle cuts the line, so the section keeps the uncut width.
    section->m_sectionLayout = c->m_layout;
    FinishSingle(section, c, left, right, rightEdge);
    return c->m_layout.pos.y;
}

float OneTable(CTextLine* section, CLogicTable* t, TextList& list, TextList::iterator pos, float left, float top,
               float right, float& rightEdge, float& bottomOut, CompressedFontList& fonts, bool bWord,
               GetStringWidthFunc cb, bool bPpt, bool bPages) {
    if (pos != list.begin()) {
        // The table's top absorbs what was not turned into blank paragraphs.
        const float g = writeBlackSpaceForSection(top, section, list, pos);
        const float bottom = Bottom(t);
        // The top moves up by g and the bottom stays: y 100 and height 50 with g 3 become y 97 and
        // height 53.
        t->m_layout.pos.y -= g;
        t->m_layout.siz.sy = std::max(0.0f, bottom - t->m_layout.pos.y);
    }
    section->m_lineMode = nsPDFData::emLineExact;
    // The table counts as one line of exact height, so this must follow the change of its top.
    section->m_fLineSpacing = t->m_layout.siz.sy;
    bottomOut = calculateTableFormat(t, fonts, bWord, cb, bPpt, bPages);
    FinishSingle(section, t, left, right, rightEdge);
    return t->m_layout.pos.y;
}

// The part of `gap` that belongs to a line of height `mine` beside one of height `other`; 0 when
// both are flat.
float ShareOf(float mine, float other, float gap) {
    const float sum = mine + other;
    if (!(sum > 0.0f)) {
        return 0.0f;
    }
    return mine / sum * gap;
}

// Finds one spacing for all lines by stretching the first line up and the last one down until the
// span matches a usable ratio. It reads lines[1] and lines[n - 2], so the caller must pass at
// least two lines.
float SeveralLines(CTextLine* section, std::vector<CTextLine*>& lines, TextList& list, TextList::iterator pos,
                   float left, float top, float right, float bottom, float& rightEdge, float& bottomOut,
                   float pageHeight, GetStringWidthFunc cb, bool bPpt, bool bPages) {
    const size_t n = lines.size();
    std::vector<float> lh(n, 0.0f);
    float heightSum = 0.0f;
    float Q = 0.0f;
    float leftEdge = right;
    bool measurable = true;
    for (size_t i = 0; i < n; ++i) {
        lh[i] = getLineHeight(lines[i], cb);
        lines[i]->m_fLineHeight = lh[i];
        if (!(lh[i] > 0.0f)) {
            // One line without a height is enough to give up the ratio for the whole section.
            measurable = false;
        } else {
            heightSum += lh[i];
            Q = std::max(Q, std::max(1.15f * MaxFontSize(lines[i]) / lh[i], 0.7f));
        }
        leftEdge = std::min(leftEdge, lines[i]->m_layout.pos.x);
    }
    if (pageHeight > 0.0f && pageHeight - 1.0f < bottom) {
        bottom = pageHeight - 1.0f;
    }
    CTextLine* first = lines.front();
    CTextLine* last = lines.back();
    const float span = Bottom(last) - first->m_layout.pos.y;

    float spacing = 12.0f;
    if (!measurable || !(heightSum > 0.0f)) {
        // Unmeasurable line heights give no ratio: single spacing, lines where they are.
        SetSingle(section);
        bottomOut = Bottom(last);
    } else {
        float up = 0.0f;
        float down = 0.0f;
        // The lines are already far enough apart. The outer two only receive their share of the
        // gap to their neighbour, as the inner lines have space on both sides. B holds both
        // shares, and what is not used above goes below.
        if (Q <= span / heightSum) {
            const CTextLine* second = lines[1];
            const CTextLine* beforeLast = lines[n - 2];
            const float A = ShareOf(first->m_layout.siz.sy, second->m_layout.siz.sy,
                                    second->m_layout.pos.y - Bottom(first));
            const float B = ShareOf(last->m_layout.siz.sy, beforeLast->m_layout.siz.sy,
                                    last->m_layout.pos.y - Bottom(beforeLast)) +
                            A;
            float e = 0.0f;
            if (bPages) {
                e = B;
            } else {
                e = lh[0] <= first->m_layout.siz.sy ? 0.0f : A;
                if (!bPpt) {
                    e = std::min(e, 0.25f * (lh[0] - first->m_layout.siz.sy));
                }
            }
            // The limit is the room above. When the first line lies above top, up becomes negative
            // and the line is brought down to top.
            up = std::min(e, first->m_layout.pos.y - top);
            down = std::min(B - up, bottom - Bottom(last));
        } else {
            // The lines are too tight and need more height. With a heightSum of 48, Q at 0.9 and a
            // span of 40, 3.2 is wanted: 1.6 at each end, or 1 above and 2.2 below if only 1 is
            // free above.
            const float need = Q * heightSum - span;
            if (need / 2.0f <= first->m_layout.pos.y - top) {
                up = need / 2.0f;
                down = need / 2.0f;
            } else {
                up = first->m_layout.pos.y - top;
                down = need - up;
            }
            down = std::min(down, bottom - Bottom(last));
        }
        first->m_layout.pos.y -= up;
        first->m_layout.siz.sy = std::max(0.0f, first->m_layout.siz.sy + up);
        last->m_layout.siz.sy = std::max(0.0f, last->m_layout.siz.sy + down);

        const float span2 = Bottom(last) - first->m_layout.pos.y;
        const float extra = span2 - heightSum;
        // A surplus below 0.1 per line counts as rounding: four lines of 12 spanning 48.3 stay
        // single, while a span of 60 gives 1.25 before Cut240.
        if (extra > 0.0f && extra < 0.1f * static_cast<float>(n)) {
            SetSingle(section);
            bottomOut = first->m_layout.pos.y + heightSum;
        } else {
            const float ratio = Cut240(span2 / heightSum);
            SetMultiple(section, ratio);
            spacing = section->m_fLineSpacing;
            float sum = 0.0f;
            for (float v : lh) sum += v * ratio;
            bottomOut = first->m_layout.pos.y + sum;
        }
    }

    if (pos != list.begin()) {
        writeBlackSpaceForSection(top, section, list, pos);
    }
    section->m_fLeftIndent = leftEdge - left;

    rightEdge = 0.0f;
    float runningY = first->m_layout.pos.y;
    for (size_t i = 0; i < n; ++i) {
        CTextLine* line = lines[i];
        if (bPages && measurable) {
            // The lines are stacked anew from the first one's top at the height their spacing
            // produces, and the words follow so that they stay inside their line. With single
            // spacing this is the plain line height.
            const float height = lh[i] * spacing / 12.0f;
            line->m_layout.pos.y = runningY;
            line->m_layout.siz.sy = height;
            for (CTextWord* w : Words(line)) {
                w->m_layout.pos.y = runningY;
                w->m_layout.siz.sy = height;
            }
            runningY += height;
        }
        float space = 0.0f;
        if (i + 1 < n) {
            CTextWord* lw = LastWord(line);
            const wchar_t lastChar = LastChar(lw);
            const wchar_t nextChar = FirstChar(FirstWord(lines[i + 1]));
            // A wrapped line outside CJK text ends at a word break, so the width of the space is
            // added to its right end. The last line gets none, nor does a line without a character
            // on either side of the break.
            if (lastChar != 0 && lastChar < kCjkStart && nextChar != 0 && nextChar < kCjkStart) {
                space = MeasuredSpaceWidth(lw, cb);
            }
        }
        const float r = std::min(right, Right(line) + space);
        rightEdge = std::max(rightEdge, r);
        line->m_layout.siz.sx = r - line->m_layout.pos.x;
    }

    section->m_fFirstLineIndent = lines[0]->m_layout.pos.x - lines[1]->m_layout.pos.x;
    // A negative value is a hanging indent, and the left indent must then describe the later
    // lines. With left at 50 and lines at x 60 and 80, the first line indent is -20 and the left
    // indent goes from 10 to 30.
    if (section->m_fFirstLineIndent < 0.0f) {
        section->m_fLeftIndent += -section->m_fFirstLineIndent;
    }
    section->m_fRightIndent = right - rightEdge;
    section->m_sectionLayout =
        CLayout(leftEdge, first->m_layout.pos.y, rightEdge - leftEdge, Bottom(last) - first->m_layout.pos.y);
    return first->m_layout.pos.y;
}

}  // namespace

// Picks the treatment by content: a table in front, one line, or several. It returns the y of the
// first content, rightEdge gives the right end the caller uses for the block, and bottomOut is the
// top for the next section.
float calculateSectionFormat(CTextLine* section, TextList& list, TextList::iterator pos, float left, float top,
                             float right, float bottom, float& rightEdge, float& bottomOut, bool /*unused*/,
                             float pageHeight, CompressedFontList& fonts, bool bWord, GetStringWidthFunc callback,
                             bool bPpt, bool bPages) {
    rightEdge = 0.0f;
    bottomOut = 0.0f;
    if (section == nullptr || section->m_lstChildren.empty()) {
        // An empty section takes no height and reports the full column width.
        rightEdge = right;
        bottomOut = top;
        return section != nullptr ? section->m_layout.pos.y : top;
    }
    CTextBase* front = section->m_lstChildren.front();
    if (IsTable(front)) {
        return OneTable(section, static_cast<CLogicTable*>(front), list, pos, left, top, right, rightEdge, bottomOut,
                        fonts, bWord, callback, bPpt, bPages);
    }
    std::vector<CTextLine*> lines;
    for (CTextBase* child : section->m_lstChildren) {
        // Only the front child may be a table; tables further down are left out here.
        if (auto* line = AsTextLine(child); line != nullptr && !IsTable(line)) {
            lines.push_back(line);
        }
    }
    if (lines.empty()) {
        rightEdge = right;
        bottomOut = top;
        return front->m_layout.pos.y;
    }
    // SeveralLines relies on this test, because it reads a second line.
    if (lines.size() == 1) {
        return OneLine(section, lines.front(), list, pos, left, top, right, bottom, rightEdge, bottomOut, pageHeight,
                       callback, bPpt, bPages);
    }
    return SeveralLines(section, lines, list, pos, left, top, right, bottom, rightEdge, bottomOut, pageHeight,
                        callback, bPpt, bPages);
}

}  // namespace nsAnalysis
