#pragma once
// Small readers shared by the paragraph files. Internal to Analysis/Paragraph.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Analysis/Compress.h"

#include "Analysis/Measure.h"
#include "Analysis/TextTree.h"
#include "Common/BaseData/BaseData.h"

namespace nsAnalysis::paragraph_detail {

using nsPDFData::CLayout;
using nsPDFData::CLogicTable;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextLineCopy;
using nsPDFData::CTextWord;

inline constexpr wchar_t kCjkStart = 0x2E80;
// Quantising works in whole steps; a float meant as 3.0 pt may arrive as 2.9999998 and must not lose
// a step, so values within this fraction of a step below a whole step count as whole.
inline constexpr double kStepTolerance = 1e-3;

inline float Bottom(const CTextBase* e) { return e->m_layout.pos.y + e->m_layout.siz.sy; }
inline float Right(const CTextBase* e) { return e->m_layout.pos.x + e->m_layout.siz.sx; }

using text_tree::IsTable;

inline CTextWord* FirstWord(const CTextLine* line) {
    if (line == nullptr) return nullptr;
    for (CTextBase* e : line->m_lstWords) {
        if (auto* w = AsTextWord(e)) return w;
    }
    return nullptr;
}

inline CTextWord* LastWord(const CTextLine* line) {
    if (line == nullptr) return nullptr;
    for (auto it = line->m_lstWords.rbegin(); it != line->m_lstWords.rend(); ++it) {
        if (auto* w = AsTextWord(*it)) return w;
    }
    return nullptr;
}

inline std::vector<CTextWord*> Words(const CTextLine* line) {
    std::vector<CTextWord*> out;
    if (line == nullptr) return out;
    for (CTextBase* e : line->m_lstWords) {
        if (auto* w = AsTextWord(e)) out.push_back(w);
    }
    return out;
}

// First / last character of a word, or 0 when there is no word or it has no text.
inline wchar_t FirstChar(const CTextWord* w) { return (w != nullptr && !w->m_wstrText.empty()) ? w->m_wstrText.front() : 0; }
inline wchar_t LastChar(const CTextWord* w) { return (w != nullptr && !w->m_wstrText.empty()) ? w->m_wstrText.back() : 0; }

// True when the word ends a sentence or a clause that may end a paragraph: a full stop, colon,
// semicolon, exclamation or question mark (or their full-width forms), closing quotes and brackets
// after it not counting. A missing or empty word counts as an end: nothing is known to run on.
inline bool EndsSentence(const CTextWord* w) {
    if (w == nullptr || w->m_wstrText.empty()) return true;
    const std::wstring& t = w->m_wstrText;
    size_t at = t.size();
    while (at > 0 && (t[at - 1] == L')' || t[at - 1] == L']' || t[at - 1] == L'"' || t[at - 1] == L'\'' ||
                      t[at - 1] == 0x2019 || t[at - 1] == 0x201D)) {
        --at;
    }
    if (at == 0) return true;
    const wchar_t c = t[at - 1];
    return c == L'.' || c == L':' || c == L';' || c == L'!' || c == L'?' || c == 0x3002 || c == 0xFF0E ||
           c == 0xFF1A || c == 0xFF1B || c == 0xFF01 || c == 0xFF1F;
}

inline bool InFont(const CTextWord* w, const wchar_t* name) { return w != nullptr && w->m_font.m_wstrName == name; }

// The line's first character, for a line; 0 for anything else.
inline wchar_t LineFirstChar(const CTextBase* e) {
    const auto* line = AsTextLine(e);
    return (line != nullptr && !IsTable(line)) ? FirstChar(FirstWord(line)) : 0;
}

// Cuts a value down to a whole number of 1/steps, tolerating representation error.
inline double CutDown(double v, double steps) {
    if (!std::isfinite(v)) return 0.0;
    v = std::clamp(v, -1.0e7, 1.0e7);
    return std::floor(v * steps + kStepTolerance) / steps;
}
inline float Cut20(double v) { return static_cast<float>(CutDown(v, 20.0)); }
inline float Cut240(double v) { return static_cast<float>(CutDown(v, 240.0)); }

// Width of `text` in the word's font, size, bold and italic; 0 when it cannot be measured.
inline float MeasureText(const CTextWord* w, const std::wstring& text, GetStringWidthFunc cb) {
    float width = 0.0f;
    float height = 0.0f;
    if (cb == nullptr || w == nullptr || text.empty() ||
        !cb(text, w->m_font.m_wstrName, w->m_font.m_fSize, w->m_font.m_bBold, w->m_font.m_bItalic, width, height) ||
        !std::isfinite(width)) {
        return 0.0f;
    }
    return width;
}

// Raises the line's largest font size to its words' sizes and returns it.
inline float MaxFontSize(CTextLine* line) {
    for (CTextWord* w : Words(line)) line->m_fMaxFontSize = std::max(line->m_fMaxFontSize, w->m_font.m_fSize);
    return line->m_fMaxFontSize;
}

inline void SetHeightKeepBottom(CTextBase* e, float newY) {
    const float bottom = Bottom(e);
    e->m_layout.pos.y = newY;
    e->m_layout.siz.sy = std::max(0.0f, bottom - newY);
}

// A new section; a line copy carrying the owns-words flag when `like` is a line copy.
inline CTextLine* NewSection(const CTextLine* like) {
    if (const auto* copy = dynamic_cast<const CTextLineCopy*>(like)) {
        const CTextLine proto(CTextBase::emSection);
        auto* section = new CTextLineCopy(&proto);
        section->m_bOwnsWords = copy->m_bOwnsWords;
        return section;
    }
    return new CTextLine(CTextBase::emSection);
}

inline CLayout UnionLayout(const CLayout& a, const CLayout& b) {
    const float x = std::min(a.pos.x, b.pos.x);
    const float y = std::min(a.pos.y, b.pos.y);
    const float r = std::max(a.pos.x + a.siz.sx, b.pos.x + b.siz.sx);
    const float bt = std::max(a.pos.y + a.siz.sy, b.pos.y + b.siz.sy);
    return CLayout(x, y, r - x, bt - y);
}

// Edge correction of a paragraph line's compression: it is stretched a little when it ends well
// short of the paragraph's right end and tightened when it reaches it.
inline float EdgeCorrection(float lineRight, float textRightEnd) {
    if (lineRight < textRightEnd - 3.0f) return 0.3f;
    if (lineRight > textRightEnd - 0.4f) return -0.3f;
    return 0.0f;
}

// preCalculateLineCompress that also tells whether the line could be measured at all (a line that
// cannot is never said to need compression and never decides a line fit).
float PreMeasureLine(CTextLine* line, bool& bTab, float tabOrigin, CompressedFontList& fonts, GetStringWidthFunc callback,
                     bool& measurable);

// Compresses every line of a section: tab stops measured from `originX`, the edge correction of
// each line lowered by `edgeShift`.
void CompressSectionLines(CTextLine* section, float originX, float edgeShift, const CompressedFontList& fonts,
                          GetStringWidthFunc cb, bool bWord);

}  // namespace nsAnalysis::paragraph_detail
