#pragma once
// Lines and blocks for the paragraph tests. With pb::FakeMeasure a size-10 word of n characters
// measures 5n wide and 12 high, and one space 2.5 wide, so a line of "aaaa" words laid out 22.5 pt
// apart has a stretch ratio of almost exactly 1.

#include <string>
#include <vector>

#include "Analysis/Paragraph/Paragraph.h"
#include "tests/analysis/page_builder.h"

namespace pt {

using nsPDFData::CLayout;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

struct LineShape {
    float x = 10.0f;
    float y = 0.0f;
    int words = 8;
    std::wstring first = L"aaaa";    // text of the first word
    std::wstring last = L"aaaa";     // text of the last word (when words > 1)
    std::wstring font = L"Arial";    // font of the first word
    float size = 10.0f;
    float height = 12.0f;            // rectangle height
};

// Words 20 pt wide (4 characters at size 10) separated by one space (2.5 pt); the first and last
// words get their own texts and a width of 5 pt per character.
inline CTextLine* MakeLine(const LineShape& s) {
    auto* line = new CTextLine(CTextBase::emLine);
    float x = s.x;
    for (int i = 0; i < s.words; ++i) {
        std::wstring text = L"aaaa";
        if (i == 0) text = s.first;
        else if (i == s.words - 1) text = s.last;
        const float w = 0.5f * s.size * static_cast<float>(text.size());
        CTextWord* word = pb::Word(text, CLayout(x, s.y, w, s.height), i + 1,
                                   pb::Font(i == 0 ? s.font : L"Arial", s.size), true);
        line->m_lstWords.push_back(word);
        x += w + 0.25f * s.size;
    }
    line->m_layout = pb::UnionOf(line->m_lstWords);
    line->m_iTextSeq = 1;
    return line;
}

inline CTextLine* BlockOf(const std::vector<CTextLine*>& children) {
    auto* block = new CTextLine(CTextBase::emBlock);
    for (CTextLine* c : children) block->m_lstChildren.push_back(c);
    if (!children.empty()) block->m_layout = pb::UnionOf(block->m_lstChildren);
    return block;
}

// Number of children in each section of a block, in order.
inline std::vector<int> SectionSizes(const CTextLine* block) {
    std::vector<int> out;
    for (const CTextBase* e : block->m_lstChildren) {
        const auto* s = dynamic_cast<const CTextLine*>(e);
        out.push_back(s != nullptr && s->m_type == CTextBase::emSection ? static_cast<int>(s->m_lstChildren.size()) : -1);
    }
    return out;
}

inline CTextLine* SectionAt(CTextLine* block, size_t i) {
    auto it = block->m_lstChildren.begin();
    std::advance(it, static_cast<long>(i));
    return static_cast<CTextLine*>(*it);
}

// Runs the grouping on a block with the fake callback.
inline std::vector<int> Group(CTextLine* block, float right = 200.0f, float bottom = 1000.0f) {
    nsAnalysis::CompressedFontList fonts;
    nsAnalysis::linesToSection(block, right, bottom, fonts, &pb::FakeMeasure::Measure);
    return SectionSizes(block);
}

}  // namespace pt
