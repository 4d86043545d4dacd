// The runs of one text line: a text run and a space run per word, each with a character style of
// its own, neighbouring words of one web or mail address wrapped in one link.
#include <vector>

#include "Common/BaseData/TextTree.h"
#include "PagesLib/PaegsTextHelper.h"
#include "PagesLib/PageStyleSheetHelepr.h"
#include "PagesLib/PagesWriter.h"

namespace nsPagesWriter {

namespace {

// The tab behind a word, in points; 0 when none follows.
float TabWidth(const nsPDFData::CTextWord* word)
{
    // A tab is marked by a negative count of trailing spaces together with a positive tab
    // position: -1 and 36 give 36, while 2 spaces and 36 give 0.
    return word->m_iTrailingSpaces < 0 && word->m_fTabPos > 0.0f ? word->m_fTabPos : 0.0f;
}

}  // namespace

// Unlike the legacy writer, this one takes the white space as following its word and reads heights
// already stored in the words instead of measuring them. The caller sets the starting value of
// maxHeight, which can only grow here. A line without words changes neither maxHeight nor the tab
// stops.
std::wstring CPagesWriter::GetPdfWords(const nsPDFData::CTextLine* line, std::vector<float>& tabStops, float blockX,
                                       float& maxHeight)
{
    std::vector<const nsPDFData::CTextWord*> words;
    for (const nsPDFData::CTextBase* w : line->m_lstWords)
        if (w != nullptr && w->m_type == nsPDFData::CTextBase::emWord) words.push_back(static_cast<const nsPDFData::CTextWord*>(w));
    if (words.empty()) return std::wstring();

    std::wstring result, groupRuns, groupAddress;
    int groupKind = -1;
    // Besides writing the link, this resets the address and kind, so that the next group starts
    // with none of the old values.
    auto writeGroup = [&] {
        if (!groupRuns.empty()) result += m_pTextHelper->GetHyperLineElements(groupKind, groupAddress, groupRuns);
        groupRuns.clear();
        groupAddress.clear();
        groupKind = -1;
    };
    const nsPDFData::CTextWord* last = words.back();
    bool previousHadTab = false;
    for (size_t k = 0; k < words.size(); ++k) {
        const nsPDFData::CTextWord* word = words[k];
        const nsPDFData::CTextWord* next = k + 1 < words.size() ? words[k + 1] : nullptr;
        if (word->m_measuredSize.sy > maxHeight) maxHeight = word->m_measuredSize.sy;
        // A tab stop belongs where the word behind the tab starts, measured from the block: a word
        // at 180 in a block at 72 gives 108. A tab behind the last word adds no stop, as no word
        // follows it.
        if (previousHadTab) tabStops.push_back(word->m_layout.pos.x - blockX);
        std::wstring charStyle, spaceStyle;
        SetPdfWordsStyle(word, next, last, charStyle, spaceStyle);
        const std::wstring runs = m_pTextHelper->GetTextWordsStr(word, charStyle, spaceStyle);
        const nsPDFData::CHyperLink& link = word->m_link;
        if (link.m_iKind == nsPDFData::emLinkPage) {
            // Links to pages of this document are written as plain text.
            writeGroup();
            result += runs;
        } else if (link.m_iKind != nsPDFData::emLinkNone && !link.m_wstrAddress.empty()) {
            // A change of address closes the running link, so two different links side by side
            // stay separate.
            if (!groupRuns.empty() && groupAddress != link.m_wstrAddress) writeGroup();
            groupRuns += runs;
            groupKind = link.m_iKind;
            groupAddress = link.m_wstrAddress;
            if (word == last) writeGroup();
        } else {
            writeGroup();
            result += runs;
        }
        previousHadTab = TabWidth(word) > 0.0f;
    }
    writeGroup();
    return result;
}

// The space behind a word takes that word's style, with flags set where the next word differs in
// highlight, underline or strike-through. The last word has nothing to compare with, so all its
// flags are set.
void CPagesWriter::SetPdfWordsStyle(const nsPDFData::CTextBase* wordBase, const nsPDFData::CTextBase* nextBase,
                                    const nsPDFData::CTextBase* lastWord, std::wstring& charStyle,
                                    std::wstring& spaceStyle)
{
    const auto* word = static_cast<const nsPDFData::CTextWord*>(wordBase);
    const auto* next = static_cast<const nsPDFData::CTextWord*>(nextBase);
    // The helper calls need a variable for this argument, but its value is not read here.
    float unusedSpacing = 0.0f;
    std::wstring definition;
    charStyle = m_pStyleSheetHelper->GetCurWordCharacterInfoName(word, definition, unusedSpacing, false);
    m_wstrCharacterStyles += definition;
    // One number per word keeps the space styles' names distinct, so the counter must rise in both
    // branches.
    const std::wstring number = std::to_wstring(m_iSpaceStyleNum);
    if (wordBase == lastWord || next == nullptr) {
        spaceStyle = L"character-style-for-space-" + number;
        definition = m_pStyleSheetHelper->GetCharacterStyleStr(word, spaceStyle, true, true, true, true, 2,
                                                               unusedSpacing, false);
    } else {
        spaceStyle = L"character-style-for-space" + number;
        definition = m_pStyleSheetHelper->GetCharacterStyleStr(
            word, spaceStyle, false, word->m_bHighlighted != next->m_bHighlighted,
            word->m_font.m_bUnderLine != next->m_font.m_bUnderLine, word->m_font.m_bStrike != next->m_font.m_bStrike, 2,
            unusedSpacing, false);
    }
    ++m_iSpaceStyleNum;
    m_wstrCharacterStyles += definition;
}

}  // namespace nsPagesWriter
