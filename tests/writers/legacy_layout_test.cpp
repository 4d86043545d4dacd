// Vertical layout of the legacy Word body: gaps, line spacing, height fitting, columns, tables and
// the lines of rotated text boxes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/BaseData/BaseData.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "DocxLibOld/DocxGenerate/LegacyLayout.h"
#include "DocxLibOld/DocxGenerate/LegacySections.h"
#include "analysis/page_builder.h"
#include "writers/legacy_layout_support.h"

namespace {

using legacy_layout_test::Count;
using legacy_layout_test::Has;
using legacy_layout_test::LayoutMeasure;
using legacy_layout_test::LayoutTest;
using legacy_layout_test::LineAt;
using legacy_layout_test::Values;
using nsDocxWriterOld::CBlockWriter;
using nsDocxWriterOld::CFlowWriter;
using nsDocxWriterOld::CSectionWriter;
using nsDocxWriterOld::CRelationshipList;
using nsPDFData::CLayout;
using nsPDFData::CSize;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

// Builds small blocks, flows and tables, runs them through the legacy block, flow and section
// writers, and checks both the WordprocessingML text and the positions written back into the
// model. A cursor runs through all of it: each line is placed at or below the end of the one
// before, and the end is returned through the reached argument. Most expected numbers are twips,
// 20 to the point, often with 0.05 pt added before truncation, so 12 pt becomes 241. LayoutTest
// sets the measured line height to 12 pt, and tests needing another value change it first. Page
// sizes are in points, here 612 by 792.
const CSize kPage(612, 792);

class LegacyLayout : public LayoutTest {
protected:
    // Writes one block with the cursor starting at top; reached receives the cursor after the last
    // line. Passing first as false makes the block a later column, which starts with a column
    // break. The relationship list is local, so tests that look at links call the writers
    // themselves.
    std::wstring Block(CTextLine& block, float top, float& reached, bool first = true, float left = 0.0f,
                       float bottom = 792.0f) {
        CRelationshipList rels;
        return CBlockWriter::writeBlock(block, left, top, 612.0f, bottom, reached, 0.0f, first, rels, job, false, 1,
                                        false, false, false);
    }
};

// Searched for as exact text, including the tabs and the blank before the line feed, so a change
// in the writer's whitespace makes the counts drop to zero.
const wchar_t kBreakRun[] = L"\n\t\t<w:r>\n\t\t\t<w:br w:type=\"column\" /> \n\t\t</w:r>";

// ---- gaps above a line -----------------------------------------------------------------------------

TEST_F(LegacyLayout, GapAboveALineBecomesSpaceBeforeOrSpacers) {
    // Small gaps go into the line's own w:before, while gaps from 4 pt up become separate spacer
    // paragraphs and leave w:before at 0.
    struct Case {
        float gap;
        const wchar_t* before;                 // the line's own w:before
        std::vector<std::wstring> spacers;     // w:line of the spacer paragraphs before it
        float y;                               // where the line ends up
    };
    // Gap 0.5 gives 0.55 x 20 = 11 twips. Gap 3.99 gives 4.04 x 20 = 80.8, cut to 80, so the line
    // lands on 104.0 and not 104.04. Gap 25 is split into a 10 pt piece (200) and the rest, 15.05
    // pt (301), whereas gap 10 stays one piece. With a gap of -3 the line starts above the cursor
    // and is moved down to it.
    const Case cases[] = {
        {0.5f, L"11", {}, 100.55f},
        {3.99f, L"80", {}, 104.0f},
        {4.0f, L"0", {L"81"}, 104.05f},
        {25.0f, L"0", {L"200", L"301"}, 125.05f},
        {10.0f, L"0", {L"201"}, 110.05f},
        {-3.0f, L"0", {}, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        std::unique_ptr<CTextLine> block(pb::Block({LineAt(36, 100.0f + c.gap)}));
        float reached = 0.0f;
        const std::wstring out = Block(*block, 100.0f, reached);
        const std::vector<std::wstring> lines = Values(out, L"w:line");
        ASSERT_EQ(lines.size(), c.spacers.size() + 1) << std::string(out.begin(), out.end());
        EXPECT_EQ(std::vector<std::wstring>(lines.begin(), lines.end() - 1), c.spacers);
        EXPECT_EQ(lines.back(), L"241");  // the line's own exact height, 12 pt to the next twip
        // The line is written after its spacers, so the last value is its own.
        EXPECT_EQ(Values(out, L"w:before").back(), c.before);
        const CTextLine* line = static_cast<CTextLine*>(block->m_lstChildren.front());
        EXPECT_NEAR(line->m_layout.pos.y, c.y, 1e-3f);
        // The cursor advances by the height as written, 241 twips or 12.05 pt, not by the measured
        // 12 pt; otherwise the model would drift away from the document line by line.
        EXPECT_NEAR(reached, c.y + 12.05f, 1e-3f);
    }
}

// A gap far taller than any page (a page with a huge user unit, nonsense coordinates) is filled
// only up to the tallest page: the spacers stay a page's worth instead of millions.
TEST_F(LegacyLayout, SpacersOfAGapTallerThanAnyPageStopAtTheBound) {
    // The first gap is exactly the bound, 1500 pieces of 10 pt; the others are far beyond it, and
    // 3e9 does not even fit a 32-bit int.
    for (const float gap : {15000.0f, 5.25e6f, 3e9f}) {
        SCOPED_TRACE(gap);
        std::unique_ptr<CTextLine> block(pb::Block({LineAt(36, 100.0f + gap)}));
        float reached = 0.0f;
        const std::wstring out = Block(*block, 100.0f, reached);
        const std::vector<std::wstring> lines = Values(out, L"w:line");
        // 1499 ten-point pieces, the last piece, then the line itself.
        EXPECT_EQ(lines.size(), 1501u);
    }
    // The spacer writer applies the bound to a piece count given directly as well, so a caller
    // cannot get round it with a huge number.
    EXPECT_EQ(Count(CSectionWriter::writeBlackSection(10, 1 << 30, 0, false, false, 1), L"<w:p>"), 1500u);
}

// The 15 pt gap yields one spacer, so exactly two indents are expected: (80 - 30) x 20 = 1000
// twips for both paragraphs.
TEST_F(LegacyLayout, SpacersAreIndentedToTheBlock) {
    std::unique_ptr<CTextLine> block(pb::Block({LineAt(80, 115)}));
    float reached = 0.0f;
    const std::wstring out = Block(*block, 100.0f, reached, true, 30.0f);
    // the spacer: block x 80 minus left 30; the paragraph: the same 50 pt
    EXPECT_EQ(Values(out, L"w:left"), (std::vector<std::wstring>{L"1000", L"1000"}));
}

// ---- line spacing --------------------------------------------------------------------------------

TEST_F(LegacyLayout, LineSpacingFollowsTheRoomBelowTheLine) {
    // The line is at y 100 and measures 12 pt, so nextTop alone decides how much room it has.
    struct Case {
        float nextTop;
        float font;
        nsPDFData::ELineMode mode;
        int twips;  // the value as written
        float end;
    };
    // With the next line at 110 the pitch is 10 pt, less than the 12 pt height, and is written as
    // 10.05 x 20 = 201. Proportional mode is chosen once 1.1 x font size exceeds the pitch: 12.1
    // does, 9.9 does not. A next line level with this one or above it leaves no usable pitch, so
    // the measured height stays. For 100.01 the sum is 0.06 pt, cut to 1 twip, which keeps the
    // spacing above zero.
    const Case cases[] = {
        {200.0f, 10.0f, nsPDFData::emLineExact, 241, 112.05f},     // room: own height
        {110.0f, 11.0f, nsPDFData::emLineMultiple, 201, 110.05f},  // crowded, 1.1 x 11 > 10: proportional
        {110.0f, 9.0f, nsPDFData::emLineExact, 201, 110.05f},      // crowded, 1.1 x 9 < 10: exact pitch
        {95.0f, 10.0f, nsPDFData::emLineExact, 241, 112.05f},      // next line above: keeps its height
        {100.0f, 10.0f, nsPDFData::emLineExact, 241, 112.05f},     // next line level with it
        {100.01f, 10.0f, nsPDFData::emLineMultiple, 1, 100.05f},   // a hair below: still one twip
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nextTop);
        std::unique_ptr<CTextLine> line(LineAt(36, 100, 40, 12, c.font));
        // Mode and value start as values no case expects, so an output left unset fails the
        // checks.
        nsPDFData::ELineMode mode = nsPDFData::emLineModeNone;
        float value = -1.0f;
        const float end = CSectionWriter::getLineEndPosWithModeValue(*line, c.nextTop, 12.0f, mode, value, false);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(POUNDS_TO_T(value), c.twips);
        EXPECT_NEAR(end, c.end, 1e-3f);
    }
}

// Outside columns 1 % of the height is added: 100 + 50 + 0.5 = 150.5. The last argument says the
// table stands in columns, and then the end is the plain 150. The spacing value is 50 in both
// modes of use, without the 0.05 that text lines get.
TEST_F(LegacyLayout, TableEndsBelowItsHeightPlusAnAllowanceOutsideColumns) {
    std::unique_ptr<nsPDFData::CLogicTable> table(pb::Table({50, 100, 200, 50}));
    nsPDFData::ELineMode mode = nsPDFData::emLineModeNone;
    float value = 0.0f;
    EXPECT_NEAR(CSectionWriter::getLineEndPosWithModeValue(*table, 900, 50, mode, value, false), 150.5f, 1e-4f);
    EXPECT_EQ(mode, nsPDFData::emLineExact);
    EXPECT_EQ(value, 50.0f);
    EXPECT_NEAR(CSectionWriter::getLineEndPosWithModeValue(*table, 900, 50, mode, value, true), 150.0f, 1e-4f);
}

TEST_F(LegacyLayout, ProportionalSpacingIsWrittenAsAutoRule) {
    std::unique_ptr<CTextLine> block(pb::Block({LineAt(36, 100, 40, 12, 11), LineAt(36, 110, 40, 12, 11)}));
    float reached = 0.0f;
    const std::wstring out = Block(*block, 100.0f, reached);
    EXPECT_TRUE(Has(out, L"w:line=\"201\" w:lineRule=\"auto\"/>"));
    EXPECT_TRUE(Has(out, L"w:line=\"241\" w:lineRule=\"exact\"/>"));
}

// ---- height fit --------------------------------------------------------------------------------

TEST_F(LegacyLayout, TallLineRectangleIsFittedToItsMeasuredHeight) {
    {
        // The rectangle is 2.5 pt taller than the measured text. The surplus is taken off the top,
        // 200 + 2.5 = 202.5, and the bottom edge stays at 214.5. Starting the cursor at 202.5
        // leaves no gap that could move the line again.
        std::unique_ptr<CTextLine> block(pb::Block({LineAt(36, 200, 40, 14.5f)}));
        float reached = 0.0f;
        Block(*block, 202.5f, reached);
        const CLayout& r = block->m_lstChildren.front()->m_layout;
        EXPECT_FLOAT_EQ(r.pos.y, 202.5f);
        EXPECT_FLOAT_EQ(r.siz.sy, 12.0f);
    }
    {
        // A surplus of exactly 2 pt is still tolerated, and the rectangle keeps its position and
        // height.
        std::unique_ptr<CTextLine> block(pb::Block({LineAt(36, 200, 40, 14.0f)}));
        float reached = 0.0f;
        Block(*block, 200.0f, reached);
        const CLayout& r = block->m_lstChildren.front()->m_layout;
        EXPECT_FLOAT_EQ(r.pos.y, 200.0f);
        EXPECT_FLOAT_EQ(r.siz.sy, 14.0f);
    }
}

// ---- paragraphs --------------------------------------------------------------------------------

TEST_F(LegacyLayout, ParagraphPropertiesCarryTabsSpacingAndIndent) {
    // "ab" ends at 46; "cd" at 80 is 34 pt away: far more than two spaces, so a tab stop at its x.
    std::unique_ptr<CTextLine> line(pb::Line({pb::Word(L"ab", {36, 100, 10, 12}, 0, pb::Font(L"Arial", 10)),
                                              pb::Word(L"cd", {80, 100, 10, 12}, 0, pb::Font(L"Arial", 10))}));
    CRelationshipList rels;
    // Positions count from the left edge 30: the tab is at (80 - 30) x 20 = 1000 and the indent is
    // (36 - 30) x 20 = 120. The 0.55 pt before becomes 11 and the 12.05 pt pitch 241. The order of
    // tabs, spacing and indent inside w:pPr is fixed by the schema.
    const std::wstring out = CSectionWriter::writeParagraph(
        30.0f, 612.0f, *line, rels, job, false, 1, nsPDFData::emLineExact, 12.05f, 0.55f, false, false);
    const std::wstring head =
        L"\n\t<w:p>\n\t\t<w:pPr>\n\t\t\t<w:tabs>\n\t\t\t\t<w:tab w:val=\"left\" w:pos=\"1000\"/>\n\t\t\t</w:tabs>"
        L"\n\t\t\t<w:spacing w:before=\"11\" w:after=\"0\" w:line=\"241\" w:lineRule=\"exact\"/>"
        L"\n\t\t\t<w:ind w:left=\"120\" w:right=\"0\"/>\n\t\t</w:pPr>";
    EXPECT_EQ(out.substr(0, head.size()), head);
    EXPECT_EQ(out.substr(out.size() - 8), L"\n\t</w:p>");
}

// The break needs a paragraph to carry it, so that paragraph is kept to 0.95 x 20 = 19 twips.
// Column starts are corrected by the same 0.95 pt elsewhere.
TEST_F(LegacyLayout, ColumnBreakParagraphIsExact) {
    EXPECT_EQ(CSectionWriter::writeLineShift(36.0f, 0.95f),
              std::wstring(L"\n\t<w:p>\n\t\t<w:pPr>\n\t\t\t<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"19\" "
                           L"w:lineRule=\"exact\"/>\n\t\t\t<w:ind w:left=\"720\" w:right=\"0\"/>\n\t\t</w:pPr>") +
                  kBreakRun + L"\n\t</w:p>");
}

TEST_F(LegacyLayout, PageMarkGoesIntoTheFirstLineOnly) {
    std::unique_ptr<CTextLine> block(pb::Block({LineAt(36, 100), LineAt(36, 120)}));
    CRelationshipList rels;
    float reached = 0.0f;
    // The mark must come before the first paragraph end, which places it in the first line; a
    // count of one rules out a repeat in the second.
    const std::wstring out =
        CBlockWriter::writeBlock(*block, 0, 100, 612, 792, reached, 0, true, rels, job, true, 5, false, false, false);
    EXPECT_EQ(Count(out, L"w:name=\"PageMark5\""), 1u);
    EXPECT_LT(out.find(L"PageMark5"), out.find(L"</w:p>"));
}

// ---- line height -------------------------------------------------------------------------------

TEST_F(LegacyLayout, LineHeightMeasuresWordsWithTimesFallback) {
    // With the fixed height switched off the results depend on the font size, which shows which
    // word set the line height.
    LayoutMeasure::height = 0.0f;  // 1.2 x size
    CTextWord* missing = pb::Word(L"xy", {0, 0, 10, 10}, 0, pb::Font(L"Missing", 20));
    CTextWord* empty = pb::Word(L"", {0, 0, 10, 10}, 0, pb::Font(L"Arial", 30));
    // The fallback font measures 1.2 x 20 = 24, more than the 12 of the first word. The empty word
    // has the largest font but cannot be measured, so it is ignored for the height and still
    // counts for the maximum font size, 30.
    std::unique_ptr<CTextLine> line(pb::Line({pb::Word(L"ab", {0, 0, 10, 10}, 0, pb::Font(L"Arial", 10)), missing,
                                              empty}));
    EXPECT_FLOAT_EQ(CSectionWriter::getLineHeight(*line, job.measure), 24.0f);
    // The fallback is stored in the word itself, so later steps see the replaced font name.
    EXPECT_EQ(missing->m_font.m_wstrName, L"Times New Roman");
    EXPECT_FLOAT_EQ(CSectionWriter::getLineMaxFontSize(*line), 30.0f);

    std::unique_ptr<CTextLine> bare(pb::EmptyLine({0, 0, 50, 10}));
    // -1 tells callers that there is nothing to measure; it must not reach the spacing as a
    // height.
    EXPECT_EQ(CSectionWriter::getLineHeight(*bare, job.measure), -1.0f);
    EXPECT_EQ(CSectionWriter::getLineMaxFontSize(*bare), -1.0f);
    std::unique_ptr<nsPDFData::CLogicTable> table(pb::Table({0, 0, 100, 37}));
    // A table has no words to measure and gives the height of its rectangle.
    EXPECT_EQ(CSectionWriter::getLineHeight(*table, job.measure), 37.0f);
}

// ---- lines that hold nothing measurable --------------------------------------------------------

bool AnyNegativeLine(const std::wstring& out) {
    // Zero and missing numbers count as failures too, since a line needs a positive pitch.
    for (const std::wstring& v : Values(out, L"w:line"))
        if (v.empty() || v[0] == L'-' || v == L"0") return true;
    return false;
}

// The wordless lines stand before and after the real one. If the last were taken as the next line,
// the pitch would shrink to 105 - 100 = 5 pt; skipping it leaves the full 12.05.
TEST_F(LegacyLayout, WordlessLinesWriteNothingAndTakeNoRoom) {
    std::unique_ptr<CTextLine> block(
        pb::Block({pb::EmptyLine({36, 90, 100, 12}), LineAt(36, 100), pb::EmptyLine({36, 105, 100, 40})}));
    float reached = 0.0f;
    const std::wstring out = Block(*block, 100.0f, reached);
    EXPECT_EQ(Count(out, L"<w:p>"), 1u);
    EXPECT_NEAR(reached, 112.05f, 1e-3f);  // the next top is the bottom, not the wordless line at 105
    EXPECT_EQ(Values(out, L"w:line"), std::vector<std::wstring>{L"241"});
}

TEST_F(LegacyLayout, UnmeasurableLineUsesItsOwnHeight) {
    // Size 0 cannot be measured in any font: the rectangle's 14 pt stand in.
    std::unique_ptr<CTextLine> block(pb::Block(
        {pb::Line({pb::Word(L"zz", {36, 120, 40, 14}, 0, pb::Font(L"Arial", 0))}), LineAt(36, 136)}));
    // The next line is 16 pt lower, room enough for 14 pt, so the spacing is 14.05 x 20 = 281. The
    // second line is measurable and gets its usual 241.
    float reached = 0.0f;
    const std::wstring out = Block(*block, 120.0f, reached);
    EXPECT_FALSE(AnyNegativeLine(out));
    EXPECT_EQ(Values(out, L"w:line"), (std::vector<std::wstring>{L"281", L"241"}));
}

TEST_F(LegacyLayout, NoMeasurerAtAllStillGivesPositiveSpacing) {
    job.measure = nullptr;
    // Without a measurer the rectangles are all there is, and these are awkward: one has no
    // height, the next starts 1 pt below it, and the last lies above both.
    std::unique_ptr<CTextLine> block(pb::Block({LineAt(36, 100, 40, 0), LineAt(36, 101, 40, 13), LineAt(36, 90)}));
    float reached = 0.0f;
    const std::wstring out = Block(*block, 100.0f, reached);
    EXPECT_FALSE(AnyNegativeLine(out)) << std::string(out.begin(), out.end());
    EXPECT_EQ(Count(out, L"<w:p>"), 3u);
    EXPECT_GT(reached, 100.0f);
}

TEST_F(LegacyLayout, OverlappingLinesAreStackedWithoutNegativeSpacing) {
    std::unique_ptr<CTextLine> block(pb::Block({LineAt(36, 100), LineAt(36, 105), LineAt(36, 103)}));
    float reached = 0.0f;
    const std::wstring out = Block(*block, 100.0f, reached);
    EXPECT_FALSE(AnyNegativeLine(out));
    // each moved down to the end of the line above it, and no spacers
    const auto it = std::next(block->m_lstChildren.begin());
    // The first line has a 5 pt pitch and ends at 105.05, just below the second line's own top.
    // The second sees its successor above it, keeps 12.05 and ends at 117.1, so the third moves
    // there from 103.
    EXPECT_NEAR((*it)->m_layout.pos.y, 105.05f, 1e-3f);
    EXPECT_NEAR(block->m_lstChildren.back()->m_layout.pos.y, 117.1f, 1e-3f);
    EXPECT_EQ(Count(out, L"<w:p>"), 3u);
}

// The break is written although the column has no text; without it the content of every following
// column would move one column to the left. Only the break paragraph is counted: 100 + 0.95.
TEST_F(LegacyLayout, EmptyLaterColumnStillBreaksToItsColumn) {
    std::unique_ptr<CTextLine> block(pb::Block({pb::EmptyLine({300, 100, 50, 12})}));
    float reached = 0.0f;
    const std::wstring out = Block(*block, 100.0f, reached, false, 300.0f);
    EXPECT_EQ(Count(out, kBreakRun), 1u);
    EXPECT_NEAR(reached, 100.95f, 1e-4f);
}

TEST_F(LegacyLayout, ParagraphsInsideABlockGiveTheirLines) {
    // The block's child is a paragraph node, not a line, so the writer has to go one level deeper
    // to reach the two lines.
    CTextLine* para = pb::Node(nsPDFData::CTextBase::emSection, {LineAt(36, 100), LineAt(36, 114)});
    std::unique_ptr<CTextLine> block(pb::Block({para}));
    float reached = 0.0f;
    const std::wstring out = Block(*block, 100.0f, reached);
    EXPECT_EQ(Count(out, L"<w:t>ab</w:t>"), 2u);
}

// ---- columns -------------------------------------------------------------------------------------

TEST_F(LegacyLayout, BlocksOfAFlowBecomeColumns) {
    // The middle column is the longest, so neither the first nor the last column may decide where
    // the flow ends. The third starts at 100.5, less than a break paragraph below the top.
    std::unique_ptr<CTextLine> flow(pb::Flow({pb::Block({LineAt(36, 100)}), pb::Block({LineAt(236, 150)}),
                                              pb::Block({LineAt(436, 100.5f)})}));
    CRelationshipList rels;
    float reached = 0.0f;
    const std::wstring out =
        CFlowWriter::writeFlow(*flow, 100.0f, 700.0f, reached, true, true, true, 1, kPage, rels, job);
    // Three columns need two breaks, each in a 19 twip paragraph.
    EXPECT_EQ(Count(out, kBreakRun), 2u);
    EXPECT_EQ(Count(out, L"w:line=\"19\""), 2u);
    // break indents: the last line of column 0 from the page edge (36 pt), of column 1 from its block (0)
    EXPECT_TRUE(Has(out, L"<w:ind w:left=\"720\" w:right=\"0\"/>\n\t\t</w:pPr>" + std::wstring(kBreakRun)));
    EXPECT_TRUE(Has(out, L"<w:ind w:left=\"0\" w:right=\"0\"/>\n\t\t</w:pPr>" + std::wstring(kBreakRun)));
    // the first line of a later column starts below the break paragraph
    const CTextLine* third = static_cast<CTextLine*>(flow->m_lstChildren.back());
    // The line's own y of 100.5 lies above the cursor at 100.95, so it is moved down.
    EXPECT_FLOAT_EQ(third->m_lstChildren.front()->m_layout.pos.y, 100.0f + 0.95f);
    // the lowest column end, the middle one, raised by its break paragraph
    EXPECT_NEAR(reached, 150.0f + 12.05f + 0.95f, 0.06f);
    EXPECT_TRUE(Has(out, L"w:num=\"3\""));
    // The bookmark is requested for the flow as a whole and must not be repeated per column.
    EXPECT_EQ(Count(out, L"PageMark1"), 1u);
    EXPECT_EQ(out.rfind(L"<w:sectPr>") > out.rfind(L"<w:t>ab</w:t>"), true);

    // The flow ends near 112, well above the value passed in. A flow can only push the reached
    // position down the page, never pull it back up.
    float high = 500.0f;
    std::unique_ptr<CTextLine> again(pb::Flow({pb::Block({LineAt(36, 100)})}));
    CFlowWriter::writeFlow(*again, 100.0f, 700.0f, high, true, true, false, 1, kPage, rels, job);
    EXPECT_EQ(high, 500.0f);
}

// Neither a section nor a bookmark is written, and the caller's position stays as it was.
TEST_F(LegacyLayout, FlowWithoutBlocksWritesNothing) {
    std::unique_ptr<CTextLine> flow(pb::Flow({}));
    CRelationshipList rels;
    float reached = 3.0f;
    EXPECT_EQ(CFlowWriter::writeFlow(*flow, 0, 700, reached, true, true, true, 1, kPage, rels, job), L"");
    EXPECT_EQ(reached, 3.0f);
}

TEST_F(LegacyLayout, BreakIndentIsDroppedWhenItDoesNotFitTheColumn) {
    std::unique_ptr<CTextLine> flow(pb::Flow({pb::Block({LineAt(36, 100), LineAt(250, 120)}),
                                              pb::Block({LineAt(300, 100)})}));
    // The iterator points at the column the break leads to, while the indent comes from the last
    // line of the column before it.
    const auto second = std::next(flow->m_lstChildren.cbegin());
    // last line of column 0 at 250; column 1 is 312 wide: fits
    EXPECT_FLOAT_EQ(nsDocxWriterOld::getBlockLineWhiteSpace(second, 1, 2, kPage), 250.0f);
    // On a page 500 wide, column 1 has 500 - 300 = 200 pt, less than the 250 pt indent, so the
    // indent falls back to 0.
    EXPECT_FLOAT_EQ(nsDocxWriterOld::getBlockLineWhiteSpace(second, 1, 2, CSize(500, 792)), 0.0f);
}

// ---- tables ----------------------------------------------------------------------------------------

// A 2 x 2 table over (x, 200, 200, 50): a text cell, an empty cell, and a merged second row with a
// web link.
nsPDFData::CLogicTable* TableAt(float x) {
    nsPDFData::CLogicTable* table =
        pb::Table({x, 200, 200, 50}, {200, 225, 250}, {x, x + 100, x + 200});
    // Takes the first and last row and column of the cell, counted from 1 and both included, so
    // (2, 1, 2, 2) is the merged second row.
    auto cell = [&](int r0, int c0, int r1, int c1, CTextLine* content) {
        auto* c = new nsPDFData::CLogicUnitCell();
        c->m_startCell = nsPDFData::CBaseUnitCellNum(r0, c0);
        c->m_endCell = nsPDFData::CBaseUnitCellNum(r1, c1);
        c->m_pContent = content;
        table->m_vecCells.push_back(c);
    };
    cell(1, 1, 1, 1, pb::Block({LineAt(x + 5, 205)}));
    cell(1, 2, 1, 2, nullptr);
    CTextWord* linked = pb::Word(L"site", {x + 5, 230, 20, 12}, 0, pb::Font(L"Arial", 10));
    linked->m_link.m_iKind = 1;
    linked->m_link.m_wstrAddress = L"http://example.com/";
    cell(2, 1, 2, 2, pb::Block({pb::Line({linked})}));
    return table;
}

std::wstring TableIndent(const std::wstring& out) {
    // The search is cut off at the end of the w:tblInd tag, since w:w also appears on other table
    // elements and a later one could be picked up by mistake.
    const size_t at = out.find(L"<w:tblInd");
    if (at == std::wstring::npos) return L"(none)";
    const std::vector<std::wstring> w = Values(out.substr(at, out.find(L'>', at) - at), L"w:w");
    return w.empty() ? L"(none)" : w.front();
}

TEST_F(LegacyLayout, TableInAOneBlockFlowGetsItsSpacerAndBookmark) {
    std::unique_ptr<CTextLine> flow(pb::Flow({pb::Block({TableAt(100)})}));
    CRelationshipList rels;
    // An entry made before the flow is written shows that the link is appended to the shared list
    // and does not replace what is there.
    rels.push_back({1, L"http://earlier/"});
    float reached = 0.0f;
    const std::wstring out = CFlowWriter::writeFlow(*flow, 198.0f, 792.0f, reached, true, true, true, 2, kPage, rels, job);
    const size_t end = out.find(L"</w:tbl>");
    ASSERT_NE(end, std::wstring::npos);
    // a table 2 pt below the cursor is written directly, then a spacer of 1 % of its height
    EXPECT_LT(out.find(L"<w:tbl"), out.find(L"<w:p"));
    const std::wstring after = out.substr(end);
    // 1 % of the 50 pt height is 0.5 pt, or 10 twips. The page bookmark also goes here, after the
    // table, because the block has no text line outside it.
    EXPECT_TRUE(Has(after, L"w:line=\"10\" w:lineRule=\"exact\"/>"));
    EXPECT_TRUE(Has(after, L"w:name=\"PageMark2\""));
    EXPECT_TRUE(Has(out, L"<w:p><w:pPr/></w:p>"));
    // the link in a cell joins the document's relationship list
    ASSERT_EQ(rels.size(), 2u);
    EXPECT_EQ(rels.back().target, L"http://example.com/");
    EXPECT_TRUE(Has(out, L"r:id=\"rId8\""));
    // the table's indent is its distance from the page edge in the first column
    EXPECT_EQ(TableIndent(out), L"2000");
    // 200 + 50 + 0.5 for the spacer.
    EXPECT_NEAR(reached, 250.5f, 1e-3f);
}

TEST_F(LegacyLayout, TableInALaterColumnIsIndentedFromItsColumn) {
    std::unique_ptr<CTextLine> flow(pb::Flow({pb::Block({LineAt(36, 200)}), pb::Block({TableAt(310)})}));
    // Puts the column's left edge 10 pt left of the table, so the expected indent is (310 - 300) x
    // 20 = 200 twips. Measured from the page edge it would be 6200.
    flow->m_lstChildren.back()->m_layout.pos.x = 300.0f;
    CRelationshipList rels;
    float reached = 0.0f;
    const std::wstring out = CFlowWriter::writeFlow(*flow, 200.0f, 792.0f, reached, true, true, false, 1, kPage, rels, job);
    EXPECT_EQ(TableIndent(out), L"200");
    // in columns no spacer follows the table
    const std::wstring after = out.substr(out.find(L"</w:tbl>"));
    EXPECT_FALSE(Has(after, L"w:line=\"10\""));
}

TEST_F(LegacyLayout, CellContentIsPlacedInsideTheCell) {
    nsPDFData::CLogicUnitCell cell;
    cell.m_startCell = nsPDFData::CBaseUnitCellNum(1, 1);
    cell.m_endCell = nsPDFData::CBaseUnitCellNum(1, 1);
    CRelationshipList rels;
    // Word requires a paragraph in every table cell, so a cell without content still gets an empty
    // one.
    EXPECT_EQ(CSectionWriter::writeLogicUnitCell(&cell, 100, 200, 200, 250, 1, rels, job), L"<w:p><w:pPr/></w:p>");
    cell.m_pContent = pb::Block({LineAt(110, 203)});
    // The inner edges are 1 pt inside the cell. The indent is (110 - 101) x 20 = 180, and the
    // space before is (203 - 201 + 0.05) x 20 = 41.
    const std::wstring out = CSectionWriter::writeLogicUnitCell(&cell, 101, 201, 200, 250, 1, rels, job);
    // indent from the inner left edge, space before from the inner top edge
    EXPECT_EQ(Values(out, L"w:left"), std::vector<std::wstring>{L"180"});
    EXPECT_EQ(Values(out, L"w:before"), std::vector<std::wstring>{L"41"});
}

// ---- the line of a rotated text box ------------------------------------------------------------

TEST_F(LegacyLayout, RotatedLineIsOneParagraphWithSpaceRuns) {
    // The spacing is the line's 20 pt thickness over the measured 10 pt: two lines, or 2 x 240 =
    // 480 under the auto rule.
    LayoutMeasure::height = 10.0f;
    // At 270 degrees the text runs down the page, at 90 degrees up it, so the first word is higher
    // in one case and lower in the other. The gap is 30 pt either way: 160 - 130, or 200 - 170.
    for (int rotation : {90, 270}) {
        SCOPED_TRACE(rotation);
        // two words 30 pt apart along the text: 12 spaces of 2.5 pt, never a tab
        CTextWord* a = pb::Word(L"ab", {100, rotation == 270 ? 100.0f : 200.0f, 20, 30}, 0, pb::Font(L"Arial", 10));
        CTextWord* b = pb::Word(L"cd", {100, rotation == 270 ? 160.0f : 140.0f, 20, 30}, 0, pb::Font(L"Arial", 10));
        std::unique_ptr<CTextLine> line(pb::Line({a, b}));
        CRelationshipList rels;
        const std::wstring out = CBlockWriter::writeTextbox(*line, line->m_layout.pos.y, 0, rels, job, 0, rotation);
        EXPECT_TRUE(Has(out, L"w:line=\"480\" w:lineRule=\"auto\"/>\n\t\t\t<w:ind w:left=\"0\" w:right=\"0\"/>"));
        EXPECT_TRUE(Has(out, L"<w:t>            </w:t>"));
        EXPECT_FALSE(Has(out, L"w:tab"));
        EXPECT_EQ(Count(out, L"<w:p>"), 1u);
    }
}

TEST_F(LegacyLayout, RotatedLineSpaceCounts) {
    LayoutMeasure::height = 10.0f;
    struct Case {
        const wchar_t* font;
        float gap;
        const wchar_t* text;
    };
    // The gap is divided by the space width of the word before it and rounded to whole spaces. If
    // that width cannot be measured, 0.2 x font size replaces it: 30 / 2 = 15.
    const Case cases[] = {
        {L"Arial", 1.0f, L"<w:t></w:t>"},  // 0.4 of a 2.5 pt space
        {L"Arial", 1.5f, L"<w:t> </w:t>"}, // 0.6 of a space
        {L"Missing", 1.0f, L"<w:t> </w:t>"},  // no measured space: any gap is one
        {L"Missing", 30.0f, L"<w:t>               </w:t>"},  // 15 spaces of 0.2 x 10
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        // Only the first word's font varies; the second is always Arial, so the results show that
        // the word before the gap supplies the space width.
        CTextWord* a = pb::Word(L"ab", {100, 100, 20, 30}, 0, pb::Font(c.font, 10));
        CTextWord* b = pb::Word(L"cd", {100, 130 + c.gap, 20, 30}, 0, pb::Font(L"Arial", 10));
        std::unique_ptr<CTextLine> line(pb::Line({a, b}));
        CRelationshipList rels;
        const std::wstring out = CSectionWriter::writeTextboxPara(*line, 100, rels, job, 270);
        EXPECT_TRUE(Has(out, c.text)) << std::string(out.begin(), out.end());
    }
}

TEST_F(LegacyLayout, RotatedLineWithoutMeasurableTextIsSingleSpaced) {
    // Size 0 yields no height to divide the thickness by, so the spacing stays at 240, one line.
    // The word is still written.
    std::unique_ptr<CTextLine> line(pb::Line({pb::Word(L"ab", {100, 100, 20, 30}, 0, pb::Font(L"Arial", 0))}));
    CRelationshipList rels;
    const std::wstring out = CSectionWriter::writeTextboxPara(*line, 100, rels, job, 90);
    EXPECT_TRUE(Has(out, L"w:line=\"240\" w:lineRule=\"auto\"/>"));
    // A line without words yields no paragraph at all, not an empty one.
    std::unique_ptr<CTextLine> bare(pb::EmptyLine({100, 100, 20, 30}));
    EXPECT_EQ(CSectionWriter::writeTextboxPara(*bare, 100, rels, job, 90), L"");
}

}  // namespace
