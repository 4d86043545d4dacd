/*
 * Turns one word, the gap after it or a tab into WordprocessingML run text appended to the
 * caller's string. A word's run is built by AppendWordRunBody, which strings together the font,
 * colour, size and backdrop pieces in schema order and then the escaped text. AppendWordRun puts a
 * hyperlink around that body, while a caller that holds several words in one link calls
 * AppendLinkStart, the bare runs and AppendLinkEnd itself. Besides the output string, only the
 * relationship list is changed here, and only by web and mail links.
 */
#include "DocxLib/DocxGenerate/RunWriter.h"

#include <algorithm>
#include <cmath>

#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "Common/CommonFunction/XmlEscape.h"
#include "Writers/Ooxml/Units.h"
#include "Writers/Ooxml/ColorHelper.h"
#include "DocxLib/DocxGenerate/Sections.h"

namespace nsDocxWriter {
namespace {

// Shared by highlightNameFits and getHighlightStr, so the name that is tested is also the name
// that is written.
const CColorHelper colorHelper{};

// The colours the highlight names stand for, as a word processor shows them.
struct NamedHighlight {
    const wchar_t* name;
    int r, g, b;
};
// The spelling must match what GetColor returns, since names are compared exactly. A name missing
// from this table is accepted without a distance check.
constexpr NamedHighlight kNamedHighlights[] = {
    {L"yellow", 255, 255, 0},     {L"green", 0, 255, 0},         {L"cyan", 0, 255, 255},
    {L"magenta", 255, 0, 255},    {L"blue", 0, 0, 255},          {L"red", 255, 0, 0},
    {L"darkBlue", 0, 0, 128},     {L"darkCyan", 0, 128, 128},    {L"darkGreen", 0, 128, 0},
    {L"darkMagenta", 128, 0, 128}, {L"darkRed", 128, 0, 0},      {L"darkYellow", 128, 128, 0},
    {L"darkGray", 128, 128, 128}, {L"lightGray", 192, 192, 192}, {L"black", 0, 0, 0},
};
// Largest difference of one channel at which a name still shows the colour: pale panel tints lie
// about 30 from the nearest grey, which a word processor shows far darker than the panel.
constexpr double kHighlightNameReach = 16.0;

// How the run shows that a rectangle lies behind the word: a highlight name, or its own colour as
// shading; nothing for a word without one.
enum class Backdrop { None, Highlight, Shading };

// The colour counts only when the word is highlighted, so a leftover colour on a plain word has no
// effect.
Backdrop BackdropOf(bool highlighted, const nsPDFData::CColor& color)
{
    if (!highlighted) return Backdrop::None;
    return CWordWriter::highlightNameFits(color) ? Backdrop::Highlight : Backdrop::Shading;
}

// Truncated toward zero and kept inside the int range; not-a-number gives 0.
int Trunc(double v)
{
    // Converting a double outside the int range is undefined in C++, hence the clamp before the
    // cast. 127.5 gives 127, -2.9 gives -2 and 1e12 gives 2147483647.
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0));
}

// Character spacing, then the text scale (schema order); scales are kept to 1..600 percent.
void AppendScale(std::wstring& out, int hScale, float charSpacing)
{
    // Not-a-number compares unequal to 0, so the finite test is what keeps it out of the
    // attribute.
    if (charSpacing != 0.0f && std::isfinite(charSpacing)) {
        out += L"<w:spacing w:val=\"";
        out += ConvertIntToWstring(POUNDS_TO_T(charSpacing), 10);
        out += L"\" />";
    }
    // 100 percent is the default and needs no element. A scale of 0 is written as 1, and 900 as
    // 600.
    if (hScale != 100) {
        out += L"<w:w w:val=\"";
        out += ConvertIntToWstring(std::clamp(hScale, 1, 600), 10);
        out += L"\" />";
    }
}

// A page-link address names a page by 1 to 9 decimal digits; anything else is no page.
long PageTarget(const std::wstring& address)
{
    // Nine digits give at most 999999999, which fits even a 32-bit long, so the loop cannot
    // overflow. "012" gives 12; an empty text, "-3" or "4a" gives 0.
    if (address.empty() || address.size() > 9) return 0;
    long page = 0;
    for (wchar_t c : address) {
        if (c < L'0' || c > L'9') return 0;
        page = page * 10 + (c - L'0');
    }
    return page;
}

}  // namespace

bool AppendLinkStart(std::wstring& out, const nsPDFData::CHyperLink& link, CRelationshipList& relationships,
                     const CWordJobState& job, EWebTargetRule rule)
{
    if (link.m_iKind == nsPDFData::emLinkPage) {
        const int mark = CSectionWriter::pageMarkFor(job, PageTarget(link.m_wstrAddress));
        // A page link stays inside the document, so it needs an anchor but no relationship. The
        // anchor carries the mark found for the page, not the page number, and must equal the name
        // of the bookmark set there.
        if (mark <= 0) return false;
        out += L"\n\t\t<w:hyperlink w:anchor=\"PageMark";
        out += ConvertIntToWstring(mark, 10);
        out += L"\" w:history=\"1\">";
        return true;
    }
    if (link.m_iKind == emRelWebLink || link.m_iKind == emRelMailLink) {
        // The entry is added before anything is written because the r:id is made from its number.
        // Each successful call here must therefore stand for one hyperlink element.
        const int number =
            AppendRelationship(relationships, static_cast<uint64_t>(link.m_iKind), link.m_wstrAddress, rule);
        if (number <= 0) return false;
        out += L"\n\t\t<w:hyperlink r:id=\"";
        out += RelationshipId(number);
        out += L"\" w:history=\"1\">";
        return true;
    }
    return false;
}

void AppendLinkEnd(std::wstring& out) { out += L"\n\t\t</w:hyperlink>"; }

// Two words without a link can also compare equal, so a caller has to know that a link is open
// before it relies on this.
bool SameLink(const nsPDFData::CHyperLink& a, const nsPDFData::CHyperLink& b)
{
    return a.m_iKind == b.m_iKind && a.m_wstrAddress == b.m_wstrAddress && a.m_nBookmarkId == b.m_nBookmarkId;
}

void AppendRunFonts(std::wstring& out, const std::wstring& fontName)
{
    std::wstring name;
    // Escaped once up front, because the name goes into four attribute values.
    ConvertSpecialChar(fontName, name);
    out += L"\n\t\t\t\t<w:rFonts w:ascii=\"";
    out += name;
    out += L"\" w:hAnsi=\"";
    out += name;
    out += L"\" w:cs=\"";
    out += name;
    out += L"\" w:eastAsia=\"";
    out += name;
    out += L"\"/>";
}

// Text colours run from 0 to 1 and are scaled here: 0.5 becomes 127.5 and is cut to 127.
// Underline, highlight and shading colours are already on 0..255, so the two kinds must not be
// swapped.
void AppendRunColor(std::wstring& out, const nsPDFData::CColor& textColor)
{
    out += L"\n\t\t\t\t<w:color w:val=\"";
    out += ConvertColorToWstring(Trunc(textColor.r * 255.0), Trunc(textColor.g * 255.0), Trunc(textColor.b * 255.0));
    out += L"\" />";
}

void AppendRunSizes(std::wstring& out, float size)
{
    const std::wstring hp = ConvertIntToWstring(nsWriters::HalfPoints(size), 10);
    out += L"\n\t\t\t\t<w:sz w:val=\"";
    out += hp;
    out += L"\" />\n\t\t\t\t<w:szCs w:val=\"";
    out += hp;
    out += L"\" />";
}

// Type 2 gives a double line and every other value a single one. Whether the word is underlined at
// all is for the caller to check.
std::wstring CWordWriter::getUnderlineStr(const nsPDFData::CTextWord& word)
{
    const nsPDFData::CFont& font = word.m_font;
    std::wstring out = font.m_iUnderLineType == 2 ? L"<w:u w:val=\"double\" w:color=\"" : L"<w:u w:val=\"single\" w:color=\"";
    out += ConvertColorToWstring(Trunc(font.m_underLineColor.r), Trunc(font.m_underLineColor.g),
                                 Trunc(font.m_underLineColor.b));
    out += L"\" />";
    return out;
}

// Writes the helper's name however far it lies from the colour; BackdropOf makes that check first.
std::wstring CWordWriter::getHighlightStr(const nsPDFData::CColor& color)
{
    std::wstring out = L"<w:highlight w:val=\"";
    out += colorHelper.GetColor(color.r, color.g, color.b);
    out += L"\" />";
    return out;
}

bool CWordWriter::highlightNameFits(const nsPDFData::CColor& color)
{
    // A colour that is no colour keeps the name the helper gives it.
    if (!std::isfinite(color.r) || !std::isfinite(color.g) || !std::isfinite(color.b)) return true;
    const std::wstring name = colorHelper.GetColor(color.r, color.g, color.b);
    for (const NamedHighlight& h : kNamedHighlights) {
        // The first entry with this name decides. If the helper answers lightGray for 230, 230,
        // 230, each channel is 38 away from 192, more than 16, so the result is false and the run
        // is shaded instead. For 200, 200, 200 the distance is 8 and the name stays.
        if (name != h.name) continue;
        return std::fabs(color.r - h.r) <= kHighlightNameReach && std::fabs(color.g - h.g) <= kHighlightNameReach &&
               std::fabs(color.b - h.b) <= kHighlightNameReach;
    }
    return true;
}

// The clear pattern lets the fill show by itself. Paragraphs on a shaded panel use this element
// too, in their own properties.
std::wstring CWordWriter::getShadingStr(const nsPDFData::CColor& color)
{
    std::wstring out = L"<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"";
    out += ConvertColorToWstring(Trunc(color.r), Trunc(color.g), Trunc(color.b));
    out += L"\" />";
    return out;
}

void AppendWordRun(std::wstring& out, const nsPDFData::CTextWord& word, CRelationshipList& relationships,
                   const CWordJobState& job, const std::wstring& fontName, const std::wstring& scaleElements,
                   EWebTargetRule rule, bool keepBullet)
{
    // The wrapper comes first: a web or mail link takes its id as it appends its relationship.
    const bool wrapped = AppendLinkStart(out, word.m_link, relationships, job, rule);
    AppendWordRunBody(out, word, fontName, scaleElements, keepBullet);
    // Closed only if the start was written; otherwise the XML would hold an end tag without its
    // start.
    if (wrapped) AppendLinkEnd(out);
}

void AppendWordRunBody(std::wstring& out, const nsPDFData::CTextWord& word, const std::wstring& fontName,
                       const std::wstring& scaleElements, bool keepBullet)
{
    const nsPDFData::CFont& font = word.m_font;
    out += L"\n\t\t<w:r>\n\t\t\t<w:rPr>";
    AppendRunFonts(out, fontName);
    if (font.m_bBold) out += L"<w:b />";
    if (font.m_bItalic) out += L"<w:i />";
    if (font.m_bStrike) out += L"<w:strike />";
    AppendRunColor(out, word.m_textColor);
    // Inserted as it stands, so it must be finished XML with the spacing before the scale; this
    // place between colour and sizes is the one the schema gives both.
    out += scaleElements;
    AppendRunSizes(out, font.m_fSize);
    const Backdrop backdrop = BackdropOf(word.m_bHighlighted, word.m_highlightColor);
    if (backdrop == Backdrop::Highlight) out += CWordWriter::getHighlightStr(word.m_highlightColor);
    if (font.m_bUnderLine) out += CWordWriter::getUnderlineStr(word);
    // Shading follows the underline in the format's order of run properties.
    if (backdrop == Backdrop::Shading) out += CWordWriter::getShadingStr(word.m_highlightColor);
    out += L"\n\t\t\t</w:rPr>\n\t\t\t<w:t>";
    std::wstring text;
    if (keepBullet)
        ConvertSpecialCharForWord(word.m_wstrText, text);
    else
        ConvertSpecialChar(word.m_wstrText, text);
    out += text;
    out += L"</w:t>\n\t\t</w:r>";
}

void CWordWriter::appendWordCharacters(std::wstring& out, const nsPDFData::CTextWord& word,
                                       CRelationshipList& relationships, const CWordJobState& job)
{
    std::wstring scale;
    AppendScale(scale, word.m_iHScale, word.m_fCharSpacing);
    AppendWordRun(out, word, relationships, job, word.m_font.m_wstrFamily, scale, emWebTargetAsGiven, true);
}

// Leaves the relationship list alone. Paragraph lines use this form because their hyperlink is
// already open around several words, and a second one must not be nested in it.
void CWordWriter::appendWordRun(std::wstring& out, const nsPDFData::CTextWord& word)
{
    std::wstring scale;
    AppendScale(scale, word.m_iHScale, word.m_fCharSpacing);
    AppendWordRunBody(out, word, word.m_font.m_wstrFamily, scale, true);
}

// The write forms return what their append counterparts produce, in a string of its own.
std::wstring CWordWriter::writeWordCharacters(const nsPDFData::CTextWord& word, CRelationshipList& relationships,
                                              const CWordJobState& job)
{
    std::wstring out;
    appendWordCharacters(out, word, relationships, job);
    return out;
}

void CWordWriter::appendSpaceCharacter(std::wstring& out, const nsPDFData::CTextWord& word,
                                       const nsPDFData::CTextWord* next)
{
    const nsPDFData::CFont& font = word.m_font;
    // A decoration bridges the gap only if both neighbours have it: a struck word before a plain
    // one gets a plain gap. Where both have it but differ in colour or line type, the gap follows
    // the word before it.
    const bool strike = next != nullptr && font.m_bStrike && next->m_font.m_bStrike;
    const bool underline = next != nullptr && font.m_bUnderLine && next->m_font.m_bUnderLine;
    const bool highlight = next != nullptr && word.m_bHighlighted && next->m_bHighlighted;

    out += L"\n\t\t<w:r>\n\t\t\t<w:rPr>";
    AppendRunFonts(out, font.m_wstrFamily);
    if (font.m_bBold) out += L"<w:b />";
    if (font.m_bItalic) out += L"<w:i />";
    if (strike) out += L"<w:strike />";
    // The gap has its own scale and character spacing, separate from those of the word's letters.
    AppendScale(out, word.m_iSpaceHScale, word.m_fSpaceCharSpacing);
    AppendRunSizes(out, font.m_fSize);
    const Backdrop backdrop = BackdropOf(highlight, word.m_highlightColor);
    if (backdrop == Backdrop::Highlight) out += getHighlightStr(word.m_highlightColor);
    if (underline) out += getUnderlineStr(word);
    if (backdrop == Backdrop::Shading) out += getShadingStr(word.m_highlightColor);
    out += L"\n\t\t\t</w:rPr>\n\t\t\t<w:t>";
    // The test also keeps a negative count, which marks a tab in paragraph lines, from turning
    // into a huge size_t.
    if (word.m_iTrailingSpaces > 0) out.append(static_cast<size_t>(word.m_iTrailingSpaces), L' ');
    out += L"</w:t>\n\t\t</w:r>";
}

std::wstring CWordWriter::writeSpaceCharacter(const nsPDFData::CTextWord& word, const nsPDFData::CTextWord* next)
{
    std::wstring out;
    appendSpaceCharacter(out, word, next);
    return out;
}

// A count of 0 or less writes nothing. Paragraph lines ask for one tab for each tab stop they
// record, which keeps tabs and stops in step.
void CWordWriter::appendTab(std::wstring& out, int count)
{
    for (int i = 0; i < count; ++i) out += L"\n\t\t<w:r>\n\t\t\t<w:tab/>\n\t\t</w:r>";
}

std::wstring CWordWriter::writeTab(int count)
{
    std::wstring out;
    appendTab(out, count);
    return out;
}

}  // namespace nsDocxWriter
