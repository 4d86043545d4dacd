#pragma once
// The white space in front of a word in the iWork writers that measure it: the gap between the
// previous word's end and this word's start, compared with the width of one space, becomes one or
// two spaces or a tab; symbol fonts only ever get spaces. The font lists the rules consult (the
// renamed fonts, the fonts measured without bold or italic, the symbol fonts) and what a gap of
// nothing gets are each writer's own data.

#include <span>
#include <string>
#include <vector>

#include "Common/BaseData/DataTypes.h"

namespace nsPDFData {
class CTextWord;
}

namespace nsIWork {

struct CFontRename {
    const wchar_t* from;
    const wchar_t* to;
};

// What a gap of exactly 0 (words that touch, a line that starts on its box's edge) gets: nothing,
// or one space like any gap narrower than two space widths. A negative gap always gets nothing.
enum class ENoGap { Nothing, OneSpace };

// One writer's word-gap data.
struct CWordGapRules {
    std::span<const CFontRename> renames;           // names written and measured in place of installed ones
    std::span<const wchar_t* const> measuredPlain;  // written names with no bold or italic face of their own
    std::span<const wchar_t* const> symbolFonts;    // installed names whose gaps never become tabs
    ENoGap noGap = ENoGap::Nothing;
};

// The data the writers share: "Times New Roman" and "Arial Unicode MS" are written, and measured,
// by their PostScript names; the fonts that have no bold or italic face of their own (asking for
// one finds no font); the symbol fonts, in front of which a tab would jump to a stop set for text.
inline constexpr CFontRename kWrittenFontNames[] = {
    {L"Times New Roman", L"TimesNewRomanPSMT"},
    {L"Arial Unicode MS", L"ArialUnicodeMS"},
};
inline constexpr const wchar_t* kFontsWithoutFaces[] = {
    L"ChalkboardSE-Regular", L"ChalkboardSE-Light", L"ChalkboardSE-Bold", L"Marion-Bold",     L"Marion-Italic",
    L"Marion-Regular",       L"Noteworthy-Bold",    L"Noteworthy-Light",  L"Tahoma",          L"AppleColorEmoji",
    L"ArialRoundedMTBold",   L"STHeitiSC-Light",    L"AppleSymbols",
};
inline constexpr const wchar_t* kSymbolFonts[] = {L"Webdings", L"Wingdings2", L"Wingdings3", L"Wingdings-Regular"};

// The name a rename list gives the font, or the name itself. Exact, case-sensitive, whole names.
std::wstring RenamedFont(const std::wstring& name, std::span<const CFontRename> renames);
// Whether the name is one of the list's, exactly.
bool IsListedFont(const std::wstring& name, std::span<const wchar_t* const> names);

// The word's text (or one space) measured in its written font, without bold or italic where that
// font has no such faces; where no font answers to the written name, in the installed font the word
// was matched to. The callback's success flag; width and height 0 without a callback.
bool MeasureWord(GetStringWidthFunc measure, const CWordGapRules& rules, const nsPDFData::CTextWord& word,
                 bool oneSpace, float& width, float& height);

// Below two space widths one space (the gap becomes one width), below four two spaces (two widths),
// else "<sf:tab />" with position appended to tabStops (the gap unchanged). A gap that gets nothing
// (see ENoGap; also one that is not a number under ENoGap::Nothing) becomes 0; with no positive
// space width every other gap is a tab.
std::wstring GapAsSpacesOrTab(float position, float& gap, float spaceWidth, std::vector<float>& tabStops,
                              ENoGap noGap);

// Spaces only: one or two as above, a wider gap as many whole space widths as fit plus the spaces
// of the rest (so under ENoGap::OneSpace always one more), never more than 10,000 spaces in all.
// Nothing, and the gap unchanged, for a gap that gets nothing, one that is not finite, or a space
// width of 0 or less. The gap becomes the width the spaces stand for.
std::wstring GapAsSpaces(float& gap, float spaceWidth, ENoGap noGap);

}  // namespace nsIWork
