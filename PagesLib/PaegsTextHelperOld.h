#pragma once
// The legacy Pages writer's text builder: every element builder of the Pages text builder, plus
// word runs whose leading white space is measured. The gap between the previous word's end (or the
// line start) and a word becomes spaces or a tab by the width of one space in the measuring word's
// font, as the text-measuring callback reports it; each tab records its tab-stop position.

#include <string>
#include <vector>

#include "PagesLib/PaegsTextHelper.h"

class CPaegsTextHelperOld : public CPaegsTextHelper {
public:
    explicit CPaegsTextHelperOld(GetStringWidthFunc measure);

    using CPaegsTextHelper::GetSpaceStr;
    using CPaegsTextHelper::GetTextWordsStr;

    // The name this writer writes and measures for a font: "Times New Roman" -> "TimesNewRomanPSMT",
    // "Arial Unicode MS" -> "ArialUnicodeMS", any other unchanged.
    static std::wstring WrittenFontName(const std::wstring& name);

    // The callback with exactly these arguments; false without a callback (width and height 0).
    bool GetFontWidthFunc(const std::wstring& text, const std::wstring& fontName, float size, bool bold, bool italic,
                          float& width, float& height) const;
    // The word's text (or one space) in its written font, else in its matched font; fonts without
    // faces of their own are measured without bold or italic.
    bool GetWordWidAndHei(const nsPDFData::CTextWord* word, float& width, float& height, bool oneSpace) const;
    // The width of one space in the word's font; 0 when the measurement fails.
    float GetOneSpaceWidth(const nsPDFData::CTextWord* word) const;

    // The gap as one or two spaces or one tab (the position appended to tabStops).
    std::wstring GetSpaceStr(float position, float& gap, float spaceWidth, std::vector<float>& tabStops) const;
    // The gap as spaces only.
    std::wstring GetSpaceNoUseTabStr(float& gap, float spaceWidth) const;

    // The runs of one word: the white space for gap, measured by one space of measureWord, then the
    // escaped text. With a space style the white space gets a run of its own in front of the word's.
    // The tab stop of a tab is the word's left edge, less lineStart when relative is set.
    std::wstring GetTextWordsStr(const nsPDFData::CTextWord* word, const nsPDFData::CTextWord* measureWord,
                                 const std::wstring& charStyle, const std::wstring& spaceStyle, float& gap,
                                 std::vector<float>& tabStops, bool relative, float lineStart) const;

    // "" for no content, else <sl:drawables> around the page groups.
    std::wstring GetDrawablesElements(const std::wstring& content) const;
};
