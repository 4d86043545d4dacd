/*
 * Lays out a text block as one paragraph per line, with empty paragraphs filling the vertical
 * gaps. BlockLines walks the block's children and calls the writer's hooks for the gap, the words
 * and the paragraph style, in that order. LineWordRuns serves the words hook: it joins the word
 * runs and reports height, width and tab stops through CLineRuns, which BlockLines then reads to
 * style the paragraph and place the next line.
 */
#include "Writers/IWork/TextBoxLines.h"

#include <cmath>

#include "Common/BaseData/BaseData.h"
#include "Writers/IWork/IWorkXml.h"
#include "Writers/IWork/WordRuns.h"
#include "Writers/Text/GapBound.h"

namespace nsIWork {

namespace {

bool Linked(const nsPDFData::CTextWord& w)
{
    return !w.m_link.m_wstrAddress.empty() && w.m_link.m_iKind != nsPDFData::emLinkPage;
}

bool UsableHeight(float h) { return std::isfinite(h) && h > 0.0f; }

}  // namespace

std::wstring SpaceStyle(const nsPDFData::CTextWord* word, const nsPDFData::CTextWord* previous,
                        const nsPDFData::CTextWord* first, int number, const std::wstring& suffix,
                        const CharacterStyleXml& style, std::wstring& xml)
{
    const std::wstring tail = std::to_wstring(number) + suffix;
    // The two name forms differ by a hyphen, so number 12 gives "space-12" for a line's first word
    // and "space12" for a later one, and the two cannot collide.
    if (word == first) {
        const std::wstring name = L"character-style-for-space-" + tail;
        xml = style(word, name, true, true, true, true);
        return name;
    }
    const std::wstring name = L"character-style-for-space" + tail;
    // Each flag is true where the two words disagree, which leaves that decoration out of the
    // space between them.
    xml = style(previous, name, false, word->m_bHighlighted != previous->m_bHighlighted,
                word->m_font.m_bUnderLine != previous->m_font.m_bUnderLine,
                word->m_font.m_bStrike != previous->m_font.m_bStrike);
    return name;
}

std::wstring LineWordRuns(const std::vector<const nsPDFData::CTextWord*>& words, const CWordGapText& text,
                          const CLineHooks& hooks, float left, bool relative, CLineRuns& line)
{
    const nsPDFData::CTextWord* first = nullptr;
    for (const nsPDFData::CTextWord* w : words)
        if (w != nullptr) {
            first = w;
            break;
        }
    std::wstring result;
    if (first == nullptr) return result;

    // The first word is its own predecessor, so the hooks never receive a null previous word.
    const nsPDFData::CTextWord* previous = first;
    const nsPDFData::CTextWord* runWord = nullptr;  // first word of the open link run
    std::wstring run;
    auto closeRun = [&]() {
        if (runWord == nullptr) return;
        result += hooks.link(runWord->m_link.m_iKind, runWord->m_link.m_wstrAddress, run);
        run.clear();
        runWord = nullptr;
    };
    for (const nsPDFData::CTextWord* w : words) {
        if (w == nullptr) continue;
        std::wstring wordStyle, spaceStyle;
        hooks.wordStyles(w, previous, first, wordStyle, spaceStyle);
        float width = 0.0f, height = 0.0f;
        text.GetWordWidAndHei(w, width, height, false);
        if (UsableHeight(height)) {
            line.lastHeight = height;
            if (height < line.height) line.height = height;
        }
        // The first gap runs from left, later ones from the previous word's right edge: a word at
        // 50 after one at 20 that is 25 wide has a gap of 5.
        float gap = w == first ? w->m_layout.pos.x - left
                               : w->m_layout.pos.x - (previous->m_layout.pos.x + previous->m_layout.siz.sx);
        // A negative gap gets no white space under every writer's rule.
        if (w == first && line.startsAtFirstWord) gap = -1.0f;
        const std::wstring runs =
            text.GetTextWordsStr(w, previous, wordStyle, spaceStyle, gap, line.tabStops, relative, left);
        line.width += gap + width;
        if (!Linked(*w)) {
            closeRun();
            // An unlinked word closes the open link before its own runs are added, which keeps the
            // text in reading order.
            result += runs;
        } else if (runWord != nullptr && runWord->m_link.m_wstrAddress == w->m_link.m_wstrAddress) {
            // Only the address is compared; the link element takes its kind from the run's first
            // word.
            run += runs;
        } else {
            closeRun();
            run = runs;
            runWord = w;
        }
        previous = w;
    }
    // Without this, a link that reaches the end of the line would lose its text.
    closeRun();
    return result;
}

int EmptyParagraphTens(float gap)
{
    // The negated comparison also turns away NaN, and the second test infinity.
    if (!(gap >= 10.0f) || !std::isfinite(gap)) return 0;
    const float tens = std::floor(gap / 10.0f);
    // The bound is checked while the value is still a float, since converting one too large for
    // int is undefined.
    return tens > static_cast<float>(nsWriters::kMaxGapTens) ? nsWriters::kMaxGapTens : static_cast<int>(tens);
}

std::wstring EmptyParagraphs(float gap, const std::wstring& tenPointStyle,
                             const std::function<std::wstring(float rest)>& restStyle)
{
    if (!(gap > 0.0f) || !std::isfinite(gap)) return {};
    const CXmlBuilder xml;
    const std::wstring br = xml.GetBrElements();
    std::wstring out;
    float rest = gap;
    if (gap >= 10.0f) {
        const int count = EmptyParagraphTens(gap);
        for (int k = 0; k < count; ++k) out += xml.GetParagraphElement(tenPointStyle, br);
        // The rest comes from the full gap, not from the capped count. A gap of 25 gives two
        // ten-point paragraphs and a rest of 5; a gap of 20 leaves no rest, so restStyle is not
        // called.
        rest = gap - 10.0f * std::floor(gap / 10.0f);
    }
    if (rest > 0.0f) out += xml.GetParagraphElement(restStyle(rest), br);
    return out;
}

std::wstring EmptyParagraphsFromZero(float gap, const std::wstring& tenPointStyle,
                                     const std::function<std::wstring(float rest)>& restStyle)
{
    // A gap of exactly 0 calls restStyle with 0; a negative gap falls through and gives nothing.
    if (gap >= 0.0f && gap < 10.0f) {
        const CXmlBuilder xml;
        return xml.GetParagraphElement(restStyle(gap), xml.GetBrElements());
    }
    return EmptyParagraphs(gap, tenPointStyle, restStyle);
}

CBlockLines BlockLines(const nsPDFData::CTextLine* block, float top, float offset, const CBlockHooks& hooks)
{
    using nsPDFData::CTextBase;
    CBlockLines out;
    out.width = block->m_layout.siz.sx;
    const CTextBase* last = nullptr;
    // Any non-null child counts as last, tables included, so when a table ends the block even the
    // final line gets a break.
    for (const CTextBase* child : block->m_lstChildren)
        if (child != nullptr) last = child;
    const CXmlBuilder xml;
    float previousBottom = top;
    for (const CTextBase* child : block->m_lstChildren) {
        if (child == nullptr) continue;
        // Tables are handled before the words hook is tested, so they are handed on even without
        // one. They leave previousBottom as it was.
        if (child->m_type == CTextBase::emTable) {
            if (hooks.table) hooks.table(static_cast<const nsPDFData::CLogicTable*>(child));
            continue;
        }
        // Whatever is neither a table nor a word is cast to a line below. From here on,
        // emptyParagraphs and paragraphStyle must be set along with words.
        if (!hooks.words || child->m_type == CTextBase::emWord) continue;
        const auto* line = static_cast<const nsPDFData::CTextLine*>(child);
        const float lineTop = line->m_layout.pos.y + offset;
        const float gap = lineTop - previousBottom;
        const std::wstring empties = hooks.emptyParagraphs(gap);
        CLineRuns runs;
        runs.height = line->m_layout.siz.sy;
        // This call has to come before paragraphStyle, because it fills the tab stops and may
        // lower the height that the style is made from.
        std::wstring words = hooks.words(line, runs);
        if (child != last) words += xml.GetBrElements();
        out.height += gap + runs.lastHeight;
        out.paragraphs += empties + xml.GetParagraphElement(hooks.paragraphStyle(runs.height, runs.tabStops), words);
        // The next gap starts from the lowered height: a line at 100 whose height drops from 14 to
        // 12 ends at 112, so a line at 118 has a gap of 6.
        previousBottom = lineTop + runs.height;
        if (runs.width > out.width) out.width = runs.width;
    }
    return out;
}

}  // namespace nsIWork
