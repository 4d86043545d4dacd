// Vertical gaps between paragraphs: space before, blank paragraphs, or a shift for an overlap.

#include <algorithm>
#include <cmath>

#include "Analysis/Paragraph/Paragraph.h"
#include "Analysis/Paragraph/ParagraphDetail.h"

namespace nsAnalysis {

using nsPDFData::CLayout;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using namespace paragraph_detail;

namespace {

constexpr float kBlankStep = 10.0f;       // height of each blank paragraph while much gap is left
constexpr float kBlankSplitFrom = 20.0f;  // a gap this large or larger is split off in steps

CTextLine* NewBlank(const CTextLine* like, float spacing, float x, float y, float width) {
    CTextLine* blank = NewSection(like);
    blank->m_bBlank = true;
    blank->m_lineMode = nsPDFData::emLineExact;
    blank->m_fLineSpacing = spacing;
    blank->m_layout = CLayout(x, y, std::max(0.0f, width), spacing);
    blank->m_sectionLayout = blank->m_layout;
    return blank;
}

}  // namespace

float writeBlackSection(CTextLine* section, float gap, TextList& list, TextList::iterator pos, float maxGap) {
    if (!std::isfinite(gap) || !(gap > 0.0f)) {
        return 0.0f;
    }
    // The gap comes from page geometry; bounded, the loop below makes at most ~1440 blanks.
    const float limit = std::isfinite(maxGap) ? std::clamp(maxGap, 0.0f, kMaxPageHeight) : kMaxPageHeight;
    gap = std::min(gap, limit);

    const float x = section != nullptr ? section->m_layout.pos.x : 0.0f;
    const float width = section != nullptr ? section->m_layout.siz.sx : 0.0f;
    float y = (section != nullptr ? section->m_layout.pos.y : 0.0f) - gap;
    while (gap >= kBlankSplitFrom) {
        list.insert(pos, NewBlank(section, kBlankStep, x, y, width));
        y += kBlankStep;
        gap -= kBlankStep;
    }
    const float last = Cut20(gap);
    list.insert(pos, NewBlank(section, last, x, y, width));
    return std::max(0.0f, gap - last);
}

float writeBlackSpaceForSection(float top, CTextLine* section, TextList& list, TextList::iterator pos) {
    if (section == nullptr || section->m_lstChildren.empty()) {
        return 0.0f;
    }
    CTextBase* first = section->m_lstChildren.front();
    const float d = first->m_layout.pos.y - top;
    if (!std::isfinite(d)) {
        return 0.0f;
    }
    if (d > 4.0f || IsTable(first)) {
        if (d > 0.7f) {
            return writeBlackSection(section, d, list, pos);
        }
        return d;
    }
    if (d >= 0.0f) {
        section->m_fSpaceBefore = Cut20(d);
        return std::max(0.0f, d - section->m_fSpaceBefore);
    }
    // Overlapping the paragraph above: both move down, keeping their bottoms (never below height 0).
    SetHeightKeepBottom(section, section->m_layout.pos.y - d);
    SetHeightKeepBottom(first, first->m_layout.pos.y - d);
    return 0.0f;
}

}  // namespace nsAnalysis
