// The template emitter's mechanical rules: attribute order, per-family numbering, first definition
// then references, self-closing empty elements, and identifiers used as attribute values.

#include <gtest/gtest.h>

#include <functional>

#include "NumbersLib/DefaultStyleSheet.h"
#include "NumbersLib/TemplateEmitter.h"
#include "NumbersLib/TemplateValues.h"

namespace {

using nsTemplate::Element;
using nsTemplate::Identified;
using nsTemplate::NodePtr;

// The tree is held as a function, not as a ready node, so each case builds its nodes when the loop
// reaches it and shares none with another case.
struct EmitCase {
    const char* name;
    std::function<NodePtr()> tree;
    const char* expected;
};

TEST(NumbersTemplateEmitter, WritesEachCaseExactly)
{
    const EmitCase cases[] = {
        {"colour attributes in byte order", [] { return nsNumbersWriter::nsTemplates::Rgb("0.5", "0.25", "1"); },
         "<sf:color sfa:a=\"1\" sfa:b=\"1\" sfa:g=\"0.25\" sfa:r=\"0.5\" sfa:sfclass=\"color\" "
         "xsi:type=\"sfa:calibrated-rgb-color-type\"/>"},
        {"unprefixed attribute before sfa:ID",
         [] { return Identified("sf:core-image-filter-info", {{"filter_visibility", "false"}}); },
         "<sf:core-image-filter-info filter_visibility=\"false\" sfa:ID=\"sf:core-image-filter-info-0\"/>"},
        {"attributes given out of order are sorted",
         [] { return Element("x", {{"xsi:type", "t"}, {"sfa:b", "2"}, {"sf:z", "3"}, {"sfa:a", "1"}}); },
         "<x sf:z=\"3\" sfa:a=\"1\" sfa:b=\"2\" xsi:type=\"t\"/>"},
        {"second use becomes a reference",
         [] {
             // One NodePtr placed twice is one object: the emitter writes it out at its first
             // place and a reference at the second, even though that one lies deeper in the tree.
             NodePtr shadow = Identified("sf:shadow", {{"sf:is-null", "true"}});
             return Element("p", {}, {shadow, Element("q", {}, {shadow})});
         },
         "<p><sf:shadow sf:is-null=\"true\" sfa:ID=\"sf:shadow-0\"/><q><sf:shadow-ref sfa:IDREF=\"sf:shadow-0\"/>"
         "</q></p>"},
        {"numbering per family in start-tag order",
         [] {
             // Numbers are given while writing, not while building. C++ builds the inner nodes
             // before the outer ones, yet the outer a gets a-0 because its start tag is written
             // first; then come b-0, a-1, b-1 and a-2.
             return Element("p", {},
                            {Identified("a", {}, {Identified("b"), Identified("a")}), Identified("b"), Identified("a")});
         },
         "<p><a sfa:ID=\"a-0\"><b sfa:ID=\"b-0\"/><a sfa:ID=\"a-1\"/></a><b sfa:ID=\"b-1\"/><a sfa:ID=\"a-2\"/></p>"},
        {"identical content is still two objects",
         [] { return Element("p", {}, {Identified("sf:padding"), Identified("sf:padding")}); },
         "<p><sf:padding sfa:ID=\"sf:padding-0\"/><sf:padding sfa:ID=\"sf:padding-1\"/></p>"},
        {"empty element self-closes, a container never stands empty",
         [] { return Element("p", {}, {Element("sf:italic"), Element("q", {}, {Element("sf:null")})}); },
         "<p><sf:italic/><q><sf:null/></q></p>"},
        {"absent children are skipped", [] { return Element("p", {}, {nullptr}); }, "<p/>"},
    };
    for (const EmitCase& c : cases) {
        // A new emitter for each case starts its counts afresh; a shared one would carry numbers
        // on and break the expected -0 identifiers.
        nsTemplate::CTemplateEmitter emitter;
        std::string out;
        EXPECT_TRUE(emitter.Write(c.tree(), out)) << c.name;
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

TEST(NumbersTemplateEmitter, PathsNumberInTheirOwnFamily)
{
    nsTemplate::CTemplateEmitter emitter;
    nsNumbersWriter::nsTemplates::ConfigureEmitter(emitter);
    std::string out;
    // The tag stays sf:path while its identifier counts under NSBezierPath. The sf:line-end
    // between the two paths takes 0 from its own family, so the second path still gets 1.
    emitter.Write(Element("p", {}, {Identified("sf:path"), Identified("sf:line-end"), Identified("sf:path")}), out);
    EXPECT_EQ(out, "<p><sf:path sfa:ID=\"NSBezierPath-0\"/><sf:line-end sfa:ID=\"sf:line-end-0\"/>"
                   "<sf:path sfa:ID=\"NSBezierPath-1\"/></p>");
}

TEST(NumbersTemplateEmitter, FirstNumbersAndRunningCountsCarryAcrossWrites)
{
    nsTemplate::CTemplateEmitter emitter;
    emitter.SetFirstNumber("sf:cell-style", 19);
    NodePtr style = Identified("sf:cell-style");
    // Write appends to the string, so the four calls below build one text that is compared as a
    // whole.
    std::string out;
    emitter.Write(style, out);
    emitter.Write(Identified("sf:cell-style"), out);
    emitter.Write(Identified("sf:vector-style"), out);
    emitter.Write(style, out);
    EXPECT_EQ(out, "<sf:cell-style sfa:ID=\"sf:cell-style-19\"/><sf:cell-style sfa:ID=\"sf:cell-style-20\"/>"
                   "<sf:vector-style sfa:ID=\"sf:vector-style-0\"/><sf:cell-style-ref sfa:IDREF=\"sf:cell-style-19\"/>");
    // The two cell styles took 19 and 20, and the reference in the last call used up no number, so
    // 21 is next.
    EXPECT_EQ(emitter.NextNumber("sf:cell-style"), 21);
    EXPECT_EQ(emitter.IdentifierOf(style), "sf:cell-style-19");
}

TEST(NumbersTemplateEmitter, IdentifierAttributesNameEarlierNodesOnly)
{
    NodePtr style = Identified("sf:cell-style");
    // The cell does not contain the style. It holds a pointer whose identifier is filled in as the
    // value of sf:s when the cell is written, and sorted in among the plain attributes.
    NodePtr cell = nsTemplate::ElementPointingTo("sf:g", {{"sf:ct", "0"}}, {{"sf:s", style}});
    {
        nsTemplate::CTemplateEmitter emitter;
        emitter.SetFirstNumber("sf:cell-style", 34);
        std::string out;
        EXPECT_TRUE(emitter.Write(Element("p", {}, {style, cell}), out));
        EXPECT_EQ(out, "<p><sf:cell-style sfa:ID=\"sf:cell-style-34\"/><sf:g sf:ct=\"0\" sf:s=\"sf:cell-style-34\"/></p>");
    }
    {
        // A cell written before its style has nothing to name: reported, not guessed.
        nsTemplate::CTemplateEmitter emitter;
        // Identifiers belong to the emitter, not to the nodes: the same style was 34 in the block
        // above and is numbered from 0 here.
        std::string out;
        // A false result does not stop the writing. The text is complete, with sf:s left empty, so
        // a caller has to look at the return value to notice the missing target.
        EXPECT_FALSE(emitter.Write(Element("p", {}, {cell, style}), out));
        EXPECT_EQ(out, "<p><sf:g sf:ct=\"0\" sf:s=\"\"/><sf:cell-style sfa:ID=\"sf:cell-style-0\"/></p>");
    }
}

}  // namespace
