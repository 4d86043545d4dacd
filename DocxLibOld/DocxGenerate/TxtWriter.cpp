// Plain-text output: the text of every page collected in the writer's body, written at the end as
// one UTF-8 file with a byte-order mark and "\r\n" line ends.
#include <list>
#include <string>

#include "Common/BaseData/BaseData.h"
#include "Common/CommonFunction/FileHelpers.h"
#include "Common/CommonFunction/StringConvert.h"
#include "DocxLibOld/DocxGenerate/DocxWriterOld.h"
#include "DocxLibOld/DocxGenerate/PageWriter.h"

namespace nsDocxWriterOld {

namespace {

using nsPDFData::CTextBase;
using ElementList = std::list<CTextBase*>;

const ElementList kNoElements;

// The walk goes by depth (flows, then blocks, then lines), not by element kind; these give the
// lists an element holds, or none for an element that holds no such list.
const ElementList& ChildrenOf(const CTextBase* element) {
    if (const auto* line = dynamic_cast<const nsPDFData::CTextLine*>(element)) return line->m_lstChildren;
    if (const auto* flow = dynamic_cast<const nsPDFData::CTextFlow*>(element)) return flow->m_lstBlocks;
    if (const auto* block = dynamic_cast<const nsPDFData::CTextBlock*>(element)) return block->m_lstLines;
    return kNoElements;
}

const ElementList& WordsOf(const CTextBase* element) {
    if (const auto* line = dynamic_cast<const nsPDFData::CTextLine*>(element)) return line->m_lstWords;
    return kNoElements;
}

// The words' texts, unchanged, with one space between neighbours.
void AppendWords(const ElementList& words, std::wstring& out) {
    size_t left = words.size();
    for (const CTextBase* element : words) {
        if (element != nullptr && element->m_type == CTextBase::emWord)
            if (const auto* word = dynamic_cast<const nsPDFData::CTextWord*>(element)) out += word->m_wstrText;
        if (--left > 0) out += L' ';
    }
}

constexpr const wchar_t* kBannerStars = L"****************************";  // 28

}  // namespace

std::wstring CPageWriter::getPageTextString(const nsPDFData::CTextPage& page, int pageNumber) {
    std::wstring text;
    if (CDocxWriter::writePageNumber()) {
        text += kBannerStars;
        text += L" Page ";
        text += std::to_wstring(pageNumber);
        text += kBannerStars;
        text += L"\r\n";
    }

    for (const CTextBase* flow : page.m_lstTexts) {
        for (const CTextBase* block : ChildrenOf(flow)) {
            // A block is one text line: its lines joined by single spaces.
            const ElementList& lines = ChildrenOf(block);
            size_t left = lines.size();
            for (const CTextBase* line : lines) {
                AppendWords(WordsOf(line), text);
                if (--left > 0) text += L' ';
            }
            text += L"\r\n";
        }
        text += L"\r\n";
    }

    for (const nsPDFData::CTextBox* box : page.m_vecTextBoxes) {
        if (box == nullptr) continue;
        AppendWords(WordsOf(box->m_pContent), text);
        text += L"\r\n";
    }
    return text;
}

bool CDocxWriter::writeTxtFile(const std::wstring&) {
    if (body.empty()) return false;

    std::string bytes;
    wstring_to_utf8string(body, bytes);
    bytes.insert(0, "\xEF\xBB\xBF");
    // The destination is written fresh: a file already there is replaced, never appended to.
    return fileFromString(outPath, bytes.data(), bytes.size());
}

}  // namespace nsDocxWriterOld
