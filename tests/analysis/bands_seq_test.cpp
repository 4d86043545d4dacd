// Text sequence ranges of lines, blocks and flows, and the column-by-column continuation test.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "Analysis/Bands.h"
#include "tests/analysis/page_builder.h"

namespace {

using namespace nsAnalysis;
using nsPDFData::CLayout;
using nsPDFData::CTextLine;
using pb::Word;

// Pins two things: the range of sequence numbers read from a line, block or flow, and whether a
// new band carries on each column of the group above it. SeqLine makes the leaves, giving its
// words one shared rectangle so that only their numbers differ. Band wraps such lines into a left
// and a right block, and Gaps supplies the white-space rectangles whose middles bound the columns.
// A unique_ptr holds the root of each tree, and inner nodes are reached through it.
CTextLine* SeqLine(std::initializer_list<int> seqs, float x = 50, float y = 100, float w = 200) {
    auto* line = new CTextLine(nsPDFData::CTextBase::emLine);
    for (int s : seqs) line->m_lstWords.push_back(Word(L"w", CLayout(x, y, w, 12), s));
    line->m_layout = CLayout(x, y, w, 12);
    return line;
}

TEST(SeqRangeTest, LineWithoutWordsGivesTheDefaults) {
    std::unique_ptr<CTextLine> empty(pb::EmptyLine(CLayout(0, 0, 10, 10)));
    int min = 0, max = 0;
    GetLineMinMaxSeq(empty.get(), min, max);
    // The default minimum lies above the default maximum, so an empty range can be told by min >
    // max, and it leaves other values alone when folded in with min and max.
    EXPECT_EQ(min, 65535);
    EXPECT_EQ(max, -1);
    GetLineMinMaxSeq(nullptr, min, max);
    EXPECT_EQ(min, 65535);
    EXPECT_EQ(max, -1);
}

TEST(SeqRangeTest, LineBlockAndFlowRanges) {
    std::unique_ptr<CTextLine> flow(pb::Flow({pb::Block({SeqLine({7, 3, 9}), pb::Table(CLayout(0, 120, 50, 50))}),
                                              pb::Block({SeqLine({12, 5})})}));
    int min = 0, max = 0;
    // The numbers stand as 7, 3, 9, so reading just the first and last word would give 7 and 9
    // instead of 3 and 9.
    GetLineMinMaxSeq(static_cast<CTextLine*>(static_cast<CTextLine*>(flow->m_lstChildren.front())->m_lstChildren.front()),
                     min, max);
    EXPECT_EQ(min, 3);
    EXPECT_EQ(max, 9);

    int first = 0, second = 0;
    // The output order is the reverse of the other two range functions. Both outputs are ints, so
    // swapped arguments would compile unnoticed.
    GetBlockMinMaxSeqNum(static_cast<CTextLine*>(flow->m_lstChildren.back()), first, second);
    EXPECT_EQ(first, 12);  // the largest is written first
    EXPECT_EQ(second, 5);

    // The 3 comes from the first block and the 12 from the second; the table beside the first line
    // adds nothing.
    GetMinMaxSeq(flow.get(), min, max);
    EXPECT_EQ(min, 3);
    EXPECT_EQ(max, 12);
}

TEST(SeqRangeTest, SequencesBeyondTheDefaultsAreReportedAsTheyAre) {
    std::unique_ptr<CTextLine> line(SeqLine({70000, 70002}));
    int min = 0, max = 0;
    GetLineMinMaxSeq(line.get(), min, max);
    // A running minimum that started at 65535 would stay there, since 70000 is larger. The default
    // may therefore stand for "no words" but not take part in the comparison.
    EXPECT_EQ(min, 70000);
    EXPECT_EQ(max, 70002);
}

// ---- IsBlockSeqNumContinuous ----------------------------------------------------------------

// Page 600 wide with two columns, 50-250 and 300-550; the gaps' middles are 20, 275 and 625.
struct Gaps {
    std::vector<CLayout*> v{new CLayout(-10, 0, 60, 0), new CLayout(250, 0, 50, 0), new CLayout(550, 0, 150, 0)};
    ~Gaps() { ClearWhiteSpace(v); }
};

// An empty list leaves its block out altogether instead of adding one without words. The left
// block spans 50-250, inside the column 20-275, and the right one 300-550, inside 275-625.
CTextLine* Band(float y, std::initializer_list<int> left, std::initializer_list<int> right) {
    auto* band = new CTextLine(nsPDFData::CTextBase::emFlow);
    if (left.size() > 0) band->m_lstChildren.push_back(pb::Block({SeqLine(left, 50, y, 200)}));
    if (right.size() > 0) band->m_lstChildren.push_back(pb::Block({SeqLine(right, 300, y, 250)}));
    return band;
}

TEST(IsBlockSeqNumContinuousTest, ColumnByColumnContinuation) {
    struct Case {
        const char* name;
        std::initializer_list<int> bLeft, bRight;
        bool expected;
    };
    // The group's left column ends with 41, its right column with 61.
    const Case cases[] = {
        {"left continues, nothing on the right", {42}, {}, true},
        {"left skips one", {43}, {}, false},
        {"both continue", {42}, {62}, true},
        {"left continues, right does not", {42}, {70}, false},
        {"no text of B in any column", {}, {}, false},
    };
    Gaps gaps;
    std::unique_ptr<CTextLine> g1(Band(100, {40}, {60}));
    std::unique_ptr<CTextLine> g2(Band(115, {41}, {61}));
    // Rows run top to bottom, so the last one holds the numbers to follow: 42 must come next on
    // the left and 62 on the right. A column that B leaves empty does not count against it, but
    // one wrong column (70 after 61) fails the whole band, and at least one column must match.
    const std::vector<CTextLine*> group{g1.get(), g2.get()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CTextLine> b(Band(130, c.bLeft, c.bRight));
        EXPECT_EQ(IsBlockSeqNumContinuous(3, group, gaps.v, b.get()), c.expected);
    }
}

TEST(IsBlockSeqNumContinuousTest, FewerThanTwoGapsNeverCount) {
    Gaps gaps;
    std::unique_ptr<CTextLine> g(Band(100, {41}, {}));
    std::unique_ptr<CTextLine> b(Band(115, {42}, {}));
    // 42 does follow 41 here, so the count alone makes the answer false: one gap cannot bound a
    // column on both sides.
    EXPECT_FALSE(IsBlockSeqNumContinuous(1, {g.get()}, gaps.v, b.get()));
    EXPECT_FALSE(IsBlockSeqNumContinuous(0, {g.get()}, gaps.v, b.get()));
    // A count beyond the gap list is bounded by it.
    EXPECT_TRUE(IsBlockSeqNumContinuous(99, {g.get()}, gaps.v, b.get()));
}

TEST(IsBlockSeqNumContinuousTest, BlockBoundsAreStrictlyInsideTheColumn) {
    Gaps gaps;
    std::unique_ptr<CTextLine> g(Band(100, {41}, {}));
    struct Case {
        float x, w;
        bool inColumn;
    };
    // The left column runs from 20 to 275. A block starting at 20.5 is inside and one starting at
    // 20 is not; one ending at 100 + 174.5 = 274.5 is inside and one ending at 275 is not. A block
    // outside matches no column, so the result is false although 42 follows 41.
    const Case cases[] = {{20.5f, 100, true}, {20, 100, false}, {100, 174.5f, true}, {100, 175, false}};
    for (const Case& c : cases) {
        auto* b = new CTextLine(nsPDFData::CTextBase::emFlow);
        std::unique_ptr<CTextLine> own(b);
        b->m_lstChildren.push_back(pb::Block({SeqLine({42}, c.x, 130, c.w)}));
        EXPECT_EQ(IsBlockSeqNumContinuous(3, {g.get()}, gaps.v, b), c.inColumn) << c.x << " " << c.w;
    }
}

}  // namespace
