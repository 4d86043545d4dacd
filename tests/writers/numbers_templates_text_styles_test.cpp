// The 77 paragraph, character, list and layout styles of the default style sheet, each rendered
// alone: property lists and their order per kind, how unset properties are written, the values
// each style sets, list arrays and layout paddings.

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "NumbersLib/DefaultStyleSheet.h"
#include "NumbersLib/DefaultStyles.h"
#include "writers/numbers_templates_kit.h"

namespace {

using namespace numbers_templates_kit;
using nsNumbersWriter::nsTemplates::StyleRegistry;

// Splits on any run of whitespace, so the literals below can break anywhere between names. An
// empty string gives an empty vector, which is what a style with an empty property map has to
// match.
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The order is part of the expectation: the names are compared as a sequence with the children of
// the rendered property map. Moving a name here without the same move in the style sheet fails
// each style that uses this list.
const char kParagraphProperties[] =
    "fontName fontSize fontColor bold italic capitalization underline underlineWidth underlineColor word_underline "
    "strikethru strikethruWidth strikethruColor word_strikethrough hidden outline outlineColor baselineShift kerning "
    "tracking superscript textBackground language textShadow ligatures atsuFontFeatures writingDirection "
    "firstLineIndent leftIndent rightIndent defaultTabStops tabs lineSpacing alignment spaceBefore spaceAfter "
    "keepLinesTogether keepWithNext pageBreakBefore widowControl hyphenate paragraphFill followingParagraphStyle "
    "listStyle firstTopicNumber decimalTab tocStyle showInTOC paragraphBorderType paragraphStroke "
    "paragraphRuleWidth paragraphRuleOffset outlineLevel outlineStyleType";
// These are written with an sf:null child when unset, while an unset number or string becomes a
// self-closed element. textShadow is kept out because it occurs in both forms, and the null test
// counts it apart.
const char kNullObjectProperties[] =
    "underlineColor strikethruColor outlineColor textBackground language paragraphFill followingParagraphStyle "
    "listStyle tocStyle paragraphStroke";
// Used by the two layout styles that carry the whole list. The graphic and table cell layouts have
// shorter lists, spelled out in AllTextStyles.
const char kAllLayoutProperties[] =
    "layoutParagraphStyle layoutMargins padding minimumHorizontalInset columns verticalAlignment "
    "followingLayoutStyle layoutContinuous verticalText shrinkTextToFit";

// Built on first use and then shared by the tests of this program. It is const because a change
// made in one test would show up in the ones that run after it.
const StyleRegistry& TextStyles()
{
    static const StyleRegistry styles = [] {
        StyleRegistry r;
        nsNumbersWriter::nsTemplates::AddDefaultTextStyles(r);
        return r;
    }();
    return styles;
}

// The emitter is new on each call, so generated IDs start over for each style. That is why the
// expected texts can name sf:shadow-0, sf:padding-0 or sf:array-0 whatever was rendered before.
std::string RenderAlone(const std::string& ident)
{
    nsTemplate::CTemplateEmitter emitter;
    nsNumbersWriter::nsTemplates::ConfigureEmitter(emitter);
    std::string out;
    emitter.Write(TextStyles().at(ident), out);
    return out;
}

// Text that does not parse gives a default node instead of an access through an empty result. The
// comparison of the element name then reports the bad style by its ident.
mini_xml::Node ParseAlone(const std::string& ident)
{
    auto parsed = mini_xml::Parse(RenderAlone(ident));
    return parsed ? *parsed : mini_xml::Node();
}

// Drops the three characters of the "sf:" prefix from each name. A style without a property map
// gives the same empty list as one with an empty map, so the caller has to tell those two apart by
// the rendered text.
std::vector<std::string> PropertyNames(const mini_xml::Node& style)
{
    std::vector<std::string> names;
    if (const mini_xml::Node* map = style.Kid("sf:property-map"))
        for (const std::string& n : map->ChildNames()) names.push_back(n.substr(3));
    return names;
}

// Properties holding something other than sf:null, as "name=<child>" (a nested style as
// "name=style:ident").
std::set<std::string> SetValues(const mini_xml::Node& style)
{
    std::set<std::string> values;
    if (const mini_xml::Node* map = style.Kid("sf:property-map"))
        for (const mini_xml::Node& p : map->children) {
            // Both unset forms are skipped here: a self-closed element has no children, and a null
            // one has sf:null as its first child. What remains is a real value.
            if (p.children.empty() || p.children[0].name == "sf:null") continue;
            const mini_xml::Node& v = p.children[0];
            // A nested style is reduced to its ident, so a paragraph style that points at a list
            // style compares as "listStyle=style:graphic-line-list-style-default" and not as the
            // whole list style. Other values are compared by their full serialized text,
            // attributes included.
            values.insert(p.name.substr(3) + "=" + (v.Has("sf:ident") ? "style:" + v.Attr("sf:ident") : Serialize(v)));
        }
    return values;
}

// Complements SetValues: self-closed properties appear in neither set, which lets a test tell null
// from merely empty.
std::set<std::string> NullProperties(const mini_xml::Node& style)
{
    std::set<std::string> names;
    if (const mini_xml::Node* map = style.Kid("sf:property-map"))
        for (const mini_xml::Node& p : map->children)
            if (p.children.size() == 1 && p.children[0].name == "sf:null") names.insert(p.name.substr(3));
    return names;
}

// The result is compared as text with serialized nodes, so the attribute order and the spelling of
// the number matter: "10" with type "f" would not match "10.0" or type "i".
std::string Num(const char* v, const char* t)
{
    return std::string("<sf:number sfa:number=\"") + v + "\" sfa:type=\"" + t + "\"/>";
}

// Three header and footer styles plus grouping levels 0 to 4 make eight idents. They are kept
// together because the values test expects the same four values from all of them.
std::vector<std::string> TableHeadingParagraphs()
{
    std::vector<std::string> idents = {"tabular-default-header-row-cell-paragraph-style-id",
                                       "tabular-default-header-col-cell-paragraph-style-id",
                                       "tabular-default-footer-cell-paragraph-style-id"};
    for (int level = 0; level < 5; ++level)
        idents.push_back("tabular-default-grl-" + std::to_string(level) + "-cell-paragraph-style-id");
    return idents;
}

// One expected style: which element it renders as and what its property map must list.
struct StyleKind {
    std::string ident;
    const char* element;
    std::string properties;  // the property list in order; empty for an empty property map
};

// The totals add up as 56 paragraph styles, 1 character style, 5 list styles and 15 layout styles,
// 77 in all. A style added to the default sheet needs an entry here and new totals in the tests.
std::vector<StyleKind> AllTextStyles()
{
    std::vector<StyleKind> kinds;
    const std::string cellLayout = "padding verticalAlignment";
    const std::string graphicLayout = "layoutParagraphStyle padding columns verticalAlignment";
    const std::string list = "listTextIndents listLabelIndents listLabelTypes listLabelGeometries";
    for (const char* ident : {"paragraph-style-default", "chart-paragraph-style-default",
                              "tabular-default-body-cell-paragraph-style-id",
                              "tabular-default-table-name-paragraph-style-id", "graphic-line-paragraph-style-default",
                              "graphic-textbox-paragraph-style-default", "graphic-shape-paragraph-style-default"})
        kinds.push_back({ident, "sf:paragraphstyle", kParagraphProperties});
    for (const std::string& ident : TableHeadingParagraphs()) kinds.push_back({ident, "sf:paragraphstyle", kParagraphProperties});
    for (const std::string& ident : nsNumbersWriter::nsTemplates::ChartParagraphStyleIdents())
        kinds.push_back({ident, "sf:paragraphstyle", kParagraphProperties});
    // The cell comment paragraph style lists only seven properties, so the null test, which
    // selects by the full list, passes over it.
    kinds.push_back({"kSFTCellCommentParagraphStyleID", "sf:paragraphstyle",
                     "fontName fontSize bold italic alignment keepLinesTogether listStyle"});
    kinds.push_back({"character-style-null", "sf:characterstyle", ""});
    for (const char* ident : {"list-style-default", "graphic-line-list-style-default",
                              "graphic-textbox-list-style-default", "graphic-shape-list-style-default"})
        kinds.push_back({ident, "sf:liststyle", list});
    kinds.push_back({"kSFTCellCommentListStyleID", "sf:liststyle", ""});
    kinds.push_back({"layout-style-default", "sf:layoutstyle", kAllLayoutProperties});
    kinds.push_back({"kSFTCellCommentLayoutStyleID", "sf:layoutstyle", kAllLayoutProperties});
    for (const char* kind : {"line", "textbox", "shape"})
        kinds.push_back({std::string("graphic-") + kind + "-layout-style-default", "sf:layoutstyle", graphicLayout});
    for (const char* part : {"body", "header-row", "footer", "header-col", "grl-0", "grl-1", "grl-2", "grl-3", "grl-4"})
        kinds.push_back({std::string("tabular-default-") + part + "-cell-layout-style-id", "sf:layoutstyle", cellLayout});
    // This layout has an empty map, unlike the nine cell layouts above it, and therefore cannot go
    // into their loop.
    kinds.push_back({"tabular-default-table-name-layout-style-id", "sf:layoutstyle", ""});
    return kinds;
}

TEST(NumbersDefaultTextStyles, EveryStyleListsTheExactPropertiesOfItsKind)
{
    const std::vector<StyleKind> kinds = AllTextStyles();
    ASSERT_EQ(kinds.size(), 77u);
    // Checking the registry size as well as the expected list catches a style that was added to
    // the sheet but is not expected here. The loop alone would only find missing ones.
    EXPECT_EQ(TextStyles().size(), 77u);
    size_t paragraphs = 0;
    for (const StyleKind& k : kinds) {
        const mini_xml::Node style = ParseAlone(k.ident);
        EXPECT_EQ(style.name, k.element) << k.ident;
        EXPECT_EQ(PropertyNames(style), Words(k.properties)) << k.ident;
        // The parsed tree cannot show whether the map was there at all, so the raw text is
        // searched for the self-closed element.
        if (k.properties.empty()) {
            EXPECT_NE(RenderAlone(k.ident).find("<sf:property-map/>"), std::string::npos) << k.ident;
        }
        if (std::string(k.element) == "sf:paragraphstyle") ++paragraphs;
    }
    EXPECT_EQ(paragraphs, 56u);
}

TEST(NumbersDefaultTextStyles, UnsetObjectPropertiesAreNullAndTheRestSelfClosed)
{
    const std::vector<std::string> objectProperties = Words(kNullObjectProperties);
    size_t nullShadows = 0, emptyShadows = 0;
    for (const StyleKind& k : AllTextStyles()) {
        // Compares contents, not pointers, because properties is a std::string. 55 of the 56
        // paragraph styles pass this filter.
        if (k.properties != kParagraphProperties) continue;
        const mini_xml::Node style = ParseAlone(k.ident);
        const std::set<std::string> nulls = NullProperties(style);
        const std::set<std::string> set = SetValues(style);
        for (const std::string& p : objectProperties) {
            // The equals sign is part of the prefix, so a property whose name merely begins with p
            // does not count as p being set.
            const bool isSet = std::any_of(set.begin(), set.end(), [&p](const std::string& v) { return v.rfind(p + "=", 0) == 0; });
            EXPECT_TRUE(isSet || nulls.count(p) == 1) << k.ident << " " << p;
        }
        // Nothing but the object properties and the text shadow is ever null.
        for (const std::string& n : nulls)
            EXPECT_TRUE(n == "textShadow" || std::find(objectProperties.begin(), objectProperties.end(), n) != objectProperties.end())
                << k.ident << " " << n;
        // The two counters and the one style that sets a shadow cover the 55 styles: 42 null, 12
        // self-closed, and the graphic shape style with a real shadow.
        if (nulls.count("textShadow") == 1) ++nullShadows;
        if (RenderAlone(k.ident).find("<sf:textShadow/>") != std::string::npos) ++emptyShadows;
    }
    EXPECT_EQ(nullShadows, 42u);
    EXPECT_EQ(emptyShadows, 12u);
    for (const char* ident : {"tabular-default-body-cell-paragraph-style-id", "graphic-line-paragraph-style-default",
                              "graphic-textbox-paragraph-style-default", "tabular-default-grl-4-cell-paragraph-style-id"})
        EXPECT_NE(RenderAlone(ident).find("<sf:textShadow/>"), std::string::npos) << ident;
    // The root paragraph style shows both rules side by side: its unset shadow is null, while its
    // unset font color is self-closed.
    EXPECT_NE(RenderAlone("paragraph-style-default").find("<sf:textShadow><sf:null/></sf:textShadow>"), std::string::npos);
    EXPECT_NE(RenderAlone("paragraph-style-default").find("<sf:fontColor/>"), std::string::npos);
}

// The sets are compared for equality, so a value that is set but not listed fails just like a
// missing one. Order does not matter here; the property list test covers it.
TEST(NumbersDefaultTextStyles, ParagraphStylesSetExactlyTheirValues)
{
    const std::string black =
        "<sf:color sfa:a=\"1\" sfa:b=\"0\" sfa:g=\"0\" sfa:r=\"0\" sfa:sfclass=\"color\" xsi:type=\"sfa:calibrated-rgb-color-type\"/>";
    struct Case {
        std::vector<std::string> idents;
        std::set<std::string> values;
    };
    std::vector<std::string> chart = nsNumbersWriter::nsTemplates::ChartParagraphStyleIdents();
    // The default chart style is expected to hold the same two values as the named chart styles,
    // so it joins their case.
    chart.push_back("chart-paragraph-style-default");
    const std::vector<Case> cases = {
        {{"paragraph-style-default"}, {}},
        {chart, {"fontSize=" + Num("13", "f"), "alignment=" + Num("2", "i")}},
        {TableHeadingParagraphs(),
         {"fontName=<sf:string sfa:string=\"Helvetica-Bold\"/>", "fontSize=" + Num("10", "f"), "bold=" + Num("1", "i"),
          "alignment=" + Num("4", "i")}},
        {{"tabular-default-body-cell-paragraph-style-id"}, {"fontSize=" + Num("10", "f"), "alignment=" + Num("4", "i")}},
        {{"tabular-default-table-name-paragraph-style-id"}, {"alignment=" + Num("2", "i"), "spaceAfter=" + Num("6", "f")}},
        {{"graphic-line-paragraph-style-default"},
         {"fontSize=" + Num("11", "f"), "listStyle=style:graphic-line-list-style-default",
          "outlineStyleType=" + Num("1", "i")}},
        {{"graphic-textbox-paragraph-style-default"},
         {"fontSize=" + Num("11", "f"), "listStyle=style:graphic-textbox-list-style-default",
          "outlineStyleType=" + Num("1", "i")}},
        {{"graphic-shape-paragraph-style-default"},
         {"fontColor=<sf:color sfa:a=\"1\" sfa:b=\"0.99999123811721802\" sfa:g=\"0.99997437000274658\" sfa:r=\"1\" "
          "sfa:sfclass=\"color\" xsi:type=\"sfa:calibrated-rgb-color-type\"/>",
          "textShadow=<sf:shadow sf:angle=\"45\" sf:disabled=\"false\" sf:offset=\"1.8896551\" sf:opacity=\"0.31034482\" "
          "sf:radius=\"2\" sfa:ID=\"sf:shadow-0\">" + black + "</sf:shadow>",
          "alignment=" + Num("2", "i"), "listStyle=style:graphic-shape-list-style-default"}},
        {{"kSFTCellCommentParagraphStyleID"},
         {"fontName=<sf:string sfa:string=\"LucidaGrande\"/>", "fontSize=" + Num("11", "f"),
          "keepLinesTogether=" + Num("1", "i"), "listStyle=style:kSFTCellCommentListStyleID"}},
    };
    // Counts the idents visited: 1 root, 41 chart, 8 heading and 6 single styles give 56. A
    // paragraph style left out of the cases would make the total fall short.
    size_t checked = 0;
    for (const Case& c : cases)
        for (const std::string& ident : c.idents) {
            EXPECT_EQ(SetValues(ParseAlone(ident)), c.values) << ident;
            ++checked;
        }
    EXPECT_EQ(checked, 56u);
}

TEST(NumbersDefaultTextStyles, ListStylesHoldNineEntryArrays)
{
    const std::string geometry = "<sf:list-label-geometry sf:align=\"left\" sf:offset=\"0\" sf:scale=\"1\" sf:scale-with-text=\"true\"";
    for (const char* ident : {"list-style-default", "graphic-line-list-style-default",
                              "graphic-textbox-list-style-default", "graphic-shape-list-style-default"}) {
        const mini_xml::Node style = ParseAlone(ident);
        const mini_xml::Node* map = style.Kid("sf:property-map");
        ASSERT_NE(map, nullptr) << ident;
        for (const mini_xml::Node& property : map->children) {
            // Has to be an assertion that stops the test, since the next line reads children[0] of
            // the property.
            ASSERT_EQ(property.children.size(), 1u) << ident;
            EXPECT_EQ(property.children[0].children.size(), 9u) << ident << " " << property.name;
        }
        const std::string text = RenderAlone(ident);
        // Type infos that repeat within one rendering are written as references to an earlier one.
        // The sum is therefore checked for all four styles, and the split of one full entry and
        // eight references only for the root list.
        EXPECT_EQ(Count(text, "<sf:list-label-typeinfo sf:type=\"none\" ") + Count(text, "<sf:list-label-typeinfo-ref "),
                  9u) << ident;
        EXPECT_EQ(Count(text, geometry), 9u) << ident;
        // Eighteen is nine text indents plus nine label indents; the other two arrays hold no
        // number elements of this class.
        EXPECT_EQ(Count(text, "sfa:sfclass=\"number\""), 18u) << ident;
    }
    const std::string root = RenderAlone("list-style-default");
    EXPECT_EQ(Count(root, "<sf:list-label-typeinfo "), 1u);
    EXPECT_EQ(Count(root, "<sf:list-label-typeinfo-ref sfa:IDREF=\"sf:list-label-typeinfo-0\"/>"), 8u);
    std::string indents;
    // Level i is indented by 36 * i, so the entries run from 0 for the first level to 288 for the
    // ninth.
    for (int i = 0; i <= 8; ++i)
        indents += "<sf:number sfa:number=\"" + std::to_string(36 * i) + "\" sfa:sfclass=\"number\" sfa:type=\"d\"/>";
    EXPECT_NE(root.find("<sf:listTextIndents><sf:array sfa:ID=\"sf:array-0\">" + indents + "</sf:array>"), std::string::npos);
    // The graphic lists keep zero text indents of type "f".
    EXPECT_EQ(Count(RenderAlone("graphic-shape-list-style-default"), "<sf:number sfa:number=\"0\" sfa:sfclass=\"number\" sfa:type=\"f\"/>"),
              9u);
}

// One padding value stands for all four sides. The value element has the same name as the
// property, so the expected text shows sf:padding nested in sf:padding.
TEST(NumbersDefaultTextStyles, LayoutPaddingsAndValues)
{
    struct Case {
        const char* ident;
        const char* padding;  // null: no padding value
    };
    const Case cases[] = {
        {"graphic-line-layout-style-default", "4"},         {"graphic-shape-layout-style-default", "4"},
        {"graphic-textbox-layout-style-default", "0"},      {"tabular-default-body-cell-layout-style-id", "0"},
        {"tabular-default-header-row-cell-layout-style-id", "4"}, {"tabular-default-footer-cell-layout-style-id", "4"},
        {"tabular-default-header-col-cell-layout-style-id", "4"}, {"tabular-default-grl-0-cell-layout-style-id", "4"},
        {"tabular-default-grl-4-cell-layout-style-id", "4"}, {"layout-style-default", nullptr},
        {"kSFTCellCommentLayoutStyleID", nullptr},
    };
    for (const Case& c : cases) {
        const std::string text = RenderAlone(c.ident);
        if (c.padding == nullptr) {
            // With no value the property must still be present, in its self-closed form.
            EXPECT_NE(text.find("<sf:padding/>"), std::string::npos) << c.ident;
            continue;
        }
        const std::string v = c.padding;
        EXPECT_NE(text.find("<sf:padding><sf:padding sf:bottom=\"" + v + "\" sf:left=\"" + v + "\" sf:right=\"" + v +
                            "\" sf:top=\"" + v + "\" sfa:ID=\"sf:padding-0\"/></sf:padding>"),
                  std::string::npos)
            << c.ident;
    }
    EXPECT_EQ(SetValues(ParseAlone("graphic-shape-layout-style-default")).count("verticalAlignment=" + Num("1", "i")), 1u);
    // Of the whole layout list only the two references to other styles are null when unset; the
    // rest are self-closed.
    EXPECT_EQ(NullProperties(ParseAlone("layout-style-default")),
              (std::set<std::string>{"layoutParagraphStyle", "followingLayoutStyle"}));
    EXPECT_EQ(SetValues(ParseAlone("kSFTCellCommentLayoutStyleID")),
              (std::set<std::string>{"layoutParagraphStyle=style:kSFTCellCommentParagraphStyleID"}));
}

TEST(NumbersDefaultTextStyles, EachStyleIsWellFormedUnderTheFourPrefixes)
{
    if (!package_kit::HaveProgram("xmllint")) GTEST_SKIP() << "xmllint is not installed";
    // All styles go under one root element so that a single xmllint run covers them. IDs repeat
    // between the styles, because each is rendered alone, but that does not affect
    // well-formedness.
    std::string all = "<styles>";
    for (const StyleKind& k : AllTextStyles()) all += Wrap(RenderAlone(k.ident));
    all += "</styles>";
    const package_kit::ToolResult r = Xmllint(all);
    EXPECT_EQ(r.status, 0) << r.output;
    // The output must be empty too, so a warning that leaves the exit status at 0 still fails the
    // test.
    EXPECT_EQ(r.output, "");
}

}  // namespace
