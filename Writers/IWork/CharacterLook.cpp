// A word's character look: its record, the comparison that lets words share a style, and the font
// properties every family writes for it.
#include "Writers/IWork/CharacterLook.h"

#include "Common/BaseData/TextTree.h"
#include "Writers/IWork/StyleProperties.h"

namespace nsIWork {

namespace {

const wchar_t* Flag(bool on) { return on ? L"1" : L"0"; }

}  // namespace

// The font name comes from the argument, everything else from the word. For SameLook to match this
// word later, fontName has to equal the word's m_font.m_wstrName.
nsPDFData::CharacterInfo CharacterInfoOf(const nsPDFData::CTextWord& word, const std::wstring& fontName)
{
    const nsPDFData::CFont& f = word.m_font;
    nsPDFData::CharacterInfo info;
    info.m_wstrPSName = fontName;
    info.m_fSize = f.m_fSize;
    info.m_bBold = f.m_bBold;
    info.m_bItalic = f.m_bItalic;
    info.m_bStrike = f.m_bStrike;
    info.m_bUnderLine = f.m_bUnderLine;
    info.m_underLineColor = f.m_underLineColor;
    info.m_textColor = word.m_textColor;
    info.m_underLineType = f.m_iUnderLineType;
    info.m_strikeType = f.m_iStrikeType;
    info.m_highlightColor = word.m_highlightColor;
    return info;
}

// Every field that CharacterInfoOf fills is compared here, so a field added to one must be added
// to the other, or words that differ in it would share a style. Sizes are compared exactly: 12 and
// 12.01 are different looks.
bool SameLook(const nsPDFData::CharacterInfo& info, const nsPDFData::CTextWord& word)
{
    const nsPDFData::CFont& f = word.m_font;
    return info.m_wstrPSName == f.m_wstrName && info.m_bBold == f.m_bBold && info.m_bItalic == f.m_bItalic &&
           info.m_bUnderLine == f.m_bUnderLine && info.m_bStrike == f.m_bStrike && info.m_fSize == f.m_fSize &&
           info.m_textColor == word.m_textColor && info.m_underLineColor == f.m_underLineColor &&
           info.m_underLineType == f.m_iUnderLineType && info.m_strikeType == f.m_iStrikeType &&
           info.m_highlightColor == word.m_highlightColor;
}

// The font name and size are written as the caller passes them, not as the word holds them, while
// traits and colour come from the word. The pieces are appended in a fixed order.
std::wstring CStyleProperties::FontProperties(const nsPDFData::CTextWord& word, const std::wstring& fontName,
                                              const std::wstring& fontSize, bool writeDecorations, bool strikeOff,
                                              bool underlineOff) const
{
    const nsPDFData::CFont& f = word.m_font;
    std::wstring p = CreateBoldOrItalicOrStrikeOrUnderLineStr(L"sf:bold", Flag(f.m_bBold), L"c");
    p += CreateBoldOrItalicOrStrikeOrUnderLineStr(L"sf:italic", Flag(f.m_bItalic), L"c");
    // Without writeDecorations both elements are left out altogether. With it, strikeOff and
    // underlineOff force a "0" even for a decorated word: an underlined word with underlineOff set
    // gets sf:underline 0, not a missing element.
    if (writeDecorations) {
        p += CreateBoldOrItalicOrStrikeOrUnderLineStr(L"sf:strikethru", Flag(f.m_bStrike && !strikeOff), L"c");
        p += CreateBoldOrItalicOrStrikeOrUnderLineStr(L"sf:underline", Flag(f.m_bUnderLine && !underlineOff), L"c");
    }
    p += CreateStrikeColorStr(std::wstring());
    p += CreateStrikeWidthStr(std::wstring());
    p += CreateUnderLineColorStr(std::wstring());
    p += CreateUnderLineWidthStr(std::wstring());
    p += CreateFontName(fontName);
    p += CreateFontSize(fontSize, L"f");
    // Text colours are on the page model's 0..1 scale already; only their alpha is on 0..255.
    const nsPDFData::CColor& c = word.m_textColor;
    // The components go in as plain floats, without the FormatColorPart step that the highlight
    // colour in TextBackgroundStr takes, because that step is for components on the other scale.
    p += CreateFontColor(kRgbColorType, static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b),
                         static_cast<float>(c.a));
    return p;
}

// Writes the colour unconditionally; whether the word is highlighted at all is for the caller to
// check.
std::wstring CStyleProperties::TextBackgroundStr(const nsPDFData::CColor& h) const
{
    return m_builder.GetNodeWithContentWStr(L"sf:textBackground",
                                            CreateColorStr(kRgbColorType, FormatColorPart(h.r), FormatColorPart(h.g), FormatColorPart(h.b), FormatColorPart(h.a)));
}

}  // namespace nsIWork
