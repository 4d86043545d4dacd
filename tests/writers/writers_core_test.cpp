// The writer core shared by every document writer: XML text, OOXML relationships, content types
// and units, the package tree and the table grid.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "Common/BaseData/Tables.h"
#include "Writers/Ooxml/ContentTypes.h"
#include "Writers/Ooxml/Relationships.h"
#include "Writers/Ooxml/Units.h"
#include "Writers/Package/PackageTree.h"
#include "Writers/Table/TableGrid.h"
#include "Writers/Xml/XmlMarkup.h"
#include "Writers/Xml/XmlWriter.h"

namespace {

namespace fs = std::filesystem;
using namespace nsWriters;

TEST(WritersXml, ElementsNestCloseAndEscape)
{
    // An element that never got content closes as an empty tag, as b does here; c got text and has
    // a full end tag. The control character 0x01 is left out of the text, not escaped.
    CXmlWriter x;
    x.open(L"a");
    x.attribute(L"k", L"1 & \"2\" <3>");
    x.open(L"b");
    x.close();
    x.open(L"c");
    x.text(L"x<y & z\x01");
    x.close();
    x.open(L"d");  // left open: finish closes it and the root
    x.attribute(L"n", -42L);
    EXPECT_EQ(x.finish(), L"<a k=\"1 &amp; &quot;2&quot; &lt;3&gt;\"><b/><c>x&lt;y &amp; z</c><d n=\"-42\"/></a>");
}

TEST(WritersXml, AttributeAfterContentIsDroppedNotMalformed)
{
    CXmlWriter x;
    x.open(L"a");
    x.text(L"t");
    // Text has already closed the start tag, so an attribute written now would land in the
    // content. The call has no effect on the output.
    x.attribute(L"late", L"v");
    x.close();
    x.close();  // nothing open any more: no stray end tag
    EXPECT_EQ(x.out, L"<a>t</a>");
}

// Text from a page reaches attributes and content only through the escaped forms; whatever it
// holds, the markup around it stays well formed.
TEST(WritersXml, PageTextIsEscapedInAttributesAndContent)
{
    // One expected form serves attributes and content alike, so quotes are escaped in content too.
    // Values such as 0x1F600 need a 32-bit wchar_t, where a character takes a single unit; a
    // surrogate is then not a character, and even a proper pair is dropped.
    const struct {
        const char* label;
        // The case with a zero character passes its length, 7, explicitly. Built from the literal
        // alone, the string would end at the zero and the case would test nothing.
        std::wstring text;
        std::wstring escaped;
    } cases[] = {
        {"markup characters", L"</a><b x=\"1\" y='2'>&amp;", L"&lt;/a&gt;&lt;b x=&quot;1&quot; y=&apos;2&apos;&gt;&amp;amp;"},
        {"controls left out, tab and line breaks kept", std::wstring{L'a', 0x01, L'\t', 0x0B, L'\n', 0x1F, L'\r', L'b'},
         std::wstring{L'a', L'\t', L'\n', L'\r', L'b'}},
        {"lone high surrogate", std::wstring{L'a', 0xD83D, L'b'}, L"ab"},
        {"lone low surrogate", std::wstring{L'a', 0xDFFF, L'b'}, L"ab"},
        {"surrogate pair as two units", std::wstring{0xD83D, 0xDE00}, L""},
        {"non-characters and values past the last plane", std::wstring{L'a', 0xFFFE, 0xFFFF, 0x110000, L'b'}, L"ab"},
        {"delete, next line, replacement and astral kept", std::wstring{0x7F, 0x85, 0xFFFD, 0x1F600},
         std::wstring{0x7F, 0x85, 0xFFFD, 0x1F600}},
        {"bullet as its entity", std::wstring{0x2022, L' ', L'x'}, L"&#183; x"},
        {"stops at a zero character", std::wstring(L"ok\0</a>", 7), L"ok"},
    };
    for (const auto& c : cases) {
        // The scratch string starts with old content and is handed on from the attribute call to
        // the text call without being cleared. The helpers must overwrite it, or the leftovers
        // would show up in the result.
        std::wstring scratch = L"left over";
        std::wstring attr = L"<a";
        AppendEscapedAttribute(attr, L"v", c.text, scratch);
        EXPECT_EQ(attr, L"<a v=\"" + c.escaped + L"\"") << c.label;

        std::wstring text = L"<a>";
        AppendEscapedText(text, c.text, scratch);
        EXPECT_EQ(text, L"<a>" + c.escaped) << c.label;
        EXPECT_EQ(EscapedText(c.text), c.escaped) << c.label;

        // The writer has to give the same escaped forms as the free functions. When nothing of the
        // text survives, as with the surrogate pair, the text call still ends the start tag: the
        // result is an opening and a closing tag, not an empty element.
        CXmlWriter x;
        x.open(L"a");
        x.attribute(L"v", c.text);
        x.text(c.text);
        EXPECT_EQ(x.finish(), L"<a v=\"" + c.escaped + L"\">" + c.escaped + L"</a>") << c.label;
    }
}

TEST(WritersXml, ElementForms)
{
    // Names and values are parallel arrays, and the count passed to AttributeText says how many
    // pairs to use. A count of 0 or -1 gives no attribute text, so the element comes out as if it
    // had none.
    const std::wstring names[] = {L"a", L"b"};
    const std::wstring values[] = {L"1", L"2"};
    // Element keeps a separate end tag even when its content is empty, while EmptyElement closes
    // itself. The forms that take attribute text expect it with its leading space, and
    // ElementWithAttributeText puts its content in as ready markup, so <d/> is not escaped.
    const struct {
        std::wstring made;
        std::wstring expected;
    } cases[] = {
        {Element(L"sf:p", {{L"sf:style", L"p1"}, {L"sfa:ID", L"x-1"}}, L"t"), L"<sf:p sf:style=\"p1\" sfa:ID=\"x-1\">t</sf:p>"},
        {Element(L"a", {}, L""), L"<a></a>"},
        {EmptyElement(L"sf:br"), L"<sf:br/>"},
        {EmptyElement(L"b", {{L"k", L""}}), L"<b k=\"\"/>"},
        {ElementWithAttributeText(L"c", L" k=\"1\"", L"<d/>"), L"<c k=\"1\"><d/></c>"},
        {EmptyElementWithAttributeText(L"c", L""), L"<c/>"},
        {EmptyElementWithAttributeText(L"g", AttributeText(names, values, 2)), L"<g a=\"1\" b=\"2\"/>"},
        {EmptyElementWithAttributeText(L"g", AttributeText(names, values, 0)), L"<g/>"},
        {EmptyElementWithAttributeText(L"g", AttributeText(names, values, -1)), L"<g/>"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.made, c.expected);
}

TEST(WritersOoxml, PartRelationshipsNumberEscapeAndRefuseUnsafeLinks)
{
    CPartRelationships rels;
    EXPECT_EQ(rels.add(L"image", L"media/image1.jpeg"), L"rId1");
    // The last argument marks the target as external, and external targets are checked for their
    // scheme. A refused one returns an empty id and uses up no number, which is why the next
    // accepted link gets rId2.
    EXPECT_EQ(rels.add(L"hyperlink", L"javascript:alert(1)", true), L"");
    EXPECT_EQ(rels.add(L"hyperlink", L"file:///etc/passwd", true), L"");
    // The scheme is compared without regard to case but written as given. The ampersand and the
    // quotes in the address are escaped only in the XML.
    EXPECT_EQ(rels.add(L"hyperlink", L"HTTPS://x.test/?a=1&b=\"2\"", true), L"rId2");
    const std::wstring xml = rels.xml();
    EXPECT_NE(xml.find(L"Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                       L"image\" Target=\"media/image1.jpeg\" />"),
              std::wstring::npos);
    EXPECT_NE(xml.find(L"Target=\"HTTPS://x.test/?a=1&amp;b=&quot;2&quot;\" TargetMode=\"External\" />"),
              std::wstring::npos);
    EXPECT_EQ(xml.find(L"javascript"), std::wstring::npos);
    // The closing tag is 16 characters long and the line break before it makes 17, so this also
    // checks that nothing follows the tag.
    EXPECT_EQ(xml.rfind(L"\n</Relationships>"), xml.size() - 17);
}

TEST(WritersOoxml, LinkSchemes)
{
    // Allowed schemes match in any mix of upper and lower case. An address without a scheme, with
    // nothing before the colon, or with a scheme that starts with a digit is refused, and so is a
    // share path.
    const struct {
        const wchar_t* uri;
        bool allowed;
    } cases[] = {{L"http://a", true},  {L"ftp://a", true},       {L"mailto:a@b", true}, {L"MailTo:a@b", true},
                 {L"www.a.test", false}, {L"\\\\host\\share", false}, {L":x", false},      {L"1http://a", false},
                 {L"vbscript:x", false}};
    for (const auto& c : cases) EXPECT_EQ(IsAllowedLinkUri(c.uri), c.allowed) << std::wstring(c.uri).size();
}

TEST(WritersOoxml, ContentTypesListEachOnceInOrder)
{
    CContentTypes types;
    types.addDefault(L"xml", L"application/xml");
    types.addDefault(L"jpeg", L"image/jpeg");
    // An extension can be registered only once and the first type stays, so the second "xml"
    // changes neither the type nor the order.
    types.addDefault(L"xml", L"text/other");
    types.addOverride(L"/ppt/slides/slide1.xml", L"a+b&c");
    EXPECT_EQ(types.xml(),
              L"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              L"<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
              L"<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
              L"<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"
              L"<Override PartName=\"/ppt/slides/slide1.xml\" ContentType=\"a+b&amp;c\"/></Types>");
}

TEST(WritersOoxml, Units)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A twip is a twentieth of a point: 12 * 20 = 240 and -1.5 * 20 = -30. The unsigned form
    // raises anything negative to 0.
    EXPECT_EQ(TwipsText(12.0f), L"240");
    EXPECT_EQ(TwipsText(-1.5f), L"-30");
    EXPECT_EQ(UnsignedTwipsText(-1.5f), L"0");
    EXPECT_EQ(UnsignedTwips(72.0f), 1440);
    // Sizes are doubled and cut down to a whole number, so 10.75 gives 21.5 and then 21. The
    // result stays between 1 and 3276. Infinity gives 1 like NaN, not the upper limit, so only
    // finite sizes reach the cap.
    const struct {
        float size;
        int half;
    } halves[] = {{11.0f, 22}, {10.75f, 21}, {0.2f, 1}, {0.0f, 1}, {-4.0f, 1}, {5000.0f, 3276}, {nan, 1}, {inf, 1}};
    for (const auto& c : halves) EXPECT_EQ(HalfPoints(c.size), c.half) << c.size;
    EXPECT_EQ(PointsToEmu(1.0f), 12700);
    EXPECT_EQ(PointsToEmu(72.0f), 914400);
    EXPECT_EQ(PointsToEmu(-0.5f), -6350);
    // Converting NaN or infinity to an integer is undefined in C++, so both have fixed results: 0
    // for NaN and the largest long for infinity.
    EXPECT_EQ(PointsToEmu(nan), 0);
    EXPECT_EQ(PointsToEmu(inf), std::numeric_limits<long>::max());
}

TEST(WritersPackage, TemplatesAllTriedAndMissingOneReported)
{
    // The process id in the name keeps test runs going on at the same time apart, and the folder
    // is cleared first in case an earlier run with that id left something behind.
    const fs::path root = fs::temp_directory_path() / ("velmora_core_pkg_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "res" / "FmtRes" / "sub");
    // Each stream is a temporary that closes at the end of its statement, so the template is fully
    // on disk before it is copied.
    std::ofstream(root / "res" / "FmtRes" / "a.xml") << "A";
    std::ofstream(root / "res" / "FmtRes" / "sub" / "b.xml") << "B";
    const std::wstring pkg = (root / "pkg").wstring();
    const wchar_t* const dirs[] = {L"x", L"x/y"};
    ASSERT_TRUE(CreatePackageTree(pkg, dirs, 2));
    // The missing template stands in the middle on purpose. The copy reports failure, yet b.xml
    // after it must still arrive.
    const CTemplateCopy all[] = {{L"a.xml", L"x/a.xml"}, {L"missing.xml", L"m.xml"}, {L"sub/b.xml", L"x/y/b.xml"}};
    EXPECT_FALSE(CopyPackageTemplates((root / "res").wstring(), L"FmtRes", pkg, all, 3));
    EXPECT_TRUE(fs::exists(root / "pkg" / "x" / "a.xml"));
    EXPECT_TRUE(fs::exists(root / "pkg" / "x" / "y" / "b.xml"));
    // With a count of 1 only a.xml is copied. It is already there from the call before, so copying
    // over an existing file has to succeed.
    EXPECT_TRUE(CopyPackageTemplates((root / "res").wstring(), L"FmtRes", pkg, all, 1));
    // An empty package folder is refused rather than made relative to the working folder.
    EXPECT_FALSE(CreatePackageTree(L"", dirs, 2));
    EXPECT_FALSE(CopyPackageTemplates((root / "res").wstring(), L"FmtRes", L"", all, 1));
    // A failed archive still removes the package folder.
    EXPECT_FALSE(ArchivePackage(pkg, L""));
    EXPECT_FALSE(fs::exists(root / "pkg"));
    fs::remove_all(root);
}

// Rows and columns count from 1, and the end position is part of the cell: Cell(1, 1, 1, 2) covers
// two columns of the first row.
nsPDFData::CLogicUnitCell* Cell(int r1, int c1, int r2, int c2)
{
    auto* cell = new nsPDFData::CLogicUnitCell();
    cell->m_startCell = {r1, c1};
    cell->m_endCell = {r2, c2};
    return cell;
}

TEST(WritersTable, GridSpansMergesBordersAndFreeSlots)
{
    nsPDFData::CLogicTable table;
    // The widths are differences of neighbouring bounds: 30, 60 and -10, the last of which is
    // raised to 0. The column stays in the grid, so the numbers of the cells still fit.
    table.m_vecColBounds = {10.0f, 40.0f, 100.0f, 90.0f};  // last column out of order: width 0
    table.m_vecRowBounds = {0.0f, 20.0f, 50.0f};
    nsPDFData::CLogicUnitCell* wide = Cell(1, 1, 1, 2);
    wide->m_attributes.m_borderAttr.m_leftColor = nsPDFData::CColor(255.0, 16.0, 0.0, 1.0);
    wide->m_attributes.m_borderAttr.m_fLeftWidth = 1.5f;
    wide->m_attributes.m_borderAttr.m_iLeftStyle = 2;
    wide->m_attributes.m_fillAttr.m_fillColor = nsPDFData::CColor(0.0, 0.0, 255.0, 1.0);
    // The last two cells do not fit the grid: one starts in row 0, the other ends in row 3 of a
    // table with two rows. They are left out whole instead of being trimmed, and cellsLeftOut
    // counts them. The other three keep their order.
    table.m_vecCells = {wide, Cell(1, 3, 2, 3), Cell(2, 1, 2, 1), Cell(0, 1, 1, 1), Cell(2, 2, 3, 2)};

    const CTableGrid grid = BuildTableGrid(table);
    ASSERT_EQ(grid.rows, 2);
    ASSERT_EQ(grid.columns, 3);
    EXPECT_EQ(grid.columnWidths, (std::vector<float>{30.0f, 60.0f, 0.0f}));
    EXPECT_EQ(grid.rowHeights, (std::vector<float>{20.0f, 30.0f}));
    ASSERT_EQ(grid.cells.size(), 3u);
    EXPECT_EQ(grid.cellsLeftOut, 2);

    const CGridCell& w = grid.cells[0];
    EXPECT_EQ(w.columnSpan, 2);
    EXPECT_TRUE(w.columnsMerged);
    EXPECT_FALSE(w.rowsMerged);
    // The merged cell is as wide as its two columns together, 30 + 60 = 90.
    EXPECT_FLOAT_EQ(w.width, 90.0f);
    EXPECT_TRUE(w.left.present());
    EXPECT_FALSE(w.right.present());
    // Colour channels run from 0 to 255 and become two hex digits each: 255, 16, 0 gives FF1000.
    EXPECT_EQ(w.left.color, L"FF1000");
    EXPECT_EQ(w.left.style, 2);
    EXPECT_EQ(w.fillColor, L"0000FF");
    // The grid cell points back to the table's own cell, so the table has to outlive any use of
    // source.
    EXPECT_EQ(w.source, wide);

    const CGridCell& tall = grid.cells[1];
    EXPECT_TRUE(tall.rowsMerged);
    EXPECT_EQ(tall.rowSpan, 2);
    // The cell spans both rows, so its height is 20 + 30 = 50.
    EXPECT_FLOAT_EQ(tall.height, 50.0f);
    // cellAt finds the cell that covers a position, even one below its first row, and returns a
    // pointer into grid.cells. startsAt is true only for the cell's first row and column.
    EXPECT_EQ(grid.cellAt(2, 3), &tall);
    EXPECT_FALSE(grid.startsAt(2, 3));
    EXPECT_TRUE(grid.startsAt(1, 3));
    EXPECT_EQ(grid.cellAt(2, 2), nullptr);  // no cell covers it
    EXPECT_EQ(grid.cellAt(3, 1), nullptr);
    EXPECT_EQ(grid.cellAt(0, 1), nullptr);
}

TEST(WritersTable, TableWithoutRowsOrColumnsGivesEmptyGrid)
{
    nsPDFData::CLogicTable table;
    // A single bound encloses no column, while the two row bounds make one row. The cell at (1, 1)
    // then has no place, and looking it up must give null.
    table.m_vecColBounds = {0.0f};
    table.m_vecRowBounds = {0.0f, 10.0f};
    table.m_vecCells = {Cell(1, 1, 1, 1)};
    const CTableGrid grid = BuildTableGrid(table);
    EXPECT_EQ(grid.rows * grid.columns, 0);
    EXPECT_TRUE(grid.cells.empty());
    EXPECT_EQ(grid.cellAt(1, 1), nullptr);
}

}  // namespace
