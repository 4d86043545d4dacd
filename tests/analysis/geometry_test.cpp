/*
 * Checks the rectangle arithmetic and the tree and sorting functions built on it. The first tests
 * pin overlap, containment and union at their exact boundaries. The next build small trees of
 * flows, blocks, lines and words, run the recompute functions, and check both the returned
 * rectangle and those left in the nodes, since a recompute also reorders words. The remaining
 * tests fix the sort order, where ties must keep their input order because one sort is often
 * applied on top of another. Rectangles are given as x, y, width, height, with y growing
 * downwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <list>
#include <memory>
#include <vector>

#include "Analysis/Geometry.h"
#include "page_builder.h"

using namespace nsAnalysis;
using nsPDFData::CImage;

namespace {

// A pair of rectangles with the signed size of their common part. A negative width or height is
// the size of the gap between them, so the sign tells separation from contact.
struct OverlapCase {
    const char* name;
    CLayout a;
    CLayout b;
    float commonWidth;
    float commonHeight;
    bool overlaps;
};

TEST(GeometryTest, CommonRectSignAndOverlapBoundaries) {
    const CLayout base(0, 0, 10, 10);
    // For the gap case the common left edge is 15 and the common right edge is 10, giving a width
    // of -5 while the height is still 10. Overlap needs both sizes to be positive: touching edges
    // give 0 and do not count.
    const OverlapCase cases[] = {
        {"gap of 5 to the right", base, CLayout(15, 0, 10, 10), -5.0f, 10.0f, false},
        {"sharing the right edge", base, CLayout(10, 0, 10, 10), 0.0f, 10.0f, false},
        {"sharing the bottom edge", base, CLayout(0, 10, 10, 10), 10.0f, 0.0f, false},
        {"overlap 0.25 both ways", base, CLayout(9.75f, 9.75f, 10, 10), 0.25f, 0.25f, true},
        {"overlap only horizontally", base, CLayout(5, 20, 10, 10), 5.0f, -10.0f, false},
        {"inside", base, CLayout(2, 2, 3, 3), 3.0f, 3.0f, true},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CLayout common = CommonRect(c.a, c.b);
        EXPECT_FLOAT_EQ(common.siz.sx, c.commonWidth);
        EXPECT_FLOAT_EQ(common.siz.sy, c.commonHeight);
        EXPECT_EQ(HasCommonRect(c.a, c.b), c.overlaps);
        // Overlap must not depend on the order of the arguments, so each pair is also tried the
        // other way round.
        EXPECT_EQ(HasCommonRect(c.b, c.a), c.overlaps);
    }
    // The smallest overlap that still counts.
    EXPECT_TRUE(HasCommonRect(base, CLayout(9.99f, 9.99f, 10, 10)));

    // The offset is added to the size of the plain common part, and the corner does not move:
    // width -5 + 6 = 1, height 7 + 6 = 13, starting at 15, 3.
    const CLayout withOffset = CommonRectOffset(base, CLayout(15, 3, 10, 10), 6.0f);
    EXPECT_PRED2(pb::SameRect, withOffset, CLayout(15, 3, 1, 13));
}

// One inner rectangle with its expected answer from both containment functions, so a case can show
// where the tolerance makes the difference.
struct ContainCase {
    const char* name;
    CLayout inner;
    bool tolerance2;  // ContainRectOffset(outer, inner, 2)
    bool strict;      // ContainRect
};

TEST(GeometryTest, ContainRectWithToleranceBoundaries) {
    const CLayout outer(100, 100, 50, 50);
    // The outer rectangle spans 100 to 150, so a tolerance of 2 accepts edges from 98 to 152
    // inclusive. The box out by exactly 2 touches both limits and passes; a bottom edge at 152.5
    // is enough on its own to fail.
    const ContainCase cases[] = {
        {"itself", outer, true, true},
        {"out by 1.5 on every side", CLayout(98.5f, 98.5f, 53, 53), true, false},
        {"out by exactly 2 on every side", CLayout(98, 98, 54, 54), true, false},
        {"out by 2.5 on the left", CLayout(97.5f, 100, 50, 50), false, false},
        {"out by 2.5 at the bottom", CLayout(100, 100, 50, 52.5f), false, false},
        {"far away", CLayout(300, 300, 5, 5), false, false},
    };
    for (const ContainCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ContainRectOffset(outer, c.inner, 2.0f), c.tolerance2);
        EXPECT_EQ(ContainRect(outer, c.inner), c.strict);
    }
}

// Called without a tolerance, the check is uneven: there is no slack horizontally, but a tenth of
// the inner height may stick out vertically. For a height of 10, a top at -1.0 leaves 9 inside and
// passes, while -1.1 leaves 8.9 and fails. To the right, 60 + 40.5 = 100.5 already fails.
TEST(GeometryTest, ContainRectWithoutToleranceNeedsNineTenthsOfTheHeight) {
    const CLayout outer(0, 0, 100, 100);
    struct Case {
        const char* name;
        CLayout inner;
        bool expected;
    } cases[] = {
        {"top 0.9 above", CLayout(10, -0.9f, 50, 10), true},
        {"top exactly 1.0 above (overlap = 0.9 h)", CLayout(10, -1.0f, 50, 10), true},
        {"top 1.1 above", CLayout(10, -1.1f, 50, 10), false},
        {"bottom 0.9 below", CLayout(10, 90.9f, 50, 10), true},
        {"bottom 1.1 below", CLayout(10, 91.1f, 50, 10), false},
        {"sticks out 0.5 to the right", CLayout(60, 10, 40.5f, 10), false},
        {"starts 0.5 left of outer", CLayout(-0.5f, 10, 50, 10), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ContainRectOffset(outer, c.inner), c.expected);
    }
}

TEST(GeometryTest, UnionRectGivesNoSpecialTreatmentToTheEmptyRect) {
    // The empty rectangle takes part in the union as a point of the origin and drags the corner
    // from 10, 10 to 0, 0. Code that gathers boxes must therefore test IsEmptyRect before it
    // merges.
    EXPECT_PRED2(pb::SameRect, UnionRect(CLayout(10, 10, 5, 5), EmptyRect()), CLayout(0, 0, 15, 15));
    EXPECT_PRED2(pb::SameRect, UnionRect(CLayout(0, 0, 10, 10), CLayout(20, 5, 10, 10)), CLayout(0, 0, 30, 15));
    EXPECT_TRUE(IsEmptyRect(EmptyRect()));
    // Emptiness is marked by a negative width, with the limit at -0.9 included. A width of -0.89
    // is no longer empty, even with a height of 0.
    EXPECT_TRUE(IsEmptyRect(CLayout(0, 0, -0.9f, 0)));
    EXPECT_FALSE(IsEmptyRect(CLayout(0, 0, -0.89f, 0)));
}

TEST(GeometryTest, CombineSubRectSkipsLinesWithoutWords) {
    std::unique_ptr<CTextLine> block(pb::Block({pb::EmptyLine(CLayout(0, 0, 500, 500)),
                                                pb::Line({pb::Word(L"a", CLayout(50, 100, 100, 12)),
                                                          pb::Word(L"b", CLayout(150, 100, 100, 12))})}));
    // A deliberately wrong rectangle, so the check on m_layout below passes only if the function
    // stores its result in the block as well as returning it.
    block->m_layout = CLayout(1, 2, 3, 4);
    // The words span x from 50 to 250 at y = 100. Counting the word-less line would have given 500
    // by 500 from the origin.
    EXPECT_PRED2(pb::SameRect, CombineSubRect(block.get()), CLayout(50, 100, 200, 12));
    EXPECT_PRED2(pb::SameRect, block->m_layout, CLayout(50, 100, 200, 12));
    // The word-less line is a leaf that yields nothing and keeps its rectangle.
    EXPECT_PRED2(pb::SameRect, static_cast<CTextLine*>(block->m_lstChildren.front())->m_layout,
                 CLayout(0, 0, 500, 500));
}

TEST(GeometryTest, CombineSubRectOfEmptyNodesAndTables) {
    std::unique_ptr<CTextLine> bare(pb::EmptyLine(CLayout(5, 6, 7, 8)));
    // The return value and the stored rectangle differ for a bare line: the caller gets the empty
    // result, but the line keeps 5, 6, 7, 8.
    EXPECT_PRED2(pb::SameRect, CombineSubRect(bare.get()), EmptyRect());
    EXPECT_PRED2(pb::SameRect, bare->m_layout, CLayout(5, 6, 7, 8));

    std::unique_ptr<CTextLine> table(pb::Table(CLayout(10, 20, 30, 40)));
    // A table's own rectangle is taken as it stands; it is not gathered from cells, and this one
    // has none added.
    EXPECT_PRED2(pb::SameRect, CombineSubRect(table.get()), CLayout(10, 20, 30, 40));

    // A table leaf inside a block counts; a block of only word-less lines becomes the empty result.
    std::unique_ptr<CTextLine> flow(pb::Flow({pb::Block({pb::Table(CLayout(10, 300, 100, 50)),
                                                          pb::Line({pb::Word(L"x", CLayout(200, 100, 10, 10))})}),
                                               pb::Block({pb::EmptyLine(CLayout(0, 0, 1, 1))})}));
    // The table covers 10 to 110 by 300 to 350 and the word 200 to 210 by 100 to 110, so the union
    // is 200 wide and 250 high from 10, 100. The second block yields the empty result and must be
    // left out, or the corner would move to the origin.
    EXPECT_PRED2(pb::SameRect, CombineSubRect(flow.get()), CLayout(10, 100, 200, 250));
    auto* emptyBlock = static_cast<CTextLine*>(flow->m_lstChildren.back());
    EXPECT_PRED2(pb::SameRect, emptyBlock->m_layout, EmptyRect());
    // Null is accepted and gives a width of -1, which IsEmptyRect recognises as empty.
    EXPECT_EQ(CombineSubRect(nullptr).siz.sx, -1.0f);
}

TEST(GeometryTest, CombineChangedSubRectRecomputesOnlyTheListedChildren) {
    CTextLine* kept = pb::Line({pb::Word(L"k", CLayout(0, 0, 10, 10))});
    // The stored width of 500 disagrees with the single word, which is 10 wide. A full recompute
    // would shrink it, so the 500 in the results shows that an unlisted child is taken at its
    // stored rectangle.
    kept->m_layout = CLayout(0, 0, 500, 10);  // stands for what an earlier recompute stored
    CTextLine* changed = pb::Line({pb::Word(L"c2", CLayout(80, 50, 10, 10)), pb::Word(L"c1", CLayout(20, 50, 10, 10))});
    changed->m_layout = CLayout(0, 0, 1, 1);
    // The word-less line at y = 900 is not listed either, yet its stored rectangle must not count:
    // the expected height is 60, not 905.
    std::unique_ptr<CTextLine> block(pb::Block({kept, changed, pb::EmptyLine(CLayout(0, 900, 5, 5))}));
    const std::vector<const CTextBase*> listed{changed};
    EXPECT_PRED2(pb::SameRect, CombineChangedSubRect(block.get(), listed), CLayout(0, 0, 500, 60));
    EXPECT_PRED2(pb::SameRect, kept->m_layout, CLayout(0, 0, 500, 10));
    EXPECT_PRED2(pb::SameRect, changed->m_layout, CLayout(20, 50, 70, 10));
    // Recomputing a listed line also sorts its words by x, just as the full recompute does: c2 at
    // 80 was added before c1 at 20.
    EXPECT_EQ(pb::WordTexts(changed), (std::vector<std::wstring>{L"c1", L"c2"}));
    EXPECT_PRED2(pb::SameRect, block->m_layout, CLayout(0, 0, 500, 60));
}

TEST(GeometryTest, CombineSubRectSortsWordsByXStably) {
    // b1 and b2 share x = 20, and b1 comes first although it lies lower. If y broke the tie they
    // would swap, so the expected order proves that equal x keeps the input order.
    std::unique_ptr<CTextLine> line(pb::Line({pb::Word(L"c", CLayout(40, 0, 5, 10)), pb::Word(L"a", CLayout(0, 0, 5, 10)),
                                              pb::Word(L"b1", CLayout(20, 2, 5, 10)),
                                              pb::Word(L"b2", CLayout(20, 0, 5, 10))}));
    line->m_layout = CLayout();
    // release() hands the line to the tree, so it is not deleted a second time through the
    // unique_ptr.
    std::unique_ptr<CTextLine> flow(pb::Flow({pb::Block({line.release()})}));
    CombineSubRect(flow.get());
    CTextLine* inner = pb::FirstLineOf(flow.get());
    EXPECT_EQ(pb::WordTexts(inner), (std::vector<std::wstring>{L"a", L"b1", L"b2", L"c"}));
    EXPECT_PRED2(pb::SameRect, inner->m_layout, CLayout(0, 0, 45, 12));
    EXPECT_PRED2(pb::SameRect, flow->m_layout, CLayout(0, 0, 45, 12));
}

TEST(GeometryTest, TextSortsAreStable) {
    // Three lines share y = 10 but have falling x values 9, 5, 1, so the sort by y must leave them
    // in that order. The later sort by x turns them round and shows that both comparators look at
    // one coordinate only.
    std::list<CTextBase*> lines = {pb::EmptyLine(CLayout(0, 50, 1, 1)), pb::EmptyLine(CLayout(9, 10, 1, 1)),
                                   pb::EmptyLine(CLayout(5, 10, 1, 1)), pb::EmptyLine(CLayout(1, 10, 1, 1))};
    std::vector<CTextBase*> before(lines.begin(), lines.end());
    lines.sort(SortByYPos);
    EXPECT_EQ(std::vector<CTextBase*>(lines.begin(), lines.end()),
              (std::vector<CTextBase*>{before[1], before[2], before[3], before[0]}));
    lines.sort(SortByXPos);
    EXPECT_EQ(std::vector<CTextBase*>(lines.begin(), lines.end()),
              (std::vector<CTextBase*>{before[0], before[3], before[2], before[1]}));
    // The list holds raw pointers and frees nothing itself.
    for (CTextBase* l : lines) delete l;
}

// The checked sorts must give exactly what list::sort gives, for lists in order, with ties, out of
// order and with NaN keys (which no order check may pass).
TEST(GeometryTest, CheckedListSortsGiveWhatListSortGives) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A comparison with NaN is false both ways. For {1, nan, 0} a check that no element is less
    // than its neighbour before it would find nothing wrong, although 0 is less than 1, so a
    // shortcut for ordered lists must reject NaN explicitly.
    const std::vector<std::vector<float>> cases = {
        {}, {nan}, {1, 2, 3}, {1, 1, 2, 2}, {3, 1, 2}, {2, 2, 1}, {1, nan, 0}, {0, 1, nan}, {nan, 1, 0, 2},
    };
    for (const bool byX : {true, false}) {
        for (const std::vector<float>& keys : cases) {
            std::list<CTextBase*> list;
            for (float k : keys) list.push_back(pb::EmptyLine(byX ? CLayout(k, 0, 1, 1) : CLayout(0, k, 1, 1)));
            // Copies the pointers, not the lines. Both lists therefore hold the same objects,
            // results can be compared by identity even when keys are equal, and just one of the
            // lists may delete them.
            std::list<CTextBase*> expected = list;
            if (byX) {
                expected.sort(SortByXPos);
                SortListByXPos(list);
            } else {
                expected.sort(SortByYPos);
                SortListByYPos(list);
            }
            EXPECT_EQ(std::vector<CTextBase*>(list.begin(), list.end()),
                      std::vector<CTextBase*>(expected.begin(), expected.end()))
                << (byX ? "x" : "y") << " case of " << keys.size();
            for (CTextBase* l : list) delete l;
        }
    }
}

TEST(GeometryTest, KeyedSequenceSortGivesWhatListSortGives) {
    // -1 stands for an element without a captured word, which sorts last.
    const std::vector<std::vector<int>> cases = {{}, {4}, {1, 2, 2, 3}, {3, 1, 2}, {2, -1, 1, 2, 0}, {-1, 5, -1, 5, 1}};
    for (const std::vector<int>& keys : cases) {
        std::list<CTextBase*> list;
        float x = 0;
        for (int k : keys) {
            const CLayout rect(x += 10, 0, 5, 5);
            // A negative key gives a plain line without words, and any other key a flow whose
            // single word carries that number.
            list.push_back(k < 0 ? static_cast<CTextLine*>(pb::EmptyLine(rect))
                                 : pb::CapturedFlow({pb::Word(L"w", rect, k)}));
        }
        std::list<CTextBase*> expected = list;
        expected.sort(SortBySequenceNum);
        SortListBySequenceNum(list);
        EXPECT_EQ(std::vector<CTextBase*>(list.begin(), list.end()),
                  std::vector<CTextBase*>(expected.begin(), expected.end()))
            << "case of " << keys.size();
        for (CTextBase* l : list) delete l;
    }
}

TEST(GeometryTest, ImageGraphicAndLayoutComparators) {
    CImage i1, i2, i3;
    i1.m_layout = CLayout(30, 5, 1, 1);
    i1.m_iGraphicSeq = 2;
    i2.m_layout = CLayout(10, 5, 1, 1);
    i2.m_iGraphicSeq = 1;
    i3.m_layout = CLayout(10, 1, 1, 1);
    i3.m_iGraphicSeq = 2;
    // The sorts run one after another on the same list, so each tie is settled by the previous
    // order. By y, i1 precedes i2 as first listed; by x, i3 precedes i2 because the y sort put it
    // in front; by sequence, i3 precedes i1 for the same reason.
    std::list<CImage*> images = {&i1, &i2, &i3};
    images.sort(SortByYPos);
    EXPECT_EQ(std::vector<CImage*>(images.begin(), images.end()), (std::vector<CImage*>{&i3, &i1, &i2}));
    images.sort(SortByXPos);
    EXPECT_EQ(std::vector<CImage*>(images.begin(), images.end()), (std::vector<CImage*>{&i3, &i2, &i1}));
    images.sort(SortImageBySeqNum);
    EXPECT_EQ(std::vector<CImage*>(images.begin(), images.end()), (std::vector<CImage*>{&i2, &i3, &i1}));

    std::vector<std::unique_ptr<pb::CGraphicsLine>> owned;
    owned.emplace_back(pb::Graphic(CLayout(0, 20, 1, 1)));
    owned.emplace_back(pb::Graphic(CLayout(5, 10, 1, 1)));
    owned.emplace_back(pb::Graphic(CLayout(1, 20, 1, 1)));
    std::vector<pb::CGraphicsLine*> graphics = {owned[0].get(), owned[1].get(), owned[2].get()};
    // A vector needs stable_sort here, since std::sort may swap the two graphics at y = 20.
    std::stable_sort(graphics.begin(), graphics.end(), SortGraphByYPos);
    EXPECT_EQ(graphics, (std::vector<pb::CGraphicsLine*>{owned[1].get(), owned[0].get(), owned[2].get()}));

    // The two rectangles at x = 5 differ in y only, which is how the checks below tell them apart
    // after sorting.
    std::vector<CLayout> rects = {CLayout(5, 0, 1, 1), CLayout(1, 0, 1, 1), CLayout(5, 1, 1, 1)};
    std::stable_sort(rects.begin(), rects.end(), SortLayoutByXPos);
    EXPECT_EQ(rects[0].pos.x, 1.0f);
    EXPECT_EQ(rects[1].pos.y, 0.0f);
    EXPECT_EQ(rects[2].pos.y, 1.0f);
}

TEST(GeometryTest, SortBySequenceNumUsesTheFirstWordAndSortsShapelessFlowsLast) {
    auto page = pb::MakePage();
    // The first word has number 7 and the second 1. Taking the smallest number would put this flow
    // in front of the two flows numbered 3, but it has to come after them.
    CTextLine* f7 = pb::CapturedFlow({pb::Word(L"seven", CLayout(0, 0, 1, 1), 7), pb::Word(L"one", CLayout(5, 0, 1, 1), 1)});
    CTextLine* noWords = pb::Flow({pb::Block({pb::EmptyLine(CLayout(0, 0, 1, 1))})});
    CTextLine* tableFirst = pb::Flow({pb::Block({pb::Table(CLayout(0, 0, 5, 5))})});
    CTextLine* noBlock = pb::Flow({});
    CTextLine* f3 = pb::CapturedFlow({pb::Word(L"three", CLayout(0, 0, 1, 1), 3)});
    CTextLine* f3b = pb::CapturedFlow({pb::Word(L"three-b", CLayout(0, 0, 1, 1), 3)});
    // Its number 0 would sort first if it were read. The word is not a flow, so it has no first
    // word to look up and goes last with the flows that lack one, in input order.
    auto* bareWord = pb::Word(L"w", CLayout(0, 0, 1, 1), 0);
    page->m_lstTexts = {noWords, f7, tableFirst, bareWord, f3, noBlock, f3b};
    page->m_lstTexts.sort(SortBySequenceNum);
    EXPECT_EQ(std::vector<CTextBase*>(page->m_lstTexts.begin(), page->m_lstTexts.end()),
              (std::vector<CTextBase*>{f3, f3b, f7, noWords, tableFirst, bareWord, noBlock}));
    // 65535 is the key for a flow without a first word, and null gets the same, so callers need no
    // check of their own.
    EXPECT_EQ(FlowFirstSeq(noWords), 65535);
    EXPECT_EQ(FlowFirstSeq(nullptr), 65535);
}

// Words of a line as (text, rectangle), in the order the line holds them; the words stacked down or
// up the page are narrow and tall, as recognition gives them for text set vertically.
struct WordOrderCase {
    const char* name;
    std::vector<std::pair<std::wstring, CLayout>> words;
    // The expected answer of IsStackedLine. When true, CombineSubRect must leave the words in the
    // order given; when false, it sorts them by x.
    bool stacked;
    std::vector<std::wstring> after;  // the order CombineSubRect leaves
};

TEST(GeometryTest, StackedLinesKeepReadingOrderOtherLinesSortByX) {
    // Stacked words must be taller than wide and overlap vertically by less than half the smaller
    // height. With heights 20 and 30 the limit is 10: tops at 100 and 110.5 overlap by 9.5 and
    // count as stacked, tops at 100 and 110 overlap by 10 and do not. The wobbling x values matter
    // because a sort by x would scramble the bottom-to-top case, where the third word has the
    // smallest x.
    const WordOrderCase cases[] = {
        {"ordinary line appended out of order",
         {{L"world", CLayout(60, 100, 40, 12)}, {L"hello", CLayout(10, 100, 40, 12)}},
         false,
         {L"hello", L"world"}},
        {"one tall word", {{L"I", CLayout(10, 100, 4, 30)}}, false, {L"I"}},
        {"tall words side by side",
         {{L"i", CLayout(16, 100, 3, 20)}, {L"l", CLayout(10, 100, 3, 20)}},
         false,
         {L"l", L"i"}},
        {"two words one above the other, wider than tall",
         {{L"below", CLayout(12, 114, 100, 12)}, {L"above", CLayout(10, 100, 100, 12)}},
         false,
         {L"above", L"below"}},
        {"read bottom to top, x wobbling",
         {{L"18720", CLayout(100, 500, 12, 40)},
          {L"Oxnard", CLayout(100.5f, 452, 12, 45)},
          {L"Street,", CLayout(99.5f, 398, 12, 50)}},
         true,
         {L"18720", L"Oxnard", L"Street,"}},
        {"read top to bottom, x wobbling",
         {{L"Linn", CLayout(300.5f, 100, 12, 30)}, {L"Electronics,", CLayout(300, 134, 12, 80)}},
         true,
         {L"Linn", L"Electronics,"}},
        {"overlap just under half the smaller height",
         {{L"b", CLayout(101, 100, 10, 20)}, {L"a", CLayout(100, 110.5f, 10, 30)}},
         true,
         {L"b", L"a"}},
        {"overlap of exactly half the smaller height",
         {{L"b", CLayout(101, 100, 10, 20)}, {L"a", CLayout(100, 110, 10, 30)}},
         false,
         {L"a", L"b"}},
    };
    for (const WordOrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CTextLine> line(pb::Line({}));
        for (const auto& [text, rect] : c.words) {
            line->m_lstWords.push_back(pb::Word(text, rect));
        }
        EXPECT_EQ(IsStackedLine(line.get()), c.stacked);
        CombineSubRect(line.get());
        EXPECT_EQ(pb::WordTexts(line.get()), c.after);
        CombineSubRect(line.get());  // passes recompute lines again and again: the order stays
        EXPECT_EQ(pb::WordTexts(line.get()), c.after);
    }
    // A null line is simply not stacked.
    EXPECT_FALSE(IsStackedLine(nullptr));
}

}  // namespace
