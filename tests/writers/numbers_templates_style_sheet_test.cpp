// The whole default style sheet block: its form and length, the 115 entries of sf:styles, the
// identifier families, references, value counts, property counts per style kind, spot values and
// the identifiers the generated markup relies on.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "writers/numbers_templates_kit.h"

namespace {

using namespace numbers_templates_kit;

// Parses the default sheet on the first call and hands every later caller the same tree. The
// returned node is a container above sf:styles, so the style block is reached as its kid. Pointers
// taken into the tree stay valid across tests because the static is const and lives until the
// program ends.
const mini_xml::Node& Block()
{
    // Initialisation of a local static runs once, so the roughly 300 KB of markup is not parsed
    // again for each lookup.
    static const mini_xml::Node root = ParsedFragment(DefaultSheet());
    return root;
}

// Returns the same node address on every call, which the reference walk relies on when it compares
// a node with &Styles() to recognise direct entries.
const mini_xml::Node& Styles()
{
    static const mini_xml::Node empty;
    const mini_xml::Node* styles = Block().Kid("sf:styles");
    return styles != nullptr ? *styles : empty;
}

// One expected row of sf:styles. A row whose element ends in -ref points at a style whose
// definition is nested inside an earlier entry; the other rows define their style in place. Nested
// definitions use up numbers too, which is why the rows go from sf:paragraphstyle-15 straight to
// sf:paragraphstyle-17: number 16 is defined inside an entry and only shows up later as the
// reference in row 42.
struct Entry {
    const char* element;
    const char* id;  // defined, or referred to
    // Compared with the definition's sf:ident even for a -ref row, since a reference element
    // carries nothing but its sfa:IDREF.
    const char* ident;
    // An empty string means the definition must not have sf:parent-ident at all, as for
    // paragraph-style-default, which is itself a parent of other styles.
    const char* parent;
};

// The entries of sf:styles in order: element, the ID defined (or referred to), ident and parent.
const Entry kEntries[] = {
    {"sf:paragraphstyle", "sf:paragraphstyle-0", "tabular-default-footer-cell-paragraph-style-id", "paragraph-style-default"},
    {"sf:paragraphstyle", "sf:paragraphstyle-1", "SFCTrendlineEquationParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:paragraphstyle", "sf:paragraphstyle-2", "graphic-line-paragraph-style-default", "paragraph-style-default"},
    {"sf:paragraphstyle", "sf:paragraphstyle-3", "Series_4_SFCBarSeriesValueParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:paragraphstyle", "sf:paragraphstyle-4", "Series_4_SFCPieSeriesValueParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:paragraphstyle", "sf:paragraphstyle-5", "Series_4_SFCMixedSeriesValueParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:paragraphstyle", "sf:paragraphstyle-6", "Series_2_SFCMixedSeriesValueParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:paragraphstyle", "sf:paragraphstyle-7", "SFCLegendParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:paragraphstyle", "sf:paragraphstyle-8", "Series_0_SFCMixedSeriesValueParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:paragraphstyle", "sf:paragraphstyle-9", "Series_0_SFCBarSeriesValueParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:paragraphstyle", "sf:paragraphstyle-10", "Series_0_SFCPieSeriesValueParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:paragraphstyle", "sf:paragraphstyle-11", "tabular-default-header-row-cell-paragraph-style-id", "paragraph-style-default"},
    {"sf:paragraphstyle", "sf:paragraphstyle-12", "tabular-default-header-col-cell-paragraph-style-id", "paragraph-style-default"},
    {"sf:paragraphstyle", "sf:paragraphstyle-13", "Series_1_SFCBarSeriesValueParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:paragraphstyle", "sf:paragraphstyle-14", "Series_1_SFCPieSeriesValueParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:liststyle", "sf:liststyle-1", "kSFTCellCommentListStyleID", "list-style-default"},
    {"sf:layoutstyle", "sf:layoutstyle-0", "graphic-line-layout-style-default", "layout-style-default"},
    {"sf:layoutstyle", "sf:layoutstyle-1", "tabular-default-body-cell-layout-style-id", "layout-style-default"},
    {"sf:characterstyle", "sf:characterstyle-0", "character-style-null", ""},
    {"sf:cell-style", "sf:cell-style-0", "tabular-default-header-row-cell-style-id", ""},
    {"sf:cell-style", "sf:cell-style-1", "tabular-default-footer-row-cell-style-id", ""},
    {"ls:workspace-style", "ls:workspace-style-0", "workspace-style", ""},
    {"sf:paragraphstyle", "sf:paragraphstyle-15", "SFCChartTitleParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:graphic-style", "sf:graphic-style-0", "graphic-textbox-style-default", ""},
    {"sf:paragraphstyle", "sf:paragraphstyle-17", "Series_5_SFCBarSeriesValueParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:paragraphstyle", "sf:paragraphstyle-18", "Series_5_SFCPieSeriesValueParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:paragraphstyle", "sf:paragraphstyle-19", "SFCCategoryAxisTitleParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:paragraphstyle", "sf:paragraphstyle-20", "Series_5_SFCLineSeriesValueParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:paragraphstyle", "sf:paragraphstyle-21", "Series_5_SFCAreaSeriesValueParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:paragraphstyle", "sf:paragraphstyle-22", "paragraph-style-default", ""},
    {"sf:paragraphstyle", "sf:paragraphstyle-23", "tabular-default-grl-0-cell-paragraph-style-id", "paragraph-style-default"},
    {"sf:paragraphstyle", "sf:paragraphstyle-24", "tabular-default-grl-1-cell-paragraph-style-id", "paragraph-style-default"},
    {"sf:paragraphstyle", "sf:paragraphstyle-25", "tabular-default-grl-2-cell-paragraph-style-id", "paragraph-style-default"},
    {"sf:paragraphstyle", "sf:paragraphstyle-26", "tabular-default-grl-3-cell-paragraph-style-id", "paragraph-style-default"},
    {"sf:vector-style", "sf:vector-style-0", "tabular-default-footer-border-vector-style-id", ""},
    {"sf:chart-series-style", "sf:chart-series-style-0", "Series_1", ""},
    {"sf:chart-series-style", "sf:chart-series-style-1", "Series_4", ""},
    {"sf:vector-style", "sf:vector-style-1", "tabular-default-header-border-vector-style-id", ""},
    {"sf:liststyle", "sf:liststyle-3", "list-style-default", ""},
    {"sf:liststyle-ref", "sf:liststyle-2", "graphic-textbox-list-style-default", "list-style-default"},
    {"sf:layoutstyle", "sf:layoutstyle-5", "graphic-shape-layout-style-default", "layout-style-default"},
    {"sf:paragraphstyle-ref", "sf:paragraphstyle-16", "graphic-textbox-paragraph-style-default", "paragraph-style-default"},
    {"sf:paragraphstyle", "sf:paragraphstyle-33", "kSFTCellCommentParagraphStyleID", "paragraph-style-default"},
    {"sf:tabular-style", "sf:tabular-style-0", "tabular-default-style-id", ""},
    {"sf:layoutstyle-ref", "sf:layoutstyle-9", "tabular-default-grl-2-cell-layout-style-id", "layout-style-default"},
    {"sf:layoutstyle-ref", "sf:layoutstyle-10", "tabular-default-grl-3-cell-layout-style-id", "layout-style-default"},
    {"sf:layoutstyle-ref", "sf:layoutstyle-11", "tabular-default-grl-4-cell-layout-style-id", "layout-style-default"},
    {"sf:layoutstyle-ref", "sf:layoutstyle-12", "tabular-default-table-name-layout-style-id", "layout-style-default"},
    {"sf:chart-series-style", "sf:chart-series-style-2", "Series_3", ""},
    {"sf:layoutstyle-ref", "sf:layoutstyle-7", "tabular-default-grl-0-cell-layout-style-id", "layout-style-default"},
    {"sf:layoutstyle-ref", "sf:layoutstyle-8", "tabular-default-grl-1-cell-layout-style-id", "layout-style-default"},
    {"sf:layoutstyle-ref", "sf:layoutstyle-4", "graphic-textbox-layout-style-default", "layout-style-default"},
    {"sf:paragraphstyle", "sf:paragraphstyle-42", "SFCTrendlineRSquaredParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:paragraphstyle", "sf:paragraphstyle-43", "SFCValueAxisY2TitleParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:chart-series-style", "sf:chart-series-style-3", "Series_0", ""},
    {"sf:vector-style-ref", "sf:vector-style-11", "tabular-default-grl-3-vector-style-id", ""},
    {"sf:vector-style-ref", "sf:vector-style-12", "tabular-default-grl-4-vector-style-id", ""},
    {"sf:vector-style-ref", "sf:vector-style-2", "tabular-default-header-body-vector-style-id", ""},
    {"sf:vector-style-ref", "sf:vector-style-5", "tabular-default-footer-body-vector-style-id", ""},
    {"sf:vector-style-ref", "sf:vector-style-9", "tabular-default-grl-1-vector-style-id", ""},
    {"sf:vector-style-ref", "sf:vector-style-10", "tabular-default-grl-2-vector-style-id", ""},
    {"sf:paragraphstyle-ref", "sf:paragraphstyle-45", "Series_0_SFCLineSeriesValueParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:paragraphstyle-ref", "sf:paragraphstyle-44", "Series_0_SFCAreaSeriesValueParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:paragraphstyle", "sf:paragraphstyle-46", "SFCValueAxisParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:paragraphstyle", "sf:paragraphstyle-47", "chart-paragraph-style-default", ""},
    {"sf:paragraphstyle", "sf:paragraphstyle-48", "Series_2_SFCBarSeriesValueParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:paragraphstyle", "sf:paragraphstyle-49", "Series_2_SFCPieSeriesValueParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:paragraphstyle-ref", "sf:paragraphstyle-32", "graphic-shape-paragraph-style-default", "paragraph-style-default"},
    {"sf:paragraphstyle-ref", "sf:paragraphstyle-29", "Series_1_SFCMixedSeriesValueParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:paragraphstyle-ref", "sf:paragraphstyle-34", "tabular-default-body-cell-paragraph-style-id", "paragraph-style-default"},
    {"sf:paragraphstyle", "sf:paragraphstyle-50", "SFCValueAxisY2ParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:paragraphstyle-ref", "sf:paragraphstyle-38", "Series_3_SFCBarSeriesValueParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:paragraphstyle-ref", "sf:paragraphstyle-37", "Series_3_SFCPieSeriesValueParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:paragraphstyle", "sf:paragraphstyle-51", "SFCValueAxisTitleParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:vector-style-ref", "sf:vector-style-6", "tabular-default-body-vector-style-id", ""},
    {"sf:vector-style-ref", "sf:vector-style-8", "tabular-default-grl-0-vector-style-id", ""},
    {"sf:graphic-style", "sf:graphic-style-1", "graphic-movie-style-default", ""},
    {"sf:graphic-style", "sf:graphic-style-2", "graphic-shape-style-default", ""},
    {"sf:graphic-style", "sf:graphic-style-3", "graphic-image-style-default", ""},
    {"sf:cell-style-ref", "sf:cell-style-4", "tabular-default-grl-0-cell-style-id", ""},
    {"sf:cell-style-ref", "sf:cell-style-5", "tabular-default-grl-1-cell-style-id", ""},
    {"sf:cell-style-ref", "sf:cell-style-7", "tabular-default-grl-3-cell-style-id", ""},
    {"sf:cell-style-ref", "sf:cell-style-8", "tabular-default-grl-4-cell-style-id", ""},
    {"sf:cell-style-ref", "sf:cell-style-2", "tabular-default-body-cell-style-id", ""},
    {"sf:layoutstyle", "sf:layoutstyle-13", "layout-style-default", ""},
    {"sf:vector-style-ref", "sf:vector-style-7", "tabular-default-border-vector-style-id", ""},
    {"sf:chart-series-style", "sf:chart-series-style-4", "Series_5", ""},
    {"sf:connection-style", "sf:connection-style-0", "graphic-connection-line-style-default", ""},
    {"sf:paragraphstyle", "sf:paragraphstyle-53", "Series_2_SFCLineSeriesValueParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:paragraphstyle", "sf:paragraphstyle-54", "Series_2_SFCAreaSeriesValueParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:paragraphstyle-ref", "sf:paragraphstyle-35", "tabular-default-grl-4-cell-paragraph-style-id", "paragraph-style-default"},
    {"sf:paragraphstyle-ref", "sf:paragraphstyle-31", "Series_4_SFCLineSeriesValueParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:paragraphstyle-ref", "sf:paragraphstyle-30", "Series_4_SFCAreaSeriesValueParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:paragraphstyle-ref", "sf:paragraphstyle-52", "Series_5_SFCMixedSeriesValueParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:paragraphstyle-ref", "sf:paragraphstyle-40", "Series_3_SFCLineSeriesValueParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:paragraphstyle-ref", "sf:paragraphstyle-39", "Series_3_SFCAreaSeriesValueParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:paragraphstyle", "sf:paragraphstyle-55", "SFCCategoryAxisParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:layoutstyle", "sf:layoutstyle-14", "kSFTCellCommentLayoutStyleID", "layout-style-default"},
    {"sf:liststyle-ref", "sf:liststyle-4", "graphic-shape-list-style-default", "list-style-default"},
    {"sf:chart-series-style", "sf:chart-series-style-5", "Series_2", ""},
    {"sf:layoutstyle-ref", "sf:layoutstyle-3", "tabular-default-footer-cell-layout-style-id", "layout-style-default"},
    {"sf:cell-style-ref", "sf:cell-style-3", "tabular-default-header-column-cell-style-id", ""},
    {"sf:chart-style", "sf:chart-style-0", "chart-style-default", ""},
    {"sf:cell-style-ref", "sf:cell-style-6", "tabular-default-grl-2-cell-style-id", ""},
    {"sf:vector-style-ref", "sf:vector-style-3", "tabular-default-header-separator-vector-style-id", ""},
    {"sf:vector-style-ref", "sf:vector-style-4", "tabular-default-footer-separator-vector-style-id", ""},
    {"sf:paragraphstyle-ref", "sf:paragraphstyle-28", "Series_1_SFCLineSeriesValueParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:paragraphstyle-ref", "sf:paragraphstyle-27", "Series_1_SFCAreaSeriesValueParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:paragraphstyle-ref", "sf:paragraphstyle-41", "Series_3_SFCMixedSeriesValueParagraphStyleProperty", "chart-paragraph-style-default"},
    {"sf:layoutstyle-ref", "sf:layoutstyle-2", "tabular-default-header-row-cell-layout-style-id", "layout-style-default"},
    {"sf:layoutstyle-ref", "sf:layoutstyle-6", "tabular-default-header-col-cell-layout-style-id", "layout-style-default"},
    {"sf:liststyle-ref", "sf:liststyle-0", "graphic-line-list-style-default", "list-style-default"},
    {"sf:graphic-style", "sf:graphic-style-4", "graphic-line-style-default", ""},
    {"sf:graphic-style", "sf:graphic-style-5", "kSFTCellCommentStyleID", ""},
    {"sf:paragraphstyle-ref", "sf:paragraphstyle-36", "tabular-default-table-name-paragraph-style-id", "paragraph-style-default"},
};

// Pins the overall form of the text before other tests look inside it. The substring counts used
// throughout depend on this form: one run of tags with no text between them, no entities and no
// line breaks.
TEST(NumbersDefaultStyleSheet, IsOneFixedPrintableAsciiBlock)
{
    nsNumbersWriter::CNumbersStyleSheetHelepr helper;
    const std::wstring first = helper.GetXmlDefaultSheetStyleDefaultStyleStr();
    EXPECT_EQ(first.size(), 300527u);
    // A second call on the same helper must give identical text. Any state carried between calls,
    // such as an ID counter that keeps running, would show up here.
    EXPECT_EQ(helper.GetXmlDefaultSheetStyleDefaultStyleStr(), first);
    EXPECT_EQ(helper.GetDefaultStyleStr(), first);
    // The range starts at the space and ends at the tilde, so tabs and newlines are excluded as
    // well as non-ASCII characters. It also means a narrow copy needs one byte per character,
    // which is why the same length is expected of both strings.
    EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](wchar_t c) { return c >= 0x20 && c <= 0x7e; }));
    const std::string text = DefaultSheet();
    EXPECT_EQ(text.size(), 300527u);
    // rfind with position 0 can only match at the very start, so this is a prefix test that
    // doesn't scan the rest of the text.
    EXPECT_EQ(text.rfind("<sf:styles>", 0), 0u);
    // The closing tag is 12 characters long, hence the 12 taken off the end.
    EXPECT_EQ(text.substr(text.size() - 12), "</sf:styles>");
    // Tags only: every tag ends where the next begins.
    EXPECT_EQ(Count(text, "<"), 9059u);
    // Equal counts of both brackets, with one fewer joined pair than there are tags, prove that
    // nothing stands between tags: 9059 tags have 9058 places where one meets the next. An
    // indented or pretty-printed sheet would fail on the third count.
    EXPECT_EQ(Count(text, ">"), 9059u);
    EXPECT_EQ(Count(text, "><"), 9058u);
    // The block declares no namespaces of its own; it is meant to sit inside a root element that
    // declares the prefixes.
    EXPECT_EQ(Count(text, "xmlns"), 0u);
    // Without entities the raw attribute text equals the attribute value, so searching the string
    // and reading the parsed tree give the same answers.
    EXPECT_EQ(Count(text, "&"), 0u);
}

// Runs the block through xmllint twice, once wrapped and once bare. The pair shows that the
// prefixes come from the surrounding element: the wrapped text must pass without any message,
// while the bare text must be reported for its undeclared sf prefix.
TEST(NumbersDefaultStyleSheet, IsNamespaceWellFormedOnlyUnderTheRootsPrefixes)
{
    if (!package_kit::HaveProgram("xmllint")) GTEST_SKIP() << "xmllint is not installed";
    const package_kit::ToolResult wrapped = Xmllint(Wrap(DefaultSheet()));
    EXPECT_EQ(wrapped.status, 0);
    // The status alone would not be enough, because a namespace complaint leaves it unchanged; the
    // output has to be empty too.
    EXPECT_EQ(wrapped.output, "");
    // xmllint reports namespace errors without failing, so its report is what tells.
    const package_kit::ToolResult alone = Xmllint(DefaultSheet());
    EXPECT_NE(alone.output.find("namespace error : Namespace prefix sf on styles is not defined"), std::string::npos)
        << alone.output.substr(0, 400);
}

// Walks the table and the parsed entries in step, so an added, dropped or moved entry shows up at
// its own row. Messages number the rows from 1, while the index runs from 0.
TEST(NumbersDefaultStyleSheet, EntriesFollowTheFixedTableRowByRow)
{
    // Fatal on purpose: the loop indexes children up to 114 and would read past the end of a
    // shorter list.
    ASSERT_EQ(Styles().children.size(), 115u);
    // Built over the whole block and not just the direct entries, because the definitions behind
    // the reference rows lie deeper in the tree.
    const auto byId = ById(Block());
    size_t definitions = 0;
    for (size_t i = 0; i < 115; ++i) {
        const Entry& e = kEntries[i];
        const mini_xml::Node& entry = Styles().children[i];
        EXPECT_EQ(entry.name, e.element) << "entry " << i + 1;
        // The length test comes first because size() - 4 is unsigned: for a name shorter than four
        // characters it would wrap to a huge position and compare would throw. For
        // sf:liststyle-ref the last four characters are -ref, so the row counts as a reference.
        const bool reference = entry.name.size() > 4 && entry.name.compare(entry.name.size() - 4, 4, "-ref") == 0;
        // A definition announces its identifier in sfa:ID, a reference repeats it in sfa:IDREF;
        // the table keeps both in the same column.
        EXPECT_EQ(entry.Attr(reference ? "sfa:IDREF" : "sfa:ID"), e.id) << "entry " << i + 1;
        if (reference) {
            // A reference holds the sfa:IDREF and no other attribute. Its ident and parent
            // therefore have to be read from the definition looked up below.
            EXPECT_EQ(entry.attrs.size(), 1u) << "entry " << i + 1;
        } else {
            ++definitions;
        }
        // The style itself: a definition here or nested in an earlier entry.
        const auto it = byId.find(e.id);
        // Must stop the test on failure, since the next lines dereference the iterator.
        ASSERT_NE(it, byId.end()) << e.id;
        EXPECT_EQ(it->second->Attr("sf:ident"), e.ident) << "entry " << i + 1;
        EXPECT_EQ(it->second->Attr("sf:parent-ident"), e.parent) << "entry " << i + 1;
        // Separates a missing parent from an empty one, which comparing values can't do. The
        // std::string is needed because comparing e.parent with a literal directly would compare
        // addresses, not characters.
        EXPECT_EQ(it->second->Has("sf:parent-ident"), std::string(e.parent) != "") << "entry " << i + 1;
    }
    // The other 49 of the 115 rows are references. With the 49 nested definitions they point to,
    // the sheet holds 66 + 49 = 115 styles, the same number as its entries.
    EXPECT_EQ(definitions, 66u);
    // Spot rows: six reference entries.
    const std::pair<int, const char*> references[] = {{40, "sf:liststyle-2"},       {42, "sf:paragraphstyle-16"},
                                                      {52, "sf:layoutstyle-4"},     {68, "sf:paragraphstyle-32"},
                                                      {99, "sf:liststyle-4"},       {112, "sf:liststyle-0"}};
    // Positions in the list are 1-based like the failure messages, so row 40 is read from index
    // 39.
    for (const auto& r : references) EXPECT_EQ(Styles().children[r.first - 1].Attr("sfa:IDREF"), r.second) << r.first;
}

// Checks that each identifier family is numbered 0, 1, 2 and so on in the order its definitions
// appear in the text, nested ones included. Inserting a definition in the middle therefore shifts
// every later number of that family, together with the references to them.
TEST(NumbersDefaultStyleSheet, IdentifierFamiliesCountFromZeroInDocumentOrder)
{
    // The first twelve families are the style kinds and add up to 115. With the helper objects
    // such as strokes, patterns and shadows the total comes to the 737 identifiers expected below.
    const std::pair<const char*, int> families[] = {
        {"sf:paragraphstyle", 56},       {"sf:characterstyle", 1},      {"sf:liststyle", 5},
        {"sf:layoutstyle", 15},          {"sf:cell-style", 9},          {"sf:vector-style", 13},
        {"sf:graphic-style", 6},         {"sf:connection-style", 1},    {"sf:tabular-style", 1},
        {"sf:chart-style", 1},           {"sf:chart-series-style", 6},  {"ls:workspace-style", 1},
        {"sf:stroke", 127},              {"sf:pattern", 127},           {"sf:padding", 16},
        {"sf:external-text-wrap", 6},    {"sf:mutable-array", 16},      {"sf:array", 4},
        {"sf:list-label-typeinfo", 28},  {"sf:list-label-geometry", 36}, {"sf:number-format", 18},
        {"sf:date-format", 9},           {"sf:duration-format", 9},     {"sf:geometry", 1},
        {"sf:shadow", 12},               {"sf:angle-gradient", 37},     {"sf:stops", 37},
        {"sf:gradient-stop", 74},        {"sf:texture-fill", 30},       {"sf:line-end", 12},
        {"NSBezierPath", 12},            {"sf:vector3d", 7},            {"sf:set", 1},
        {"sf:core-image-filter-info", 2}, {"sf:core-image-filter-descriptor", 1},
    };
    const std::vector<std::string> ids = AttributeValues(DefaultSheet(), "sfa:ID");
    EXPECT_EQ(ids.size(), 737u);
    // A set drops repeats, so equal sizes mean that no identifier is defined twice. Lookups by
    // identifier and searches for the first match both depend on that.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
    std::map<std::string, int> next;
    for (const std::string& id : ids) {
        const auto split = SplitId(id);
        // A family not met before starts at 0 because operator[] creates its counter with that
        // value. The counter then advances by one, so a gap, a repeat or a swapped pair fails at
        // the first identifier out of step.
        EXPECT_EQ(split.second, next[split.first]++) << id;
    }
    // Has to be read before the loop below, whose operator[] would add any family missing from the
    // sheet and so change the size.
    EXPECT_EQ(next.size(), 35u);
    for (const auto& f : families) EXPECT_EQ(next[f.first], f.second) << f.first;
    // Stroke n holds pattern n.
    const std::string text = DefaultSheet();
    // Samples the first stroke, the last one and two in between. The searched text breaks off
    // inside the type value, so it fixes the pattern as the stroke's first child and its phase as
    // 0, whatever the type is.
    for (int n : {0, 78, 113, 126})
        EXPECT_NE(text.find("sfa:ID=\"sf:stroke-" + std::to_string(n) + "\"><sf:pattern sf:phase=\"0\" sf:type=\"" ),
                  std::string::npos) << n;
    // As many patterns open directly inside a parent tag as there are strokes defined. Both
    // families have 127 members numbered in document order, which ties stroke n to pattern n
    // beyond the sampled ones.
    EXPECT_EQ(Count(text, "sfa:ID=\"sf:stroke-"), Count(text, "\"><sf:pattern sf:phase="));
}

// Checks that a reader going through the text once from the top meets each definition before any
// reference to it. The totals also fit together: 49 entry references, 51 style references inside
// properties and 83 to helper objects make 183.
TEST(NumbersDefaultStyleSheet, ReferencesResolveBackwardsWithTheirFixedCounts)
{
    const std::string text = DefaultSheet();
    const std::vector<std::string> refs = AttributeValues(text, "sfa:IDREF");
    EXPECT_EQ(refs.size(), 183u);
    for (const std::string& r : refs) {
        // The closing quote is part of the search so that sf:stroke-11 doesn't match the start of
        // sf:stroke-113. The equals sign after sfa:ID likewise keeps sfa:IDREF from matching.
        const size_t definition = text.find("sfa:ID=\"" + r + "\"");
        ASSERT_NE(definition, std::string::npos) << r;
        // Comparing with the first reference is enough: when that one comes after the definition,
        // all later ones do too.
        EXPECT_LT(definition, text.find("sfa:IDREF=\"" + r + "\"")) << r;
    }
    std::map<std::string, int> byTarget;
    for (const std::string& r : refs) ++byTarget[r];
    // These are the targets that aren't styles, and their counts sum to 83. One shadow accounts
    // for 67 of them: sf:shadow-0, the null shadow that is defined once and then shared.
    const std::pair<const char*, int> targets[] = {
        {"sf:shadow-0", 67}, {"sf:list-label-typeinfo-18", 8}, {"sf:array-0", 2}, {"sf:stroke-113", 2},
        {"sf:stroke-114", 2}, {"sf:geometry-0", 1}, {"sf:core-image-filter-descriptor-0", 1}};
    for (const auto& t : targets) EXPECT_EQ(byTarget[t.first], t.second) << t.first;

    // Style references inside properties, by the kind of style they name.
    std::map<std::string, int> inProperties;
    // An explicit stack replaces recursion. The order of visits doesn't matter because only totals
    // are kept, and the stored pointers stay good because the tree is never changed.
    std::vector<const mini_xml::Node*> stack = {&Styles()};
    while (!stack.empty()) {
        const mini_xml::Node* n = stack.back();
        stack.pop_back();
        for (const mini_xml::Node& c : n->children) {
            // Direct children of sf:styles are left out, as the table test already covers those 49
            // references. A node is tested while its parent is being visited, so it is counted
            // once. References to helper objects land in the map as well but are not read from it.
            if (n != &Styles() && c.Has("sfa:IDREF")) ++inProperties[c.name];
            stack.push_back(&c);
        }
    }
    const std::pair<const char*, int> kinds[] = {
        {"sf:paragraphstyle-ref", 36}, {"sf:chart-series-style-ref", 6}, {"sf:layoutstyle-ref", 4},
        {"sf:cell-style-ref", 2},      {"sf:vector-style-ref", 2},       {"sf:liststyle-ref", 1}};
    int styleReferences = 0;
    for (const auto& k : kinds) {
        EXPECT_EQ(inProperties[k.first], k.second) << k.first;
        styleReferences += k.second;
    }
    // Sums the listed kinds only: 36 + 6 + 4 + 2 + 2 + 1.
    EXPECT_EQ(styleReferences, 51);
}

// Counts number and null values by their exact spelling. Since each pattern includes the closing
// of the tag, the type has to be the last attribute of an element without content.
TEST(NumbersDefaultStyleSheet, ValueElementsHaveTheirFixedCounts)
{
    const std::string text = DefaultSheet();
    EXPECT_EQ(Count(text, "sfa:type=\"i\"/>"), 357u);
    EXPECT_EQ(Count(text, "sfa:type=\"f\"/>"), 180u);
    EXPECT_EQ(Count(text, "sfa:type=\"d\"/>"), 27u);
    // The space after the name keeps sf:number-format elements out of the count. The sum is 564; a
    // number with a fourth type, or with an attribute after its type, would break the equality.
    EXPECT_EQ(Count(text, "<sf:number "), 357u + 180u + 27u);
    EXPECT_EQ(Count(text, "sfa:sfclass=\"number\""), 62u);
    // Covers only the bare null element. The null shadow is written differently, with an
    // sf:is-null attribute on sf:shadow, and is not part of this total.
    EXPECT_EQ(Count(text, "<sf:null/>"), 603u);
}

// Expects all styles of a group to list the same number of properties in their sf:property-map, so
// a property dropped from one style or added to just one is caught by name.
TEST(NumbersDefaultStyleSheet, StylesListTheirKindsPropertyCounts)
{
    // Several idents share one expected count, which avoids repeating it for each series, cell or
    // vector style.
    struct Case {
        std::vector<std::string> idents;
        size_t properties;
    };
    // Both lists must be complete before cases is built, because each Case takes a copy. They end
    // up with 4 + 5 = 9 cell styles and 8 + 5 = 13 vector styles, which is the whole of both
    // families.
    std::vector<std::string> cells, vectors;
    // Cell styles spell this part header-column, whereas the paragraph and layout idents in the
    // table use header-col. The two can't be swapped when building an ident.
    for (const char* part : {"header-row", "footer-row", "body", "header-column"})
        cells.push_back(std::string("tabular-default-") + part + "-cell-style-id");
    for (const char* part : {"footer-border", "header-border", "header-body", "header-separator", "footer-separator",
                             "footer-body", "body", "border"})
        vectors.push_back(std::string("tabular-default-") + part + "-vector-style-id");
    // Five grouping levels, 0 to 4, each with a cell style and a vector style.
    for (int level = 0; level < 5; ++level) {
        cells.push_back("tabular-default-grl-" + std::to_string(level) + "-cell-style-id");
        vectors.push_back("tabular-default-grl-" + std::to_string(level) + "-vector-style-id");
    }
    const std::vector<Case> cases = {
        {{"tabular-default-style-id"}, 39},
        {{"workspace-style"}, 14},
        {{"chart-style-default"}, 153},
        {{"Series_0", "Series_1", "Series_2", "Series_3", "Series_4", "Series_5"}, 89},
        {cells, 10},
        {vectors, 2},
        {{"graphic-textbox-style-default", "graphic-shape-style-default"}, 10},
        {{"graphic-connection-line-style-default"}, 10},
        {{"graphic-line-style-default"}, 8},
        {{"graphic-image-style-default"}, 6},
        {{"kSFTCellCommentStyleID"}, 4},
        {{"graphic-movie-style-default"}, 1},
    };
    for (const Case& c : cases)
        for (const std::string& ident : c.idents) {
            // The search has to reach below the direct entries: styles such as
            // tabular-default-grl-0-cell-style-id appear there only as references, which have no
            // ident.
            const mini_xml::Node* style = ByIdent(Styles(), ident);
            ASSERT_NE(style, nullptr) << ident;
            // Checked separately so that a style without a property map ends the test with its
            // ident in the message, not with a null dereference on the next line.
            ASSERT_NE(style->Kid("sf:property-map"), nullptr) << ident;
            // Counts only the direct children of the map, one per property; whatever is nested
            // inside a property's value has no effect.
            EXPECT_EQ(style->Kid("sf:property-map")->children.size(), c.properties) << ident;
        }
    const mini_xml::Node* sheet = ByIdent(Styles(), "workspace-style");
    ASSERT_NE(sheet, nullptr);
    // Index 2 is the third property. The name is compared letter for letter, so its spelling here
    // has to stay exactly as the sheet writes it.
    EXPECT_EQ(sheet->Kid("sf:property-map")->children[2].name, "sf:LSWorkspacePaginagedProperty");
}

// Pins a few complete fragments and values that the count tests would let through if they changed,
// such as a colour component, a scale or a shadow offset.
TEST(NumbersDefaultStyleSheet, SpotValues)
{
    const std::string text = DefaultSheet();
    const std::string rgba = "sfa:sfclass=\"color\" xsi:type=\"sfa:calibrated-rgb-color-type\"/>";
    // Each fragment runs over enough neighbouring markup to be unique in the sheet. Several also
    // fix where a shared object is defined: the geometry, for example, is defined in one property
    // and referred to in the very next one.
    const std::string cases[] = {
        "sf:ident=\"tabular-default-header-row-cell-style-id\" sfa:ID=\"sf:cell-style-0\"><sf:property-map><sf:fill>"
        "<sf:color sfa:a=\"1\" sfa:b=\"0.69803911447525024\" sfa:g=\"0.70196086168289185\" sfa:r=\"0.69019621610641479\" " + rgba,
        "<sf:LSWorkspaceContentScaleProperty><sf:number sfa:number=\"0.80214721\" sfa:type=\"f\"/>"
        "</sf:LSWorkspaceContentScaleProperty>",
        "<sf:path sfa:ID=\"NSBezierPath-0\" sfa:path=\"M 0.000000 0.000000 L 6.000000 0.000000\"/>",
        "<sf:SFTDefaultGeometryProperty><sf:geometry sfa:ID=\"sf:geometry-0\"><sf:naturalSize sfa:h=\"125\" sfa:w=\"288\"/>"
        "<sf:size sfa:h=\"125\" sfa:w=\"288\"/><sf:position sfa:x=\"0\" sfa:y=\"0\"/></sf:geometry>"
        "</sf:SFTDefaultGeometryProperty><sf:SFTDefaultInlineGeometryProperty><sf:geometry-ref sfa:IDREF=\"sf:geometry-0\"/>",
        "<sf:textShadow><sf:shadow sf:angle=\"45\" sf:disabled=\"false\" sf:offset=\"1.8896551\" sf:opacity=\"0.31034482\" "
        "sf:radius=\"2\" sfa:ID=\"sf:shadow-3\">",
        "<sf:SFCLabelShadowProperty><sf:shadow sf:is-null=\"true\" sfa:ID=\"sf:shadow-0\"/></sf:SFCLabelShadowProperty>",
        "<sf:SFCValueAxisMajorTickStrokeProperty><sf:stroke-ref sfa:IDREF=\"sf:stroke-113\"/>",
        "<sf:core-image-filter-info filter_visibility=\"false\" sfa:ID=\"sf:core-image-filter-info-0\">"
        "<sf:core-image-filter-descriptor sf:filterClassName=\"SFIUDropShadow\" sfa:ID=\"sf:core-image-filter-descriptor-0\"/>",
    };
    // Exactly one match is required, so a fragment fails both when its value changes and when a
    // second copy of it appears.
    for (const std::string& c : cases) EXPECT_EQ(Count(text, c), 1u) << c;
    // Border widths: six thin, seven wide.
    size_t thin = 0, wide = 0;
    for (const mini_xml::Node* v : Block().All("sf:vector-style")) {
        // Reads the first child of the second property, which carries the width. The index relies
        // on vector styles having two properties, as the property count test expects.
        const std::string width = v->Kid("sf:property-map")->children[1].children[0].Attr("sf:width");
        // Adds 1 or 0 from the comparison. Widths are compared as text, so 0.35 would not count as
        // 0.34999999. Six and seven together account for all 13 vector styles, leaving none with
        // another width.
        thin += width == "0.34999999";
        wide += width == "0.75";
    }
    EXPECT_EQ(thin, 6u);
    EXPECT_EQ(wide, 7u);
    // The series styles stand in the order 1, 4, 3, 0, 5, 2.
    const char* const order[] = {"1", "4", "3", "0", "5", "2"};
    // Shows that the number in a series style's identifier is its place in the document, not its
    // series index: Series_1 comes first and has sf:chart-series-style-0, while Series_0 comes
    // fourth and has sf:chart-series-style-3.
    for (int i = 0; i < 6; ++i) {
        const mini_xml::Node* series = ByIdent(Styles(), std::string("Series_") + order[i]);
        ASSERT_NE(series, nullptr);
        EXPECT_EQ(series->Attr("sfa:ID"), "sf:chart-series-style-" + std::to_string(i));
        EXPECT_EQ(series->Attr("sf:seriesIndex"), order[i]);
        EXPECT_EQ(series->Attr("sf:name"), std::string("Series_") + order[i]);
    }
}

// Guards the identifiers that other markup refers to by fixed number. Renumbering a family would
// leave those references pointing to a different style or to none, so number and ident are checked
// as a pair.
TEST(NumbersDefaultStyleSheet, IdentifiersTheGeneratedMarkupUsesResolve)
{
    const auto byId = ById(Block());
    const std::pair<const char*, const char*> ids[] = {
        {"sf:layoutstyle-4", "graphic-textbox-layout-style-default"},
        {"sf:paragraphstyle-16", "graphic-textbox-paragraph-style-default"},
        {"sf:paragraphstyle-36", "tabular-default-table-name-paragraph-style-id"},
        {"sf:graphic-style-0", "graphic-textbox-style-default"},
        {"sf:graphic-style-2", "graphic-shape-style-default"},
        {"sf:graphic-style-3", "graphic-image-style-default"},
        {"sf:cell-style-2", "tabular-default-body-cell-style-id"},
        {"sf:vector-style-7", "tabular-default-border-vector-style-id"},
        {"sf:tabular-style-0", "tabular-default-style-id"},
        {"sf:layoutstyle-12", "tabular-default-table-name-layout-style-id"},
        {"ls:workspace-style-0", "workspace-style"},
    };
    for (const auto& i : ids) {
        const auto it = byId.find(i.first);
        ASSERT_NE(it, byId.end()) << i.first;
        EXPECT_EQ(it->second->Attr("sf:ident"), i.second) << i.first;
    }
    // Together with the next line this covers the two families in full, 9 cell styles and 13
    // vector styles, so any number in these ranges can be referred to.
    for (int n = 0; n <= 8; ++n) EXPECT_EQ(byId.count("sf:cell-style-" + std::to_string(n)), 1u) << n;
    for (int n = 0; n <= 12; ++n) EXPECT_EQ(byId.count("sf:vector-style-" + std::to_string(n)), 1u) << n;
    // Numbers the generated markup takes next are free.
    for (const char* free : {"ls:workspace-style-1", "sf:external-text-wrap-6", "sf:paragraphstyle-56"})
        EXPECT_EQ(byId.count(free), 0u) << free;
    // Every parent is one of the four roots.
    const std::set<std::string> roots = {"paragraph-style-default", "chart-paragraph-style-default",
                                         "layout-style-default", "list-style-default"};
    const std::vector<std::string> parents = AttributeValues(DefaultSheet(), "sf:parent-ident");
    // Made up of 54 paragraph, 14 layout and 4 list styles, which is each of those families
    // without its roots. The roots have no parent themselves, so inheritance is a single step
    // deep.
    EXPECT_EQ(parents.size(), 72u);
    for (const std::string& p : parents) EXPECT_EQ(roots.count(p), 1u) << p;
    // A parent is named by ident and not by identifier, so the ID checks wouldn't notice a missing
    // root; this lookup does.
    for (const std::string& r : roots) EXPECT_NE(ByIdent(Styles(), r), nullptr) << r;
}

// Catches any change of even one byte, but can't say where it is; the other tests narrow that
// down. A deliberate change to the sheet needs a new digest here along with whichever lengths and
// counts it affects.
TEST(NumbersDefaultStyleSheet, TextIsFrozen)
{
    if (!package_kit::HaveProgram("sha256sum")) GTEST_SKIP() << "sha256sum is not installed";
    EXPECT_EQ(Sha256(DefaultSheet()), "ef3fda2ad78cc113de037aed425cae16c81e89421a07dc697711d2ea05107926");
}

}  // namespace
