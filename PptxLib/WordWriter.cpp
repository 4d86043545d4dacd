/*
 * Writes words as DrawingML runs: letsGetWordDocxString gives the run of a word, letsGetNullString
 * the run of its trailing spaces. Both take their properties from an overload of
 * letsGetWordAttrString, which joins RPrStart and RPrBody, and wrap them with Run. The word
 * overload also decides whether the font is a listed CJK one and reports it through cjkFont; the
 * space overload is told. Only the word overload touches the slide's relation list.
 */
#include "PptxLib/WordWriter.h"

#include <cmath>

#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "Common/CommonFunction/XmlEscape.h"
#include "PptxLib/SlideLinks.h"

namespace PptxWriter {
namespace {

// Compared as whole names, case included, so a style suffix on a name makes it a different font.
const wchar_t* const kCjkFonts[] = {
    L"MicrosoftJhengHei", L"Arial Unicode MS", L"新宋体", L"宋体", L"华文仿宋", L"仿宋",
    L"黑体", L"华文楷体", L"华文宋体", L"华文细黑", L"华文中宋", L"楷体",
    L"微软雅黑", L"PMingLiU-ExtB", L"STSong", L"Heiti TC Medium", L"Hiragino Maru Gothic ProN W4",
};

// Hundredths of a point, single-precision product, truncated.
int64_t Hundredths(float points)
{
    const float v = points * 100.0f;
    // Non-finite and huge values are caught before the cast, which would be undefined for them.
    // 12.345 gives 1234.
    if (!std::isfinite(v)) return 0;
    if (v >= 2.0e9f) return 2000000000;
    if (v <= -2.0e9f) return -2000000000;
    return static_cast<int64_t>(v);
}

int Truncated(double component)
{
    if (!std::isfinite(component)) return 0;
    if (component > 255.0) return 255;
    if (component < 0.0) return 0;
    return static_cast<int>(component);
}

std::wstring SrgbFill(int depth, const std::wstring& colour)
{
    std::wstring s = Indent(depth) + L"<a:solidFill>";
    s += Indent(depth + 1) + L"<a:srgbClr val=\"" + colour + L"\"/>";
    s += Indent(depth) + L"</a:solidFill>";
    return s;
}

// Start tag of a:rPr, built piece by piece in its fixed order.
std::wstring RPrStart(const nsPDFData::CTextWord& w, bool cjk, float spacing, bool decorate)
{
    const nsPDFData::CFont& f = w.m_font;
    std::wstring s = Indent(7) + L"<a:rPr";
    s += cjk ? L" lang=\"zh-CN\" altLang=\"en-US\"" : L" lang=\"en-US\" altLang=\"zh-CN\"";
    s += L" sz=\"" + DecimalText(ClampTo(Hundredths(f.m_fSize), kMinFontSize, kMaxFontSize));
    // The piece starts with the quote that closes sz and leaves its own open; the next line closes
    // whichever came last. Spacing up to 0.01 either way is left out.
    if (std::fabs(spacing) > 0.01f)
        s += L"\" spc=\"" + DecimalText(ClampTo(Hundredths(spacing), -kMaxCharSpacing, kMaxCharSpacing));
    s += L"\" ";
    if (f.m_bBold) s += L"b=\"1\" ";
    if (f.m_bItalic) s += L"i=\"1\" ";
    if (decorate && f.m_bUnderLine) {
        if (f.m_iUnderLineType == 1) s += L" u=\"sng\"";
        if (f.m_iUnderLineType == 2) s += L" u=\"dbl\"";
    }
    if (decorate && f.m_bStrike) {
        if (f.m_iStrikeType == 1) s += L" strike=\"sngStrike\"";
        if (f.m_iStrikeType == 2) s += L" strike=\"dblStrike\"";
    }
    s += L" dirty=\"0\">";
    return s;
}

// Children up to and including the typefaces.
std::wstring RPrBody(const nsPDFData::CTextWord& w, bool underlineFill, const wchar_t* secondTypeface)
{
    const nsPDFData::CColor& c = w.m_textColor;
    // Text colour components are fractions scaled to 255, so 0.5 gives 127; the underline colour
    // below goes in unscaled. The order fill, underline fill, typefaces, link is the schema's and
    // must be kept.
    std::wstring s = SrgbFill(8, ConvertColorToWstring(Truncated(c.r * 255.0), Truncated(c.g * 255.0),
                                                       Truncated(c.b * 255.0)));
    if (underlineFill) {
        const nsPDFData::CColor& u = w.m_font.m_underLineColor;
        s += Indent(7) + L"<a:uFill>";
        s += SrgbFill(8, ConvertColorToWstring(Truncated(u.r), Truncated(u.g), Truncated(u.b)));
        s += Indent(7) + L"</a:uFill>";
    }
    std::wstring face;
    ConvertSpecialChar(w.m_font.m_wstrName, face);
    s += Indent(8) + L"<a:latin typeface=\"" + face + L"\"/>";
    s += Indent(8) + L"<" + secondTypeface + L" typeface=\"" + face + L"\"/>";
    return s;
}

std::wstring Run(const std::wstring& rPr, const std::wstring& escapedText)
{
    std::wstring s = Indent(6) + L"<a:r>";
    s += rPr;
    s += Indent(7) + L"<a:t>" + escapedText + L"</a:t>";
    s += Indent(6) + L"</a:r>";
    return s;
}

// Relationship number of the word's link, appending the entry when it is new; 0 for no link.
size_t LinkNumber(const nsPDFData::CHyperLink& link, SlideRelationList& relations)
{
    if (!IsUsableExternalLink(link.m_iKind, link.m_wstrAddress)) return 0;
    // The link kind is stored unchanged as the relation kind, so the two numberings must agree for
    // RelationshipsPart to pick the hyperlink case.
    const uint64_t kind = static_cast<uint64_t>(link.m_iKind);
    for (size_t i = 0; i < relations.size(); ++i) {
        // Entries match on kind and raw address, so a repeated link shares one relationship. Index
        // 0 is number 2, since number 1 is the layout; after an append, size() + 1 is the same
        // sum, so a first entry gives 2.
        if (relations[i].first == kind && relations[i].second == link.m_wstrAddress) return i + 2;
    }
    relations.emplace_back(kind, link.m_wstrAddress);
    return relations.size() + 1;
}

}  // namespace

bool CWordWriter::IsCjkFontName(const std::wstring& fontName)
{
    for (const wchar_t* name : kCjkFonts)
        if (fontName == name) return true;
    return false;
}

std::wstring CWordWriter::letsGetWordAttrString(const nsPDFData::CTextWord& textWord, SlideRelationList& slideRelations,
                                                bool& cjkFont)
{
    cjkFont = IsCjkFontName(textWord.m_font.m_wstrName);
    std::wstring s = RPrStart(textWord, cjkFont, textWord.m_fCharSpacing, true);
    s += RPrBody(textWord, textWord.m_font.m_bUnderLine, L"a:ea");
    const size_t link = LinkNumber(textWord.m_link, slideRelations);
    if (link != 0) s += Indent(8) + L"<a:hlinkClick r:id=\"" + SlideRelId(link) + L"\"/>";
    s += Indent(7) + L"</a:rPr>";
    return s;
}

std::wstring CWordWriter::letsGetWordAttrString(const nsPDFData::CTextWord& textWord, bool cjkFont,
                                                bool sameDecoration)
{
    const bool fill = sameDecoration && (textWord.m_font.m_bUnderLine || textWord.m_font.m_bStrike);
    // Spaces have their own spacing and carry no link; with sameDecoration false they also lose
    // underline and strike, so a decoration can end with the word.
    std::wstring s = RPrStart(textWord, cjkFont, textWord.m_fSpaceCharSpacing, sameDecoration);
    s += RPrBody(textWord, fill, L"a:cs");
    s += Indent(7) + L"</a:rPr>";
    return s;
}

std::wstring CWordWriter::letsGetWordDocxString(const nsPDFData::CTextWord& textWord,
                                                SlideRelationList& slideRelations, bool tabFollows, bool& cjkFont)
{
    std::wstring text;
    ConvertSpecialCharForWord(textWord.m_wstrText, text);
    if (tabFollows) text += L'\t';
    return Run(letsGetWordAttrString(textWord, slideRelations, cjkFont), text);
}

std::wstring CWordWriter::letsGetNullString(const nsPDFData::CTextWord& textWord, bool cjkFont, bool sameDecoration)
{
    // A negative count would turn into a huge size_t length. With 0 the run is still written, with
    // empty text.
    const int count = textWord.m_iTrailingSpaces > 0 ? textWord.m_iTrailingSpaces : 0;
    return Run(letsGetWordAttrString(textWord, cjkFont, sameDecoration), std::wstring(static_cast<size_t>(count), L' '));
}

}  // namespace PptxWriter
