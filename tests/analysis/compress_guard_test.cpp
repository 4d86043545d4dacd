// Degenerate input to the compression: nothing measured, no space width, no room, words that
// cannot be split, and random lines. Nothing may divide by zero, write a non-finite value or a
// spacing off the 0.05 pt grid, lose text, or leak a split word.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Analysis/Compress.h"
#include "page_builder.h"

namespace {

using nsAnalysis::calcLineCompress;
using nsAnalysis::calcTextboxCompress;
using nsAnalysis::calcWordsCompressBetweenTab;
using nsAnalysis::CompressedFontList;
using nsAnalysis::splitTextWord;
using nsPDFData::CSize;
using nsPDFData::CTextLine;
using nsPDFData::CTextLineCopy;
using nsPDFData::CTextWord;

constexpr GetStringWidthFunc kMeasure = &pb::FakeMeasure::Measure;

// A positive measured or space width is stored as an already measured size. With 0 the cached size
// stays empty, so a width can come only from the callback.
CTextWord* W(const std::wstring& text, float x, float width, const std::wstring& font, float measured, float space,
             int trailing) {
    CTextWord* w = pb::Word(text, {x, 100.0f, width, 12.0f}, 0, pb::Font(font), true);
    w->m_measuredSize = CSize(measured, measured > 0.0f ? 14.4f : 0.0f);
    w->m_spaceSize = CSize(space, space > 0.0f ? 14.4f : 0.0f);
    w->m_iTrailingSpaces = trailing;
    w->m_fCharSpacing = 0.25f;  // marks: a degenerate line must keep them
    w->m_fSpaceCharSpacing = 0.5f;
    w->m_iHScale = 100;
    w->m_iSpaceHScale = 100;
    return w;
}

// Meant for words made by W, whose marks it compares. The count is checked first, so a split word
// shows up too.
void ExpectUnchanged(const CTextLine* line, size_t words) {
    ASSERT_EQ(line->m_lstWords.size(), words);
    for (const auto* e : line->m_lstWords) {
        const auto* w = static_cast<const CTextWord*>(e);
        EXPECT_EQ(w->m_fCharSpacing, 0.25f);
        EXPECT_EQ(w->m_fSpaceCharSpacing, 0.5f);
        EXPECT_EQ(w->m_iHScale, 100);
        EXPECT_EQ(w->m_iSpaceHScale, 100);
    }
}

// Font "Missing" fails every measurement of the fake callback, so uncached widths stay 0.
TEST(CompressGuard, NothingToDivideByLeavesSpacingUnchanged) {
    struct Case {
        const char* what;
        float measured;
        float space;
        int trailing;
        bool wordFlag;
    } cases[] = {
        {"no widths at all", 0.0f, 0.0f, 1, false},
        {"no widths, scaling allowed", 0.0f, 0.0f, 1, true},
        {"no space width, one space", 10.0f, 0.0f, 1, false},
        {"no space width, two spaces, scaling allowed (room 0)", 10.0f, 0.0f, 2, true},
        {"nothing measured, no spaces", 0.0f, 3.0f, 0, false},
    };
    // The words stand at 0, 14 and 28 and are 10 wide, so there are real gaps of 4, and the last
    // word ends at 38, the right edge passed in. What is lacking is a usable width to set against
    // them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTextWord* a = W(L"abcdef", 0.0f, 10.0f, L"Missing", c.measured, c.space, c.trailing);
        CTextWord* b = W(L"ghijkl", 14.0f, 10.0f, L"Missing", c.measured, c.space, 0);
        CTextWord* d = W(L"mnopqr", 28.0f, 10.0f, L"Missing", c.measured, c.space, 0);
        std::unique_ptr<CTextLine> line(pb::Line({a, b, d}));
        // With this flag set, the case's wordFlag alone decides whether scaling is allowed.
        line->m_bCompress = true;
        EXPECT_TRUE(calcLineCompress(38.0f, line.get(), true, {}, 0.0f, kMeasure, false, 0.0f, c.wordFlag));
        ExpectUnchanged(line.get(), 3);
        EXPECT_EQ(d->m_iTrailingSpaces, 0);  // the structural part is still done
    }
}

TEST(CompressGuard, DegenerateTextboxAndSegmentUnchanged) {
    {
        CTextWord* a = W(L"abc", 0.0f, 10.0f, L"Missing", 0.0f, 0.0f, 1);
        CTextWord* b = W(L"def", 14.0f, 10.0f, L"Missing", 0.0f, 0.0f, 1);
        std::unique_ptr<CTextLine> line(pb::Line({a, b}));
        calcTextboxCompress(line.get(), 0, kMeasure, true);
        ExpectUnchanged(line.get(), 2);
        EXPECT_EQ(a->m_iTrailingSpaces, 1);  // a positive gap with no usable width is one space
    }
    {
        CTextWord* a = W(L"abc", 0.0f, 10.0f, L"Missing", 0.0f, 0.0f, 1);
        std::unique_ptr<CTextLine> line(pb::Line({a}));
        EXPECT_TRUE(calcWordsCompressBetweenTab({a}, 100, true, kMeasure));
        // Even when a scale of 91 is passed in, the word keeps its 100, as the check below shows.
        EXPECT_TRUE(calcWordsCompressBetweenTab({a}, 91, true, kMeasure));
        EXPECT_TRUE(calcWordsCompressBetweenTab({}, 100, true, kMeasure));
        ExpectUnchanged(line.get(), 1);
    }
}

// A table arrives through the same pointer type as a text line, so both functions have to
// recognise it before they treat its content as words. For the line compression, having nothing to
// do counts as success and returns true.
TEST(CompressGuard, TablesAndEmptyLinesAreLeftAlone) {
    std::unique_ptr<nsPDFData::CLogicTable> table(pb::Table({0, 0, 100, 50}));
    EXPECT_TRUE(calcLineCompress(100.0f, table.get(), true, {}, 0.0f, kMeasure, false, 0.0f, true));
    calcTextboxCompress(table.get(), 90, kMeasure, true);
    std::unique_ptr<CTextLine> empty(pb::EmptyLine({0, 0, 10, 10}));
    EXPECT_TRUE(calcLineCompress(10.0f, empty.get(), false, {}, 0.0f, kMeasure, true, 0.0f, true));
    EXPECT_TRUE(calcLineCompress(10.0f, nullptr, false, {}, 0.0f, kMeasure, true, 0.0f, true));
    calcTextboxCompress(nullptr, 0, kMeasure, true);
}

TEST(CompressGuard, SplitRefusesWhatItCannotDo) {
    CTextWord* w = W(L"abcd", 0.0f, 8.0f, L"Arial", 8.0f, 3.0f, 0);
    std::unique_ptr<CTextLine> line(pb::Line({w}));
    // A split must leave at least one character on each side, so four characters allow 1 to 3.
    // With 0 or -1 the head would be empty, with 4 or 5 the rest.
    for (int k : {0, -1, 4, 5}) {
        EXPECT_EQ(splitTextWord(w, line.get(), k, kMeasure), nullptr) << k;
    }
    // The word has to be in the line passed in, because the new head is inserted in front of it
    // there.
    std::unique_ptr<CTextLine> other(pb::Line({}));
    EXPECT_EQ(splitTextWord(w, other.get(), 2, kMeasure), nullptr);
    EXPECT_EQ(splitTextWord(nullptr, line.get(), 2, kMeasure), nullptr);
    // A cell's line copy shares the page's words: a new word there would belong to nobody.
    CTextLineCopy copy(line.get());
    EXPECT_EQ(splitTextWord(w, &copy, 2, kMeasure), nullptr);
    EXPECT_EQ(w->m_wstrText, L"abcd");
    ASSERT_EQ(line->m_lstWords.size(), 1u);

    // Compressing the shared copy fits the word without splitting it.
    CTextWord* ten = W(L"abcdefghij", 0.0f, 11.02f, L"Arial", 10.0f, 3.0f, 0);
    std::unique_ptr<CTextLine> owner(pb::Line({ten}));
    CTextLineCopy shared(owner.get());
    // The difference is 11.02 - 10 - 0.4 = 0.62, or 0.062 per character, cut to 0.05. In a line
    // that owns its words, the 0.12 left over would turn the first three characters into a word of
    // their own at 0.10; here the whole word stays at 0.05.
    EXPECT_TRUE(calcLineCompress(11.02f, &shared, true, {}, 0.0f, kMeasure, false, 0.0f, false));
    EXPECT_EQ(shared.m_lstWords.size(), 1u);
    EXPECT_EQ(owner->m_lstWords.size(), 1u);
    EXPECT_FLOAT_EQ(ten->m_fCharSpacing, 0.05f);
}

TEST(CompressGuard, SplitWithoutCharacterRectanglesDividesTheWidth) {
    CTextWord* w = pb::Word(L"abcd", {10, 0, 8, 12});
    std::unique_ptr<CTextLine> line(pb::Line({w}));
    // The width of 8 gives 2 per character, so the head covers 10 to 12 and the rest 12 to 18. The
    // head is the new object, placed in front; w itself shrinks to the rest.
    CTextWord* head = splitTextWord(w, line.get(), 1, kMeasure);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->m_wstrText, L"a");
    EXPECT_EQ(w->m_wstrText, L"bcd");
    EXPECT_TRUE(pb::SameRect(head->m_layout, {10, 0, 2, 12}));
    EXPECT_TRUE(pb::SameRect(w->m_layout, {12, 0, 6, 12}));
    EXPECT_EQ(line->m_lstWords.front(), head);
}

// A multiple of 0.05 pt as exactly as a float can hold it.
bool OnGrid(float v) {
    // A value of 0.07 gives 1.4 steps, rounds to 1 step and lies 0.02 away from 0.05, so it fails.
    const double d = v;
    const double nearest = std::round(d * 20.0) / 20.0;
    // 0.15f is not exactly 0.15, so a few float epsilons are allowed, growing with the value once
    // it exceeds 1. NaN fails because a comparison with it is false.
    return std::fabs(d - nearest) <= 4.0 * std::numeric_limits<float>::epsilon() * std::max(1.0, std::fabs(d));
}

// Random lines, boxes and segments, including missing fonts, zero and negative widths, overlaps,
// CJK text, tabs and huge or non-finite geometry.
TEST(CompressGuard, RandomLinesStayFiniteOnGridAndKeepTheirText) {
    // With a fixed seed the same build replays the same lines, so the iteration number in a
    // failure message identifies the case. Adding or removing a draw changes what follows it.
    std::mt19937 rng(20240611);
    auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    // 0x2E7F and 0x2E80 lie on either side of the border at which the compression starts to treat
    // a character as CJK.
    const wchar_t alphabet[] = {L'a', L'b', L'Z', L'1', L'.', wchar_t(0x2E7F), wchar_t(0x2E80), wchar_t(0x4E2D)};
    const std::wstring fonts[] = {L"Arial", L"Arial", L"Times", L"Missing"};
    const float odd[] = {0.0f, -5.0f, 1e-30f, 1e30f, std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity()};

    for (int iter = 0; iter < 3000; ++iter) {
        std::unique_ptr<CTextLine> line(new CTextLine(nsPDFData::CTextBase::emLine));
        std::wstring allText;
        const int n = 1 + pick(8);
        float x = uni(-20.0f, 300.0f);
        for (int i = 0; i < n; ++i) {
            std::wstring text;
            const int len = pick(14);
            for (int j = 0; j < len; ++j) text += alphabet[pick(8)];
            allText += text;
            float width = uni(0.0f, 80.0f);
            if (pick(20) == 0) width = odd[pick(6)];
            auto* w = pb::Word(text, {x, uni(0.0f, 40.0f), width, uni(0.0f, 20.0f)}, i,
                               pb::Font(fonts[pick(4)], uni(0.0f, 30.0f)), pick(2) == 0);
            if (pick(3) == 0) w->m_measuredSize = CSize(pick(10) == 0 ? odd[pick(6)] : uni(0.0f, 90.0f), 10.0f);
            if (pick(3) == 0) w->m_spaceSize = CSize(uni(0.0f, 5.0f), 10.0f);
            // Ranges from -1, which marks a tab, to 5 spaces.
            w->m_iTrailingSpaces = pick(7) - 1;
            w->m_fTabPos = uni(0.0f, 600.0f);
            line->m_lstWords.push_back(w);
            // An infinite or NaN width counts as 0 here, or the positions of the later words would
            // be non-finite too. 1e30 and -5 do carry over, and a step below 0 makes words
            // overlap.
            x += (std::isfinite(width) ? width : 0.0f) + uni(-4.0f, 30.0f);
        }
        // This has to wait until the words are placed, since the right edge given to the
        // compression is taken from it.
        line->m_layout = pb::UnionOf(line->m_lstWords);
        line->m_bCompress = pick(2) == 0;
        line->m_bUniformStyle = pick(2) == 0;
        CompressedFontList list;
        if (pick(2) == 0) list.emplace_back(L"Arial", 12.0f);
        const float right = line->m_layout.pos.x + line->m_layout.siz.sx;

        switch (pick(3)) {
            case 0:
                calcLineCompress(right, line.get(), pick(2) == 0, list, uni(0.0f, 50.0f), kMeasure, pick(2) == 0,
                                 pick(3) * 0.3f - 0.3f, pick(2) == 0);
                break;
            case 1:
                calcTextboxCompress(line.get(), pick(5) * 90 - 90, kMeasure, pick(2) == 0);
                break;
            default: {
                // The segment borrows the line's words, so the checks after the switch see what
                // was changed through it.
                std::vector<CTextWord*> seg;
                for (auto* e : line->m_lstWords) seg.push_back(static_cast<CTextWord*>(e));
                calcWordsCompressBetweenTab(seg, 50 + pick(100), pick(2) == 0, kMeasure);
            }
        }

        // One call may split at most one word, which adds one to the original n.
        ASSERT_LE(line->m_lstWords.size(), static_cast<size_t>(n + 1)) << iter;
        std::wstring after;
        for (auto* e : line->m_lstWords) {
            const auto* w = static_cast<const CTextWord*>(e);
            // Joining in list order also catches a split whose two parts ended up the wrong way
            // round, not just lost characters.
            after += w->m_wstrText;
            // Finiteness is checked before the grid so that a NaN is reported as such and not as a
            // value off the grid.
            ASSERT_TRUE(std::isfinite(w->m_fCharSpacing)) << iter;
            ASSERT_TRUE(std::isfinite(w->m_fSpaceCharSpacing)) << iter;
            ASSERT_TRUE(OnGrid(w->m_fCharSpacing)) << iter << " " << w->m_fCharSpacing;
            ASSERT_TRUE(OnGrid(w->m_fSpaceCharSpacing)) << iter << " " << w->m_fSpaceCharSpacing;
            ASSERT_GE(w->m_iHScale, 1) << iter;
            ASSERT_LE(w->m_iHScale, 10000) << iter;
            // A split has to hand out the rectangles along with their characters; a word without
            // any is valid too.
            ASSERT_TRUE(w->m_vecCharRects.empty() || w->m_vecCharRects.size() == w->m_wstrText.size()) << iter;
        }
        ASSERT_EQ(after, allText) << iter;
    }
}

}  // namespace
