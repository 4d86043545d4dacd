// How a recording ends on hostile pages: an engine error part-way keeps what came before it, a page
// past the bound of work is abandoned with its reason, and a cancel from another thread stops the
// interpreter at once.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "PdfCapture/Capture/CaptureCancel.h"
#include "PdfCapture/Capture/PageCapture.h"
#include "command_list_support.h"

using namespace nsCapture;
using capture_test::LoadPage;
using capture_test::OpenFilePdf;

namespace {

const std::string kFixtures = VELMORA_FIXTURES_DIR;

// An allocator that refuses any single block over 256 MB, as a machine short of memory would: the
// inline image's 3.6 GB buffer fails at once instead of being granted by overcommit.
constexpr size_t kBlockCap = 256u << 20;
void* CappedMalloc(void*, size_t size) { return size > kBlockCap ? nullptr : std::malloc(size); }
void* CappedRealloc(void*, void* old, size_t size) { return size > kBlockCap ? nullptr : std::realloc(old, size); }
void CappedFree(void*, void* p) { std::free(p); }
fz_alloc_context kCappedAlloc = {nullptr, CappedMalloc, CappedRealloc, CappedFree};

struct CappedContext {
    CappedContext() {
        ctx = fz_new_context(&kCappedAlloc, nullptr, FZ_STORE_DEFAULT);
        if (ctx == nullptr) return;
        MuTry(ctx, [&]() noexcept { fz_register_document_handlers(ctx); });
        fz_set_warning_callback(ctx, [](void*, const char*) {}, nullptr);
        fz_set_error_callback(ctx, [](void*, const char*) {}, nullptr);
    }
    ~CappedContext() { fz_drop_context(ctx); }
    fz_context* ctx = nullptr;
};

size_t CountKind(const CCommandList& list, ECommandKind kind) {
    size_t n = 0;
    for (const CCommand& c : list.commands()) n += c.kind == kind ? 1 : 0;
    return n;
}

// Each opening bracket of the list has its closer: what the replays' devices require.
bool Balanced(const CCommandList& list) {
    int clips = 0, groups = 0;
    for (const CCommand& c : list.commands()) {
        if (IsClip(c.kind) || c.kind == ECommandKind::EndMask) ++clips;
        if (c.kind == ECommandKind::PopClip) --clips;
        if (c.kind == ECommandKind::BeginGroup) ++groups;
        if (c.kind == ECommandKind::EndGroup) --groups;
        if (clips < 0 || groups < 0) return false;
    }
    return clips == 0 && groups == 0;
}

struct OpenPage {
    OpenPage(fz_context* c, const std::string& name) : ctx(c) {
        doc = OpenFilePdf(ctx, kFixtures + "/" + name);
        if (doc != nullptr) page = LoadPage(ctx, doc, 0);
        if (page != nullptr) MuTry(ctx, [&]() noexcept { bounds = fz_bound_page(ctx, page); });
    }
    ~OpenPage() {
        if (page != nullptr) fz_drop_page(ctx, page);
        if (doc != nullptr) fz_drop_document(ctx, doc);
    }
    fz_context* ctx;
    fz_document* doc = nullptr;
    fz_page* page = nullptr;
    fz_rect bounds = fz_empty_rect;
};

}  // namespace

TEST(RecordBounds, AnEngineErrorPartWayKeepsWhatWasDrawnBeforeIt) {
    for (const char* name : {"hostile/nested_forms_deep.pdf", "hostile/inline_image_huge.pdf"}) {
        SCOPED_TRACE(name);
        CappedContext mu;
        ASSERT_NE(mu.ctx, nullptr);
        OpenPage p(mu.ctx, name);
        ASSERT_NE(p.page, nullptr);
        CaptureState state;
        state.BeginPageCapture(72.0f);
        CPageCapture capture(mu.ctx, state);
        ASSERT_EQ(capture.Record(p.page), 0);
        const SRecordOutcome& outcome = capture.recordOutcome();
        EXPECT_TRUE(outcome.cutShort);
        EXPECT_FALSE(outcome.overBound);
        EXPECT_FALSE(outcome.canceled);
        EXPECT_NE(std::string(outcome.message), "");
        // The words came before the error; what the error left open is closed, so both passes run.
        EXPECT_EQ(CountKind(capture.commandList(), ECommandKind::FillText), 1u);
        EXPECT_TRUE(Balanced(capture.commandList()));
        EXPECT_EQ(capture.TextPass(p.bounds, nullptr), 0);
        EXPECT_EQ(capture.GraphicsPass(p.bounds), 0);
        EXPECT_NE(capture.drawLists(), nullptr);
    }
}

TEST(RecordBounds, APageOfEndlessDrawingStopsAtTheBoundOfWork) {
    capture_test::MuContext mu;
    OpenPage p(mu.ctx, "hostile/forms_twice_deep.pdf");
    ASSERT_NE(p.page, nullptr);
    CCommandList list;
    SRecordOutcome outcome;
    EXPECT_NE(RecordPage(mu.ctx, p.page, list, &outcome), 0);
    EXPECT_TRUE(outcome.overBound);
    EXPECT_FALSE(outcome.canceled);
    EXPECT_FALSE(outcome.cutShort);
    EXPECT_LE(list.size(), kMaxPageCommands);

    // An ordinary page records whole, with nothing to report.
    OpenPage plain(mu.ctx, "text_two_pages.pdf");
    ASSERT_NE(plain.page, nullptr);
    CCommandList whole;
    EXPECT_EQ(RecordPage(mu.ctx, plain.page, whole, &outcome), 0);
    EXPECT_FALSE(outcome.cutShort || outcome.overBound || outcome.canceled);
    EXPECT_FALSE(whole.empty());
}

TEST(RecordBounds, ACancelFromAnotherThreadStopsTheInterpreter) {
    capture_test::MuContext mu;
    OpenPage p(mu.ctx, "hostile/forms_twice_deep.pdf");
    ASSERT_NE(p.page, nullptr);
    CCommandList list;
    SRecordOutcome outcome;
    std::thread canceler([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        RequestCaptureCancel();
    });
    const int code = RecordPage(mu.ctx, p.page, list, &outcome);
    canceler.join();
    // Left alone the page runs on to the bound of work; canceled means it stopped well before.
    EXPECT_NE(code, 0);
    EXPECT_TRUE(outcome.canceled);
    EXPECT_FALSE(outcome.overBound);
    EXPECT_LT(list.size(), kMaxPageCommands);

    // The request holds for a run that starts after it, until it is cleared.
    CCommandList again;
    EXPECT_NE(RecordPage(mu.ctx, p.page, again, &outcome), 0);
    EXPECT_TRUE(outcome.canceled);
    ClearCaptureCancel();
    OpenPage plain(mu.ctx, "text_two_pages.pdf");
    CCommandList whole;
    EXPECT_EQ(RecordPage(mu.ctx, plain.page, whole, &outcome), 0);
}

namespace {

std::string Box(const fz_box_i& b) {
    return std::to_string(b.x0) + "," + std::to_string(b.y0) + "," + std::to_string(b.x1) + "," + std::to_string(b.y1);
}

// Everything a graphics pass records but the graphic identifiers, which a process-wide counter hands
// out afresh on every pass, and the order of ids among themselves.
std::string Records(fz_context* ctx, const std::string& name, bool paint, bool& painted) {
    OpenPage p(ctx, name);
    if (p.page == nullptr) return "no page";
    CaptureState state;
    state.BeginPageCapture(120.0f);
    CPageCapture capture(ctx, state);
    if (capture.Record(p.page) != 0 || capture.TextPass(p.bounds, nullptr) != 0 ||
        capture.GraphicsPass(p.bounds, paint) != 0 || capture.drawLists() == nullptr)
        return "failed";
    painted = capture.pixmap() != nullptr;
    std::string out;
    for (const fz_graphic& g : capture.drawLists()->graphics.items) {
        out += "g " + Box(g.bbox) + " " + Box(g.area) + " " + std::to_string(g.filled) + std::to_string(g.closed) +
               std::to_string(g.clipped) + std::to_string(g.valid) + " " + std::to_string(g.cmd_seq) + " " +
               std::to_string(g.r) + "/" + std::to_string(g.g) + "/" + std::to_string(g.b) + " " +
               std::to_string(g.lines.size()) + "\n";
    }
    for (const cd_image& i : capture.drawLists()->images)
        out += "i " + Box(i.bbox) + " " + std::to_string(i.width) + "x" + std::to_string(i.height) + " " +
               std::to_string(i.cmd_seq) + " " + std::to_string(i.in_clip) + "\n";
    return out;
}

}  // namespace

// A destination that never looks at the page's pixels gets no pixmap, and the records its analysis
// reads are the same as those of a painted pass: paths, rules, images, shades, patterns and clips.
TEST(RecordOnlyPass, RecordsWhatAPaintedPassRecords) {
    capture_test::MuContext mu;
    for (const char* name : {"rect_fill_stroke.pdf", "ruled_table.pdf", "thin_rule_table.pdf", "images.pdf",
                             "image_rect.pdf", "shaded_panel.pdf", "side_figure.pdf", "mixed_boxes.pdf",
                             "underlined_link.pdf"}) {
        SCOPED_TRACE(name);
        bool painted = false, unpainted = true;
        const std::string withPixels = Records(mu.ctx, name, true, painted);
        const std::string without = Records(mu.ctx, name, false, unpainted);
        EXPECT_TRUE(painted);
        EXPECT_FALSE(unpainted);
        EXPECT_NE(withPixels, "failed");
        EXPECT_EQ(without, withPixels);
        EXPECT_FALSE(withPixels.empty());
    }
}
