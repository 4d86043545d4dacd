#include "PagesLib/PaegsTextHelperOld.h"

#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/XmlEscape.h"
#include "Writers/IWork/WordGaps.h"

namespace {

constexpr nsIWork::CFontRename kRenames[] = {
    {L"Times New Roman", L"TimesNewRomanPSMT"},
    {L"Arial Unicode MS", L"ArialUnicodeMS"},
};

// Fonts with no bold or italic face of their own: asking for one finds no font.
constexpr const wchar_t* kMeasuredPlain[] = {
    L"ChalkboardSE-Regular", L"ChalkboardSE-Light", L"ChalkboardSE-Bold", L"Marion-Bold",     L"Marion-Italic",
    L"Marion-Regular",       L"Noteworthy-Bold",    L"Noteworthy-Light",  L"Tahoma",          L"AppleColorEmoji",
    L"ArialRoundedMTBold",   L"STHeitiSC-Light",    L"AppleSymbols",
};

// Symbol fonts: a tab in front of a symbol would jump to a stop set for text.
constexpr const wchar_t* kSymbolFonts[] = {L"Webdings", L"Wingdings2", L"Wingdings3", L"Wingdings-Regular"};

}  // namespace

CPaegsTextHelperOld::CPaegsTextHelperOld(GetStringWidthFunc measure) : CPaegsTextHelper(measure) {}

std::wstring CPaegsTextHelperOld::WrittenFontName(const std::wstring& name)
{
    return nsIWork::RenamedFont(name, kRenames);
}

bool CPaegsTextHelperOld::GetFontWidthFunc(const std::wstring& text, const std::wstring& fontName, float size,
                                           bool bold, bool italic, float& width, float& height) const
{
    if (m_pGetStringWidthFunc == nullptr) {
        width = 0.0f;
        height = 0.0f;
        return false;
    }
    return m_pGetStringWidthFunc(text, fontName, size, bold, italic, width, height);
}

bool CPaegsTextHelperOld::GetWordWidAndHei(const nsPDFData::CTextWord* word, float& width, float& height,
                                           bool oneSpace) const
{
    const std::wstring& installed = word->m_font.m_wstrName;
    const std::wstring name = WrittenFontName(installed);
    const bool plain = nsIWork::IsListedFont(name, kMeasuredPlain);
    const std::wstring text = oneSpace ? std::wstring(L" ") : word->m_wstrText;
    const bool bold = !plain && word->m_font.m_bBold;
    const bool italic = !plain && word->m_font.m_bItalic;
    if (GetFontWidthFunc(text, name, word->m_font.m_fSize, bold, italic, width, height)) return true;
    // The written name is the document's own; where no installed font answers to it, the font the
    // word was matched to measures the same face.
    if (name == installed) return false;
    return GetFontWidthFunc(text, installed, word->m_font.m_fSize, bold, italic, width, height);
}

float CPaegsTextHelperOld::GetOneSpaceWidth(const nsPDFData::CTextWord* word) const
{
    float width = 0.0f, height = 0.0f;
    GetWordWidAndHei(word, width, height, true);
    return width;
}

std::wstring CPaegsTextHelperOld::GetSpaceStr(float position, float& gap, float spaceWidth,
                                              std::vector<float>& tabStops) const
{
    return nsIWork::GapAsSpacesOrTab(position, gap, spaceWidth, tabStops);
}

std::wstring CPaegsTextHelperOld::GetSpaceNoUseTabStr(float& gap, float spaceWidth) const
{
    return nsIWork::GapAsSpaces(gap, spaceWidth);
}

std::wstring CPaegsTextHelperOld::GetTextWordsStr(const nsPDFData::CTextWord* word,
                                                  const nsPDFData::CTextWord* measureWord,
                                                  const std::wstring& charStyle, const std::wstring& spaceStyle,
                                                  float& gap, std::vector<float>& tabStops, bool relative,
                                                  float lineStart) const
{
    const float spaceWidth = GetOneSpaceWidth(measureWord);
    const float position = word->m_layout.pos.x - (relative ? lineStart : 0.0f);
    const std::wstring white = nsIWork::IsListedFont(word->m_font.m_wstrName, kSymbolFonts)
                                   ? GetSpaceNoUseTabStr(gap, spaceWidth)
                                   : GetSpaceStr(position, gap, spaceWidth, tabStops);
    std::wstring text;
    ConvertSpecialChar(word->m_wstrText, text);
    if (spaceStyle.empty()) return GetTextSpanElement(charStyle, white + text);
    // Readers drop character data that is only blanks, so a run holding nothing but spaces would
    // lose them and join the words: spaces stay in front of the word's text, and the space run
    // holds the one gap that is an element, a tab (or nothing).
    const bool tab = white.find(L'<') != std::wstring::npos;
    return GetTextSpanElement(spaceStyle, tab ? white : std::wstring()) +
           GetTextSpanElement(charStyle, tab ? text : white + text);
}

std::wstring CPaegsTextHelperOld::GetDrawablesElements(const std::wstring& content) const
{
    if (content.empty()) return std::wstring();
    return GetNodeWithContentWStr(L"sl:drawables", content);
}
