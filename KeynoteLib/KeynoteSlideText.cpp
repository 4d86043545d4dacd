// The page's text as positioned text boxes: one box per block, one paragraph per line, empty
// paragraphs for the vertical gaps, spans with the spaces or tab before each word, and links.
#include <cmath>

#include "Common/BaseData/BaseData.h"
#include "KeynoteLib/KeynoteStyleSheetHelper.h"
#include "KeynoteLib/KeynoteTextHelper.h"
#include "KeynoteLib/KeynoteWriter.h"

namespace nsKeynoteWriter {

namespace {

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

bool Linked(const CTextWord* w)
{
    return !w->m_link.m_wstrAddress.empty() && w->m_link.m_iKind != nsPDFData::emLinkPage;
}

// Only a real measurement may shrink a line: a failed one (0 x 0) would set its spacing to 0.
bool UsableHeight(float h) { return std::isfinite(h) && h > 0.0f; }

}  // namespace

std::wstring CKeynoteWriter::GetPdfBlocks(CTextLine* flow)
{
    std::wstring boxes;
    for (CTextBase* child : flow->m_lstChildren) {
        if (child == nullptr) continue;
        if (child->m_type == CTextBase::emTable) {
            GetLogicTable(static_cast<const nsPDFData::CLogicTable*>(child));
            continue;
        }
        if (child->m_type == CTextBase::emWord) continue;
        auto* block = static_cast<CTextLine*>(child);
        boxes += GetPdfLines(block, block->m_layout.pos.y, block->m_layout.pos.x);
    }
    m_strSlideContent += boxes;
    return {};
}

std::wstring CKeynoteWriter::GetPdfLines(CTextLine* block, float top, float left)
{
    const int i = SlideIndex();
    CXmlHelper xml;
    std::wstring text;
    float previousBottom = top;
    float widest = block->m_layout.siz.sx;
    float totalHeight = 0.0f;
    const CTextBase* lastChild = block->m_lstChildren.empty() ? nullptr : block->m_lstChildren.back();
    for (CTextBase* child : block->m_lstChildren) {
        if (child == nullptr) continue;
        if (child->m_type == CTextBase::emTable) {
            GetLogicTable(static_cast<const nsPDFData::CLogicTable*>(child));
            continue;
        }
        if (child->m_type == CTextBase::emWord) continue;
        auto* line = static_cast<CTextLine*>(child);
        const float lineY = line->m_layout.pos.y;
        const float gap = lineY - previousBottom;
        const std::wstring empty = GetEmptyParagraphElements(gap, i);
        float lineHeight = line->m_layout.siz.sy;
        float lineWidth = 0.0f;
        float lastWordHeight = 0.0f;
        std::vector<float> tabStops;
        std::wstring words = GetPdfWords(line, lineHeight, lineWidth, left, tabStops, true, lastWordHeight);
        if (child != lastChild) words += m_pTextHelper->GetBrElements();
        totalHeight += gap + lastWordHeight;
        std::wstring style;
        const std::wstring styleName =
            m_pStyleSheetHelper->GetCurLineStyleNameStr(lineHeight, style, tabStops, m_nParagraphStyleNum, true, i);
        m_strGraphicStyles += style;
        text += empty + m_pTextHelper->GetParagraphElement(styleName, words);
        previousBottom = lineY + lineHeight;
        if (lineWidth > widest) widest = lineWidth;
    }
    if (text.empty()) return {};
    const std::wstring storage = m_pTextHelper->GetTextStorageElement(
        text, true, m_nElementId, L"SFSStylesheet-" + xml.ConvertValueToWStrByWStream(m_nSlideStyleSheetId));
    const std::wstring layout = m_pTextHelper->GetTextBoxLayoutElements(
        storage, L"SFWPLayoutStyle-" + xml.ConvertValueToWStrByWStream(i) + L"-258", m_nElementId);
    const float width = std::max(block->m_layout.siz.sx, widest);
    const float height = std::max(block->m_layout.siz.sy, totalHeight);
    const std::wstring box =
        m_pTextHelper->GetTextBoxElements(block->m_layout.pos.x, block->m_layout.pos.y, width, height, width, height,
                                          layout, false, L"", L"", m_nGraphicStyleNum, -1.0f, m_nElementId, i);
    ++m_nGraphicStyleNum;
    ++m_nElementId;
    return box;
}

std::wstring CKeynoteWriter::GetEmptyParagraphElements(float gap, int slideIndex)
{
    if (!(gap > 0.0f) || !std::isfinite(gap)) return {};
    CXmlHelper xml;
    std::wstring out;
    float rest = gap;
    if (gap >= 10.0f) {
        const float n = std::floor(gap / 10.0f);
        // A page is far shorter than this; the bound only guards against nonsense coordinates.
        const int count = n > 1000.0f ? 1000 : static_cast<int>(n);
        const std::wstring tenPoint = L"paragraph-style-emptyspace-page-" + xml.ConvertValueToWStrByWStream(slideIndex);
        for (int k = 0; k < count; ++k)
            out += m_pTextHelper->GetParagraphElement(tenPoint, m_pTextHelper->GetBrElements());
        rest = gap - 10.0f * n;
    }
    if (rest > 0.0f) {
        std::wstring style;
        const std::wstring name = m_pStyleSheetHelper->GetEmptyLineStyleNameStr(rest, style, slideIndex);
        m_strEmptyLineStyles += style;
        out += m_pTextHelper->GetParagraphElement(name, m_pTextHelper->GetBrElements());
    }
    return out;
}

std::wstring CKeynoteWriter::GetPdfWords(CTextLine* line, float& lineHeight, float& lineWidth, float left,
                                         std::vector<float>& tabStops, bool relative, float& lastWordHeight)
{
    std::wstring result, run;
    const CTextWord* runWord = nullptr;  // first word of the pending link run
    const CTextWord* first = nullptr;
    for (CTextBase* b : line->m_lstWords)
        if (b != nullptr && b->m_type == CTextBase::emWord) {
            first = static_cast<const CTextWord*>(b);
            break;
        }
    if (first == nullptr) return {};
    const CTextWord* previous = first;
    const CTextWord* lastWord = nullptr;
    for (CTextBase* b : line->m_lstWords)
        if (b != nullptr && b->m_type == CTextBase::emWord) lastWord = static_cast<const CTextWord*>(b);

    auto closeRun = [&]() {
        result += m_pTextHelper->GetHyperLineElements(runWord->m_link.m_iKind, runWord->m_link.m_wstrAddress, run);
        run.clear();
        runWord = nullptr;
    };
    for (CTextBase* b : line->m_lstWords) {
        if (b == nullptr || b->m_type != CTextBase::emWord) continue;
        const CTextWord* w = static_cast<const CTextWord*>(b);
        std::wstring wordStyle, spaceStyle;
        SetPdfWordsStyle(w, previous, first, wordStyle, spaceStyle);
        float width = 0.0f, height = 0.0f;
        m_pTextHelper->GetWordWidAndHei(w, width, height, false);
        if (UsableHeight(height)) {
            lastWordHeight = height;
            if (height < lineHeight) lineHeight = height;
        }
        float gap = w == first ? w->m_layout.pos.x - left
                               : w->m_layout.pos.x - (previous->m_layout.pos.x + previous->m_layout.siz.sx);
        const std::wstring s = m_pTextHelper->GetTextWordsStr(w, w == first ? w : previous, wordStyle, spaceStyle,
                                                              gap, tabStops, relative, left);
        lineWidth += gap + width;
        if (!Linked(w)) {
            if (runWord != nullptr) closeRun();
            result += s;
        } else {
            if (runWord != nullptr && runWord->m_link.m_wstrAddress == w->m_link.m_wstrAddress) {
                run += s;
            } else {
                if (runWord != nullptr) closeRun();
                run = s;
                runWord = w;
            }
            if (w == lastWord) closeRun();
        }
        previous = w;
    }
    return result;
}

void CKeynoteWriter::SetPdfWordsStyle(const CTextWord* word, const CTextWord* previous, const CTextWord* first,
                                      std::wstring& wordStyle, std::wstring& spaceStyle)
{
    const int i = SlideIndex();
    CXmlHelper xml;
    std::wstring wordXml;
    wordStyle = m_pStyleSheetHelper->GetCurWordCharacterInfoName(word, wordXml, i);
    const std::wstring k = xml.ConvertValueToWStrByWStream(m_nSpaceStyleNum);
    const std::wstring page = L"-page-" + xml.ConvertValueToWStrByWStream(i);
    std::wstring spaceXml;
    if (word == first) {
        spaceStyle = L"character-style-for-space-" + k + page;
        spaceXml = m_pStyleSheetHelper->GetCharacterStyleStr(word, spaceStyle, true, true, true, true);
    } else {
        spaceStyle = L"character-style-for-space" + k + page;
        spaceXml = m_pStyleSheetHelper->GetCharacterStyleStr(
            previous, spaceStyle, false, word->m_bHighlighted != previous->m_bHighlighted,
            word->m_font.m_bUnderLine != previous->m_font.m_bUnderLine,
            word->m_font.m_bStrike != previous->m_font.m_bStrike);
    }
    ++m_nSpaceStyleNum;
    m_strCharacterStyles += wordXml;
    m_strCharacterStyles += spaceXml;
}

std::wstring CKeynoteWriter::GetPdfTextBox(const nsPDFData::CTextPage& page)
{
    const int i = SlideIndex();
    CXmlHelper xml;
    std::wstring boxes;
    for (const nsPDFData::CTextBox* box : page.m_vecTextBoxes) {
        if (box == nullptr || box->m_pContent == nullptr) continue;
        CTextBase* content = box->m_pContent;
        if (content->m_type == CTextBase::emBlock) {
            auto* block = static_cast<CTextLine*>(content);
            boxes += GetPdfLines(block, block->m_layout.pos.y, block->m_layout.pos.x);
        } else if (content->m_type == CTextBase::emTable) {
            GetLogicTable(static_cast<const nsPDFData::CLogicTable*>(content));
        } else if (content->m_type == CTextBase::emLine) {
            auto* line = static_cast<CTextLine*>(content);
            float lineHeight = box->m_layout.siz.sy;
            float lineWidth = 0.0f;
            float lastWordHeight = 0.0f;
            std::vector<float> tabStops;
            const std::wstring words =
                GetPdfWords(line, lineHeight, lineWidth, line->m_layout.pos.x, tabStops, true, lastWordHeight);
            std::wstring style;
            const std::wstring styleName =
                m_pStyleSheetHelper->GetCurLineStyleNameStr(lineHeight, style, tabStops, m_nParagraphStyleNum, true, i);
            m_strGraphicStyles += style;
            const std::wstring paragraph = m_pTextHelper->GetParagraphElement(styleName, words);
            const std::wstring storage = m_pTextHelper->GetTextStorageElement(
                paragraph, true, m_nElementId, L"SFSStylesheet-" + xml.ConvertValueToWStrByWStream(m_nSlideStyleSheetId));
            const std::wstring layout = m_pTextHelper->GetTextBoxLayoutElements(
                storage, L"SFWPLayoutStyle-" + xml.ConvertValueToWStrByWStream(i) + L"-258", m_nElementId);
            // Without a usable measurement the box keeps its own height.
            const float height = lastWordHeight > 0.0f ? lastWordHeight : box->m_layout.siz.sy;
            const float width = std::max(box->m_layout.siz.sx, lineWidth);
            boxes += m_pTextHelper->GetTextBoxElements(box->m_layout.pos.x, box->m_layout.pos.y, width, height, width,
                                                       height, layout, false, L"", L"", m_nGraphicStyleNum,
                                                       static_cast<float>(box->m_iRotation), m_nElementId, i);
            ++m_nElementId;
            ++m_nGraphicStyleNum;
        }
    }
    return boxes;
}

}  // namespace nsKeynoteWriter
