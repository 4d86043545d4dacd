// The closing block of every Numbers document: the six table prototypes with their style sheets and
// data sources, the document information and the identifier numbering across the block.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <regex>

#include "NumbersLib/TablePrototypes.h"
#include "writers/numbers_templates_kit.h"

namespace {

using namespace numbers_templates_kit;

// The closing block is parsed once and kept for the whole run, so the node pointers that the
// helpers and tests take from it stay valid. Text that does not parse gives an empty node, which
// then fails the checks on child names and sizes.
const mini_xml::Node& Block()
{
    static const mini_xml::Node root = ParsedFragment(Prototypes());
    return root;
}

std::vector<const mini_xml::Node*> TreeNodes() { return Block().All("ls:tree-node"); }

// Finds a prototype by its place in the block, counted from 0: Headers, Basic, Sums, Plain,
// Checklist, Sums Checklist. An index past the last one gives null.
const mini_xml::Node* Prototype(int i)
{
    const auto all = Block().All("ls:tabular-prototype");
    return i < static_cast<int>(all.size()) ? all[i] : nullptr;
}

// A missing element becomes an empty string, so a comparison fails with a readable message instead
// of following a null pointer.
std::string Text(const mini_xml::Node* node) { return node != nullptr ? Serialize(*node) : std::string(); }

TEST(NumbersTablePrototypes, IsOneFixedAsciiBlock)
{
    nsNumbersWriter::CNumbersStyleSheetHelepr helper;
    const std::wstring first = helper.GetXmlDefaultSectionType();
    EXPECT_EQ(std::string(nsNumbersWriter::nsTemplates::kPrinterIdentifier), "Default");
    // The length is split so that the printer identifier counts separately: with the seven letters
    // of "Default" the block has 311903 characters.
    EXPECT_EQ(first.size(), 311896u + std::strlen(nsNumbersWriter::nsTemplates::kPrinterIdentifier));
    // A second call on the same helper must give the same text, so no numbering may carry over
    // from one call to the next.
    EXPECT_EQ(helper.GetXmlDefaultSectionType(), first);
    // Printable ASCII only, which also rules out tabs and line breaks. The UTF-8 form then has one
    // byte for each character.
    EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](wchar_t c) { return c >= 0x20 && c <= 0x7e; }));
    const std::string text = Prototypes();
    // Every tag but the first must follow directly on the end of another, so there is no text or
    // white space between tags. For example, "<a><b/></a>" has three "<" and two "><".
    EXPECT_EQ(Count(text, "<"), Count(text, "><") + 1);
    EXPECT_EQ(Count(text, "xmlns"), 0u);
    EXPECT_EQ(Text(Block().Kid("ls:doc-info")),
              "<ls:doc-info><ls:LSFormattingPrinterIDProperty><sf:string sfa:string=\"Default\"/>"
              "</ls:LSFormattingPrinterIDProperty><ls:LSFormattingPaperIDProperty><sf:string sfa:string=\"iso-a4\"/>"
              "</ls:LSFormattingPaperIDProperty></ls:doc-info>");
}

TEST(NumbersTablePrototypes, HoldsThreeTopLevelElementsAndTheSixNodeTree)
{
    // This has to be an ASSERT, because the lines below index the three children directly.
    ASSERT_EQ(Block().ChildNames(), (std::vector<std::string>{"ls:tabular-prototypes", "ls:doc-info", "sf:custom-cell-formats"}));
    EXPECT_EQ(Block().children[0].Attr("sfa:ID"), "ls:tabular-prototypes-0");
    EXPECT_EQ(Text(&Block().children[2]), "<sf:custom-cell-formats sfa:ID=\"sf:custom-cell-formats-0\"/>");
    const mini_xml::Node* children = Block().children[0].Kid("ls:tree-node-children");
    ASSERT_NE(children, nullptr);
    EXPECT_EQ(children->Attr("sfa:ID"), "ls:tree-node-children-0");
    const char* const names[] = {"Headers", "Basic", "Sums", "Plain", "Checklist", "Sums Checklist"};
    ASSERT_EQ(children->children.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        const mini_xml::Node& node = children->children[i];
        EXPECT_EQ(node.Attr("sfa:ID"), "ls:tree-node-" + std::to_string(i));
        ASSERT_EQ(node.ChildNames(), (std::vector<std::string>{"ls:tree-node-name", "ls:tree-node-object",
                                                               i == 0 ? "ls:tree-node-children" : "ls:tree-node-children-ref"}));
        EXPECT_EQ(node.children[0].Attr("sfa:string"), names[i]);
        // The six nodes share one empty child list. The outer list that holds the nodes has number
        // 0, so the list defined in the first node is number 1, and the other five nodes only
        // refer to it.
        EXPECT_EQ(Text(&node.children[2]), i == 0 ? "<ls:tree-node-children sfa:ID=\"ls:tree-node-children-1\"/>"
                                                   : "<ls:tree-node-children-ref sfa:IDREF=\"ls:tree-node-children-1\"/>");
        const mini_xml::Node* prototype = node.children[1].Kid("ls:tabular-prototype");
        ASSERT_NE(prototype, nullptr);
        // Tree nodes and prototypes count from 0 but the style sheets from 1, so node 0 holds
        // ls:tabular-prototype-0 and ls:stylesheet-1, and node 5 holds ls:tabular-prototype-5 and
        // ls:stylesheet-6.
        EXPECT_EQ(prototype->Attr("sfa:ID"), "ls:tabular-prototype-" + std::to_string(i));
        EXPECT_EQ(prototype->Attr("sf:prototype-use-default-style"), "true");
        EXPECT_EQ(prototype->ChildNames(), (std::vector<std::string>{"ls:prototype-core-name", "ls:prototype-name",
                                                                     "ls:stylesheet", "ls:tabular-info", "ls:thumbnail"}));
        EXPECT_EQ(prototype->children[0].Attr("sfa:string"), names[i]);
        EXPECT_EQ(prototype->children[1].Attr("sfa:string"), names[i]);
        EXPECT_EQ(prototype->children[2].Attr("sfa:ID"), "ls:stylesheet-" + std::to_string(i + 1));
    }
}

// What one prototype's table must look like. Several attributes are joined with spaces into one
// string, so a single comparison covers them and a failure shows them together.
struct TableCase {
    const char* modelId;
    const char* headers;  // rows, columns, footer rows
    // One width for each column, so the string also fixes the number of columns; the row heights
    // do the same for the rows.
    const char* columnWidths;
    const char* rowHeights;
    const char* geometry;  // naturalSize/size h, w; position x, y
    // The filter-col of the filter set's first child, then the sort-col of the sort's first child.
    const char* filterSort;
    const char* thumbnail;
};

// Repeats one value with single spaces between, so Widths("14.25", 3) gives "14.25 14.25 14.25".
// The tests use it for row heights.
std::string Widths(const char* w, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) s += std::string(i ? " " : "") + w;
    return s;
}

TEST(NumbersTablePrototypes, EachPrototypeHasItsTableGeometryAndThumbnail)
{
    // These strings must outlive the table of cases, which keeps only pointers to their
    // characters.
    const std::string h10 = Widths("14.25", 10);
    const std::string h9 = Widths("14.25", 9);
    const std::string sums = Widths("14.25", 9) + " 15.625 15.625";
    // The sizes follow from the rows and columns. Ten rows of 14.25 make the height 142.5, nine
    // make 128.25, and nine with two of 15.625 make 159.5. Five columns of 72 make the width 360
    // and four make 288. A change to a row or column therefore needs the matching change in the
    // geometry.
    const TableCase cases[] = {
        {"93CB638A0B9224190023EECE00000000", "1 1 0", "72 72 72 72 72", h10.c_str(), "142.5 360 1 1", "65535 0",
         "thumbs/proto-thumbail-Headers.tiff Templates/Shared/proto-thumbail-Headers.tiff 4098"},
        {"93CB638E0B92241B0023EECE00000000", "1 0 0", "72 72 72 72", h10.c_str(), "142.5 288 2 184.5", "65535 0",
         "thumbs/proto-thumbail-Basic.tiff Templates/Shared/proto-thumbail-Basic.tiff 4098"},
        {"9C29EDBE0BA891C6002AAECF00000000", "1 0 1", "72 72 72 72", sums.c_str(), "159.5 288 4 371.25", "65535 0",
         "thumbs/proto-thumbail-Sums.tiff Templates/Shared/proto-thumbail-Sums.tiff 4098"},
        {"93CB63960B9224220023EECE00000000", "0 0 0", "72 72 72 72", h9.c_str(), "128.25 288 2 569.125",
         "65535 0", "thumbs/proto-thumbail-Plain.tiff Templates/Shared/proto-thumbail-Plain.tiff 4098"},
        {"93CB639A0B9224250023EECE00000000", "1 0 0", "38.801865 321.12", h10.c_str(), "142.5 359.921875 2 716.125", "0 1",
         "thumbs/proto-thumbail-Checklist.tiff Templates/Shared/proto-thumbail-Checklist-1.tiff 3534"},
        {"93CB639E0B9224280023EECE00000000", "1 0 1", "38.801865 252 69.119995", sums.c_str(),
         "159.5 359.921875 2 876.125", "65535 0",
         "thumbs/proto-thumbail-Sums Checklist.tiff Templates/Shared/proto-thumbail-Sums Checklist-1.tiff 3534"},
    };
    for (int i = 0; i < 6; ++i) {
        const TableCase& c = cases[i];
        const mini_xml::Node* p = Prototype(i);
        ASSERT_NE(p, nullptr) << i;
        const mini_xml::Node* info = p->Kid("ls:tabular-info");
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->Attr("sfa:ID"), "ls:tabular-info-" + std::to_string(i));
        ASSERT_EQ(info->ChildNames(), (std::vector<std::string>{"sf:geometry", "sf:style", "sf:tabular-model"}));
        const mini_xml::Node& geometry = info->children[0];
        // Each prototype uses three geometry numbers, starting at 3, and the table's own is the
        // last of them: 5 for the first prototype (3, 4, 5) and 20 for the sixth (18, 19, 20).
        EXPECT_EQ(geometry.Attr("sfa:ID"), "sf:geometry-" + std::to_string(5 + 3 * i));
        EXPECT_EQ(geometry.Attr("sf:sizesLocked"), "true");
        // Height and width come from the first child, the natural size, and x and y from the
        // third, the position. The second child, the size, is compared with the first below.
        const std::string g = geometry.children[0].Attr("sfa:h") + " " + geometry.children[0].Attr("sfa:w") + " " +
                              geometry.children[2].Attr("sfa:x") + " " + geometry.children[2].Attr("sfa:y");
        EXPECT_EQ(g, c.geometry) << i;
        // The natural size and the size must carry the same attributes. The offsets cut off
        // "<sf:naturalSize", 15 characters, and "<sf:size", 8 characters, and the rest of both
        // texts has to match.
        EXPECT_EQ(Serialize(geometry.children[0]).substr(15), Serialize(geometry.children[1]).substr(8)) << i;
        // Each prototype has two table styles, the named one with the even number and the
        // anonymous one after it. The table uses the anonymous one, so this runs 3, 5, 7 up to 13.
        // The same reference stands in the table information and again as the first child of the
        // model.
        const std::string styleRef = "<sf:tabular-style-ref sfa:IDREF=\"sf:tabular-style-" + std::to_string(3 + 2 * i) + "\"/>";
        EXPECT_EQ(Text(&info->children[1]), "<sf:style>" + styleRef + "</sf:style>");
        const mini_xml::Node& model = info->children[2];
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(model.Attr("sfa:ID"), "sf:tabular-model-" + n);
        EXPECT_EQ(model.Attr("sf:id"), c.modelId);
        // The model's name is the same for the six tables; the names that tell them apart stand on
        // the tree node and the prototype.
        EXPECT_EQ(model.Attr("sf:name"), "Unnamed Table");
        EXPECT_EQ(model.Attr("sf:num-header-rows") + " " + model.Attr("sf:num-header-columns") + " " +
                      model.Attr("sf:num-footer-rows"),
                  c.headers);
        ASSERT_EQ(model.ChildNames(), (std::vector<std::string>{"sf:tabular-style-ref", "sf:grid", "sf:filterset",
                                                                "sf:sort", "sf:cell-comment-mapping"}));
        EXPECT_EQ(Serialize(model.children[0]), styleRef);
        const mini_xml::Node& grid = model.children[1];
        EXPECT_EQ(grid.Attr("sfa:ID"), "sf:grid-" + n);
        std::string widths, heights;
        for (const mini_xml::Node& col : grid.Kid("sf:columns")->children) widths += (widths.empty() ? "" : " ") + col.Attr("sf:width");
        for (const mini_xml::Node& row : grid.Kid("sf:rows")->children) heights += (heights.empty() ? "" : " ") + row.Attr("sf:height");
        EXPECT_EQ(widths, c.columnWidths) << i;
        EXPECT_EQ(heights, c.rowHeights) << i;
        // The counts written as attributes must agree with the lists: the column count is compared
        // with the count on sf:columns, the row count with the row elements actually present.
        EXPECT_EQ(grid.Attr("sf:numcols"), grid.Kid("sf:columns")->Attr("sf:count"));
        EXPECT_EQ(grid.Attr("sf:numrows"), std::to_string(grid.Kid("sf:rows")->children.size()));
        EXPECT_EQ(grid.Kid("sf:datasource")->Attr("sfa:ID"), "sf:datasource-" + n);
        EXPECT_EQ(model.children[2].children[0].Attr("sf:filter-col") + " " + model.children[3].children[0].Attr("sf:sort-col"),
                  c.filterSort);
        EXPECT_EQ(Text(&model.children[4]), "<sf:cell-comment-mapping sfa:ID=\"sf:cell-comment-mapping-" + std::to_string(i) + "\"/>");
        const mini_xml::Node* data = p->Kid("ls:thumbnail")->Kid("sf:data");
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->Attr("sfa:ID"), "sf:data-" + n);
        // Display name, path and size in one string. In the last two prototypes the file name in
        // the path ends in "-1" while the display name does not, so neither can be built from the
        // other by one rule for all six.
        EXPECT_EQ(data->Attr("sf:displayname") + " " + data->Attr("sf:path") + " " + data->Attr("sf:size"), c.thumbnail);
    }
}

TEST(NumbersTablePrototypes, DataSourcesHoldTheSpecialCells)
{
    // Gives the whole data source of prototype i as text, so the cells, their order and their
    // attributes are compared exactly.
    const auto cells = [](int i) { return Text(Prototype(i)->Kid("ls:tabular-info")->Kid("sf:tabular-model")->Kid("sf:grid")->Kid("sf:datasource")); };
    // The first row has a cell for each of the five columns, in the header-row style 34. The nine
    // rows below have one cell each, in the header-column style 31. That makes 14 cells, and only
    // the first of the header row carries sf:ct.
    std::string headers = "<sf:datasource sfa:ID=\"sf:datasource-1\"><sf:g sf:ct=\"0\" sf:s=\"sf:cell-style-34\"/>";
    for (int i = 0; i < 4; ++i) headers += "<sf:g sf:s=\"sf:cell-style-34\"/>";
    for (int row = 1; row < 10; ++row) headers += std::string("<sf:g sf:ct=\"") + (row == 1 ? "252" : "256") + "\" sf:s=\"sf:cell-style-31\"/>";
    EXPECT_EQ(cells(0), headers + "</sf:datasource>");
    // Basic and Plain have no cells, but their empty data sources are still written and still take
    // a number, which keeps the family running from 1 to 6.
    EXPECT_EQ(cells(1), "<sf:datasource sfa:ID=\"sf:datasource-2\"/>");
    EXPECT_EQ(cells(3), "<sf:datasource sfa:ID=\"sf:datasource-4\"/>");

    const std::string format = "<sf:number-format sf:format-currency-code=\"USD\" sf:format-decimal-places=\"0\" "
                               "sf:format-fraction-accuracy=\"-1\" sf:format-negative-style=\"0\" "
                               "sf:format-show-thousands-separator=\"%s\" sf:format-string=\"#,##0.###;-#,##0.###\" "
                               "sf:format-type=\"0\" sf:format-use-accounting-style=\"false\" sfa:ID=\"sf:number-format-%s\"/>";
    // Fills the two marks in the format by text replacement. Each search finds the first mark
    // still left, so the thousands separator has to be put in before the identifier.
    const auto numberFormat = [&format](const char* thousands, const char* id) {
        std::string f = format;
        f.replace(f.find("%s"), 2, thousands);
        f.replace(f.find("%s"), 2, id);
        return f;
    };
    // Four formulas, one for each column of the footer row. With c = 1 the text is =SUM(B) with
    // sf:hc 2561 and the identifiers sf:fo-1 and sf:rn-1. Only the first formula carries sf:ct.
    std::string sums = "<sf:datasource sfa:ID=\"sf:datasource-3\">";
    for (int c = 0; c < 4; ++c) {
        const std::string n = std::to_string(c);
        sums += std::string("<sf:f ") + (c == 0 ? "sf:ct=\"2560\" " : "") + "sf:s=\"sf:cell-style-59\"><sf:fo sf:fs=\"=SUM(" +
                static_cast<char>('A' + c) + ")\" sf:hc=\"" + std::to_string(2560 + c) +
                "\" sf:ht=\"9C29EDBE0BA891C6002AAECF00000000\" sfa:ID=\"sf:fo-" + n + "\"/><sf:r><sf:rn sf:f=\"0\" "
                "sf:s=\"sf:cell-style-59\" sfa:ID=\"sf:rn-" + n + "\">" +
                (c == 0 ? "<sf:cf sf:implicit-format-type=\"-1\" sfa:ID=\"sf:cf-0\">" + numberFormat("true", "46") + "</sf:cf>"
                        : "<sf:cf-ref sfa:IDREF=\"sf:cf-0\"/>") +
                "</sf:rn></sf:r></sf:f>";
    }
    EXPECT_EQ(cells(2), sums + "</sf:datasource>");

    for (int i : {4, 5}) {
        // Both checklists have nine boxes, one for each row between the header row and the end of
        // the body. Their style is the prototype's own body style: 92 in Checklist, 104 in Sums
        // Checklist.
        std::string boxes = "<sf:datasource sfa:ID=\"sf:datasource-" + std::to_string(i + 1) + "\">";
        for (int row = 1; row < 10; ++row)
            boxes += std::string("<sf:cb sf:ct=\"256\" sf:f=\"0\" sf:s=\"sf:cell-style-") + (i == 4 ? "92" : "104") + "\"/>";
        // Sums Checklist ends with one formula in its footer style 105, which adds the values of
        // column C whose box in column A is true. Its identifiers run on from Sums, so it is
        // sf:fo-4 after 0 to 3. It defines a second cell format because this one has no thousands
        // separator.
        if (i == 5)
            boxes += "<sf:f sf:ct=\"258\" sf:s=\"sf:cell-style-105\"><sf:fo sf:fs=\"=SUMIF(A,TRUE,C)\" sf:hc=\"16842495\" "
                     "sfa:ID=\"sf:fo-4\"/><sf:r><sf:rn sf:f=\"0\" sf:s=\"sf:cell-style-105\" sfa:ID=\"sf:rn-4\">"
                     "<sf:cf sf:implicit-format-type=\"-1\" sfa:ID=\"sf:cf-1\">" + numberFormat("false", "77") +
                     "</sf:cf></sf:rn></sf:r></sf:f>";
        EXPECT_EQ(cells(i), boxes + "</sf:datasource>") << i;
    }
}

// The numbers one identifier family uses, first and last included, and how many of them fall
// inside each tree node.
struct FamilyRow {
    const char* family;
    int first;
    int last;
    int perNode[6];  // IDs inside each tree node
};

TEST(NumbersTablePrototypes, IdentifierFamiliesRunOnAcrossThePrototypes)
{
    // Where a family lies wholly inside the tree nodes, the six counts add up to its range. Cell
    // styles 19 to 108 are 90 numbers, and 16 + 14 + 15 + 14 + 15 + 16 = 90. ls:tree-node-children
    // has two numbers but only one inside a node, since the outer list encloses the nodes. A style
    // added to one prototype shifts the later numbers of its family in all the prototypes after
    // it.
    const FamilyRow rows[] = {
        {"ls:stylesheet", 1, 6, {1, 1, 1, 1, 1, 1}},
        {"ls:tabular-info", 0, 5, {1, 1, 1, 1, 1, 1}},
        {"ls:tabular-prototype", 0, 5, {1, 1, 1, 1, 1, 1}},
        {"ls:tabular-prototypes", 0, 0, {0, 0, 0, 0, 0, 0}},
        {"ls:thumbnail", 0, 5, {1, 1, 1, 1, 1, 1}},
        {"ls:tree-node", 0, 5, {1, 1, 1, 1, 1, 1}},
        {"ls:tree-node-children", 0, 1, {1, 0, 0, 0, 0, 0}},
        {"sf:cell-comment-mapping", 0, 5, {1, 1, 1, 1, 1, 1}},
        {"sf:cell-style", 19, 108, {16, 14, 15, 14, 15, 16}},
        {"sf:cf", 0, 1, {0, 0, 1, 0, 0, 1}},
        {"sf:characterstyle", 1, 6, {1, 1, 1, 1, 1, 1}},
        {"sf:custom-cell-formats", 0, 0, {0, 0, 0, 0, 0, 0}},
        {"sf:data", 1, 6, {1, 1, 1, 1, 1, 1}},
        {"sf:datasource", 1, 6, {1, 1, 1, 1, 1, 1}},
        {"sf:date-format", 10, 15, {1, 1, 1, 1, 1, 1}},
        {"sf:duration-format", 10, 33, {4, 4, 4, 4, 4, 4}},
        {"sf:external-text-wrap", 7, 12, {1, 1, 1, 1, 1, 1}},
        {"sf:filterset", 0, 5, {1, 1, 1, 1, 1, 1}},
        {"sf:filterspec", 0, 5, {1, 1, 1, 1, 1, 1}},
        {"sf:fo", 0, 4, {0, 0, 4, 0, 0, 1}},
        {"sf:geometry", 3, 20, {3, 3, 3, 3, 3, 3}},
        {"sf:grid", 1, 6, {1, 1, 1, 1, 1, 1}},
        {"sf:layoutstyle", 26, 91, {11, 11, 11, 11, 11, 11}},
        {"sf:list-label-geometry", 45, 98, {9, 9, 9, 9, 9, 9}},
        {"sf:list-label-typeinfo", 37, 90, {9, 9, 9, 9, 9, 9}},
        {"sf:liststyle", 6, 11, {1, 1, 1, 1, 1, 1}},
        {"sf:mutable-array", 19, 42, {4, 4, 4, 4, 4, 4}},
        {"sf:number-format", 19, 77, {9, 9, 10, 9, 10, 12}},
        {"sf:padding", 26, 37, {2, 2, 2, 2, 2, 2}},
        {"sf:paragraphstyle", 68, 133, {11, 11, 11, 11, 11, 11}},
        {"sf:pattern", 140, 211, {12, 12, 12, 12, 12, 12}},
        {"sf:rn", 0, 4, {0, 0, 4, 0, 0, 1}},
        {"sf:shadow", 12, 12, {1, 0, 0, 0, 0, 0}},
        {"sf:sort", 0, 5, {1, 1, 1, 1, 1, 1}},
        {"sf:sort-spec", 0, 5, {1, 1, 1, 1, 1, 1}},
        {"sf:stroke", 140, 211, {12, 12, 12, 12, 12, 12}},
        {"sf:tabular-model", 1, 6, {1, 1, 1, 1, 1, 1}},
        {"sf:tabular-style", 2, 13, {2, 2, 2, 2, 2, 2}},
        {"sf:vector-style", 27, 134, {18, 18, 18, 18, 18, 18}},
    };
    // The scan looks for a space, the name and an equals sign with its quote, so sfa:IDREF is not
    // taken for sfa:ID.
    const std::vector<std::string> ids = AttributeValues(Prototypes(), "sfa:ID");
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
    std::map<std::string, std::vector<int>> numbers;
    // The numbers are kept in document order and are not sorted before the comparison, so a family
    // must rise by one at each definition, without gaps or swaps.
    for (const std::string& id : ids) numbers[SplitId(id).first].push_back(SplitId(id).second);
    // Equal sizes mean that a family missing from the table is noticed too, not only a wrong
    // number in a listed one.
    EXPECT_EQ(numbers.size(), std::size(rows));
    const auto nodes = TreeNodes();
    ASSERT_EQ(nodes.size(), 6u);
    for (const FamilyRow& r : rows) {
        std::vector<int> expected;
        for (int n = r.first; n <= r.last; ++n) expected.push_back(n);
        EXPECT_EQ(numbers[r.family], expected) << r.family;
        for (int i = 0; i < 6; ++i) {
            // The node is turned back into text and scanned, so its own identifier counts as well:
            // that is why ls:tree-node shows one in each node.
            const std::vector<std::string> inNode = AttributeValues(Serialize(*nodes[i]), "sfa:ID");
            const int count = static_cast<int>(std::count_if(inNode.begin(), inNode.end(), [&r](const std::string& id) {
                return SplitId(id).first == r.family;
            }));
            EXPECT_EQ(count, r.perNode[i]) << r.family << " in prototype " << i;
        }
    }
}

// Short labels for a prototype's anonymous styles: C-k and V-k the grouping cell and vector styles,
// T the table style, HR, HC, F and B the header-row, header-column, footer and body cell styles.
std::string Label(const mini_xml::Node& style)
{
    // A named string is needed here, because the match results point into it.
    const std::string parent = style.Attr("sf:parent-ident");
    if (style.name == "sf:tabular-style") return "T";
    static const std::regex grouping("tabular-Basic-grl-([0-4])-(cell|vector)-style-id");
    std::smatch m;
    // The whole string has to match. "tabular-Basic-grl-3-vector-style-id" gives V-3: the first
    // group is the digit, the second the kind.
    if (std::regex_match(parent, m, grouping)) return std::string(m[2] == "cell" ? "C-" : "V-") + m[1].str();
    if (parent == "tabular-Basic-header-row-cell-style-id") return "HR";
    if (parent == "tabular-Basic-header-column-cell-style-id") return "HC";
    if (parent == "tabular-Basic-footer-row-cell-style-id") return "F";
    if (parent == "tabular-Basic-body-cell-style-id") return "B";
    // An unknown parent gives a label that appears in no expected list, so it shows up in the
    // comparison.
    return "?";
}

// A definition is described by its label and number, such as "C-2 (28)", and a reference by the
// label of the style it points to, such as "ref V-3". A reference to an identifier that is not in
// the map throws.
std::string Described(const mini_xml::Node& entry, const std::map<std::string, const mini_xml::Node*>& byId)
{
    if (entry.Has("sfa:IDREF")) return "ref " + Label(*byId.at(entry.Attr("sfa:IDREF")));
    return Label(entry) + " (" + std::to_string(SplitId(entry.Attr("sfa:ID")).second) + ")";
}

TEST(NumbersTablePrototypes, AnonymousStylesTakeTheirNumbers)
{
    // Cell and vector styles count separately, so C-2 (28) and V-0 (40) can stand in one list. In
    // Headers the table style T stands before "ref V-3" and "ref V-2": both are defined inside T,
    // as 43 and 44, so the later entries can only refer to them.
    const char* const topLevel[6] = {
        "C-2 (28), C-1 (29), C-4 (30), HC (31), V-0 (40), V-1 (41), C-0 (32), V-4 (42), C-3 (33), T (3), ref V-3, HR (34), ref V-2",
        "T (5), ref C-2, ref C-0, ref V-2, ref V-3, ref C-3, ref V-0, ref C-1, ref V-1, ref C-4, ref V-4",
        "C-0 (58), V-4 (76), F (59), C-3 (60), V-1 (77), C-1 (61), V-0 (78), C-4 (62), V-3 (79), C-2 (63), V-2 (80), T (7)",
        "C-4 (73), C-2 (74), V-3 (94), V-2 (95), C-1 (75), V-0 (96), T (9), ref C-0, ref V-1, ref C-3, ref V-4",
        "V-4 (112), C-4 (87), V-2 (113), V-1 (114), C-2 (88), V-3 (115), T (11), ref C-1, ref C-3, ref V-0, ref C-0, B (92)",
        "C-0 (102), C-2 (103), B (104), V-4 (130), V-3 (131), V-1 (132), F (105), V-0 (133), C-1 (106), C-4 (107), "
        "C-3 (108), T (13), ref V-2",
    };
    // The grouping styles that are written out for the first time inside T. Together with the list
    // above, each prototype defines the ten grouping styles once. Sums has defined them all before
    // T, so its T holds only references and the string is empty.
    const char* const insideT[6] = {
        "V-2 (43), V-3 (44)",
        "C-0 (44), C-1 (45), C-2 (46), C-3 (47), C-4 (48), V-0 (58), V-1 (59), V-2 (60), V-3 (61), V-4 (62)",
        "",
        "C-0 (76), C-3 (77), V-1 (97), V-4 (98)",
        "C-0 (89), C-1 (90), C-3 (91), V-0 (116)",
        "V-2 (134)",
    };
    const auto byId = ById(Block());
    for (int i = 0; i < 6; ++i) {
        const mini_xml::Node* anon = Prototype(i)->Kid("ls:stylesheet")->Kid("sf:anon-styles");
        ASSERT_NE(anon, nullptr);
        std::string top, inside;
        for (const mini_xml::Node& entry : anon->children) {
            top += (top.empty() ? "" : ", ") + Described(entry, byId);
            if (entry.name != "sf:tabular-style") continue;
            const mini_xml::Node* map = entry.Kid("sf:property-map");
            ASSERT_EQ(map->children.size(), 10u);
            // Cell styles come first, then vector styles, each by rising level: entry 3 must be
            // C-3 and entry 7 must be V-2. The check above keeps the index within the ten entries.
            for (size_t k = 0; k < 10; ++k) {
                const mini_xml::Node& value = map->children[k].children[0];
                // Grouping row K holds C-K, grouping level K holds V-K.
                const std::string label = value.Has("sfa:IDREF") ? Label(*byId.at(value.Attr("sfa:IDREF"))) : Label(value);
                EXPECT_EQ(label, std::string(k < 5 ? "C-" : "V-") + std::to_string(k % 5)) << i;
                // References are checked for their label but not listed, so this string holds only
                // the styles defined inside T.
                if (!value.Has("sfa:IDREF")) inside += (inside.empty() ? "" : ", ") + Described(value, byId);
            }
        }
        EXPECT_EQ(top, topLevel[i]) << i;
        EXPECT_EQ(inside, insideT[i]) << i;
    }
    // The formats of the special cells.
    const std::string text = Prototypes();
    // Each text has to occur inside the named style. A run of several attributes can be searched
    // for as one piece because the attributes are written in a fixed order.
    const std::pair<const char*, const char*> formats[] = {
        {"sf:cell-style-92", "sf:format-decimal-places=\"2\" sf:format-fraction-accuracy=\"-1\" sf:format-negative-style=\"0\" "
                             "sf:format-show-thousands-separator=\"false\""},
        {"sf:cell-style-104", "sf:format-decimal-places=\"2\""},
        {"sf:cell-style-105", "sf:format-decimal-places=\"0\" sf:format-fraction-accuracy=\"-1\" sf:format-negative-style=\"0\" "
                              "sf:format-show-thousands-separator=\"false\""}};
    for (const auto& f : formats) {
        const mini_xml::Node* style = byId.at(f.first);
        const std::string s = Serialize(*style);
        EXPECT_NE(s.find(f.second), std::string::npos) << f.first;
    }
    // Checklist has the number formats 56 to 65 and Sums Checklist 66 to 77, so 65 belongs to the
    // first, and 75 and 76 to the second.
    EXPECT_EQ(byId.at("sf:number-format-65")->Attr("sf:format-decimal-places"), "2");
    EXPECT_EQ(byId.at("sf:number-format-75")->Attr("sf:format-decimal-places"), "2");
    EXPECT_EQ(byId.at("sf:number-format-76")->Attr("sf:format-show-thousands-separator"), "false");
    EXPECT_EQ(Serialize(*byId.at("sf:cell-style-59")),
              "<sf:cell-style sf:parent-ident=\"tabular-Basic-footer-row-cell-style-id\" sfa:ID=\"sf:cell-style-59\">"
              "<sf:property-map><sf:SFTCellStylePropertyImplicitFormatType><sf:number sfa:number=\"256\" sfa:type=\"i\"/>"
              "</sf:SFTCellStylePropertyImplicitFormatType></sf:property-map></sf:cell-style>");
}

// One entry in the list of named styles: its tag, which ends in -ref for a reference, the
// identifier it defines or points to, and the ident found on the definition.
struct NamedEntry {
    const char* element;
    const char* id;
    const char* ident;
};

TEST(NumbersTablePrototypes, NamedStylesOfTheFirstPrototypeFollowTheFixedTable)
{
    // The order is part of the fixed text. A -ref entry stands for a style already defined earlier
    // in the block, so the numbers do not rise evenly down the list: sf:paragraphstyle-72 is named
    // before 68.
    const NamedEntry entries[] = {
    {"sf:cell-style", "sf:cell-style-19", "tabular-Basic-grl-0-cell-style-id"},
    {"sf:cell-style", "sf:cell-style-20", "tabular-Basic-grl-2-cell-style-id"},
    {"sf:cell-style", "sf:cell-style-21", "tabular-Basic-grl-1-cell-style-id"},
    {"sf:vector-style", "sf:vector-style-27", "tabular-Basic-border-vector-style-id"},
    {"sf:vector-style", "sf:vector-style-28", "tabular-Basic-header-border-vector-style-id"},
    {"sf:vector-style", "sf:vector-style-29", "tabular-Basic-footer-border-vector-style-id"},
    {"sf:vector-style", "sf:vector-style-30", "tabular-Basic-grl-4-vector-style-id"},
    {"sf:vector-style", "sf:vector-style-31", "tabular-Basic-grl-0-vector-style-id"},
    {"sf:vector-style", "sf:vector-style-32", "tabular-Basic-grl-1-vector-style-id"},
    {"sf:vector-style", "sf:vector-style-33", "tabular-Basic-grl-2-vector-style-id"},
    {"sf:vector-style", "sf:vector-style-34", "tabular-Basic-grl-3-vector-style-id"},
    {"sf:cell-style", "sf:cell-style-22", "tabular-Basic-grl-4-cell-style-id"},
    {"sf:cell-style", "sf:cell-style-23", "tabular-Basic-grl-3-cell-style-id"},
    {"sf:paragraphstyle-ref", "sf:paragraphstyle-72", "tabular-Basic-grl-3-cell-paragraph-style-id"},
    {"sf:paragraphstyle-ref", "sf:paragraphstyle-68", "tabular-Basic-grl-0-cell-paragraph-style-id"},
    {"sf:paragraphstyle", "sf:paragraphstyle-73", "tabular-Basic-body-cell-paragraph-style-id"},
    {"sf:paragraphstyle", "sf:paragraphstyle-74", "paragraph-style-default"},
    {"sf:paragraphstyle", "sf:paragraphstyle-75", "tabular-Basic-header-row-cell-paragraph-style-id"},
    {"sf:paragraphstyle", "sf:paragraphstyle-76", "tabular-Basic-header-col-cell-paragraph-style-id"},
    {"sf:vector-style", "sf:vector-style-35", "tabular-Basic-footer-separator-vector-style-id"},
    {"sf:vector-style", "sf:vector-style-36", "tabular-Basic-header-separator-vector-style-id"},
    {"sf:vector-style", "sf:vector-style-37", "tabular-Basic-body-vector-style-id"},
    {"sf:tabular-style", "sf:tabular-style-2", "tabular-Basic-style-id"},
    {"sf:paragraphstyle-ref", "sf:paragraphstyle-78", "tabular-Basic-table-name-paragraph-style-id"},
    {"sf:paragraphstyle-ref", "sf:paragraphstyle-71", "tabular-Basic-grl-4-cell-paragraph-style-id"},
    {"sf:paragraphstyle-ref", "sf:paragraphstyle-69", "tabular-Basic-grl-2-cell-paragraph-style-id"},
    {"sf:paragraphstyle-ref", "sf:paragraphstyle-70", "tabular-Basic-grl-1-cell-paragraph-style-id"},
    {"sf:characterstyle", "sf:characterstyle-1", "character-style-null"},
    {"sf:cell-style-ref", "sf:cell-style-25", "tabular-Basic-header-row-cell-style-id"},
    {"sf:layoutstyle-ref", "sf:layoutstyle-35", "tabular-Basic-table-name-layout-style-id"},
    {"sf:layoutstyle-ref", "sf:layoutstyle-29", "tabular-Basic-grl-4-cell-layout-style-id"},
    {"sf:layoutstyle-ref", "sf:layoutstyle-30", "tabular-Basic-grl-3-cell-layout-style-id"},
    {"sf:layoutstyle-ref", "sf:layoutstyle-27", "tabular-Basic-grl-2-cell-layout-style-id"},
    {"sf:layoutstyle-ref", "sf:layoutstyle-28", "tabular-Basic-grl-1-cell-layout-style-id"},
    {"sf:paragraphstyle-ref", "sf:paragraphstyle-77", "tabular-Basic-footer-cell-paragraph-style-id"},
    {"sf:cell-style-ref", "sf:cell-style-27", "tabular-Basic-footer-row-cell-style-id"},
    {"sf:cell-style-ref", "sf:cell-style-26", "tabular-Basic-header-column-cell-style-id"},
    {"sf:liststyle", "sf:liststyle-6", "list-style-default"},
    {"sf:layoutstyle-ref", "sf:layoutstyle-26", "tabular-Basic-grl-0-cell-layout-style-id"},
    {"sf:layoutstyle-ref", "sf:layoutstyle-34", "tabular-Basic-footer-cell-layout-style-id"},
    {"sf:vector-style-ref", "sf:vector-style-39", "tabular-Basic-footer-body-vector-style-id"},
    {"sf:vector-style-ref", "sf:vector-style-38", "tabular-Basic-header-body-vector-style-id"},
    {"sf:cell-style-ref", "sf:cell-style-24", "tabular-Basic-body-cell-style-id"},
    {"sf:layoutstyle-ref", "sf:layoutstyle-31", "tabular-Basic-body-cell-layout-style-id"},
    {"sf:layoutstyle-ref", "sf:layoutstyle-33", "tabular-Basic-header-col-cell-layout-style-id"},
    {"sf:layoutstyle-ref", "sf:layoutstyle-32", "tabular-Basic-header-row-cell-layout-style-id"},
    {"sf:layoutstyle", "sf:layoutstyle-36", "layout-style-default"},
    };
    const mini_xml::Node* styles = Prototype(0)->Kid("ls:stylesheet")->Kid("sf:styles");
    ASSERT_NE(styles, nullptr);
    ASSERT_EQ(styles->children.size(), std::size(entries));
    const auto byId = ById(Block());
    for (size_t i = 0; i < std::size(entries); ++i) {
        const mini_xml::Node& entry = styles->children[i];
        EXPECT_EQ(entry.name, entries[i].element) << i + 1;
        // A reference has its identifier in sfa:IDREF and a definition in sfa:ID; both are
        // compared with the same column of the table.
        EXPECT_EQ(entry.Has("sfa:IDREF") ? entry.Attr("sfa:IDREF") : entry.Attr("sfa:ID"), entries[i].id) << i + 1;
        // The ident is looked up on the definition, so for a reference this also proves that its
        // number leads to the right style.
        EXPECT_EQ(byId.at(entries[i].id)->Attr("sf:ident"), entries[i].ident) << i + 1;
    }
    // Names, and the parents of the cell text styles.
    const std::pair<const char*, const char*> names[] = {{"paragraph-style-default", "Free Form"},
                                                         {"tabular-Basic-style-id", "Basic"},
                                                         {"character-style-null", "None"},
                                                         {"list-style-default", "None"},
                                                         {"layout-style-default", "Normal"}};
    for (const auto& n : names) EXPECT_EQ(ByIdent(*styles, n.first)->Attr("sf:name"), n.second) << n.first;
    // Five names in all, the same five as checked above, so no other style in this list carries
    // one.
    EXPECT_EQ(AttributeValues(Serialize(*styles), "sf:name").size(), 5u);
    EXPECT_EQ(AttributeValues(Serialize(*styles), "sf:parent-ident").size(), 18u);
}

TEST(NumbersTablePrototypes, ReferencesPointBackwardsAndNamedStylesRepeat)
{
    const std::string text = Prototypes();
    // Both attributes hold the identifier of another element: sfa:IDREF in reference elements,
    // sf:s in cells and their results.
    const std::pair<const char*, std::vector<std::string>> uses[] = {{"sfa:IDREF", AttributeValues(text, "sfa:IDREF")},
                                                                      {"sf:s", AttributeValues(text, "sf:s")}};
    // Headers 14 cells; Sums 4 cells and 4 results; Checklist 9; Sums Checklist 9 boxes, a sum and its result.
    EXPECT_EQ(uses[1].second.size(), 14u + 8u + 9u + 11u);
    for (const auto& use : uses)
        for (const std::string& r : use.second) {
            // The closing quote belongs to the search text; without it sf:cell-style-3 would also
            // be found in sf:cell-style-31. The definition is compared with the first use, and
            // later uses then lie behind it as well.
            const size_t definition = text.find("sfa:ID=\"" + r + "\"");
            ASSERT_NE(definition, std::string::npos) << r;
            EXPECT_LT(definition, text.find(std::string(" ") + use.first + "=\"" + r + "\"")) << r;
        }
    // The six prototypes share one shadow. The first defines it and the other five refer to it, so
    // the first prototype has to be written before them.
    EXPECT_EQ(Count(text, "<sf:shadow sf:is-null=\"true\" sfa:ID=\"sf:shadow-12\"/>"), 1u);
    EXPECT_EQ(Count(text, "<sf:shadow-ref sfa:IDREF=\"sf:shadow-12\"/>"), 5u);
    // Apart from numbers and the shadow, the named styles are one text.
    const std::regex number("(sfa:ID|sfa:IDREF)=\"([^\"]*)-[0-9]+\"");
    std::string first;
    for (int i = 0; i < 6; ++i) {
        std::string s = Serialize(*Prototype(i)->Kid("ls:stylesheet")->Kid("sf:styles"));
        // Cuts the number off each identifier: sfa:ID="sf:cell-style-19" becomes
        // sfa:ID="sf:cell-style-N". What is left is comparable between prototypes whose numbers
        // differ.
        s = std::regex_replace(s, number, "$1=\"$2-N\"");
        const std::string defined = "<sf:shadow sf:is-null=\"true\" sfa:ID=\"sf:shadow-N\"/>";
        const size_t at = s.find(defined);
        // Only the first prototype holds the shadow's definition. It is exchanged for the
        // reference the others have, and the result becomes the text that the other five must
        // equal. The position is asserted first, because replacing at a position that was not
        // found would throw.
        if (i == 0) {
            ASSERT_NE(at, std::string::npos);
            s.replace(at, defined.size(), "<sf:shadow-ref sfa:IDREF=\"sf:shadow-N\"/>");
            first = s;
        } else {
            EXPECT_EQ(at, std::string::npos);
            EXPECT_EQ(s, first) << i;
        }
    }
}

TEST(NumbersTablePrototypes, IsNamespaceWellFormedUnderTheRootsPrefixes)
{
    if (!package_kit::HaveProgram("xmllint")) GTEST_SKIP() << "xmllint is not installed";
    // The block declares no prefixes itself, so it is checked inside the wrapper that does. The
    // output must be empty too, so a message fails the test even when the status is 0.
    const package_kit::ToolResult r = Xmllint(Wrap(Prototypes()));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "");
}

TEST(NumbersTablePrototypes, TextIsFrozen)
{
    if (!package_kit::HaveProgram("sha256sum")) GTEST_SKIP() << "sha256sum is not installed";
    // One changed character anywhere in the block gives another sum, and so does another printer
    // identifier, which the length check allows for. An intended change to the block needs a new
    // value here. If sha256sum fails, the helper returns an empty string and the comparison fails.
    EXPECT_EQ(Sha256(Prototypes()), "cbd0dead89508f769d9a2aa1e44819e5929695b1cf605e3c752b9987432f87cc");
}

}  // namespace
