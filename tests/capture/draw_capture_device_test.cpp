// The capture drawing device on real pages: recorded paths, images, shades and tiles, suppressed and
// clipped glyphs, coloured Type 3 glyphs, painted areas, and that capturing paints like the engine.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PdfCapture/Capture/DrawCapture.h"
#include "capture_paths.h"
#include "command_list_support.h"

using namespace nsCapture;
using namespace capture_test;

namespace {

const std::string kFixtures = VELMORA_FIXTURES_DIR;

// One capture pass over a page: records the page, replays it into the capture device at the
// state's resolution and keeps the records and the pixels.
struct CapturedPage {
    bool ok = false;
    std::vector<fz_graphic> graphics;
    std::vector<cd_image> images;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    // The pixel at (x, y) in points.
    const unsigned char* At(float x, float y, float dpi) const {
        const int px = static_cast<int>(x * dpi / 72.0f);
        const int py = static_cast<int>(y * dpi / 72.0f);
        return &rgb[(static_cast<size_t>(py) * width + px) * 3];
    }
    // Darkest channel value in a box in points.
    int Darkest(float x0, float y0, float x1, float y1, float dpi) const {
        int darkest = 255;
        for (float y = y0; y < y1; y += 72.0f / dpi) {
            for (float x = x0; x < x1; x += 72.0f / dpi) {
                const unsigned char* p = At(x, y, dpi);
                darkest = std::min({darkest, int(p[0]), int(p[1]), int(p[2])});
            }
        }
        return darkest;
    }
};

CapturedPage Capture(fz_context* ctx, const CCommandList& list, fz_rect pageBox, CaptureState& state) {
    CapturedPage out;
    const fz_matrix top = fz_scale(state.render_dpi / 72.0f, state.render_dpi / 72.0f);
    const fz_rect area = fz_transform_rect(pageBox, top);
    fz_pixmap* pix = nullptr;
    if (MuTry(ctx, [&]() noexcept {
            pix = fz_new_pixmap_with_bbox(ctx, fz_device_rgb(ctx), fz_round_rect(area), nullptr, 0);
            fz_clear_pixmap_with_value(ctx, pix, 255);
        }) != 0) {
        return out;
    }
    fz_device* dev = NewDrawCaptureDevice(ctx, pix, state);
    if (dev != nullptr) {
        state.BeginDrawingPass();
        RunCommandList(ctx, list, dev, top, area, state);
        if (MuTry(ctx, [&]() noexcept { fz_close_device(ctx, dev); }) == 0) {
            CDrawCaptureLists* lists = DrawCaptureListsOf(dev);
            out.graphics = lists->graphics.take();
            out.images = std::move(lists->images);
            out.width = fz_pixmap_width(ctx, pix);
            out.height = fz_pixmap_height(ctx, pix);
            const unsigned char* s = fz_pixmap_samples(ctx, pix);
            out.rgb.assign(s, s + static_cast<size_t>(fz_pixmap_stride(ctx, pix)) * out.height);
            out.ok = true;
        }
        fz_drop_device(ctx, dev);
    }
    fz_drop_pixmap(ctx, pix);
    return out;
}

CapturedPage CapturePdf(fz_context* ctx, const std::string& pdf, CaptureState& state, CCommandList* keep = nullptr) {
    CCommandList local;
    CCommandList& list = keep != nullptr ? *keep : local;
    fz_document* doc = OpenMemoryPdf(ctx, pdf);
    if (doc == nullptr) {
        return {};
    }
    fz_rect box = fz_empty_rect;
    fz_page* page = LoadPage(ctx, doc, 0);
    if (page != nullptr) {
        MuTry(ctx, [&]() noexcept { box = fz_bound_page(ctx, page); });
        RecordPage(ctx, page, list);
        fz_drop_page(ctx, page);
    }
    // The document stays open while the list is replayed, as in a page read: Type 3 glyphs are
    // run through their document.
    CapturedPage out = Capture(ctx, list, box, state);
    fz_drop_document(ctx, doc);
    return out;
}

const char* kHelvetica = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";

std::string ImagePdf(const std::string& content) {
    return OnePagePdf(content, "<< /XObject << /Im1 5 0 R >> >>",
                      {Stream("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB "
                              "/BitsPerComponent 8 /Filter /ASCIIHexDecode",
                              "FF000000FF000000FFFFFFFF>")},
                      "0 0 300 300");
}

}  // namespace

TEST(DrawCaptureDevice, FillAndStrokeOfOnePathBecomeOneGraphic) {
    MuContext mu;
    CaptureState state;
    CCommandList list;
    fz_document* doc = OpenFilePdf(mu.ctx, kFixtures + "/rect_fill_stroke.pdf");
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(RecordDocumentPage(mu.ctx, doc, 0, list));
    fz_drop_document(mu.ctx, doc);
    const CapturedPage page = Capture(mu.ctx, list, fz_make_rect(0, 0, 400, 300), state);
    ASSERT_TRUE(page.ok);
    ASSERT_EQ(page.graphics.size(), 1u);
    const fz_graphic& g = page.graphics[0];
    // 100 100 200 50 re on a 300 pt high page: x 100..300, y 150..200 from the top.
    EXPECT_EQ(g.filled, 1);
    EXPECT_EQ(g.r, 0.0f);
    EXPECT_EQ(g.b, 254.0f);
    EXPECT_EQ(g.cmd_seq, 1);
    EXPECT_EQ(g.id, list.commands()[1].graphicId);
    ASSERT_EQ(g.lines.size(), 4u);
    for (const fz_line& l : g.lines) {
        EXPECT_EQ(l.stroked, 1);
        EXPECT_EQ(l.r, 254.0f);
        EXPECT_EQ(l.g, 0.0f);
        EXPECT_NEAR(l.width, 1.0f, 1e-5);
        EXPECT_EQ(l.dash, 0);
    }
    EXPECT_NEAR(g.lines[0].start.x, 100.0f, 1e-3);
    EXPECT_NEAR(g.lines[0].start.y, 200.0f, 1e-3);
    EXPECT_EQ(g.bbox.x0, 99);  // grown by half the stroke
    EXPECT_EQ(g.bbox.x1, 300);
    EXPECT_EQ(state.lstPaintedArea().size(), 1u);
}

TEST(DrawCaptureDevice, APathThatPaintsNothingRecordsNothing) {
    MuContext mu;
    CaptureState state;
    const CapturedPage page = CapturePdf(mu.ctx, OnePagePdf("0 g 10 50 m 100 50 l f 0 g -400 10 20 20 re f"), state);
    ASSERT_TRUE(page.ok);
    EXPECT_TRUE(page.graphics.empty());
}

TEST(DrawCaptureDevice, PathInsideAClipBeyondItIsMarked) {
    MuContext mu;
    CaptureState state;
    state.render_dpi = 72.0f;
    const CapturedPage page =
        CapturePdf(mu.ctx, OnePagePdf("q 50 50 50 50 re W n 0 g 40 40 100 40 re f Q 0 g 200 20 20 20 re f"), state);
    ASSERT_TRUE(page.ok);
    ASSERT_EQ(page.graphics.size(), 2u);
    EXPECT_EQ(page.graphics[0].clipped, 1);
    EXPECT_EQ(page.graphics[0].area.x0, 50);
    EXPECT_EQ(page.graphics[0].area.x1, 100);
    EXPECT_EQ(page.graphics[1].clipped, 0);
}

TEST(DrawCaptureDevice, GlyphsArePaintedOnlyInPlainRendering) {
    MuContext mu;
    const std::string pdf = OnePagePdf("BT /F1 48 Tf 20 100 Td (HHHH) Tj ET", "<< /Font << /F1 5 0 R >> >>",
                                       {kHelvetica});
    CaptureState capture;
    const CapturedPage a = CapturePdf(mu.ctx, pdf, capture);
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.Darkest(20, 60, 150, 100, 120), 255);
    CaptureState plain;
    plain.drawText = 1;
    const CapturedPage b = CapturePdf(mu.ctx, pdf, plain);
    ASSERT_TRUE(b.ok);
    EXPECT_LT(b.Darkest(20, 60, 150, 100, 120), 50);
    EXPECT_TRUE(b.graphics.empty());
}

TEST(DrawCaptureDevice, ContentThroughATextClipIsHiddenInCapture) {
    MuContext mu;
    const std::string pdf = OnePagePdf("q BT /F1 48 Tf 7 Tr 20 100 Td (HHHH) Tj ET 0 0 1 rg 0 0 300 200 re f Q",
                                       "<< /Font << /F1 5 0 R >> >>", {kHelvetica});
    CaptureState capture;
    const CapturedPage a = CapturePdf(mu.ctx, pdf, capture);
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.Darkest(0, 0, 300, 200, 120), 255);
    CaptureState plain;
    plain.drawText = 1;
    const CapturedPage b = CapturePdf(mu.ctx, pdf, plain);
    EXPECT_LT(b.Darkest(20, 60, 150, 100, 120), 50);
}

TEST(DrawCaptureDevice, GlyphsCutByTheClipAreRegistered) {
    MuContext mu;
    // An "H" of 200 pt at 72 dpi; the clip keeps a share of its box.
    const std::string font = "<< /Font << /F1 5 0 R >> >>";
    CCommandList probe;
    {
        const std::string pdf = OnePagePdf("BT /F1 200 Tf 100 100 Td (H) Tj ET", font, {kHelvetica}, "0 0 400 400");
        fz_document* doc = OpenMemoryPdf(mu.ctx, pdf);
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(RecordDocumentPage(mu.ctx, doc, 0, probe));
        fz_drop_document(mu.ctx, doc);
    }
    const fz_rect glyph = probe.commands().at(1).rect;  // device space at 72 dpi: y from the top
    const float gw = glyph.x1 - glyph.x0;
    const float gh = glyph.y1 - glyph.y0;
    ASSERT_GT(gw, 100.0f);

    struct Case {
        float keepW, keepH;
        bool clipped;
    };
    const Case cases[] = {{0.35f, 1.2f, true}, {1.2f, 0.55f, true}, {0.45f, 0.65f, false}, {1.2f, 1.2f, false}};
    for (const Case& c : cases) {
        // Keep the left keepW and the top keepH of the glyph; in PDF space y grows upward.
        const float x0 = glyph.x0 - 20, x1 = glyph.x0 + gw * c.keepW;
        const float top = glyph.y0 - 20, bottom = glyph.y0 + gh * c.keepH;
        char clip[128];
        std::snprintf(clip, sizeof clip, "q %.3f %.3f %.3f %.3f re W n ", x0, 400 - bottom, x1 - x0, bottom - top);
        CaptureState state;
        state.render_dpi = 72.0f;
        const CapturedPage page = CapturePdf(
            mu.ctx, OnePagePdf(std::string(clip) + "BT /F1 200 Tf 100 100 Td (H) Tj ET Q", font, {kHelvetica}, "0 0 400 400"),
            state);
        ASSERT_TRUE(page.ok);
        // clip, fill text: the text is command 2, its only glyph index 0.
        EXPECT_EQ(state.isGlyphClipped(2, 0), c.clipped) << c.keepW << " " << c.keepH;
    }
}

TEST(DrawCaptureDevice, ColourType3GlyphsArePaintedInEveryPass) {
    MuContext mu;
    // Glyph "a" sets its own colour (d0), glyph "b" is a mask (d1).
    const std::string pdf = OnePagePdf(
        "0 g BT /T3 40 Tf 20 100 Td (a) Tj 100 0 Td (b) Tj ET", "<< /Font << /T3 5 0 R >> >>",
        {"<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] "
         "/CharProcs << /a 6 0 R /b 7 0 R >> /Encoding << /Type /Encoding /Differences [97 /a /b] >> "
         "/FirstChar 97 /LastChar 98 /Widths [1000 1000] /Resources << >> >>",
         Stream("", "1000 0 d0 1 0 0 rg 0 0 1000 1000 re f"), Stream("", "1000 0 0 0 1000 1000 d1 0 0 1000 1000 re f")});
    for (int drawText : {0, 1}) {
        CaptureState state;
        state.drawText = drawText;
        const CapturedPage page = CapturePdf(mu.ctx, pdf, state);
        ASSERT_TRUE(page.ok);
        const unsigned char* red = page.At(40, 80, 120);  // inside "a": x 20..60, y 60..100 from the top
        EXPECT_EQ(red[0], 255) << drawText;
        EXPECT_LT(red[1], 10) << drawText;
        const int maskGlyph = page.Darkest(125, 65, 155, 95, 120);
        if (drawText == 0) {
            EXPECT_EQ(maskGlyph, 255);
        } else {
            EXPECT_LT(maskGlyph, 10);
        }
    }
}

TEST(DrawCaptureDevice, ImagesAreRecordedFromATenthOfAPixelUp) {
    MuContext mu;
    CaptureState state;
    state.render_dpi = 72.0f;
    state.currGraphicSeqNum = 0;
    CCommandList list;
    const CapturedPage page = CapturePdf(mu.ctx,
                                         ImagePdf("q 1 0 0 40 50 200 cm /Im1 Do Q\n"      // 1 x 40 px
                                                  "q 1 0 0 1 80 200 cm /Im1 Do Q\n"       // 1 x 1 px
                                                  "q 0 0 300 300 re W n 40 0 0 20 100.5 100.5 cm /Im1 Do Q\n"),
                                         state, &list);
    ASSERT_TRUE(page.ok);
    ASSERT_EQ(page.images.size(), 2u);
    const cd_image& thin = page.images[0];
    EXPECT_EQ(thin.width, 1.0f);
    EXPECT_EQ(thin.height, 40.0f);
    EXPECT_EQ(thin.bbox.x0, 50);
    EXPECT_EQ(thin.bbox.x1, 52);  // 1 added before truncation
    EXPECT_EQ(thin.bbox.y0, 60);  // 300 - 240
    EXPECT_EQ(thin.bbox.y1, 101);
    EXPECT_EQ(thin.in_clip, 0);
    EXPECT_EQ(thin.cmd_seq, 1);
    const cd_image& clipped = page.images[1];
    EXPECT_EQ(clipped.in_clip, 1);
    EXPECT_EQ(clipped.width, 41.0f);  // covering pixels of 100.5..140.5
    EXPECT_EQ(clipped.id, list.commands()[list.commands().size() - 2].graphicId);
    EXPECT_EQ(state.lstPaintedArea().size(), 2u);
}

TEST(DrawCaptureDevice, ShadesAreOneRecordOfTheirPaintedBox) {
    MuContext mu;
    CaptureState state;
    state.render_dpi = 72.0f;
    const CapturedPage page = CapturePdf(
        mu.ctx,
        OnePagePdf("q 100 100 50 50 re W n /Sh1 sh Q q 10 10 0.5 0.5 re W n /Sh1 sh Q", "<< /Shading << /Sh1 5 0 R >> >>",
                   {"<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [100 0 150 0] /Function << /FunctionType 2 "
                    "/Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> /Extend [true true] >>"}),
        state);
    ASSERT_TRUE(page.ok);
    ASSERT_EQ(page.images.size(), 2u);
    EXPECT_EQ(page.images[0].in_clip, 1);
    EXPECT_EQ(page.images[0].bbox.x0, 100);
    EXPECT_EQ(page.images[0].bbox.y0, 50);   // 200 - 150
    EXPECT_EQ(page.images[0].bbox.x1, 151);
    EXPECT_EQ(page.images[0].width, 50.0f);
    EXPECT_EQ(page.images[1].width, 1.0f);   // no minimum size
    EXPECT_TRUE(page.graphics.empty());
}

TEST(DrawCaptureDevice, TilingPatternIsOneRecordAndPaintsItsText) {
    MuContext mu;
    CaptureState state;
    state.render_dpi = 72.0f;
    const CapturedPage page = CapturePdf(
        mu.ctx,
        OnePagePdf("/Pattern cs /P1 scn 20 20 200 100 re f 0 g 250 20 20 20 re f", "<< /Pattern << /P1 5 0 R >> >>",
                   {Stream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 50 50] /XStep 50 "
                           "/YStep 50 /Resources << /Font << /F1 6 0 R >> >>",
                           "0 0 1 rg 0 0 5 5 re f BT /F1 40 Tf 0 0 0 rg 5 10 Td (H) Tj ET"),
                    kHelvetica}),
        state);
    ASSERT_TRUE(page.ok);
    ASSERT_EQ(page.images.size(), 1u);
    EXPECT_EQ(page.images[0].in_clip, 1);
    EXPECT_LE(page.images[0].bbox.x0, 20);
    EXPECT_GE(page.images[0].bbox.x1, 220);
    ASSERT_EQ(page.graphics.size(), 1u);  // only the path after the pattern
    EXPECT_EQ(page.graphics[0].bbox.x0, 250);
    EXPECT_EQ(state.drawText, 0);
    EXPECT_LT(page.Darkest(20, 80, 220, 180, 72), 50);  // the pattern's glyphs are painted
}

TEST(DrawCaptureDevice, CapturePaintsLikeTheEngineWhenThereIsNoText) {
    MuContext mu;
    const std::string pdf = OnePagePdf(
        "q 10 10 100 100 re W n 0 0 1 rg 20 20 50 50 re f Q 1 0 0 RG 3 w [6 2] 0 d 10 150 m 200 170 l S "
        "0.2 0.6 0.3 rg 150 20 80 40 re f q 0.5 0 0 0.5 0 0 cm 500 50 m 550 150 600 20 650 80 c f Q");
    CaptureState state;
    CCommandList list;
    const CapturedPage page = CapturePdf(mu.ctx, pdf, state, &list);
    ASSERT_TRUE(page.ok);
    EXPECT_FALSE(page.graphics.empty());

    // The same list through the engine's own draw device.
    fz_pixmap* pix = nullptr;
    fz_device* dev = nullptr;
    const fz_matrix top = fz_scale(120.0f / 72.0f, 120.0f / 72.0f);
    const fz_rect area = fz_transform_rect(fz_make_rect(0, 0, 300, 200), top);
    ASSERT_EQ(MuTry(mu.ctx, [&]() noexcept {
                  pix = fz_new_pixmap_with_bbox(mu.ctx, fz_device_rgb(mu.ctx), fz_round_rect(area), nullptr, 0);
                  fz_clear_pixmap_with_value(mu.ctx, pix, 255);
                  dev = fz_new_draw_device(mu.ctx, fz_identity, pix);
              }),
              0);
    CaptureState plain;
    RunCommandList(mu.ctx, list, dev, top, area, plain);
    MuTry(mu.ctx, [&]() noexcept { fz_close_device(mu.ctx, dev); });
    const unsigned char* s = fz_pixmap_samples(mu.ctx, pix);
    const std::vector<unsigned char> engine(s, s + static_cast<size_t>(fz_pixmap_stride(mu.ctx, pix)) *
                                                     fz_pixmap_height(mu.ctx, pix));
    fz_drop_device(mu.ctx, dev);
    fz_drop_pixmap(mu.ctx, pix);
    EXPECT_EQ(page.rgb, engine);
}

TEST(DrawCaptureDevice, OnlyOurDevicesHaveCaptureLists) {
    MuContext mu;
    CaptureState state;
    std::vector<LoggedCall> calls;
    fz_device* other = NewLogDevice(mu.ctx, &state, &calls);
    EXPECT_EQ(DrawCaptureListsOf(other), nullptr);
    EXPECT_EQ(DrawCaptureListsOf(nullptr), nullptr);
    fz_drop_device(mu.ctx, other);
}

// Every page of the real-world PDFs goes through recording, a text-pass replay and a capture pass
// without a crash or a sanitizer report. Files that do not open (damaged, password) are skipped.
TEST(DrawCaptureSmoke, CorpusPdfsCaptureWithoutCrash) {
    const std::vector<std::string> files = capture_paths::CorpusPdfs();
    ASSERT_FALSE(files.empty()) << "no PDFs in " << VELMORA_CORPUS_DIR;
    int pages = 0;
    for (const std::string& file : files) {
        MuContext mu;
        fz_document* doc = OpenFilePdf(mu.ctx, file);
        if (doc == nullptr) {
            continue;
        }
        int count = 0;
        MuTry(mu.ctx, [&]() noexcept { count = fz_count_pages(mu.ctx, doc); });
        for (int i = 0; i < count; ++i) {
            fz_page* page = LoadPage(mu.ctx, doc, i);
            if (page == nullptr) {
                continue;
            }
            fz_rect box = fz_empty_rect;
            MuTry(mu.ctx, [&]() noexcept { box = fz_bound_page(mu.ctx, page); });
            CCommandList list;
            RecordPage(mu.ctx, page, list);
            fz_drop_page(mu.ctx, page);
            CaptureState state;
            state.extractText = 1;
            ReplayLogged(mu.ctx, list, state);
            state.extractText = 0;
            const CapturedPage captured = Capture(mu.ctx, list, box, state);
            EXPECT_TRUE(captured.ok) << file << " page " << i + 1;
            ++pages;
        }
        fz_drop_document(mu.ctx, doc);
    }
    EXPECT_GT(pages, 0);
}

// Each glyph of a text object is tested on its own: the clip cuts only the glyphs it cuts, whether the
// clip box lies far from the text, just inside its recorded bounds, or across it.
TEST(DrawCaptureDevice, OnlyTheGlyphsACutClipReachesAreRegistered) {
    MuContext mu;
    const std::string font = "<< /Font << /F1 5 0 R >> >>";
    const std::string text = "BT /F1 100 Tf 100 100 Td (HHH) Tj ET";
    CCommandList probe;
    {
        const std::string pdf = OnePagePdf(text, font, {kHelvetica}, "0 0 400 400");
        fz_document* doc = OpenMemoryPdf(mu.ctx, pdf);
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(RecordDocumentPage(mu.ctx, doc, 0, probe));
        fz_drop_document(mu.ctx, doc);
    }
    const fz_rect r = probe.commands().at(1).rect;  // the recorded bounds, a unit wider than the glyphs
    const float advance = 72.2f;                    // Helvetica's H at 100 pt
    struct Case {
        const char* what;
        float x0, x1;
        bool clipped[3];
    };
    const Case cases[] = {
        {"far around the text", r.x0 - 20, r.x1 + 20, {false, false, false}},
        {"inside the recorded margin", r.x0 + 0.5f, r.x1 - 0.5f, {false, false, false}},
        {"across the last glyph", r.x0 - 20, r.x0 + 2.2f * advance, {false, false, true}},
        {"across the first glyph", r.x0 + 0.8f * advance, r.x1 + 20, {true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        char clip[128];
        std::snprintf(clip, sizeof clip, "q %.3f %.3f %.3f %.3f re W n ", c.x0, 400 - (r.y1 + 20), c.x1 - c.x0,
                      r.y1 - r.y0 + 40);
        CaptureState state;
        state.render_dpi = 72.0f;
        const CapturedPage page =
            CapturePdf(mu.ctx, OnePagePdf(std::string(clip) + text + " Q", font, {kHelvetica}, "0 0 400 400"), state);
        ASSERT_TRUE(page.ok);
        for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(state.isGlyphClipped(2, i), c.clipped[i]) << i;
    }
}
