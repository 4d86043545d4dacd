// Cell text: gap spaces between words, rich-text runs, the number test and link targets.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "Common/CommonFunction/XmlEscape.h"
#include "Writers/Ooxml/Relationships.h"
#include "XlsxLib/XlsxTableSheet.h"
#include "XlsxLib/XmlHelper.h"
#include "Writers/Xml/XmlMarkup.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

// Words become rich-text runs here: the distance to the previous word is turned into spaces, these
// go before the text, and the result is wrapped with its font properties. Measuring goes through
// the callback given at construction, with fallbacks that let runs be built without one. The
// object keeps only that callback and two switches, which its methods do not change, so the caller
// must bring the previous word and its right edge along. The number and link tests are static and
// decide how a word or an address may be stored.
CXlsxTextHelper::CXlsxTextHelper(GetStringWidthFunc measure, bool keepCellLineBreaks, bool indentFirstWord)
    : m_pWidthFunc(measure), m_bKeepCellLineBreaks(keepCellLineBreaks), m_bIndentFirstWord(indentFirstWord)
{
}

bool CXlsxTextHelper::GetFontWidthFunc(const std::wstring& text, const std::wstring& fontName, float size, bool bold,
                                       bool italic, float& width, float& height) const
{
    width = height = 0.0f;
    if (m_pWidthFunc == nullptr || !m_pWidthFunc(text, fontName, size, bold, italic, width, height)) {
        // A callback that fails may already have written sizes, so they are cleared again.
        width = height = 0.0f;
        return false;
    }
    // A size that is not finite becomes 0 while the answer stays true, which is why SpaceWidth
    // also tests for a positive width.
    if (!std::isfinite(width)) width = 0.0f;
    if (!std::isfinite(height)) height = 0.0f;
    return true;
}

bool CXlsxTextHelper::GetWordWidAndHei(const CTextWord& word, float& width, float& height, bool spaceOnly) const
{
    return GetFontWidthFunc(spaceOnly ? std::wstring(L" ") : word.m_wstrText, word.m_font.m_wstrName,
                            word.m_font.m_fSize, word.m_font.m_bBold, word.m_font.m_bItalic, width, height);
}

float CXlsxTextHelper::SpaceWidth(const CTextWord& word) const
{
    float width = 0.0f, height = 0.0f;
    if (GetWordWidAndHei(word, width, height, true) && width > 0.0f) return width;
    if (word.m_spaceSize.sx > 0.0f) return word.m_spaceSize.sx;
    // A 12 point font gives 3. Without a positive size the width is 0, a case GetSpaceStr handles.
    return word.m_font.m_fSize > 0.0f ? word.m_font.m_fSize * 0.25f : 0.0f;
}

std::wstring CXlsxTextHelper::GetSpaceStr(float wordLeft, float previousRight, float spaceWidth, float& gap)
{
    gap = wordLeft - previousRight;
    // With a space of 3, a gap of 10 gives three spaces, and gaps of 2 or -1 give one each. A
    // space width of 0 with a gap of 5 divides to infinity and gives none.
    if (gap >= spaceWidth) {
        const float count = std::floor(gap / spaceWidth);
        // A huge gap from a stray coordinate must not become millions of spaces.
        if (!(count >= 1.0f) || !std::isfinite(count)) return std::wstring();
        // The cap also keeps the count within what the cast can hold.
        return std::wstring(static_cast<size_t>(std::min(count, 1000.0f)), L' ');
    }
    // The gap is below one space here, so this fails only when a value is not a number.
    if (spaceWidth - gap > 0.0f) return L" ";
    return std::wstring();
}

std::wstring CXlsxTextHelper::GetTextWordsStr(const CTextWord& word, const CTextWord& previous, float previousRight,
                                              bool newParagraph, float& gap, bool retainAttr, bool isFirst,
                                              bool moreLines, bool isLast, const std::wstring* text) const
{
    std::wstring spaces;
    // A first word without indenting skips the call, and gap then keeps the value the caller had
    // in it.
    if (!isFirst || m_bIndentFirstWord) spaces = GetSpaceStr(word.m_layout.pos.x, previousRight, SpaceWidth(previous), gap);
    std::wstring written = spaces + (text != nullptr ? *text : word.m_wstrText);
    // Only a word that got no gap spaces receives this one, so a paragraph start is never spaced
    // twice.
    if (newParagraph && spaces.empty()) written.insert(written.begin(), L' ');
    const nsPDFData::CColor& c = word.m_textColor;
    return CreateSharedStringElementWStr(word.m_font, written, static_cast<float>(c.r), static_cast<float>(c.g),
                                         static_cast<float>(c.b), retainAttr,
                                         moreLines && m_bKeepCellLineBreaks && isLast);
}

std::wstring CXlsxTextHelper::CreateSharedStringElementWStr(const nsPDFData::CFont& font, const std::wstring& text,
                                                            float red, float green, float blue, bool retainAttr,
                                                            bool endsLine)
{
    const CXmlHelper xml;
    std::wstring props;
    std::wstring color = L"000000";
    // Black and size 10 stand when attributes are not retained.
    int size = 10;
    if (retainAttr) {
        if (font.m_bBold) props += xml.CreateSubNodeWStr(L"b");
        if (font.m_bItalic) props += xml.CreateSubNodeWStr(L"i");
        if (font.m_bUnderLine)
            props += font.m_iUnderLineType == 2 ? xml.GetNodeWithAttriWStr(true, L"u", L"val", L"double")
                                                : xml.CreateSubNodeWStr(L"u");
        if (font.m_bStrike) props += xml.CreateSubNodeWStr(L"strike");
        // The size is cut to a whole number, 11.9 to 11; below 1 the default of 10 stays, since 0
        // would be no usable size.
        if (font.m_fSize >= 1.0f) size = static_cast<int>(std::floor(font.m_fSize));
        // Single precision, as the colour is held: 1/255 gives "01", 0.5 gives "7F".
        color = xml.ConvertRGBColorToWstring(red * 255.0f, green * 255.0f, blue * 255.0f);
    }
    props += xml.GetNodeWithAttriWStr(true, L"sz", L"val", std::to_wstring(size));
    props += xml.GetNodeWithAttriWStr(true, L"color", L"rgb", L"FF" + color);
    if (!font.m_wstrName.empty()) props += xml.GetNodeWithAttriWStr(true, L"rFont", L"val", Escaped(font.m_wstrName));
    // Without "preserve" a reader may drop the leading spaces that carry the gap. The line break
    // is added after escaping, so it reaches the markup as it is.
    std::wstring t =
        nsWriters::Element(L"t", {{L"xml:space", L"preserve"}}, Escaped(text) + (endsLine ? L"\r\n" : L""));
    return xml.GetNodeWithContentWStr(L"r", xml.GetNodeWithContentWStr(L"rPr", props) + t);
}

bool CXlsxTextHelper::IsAddPar(bool inCell, const CTextLine& container, int linePosition)
{
    return inCell && container.m_lstChildren.size() >= 2 && linePosition > 0;
}

bool CXlsxTextHelper::IsFirstWord(bool inCell, int linePosition, int wordPosition)
{
    // In a cell only the first line can supply the font; outside a cell each line is a row of its
    // own and has its own first word.
    if (inCell && linePosition > 0) return false;
    return wordPosition == 0;
}

bool CXlsxTextHelper::IsExistHyperLinkEle(const std::wstring& cell, const CXlsxLinkList& links)
{
    for (const auto& link : links)
        if (link.first == cell) return true;
    return false;
}

bool CXlsxTextHelper::isNumberString(const std::wstring& text)
{
    // The search finds nothing wrong in an empty string, so that case needs its own test.
    return !text.empty() && text.find_first_not_of(L"0123456789") == std::wstring::npos;
}

// "+007.50" loses its sign, splits into "007" and "50", and comes back as "7.50" with true. "-.5"
// becomes "-0.5", and "+abc" becomes "abc" with false.
bool CXlsxTextHelper::isFloathString(std::wstring& text)
{
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == L'-';
    if (!text.empty() && (text[0] == L'+' || text[0] == L'-')) i = 1;
    std::wstring rest = text.substr(i);
    const size_t dot = rest.find(L'.');
    std::wstring digits = dot == std::wstring::npos ? rest : rest.substr(0, dot);
    const std::wstring fraction = dot == std::wstring::npos ? std::wstring() : rest.substr(dot + 1);
    // Digits may be missing before the dot but not after it, so ".5" passes and "5." does not. A
    // second dot falls into the fraction and fails there.
    bool number = dot == std::wstring::npos ? isNumberString(rest)
                                            : (digits.empty() || isNumberString(digits)) && isNumberString(fraction);
    // Beyond 15 significant digits a number cell would lose the last ones (card and account numbers).
    const size_t lead = digits.find_first_not_of(L'0');
    // Leading zeros of the whole part are not counted, but every digit of the fraction is.
    // "1234567890123456" has 16 and stays text.
    if (number && (lead == std::wstring::npos ? 0 : digits.size() - lead) + fraction.size() > 15) number = false;
    // No digit other than zero before the dot leaves a single "0": "000" becomes "0".
    if (number) rest = (lead == std::wstring::npos ? L"0" : digits.substr(lead)) + (dot == std::wstring::npos ? L"" : L"." + fraction);
    // Only a number gets the "0" before a leading "." (above): leader dots "..." stay as they are. A word
    // that is only a sign keeps it: the rewrite never empties a cell.
    if (rest.empty() && !text.empty()) return false;
    // The minus goes back on whether or not this is a number, so a word such as "-abc" comes out
    // unchanged.
    text = negative ? L"-" + rest : rest;
    return number;
}

std::wstring CXlsxTextHelper::LinkTarget(const nsPDFData::CHyperLink& link)
{
    // This must come before the prefix is added, or an empty mail address would give a bare
    // "mailto:".
    if (link.m_wstrAddress.empty()) return std::wstring();
    std::wstring target;
    if (link.m_iKind == nsPDFData::emLinkWeb)
        target = link.m_wstrAddress;
    else if (link.m_iKind == nsPDFData::emLinkMail)
        target = L"mailto:" + link.m_wstrAddress;
    else
        return std::wstring();
    // The test sees the complete target, prefix included. The result is not escaped, while
    // CXlsxLinkList holds escaped addresses, so that step is left to the caller.
    return nsWriters::IsAllowedLinkUri(target) ? target : std::wstring();
}

// Registered font names and the names and text in runs all pass through here, so a font is spelled
// alike in both places.
std::wstring CXlsxTextHelper::Escaped(const std::wstring& text) { return nsWriters::EscapedText(text); }
