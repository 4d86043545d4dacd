// The paragraph, character, list and layout styles of the default style sheet.
#include "NumbersLib/DefaultStyles.h"

namespace nsNumbersWriter {
namespace nsTemplates {

using nsTemplate::Element;
using nsTemplate::Identified;

namespace {

// Each root ident is used both as the registry key and, through StyleAttributes, as the
// sf:parent-ident of the styles derived from it, so the two texts cannot drift apart.
const char kParagraphRoot[] = "paragraph-style-default";
const char kChartParagraphRoot[] = "chart-paragraph-style-default";
const char kLayoutRoot[] = "layout-style-default";
const char kListRoot[] = "list-style-default";

// An empty name or parent leaves its attribute out instead of writing it blank. Passing "" as the
// parent is therefore how a root style is made.
Attributes StyleAttributes(const std::string& ident, const std::string& parent, const std::string& name = "")
{
    Attributes attributes = {{"sf:ident", ident}};
    if (!name.empty()) attributes.emplace_back("sf:name", name);
    if (!parent.empty()) attributes.emplace_back("sf:parent-ident", parent);
    return attributes;
}

// A paragraph style with the full property list; the text shadow is null in the root and chart
// styles and merely unset elsewhere.
NodePtr Paragraph(const std::string& ident, const std::string& parent, bool nullTextShadow,
                  const std::map<std::string, NodePtr>& values, const std::string& name = "")
{
    // This is a copy, because the shared set behind ParagraphNullProperties is const and
    // textShadow may only join it for this one style.
    std::set<std::string> nulls = ParagraphNullProperties();
    if (nullTextShadow) nulls.insert("textShadow");
    // A property that has an entry in values takes that value even if its name is also in nulls.
    // The graphic styles rely on this when they set listStyle.
    return Style("sf:paragraphstyle", StyleAttributes(ident, parent, name),
                 PropertyList(ParagraphPropertyOrder(), nulls, values));
}

// The parameter is a reference to an array of exactly nine texts, so a table of another length
// fails to compile instead of giving a short list.
Children NineNumbers(const char* const (&values)[9], const char* type)
{
    Children numbers;
    for (const char* v : values) numbers.push_back(ClassNumber(v, type));
    return numbers;
}

// The type is chosen at the call: the list root writes these zeros as "d", the graphic lists as
// "f".
const char* const kZeros[9] = {"0", "0", "0", "0", "0", "0", "0", "0", "0"};

// All nine children are the same node, so a change made through one of them would show in the
// others. NineOf is used instead where each entry must be a node of its own.
NodePtr NineCopies(const char* arrayElement, const NodePtr& item)
{
    return Identified(arrayElement, {}, Children(9, item));
}

// The four properties have a fixed order here. The root passes an empty parent, and the graphic
// lists come through GraphicListStyle with the list root as parent.
NodePtr ListStyle(const std::string& ident, const std::string& parent, NodePtr textIndents, NodePtr labelIndents,
                  NodePtr labelTypes, NodePtr labelGeometries)
{
    return Style("sf:liststyle", StyleAttributes(ident, parent),
                 {Property("listTextIndents", std::move(textIndents)),
                  Property("listLabelIndents", std::move(labelIndents)),
                  Property("listLabelTypes", std::move(labelTypes)),
                  Property("listLabelGeometries", std::move(labelGeometries))});
}

// A graphic list style: zero text indents, the shared label indents, nine fresh label types and
// geometries.
NodePtr GraphicListStyle(const std::string& ident, const NodePtr& labelIndents)
{
    // The label indents are passed on as the caller's node, while the three other arrays are built
    // anew in each call.
    return ListStyle(ident, kListRoot, Identified("sf:mutable-array", {}, NineNumbers(kZeros, "f")), labelIndents,
                     NineOf("sf:mutable-array", ListLabelType), NineOf("sf:mutable-array", ListLabelGeometry));
}

// The listed layout properties in the layout order; paragraph style and following style are null
// when unset.
NodePtr Layout(const std::string& ident, const std::vector<std::string>& listed,
               const std::map<std::string, NodePtr>& values)
{
    // The outer loop follows LayoutPropertyOrder, so the order of the names in listed does not
    // matter. A name missing from that order is dropped silently, and a name listed twice would be
    // added twice.
    std::vector<std::string> order;
    for (const std::string& name : LayoutPropertyOrder())
        for (const std::string& l : listed)
            if (l == name) order.push_back(name);
    // The root must not name itself as its parent, so its own ident selects the empty parent and
    // any other ident gets the root. The comparison is by text, since ident is a std::string.
    return Style("sf:layoutstyle", StyleAttributes(ident, ident == kLayoutRoot ? "" : kLayoutRoot),
                 PropertyList(order, {"layoutParagraphStyle", "followingLayoutStyle"}, values));
}

}  // namespace

// textShadow is left out on purpose, because Paragraph adds it per style. The names must match
// those in ParagraphPropertyOrder letter for letter.
const std::set<std::string>& ParagraphNullProperties()
{
    // The set is built on the first call and lives until the program ends, so callers may keep the
    // reference.
    static const std::set<std::string> names = {"underlineColor", "strikethruColor", "outlineColor",
                                                "textBackground", "language",        "paragraphFill",
                                                "followingParagraphStyle", "listStyle", "tocStyle",
                                                "paragraphStroke"};
    return names;
}

// Paragraph writes all 54 names in this sequence for each style it builds, so adding, removing or
// moving a name changes each of those styles.
const std::vector<std::string>& ParagraphPropertyOrder()
{
    static const std::vector<std::string> order = {
        "fontName",        "fontSize",           "fontColor",         "bold",
        "italic",          "capitalization",     "underline",         "underlineWidth",
        "underlineColor",  "word_underline",     "strikethru",        "strikethruWidth",
        "strikethruColor", "word_strikethrough", "hidden",            "outline",
        "outlineColor",    "baselineShift",      "kerning",           "tracking",
        "superscript",     "textBackground",     "language",          "textShadow",
        "ligatures",       "atsuFontFeatures",   "writingDirection",  "firstLineIndent",
        "leftIndent",      "rightIndent",        "defaultTabStops",   "tabs",
        "lineSpacing",     "alignment",          "spaceBefore",       "spaceAfter",
        "keepLinesTogether", "keepWithNext",     "pageBreakBefore",   "widowControl",
        "hyphenate",       "paragraphFill",      "followingParagraphStyle", "listStyle",
        "firstTopicNumber", "decimalTab",        "tocStyle",          "showInTOC",
        "paragraphBorderType", "paragraphStroke", "paragraphRuleWidth", "paragraphRuleOffset",
        "outlineLevel",    "outlineStyleType"};
    return order;
}

// Layout filters this list. A new layout property has to be added here as well as to the list a
// style passes in, or it is not written.
const std::vector<std::string>& LayoutPropertyOrder()
{
    static const std::vector<std::string> order = {"layoutParagraphStyle", "layoutMargins",       "padding",
                                                   "minimumHorizontalInset", "columns",           "verticalAlignment",
                                                   "followingLayoutStyle", "layoutContinuous",    "verticalText",
                                                   "shrinkTextToFit"};
    return order;
}

// Gives 40 idents: the ten fixed ones, then six series with five chart kinds each.
std::vector<std::string> ChartParagraphStyleIdents()
{
    std::vector<std::string> idents = {"SFCTrendlineEquationParagraphStyleProperty",
                                       "SFCTrendlineRSquaredParagraphStyleProperty",
                                       "SFCLegendParagraphStyleProperty",
                                       "SFCChartTitleParagraphStyleProperty",
                                       "SFCCategoryAxisTitleParagraphStyleProperty",
                                       "SFCCategoryAxisParagraphStyleProperty",
                                       "SFCValueAxisTitleParagraphStyleProperty",
                                       "SFCValueAxisParagraphStyleProperty",
                                       "SFCValueAxisY2TitleParagraphStyleProperty",
                                       "SFCValueAxisY2ParagraphStyleProperty"};
    // The series number is the outer loop, so the five kinds of series 0 come first, starting with
    // Series_0_SFCPieSeriesValueParagraphStyleProperty, and series 5 with Mixed is last.
    for (int n = 0; n < 6; ++n)
        for (const char* kind : {"Pie", "Bar", "Area", "Line", "Mixed"})
            idents.push_back("Series_" + std::to_string(n) + "_SFC" + kind + "SeriesValueParagraphStyleProperty");
    return idents;
}

// The order of the blocks matters. Paragraph styles look up list styles in the registry, and
// layout styles look up paragraph styles, so each must be stored before it is read. Moving a block
// up would hand its users an entry that is not filled yet. Storing an ident again replaces the
// earlier style.
void AddDefaultTextStyles(StyleRegistry& styles)
{
    // Paragraph roots and the chart paragraph styles.
    styles[kParagraphRoot] = Paragraph(kParagraphRoot, "", true, {}, "Free Form");
    // The chart root and the 40 styles below it are given the same two values, so the derived
    // styles state them again rather than leaving them to the parent.
    const std::map<std::string, NodePtr> chartValues = {{"fontSize", Number("13", "f")},
                                                        {"alignment", Number("2", "i")}};
    // The chart root has no parent, so the chart styles form a tree apart from the other paragraph
    // styles.
    styles[kChartParagraphRoot] = Paragraph(kChartParagraphRoot, "", true, chartValues);
    for (const std::string& ident : ChartParagraphStyleIdents())
        styles[ident] = Paragraph(ident, kChartParagraphRoot, true, chartValues);

    // Table text: bold headings, footers and grouping rows; plain body; the table name.
    const std::map<std::string, NodePtr> headingValues = {{"fontName", String("Helvetica-Bold")},
                                                          {"fontSize", Number("10", "f")},
                                                          {"bold", Number("1", "i")},
                                                          {"alignment", Number("4", "i")}};
    // With the five grouping levels added below, eight styles receive the same heading values.
    std::vector<std::string> headings = {"tabular-default-header-row-cell-paragraph-style-id",
                                         "tabular-default-header-col-cell-paragraph-style-id",
                                         "tabular-default-footer-cell-paragraph-style-id"};
    // The levels run from 0 to 4. The layout styles at the end of this function use the same
    // range, and the two loops should change together.
    for (int level = 0; level < 5; ++level)
        headings.push_back("tabular-default-grl-" + std::to_string(level) + "-cell-paragraph-style-id");
    for (const std::string& ident : headings) styles[ident] = Paragraph(ident, kParagraphRoot, false, headingValues);
    // The body shares size and alignment with the headings but sets no font name or weight, which
    // is the whole difference between the two.
    styles["tabular-default-body-cell-paragraph-style-id"] =
        Paragraph("tabular-default-body-cell-paragraph-style-id", kParagraphRoot, false,
                  {{"fontSize", Number("10", "f")}, {"alignment", Number("4", "i")}});
    styles["tabular-default-table-name-paragraph-style-id"] =
        Paragraph("tabular-default-table-name-paragraph-style-id", kParagraphRoot, false,
                  {{"alignment", Number("2", "i")}, {"spaceAfter", Number("6", "f")}});

    // List styles. The label indents of the line list are shared by the text box and shape lists.
    const char* const textIndents[9] = {"0", "36", "72", "108", "144", "180", "216", "252", "288"};
    // Entry i is 18 * i, half of the text indent 36 * i at the same position: the third entries
    // are 36 and 72, the last 144 and 288.
    const char* const labelIndents[9] = {"0", "18", "36", "54", "72", "90", "108", "126", "144"};
    // Built once and handed to three list styles, so an edit to this node reaches all three. The
    // list root does not use it and has zero label indents.
    NodePtr sharedLabelIndents = Identified("sf:array", {}, NineNumbers(labelIndents, "d"));
    // The root is the reverse of the graphic lists: its text indents grow and its label indents
    // are zero. Its label types are one repeated node, while its label geometries are nine
    // separate ones.
    styles[kListRoot] = ListStyle(kListRoot, "", Identified("sf:array", {}, NineNumbers(textIndents, "d")),
                                  Identified("sf:array", {}, NineNumbers(kZeros, "d")),
                                  NineCopies("sf:array", ListLabelType()), NineOf("sf:mutable-array", ListLabelGeometry));
    styles["graphic-line-list-style-default"] = GraphicListStyle("graphic-line-list-style-default", sharedLabelIndents);
    styles["graphic-textbox-list-style-default"] =
        GraphicListStyle("graphic-textbox-list-style-default", sharedLabelIndents);
    styles["graphic-shape-list-style-default"] =
        GraphicListStyle("graphic-shape-list-style-default", sharedLabelIndents);
    // The empty property list leaves just the ident and the parent, so this style adds nothing of
    // its own to the list root.
    styles["kSFTCellCommentListStyleID"] = Style("sf:liststyle", StyleAttributes("kSFTCellCommentListStyleID", kListRoot), {});

    // Paragraph styles of lines, text boxes, shapes and cell comments.
    for (const char* kind : {"line", "textbox"}) {
        // The kind also selects the list style below: "line" gives
        // graphic-line-paragraph-style-default, which refers to graphic-line-list-style-default. A
        // new kind needs its list style stored first.
        const std::string ident = std::string("graphic-") + kind + "-paragraph-style-default";
        styles[ident] = Paragraph(ident, kParagraphRoot, false,
                                  {{"fontSize", Number("11", "f")},
                                   {"listStyle", styles[std::string("graphic-") + kind + "-list-style-default"]},
                                   {"outlineStyleType", Number("1", "i")}});
    }
    // Shapes stay out of the loop above because they set color, shadow and alignment and leave the
    // font size and outline type unset. The shadow here is a real value, so the null flag must be
    // false.
    styles["graphic-shape-paragraph-style-default"] =
        Paragraph("graphic-shape-paragraph-style-default", kParagraphRoot, false,
                  {{"fontColor", Rgb("1", "0.99997437000274658", "0.99999123811721802")},
                   {"textShadow", Shadow("45", "1.8896551", "0.31034482", "2")},
                   {"alignment", Number("2", "i")},
                   {"listStyle", styles["graphic-shape-list-style-default"]}});
    // This style bypasses Paragraph and carries seven properties instead of the full list. Bold,
    // italic and alignment are named without a value. Since no order table is applied here, the
    // sequence is kept by hand and follows ParagraphPropertyOrder.
    styles["kSFTCellCommentParagraphStyleID"] =
        Style("sf:paragraphstyle", StyleAttributes("kSFTCellCommentParagraphStyleID", kParagraphRoot),
              {Property("fontName", String("LucidaGrande")), Property("fontSize", Number("11", "f")),
               Property("bold"), Property("italic"), Property("alignment"),
               Property("keepLinesTogether", Number("1", "i")),
               Property("listStyle", styles["kSFTCellCommentListStyleID"])});

    // Character style.
    styles["character-style-null"] =
        Style("sf:characterstyle", StyleAttributes("character-style-null", "", "None"), {});

    // Layout styles.
    const std::vector<std::string> all = LayoutPropertyOrder();
    // A property missing from these shorter lists is absent from the style altogether, which
    // differs from a listed one without a value. The graphic layouts, for example, have no
    // followingLayoutStyle, whereas the root writes it as null.
    const std::vector<std::string> graphic = {"layoutParagraphStyle", "padding", "columns", "verticalAlignment"};
    const std::vector<std::string> cell = {"padding", "verticalAlignment"};
    styles[kLayoutRoot] = Layout(kLayoutRoot, all, {});
    // Lists the same ten properties as the root, but points to the cell comment paragraph style,
    // so just followingLayoutStyle remains null.
    styles["kSFTCellCommentLayoutStyleID"] =
        Layout("kSFTCellCommentLayoutStyleID", all, {{"layoutParagraphStyle", styles["kSFTCellCommentParagraphStyleID"]}});
    // The layout ties a drawable kind to its text: it holds the paragraph style node, which in
    // turn holds the list style node.
    styles["graphic-line-layout-style-default"] =
        Layout("graphic-line-layout-style-default", graphic,
               {{"layoutParagraphStyle", styles["graphic-line-paragraph-style-default"]}, {"padding", Padding("4")}});
    styles["graphic-textbox-layout-style-default"] =
        Layout("graphic-textbox-layout-style-default", graphic,
               {{"layoutParagraphStyle", styles["graphic-textbox-paragraph-style-default"]}, {"padding", Padding("0")}});
    // Shapes take the padding of lines and are the one graphic kind here to set a vertical
    // alignment. Columns is listed for all three kinds but given no value.
    styles["graphic-shape-layout-style-default"] =
        Layout("graphic-shape-layout-style-default", graphic,
               {{"layoutParagraphStyle", styles["graphic-shape-paragraph-style-default"]},
                {"padding", Padding("4")},
                {"verticalAlignment", Number("1", "i")}});
    styles["tabular-default-body-cell-layout-style-id"] =
        Layout("tabular-default-body-cell-layout-style-id", cell, {{"padding", Padding("0")}});
    // Headers, footers and the five grouping levels get a padding of 4, against 0 for the body
    // cells above.
    std::vector<std::string> paddedCells = {"tabular-default-header-row-cell-layout-style-id",
                                            "tabular-default-footer-cell-layout-style-id",
                                            "tabular-default-header-col-cell-layout-style-id"};
    for (int level = 0; level < 5; ++level)
        paddedCells.push_back("tabular-default-grl-" + std::to_string(level) + "-cell-layout-style-id");
    for (const std::string& ident : paddedCells) styles[ident] = Layout(ident, cell, {{"padding", Padding("4")}});
    // An empty list matches no property, so the style holds nothing beyond its ident and its
    // parent.
    styles["tabular-default-table-name-layout-style-id"] = Layout("tabular-default-table-name-layout-style-id", {}, {});
}

}  // namespace nsTemplates
}  // namespace nsNumbersWriter
