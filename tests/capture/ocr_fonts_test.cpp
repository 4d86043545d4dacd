// Fitting recognised words to their boxes in "Times New Roman", by destination type.

#include <gtest/gtest.h>

#include <string>

#include "Common/BaseData/TextTree.h"
#include "PdfCapture/Ocr/OcrFonts.h"

namespace {

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

// Every character is half the size wide: "abcd" at 12 pt is 24 pt wide.
bool HalfEm(const std::wstring& text, const std::wstring& font, float size, bool, bool, float& width, float& height) {
    // Refusing other font names, with the outputs left untouched, lets a test see which name was
    // set when the measuring took place.
    if (font != L"Times New Roman") return false;
    width = 0.5f * size * static_cast<float>(text.size());
    height = size;
    return true;
}

// Measures only at sizes of 10 and above.
bool FailsBelowTen(const std::wstring& text, const std::wstring&, float size, bool, bool, float& width,
                   float& height) {
    // The font name is ignored here, so size alone decides whether a measurement succeeds.
    if (size < 10.0f) return false;
    width = 0.5f * size * static_cast<float>(text.size());
    height = size;
    return true;
}

// The box is 10 high in each word, while HalfEm reports a height equal to the size. Cases that
// expect 12 or 72 therefore also show that height does not limit the fit, only width does.
CTextWord MakeWord(const wchar_t* text, float size, float boxWidth) {
    CTextWord w;
    w.m_wstrText = text;
    w.m_font.m_wstrName = L"Times New Roman";
    w.m_font.m_fSize = size;
    w.m_layout = nsPDFData::CLayout(0.0f, 0.0f, boxWidth, 10.0f);
    return w;
}

// One search for a size: the start size, the box to fill and the size that must come back. An
// expected -1 means that the word could not be measured at all.
struct FitCase {
    const char* name;
    float size;
    float boxWidth;  // four characters: width = 2 * size
    GetStringWidthFunc measure;
    float expected;
};

class OcrFontSizeTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(OcrFontSizeTest, FitsTheBox) {
    const FitCase& c = GetParam();
    EXPECT_FLOAT_EQ(nsOcr::getFontSize(MakeWord(L"abcd", c.size, c.boxWidth), c.measure), c.expected);
}

// Shrinking must end strictly below the box width, while growing may fill it exactly. At 72 the
// text is 144 wide, which fits 145, and 73 would need 146. With FailsBelowTen the search goes 12,
// 11, 10, then fails at 9, so the last size measured is the result although its 20 is still wider
// than 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, OcrFontSizeTest,
    ::testing::Values(
        FitCase{"ShrinksUntilSmallerThanBox", 12.0f, 19.0f, HalfEm, 9.0f},  // 18 < 19
        FitCase{"ShrinkSkipsExactFill", 12.0f, 20.0f, HalfEm, 9.0f},        // 20 is not smaller than 20
        FitCase{"GrowsToExactFill", 8.0f, 24.0f, HalfEm, 12.0f},
        FitCase{"GrowsWhileNotWider", 8.0f, 25.0f, HalfEm, 12.0f},          // 13 would be 26 wide
        FitCase{"ExactFillAtOwnSize", 12.0f, 24.0f, HalfEm, 12.0f},
        FitCase{"ShrinkBoundGivesOwnSize", 12.0f, 4.0f, HalfEm, 12.0f},     // nothing fits down to 5
        FitCase{"GrowBoundGivesOwnSize", 12.0f, 1000.0f, HalfEm, 12.0f},    // still smaller beyond 72
        FitCase{"GrowsUpTo72", 12.0f, 145.0f, HalfEm, 72.0f},
        FitCase{"MeasureFailsAtOwnSize", 12.0f, 19.0f, nullptr, -1.0f},
        FitCase{"ShrinkStopsWhereMeasureFails", 12.0f, 10.0f, FailsBelowTen, 10.0f}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// Here the function exists but rejects the font, unlike the table's case with a null function.
// Both give -1.
TEST(OcrFontSizeTest, UnmeasurableFontGivesMinusOne) {
    CTextWord w = MakeWord(L"abcd", 12.0f, 19.0f);
    w.m_font.m_wstrName = L"No Such Font";
    EXPECT_FLOAT_EQ(nsOcr::getFontSize(w, HalfEm), -1.0f);
}

// One flow with one word, an engine font name and size 12 in a box 19 pt wide, plus a word in a text
// box.
void FillPage(CTextPage& page) {
    page.m_pfnGetStringWidth = HalfEm;
    auto* word = new CTextWord(MakeWord(L"abcd", 12.0f, 19.0f));
    // HalfEm rejects this name, so the word can reach size 9 only if its font is renamed before it
    // is measured.
    word->m_font.m_wstrName = L"Engine Font";
    auto* line = new CTextLine(CTextBase::emLine);
    line->m_lstWords.push_back(word);
    auto* block = new CTextLine(CTextBase::emBlock);
    block->m_lstChildren.push_back(line);
    auto* flow = new CTextLine(CTextBase::emFlow);
    flow->m_lstChildren.push_back(block);
    page.m_lstTexts.push_back(flow);

    // This word would visibly change if it were visited: 20 wide in a box of 5, it would shrink to
    // 9, where it is 4.5 wide.
    auto* boxWord = new CTextWord(MakeWord(L"W", 40.0f, 5.0f));
    boxWord->m_font.m_wstrName = L"Engine Font";
    auto* boxLine = new CTextLine(CTextBase::emLine);
    boxLine->m_lstWords.push_back(boxWord);
    auto* box = new nsPDFData::CTextBox();
    box->m_pContent = boxLine;
    page.m_vecTextBoxes.push_back(box);
}

// The unchecked casts rely on the nesting built by FillPage: flow, block, line, word. The
// reference points into the page, so the page must outlive it.
const CTextWord& FlowWord(const CTextPage& page) {
    const auto* flow = static_cast<const CTextLine*>(page.m_lstTexts.front());
    const auto* block = static_cast<const CTextLine*>(flow->m_lstChildren.front());
    const auto* line = static_cast<const CTextLine*>(block->m_lstChildren.front());
    return *static_cast<const CTextWord*>(line->m_lstWords.front());
}

const CTextWord& BoxWord(const CTextPage& page) {
    const auto* line = static_cast<const CTextLine*>(page.m_vecTextBoxes[0]->m_pContent);
    return *static_cast<const CTextWord*>(line->m_lstWords.front());
}

// For a type that is not fitted, both the engine's font name and its size must survive.
struct TypeCase {
    nsPDFData::EFileType type;
    bool fitted;
};

class OcrWordFontsTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(OcrWordFontsTest, FlowWordsGetTimesNewRomanAndFittedSize) {
    const TypeCase& c = GetParam();
    CTextPage page;
    FillPage(page);
    // The page must carry its measuring function before this call, which takes none as an
    // argument.
    nsOcr::ApplyOcrWordFonts(page, c.type);
    const CTextWord& word = FlowWord(page);
    EXPECT_EQ(word.m_font.m_wstrName, c.fitted ? L"Times New Roman" : L"Engine Font");
    EXPECT_FLOAT_EQ(word.m_font.m_fSize, c.fitted ? 9.0f : 12.0f);
    // Text boxes (drop capitals) are never visited.
    EXPECT_EQ(BoxWord(page).m_font.m_wstrName, L"Engine Font");
    EXPECT_FLOAT_EQ(BoxWord(page).m_font.m_fSize, 40.0f);
}

INSTANTIATE_TEST_SUITE_P(Types, OcrWordFontsTest,
                         ::testing::Values(TypeCase{nsPDFData::emDocx, true}, TypeCase{nsPDFData::emPptx, true},
                                           TypeCase{nsPDFData::emEpub, true}, TypeCase{nsPDFData::emRtf, true},
                                           TypeCase{nsPDFData::emDoc, true}, TypeCase{nsPDFData::emXlsx, false},
                                           TypeCase{nsPDFData::emCsv, false}, TypeCase{nsPDFData::emTxt, false},
                                           TypeCase{nsPDFData::emPages, true}));

TEST(OcrWordFontsTest, WithoutMeasureTheSizeStays) {
    CTextPage page;
    FillPage(page);
    // Cleared after FillPage, which sets it. The rename needs no measuring and still happens, but
    // the size stays at 12 and no -1 ends up in the word.
    page.m_pfnGetStringWidth = nullptr;
    nsOcr::ApplyOcrWordFonts(page, nsPDFData::emDocx);
    EXPECT_EQ(FlowWord(page).m_font.m_wstrName, L"Times New Roman");
    EXPECT_FLOAT_EQ(FlowWord(page).m_font.m_fSize, 12.0f);
}

}  // namespace
