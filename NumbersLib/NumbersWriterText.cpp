// A page's text as the floating text boxes of a sheet: a box per block (or floating box), a
// paragraph per line, empty paragraphs for the vertical gaps, spans and links per word.
#include <algorithm>

#include "Common/BaseData/BaseData.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "NumbersLib/NumbersInfoHelper.h"
#include "NumbersLib/NumbersStyleSheetHelepr.h"
#include "NumbersLib/NumbersTextHelper.h"
#include "NumbersLib/NumbersWriter.h"

namespace nsNumbersWriter {

namespace {

const wchar_t kEmptySpaceStyle[] = L"paragraph-style-emptyspace";

bool IsLinked(const nsPDFData::CTextWord& w)
{
    // Page links (kind 3) would need bookmarks a sheet does not have; their words stay plain.
    return w.m_link.m_iKind != 3 && !w.m_link.m_wstrAddress.empty();
}

}  // namespace

std::wstring CNumbersWriter::GetPdfBlocks(const nsPDFData::CTextLine* flow)
{
    std::wstring boxes;
    for (const nsPDFData::CTextBase* child : flow->m_lstChildren) {
        if (child == nullptr || child->m_type == nsPDFData::CTextBase::emWord) continue;
        const auto* block = static_cast<const nsPDFData::CTextLine*>(child);
        boxes += GetPdfLines(block, block->m_layout.pos.y + m_fPageOffset, block->m_layout.pos.x);
    }
    m_strDrawables += boxes;
    return std::wstring();
}

std::wstring CNumbersWriter::GetPdfLines(const nsPDFData::CTextLine* block, float top, float left)
{
    float widthSoFar = block->m_layout.siz.sx;
    float totalHeight = 0.0f;
    float previousBottom = top;
    std::wstring paragraphs;
    const nsPDFData::CTextBase* last = nullptr;
    for (const nsPDFData::CTextBase* child : block->m_lstChildren)
        if (child != nullptr) last = child;
    for (const nsPDFData::CTextBase* child : block->m_lstChildren) {
        if (child == nullptr) continue;
        if (child->m_type == nsPDFData::CTextBase::emTable) {
            if (m_option.bConvertTable) GetLogicTable(static_cast<const nsPDFData::CLogicTable*>(child));
            continue;
        }
        if (!m_option.bConvertText || child->m_type == nsPDFData::CTextBase::emWord) continue;
        const auto* line = static_cast<const nsPDFData::CTextLine*>(child);
        const float lineTop = line->m_layout.pos.y + m_fPageOffset;
        const float gap = lineTop - previousBottom;
        const std::wstring empties = GetEmptyParagraphElements(gap);
        float lineHeight = line->m_layout.siz.sy;
        float width = 0.0f;
        float lastHeight = 0.0f;
        std::vector<float> tabStops;
        std::wstring words = GetPdfWords(line, lineHeight, width, left, tabStops, true, lastHeight);
        if (child != last) words += m_pTextHelper->GetBrElements();
        totalHeight += gap + lastHeight;
        std::wstring styleXml;
        const std::wstring style = m_pStyleSheetHelper->GetCurLineStyleNameStr(lineHeight, styleXml, tabStops, m_iTabsNum);
        m_strStyles += styleXml;
        paragraphs += empties + m_pTextHelper->GetParagraphElement(style, words);
        previousBottom = lineTop + lineHeight;
        widthSoFar = std::max(width, widthSoFar);
    }
    if (paragraphs.empty() || !m_option.bConvertText) return std::wstring();

    const std::wstring storage = m_pTextHelper->GetTextStorageElement(paragraphs, true, m_iGeometryNum);
    const std::wstring text =
        m_pTextHelper->GetTextBoxLayoutElements(storage, L"graphic-textbox-layout-style-default", m_iGeometryNum);
    const float boxWidth = std::max(block->m_layout.siz.sx, widthSoFar);
    const float boxHeight = std::max(block->m_layout.siz.sy, totalHeight);
    const std::wstring shape = m_pTextHelper->GetTextBoxElements(
        block->m_layout.pos.x, block->m_layout.pos.y + m_fPageOffset, boxWidth, boxHeight, boxWidth, boxHeight, text,
        false, L"", L"", m_iShapeNum, -1.0f, m_iGeometryNum);
    m_strZOrder += m_pInfoHelper->GetZOrderIDRefStr(1, L"sf:shape-" + ConvertIntToWstring(m_iShapeNum, 10));
    ++m_iShapeNum;
    ++m_iGeometryNum;
    NoteBottom(block->m_layout.pos.y + boxHeight);
    return shape;
}

std::wstring CNumbersWriter::GetPdfTextBox(const nsPDFData::CTextPage& page)
{
    std::wstring result;
    for (const nsPDFData::CTextBox* box : page.m_vecTextBoxes) {
        if (box == nullptr || box->m_pContent == nullptr) continue;
        const nsPDFData::CTextBase* content = box->m_pContent;
        if (content->m_type == nsPDFData::CTextBase::emLine && m_option.bConvertText) {
            const auto* line = static_cast<const nsPDFData::CTextLine*>(content);
            float lineHeight = box->m_layout.siz.sy;
            float width = 0.0f;
            float lastHeight = 0.0f;
            std::vector<float> tabStops;
            const std::wstring words =
                GetPdfWords(line, lineHeight, width, line->m_layout.pos.x, tabStops, true, lastHeight);
            std::wstring styleXml;
            const std::wstring style =
                m_pStyleSheetHelper->GetCurLineStyleNameStr(lineHeight, styleXml, tabStops, m_iTabsNum);
            m_strStyles += styleXml;
            const std::wstring storage = m_pTextHelper->GetTextStorageElement(
                m_pTextHelper->GetParagraphElement(style, words), true, m_iGeometryNum);
            const std::wstring text = m_pTextHelper->GetTextBoxLayoutElements(storage, L"sf:layoutstyle-4", m_iGeometryNum);
            const float boxWidth = std::max(width, box->m_layout.siz.sx);
            const float boxHeight = lastHeight;
            result += m_pTextHelper->GetTextBoxElements(box->m_layout.pos.x, box->m_layout.pos.y + m_fPageOffset,
                                                        boxWidth, boxHeight, boxWidth, boxHeight, text, false, L"",
                                                        L"", m_iShapeNum, static_cast<float>(box->m_iRotation),
                                                        m_iGeometryNum);
            ++m_iGeometryNum;
            m_strZOrder += m_pInfoHelper->GetZOrderIDRefStr(1, L"sf:shape-" + ConvertIntToWstring(m_iShapeNum, 10));
            ++m_iShapeNum;
            NoteBottom(box->m_layout.pos.y + boxHeight);
        } else if (content->m_type == nsPDFData::CTextBase::emBlock && m_option.bConvertText) {
            const auto* block = static_cast<const nsPDFData::CTextLine*>(content);
            result += GetPdfLines(block, block->m_layout.pos.y + m_fPageOffset, block->m_layout.pos.x);
        } else if (content->m_type == nsPDFData::CTextBase::emTable && m_option.bConvertTable) {
            GetLogicTable(static_cast<const nsPDFData::CLogicTable*>(content));
        }
    }
    return result;
}

std::wstring CNumbersWriter::GetPdfWords(const nsPDFData::CTextLine* line, float& lineHeight, float& width,
                                         float left, std::vector<float>& tabStops, bool relative, float& lastHeight)
{
    // The words as written: the page's own, or reset copies when formatting is not kept (the page
    // lent to the writer stays as it is).
    std::vector<const nsPDFData::CTextWord*> words;
    std::vector<nsPDFData::CTextWord> copies;
    for (const nsPDFData::CTextBase* w : line->m_lstWords)
        if (w != nullptr && w->m_type == nsPDFData::CTextBase::emWord) words.push_back(static_cast<const nsPDFData::CTextWord*>(w));
    if (!m_bKeepFormatting) {
        copies.reserve(words.size());
        for (const nsPDFData::CTextWord* w : words) {
            copies.push_back(*w);
            ResetWordFormatting(copies.back());
        }
        for (size_t i = 0; i < words.size(); ++i) words[i] = &copies[i];
    }
    std::wstring result;
    if (words.empty()) return result;

    const nsPDFData::CTextWord* first = words.front();
    const nsPDFData::CTextWord* previous = first;
    bool runOpen = false;
    int runKind = -1;
    std::wstring runAddress;
    std::wstring runSpans;
    auto closeRun = [&]() {
        if (!runOpen) return;
        result += m_pTextHelper->GetHyperLineElements(runKind, runAddress, runSpans);
        runOpen = false;
        runSpans.clear();
    };
    for (const nsPDFData::CTextWord* word : words) {
        std::wstring characterStyle, spaceStyle;
        SetPdfWordsStyle(word, previous, first, characterStyle, spaceStyle);
        float w = 0.0f, h = 0.0f;
        m_pTextHelper->GetWordWidAndHei(word, w, h, false);
        lastHeight = h;
        if (h < lineHeight) lineHeight = h;
        float gap = word == first ? word->m_layout.pos.x - left
                                  : word->m_layout.pos.x - (previous->m_layout.pos.x + previous->m_layout.siz.sx);
        const std::wstring spans = m_pTextHelper->GetTextWordsStr(word, previous, characterStyle, spaceStyle, gap,
                                                                  tabStops, relative, left);
        width += gap + w;
        if (IsLinked(*word)) {
            if (runOpen && word->m_link.m_wstrAddress == runAddress) {
                runSpans += spans;
            } else {
                closeRun();
                runOpen = true;
                runKind = word->m_link.m_iKind;
                runAddress = word->m_link.m_wstrAddress;
                runSpans = spans;
            }
        } else {
            closeRun();
            result += spans;
        }
        previous = word;
    }
    closeRun();
    return result;
}

void CNumbersWriter::SetPdfWordsStyle(const nsPDFData::CTextWord* word, const nsPDFData::CTextWord* previous,
                                      const nsPDFData::CTextWord* first, std::wstring& characterStyle,
                                      std::wstring& spaceStyle)
{
    std::wstring wordXml;
    characterStyle = m_pStyleSheetHelper->GetCurWordCharacterInfoName(word, wordXml);
    std::wstring spaceXml;
    const std::wstring n = ConvertIntToWstring(m_iSpaceStyleNum, 10);
    if (word == first) {
        spaceStyle = L"character-style-for-space-" + n;
        spaceXml = m_pStyleSheetHelper->GetCharacterStyleStr(word, spaceStyle, true, true, true, true);
    } else {
        // The blank before a word carries the previous word's look, decorations only where both agree.
        spaceStyle = L"character-style-for-space" + n;
        spaceXml = m_pStyleSheetHelper->GetCharacterStyleStr(
            previous, spaceStyle, false, word->m_bHighlighted != previous->m_bHighlighted,
            word->m_font.m_bUnderLine != previous->m_font.m_bUnderLine,
            word->m_font.m_bStrike != previous->m_font.m_bStrike);
    }
    ++m_iSpaceStyleNum;
    m_strCharaStyles += wordXml + spaceXml;
}

std::wstring CNumbersWriter::GetEmptyParagraphElements(float gap)
{
    std::wstring result;
    if (!(gap > 0.0f)) return result;
    const std::wstring br = m_pTextHelper->GetBrElements();
    float rest = gap;
    if (gap >= 10.0f) {
        const int k = NumbersTruncated(gap / 10.0f);
        for (int i = 0; i < k; ++i) result += m_pTextHelper->GetParagraphElement(kEmptySpaceStyle, br);
        rest = gap - 10.0f * static_cast<float>(k);
    }
    if (rest > 0.0f) {
        std::wstring xml;
        const std::wstring name = m_pStyleSheetHelper->GetEmptyLineStyleNameStr(rest, xml);
        m_strEmptyLineStyles += xml;
        result += m_pTextHelper->GetParagraphElement(name, br);
    }
    return result;
}

}  // namespace nsNumbersWriter
