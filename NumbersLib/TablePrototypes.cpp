/*
 * Builds the fixed closing markup of a document from a table of six prototypes and turns it into
 * text. TablePrototypesTree makes one tree node per prototype, drawing on its row of kPrototypes,
 * its style sheet and the cells that Cells picks by index. Nothing is numbered while the tree is
 * built; identifiers arise only when TablePrototypesText writes it. Sharing therefore rests on
 * node identity: an identified node placed twice comes out once in full and then as a reference. A
 * style must be written before the cells that name it.
 */
#include "NumbersLib/TablePrototypes.h"

#include "NumbersLib/DefaultStyleSheet.h"
#include "NumbersLib/PrototypeStyleSheets.h"

namespace nsNumbersWriter {
namespace nsTemplates {

using nsTemplate::Element;
using nsTemplate::ElementPointingTo;
using nsTemplate::Identified;

// The header's extern declaration, seen first, gives this constant external linkage; a const array
// at namespace scope would otherwise be private to this source file.
const char kPrinterIdentifier[] = "Default";

namespace {

// Numbers that go into attributes unchanged are kept as text; rows and tallLastRows are integers
// because the code counts with them. The table below is filled by position, so the field order
// here must match it.
struct CPrototype {
    const char* name;
    // Written as the model's sf:id and, for Sums, repeated in each footer formula as sf:ht, so
    // both come from this one field.
    const char* modelId;
    const char* headerRows;
    const char* headerColumns;
    const char* footerRows;
    // Its size becomes the column count. Cells has its own fixed column numbers, so a change here
    // must be matched there.
    std::vector<const char*> columnWidths;
    int rows;            // rows of 14.25 points ...
    int tallLastRows;    // ... of which the last ones are 15.625 points high
    // Matches the sum of the column widths up to rounding (4 × 72 = 288), as height matches the
    // rows: 9 × 14.25 + 2 × 15.625 = 159.5 for Sums. Neither is computed, so change them along
    // with the columns or rows.
    const char* width;   // geometry
    const char* height;
    const char* x;
    const char* y;
    const char* filterColumn;
    const char* sortColumn;
    const char* thumbnailPath;
    const char* thumbnailSize;
};

// The order is fixed: Cells and PrototypeStyleSheet choose by the same index, so moving a row
// would pair a table with another's cells and styles. Row counts include header and footer rows,
// so the footer of an 11-row table is row 10.
const CPrototype kPrototypes[6] = {
    {"Headers", "93CB638A0B9224190023EECE00000000", "1", "1", "0", {"72", "72", "72", "72", "72"}, 10, 0, "360",
     "142.5", "1", "1", "65535", "0", "Templates/Shared/proto-thumbail-Headers.tiff", "4098"},
    {"Basic", "93CB638E0B92241B0023EECE00000000", "1", "0", "0", {"72", "72", "72", "72"}, 10, 0, "288", "142.5", "2",
     "184.5", "65535", "0", "Templates/Shared/proto-thumbail-Basic.tiff", "4098"},
    {"Sums", "9C29EDBE0BA891C6002AAECF00000000", "1", "0", "1", {"72", "72", "72", "72"}, 11, 2, "288", "159.5", "4",
     "371.25", "65535", "0", "Templates/Shared/proto-thumbail-Sums.tiff", "4098"},
    {"Plain", "93CB63960B9224220023EECE00000000", "0", "0", "0", {"72", "72", "72", "72"}, 9, 0, "288", "128.25", "2",
     "569.125", "65535", "0", "Templates/Shared/proto-thumbail-Plain.tiff", "4098"},
    {"Checklist", "93CB639A0B9224250023EECE00000000", "1", "0", "0", {"38.801865", "321.12"}, 10, 0, "359.921875",
     "142.5", "2", "716.125", "0", "1", "Templates/Shared/proto-thumbail-Checklist-1.tiff", "3534"},
    {"Sums Checklist", "93CB639E0B9224280023EECE00000000", "1", "0", "1", {"38.801865", "252", "69.119995"}, 11, 2,
     "359.921875", "159.5", "2", "876.125", "65535", "0", "Templates/Shared/proto-thumbail-Sums Checklist-1.tiff",
     "3534"},
};

// The first number of each identifier family in this block (0 for the families not listed). Where
// the default style sheet uses a family too, the block's numbers lie above its numbers; the
// writer's own numbers in the shared families start above the block's.
const std::pair<const char*, int> kFirstNumbers[] = {
    {"ls:stylesheet", 1},        {"sf:cell-style", 19},          {"sf:characterstyle", 1},
    {"sf:data", 1},              {"sf:datasource", 1},           {"sf:date-format", 10},
    {"sf:duration-format", 10},  {"sf:external-text-wrap", 7},   {"sf:geometry", 3},
    {"sf:grid", 1},              {"sf:layoutstyle", 26},         {"sf:list-label-geometry", 45},
    {"sf:list-label-typeinfo", 37}, {"sf:liststyle", 6},         {"sf:mutable-array", 19},
    {"sf:number-format", 19},    {"sf:padding", 26},             {"sf:paragraphstyle", 68},
    {"sf:pattern", 140},         {"sf:shadow", 12},              {"sf:stroke", 140},
    {"sf:tabular-model", 1},     {"sf:tabular-style", 2},        {"sf:vector-style", 27},
};

// Collects a data source's cells in row-major order; each names the distance from the previous
// cell's position (row × 256 + column) in sf:ct, left out where it is 1.
class CCellRun {
public:
    // Cells must be added in ascending position, and columns must stay below 256 or cells of
    // different rows would share a position. After (0, 4), the cell at (1, 0) has position 256 and
    // gets an sf:ct of 252; the next one down gets 256.
    void Add(int row, int column, const char* element, const NodePtr& style, nsTemplate::Attributes attributes = {},
             nsTemplate::Children children = {})
    {
        const int position = row * 256 + column;
        if (position - m_last != 1) attributes.emplace_back("sf:ct", std::to_string(position - m_last));
        m_last = position;
        m_cells.push_back(ElementPointingTo(element, std::move(attributes), {{"sf:s", style}}, std::move(children)));
    }
    // Moves the cells out but leaves m_last as it was, so a run serves one data source.
    nsTemplate::Children Take() { return std::move(m_cells); }

private:
    // Starting at 0 means that a first cell at (0, 0) carries an sf:ct of 0, and a first cell at
    // (10, 0) one of 2560.
    int m_last = 0;
    nsTemplate::Children m_cells;
};

// A sum in the footer row: the formula, then its one result with the cell format.
nsTemplate::Children SumCell(const std::string& formula, const std::string& position, const char* model,
                             const NodePtr& style, const NodePtr& cellFormat)
{
    nsTemplate::Attributes fo = {{"sf:fs", formula}, {"sf:hc", position}};
    if (model != nullptr) fo.emplace_back("sf:ht", model);
    NodePtr result = ElementPointingTo("sf:rn", {{"sf:f", "0"}}, {{"sf:s", style}}, {cellFormat}, true);
    return {Identified("sf:fo", std::move(fo)), Element("sf:r", {}, {result})};
}

NodePtr CellFormat(const char* thousands)
{
    return Identified("sf:cf", {{"sf:implicit-format-type", "-1"}},
                      {NumberFormat("USD", "0", thousands, "#,##0.###;-#,##0.###", "0")});
}

// Basic and Plain match no branch and get an empty data source. Row and column numbers are fixed
// here and must agree with the counts in kPrototypes.
nsTemplate::Children Cells(int index, const CPrototypeStyleSheet& sheet)
{
    CCellRun run;
    const CPrototype& p = kPrototypes[index];
    if (index == 0) {
        for (int column = 0; column < 5; ++column) run.Add(0, column, "sf:g", sheet.headerRow);
        for (int row = 1; row < 10; ++row) run.Add(row, 0, "sf:g", sheet.headerColumn);
    } else if (index == 2) {
        // Made once, outside the loop, so the four sums share it: the first result holds it in
        // full and the other three refer to it.
        NodePtr format = CellFormat("true");
        for (int column = 0; column < 4; ++column) {
            // Column 2, for example, gives the letter C, the formula =SUM(C) and position 2562.
            const std::string letter(1, static_cast<char>('A' + column));
            run.Add(10, column, "sf:f", sheet.footer, {},
                    SumCell("=SUM(" + letter + ")", std::to_string(10 * 256 + column), p.modelId, sheet.footer, format));
        }
    } else if (index == 4 || index == 5) {
        // Starts at row 1 to pass over the header row. The last of these cells is at 2304, so the
        // footer cell at (10, 2), position 2562, follows at a distance of 258.
        for (int row = 1; row < 10; ++row) run.Add(row, 0, "sf:cb", sheet.body, {{"sf:f", "0"}});
        if (index == 5)
            run.Add(10, 2, "sf:f", sheet.footer, {},
                    SumCell("=SUMIF(A,TRUE,C)", "16842495", nullptr, sheet.footer, CellFormat("false")));
    }
    return run.Take();
}

NodePtr TabularInfo(int index, const CPrototypeStyleSheet& sheet)
{
    const CPrototype& p = kPrototypes[index];
    // Built here rather than with Geometry, which fixes the position at (0, 0), because each
    // prototype has its own x and y.
    NodePtr geometry = Identified("sf:geometry", {{"sf:sizesLocked", "true"}},
                                  {Element("sf:naturalSize", {{"sfa:h", p.height}, {"sfa:w", p.width}}),
                                   Element("sf:size", {{"sfa:h", p.height}, {"sfa:w", p.width}}),
                                   Element("sf:position", {{"sfa:x", p.x}, {"sfa:y", p.y}})});
    nsTemplate::Children columns;
    for (const char* width : p.columnWidths)
        columns.push_back(Element("sf:grid-column", {{"sf:fitting-width", "0"}, {"sf:preferred-width", "0"}, {"sf:width", width}}));
    nsTemplate::Children rows;
    // With 11 rows of which 2 are tall the limit is 9: rows 0 to 8 get 14.25, rows 9 and 10 get
    // 15.625. With no tall rows the limit is never reached.
    for (int row = 0; row < p.rows; ++row)
        rows.push_back(Element("sf:grid-row",
                               {{"sf:fitting-height", "0"}, {"sf:height", row < p.rows - p.tallLastRows ? "14.25" : "15.625"}}));
    const std::string numColumns = std::to_string(p.columnWidths.size());
    const std::string numRows = std::to_string(p.rows);
    NodePtr grid = Identified(
        "sf:grid",
        {{"sf:hiddennumcols", "0"}, {"sf:hiddennumrows", "0"}, {"sf:ncc", "false"}, {"sf:numcols", numColumns}, {"sf:numrows", numRows}},
        {Element("sf:columns", {{"sf:count", numColumns}}, std::move(columns)),
         Element("sf:vertical-gridline-styles", {{"sf:array-size", "0"}}),
         Element("sf:rows", {{"sf:count", numRows}}, std::move(rows)),
         Element("sf:horizontal-gridline-styles", {{"sf:array-size", "0"}}),
         Identified("sf:datasource", {}, Cells(index, sheet))});
    NodePtr model = Identified(
        "sf:tabular-model",
        {{"sf:grouping-enabled", "false"},
         {"sf:header-columns-frozen", "false"},
         {"sf:header-rows-frozen", "false"},
         {"sf:id", p.modelId},
         {"sf:name", "Unnamed Table"},
         {"sf:name-is-visible", "false"},
         {"sf:num-footer-rows", p.footerRows},
         {"sf:num-header-columns", p.headerColumns},
         {"sf:num-header-rows", p.headerRows}},
        {sheet.tableStyle, grid,
         Identified("sf:filterset", {{"sf:enabled", "false"}, {"sf:spec-count", "1"}, {"sf:type", "0"}},
                    {Identified("sf:filterspec", {{"sf:filter-col", p.filterColumn},
                                                  {"sf:key1", ""},
                                                  {"sf:keyscale", "0"},
                                                  {"sf:predicate", "1"}})}),
         Identified("sf:sort", {}, {Identified("sf:sort-spec", {{"sf:sort-col", p.sortColumn}, {"sf:sort-order", "true"}})}),
         Identified("sf:cell-comment-mapping")});
    // The same table style node stands under sf:style and again in the model, so the model's
    // occurrence is always written as a reference.
    return Identified("ls:tabular-info", {}, {geometry, Element("sf:style", {}, {sheet.tableStyle}), model});
}

NodePtr Prototype(int index, const NodePtr& tableShadow)
{
    const CPrototype& p = kPrototypes[index];
    CPrototypeStyleSheet sheet = PrototypeStyleSheet(index, tableShadow);
    // The display name is derived from the prototype's name, but the path is not: the two can
    // differ, as with Checklist, whose path ends in "-1.tiff".
    NodePtr thumbnail = Identified(
        "ls:thumbnail", {},
        {Element("sf:size", {{"sfa:h", "32"}, {"sfa:w", "32"}}),
         Identified("sf:data", {{"sf:displayname", std::string("thumbs/proto-thumbail-") + p.name + ".tiff"},
                                {"sf:path", p.thumbnailPath},
                                {"sf:resource-type", "1"},
                                {"sf:size", p.thumbnailSize}})});
    // The style sheet must come before TabularInfo. Cells name their styles through identifier
    // attributes, which, unlike children, cannot write their target, so a style not yet written
    // would leave sf:s empty.
    return Identified("ls:tabular-prototype", {{"sf:prototype-use-default-style", "true"}},
                      {Element("ls:prototype-core-name", {{"sfa:string", p.name}}),
                       Element("ls:prototype-name", {{"sfa:string", p.name}}), sheet.stylesheet,
                       TabularInfo(index, sheet), thumbnail});
}

}  // namespace

nsTemplate::NodePtr TablePrototypesTree()
{
    NodePtr tableShadow = NullShadow();
    // One empty element shared by all six tree nodes: the first writes it in full, the other five
    // refer to it.
    NodePtr children = Identified("ls:tree-node-children");
    nsTemplate::Children nodes;
    for (int index = 0; index < 6; ++index)
        nodes.push_back(Identified("ls:tree-node", {},
                                   {Element("ls:tree-node-name", {{"sfa:string", kPrototypes[index].name}}),
                                    Element("ls:tree-node-object", {}, {Prototype(index, tableShadow)}), children}));
    auto paper = [](const char* property, const char* value) {
        return Element(property, {}, {String(value)});
    };
    return Element("", {},
                   {Identified("ls:tabular-prototypes", {}, {Identified("ls:tree-node-children", {}, std::move(nodes))}),
                    Element("ls:doc-info", {},
                            {paper("ls:LSFormattingPrinterIDProperty", kPrinterIdentifier),
                             paper("ls:LSFormattingPaperIDProperty", "iso-a4")}),
                    Identified("sf:custom-cell-formats")});
}

std::string TablePrototypesText()
{
    nsTemplate::CTemplateEmitter emitter;
    ConfigureEmitter(emitter);
    // Must come before the first Write, which takes numbers as it goes. The first identifier of
    // the sf:stroke family thus becomes sf:stroke-140.
    for (const auto& first : kFirstNumbers) emitter.SetFirstNumber(first.first, first.second);
    std::string text;
    text.reserve(320000);
    // The block is three sibling elements: write the children of the holder, not the holder.
    const NodePtr holder = TablePrototypesTree();
    // One emitter writes all three elements, so numbering and references carry over from one to
    // the next.
    for (const NodePtr& top : holder->children) emitter.Write(top, text);
    return text;
}

}  // namespace nsTemplates
}  // namespace nsNumbersWriter
