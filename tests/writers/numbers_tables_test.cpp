// Numbers tables: the tabular model markup, merged and empty positions, gridline runs, the guards
// against grids the analysis or a user can hand over, number cells, and the table pass of the
// writer (borders, fills, stacking, identifiers).

#include <gtest/gtest.h>

#include <memory>
#include <regex>

#include "NumbersLib/NumbersNumberText.h"
#include "NumbersLib/NumbersStyleSheetHelepr.h"
#include "NumbersLib/NumbersTableHelper.h"
#include "writers/numbers_kit.h"

namespace {

using namespace nsNumbersWriter;
using namespace numbers_kit;

// The entries of a data source, in order, as element names with their sf:ct.
std::vector<std::string> Entries(const std::string& xml)
{
    // Only text from the datasource element onward is scanned. If that element is missing, find
    // gives npos and substr throws, which fails the calling test.
    std::vector<std::string> out;
    const std::string source = xml.substr(xml.find("<sf:datasource"));
    // The blank after the one-letter name keeps out longer names such as sf:span. The count type
    // is captured only as the last attribute before the tag ends, which is where the writer puts
    // it. An entry without one is listed by name alone.
    const std::regex entry("<(sf:[tgns]) [^>]*?(sf:ct=\"(-?[0-9]+)\")?/?>");
    for (auto it = std::sregex_iterator(source.begin(), source.end(), entry); it != std::sregex_iterator(); ++it) {
        const std::string tag = (*it)[1];
        out.push_back(tag + ((*it)[3].matched ? ":" + (*it)[3].str() : ""));
    }
    return out;
}

nsIWork::STableView View(int rows, int cols)
{
    nsIWork::STableView v;
    // The loop includes the upper limit because n rows have n + 1 boundaries: three rows give 0,
    // 20, 40 and 60, and a height of 60.
    for (int r = 0; r <= rows; ++r) v.rowBounds.push_back(20.0f * static_cast<float>(r));
    for (int c = 0; c <= cols; ++c) v.colBounds.push_back(50.0f * static_cast<float>(c));
    v.width = 50.0f * static_cast<float>(cols);
    v.height = 20.0f * static_cast<float>(rows);
    return v;
}

// Rows and columns count from 1 and the end is included, so At(1, 1, 2, 2) covers four positions.
nsIWork::STableViewCell At(int r0, int c0, int r1, int c1)
{
    nsIWork::STableViewCell c;
    c.sr = r0;
    c.sc = c0;
    c.er = r1;
    c.ec = c1;
    return c;
}

TEST(NumbersTableModel, GridOfThreeRowsAndTwoColumns)
{
    CNumbersTableHelper t(3, 2);
    // The arguments after the view are the table number, the geometry number, the page offset, the
    // stacking flag and the stack position. Table number 0 gives tabular-info-0, while model, grid
    // and datasource are numbered 7.
    const std::string xml = U8(t.GetTableFlagStr(View(3, 2), 0, 21, 0, false, 0));
    // In this grid of 3 rows and 2 columns each row carries nc 3 and each column nc 2. The ocnt
    // value checked below is their product, 6.
    EXPECT_EQ(Count(xml, "<sf:grid-row sf:height=\"20\" sf:fitting-height=\"20\" sf:nc=\"3\"/>"), 3u);
    EXPECT_EQ(Count(xml, "<sf:grid-column sf:width=\"50\" sf:preferred-width=\"50\" sf:fitting-width=\"0\" sf:nc=\"2\"/>"),
              2u);
    for (const char* s : {"<sf:tabular-info sfa:ID=\"sf:tabular-info-0\">", "sfa:ID=\"sf:tabular-model-7\" sf:name=\"Unnamed Table\"",
                          "<sf:grid sfa:ID=\"sf:grid-7\" sf:ocnt=\"6\" sf:numcols=\"2\" sf:numrows=\"3\" "
                          "sf:hiddennumcols=\"0\" sf:hiddennumrows=\"0\" sf:ncc=\"true\">",
                          "sfa:ID=\"sf:datasource-7\"", "<sf:vertical-gridline-styles sf:array-size=\"0\"/>",
                          "<sf:horizontal-gridline-styles sf:array-size=\"0\"/>"})
        EXPECT_TRUE(Has(xml, s)) << s;
    EXPECT_EQ(Count(xml, "<sf:tabular-style-ref sfa:IDREF=\"sf:tabular-style-new-1\"/>"), 2u);
    // Every position gets an entry even without cells: 0 at (1,1), 255 at column 1 of later rows.
    EXPECT_EQ(Entries(xml), (std::vector<std::string>{"sf:g:0", "sf:g", "sf:g:255", "sf:g", "sf:g:255", "sf:g"}));
}

// A merged cell is written as one anchor with its spans, followed by a placeholder for every other
// position it covers. A missing placeholder would shift all later entries, since entries are
// placed by order.
TEST(NumbersTableModel, MergedCellCoversItsPositions)
{
    CNumbersTableHelper t(2, 2);
    // This index counts from 0, unlike the cell positions. It is what makes ncoc 1 appear in the
    // markup checked at the end of this block.
    t.AddRowCocCount(0);
    t.AnalysizeUnitCell(At(1, 1, 2, 2), L"s", true, L"<sf:p/>", 30, 12, false);
    const std::string xml = U8(t.GetTableFlagStr(View(2, 2), 0, 21, 0, false, 0));
    // In row order: the anchor at (1,1), then (1,2) offset horizontally, (2,1) offset vertically
    // and (2,2) offset both ways. The entry at (2,1) also starts a row, so it carries count type
    // 255.
    EXPECT_TRUE(Has(xml, "<sf:t sf:s=\"s\" sf:row-span=\"2\" sf:col-span=\"2\" sf:w=\"30\" sf:h=\"12\" sf:ct=\"0\">"
                         "<sf:ct><sf:so><sf:text-body><sf:p/></sf:text-body></sf:so></sf:ct></sf:t>"
                         "<sf:s sf:s=\"s\" sf:ho=\"1\"/><sf:s sf:s=\"s\" sf:vo=\"1\" sf:ct=\"255\"/>"
                         "<sf:s sf:s=\"s\" sf:vo=\"1\" sf:ho=\"1\"/>"));
    // Covered positions are counted without the anchor. Column 1 and row 1 each contain one,
    // column 2 and row 2 each contain two.
    EXPECT_EQ(t.m_vecColumnNscCount, (std::vector<int>{1, 2}));
    EXPECT_EQ(t.m_vecRowNscCount, (std::vector<int>{1, 2}));
    EXPECT_TRUE(Has(xml, "sf:nc=\"2\" sf:nsc=\"1\" sf:ncoc=\"1\"/>"));

    CNumbersTableHelper tall(4, 1);
    // A cell without content still marks the positions it covers. Rows 2 to 4 are merged, so the
    // column counts 2 and only rows 3 and 4 count 1 each.
    tall.AnalysizeUnitCell(At(2, 1, 4, 1), L"s", false, L"", 0, 0, false);
    EXPECT_EQ(tall.m_vecColumnNscCount, (std::vector<int>{2}));
    EXPECT_EQ(tall.m_vecRowNscCount, (std::vector<int>{0, 0, 1, 1}));
}

// The count type appears on the first entry of each row only. It is 0 in the first row and 257
// minus the number of columns later on: 255 for two columns, 252 for the five used here.
TEST(NumbersTableModel, CountTypesAndNumberCells)
{
    CNumbersTableHelper t(2, 5);
    // For a number cell the content string becomes the value attribute, so it has to be a bare
    // number. The size of 10 by 10 is dropped, as the number element has no width or height.
    t.AnalysizeUnitCell(At(1, 2, 1, 2), L"n", true, L"1234.5", 10, 10, true);
    t.AnalysizeUnitCell(At(2, 1, 2, 1), L"t", true, L"x", 10, 10, false);
    const std::string xml = U8(t.GetTableFlagStr(View(2, 5), 0, 21, 0, false, 0));
    EXPECT_TRUE(Has(xml, "<sf:n sf:s=\"n\" sf:f=\"0\" sf:v=\"1234.5\"/>"));
    EXPECT_TRUE(Has(xml, "<sf:t sf:s=\"t\" sf:w=\"10\" sf:h=\"10\" sf:ct=\"252\">"));
    EXPECT_EQ(Entries(xml), (std::vector<std::string>{"sf:g:0", "sf:n", "sf:g", "sf:g", "sf:g", "sf:t:252", "sf:g",
                                                      "sf:g", "sf:g", "sf:g"}));
}

TEST(NumbersTableModel, GridlineRunsAndSize)
{
    CNumbersTableHelper t(3, 4);
    t.SetCellBorderHorLineStyleInVec(3, 1, L"b");
    // An empty style name must not erase one already set, because neighbouring cells report the
    // same segment and the later one may have no border.
    t.SetCellBorderHorLineStyleInVec(3, 1, L"");
    // Position 9 lies outside a grid of 3 rows and 4 columns. The call is ignored, which is why
    // the vertical list below stays empty.
    t.SetCellBorderVerLineStyleInVec(2, 9, L"out-of-grid");
    const std::string xml = U8(t.GetTableFlagStr(View(3, 4), 0, 21, 0, false, 0));
    // The first argument, 3, is a position counted from 1 and becomes the segment from 2 to 3. The
    // second argument is used directly as the gridline index.
    EXPECT_TRUE(Has(xml, "<sf:horizontal-gridline-styles sf:array-size=\"1\"><sf:style-run sf:gridline-index=\"1\" "
                         "sf:count=\"1\"><sf:vector-style-ref sfa:IDREF=\"b\" sf:start-index=\"2\" sf:stop-index=\"3\"/>"
                         "</sf:style-run></sf:horizontal-gridline-styles>"));
    EXPECT_TRUE(Has(xml, "<sf:vertical-gridline-styles sf:array-size=\"0\"/>"));

    // The written width is the larger of the table's own width and its last column boundary: 100.5
    // against 98 gives 100.5, and 100 against 102.25 gives 102.25. The natural size holds the same
    // width without its fraction.
    const struct {
        float tableWidth;
        std::vector<float> columns;
        const char* size;
    } cases[] = {{100.5f, {0, 49, 98}, "<sf:naturalSize sfa:w=\"100\" sfa:h=\"20\"/><sf:size sfa:w=\"100.5\""},
                 {100.0f, {0, 51, 102.25f}, "<sf:naturalSize sfa:w=\"102\" sfa:h=\"20\"/><sf:size sfa:w=\"102.25\""}};
    for (const auto& c : cases) {
        nsIWork::STableView v = View(1, 2);
        v.colBounds = c.columns;
        v.width = c.tableWidth;
        CNumbersTableHelper h(1, 2);
        EXPECT_TRUE(Has(U8(h.GetTableFlagStr(v, 0, 21, 0, false, 0)), c.size)) << c.size;
    }
    // Stacked tables go to x 0 at the stack position; others move down by the page offset.
    nsIWork::STableView v = View(1, 1);
    v.x = 30;
    v.y = 40;
    CNumbersTableHelper h(1, 1);
    EXPECT_TRUE(Has(U8(h.GetTableFlagStr(v, 0, 21, 0, true, 170)), "<sf:position sfa:x=\"0\" sfa:y=\"170\"/>"));
    EXPECT_TRUE(Has(U8(h.GetTableFlagStr(v, 0, 21, 710, false, 0)), "<sf:position sfa:x=\"30\" sfa:y=\"750\"/>"));
}

// Commas are accepted only as thousands separators: each must be followed by exactly three digits,
// though the first group may be longer, as in 12345,678. A decimal point needs digits after it,
// and no comma may follow it. A plus sign, exponent or percent sign is refused.
TEST(NumbersNumberText, AcceptedAndRejected)
{
    const struct {
        const wchar_t* text;
        const wchar_t* number;  // nullptr: not a number
    } cases[] = {
        {L"0", L"0"},         {L"007", L"007"},       {L"-5", L"-5"},         {L"1,234", L"1234"},
        {L"1,234,567", L"1234567"}, {L"12345,678", L"12345678"}, {L"-1,234.5", L"-1234.5"}, {L"3.14", L"3.14"},
        {L".5", L"0.5"},      {L"-.25", L"-0.25"},    {L"", nullptr},         {L"-", nullptr},
        {L"+5", nullptr},     {L"1,23", nullptr},     {L"1,2345", nullptr},   {L",123", nullptr},
        {L"123,", nullptr},   {L"1,,234", nullptr},   {L"1.", nullptr},       {L"1,234.", nullptr},
        {L"1.2.3", nullptr},  {L"1.2,3", nullptr},    {L"12a", nullptr},      {L"5%", nullptr},
        {L"1e5", nullptr},    {L"--1", nullptr},
    };
    for (const auto& c : cases) {
        // A fresh copy is needed because the function rewrites its argument: commas are removed
        // and a bare leading point gains a zero, so -.25 becomes -0.25.
        std::wstring text = c.text;
        EXPECT_EQ(IsFloatNumberString(text), c.number != nullptr) << U8(c.text);
        // The string is compared only after acceptance. What it holds after a rejection is not
        // promised, so callers should not use it then.
        if (c.number != nullptr) {
            EXPECT_EQ(text, c.number) << U8(c.text);
        }
    }
}

// A table pass on an open writer; the writer's texts are read back.
struct TablePass {
    // By default number cells are switched on through the third option, and a test passes its own
    // option to turn them off or to request stacking.
    explicit TablePass(nsPDFData::NumbersConvertOption option = Option(1, false, true)) : open(option) {}
    void Write(nsPDFData::CLogicTable* table)
    {
        // Ownership is taken before the writer runs, so the table is released even if the call
        // throws, and it stays alive for as long as the pass.
        tables.emplace_back(table);
        open.writer.GetLogicTable(table);
    }
    std::string Drawables() const { return U8(open.writer.m_strDrawables); }
    std::string Styles() const { return U8(open.writer.m_strStyles); }
    OpenWriter open;
    std::vector<std::unique_ptr<nsPDFData::CLogicTable>> tables;
};

// A cell becomes a number only when it holds exactly one word and that word parses. The words 1
// and 234 lie side by side in one cell and stay text, even though each would parse alone.
TEST(NumbersTableWriter, NumberCellsOnlyForOneNumericWord)
{
    TablePass pass;
    nsPDFData::CLogicTable* table = GridTable(0, 0, 1, 3);
    table->m_vecCells = {Cell(1, 1, 1, 1, CellText({W(L"-1,234.5", 2, 2)})),
                         Cell(1, 2, 1, 2, CellText({W(L"1", 52, 2), W(L"234", 60, 2)})),
                         Cell(1, 3, 1, 3, CellText({W(L"Total", 102, 2)}))};
    pass.Write(table);
    const std::string d = pass.Drawables();
    // Cell positions count from 1 but the ids from 0, so cell (1,1) is named 0-0. The value has
    // lost its comma.
    EXPECT_TRUE(Has(d, "<sf:n sf:s=\"table-cell-style-0-0\" sf:f=\"0\" sf:v=\"-1234.5\" sf:ct=\"0\"/>"));
    EXPECT_EQ(Entries(d), (std::vector<std::string>{"sf:n:0", "sf:t", "sf:t"}));
    // Definition and reference are checked separately, because the cell style names the paragraph
    // style by id and needs both to be present.
    EXPECT_TRUE(Has(pass.Styles(), "sfa:ID=\"sf:paragraphstyle-for-txt-to-number-0-0\""));
    EXPECT_TRUE(Has(pass.Styles(), "sf:paragraphstyle-ref sfa:IDREF=\"sf:paragraphstyle-for-txt-to-number-0-0\""));

    TablePass off(Option(1, false, false));
    nsPDFData::CLogicTable* t2 = GridTable(0, 0, 1, 1);
    t2->m_vecCells = {Cell(1, 1, 1, 1, CellText({W(L"-1,234.5", 2, 2)}))};
    off.Write(t2);
    EXPECT_EQ(Entries(off.Drawables()), (std::vector<std::string>{"sf:t:0"}));
    // With the option off the word is written as it stands, comma included.
    EXPECT_TRUE(Has(off.Drawables(), "\">-1,234.5</sf:span>"));
}

// Neighbouring cells share an edge, and the first cell to reach it gets the style. Cell 0-0 claims
// its right edge, so cell 0-1 adds a right border but no left one.
TEST(NumbersTableWriter, BordersClaimSegmentsOnce)
{
    TablePass pass;
    nsPDFData::CLogicTable* table = GridTable(0, 0, 2, 2);
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c) {
            table->m_vecCells.push_back(Cell(r, c, r, c));
            SetEdges(table->m_vecCells.back(), nsPDFData::CColor(0, 0, 0, 255), 1, 0);
        }
    pass.Write(table);
    const std::string s = pass.Styles();
    for (const char* id : {"table-border-ver-left-0-0", "table-border-ver-right-0-0", "table-border-hor-top-0-0",
                           "table-border-hor-bottom-0-0", "table-border-ver-right-0-1"})
        EXPECT_TRUE(Has(s, std::string("sfa:ID=\"") + id + "\"")) << id;
    EXPECT_FALSE(Has(s, "table-border-ver-left-0-1"));
    EXPECT_FALSE(Has(s, "table-border-hor-top-0-2"));

    // The unset values differ between the left edge and the others.
    TablePass edges;
    nsPDFData::CLogicTable* t2 = GridTable(0, 0, 1, 1);
    t2->m_vecCells = {Cell(1, 1, 1, 1)};
    // With alpha 1 the left edge counts as unset and gets no style, while the right edge with the
    // same colour is still written.
    SetEdges(t2->m_vecCells.back(), nsPDFData::CColor(0, 0, 0, 1), 1, 0);
    edges.Write(t2);
    EXPECT_FALSE(Has(edges.Styles(), "table-border-ver-left-0-0"));
    EXPECT_TRUE(Has(edges.Styles(), "sfa:ID=\"table-border-ver-right-0-0\""));
}

// Grey 64 is written as 64/255 = 0.25098. Black with alpha 0 or 1 is the state of a cell without a
// fill and gives a null fill.
TEST(NumbersTableWriter, FillsByColourNotAlpha)
{
    const struct {
        nsPDFData::CColor fill;
        const char* expected;
    } cases[] = {{{64, 64, 64, 255}, "<sf:fill><sf:color xsi:type=\"sfa:calibrated-rgb-color-type\" sfa:r=\"0.25098\""},
                 {{0, 0, 0, 0}, "<sf:fill><sf:null/></sf:fill>"},
                 {{0, 0, 0, 1}, "<sf:fill><sf:null/></sf:fill>"}};
    for (const auto& c : cases) {
        TablePass pass;
        nsPDFData::CLogicTable* t = GridTable(0, 0, 1, 1);
        t->m_vecCells = {Cell(1, 1, 1, 1)};
        t->m_vecCells.back()->m_attributes.m_fillAttr.m_fillColor = c.fill;
        pass.Write(t);
        const std::string s = pass.Styles();
        // The search begins at the cell's own style, because the styles written before it may
        // contain fills too. If the id is missing, substr throws and the test fails.
        EXPECT_TRUE(Has(s.substr(s.find("table-cell-style-0-0")), c.expected)) << c.expected;
    }
}

// Stacked tables ignore their page position and go to x 0, one below the other. Table and geometry
// numbers each rise by one per table, from 0 and from 21.
TEST(NumbersTableWriter, TablesOnlyStackAndNumbering)
{
    TablePass pass(Option(0, false));
    nsPDFData::CLogicTable* first = GridTable(10, 100, 1, 1, 50);
    first->m_vecCells = {Cell(1, 1, 1, 1)};
    nsPDFData::CLogicTable* second = GridTable(10, 300, 1, 1, 40);
    second->m_vecCells = {Cell(1, 1, 1, 1)};
    pass.Write(first);
    pass.Write(second);
    const std::string d = pass.Drawables();
    EXPECT_TRUE(Has(d, "<sf:tabular-info sfa:ID=\"sf:tabular-info-0\"><sf:geometry sfa:ID=\"sf:geometry-21\">"));
    EXPECT_TRUE(Has(d, "<sf:tabular-info sfa:ID=\"sf:tabular-info-1\"><sf:geometry sfa:ID=\"sf:geometry-22\">"));
    EXPECT_TRUE(Has(d, "<sf:position sfa:x=\"0\" sfa:y=\"0\"/>"));
    // The numbers fit an advance of the table's top plus its height plus 20: 100 + 50 + 20 = 170
    // here, and 170 + 300 + 40 + 20 = 530 for the final stack position.
    EXPECT_TRUE(Has(d, "<sf:position sfa:x=\"0\" sfa:y=\"170\"/>"));
    EXPECT_FLOAT_EQ(pass.open.writer.m_fStackY, 530);
    // The shared style block is written with the first table only, since a second copy would
    // define the same ids twice.
    EXPECT_EQ(Count(pass.Styles(), "sfa:ID=\"sf:tabular-style-new-1\""), 1u);
    EXPECT_EQ(U8(pass.open.writer.m_strZOrder), "<sf:tabular-info-ref sfa:IDREF=\"sf:tabular-info-0\"/>"
                                                "<sf:tabular-info-ref sfa:IDREF=\"sf:tabular-info-1\"/>");
}

TEST(NumbersTableWriter, CellTextStartsWithItsFirstWord)
{
    // Readers keep a cell's leading empty paragraphs and blanks as part of its value ("\n  Total"),
    // so neither the gap under the top border nor the one after the left border is written; the
    // gap between a cell's lines still is.
    struct Case {
        const char* name;
        float x, y;  // the first word's corner; the cell's inner corner is (1, 101)
        float secondLineY;  // 0: one line
    };
    const Case cases[] = {
        {"gap above and to the left", 30, 112, 0},
        {"touching the borders", 1, 101, 0},
        {"two lines 6 pt apart", 12, 104, 124.4f},
    };
    for (const Case& c : cases) {
        TablePass pass;
        nsPDFData::CLogicTable* t = GridTable(0, 100, 1, 1, 60);
        nsPDFData::CTextLine* content = CellText({W(L"Total", c.x, c.y)});
        // The second line is added only for the row that sets its position; 0 serves as the mark
        // for a single line.
        if (c.secondLineY > 0) content->m_lstChildren.push_back(pb::Line({W(L"due", c.x, c.secondLineY)}));
        t->m_vecCells = {Cell(1, 1, 1, 1, content)};
        SetEdges(t->m_vecCells.back(), nsPDFData::CColor(0, 0, 0, 255), 1, 0);
        pass.Write(t);
        const std::string d = pass.Drawables();
        // The later searches start here, so text ahead of the body cannot match. If there is no
        // empty paragraph, find returns npos, which is larger than any position, and the order
        // check still holds.
        const size_t body = d.find("<sf:text-body>");
        ASSERT_NE(body, std::string::npos) << c.name;
        // No empty paragraph comes before the word, and no blank or tab in front of it.
        EXPECT_GT(d.find("paragraph-empty", body), d.find("Total", body)) << c.name << "\n" << d;
        EXPECT_TRUE(Has(d, "\">Total</sf:span>")) << c.name << "\n" << d;
        // The first case starts 29 pt right of the inner corner, a gap that must not turn into a
        // tab.
        EXPECT_FALSE(Has(d, "<sf:tab />")) << c.name;
        if (c.secondLineY > 0) {
            // 124.4 - (104 + 14.4): the 6 pt between the lines stays an empty paragraph.
            EXPECT_TRUE(Has(U8(pass.open.writer.m_strEmptyLineStyles), "sf:amt=\"6\"")) << c.name;
            EXPECT_TRUE(Has(d, "\">due</sf:span>")) << c.name;
        }
    }
}

TEST(NumbersTableWriter, GridsThatCannotBeWritten)
{
    // Fewer than two boundaries: nothing written, no number advanced, no style block.
    TablePass flat;
    // One of the two boundary lists has a single entry, which encloses no row or column. The
    // counters checked below must stay at their starting values, 0 and 21, so the next table's ids
    // have no gap.
    flat.Write(pb::Table({0, 0, 10, 10}, {0}, {0, 10}));
    EXPECT_EQ(flat.Drawables(), "");
    EXPECT_EQ(flat.Styles(), "");
    EXPECT_EQ(flat.open.writer.m_iTableNum, 0);
    EXPECT_EQ(flat.open.writer.m_iGeometryNum, 21);

    // Cells outside the grid or overlapping an earlier anchor are passed over without a crash.
    TablePass bad;
    nsPDFData::CLogicTable* t = GridTable(0, 0, 2, 2);
    // In order: a row before the first, an end row past the grid, an end before its start, a
    // column past the grid, a valid merge of all four positions, and a cell inside that merge.
    t->m_vecCells = {Cell(0, 1, 1, 1), Cell(1, 1, 3, 1), Cell(2, 2, 1, 2), Cell(1, 1, 1, 9), Cell(1, 1, 2, 2),
                     Cell(2, 2, 2, 2, CellText({W(L"7", 55, 22)}))};
    bad.Write(t);
    // Exactly one entry for each of the 2 by 2 positions must remain, whatever cells were refused;
    // more or fewer would misplace the rest.
    EXPECT_EQ(Entries(bad.Drawables()).size(), 4u);

    // Wider than the position numbering allows: side-by-side tables of at most 256 columns.
    TablePass wide;
    // With 300 columns the count type of the second row would be 257 - 300 = -43, so the table is
    // split into parts of 256 and 44 columns. These give 257 - 256 = 1 and 257 - 44 = 213. Two
    // rows are needed because the first row always starts with 0.
    nsPDFData::CLogicTable* w = GridTable(0, 0, 2, 300, 20, 2);
    for (int c = 1; c <= 300; ++c) w->m_vecCells.push_back(Cell(2, c, 2, c));
    wide.Write(w);
    const std::string d = wide.Drawables();
    EXPECT_TRUE(Has(d, "sf:numcols=\"256\" sf:numrows=\"2\""));
    EXPECT_TRUE(Has(d, "sf:numcols=\"44\" sf:numrows=\"2\""));
    EXPECT_TRUE(Has(d, "sf:ct=\"1\""));
    EXPECT_TRUE(Has(d, "sf:ct=\"213\""));
    // Each part counts as a table of its own, so the table number advances by two for one source
    // table.
    EXPECT_EQ(wide.open.writer.m_iTableNum, 2);
}

}  // namespace
