// Character runs of the legacy Word body. Run properties follow the format's element order: fonts,
// bold, italic, strike, colour, scale, sizes, highlight, underline.
#include "DocxLibOld/DocxGenerate/LegacyRuns.h"

#include <algorithm>
#include <cmath>

#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "Common/CommonFunction/XmlEscape.h"
#include "DocxLib/DocxGenerate/RunWriter.h"
#include "DocxLib/DocxGenerate/Sections.h"

namespace nsDocxWriterOld {
namespace {

// Truncated toward zero and kept inside the int range; not-a-number gives 0.
int Trunc(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0));
}

// Half-points of a size, truncated; the format takes 1..3276.
int HalfPoints(float size) {
    const float twice = size + size;
    if (!std::isfinite(twice)) return 1;
    return std::clamp(Trunc(twice), 1, 3276);
}

// The legacy output names the font the text was measured with, not its family.
void AppendFonts(std::wstring& out, const nsPDFData::CFont& font) {
    std::wstring name;
    ConvertSpecialChar(font.m_wstrName, name);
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

// The line's horizontal scale; text scales are 1..600 percent.
void AppendScale(std::wstring& out, int scale) {
    if (scale == 100) return;
    out += L"<w:w w:val=\"";
    out += ConvertIntToWstring(std::clamp(scale, 1, 600), 10);
    out += L"\" />";
}

void AppendSizes(std::wstring& out, float size) {
    const std::wstring hp = ConvertIntToWstring(HalfPoints(size), 10);
    out += L"\n\t\t\t\t<w:sz w:val=\"";
    out += hp;
    out += L"\" />\n\t\t\t\t<w:szCs w:val=\"";
    out += hp;
    out += L"\" />";
}

// A page-link address names a page by 1 to 9 decimal digits; anything else is no page.
long PageTarget(const std::wstring& address) {
    if (address.empty() || address.size() > 9) return 0;
    long page = 0;
    for (wchar_t c : address) {
        if (c < L'0' || c > L'9') return 0;
        page = page * 10 + (c - L'0');
    }
    return page;
}

}  // namespace

std::wstring CWordWriter::getUnderlineStr(const nsPDFData::CTextWord& word) {
    return nsDocxWriter::CWordWriter::getUnderlineStr(word);
}

std::wstring CWordWriter::getHighlightStr(const nsPDFData::CColor& color) {
    return nsDocxWriter::CWordWriter::getHighlightStr(color);
}

std::wstring CWordWriter::writeTab(int count) { return nsDocxWriter::CWordWriter::writeTab(count); }

void CWordWriter::appendWord(std::wstring& out, const nsPDFData::CTextWord& word, CRelationshipList& relationships,
                             int scale) {
    const nsPDFData::CFont& font = word.m_font;
    const nsPDFData::CHyperLink& link = word.m_link;

    // The wrapper comes first: a web or mail link takes its id as it appends its relationship.
    bool wrapped = false;
    if (link.m_iKind == 3) {
        const int mark = nsDocxWriter::CSectionWriter::pageMarkFor(PageTarget(link.m_wstrAddress));
        if (mark > 0) {
            out += L"\n\t\t<w:hyperlink w:anchor=\"PageMark";
            out += ConvertIntToWstring(mark, 10);
            out += L"\" w:history=\"1\">";
            wrapped = true;
        }
    } else if (link.m_iKind == nsDocxWriter::emRelWebLink || link.m_iKind == nsDocxWriter::emRelMailLink) {
        const int number = nsDocxWriter::AppendRelationship(relationships, static_cast<uint64_t>(link.m_iKind),
                                                            link.m_wstrAddress, nsDocxWriter::emWebTargetHttpPrefix);
        if (number > 0) {
            out += L"\n\t\t<w:hyperlink r:id=\"";
            out += nsDocxWriter::RelationshipId(number);
            out += L"\" w:history=\"1\">";
            wrapped = true;
        }
    }

    out += L"\n\t\t<w:r>\n\t\t\t<w:rPr>";
    AppendFonts(out, font);
    if (font.m_bBold) out += L"<w:b />";
    if (font.m_bItalic) out += L"<w:i />";
    if (font.m_bStrike) out += L"<w:strike />";
    out += L"\n\t\t\t\t<w:color w:val=\"";
    out += ConvertColorToWstring(Trunc(word.m_textColor.r * 255.0), Trunc(word.m_textColor.g * 255.0),
                                 Trunc(word.m_textColor.b * 255.0));
    out += L"\" />";
    AppendScale(out, scale);
    AppendSizes(out, font.m_fSize);
    if (word.m_bHighlighted) out += getHighlightStr(word.m_highlightColor);
    if (font.m_bUnderLine) out += getUnderlineStr(word);
    out += L"\n\t\t\t</w:rPr>\n\t\t\t<w:t>";
    std::wstring text;
    ConvertSpecialChar(word.m_wstrText, text);
    out += text;
    out += L"</w:t>\n\t\t</w:r>";

    if (wrapped) out += L"\n\t\t</w:hyperlink>";
}

std::wstring CWordWriter::writeWord(const nsPDFData::CTextWord& word, CRelationshipList& relationships, int scale) {
    std::wstring out;
    appendWord(out, word, relationships, scale);
    return out;
}

void CWordWriter::appendSpaceStr(std::wstring& out, const nsPDFData::CFont& font, int count,
                                 const nsPDFData::CTextWord* word, const nsPDFData::CTextWord* next, int scale) {
    const bool both = word != nullptr && next != nullptr;
    const bool strike = both && word->m_font.m_bStrike && next->m_font.m_bStrike;
    const bool underline = both && word->m_font.m_bUnderLine && next->m_font.m_bUnderLine;
    const bool highlight = both && word->m_bHighlighted && next->m_bHighlighted;

    out += L"\n\t\t<w:r>\n\t\t\t<w:rPr>";
    AppendFonts(out, font);
    if (strike) out += L"<w:strike />";
    AppendScale(out, scale);
    AppendSizes(out, font.m_fSize);
    if (highlight) out += getHighlightStr(word->m_highlightColor);
    if (underline) out += getUnderlineStr(*word);
    out += L"\n\t\t\t</w:rPr>\n\t\t\t<w:t>";
    if (count > 0) out.append(static_cast<size_t>(count), L' ');
    out += L"</w:t>\n\t\t</w:r>";
}

std::wstring CWordWriter::writeSpaceStr(const nsPDFData::CFont& font, int count, const nsPDFData::CTextWord* word,
                                        const nsPDFData::CTextWord* next, int scale) {
    std::wstring out;
    appendSpaceStr(out, font, count, word, next, scale);
    return out;
}

}  // namespace nsDocxWriterOld
