// Turning recognised words into page text: sizes, boxes, fonts, drop capitals, line closing and the
// text-only tree for plain-text output. The word lists stand in for what the engine reports.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Common/BaseData/TextTree.h"
#include "PdfCapture/Ocr/OcrTextPage.h"

namespace {

using nsOcr::COcrWord;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

COcrWord Word(const char* text, int left, int top, int right, int bottom, bool lineStart = false,
              bool lineEnd = false) {
    COcrWord w;
    w.m_strText = text;
    w.m_bBlank = true;
    for (const char* p = text; *p != '\0'; ++p)
        if (*p != ' ') w.m_bBlank = false;
    w.m_iLeft = left;
    w.m_iTop = top;
    w.m_iRight = right;
    w.m_iBottom = bottom;
    w.m_bLineStart = lineStart;
    w.m_bLineEnd = lineEnd;
    w.m_iPointSize = 12;
    return w;
}

// The lines of the page, flow by flow, each as its words' texts.
std::vector<std::vector<std::wstring>> Lines(const CTextPage& page) {
    std::vector<std::vector<std::wstring>> out;
    for (const CTextBase* flow : page.m_lstTexts) {
        EXPECT_EQ(flow->m_type, CTextBase::emFlow);
        for (const CTextBase* block : static_cast<const CTextLine*>(flow)->m_lstChildren) {
            EXPECT_EQ(block->m_type, CTextBase::emBlock);
            for (const CTextBase* line : static_cast<const CTextLine*>(block)->m_lstChildren) {
                EXPECT_EQ(line->m_type, CTextBase::emLine);
                std::vector<std::wstring> words;
                for (const CTextBase* w : static_cast<const CTextLine*>(line)->m_lstWords)
                    words.push_back(static_cast<const CTextWord*>(w)->m_wstrText);
                out.push_back(words);
            }
        }
    }
    return out;
}

const CTextWord& FirstWord(const CTextPage& page) {
    const auto* flow = static_cast<const CTextLine*>(page.m_lstTexts.front());
    const auto* block = static_cast<const CTextLine*>(flow->m_lstChildren.front());
    const auto* line = static_cast<const CTextLine*>(block->m_lstChildren.front());
    return *static_cast<const CTextWord*>(line->m_lstWords.front());
}

struct SizeCase {
    int pointSize;
    float pixelsPerPoint;
    int engineDpi;
    float size;
};

class OcrWordSizeTest : public ::testing::TestWithParam<SizeCase> {};

// The engine's point size is in points of the resolution it worked at: taken back to pixel rows and
// over the pixels per point it gives the size on the page, truncated, never below 5.
TEST_P(OcrWordSizeTest, PointSizeBecomesPoints) {
    const SizeCase& c = GetParam();
    std::vector<COcrWord> words{Word("Text", 0, 0, 40, 20, true, true)};
    words[0].m_iPointSize = c.pointSize;
    CTextPage page;
    nsOcr::BuildOcrTextPage(words, c.pixelsPerPoint, c.engineDpi, page);
    ASSERT_EQ(page.m_lstTexts.size(), 1u);
    EXPECT_FLOAT_EQ(FirstWord(page).m_font.m_fSize, c.size);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, OcrWordSizeTest,
    ::testing::Values(
        // told the true 288 dpi, the engine's point sizes are the page's
        SizeCase{11, 4.0f, 288, 11.0f}, SizeCase{22, 4.0f, 288, 22.0f}, SizeCase{0, 4.0f, 288, 5.0f},
        SizeCase{4, 4.0f, 288, 5.0f}, SizeCase{5, 4.0f, 288, 5.0f},
        // no resolution from the engine: the image's true one
        SizeCase{11, 4.0f, 0, 11.0f}, SizeCase{11, 4.0f, -1, 11.0f},
        // an engine working at 72 dpi reports pixel rows: a quarter of them
        SizeCase{19, 4.0f, 72, 5.0f}, SizeCase{23, 4.0f, 72, 5.0f}, SizeCase{43, 4.0f, 72, 10.0f},
        SizeCase{47, 4.0f, 72, 11.0f}, SizeCase{88, 4.0f, 72, 22.0f},
        // a capped rendering at 144 dpi: two pixels per point
        SizeCase{12, 2.0f, 144, 12.0f},
        // too coarse for the engine, which estimated 300 dpi: 30 points there are 125 rows, 62 points
        SizeCase{30, 2.0f, 300, 62.0f},
        // a resolution a float step below 288 dpi loses no point
        SizeCase{12, 3.9999998f, 288, 12.0f}));

struct ResolutionCase {
    float pixelsPerPoint;
    int dpi;
};

class OcrEngineResolutionTest : public ::testing::TestWithParam<ResolutionCase> {};

TEST_P(OcrEngineResolutionTest, IsTheRenderingsTrueResolution) {
    EXPECT_EQ(nsOcr::EngineResolution(GetParam().pixelsPerPoint), GetParam().dpi);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, OcrEngineResolutionTest,
                         ::testing::Values(ResolutionCase{4.0f, 288}, ResolutionCase{3.9999998f, 288},
                                           ResolutionCase{2.0f, 144}, ResolutionCase{287.5f / 72.0f, 288},
                                           ResolutionCase{0.0f, 288}, ResolutionCase{-4.0f, 288},
                                           ResolutionCase{std::numeric_limits<float>::quiet_NaN(), 288},
                                           ResolutionCase{std::numeric_limits<float>::infinity(), 288},
                                           ResolutionCase{2000.0f, 288}, ResolutionCase{0.001f, 1}));

TEST(OcrTextPageTest, WordTakesBoxColourSequenceAndDefaultFont) {
    std::vector<COcrWord> words{Word("Hello", 100, 200, 300, 248, true), Word("world", 320, 202, 500, 250, false, true)};
    CTextPage page;
    nsOcr::BuildOcrTextPage(words, 4.0f, 288, page);
    ASSERT_EQ(Lines(page), (std::vector<std::vector<std::wstring>>{{L"Hello", L"world"}}));
    const auto* flow = static_cast<const CTextLine*>(page.m_lstTexts.front());
    const auto* block = static_cast<const CTextLine*>(flow->m_lstChildren.front());
    const auto* line = static_cast<const CTextLine*>(block->m_lstChildren.front());
    const auto* second = static_cast<const CTextWord*>(line->m_lstWords.back());
    const CTextWord& first = FirstWord(page);

    EXPECT_FLOAT_EQ(first.m_layout.pos.x, 25.0f);
    EXPECT_FLOAT_EQ(first.m_layout.pos.y, 50.0f);
    EXPECT_FLOAT_EQ(first.m_layout.siz.sx, 50.0f);
    EXPECT_FLOAT_EQ(first.m_layout.siz.sy, 12.0f);
    EXPECT_EQ(first.m_textColor, nsPDFData::CColor(0.0, 0.0, 0.0, 255.0));
    EXPECT_EQ(first.m_iTextSeq, 0);
    EXPECT_EQ(second->m_iTextSeq, 1);
    EXPECT_EQ(line->m_iTextSeq, 0);
    // The engine names no font with its LSTM models: the default stands in, nothing is left empty.
    EXPECT_EQ(first.m_font.m_wstrName, L"Times New Roman");
    EXPECT_FALSE(first.m_font.m_bItalic);
    EXPECT_FALSE(first.m_font.m_bBold);

    // Line, block and flow share the merged rectangle: height of the tallest word, not the union.
    const nsPDFData::CLayout merged(25.0f, 50.0f, 100.0f, 12.0f);
    for (const CTextBase* element : {static_cast<const CTextBase*>(flow), static_cast<const CTextBase*>(block),
                                     static_cast<const CTextBase*>(line)}) {
        EXPECT_FLOAT_EQ(element->m_layout.pos.x, merged.pos.x);
        EXPECT_FLOAT_EQ(element->m_layout.pos.y, merged.pos.y);
        EXPECT_FLOAT_EQ(element->m_layout.siz.sx, merged.siz.sx);
        EXPECT_FLOAT_EQ(element->m_layout.siz.sy, merged.siz.sy);
    }
}

TEST(OcrTextPageTest, EngineFontNameIsKeptAndItalicReadFromIt) {
    std::vector<COcrWord> words{Word("one", 0, 0, 40, 20, true), Word("two", 50, 0, 90, 20),
                                Word("three", 100, 0, 140, 20, false, true)};
    words[0].m_bHasFontName = true;
    words[0].m_strFontName = "Arial-ItalicMT";
    words[1].m_bHasFontName = true;
    words[1].m_strFontName = "Courier";
    words[2].m_bItalic = true;  // the engine's own flag, no name
    CTextPage page;
    nsOcr::BuildOcrTextPage(words, 4.0f, 288, page);
    const auto* line = static_cast<const CTextLine*>(
        static_cast<const CTextLine*>(static_cast<const CTextLine*>(page.m_lstTexts.front())->m_lstChildren.front())
            ->m_lstChildren.front());
    std::vector<const CTextWord*> w;
    for (const CTextBase* b : line->m_lstWords) w.push_back(static_cast<const CTextWord*>(b));
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0]->m_font.m_wstrName, L"Arial-ItalicMT");
    EXPECT_TRUE(w[0]->m_font.m_bItalic);
    EXPECT_EQ(w[1]->m_font.m_wstrName, L"Courier");
    EXPECT_FALSE(w[1]->m_font.m_bItalic);
    EXPECT_EQ(w[2]->m_font.m_wstrName, L"Times New Roman");
    EXPECT_TRUE(w[2]->m_font.m_bItalic);
}

TEST(OcrTextPageTest, TallFirstWordBecomesDropCapitalBox) {
    // A 'W' 130 pixels tall, then two 30-pixel words on the same text line.
    std::vector<COcrWord> words{Word("W", 100, 100, 200, 230, true), Word("hen", 210, 200, 280, 230),
                                Word("the", 290, 200, 350, 230, false, true),
                                Word("next", 100, 260, 180, 290, true, true)};
    CTextPage page;
    nsOcr::BuildOcrTextPage(words, 4.0f, 288, page);
    EXPECT_EQ(Lines(page), (std::vector<std::vector<std::wstring>>{{L"hen", L"the"}, {L"next"}}));
    ASSERT_EQ(page.m_vecTextBoxes.size(), 1u);
    const nsPDFData::CTextBox* box = page.m_vecTextBoxes[0];
    ASSERT_NE(box->m_pContent, nullptr);
    ASSERT_EQ(box->m_pContent->m_type, CTextBase::emLine);
    const auto* boxLine = static_cast<const CTextLine*>(box->m_pContent);
    ASSERT_EQ(boxLine->m_lstWords.size(), 1u);
    EXPECT_EQ(static_cast<const CTextWord*>(boxLine->m_lstWords.front())->m_wstrText, L"W");
    EXPECT_FLOAT_EQ(box->m_layout.pos.x, 25.0f);
    EXPECT_FLOAT_EQ(box->m_layout.siz.sy, 32.5f);
    EXPECT_FLOAT_EQ(boxLine->m_layout.siz.sy, 32.5f);
    // The line's rectangle no longer includes the capital.
    const auto* line = static_cast<const CTextLine*>(
        static_cast<const CTextLine*>(static_cast<const CTextLine*>(page.m_lstTexts.front())->m_lstChildren.front())
            ->m_lstChildren.front());
    EXPECT_FLOAT_EQ(line->m_layout.pos.x, 52.5f);
}

TEST(OcrTextPageTest, FirstWordAtMostFourTimesTallerStaysInLine) {
    std::vector<COcrWord> words{Word("A", 0, 0, 40, 120, true), Word("b", 50, 90, 60, 120, false, true)};
    CTextPage page;
    nsOcr::BuildOcrTextPage(words, 4.0f, 288, page);
    EXPECT_TRUE(page.m_vecTextBoxes.empty());
    EXPECT_EQ(Lines(page), (std::vector<std::vector<std::wstring>>{{L"A", L"b"}}));
}

// A blank last word still ends its line: the next line is not merged into it, and the page's last
// line is not lost.
TEST(OcrTextPageTest, LineEndingInDroppedWordIsClosed) {
    std::vector<COcrWord> words{Word("first", 0, 0, 40, 20, true), Word(" ", 50, 0, 60, 20, false, true),
                                Word("second", 0, 30, 40, 50), Word("", 50, 30, 60, 50, false, true)};
    CTextPage page;
    nsOcr::BuildOcrTextPage(words, 4.0f, 288, page);
    EXPECT_EQ(Lines(page), (std::vector<std::vector<std::wstring>>{{L"first"}, {L"second"}}));
}

TEST(OcrTextPageTest, LineOfOnlyBlankWordsIsNotKept) {
    std::vector<COcrWord> words{Word(" ", 0, 0, 40, 20, true, true), Word("kept", 0, 30, 40, 50, true, true)};
    CTextPage page;
    nsOcr::BuildOcrTextPage(words, 4.0f, 288, page);
    EXPECT_EQ(Lines(page), (std::vector<std::vector<std::wstring>>{{L"kept"}}));
    EXPECT_EQ(FirstWord(page).m_iTextSeq, 0);
}

TEST(OcrTextPageTest, MergeWRectOfEmptyLineIsZero) {
    CTextLine line(CTextBase::emLine);
    const nsPDFData::CLayout r = nsOcr::MergeWRect(line);
    EXPECT_EQ(r.siz.sx, 0.0f);
    EXPECT_EQ(r.siz.sy, 0.0f);
}

TEST(OcrTextPageFormattedTest, KeepsBlockParagraphLineOrderWithoutGeometry) {
    std::vector<COcrWord> words{
        Word("a", 10, 10, 20, 20, true), Word("b", 30, 10, 40, 20, false, true),  // block 1, para 1
        Word("c", 10, 30, 20, 40, true, true),                                    // block 1, para 1, line 2
        Word("d", 10, 50, 20, 60, true, true),                                    // block 1, para 2
        Word(" ", 10, 70, 20, 80, true, true),                                    // block 1, para 3: blank only
        Word("e", 10, 90, 20, 100, true, true),                                   // block 2
        Word(" ", 10, 120, 20, 130, true, true),                                  // block 3: blank only
    };
    words[0].m_bBlockStart = words[0].m_bParaStart = true;
    words[3].m_bParaStart = true;
    words[4].m_bParaStart = true;
    words[5].m_bBlockStart = words[5].m_bParaStart = true;
    words[6].m_bBlockStart = words[6].m_bParaStart = true;
    CTextPage page;
    nsOcr::BuildOcrTextPageFormatted(words, page);

    // flows -> blocks -> lines -> word texts
    std::vector<std::vector<std::vector<std::vector<std::wstring>>>> tree;
    for (const CTextBase* flow : page.m_lstTexts) {
        ASSERT_EQ(flow->m_type, CTextBase::emFlow);
        auto& f = tree.emplace_back();
        for (const CTextBase* block : static_cast<const CTextLine*>(flow)->m_lstChildren) {
            ASSERT_EQ(block->m_type, CTextBase::emBlock);
            auto& b = f.emplace_back();
            for (const CTextBase* line : static_cast<const CTextLine*>(block)->m_lstChildren) {
                ASSERT_EQ(line->m_type, CTextBase::emLine);
                auto& l = b.emplace_back();
                for (const CTextBase* w : static_cast<const CTextLine*>(line)->m_lstWords) {
                    const auto* word = static_cast<const CTextWord*>(w);
                    l.push_back(word->m_wstrText);
                    EXPECT_EQ(word->m_layout.siz.sx, 0.0f);
                    EXPECT_EQ(word->m_font.m_fSize, 0.0f);
                    EXPECT_TRUE(word->m_font.m_wstrName.empty());
                    EXPECT_EQ(word->m_iTextSeq, 0);
                }
            }
        }
    }
    using Tree = decltype(tree);
    EXPECT_EQ(tree, (Tree{{{{L"a", L"b"}, {L"c"}}, {{L"d"}}}, {{{L"e"}}}}));
    EXPECT_TRUE(page.m_vecTextBoxes.empty());
}

}  // namespace
