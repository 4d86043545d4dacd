// Keynote tables: the slide's table defaults, cell elements, merged cells, borders, fills, cell
// text, geometry and the guards for tables the format cannot hold.
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "Common/BaseData/BaseData.h"
#include "KeynoteLib/KeynoteStyleSheetHelper.h"
#include "KeynoteLib/KeynoteTextHelper.h"
#include "writers/keynote_kit.h"

namespace {

using keynote_kit::Count;
using keynote_kit::U8;
using nsPDFData::CColor;
using nsPDFData::CLogicTable;
using nsPDFData::CLogicUnitCell;

// A cell whose four edges are the ones a cell has when nothing was drawn along it.
CLogicUnitCell* Cell(int sr, int sc, int er, int ec, nsPDFData::CTextLine* content = nullptr)
{
    // The cell is a bare allocation that the caller has to hand on; Grid and the tests do so by
    // pushing it into a table's m_vecCells.
    auto* c = new CLogicUnitCell();
    // Corners are {row, column}, count from 1 and are inclusive: Cell(1, 1, 2, 2) covers rows 1 to
    // 2 of columns 1 to 2, and Cell(1, 3, 1, 3) is one base cell.
    c->m_startCell = {sr, sc};
    c->m_endCell = {er, ec};
    c->m_pContent = content;
    auto& b = c->m_attributes.m_borderAttr;
    // Alpha is on a scale of 255, so 1 is next to invisible. Together with the 1-point widths this
    // gives an edge that has a width and a colour but must still count as not drawn, which the
    // "default edges" case in Borders relies on.
    b.m_leftColor = CColor(0, 0, 0, 1);
    b.m_fLeftWidth = b.m_fRightWidth = b.m_fTopWidth = b.m_fBottomWidth = 1.0f;
    return c;
}

// Every edge drawn black, 1 point.
CLogicUnitCell* Ruled(CLogicUnitCell* c)
{
    // Only the colours change here. The 1-point widths come from Cell, so this works on a cell
    // made by Cell and returns the same pointer for use inside an initializer list.
    auto& b = c->m_attributes.m_borderAttr;
    b.m_leftColor = b.m_rightColor = b.m_topColor = b.m_bottomColor = CColor(0, 0, 0, 255);
    return c;
}

// Returns n + 1 boundaries for n rows or columns: Bounds(2, 20, 20) gives 20, 40, 60.
std::vector<float> Bounds(int n, float from, float step)
{
    std::vector<float> v;
    for (int k = 0; k <= n; ++k) v.push_back(from + step * k);
    return v;
}

// Builds a table at (10, 20) with columns 60 wide and rows 20 high. Grid(2, 3, ...) is 180 by 40
// with row boundaries 20, 40, 60 and column boundaries 10, 70, 130, 190. The order of the cells
// matters, because the writer numbers cell styles by position in m_vecCells.
std::unique_ptr<CLogicTable> Grid(int rows, int cols, std::initializer_list<CLogicUnitCell*> cells)
{
    std::unique_ptr<CLogicTable> t(pb::Table({10, 20, 60.0f * cols, 20.0f * rows}, Bounds(rows, 20, 20), Bounds(cols, 10, 60)));
    for (CLogicUnitCell* c : cells) t->m_vecCells.push_back(c);
    return t;
}

// A writer ready to write tables on slide index `slide`.
struct TableSlide {
    // GetLogicTable is called directly, without a whole document being written, so what it needs
    // is set up by hand: the page number, which counts from 1, and the two helpers. The style
    // helper takes the slide index, which counts from 0 and turns up in names such as
    // SFTCellStyle-2-143.
    explicit TableSlide(int slide = 0)
    {
        writer.m_nPageNum = slide + 1;
        writer.m_pTextHelper = std::make_unique<nsKeynoteWriter::CKeynoteTextHelper>(&pb::FakeMeasure::Measure);
        writer.m_pStyleSheetHelper = std::make_unique<nsKeynoteWriter::CKeynoteStyleSheetHelepr>(slide);
    }
    std::string Content() const { return U8(writer.m_strSlideContent); }
    std::string Styles() const { return U8(writer.m_strGraphicStyles); }
    nsKeynoteWriter::CKeynoteWriter writer;
};

// Returns the opening tags of the sf:t, sf:g and sf:s entries in document order. The entries run
// row by row, so base cell (row, column) is at index (row - 1) * columns + column - 1.
std::vector<std::string> DataSourceEntries(const std::string& table)
{
    // Only the first data source is read, so for a table cut into several parts this sees the
    // first part alone. If there is no data source, substr throws and the test fails.
    const size_t a = table.find("<sf:datasource");
    const size_t b = table.find("</sf:datasource>");
    std::vector<std::string> out;
    const std::string ds = table.substr(a, b - a);
    // The space after the name keeps longer element names that start with t, g or s out of the
    // result. A match ends at the first closing bracket, so the text inside an sf:t entry is not
    // returned.
    const std::regex entry("<sf:(t|g|s) [^>]*?/?>");
    for (auto it = std::sregex_iterator(ds.begin(), ds.end(), entry); it != std::sregex_iterator(); ++it)
        out.push_back(it->str());
    return out;
}

// The sizes pin the fixed markup to the character, so an edit to any of the three strings shows up
// here even if the result is still well formed.
TEST(KeynoteTableDefaults, ExactSizesAndNames)
{
    nsKeynoteWriter::CKeynoteStyleSheetHelepr styles;
    EXPECT_EQ(styles.GetSlideDefaultAnonStyleForTable(0).size(), 7493u);
    EXPECT_EQ(styles.GetXmlTableStyleStr(0).size(), 3385u);
    EXPECT_EQ(styles.GetSlideDefaultAnonStyleRef(0).size(), 702u);
    // Index 10 has one digit more than index 0, so the growth equals the number of places that
    // hold the index: 42, 23 and 12. A new place that uses the index changes these numbers as well
    // as the sizes above.
    EXPECT_EQ(styles.GetSlideDefaultAnonStyleForTable(10).size(), 7493u + 42u);
    EXPECT_EQ(styles.GetXmlTableStyleStr(10).size(), 3385u + 23u);
    EXPECT_EQ(styles.GetSlideDefaultAnonStyleRef(10).size(), 702u + 12u);
    const std::string defaults = U8(styles.GetSlideDefaultAnonStyleForTable(3));
    // Table cells refer to this ID letter for letter, as FillsAndStrokes checks for slide 1. The
    // ID and the reference have to change together.
    EXPECT_NE(defaults.find("sfa:ID=\"SFWPLayoutStyle-tabel-cell-page-3\""), std::string::npos);
    // Just one of the default cell styles carries the line height 41, and the next check ties it
    // to the style numbered 143, the one that uncovered cells refer to.
    EXPECT_EQ(Count(defaults, "sf:cell-style-default-line-height=\"41\""), 1u);
    EXPECT_NE(defaults.find("<sf:cell-style sf:cell-style-default-line-height=\"41\" sf:parent-ident="
                            "\"tabular-default-body-cell-style-id\" sfa:ID=\"SFTCellStyle-3-143\">"),
              std::string::npos);
    // The three strings are joined and parsed as one fragment, which catches an unclosed tag that
    // the size and substring checks would let through.
    keynote_kit::ScratchDir dir;
    keynote_kit::ExpectFragmentParses(styles.GetSlideDefaultAnonStyleForTable(0) + styles.GetXmlTableStyleStr(0) +
                                          styles.GetSlideDefaultAnonStyleRef(0),
                                      dir);
}

// Two slides with two tables each, then a slide without tables. The style defaults belong to a
// slide and are written once for it, while table numbers belong to the document and do not start
// again on the next slide.
TEST(KeynoteTables, DefaultsOncePerSlideAndNumbersRunOn)
{
    keynote_kit::ScratchDir dir;
    keynote_kit::Pages pages;
    for (int slide = 0; slide < 2; ++slide) {
        auto page = pb::MakePage();
        for (int k = 0; k < 2; ++k) {
            auto t = Grid(1, 1, {Cell(1, 1, 1, 1)});
            auto* box = new nsPDFData::CTextBox();
            // The text box keeps a raw pointer, so the unique_ptr has to let go of the table here.
            box->m_pContent = t.release();
            page->m_vecTextBoxes.push_back(box);
        }
        pages.push_back(std::move(page));
    }
    // This slide shows that the defaults are written on demand: with no table on it,
    // SFTTableStyle-2-15 must not appear at all.
    pages.push_back(pb::MakePage());
    const keynote_kit::Written w = keynote_kit::WriteKey(dir, pages);
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(Count(w.index, "sfa:ID=\"SFTTableStyle-0-15\""), 1u);
    EXPECT_EQ(Count(w.index, "<sf:tabular-style-ref sfa:IDREF=\"SFTTableStyle-0-15\"/>"), 4u);  // two per table
    EXPECT_EQ(Count(w.index, "sfa:ID=\"SFTTableStyle-1-15\""), 1u);
    EXPECT_EQ(Count(w.index, "SFTTableStyle-2-15"), 0u);
    // Tables count from 0: 0 and 1 are on the first slide, 2 and 3 on the second. Info 2 is
    // therefore the first table of slide index 1 and is expected after the start of that slide
    // below.
    EXPECT_NE(w.index.find("sfa:ID=\"sf:tabular-info-2\""), std::string::npos);
    EXPECT_NE(w.index.find("sfa:ID=\"sf:tabular-model-10\""), std::string::npos);  // table 3
    const size_t slide1 = w.index.find("sfa:ID=\"BGSlide-1\"");
    // If the slide were missing, slide1 would be npos and nothing could be greater, so the check
    // fails in that case too.
    EXPECT_GT(w.index.find("sfa:ID=\"sf:tabular-info-2\""), slide1);
    keynote_kit::ExpectPackageChecks(w.path, dir);
}

// In a 2 by 3 grid the first cell covers four base cells. Its top left one becomes the sf:t entry
// with the spans and the other three become sf:s entries, so the data source still holds 2 * 3 = 6
// entries.
TEST(KeynoteTables, MergedCellElements)
{
    TableSlide slide;
    auto t = Grid(2, 3, {Cell(1, 1, 2, 2, pb::Block({pb::Line({pb::Word(L"M", {12, 22, 10, 12})})})), Cell(1, 3, 1, 3),
                         Cell(2, 3, 2, 3)});
    slide.writer.GetLogicTable(t.get());
    const std::vector<std::string> entries = DataSourceEntries(slide.Content());
    ASSERT_EQ(entries.size(), 6u);
    // rfind with position 0 tests for a prefix. The value of sf:w that follows is left open.
    EXPECT_EQ(entries[0].rfind("<sf:t sf:s=\"table-cell-style-0-0\" sf:row-span=\"2\" sf:col-span=\"2\" sf:w=", 0), 0u)
        << entries[0];
    EXPECT_NE(entries[0].find(" sf:ct=\"0\">"), std::string::npos);
    // The covered cells repeat the style of the merged cell and say which way they are covered:
    // sf:ho for (1, 2), to the right of the start, sf:vo for (2, 1), below it, and both for (2,
    // 2).
    EXPECT_EQ(entries[1], "<sf:s sf:s=\"table-cell-style-0-0\" sf:ho=\"1\"/>");
    // Index 3 is (2, 1), the first entry of the second row. With three columns that entry carries
    // sf:ct="254" whether it is an sf:s entry, as here, or an sf:g entry, as in
    // EveryBaseCellHasOneEntry.
    EXPECT_EQ(entries[3], "<sf:s sf:s=\"table-cell-style-0-0\" sf:vo=\"1\" sf:ct=\"254\"/>");
    EXPECT_EQ(entries[4], "<sf:s sf:s=\"table-cell-style-0-0\" sf:vo=\"1\" sf:ho=\"1\"/>");
    const std::string content = slide.Content();
    EXPECT_NE(content.find("<sf:grid-column sf:width=\"60\" sf:preferred-width=\"60\" sf:fitting-width=\"0\" sf:nc=\"3\" "
                           "sf:nsc=\"1\"/>"),
              std::string::npos);
    // In both rows sf:nsc agrees with the number of sf:s entries: one in row 1, for (1, 2), and
    // two in row 2, for (2, 1) and (2, 2).
    EXPECT_NE(content.find("<sf:grid-row sf:height=\"20\" sf:fitting-height=\"20\" sf:nc=\"2\" sf:nsc=\"1\" sf:ncoc=\"1\"/>"),
              std::string::npos);
    EXPECT_NE(content.find("<sf:grid-row sf:height=\"20\" sf:fitting-height=\"20\" sf:nc=\"2\" sf:nsc=\"2\"/>"),
              std::string::npos);
    EXPECT_NE(content.find("sf:ocnt=\"6\" sf:numcols=\"3\" sf:numrows=\"2\" sf:hiddennumcols=\"0\" sf:hiddennumrows=\"0\" "
                           "sf:ncc=\"true\""),
              std::string::npos);
    keynote_kit::ScratchDir dir;
    keynote_kit::ExpectFragmentParses(slide.writer.m_strSlideContent + slide.writer.m_strGraphicStyles, dir);
}

// Five cells in a grid of six leave (2, 2) uncovered. It must still get an entry, because entries
// carry no row or column of their own and a missing one would shift the cells after it.
TEST(KeynoteTables, EveryBaseCellHasOneEntry)
{
    TableSlide slide(2);
    auto t = Grid(2, 3, {Cell(1, 1, 1, 1), Cell(1, 2, 1, 2), Cell(1, 3, 1, 3), Cell(2, 1, 2, 1), Cell(2, 3, 2, 3)});
    slide.writer.GetLogicTable(t.get());
    const std::vector<std::string> entries = DataSourceEntries(slide.Content());
    ASSERT_EQ(entries.size(), 6u);
    // The uncovered cell takes the default cell style of its slide, hence the 2 in the name.
    EXPECT_EQ(entries[4], "<sf:g sf:s=\"SFTCellStyle-2-143\"/>");  // (2, 2): no cell covers it
    // The last number is the cell's position in m_vecCells, so the fourth cell gets 3. The 0
    // before it is not the slide index, which is 2 in this test.
    EXPECT_EQ(entries[3], "<sf:g sf:s=\"table-cell-style-0-3\" sf:ct=\"254\"/>");
}

TEST(KeynoteTables, Borders)
{
    {
        // The edges made by Cell are 1 point wide, yet they must lead to no border style and no
        // gridline run. The two gridline lists are still written, with size 0.
        SCOPED_TRACE("default edges");
        TableSlide slide;
        auto t = Grid(1, 2, {Cell(1, 1, 1, 1), Cell(1, 2, 1, 2)});
        slide.writer.GetLogicTable(t.get());
        EXPECT_EQ(Count(slide.Styles(), "table-border-"), 0u);
        EXPECT_NE(slide.Content().find("<sf:vertical-gridline-styles sf:array-size=\"0\"/>"), std::string::npos);
        EXPECT_NE(slide.Content().find("<sf:horizontal-gridline-styles sf:array-size=\"0\"/>"), std::string::npos);
    }
    {
        SCOPED_TRACE("shared segments");
        TableSlide slide;
        // The cells at (1, 1) and (1, 2) share a vertical segment, and (1, 1) and (2, 1) share a
        // horizontal one. The cell that comes first in m_vecCells claims it, so cell 0 gets its
        // right and bottom styles, while cell 1 gets no left style and cell 2 no top style.
        auto t = Grid(2, 2, {Ruled(Cell(1, 1, 1, 1)), Ruled(Cell(1, 2, 1, 2)), Ruled(Cell(2, 1, 2, 1))});
        slide.writer.GetLogicTable(t.get());
        const std::string styles = slide.Styles();
        EXPECT_NE(styles.find("sfa:ID=\"table-border-ver-right-0-0\""), std::string::npos);
        EXPECT_EQ(styles.find("table-border-ver-left-0-1"), std::string::npos);   // its segment was claimed
        EXPECT_NE(styles.find("sfa:ID=\"table-border-hor-bottom-0-0\""), std::string::npos);
        EXPECT_EQ(styles.find("table-border-hor-top-0-2"), std::string::npos);
        // Gridlines count from 0 at the left edge, so index 1 lies between the two columns. Its
        // run has two segments: row 1 from the right edge of cell 0, and row 2 from the right edge
        // of cell 2, as no cell covers (2, 2).
        EXPECT_NE(slide.Content().find("<sf:style-run sf:gridline-index=\"1\" sf:count=\"2\"><sf:vector-style-ref "
                                       "sfa:IDREF=\"table-border-ver-right-0-0\" sf:start-index=\"0\" sf:stop-index=\"1\"/>"),
                  std::string::npos);
    }
    {
        SCOPED_TRACE("a cell over columns 2 to 4 and rows 1 to 2");
        TableSlide slide;
        // One merged cell has borders on its outline only: vertical gridlines 1 and 4, horizontal
        // gridlines 0 and 2. Each line is cut at the base cells, so a vertical line has two
        // segments, one for each row, and a horizontal line has three, one for each column.
        auto t = Grid(2, 4, {Ruled(Cell(1, 2, 2, 4))});
        slide.writer.GetLogicTable(t.get());
        const std::string c = slide.Content();
        // The vertical part has to be cut off first. Its runs also hold a segment from 1 to 2,
        // which would otherwise add to the counts taken for the horizontal lines.
        const std::string vertical = c.substr(c.find("<sf:vertical-gridline-styles"), c.find("<sf:rows") - c.find("<sf:vertical-gridline-styles"));
        EXPECT_NE(vertical.find("sf:array-size=\"2\""), std::string::npos);
        EXPECT_NE(vertical.find("<sf:style-run sf:gridline-index=\"1\" sf:count=\"2\"><sf:vector-style-ref "
                                "sfa:IDREF=\"table-border-ver-left-0-0\" sf:start-index=\"0\" sf:stop-index=\"1\"/>"
                                "<sf:vector-style-ref sfa:IDREF=\"table-border-ver-left-0-0\" sf:start-index=\"1\" "
                                "sf:stop-index=\"2\"/></sf:style-run>"),
                  std::string::npos);
        EXPECT_NE(vertical.find("<sf:style-run sf:gridline-index=\"4\" sf:count=\"2\">"), std::string::npos);
        const std::string horizontal = c.substr(c.find("<sf:horizontal-gridline-styles"));
        EXPECT_NE(horizontal.find("<sf:style-run sf:gridline-index=\"0\" sf:count=\"3\">"), std::string::npos);
        EXPECT_NE(horizontal.find("<sf:style-run sf:gridline-index=\"2\" sf:count=\"3\">"), std::string::npos);
        // The count is 2 because each column segment appears once on the top line and once on the
        // bottom line.
        for (const char* range : {"sf:start-index=\"1\" sf:stop-index=\"2\"", "sf:start-index=\"2\" sf:stop-index=\"3\"",
                                  "sf:start-index=\"3\" sf:stop-index=\"4\""})
            EXPECT_EQ(Count(horizontal, range), 2u) << range;
    }
}

TEST(KeynoteTables, FillsAndStrokes)
{
    nsKeynoteWriter::CKeynoteStyleSheetHelepr styles(1);
    // A null `written` stands for a fill that must come out as sf:null. The two greys pin the
    // limit: 250 in all three channels is still written, as 250 / 255 = 0.980392, and 251 is close
    // enough to white to be left out.
    const struct {
        CColor fill;
        const char* written;
    } fills[] = {
        {{0, 0, 0, 255}, "sfa:r=\"0\" sfa:g=\"0\" sfa:b=\"0\" sfa:a=\"1\""},
        {{251, 251, 251, 255}, nullptr},
        {{250, 250, 250, 255}, "sfa:r=\"0.980392\" sfa:g=\"0.980392\" sfa:b=\"0.980392\" sfa:a=\"1\""},
    };
    for (const auto& f : fills) {
        TableSlide slide(1);
        auto t = Grid(1, 1, {Cell(1, 1, 1, 1)});
        t->m_vecCells[0]->m_attributes.m_fillAttr.m_fillColor = f.fill;
        slide.writer.GetLogicTable(t.get());
        const std::string s = slide.Styles();
        // The searches below begin at the cell's own style, so a fill or layout reference in an
        // earlier style cannot satisfy them.
        const size_t cell = s.find("sfa:ID=\"table-cell-style-0-0\"");
        ASSERT_NE(cell, std::string::npos);
        if (f.written == nullptr) {
            EXPECT_NE(s.find("<sf:fill><sf:null/></sf:fill>", cell), std::string::npos);
        } else {
            EXPECT_NE(s.find(f.written, cell), std::string::npos) << f.written;
        }
        EXPECT_NE(s.find("<sf:layoutstyle-ref sfa:IDREF=\"SFWPLayoutStyle-tabel-cell-page-1\"/>", cell), std::string::npos);
    }
    // 200 / 255 = 0.784314 in each channel. The three channels are equal, but the border must
    // still be written as RGB and not as a white level.
    const std::string light = U8(styles.GetTableBorderStyle(200, 200, 200, 255, 1, 0, L"b"));
    // A light border keeps its own colour: white level 0 would be drawn black.
    EXPECT_NE(light.find("<sf:color xsi:type=\"sfa:calibrated-rgb-color-type\" sfa:r=\"0.784314\" sfa:g=\"0.784314\" "
                         "sfa:b=\"0.784314\" sfa:a=\"1\"/>"),
              std::string::npos)
        << light;
    EXPECT_EQ(light.find("calibrated-white"), std::string::npos);
    EXPECT_NE(light.find("sf:type=\"solid\""), std::string::npos);
    // An alpha of 0 makes the stroke type "empty", so the border is not drawn, and the colour is
    // written as white level 0 with alpha 0.
    const std::string hidden = U8(styles.GetTableBorderStyle(0, 0, 0, 0, 1, 0, L"b"));
    EXPECT_NE(hidden.find("sfa:w=\"0\" sfa:a=\"0\""), std::string::npos);
    EXPECT_NE(hidden.find("sf:type=\"empty\""), std::string::npos);
    const std::string red = U8(styles.GetTableBorderStyle(255, 0, 0, 255, 2, 1, L"b"));
    EXPECT_NE(red.find("sfa:r=\"1\" sfa:g=\"0\" sfa:b=\"0\" sfa:a=\"1\"/><sf:pattern"), std::string::npos);  // colour, then pattern
    EXPECT_NE(red.find("<sf:vector-style sf:parent-ident=\"tabular-default-border-vector-style-id\" sfa:ID=\"b\">"),
              std::string::npos);
}

TEST(KeynoteTables, CellTextAndGeometry)
{
    TableSlide slide;
    // The lines are 12 high. "two" follows "one" directly, since 21 + 12 = 33, but it ends at 33 +
    // 12 = 45 and "three" starts at 61, which leaves a gap of 16 points. The 1 point between the
    // row's top at 20 and "one" at 21 must not produce a paragraph.
    nsPDFData::CTextLine* block = pb::Block({pb::Line({pb::Word(L"one", {12, 21, 18, 12})}),
                                            pb::Line({pb::Word(L"two", {12, 33, 18, 12})}),
                                            pb::Line({pb::Word(L"three", {12, 61, 30, 12})})});
    // The box disagrees with the grid on purpose. Its height of 10 is less than the 50 points
    // between the row boundaries, so 50 is written, and its width of 120.9 is cut to 120.
    std::unique_ptr<CLogicTable> t(pb::Table({10, 20, 120.9f, 10}, {20, 70}, {10, 70, 130}));
    t->m_vecCells.push_back(Cell(1, 1, 1, 1, block));
    t->m_vecCells.push_back(Cell(1, 2, 1, 2));
    slide.writer.GetLogicTable(t.get());
    const std::string c = slide.Content();
    const size_t body = c.find("<sf:text-body>");
    const std::string text = c.substr(body, c.find("</sf:text-body>") - body);
    // Three lines (the text starts below the top border), and for the 16-point gap before "three" a
    // 10-point and a 6-point empty paragraph.
    EXPECT_EQ(Count(text, "<sf:p "), 5u);
    // Every paragraph but the last ends in a break: "one", "two" and the two empty ones make four,
    // and "three" ends without one.
    EXPECT_EQ(Count(text, "<sf:br/></sf:p>"), 4u);
    EXPECT_NE(text.find("three</sf:span></sf:p>"), std::string::npos);
    EXPECT_NE(U8(slide.writer.m_strGraphicStyles).find("sf:parent-ident=\"tabular-default-body-cell-paragraph-style-id\""),
              std::string::npos);
    // The table is never smaller than its grid; sizes are whole points.
    EXPECT_NE(c.find("<sf:naturalSize sfa:w=\"120\" sfa:h=\"50\"/><sf:size sfa:w=\"120\" sfa:h=\"50\"/>"
                     "<sf:position sfa:x=\"10\" sfa:y=\"20\"/>"),
              std::string::npos);
    EXPECT_NE(c.find("sf:name=\"Unnamed Table\" sf:id=\""), std::string::npos);
    EXPECT_EQ(slide.writer.m_nTableNum, 1);
    // A writer that has refused its table still stands at 21, as the first case in Guards shows,
    // so this table took one element number.
    EXPECT_EQ(slide.writer.m_nElementId, 22);
}

TEST(KeynoteTables, Guards)
{
    {
        SCOPED_TRACE("one row boundary");
        TableSlide slide;
        // A single row boundary encloses no row. The table is refused before anything is written,
        // so the slide defaults and the element number must stay untouched as well.
        std::unique_ptr<CLogicTable> t(pb::Table({0, 0, 10, 10}, {0}, {0, 10}));
        t->m_vecCells.push_back(Cell(1, 1, 1, 1));
        slide.writer.GetLogicTable(t.get());
        EXPECT_TRUE(slide.writer.m_strSlideContent.empty());
        EXPECT_TRUE(slide.writer.m_strGraphicStyles.empty());
        EXPECT_EQ(slide.writer.m_nElementId, 21);
    }
    {
        SCOPED_TRACE("cells outside the grid");
        TableSlide slide;
        // Only the first cell fits the grid of one row and two columns. The second ends in column
        // 3, the third starts in row 0, and the fourth ends before it starts. All three are passed
        // over, which leaves (1, 2) uncovered with the default style.
        auto t = Grid(1, 2, {Cell(1, 1, 1, 1), Cell(1, 2, 1, 3), Cell(0, 1, 1, 1), Cell(1, 2, 1, 1)});
        slide.writer.GetLogicTable(t.get());
        const std::vector<std::string> entries = DataSourceEntries(slide.Content());
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[1], "<sf:g sf:s=\"SFTCellStyle-0-143\"/>");
    }
    {
        SCOPED_TRACE("300 columns");
        TableSlide slide;
        // 300 columns need 301 boundaries. The table is cut after column 256 into tables of 256
        // and 44 columns, and the second one starts at boundary 256, which is 256 * 10 = 2560.
        std::unique_ptr<CLogicTable> t(pb::Table({0, 0, 3000, 20}, {0, 20}, Bounds(300, 0, 10)));
        for (int c = 1; c <= 300; ++c) t->m_vecCells.push_back(Cell(1, c, 1, c));
        // This cell covers columns 250 to 260, which lie on both sides of the cut, and it also
        // overlaps single cells that are already in the table. Neither may disturb the column
        // counts of the two parts.
        t->m_vecCells.push_back(Cell(1, 250, 1, 260));  // crosses the cut
        slide.writer.GetLogicTable(t.get());
        const std::string c = slide.Content();
        EXPECT_EQ(Count(c, "<sf:tabular-info "), 2u);
        EXPECT_NE(c.find("sf:numcols=\"256\""), std::string::npos);
        EXPECT_NE(c.find("sf:numcols=\"44\""), std::string::npos);
        EXPECT_NE(c.find("<sf:position sfa:x=\"2560\" sfa:y=\"0\"/>"), std::string::npos);
        EXPECT_EQ(c.find("sf:ct=\"-"), std::string::npos);
        // Each part refers to the table style twice, like a table of its own, so two parts make
        // four references. Both use the style of slide 0.
        EXPECT_EQ(Count(c, "SFTTableStyle-0-15\"/>"), 4u);
    }
}

TEST(KeynoteTablesEndToEnd, UncoveredCellKeepsTheRestInPlace)
{
    if (!keynote_kit::HaveLibreOfficeAndPoppler()) GTEST_SKIP() << "LibreOffice or poppler-utils is not installed";
    keynote_kit::ScratchDir dir;
    // The text sits 2 points inside the corner of its cell, so the expected places follow from the
    // cell's left and top.
    auto text = [](const wchar_t* t, float x, float y) {
        return pb::Block({pb::Line({pb::Word(t, {x + 2, y + 2, 30, 12})})});
    };
    std::unique_ptr<CLogicTable> t(pb::Table({50, 50, 300, 60}, {50, 80, 110}, {50, 150, 250, 350}));
    t->m_vecCells.push_back(Cell(1, 1, 1, 1, text(L"AA", 50, 50)));
    t->m_vecCells.push_back(Cell(1, 2, 1, 2, text(L"BB", 150, 50)));
    t->m_vecCells.push_back(Cell(1, 3, 1, 3, text(L"CC", 250, 50)));
    t->m_vecCells.push_back(Cell(2, 1, 2, 1, text(L"DD", 50, 80)));
    // There is no cell at (2, 2). If it were left out of the data source, FF would slide from the
    // column at 250 to the one at 150, far beyond the 5 points allowed below.
    t->m_vecCells.push_back(Cell(2, 3, 2, 3, text(L"FF", 250, 80)));
    keynote_kit::Pages pages;
    auto page = pb::MakePage(400, 200);
    auto* box = new nsPDFData::CTextBox();
    box->m_pContent = t.release();
    page->m_vecTextBoxes.push_back(box);
    pages.push_back(std::move(page));
    const std::string pdf = keynote_kit::WriteCheckAndExport(dir, pages);
    ASSERT_FALSE(pdf.empty());
    const std::string boxes = keynote_kit::PdfText(dir, pdf, true);
    std::map<std::string, std::pair<float, float>> at;  // word -> (x, y)
    const std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([A-Z]+)</word>");
    for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word); it != std::sregex_iterator(); ++it)
        at[(*it)[3].str()] = {std::stof((*it)[1].str()), std::stof((*it)[2].str())};
    // This has to come before the comparisons: operator[] would add a missing word at (0, 0) and
    // the comparisons would run on made-up places.
    for (const char* w : {"AA", "BB", "CC", "DD", "FF"}) ASSERT_EQ(at.count(w), 1u) << w << boxes;
    // Each text stays in its own row and column: FF under CC, DD under AA, the row of DD and FF below.
    EXPECT_NEAR(at["FF"].first, at["CC"].first, 5.0f);
    EXPECT_NEAR(at["DD"].first, at["AA"].first, 5.0f);
    EXPECT_NEAR(at["DD"].second, at["FF"].second, 5.0f);
    // The rows are 30 points apart, so asking for more than 20 tells two rows from one and leaves
    // some room for the layout.
    EXPECT_GT(at["DD"].second, at["AA"].second + 20.0f);
}

}  // namespace
