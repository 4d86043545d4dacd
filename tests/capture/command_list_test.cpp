// Recording a page into our command list and replaying it: identifiers, command numbers, culling,
// table-rule skipping, fake bold, call order and object lifetime.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command_list_support.h"

using namespace nsCapture;
using namespace capture_test;

namespace {

// The build passes the folder in as a string-literal macro. The tests append names that begin with
// a slash.
const std::string kFixtures = VELMORA_FIXTURES_DIR;

// Records page `number` of the file; fails the test when it cannot.
void RecordFile(fz_context* ctx, const std::string& path, int number, CCommandList& list) {
    // ASSERT_NE needs a function returning void and leaves only this helper, not the test that
    // called it. After a failed open the test therefore goes on with a list that got no commands,
    // and its own size checks have to stop it.
    fz_document* doc = OpenFilePdf(ctx, path);
    ASSERT_NE(doc, nullptr) << path;
    EXPECT_TRUE(RecordDocumentPage(ctx, doc, number, list));
    fz_drop_document(ctx, doc);
}

// The document reads straight from pdf, so it is opened and dropped within this call. That lets
// the tests pass a temporary string, which lives until the call returns.
void RecordBytes(fz_context* ctx, const std::string& pdf, int number, CCommandList& list) {
    fz_document* doc = OpenMemoryPdf(ctx, pdf);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(RecordDocumentPage(ctx, doc, number, list));
    fz_drop_document(ctx, doc);
}

// The pointers lead into the list's own commands, so they hold only while the list is neither
// cleared nor recorded into again. The order of recording is kept.
std::vector<const CCommand*> Commands(const CCommandList& list, ECommandKind kind) {
    std::vector<const CCommand*> out;
    for (const CCommand& c : list.commands()) {
        if (c.kind == kind) {
            out.push_back(&c);
        }
    }
    return out;
}

// The drawing pass's replay settings for a page box in points.
fz_matrix DrawMatrix(float dpi) { return fz_scale(dpi / 72.0f, dpi / 72.0f); }
// The box is in pixels, after DrawMatrix has been applied. At 120 dpi the scale is 120 / 72 =
// 1.667, so a page of 300 by 200 points gives a scissor of 500 by 333.3.
fz_rect DrawScissor(float dpi, float w, float h) { return fz_make_rect(0, 0, w * dpi / 72.0f, h * dpi / 72.0f); }

// A page exercising every kind of call the interpreter makes for ordinary content.
std::string RichPdf() {
    // Text mode 3 is invisible text and arrives as ignore_text, mode 7 adds the text to the clip,
    // and mode 2 fills and then strokes. The graphics state GS1 brings in a soft mask, P1 a tiling
    // pattern and Fm1 a transparency group, so masks, tiles and groups all occur in one page.
    const std::string content =
        "q 10 10 100 100 re W n 0 0 1 rg 20 20 50 50 re f Q\n"
        "q /GS1 gs 0 1 0 rg 120 20 40 40 re f Q\n"
        "q /Pattern cs /P1 scn 1 0 0 RG 170 20 60 60 re B Q\n"
        "q 40 0 0 30 20 120 cm /Im1 Do Q\n"
        "q 1 0 0 rg 20 0 0 20 70 120 cm BI /W 1 /H 1 /IM true /BPC 1 /F /AHx ID 00> EI Q\n"
        "q 100 120 50 50 re W n /Sh1 sh Q\n"
        "/Fm1 Do\n"
        "BT /F1 12 Tf 3 Tr 200 150 Td (Hidden) Tj ET\n"
        "q BT /F1 12 Tf 7 Tr 200 170 Td (Clip) Tj ET 0 g 190 160 80 30 re f Q\n"
        "0 0 1 RG 2 w [3 2] 0 d 10 190 m 100 190 l S\n"
        "BT /F1 12 Tf 2 Tr 1 0 0 RG 200 100 Td (Both) Tj ET\n";
    // The numbers follow the order of the extra objects below: 5 is the tiling pattern, 6 the
    // image, 7 the shading, 8 the form with the group, 9 the form used as luminosity mask and 10
    // the font. Adding an object anywhere but at the end means renumbering these references.
    const std::string res =
        "<< /ExtGState << /GS1 << /ca 0.5 /SMask << /S /Luminosity /G 9 0 R >> >> >> /Pattern << /P1 5 0 R >> "
        "/XObject << /Im1 6 0 R /Fm1 8 0 R >> /Shading << /Sh1 7 0 R >> /Font << /F1 10 0 R >> >>";
    return OnePagePdf(
        content, res,
        {
            Stream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 "
                   "/YStep 10 /Resources << >>",
                   "0 0 0 rg 0 0 5 5 re f"),
            Stream("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
                   "/Filter /ASCIIHexDecode",
                   "FF000000FF000000FFFFFFFF>"),
            "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [100 0 150 0] /Function << /FunctionType 2 "
            "/Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> /Extend [true true] >>",
            Stream("/Type /XObject /Subtype /Form /BBox [0 0 300 200] /Group << /S /Transparency >> /Resources << >>",
                   "0.5 g 240 120 30 30 re f"),
            Stream("/Type /XObject /Subtype /Form /BBox [0 0 300 200] /Group << /S /Transparency /CS /DeviceGray >> "
                   "/Resources << >>",
                   "1 g 120 20 20 40 re f"),
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        });
}

}  // namespace

// The identifier is given while recording, so it is checked first in the list and then again as
// the device sees it during replay. Both paints carry the same identifier but keep separate
// command numbers, 1 and 2.
TEST(CommandListIds, FillAndStrokeOfOnePathShareOneIdentifier) {
    MuContext mu;
    CCommandList list;
    RecordFile(mu.ctx, kFixtures + "/rect_fill_stroke.pdf", 0, list);
    const auto fills = Commands(list, ECommandKind::FillPath);
    const auto strokes = Commands(list, ECommandKind::StrokePath);
    ASSERT_EQ(fills.size(), 1u);
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(fills[0]->graphicId, strokes[0]->graphicId);

    CaptureState state;
    const auto calls = ReplayLogged(mu.ctx, list, state);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, "fill_path");
    EXPECT_EQ(calls[0].cmdSeq, 1);  // the first command run is number 1
    EXPECT_EQ(calls[1].cmdSeq, 2);
    EXPECT_EQ(calls[0].graphicId, calls[1].graphicId);
}

// Two paint operators on the same rectangle are two graphics, unlike one operator that fills and
// strokes. The shared identifier depends on the fill and the stroke coming from one path painting,
// not on equal coordinates.
TEST(CommandListIds, SeparatePaintsAndPatternFillsGetTheirOwnIdentifiers) {
    MuContext mu;
    CCommandList separate;
    RecordBytes(mu.ctx, OnePagePdf("0 0 1 rg 10 10 50 50 re f 1 0 0 RG 10 10 50 50 re S"), 0, separate);
    const auto fill = Commands(separate, ECommandKind::FillPath);
    const auto stroke = Commands(separate, ECommandKind::StrokePath);
    ASSERT_EQ(fill.size(), 1u);
    ASSERT_EQ(stroke.size(), 1u);
    // The counter runs on through the whole process, so the test compares the two values with each
    // other and not with fixed numbers.
    EXPECT_EQ(stroke[0]->graphicId, fill[0]->graphicId + 1);

    // A pattern fill paints through a clip and a tile; its stroke gets an identifier of its own.
    CCommandList pattern;
    // Operator B fills and strokes in one go, but here the fill is a tiling pattern, object 5. The
    // one StrokePath expected below is the outline of the large rectangle; the pattern cell
    // contains only a fill.
    RecordBytes(mu.ctx,
                OnePagePdf("/Pattern cs /P1 scn 1 0 0 RG 10 10 100 100 re B", "<< /Pattern << /P1 5 0 R >> >>",
                           {Stream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] "
                                   "/XStep 10 /YStep 10 /Resources << >>",
                                   "0 0 0 rg 0 0 5 5 re f")}),
                0, pattern);
    const auto strokes = Commands(pattern, ECommandKind::StrokePath);
    ASSERT_EQ(strokes.size(), 1u);
    std::set<int64_t> ids;
    // insert reports false for a value already in the set, which exposes a reused identifier.
    // Commands with identifier 0 are passed over, except FillPath and EndTile: these are entered
    // even with 0, so two of them left without an identifier would collide and fail.
    for (const CCommand& c : pattern.commands()) {
        if (c.graphicId != 0 || c.kind == ECommandKind::FillPath || c.kind == ECommandKind::EndTile) {
            EXPECT_TRUE(ids.insert(c.graphicId).second) << CommandKindName(c.kind) << " reuses an identifier";
        }
    }
    // Without a recorded tile the loop above would prove nothing about patterns.
    EXPECT_FALSE(Commands(pattern, ECommandKind::EndTile).empty());
}

TEST(CommandListIds, CounterContinuesAcrossPagesAndDocuments) {
    MuContext mu;
    // OnePagePdf cannot make a second page, so the objects are written out: 3 and 5 are the pages,
    // 4 and 6 their contents.
    const std::string twoPages = BuildPdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Count 2 /Kids [3 0 R 5 0 R] >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R >>",
        Stream("", "0 g 10 10 20 20 re f 30 30 20 20 re f"),
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 6 0 R >>",
        Stream("", "0 g 10 10 20 20 re f"),
    });
    CCommandList page1;
    CCommandList page2;
    CCommandList otherDoc;
    // RecordBytes opens the document afresh each time, so even the step from page 1 to page 2
    // crosses two separate openings of the same bytes.
    RecordBytes(mu.ctx, twoPages, 0, page1);
    RecordBytes(mu.ctx, twoPages, 1, page2);
    RecordFile(mu.ctx, kFixtures + "/rect_fill_stroke.pdf", 0, otherDoc);
    const auto p1 = Commands(page1, ECommandKind::FillPath);
    const auto p2 = Commands(page2, ECommandKind::FillPath);
    const auto d2 = Commands(otherDoc, ECommandKind::FillPath);
    ASSERT_EQ(p1.size(), 2u);
    ASSERT_EQ(p2.size(), 1u);
    ASSERT_EQ(d2.size(), 1u);
    // Only the order is tested, not the distance between identifiers.
    EXPECT_GT(p1[1]->graphicId, p1[0]->graphicId);
    EXPECT_GT(p2[0]->graphicId, p1[1]->graphicId);
    EXPECT_GT(d2[0]->graphicId, p2[0]->graphicId);
    // The global counter already stands past the last identifier handed out.
    EXPECT_LT(d2[0]->graphicId, g_graphicSeqNum.load());
}

TEST(CommandListReplay, NumbersAreListPositionsInEveryPass) {
    MuContext mu;
    CCommandList list;
    // The first path lies left of the page: the drawing pass culls it, the text pass runs it.
    RecordBytes(mu.ctx,
                OnePagePdf("0 g -500 10 20 20 re f BT /F1 12 Tf 20 100 Td (Hi) Tj ET 0 g 10 10 20 20 re f",
                           "<< /Font << /F1 5 0 R >> >>",
                           {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}),
                0, list);
    // One state serves all three replays, so the numbers below also show that a replay starts
    // counting anew and does not go on from the one before.
    CaptureState state;
    const auto textPass = ReplayLogged(mu.ctx, list, state);
    // The text pass above uses the identity matrix and an infinite scissor, so it runs all three
    // commands. Here the first path ends at x = -480 points, far left of the 500 by 333.3 pixel
    // scissor, and only two commands reach the device.
    const auto drawPass = ReplayLogged(mu.ctx, list, state, DrawMatrix(120), DrawScissor(120, 300, 200));
    ASSERT_EQ(textPass.size(), 3u);
    ASSERT_EQ(drawPass.size(), 2u);
    EXPECT_EQ(textPass[0].cmdSeq, 1);
    EXPECT_EQ(drawPass[0].kind, "fill_text");
    // A culled command still uses up its number. The text is command 2 in both passes, although it
    // is the first call the drawing pass makes, and the last path is 3 in both. Numbers from one
    // pass can therefore be looked up in the other.
    EXPECT_EQ(drawPass[0].cmdSeq, textPass[1].cmdSeq);
    EXPECT_EQ(drawPass[0].cmdSeq, 2);
    EXPECT_EQ(drawPass[1].cmdSeq, textPass[2].cmdSeq);

    // With nothing visible the counter stays at 0.
    ReplayLogged(mu.ctx, list, state, DrawMatrix(120), fz_make_rect(5000, 5000, 6000, 6000));
    // The scissor starts at 5000 pixels while the page ends at 500, so no command runs. The 0 also
    // shows that the value left by the previous pass has been cleared.
    EXPECT_EQ(state.cmdSeqNum, 0);
}

// At 72 dpi the matrix is the identity, so page points and pixels agree. The clip covers x from
// -500 to -400 and the fill inside it -480 to -460, both left of the page. Neither the clip nor
// its pop may reach the device: a pop without its clip would upset the clip stack of a real
// drawing device.
TEST(CommandListReplay, ContentOfACulledClipIsSkippedAndTheClipStaysBalanced) {
    MuContext mu;
    CCommandList list;
    RecordBytes(mu.ctx,
                OnePagePdf("q -500 10 100 100 re W n 0 g -480 20 20 20 re f Q 0 g 10 10 20 20 re f"), 0, list);
    CaptureState state;
    const auto calls = ReplayLogged(mu.ctx, list, state, DrawMatrix(72), DrawScissor(72, 300, 200));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, "fill_path");
    EXPECT_EQ(calls[0].cmdSeq, 4);  // clip, fill, pop, fill
}

// Some PDFs imitate bold type by filling a text and then stroking the same glyphs on top. The
// replay has to recognise the pair, list the fill as bold and flag the stroked copy through
// ignoreText, so that the word is not counted twice.
TEST(CommandListFakeBold, FilledAndStrokedCopyIsBold) {
    MuContext mu;
    CCommandList list;
    RecordFile(mu.ctx, kFixtures + "/fake_bold.pdf", 0, list);
    CaptureState state;
    // Detection depends on this switch; the second half of the test leaves it at its default.
    state.extractText = 1;
    const auto calls = ReplayLogged(mu.ctx, list, state);
    const auto fills = OfKind(calls, "fill_text");
    const auto strokes = OfKind(calls, "stroke_text");
    ASSERT_EQ(fills.size(), 1u);
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(fills[0].text, "Bold");
    EXPECT_EQ(fills[0].ignoreText, 0);
    EXPECT_EQ(strokes[0].ignoreText, 1);
    // The bold list holds command numbers, and it names the fill, not the stroke.
    EXPECT_EQ(state.vecBoldText(), std::vector<int32_t>{fills[0].cmdSeq});

    // Outside the text pass there is no detection.
    CaptureState drawing;
    const auto plain = ReplayLogged(mu.ctx, list, drawing);
    // The stroke still reaches the device here, only without the flag.
    EXPECT_EQ(OfKind(plain, "stroke_text")[0].ignoreText, 0);
    EXPECT_TRUE(drawing.vecBoldText().empty());
}

TEST(CommandListFakeBold, ShiftedGlyphOrOtherFontIsNotBold) {
    for (const char* name : {"/fake_bold_shifted.pdf", "/fake_bold_otherfont.pdf"}) {
        MuContext mu;
        CCommandList list;
        RecordFile(mu.ctx, kFixtures + name, 0, list);
        CaptureState state;
        state.extractText = 1;
        const auto calls = ReplayLogged(mu.ctx, list, state);
        const auto strokes = OfKind(calls, "stroke_text");
        // The stroke must be present, or an unset flag would say nothing. The fixture name in each
        // message tells which of the two files failed.
        ASSERT_EQ(strokes.size(), 1u) << name;
        EXPECT_EQ(strokes[0].ignoreText, 0) << name;
        EXPECT_TRUE(state.vecBoldText().empty()) << name;
    }
}

TEST(CommandListFakeBold, MarkNamesTheStrokedCopyAndExpiresWhenItIsCulled) {
    MuContext mu;
    fz_context* ctx = mu.ctx;
    CCommandList list;
    // Declared outside the MuTry call and null at first, so that the drops below release whatever
    // was made before a failure. MuPDF's drop functions accept null.
    fz_font* font = nullptr;
    fz_text* bold = nullptr;
    fz_text* other = nullptr;
    fz_device* rec = nullptr;
    // Fill "AB" on the page, stroke the same items far off the visible box (same item positions, a
    // different matrix), then fill other text that must stay regular.
    const int code = MuTry(ctx, [&]() noexcept {
        font = fz_new_base14_font(ctx, "Helvetica");
        bold = fz_new_text(ctx);
        const fz_matrix trm = fz_scale(12, 12);
        fz_show_glyph(ctx, bold, font, trm, fz_encode_character(ctx, font, 'A'), 'A', 0, 0, FZ_BIDI_LTR,
                      FZ_LANG_UNSET);
        // The shift is applied before the scale of 12, so B stands 0.7 * 12 = 8.4 units to the
        // right of A.
        fz_show_glyph(ctx, bold, font, fz_pre_translate(trm, 0.7f, 0), fz_encode_character(ctx, font, 'B'), 'B', 0,
                      0, FZ_BIDI_LTR, FZ_LANG_UNSET);
        other = fz_new_text(ctx);
        fz_show_glyph(ctx, other, font, trm, fz_encode_character(ctx, font, 'C'), 'C', 0, 0, FZ_BIDI_LTR,
                      FZ_LANG_UNSET);
        rec = NewCommandListDevice(ctx, &list);
        const float black = 0.0f;
        fz_fill_text(ctx, rec, bold, fz_translate(20, 50), fz_device_gray(ctx), &black, 1, fz_default_color_params);
        // The same fz_text object is used as for the fill, so font and item positions are bound to
        // match. Only the matrix differs: x = 5000 lies far outside the 300 by 200 scissor of the
        // first replay.
        fz_stroke_text(ctx, rec, bold, &fz_default_stroke_state, fz_translate(5000, 50), fz_device_gray(ctx), &black,
                       1, fz_default_color_params);
        fz_fill_text(ctx, rec, other, fz_translate(20, 80), fz_device_gray(ctx), &black, 1, fz_default_color_params);
        fz_close_device(ctx, rec);
    });
    // The replays come after these drops, so they work only if the list keeps its own references
    // to the text and the font.
    fz_drop_device(ctx, rec);
    fz_drop_text(ctx, bold);
    fz_drop_text(ctx, other);
    fz_drop_font(ctx, font);
    ASSERT_EQ(code, 0);

    CaptureState state;
    state.extractText = 1;
    auto calls = ReplayLogged(ctx, list, state, fz_identity, fz_make_rect(0, 0, 300, 200));
    // The commands are fill AB, stroke AB and fill C. The stroke is culled, which leaves two
    // calls, and C now comes directly after AB. A mark meant for the next text call instead of the
    // stroked copy would wrongly fall on C.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].text, "C");
    EXPECT_EQ(calls[1].ignoreText, 0);  // the mark expired with the culled stroke
    // The fill, command 1, still counts as bold even though its stroke never reached the device.
    EXPECT_EQ(state.vecBoldText(), std::vector<int32_t>{1});

    // Visible, the stroked copy itself is the one marked.
    CaptureState full;
    full.extractText = 1;
    calls = ReplayLogged(ctx, list, full);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].ignoreText, 1);
    EXPECT_EQ(calls[2].ignoreText, 0);
}

TEST(CommandListReplay, RegisteredTableRulesAreSkipped) {
    MuContext mu;
    CCommandList list;
    RecordFile(mu.ctx, kFixtures + "/rect_fill_stroke.pdf", 0, list);
    // at throws if the recording has no fill, so the test fails there instead of reading past the
    // end of the vector.
    const int64_t id = Commands(list, ECommandKind::FillPath).at(0)->graphicId;

    CaptureState state;
    // 0 asks for registered table rules to be left out. As the next line shows, this has no effect
    // while none are registered.
    state.drawTableLine = 0;
    EXPECT_EQ(ReplayLogged(mu.ctx, list, state).size(), 2u);  // empty registry: nothing skipped

    // The fill and the stroke share one identifier, so registering it once is enough to skip both.
    state.addTableLines(id, nsPDFData::CLayout(100, 150, 200, 50));
    state.SortTableLines();
    const auto skipped = ReplayLogged(mu.ctx, list, state);
    EXPECT_TRUE(skipped.empty());
    // Skipping differs from culling by the scissor, because the command is run up to the point of
    // drawing. The state therefore ends with the identifier of the skipped path and with both
    // commands counted.
    EXPECT_EQ(state.currGraphicSeqNum, id);  // still run and numbered, just not drawn
    EXPECT_EQ(state.cmdSeqNum, 2);

    // The rule stays registered, so this shows that the switch alone brings both calls back.
    state.drawTableLine = 1;
    EXPECT_EQ(ReplayLogged(mu.ctx, list, state).size(), 2u);
}

TEST(CommandListReplay, ImageMaskKeepsTheLastPaintingIdentifier) {
    MuContext mu;
    CCommandList list;
    // The same mask is placed before and after a path, so only the position in the list can make
    // the two results differ.
    const std::string mask = "q 20 0 0 20 10 10 cm BI /W 1 /H 1 /IM true /BPC 1 /F /AHx ID 00> EI Q\n";
    RecordBytes(mu.ctx, OnePagePdf(mask + "0 g 50 50 20 20 re f\n" + mask), 0, list);
    const int64_t pathId = Commands(list, ECommandKind::FillPath).at(0)->graphicId;
    ASSERT_EQ(Commands(list, ECommandKind::FillImageMask).size(), 2u);

    CaptureState fresh;  // as at process start
    const auto masks = OfKind(ReplayLogged(mu.ctx, list, fresh), "fill_image_mask");
    ASSERT_EQ(masks.size(), 2u);
    // An image mask sets no identifier and shows the one already in the state. Before any path
    // that is the starting value 0; after the path it is the path's own. This is why the test
    // needs a state that no replay has used.
    EXPECT_EQ(masks[0].graphicId, 0);
    EXPECT_EQ(masks[1].graphicId, pathId);
}

TEST(CommandListReplay, OrderMatchesTheEngineTrace) {
    // The shell returns a nonzero status when the tool is not found, and the test is then skipped,
    // not failed.
    if (std::system("command -v mutool > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "mutool not installed";
    }
    // mutool reads from disk, so the page goes into a file, and the same file is recorded below.
    TempDir dir;
    const std::string file = dir.Write("rich.pdf", RichPdf());
    ASSERT_FALSE(file.empty());

    // The engine's own device-call order, without the calls our list records but does not number.
    static const std::pair<const char*, const char*> kTags[] = {
        {"<fill_path", "fill_path"},         {"<stroke_path", "stroke_path"},
        {"<clip_path", "clip_path"},         {"<clip_stroke_path", "clip_stroke_path"},
        {"<fill_text", "fill_text"},         {"<stroke_text", "stroke_text"},
        {"<clip_text", "clip_text"},         {"<clip_stroke_text", "clip_stroke_text"},
        {"<ignore_text", "ignore_text"},     {"<fill_shade", "fill_shade"},
        {"<fill_image_mask", "fill_image_mask"}, {"<fill_image ", "fill_image"},
        {"<clip_image_mask", "clip_image_mask"}, {"<pop_clip", "pop_clip"},
        {"<clip_mask", "begin_mask"},        {"</clip_mask>", "end_mask"},
        {"<group", "begin_group"},           {"</group>", "end_group"},
        {"<tile", "begin_tile"},             {"</tile>", "end_tile"},
    };
    std::vector<std::string> expected;
    // The quotes keep a folder name with spaces in one piece, and error output is thrown away so
    // that only the trace is read.
    FILE* pipe = popen(("mutool draw -F trace -o - '" + file + "' 2>/dev/null").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[4096];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        const char* p = line;
        // Nested calls are indented in the trace, so leading blanks are skipped before the tags
        // are compared.
        while (*p == ' ') {
            ++p;
        }
        for (const auto& [tag, name] : kTags) {
            // Tags are matched as prefixes and the first hit wins. "<fill_image " ends in a blank
            // so that it cannot match "<fill_image_mask". Lines that match no tag, such as glyph
            // and path details, add nothing.
            if (std::strncmp(p, tag, std::strlen(tag)) == 0) {
                expected.push_back(name);
                break;
            }
        }
    }
    // A nonzero exit status would mean that the trace may have stopped early, and comparing
    // against part of it would mislead.
    ASSERT_EQ(pclose(pipe), 0);

    MuContext mu;
    CCommandList list;
    RecordFile(mu.ctx, file, 0, list);
    CaptureState state;
    std::vector<std::string> actual;
    // The replay uses no scissor, since a culled command would be missing from the comparison.
    for (const LoggedCall& c : ReplayLogged(mu.ctx, list, state)) {
        actual.push_back(c.kind);
    }
    // Guards against a trace that was read wrongly and left too few entries for the comparison to
    // mean anything.
    EXPECT_GT(expected.size(), 30u);
    EXPECT_EQ(actual, expected);
    // Every kind the content uses is present.
    for (const char* kind : {"clip_text", "ignore_text", "fill_shade", "fill_image", "fill_image_mask",
                             "begin_mask", "begin_tile", "begin_group", "stroke_text"}) {
        EXPECT_NE(std::find(actual.begin(), actual.end(), kind), actual.end()) << kind;
    }
}

namespace {

// Renders at 120 dpi through a draw device, replaying our list, or else the engine's own display list
// of the page (recorded with the identity matrix too, so both compose matrices in the same order).
std::vector<unsigned char> Render(fz_context* ctx, fz_rect pageBox, const CCommandList* list, fz_page* page) {
    // A non-null list is replayed and page is ignored; with a null list, page must be valid. The
    // samples are returned row by row, and an empty vector means that a step failed.
    std::vector<unsigned char> out;
    fz_pixmap* pix = nullptr;
    fz_device* dev = nullptr;
    fz_display_list* engineList = nullptr;
    const fz_matrix ctm = DrawMatrix(120);
    // A 300 by 200 box becomes 500 by 333.3 pixels, which fz_round_rect widens to 500 by 334. With
    // three bytes a pixel and no alpha that makes 501000 bytes.
    const fz_rect area = fz_transform_rect(pageBox, ctm);
    int code = MuTry(ctx, [&]() noexcept {
        pix = fz_new_pixmap_with_bbox(ctx, fz_device_rgb(ctx), fz_round_rect(area), nullptr, 0);
        // A new pixmap has undefined content, so it is painted white first; otherwise two
        // renderings could differ where nothing is drawn.
        fz_clear_pixmap_with_value(ctx, pix, 255);
        // The device gets the identity because the scale is already passed to the replay; giving
        // it here too would apply it twice.
        dev = fz_new_draw_device(ctx, fz_identity, pix);
    });
    if (code == 0) {
        if (list != nullptr) {
            CaptureState state;
            RunCommandList(ctx, *list, dev, ctm, area, state);
            code = MuTry(ctx, [&]() noexcept { fz_close_device(ctx, dev); });
        } else {
            code = MuTry(ctx, [&]() noexcept {
                engineList = fz_new_display_list_from_page(ctx, page);
                fz_run_display_list(ctx, engineList, dev, ctm, area, nullptr);
                fz_close_device(ctx, dev);
            });
        }
    }
    if (code == 0) {
        const unsigned char* s = fz_pixmap_samples(ctx, pix);
        // The cast comes before the multiplication so that the size is computed in size_t and not
        // in int.
        out.assign(s, s + static_cast<size_t>(fz_pixmap_stride(ctx, pix)) * fz_pixmap_height(ctx, pix));
    }
    fz_drop_display_list(ctx, engineList);
    fz_drop_device(ctx, dev);
    fz_drop_pixmap(ctx, pix);
    return out;
}

}  // namespace

TEST(CommandListLifetime, ReplaysAfterThePageAndDocumentAreDroppedPaintLikeTheEngine) {
    MuContext mu;
    fz_context* ctx = mu.ctx;
    const std::string pdf = RichPdf();
    CCommandList list;
    std::vector<unsigned char> direct;
    const fz_rect box = fz_make_rect(0, 0, 300, 200);
    {
        fz_document* doc = OpenMemoryPdf(ctx, pdf);
        ASSERT_NE(doc, nullptr);
        fz_page* page = LoadPage(ctx, doc, 0);
        ASSERT_NE(page, nullptr);
        // The recording and the engine's own rendering are both made while the page is alive. The
        // list is not replayed until page and document are gone.
        EXPECT_EQ(RecordPage(ctx, page, list), 0);
        direct = Render(ctx, box, nullptr, page);
        fz_drop_page(ctx, page);
        fz_drop_document(ctx, doc);
    }
    // Squeeze the store so nothing the list did not keep survives.
    fz_empty_store(ctx);
    ASSERT_FALSE(direct.empty());
    // At least one sample must differ from 255, or two blank pages would pass as equal.
    ASSERT_LT(std::count(direct.begin(), direct.end(), 255), static_cast<long>(direct.size()));
    const std::vector<unsigned char> first = Render(ctx, box, &list, nullptr);
    // A second replay shows that the first one neither used up nor changed the list.
    const std::vector<unsigned char> second = Render(ctx, box, &list, nullptr);
    EXPECT_EQ(first, direct);
    EXPECT_EQ(second, direct);
}

TEST(CommandListLifetime, ClearDropsEverythingAndTheListRecordsAgain) {
    MuContext mu;
    CCommandList list;
    RecordFile(mu.ctx, kFixtures + "/fake_bold.pdf", 0, list);
    EXPECT_FALSE(list.empty());
    list.Clear();
    EXPECT_TRUE(list.empty());
    // The same list object is used again, after a recording of a different document.
    RecordFile(mu.ctx, kFixtures + "/rect_fill_stroke.pdf", 0, list);
    const auto fills = Commands(list, ECommandKind::FillPath);
    ASSERT_EQ(fills.size(), 1u);
    // The fill is the first command of this page. Had Clear left the old count standing, the
    // number would be higher.
    EXPECT_EQ(fills[0]->cmdSeq, 1);  // numbering restarts with the new recording
}
