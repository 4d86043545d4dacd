// Pages tables: grid, spans, data-source entries and their sf:ct, gridline runs, cell and border
// styles, and the guards for tables the analysis can hand over broken.

#include <gtest/gtest.h>

#include <memory>

#include "Common/BaseData/Tables.h"
#include "PagesLib/PageStyleSheetHelepr.h"
#include "PagesLib/PagesTableHelper.h"
#include "PagesLib/PagesTableWriter.h"
#include "docx_table_support.h"
#include "package_kit.h"

namespace {

using docx_table_test::Count;
using nsPDFData::CColor;

// A table of rows x columns at (x, y), 20 pt per column and 10 pt per row.
std::unique_ptr<nsPDFData::CLogicTable> Table(int rows, int columns, float x = 50, float y = 60)
{
    // The bound vectors hold edges, so each gets one more entry than there are rows or columns:
    // Table(2, 3) yields row edges 60, 70, 80 and column edges 50, 70, 90, 110. That is why both
    // loops run with <=.
    auto t = std::make_unique<nsPDFData::CLogicTable>();
    for (int r = 0; r <= rows; ++r) t->m_vecRowBounds.push_back(y + 10.0f * r);
    for (int c = 0; c <= columns; ++c) t->m_vecColBounds.push_back(x + 20.0f * c);
    // The layout box repeats the outer edges of the grid. A test that needs an outer size
    // different from the grid overwrites it afterwards, as SecondTableNumbersAndOrder does with
    // the width.
    t->m_layout = nsPDFData::CLayout(x, y, 20.0f * columns, 10.0f * rows);
    return t;
}

// Takes the cell over: release() puts the raw pointer into the table's vector, and the caller's
// unique_ptr no longer frees it.
void Add(nsPDFData::CLogicTable& t, std::unique_ptr<nsPDFData::CLogicUnitCell> cell, bool content = false)
{
    if (content) {
        // Content makes the difference between an sf:t entry and a plain sf:g entry in the data
        // source. The 18 by 8 box set here comes back as sf:w="18" and sf:h="8" in the expected
        // entries.
        cell->m_pContent = new nsPDFData::CTextLine(nsPDFData::CTextBase::emBlock);
        cell->m_pContent->m_layout = nsPDFData::CLayout(0, 0, 18, 8);
    }
    t.m_vecCells.push_back(cell.release());
}

// Output of one write together with its context. Passing a Written back into Write carries the
// context on, so a second table continues the numbering of the first.
struct Written {
    std::wstring drawables, styles;
    nsPagesWriter::CPagesTableContext ctx;
};

const CPageStyleSheetHelepr& Sheet()
{
    // The context keeps a pointer to this sheet, so it has to outlive every Written. A
    // function-local static is built on the first call and lives until the program ends.
    static const CPageStyleSheetHelepr sheet;
    return sheet;
}

Written Write(const nsPDFData::CLogicTable& t, Written w = {})
{
    w.ctx.sheet = &Sheet();
    // The callbacks are filled in when they are unset, so a context carried over from an earlier
    // table keeps the ones it has. The short marker texts let the tests tell callback output apart
    // from what the table writer adds itself.
    if (!w.ctx.tableStyle) w.ctx.tableStyle = [] { return std::wstring(L"<TABLESTYLE/>"); };
    if (!w.ctx.cellText) w.ctx.cellText = [](const nsPDFData::CTextLine&) { return std::wstring(L"TXT"); };
    nsPagesWriter::WritePagesTable(t, w.ctx, w.drawables, w.styles);
    return w;
}

// The data-source entries, in order.
std::vector<std::wstring> Entries(const std::wstring& d)
{
    std::vector<std::wstring> out;
    // Finds the first data source in the string. To look at a later table, the caller cuts the
    // string first, as the wide table test does.
    const size_t start = d.find(L"<sf:datasource>");
    const size_t end = d.find(L"</sf:datasource>");
    // 15 is the length of "<sf:datasource>", so p starts on the first entry's opening bracket. The
    // loop relies on entries following one another without any text between them.
    size_t p = start + 15;
    while (p < end) {
        const size_t close = d.find(L'>', p);
        std::wstring tag = d.substr(p, close - p + 1);
        // A tag ending in "/>" is a complete entry. Otherwise the entry runs on to its closing
        // tag, whose name is what stands between the opening bracket and the first space.
        if (tag.back() == L'>' && tag[tag.size() - 2] != L'/') {
            const std::wstring name = tag.substr(1, tag.find(L' ') - 1);
            // The closing bracket is part of the search text, so looking for the end of sf:t does
            // not stop at "</sf:text-body>" inside the entry. The 3 added below stands for "</"
            // and ">".
            const size_t endTag = d.find(L"</" + name + L">", close);
            tag = d.substr(p, endTag + name.size() + 3 - p);
        }
        out.push_back(tag);
        p += tag.size();
    }
    return out;
}

TEST(PagesTables, EmptyTableIsComplete)
{
    // Two rows and three columns differ on purpose, so that swapped counts would show: the
    // expected sf:nc is 3 on the column entries and 2 on the row entries.
    auto t = Table(2, 3);
    const Written w = Write(*t);
    EXPECT_NE(w.drawables.find(L"<sf:vertical-gridline-styles sf:array-size=\"0\"/>"), std::wstring::npos);
    EXPECT_NE(w.drawables.find(L"<sf:horizontal-gridline-styles sf:array-size=\"0\"/>"), std::wstring::npos);
    EXPECT_NE(w.drawables.find(L"<sf:grid sf:ocnt=\"6\" sf:numcols=\"3\" sf:numrows=\"2\" sf:hiddennumcols=\"0\" "
                               L"sf:hiddennumrows=\"0\" sf:ncc=\"true\">"),
              std::wstring::npos);
    // every grid position has an entry, carrying its sf:ct where it has one
    const std::vector<std::wstring> e = Entries(w.drawables);
    // An ASSERT, because the indexing below would run past the end of a shorter vector. Entries
    // come row by row, so e[3] is the first column of row 2.
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[0], L"<sf:g sf:ct=\"0\"/>");
    EXPECT_EQ(e[1], L"<sf:g/>");
    EXPECT_EQ(e[3], L"<sf:g sf:ct=\"254\"/>");
    EXPECT_EQ(Count(w.drawables, L"<sf:grid-column sf:width=\"20\" sf:nc=\"3\"/>"), 3u);
    EXPECT_EQ(Count(w.drawables, L"<sf:grid-row sf:height=\"10\" sf:nc=\"2\"/>"), 2u);
    EXPECT_EQ(w.styles, L"<TABLESTYLE/>");
    EXPECT_EQ(w.ctx.tableNum, 1);
}

TEST(PagesTables, SpanEntriesAndCounts)
{
    auto t = Table(3, 3);
    // The arguments are first row, first column, last row, last column, counted from 1. This cell
    // covers rows 1 to 2 and columns 1 to 2, so positions (1,2), (2,1) and (2,2) become sf:s
    // entries pointing back to it.
    Add(*t, docx_table_test::Cell(1, 1, 2, 2), true);
    Add(*t, docx_table_test::Cell(1, 3, 1, 3));  // empty
    Add(*t, docx_table_test::Cell(3, 1, 3, 1), true);
    const Written w = Write(*t);
    const std::vector<std::wstring> e = Entries(w.drawables);
    ASSERT_EQ(e.size(), 9u);
    EXPECT_EQ(e[0], L"<sf:t sf:s=\"table-cell-style-0-0\" sf:row-span=\"2\" sf:col-span=\"2\" sf:w=\"18\" sf:h=\"8\" "
                    L"sf:ct=\"0\"><sf:ct><sf:so><sf:text-body>TXT</sf:text-body></sf:so></sf:ct></sf:t>");
    // A covered position repeats the style of its owner and gives its distance from it: sf:ho
    // across and sf:vo down, with a zero distance left out. Position (2,2) is one off in both
    // directions and has both.
    EXPECT_EQ(e[1], L"<sf:s sf:s=\"table-cell-style-0-0\" sf:ho=\"1\"/>");
    // An empty cell still gets a style of its own but no sf:t, since there is no text to hold. The
    // last number in the style name is the cell's index in the table, here 1.
    EXPECT_EQ(e[2], L"<sf:g sf:s=\"table-cell-style-0-1\"/>");
    EXPECT_EQ(e[3], L"<sf:s sf:s=\"table-cell-style-0-0\" sf:vo=\"1\" sf:ct=\"254\"/>");
    EXPECT_EQ(e[4], L"<sf:s sf:s=\"table-cell-style-0-0\" sf:vo=\"1\" sf:ho=\"1\"/>");
    EXPECT_EQ(e[5], L"<sf:g/>");  // (2,3): no cell covers it
    EXPECT_EQ(e[6].rfind(L"<sf:t sf:s=\"table-cell-style-0-2\" sf:w=\"18\" sf:h=\"8\" sf:ct=\"254\">", 0), 0u);
    // sf:nsc matches the number of covered positions. Row 1 has one, (1,2), and row 2 has two,
    // (2,1) and (2,2); by columns, column 1 has one and column 2 has two. Row 3 and column 3 have
    // none.
    EXPECT_EQ(Count(w.drawables, L"sf:nsc=\"1\""), 2u);  // column 1 and row 1
    EXPECT_EQ(Count(w.drawables, L"sf:nsc=\"2\""), 2u);  // column 2 and row 2
    EXPECT_NE(w.drawables.find(L"<sf:grid-row sf:height=\"10\" sf:nc=\"3\" sf:nsc=\"1\" sf:ncoc=\"1\"/>"),
              std::wstring::npos);
}

TEST(PagesTables, CtInColumnOneOfSingleColumnTable)
{
    // With a single column, each entry starts a row, so all three carry sf:ct. The value after the
    // first row is 256 here, against 254 in the three-column tables above.
    auto t = Table(3, 1);
    const std::vector<std::wstring> e = Entries(Write(*t).drawables);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0], L"<sf:g sf:ct=\"0\"/>");
    EXPECT_EQ(e[1], L"<sf:g sf:ct=\"256\"/>");
    EXPECT_EQ(e[2], L"<sf:g sf:ct=\"256\"/>");
}

TEST(PagesTables, SharedBorderIsOneRun)
{
    auto t = Table(1, 2);
    Add(*t, docx_table_test::RuledCell(1, 1, 1, 1));
    Add(*t, docx_table_test::RuledCell(1, 2, 1, 2));
    const Written w = Write(*t);
    // the gridline between the cells is styled by the first cell's right side only
    EXPECT_NE(w.drawables.find(L"<sf:style-run sf:gridline-index=\"1\" sf:count=\"1\"><sf:vector-style-ref "
                               L"sfa:IDREF=\"table-border-ver-right-0-0\" sf:start-index=\"0\" sf:stop-index=\"1\"/>"),
              std::wstring::npos);
    // The second cell's left side lies on gridline 1, which the first cell has already styled, so
    // no style is generated for it. Its right side lies on gridline 2 and does get one.
    EXPECT_EQ(w.styles.find(L"table-border-ver-left-0-1"), std::wstring::npos);
    EXPECT_NE(w.styles.find(L"sfa:ID=\"table-border-ver-right-0-1\""), std::wstring::npos);
    EXPECT_NE(w.drawables.find(L"<sf:vertical-gridline-styles sf:array-size=\"3\">"), std::wstring::npos);
    EXPECT_NE(w.drawables.find(L"<sf:horizontal-gridline-styles sf:array-size=\"2\">"), std::wstring::npos);
}

TEST(PagesTables, BlackOnePointSidesLeftOutByAlpha)
{
    struct Case {
        double alpha;
        bool leftWritten, othersWritten;
    };
    // The alpha is on the same 0 to 255 scale as the colour parts. The left side and the other
    // three react in opposite ways: alpha 1 drops the left side alone, and alpha 0 keeps the left
    // side alone.
    for (const Case c : {Case{1, false, true}, Case{0, true, false}}) {
        auto t = Table(1, 1);
        auto cell = docx_table_test::Cell(1, 1, 1, 1);
        auto& b = cell->m_attributes.m_borderAttr;
        // All four sides get the same colour and width, so any difference in the output comes from
        // which side it is.
        b.m_leftColor = b.m_rightColor = b.m_topColor = b.m_bottomColor = CColor(0, 0, 0, c.alpha);
        b.m_fLeftWidth = b.m_fRightWidth = b.m_fTopWidth = b.m_fBottomWidth = 1.0f;
        Add(*t, std::move(cell));
        const Written w = Write(*t);
        EXPECT_EQ(w.styles.find(L"table-border-ver-left-0-0") != std::wstring::npos, c.leftWritten) << c.alpha;
        for (const wchar_t* side : {L"table-border-ver-right-0-0", L"table-border-hor-top-0-0", L"table-border-hor-bottom-0-0"})
            EXPECT_EQ(w.styles.find(side) != std::wstring::npos, c.othersWritten) << c.alpha;
    }
}

TEST(PagesTables, BorderAndCellStyles)
{
    // Colour parts and alpha go in on a 0 to 255 scale and are expected as fractions: 200 / 255
    // gives 0.784314 and 40 / 255 gives 0.156863. The expected text is a fragment of the style,
    // not the whole of it.
    struct Case {
        const char* name;
        float r, g, b, a, width;
        int style;
        const wchar_t* expected;
    };
    const Case cases[] = {
        // A light border keeps its colour and alpha: white level 0 would be drawn black.
        {"light", 200, 210, 190, 40, 1, 0,
         L"<sf:color xsi:type=\"sfa:calibrated-rgb-color-type\" sfa:r=\"0.784314\" sfa:g=\"0.823529\" "
         L"sfa:b=\"0.745098\" sfa:a=\"0.156863\"/>"},
        {"white", 255, 255, 255, 255, 1, 0,
         L"<sf:color xsi:type=\"sfa:calibrated-rgb-color-type\" sfa:r=\"1\" sfa:g=\"1\" sfa:b=\"1\" sfa:a=\"1\"/>"},
        {"rgb", 200, 170, 255, 255, 1, 0,
         L"<sf:color xsi:type=\"sfa:calibrated-rgb-color-type\" sfa:r=\"0.784314\" sfa:g=\"0.666667\" sfa:b=\"1\" "
         L"sfa:a=\"1\"/>"},
        {"unset side", 0, 0, 0, 0, 0, 0,
         L"<sf:stroke sf:miter-limit=\"4\" sf:width=\"0\" sf:cap=\"butt\" sf:join=\"miter\"><sf:color "
         L"xsi:type=\"sfa:calibrated-white-color-type\" sfa:w=\"0\" sfa:a=\"0\"/><sf:pattern sf:phase=\"0\" "
         L"sf:type=\"empty\"><sf:pattern/></sf:pattern></sf:stroke>"},
        {"dots", 0, 0, 0, 255, 1, 2,
         L"sf:cap=\"round\" sf:join=\"miter\"><sf:color xsi:type=\"sfa:calibrated-white-color-type\" sfa:w=\"0\" "
         L"sfa:a=\"1\"/><sf:pattern sf:phase=\"0\" sf:type=\"pattern\"><sf:pattern><sf:element "
         L"sf:val=\"0.0010000000474974513\"/><sf:element sf:val=\"2\"/></sf:pattern></sf:pattern>"},
    };
    for (const Case& c : cases) {
        const std::wstring s = Sheet().GetTableBorderStyle(c.r, c.g, c.b, c.a, c.width, c.style, L"id");
        // rfind with position 0 tests for a prefix. Each border style must open this way whatever
        // its colour; the part that varies is then searched for anywhere in the text.
        EXPECT_EQ(s.rfind(L"<sf:vector-style sf:parent-ident=\"tabular-default-border-vector-style-id\" sfa:ID=\"id\">"
                          L"<sf:property-map><sf:SFTStrokeProperty><sf:stroke ",
                          0),
                  0u)
            << c.name;
        EXPECT_NE(s.find(c.expected), std::wstring::npos) << c.name << "\n" << package_kit::Utf8(s);
    }
    // With false as second argument the fill comes out as sf:null, even though a colour is passed
    // along.
    EXPECT_EQ(Sheet().GetTableCellStyle(L"c", false, 0, 0, 0, 255),
              L"<sf:cell-style sf:parent-ident=\"tabular-default-body-cell-style-id\" sfa:ID=\"c\"><sf:property-map>"
              L"<sf:fill><sf:null/></sf:fill><sf:SFTCellTextWrapProperty><sf:number sfa:number=\"1\" sfa:type=\"i\"/>"
              L"</sf:SFTCellTextWrapProperty></sf:property-map></sf:cell-style>");

    // a black fill counts as none
    auto t = Table(1, 1);
    // The same null fill, this time reached through a whole table write with a black, opaque fill
    // on the cell.
    auto cell = docx_table_test::Cell(1, 1, 1, 1);
    cell->m_attributes.m_fillAttr.m_fillColor = CColor(0, 0, 0, 255);
    Add(*t, std::move(cell));
    EXPECT_NE(Write(*t).styles.find(L"<sf:fill><sf:null/></sf:fill>"), std::wstring::npos);
}

TEST(PagesTables, SecondTableNumbersAndOrder)
{
    auto t = Table(1, 1, 10.25f);
    // A fractional width separates the two sizes: sf:naturalSize is cut down to 120, not rounded
    // up to 121, while sf:size keeps 120.75.
    t->m_layout.siz.sx = 120.75f;
    Add(*t, docx_table_test::Cell(1, 1, 1, 1));
    Written w = Write(*t);
    EXPECT_NE(w.drawables.find(L"<sf:tabular-info sl:order=\"65535\"><sf:geometry><sf:naturalSize sfa:w=\"120\" "
                               L"sfa:h=\"10\"/><sf:size sfa:w=\"120.75\" sfa:h=\"10\"/><sf:position sfa:x=\"10.25\" "
                               L"sfa:y=\"60\"/></sf:geometry><sf:style><sf:tabular-style-ref "
                               L"sfa:IDREF=\"SFTTableStyle-1\"/></sf:style><sf:tabular-model sf:name=\"Unnamed Table\""),
              std::wstring::npos);
    // The texts are emptied but the context is kept, so the searches below see the second table
    // alone while its number, order and table style flag carry on from the first.
    w.drawables.clear();
    w.styles.clear();
    w = Write(*t, w);
    EXPECT_NE(w.drawables.find(L"sl:order=\"65536\""), std::wstring::npos);
    EXPECT_NE(w.styles.find(L"sfa:ID=\"table-cell-style-1-0\""), std::wstring::npos);
    EXPECT_EQ(w.styles.find(L"<TABLESTYLE/>"), std::wstring::npos);  // the table style comes once
    EXPECT_EQ(w.ctx.tableNum, 2);
}

TEST(PagesTables, GuardsForBrokenTables)
{
    // one row boundary: nothing written, nothing counted
    auto flat = Table(1, 2);
    // One boundary encloses no row, so the table has no grid to write. The context must stay
    // untouched too, or the next table would get the wrong number and miss the table style.
    flat->m_vecRowBounds.resize(1);
    Written w = Write(*flat);
    EXPECT_TRUE(w.drawables.empty());
    EXPECT_TRUE(w.styles.empty());
    EXPECT_EQ(w.ctx.tableNum, 0);
    EXPECT_FALSE(w.ctx.tableStyleAdded);

    // cells reaching past the grid, or ending before they start, are left out before indexing
    auto t = Table(2, 2);
    // In a 2 by 2 grid this cell ends at column 3. The next one ends at row 1 although it starts
    // at row 2, and the third starts at row 0 while counting begins at 1. Just the fourth is
    // valid.
    Add(*t, docx_table_test::Cell(1, 1, 1, 3), true);
    Add(*t, docx_table_test::Cell(2, 2, 1, 2));
    Add(*t, docx_table_test::Cell(0, 1, 1, 1));
    Add(*t, docx_table_test::Cell(2, 1, 2, 1), true);
    w = Write(*t);
    // One cell style shows that the three bad cells were dropped. The grid stays whole all the
    // same, with 2 x 2 = 4 entries.
    EXPECT_EQ(Count(w.styles, L"<sf:cell-style "), 1u);
    EXPECT_EQ(Entries(w.drawables).size(), 4u);
}

TEST(PagesTables, WideTableSplitsAt256Columns)
{
    // 300 columns are split into 256 and 44. The second part's left edge is 50 + 20 x 256 = 5170.
    auto t = Table(1, 300);
    Add(*t, docx_table_test::Cell(1, 1, 1, 1), true);
    Add(*t, docx_table_test::Cell(1, 250, 1, 260), true);  // cut at the first part's edge
    Add(*t, docx_table_test::Cell(1, 300, 1, 300), true);
    const Written w = Write(*t);
    EXPECT_EQ(Count(w.drawables, L"<sf:tabular-info "), 2u);
    EXPECT_NE(w.drawables.find(L"sf:numcols=\"256\""), std::wstring::npos);
    EXPECT_NE(w.drawables.find(L"sf:numcols=\"44\""), std::wstring::npos);
    // the second part starts at column 257's left boundary
    EXPECT_NE(w.drawables.find(L"<sf:position sfa:x=\"5170\" sfa:y=\"60\"/>"), std::wstring::npos);
    // The cell over columns 250 to 260 keeps columns 250 to 256 in the first part, which makes a
    // span of 7.
    EXPECT_NE(w.drawables.find(L"sf:col-span=\"7\""), std::wstring::npos);
    EXPECT_EQ(w.ctx.tableNum, 2);
    // Searching from position 1 steps over the first table, which opens the string. Cutting there
    // is needed because Entries reads the first data source it finds.
    const size_t second = w.drawables.find(L"<sf:tabular-info ", 1);
    const std::vector<std::wstring> e = Entries(w.drawables.substr(second));
    ASSERT_EQ(e.size(), 44u);
    // Column 300 is column 44 of the second part, so its entry has index 43. The style name takes
    // the table number of the part, 1, but keeps the cell's index in the whole table, 2.
    EXPECT_NE(e[43].find(L"sf:s=\"table-cell-style-1-2\""), std::wstring::npos);
}

}  // namespace
