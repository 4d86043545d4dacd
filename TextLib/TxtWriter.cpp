#include "TextLib/TxtWriter.h"

#include <algorithm>
#include <list>
#include <string>

#include "Common/BaseData/TextTree.h"
#include "Writers/Text/Utf8File.h"

namespace nsTxtWriter {

namespace {

using nsPDFData::CTextBase;
using ElementList = std::list<CTextBase*>;

const ElementList kNoElements;

// The walk goes by depth (flows, then blocks, then lines), not by element kind; these give the
// lists an element holds, or none for an element that holds no such list.
const ElementList& ChildrenOf(const CTextBase* element) {
    if (const auto* line = nsPDFData::AsTextLine(element)) return line->m_lstChildren;
    if (const auto* flow = dynamic_cast<const nsPDFData::CTextFlow*>(element)) return flow->m_lstBlocks;
    if (const auto* block = dynamic_cast<const nsPDFData::CTextBlock*>(element)) return block->m_lstLines;
    return kNoElements;
}

const ElementList& WordsOf(const CTextBase* element) {
    if (const auto* line = nsPDFData::AsTextLine(element)) return line->m_lstWords;
    return kNoElements;
}

const nsPDFData::CTextWord* AsWord(const CTextBase* element) {
    if (element == nullptr || element->m_type != CTextBase::emWord) return nullptr;
    return nsPDFData::AsTextWord(element);
}

// Two neighbouring words of a line that touch on the page (a subscript after its base, a letter in
// another colour) are one word to the reader: no space goes between them. The capture breaks words
// at gaps wider than 0.15 of the size, so a gap under a tenth of it was never a space.
bool Touching(const nsPDFData::CTextWord& a, const nsPDFData::CTextWord& b) {
    const float size = std::max(a.m_font.m_fSize, b.m_font.m_fSize);
    if (!(size > 0.0f) || a.m_layout.siz.sy <= 0.0f || b.m_layout.siz.sy <= 0.0f) return false;
    const float gap = b.m_layout.pos.x - (a.m_layout.pos.x + a.m_layout.siz.sx);
    if (!(gap < 0.1f * size) || !(gap > -0.5f * size)) return false;
    const float top = std::max(a.m_layout.pos.y, b.m_layout.pos.y);
    const float bottom = std::min(a.m_layout.pos.y + a.m_layout.siz.sy, b.m_layout.pos.y + b.m_layout.siz.sy);
    return bottom > top;
}

// The words' texts, unchanged, with one space between neighbours; horizontal lines leave it out
// between words that touch.
void AppendWords(const ElementList& words, std::wstring& out, bool horizontal) {
    const nsPDFData::CTextWord* previous = nullptr;
    bool first = true;
    for (const CTextBase* element : words) {
        const nsPDFData::CTextWord* word = AsWord(element);
        if (!first && !(horizontal && previous != nullptr && word != nullptr && Touching(*previous, *word)))
            out += L' ';
        first = false;
        if (word != nullptr) out += word->m_wstrText;
        previous = word;
    }
}

constexpr const wchar_t* kBannerStars = L"****************************";  // 28

}  // namespace

std::wstring PageText(const nsPDFData::CTextPage& page, int pageNumber, bool pageBanner) {
    std::wstring text;
    if (pageBanner) {
        text += kBannerStars;
        text += L" Page ";
        text += std::to_wstring(pageNumber);
        text += kBannerStars;
        text += L"\r\n";
    }

    for (const CTextBase* flow : page.m_lstTexts) {
        for (const CTextBase* block : ChildrenOf(flow)) {
            // A block is one line of the text file: its lines joined by single spaces.
            bool firstLine = true;
            for (const CTextBase* line : ChildrenOf(block)) {
                if (!firstLine) text += L' ';
                firstLine = false;
                AppendWords(WordsOf(line), text, true);
            }
            text += L"\r\n";
        }
        text += L"\r\n";
    }

    for (const nsPDFData::CTextBox* box : page.m_vecTextBoxes) {
        if (box == nullptr) continue;
        AppendWords(WordsOf(box->m_pContent), text, box->m_iRotation == 0);
        text += L"\r\n";
    }
    return text;
}

bool WriteTextFile(const std::wstring& path, const std::wstring& text) {
    if (text.empty()) return false;
    return nsWriters::WriteUtf8File(path, text, true);
}

}  // namespace nsTxtWriter
