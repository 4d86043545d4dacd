// Presentation shapes: freeform graphics, pictures, text boxes, table frames and the table markup.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analysis/page_builder.h"
#include "common/helpers_scratch.h"
#include "Common/BaseData/BaseData.h"
#include "Common/CommonFunction/StringConvert.h"
#include "PptxLib/GraphWriter.h"
#include "PptxLib/ImageWriter.h"
#include "PptxLib/PptxTable.h"
#include "PptxLib/SlideLinks.h"
#include "PptxLib/TextboxWriter.h"
#include "writers/pptx_fragments.h"

namespace {

using nsPDFData::CColor;
using nsPDFData::CGraphicsLine;
using nsPDFData::CLineObject;
using nsPDFData::CPoint;
using PptxWriter::CGraphWriter;
using PptxWriter::CImageWriter;
using PptxWriter::CTextboxWriter;
using PptxWriter::SlideRelationList;

using pptx_test::Frag;
using pptx_test::U8;

// The drawing commands of the first path in written order, such as a:moveTo, a:lnTo, a:close. A
// shape without a path gives an empty list.
std::vector<std::string> PathCommands(const mini_xml::Node& sp)
{
    const auto paths = sp.All("a:path");
    return paths.empty() ? std::vector<std::string>() : paths[0]->ChildNames();
}

// A straight segment as the capture makes it: both control points on the start.
CLineObject* Straight(CPoint a, CPoint b) { return new CLineObject(a, a, a, b, false); }

// n points give n - 1 segments, and the figure closes only if the caller repeats the first point
// at the end. The default bounds start at the origin, so path coordinates are then the points
// times 12700.
std::unique_ptr<CGraphicsLine> Polyline(std::vector<CPoint> pts, const nsPDFData::CLayout& bounds = {0, 0, 100, 100})
{
    auto g = std::make_unique<CGraphicsLine>();
    g->m_bounds = bounds;
    g->m_fillColor = CColor(10, 20, 30, 255);
    // Written as i + 1 < size because size is unsigned: size - 1 would wrap round to a huge number
    // for an empty list.
    for (size_t i = 0; i + 1 < pts.size(); ++i) g->m_vecSegments.push_back(Straight(pts[i], pts[i + 1]));
    for (CLineObject* s : g->m_vecSegments) {
        s->m_strokeColor = CColor(0, 0, 0, 255);
        s->m_fWidth = 1.0f;
    }
    return g;
}

// A figure is closed when it has at least three segments and the last end equals the first start
// exactly; a gap of 0.001 point leaves it open. Only a closed figure is filled, although Polyline
// sets a fill colour in every case.
TEST(PptxFreeform, FigureClosesOnlyWithThreeSegmentsBackToTheStart)
{
    const struct {
        const char* name;
        std::vector<CPoint> pts;
        bool closed;
    } cases[] = {
        {"one segment", {{0, 0}, {10, 0}}, false},
        {"rectangle", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, true},
        {"two back to start", {{0, 0}, {10, 0}, {0, 0}}, false},
        {"near miss", {{0, 0}, {10, 0}, {10, 10}, {0.001f, 0}}, false},
    };
    for (const auto& c : cases) {
        auto g = Polyline(c.pts);
        const auto sp = Frag(CGraphWriter::writeGraph(*g, 7));
        const auto cmds = PathCommands(*sp.Kid("p:sp"));
        EXPECT_EQ(cmds.front(), "a:moveTo") << c.name;
        EXPECT_EQ(cmds.back() == "a:close", c.closed) << c.name;
        EXPECT_EQ(sp.Kid("p:sp")->Kid("p:spPr")->Kid("a:solidFill") != nullptr, c.closed) << c.name;
        // There are two guides for each point, one for x and one for y, and one connection site.
        // The rectangle has five points with the repeated one, so it gives 10 guides and 5 sites.
        EXPECT_EQ(sp.All("a:gd").size(), 2 * c.pts.size()) << c.name;
        EXPECT_EQ(sp.All("a:cxn").size(), c.pts.size()) << c.name;
    }
    // A graphic without segments gives no shape at all, so the slide gets no empty freeform.
    CGraphicsLine empty;
    EXPECT_EQ(CGraphWriter::writeGraph(empty, 3), L"");
}

TEST(PptxFreeform, GuidesPointsCurvesAndTwoSubpaths)
{
    auto g = Polyline({{0, 0}, {10, 0}}, {5, 5, 20, 10});
    const auto sp = Frag(CGraphWriter::writeGraph(*g, 7));
    const auto gds = sp.All("a:gd");
    EXPECT_EQ(gds[0]->Attr("name"), "connsiteX0");
    // Guides are relative to the bounds. The point (0, 0) lies 5 points left of and above the
    // corner (5, 5), which is -5 x 12700 = -63500. The divisors are the bounds' size: 20 points
    // are 254000 and 10 points are 127000.
    EXPECT_EQ(gds[0]->Attr("fmla"), "*/ -63500 w 254000");
    EXPECT_EQ(gds[1]->Attr("fmla"), "*/ -63500 h 127000");
    // The second point has x = 10, which is 5 points from the left edge of the bounds, or 63500.
    EXPECT_EQ(sp.All("a:pt")[1]->Attr("x"), "63500");

    // A curve is told by its control points, whatever its flag says.
    auto c = Polyline({{0, 0}, {10, 0}});
    // Moving one control point off the start is enough to make a curve. The second one stays on
    // the start, so its x below is 0, while 3 points become 38100.
    c->m_vecSegments[0]->m_ptControl1 = CPoint(3, 4);
    c->m_vecSegments[0]->m_bCurve = false;
    const auto cs = Frag(CGraphWriter::writeGraph(*c, 7));
    const auto* bez = cs.All("a:cubicBezTo").empty() ? nullptr : cs.All("a:cubicBezTo")[0];
    ASSERT_NE(bez, nullptr);
    const auto pts = bez->Kids("a:pt");
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_EQ(pts[0]->Attr("x"), "38100");  // control point 1, then control point 2, then the end
    EXPECT_EQ(pts[1]->Attr("x"), "0");
    EXPECT_EQ(pts[2]->Attr("x"), "127000");
    // The reverse case: the flag says curve but both control points lie on the start, so a
    // straight line is written.
    auto flagged = Polyline({{0, 0}, {10, 0}});
    flagged->m_vecSegments[0]->m_bCurve = true;
    EXPECT_TRUE(Frag(CGraphWriter::writeGraph(*flagged, 7)).All("a:cubicBezTo").empty());

    // Two separate rectangles: one move, open.
    auto two = Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 0}});
    // The new part starts at (50, 50), away from the end of the first one. The figure's last end
    // is then (50, 50) and its first start (0, 0), so it stays open although each part returns to
    // its own start.
    two->m_vecSegments.push_back(Straight({50, 50}, {60, 50}));
    two->m_vecSegments.push_back(Straight({60, 50}, {60, 60}));
    two->m_vecSegments.push_back(Straight({60, 60}, {50, 50}));
    for (CLineObject* s : two->m_vecSegments) s->m_strokeColor = CColor(0, 0, 0, 255);
    const auto cmds = PathCommands(*Frag(CGraphWriter::writeGraph(*two, 7)).Kid("p:sp"));
    EXPECT_EQ(std::count(cmds.begin(), cmds.end(), "a:moveTo"), 1);
    EXPECT_NE(cmds.back(), "a:close");
}

TEST(PptxFreeform, OutlineFromTheFirstSegment)
{
    // Widths up to 1584 points are converted, giving 20116800; 2000 is beyond that and becomes
    // 9525, which is 0.75 point. Fractions are cut and not rounded: alpha 4 of 255 is 1568.6 and
    // gives 1568, and red 254.9 gives fe. Red 300 is limited to ff. Dash styles 1 to 4 have a
    // preset, while 0 and 5 write no dash element.
    const struct {
        float width;
        int dash;
        double alpha, red;
        const char* w;
        const char* prst;  // "" for none
        const char* a;
        const char* colour;
    } cases[] = {
        {2000.0f, 1, 255, 0, "9525", "lgDash", "100000", "000000"},
        {1584.0f, 2, 4, 254.9, "20116800", "dash", "1568", "fe0000"},
        {0.00005f, 3, 0, 5, "0", "lgDashDot", "0", "050000"},
        {1.0f, 4, 255, 300, "12700", "dashDot", "100000", "ff0000"},
        {1.0f, 0, 255, 0, "12700", "", "100000", "000000"},
        {1.0f, 5, 255, 0, "12700", "", "100000", "000000"},
    };
    for (const auto& c : cases) {
        // Three points give two segments, so the second can be given a dash style that differs
        // from the first.
        auto g = Polyline({{0, 0}, {10, 0}, {10, 10}});
        g->m_vecSegments[0]->m_fWidth = c.width;
        g->m_vecSegments[0]->m_iDashStyle = c.dash;
        g->m_vecSegments[0]->m_strokeColor = CColor(c.red, 0, 0, c.alpha);
        g->m_vecSegments[1]->m_iDashStyle = 1;  // later segments never matter
        const auto sp = Frag(CGraphWriter::writeGraph(*g, 7));
        const auto* ln = sp.All("a:ln")[0];
        EXPECT_EQ(ln->Attr("w"), c.w) << c.width;
        const auto* dash = ln->Kid("a:prstDash");
        EXPECT_EQ(dash != nullptr ? dash->Attr("val") : std::string(), c.prst) << c.dash;
        const auto* clr = ln->Kid("a:solidFill")->Kid("a:srgbClr");
        EXPECT_EQ(clr->Attr("val"), c.colour);
        EXPECT_EQ(clr->Kid("a:alpha")->Attr("val"), c.a);
    }
}

TEST(PptxFreeform, NameStyleAndBody)
{
    auto g = Polyline({{0, 0}, {10, 0}});
    // The p:sp node is copied out of the fragment, because the fragment is a temporary and is gone
    // after this statement.
    const auto sp = *Frag(CGraphWriter::writeGraph(*g, 7)).Kid("p:sp");
    const auto* pr = sp.Kid("p:nvSpPr")->Kid("p:cNvPr");
    EXPECT_EQ(pr->Attr("id"), "7");
    EXPECT_EQ(pr->Attr("name"), "Freeform 7");
    const auto* style = sp.Kid("p:style");
    // The schema fixes the order of these four references, so it is compared as a list. The fill
    // index of 0 takes no fill from the theme, which leaves filling to the shape's own properties.
    EXPECT_EQ(style->ChildNames(), (std::vector<std::string>{"a:lnRef", "a:fillRef", "a:effectRef", "a:fontRef"}));
    EXPECT_EQ(style->Kid("a:lnRef")->Attr("idx"), "2");
    EXPECT_EQ(style->Kid("a:fillRef")->Attr("idx"), "0");
    EXPECT_EQ(style->Kid("a:effectRef")->Attr("idx"), "1");
    EXPECT_EQ(style->Kid("a:fontRef")->Attr("idx"), "minor");
    EXPECT_EQ(style->Kid("a:fontRef")->Kid("a:schemeClr")->Attr("val"), "tx1");
    EXPECT_EQ(sp.Kid("p:txBody")->Kid("a:bodyPr")->Attr("anchor"), "ctr");
    EXPECT_EQ(sp.Kid("p:txBody")->Kid("a:p")->Kid("a:pPr")->Attr("algn"), "ctr");
}

// A picture owning a copy of the given bytes.
std::unique_ptr<nsPDFData::CImage> Picture(const std::string& bytes, const nsPDFData::CLayout& rect = {72, 144, 100, 50})
{
    auto img = std::make_unique<nsPDFData::CImage>();
    img->m_layout = rect;
    img->m_nByteCount = bytes.size();
    // Without bytes no buffer is allocated and the picture keeps the pointer its constructor gave
    // it. This is the picture without data used by the tests below.
    if (!bytes.empty()) {
        img->m_pData = new unsigned char[bytes.size()];
        std::copy(bytes.begin(), bytes.end(), img->m_pData);
    }
    return img;
}

struct MediaDir {
    helpers_test::ScratchDir scratch;
    // mkdir makes one level at a time, so ppt has to come before ppt/media. The picture writer
    // gets the folder above both.
    MediaDir() { ::mkdir(scratch.at("ppt").c_str(), 0700), ::mkdir(scratch.at("ppt/media").c_str(), 0700); }
    std::wstring Dir() const { return scratch.wat(""); }
};

// The whole fragment is compared as text, so indentation and the space before /> count too. The
// rectangle (72, 144, 100, 50) times 12700 gives the offsets 914400 and 1828800 and the sizes
// 1270000 and 635000.
TEST(PptxPictures, GoldenFragmentAndMediaPart)
{
    MediaDir dir;
    // The explicit length is 4 signature bytes and 11 characters of text.
    const std::string jpeg("\xFF\xD8\xFF\xE0 jpeg bytes", 15);
    auto img = Picture(jpeg);
    // The list already holds one link. With the layout as rId1 and that link as rId2, the
    // picture's image becomes rId3.
    SlideRelationList rels{{1, L"https://x.org"}};
    PptxWriter::CSlideJumps jumps;
    bool written = false;
    // The pair holds the shape id 7 and the media number 3. The first shows in the id and the
    // name, the second in the media file name.
    const std::wstring s = CImageWriter::writeImage(*img, {7, 3}, rels, dir.Dir(), jumps, written);
    EXPECT_TRUE(written);
    EXPECT_EQ(s,
              L"\n\t\t\t<p:pic>\n\t\t\t\t<p:nvPicPr>\n\t\t\t\t\t<p:cNvPr id=\"7\" name=\"Picture 7\">"
              L"\n\t\t\t\t\t</p:cNvPr>\n\t\t\t\t\t<p:cNvPicPr>\n\t\t\t\t\t\t<a:picLocks noChangeAspect=\"1\" />"
              L"\n\t\t\t\t\t</p:cNvPicPr>\n\t\t\t\t\t<p:nvPr />\n\t\t\t\t</p:nvPicPr>\n\t\t\t\t<p:blipFill>"
              L"\n\t\t\t\t\t<a:blip r:embed=\"rId3\" />\n\t\t\t\t\t<a:stretch>\n\t\t\t\t\t\t<a:fillRect />"
              L"\n\t\t\t\t\t</a:stretch>\n\t\t\t\t</p:blipFill>\n\t\t\t\t<p:spPr>\n\t\t\t\t\t<a:xfrm>"
              L"\n\t\t\t\t\t\t<a:off x=\"914400\" y=\"1828800\" />\n\t\t\t\t\t\t<a:ext cx=\"1270000\" cy=\"635000\" />"
              L"\n\t\t\t\t\t</a:xfrm>\n\t\t\t\t\t<a:prstGeom prst=\"rect\">\n\t\t\t\t\t\t<a:avLst />"
              L"\n\t\t\t\t\t</a:prstGeom>\n\t\t\t\t</p:spPr>\n\t\t\t</p:pic>");
    EXPECT_EQ(helpers_test::ReadBytes(dir.scratch.at("ppt/media/3image.jpeg")), jpeg);
    // An image is stored as kind 0 with the name of its part without the extension.
    EXPECT_EQ(rels.back(), (std::pair<uint64_t, std::wstring>(0, L"3image")));

    // No bytes: no shape, no relationship, no media file.
    auto none = Picture("");
    const size_t before = rels.size();
    // written was true from the first call and must be set back, so a caller can go by it without
    // clearing it before each picture.
    EXPECT_EQ(CImageWriter::writeImage(*none, {8, 4}, rels, dir.Dir(), jumps, written), L"");
    EXPECT_EQ(rels.size(), before);
    EXPECT_FALSE(written);
    EXPECT_FALSE(CImageWriter::HasImageData(*none));

    // A media folder that cannot be written: no shape and no relationship either.
    EXPECT_EQ(CImageWriter::writeImage(*img, {9, 5}, rels, dir.Dir() + L"/missing", jumps, written), L"");
    EXPECT_FALSE(written);
    // The list is as long as before, so a failed write leaves no relationship that points to a
    // missing file.
    EXPECT_EQ(rels.size(), before);
}

TEST(PptxPictures, LinksBecomeClickActions)
{
    MediaDir dir;
    PptxWriter::CSlideJumps jumps;
    // Three slides show the source pages 1, 2 and 5. A jump to page 5 is therefore stored with the
    // slide number 3, and page 4 has no slide to go to.
    jumps.Reset(3, {1, 2, 5});  // page 5 is slide 3
    const struct {
        int kind;
        const wchar_t* address;
        const char* action;  // "-" for no click element
        std::vector<std::pair<uint64_t, std::wstring>> rels;
    } cases[] = {
        {3, L"2", "ppaction://hlinksldjump", {{3, L"2"}, {0, L"1image"}}},
        {3, L"5", "ppaction://hlinksldjump", {{3, L"3"}, {0, L"1image"}}},
        {3, L"4", "-", {{0, L"1image"}}},  // a page that was not converted
        {1, L"x.org", "", {{1, L"x.org"}, {0, L"1image"}}},
        {2, L"bob@x.org", "", {{2, L"bob@x.org"}, {0, L"1image"}}},
        {0, L"x.org", "-", {{0, L"1image"}}},
        {1, L"", "-", {{0, L"1image"}}},
    };
    for (const auto& c : cases) {
        auto img = Picture("\xFF\xD8\xFF");
        img->m_link.m_iKind = c.kind;
        img->m_link.m_wstrAddress = c.address;
        SlideRelationList rels;
        bool written = false;
        const auto pic = Frag(CImageWriter::writeImage(*img, {2, 1}, rels, dir.Dir(), jumps, written));
        const auto clicks = pic.All("a:hlinkClick");
        if (std::string(c.action) == "-") {
            EXPECT_TRUE(clicks.empty()) << c.kind;
        } else {
            ASSERT_EQ(clicks.size(), 1u) << c.kind;
            // The link is put in the list before the image, so in an empty list it takes rId2, the
            // first id after the layout.
            EXPECT_EQ(clicks[0]->Attr("r:id"), "rId2");
            EXPECT_EQ(clicks[0]->Attr("action"), c.action);
        }
        EXPECT_EQ(rels, c.rels) << c.kind << " " << U8(c.address);
        // The image is the last entry, and its id is the list size plus 1 because the layout holds
        // rId1. With a link that is rId3, without one rId2.
        EXPECT_EQ(pic.All("a:blip")[0]->Attr("r:embed"), "rId" + std::to_string(rels.size() + 1));
    }
}

// A block of the given lines (one section each) with its frame.
std::unique_ptr<nsPDFData::CTextLine> TextBlock(int sections, int linesEach, const nsPDFData::CLayout& frame)
{
    // Starts without children, so the sections are added by hand below. All words share the same
    // frame: what the tests vary is the number of sections and lines, not their places.
    std::unique_ptr<nsPDFData::CTextLine> block(pb::Block({}));
    for (int s = 0; s < sections; ++s) {
        auto* sec = pb::Node(nsPDFData::CTextBase::emSection, {});
        sec->m_lineMode = nsPDFData::emLineSingle;
        for (int l = 0; l < linesEach; ++l) {
            auto* w = pb::Word(L"text", frame);
            w->m_iTrailingSpaces = 0;
            sec->m_lstChildren.push_back(pb::Line({w}));
        }
        block->m_lstChildren.push_back(sec);
    }
    // Set at the end and by hand, since the block was built empty and could take no frame from its
    // children.
    block->m_sectionLayout = frame;
    return block;
}

struct Geo {
    std::string x, y, cx, cy, rot;
};

// Text boxes carry a:xfrm and table frames p:xfrm, but the offset and size inside have the prefix
// a: in both. The values are copied as strings, so the result outlives the fragment. A box without
// rotation gives an empty rot.
Geo GeometryOf(const mini_xml::Node& frag)
{
    const auto* xfrm = frag.All("a:xfrm").empty() ? frag.All("p:xfrm")[0] : frag.All("a:xfrm")[0];
    return {xfrm->Kid("a:off")->Attr("x"), xfrm->Kid("a:off")->Attr("y"), xfrm->Kid("a:ext")->Attr("cx"),
            xfrm->Kid("a:ext")->Attr("cy"), xfrm->Attr("rot")};
}

// The box is made wider than its frame. A block with a single line gets 10 points more, 110 in all
// or 1397000; a block with more lines, in one section or two, gets 1 point more, 101 or 1282700.
// The position and the height stay as they are.
TEST(PptxTextBoxes, FlowBlockGeometryAndWrapper)
{
    const struct {
        int sections, lines;
        const char* cx;
    } cases[] = {{1, 1, "1397000"}, {1, 2, "1282700"}, {2, 1, "1282700"}};
    for (const auto& c : cases) {
        auto block = TextBlock(c.sections, c.lines, {72, 144, 100, 20});
        SlideRelationList rels;
        const auto f = Frag(CTextboxWriter::writeTextbox(block->m_sectionLayout, *block, 5, rels, 0, 0, &pb::FakeMeasure::Measure));
        const Geo g = GeometryOf(f);
        EXPECT_EQ(g.x, "914400");
        EXPECT_EQ(g.y, "1828800");
        EXPECT_EQ(g.cx, c.cx) << c.sections << "x" << c.lines;
        EXPECT_EQ(g.cy, "254000");
        EXPECT_EQ(g.rot, "");
        const auto* sp = f.Kid("p:sp");
        EXPECT_EQ(sp->Kid("p:nvSpPr")->Kid("p:cNvPr")->Attr("name"), "TextBox 5");
        EXPECT_EQ(sp->Kid("p:nvSpPr")->Kid("p:cNvSpPr")->Attr("txBox"), "1");
        const auto* body = sp->Kid("p:txBody")->Kid("a:bodyPr");
        EXPECT_EQ(body->attrs, (std::map<std::string, std::string>{{"wrap", "square"}, {"lIns", "0"}, {"tIns", "0"},
                                                                    {"rIns", "0"}, {"bIns", "0"}, {"rtlCol", "0"}}));
        EXPECT_NE(body->Kid("a:spAutoFit"), nullptr);
        EXPECT_NE(sp->Kid("p:spPr")->Kid("a:noFill"), nullptr);
        EXPECT_EQ(sp->Kid("p:style"), nullptr);
    }
}

// A blank section has no lines, but a text body must contain at least one paragraph or the slide
// is not valid.
TEST(PptxTextBoxes, BlankOnlyBlockStillHoldsAParagraph)
{
    std::unique_ptr<nsPDFData::CTextLine> block(pb::Block({}));
    auto* blank = pb::Node(nsPDFData::CTextBase::emSection, {});
    blank->m_bBlank = true;
    blank->m_fLineSpacing = 10;
    block->m_lstChildren.push_back(blank);
    SlideRelationList rels;
    const auto f = Frag(CTextboxWriter::writeTextbox({0, 0, 10, 10}, *block, 2, rels, 0, 0, nullptr));
    EXPECT_EQ(f.Kid("p:sp")->Kid("p:txBody")->Kids("a:p").size(), 1u);
}

// The angle is written as (360 - rotation) x 60000, after an angle within one degree of a quarter
// turn has been snapped to it. So 89 counts as 90 and gives 270 x 60000 = 16200000, while 358 is
// not snapped and gives 2 x 60000 = 120000. Table frames write no angle, but a quarter turn still
// swaps their width and height.
TEST(PptxTextBoxes, RotationSnapsAndPlacesTheBox)
{
    const struct {
        int rotation;
        bool table;
        const char* rot;  // "" for none
        float x, y, cx, cy;  // expected, points
    } cases[] = {
        // rect (100, 200, 60, 20)
        {89, false, "16200000", 100 + 30 - 10 + 5, 200 + 10 - 30 - 5, 30, 60},
        {1, false, "", 100, 200, 70, 20},
        {359, false, "", 100, 200, 70, 20},
        {358, false, "120000", 100, 200, 70, 20},
        {-90, false, "27000000", 100, 200, 70, 20},
        {180, false, "10800000", 90, 200, 70, 20},
        {270, false, "5400000", 125, 175, 20, 70},
        {270, true, "", 125, 175, 20, 60},
        {0, true, "", 100, 200, 60, 20},
    };
    for (const auto& c : cases) {
        nsPDFData::CTextBox box;
        box.m_iRotation = c.rotation;
        auto* block = pb::Block({});
        auto* section = pb::Node(nsPDFData::CTextBase::emSection, {});
        block->m_lstChildren.push_back(section);
        if (c.table) {
            auto* t = pb::Table({100, 200, 60, 20}, {200, 220}, {100, 160});
            auto* cell = new nsPDFData::CLogicUnitCell();
            cell->m_startCell = cell->m_endCell = nsPDFData::CBaseUnitCellNum(1, 1);
            t->m_vecCells.push_back(cell);
            section->m_lstChildren.push_back(t);
        } else {
            auto* w = pb::Word(L"up", {100, 200, 60, 20});
            w->m_iTrailingSpaces = 0;
            section->m_lstChildren.push_back(pb::Line({w}));
        }
        // The block was built without children, so its rectangle is set here. The expected places
        // are worked out from these numbers.
        block->m_layout = nsPDFData::CLayout(100, 200, 60, 20);
        box.m_pContent = block;
        SlideRelationList rels;
        const auto f = Frag(CTextboxWriter::writeRotatedTextbox(box, 9, rels, nullptr));
        const Geo g = GeometryOf(f);
        EXPECT_EQ(g.rot, c.rot) << c.rotation;
        EXPECT_EQ(g.x, U8(PptxWriter::POUNDS_TO_UNIT(c.x))) << c.rotation;
        EXPECT_EQ(g.y, U8(PptxWriter::POUNDS_TO_UNIT(c.y))) << c.rotation;
        EXPECT_EQ(g.cx, U8(PptxWriter::POUNDS_TO_UNIT(c.cx))) << c.rotation;
        EXPECT_EQ(g.cy, U8(PptxWriter::POUNDS_TO_UNIT(c.cy))) << c.rotation;
        if (c.table) {
            // A box holding a table becomes a graphic frame named "object 9" and not a text box.
            // The shape id is used in the same way.
            const auto* frame = f.Kid("p:graphicFrame");
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->Kid("p:nvGraphicFramePr")->Kid("p:cNvPr")->Attr("id"), "9");
            EXPECT_EQ(frame->Kid("p:nvGraphicFramePr")->Kid("p:cNvPr")->Attr("name"), "object 9");
            EXPECT_EQ(frame->Kid("a:graphic")->Kid("a:graphicData")->Attr("uri"),
                      "http://schemas.openxmlformats.org/drawingml/2006/table");
        }
    }
    // One degree off a quarter turn is snapped and two degrees are not: 91 becomes 90 and 92
    // stays. Near a full turn the result is 0, so 361 and -1 both mean no rotation.
    for (const auto& [in, out] : std::vector<std::pair<int, int>>{{91, 90}, {92, 92}, {181, 180}, {269, 270},
                                                                  {361, 0}, {-1, 0}, {45, 45}})
        EXPECT_EQ(CTextboxWriter::SnapRotation(in), out) << in;
}

// Tables: a 3 x 2 grid of 100-pt columns and 14.4-pt rows.
struct TableCase {
    std::unique_ptr<nsPDFData::CLogicTable> table{pb::Table({0, 0, 200, 43.2f}, {0, 14.4f, 28.8f, 43.2f}, {0, 100, 200})};
    // Rows and columns start at 1, and the end cell is part of the range: (2, 1, 3, 2) covers four
    // grid places. The order of the calls matters where cells overlap, because the first one
    // covering a place is used.
    nsPDFData::CLogicUnitCell* Cell(int sr, int sc, int er, int ec)
    {
        auto* c = new nsPDFData::CLogicUnitCell();
        c->m_startCell = nsPDFData::CBaseUnitCellNum(sr, sc);
        c->m_endCell = nsPDFData::CBaseUnitCellNum(er, ec);
        table->m_vecCells.push_back(c);
        return c;
    }
    // The table node is copied out of the fragment, so the result can be kept. If no table was
    // written an empty node comes back, and the checks that follow fail on it.
    mini_xml::Node Write()
    {
        SlideRelationList rels;
        auto n = Frag(CTextboxWriter::TableMarkup(*table, rels, nullptr));
        return n.Kid("a:tbl") != nullptr ? *n.Kid("a:tbl") : mini_xml::Node{};
    }
};

// Rows 2 and 3 are merged over both columns. The grid still has a cell element for every place,
// and the attributes tell which of them belong together.
TEST(PptxTables, GridRowsAndMerges)
{
    TableCase t;
    t.Cell(1, 1, 1, 1);
    t.Cell(1, 2, 1, 2);
    auto* merged = t.Cell(2, 1, 3, 2);
    merged->m_pContent = pb::Block({});
    auto* sec = pb::Node(nsPDFData::CTextBase::emSection, {});
    auto* w = pb::Word(L"inside", {0, 20, 30, 10});
    w->m_iTrailingSpaces = 0;
    sec->m_lstChildren.push_back(pb::Line({w}));
    merged->m_pContent->m_lstChildren.push_back(sec);
    const auto tbl = t.Write();
    EXPECT_EQ(tbl.ChildNames(), (std::vector<std::string>{"a:tblPr", "a:tblGrid", "a:tr", "a:tr", "a:tr"}));
    EXPECT_EQ(tbl.Kid("a:tblPr")->Attr("firstRow"), "1");
    EXPECT_EQ(tbl.Kid("a:tblPr")->Attr("bandRow"), "1");
    EXPECT_EQ(tbl.Kid("a:tblPr")->Kid("a:tableStyleId")->text, "{2D5ABB26-0587-4C30-8999-92F81FD0307C}");
    for (const auto* col : tbl.Kid("a:tblGrid")->Kids("a:gridCol")) EXPECT_EQ(col->Attr("w"), "1270000");
    const auto rows = tbl.Kids("a:tr");
    for (const auto* r : rows) {
        // The row height is the distance between two row edges: 14.4 x 12700 = 182880. The merged
        // rows keep it too.
        EXPECT_EQ(r->Attr("h"), "182880");
        EXPECT_EQ(r->Kids("a:tc").size(), 2u);
    }
    EXPECT_TRUE(rows[0]->Kids("a:tc")[0]->attrs.empty());
    using Attrs = std::map<std::string, std::string>;
    // The top left place holds both spans. A place to its right repeats the row span and has
    // hMerge, a place below repeats the column span and has vMerge, and the one right and below
    // has both merge marks.
    EXPECT_EQ(rows[1]->Kids("a:tc")[0]->attrs, (Attrs{{"rowSpan", "2"}, {"gridSpan", "2"}}));
    EXPECT_EQ(rows[1]->Kids("a:tc")[1]->attrs, (Attrs{{"rowSpan", "2"}, {"hMerge", "1"}}));
    EXPECT_EQ(rows[2]->Kids("a:tc")[0]->attrs, (Attrs{{"vMerge", "1"}, {"gridSpan", "2"}}));
    EXPECT_EQ(rows[2]->Kids("a:tc")[1]->attrs, (Attrs{{"vMerge", "1"}, {"hMerge", "1"}}));
    EXPECT_FALSE(rows[1]->Kids("a:tc")[0]->All("a:r").empty());  // only the first base cell holds the text
    for (const auto* tc : {rows[1]->Kids("a:tc")[1], rows[2]->Kids("a:tc")[0], rows[2]->Kids("a:tc")[1]}) {
        const auto paras = tc->Kid("a:txBody")->Kids("a:p");
        // Hidden places still need a paragraph for the schema. It has no run, and its text size of
        // 600 is 6 points, smaller than the 14.4-point row.
        ASSERT_EQ(paras.size(), 1u);
        EXPECT_EQ(paras[0]->ChildNames(), (std::vector<std::string>{"a:pPr", "a:endParaRPr"}));
        EXPECT_EQ(paras[0]->Kid("a:endParaRPr")->Attr("sz"), "600");
    }
    // The cell properties: margins 0 and nothing else without borders or fill.
    const auto* tcPr = rows[0]->Kids("a:tc")[0]->Kid("a:tcPr");
    EXPECT_EQ(tcPr->attrs, (Attrs{{"marL", "0"}, {"marR", "0"}, {"marT", "0"}, {"marB", "0"}}));
    EXPECT_TRUE(tcPr->children.empty());
}

// A row with no cells in the list is still written at full width and height, because the number of
// cells in each row must match the column grid.
TEST(PptxTables, EveryRowHoldsEveryColumnAndTheFirstCoveringCellWins)
{
    TableCase t;
    t.Cell(1, 2, 1, 2);  // row 1 column 1 and all of row 3 are covered by no cell
    t.Cell(2, 1, 2, 2);
    t.Cell(2, 2, 2, 2)->m_attributes.m_fillAttr.m_fillColor = CColor(10, 10, 10, 255);  // covers a covered cell
    const auto tbl = t.Write();
    const auto rows = tbl.Kids("a:tr");
    ASSERT_EQ(rows.size(), 3u);
    for (const auto* r : rows) EXPECT_EQ(r->Kids("a:tc").size(), 2u);
    EXPECT_EQ(rows[2]->Attr("h"), "182880");
    // Row 2, column 2 lies in two cells. The merged cell was added first, so the place is its
    // hidden part, and the fill of the later cell does not appear.
    EXPECT_EQ(rows[1]->Kids("a:tc")[1]->Attr("hMerge"), "1");
    EXPECT_TRUE(rows[1]->Kids("a:tc")[1]->All("a:solidFill").empty());
    // A place no cell covers contains a run, unlike the hidden part of a merged cell, which has
    // none.
    EXPECT_FALSE(rows[2]->Kids("a:tc")[0]->All("a:r").empty());  // the fixed empty-cell paragraph
}

TEST(PptxTables, BordersAndFills)
{
    // Styles 1 to 4 each have a preset of their own, and 0 and 7 fall back to solid. The names
    // differ from those of freeform outlines, where 1 is lgDash. Colours are in capitals here and
    // in small letters there. A width of 0.75 point is 9525, and a border with alpha 0 is left
    // out.
    const struct {
        CColor border;
        int dash;
        float width;
        const char* colour;  // "" for no line
        const char* prst;
        const char* w;
    } borders[] = {
        {CColor(255, 0, 0, 255), 1, 0.75f, "FF0000", "sysDash", "9525"}, {CColor(0, 0, 5, 255), 2, 1, "000005", "dot", "12700"},
        {CColor(0, 0, 0, 255), 3, 1, "000000", "sysDashDot", "12700"},  {CColor(0, 0, 0, 255), 4, 1, "000000", "sysDashDotDot", "12700"},
        {CColor(0, 0, 0, 255), 0, 1, "000000", "solid", "12700"},       {CColor(0, 0, 0, 255), 7, 1, "000000", "solid", "12700"},
        {CColor(0, 0, 0, 0), 1, 1, "", "", ""},
    };
    for (const auto& c : borders) {
        TableCase t;
        // All six cells get the same left border, so the first cell's line cannot be affected by a
        // neighbour with a different one.
        for (int r = 1; r <= 3; ++r)
            for (int col = 1; col <= 2; ++col) {
                auto* cell = t.Cell(r, col, r, col);
                cell->m_attributes.m_borderAttr.m_leftColor = c.border;
                cell->m_attributes.m_borderAttr.m_iLeftStyle = c.dash;
                cell->m_attributes.m_borderAttr.m_fLeftWidth = c.width;
            }
        const auto tbl = t.Write();
        const auto* tcPr = tbl.Kids("a:tr")[0]->Kids("a:tc")[0]->Kid("a:tcPr");
        const auto* lnL = tcPr->Kid("a:lnL");
        if (std::string(c.colour).empty()) {
            EXPECT_EQ(lnL, nullptr);
            continue;
        }
        ASSERT_NE(lnL, nullptr) << c.colour;
        EXPECT_EQ(lnL->Attr("w"), c.w);
        EXPECT_EQ(lnL->Kid("a:solidFill")->Kid("a:srgbClr")->Attr("val"), c.colour);
        EXPECT_EQ(lnL->Kid("a:prstDash")->Attr("val"), c.prst) << c.dash;
    }

    // Near-white fills are dropped: (226, 240, 250) gives nothing, while a red of 225 is enough to
    // keep (225, 255, 255). A fill with alpha 0 is dropped whatever its colour.
    const struct {
        CColor fill;
        const char* colour;  // "" for none
    } fills[] = {{CColor(255, 255, 255, 255), ""}, {CColor(226, 240, 250, 255), ""},
                 {CColor(225, 255, 255, 255), "E1FFFF"}, {CColor(10, 20, 30, 0), ""}};
    for (const auto& c : fills) {
        CPptxTable builder(1, 1);
        const std::wstring s = builder.GetFillColorStr(c.fill.r, c.fill.g, c.fill.b, c.fill.a);
        // Searching for an empty text always succeeds, so for the cases without a colour the test
        // of s.empty() decides. The two sides then agree only when nothing was written.
        EXPECT_EQ(U8(s).find(c.colour) != std::string::npos && !s.empty(), !std::string(c.colour).empty()) << c.colour;
    }
    // Order inside tcPr: lnL, lnR, lnT, lnB, then the fill.
    TableCase t;
    for (int r = 1; r <= 3; ++r)
        for (int col = 1; col <= 2; ++col) {
            // A reference into the cell just added, so the borders and the fill set below land in
            // the table itself.
            auto& a = t.Cell(r, col, r, col)->m_attributes;
            a.m_borderAttr.m_leftColor = a.m_borderAttr.m_rightColor = a.m_borderAttr.m_topColor =
                a.m_borderAttr.m_bottomColor = CColor(0, 0, 0, 255);
            a.m_fillAttr.m_fillColor = CColor(1, 2, 3, 255);
        }
    // The schema fixes this order, the four lines first and the fill after them. The whole chain
    // is one expression, which keeps the temporary table node alive until the names have been
    // compared.
    EXPECT_EQ(t.Write().Kids("a:tr")[0]->Kids("a:tc")[0]->Kid("a:tcPr")->ChildNames(),
              (std::vector<std::string>{"a:lnL", "a:lnR", "a:lnT", "a:lnB", "a:solidFill"}));
}

}  // namespace
