// The fixed Pages templates: the section prototypes, the default style sheet and the table style.
// Readers resolve every generated style's parent and every reference against these blocks, so
// their counts, identifiers, nesting and boundaries are checked here, and the linter runs on them.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "PagesLib/PageInfoHelper.h"
#include "PagesLib/PageStyleSheetHelepr.h"
#include "writers/mini_xml.h"
#include "writers/package_kit.h"

namespace {

using mini_xml::Node;

bool IsAscii(const std::wstring& text)
{
    // Accepts 0x20 to 0x7E. Tabs and line breaks fail as well, so a block that passes is a single
    // line of printable characters.
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= 0x20 && c < 0x7F; });
}

// Returns a wrapper node whose children are the top-level elements of the block. A parse failure
// is recorded but does not stop the test: the caller gets an empty node, which is why callers
// check the number of children with ASSERT before indexing.
Node ParseBlock(const std::wstring& block)
{
    std::optional<Node> n = mini_xml::ParseFragment(package_kit::Utf8(block));
    EXPECT_TRUE(n.has_value());
    return n ? *n : Node();
}

// True for style definitions only. The "-ref" elements have names of their own that are not in the
// set, so a reference does not count as a style.
bool IsStyle(const Node& n)
{
    static const std::set<std::string> kStyles = {
        "sf:paragraphstyle", "sf:characterstyle", "sf:liststyle",    "sf:layoutstyle",   "sf:sectionstyle",
        "sf:tocstyle",       "sf:graphic-style",  "sf:vector-style", "sf:cell-style",    "sf:tabular-style",
        "sf:connection-style", "sf:chart-style",  "sf:chart-series-style"};
    return kStyles.count(n.name) != 0;
}

// Visits n itself first and then its children in document order. FindById depends on this order to
// return the first match.
void Walk(const Node& n, const std::function<void(const Node&)>& f)
{
    f(n);
    for (const Node& c : n.children) Walk(c, f);
}

// Every sfa:ID below n, by family ("SFWPParagraphStyle") and number.
std::map<std::string, std::set<int>> IdFamilies(const Node& n)
{
    // Splits at the last dash: "SFWPParagraphStyle-10" goes into family "SFWPParagraphStyle" as
    // 10. An ID without a dash is passed over, while one with a dash must end in a number, because
    // std::stoi throws otherwise. Sets hide repeats, so this shows which numbers exist and not how
    // often.
    std::map<std::string, std::set<int>> out;
    Walk(n, [&](const Node& e) {
        const std::string id = e.Attr("sfa:ID");
        const size_t dash = id.rfind('-');
        if (!id.empty() && dash != std::string::npos) out[id.substr(0, dash)].insert(std::stoi(id.substr(dash + 1)));
    });
    return out;
}

// Both ends are included: Range(0, 12) has 13 members.
std::set<int> Range(int from, int to)
{
    std::set<int> out;
    for (int i = from; i <= to; ++i) out.insert(i);
    return out;
}

// The result points into root, or is null when no element has the ID. It stays valid only as long
// as the parsed tree does, so callers keep the tree in a variable.
const Node* FindById(const Node& root, const std::string& id)
{
    const Node* found = nullptr;
    Walk(root, [&](const Node& e) {
        if (found == nullptr && e.Attr("sfa:ID") == id) found = &e;
    });
    return found;
}

// The search includes outer itself, so an element also contains its own ID.
bool Contains(const Node& outer, const std::string& id)
{
    bool found = false;
    Walk(outer, [&](const Node& e) { found = found || e.Attr("sfa:ID") == id; });
    return found;
}

size_t Count(const std::wstring& text, const std::wstring& part)
{
    size_t n = 0;
    // Moves on by one character after a match, so overlapping matches would be counted too.
    for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

std::map<std::string, int> KindCounts(const Node& styles)
{
    std::map<std::string, int> out;
    // Counts direct children alone. Styles nested inside other styles do not show up here.
    for (const Node& c : styles.children) ++out[c.name];
    return out;
}

class PagesTemplates : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, and the three texts below call sheet
    // in their initialisers, so sheet has to stay first.
    CPageStyleSheetHelepr sheet;
    std::wstring prototypes = sheet.GetXmlDefaultSectionPrototypesStr();
    std::wstring defaults = sheet.GetDefaultStyleStr();
    std::wstring table = sheet.GetXmlTableStyleStr();
};

TEST_F(PagesTemplates, BlocksAreAsciiAndTheSameOnEveryCall)
{
    for (const std::wstring* block : {&prototypes, &defaults, &table}) EXPECT_TRUE(IsAscii(*block));
    // A second helper object and a repeated call must give the same text, so the blocks may not
    // depend on anything a helper has generated before.
    CPageStyleSheetHelepr other;
    EXPECT_EQ(other.GetXmlDefaultSectionPrototypesStr(), prototypes);
    // Two differently named calls are expected to return the same default sheet.
    EXPECT_EQ(sheet.GetXmlDefaultSheetStyleDefaultStyleStr(), defaults);
    EXPECT_EQ(other.GetDefaultStyleStr(), defaults);
    EXPECT_EQ(other.GetXmlTableStyleStr(), table);
    // Lengths reached (the blocks are ours to author beyond their structure).
    RecordProperty("prototypes_chars", static_cast<int>(prototypes.size()));
    // The lengths go into the test report as properties and are not compared with anything, so a
    // change in these two blocks' size does not fail here.
    RecordProperty("default_sheet_chars", static_cast<int>(defaults.size()));
}

TEST_F(PagesTemplates, TableStyleIsItsFixedTextOf3577Characters)
{
    EXPECT_EQ(table.size(), 3577u);
    // rfind with position 0 tests for a prefix. Together with the exact length and the end checked
    // below, this pins both edges of the text, and the parsed tree then covers the inside.
    EXPECT_EQ(table.rfind(L"<sf:tabular-style sf:parent-ident=\"tabular-default-style-id\" sfa:ID=\"SFTTableStyle-1\">"
                          L"<sf:property-map><sf:fill><sf:null/></sf:fill><sf:SFTDefaultHeaderSeparatorVectorStyleProperty>"
                          L"<sf:vector-style-ref sfa:IDREF=\"SFTVectorStyle-11\"/>",
                          0),
              0u);
    EXPECT_NE(table.find(L"<sf:SFTAutoResizeProperty><sf:number sfa:number=\"0\" sfa:type=\"c\"/></sf:SFTAutoResizeProperty>"),
              std::wstring::npos);
    const std::wstring end =
        L"<sf:externalTextWrap><sf:external-text-wrap sf:wrap-style=\"regular\" sf:floating-wrap-enabled=\"false\" "
        L"sf:direction=\"both\" sf:attachment-wrap-type=\"aligned\" sf:floating-wrap-type=\"neither\" sf:margin=\"12\" "
        L"sf:alpha-threshold=\"0\"/></sf:externalTextWrap></sf:property-map></sf:tabular-style>";
    EXPECT_EQ(table.substr(table.size() - end.size()), end);

    const Node style = ParseBlock(table);
    ASSERT_EQ(style.children.size(), 1u);
    // 25 is the number of properties directly under the property map, not of all the elements
    // below it.
    EXPECT_EQ(style.children[0].Kid("sf:property-map")->children.size(), 25u);
    // A multiset keeps repeats, so a style referenced twice fails just like one that is missing.
    // The table style has to name 13 vector styles and 9 cell styles, 22 references in all, each
    // exactly once.
    std::multiset<std::string> refs;
    Walk(style, [&](const Node& e) {
        if (e.Has("sfa:IDREF")) refs.insert(e.Attr("sfa:IDREF"));
    });
    std::multiset<std::string> expected;
    for (int i = 0; i <= 12; ++i) expected.insert("SFTVectorStyle-" + std::to_string(i));
    for (int i = 0; i <= 8; ++i) expected.insert("SFTCellStyle-" + std::to_string(i));
    EXPECT_EQ(refs, expected);
}

TEST_F(PagesTemplates, DefaultSheetHas143EntriesOfTheStatedKinds)
{
    EXPECT_EQ(defaults.rfind(L"<sf:styles><sf:vector-style sf:ident=\"tabular-default-grl-3-vector-style-id\" "
                             L"sfa:ID=\"SFTVectorStyle-0\"><sf:property-map>",
                             0),
              0u);
    // The end text shows that the sheet closes with references, which repeat styles already
    // defined further inside.
    const std::wstring end =
        L"<sf:paragraphstyle-ref sfa:IDREF=\"SFWPParagraphStyle-11\"/><sf:paragraphstyle-ref "
        L"sfa:IDREF=\"SFWPParagraphStyle-63\"/></sf:styles>";
    EXPECT_EQ(defaults.substr(defaults.size() - end.size()), end);

    const Node frag = ParseBlock(defaults);
    ASSERT_EQ(frag.children.size(), 1u);
    const Node& styles = frag.children[0];
    // The 143 entries are 124 definitions and 19 references. The counts by kind below add up to
    // the same number, so when one is changed the other has to follow.
    EXPECT_EQ(styles.children.size(), 143u);
    const std::map<std::string, int> expected = {
        {"sf:vector-style", 13},     {"sf:cell-style", 5},           {"sf:tabular-style", 1},
        {"sf:paragraphstyle", 52},   {"sf:characterstyle", 5},       {"sf:liststyle", 3},
        {"sf:layoutstyle", 5},       {"sf:sectionstyle", 3},         {"sf:tocstyle", 4},
        {"sf:graphic-style", 29},    {"sf:connection-style", 1},     {"sf:chart-style", 1},
        {"sf:chart-series-style", 2}, {"sf:paragraphstyle-ref", 6},  {"sf:cell-style-ref", 4},
        {"sf:chart-series-style-ref", 4}, {"sf:liststyle-ref", 3},   {"sf:tocstyle-ref", 1},
        {"sf:layoutstyle-ref", 1},
    };
    // The maps are compared whole, so an element kind that is not listed fails as surely as a
    // wrong count.
    EXPECT_EQ(KindCounts(styles), expected);

    // The named entries of the stated kinds.
    std::multiset<std::string> idents;
    // A multiset, so that an identifier given to two top-level entries counts 2 and fails the
    // check for exactly one.
    for (const Node& c : styles.children) idents.insert(c.Attr("sf:ident"));
    for (const char* ident :
         {"tabular-default-style-id", "paragraph-style-2", "paragraph-style-33", "paragraph-style-35", "paragraph-style-36",
          "paragraph-style-37", "paragraph-style-38", "paragraph-style-3182", "paragraph-style-3188",
          "kSFWPFootnoteTextStyleIdentifier", "chart-paragraph-style-default", "character-style-null",
          "character-style-0", "character-style-2", "character-style-3", "kSLImportStylesHeadingStyleIdentifier",
          "list-style-1", "list-style-4", "list-style-7", "layout-style-default", "layout-style-20",
          "graphic-textbox-layout-style-default", "graphic-shape-layout-style-default",
          "graphic-line-layout-style-default", "section-style-default", "section-style-0", "section-style-null",
          "toc-paragraph-style-default", "toc-paragraph-style-1", "toc-paragraph-style-2", "toc-paragraph-style-4",
          "graphic-shape-style-default", "graphic-textbox-style-default", "graphic-image-style-default",
          "graphic-movie-style-default", "graphic-line-style-default", "kSFTErrorWarningBubbleStyleID",
          "graphic-shape-style-default-9", "graphic-textbox-style-default-8", "graphic-line-style-default-2",
          "graphic-connection-line-style-default", "chart-style-default", "Series_0", "Series_1"}) {
        EXPECT_EQ(idents.count(ident), 1u) << ident;
    }
    // Counts the identifiers ending in "ParagraphStyleProperty". Comparing the sizes first keeps
    // the start offset from wrapping around on shorter names.
    int chartLabels = 0;
    for (const std::string& i : idents) {
        const std::string suffix = "ParagraphStyleProperty";
        if (i.size() > suffix.size() && i.compare(i.size() - suffix.size(), suffix.size(), suffix) == 0) ++chartLabels;
    }
    EXPECT_EQ(chartLabels, 37);
    // The parser hands attribute values back as they are written, which is why the ampersand is
    // expected in its escaped form.
    const std::map<std::string, std::string> names = {{"paragraph-style-37", "Header &amp; Footer"},
                                                      {"paragraph-style-3185", "Heading 6"},
                                                      {"section-style-0", "Normal 2"},
                                                      {"layout-style-20", "Normal 22"},
                                                      {"toc-paragraph-style-default", "TOC"}};
    for (const Node& c : styles.children) {
        // An entry is compared when its identifier is a key in the map; the others pass by. The
        // map is therefore a sample of display names and not the full list.
        const auto it = names.find(c.Attr("sf:ident"));
        if (it != names.end()) {
            EXPECT_EQ(c.Attr("sf:name"), it->second);
        }
    }
}

TEST_F(PagesTemplates, IdentifierFamiliesAreExactlyTheStatedOnes)
{
    // The numbers have gaps, so they are spelled out: 14 single ones up to 33, then 35 to 64
    // without a gap, which is 30 more and makes the 44 checked below.
    std::set<int> paragraphs;
    for (int n : {10, 11, 12, 14, 16, 18, 19, 21, 23, 25, 27, 29, 31, 33}) paragraphs.insert(n);
    for (int n = 35; n <= 64; ++n) paragraphs.insert(n);
    // 15 to 84 in steps of 3 gives 24 numbers, and 91 makes the 25 checked below.
    std::set<int> strokes;
    for (int n = 15; n <= 84; n += 3) strokes.insert(n);
    strokes.insert(91);
    // IdFamilies looks at every depth, so nested definitions are included: the 9 cell style
    // numbers are the 5 top-level ones plus the 4 that are nested and repeated as references. Not
    // every style has such an ID. There are 52 paragraph styles at the top level alone, but 44
    // numbers in that family.
    const std::map<std::string, std::set<int>> expectedDefaults = {
        {"SFTVectorStyle", Range(0, 12)}, {"SFTCellStyle", Range(0, 8)},   {"SFWPLayoutStyle", {12, 13, 14, 16}},
        {"SFWPParagraphStyle", paragraphs}, {"SFWPListStyle", {4, 7, 9}}, {"SFWPSectionStyle", {6}},
        {"SFWPPadding", {4}},              {"SFWPTabs", {1}},              {"SLTOCParagraphStyle", Range(3, 5)},
        {"SFCSeriesStyle", Range(0, 5)},   {"SFRStroke", strokes},         {"SFRStrokePattern", {32}},
        {"SFRShadow", {0, 1, 3}},          {"SFUNumberFormat", {0, 15}},   {"SFUDateFormat", {0}},
        {"SFUDurationFormat", {0}},
    };
    const auto defaultIds = IdFamilies(ParseBlock(defaults));
    EXPECT_EQ(defaultIds, expectedDefaults);
    // These sizes restate the two sets that are put together by loops, as a check on the loops
    // themselves.
    EXPECT_EQ(defaultIds.at("SFWPParagraphStyle").size(), 44u);
    EXPECT_EQ(defaultIds.at("SFRStroke").size(), 25u);

    // The prototypes and the default sheet end up in one document, and where they share a family
    // their numbers do not overlap: list styles 0 to 3 here, for example, and 4, 7 and 9 there.
    const std::map<std::string, std::set<int>> expectedPrototypes = {
        {"SFSStylesheet", {0, 1}},       {"SFWPListStyle", Range(0, 3)},   {"SFWPLayoutStyle", {3, 8}},
        {"SFWPPadding", {0, 2}},         {"SFWPParagraphStyle", {0, 2, 6}}, {"SFWPTabs", {0}},
        {"SLTOCParagraphStyle", Range(0, 2)}, {"SFRCIFilterDescriptor", {0}},
    };
    EXPECT_EQ(IdFamilies(ParseBlock(prototypes)), expectedPrototypes);
}

TEST_F(PagesTemplates, NestedDefinitionsSitWhereGeneratedContentNeedsThem)
{
    // The parsed tree has to stay in a variable for the whole test, because styles and all the
    // node pointers below refer into it.
    const Node frag = ParseBlock(defaults);
    const Node& styles = frag.children[0];

    // Body is defined inside Heading 6, the first paragraph style of the list.
    const Node* firstParagraph = nullptr;
    for (const Node& c : styles.children) {
        if (firstParagraph == nullptr && c.name == "sf:paragraphstyle") firstParagraph = &c;
    }
    // An ASSERT, since the lines below dereference the pointer.
    ASSERT_NE(firstParagraph, nullptr);
    EXPECT_EQ(firstParagraph->Attr("sf:ident"), "paragraph-style-3185");
    EXPECT_EQ(firstParagraph->Attr("sf:name"), "Heading 6");
    // The search starts at Heading 6 and not at the sheet, so finding the style also proves that
    // it is nested there.
    const Node* body = FindById(*firstParagraph, "SFWPParagraphStyle-10");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->Attr("sf:ident"), "paragraph-style-32");
    EXPECT_EQ(body->Attr("sf:name"), "Body");

    const Node* freeForm = FindById(styles, "SFWPParagraphStyle-18");
    ASSERT_NE(freeForm, nullptr);
    EXPECT_EQ(freeForm->Attr("sf:ident"), "paragraph-style-default");
    // The same style must sit inside the graphic line layout style, not just somewhere in the
    // sheet.
    for (const Node& c : styles.children) {
        if (c.Attr("sf:ident") == "graphic-line-layout-style-default") {
            EXPECT_TRUE(Contains(c, "SFWPParagraphStyle-18"));
        }
    }

    // The four anonymous styles: inside cell styles, no sf:ident, never at the top level.
    std::vector<std::string> anonymous;
    // A style definition without sf:ident can be reached only through its sfa:ID. Exactly these
    // four may exist, and they are the ones the document's sf:anon-styles block refers to.
    Walk(styles, [&](const Node& e) {
        if (IsStyle(e) && !e.Has("sf:ident")) anonymous.push_back(e.Attr("sfa:ID"));
    });
    // Walk collects them in document order, so they are sorted to keep the comparison free of
    // where they stand.
    std::sort(anonymous.begin(), anonymous.end());
    EXPECT_EQ(anonymous, (std::vector<std::string>{"SFWPLayoutStyle-13", "SFWPLayoutStyle-14", "SFWPLayoutStyle-16",
                                                    "SFWPParagraphStyle-12"}));
    // Layout style 13 and paragraph style 12 share a cell style because 12 is defined inside 13,
    // as the check on layout13 further down confirms.
    const std::map<std::string, std::string> cellOf = {{"SFWPLayoutStyle-13", "tabular-default-grl-3-cell-style-id"},
                                                       {"SFWPLayoutStyle-14", "tabular-default-body-cell-style-id"},
                                                       {"SFWPLayoutStyle-16", "tabular-default-header-column-cell-style-id"},
                                                       {"SFWPParagraphStyle-12", "tabular-default-grl-3-cell-style-id"}};
    for (const auto& [id, cellIdent] : cellOf) {
        bool insideCell = false;
        Walk(styles, [&](const Node& e) {
            // Both conditions have to hold for the same cell style; an ID found inside a different
            // one does not count.
            if (e.name == "sf:cell-style" && e.Attr("sf:ident") == cellIdent && Contains(e, id)) insideCell = true;
        });
        EXPECT_TRUE(insideCell) << id;
        // No top-level entry may refer to an anonymous style. The references to these four are
        // written in sf:anon-styles instead.
        for (const Node& c : styles.children) EXPECT_NE(c.Attr("sfa:IDREF"), id);
    }
    const Node* layout13 = FindById(styles, "SFWPLayoutStyle-13");
    ASSERT_NE(layout13, nullptr);
    EXPECT_EQ(layout13->Attr("sf:parent-ident"), "layout-style-default");
    EXPECT_TRUE(Contains(*layout13, "SFWPPadding-4"));
    // Searching below layout13 rather than the whole sheet makes this a check of the nesting as
    // well as of the parent.
    EXPECT_EQ(FindById(*layout13, "SFWPParagraphStyle-12")->Attr("sf:parent-ident"), "paragraph-style-33");
    for (const char* id : {"SFWPLayoutStyle-14", "SFWPLayoutStyle-16"}) {
        EXPECT_EQ(FindById(styles, id)->Attr("sf:parent-ident"), "layout-style-default");
    }

    // A named style defined nested is repeated at the top level as a reference, and only such.
    std::set<std::string> nestedNamed, topLevelRefs;
    for (const Node& c : styles.children) {
        if (c.Has("sfa:IDREF")) topLevelRefs.insert(c.Attr("sfa:IDREF"));
        // The walk starts one level below each top-level entry, so that a top-level definition is
        // not taken for a nested one.
        for (const Node& inner : c.children) {
            Walk(inner, [&](const Node& e) {
                if (IsStyle(e) && e.Has("sf:ident")) nestedNamed.insert(e.Attr("sfa:ID"));
            });
        }
    }
    // Equality works in both directions: a nested named style without a reference at the top
    // fails, and so does a top-level reference to anything that is not such a style.
    EXPECT_EQ(nestedNamed, topLevelRefs);
}

TEST_F(PagesTemplates, GeneratedStylesFindEveryParentAndReferenceTheyName)
{
    const Node frag = ParseBlock(defaults);
    // Collected at every depth, since a generated style may name a parent that is itself nested,
    // as Body is inside Heading 6.
    std::set<std::string> idents, ids;
    Walk(frag, [&](const Node& e) {
        if (e.Has("sf:ident")) idents.insert(e.Attr("sf:ident"));
        if (e.Has("sfa:ID")) ids.insert(e.Attr("sfa:ID"));
    });
    // The generated styles name these as sf:parent-ident. Renaming one in the default sheet would
    // leave its children without a parent.
    for (const char* parent :
         {"paragraph-style-32", "paragraph-style-default", "character-style-null", "graphic-shape-style-default",
          "graphic-image-style-default", "graphic-textbox-style-default", "graphic-textbox-layout-style-default",
          "tabular-default-style-id", "tabular-default-body-cell-style-id", "tabular-default-border-vector-style-id",
          "section-style-0", "layout-style-20"}) {
        EXPECT_EQ(idents.count(parent), 1u) << parent;
    }
    // These are looked up by sfa:ID and not by sf:ident, because they are the anonymous styles and
    // have no other name.
    for (const char* id : {"SFWPLayoutStyle-13", "SFWPParagraphStyle-12", "SFWPLayoutStyle-16", "SFWPLayoutStyle-14"}) {
        EXPECT_EQ(ids.count(id), 1u) << id;
    }

    // The only reference out of the default sheet and the table style goes into the prototypes.
    std::set<std::string> outward;
    // ids holds the default sheet alone, so the table style's references are resolved against that
    // sheet too.
    for (const std::wstring* block : {&defaults, &table}) {
        // The parsed tree is a temporary that lives until Walk returns. That is enough, because
        // only copies of the strings are kept.
        Walk(ParseBlock(*block), [&](const Node& e) {
            if (e.Has("sfa:IDREF") && ids.count(e.Attr("sfa:IDREF")) == 0) outward.insert(e.Attr("sfa:IDREF"));
        });
    }
    EXPECT_EQ(outward, std::set<std::string>{"SFRCIFilterDescriptor-0"});
    // The one outward reference has its target in the prototypes, so a document with the default
    // sheet needs the prototypes as well. The linter test and the minimal document both write them
    // first.
    EXPECT_TRUE(Contains(ParseBlock(prototypes), "SFRCIFilterDescriptor-0"));
}

TEST_F(PagesTemplates, PrototypesAreTextPageThenBlank)
{
    const Node frag = ParseBlock(prototypes);
    ASSERT_EQ(frag.ChildNames(), std::vector<std::string>{"sl:section-prototypes"});
    const std::vector<const Node*> protos = frag.children[0].Kids("sl:prototype");
    // Two is asserted because the loop indexes both lists together. The next check, on all
    // children, makes sure that nothing but prototypes stands beside them.
    ASSERT_EQ(protos.size(), 2u);
    EXPECT_EQ(frag.children[0].children.size(), 2u);

    // One row for each prototype, in document order. The entry count includes the references: 28
    // entries with 3 references means 25 definitions, and 22 with 2 means 20.
    const struct {
        const char* name;
        const char* sheet;
        size_t entries;
        size_t refs;
        const char* section;
        const char* sectionStyle;
        const char* thumb;
    } expected[] = {
        {"Text Page", "SFSStylesheet-0", 28, 3, "Text Page", "section-style-10",
         "Templates/Blank.template/thumbs/PageCapThumbV2-1.tiff"},
        {"Blank", "SFSStylesheet-1", 22, 2, "Blank", "section-style-0",
         "Templates/Blank.template/thumbs/PageCapThumbV2-2.tiff"},
    };
    for (size_t i = 0; i < 2; ++i) {
        const Node& p = *protos[i];
        EXPECT_EQ(p.Attr("sl:name"), expected[i].name);
        EXPECT_EQ(p.Attr("sl:apl-pageset"), "true");
        // Compares names and order together, so a part that is added, missing or moved fails.
        EXPECT_EQ(p.ChildNames(), (std::vector<std::string>{"sf:stylesheet", "sl:drawables", "sf:headers", "sf:footers",
                                                             "sf:text-storage", "sl:thumbnails"}));
        const Node& sheetNode = *p.Kid("sf:stylesheet");
        EXPECT_EQ(sheetNode.Attr("sfa:ID"), expected[i].sheet);
        const Node& styles = *sheetNode.Kid("sf:styles");
        EXPECT_EQ(styles.children.size(), expected[i].entries);
        size_t refs = 0;
        for (const Node& c : styles.children) refs += c.Has("sfa:IDREF") ? 1 : 0;
        EXPECT_EQ(refs, expected[i].refs);
        const Node& storage = *p.Kid("sf:text-storage");
        EXPECT_EQ(storage.Attr("sf:kind"), "body");
        // The body has to refer to the style sheet of its own prototype, 0 for the first and 1 for
        // the second, and not to the main sheet.
        EXPECT_EQ(storage.Kid("sf:stylesheet-ref")->Attr("sfa:IDREF"), expected[i].sheet);
        const Node& section = *storage.Kid("sf:text-body")->Kid("sf:section");
        EXPECT_EQ(section.Attr("sf:name"), expected[i].section);
        EXPECT_EQ(section.Attr("sf:style"), expected[i].sectionStyle);
        // Both prototypes use the same layout style, so it is not a column of the table above.
        EXPECT_EQ(section.Kid("sf:layout")->Attr("sf:style"), "layout-style-20");
        const Node& thumbs = *p.Kid("sl:thumbnails");
        EXPECT_EQ(thumbs.Kid("sf:size")->Attr("sfa:w"), "45");
        EXPECT_EQ(thumbs.Kid("sf:size")->Attr("sfa:h"), "56");
        EXPECT_EQ(thumbs.Kid("sf:data")->Attr("sf:path"), expected[i].thumb);
    }
    // Compares raw text, which also pins the spelling: the empty parts must be self-closing and
    // follow one another without anything between them.
    EXPECT_EQ(Count(prototypes, L"</sf:styles><sf:anon-styles/></sf:stylesheet><sl:drawables/><sf:headers/><sf:footers/>"), 2u);
    // The blank prototype's body in full, down to its one empty paragraph in the Body style.
    EXPECT_NE(prototypes.find(L"<sf:text-storage sf:kind=\"body\"><sf:stylesheet-ref sfa:IDREF=\"SFSStylesheet-1\"/>"
                              L"<sf:text-body><sf:section sf:name=\"Blank\" sf:style=\"section-style-0\"><sf:layout "
                              L"sf:style=\"layout-style-20\"><sf:p sf:style=\"paragraph-style-32\"/></sf:layout>"
                              L"</sf:section></sf:text-body></sf:text-storage>"),
              std::wstring::npos);

    // Text Page: nine paragraphs of the four heading and body styles, all but two with placeholder text.
    const Node& layout = *protos[0]->Kid("sf:text-storage")->Kid("sf:text-body")->Kid("sf:section")->Kid("sf:layout");
    const std::vector<const Node*> paragraphs = layout.Kids("sf:p");
    EXPECT_EQ(paragraphs.size(), 9u);
    // Seven of the nine paragraphs have a ghost-text child. The set beside it collects each style
    // once however many paragraphs use it, so it checks which styles occur and not how often.
    size_t ghosts = 0;
    std::set<std::string> used;
    for (const Node* p : paragraphs) {
        used.insert(p->Attr("sf:style"));
        ghosts += p->Kid("sf:ghost-text") != nullptr ? 1 : 0;
    }
    EXPECT_EQ(ghosts, 7u);
    EXPECT_EQ(used, (std::set<std::string>{"paragraph-style-38", "paragraph-style-35", "paragraph-style-32",
                                          "paragraph-style-33"}));

    // Each prototype's sheet names the styles its own body uses.
    for (const Node* p : protos) {
        // The names are gathered from the prototype's own sheet, not from the default sheet. Any
        // element with sf:style is then checked, which covers the section and the layout as well
        // as the paragraphs, and each name must be defined there.
        std::set<std::string> idents;
        Walk(*p->Kid("sf:stylesheet"), [&](const Node& e) {
            if (e.Has("sf:ident")) idents.insert(e.Attr("sf:ident"));
        });
        Walk(*p->Kid("sf:text-storage"), [&](const Node& e) {
            if (e.Has("sf:style")) {
                EXPECT_EQ(idents.count(e.Attr("sf:style")), 1u) << e.Attr("sf:style");
            }
        });
    }
}

TEST(IWorkLinter, SelfTestCatchesEachFault)
{
    // Needs no blocks from the fixture, so it is a plain TEST: the linter is run on its own
    // built-in cases, and status 0 means they passed.
    if (!package_kit::HaveProgram("python3")) GTEST_SKIP() << "python3 is not installed";
    package_kit::ScratchDir dir;
    const package_kit::ToolResult r = package_kit::RunTool(
        {package_kit::Python(), VELMORA_SOURCE_DIR "/tests/tools/iwork_lint.py", "--self-test"}, dir.at("self.txt"));
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(PagesTemplates, LinterFindsTheBlocksClean)
{
    if (!package_kit::HaveProgram("python3")) GTEST_SKIP() << "python3 is not installed";
    CPageInfoHelper info;
    // The frame of a document without print information or body text. The prototypes must be in it
    // for the filter reference, and the table style goes into sf:anon-styles beside the references
    // to the four nested styles.
    const std::wstring doc = info.GetDocumentStrLeakEndFlag() + prototypes +
                             L"<sl:stylesheet sfa:ID=\"SFSStylesheet-2\">" + defaults +
                             L"<sf:anon-styles><sf:layoutstyle-ref sfa:IDREF=\"SFWPLayoutStyle-13\"/>"
                             L"<sf:paragraphstyle-ref sfa:IDREF=\"SFWPParagraphStyle-12\"/>"
                             L"<sf:layoutstyle-ref sfa:IDREF=\"SFWPLayoutStyle-16\"/>"
                             L"<sf:layoutstyle-ref sfa:IDREF=\"SFWPLayoutStyle-14\"/>" +
                             table + L"</sf:anon-styles> </sl:stylesheet></sl:document>";
    package_kit::ScratchDir dir;
    {
        // The inner block closes the stream before the linter starts, so the whole text is on disk
        // by then. Binary mode keeps the UTF-8 bytes as they are.
        std::ofstream out(dir.at("index.xml"), std::ios::binary);
        out << package_kit::Utf8(doc);
    }
    // The format is named here because the input is a bare index.xml; the minimal document test
    // passes a .pages archive without this option.
    const package_kit::ToolResult r =
        package_kit::RunTool({package_kit::Python(), VELMORA_SOURCE_DIR "/tests/tools/iwork_lint.py", "--format", "pages",
                              dir.at("index.xml")},
                             dir.at("lint.txt"));
    EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace
