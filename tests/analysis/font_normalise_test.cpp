// Font-size normalisation of tables and of OCR blocks.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "Analysis/FontNormalise.h"
#include "tests/analysis/page_builder.h"

namespace {

using nsAnalysis::FindLineMaxFontSize;
using nsAnalysis::findFontSizeInMap;
using nsAnalysis::SetBlockFontSizeRuns;
using nsAnalysis::SetBlockLinesFont;
using nsAnalysis::SetFontSizeForTable;
using nsAnalysis::SetLineFont;
using nsAnalysis::TruncatedFontSize;
using nsPDFData::CLayout;
using nsPDFData::CLogicTable;
using nsPDFData::CLogicUnitCell;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

// Builds a heap word 10 wide and 12 high whose font size is the value under test. Its text and box
// do not depend on the size, so a result can differ only through the font.
CTextWord* SizedWord(float size, float x = 0.0f, float y = 0.0f) {
    return pb::Word(L"w", {x, y, 10, 12}, 1, pb::Font(L"Arial", size));
}

// A line at y holding one word per size.
CTextLine* LineOfSizes(std::initializer_list<float> sizes, float y = 0.0f) {
    // Words are 10 wide on a pitch of 20, so three sizes put words at x = 0, 20 and 40 and give
    // the line a width of 60, trailing gap included.
    auto* line = new CTextLine(CTextBase::emLine);
    float x = 0.0f;
    for (float s : sizes) {
        line->m_lstWords.push_back(SizedWord(s, x, y));
        x += 20.0f;
    }
    line->m_layout = CLayout(0.0f, y, x, 12.0f);
    return line;
}

// Reads the sizes back in list order. The static_cast is unchecked, so the line's word list must
// hold CTextWord objects and nothing else.
std::vector<float> WordSizes(const CTextLine* line) {
    std::vector<float> out;
    for (const CTextBase* w : line->m_lstWords) out.push_back(static_cast<const CTextWord*>(w)->m_font.m_fSize);
    return out;
}

// Hands content over to a new cell, and the cell to the table. Callers keep the table alive while
// they look at the words through m_pContent.
void AddCell(CLogicTable* table, CTextLine* content) {
    auto* cell = new CLogicUnitCell();
    cell->m_pContent = content;
    table->m_vecCells.push_back(cell);
}

TEST(FontNormalise, TruncatedFontSizeIsTowardZeroAndClampedFirst) {
    EXPECT_EQ(TruncatedFontSize(9.99f), 9);
    EXPECT_EQ(TruncatedFontSize(10.0f), 10);
    // Rounding down would give -3 here; cutting off the fraction gives -2.
    EXPECT_EQ(TruncatedFontSize(-2.7f), -2);
    // Converting NaN or a value outside the int range to int is undefined in C++, so the function
    // has to deal with these inputs before it casts. NaN maps to 0, the others to the nearest int
    // limit.
    EXPECT_EQ(TruncatedFontSize(std::nanf("")), 0);
    EXPECT_EQ(TruncatedFontSize(1e30f), std::numeric_limits<int>::max());
    EXPECT_EQ(TruncatedFontSize(-std::numeric_limits<float>::infinity()), std::numeric_limits<int>::min());
}

TEST(FontNormalise, FindFontSizeInMapTakesMostFrequentSmallerOnTie) {
    EXPECT_EQ(findFontSizeInMap({}), 0);
    EXPECT_EQ(findFontSizeInMap({{9, 1}, {10, 2}}), 10);
    EXPECT_EQ(findFontSizeInMap({{9, 2}, {10, 2}}), 9);
    // 12 and 9 both occur three times, so the smaller wins. 30 is the largest size but occurs
    // once, which shows that frequency is compared before size.
    EXPECT_EQ(findFontSizeInMap({{12, 3}, {9, 3}, {30, 1}}), 9);
}

TEST(FontNormalise, FindLineMaxFontSizeIsTheDominantTruncatedSize) {
    // The sizes truncate to 10, 10 and 12, so 10 wins by two votes to one. Despite the function's
    // name, the largest size is not what comes back.
    std::unique_ptr<CTextLine> mixed(LineOfSizes({10.9f, 10.2f, 12.0f}));
    EXPECT_EQ(FindLineMaxFontSize(mixed.get()), 10);
    std::unique_ptr<CTextLine> tie(LineOfSizes({10.5f, 9.5f}));
    EXPECT_EQ(FindLineMaxFontSize(tie.get()), 9);
    std::unique_ptr<CTextLine> empty(pb::EmptyLine({0, 0, 10, 10}));
    EXPECT_EQ(FindLineMaxFontSize(empty.get()), 0);
    EXPECT_EQ(FindLineMaxFontSize(nullptr), 0);

    // A table's words live in its cells, so its dominant size is 0.
    std::unique_ptr<CLogicTable> table(pb::Table({0, 0, 100, 50}));
    AddCell(table.get(), LineOfSizes({14, 14}));
    EXPECT_EQ(FindLineMaxFontSize(table.get()), 0);
}

TEST(FontNormalise, SetLineFontAndBlockRangeWriteWholeSizes) {
    std::unique_ptr<CTextLine> line(LineOfSizes({9.6f, 11.2f}));
    // The target size is an int and replaces fractional sizes outright, so 9.6 and 11.2 both
    // become exactly 10.
    SetLineFont(line.get(), 10);
    EXPECT_EQ(WordSizes(line.get()), (std::vector<float>{10, 10}));

    std::unique_ptr<CTextLine> block(
        pb::Block({LineOfSizes({8}, 0), LineOfSizes({9}, 20), LineOfSizes({10}, 40)}));
    auto first = std::next(block->m_lstChildren.begin());
    SetBlockLinesFont(block.get(), first, block->m_lstChildren.end(), 20);
    std::vector<float> got;
    for (CTextBase* c : block->m_lstChildren) got.push_back(WordSizes(static_cast<CTextLine*>(c))[0]);
    EXPECT_EQ(got, (std::vector<float>{8, 20, 20}));  // [first, last): the first line is outside
}

TEST(FontNormalise, TableTakesItsMostFrequentSize) {
    struct Case {
        const char* name;
        // The inner lists matter for which cell a word sits in, but votes are counted per word
        // over the whole table.
        std::vector<std::vector<float>> cells;  // sizes per cell; an empty cell has no content
        float expected;
    };
    // The even split truncates to 9, 10, 9, 10, a two-two tie that goes to 9. In the majority case
    // 12.1 and 12.9 share one cell: counting words gives 12 two votes against one, whereas one
    // vote per cell would tie and give 9.
    const Case cases[] = {
        {"9.6/9.2/10.4 truncate to 9, 9, 10", {{9.6f}, {9.2f}, {10.4f}}, 9.0f},
        {"even 9/10 split takes the smaller", {{9.0f, 10.0f}, {9.5f, 10.5f}}, 9.0f},
        {"majority wins over smaller", {{9.0f}, {12.1f, 12.9f}}, 12.0f},
        {"cells without content are skipped", {{}, {11.7f}, {}}, 11.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CLogicTable> table(pb::Table({0, 0, 200, 100}));
        for (const auto& sizes : c.cells) {
            // An empty size list becomes a cell whose m_pContent stays null, which
            // SetFontSizeForTable must step over both when counting and when writing.
            if (sizes.empty()) {
                table->m_vecCells.push_back(new CLogicUnitCell());
                continue;
            }
            auto* line = new CTextLine(CTextBase::emLine);
            for (float s : sizes) line->m_lstWords.push_back(SizedWord(s));
            AddCell(table.get(), line);
        }
        SetFontSizeForTable(table.get());
        for (CLogicUnitCell* cell : table->m_vecCells) {
            if (cell->m_pContent == nullptr) continue;
            for (float s : WordSizes(cell->m_pContent)) EXPECT_EQ(s, c.expected);
        }
    }
}

TEST(FontNormalise, TableReachesWordsOfNestedCellContent) {
    std::unique_ptr<CLogicTable> table(pb::Table({0, 0, 200, 100}));
    // The cell content is a block, so the words sit one level further down, in its child lines.
    // They truncate to 9, 9 and 14; both the count and the write must descend, or the 14 would
    // survive.
    AddCell(table.get(), pb::Block({LineOfSizes({9.6f, 9.1f}, 0), LineOfSizes({14.0f}, 20)}));
    SetFontSizeForTable(table.get());
    for (CTextBase* c : table->m_vecCells[0]->m_pContent->m_lstChildren) {
        for (float s : WordSizes(static_cast<CTextLine*>(c))) EXPECT_EQ(s, 9.0f);
    }
}

// [guard] A size below 1 pt is never written: the words would become unmeasurable.
TEST(FontNormalise, SubPointSizeIsNotWritten) {
    std::unique_ptr<CLogicTable> table(pb::Table({0, 0, 200, 100}));
    // 0.4 and 0.6 truncate to 0 and outvote the single 3. As the winning size is 0, nothing is
    // written at all, and even the 3 pt word keeps its size.
    AddCell(table.get(), LineOfSizes({0.4f, 0.6f, 3.0f}));
    SetFontSizeForTable(table.get());
    EXPECT_EQ(WordSizes(table->m_vecCells[0]->m_pContent), (std::vector<float>{0.4f, 0.6f, 3.0f}));

    // Both lines have dominant size 0 and fall in one run with span 0. The run's size is 0 too, so
    // the original fractions must remain.
    std::unique_ptr<CTextLine> block(pb::Block({LineOfSizes({0.5f}, 0), LineOfSizes({0.8f}, 20)}));
    SetBlockFontSizeRuns(block.get());
    EXPECT_EQ(WordSizes(static_cast<CTextLine*>(block->m_lstChildren.front())), (std::vector<float>{0.5f}));
    EXPECT_EQ(WordSizes(static_cast<CTextLine*>(block->m_lstChildren.back())), (std::vector<float>{0.8f}));
}

// Runs split when largest - smallest > 2; a closed run takes its largest size before the split.
TEST(FontNormalise, BlockFontRuns) {
    struct Case {
        const char* name;
        std::vector<float> dominant;  // one single-word line per value, top to bottom
        std::vector<float> expected;
    };
    // In the restart case 13 - 10 = 3 closes the run {10}. The next run starts at 13, takes in 14,
    // and closes at 16 because 16 - 13 = 3, so it becomes 14, 14. For falling sizes the span is
    // measured the same way: 14 - 11 = 3 splits off the last line.
    const Case cases[] = {
        {"worked example", {10, 11, 12, 14}, {12, 12, 12, 14}},
        {"range 1: inside", {10, 11}, {11, 11}},
        {"range 2: exactly at", {10, 12}, {12, 12}},
        {"range 3: just outside", {10, 13}, {10, 13}},
        {"fractions truncate first: 10.9/12.9 span 2", {10.9f, 12.9f}, {12, 12}},
        {"falling sizes", {14, 13, 12, 11}, {14, 14, 14, 11}},
        {"closed run keeps its own largest", {10, 12, 13}, {12, 12, 13}},
        {"new run restarts at the splitting line", {10, 13, 14, 16}, {10, 14, 14, 16}},
        {"single line", {9.7f}, {9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CTextLine> block(new CTextLine(CTextBase::emBlock));
        float y = 0.0f;
        for (float s : c.dominant) {
            block->m_lstChildren.push_back(LineOfSizes({s}, y));
            y += 20.0f;
        }
        SetBlockFontSizeRuns(block.get());
        std::vector<float> got;
        // One word per line is enough here, so index 0 stands for the whole line.
        for (CTextBase* line : block->m_lstChildren) got.push_back(WordSizes(static_cast<CTextLine*>(line))[0]);
        EXPECT_EQ(got, c.expected);
    }
}

TEST(FontNormalise, BlockFontRunGivesEveryWordOfALineTheRunSize) {
    // Dominant sizes 10 and 11; the 20 pt word is outvoted in its line and still takes the run's 11.
    std::unique_ptr<CTextLine> block(pb::Block({LineOfSizes({10, 10, 20}, 0), LineOfSizes({11}, 20)}));
    SetBlockFontSizeRuns(block.get());
    EXPECT_EQ(WordSizes(static_cast<CTextLine*>(block->m_lstChildren.front())), (std::vector<float>{11, 11, 11}));
}

TEST(FontNormalise, TableInBlockEndsRunsAndKeepsItsCells) {
    auto* table = pb::Table({0, 20, 100, 40});
    AddCell(table, LineOfSizes({7.5f}));
    // The lines of 10 and 11 would share a run and both become 11 if the table were merely
    // skipped. The first staying at 10 proves that the table closes the run, and the cell's 7.5
    // shows that its words are not even truncated.
    std::unique_ptr<CTextLine> block(pb::Block({LineOfSizes({10}, 0), table, LineOfSizes({11}, 70)}));
    SetBlockFontSizeRuns(block.get());
    auto it = block->m_lstChildren.begin();
    EXPECT_EQ(WordSizes(static_cast<CTextLine*>(*it)), (std::vector<float>{10}));
    EXPECT_EQ(WordSizes(table->m_vecCells[0]->m_pContent), (std::vector<float>{7.5f}));
    EXPECT_EQ(WordSizes(static_cast<CTextLine*>(block->m_lstChildren.back())), (std::vector<float>{11}));

    // Empty block and null are no-ops.
    std::unique_ptr<CTextLine> empty(new CTextLine(CTextBase::emBlock));
    // These calls have no expectation to check; returning without a crash is the result.
    SetBlockFontSizeRuns(empty.get());
    SetBlockFontSizeRuns(nullptr);
    SetFontSizeForTable(nullptr);
}

}  // namespace
