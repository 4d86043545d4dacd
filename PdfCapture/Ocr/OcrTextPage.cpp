#include "PdfCapture/Ocr/OcrTextPage.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/FontNames.h"
#include "Common/CommonFunction/StringConvert.h"

namespace nsOcr {

namespace {

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

// The name words get when the engine names no font; the fonts pass measures with it.
constexpr const wchar_t* kDefaultFontName = L"Times New Roman";
// Sizes below this would make recognised text unreadable; small rows are raised to it.
constexpr float kMinimumSize = 5.0f;
// A first word this many times taller than the next one is a drop capital.
constexpr float kDropCapRatio = 4.0f;

// The engine reports a row's size in points of the resolution it worked at; that is rows of pixels
// times 72 over that resolution. Going back to pixels and then to the page's points keeps the size
// right whatever resolution the engine used, including one it had to estimate.
float WordSize(int pointSize, float pixelsPerPoint, int engineDpi) {
    const float pixelRows = static_cast<float>(pointSize) * static_cast<float>(engineDpi) / 72.0f;
    // The small allowance keeps a resolution that is a float step off (287.99998 dpi) from losing a point.
    const float size = std::floor(pixelRows / pixelsPerPoint + 1e-3f);
    return size < kMinimumSize ? kMinimumSize : size;
}

CTextWord* MakeWord(const COcrWord& source, float pixelsPerPoint, int engineDpi, int32_t seq) {
    auto* word = new CTextWord();
    const float scale = 1.0f / pixelsPerPoint;
    word->m_layout = nsPDFData::CLayout(static_cast<float>(source.m_iLeft) * scale, static_cast<float>(source.m_iTop) * scale,
                                        static_cast<float>(source.m_iRight - source.m_iLeft) * scale,
                                        static_cast<float>(source.m_iBottom - source.m_iTop) * scale);
    utf8string_to_wstring(source.m_strText, word->m_wstrText);
    if (source.m_bHasFontName) MultiBytesToWideChar(source.m_strFontName.c_str(), word->m_font.m_wstrName, 0);
    if (word->m_font.m_wstrName.empty()) word->m_font.m_wstrName = kDefaultFontName;
    word->m_font.m_fSize = WordSize(source.m_iPointSize, pixelsPerPoint, engineDpi);
    word->m_font.m_bItalic =
        source.m_bItalic || (source.m_bHasFontName && FindItalicString(source.m_strFontName.c_str()));
    word->m_textColor = nsPDFData::CColor(0.0, 0.0, 0.0, 255.0);
    word->m_iTextSeq = seq;
    return word;
}

// Moves the line's first word into a text box of its own on the page.
void MoveToDropCapBox(CTextLine& line, nsPDFData::CTextPage& page) {
    CTextBase* first = line.m_lstWords.front();
    auto box = std::make_unique<nsPDFData::CTextBox>();
    auto* boxLine = new CTextLine(CTextBase::emLine);
    boxLine->m_layout = first->m_layout;
    boxLine->m_iTextSeq = static_cast<CTextWord*>(first)->m_iTextSeq;
    box->m_pContent = boxLine;
    box->m_layout = first->m_layout;
    boxLine->m_lstWords.push_back(first);
    line.m_lstWords.pop_front();
    page.m_vecTextBoxes.push_back(box.release());
}

}  // namespace

nsPDFData::CLayout MergeWRect(const CTextLine& line) {
    if (line.m_lstWords.empty()) return {};
    float x = 0.0f, y = 0.0f, right = 0.0f, height = 0.0f;
    bool first = true;
    for (const CTextBase* word : line.m_lstWords) {
        const nsPDFData::CLayout& r = word->m_layout;
        if (first) {
            x = r.pos.x;
            y = r.pos.y;
            right = r.pos.x + r.siz.sx;
            height = r.siz.sy;
            first = false;
            continue;
        }
        x = std::min(x, r.pos.x);
        y = std::min(y, r.pos.y);
        right = std::max(right, r.pos.x + r.siz.sx);
        height = std::max(height, r.siz.sy);
    }
    return nsPDFData::CLayout(x, y, right - x, height);
}

int EngineResolution(float pixelsPerPoint) {
    if (!(pixelsPerPoint > 0.0f) || !std::isfinite(pixelsPerPoint) || pixelsPerPoint > 1000.0f) pixelsPerPoint = 4.0f;
    return std::max(1, static_cast<int>(std::lround(pixelsPerPoint * 72.0f)));
}

void BuildOcrTextPage(const std::vector<COcrWord>& words, float pixelsPerPoint, int engineDpi,
                      nsPDFData::CTextPage& page) {
    if (!(pixelsPerPoint > 0.0f) || !std::isfinite(pixelsPerPoint)) pixelsPerPoint = 4.0f;
    if (engineDpi <= 0) engineDpi = EngineResolution(pixelsPerPoint);
    std::unique_ptr<CTextLine> line;
    bool firstWordPending = false;
    int32_t counter = 0;

    // Closing does not depend on the last word of the line being kept: a dropped last word must not
    // merge two lines or lose the last one.
    auto closeLine = [&]() {
        if (!line) return;
        if (line->m_lstWords.empty()) {
            line.reset();
            return;
        }
        const nsPDFData::CLayout rect = MergeWRect(*line);
        line->m_layout = rect;
        auto block = std::make_unique<CTextLine>(CTextBase::emBlock);
        auto flow = std::make_unique<CTextLine>(CTextBase::emFlow);
        block->m_layout = rect;
        flow->m_layout = rect;
        block->m_iTextSeq = line->m_iTextSeq;
        flow->m_iTextSeq = line->m_iTextSeq;
        block->m_lstChildren.push_back(line.release());
        flow->m_lstChildren.push_back(block.release());
        page.m_lstTexts.push_back(flow.release());
    };

    for (const COcrWord& source : words) {
        if (source.m_bLineStart || source.m_bParaStart || source.m_bBlockStart || !line) {
            closeLine();
            line = std::make_unique<CTextLine>(CTextBase::emLine);
            line->m_iTextSeq = -1;
            firstWordPending = true;
        }
        if (!source.m_bBlank) {
            CTextWord* word = MakeWord(source, pixelsPerPoint, engineDpi, counter++);
            if (line->m_iTextSeq < 0) line->m_iTextSeq = word->m_iTextSeq;
            if (firstWordPending && line->m_lstWords.size() == 1) {
                firstWordPending = false;
                if (line->m_lstWords.front()->m_layout.siz.sy > kDropCapRatio * word->m_layout.siz.sy)
                    MoveToDropCapBox(*line, page);
            }
            line->m_lstWords.push_back(word);
        }
        if (source.m_bLineEnd) closeLine();
    }
    closeLine();
}

void BuildOcrTextPageFormatted(const std::vector<COcrWord>& words, nsPDFData::CTextPage& page) {
    std::unique_ptr<CTextLine> flow;
    std::unique_ptr<CTextLine> block;
    std::unique_ptr<CTextLine> line;

    auto closeLine = [&]() {
        if (!line) return;
        if (line->m_lstWords.empty())
            line.reset();
        else
            block->m_lstChildren.push_back(line.release());
    };
    auto closeBlock = [&]() {
        closeLine();
        if (!block) return;
        if (block->m_lstChildren.empty())
            block.reset();
        else
            flow->m_lstChildren.push_back(block.release());
    };
    auto closeFlow = [&]() {
        closeBlock();
        if (!flow) return;
        if (flow->m_lstChildren.empty())
            flow.reset();
        else
            page.m_lstTexts.push_back(flow.release());
    };

    for (const COcrWord& source : words) {
        const bool newFlow = source.m_bBlockStart || !flow;
        const bool newBlock = newFlow || source.m_bParaStart || !block;
        const bool newLine = newBlock || source.m_bLineStart || !line;
        if (newFlow) {
            closeFlow();
            flow = std::make_unique<CTextLine>(CTextBase::emFlow);
        }
        if (newBlock) {
            closeBlock();
            block = std::make_unique<CTextLine>(CTextBase::emBlock);
        }
        if (newLine) {
            closeLine();
            line = std::make_unique<CTextLine>(CTextBase::emLine);
        }
        if (source.m_bBlank) continue;
        auto* word = new CTextWord();
        utf8string_to_wstring(source.m_strText, word->m_wstrText);
        line->m_lstWords.push_back(word);
    }
    closeFlow();
}

}  // namespace nsOcr
