#pragma once
// The legacy Pages writer's text builder: every element builder of the Pages text builder, plus
// word runs whose leading white space is measured. The gap between the previous word's end (or the
// line start) and a word becomes spaces or a tab by the width of one space in the measuring word's
// font, as the text-measuring callback reports it; each tab records its tab-stop position.

#include <string>
#include <vector>

#include "PagesLib/PaegsTextHelper.h"
#include "Writers/IWork/WordRuns.h"

class CPaegsTextHelperOld : public CPaegsTextHelper, public nsIWork::CWordGapText {
public:
    explicit CPaegsTextHelperOld(GetStringWidthFunc measure);

    // The Pages builder's counted white space and word runs beside the measured ones.
    using CPaegsTextHelper::GetSpaceStr;
    using CPaegsTextHelper::GetTextWordsStr;
    using nsIWork::CWordGapText::GetSpaceStr;
    using nsIWork::CWordGapText::GetTextWordsStr;

    // The name this writer writes and measures for a font: "Times New Roman" -> "TimesNewRomanPSMT",
    // "Arial Unicode MS" -> "ArialUnicodeMS", any other unchanged.
    static std::wstring WrittenFontName(const std::wstring& name);

    // "" for no content, else <sl:drawables> around the page groups.
    std::wstring GetDrawablesElements(const std::wstring& content) const;
};
