// Captured graphics and images into the page model, end to end: small PDFs are captured by the
// drawing device at the page-read resolution and converted onto a page, as a page read does.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/BaseData/Graphics.h"
#include "Common/BaseData/Tables.h"
#include "Common/BaseData/TextTree.h"
#include "PdfCapture/Capture/DrawCapture.h"
#include "PdfCapture/Model/GraphicsToModel.h"
#include "command_list_support.h"

using namespace nsCapture;
using namespace capture_test;
using nsPDFData::CGraphicsLine;
using nsPDFData::CGrid;
using nsPDFData::CImage;
using nsPDFData::CLayout;
using nsPDFData::CLineObject;
using nsPDFData::CTextPage;

namespace {

constexpr float kTol = 0.01f;

// What one capture and its conversion gave.
struct ConvertedPage {
    bool ok = false;
    std::size_t rawGraphics = 0;
    std::vector<cd_image> rawImages;
    std::unique_ptr<CTextPage> page;
};

// Records the first page, replays it into a capture device at 120 dpi over a white pixmap as large
// as the page, and converts what was recorded onto a page with the page's bounds. areasFor gets the
// raw image records first, so a test can place areas relative to them.
template <class AreasFor>
ConvertedPage CaptureAndConvert(const std::string& pdf, AreasFor areasFor, bool convertImages = true) {
    ConvertedPage out;
    MuContext mu;
    fz_context* ctx = mu.ctx;
    CaptureState state;
    CCommandList list;
    fz_document* doc = OpenMemoryPdf(ctx, pdf);
    if (doc == nullptr) {
        return out;
    }
    fz_rect bounds = fz_empty_rect;
    fz_page* page = LoadPage(ctx, doc, 0);
    if (page != nullptr) {
        MuTry(ctx, [&]() noexcept { bounds = fz_bound_page(ctx, page); });
        RecordPage(ctx, page, list);
        fz_drop_page(ctx, page);
    }
    const fz_matrix top = fz_scale(state.render_dpi / 72.0f, state.render_dpi / 72.0f);
    const fz_rect area = fz_transform_rect(bounds, top);
    fz_pixmap* pix = nullptr;
    if (MuTry(ctx, [&]() noexcept {
            pix = fz_new_pixmap_with_bbox(ctx, fz_device_rgb(ctx), fz_round_rect(area), nullptr, 0);
            fz_clear_pixmap_with_value(ctx, pix, 255);
        }) == 0) {
        fz_device* dev = NewDrawCaptureDevice(ctx, pix, state);
        if (dev != nullptr) {
            state.BeginDrawingPass();
            RunCommandList(ctx, list, dev, top, area, state);
            if (MuTry(ctx, [&]() noexcept { fz_close_device(ctx, dev); }) == 0) {
                CDrawCaptureLists* lists = DrawCaptureListsOf(dev);
                out.rawGraphics = lists->graphics.size();
                out.rawImages = lists->images;
                out.page = std::make_unique<CTextPage>();
                out.page->m_layout = CLayout(bounds.x0, bounds.y0, bounds.x1 - bounds.x0, bounds.y1 - bounds.y0);
                const std::vector<CGrid*> areas = areasFor(out.rawImages);
                ConvertCapturedDrawing(*lists, out.page.get(), areas, convertImages);
                out.ok = lists->graphics.empty() && lists->images.empty();
            }
            fz_drop_device(ctx, dev);
        }
        fz_drop_pixmap(ctx, pix);
    }
    fz_drop_document(ctx, doc);
    return out;
}

ConvertedPage CaptureAndConvert(const std::string& pdf) {
    return CaptureAndConvert(pdf, [](const std::vector<cd_image>&) { return std::vector<CGrid*>{}; });
}

std::string LetterPdf(const std::string& content) { return OnePagePdf(content, "<< >>", {}, "0 0 612 792"); }

// A Letter page with one 2 x 2 image as /Im1.
std::string LetterImagePdf(const std::string& content) {
    return OnePagePdf(content, "<< /XObject << /Im1 5 0 R >> >>",
                      {Stream("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB "
                              "/BitsPerComponent 8 /Filter /ASCIIHexDecode",
                              "FF000000FF000000FFFFFFFF>")},
                      "0 0 612 792");
}

std::unique_ptr<CGrid> ImageArea(float x, float y, float w, float h) {
    auto grid = std::make_unique<CGrid>();
    grid->m_gridType = 2;
    grid->m_layout = CLayout(x, y, w, h);
    return grid;
}

float MinStartX(const CGraphicsLine& g) {
    float x = g.m_vecSegments.front()->m_ptStart.x;
    for (const CLineObject* s : g.m_vecSegments) {
        x = std::fmin(x, std::fmin(s->m_ptStart.x, s->m_ptEnd.x));
    }
    return x;
}

// A short text form of the converted graphics and images, for comparing whole pages.
std::string Dump(const CTextPage& page) {
    std::string out;
    char buf[256];
    auto layout = [](const CLayout& l) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "(%.1f %.1f %.1f %.1f)", l.pos.x, l.pos.y, l.siz.sx, l.siz.sy);
        return std::string(buf);
    };
    for (const CGraphicsLine* g : page.m_vecGraphics) {
        std::snprintf(buf, sizeof buf, "graphic cmd %d filled %d fill %.0f %.0f %.0f %.0f visible %d clipped %d bounds ",
                      g->m_iCommandSeq, g->m_bFilled, g->m_fillColor.r, g->m_fillColor.g, g->m_fillColor.b,
                      g->m_fillColor.a, g->m_bVisible, g->m_bClipped);
        out += std::string(buf) + layout(g->m_bounds) + "\n";
        for (const CLineObject* s : g->m_vecSegments) {
            std::snprintf(buf, sizeof buf,
                          "  seg %.1f,%.1f -> %.1f,%.1f curve %d stroked %d width %.1f colour %.0f %.0f %.0f %.0f dash %d\n",
                          s->m_ptStart.x, s->m_ptStart.y, s->m_ptEnd.x, s->m_ptEnd.y, s->m_bCurve, s->m_bStroked,
                          s->m_fWidth, s->m_strokeColor.r, s->m_strokeColor.g, s->m_strokeColor.b, s->m_strokeColor.a,
                          s->m_iDashStyle);
            out += buf;
        }
    }
    for (const CImage* image : page.m_lstImages) {
        std::snprintf(buf, sizeof buf, "image cmd %d in_clip %d pixels %.0f x %.0f layout ", image->m_iCommandSeq,
                      image->m_iInClip, image->m_fPixelWidth, image->m_fPixelHeight);
        out += std::string(buf) + layout(image->m_layout) + "\n";
    }
    return out;
}

}  // namespace

TEST(GraphicsModelCapture, ShapesOnAPage) {
    // Page y = 792 - PDF y.
    struct Case {
        const char* name;
        const char* content;
        std::size_t graphics;  // graphics on the page after conversion
    };
    const Case cases[] = {
        {"a dot", "1 J 2 w 100 100 m 100 100 l S", 0},
        {"a white sheet over the whole plane", "1 1 1 rg -500 -500 20000 20000 re f", 0},
        {"a blue sheet over the whole plane", "0 0 1 rg -500 -500 20000 20000 re f", 0},
        {"a rule", "2 w 100 100 m 300 100 l S", 1},
    };
    for (const Case& c : cases) {
        const ConvertedPage p = CaptureAndConvert(LetterPdf(c.content));
        ASSERT_TRUE(p.ok) << c.name;
        EXPECT_GE(p.rawGraphics, 1u) << c.name << ": the capture recorded nothing, so the case proves nothing";
        EXPECT_EQ(p.page->m_vecGraphics.size(), c.graphics) << c.name;
    }
}

TEST(GraphicsModelCapture, ThickRules) {
    struct Case {
        const char* name;
        float width;
        bool rectangle;
    };
    const Case cases[] = {{"8 thick", 8.0f, true}, {"6 thick", 6.0f, false}};
    for (const Case& c : cases) {
        const std::string content = std::to_string(c.width) + " w 0 0 1 RG 100 692 m 300 692 l S";
        const ConvertedPage p = CaptureAndConvert(LetterPdf(content));
        ASSERT_TRUE(p.ok) << c.name;
        ASSERT_EQ(p.page->m_vecGraphics.size(), 1u) << c.name;
        const CGraphicsLine& g = *p.page->m_vecGraphics.front();
        if (!c.rectangle) {
            ASSERT_EQ(g.m_vecSegments.size(), 1u) << c.name;
            EXPECT_TRUE(g.m_vecSegments[0]->m_bStroked) << c.name;
            EXPECT_NEAR(g.m_vecSegments[0]->m_fWidth, c.width, kTol) << c.name;
            EXPECT_EQ(g.m_vecSegments[0]->m_strokeColor.b, 254.0) << c.name;
            EXPECT_EQ(g.m_vecSegments[0]->m_strokeColor.a, 255.0) << c.name;
            EXPECT_FALSE(g.m_bFilled) << c.name;
            continue;
        }
        // A filled rectangle 8 tall in the rule's colour, outlined by four unstroked edges.
        EXPECT_TRUE(g.m_bFilled) << c.name;
        EXPECT_EQ(g.m_fillColor.r, 0.0) << c.name;
        EXPECT_EQ(g.m_fillColor.b, 254.0) << c.name;
        EXPECT_EQ(g.m_fillColor.a, 255.0) << c.name;
        ASSERT_EQ(g.m_vecSegments.size(), 4u) << c.name;
        const float expected[4][4] = {{100, 96, 300, 96}, {300, 96, 300, 104}, {300, 104, 100, 104}, {100, 104, 100, 96}};
        for (int i = 0; i < 4; ++i) {
            const CLineObject& s = *g.m_vecSegments[i];
            EXPECT_NEAR(s.m_ptStart.x, expected[i][0], kTol) << c.name << " edge " << i;
            EXPECT_NEAR(s.m_ptStart.y, expected[i][1], kTol) << c.name << " edge " << i;
            EXPECT_NEAR(s.m_ptEnd.x, expected[i][2], kTol) << c.name << " edge " << i;
            EXPECT_NEAR(s.m_ptEnd.y, expected[i][3], kTol) << c.name << " edge " << i;
            EXPECT_FALSE(s.m_bStroked) << c.name;
            EXPECT_EQ(s.m_fWidth, 1.0f) << c.name;
            EXPECT_EQ(s.m_strokeColor.a, 0.0) << c.name;
            EXPECT_EQ(s.m_strokeColor.b, 254.0) << c.name;
        }
    }
}

TEST(GraphicsModelCapture, PageEdges) {
    // A rectangle from x = -5 is pulled to x = 0 and kept.
    const ConvertedPage rect = CaptureAndConvert(LetterPdf("0 0 1 rg -5 500 200 50 re f"));
    ASSERT_TRUE(rect.ok);
    ASSERT_EQ(rect.page->m_vecGraphics.size(), 1u);
    const CGraphicsLine& r = *rect.page->m_vecGraphics.front();
    ASSERT_EQ(r.m_vecSegments.size(), 4u);
    EXPECT_NEAR(MinStartX(r), 0.0f, kTol);
    EXPECT_NEAR(r.m_bounds.pos.x, 0.0f, kTol);
    EXPECT_NEAR(r.m_bounds.pos.y, 242.0f, kTol);
    EXPECT_NEAR(r.m_bounds.siz.sx, 195.0f, kTol);
    EXPECT_NEAR(r.m_bounds.siz.sy, 50.0f, kTol);

    // A three-segment path sticking out is kept as it is.
    const ConvertedPage three = CaptureAndConvert(LetterPdf("2 w -20 400 m 100 400 l 100 300 l 200 300 l S"));
    ASSERT_TRUE(three.ok);
    ASSERT_EQ(three.page->m_vecGraphics.size(), 1u);
    const CGraphicsLine& t = *three.page->m_vecGraphics.front();
    ASSERT_EQ(t.m_vecSegments.size(), 3u);
    EXPECT_NEAR(MinStartX(t), -20.0f, kTol);
    EXPECT_LT(t.m_bounds.pos.x, -20.0f);
}

TEST(GraphicsModelCapture, UserImageAreas) {
    // Area over page (90, 90)-(210, 210): the first rule lies in it, the second does not.
    auto area = ImageArea(90, 90, 120, 120);
    const ConvertedPage p = CaptureAndConvert(
        LetterPdf("2 w 110 680 m 180 680 l S 2 w 300 680 m 400 680 l S 0 g 120 600 50 50 re f"),
        [&](const std::vector<cd_image>&) { return std::vector<CGrid*>{area.get()}; });
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.rawGraphics, 3u);
    ASSERT_EQ(p.page->m_vecGraphics.size(), 1u);
    EXPECT_NEAR(p.page->m_vecGraphics[0]->m_vecSegments[0]->m_ptStart.x, 300.0f, kTol);

    // Two images: one inside an area, one touching another area by 5 by 5 points.
    std::vector<std::unique_ptr<CGrid>> grids;
    const ConvertedPage images = CaptureAndConvert(
        LetterImagePdf("q 100 0 0 100 100 592 cm /Im1 Do Q q 100 0 0 100 400 592 cm /Im1 Do Q"),
        [&](const std::vector<cd_image>& raw) {
            std::vector<CGrid*> areas;
            grids.push_back(ImageArea(90, 90, 120, 120));
            areas.push_back(grids.back().get());
            if (raw.size() == 2) {
                grids.push_back(ImageArea(float(raw[1].bbox.x1 - 5), float(raw[1].bbox.y1 - 5), 50, 50));
                areas.push_back(grids.back().get());
            }
            return areas;
        });
    ASSERT_TRUE(images.ok);
    ASSERT_EQ(images.rawImages.size(), 2u);
    ASSERT_EQ(images.page->m_lstImages.size(), 1u);
    const CImage& kept = *images.page->m_lstImages.front();
    EXPECT_EQ(kept.m_layout.pos.x, float(images.rawImages[1].bbox.x0));
    EXPECT_EQ(kept.m_iCommandSeq, images.rawImages[1].cmd_seq);
    // The covering pixel box of 100 pt at 120 dpi.
    EXPECT_NEAR(kept.m_fPixelWidth, 100.0f * 120.0f / 72.0f, 2.0f);
}

TEST(GraphicsModelCapture, ImagesAreLeftOutWhenNotWanted) {
    const ConvertedPage p = CaptureAndConvert(LetterImagePdf("q 100 0 0 100 100 592 cm /Im1 Do Q"),
                                              [](const std::vector<cd_image>&) { return std::vector<CGrid*>{}; },
                                              false);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.rawImages.size(), 1u);
    EXPECT_TRUE(p.page->m_lstImages.empty());
}

TEST(GraphicsModelCapture, TextUnderLaterPaint) {
    // An image in a clip, an image outside any clip, and a filled box, in that order. The span boxes
    // stand for text drawn before all of them.
    const ConvertedPage p = CaptureAndConvert(LetterImagePdf("q 0 0 612 792 re W n 100 0 0 100 100 592 cm /Im1 Do Q "
                                                             "q 100 0 0 100 300 592 cm /Im1 Do Q "
                                                             "0.5 g 100 400 200 50 re f"));
    ASSERT_TRUE(p.ok);
    ASSERT_EQ(p.page->m_lstImages.size(), 2u);
    ASSERT_EQ(p.page->m_vecGraphics.size(), 1u);
    EXPECT_EQ(p.page->m_lstImages.front()->m_iInClip, 1);
    EXPECT_EQ(p.page->m_lstImages.back()->m_iInClip, 0);
    const std::vector<CGraphicsLine*> rects = p.page->m_vecGraphics;
    const int32_t boxCmd = rects.front()->m_iCommandSeq;
    const int32_t imageCmd = p.page->m_lstImages.back()->m_iCommandSeq;

    EXPECT_FALSE(SpanUnderImage(*p.page, rects, {120, 120, 180, 140}, 0)) << "an image in a clip never hides text";
    EXPECT_TRUE(SpanUnderImage(*p.page, rects, {320, 120, 380, 140}, imageCmd - 1));
    EXPECT_FALSE(SpanUnderImage(*p.page, rects, {320, 120, 380, 140}, imageCmd));
    EXPECT_TRUE(SpanUnderImage(*p.page, rects, {120, 350, 200, 370}, boxCmd - 1));
    EXPECT_FALSE(SpanUnderImage(*p.page, rects, {120, 350, 200, 370}, boxCmd));
}

TEST(GraphicsModelCapture, RulesOfOnePathAllStay) {
    // Six thin filled rectangles in one path, as table generators draw their rules: the top rule
    // first, then the column rules that start on it. A rule touching another is no frame, so every
    // rule stays, each one centre segment in the fill colour.
    std::ifstream in(std::string(VELMORA_FIXTURES_DIR) + "/ruled_table_one_path.pdf", std::ios::binary);
    std::stringstream pdf;
    pdf << in.rdbuf();
    const ConvertedPage p = CaptureAndConvert(pdf.str());
    ASSERT_TRUE(p.ok);
    ASSERT_EQ(p.page->m_vecGraphics.size(), 6u);
    // Page y = 200 - PDF y; x of a column rule, y of a row rule, at the rectangle's middle.
    const struct {
        bool horizontal;
        float at;
        float width;
    } expected[] = {{true, 74.45f, 0.7f}, {false, 50.7f, 1.4f},  {false, 150.0f, 0.7f},
                    {false, 249.3f, 1.4f}, {true, 100.0f, 0.7f}, {true, 125.35f, 0.7f}};
    for (std::size_t i = 0; i < 6; ++i) {
        const CGraphicsLine& g = *p.page->m_vecGraphics[i];
        EXPECT_FALSE(g.m_bClipped) << i;
        EXPECT_TRUE(g.m_bFilled) << i;
        ASSERT_EQ(g.m_vecSegments.size(), 1u) << i;
        const CLineObject& s = *g.m_vecSegments[0];
        EXPECT_TRUE(s.m_bStroked) << i;
        EXPECT_EQ(s.m_strokeColor.r, 0.0) << i;
        EXPECT_NEAR(s.m_fWidth, expected[i].width, 0.05f) << i;
        const float along = expected[i].horizontal ? std::fabs(s.m_ptEnd.x - s.m_ptStart.x) : std::fabs(s.m_ptEnd.y - s.m_ptStart.y);
        const float at = expected[i].horizontal ? s.m_ptStart.y : s.m_ptStart.x;
        EXPECT_GT(along, 50.0f) << i;
        EXPECT_NEAR(at, expected[i].at, 0.05f) << i;
    }
}

TEST(GraphicsModelCapture, PageDump) {
    const ConvertedPage p = CaptureAndConvert(LetterImagePdf("8 w 1 0 0 RG 100 692 m 300 692 l S "
                                                             "0 0 1 rg -5 500 200 50 re f "
                                                             "q 100 0 0 100 300 192 cm /Im1 Do Q"));
    ASSERT_TRUE(p.ok);
    const std::string expected =
        // A stroke-only path carries command number 0, also once it became a filled rectangle.
        "graphic cmd 0 filled 1 fill 254 0 0 255 visible 1 clipped 0 bounds (99.5 99.5 200.5 8.5)\n"
        "  seg 100.0,96.0 -> 300.0,96.0 curve 0 stroked 0 width 1.0 colour 254 0 0 0 dash 0\n"
        "  seg 300.0,96.0 -> 300.0,104.0 curve 0 stroked 0 width 1.0 colour 254 0 0 0 dash 0\n"
        "  seg 300.0,104.0 -> 100.0,104.0 curve 0 stroked 0 width 1.0 colour 254 0 0 0 dash 0\n"
        "  seg 100.0,104.0 -> 100.0,96.0 curve 0 stroked 0 width 1.0 colour 254 0 0 0 dash 0\n"
        "graphic cmd 2 filled 1 fill 0 0 254 255 visible 1 clipped 0 bounds (0.0 242.0 195.0 50.0)\n"
        "  seg 0.0,292.0 -> 195.0,292.0 curve 0 stroked 0 width 1.0 colour 0 0 0 0 dash 0\n"
        "  seg 195.0,292.0 -> 195.0,242.0 curve 0 stroked 0 width 1.0 colour 0 0 0 0 dash 0\n"
        "  seg 195.0,242.0 -> 0.0,242.0 curve 0 stroked 0 width 1.0 colour 0 0 0 0 dash 0\n"
        "  seg 0.0,242.0 -> 0.0,292.0 curve 0 stroked 0 width 1.0 colour 0 0 0 0 dash 0\n"
        // The image's covering pixel box at 120 dpi starts above its top edge (833.3 px -> 833).
        "image cmd 3 in_clip 0 pixels 167 x 167 layout (300.0 499.0 101.0 102.0)\n";
    EXPECT_EQ(Dump(*p.page), expected);
}
