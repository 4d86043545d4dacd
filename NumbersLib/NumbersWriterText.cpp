// A page's text as the floating text boxes of a sheet: a box per block (or floating box), a
// paragraph per line, empty paragraphs for the vertical gaps, spans and links per word.
#include <algorithm>

#include "Common/BaseData/BaseData.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "NumbersLib/NumbersInfoHelper.h"
#include "NumbersLib/NumbersStyleSheetHelepr.h"
#include "NumbersLib/NumbersTextHelper.h"
#include "NumbersLib/NumbersWriter.h"
#include "Writers/IWork/TextBoxLines.h"

namespace nsNumbersWriter {

namespace {

// Fixed style name handed to EmptyParagraphs for every gap; only the styles made in the callback
// of GetEmptyParagraphElements add XML there.
const wchar_t kEmptySpaceStyle[] = L"paragraph-style-emptyspace";

}  // namespace

// Returns an empty string in every case: the boxes go straight into m_strDrawables, so a caller
// has nothing to append.
std::wstring CNumbersWriter::GetPdfBlocks(const nsPDFData::CTextLine* flow)
{
    std::wstring boxes;
    for (const nsPDFData::CTextBase* child : flow->m_lstChildren) {
        // Anything but a word is treated as a block, so a child of another type is read through
        // the CTextLine cast.
        if (child == nullptr || child->m_type == nsPDFData::CTextBase::emWord) continue;
        const auto* block = static_cast<const nsPDFData::CTextLine*>(child);
        boxes += GetPdfLines(block, block->m_layout.pos.y + m_fPageOffset, block->m_layout.pos.x);
    }
    // The boxes are held back until the loop ends, while GetLogicTable appends a table at once. A
    // flow's tables therefore stand before its text boxes in m_strDrawables, but m_strZOrder still
    // follows the order in which they were made.
    m_strDrawables += boxes;
    return std::wstring();
}

// Writes one block as one text box and returns its XML, or an empty string if the block gives no
// paragraphs. Tables met on the way are written by the table hook as separate drawables and are
// not part of the returned text.
std::wstring CNumbersWriter::GetPdfLines(const nsPDFData::CTextLine* block, float top, float left)
{
    nsIWork::CBlockHooks hooks;
    hooks.table = [this](const nsPDFData::CLogicTable* t) { GetLogicTable(t); };
    // Without text conversion only the table hook is set, so a block can still deliver its tables.
    if (m_option.ConvertsText()) {
        hooks.emptyParagraphs = [this](float gap) { return GetEmptyParagraphElements(gap); };
        hooks.words = [this, left](const nsPDFData::CTextLine* line, nsIWork::CLineRuns& runs) {
            return GetPdfWords(line, left, true, runs);
        };
        hooks.paragraphStyle = [this](float lineHeight, const std::vector<float>& tabStops) {
            std::wstring styleXml;
            // Only the name goes back to BlockLines; the XML that defines it must be kept here, or
            // the paragraph would refer to a style the document lacks.
            const std::wstring style = m_pStyleSheetHelper->GetCurLineStyleNameStr(lineHeight, styleXml, tabStops, m_iTabsNum);
            m_strStyles += styleXml;
            return style;
        };
    }
    const nsIWork::CBlockLines lines = nsIWork::BlockLines(block, top, m_fPageOffset, hooks);
    // Leaving here uses up no shape or geometry number and adds no z-order entry, so the numbering
    // has no holes for blocks without text.
    if (lines.paragraphs.empty()) return std::wstring();

    // The geometry number is read only after BlockLines has run, because a table inside the block
    // takes one and raises the counter. Storage, layout and shape must all get the same value.
    const std::wstring storage = m_pTextHelper->GetTextStorageElement(lines.paragraphs, true, m_iGeometryNum);
    const std::wstring text =
        m_pTextHelper->GetTextBoxLayoutElements(storage, L"graphic-textbox-layout-style-default", m_iGeometryNum);
    const float boxWidth = lines.width;
    const float boxHeight = std::max(block->m_layout.siz.sy, lines.height);
    const std::wstring shape = m_pTextHelper->GetTextBoxElements(
        block->m_layout.pos.x, block->m_layout.pos.y + m_fPageOffset, boxWidth, boxHeight, boxWidth, boxHeight, text,
        false, L"", L"", m_iShapeNum, -1.0f, m_iGeometryNum);
    // The reference must name the shape just written, so both counters move on only after it.
    m_strZOrder += m_pInfoHelper->GetZOrderIDRefStr(1, L"sf:shape-" + ConvertIntToWstring(m_iShapeNum, 10));
    ++m_iShapeNum;
    ++m_iGeometryNum;
    // The bottom is noted relative to the page, without m_fPageOffset, as WriteTableView does for
    // a table placed on its page.
    NoteBottom(block->m_layout.pos.y + boxHeight);
    return shape;
}

// Returns the boxes instead of storing them, unlike GetPdfBlocks, so the caller has to place the
// result. Tables are the exception: GetLogicTable stores them itself.
std::wstring CNumbersWriter::GetPdfTextBox(const nsPDFData::CTextPage& page)
{
    std::wstring result;
    for (const nsPDFData::CTextBox* box : page.m_vecTextBoxes) {
        if (box == nullptr || box->m_pContent == nullptr) continue;
        const nsPDFData::CTextBase* content = box->m_pContent;
        if (content->m_type == nsPDFData::CTextBase::emLine && m_option.ConvertsText()) {
            const auto* line = static_cast<const nsPDFData::CTextLine*>(content);
            nsIWork::CLineRuns runs;
            runs.height = box->m_layout.siz.sy;
            // The words come before the style because this call fills runs with the tab stops, and
            // may change the height, from which the paragraph style is then chosen.
            const std::wstring words = GetPdfWords(line, line->m_layout.pos.x, true, runs);
            std::wstring styleXml;
            const std::wstring style =
                m_pStyleSheetHelper->GetCurLineStyleNameStr(runs.height, styleXml, runs.tabStops, m_iTabsNum);
            m_strStyles += styleXml;
            const std::wstring storage = m_pTextHelper->GetTextStorageElement(
                m_pTextHelper->GetParagraphElement(style, words), true, m_iGeometryNum);
            const std::wstring text = m_pTextHelper->GetTextBoxLayoutElements(storage, L"sf:layoutstyle-4", m_iGeometryNum);
            // The width is the larger of measured text and box, but the height comes from the runs
            // alone, not from the box.
            const float boxWidth = std::max(runs.width, box->m_layout.siz.sx);
            const float boxHeight = runs.lastHeight;
            result += m_pTextHelper->GetTextBoxElements(box->m_layout.pos.x, box->m_layout.pos.y + m_fPageOffset,
                                                        boxWidth, boxHeight, boxWidth, boxHeight, text, false, L"",
                                                        L"", m_iShapeNum, static_cast<float>(box->m_iRotation),
                                                        m_iGeometryNum);
            ++m_iGeometryNum;
            m_strZOrder += m_pInfoHelper->GetZOrderIDRefStr(1, L"sf:shape-" + ConvertIntToWstring(m_iShapeNum, 10));
            ++m_iShapeNum;
            NoteBottom(box->m_layout.pos.y + boxHeight);
        } else if (content->m_type == nsPDFData::CTextBase::emBlock && m_option.ConvertsText()) {
            const auto* block = static_cast<const nsPDFData::CTextLine*>(content);
            // The block's own position counts here, not that of the box around it.
            result += GetPdfLines(block, block->m_layout.pos.y + m_fPageOffset, block->m_layout.pos.x);
        } else if (content->m_type == nsPDFData::CTextBase::emTable) {
            GetLogicTable(static_cast<const nsPDFData::CLogicTable*>(content));
        }
    }
    return result;
}

std::wstring CNumbersWriter::GetPdfWords(const nsPDFData::CTextLine* line, float left, bool relative,
                                         nsIWork::CLineRuns& runs)
{
    // The words as written: the page's own, or reset copies when formatting is not kept (the page
    // lent to the writer stays as it is).
    std::vector<const nsPDFData::CTextWord*> words;
    std::vector<nsPDFData::CTextWord> copies;
    // Null entries and children that are not words are dropped, so the hooks get only real words.
    for (const nsPDFData::CTextBase* w : line->m_lstWords)
        if (w != nullptr && w->m_type == nsPDFData::CTextBase::emWord) words.push_back(static_cast<const nsPDFData::CTextWord*>(w));
    if (!m_bKeepFormatting) {
        copies.reserve(words.size());
        for (const nsPDFData::CTextWord* w : words) {
            copies.push_back(*w);
            ResetWordFormatting(copies.back());
        }
        // Pointers are taken in a second pass, once copies is complete, since a vector that grows
        // may move its elements. The copies must also outlive the LineWordRuns call below.
        for (size_t i = 0; i < words.size(); ++i) words[i] = &copies[i];
    }
    nsIWork::CLineHooks hooks;
    hooks.wordStyles = [this](const nsPDFData::CTextWord* word, const nsPDFData::CTextWord* previous,
                              const nsPDFData::CTextWord* first, std::wstring& characterStyle,
                              std::wstring& spaceStyle) {
        SetPdfWordsStyle(word, previous, first, characterStyle, spaceStyle);
    };
    hooks.link = [this](int kind, const std::wstring& address, const std::wstring& spans) {
        return m_pTextHelper->GetHyperLineElements(kind, address, spans);
    };
    return nsIWork::LineWordRuns(words, *m_pTextHelper, hooks, left, relative, runs);
}

void CNumbersWriter::SetPdfWordsStyle(const nsPDFData::CTextWord* word, const nsPDFData::CTextWord* previous,
                                      const nsPDFData::CTextWord* first, std::wstring& characterStyle,
                                      std::wstring& spaceStyle)
{
    std::wstring wordXml, spaceXml;
    characterStyle = m_pStyleSheetHelper->GetCurWordCharacterInfoName(word, wordXml);
    // The number advances on each call, whatever SpaceStyle returns, so no two words are given the
    // same one.
    spaceStyle = nsIWork::SpaceStyle(
        word, previous, first, m_iSpaceStyleNum++, L"",
        [this](const nsPDFData::CTextWord* w, const std::wstring& name, bool plain, bool noBackground,
               bool noUnderline, bool noStrike) {
            return m_pStyleSheetHelper->GetCharacterStyleStr(w, name, plain, noBackground, noUnderline, noStrike);
        },
        spaceXml);
    m_strCharaStyles += wordXml + spaceXml;
}

std::wstring CNumbersWriter::GetEmptyParagraphElements(float gap)
{
    // The callback supplies a style for a height the fixed style does not cover and collects its
    // XML apart from the other styles. Table cells use this method too.
    return nsIWork::EmptyParagraphs(gap, kEmptySpaceStyle, [this](float rest) {
        std::wstring xml;
        const std::wstring name = m_pStyleSheetHelper->GetEmptyLineStyleNameStr(rest, xml);
        m_strEmptyLineStyles += xml;
        return name;
    });
}

}  // namespace nsNumbersWriter
