// Cell text: gap spaces between words, rich-text runs, the number test and link targets.
#include <cmath>
#include <utility>
#include <vector>

#include "Common/CommonFunction/XmlEscape.h"
#include "Writers/Ooxml/Relationships.h"
#include "XlsxLib/XlsxTableSheet.h"
#include "XlsxLib/XmlHelper.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

int CXlsxTextHelper::GapSpaces(float gap, float spaceWidth)
{
    if (!(spaceWidth > 0.0f)) return gap >= 0.0f ? 0 : 1;
    if (gap < spaceWidth) return 1;
    return static_cast<int>(std::floor(gap / spaceWidth));
}

float CXlsxTextHelper::SpaceWidth(const CTextWord& word, GetStringWidthFunc measure)
{
    if (word.m_spaceSize.sx > 0.0f) return word.m_spaceSize.sx;
    float width = 0.0f, height = 0.0f;
    if (measure != nullptr &&
        measure(L" ", word.m_font.m_wstrName, word.m_font.m_fSize, word.m_font.m_bBold, word.m_font.m_bItalic, width,
                height) &&
        width > 0.0f)
        return width;
    // No measured space: a quarter of the font size keeps words apart.
    return word.m_font.m_fSize > 0.0f ? word.m_font.m_fSize * 0.25f : 0.0f;
}

void CXlsxTextHelper::CollectLines(const CTextBase* node, std::vector<const CTextLine*>& out)
{
    const auto* line = dynamic_cast<const CTextLine*>(node);
    if (line == nullptr || line->m_type == CTextBase::emTable) return;
    if (!line->m_lstWords.empty()) {
        out.push_back(line);
        return;
    }
    for (const CTextBase* child : line->m_lstChildren) CollectLines(child, out);
}

namespace {

// The words of a line with the spaces that go before each. The first word gets spaces only when
// indenting, for its distance from the left edge; the space is measured in the first word's font.
template <typename F>
void ForEachWord(const CTextLine& line, GetStringWidthFunc measure, bool indentFirstWord, float leftEdge, F&& visit)
{
    const CTextWord* previous = nullptr;
    float spaceWidth = 0.0f;
    for (const CTextBase* base : line.m_lstWords) {
        if (base == nullptr || base->m_type != CTextBase::emWord) continue;
        const auto& word = static_cast<const CTextWord&>(*base);
        int spaces = 0;
        if (previous == nullptr) {
            spaceWidth = CXlsxTextHelper::SpaceWidth(word, measure);
            if (indentFirstWord) spaces = CXlsxTextHelper::GapSpaces(word.m_layout.pos.x - leftEdge, spaceWidth);
        } else {
            const float gap = word.m_layout.pos.x - (previous->m_layout.pos.x + previous->m_layout.siz.sx);
            spaces = CXlsxTextHelper::GapSpaces(gap, spaceWidth);
        }
        visit(word, spaces);
        previous = &word;
    }
}

}  // namespace

const CTextWord* CXlsxTextHelper::FirstWord(const std::vector<const CTextLine*>& lines)
{
    for (const CTextLine* line : lines)
        for (const CTextBase* base : line->m_lstWords)
            if (base != nullptr && base->m_type == CTextBase::emWord) return static_cast<const CTextWord*>(base);
    return nullptr;
}

const CTextWord* CXlsxTextHelper::SoleWord(const std::vector<const CTextLine*>& lines)
{
    if (lines.size() != 1) return nullptr;
    const CTextWord* sole = nullptr;
    for (const CTextBase* base : lines.front()->m_lstWords) {
        if (base == nullptr || base->m_type != CTextBase::emWord) continue;
        if (sole != nullptr) return nullptr;
        sole = static_cast<const CTextWord*>(base);
    }
    return sole;
}

std::wstring CXlsxTextHelper::LineText(const CTextLine& line, GetStringWidthFunc measure, bool indentFirstWord,
                                       float leftEdge)
{
    std::wstring text;
    ForEachWord(line, measure, indentFirstWord, leftEdge, [&text](const CTextWord& word, int spaces) {
        text.append(static_cast<size_t>(spaces), L' ');
        text += word.m_wstrText;
    });
    return text;
}

std::wstring CXlsxTextHelper::LinesText(const std::vector<const CTextLine*>& lines, const std::wstring& separator,
                                        GetStringWidthFunc measure, bool indentFirstWord, float leftEdge)
{
    std::wstring text;
    for (size_t k = 0; k < lines.size(); ++k) {
        if (k > 0) text += separator;
        text += LineText(*lines[k], measure, indentFirstWord, leftEdge);
    }
    return text;
}

std::wstring CXlsxTextHelper::CreateSharedStringElementWStr(const nsPDFData::CFont& font, const std::wstring& text,
                                                            float red, float green, float blue, bool retainAttr,
                                                            bool endsLine)
{
    const CXmlHelper xml;
    std::wstring props;
    std::wstring color = L"000000";
    int size = 10;
    if (retainAttr) {
        if (font.m_bBold) props += xml.CreateSubNodeWStr(L"b");
        if (font.m_bItalic) props += xml.CreateSubNodeWStr(L"i");
        if (font.m_bUnderLine)
            props += font.m_iUnderLineType == 2 ? xml.GetNodeWithAttriWStr(true, L"u", L"val", L"double")
                                                : xml.CreateSubNodeWStr(L"u");
        if (font.m_bStrike) props += xml.CreateSubNodeWStr(L"strike");
        if (font.m_fSize >= 1.0f) size = static_cast<int>(std::floor(font.m_fSize));
        // Single precision, as the colour is held: 1/255 gives "01", 0.5 gives "7F".
        color = xml.ConvertRGBColorToWstring(red * 255.0f, green * 255.0f, blue * 255.0f);
    }
    props += xml.GetNodeWithAttriWStr(true, L"sz", L"val", std::to_wstring(size));
    props += xml.GetNodeWithAttriWStr(true, L"color", L"rgb", L"FF" + color);
    if (!font.m_wstrName.empty()) props += xml.GetNodeWithAttriWStr(true, L"rFont", L"val", Escaped(font.m_wstrName));
    std::wstring t = xml.GetNodeWithAttriWStr(false, L"t", L"xml:space", L"preserve");
    xml.CombineWStr(t, Escaped(text) + (endsLine ? L"\r\n" : L""), L"</");
    return xml.GetNodeWithContentWStr(L"r", xml.GetNodeWithContentWStr(L"rPr", props) + t);
}

std::wstring CXlsxTextHelper::RichText(const std::vector<const CTextLine*>& lines, bool retainAttr,
                                       bool keepLineBreaks, GetStringWidthFunc measure, bool indentFirstWord,
                                       float leftEdge, const std::wstring* soleText)
{
    std::wstring out;
    for (size_t k = 0; k < lines.size(); ++k) {
        std::vector<std::pair<const CTextWord*, std::wstring>> runs;
        ForEachWord(*lines[k], measure, indentFirstWord, leftEdge, [&](const CTextWord& word, int spaces) {
            std::wstring text(static_cast<size_t>(spaces), L' ');
            // Without line breaks the lines of a cell read as one paragraph.
            if (runs.empty() && k > 0 && !keepLineBreaks && spaces == 0) text = L" ";
            text += soleText != nullptr ? *soleText : word.m_wstrText;
            runs.emplace_back(&word, text);
        });
        const bool moreLines = keepLineBreaks && k + 1 < lines.size();
        for (size_t w = 0; w < runs.size(); ++w) {
            const nsPDFData::CFont& font = runs[w].first->m_font;
            const nsPDFData::CColor& c = runs[w].first->m_textColor;
            out += CreateSharedStringElementWStr(font, runs[w].second, static_cast<float>(c.r), static_cast<float>(c.g),
                                                 static_cast<float>(c.b), retainAttr, moreLines && w + 1 == runs.size());
        }
    }
    if (out.empty()) out = L"<t></t>";
    return out;
}

bool CXlsxTextHelper::isFloathString(std::wstring& text)
{
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == L'-';
    if (!text.empty() && (text[0] == L'+' || text[0] == L'-')) i = 1;
    std::wstring rest = text.substr(i);
    const size_t dot = rest.find(L'.');
    auto digitsOnly = [](const std::wstring& part) {
        return !part.empty() && part.find_first_not_of(L"0123456789") == std::wstring::npos;
    };
    std::wstring digits = dot == std::wstring::npos ? rest : rest.substr(0, dot);
    const std::wstring fraction = dot == std::wstring::npos ? std::wstring() : rest.substr(dot + 1);
    bool number = dot == std::wstring::npos ? digitsOnly(rest) : (digits.empty() || digitsOnly(digits)) && digitsOnly(fraction);
    // Beyond 15 significant digits a number cell would lose the last ones (card and account numbers).
    const size_t lead = digits.find_first_not_of(L'0');
    if (number && (lead == std::wstring::npos ? 0 : digits.size() - lead) + fraction.size() > 15) number = false;
    if (number) rest = (lead == std::wstring::npos ? L"0" : digits.substr(lead)) + (dot == std::wstring::npos ? L"" : L"." + fraction);
    // Only a number gets the "0" before a leading "." (above): leader dots "..." stay as they are. A word
    // that is only a sign keeps it: the rewrite never empties a cell.
    if (rest.empty() && !text.empty()) return false;
    text = negative ? L"-" + rest : rest;
    return number;
}

std::wstring CXlsxTextHelper::LinkTarget(const nsPDFData::CHyperLink& link)
{
    if (link.m_wstrAddress.empty()) return std::wstring();
    std::wstring target;
    if (link.m_iKind == nsPDFData::emLinkWeb)
        target = link.m_wstrAddress;
    else if (link.m_iKind == nsPDFData::emLinkMail)
        target = L"mailto:" + link.m_wstrAddress;
    else
        return std::wstring();
    return nsWriters::IsAllowedLinkUri(target) ? target : std::wstring();
}

std::wstring CXlsxTextHelper::FirstLinkTarget(const std::vector<const CTextLine*>& lines)
{
    for (const CTextLine* line : lines)
        for (const CTextBase* base : line->m_lstWords)
            if (base != nullptr && base->m_type == CTextBase::emWord) {
                const auto& word = static_cast<const CTextWord&>(*base);
                if (!word.m_link.m_wstrAddress.empty()) return LinkTarget(word.m_link);
            }
    return std::wstring();
}

std::wstring CXlsxTextHelper::Escaped(const std::wstring& text)
{
    std::wstring out;
    ConvertSpecialChar(text, out);
    return out;
}
