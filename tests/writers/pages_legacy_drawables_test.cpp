// The legacy Pages writer's drawables: drawing orders, pictures, shapes, text boxes and tables.

#include <filesystem>
#include <fstream>
#include <regex>

#include "PagesLib/PagesTableHelper.h"
#include "pages_legacy_kit.h"

namespace {

using nsPDFData::CColor;
using nsPDFData::CLayout;
using pages_legacy_kit::Count8;
using pages_legacy_kit::PageOf;
using pages_legacy_kit::Picture;
using pages_legacy_kit::Session;
using pages_legacy_kit::Word;
using package_kit::Utf8;
namespace fs = std::filesystem;

bool Has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// Writes the bytes to a file of that name in the scratch folder and returns its path. An existing
// file of the same name is overwritten, so pictures that need different content need different
// names.
std::string Jpeg(const package_kit::ScratchDir& dir, const std::string& name, const std::string& bytes)
{
    // Binary mode keeps the bytes as given. The temporary stream is destroyed at the end of this
    // statement, which flushes and closes the file before its path is handed out.
    std::ofstream(dir.at(name), std::ios::binary) << bytes;
    return dir.at(name);
}

// Wraps one word in a text box that takes over the word's own layout, so the word's x and y are
// also the box's position.
nsPDFData::CTextBox* LineBox(nsPDFData::CTextWord* word, int rotation)
{
    auto* box = new nsPDFData::CTextBox();
    box->m_pContent = pb::Line({word});
    box->m_layout = word->m_layout;
    box->m_iRotation = rotation;
    return box;
}

// The sl:order of every text box (drawable shapes in the text-box style) written so far.
std::vector<std::string> TextBoxOrders(const std::string& groups)
{
    // Plain shapes are drawable shapes too, so each candidate is told apart by its style: the text
    // from the shape's start to the next closing style tag must name the text-box style.
    std::vector<std::string> orders;
    const std::string head = "<sf:drawable-shape sfa:sfclass=\"shape\" sl:order=\"";
    // Searching again from at + 1 moves past the current match; from at it would find the same
    // shape forever.
    for (size_t at = groups.find(head); at != std::string::npos; at = groups.find(head, at + 1)) {
        const size_t style = groups.find("</sf:style>", at);
        if (groups.substr(at, style - at).find("textbox-style-1") == std::string::npos) continue;
        const size_t from = at + head.size();
        orders.push_back(groups.substr(from, groups.find('"', from) - from));
    }
    return orders;
}

// Text boxes have to lie above the pictures. Their order is expected to be 65535 unless a
// picture's sequence number is higher, and only when the page is written as text boxes.
TEST(PagesLegacyDrawables, DrawingOrders)
{
    struct Case {
        const char* what;
        // Passed to the writer as its text-box switch: when true the page's block becomes a text
        // box, when false it stays in the flowing text.
        bool boxes;
        std::vector<int> pictures;
        bool lineBox;
        std::string boxOrder;     // every text box's order
        std::string pictureOrder;  // every picture's order ("" to skip)
    };
    // The highest picture sequence decides. With 70000 and an extra line box both boxes get 70001;
    // with the block alone the order is 70000 itself; 300 is below the floor, leaving 65535. In
    // flowing mode 70000 does not raise the order, and pictures get -1 instead.
    const Case cases[] = {
        {"pictures above 65535, with a text box", true, {70000, 12}, true, "70001", ""},
        {"pictures above 65535, blocks only", true, {70000, 12}, false, "70000", ""},
        {"pictures below 65535", true, {300, 12}, true, "65535", ""},
        {"flowing", false, {70000, 12}, true, "65535", "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session s(1, c.boxes);
        auto p = PageOf({pb::Line({Word(L"body", 72, 72)})});
        // Both pictures share one file and one place on the page; only their sequence numbers
        // matter here.
        for (int seq : c.pictures) p->m_lstImages.push_back(Picture(Jpeg(s.dir, "p.jpg", "\xFF\xD8"), 300, seq));
        if (c.lineBox) p->m_vecTextBoxes.push_back(LineBox(Word(L"boxed", 72, 300), 0));
        // This graphic is also written as a drawable shape, so it proves that TextBoxOrders counts
        // text boxes alone.
        auto* g = pb::Graphic(CLayout(10, 10, 50, 50), {{{10, 10}, {60, 60}}}, 20);
        g->m_vecSegments[0]->m_strokeColor = CColor(0, 0, 0, 255);
        p->m_vecGraphics.push_back(g);
        s.writer.WritePage(*p, 1);
        const std::string groups = s.Groups();
        const std::vector<std::string> orders = TextBoxOrders(groups);
        // One box for the block if blocks become boxes, plus one for the line box: 2, 1, 2 and 1
        // over the four cases. Checking the count first keeps the loop below from passing on an
        // empty list.
        ASSERT_EQ(orders.size(), (c.boxes ? 1u : 0u) + (c.lineBox ? 1u : 0u)) << groups;
        for (const std::string& o : orders) EXPECT_EQ(o, c.boxOrder);
        if (!c.pictureOrder.empty()) {
            EXPECT_EQ(Count8(groups, "<sf:media sl:order=\"" + c.pictureOrder + "\">"), 2u) << groups;
            // The width of 50 singles out the graphic, since the pictures are 100 wide. In flowing
            // mode it shares the pictures' order and its own sequence 20 is not used.
            EXPECT_TRUE(Has(groups, "sl:order=\"" + c.pictureOrder + "\"><sf:geometry><sf:naturalSize sfa:w=\"50\""))
                << groups;
        }
        ASSERT_TRUE(s.Finish());
    }
}

TEST(PagesLegacyDrawables, PicturesAreNumberedAcrossPages)
{
    Session s(2);
    // The blank after the last escape is needed: a hex escape takes as many hex digits as follow,
    // and the f of "first" is one.
    const std::string a = Jpeg(s.dir, "a.jpg", "\xFF\xD8 first"), b = Jpeg(s.dir, "b.jpg", "\xFF\xD8 second");
    auto one = pb::MakePage();
    one->m_lstImages.push_back(Picture(a, 300, 1));
    one->m_lstImages.push_back(Picture(s.dir.at("gone.jpg"), 300, 2));  // no such file: left out
    one->m_lstImages.push_back(Picture(b, 300, 3));
    s.writer.WritePage(*one, 1);
    auto two = pb::MakePage();
    two->m_lstImages.push_back(Picture(a, 300, 1));
    s.writer.WritePage(*two, 2);
    // The style is shared: three pictures on two pages still give a single definition.
    EXPECT_EQ(Count8(Utf8(s.writer.m_wstrImageStyles), "sfa:ID=\"image-style-1\""), 1u);
    // The index is the next free number. Pictures 0, 1 and 2 were written, and the absent file did
    // not use one up.
    EXPECT_EQ(s.writer.m_nPictureIndex, 3);
    ASSERT_TRUE(s.Finish());
    const package_kit::ZipArchive zip(s.Out());
    EXPECT_EQ(zip.Names(), (std::vector<std::string>{"index.xml", "picture-0.jpeg", "picture-1.jpeg", "picture-2.jpeg"}));
    // Number 1 belongs to b because the absent file before it left no gap. Number 2 is a again: a
    // picture used on two pages is packed once per use, not shared by path.
    EXPECT_EQ(zip.Text("picture-1.jpeg"), "\xFF\xD8 second");
    EXPECT_EQ(zip.Text("picture-2.jpeg"), "\xFF\xD8 first");
    const std::string index = zip.Text("index.xml");
    EXPECT_EQ(Count8(index, "<sf:media "), 3u);
    EXPECT_EQ(Count8(index, "sfa:ID=\"image-style-1\""), 1u);
}

TEST(PagesLegacyDrawables, ShapesAreCustomPathsWithStylesOfTheirOwn)
{
    Session s(1, true);
    auto p = pb::MakePage();
    // A white fill with a fully transparent stroke is expected to produce no shape. It takes no
    // style number either, so the first line below still gets shape-style-1.
    auto* invisible = pb::Graphic(CLayout(0, 0, 10, 10), {{{0, 0}, {10, 10}}}, 1);
    invisible->m_fillColor = CColor(255, 255, 255, 255);
    invisible->m_vecSegments[0]->m_strokeColor = CColor(0, 0, 0, 0);
    p->m_vecGraphics.push_back(invisible);
    for (int k = 0; k < 2; ++k) {
        // The last argument is the drawing order, 5 and 6 here; the first of them is looked up in
        // the output below.
        auto* line = pb::Graphic(CLayout(20, 20 + 10 * k, 100, 2), {{{20, 21}, {120, 21}}}, 5 + k);
        line->m_bFilled = false;
        line->m_vecSegments[0]->m_strokeColor = CColor(255, 0, 0, 255);
        line->m_vecSegments[0]->m_fWidth = 2;
        p->m_vecGraphics.push_back(line);
    }
    s.writer.WritePage(*p, 1);
    const std::string groups = s.Groups();
    EXPECT_EQ(Count8(groups, "<sf:drawable-shape "), 2u);
    EXPECT_TRUE(Has(groups, "sl:order=\"5\"><sf:geometry><sf:naturalSize sfa:w=\"100\" sfa:h=\"2\"/>"));
    EXPECT_TRUE(Has(groups, "<sf:graphic-style-ref sfa:IDREF=\"shape-style-1\"/>"));
    EXPECT_TRUE(Has(groups, "<sf:graphic-style-ref sfa:IDREF=\"shape-style-2\"/>"));
    // Path points are relative to the shape's layout: the segment from (20, 21) to (120, 21) in a
    // layout at (20, 20) becomes (0, 1) to (100, 1).
    EXPECT_TRUE(Has(groups, "sfa:path=\"M 0 1 L 100 1\""));
    EXPECT_FALSE(Has(groups, "sf:angle"));
    // Graphic styles are collected in the same buffer as the paragraph styles. Two lines of equal
    // look still get two styles.
    const std::string styles = Utf8(s.writer.m_wstrParagraphStyles);
    EXPECT_EQ(Count8(styles, "<sf:graphic-style "), 2u);
    // Shape styles count from 1, so after two of them the next number is 3.
    EXPECT_EQ(s.writer.m_nShapeIndex, 3);
    ASSERT_TRUE(s.Finish());
}

TEST(PagesLegacyDrawables, BlocksAndLinesBecomeTextBoxes)
{
    Session s(2, true);
    // FakeMeasure's proportions make "wide" 4 x 0.5 x 40 = 80 wide and 48 high, down to y 148. "x"
    // is 12 high from y 160, so the block ends at 172 and is 80 x 72.
    auto p = PageOf({pb::Line({Word(L"wide", 72, 100, 40.0f)}), pb::Line({Word(L"x", 72, 160)})});
    p->m_vecTextBoxes.push_back(LineBox(Word(L"turned", 400, 300), 90));
    s.writer.WritePage(*p, 1);
    const std::string groups = s.Groups();
    EXPECT_FALSE(Has(groups, "sectbr"));
    // Only the turned line box carries an angle; the block's box has none.
    EXPECT_EQ(Count8(groups, "<sf:geometry sf:angle=\"90\">"), 1u) << groups;
    // The block's box is at least as large as the block (72..152 x 100..172).
    const std::regex size("<sf:position sfa:x=\"72\" sfa:y=\"100\"/>");
    EXPECT_TRUE(std::regex_search(groups, size)) << groups;
    // Ties the size to the position that follows it, so the numbers read are those of the block's
    // box and not of the turned one at (400, 300).
    const std::regex blockSize("<sf:size sfa:w=\"([0-9.]+)\" sfa:h=\"([0-9.]+)\"/><sf:position sfa:x=\"72\" sfa:y=\"100\"/>");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(groups, m, blockSize)) << groups;
    EXPECT_GE(std::stof(m[1]), 80.0f);
    EXPECT_GE(std::stof(m[2]), 72.0f);
    ASSERT_TRUE(s.Finish());
}

// A table of rows x columns at (100, 100), 50 pt per column and 20 pt per row.
nsPDFData::CLogicTable* Table(int rows, int columns)
{
    // N rows need N + 1 boundaries, hence the <= in both loops. Table(3, 3) gives rows at 100,
    // 120, 140, 160 and columns at 100, 150, 200, 250.
    std::vector<float> r, c;
    for (int k = 0; k <= rows; ++k) r.push_back(100.0f + 20.0f * k);
    for (int k = 0; k <= columns; ++k) c.push_back(100.0f + 50.0f * k);
    return pb::Table(CLayout(100, 100, 50.0f * columns, 20.0f * rows), r, c);
}

// Adds a cell covering the rows sr to er and columns sc to ec, counted from 1 with both ends
// included. The order of the calls matters: a cell's place in m_vecCells is the last number in its
// style names.
nsPDFData::CLogicUnitCell* Cell(nsPDFData::CLogicTable* t, int sr, int sc, int er, int ec, bool ruled = false)
{
    auto* cell = new nsPDFData::CLogicUnitCell();
    cell->m_startCell = nsPDFData::CBaseUnitCellNum(sr, sc);
    cell->m_endCell = nsPDFData::CBaseUnitCellNum(er, ec);
    auto& b = cell->m_attributes.m_borderAttr;
    if (ruled) {
        b.m_leftColor = b.m_rightColor = b.m_topColor = b.m_bottomColor = CColor(200, 0, 0, 255);
        b.m_fLeftWidth = b.m_fRightWidth = b.m_fTopWidth = b.m_fBottomWidth = 1.5f;
    } else {
        // The borders a cell has when nothing was drawn: black, 1 pt, style 0 (alpha 1 on the left).
        b.m_leftColor = CColor(0, 0, 0, 1);
        b.m_fLeftWidth = b.m_fRightWidth = b.m_fTopWidth = b.m_fBottomWidth = 1.0f;
    }
    t->m_vecCells.push_back(cell);
    return cell;
}

// The runs of the gridline of that index in the vertical or horizontal gridline styles.
std::string Gridline(const std::string& table, bool vertical, int index)
{
    const std::string list = vertical ? "sf:vertical-gridline-styles" : "sf:horizontal-gridline-styles";
    const size_t from = table.find("<" + list);
    const size_t to = table.find("</" + list, from);
    // Returning an empty string makes a positive check fail with a message, where substr with a
    // start of npos would throw.
    if (from == std::string::npos || to == std::string::npos) return std::string();
    const std::string part = table.substr(from, to - from);
    // The closing quote belongs to the search text; without it index 1 would also match gridline
    // 10.
    const std::string head = "<sf:style-run sf:gridline-index=\"" + std::to_string(index) + "\"";
    const size_t at = part.find(head);
    if (at == std::string::npos) return std::string();
    return part.substr(at, part.find("</sf:style-run>", at) - at);
}

TEST(PagesLegacyTables, BordersCellsAndGrid)
{
    Session s(1);
    auto p = pb::MakePage();
    nsPDFData::CLogicTable* t = Table(3, 3);
    Cell(t, 1, 1, 1, 1, true);               // 0: ruled
    Cell(t, 1, 2, 1, 3, true);               // 1: spans columns 2 and 3; its left side is cell 0's right
    Cell(t, 2, 1, 2, 3);                     // 2: default borders only
    Cell(t, 3, 3, 3, 3, true);               // 3: the last row and column (right and bottom gridlines)
    Cell(t, 3, 4, 3, 4, true);               // past the last column: left out
    // Index 2 is the third cell added above, the one that spans row 2.
    nsPDFData::CLogicUnitCell* text = t->m_vecCells[2];
    // That cell starts at (100, 120), so the word sits 1 pt inside it. Measured as a gap, that
    // point would put a space in front of the word.
    text->m_pContent = pb::Block({pb::Line({Word(L"cell", 101, 121)})});
    p->m_vecTextBoxes.push_back(new nsPDFData::CTextBox());
    p->m_vecTextBoxes.back()->m_pContent = t;
    auto* tiny = pb::Table(CLayout(0, 0, 10, 10), {5}, {0, 10});  // one row boundary: nothing
    Cell(tiny, 1, 1, 1, 1, true);
    p->m_vecTextBoxes.push_back(new nsPDFData::CTextBox());
    p->m_vecTextBoxes.back()->m_pContent = tiny;
    nsPDFData::CLogicTable* second = Table(1, 1);
    Cell(second, 1, 1, 1, 1);
    p->m_vecTextBoxes.push_back(new nsPDFData::CTextBox());
    p->m_vecTextBoxes.back()->m_pContent = second;
    s.writer.WritePage(*p, 1);

    const std::string groups = s.Groups();
    const std::string styles = Utf8(s.writer.m_wstrParagraphStyles);
    EXPECT_EQ(Count8(groups, "<sf:tabular-info "), 2u);
    EXPECT_TRUE(Has(groups, "<sf:tabular-info sl:order=\"65535\">"));
    // Tables on a page get rising orders, 65535 and then 65536. The table without rows takes none.
    EXPECT_TRUE(Has(groups, "<sf:tabular-info sl:order=\"65536\">"));
    EXPECT_EQ(Count8(styles, "sfa:ID=\"SFTTableStyle-1\""), 1u);
    // Table numbers start at 0, so two written tables leave 2 as the next one.
    EXPECT_EQ(s.writer.m_nTableIndex, 2);

    const std::string first = groups.substr(0, groups.find("</sf:tabular-info>"));
    // The spanning cell's right border lies on gridline 3; its left one was styled by cell 0.
    EXPECT_TRUE(Has(Gridline(first, true, 3), "sfa:IDREF=\"table-border-ver-right-0-1\"")) << first;
    // The names end in the table's number and then the cell's, so 0-0 is the first cell of the
    // first table. Its right side and the spanning cell's left side share gridline 1, and the cell
    // that comes first styles it.
    EXPECT_TRUE(Has(Gridline(first, true, 1), "sfa:IDREF=\"table-border-ver-right-0-0\""));
    EXPECT_FALSE(Has(styles, "table-border-ver-left-0-1"));
    EXPECT_TRUE(Has(Gridline(first, true, 0), "sfa:IDREF=\"table-border-ver-left-0-0\""));
    // Default borders get no style; the last row's and column's borders reach the last gridlines.
    EXPECT_FALSE(Has(styles, "table-border-ver-left-0-2"));
    EXPECT_FALSE(Has(styles, "table-border-hor-bottom-0-2"));
    // Three rows have the horizontal gridlines 0 to 3, so the bottom of row 3 is gridline 3.
    EXPECT_TRUE(Has(Gridline(first, false, 3), "sfa:IDREF=\"table-border-hor-bottom-0-3\""));
    EXPECT_FALSE(Has(styles, "-0-4\""));
    for (const char* id : {"table-cell-style-0-0", "table-cell-style-0-1", "table-cell-style-0-2",
                           "table-cell-style-0-3", "table-cell-style-1-0"})
        EXPECT_TRUE(Has(styles, std::string("sfa:ID=\"") + id + "\"")) << id;
    // Positions no cell covers (row 3, columns 1 and 2) still have entries, the first with its sf:ct.
    EXPECT_TRUE(Has(first, "<sf:g sf:ct=\"254\"/><sf:g/><sf:g sf:s=\"table-cell-style-0-3\"")) << first;
    // The cell's text starts at its own edge: no white space in front of the word.
    EXPECT_TRUE(Has(first, ">cell</sf:span>")) << first;
    EXPECT_TRUE(Has(first, "sf:ncoc=\"1\""));
    ASSERT_TRUE(s.Finish());
}

}  // namespace

namespace {

// The table builder also takes a table's own cell, placed by its start and end base cells.
TEST(PagesLegacyTables, TableBuilderTakesTheTablesOwnCells)
{
    // Two rows and three columns, as the sizes of the two count vectors below show.
    nsPagesWriter::CPagesTableHelper helper(2, 3);
    nsPDFData::CLogicUnitCell cell;
    cell.m_startCell = nsPDFData::CBaseUnitCellNum(1, 2);
    cell.m_endCell = nsPDFData::CBaseUnitCellNum(2, 3);
    helper.AnalysizeUnitCell(cell, L"s", true, L"T", 3, 4);
    // The covered positions are numbered from the cell's start: columns 2 and 3 hold 1 and 2, the
    // uncovered column 1 stays 0. Rows 1 and 2 hold 1 and 2 in the same way.
    EXPECT_EQ(helper.m_vecColumnSpannedCount, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(helper.m_vecRowSpannedCount, (std::vector<int>{1, 2}));
    // Cells are stored row by row, at (row - 1) x 3 + (column - 1). The start cell (1, 2) is at 0
    // x 3 + 1 = 1 and alone carries the spans checked here.
    EXPECT_NE(helper.m_vecCellXml[1].find(L"sf:row-span=\"2\" sf:col-span=\"2\""), std::wstring::npos)
        << helper.m_vecCellXml[1];
    // The end cell (2, 3) is at 1 x 3 + 2 = 5. rfind with position 0 can only match at the start,
    // so this is a prefix test.
    EXPECT_EQ(helper.m_vecCellXml[5].rfind(L"<sf:s ", 0), 0u) << helper.m_vecCellXml[5];
    EXPECT_TRUE(helper.m_vecCellXml[0].empty());
}

}  // namespace
