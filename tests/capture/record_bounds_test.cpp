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
    for (const char* name : {"nested_forms_deep.pdf", "inline_image_huge.pdf"}) {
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
    OpenPage p(mu.ctx, "forms_twice_deep.pdf");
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
    OpenPage p(mu.ctx, "forms_twice_deep.pdf");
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
