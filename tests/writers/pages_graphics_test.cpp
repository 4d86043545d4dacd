// Pages shapes and pictures: which graphics become shapes, their path text, their styles, and the
// picture element and style.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "Common/BaseData/Graphics.h"
#include "PagesLib/PageStyleSheetHelepr.h"
#include "PagesLib/PagesGraphicsHelper.h"
#include "PagesLib/PagesImageHelper.h"
#include "package_kit.h"

namespace {

// One sheet for all the tests here, built on first use. It is const, so tests can only call its
// const builders and can't add styles that a later test would see.
const CPageStyleSheetHelepr& Sheet()
{
    static const CPageStyleSheetHelepr sheet;
    return sheet;
}

using nsPDFData::CColor;
using nsPDFData::CGraphicsLine;
using nsPDFData::CLineObject;
using nsPDFData::CPoint;

// The constructor takes start, two control points and end. For a straight segment the control
// points are placed on the two ends, and c1 and c2 are ignored unless curve is true. The result is
// a bare new object, meant to be handed to a graphic.
CLineObject* Segment(CPoint a, CPoint b, bool curve = false, CPoint c1 = {}, CPoint c2 = {})
{
    auto* s = new CLineObject(a, curve ? c1 : a, curve ? c2 : b, b, curve);
    return s;
}

// A graphic with its bounds' corner at (10, 20).
std::unique_ptr<CGraphicsLine> Graphic(std::vector<CLineObject*> segments)
{
    auto g = std::make_unique<CGraphicsLine>();
    // Path text is relative to this corner, which is why the expected paths differ from the input
    // points: the page point (60, 50) is written as 50 30.
    g->m_bounds = nsPDFData::CLayout(10, 20, 100, 100);
    g->m_vecSegments = std::move(segments);
    return g;
}

// The stroke is described by its alpha alone, 0 meaning no stroke; shape is the expected answer.
struct SelectionCase {
    const char* name;
    bool filled;
    CColor fill;
    double strokeAlpha;
    bool shape;
};

// A graphic becomes a shape when something of it would show on a white page: a visible stroke, or
// a visible fill that isn't near white. The two grey cases fix the limit: 250, 250, 250 is still a
// shape, and raising blue by one to 251 makes it near white. A stroke outweighs a white fill.
TEST(PagesGraphics, ShapeSelection)
{
    const SelectionCase cases[] = {
        {"unfilled, unstroked", false, CColor(200, 0, 0, 255), 0, false},
        {"white, unstroked", true, CColor(255, 255, 255, 255), 0, false},
        {"250 grey is not near white", true, CColor(250, 250, 250, 255), 0, true},
        {"blue above 250 is near white", true, CColor(250, 250, 251, 255), 0, false},
        {"red fill", true, CColor(200, 0, 0, 255), 0, true},
        {"fill alpha 0, unstroked", true, CColor(200, 0, 0, 0), 0, false},
        {"white fill but stroked", true, CColor(255, 255, 255, 255), 255, true},
    };
    const nsPagesWriter::CPagesGraphicsHelper h;
    for (const SelectionCase& c : cases) {
        auto g = Graphic({Segment({10, 20}, {110, 20})});
        g->m_bFilled = c.filled;
        g->m_fillColor = c.fill;
        // The stroke colour sits on the segment, not on the graphic as the fill does, so a graphic
        // needs at least one segment to count as stroked.
        g->m_vecSegments[0]->m_strokeColor = CColor(0, 0, 0, c.strokeAlpha);
        EXPECT_EQ(h.IsShouldCreateGraphicObj(g.get()), c.shape) << c.name;
    }
}

// The comparison covers the blanks too, so any change to the spacing between commands fails here
// even if the path draws the same.
TEST(PagesGraphics, PathText)
{
    const nsPagesWriter::CPagesGraphicsHelper h;
    struct PathCase {
        const char* name;
        std::vector<CLineObject*> segments;
        const wchar_t* path;
    };
    std::vector<PathCase> cases;
    cases.push_back({"one straight segment", {Segment({10, 20}, {110, 20})}, L"M 0 0 L 100 0"});
    // Closing the outline adds Z and then a move to 0 30, which is the start of the last segment,
    // (10, 50), less the corner (10, 20).
    cases.push_back({"closed rectangle",
                     {Segment({10, 20}, {60, 20}), Segment({60, 20}, {60, 50}), Segment({60, 50}, {10, 50}),
                      Segment({10, 50}, {10, 20})},
                     L"M 0 0 L 50 0  L 50 30  L 0 30  L 0 0 Z M 0 30"});
    // The curve writes both control points and its end, all relative to the corner: (66, 30.5)
    // becomes 56 10.5. Its start isn't repeated, because it is where the line before it ended.
    cases.push_back({"straight then curve",
                     {Segment({10, 20}, {60, 20}), Segment({60, 20}, {70, 40}, true, {62, 25}, {66, 30.5f})},
                     L"M 0 0 L 50 0 C 52 5 56 10.5 60 20 "});
    // With several curves the first C follows the move without a blank, whereas a lone curve, in
    // the next case, has one.
    cases.push_back({"two curves",
                     {Segment({10, 20}, {20, 30}, true, {11, 21}, {12, 22}),
                      Segment({20, 30}, {30, 40}, true, {21, 31}, {22, 32})},
                     L"M 0 0C 1 1 2 2 10 10 C 11 11 12 12 20 20 "});
    cases.push_back({"one curve", {Segment({10, 20}, {20, 30}, true, {11, 21}, {12, 22})}, L"M 0 0 C 1 1 2 2 10 10 "});
    // Without segments the result is empty, not a lone move command.
    cases.push_back({"no segments", {}, L""});
    for (PathCase& c : cases) {
        // This copies the pointers, not the segments, so the case and the graphic refer to the
        // same objects.
        auto g = Graphic(c.segments);
        EXPECT_EQ(h.GetGraphicsPath(g.get()), c.path) << c.name;
    }
}

TEST(PagesGraphics, StyleFillAndStroke)
{
    std::wstring id;
    // The arguments are the stroke width, the stroke colour, the fill colour, the dash kind, the
    // id to fill in, the style number, and whether the graphic is filled and stroked. The number 7
    // gives the id, which comes back through the reference so that a shape can refer to the style.
    // Fill channels are scaled from 0-255: 200 / 255 is 0.784314.
    const std::wstring red = Sheet().GetGraphicsStyle(0.5f, 0, 0, 0, 200, 0, 0, 0, id, 7, true, true);
    EXPECT_EQ(id, L"shape-style-7");
    EXPECT_EQ(red,
              L"<sf:graphic-style sf:parent-ident=\"graphic-shape-style-default\" sfa:ID=\"shape-style-7\">"
              L"<sf:property-map><sf:externalTextWrap><sf:external-text-wrap sf:wrap-style=\"tight\" "
              L"sf:floating-wrap-enabled=\"false\" sf:direction=\"both\" sf:attachment-wrap-type=\"aligned\" "
              L"sf:floating-wrap-type=\"directional\" sf:margin=\"12\" sf:alpha-threshold=\"0.5\"/></sf:externalTextWrap>"
              L"<sf:opacity><sf:number sfa:number=\"1\" sfa:type=\"f\"/></sf:opacity>"
              L"<sf:headLineEnd><sf:null/></sf:headLineEnd><sf:tailLineEnd><sf:null/></sf:tailLineEnd>"
              L"<sf:fill><sf:color xsi:type=\"sfa:calibrated-rgb-color-type\" sfa:r=\"0.784314\" sfa:g=\"0\" sfa:b=\"0\" "
              L"sfa:a=\"1\"/></sf:fill>"
              L"<sf:stroke><sf:stroke sf:miter-limit=\"4\" sf:width=\"0.5\" sf:cap=\"butt\" sf:join=\"miter\">"
              L"<sf:pattern sf:phase=\"0\" sf:type=\"solid\"><sf:pattern/></sf:pattern>"
              L"<sf:color xsi:type=\"sfa:calibrated-rgb-color-type\" sfa:r=\"0\" sfa:g=\"0\" sfa:b=\"0\" sfa:a=\"1\"/>"
              L"</sf:stroke></sf:stroke></sf:property-map></sf:graphic-style>");

    // One grey value serves all three stroke channels and one fill value all three fill channels.
    // The expected text is a part of the style, not the whole.
    struct StrokeCase {
        const char* name;
        float grey;
        int dash;
        bool filled;
        float fill;
        const wchar_t* expected;
    };
    // Clear means black with alpha 0: the fill element is still present, so the default style's
    // fill isn't inherited.
    const wchar_t* const kClearFill = L"<sf:fill><sf:color xsi:type=\"sfa:calibrated-rgb-color-type\" sfa:r=\"0\" "
                                      L"sfa:g=\"0\" sfa:b=\"0\" sfa:a=\"0\"/></sf:fill>";
    // A stroke of grey 200 is light enough to be written as an empty pattern. Dash 1 is two equal
    // elements of 2. Dash 2 makes dots, from a nearly zero mark with round caps; its long decimal
    // is the float 0.001 printed with double precision. Dashes 3 and 4 fall back to solid. The
    // fill limit here is not the one in ShapeSelection: grey 250 is written clear, yet still
    // counts as a shape there.
    const StrokeCase cases[] = {
        {"light stroke is empty", 200, 0, false, 0,
         L"<sf:pattern sf:phase=\"0\" sf:type=\"empty\"><sf:pattern/></sf:pattern><sf:color "
         L"xsi:type=\"sfa:calibrated-white-color-type\" sfa:w=\"0\" sfa:a=\"1\"/>"},
        {"dash 1", 0, 1, false, 0,
         L"sf:cap=\"butt\" sf:join=\"miter\"><sf:pattern sf:phase=\"0\" sf:type=\"pattern\"><sf:pattern>"
         L"<sf:element sf:val=\"2\"/><sf:element sf:val=\"2\"/></sf:pattern></sf:pattern>"},
        {"dash 2", 0, 2, false, 0,
         L"sf:cap=\"round\" sf:join=\"miter\"><sf:pattern sf:phase=\"0\" sf:type=\"pattern\"><sf:pattern>"
         L"<sf:element sf:val=\"0.0010000000474974513\"/><sf:element sf:val=\"2\"/></sf:pattern></sf:pattern>"},
        {"dash 3", 0, 3, false, 0, L"sf:cap=\"butt\" sf:join=\"miter\"><sf:pattern sf:phase=\"0\" sf:type=\"solid\">"},
        {"dash 4", 0, 4, false, 0, L"sf:cap=\"butt\" sf:join=\"miter\"><sf:pattern sf:phase=\"0\" sf:type=\"solid\">"},
        // No fill is written clear: a null fill is read as the default style's blue.
        {"unfilled", 0, 0, false, 0, kClearFill},
        {"near-white fill", 0, 0, true, 250, kClearFill},
    };
    for (const StrokeCase& c : cases) {
        const std::wstring s =
            Sheet().GetGraphicsStyle(1, c.grey, c.grey, c.grey, c.fill, c.fill, c.fill, c.dash, id, 1, c.filled, true);
        // Only the part under test is searched for, so the cases don't depend on the rest of the
        // style. The whole style is printed on failure.
        EXPECT_NE(s.find(c.expected), std::wstring::npos) << c.name << "\n" << package_kit::Utf8(s);
    }
    // The stroke is black, so the empty pattern here comes from the last argument and not from the
    // light-colour rule.
    const std::wstring unstroked = Sheet().GetGraphicsStyle(1, 0, 0, 0, 0, 0, 0, 0, id, 1, false, false);
    EXPECT_NE(unstroked.find(L"sf:type=\"empty\""), std::wstring::npos);
}

TEST(PagesImages, ElementAndStyleAreExact)
{
    const nsPagesWriter::CPagesImageHelper h;
    // The numbers are the position, the natural size and the shown size, in that order. The
    // element writes them the other way round, with the position last, so swapped arguments show
    // up in this comparison.
    EXPECT_EQ(h.GetImageElement(72, 100, 400, 300, 200, 150, L"image-style-1", L"picture-0.jpeg", 5),
              L"<sf:media sl:order=\"5\"><sf:geometry><sf:naturalSize sfa:w=\"400\" sfa:h=\"300\"/>"
              L"<sf:size sfa:w=\"200\" sfa:h=\"150\"/><sf:position sfa:x=\"72\" sfa:y=\"100\"/></sf:geometry>"
              L"<sf:style><sf:graphic-style-ref sfa:IDREF=\"image-style-1\"/></sf:style><sf:content><sf:image-media>"
              L"<sf:filtered-image><sf:unfiltered><sf:data sf:path=\"picture-0.jpeg\" sf:displayname=\"\"/>"
              L"</sf:unfiltered></sf:filtered-image></sf:image-media></sf:content></sf:media>");
    const std::wstring odd = h.GetImageElement(72.25f, 1234567.5f, 1, 1, 1, 1, L"image-style-1", L"picture-3.jpeg", -1);
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // prefix test. A negative order is written as it is.
    EXPECT_EQ(odd.rfind(L"<sf:media sl:order=\"-1\">", 0), 0u);
    EXPECT_NE(odd.find(L"<sf:position sfa:x=\"72.25\" sfa:y=\"1.23457e+06\"/>"), std::wstring::npos);

    // The picture style takes no arguments and has a fixed id, the same image-style-1 that the
    // picture elements above refer to. Its outline has an empty pattern and a clear colour, so
    // pictures get no border.
    EXPECT_EQ(Sheet().GetImageStyle(),
              L"<sf:graphic-style sf:parent-ident=\"graphic-image-style-default\" sfa:ID=\"image-style-1\">"
              L"<sf:property-map><sf:stroke><sf:stroke sf:miter-limit=\"4\" sf:width=\"1\" sf:cap=\"butt\" "
              L"sf:join=\"miter\"><sf:pattern sf:phase=\"0\" sf:type=\"empty\"><sf:pattern/></sf:pattern>"
              L"<sf:color xsi:type=\"sfa:calibrated-rgb-color-type\" sfa:r=\"0\" sfa:g=\"0\" sfa:b=\"0\" sfa:a=\"0\"/>"
              L"</sf:stroke></sf:stroke><sf:fill><sf:color xsi:type=\"sfa:calibrated-rgb-color-type\" "
              L"sfa:r=\"0.41568627450980394\" sfa:g=\"0.66274509803921566\" sfa:b=\"0.39215686274509803\" sfa:a=\"1\"/>"
              L"</sf:fill><sf:opacity><sf:number sfa:number=\"1\" sfa:type=\"f\"/></sf:opacity><sf:externalTextWrap>"
              L"<sf:external-text-wrap sf:wrap-style=\"tight\" sf:floating-wrap-enabled=\"false\" sf:direction=\"both\" "
              L"sf:attachment-wrap-type=\"aligned\" sf:floating-wrap-type=\"directional\" sf:margin=\"12\" "
              L"sf:alpha-threshold=\"0.5\"/></sf:externalTextWrap></sf:property-map></sf:graphic-style>");
}

// The fragments are well-formed XML once their prefixes are declared.
TEST(PagesGraphics, FragmentsAreWellFormed)
{
    if (!package_kit::HaveProgram("xmllint")) GTEST_SKIP() << "xmllint is not installed";
    std::wstring id;
    auto g = Graphic({Segment({10, 20}, {60, 20}), Segment({60, 20}, {70, 40}, true, {62, 25}, {66, 30})});
    // Table border and cell styles are joined in only to check their form; their exact text isn't
    // compared here. Dash 2 brings in the longest stroke pattern, with nested elements.
    const std::wstring body =
        Sheet().GetGraphicsStyle(2, 10, 20, 30, 40, 50, 60, 2, id, 1, true, true) + Sheet().GetImageStyle() +
        nsPagesWriter::CPagesImageHelper().GetImageElement(1, 2, 3, 4, 5, 6, L"image-style-1", L"picture-0.jpeg", 0) +
        Sheet().GetTableBorderStyle(0, 0, 0, 0, 0, 0, L"b") + Sheet().GetTableCellStyle(L"c", true, 1, 2, 3, 4);
    package_kit::ScratchDir dir;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before xmllint opens it. Any URI will do for a prefix when only well-formedness is checked,
    // hence the short urn names. The path text is placed in an attribute, as that is where it must
    // be valid.
    std::ofstream(dir.at("f.xml"))
        << "<root xmlns:sf=\"urn:sf\" xmlns:sfa=\"urn:sfa\" xmlns:sl=\"urn:sl\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
        << package_kit::Utf8(body) << "<p d=\"" << package_kit::Utf8(nsPagesWriter::CPagesGraphicsHelper().GetGraphicsPath(g.get()))
        << "\"/></root>";
    // With --noout the tool prints only its errors, and it returns a non-zero status when the file
    // doesn't parse.
    const package_kit::ToolResult r = package_kit::RunTool({"xmllint", "--noout", dir.at("f.xml")}, dir.at("out.txt"));
    EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace
