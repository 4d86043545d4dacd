// The default style sheet every document carries: the named and default styles every generated
// style derives from, the table rule and cell styles the table style names, and the four
// anonymous layout and paragraph styles the anonymous-style list opens with. Built from the tables
// below on each call; the text is the same every time.

#include "Common/CommonFunction/NumberFormat.h"
#include "PagesLib/PageStyleSheetHelepr.h"
#include "PagesLib/PagesTableStyleProperties.h"
#include "PagesLib/PagesTemplateParts.h"

using namespace nsPagesTemplate;
using nsIWork::El;
using nsIWork::Use;

namespace {

// Builds the fixed part of the style sheet as a tree of nodes from constant tables and emits it as
// one sf:styles element. The helpers turn table rows into nodes;
// GetXmlDefaultSheetStyleDefaultStyleStr registers styles needed in more than one place with
// Share, lists the entries in order as whole nodes or as Use references, and has the emitter write
// the text. The tables are tied together by row number, and stroke and paragraph ids are handed
// out by running counters, so inserting, removing or moving a row shifts the ids of what follows
// it.
std::wstring Numbered(const wchar_t* family, long n) { return family + ConvertIntToWstring(n, 10); }

// ---- Table rules: SFTVectorStyle-n is kVectorStyles[n].
struct VectorRow {
    const wchar_t* part;  // between "tabular-default-" and "-vector-style-id"
    const wchar_t* width;
    const wchar_t* white;  // white level of the rule
};
// The row position is the id: kTableStyleProperties points at these rows by number, both in
// Tabular() and in GetXmlTableStyleStr, so a row cannot move without renumbering there. Thirteen
// rows give SFTVectorStyle-0 to SFTVectorStyle-12; SFTVectorStyle-5, for example, is the black
// footer-border rule.
const VectorRow kVectorStyles[] = {
    {L"grl-3", L"1", L"0.75"},         {L"footer-body", L"1", L"0.5"},   {L"grl-2", L"1", L"0.75"},
    {L"grl-1", L"1", L"0.75"},         {L"grl-0", L"1", L"0.75"},        {L"footer-border", L"1", L"0"},
    {L"body", L"1", L"0.75"},          {L"header-border", L"1", L"0"},   {L"footer-separator", L"2", L"0"},
    {L"grl-4", L"1", L"0.75"},         {L"border", L"1", L"0"},          {L"header-separator", L"2", L"0"},
    {L"header-body", L"1", L"0.5"},
};

// ---- Table cells: SFTCellStyle-n is kCellStyles[n]; the first five stand at the top level, the
// other four inside the default tabular style.
struct CellRow {
    const wchar_t* ident;
    const wchar_t* fill;  // white level, or nullptr for no fill
    int extra;            // 0 none, 1..4 the special properties below
};
// The numbers in the idents are not the row numbers: grl-3 is SFTCellStyle-0, while grl-0 is
// SFTCellStyle-7. References by number have to follow the row.
const CellRow kCellStyles[] = {
    {L"tabular-default-grl-3-cell-style-id", L"0.9", 1},  {L"tabular-default-grl-1-cell-style-id", L"0.85", 0},
    {L"tabular-default-body-cell-style-id", nullptr, 2},  {L"tabular-default-footer-row-cell-style-id", L"0.9", 3},
    {L"tabular-default-grl-4-cell-style-id", L"0.95", 0}, {L"tabular-default-grl-2-cell-style-id", L"0.8", 0},
    {L"tabular-default-header-row-cell-style-id", L"0.8", 0},
    {L"tabular-default-grl-0-cell-style-id", L"0.75", 0},
    {L"tabular-default-header-column-cell-style-id", L"0.9", 4},
};

// The layout style gets neither a name nor an ident, so its sfa:ID is the one handle other nodes
// have on it.
N CellLayout(const wchar_t* id, std::vector<N> props)
{
    return Prop(L"sf:SFTCellStylePropertyLayoutStyle",
                Style(L"sf:layoutstyle", L"layout-style-default", L"", L"", id, std::move(props)));
}

// Builds the cell style of row n, which must be a valid index into kCellStyles. The fill always
// comes first, followed by whatever the row's extra value adds.
N Cell(size_t n)
{
    const CellRow& row = kCellStyles[n];
    // A row without a fill still writes the property, with an explicit null as its value, instead
    // of leaving it out.
    std::vector<N> props = {Prop(L"sf:fill", row.fill != nullptr ? White(row.fill, L"1") : Null())};
    switch (row.extra) {
    case 1: {
        // The anonymous paragraph style of grouping-level-3 cells, inside the cell's layout style.
        N paragraph = Style(L"sf:paragraphstyle", L"paragraph-style-33", L"", L"", L"SFWPParagraphStyle-12",
                            {Prop(L"sf:bold", Num(L"1", L"c"))});
        props.push_back(CellLayout(L"SFWPLayoutStyle-13", {Padding(L"SFWPPadding-4", L"2", L"4", L"2", L"4"),
                                                           Prop(L"sf:layoutParagraphStyle", std::move(paragraph))}));
        break;
    }
    // The body cell holds the number, date and duration formats, and the cells derived from it do
    // not repeat them. The footer row in case 3 replaces the number format alone: 1234.5 reads
    // 1,234.5 in a body cell and 1,234.50 in a footer cell.
    case 2:
        props.push_back(CellLayout(L"SFWPLayoutStyle-14", {Padding(L"", L"2", L"4", L"2", L"4")}));
        props.push_back(Prop(L"sf:SFTCellStylePropertyNumberFormat",
                             El(L"sf:number-format", {{L"sfa:ID", L"SFUNumberFormat-0"}, {L"sf:format-type", L"256"},
                                                      {L"sf:format-string", L"#,##0.##"}})));
        props.push_back(Prop(L"sf:SFTCellStylePropertyDateTimeFormat",
                             El(L"sf:date-format", {{L"sfa:ID", L"SFUDateFormat-0"}, {L"sf:format-string", L"MMM d, yyyy"}})));
        props.push_back(Prop(L"sf:SFTCellStylePropertyDurationFormat",
                             El(L"sf:duration-format", {{L"sfa:ID", L"SFUDurationFormat-0"}, {L"sf:format-string", L"h:mm:ss"}})));
        break;
    case 3:
        props.push_back(Prop(L"sf:SFTCellStylePropertyNumberFormat",
                             El(L"sf:number-format", {{L"sfa:ID", L"SFUNumberFormat-15"}, {L"sf:format-type", L"256"},
                                                      {L"sf:format-string", L"#,##0.00"}})));
        break;
    case 4:
        props.push_back(CellLayout(L"SFWPLayoutStyle-16", {Padding(L"", L"2", L"4", L"2", L"4")}));
        break;
    default:
        break;
    }
    // Row 2 is the body cell, the root the other eight derive from, so it must not name itself as
    // parent. If the body row moves within kCellStyles, this index has to move with it.
    const std::wstring parent = n == 2 ? L"" : L"tabular-default-body-cell-style-id";
    return Style(L"sf:cell-style", parent, L"", row.ident, Numbered(L"SFTCellStyle-", static_cast<long>(n)), std::move(props));
}

// The default tabular style carries an ident but an empty sfa:ID. The document's own table style
// names tabular-default-style-id as its parent, so that ident must match in both places.
N Tabular()
{
    std::vector<N> props = {Prop(L"sf:fill", Null())};
    // For Vector and Cell rows p.number is a row index into the tables above; for a Flag row it is
    // a truth value, and anything other than 0 is written as 1.
    for (const TableStyleProperty& p : kTableStyleProperties) {
        switch (p.kind) {
        case TableRefKind::Vector:
            props.push_back(Prop(std::wstring(L"sf:") + p.name, Use(Numbered(L"SFTVectorStyle-", p.number))));
            break;
        case TableRefKind::Cell:
            props.push_back(Prop(std::wstring(L"sf:") + p.name, Use(Numbered(L"SFTCellStyle-", p.number))));
            break;
        case TableRefKind::Flag:
            props.push_back(Prop(std::wstring(L"sf:") + p.name, Num(p.number != 0 ? L"1" : L"0", L"c")));
            break;
        }
    }
    return Style(L"sf:tabular-style", L"", L"", L"tabular-default-style-id", L"", std::move(props));
}

// ---- Paragraph styles. Identifiers of the top-level paragraph styles that carry one, in order.
const int kParagraphIds[] = {14, 16, 19, 21, 23, 25, 27, 29, 31, 33, 35, 36, 37, 38, 39, 40, 41, 42, 43,
                             44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61};

// One row makes one top-level paragraph style derived from paragraph-style-default. A nullptr in
// following or list leaves that property out altogether.
struct NamedParagraph {
    const wchar_t* ident;
    const wchar_t* name;
    ParagraphLook look;
    const wchar_t* following;  // nested or referenced paragraph style, by sfa:ID
    const wchar_t* list;       // nested or referenced list style, by sfa:ID
};
// The first row has to keep SFWPParagraphStyle-10 as its following style, because the sheet lists
// Body directly after it. The title and headings 1 to 8 are followed by Body, heading 9 by Body
// Indent, which is SFWPParagraphStyle-11. Names are stored already escaped for XML, as the
// ampersand in the header and footer row shows.
const NamedParagraph kNamedParagraphs[] = {
    {L"paragraph-style-3185", L"Heading 6", {L"Helvetica-Bold", L"11", true, true, L"6", L"2", L"0"}, L"SFWPParagraphStyle-10", nullptr},
    {L"paragraph-style-2", L"Body Bullet", {L"Helvetica", L"11", false, false, L"0", L"6", L"0"}, nullptr, L"SFWPListStyle-7"},
    {L"paragraph-style-33", L"Heading 2", {L"Helvetica-Bold", L"14", true, false, L"10", L"4", L"0"}, L"SFWPParagraphStyle-10", nullptr},
    {L"paragraph-style-35", L"Heading 1", {L"Helvetica-Bold", L"18", true, false, L"12", L"6", L"0"}, L"SFWPParagraphStyle-10", nullptr},
    {L"paragraph-style-36", L"Caption", {L"Helvetica-Oblique", L"9", false, true, L"4", L"4", L"2"}, nullptr, nullptr},
    {L"paragraph-style-37", L"Header &amp; Footer", {L"Helvetica", L"9", false, false, L"0", L"0", L"2"}, nullptr, nullptr},
    {L"paragraph-style-38", L"Title", {L"Helvetica-Bold", L"24", true, false, L"0", L"12", L"2"}, L"SFWPParagraphStyle-10", nullptr},
    {L"paragraph-style-3182", L"Heading 3", {L"Helvetica-Bold", L"13", true, false, L"8", L"4", L"0"}, L"SFWPParagraphStyle-10", nullptr},
    {L"paragraph-style-3183", L"Heading 4", {L"Helvetica-Bold", L"12", true, false, L"8", L"2", L"0"}, L"SFWPParagraphStyle-10", nullptr},
    {L"paragraph-style-3184", L"Heading 5", {L"Helvetica-Bold", L"11", true, false, L"6", L"2", L"0"}, L"SFWPParagraphStyle-10", nullptr},
    {L"paragraph-style-3186", L"Heading 7", {L"Helvetica-Oblique", L"11", false, true, L"6", L"2", L"0"}, L"SFWPParagraphStyle-10", nullptr},
    {L"paragraph-style-3187", L"Heading 8", {L"Helvetica-Oblique", L"10", false, true, L"6", L"2", L"0"}, L"SFWPParagraphStyle-10", nullptr},
    {L"paragraph-style-3188", L"Heading 9", {L"Helvetica-Oblique", L"9", false, true, L"6", L"2", L"0"}, L"SFWPParagraphStyle-11", nullptr},
    {L"kSFWPFootnoteTextStyleIdentifier", L"Footnote Text", {L"Helvetica", L"9", false, false, L"0", L"2", L"0"}, L"SFWPParagraphStyle-64", L"SFWPListStyle-9"},
};

// Identifiers of the chart label styles, each followed by "ParagraphStyleProperty".
const wchar_t* const kChartLabels[] = {
    L"SFC2DChartTitle",      L"SFC2DLegend",          L"SFC2DCategoryAxisLabel", L"SFC2DValueAxisLabel",
    L"SFC2DCategoryAxisTitle", L"SFC2DValueAxisTitle", L"SFC2DValue2AxisLabel",  L"SFC2DValue2AxisTitle",
    L"SFC3DChartTitle",      L"SFC3DLegend",          L"SFC3DCategoryAxisLabel", L"SFC3DValueAxisLabel",
    L"SFC3DCategoryAxisTitle", L"SFC3DValueAxisTitle", L"SFCPieChartTitle",       L"SFCPieLegend",
    L"SFCPieWedgeLabel",     L"SFCScatterChartTitle", L"SFCScatterLegend",       L"SFCScatterXAxisLabel",
    L"SFCScatterYAxisLabel", L"SFCScatterXAxisTitle", L"SFCScatterYAxisTitle",   L"SFCSeries0ValueLabel",
    L"SFCSeries1ValueLabel", L"SFCSeries2ValueLabel", L"SFCSeries3ValueLabel",   L"SFCSeries4ValueLabel",
    L"SFCSeries5ValueLabel", L"SFCSeries0PieLabel",   L"SFCSeries1PieLabel",     L"SFCSeries2PieLabel",
    L"SFCSeries3PieLabel",   L"SFCSeries4PieLabel",   L"SFCSeries5PieLabel",     L"SFCTrendlineLabel",
    L"SFCErrorBarLabel",
};

// The look's properties keep their place at the front and the extras follow in the order given.
// The extras are taken by value, so they can be moved out of the vector.
std::vector<N> WithExtras(const ParagraphLook& look, std::vector<N> extra)
{
    std::vector<N> props = ParagraphProperties(look);
    for (N& e : extra) props.push_back(std::move(e));
    return props;
}

// Registers the list and paragraph styles that rows of kNamedParagraphs name by sfa:ID. Those rows
// only hold references, so this has to run before the tree is emitted.
void ShareNestedParagraphs(nsIWork::CPagesTemplateEmitter& e)
{
    const ParagraphLook body = {L"Helvetica", L"11", false, false, L"0", L"6", L"0"};
    e.Share(Style(L"sf:liststyle", L"", L"None", L"list-style-default", L"SFWPListStyle-4", {}));
    e.Share(Style(L"sf:liststyle", L"list-style-default", L"Bullet", L"list-style-2", L"SFWPListStyle-7", {}));
    e.Share(Style(L"sf:liststyle", L"list-style-default", L"Note", L"list-style-9", L"SFWPListStyle-9", {}));
    e.Share(Style(L"sf:paragraphstyle", L"paragraph-style-default", L"Body", L"paragraph-style-32",
                  L"SFWPParagraphStyle-10",
                  WithExtras(body, {Prop(L"sf:listStyle", Use(L"SFWPListStyle-4")),
                                    Prop(L"sf:tabs", El(L"sf:tabs", {{L"sfa:ID", L"SFWPTabs-1"}}))})));
    // The look is the same as Body's; the left indent of 36 is what sets this style apart from its
    // parent.
    const ParagraphLook indent = {L"Helvetica", L"11", false, false, L"0", L"6", L"0"};
    e.Share(Style(L"sf:paragraphstyle", L"paragraph-style-32", L"Body Indent", L"paragraph-style-34",
                  L"SFWPParagraphStyle-11", WithExtras(indent, {Prop(L"sf:leftIndent", Num(L"36", L"f"))})));
    // Footnote Text and this style point at each other: this one names Footnote Text as its parent
    // by ident, and the Footnote Text row names SFWPParagraphStyle-64 as its following style.
    const ParagraphLook note = {L"Helvetica", L"9", false, false, L"0", L"2", L"0"};
    e.Share(Style(L"sf:paragraphstyle", L"kSFWPFootnoteTextStyleIdentifier", L"Footnote Continued",
                  L"paragraph-style-41", L"SFWPParagraphStyle-64", ParagraphProperties(note)));
}

N NamedParagraphStyle(const NamedParagraph& row, const std::wstring& id)
{
    std::vector<N> extra;
    if (row.following != nullptr) extra.push_back(Prop(L"sf:followingParagraphStyle", Use(row.following)));
    if (row.list != nullptr) extra.push_back(Prop(L"sf:listStyle", Use(row.list)));
    return Style(L"sf:paragraphstyle", L"paragraph-style-default", row.name, row.ident, id,
                 WithExtras(row.look, std::move(extra)));
}

// ---- Graphic style variants: each derives from its stock style and changes its fill or stroke.
struct GraphicVariant {
    const wchar_t* base;
    int count;
    int stroked;  // how many of the variants, from the first, carry a stroke of their own
};
// No count may exceed nine, the length of kVariantFills. The stroked variants, five shapes and two
// lines, take seven ids from the shared stroke list, so raising a stroked number calls for more
// ids there.
const GraphicVariant kGraphicVariants[] = {
    {L"graphic-shape-style-default", 9, 5},  {L"graphic-textbox-style-default", 8, 0},
    {L"graphic-image-style-default", 2, 0}, {L"graphic-movie-style-default", 2, 0},
    {L"graphic-line-style-default", 2, 2},
};
const wchar_t* const kVariantFills[] = {L"0.9", L"0.8", L"0.7", L"0.6", L"0.5", L"0.4", L"0.3", L"0.2", L"0.1"};

}  // namespace

// Works in three stages: choose ids and register shared styles, append the entries, emit. The
// order of the push_back calls is the order of the sheet, and the place where a shared style is
// first used settles where its full definition stands, so moving an entry can move a definition
// into or out of another style.
std::wstring CPageStyleSheetHelepr::GetXmlDefaultSheetStyleDefaultStyleStr() const
{
    // The emitter is local, so registered styles do not carry over from one call to the next.
    nsIWork::CPagesTemplateEmitter e;
    StockIds ids;
    // Layout style 12 and paragraph styles 18, 62 and 63 appear again as literals in Use calls
    // further down. Changing one of them here means changing it there too.
    ids.textboxLayout = L"SFWPLayoutStyle-12";
    ids.sectionNormal2 = L"SFWPSectionStyle-6";
    ids.imageFilterRef = L"SFRCIFilterDescriptor-0";
    ids.shadowShape = L"SFRShadow-0";
    ids.shadowImage = L"SFRShadow-1";
    ids.shadowTextbox = L"SFRShadow-3";
    ids.strokePattern = L"SFRStrokePattern-32";
    ids.lineParagraph = L"SFWPParagraphStyle-18";
    ids.textboxParagraph = L"SFWPParagraphStyle-63";
    ids.shapeParagraph = L"SFWPParagraphStyle-62";
    // Twenty-five strokes: the rules first, then the stock and variant graphic styles.
    for (long n = 15; n <= 84; n += 3) ids.strokes.push_back(Numbered(L"SFRStroke-", n));
    // The loop gives 24 ids, SFRStroke-15 to SFRStroke-84 in steps of three; the last id does not
    // fit that step and is added by hand.
    ids.strokes.push_back(L"SFRStroke-91");
    ShareStock(e, ids);
    ShareNestedParagraphs(e);
    // Index of the next free entry in ids.strokes. The thirteen table rules take SFRStroke-15 to
    // SFRStroke-51, so the graphic styles start at index 13 with SFRStroke-54. With seven more for
    // the stroked variants, five remain for the stock graphics and the connection line.
    size_t stroke = 0;

    std::vector<N> styles;
    // Table rules, cells and the default tabular style.
    for (size_t n = 0; n < std::size(kVectorStyles); ++n) {
        const VectorRow& row = kVectorStyles[n];
        const std::wstring id = Numbered(L"SFTVectorStyle-", static_cast<long>(n));
        e.Share(Style(L"sf:vector-style", L"", L"",
                      std::wstring(L"tabular-default-") + row.part + L"-vector-style-id", id,
                      {Prop(L"sf:SFTStrokeProperty",
                            Stroke(ids.strokes[stroke++], row.width, White(row.white, L"1"), Pattern(L"", L"solid")))}));
        styles.push_back(Use(id));
    }
    // All nine cells are registered before the first reference to one, since Tabular() refers to
    // cells by number and comes before the last four entries.
    for (size_t n = 0; n < std::size(kCellStyles); ++n) e.Share(Cell(n));
    for (long n = 0; n < 5; ++n) styles.push_back(Use(Numbered(L"SFTCellStyle-", n)));
    styles.push_back(Tabular());
    // These four stay behind Tabular(), whose properties are where they are defined; moved in
    // front of it, the definitions would land at the top level.
    for (long n = 5; n < 9; ++n) styles.push_back(Use(Numbered(L"SFTCellStyle-", n)));

    // Named paragraph styles; Body is defined inside the first one's following style.
    size_t paragraphId = 0;
    // Each call uses up one id, so the order of calls fixes the numbering. The fourteen named
    // styles take 14 to 38 from the list and the chart default takes 39. The lambda does not check
    // the end of the list; a caller that may run past it has to.
    const auto nextParagraphId = [&]() { return Numbered(L"SFWPParagraphStyle-", kParagraphIds[paragraphId++]); };
    for (size_t n = 0; n < std::size(kNamedParagraphs); ++n) {
        styles.push_back(NamedParagraphStyle(kNamedParagraphs[n], nextParagraphId()));
        // Body has no row in kNamedParagraphs, so its entry is slipped in here, after the heading
        // whose following style brings in its definition.
        if (n == 0) styles.push_back(Use(L"SFWPParagraphStyle-10"));
    }
    styles.push_back(Use(L"SFWPParagraphStyle-64"));
    // By now each of the three lists has been used by a paragraph style: 4 by Body, 7 by Body
    // Bullet and 9 by Footnote Text.
    for (const wchar_t* list : {L"SFWPListStyle-4", L"SFWPListStyle-7", L"SFWPListStyle-9"}) styles.push_back(Use(list));
    const ParagraphLook chart = {L"Helvetica", L"10", false, false, L"0", L"0", L"0"};
    styles.push_back(Style(L"sf:paragraphstyle", L"paragraph-style-default", L"", L"chart-paragraph-style-default",
                           nextParagraphId(), ParagraphProperties(chart)));
    for (const wchar_t* label : kChartLabels) {
        // There are 37 labels but only 22 ids left, 40 to 61. The last label with an id is
        // SFCScatterXAxisTitle; from SFCScatterYAxisTitle on the id is empty and the style is
        // known by its ident alone.
        const std::wstring id = paragraphId < std::size(kParagraphIds) ? nextParagraphId() : std::wstring();
        styles.push_back(Style(L"sf:paragraphstyle", L"chart-paragraph-style-default", L"",
                               std::wstring(label) + L"ParagraphStyleProperty", id,
                               {Prop(L"sf:fontSize", Num(L"10", L"f"))}));
    }

    // Character and list styles.
    styles.push_back(CharacterNull());
    styles.push_back(Style(L"sf:characterstyle", L"character-style-null", L"Emphasis", L"character-style-0", L"",
                           {Prop(L"sf:italic", Num(L"1", L"c"))}));
    styles.push_back(Style(L"sf:characterstyle", L"character-style-null", L"Underline", L"character-style-2", L"",
                           {Prop(L"sf:underline", Num(L"1", L"c"))}));
    styles.push_back(Style(L"sf:characterstyle", L"character-style-null", L"Strikethrough", L"character-style-3", L"",
                           {Prop(L"sf:strikethru", Num(L"1", L"c"))}));
    styles.push_back(Style(L"sf:characterstyle", L"character-style-null", L"", L"kSLImportStylesHeadingStyleIdentifier",
                           L"", {Prop(L"sf:bold", Num(L"1", L"c"))}));
    styles.push_back(Style(L"sf:liststyle", L"list-style-default", L"Numbered List", L"list-style-1", L"", {}));
    styles.push_back(Style(L"sf:liststyle", L"list-style-default", L"Legal", L"list-style-4", L"", {}));
    styles.push_back(Style(L"sf:liststyle", L"list-style-default", L"Harvard", L"list-style-7", L"", {}));

    // Layout and section styles; the stock layouts nest their own paragraph styles.
    styles.push_back(LayoutDefault(ids));
    styles.push_back(LayoutNormal22());
    styles.push_back(LayoutTextbox(ids));
    styles.push_back(LayoutShape(ids));
    // The entry for paragraph style 62 follows the shape layout and the one for 18 follows the
    // line layout, as the layouts nest the definitions. The text box counterparts, layout 12 and
    // paragraph 63, are listed near the end.
    styles.push_back(Use(L"SFWPParagraphStyle-62"));
    styles.push_back(LayoutLine(ids));
    styles.push_back(Use(L"SFWPParagraphStyle-18"));
    styles.push_back(SectionDefault());
    styles.push_back(SectionNormal2(ids));
    styles.push_back(SectionNull());

    // Table-of-contents styles.
    e.Share(Style(L"sf:tocstyle", L"toc-paragraph-style-default", L"", L"toc-paragraph-style-3",
                  L"SLTOCParagraphStyle-5", {Prop(L"sf:leftIndent", Num(L"36", L"f"))}));
    styles.push_back(Style(L"sf:tocstyle", L"", L"TOC", L"toc-paragraph-style-default", L"",
                           {Prop(L"sf:leftIndent", Num(L"0", L"f"))}));
    styles.push_back(Style(L"sf:tocstyle", L"toc-paragraph-style-default", L"", L"toc-paragraph-style-1",
                           L"SLTOCParagraphStyle-3", {Prop(L"sf:leftIndent", Num(L"0", L"f"))}));
    styles.push_back(Style(L"sf:tocstyle", L"toc-paragraph-style-default", L"", L"toc-paragraph-style-2",
                           L"SLTOCParagraphStyle-4",
                           {Prop(L"sf:leftIndent", Num(L"18", L"f")),
                            Prop(L"sf:followingParagraphStyle", Use(L"SLTOCParagraphStyle-5"))}));
    styles.push_back(Style(L"sf:tocstyle", L"toc-paragraph-style-default", L"", L"toc-paragraph-style-4", L"",
                           {Prop(L"sf:leftIndent", Num(L"54", L"f"))}));
    styles.push_back(Use(L"SLTOCParagraphStyle-5"));

    // Graphic styles: the stock ones, then their numbered variants.
    for (N& g : StockGraphics(ids, stroke)) styles.push_back(std::move(g));
    for (const GraphicVariant& v : kGraphicVariants) {
        for (int n = 1; n <= v.count; ++n) {
            std::vector<N> props = {Prop(L"sf:fill", White(kVariantFills[n - 1], L"1"))};
            // Only the first variants of a base get a stroke: shapes 1 to 5 do, shapes 6 to 9 have
            // just a fill, and both line variants are stroked. The ident is the base plus the
            // number, as in graphic-shape-style-default-1.
            if (n <= v.stroked) {
                props.push_back(Prop(L"sf:stroke", Stroke(ids.strokes[stroke++], L"2",
                                                          Rgb(L"0", L"0", L"0", L"1"), Pattern(L"", L"solid"))));
            }
            styles.push_back(Style(L"sf:graphic-style", v.base, L"", std::wstring(v.base) + L"-" + ConvertIntToWstring(n, 10),
                                   L"", std::move(props)));
        }
    }
    styles.push_back(Use(L"SFWPLayoutStyle-12"));
    styles.push_back(ConnectionLine(ids, stroke));

    // Chart styles: two series at the top level, four more inside the chart style.
    for (long n = 0; n < 6; ++n) {
        e.Share(Style(L"sf:chart-series-style", L"", L"", L"Series_" + ConvertIntToWstring(n, 10),
                      Numbered(L"SFCSeriesStyle-", n), {Prop(L"sf:fill", White(kVariantFills[n], L"1"))}));
    }
    styles.push_back(Use(L"SFCSeriesStyle-0"));
    styles.push_back(Use(L"SFCSeriesStyle-1"));
    styles.push_back(Style(L"sf:chart-style", L"", L"", L"chart-style-default", L"",
                           {Prop(L"sf:SFC2DChartSeriesStyles",
                                 El(L"sf:array", {}, {Use(L"SFCSeriesStyle-2"), Use(L"SFCSeriesStyle-3"),
                                                      Use(L"SFCSeriesStyle-4"), Use(L"SFCSeriesStyle-5")}))}));
    // These entries have to come after the chart style, or the definitions of series 2 to 5 would
    // stand here and not in its array.
    for (long n = 2; n < 6; ++n) styles.push_back(Use(Numbered(L"SFCSeriesStyle-", n)));

    // Body Indent was already used as the following style of heading 9, so this late entry points
    // back to it.
    styles.push_back(Use(L"SFWPParagraphStyle-11"));
    styles.push_back(Use(L"SFWPParagraphStyle-63"));
    // References are turned into text only here, so everything passed to Share must be registered
    // by this point.
    return e.Emit(El(L"sf:styles", {}, std::move(styles)));
}

std::wstring CPageStyleSheetHelepr::GetDefaultStyleStr() const { return GetXmlDefaultSheetStyleDefaultStyleStr(); }
