// Vector graphics as shapes (which ones, their paths and styles) and pictures.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Common/BaseData/BaseData.h"
#include "KeynoteLib/KeynoteGraphicsHelper.h"
#include "KeynoteLib/KeynoteStyleSheetHelper.h"
#include "Writers/IWork/PackagePictures.h"
#include "writers/keynote_kit.h"

namespace {

using keynote_kit::Count;
using keynote_kit::U8;
using nsPDFData::CColor;
using nsPDFData::CGraphicsLine;
using nsPDFData::CLineObject;
using nsPDFData::CPoint;

// Builds an unfilled graphic with transparent fill and strokes, so a test turns on only what it is
// about. The box is always 100 by 100 at (x, y), and that corner is the origin the path tests
// measure from.
std::unique_ptr<CGraphicsLine> Graphic(float x, float y, std::initializer_list<std::pair<CPoint, CPoint>> segments)
{
    std::unique_ptr<CGraphicsLine> g(pb::Graphic({x, y, 100, 100}, segments));
    g->m_bFilled = false;
    g->m_fillColor = CColor(0, 0, 0, 0);
    for (CLineObject* s : g->m_vecSegments) s->m_strokeColor = CColor(0, 0, 0, 0);
    return g;
}

TEST(KeynoteShapes, WhichGraphicsBecomeShapes)
{
    // A visible stroke is enough for a shape. Without one, the graphic needs a fill that is on,
    // not transparent and not pure white; blue at 250 instead of 255 already counts as a colour.
    const struct {
        const char* what;
        bool filled;
        CColor fill;
        double strokeAlpha;
        bool shape;
    } cases[] = {
        {"white fill, no stroke", true, {255, 255, 255, 255}, 0, false},
        {"blue 250 is not white", true, {255, 255, 250, 255}, 0, true},
        {"fill alpha 0, no stroke", true, {10, 10, 10, 0}, 0, false},
        {"fill alpha 0, stroked", true, {10, 10, 10, 0}, 255, true},
        {"white fill, stroked", true, {255, 255, 255, 255}, 255, true},
        {"black fill", true, {0, 0, 0, 255}, 0, true},
        {"unfilled, unstroked", false, {0, 0, 0, 0}, 0, false},
    };
    const nsKeynoteWriter::CKeynoteGraphicsHelper helper;
    for (const auto& c : cases) {
        // The single segment is there because a graphic with no segments is refused whatever its
        // colours.
        auto g = Graphic(0, 0, {{{0, 0}, {10, 0}}});
        g->m_bFilled = c.filled;
        g->m_fillColor = c.fill;
        g->m_vecSegments[0]->m_strokeColor = CColor(0, 0, 0, c.strokeAlpha);
        EXPECT_EQ(helper.IsShouldCreateGraphicObj(g.get()), c.shape) << c.what;
    }
}

// Path points are written relative to the box corner, and the exact spacing between commands is
// part of what is compared.
TEST(KeynoteShapes, Paths)
{
    const nsKeynoteWriter::CKeynoteGraphicsHelper helper;
    // The end point (20, 30) less the corner (10, 10) gives 10 20.
    EXPECT_EQ(U8(helper.GetGraphicsPath(Graphic(10, 10, {{{10, 10}, {20, 30}}}).get())), "M 0 0 L 10 20");
    // A lone segment of no length still gives a path. It starts at the box corner, and only the
    // segment's end is written: 15 - 10 = 5 on both axes.
    EXPECT_EQ(U8(helper.GetGraphicsPath(Graphic(10, 10, {{{15, 15}, {15, 15}}}).get())), "M 0 0 L 5 5");
    // Three straight pieces that return to their start are closed with Z. The move after it goes
    // to the start of the last piece: (150, 260) less (100, 200) is 50 60.
    EXPECT_EQ(U8(helper.GetGraphicsPath(
                  Graphic(100, 200, {{{100, 200}, {150, 200}}, {{150, 200}, {150, 260}}, {{150, 260}, {100, 200}}}).get())),
              "M 0 0 L 50 0  L 50 60  L 0 0 Z M 50 60");
    auto curve = Graphic(0, 0, {});
    // The four points are the start, two control points and the end, and the last argument marks a
    // curve. The C command takes the three points after the start.
    curve->m_vecSegments.push_back(new CLineObject(CPoint(0, 0), CPoint(0, 10), CPoint(10, 10), CPoint(10, 0), true));
    EXPECT_EQ(U8(helper.GetGraphicsPath(curve.get())), "M 0 0 C 0 10 10 10 10 0 ");
    // A straight piece repeats its ends as control points. Mixed with a curve it changes the
    // spacing after the opening move, and although the path returns to 0 0, it is not closed with
    // Z.
    curve->m_vecSegments.push_back(new CLineObject(CPoint(10, 0), CPoint(10, 0), CPoint(0, 0), CPoint(0, 0), false));
    const std::string mixed = U8(helper.GetGraphicsPath(curve.get()));
    EXPECT_EQ(mixed, "M 0 0C 0 10 10 10 10 0  L 0 0 ");
    EXPECT_EQ(mixed.find('Z'), std::string::npos);
    // A graphic without segments gives an empty string, not a bare move.
    EXPECT_TRUE(helper.GetGraphicsPath(Graphic(0, 0, {}).get()).empty());
}

TEST(KeynoteShapes, GraphicStyles)
{
    // The constructor's number is the slide, and it ends up in the -page-3 suffix of the stroke
    // and pattern ids.
    nsKeynoteWriter::CKeynoteStyleSheetHelepr styles(3);
    std::wstring id;
    // The first colour is the stroke's and the second the fill's, both from 0 to 255 and written
    // as fractions: 249 / 255 = 0.976471. The style's name comes back through id, built from the
    // index 7.
    const std::string first = U8(styles.GetGraphicsStyle(1.5f, 0, 0, 0, 249, 255, 255, 0, id, 7, true, true));
    EXPECT_EQ(id, L"shape-style-7");
    EXPECT_NE(first.find("<sf:fill><sf:color xsi:type=\"sfa:calibrated-rgb-color-type\" sfa:r=\"0.976471\" sfa:g=\"1\" "
                         "sfa:b=\"1\" sfa:a=\"1\"/></sf:fill>"),
              std::string::npos);
    EXPECT_NE(first.find("<sf:stroke sfa:ID=\"sf:strok-225-page-3\" sf:miter-limit=\"4\" sf:width=\"1.5\" sf:cap=\"butt\" "
                         "sf:join=\"miter\"><sf:pattern sfa:ID=\"sf:pattern-225-page-3\" sf:phase=\"0\" sf:type=\"solid\">"),
              std::string::npos);
    EXPECT_NE(first.find("<sf:externalTextWrap><sf:external-text-wrap sf:wrap-style=\"tight\" sf:floating-wrap-enabled=\"false\" "
                         "sf:direction=\"both\" sf:attachment-wrap-type=\"aligned\" sf:floating-wrap-type=\"directional\" "
                         "sf:margin=\"12\" sf:alpha-threshold=\"0.5\" sf:inline-wrap-enabled=\"false\"/></sf:externalTextWrap>"),
              std::string::npos);
    // Pale colours are dropped here: a fill of 250 in all three channels becomes null, though 249
    // in one channel was kept above, and a stroke of 200 in all three becomes an empty pattern.
    // The stroke still uses a number, so 225 is followed by 226.
    const std::string grey = U8(styles.GetGraphicsStyle(1, 200, 200, 200, 250, 250, 250, 0, id, 8, true, true));
    EXPECT_NE(grey.find("<sf:fill><sf:null/></sf:fill>"), std::string::npos);
    EXPECT_NE(grey.find("sf:type=\"empty\"><sf:pattern/></sf:pattern><sf:color xsi:type=\"sfa:calibrated-white-color-type\" "
                        "sfa:w=\"0\" sfa:a=\"1\"/>"),
              std::string::npos);
    EXPECT_NE(grey.find("sf:strok-226-page-3"), std::string::npos);
    const struct {
        int dash;
        const char* cap;
        const char* elements;
    } dashes[] = {
        {1, "butt", "<sf:element sf:val=\"2\"/><sf:element sf:val=\"2\"/>"},
        {2, "round", "<sf:element sf:val=\"0.0010000000474974513\"/><sf:element sf:val=\"2\"/>"},
    };
    for (const auto& d : dashes) {
        const std::string s = U8(styles.GetGraphicsStyle(1, 0, 0, 0, 0, 0, 0, d.dash, id, 9, false, true));
        EXPECT_NE(s.find(std::string("sf:cap=\"") + d.cap + "\""), std::string::npos) << d.dash;
        EXPECT_NE(s.find(std::string("sf:type=\"pattern\"><sf:pattern>") + d.elements + "</sf:pattern>"), std::string::npos)
            << d.dash << "\n"
            << s;
    }
    keynote_kit::ScratchDir dir;
    // The checks above only look for pieces of text; this one makes sure that the whole style
    // parses as XML.
    keynote_kit::ExpectFragmentParses(styles.GetGraphicsStyle(1, 0, 0, 0, 0, 0, 0, 2, id, 9, true, true), dir);
}

TEST(KeynoteShapes, ImageElement)
{
    const std::string media = U8(
        nsIWork::MediaElement(72.25f, 10, 640.5f, 480, 144, 108, L"SFDGraphicStyle-0-image", L"picture-3.jpeg", 3, 3, 27));
    // An id used twice would make references to it ambiguous, so each is expected exactly once.
    for (const char* id : {"sf:media-3", "sf:geometry-27", "sf:image-media-3", "sf:filtered-image-3", "sf:unfiltered-3",
                           "sf:data-3"})
        EXPECT_EQ(Count(media, std::string("sfa:ID=\"") + id + "\""), 1u) << id;
    EXPECT_EQ(Count(media, "sfa:w=\"640.5\" sfa:h=\"480\""), 2u);
    EXPECT_NE(media.find("<sf:size sfa:w=\"144\" sfa:h=\"108\"/><sf:position sfa:x=\"72.25\" sfa:y=\"10\"/>"), std::string::npos);
    EXPECT_NE(media.find("sf:path=\"picture-3.jpeg\" sf:displayname=\"picture-3.jpeg\""), std::string::npos);
    keynote_kit::ScratchDir dir;
    keynote_kit::ExpectFragmentParses(nsIWork::MediaElement(0, 0, 1, 1, 1, 1, L"s", L"p", 0, 0, 21), dir);
}

// The grey level of pdftoppm's rendering (-gray, PGM) at a point of the page, in points.
int GreyAt(const keynote_kit::ScratchDir& dir, const std::string& pdf, float x, float y)
{
    // At 72 dots per inch one pixel is one point, so page coordinates serve directly as pixel
    // offsets. The crop is a single pixel.
    package_kit::RunTool({"pdftoppm", "-gray", "-r", "72", "-f", "1", "-l", "1", "-x", std::to_string(int(x)), "-y",
                          std::to_string(int(y)), "-W", "1", "-H", "1", pdf, dir.at("probe")},
                         dir.at("probe.log"));
    const std::string pgm = helpers_test::ReadBytes(dir.at("probe-1.pgm"));
    // In a one-pixel PGM the last byte is the grey value. The cast matters where char is signed,
    // since 200 would otherwise read as -56. A result of -1, outside the grey range, means that no
    // image was read.
    return pgm.empty() ? -1 : static_cast<unsigned char>(pgm.back());
}

TEST(KeynoteShapesEndToEnd, RectangleLineAndPictureShow)
{
    if (!keynote_kit::HaveLibreOfficeAndPoppler() || !package_kit::HaveProgram("pdftoppm") ||
        !package_kit::HaveProgram("pdfimages"))
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed";
    keynote_kit::ScratchDir dir;
    keynote_kit::Pages pages;
    auto page = pb::MakePage(400, 300);
    CGraphicsLine* rect = pb::Graphic({50, 50, 100, 60}, {{{50, 50}, {150, 50}}, {{150, 50}, {150, 110}},
                                                          {{150, 110}, {50, 110}}, {{50, 110}, {50, 50}}}, 1);
    // Only the fill is visible, so a dark centre proves that the fill itself was drawn.
    rect->m_fillColor = CColor(0, 0, 0, 255);
    for (CLineObject* s : rect->m_vecSegments) s->m_strokeColor = CColor(0, 0, 0, 0);
    page->m_vecGraphics.push_back(rect);
    CGraphicsLine* line = pb::Graphic({200, 150, 150, 2}, {{{200, 151}, {350, 151}}}, 2);
    line->m_bFilled = false;
    line->m_fillColor = CColor(0, 0, 0, 0);
    line->m_vecSegments[0]->m_strokeColor = CColor(0, 0, 0, 255);
    line->m_vecSegments[0]->m_fWidth = 2;
    line->m_vecSegments[0]->m_iDashStyle = 1;
    page->m_vecGraphics.push_back(line);
    auto* image = new nsPDFData::CImage();
    image->m_layout = nsPDFData::CLayout(250, 30, 80, 60);
    image->m_fPixelWidth = 80;
    image->m_fPixelHeight = 60;
    image->m_iCommandSeq = 3;
    // This picture has to be a real JPEG, because LibreOffice decodes it on the way to the PDF.
    image->m_strJpegPath = VELMORA_FIXTURES_DIR "/src/image_rect.jpg";
    page->m_lstImages.push_back(image);
    // A curve followed by a straight piece: the path grammar the reader accepts.
    CGraphicsLine* curve = pb::Graphic({20, 200, 60, 60}, {}, 4);
    curve->m_bFilled = false;
    curve->m_fillColor = CColor(0, 0, 0, 0);
    curve->m_vecSegments.push_back(new CLineObject(CPoint(20, 260), CPoint(20, 200), CPoint(80, 200), CPoint(80, 260), true));
    curve->m_vecSegments.push_back(new CLineObject(CPoint(80, 260), CPoint(80, 260), CPoint(20, 260), CPoint(20, 260), false));
    for (CLineObject* s : curve->m_vecSegments) {
        s->m_strokeColor = CColor(0, 0, 0, 255);
        s->m_fWidth = 3;
    }
    page->m_vecGraphics.push_back(curve);
    pages.push_back(std::move(page));
    const std::string pdf = keynote_kit::WriteCheckAndExport(dir, pages);
    ASSERT_FALSE(pdf.empty());
    // The box runs from 50 to 150 across and from 50 to 110 down, which puts its centre at (100,
    // 80).
    EXPECT_LT(GreyAt(dir, pdf, 100, 80), 40);    // the black rectangle's centre
    int darkOnLine = 0;
    // Takes 30 samples, from x = 202 to 347 in steps of 5. A solid line would make all of them
    // dark, so fewer than 30 means that at least one fell in a gap.
    for (int x = 202; x < 348; x += 5) darkOnLine += GreyAt(dir, pdf, static_cast<float>(x), 151) < 128 ? 1 : 0;
    EXPECT_GT(darkOnLine, 3);   // the dashed line: dark dashes
    EXPECT_LT(darkOnLine, 30);  // with gaps between them
    // The straight piece lies at y = 260 and is 3 wide, so it covers 258.5 to 261.5 and the probed
    // pixel is inside it.
    EXPECT_LT(GreyAt(dir, pdf, 50, 259), 128);   // the curve's closing straight piece
    // This point is a control point of the curve, not a point on it: the curve climbs only to y =
    // 260 - 0.75 * 60 = 215, so the corner stays white.
    EXPECT_GT(GreyAt(dir, pdf, 20, 200), 200);   // white page around it
    const package_kit::ToolResult images = package_kit::RunTool({"pdfimages", "-list", pdf}, dir.at("images.out"));
    EXPECT_GE(Count(images.output, "image "), 1u) << images.output;
}

}  // namespace
