#pragma once
// Which of the fonts words are matched to are fixed-pitch. The capture gives a word the name of an
// installed font; a fixed-pitch PDF font it does not know by name also becomes "Courier New", so the
// matched name alone tells a line of code or of a typewritten listing from prose.

#include <string>

#include "Common/BaseData/BaseData.h"

namespace nsAnalysis {

inline bool IsFixedPitchFont(const std::wstring& name) {
    static const wchar_t* const kFamilies[] = {L"Courier New", L"Andale Mono", L"Menlo", L"Monaco", L"PT Mono"};
    for (const wchar_t* family : kFamilies) {
        if (name == family) return true;
    }
    return false;
}

// True when the line has words and every one of them is set in a fixed-pitch font.
inline bool IsFixedPitchLine(const nsPDFData::CTextLine* line) {
    if (line == nullptr) return false;
    bool any = false;
    for (const nsPDFData::CTextBase* e : line->m_lstWords) {
        const auto* w = nsPDFData::AsTextWord(e);
        if (w == nullptr) continue;
        if (!IsFixedPitchFont(w->m_font.m_wstrName)) return false;
        any = true;
    }
    return any;
}

}  // namespace nsAnalysis
