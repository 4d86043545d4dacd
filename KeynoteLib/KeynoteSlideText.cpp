// The page's text as positioned text boxes: one box per block, one paragraph per line, empty
// paragraphs for the vertical gaps, spans with the spaces or tab before each word, and links.
#include <algorithm>

#include "Common/BaseData/BaseData.h"
#include "KeynoteLib/KeynoteStyleSheetHelper.h"
#include "KeynoteLib/KeynoteTextHelper.h"
#include "KeynoteLib/KeynoteWriter.h"
#include "Writers/IWork/TextBoxLines.h"

namespace nsKeynoteWriter {

namespace {

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

}  // namespace

// The boxes are appended to m_strSlideContent and the returned string is empty, so a caller that
// adds the result to the slide does not write them twice. Tables go through GetLogicTable and add
// nothing to boxes.
std::wstring CKeynoteWriter::GetPdfBlocks(CTextLine* flow)
{
    std::wstring boxes;
    for (CTextBase* child : flow->m_lstChildren) {
        if (child == nullptr) continue;
        if (child->m_type == CTextBase::emTable) {
            GetLogicTable(static_cast<const nsPDFData::CLogicTable*>(child));
            continue;
        }
        // Words must be gone before the cast below, which has no runtime check and takes whatever
        // is left for a CTextLine.
        if (child->m_type == CTextBase::emWord) continue;
        auto* block = static_cast<CTextLine*>(child);
        boxes += GetPdfLines(block, block->m_layout.pos.y, block->m_layout.pos.x);
    }
    m_strSlideContent += boxes;
    return {};
}

// Turns one block into one text box. BlockLines walks the block and calls the hooks for nested
// tables, gaps, words and paragraph styles, so style markup collects in the members while the
// paragraphs come back as text.
std::wstring CKeynoteWriter::GetPdfLines(CTextLine* block, float top, float left)
{
    const int i = SlideIndex();
    CXmlHelper xml;
    nsIWork::CBlockHooks hooks;
    hooks.table = [this](const nsPDFData::CLogicTable* t) { GetLogicTable(t); };
    hooks.emptyParagraphs = [this, i](float gap) { return GetEmptyParagraphElements(gap, i); };
    hooks.words = [this, left](const CTextLine* line, nsIWork::CLineRuns& runs) {
        return GetPdfWords(line, left, true, runs);
    };
    // The name goes into the paragraph and the style's markup into m_strGraphicStyles.
    // m_nParagraphStyleNum is passed by reference, so the call can advance it for later lines.
    hooks.paragraphStyle = [this, i](float lineHeight, const std::vector<float>& tabStops) {
        std::wstring style;
        const std::wstring name =
            m_pStyleSheetHelper->GetCurLineStyleNameStr(lineHeight, style, tabStops, m_nParagraphStyleNum, true, i);
        m_strGraphicStyles += style;
        return name;
    };
    const nsIWork::CBlockLines lines = nsIWork::BlockLines(block, top, 0.0f, hooks);
    // A block without paragraphs leaves before the counters move, so it uses up no element or
    // graphic style number.
    if (lines.paragraphs.empty()) return {};
    // Storage, layout and box all receive the same m_nElementId, so it may only advance once the
    // three are built.
    const std::wstring storage = m_pTextHelper->GetTextStorageElement(
        lines.paragraphs, true, m_nElementId, L"SFSStylesheet-" + xml.ConvertValueToWStrByWStream(m_nSlideStyleSheetId));
    const std::wstring layout = m_pTextHelper->GetTextBoxLayoutElements(
        storage, L"SFWPLayoutStyle-" + xml.ConvertValueToWStrByWStream(i) + L"-258", m_nElementId);
    const float width = lines.width;
    // The box grows with its lines but never falls below the block's height: a block of 40 with
    // lines of 52.5 gives 52.5, with lines of 30 it gives 40.
    const float height = std::max(block->m_layout.siz.sy, lines.height);
    const std::wstring box =
        m_pTextHelper->GetTextBoxElements(block->m_layout.pos.x, block->m_layout.pos.y, width, height, width, height,
                                          layout, false, L"", L"", m_nGraphicStyleNum, -1.0f, m_nElementId, i);
    ++m_nGraphicStyleNum;
    ++m_nElementId;
    return box;
}

// Fills a vertical gap with empty paragraphs. The callback supplies the style for a height passed
// to it as rest and stores that style's markup in m_strEmptyLineStyles.
std::wstring CKeynoteWriter::GetEmptyParagraphElements(float gap, int slideIndex)
{
    CXmlHelper xml;
    return nsIWork::EmptyParagraphs(
        gap, L"paragraph-style-emptyspace-page-" + xml.ConvertValueToWStrByWStream(slideIndex), [&](float rest) {
            std::wstring style;
            const std::wstring name = m_pStyleSheetHelper->GetEmptyLineStyleNameStr(rest, style, slideIndex);
            m_strEmptyLineStyles += style;
            return name;
        });
}

// Null entries and entries that are not words are dropped first, so LineWordRuns sees words only.
// runs carries data both ways: GetPdfTextBox sets its height beforehand and reads tab stops and
// measurements afterwards.
std::wstring CKeynoteWriter::GetPdfWords(const CTextLine* line, float left, bool relative, nsIWork::CLineRuns& runs)
{
    std::vector<const CTextWord*> words;
    for (const CTextBase* b : line->m_lstWords)
        if (b != nullptr && b->m_type == CTextBase::emWord) words.push_back(static_cast<const CTextWord*>(b));
    nsIWork::CLineHooks hooks;
    hooks.wordStyles = [this](const CTextWord* word, const CTextWord* previous, const CTextWord* first,
                              std::wstring& wordStyle, std::wstring& spaceStyle) {
        SetPdfWordsStyle(word, previous, first, wordStyle, spaceStyle);
    };
    hooks.link = [this](int kind, const std::wstring& address, const std::wstring& spans) {
        return m_pTextHelper->GetHyperLineElements(kind, address, spans);
    };
    return nsIWork::LineWordRuns(words, *m_pTextHelper, hooks, left, relative, runs);
}

void CKeynoteWriter::SetPdfWordsStyle(const CTextWord* word, const CTextWord* previous, const CTextWord* first,
                                      std::wstring& wordStyle, std::wstring& spaceStyle)
{
    const int i = SlideIndex();
    CXmlHelper xml;
    std::wstring wordXml, spaceXml;
    wordStyle = m_pStyleSheetHelper->GetCurWordCharacterInfoName(word, wordXml, i);
    // The space style number advances on every call, whether or not a space style results, so
    // numbers may be skipped but do not repeat.
    spaceStyle = nsIWork::SpaceStyle(
        word, previous, first, m_nSpaceStyleNum++, L"-page-" + xml.ConvertValueToWStrByWStream(i),
        [this](const CTextWord* w, const std::wstring& name, bool plain, bool noBackground, bool noUnderline,
               bool noStrike) {
            return m_pStyleSheetHelper->GetCharacterStyleStr(w, name, plain, noBackground, noUnderline, noStrike);
        },
        spaceXml);
    m_strCharacterStyles += wordXml;
    m_strCharacterStyles += spaceXml;
}

// Unlike GetPdfBlocks, this returns the boxes and leaves m_strSlideContent to the caller. Content
// that is neither block, table nor line yields no box.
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
            nsIWork::CLineRuns runs;
            // Set before GetPdfWords, so the paragraph style below has the box height to work with
            // unless the words change it.
            runs.height = box->m_layout.siz.sy;
            const std::wstring words = GetPdfWords(line, line->m_layout.pos.x, true, runs);
            std::wstring style;
            // Must follow GetPdfWords, which fills in the tab stops that the style is built from.
            const std::wstring styleName = m_pStyleSheetHelper->GetCurLineStyleNameStr(
                runs.height, style, runs.tabStops, m_nParagraphStyleNum, true, i);
            m_strGraphicStyles += style;
            const std::wstring paragraph = m_pTextHelper->GetParagraphElement(styleName, words);
            const std::wstring storage = m_pTextHelper->GetTextStorageElement(
                paragraph, true, m_nElementId, L"SFSStylesheet-" + xml.ConvertValueToWStrByWStream(m_nSlideStyleSheetId));
            const std::wstring layout = m_pTextHelper->GetTextBoxLayoutElements(
                storage, L"SFWPLayoutStyle-" + xml.ConvertValueToWStrByWStream(i) + L"-258", m_nElementId);
            // Without a usable measurement the box keeps its own height.
            const float height = runs.lastHeight > 0.0f ? runs.lastHeight : box->m_layout.siz.sy;
            // The words can widen the box but not narrow it: a box of 100 with words of 112
            // becomes 112.
            const float width = std::max(box->m_layout.siz.sx, runs.width);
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
