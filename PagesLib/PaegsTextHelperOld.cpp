/*
 * Joins the Pages element builders with the measured word gaps, handing the same measuring
 * callback to both bases.
 */
#include "PagesLib/PaegsTextHelperOld.h"


namespace {

constexpr nsIWork::CWordGapRules kWordGaps{nsIWork::kWrittenFontNames, nsIWork::kFontsWithoutFaces,
                                           nsIWork::kSymbolFonts, nsIWork::ENoGap::Nothing};

}  // namespace

CPaegsTextHelperOld::CPaegsTextHelperOld(GetStringWidthFunc measure)
    : CPaegsTextHelper(measure), nsIWork::CWordGapText(measure, kWordGaps)
{
}

std::wstring CPaegsTextHelperOld::WrittenFontName(const std::wstring& name)
{
    // Reads the same rename table that the word-gap base was given, so both work from one list of
    // font names.
    return nsIWork::RenamedFont(name, kWordGaps.renames);
}

std::wstring CPaegsTextHelperOld::GetDrawablesElements(const std::wstring& content) const
{
    if (content.empty()) return std::wstring();
    return GetNodeWithContentWStr(L"sl:drawables", content);
}
