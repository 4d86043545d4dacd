/*
 * Builds the style sheet of one of six prototypes as a tree of nodes. NamedStyles first fills a
 * registry of styles by ident, going from paragraph and layout styles up to the table style,
 * because the later ones hold pointers to the earlier. PrototypeStyleSheet then lists the registry
 * in a fixed order and adds anonymous styles that name a parent and carry just their own
 * overrides. Nodes are shared by pointer, so whether two styles hold one object or two equal ones
 * is a deliberate part of the result. The registry is rebuilt on each call; the table shadow comes
 * from the caller.
 */
#include "NumbersLib/PrototypeStyleSheets.h"

#include "NumbersLib/DefaultStyles.h"

namespace nsNumbersWriter {
namespace nsTemplates {

using nsTemplate::Element;
using nsTemplate::Identified;

namespace {

// kNamedEntries spells this prefix out in full, so a change here must be made there too, or the
// lookups by ident throw.
const char kBasic[] = "tabular-Basic-";

// The 47 top-level entries of a prototype's sf:styles.
const char* const kNamedEntries[] = {
    "tabular-Basic-grl-0-cell-style-id",
    "tabular-Basic-grl-2-cell-style-id",
    "tabular-Basic-grl-1-cell-style-id",
    "tabular-Basic-border-vector-style-id",
    "tabular-Basic-header-border-vector-style-id",
    "tabular-Basic-footer-border-vector-style-id",
    "tabular-Basic-grl-4-vector-style-id",
    "tabular-Basic-grl-0-vector-style-id",
    "tabular-Basic-grl-1-vector-style-id",
    "tabular-Basic-grl-2-vector-style-id",
    "tabular-Basic-grl-3-vector-style-id",
    "tabular-Basic-grl-4-cell-style-id",
    "tabular-Basic-grl-3-cell-style-id",
    "tabular-Basic-grl-3-cell-paragraph-style-id",
    "tabular-Basic-grl-0-cell-paragraph-style-id",
    "tabular-Basic-body-cell-paragraph-style-id",
    "paragraph-style-default",
    "tabular-Basic-header-row-cell-paragraph-style-id",
    "tabular-Basic-header-col-cell-paragraph-style-id",
    "tabular-Basic-footer-separator-vector-style-id",
    "tabular-Basic-header-separator-vector-style-id",
    "tabular-Basic-body-vector-style-id",
    "tabular-Basic-style-id",
    "tabular-Basic-table-name-paragraph-style-id",
    "tabular-Basic-grl-4-cell-paragraph-style-id",
    "tabular-Basic-grl-2-cell-paragraph-style-id",
    "tabular-Basic-grl-1-cell-paragraph-style-id",
    "character-style-null",
    "tabular-Basic-header-row-cell-style-id",
    "tabular-Basic-table-name-layout-style-id",
    "tabular-Basic-grl-4-cell-layout-style-id",
    "tabular-Basic-grl-3-cell-layout-style-id",
    "tabular-Basic-grl-2-cell-layout-style-id",
    "tabular-Basic-grl-1-cell-layout-style-id",
    "tabular-Basic-footer-cell-paragraph-style-id",
    "tabular-Basic-footer-row-cell-style-id",
    "tabular-Basic-header-column-cell-style-id",
    "list-style-default",
    "tabular-Basic-grl-0-cell-layout-style-id",
    "tabular-Basic-footer-cell-layout-style-id",
    "tabular-Basic-footer-body-vector-style-id",
    "tabular-Basic-header-body-vector-style-id",
    "tabular-Basic-body-cell-style-id",
    "tabular-Basic-body-cell-layout-style-id",
    "tabular-Basic-header-col-cell-layout-style-id",
    "tabular-Basic-header-row-cell-layout-style-id",
    "layout-style-default",
};

// The top level of each prototype's sf:anon-styles: C-k and V-k are the grouping cell and vector
// styles, T the table style, HR/HC/F/B the header-row, header-column, footer and body cell styles.
const char* const kAnonymousEntries[6] = {
    "C2 C1 C4 HC V0 V1 C0 V4 C3 T V3 HR V2",
    "T C2 C0 V2 V3 C3 V0 C1 V1 C4 V4",
    "C0 V4 F C3 V1 C1 V0 C4 V3 C2 V2 T",
    "C4 C2 V3 V2 C1 V0 T C0 V1 C3 V4",
    "V4 C4 V2 V1 C2 V3 T C1 C3 V0 C0 B",
    "C0 C2 B V4 V3 V1 F V0 C1 C4 C3 T V2",
};

// The prototypes' paragraph vocabulary: the default one without writing direction and outline
// style type; the text shadow is null when unset.
const std::vector<std::string>& ParagraphOrder()
{
    // Built on the first call and kept from then on; the filter leaves the remaining names in
    // their original relative order.
    static const std::vector<std::string> order = [] {
        std::vector<std::string> names;
        for (const std::string& name : ParagraphPropertyOrder())
            if (name != "writingDirection" && name != "outlineStyleType") names.push_back(name);
        return names;
    }();
    return order;
}

const std::set<std::string>& ParagraphNulls()
{
    // A copy of the default set with one name added, so the default paragraph vocabulary stays
    // unchanged for its other users.
    static const std::set<std::string> nulls = [] {
        std::set<std::string> names = ParagraphNullProperties();
        names.insert("textShadow");
        return names;
    }();
    return nulls;
}

// Joins the prefix and the rest of an ident: "grl-0-cell-style-id" becomes
// "tabular-Basic-grl-0-cell-style-id".
std::string Basic(const std::string& part) { return kBasic + part; }

// Only the decimal places and the thousands flag vary between the styles here. Each call makes a
// new object, so two styles with the same format do not share it.
NodePtr NumberFormatUsd(const char* decimalPlaces, const char* thousands)
{
    return NumberFormat("USD", decimalPlaces, thousands, "#,##0.###;-#,##0.###", "0");
}

// A cell's paragraph style: only the properties it sets, plus the empty font colour.
NodePtr CellParagraph(const std::string& part, bool bold, const char* alignment)
{
    Children properties = {Property("fontName", String("HelveticaNeue")), Property("fontSize", Number("10", "f")),
                           Property("fontColor")};
    // Bold and alignment are left out rather than written as zero when not wanted, so the value
    // then comes from the parent, paragraph-style-default. The header column is the one cell kind
    // without an alignment of its own.
    if (bold) properties.push_back(Property("bold", Number("1", "i")));
    if (alignment != nullptr) properties.push_back(Property("alignment", Number(alignment, "i")));
    return Style("sf:paragraphstyle",
                 {{"sf:ident", Basic(part + "-cell-paragraph-style-id")}, {"sf:parent-ident", "paragraph-style-default"}},
                 std::move(properties));
}

// Takes the paragraph and padding as existing nodes, so the layout style points to the very
// paragraph style that the cell style and the registry hold.
NodePtr CellLayout(const std::string& part, const NodePtr& paragraph, const NodePtr& padding)
{
    return Style("sf:layoutstyle",
                 {{"sf:ident", Basic(part + "-cell-layout-style-id")}, {"sf:parent-ident", "layout-style-default"}},
                 {Property("layoutParagraphStyle", paragraph), Property("padding", padding),
                  Property("minimumHorizontalInset", Number("2", "f")), Property("followingLayoutStyle", Null())});
}

// The stroke is taken by value and moved in: a caller that passes a named pointer keeps its own
// and can give the same stroke to another style.
NodePtr VectorStyle(const std::string& part, NodePtr stroke, const char* background)
{
    return Style("sf:vector-style", {{"sf:ident", Basic(part + "-vector-style-id")}},
                 {Property("opacity", Number("1", "f")), Property("SFTStrokeProperty", std::move(stroke)),
                  Property("SFTBackgroundProperty", Number(background, "i"))});
}

// Makes a new stroke on every call; to share one, keep the returned pointer.
NodePtr GreyStroke(const char* width)
{
    return Stroke(width, "butt", "solid", CalibratedWhite("0.80392158031463623"));
}

// The style has no ident, only a parent, so it can be reached just by pointer or by its place in
// the list. With no properties it takes everything from the parent.
NodePtr Anonymous(const char* element, const std::string& parent, Children properties = {})
{
    return Style(element, {{"sf:parent-ident", parent}}, std::move(properties));
}

// The 47 named styles of one prototype, by ident.
StyleRegistry NamedStyles(const NodePtr& tableShadow)
{
    StyleRegistry styles;
    // Paragraph styles of the cells, then their layout styles; the 1-point padding is one object.
    struct CCellText {
        const char* cell;       // part of the cell style's ident
        const char* text;       // part of the layout and paragraph idents
        bool bold;
        const char* alignment;  // null: not listed
    };
    // The two name columns differ for the header column and the footer: the row with "footer-row"
    // and "footer" gives the cell style tabular-Basic-footer-row-cell-style-id, whose layout style
    // is tabular-Basic-footer-cell-layout-style-id. The idents in kNamedEntries rely on this
    // difference.
    const CCellText cells[] = {{"grl-0", "grl-0", false, "4"},          {"grl-1", "grl-1", false, "4"},
                               {"grl-2", "grl-2", false, "4"},          {"grl-3", "grl-3", false, "4"},
                               {"grl-4", "grl-4", false, "4"},          {"body", "body", false, "4"},
                               {"header-row", "header-row", true, "2"}, {"header-column", "header-col", true, nullptr},
                               {"footer-row", "footer", true, "4"}};
    NodePtr padding = Padding("1");
    // One date format object serves all nine cell styles.
    NodePtr dateFormat = Identified("sf:date-format", {{"sf:fmt", "M/d/yy h:mm a"}});
    // Shared by the five grouping levels and the header row. The body, header column and footer
    // row get objects of their own with the same text.
    NodePtr sharedDuration = Identified("sf:duration-format", {{"sf:fmt", "hhh mmm sss"}});
    for (const CCellText& c : cells) {
        const std::string text = c.text;
        const std::string cell = c.cell;
        // The order matters: the layout style needs the paragraph node, and the cell style below
        // needs both.
        NodePtr paragraph = CellParagraph(text, c.bold, c.alignment);
        NodePtr layout = CellLayout(text, paragraph, padding);
        styles[Basic(text + "-cell-paragraph-style-id")] = paragraph;
        styles[Basic(text + "-cell-layout-style-id")] = layout;
        const bool body = cell == "body";
        const bool ownDuration = cell == "body" || cell == "header-column" || cell == "footer-row";
        // The body differs from the other eight in having a null fill and a text wrap value of 0.
        // The number format is created inside the loop, so each cell style owns one, unlike the
        // date format.
        styles[Basic(cell + "-cell-style-id")] = Style(
            "sf:cell-style", {{"sf:ident", Basic(cell + "-cell-style-id")}},
            {Property("fill", body ? Null() : CalibratedWhite("0.90196079015731812")),
             Property("opacity", Number("1", "f")), Property("SFTCellTextWrapProperty", Number(body ? "0" : "1", "i")),
             Property("SFTCellStylePropertyLayoutStyle", layout),
             Property("SFTCellStylePropertyParagraphStyle", paragraph),
             Property("SFTCellStylePropertyNumberFormat", NumberFormatUsd("0", "true")),
             Property("SFTCellStylePropertyDateTimeFormat", dateFormat),
             Property("SFTCellStylePropertyDurationFormat",
                      ownDuration ? Identified("sf:duration-format", {{"sf:fmt", "hhh mmm sss"}}) : sharedDuration),
             Property("SFTCellStylePropertyFormatType", Number("255", "i")),
             Property("SFTCellStylePropertyImplicitFormatType", Number("255", "i"))});
    }

    // Vector styles: the footer border draws with the header border's stroke.
    NodePtr headerBorderStroke = GreyStroke("0.25");
    // Both calls copy the pointer, so the two styles end up with one stroke object; calling
    // GreyStroke twice would give two.
    styles[Basic("header-border-vector-style-id")] = VectorStyle("header-border", headerBorderStroke, "1");
    styles[Basic("footer-border-vector-style-id")] = VectorStyle("footer-border", headerBorderStroke, "1");
    // Here the stroke is made inside the loop, so these five have equal but separate strokes.
    for (const char* part : {"border", "header-separator", "body", "header-body", "footer-body"})
        styles[Basic(std::string(part) + "-vector-style-id")] = VectorStyle(part, GreyStroke("0.25"), "1");
    // The grouping levels 0 to 4 have wider strokes, 2 against 0.25, and background 0 instead of
    // 1.
    for (int level = 0; level < 5; ++level) {
        const std::string part = "grl-" + std::to_string(level);
        styles[Basic(part + "-vector-style-id")] = VectorStyle(part, GreyStroke("2"), "0");
    }
    // The footer separator stands apart from the header separator, which is among the 0.25 strokes
    // above: it has width 3 and background 0.
    styles[Basic("footer-separator-vector-style-id")] = VectorStyle("footer-separator", GreyStroke("3"), "0");

    // Roots, table name text, character and list styles.
    styles["paragraph-style-default"] = Style("sf:paragraphstyle",
                                              {{"sf:ident", "paragraph-style-default"}, {"sf:name", "Free Form"}},
                                              PropertyList(ParagraphOrder(), ParagraphNulls(), {}));
    // Unlike the cell paragraph styles, this one has no parent ident. It therefore goes through
    // the whole paragraph vocabulary, with three values set, instead of listing only its
    // differences.
    styles[Basic("table-name-paragraph-style-id")] =
        Style("sf:paragraphstyle", {{"sf:ident", Basic("table-name-paragraph-style-id")}},
              PropertyList(ParagraphOrder(), ParagraphNulls(),
                           {{"fontName", String("HelveticaNeue")},
                            {"bold", Number("1", "i")},
                            {"alignment", Number("2", "i")}}));
    // The paragraph style has to be in the registry already, as at() throws for a missing ident
    // instead of adding an empty entry.
    styles[Basic("table-name-layout-style-id")] =
        Style("sf:layoutstyle", {{"sf:ident", Basic("table-name-layout-style-id")}},
              {Property("layoutParagraphStyle", styles.at(Basic("table-name-paragraph-style-id"))),
               Property("layoutMargins"), Property("padding", Padding("2")),
               Property("minimumHorizontalInset", Number("2", "f")), Property("columns"), Property("verticalAlignment"),
               Property("followingLayoutStyle", Null()), Property("layoutContinuous"), Property("verticalText")});
    // The default layout has an explicit null for its paragraph style, while the layouts of the
    // cells and of the table name each point to one.
    styles["layout-style-default"] =
        Style("sf:layoutstyle", {{"sf:ident", "layout-style-default"}, {"sf:name", "Normal"}},
              {Property("layoutParagraphStyle", Null()), Property("layoutMargins"), Property("padding"),
               Property("columns"), Property("verticalAlignment"), Property("followingLayoutStyle", Null()),
               Property("layoutContinuous"), Property("verticalText")});
    styles["character-style-null"] =
        Style("sf:characterstyle", {{"sf:ident", "character-style-null"}, {"sf:name", "None"}}, {});
    // Taking the array by reference with its size fixed at nine means that a list with more or
    // fewer levels does not compile.
    auto numbers = [](const char* const (&values)[9]) {
        Children list;
        for (const char* v : values) list.push_back(ClassNumber(v, "f"));
        return Identified("sf:mutable-array", {}, std::move(list));
    };
    // The text indent grows by 36 per level: the first level has 0, the third 2 * 36 = 72 and the
    // ninth 8 * 36 = 288. The labels keep an indent of 0 on all levels.
    const char* const indents[9] = {"0", "36", "72", "108", "144", "180", "216", "252", "288"};
    const char* const zeros[9] = {"0", "0", "0", "0", "0", "0", "0", "0", "0"};
    styles["list-style-default"] =
        Style("sf:liststyle", {{"sf:ident", "list-style-default"}, {"sf:name", "None"}},
              {Property("listTextIndents", numbers(indents)), Property("listLabelIndents", numbers(zeros)),
               Property("listLabelTypes", NineOf("sf:mutable-array", ListLabelType)),
               Property("listLabelGeometries", NineOf("sf:mutable-array", ListLabelGeometry))});

    // The table style.
    Children table = {
        Property("fill", CalibratedWhite("1")),
        Property("shadow", tableShadow),
        Property("opacity", Number("1", "f")),
        Property("externalTextWrap", TextWrap("0.5", "directional", "12", "tight")),
        Property("SFTTableBandedRowsProperty", Number("0", "i")),
        Property("SFTTableBandedCellFillProperty", CalibratedWhite("0.96234941482543945")),
        Property("SFTGroupingRowFillProperty", Rgb("0.729411780834198", "0.81568628549575806", "0.91372549533843994"))};
    // Gets the registry as filled so far, so the cell and vector styles must be stored before this
    // call. Its properties go between the general ones above and the tail below, which fixes their
    // order in the table style.
    const Children styleProperties = TableStyleCellAndBorderProperties(styles, kBasic);
    table.insert(table.end(), styleProperties.begin(), styleProperties.end());
    const Children tail = {
        Property("SFTHeaderRowRepeatsProperty", Number("1", "i")),
        Property("SFTHeaderColumnRepeatsProperty", Number("1", "i")),
        Property("SFTTableNameStylePropertyLayoutStyle", styles.at(Basic("table-name-layout-style-id"))),
        Property("SFTTableNameStylePropertyParagraphStyle", styles.at(Basic("table-name-paragraph-style-id"))),
        Property("SFTAutoResizeProperty", Number("1", "i")),
        Property("SFTDefaultGeometryProperty", Geometry("159.5", "432.40017700195312", true)),
        Property("SFTDefaultInlineGeometryProperty", Geometry("60", "468", true)),
        Property("SFTDefaultRowCountProperty", Number("11", "i")),
        Property("SFTDefaultColumnCountProperty", Number("6", "i")),
        Property("SFTDefaultHeaderRowCountProperty", Number("1", "i")),
        Property("SFTDefaultHeaderColumnCountProperty", Number("1", "i")),
        Property("SFTDefaultFooterRowCountProperty", Number("1", "i")),
        Property("SFTDefaultTableNameIsDisplayedProperty", Number("0", "i"))};
    table.insert(table.end(), tail.begin(), tail.end());
    // Stored last because it refers to styles made in the steps before it.
    styles[Basic("style-id")] = Style(
        "sf:tabular-style",
        {{"sf:ident", Basic("style-id")}, {"sf:name", "Basic"}, {"sf:tabular-style-name-internal", "Basic"}},
        std::move(table));
    return styles;
}

}  // namespace

// The prototype must be 0 to 5, as it indexes kAnonymousEntries without a check. The style
// pointers in the result are the same nodes that hang in the stylesheet tree, so a change through
// one shows in the other. A header, footer or body pointer is null if the prototype does not list
// that style.
CPrototypeStyleSheet PrototypeStyleSheet(int prototype, const NodePtr& tableShadow)
{
    StyleRegistry named = NamedStyles(tableShadow);
    Children namedEntries;
    // The written order is that of kNamedEntries, not of the registry. An ident listed there but
    // never built throws here; one built but not listed would be left out of sf:styles without
    // notice.
    for (const char* ident : kNamedEntries) namedEntries.push_back(named.at(ident));

    CPrototypeStyleSheet sheet;
    std::map<std::string, NodePtr> anonymous;
    Children tableProperties;
    // Cell and vector styles are made in two loops so that the table style lists its five cell
    // properties first and then its five vector properties; a single loop would interleave them.
    for (int level = 0; level < 5; ++level) {
        const std::string n = std::to_string(level);
        anonymous["C" + n] = Anonymous("sf:cell-style", Basic("grl-" + n + "-cell-style-id"));
        tableProperties.push_back(Property("SFTDefaultGroupingRow" + n + "CellStyleProperty", anonymous["C" + n]));
    }
    for (int level = 0; level < 5; ++level) {
        const std::string n = std::to_string(level);
        anonymous["V" + n] = Anonymous("sf:vector-style", Basic("grl-" + n + "-vector-style-id"));
        tableProperties.push_back(Property("SFTDefaultGroupingLevel" + n + "VectorStyleProperty", anonymous["V" + n]));
    }
    // Needs both loops finished, since it overrides the grouping defaults with the anonymous
    // styles made there. Each of the six lists names T and all ten C and V styles, so these
    // references point to styles that are in the sheet.
    sheet.tableStyle = anonymous["T"] = Anonymous("sf:tabular-style", Basic("style-id"), std::move(tableProperties));
    sheet.headerRow = anonymous["HR"] = Anonymous("sf:cell-style", Basic("header-row-cell-style-id"));
    sheet.headerColumn = anonymous["HC"] = Anonymous("sf:cell-style", Basic("header-column-cell-style-id"));
    // The footer of the sums tables counts its sums without thousands separators only in Sums Checklist.
    Children footer;
    if (prototype == 5)
        footer.push_back(Property("SFTCellStylePropertyNumberFormat", NumberFormatUsd("0", "false")));
    // Set for every prototype. Without the override above, the footer keeps the number format of
    // the named footer-row style, which has the thousands flag on.
    footer.push_back(Property("SFTCellStylePropertyImplicitFormatType", Number("256", "i")));
    sheet.footer = anonymous["F"] = Anonymous("sf:cell-style", Basic("footer-row-cell-style-id"), std::move(footer));
    // Replaces two values of the named body style: the format gets two decimals instead of none
    // and no thousands flag, and the format type becomes 263 instead of 255.
    sheet.body = anonymous["B"] =
        Anonymous("sf:cell-style", Basic("body-cell-style-id"),
                  {Property("SFTCellStylePropertyNumberFormat", NumberFormatUsd("2", "false")),
                   Property("SFTCellStylePropertyFormatType", Number("263", "i"))});

    Children anonymousEntries;
    bool hasHeaders = false, hasFooter = false, hasBody = false;
    std::string token;
    std::string list = kAnonymousEntries[prototype];
    // A name is handled only when a space follows it. Without this extra space the last one would
    // be lost: the list of prototype 4 ends in "C0 B", so B would not be added and the body
    // pointer would be cleared.
    list += ' ';
    for (char c : list) {
        if (c != ' ') {
            token += c;
            continue;
        }
        // Either header style is enough to keep both pointers, so a list should name both or
        // neither; prototype 0 is the one that names them.
        hasHeaders = hasHeaders || token == "HR" || token == "HC";
        hasFooter = hasFooter || token == "F";
        hasBody = hasBody || token == "B";
        // A name without a style throws here, and so would the empty name that two spaces in a row
        // produce.
        anonymousEntries.push_back(anonymous.at(token));
        token.clear();
    }
    // All styles are built for every prototype; the pointers to those not listed are cleared so
    // that the caller does not refer to a style absent from the sheet.
    if (!hasHeaders) sheet.headerRow = sheet.headerColumn = nullptr;
    if (!hasFooter) sheet.footer = nullptr;
    if (!hasBody) sheet.body = nullptr;

    // The named styles come before the anonymous ones, whose parent idents refer to them. Both
    // lists are moved and must not be used afterwards.
    sheet.stylesheet = Identified("ls:stylesheet", {},
                                  {Element("sf:styles", {}, std::move(namedEntries)),
                                   Element("sf:anon-styles", {}, std::move(anonymousEntries))});
    return sheet;
}

}  // namespace nsTemplates
}  // namespace nsNumbersWriter
