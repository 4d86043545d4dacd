// Paragraph, blank-section, table-cell and text-box formats.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Analysis/Compress.h"
#include "Analysis/Paragraph/Paragraph.h"
#include "Analysis/Paragraph/ParagraphDetail.h"
#include "tests/analysis/paragraph_support.h"

namespace {

using nsAnalysis::CompressedFontList;
using nsAnalysis::TextList;
using nsPDFData::CLayout;
using nsPDFData::CLogicTable;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

// Calls the formatting steps one at a time and compares their numbers with values worked out by
// hand. PinnedLine fixes a line's captured and measured height, Format wraps such lines in a
// section and runs calculateSectionFormat, and Formatted keeps the section and the resulting edges
// until the test ends. The blank-section tests read what is inserted ahead of a section in a list;
// the table and text-box tests start from raw content and look at the sections made from it. Where
// text is measured, this callback does it.
const GetStringWidthFunc kCb = &pb::FakeMeasure::Measure;

// A line of one word whose measured height is pinned to lh and whose font size is `font`.
CTextLine* PinnedLine(float x, float y, float h, float lh, float font, const wchar_t* fontName = L"Arial") {
    // The captured box is h high while lh is the font's measured height; most results below follow
    // from the ratio of the two.
    CTextWord* w = pb::Word(L"word", CLayout(x, y, 40, h), 1, pb::Font(fontName, font));
    w->m_measuredSize = nsPDFData::CSize(40.0f, lh);
    w->m_spaceSize = nsPDFData::CSize(2.0f, lh);
    return pb::Line({w});
}

struct Formatted {
    TextList list;  // owns the sections
    float rightEdge = 0.0f;
    float bottom = 0.0f;
    float firstY = 0.0f;
    ~Formatted() {
        for (CTextBase* e : list) delete e;
    }
    CTextLine* section() { return static_cast<CTextLine*>(list.back()); }
};

// Formats one section holding `lines`, standing alone in its list, between left 0 and right 500.
void Format(Formatted& f, std::vector<CTextLine*> lines, float top, float bottom, bool ppt = false, bool pages = false,
            float pageHeight = -1.0f) {
    auto* section = new CTextLine(CTextBase::emSection);
    for (CTextLine* l : lines) section->m_lstChildren.push_back(l);
    f.list.push_back(section);
    CompressedFontList fonts;
    // The iterator is taken after push_back so that it names the section itself. With left at 0
    // and right at 500, indents and edges read as plain x values.
    f.firstY = nsAnalysis::calculateSectionFormat(section, f.list, std::prev(f.list.end()), 0.0f, top, 500.0f, bottom,
                                                  f.rightEdge, f.bottom, false, pageHeight, fonts, false, kCb, ppt,
                                                  pages);
}

TEST(SectionFormat, OneLineAtItsMeasuredHeightIsSingle) {
    Formatted f;
    // The box is 0.05 pt higher than the measured 12, near enough for single spacing, and the
    // result then builds on 12: the bottom is 100 + 12 = 112, not 112.05.
    CTextLine* line = PinnedLine(20, 100, 12.05f, 12, 10);
    Format(f, {line}, 50, 1000);
    EXPECT_EQ(f.section()->m_lineMode, nsPDFData::emLineSingle);
    EXPECT_FLOAT_EQ(f.section()->m_fLineSpacing, 12.0f);
    EXPECT_FLOAT_EQ(f.firstY, 100.0f);
    EXPECT_FLOAT_EQ(f.bottom, 112.0f);
    EXPECT_FLOAT_EQ(f.rightEdge, 500.0f);
    EXPECT_FLOAT_EQ(f.section()->m_fLeftIndent, 20.0f);
    EXPECT_FLOAT_EQ(line->m_fLineHeight, 12.0f);
}

TEST(SectionFormat, OneLineSingleThreshold) {
    struct Row { float h; nsPDFData::ELineMode mode; };
    for (const Row& r : {Row{12.09f, nsPDFData::emLineSingle}, Row{11.91f, nsPDFData::emLineSingle},
                         Row{12.11f, nsPDFData::emLineMultiple}, Row{11.89f, nsPDFData::emLineMultiple}}) {
        Formatted f;
        Format(f, {PinnedLine(20, 100, r.h, 12, 10)}, 50, 1000);
        EXPECT_EQ(f.section()->m_lineMode, r.mode) << r.h;
    }
}

TEST(SectionFormat, SymbolOneLinerIsExact) {
    Formatted f;
    Format(f, {PinnedLine(20, 100, 13.33f, 12, 10, L"Symbol")}, 50, 1000);
    EXPECT_EQ(f.section()->m_lineMode, nsPDFData::emLineExact);
    // Symbol text keeps its own height instead of a ratio: 13.33 is cut to 13.3, and the bottom
    // follows at 113.3.
    EXPECT_FLOAT_EQ(f.section()->m_fLineSpacing, 13.3f);
    EXPECT_FLOAT_EQ(f.bottom, 113.3f);
}

TEST(SectionFormat, TallOneLinerTakesCutRatio) {
    Formatted f;
    CTextLine* line = PinnedLine(20, 100, 13.33f, 12, 10);
    Format(f, {line}, 50, 1000);
    EXPECT_EQ(f.section()->m_lineMode, nsPDFData::emLineMultiple);
    const float ratio = 266.0f / 240.0f;  // 13.33 / 12 cut down to 1/240
    // 13.33 / 12 * 240 is 266.6, cut to 266, and 12 * 266 / 240 gives 13.3. Cutting down keeps the
    // line inside its captured box; the top stays at 100, so the 0.03 pt comes off the bottom.
    EXPECT_FLOAT_EQ(f.section()->m_fLineSpacing, 12.0f * ratio);
    EXPECT_FLOAT_EQ(line->m_layout.siz.sy, 12.0f * ratio);
    EXPECT_FLOAT_EQ(line->m_layout.pos.y, 100.0f);
}

TEST(SectionFormat, ShortOneLinerGrowsUp) {
    // Target 12 (1.3 * 10 capped at lh 12), box 10: d = 2, moved up by d / 4 with room on both sides.
    Formatted f;
    CTextLine* line = PinnedLine(20, 100, 10, 12, 10);
    Format(f, {line}, 50, 1000);
    EXPECT_EQ(f.section()->m_lineMode, nsPDFData::emLineMultiple);
    // A quarter of the 2 pt goes above and the rest below, so the line covers 99.5 to 111.5.
    EXPECT_FLOAT_EQ(line->m_layout.pos.y, 99.5f);
    EXPECT_FLOAT_EQ(line->m_layout.siz.sy, 12.0f);
    EXPECT_FLOAT_EQ(f.section()->m_fLineSpacing, 12.0f);
    // With the presentation flag the share is d / 2.
    Formatted g;
    CTextLine* l2 = PinnedLine(20, 100, 10, 12, 10);
    Format(g, {l2}, 50, 1000, true);
    EXPECT_FLOAT_EQ(l2->m_layout.pos.y, 99.0f);
}

TEST(SectionFormat, OneLineCutAtPageBottom) {
    Formatted f;
    CTextLine* line = PinnedLine(20, 780, 30, 12, 10);
    // The bottom bound of 2000 lies below the page, so the page height is what cuts the line,
    // which would otherwise end at 780 + 30 = 810. The limit is 791, 1 pt short of the page's end.
    Format(f, {line}, 50, 2000, false, false, 792.0f);
    EXPECT_GE(line->m_layout.siz.sy, 0.0f);
    EXPECT_LE(line->m_layout.pos.y + line->m_layout.siz.sy, 791.0f + 1e-3f);
    // A line entirely below the page keeps a height of 0, never a negative one.
    Formatted g;
    CTextLine* below = PinnedLine(20, 900, 12.5f, 12, 10);
    Format(g, {below}, 50, 2000, false, false, 792.0f);
    EXPECT_GE(below->m_layout.siz.sy, 0.0f);
}

TEST(SectionFormat, TwoLinesMultipleSpacing) {
    Formatted f;
    CTextLine* a = PinnedLine(20, 100, 8, 8, 7);
    CTextLine* b = PinnedLine(20, 110, 8, 8, 7);
    Format(f, {a, b}, 50, 1000);
    EXPECT_FLOAT_EQ(a->m_layout.pos.y, 100.0f);
    EXPECT_FLOAT_EQ(a->m_layout.siz.sy, 8.0f);
    // The second line takes the pitch of 10 as its height, so the paragraph ends at 110 + 10 =
    // 120.
    EXPECT_FLOAT_EQ(b->m_layout.siz.sy, 10.0f);
    EXPECT_EQ(f.section()->m_lineMode, nsPDFData::emLineMultiple);
    // Multiple spacing is stored on a base of 12: the pitch over the measured height is 10 / 8 =
    // 1.25, and 12 * 1.25 = 15.
    EXPECT_FLOAT_EQ(f.section()->m_fLineSpacing, 15.0f);
    EXPECT_FLOAT_EQ(f.bottom, 120.0f);
    EXPECT_FLOAT_EQ(f.firstY, 100.0f);
}

TEST(SectionFormat, TwoLinesNearlyTouchingAreSingle) {
    Formatted f;
    CTextLine* a = PinnedLine(20, 100, 8, 8, 7);
    // The lines span 100 to 116.0625, which is 16.0625 pt, while two lines at 1.15 * 7 = 8.05 need
    // 16.1; the difference is the 0.0375 pt shared out below.
    CTextLine* b = PinnedLine(20, 108.0625f, 8, 8, 7);
    Format(f, {a, b}, 50, 1000);
    EXPECT_EQ(f.section()->m_lineMode, nsPDFData::emLineSingle);
    EXPECT_FLOAT_EQ(f.section()->m_fLineSpacing, 12.0f);
    // 1.15 * 7 / 8 asks for 0.0375 pt more than the span: shared above and below, so the first line
    // moves up by 0.01875 and the paragraph ends 16 pt below its new top.
    EXPECT_FLOAT_EQ(f.firstY, 100.0f - 0.01875f);
    EXPECT_FLOAT_EQ(f.bottom, f.firstY + 16.0f);
}

TEST(SectionFormat, HangingFirstLine) {
    Formatted f;
    CTextLine* a = PinnedLine(30, 100, 12, 12, 10);
    CTextLine* b = PinnedLine(50, 114, 12, 12, 10);
    Format(f, {a, b}, 50, 1000);
    // The first line's indent is relative to the left indent, which comes from the second line: 30
    // - 50 = -20. Adding the two gives back 30, the section's left side checked at the end.
    EXPECT_FLOAT_EQ(f.section()->m_fFirstLineIndent, -20.0f);
    EXPECT_FLOAT_EQ(f.section()->m_fLeftIndent, 50.0f);
    // Line ends: 70 plus one space (2) for the first, 90 for the last; the right indent reaches the bound.
    EXPECT_FLOAT_EQ(f.rightEdge, 90.0f);
    EXPECT_FLOAT_EQ(a->m_layout.siz.sx, 42.0f);
    EXPECT_FLOAT_EQ(f.section()->m_fRightIndent, 410.0f);
    EXPECT_FLOAT_EQ(f.section()->m_sectionLayout.pos.x, 30.0f);
}

TEST(SectionFormat, UnmeasurableLinesGetSingleSpacing) {
    Formatted f;
    // A measured height of 0, with a font the measurer lacks, leaves nothing to divide by, so no
    // ratio can be formed and single spacing is the fallback.
    CTextLine* a = PinnedLine(20, 100, 12, 0, 10);
    CTextLine* b = PinnedLine(20, 114, 12, 0, 10);
    for (CTextLine* l : {a, b}) {
        for (CTextBase* w : l->m_lstWords) static_cast<CTextWord*>(w)->m_font.m_wstrName = L"Missing";
    }
    Format(f, {a, b}, 50, 1000);
    EXPECT_EQ(f.section()->m_lineMode, nsPDFData::emLineSingle);
    EXPECT_TRUE(std::isfinite(f.bottom));
    Formatted g;
    CTextLine* c = PinnedLine(20, 100, 12, 0, 10, L"Missing");
    Format(g, {c}, 50, 1000);
    EXPECT_EQ(g.section()->m_lineMode, nsPDFData::emLineSingle);
}

TEST(SectionFormat, ZeroHeightLinesDoNotDivideByZero) {
    Formatted f;
    CTextLine* a = PinnedLine(20, 100, 0, 12, 10);
    CTextLine* b = PinnedLine(20, 100, 0, 12, 10);
    Format(f, {a, b}, 50, 1000);
    // The pitch and the span are 0 here as well; isfinite would show both a 0 / 0 and an x / 0.
    EXPECT_TRUE(std::isfinite(f.section()->m_fLineSpacing));
    EXPECT_TRUE(std::isfinite(a->m_layout.pos.y));
}

// ---- Blank sections -------------------------------------------------------------------------------

struct ListWithSection {
    TextList list;
    CTextLine* section = nullptr;
    ListWithSection(float childY, bool table = false) {
        section = new CTextLine(CTextBase::emSection);
        CTextLine* child = table ? static_cast<CTextLine*>(pb::Table(CLayout(0, childY, 100, 20)))
                                 : PinnedLine(0, childY, 12, 12, 10);
        section->m_lstChildren.push_back(child);
        section->m_layout = child->m_layout;
        list.push_back(section);
    }
    ~ListWithSection() {
        for (CTextBase* e : list) delete e;
    }
    // Returns the blanks' spacings in list order and checks on the way that each has exact spacing
    // and no children, so the tests that read it need not.
    std::vector<float> blanks() const {
        std::vector<float> out;
        for (CTextBase* e : list) {
            auto* s = static_cast<CTextLine*>(e);
            if (s->m_bBlank) {
                EXPECT_EQ(s->m_lineMode, nsPDFData::emLineExact);
                EXPECT_TRUE(s->m_lstChildren.empty());
                out.push_back(s->m_fLineSpacing);
            }
        }
        return out;
    }
};

TEST(BlankSections, Fill) {
    struct Row { float gap; std::vector<float> blanks; float rest; };
    // Blanks of 10 are split off while at least 20 remains, and the last takes the rest, cut to a
    // multiple of 0.05: 25 gives 10 and 15, 20 gives 10 and 10, and 19.99 gives a single 19.95.
    const Row rows[] = {
        {25.0f, {10.0f, 15.0f}, 0.0f},
        {19.99f, {19.95f}, 0.04f},
        {20.0f, {10.0f, 10.0f}, 0.0f},
        {4.01f, {4.0f}, 0.01f},
    };
    for (const Row& r : rows) {
        ListWithSection l(100);
        // The list holds the section alone, so begin() is its place and the blanks land before it.
        // The return value is the part of the gap too small to place, 0.04 for 19.99.
        const float rest = nsAnalysis::writeBlackSection(l.section, r.gap, l.list, l.list.begin());
        const std::vector<float> got = l.blanks();
        ASSERT_EQ(got.size(), r.blanks.size()) << r.gap;
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], r.blanks[i], 1e-4) << r.gap;
        EXPECT_NEAR(rest, r.rest, 1e-4) << r.gap;
        EXPECT_EQ(l.list.back(), l.section);
    }
}

TEST(BlankSections, GapIsBounded) {
    for (float gap : {NAN, INFINITY, -INFINITY, -5.0f, 0.0f}) {
        ListWithSection l(100);
        EXPECT_EQ(nsAnalysis::writeBlackSection(l.section, gap, l.list, l.list.begin()), 0.0f);
        EXPECT_EQ(l.list.size(), 1u) << gap;
    }
    ListWithSection l(100);
    // The last argument caps the blanks' total height, without which this gap would ask for a
    // practically endless row of them.
    nsAnalysis::writeBlackSection(l.section, 1.0e30f, l.list, l.list.begin(), 792.0f);
    float total = 0.0f;
    for (float v : l.blanks()) total += v;
    EXPECT_LE(total, 792.0f);
    ListWithSection m(100);
    // Comparisons with a NaN cap are false, so a limit of the function's own has to hold: at most
    // 1441 blanks besides the section.
    nsAnalysis::writeBlackSection(m.section, 1.0e30f, m.list, m.list.begin(), NAN);
    EXPECT_LE(m.list.size(), 1442u);
}

TEST(BlankSections, BlankOfLineCopyIsLineCopy) {
    TextList list;
    nsPDFData::CTextLine proto(CTextBase::emSection);
    auto* section = new nsPDFData::CTextLineCopy(&proto);
    section->m_bOwnsWords = true;
    list.push_back(section);
    nsAnalysis::writeBlackSection(section, 5.0f, list, list.begin());
    auto* blank = dynamic_cast<nsPDFData::CTextLineCopy*>(list.front());
    ASSERT_NE(blank, nullptr);
    EXPECT_TRUE(blank->m_bOwnsWords);
    for (CTextBase* e : list) delete e;
}

TEST(BlankSections, SpaceAbove) {
    struct Row { float d; bool table; float spaceBefore; size_t blanks; float rest; };
    // Up to 4 pt becomes space before, cut to a multiple of 0.05, so 3.03 gives 3 and hands back
    // 0.03; 4.01 needs a blank. A table gets no space before: 0.8 already makes a blank, while 0.6
    // is handed back whole.
    const Row rows[] = {
        {3.0f, false, 3.0f, 0, 0.0f},  {4.0f, false, 4.0f, 0, 0.0f},  {4.01f, false, 0.0f, 1, 0.01f},
        {0.0f, false, 0.0f, 0, 0.0f},  {3.03f, false, 3.0f, 0, 0.03f}, {0.8f, true, 0.0f, 1, 0.0f},
        {0.6f, true, 0.0f, 0, 0.6f},
    };
    for (const Row& r : rows) {
        ListWithSection l(100.0f + r.d, r.table);
        const float rest = nsAnalysis::writeBlackSpaceForSection(100.0f, l.section, l.list, std::prev(l.list.end()));
        EXPECT_FLOAT_EQ(l.section->m_fSpaceBefore, r.spaceBefore) << r.d;
        EXPECT_EQ(l.blanks().size(), r.blanks) << r.d;
        EXPECT_NEAR(rest, r.rest, 1e-4) << r.d;
    }
}

TEST(BlankSections, OverlapMovesDown) {
    ListWithSection l(98);
    CTextBase* child = l.section->m_lstChildren.front();
    EXPECT_EQ(nsAnalysis::writeBlackSpaceForSection(100.0f, l.section, l.list, l.list.begin()), 0.0f);
    // The overlap of 2 comes off the top: 98..110 turns into 100..110, and the bottom stays where
    // it was.
    EXPECT_FLOAT_EQ(child->m_layout.pos.y, 100.0f);
    EXPECT_FLOAT_EQ(child->m_layout.siz.sy, 10.0f);
    EXPECT_FLOAT_EQ(l.section->m_layout.pos.y, 100.0f);
    EXPECT_FLOAT_EQ(l.section->m_layout.siz.sy, 10.0f);
    // An overlap larger than the height leaves height 0.
    ListWithSection m(50);
    nsAnalysis::writeBlackSpaceForSection(100.0f, m.section, m.list, m.list.begin());
    EXPECT_EQ(m.section->m_lstChildren.front()->m_layout.siz.sy, 0.0f);
}

// ---- Tables and text boxes -----------------------------------------------------------------------

TEST(EdgeCorrection, Thresholds) {
    using nsAnalysis::paragraph_detail::EdgeCorrection;
    // What counts is how far the first value falls short of the second: 3.1 gives 0.3, both 3 and
    // 0.4 give 0, and 0.3 gives -0.3.
    EXPECT_FLOAT_EQ(EdgeCorrection(96.9f, 100.0f), 0.3f);
    EXPECT_FLOAT_EQ(EdgeCorrection(97.0f, 100.0f), 0.0f);
    EXPECT_FLOAT_EQ(EdgeCorrection(99.6f, 100.0f), 0.0f);
    EXPECT_FLOAT_EQ(EdgeCorrection(99.7f, 100.0f), -0.3f);
}

// A stretched line in a one-cell table at (0, 0) - (200, 20).
CTextLine* StretchedLine() {
    // Four characters measure 20 pt at size 10 and each box is 26 wide, which leaves extra width
    // to turn into character spacing.
    CTextWord* a = pb::Word(L"aaaa", CLayout(5, 2, 26, 12), 1, pb::Font(L"Arial", 10));
    CTextWord* b = pb::Word(L"bbbb", CLayout(34, 2, 26, 12), 2, pb::Font(L"Arial", 10));
    return pb::Line({a, b});
}

std::vector<float> Spacings(const CTextLine* line) {
    std::vector<float> out;
    for (const CTextBase* w : line->m_lstWords) {
        out.push_back(static_cast<const CTextWord*>(w)->m_fCharSpacing);
        out.push_back(static_cast<const CTextWord*>(w)->m_fSpaceCharSpacing);
    }
    return out;
}

TEST(TableFormat, CellBordersLowerEdgeCorrection) {
    CTextLine* content = pt::BlockOf({StretchedLine()});
    CLogicTable* table = pb::TableWithCells(CLayout(0, 0, 200, 20), {content});
    std::unique_ptr<CLogicTable> owner(table);
    table->m_fBorderThickness = 1.5f;
    auto& border = table->m_vecCells[0]->m_attributes.m_borderAttr;
    border.m_fLeftWidth = 1.0f;
    border.m_fRightWidth = 1.0f;
    CompressedFontList fonts;
    // The result is the table's bottom plus its border thickness: 20 + 1.5.
    EXPECT_FLOAT_EQ(nsAnalysis::calculateTableFormat(table, fonts, false, kCb, false, false), 21.5f);

    ASSERT_EQ(content->m_lstChildren.size(), 1u);
    auto* section = static_cast<CTextLine*>(content->m_lstChildren.front());
    ASSERT_EQ(section->m_type, CTextBase::emSection);
    auto* line = static_cast<CTextLine*>(section->m_lstChildren.front());
    // The left border moves the content to x 1 while its right side stays at 200, which leaves a
    // width of 199.
    EXPECT_TRUE(pb::SameRect(content->m_sectionLayout, CLayout(1, 0, 199, 20)));

    // The same line compressed directly with the correction lowered by 1, and without it.
    auto expectWith = [&](float shift) {
        std::unique_ptr<CTextLine> ref(StretchedLine());
        bool tab = false;
        CompressedFontList f2;
        nsAnalysis::preCalculateLineCompress(ref.get(), tab, 0.0f, f2, kCb);
        // Pre-measurement has to see the captured width; after it, the line takes the width the
        // formatted one ended with, so both are compressed towards the same right edge.
        ref->m_layout.siz.sx = line->m_layout.siz.sx;
        const float right = ref->m_layout.pos.x + ref->m_layout.siz.sx;
        nsAnalysis::calcLineCompress(right, ref.get(), true, fonts, section->m_layout.pos.x, kCb, false,
                                     nsAnalysis::paragraph_detail::EdgeCorrection(right, section->m_fTextRightEnd) - shift,
                                     false);
        return Spacings(ref.get());
    };
    EXPECT_EQ(Spacings(line), expectWith(1.0f));
    // Without this check, the equality above would also pass if the borders had no effect on the
    // spacing.
    EXPECT_NE(Spacings(line), expectWith(0.0f));
}

TEST(TableFormat, CellWithBadBoundariesUsesItsContent) {
    CTextLine* content = pt::BlockOf({StretchedLine()});
    CLogicTable* table = pb::TableWithCells(CLayout(0, 0, 200, 20), {content});
    std::unique_ptr<CLogicTable> owner(table);
    // The one-cell table has no cell 7, so its boundaries cannot give the cell's rectangle; the
    // content must still become a section.
    table->m_vecCells[0]->m_endCell = nsPDFData::CBaseUnitCellNum(7, 7);
    CompressedFontList fonts;
    nsAnalysis::calculateTableFormat(table, fonts, false, kCb, false, false);
    EXPECT_EQ(content->m_lstChildren.front()->m_type, CTextBase::emSection);
}

TEST(TextboxFormat, WrapsAndTakesSpacing) {
    struct Row { int rotation; float w; float h; nsPDFData::ELineMode mode; float spacing; };
    // Upright text is judged by the line's height, text turned by 90 or 270 by its width: at 90
    // the width of 30 gives 30 / 12 * 12 = 30, and at 270 a width of 12.05 is single despite the
    // height of 50.
    const Row rows[] = {
        {0, 30, 12, nsPDFData::emLineSingle, 12.0f},
        {0, 30, 18, nsPDFData::emLineMultiple, 18.0f},
        {90, 30, 12, nsPDFData::emLineMultiple, 30.0f},
        {270, 12.05f, 50, nsPDFData::emLineSingle, 12.0f},
    };
    for (const Row& r : rows) {
        nsPDFData::CTextBox box;
        box.m_iRotation = r.rotation;
        CTextLine* line = PinnedLine(10, 10, r.h, 12, 10);
        line->m_layout.siz.sx = r.w;
        box.m_pContent = line;
        CompressedFontList fonts;
        nsAnalysis::calculateTextboxFormat(&box, fonts, false, kCb, false, false);
        auto* block = dynamic_cast<CTextLine*>(box.m_pContent);
        ASSERT_NE(block, nullptr);
        ASSERT_EQ(block->m_type, CTextBase::emBlock);
        auto* section = static_cast<CTextLine*>(block->m_lstChildren.front());
        ASSERT_EQ(section->m_type, CTextBase::emSection);
        EXPECT_EQ(section->m_lstChildren.front(), line);
        EXPECT_EQ(section->m_lineMode, r.mode) << r.rotation;
        EXPECT_FLOAT_EQ(section->m_fLineSpacing, r.spacing) << r.rotation;
        // Pre-measurement sets the largest font size, so this shows that the line went through it.
        EXPECT_FLOAT_EQ(line->m_fMaxFontSize, 10.0f);
    }
}

TEST(TextboxFormat, TableAndUnmeasurable) {
    nsPDFData::CTextBox box;
    CLogicTable* table = pb::Table(CLayout(0, 10, 100, 30));
    table->m_fBorderThickness = 2.0f;
    box.m_pContent = table;
    CompressedFontList fonts;
    // The table's bottom is 10 + 30 = 40, and the border adds 2. The section's exact spacing below
    // is the table's height of 30, without the border.
    EXPECT_FLOAT_EQ(nsAnalysis::calculateTextboxFormat(&box, fonts, false, kCb, false, false), 42.0f);
    auto* section = static_cast<CTextLine*>(static_cast<CTextLine*>(box.m_pContent)->m_lstChildren.front());
    EXPECT_EQ(section->m_lineMode, nsPDFData::emLineExact);
    EXPECT_FLOAT_EQ(section->m_fLineSpacing, 30.0f);

    nsPDFData::CTextBox box2;
    box2.m_pContent = PinnedLine(10, 10, 30, 0, 10, L"Missing");
    nsAnalysis::calculateTextboxFormat(&box2, fonts, false, kCb, false, false);
    section = static_cast<CTextLine*>(static_cast<CTextLine*>(box2.m_pContent)->m_lstChildren.front());
    EXPECT_EQ(section->m_lineMode, nsPDFData::emLineSingle);
}

}  // namespace
