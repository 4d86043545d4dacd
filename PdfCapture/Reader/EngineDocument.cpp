/*
 * Creates engine contexts and opens, trims and drops PDF documents in them. Engine calls that can
 * raise an error run inside MuTry, so failures come back as codes. OpenEngineDocument returns the
 * page count or an error code and sets doc only on success. A document must be dropped before its
 * context, the order ProbeEngineDocument follows.
 */
#include "PdfCapture/Reader/EngineDocument.h"

#include <atomic>

#include "PdfCapture/Capture/MuTry.h"
#include "PdfCapture/Reader/EnginePageMap.h"

namespace nsReader {

namespace {

// Null selects EngineOwnContext.
std::atomic<fz_context* (*)()> g_contextFactory{nullptr};

fz_context* EngineOwnContext() { return fz_new_context(nullptr, nullptr, kEngineStoreLimit); }

}  // namespace

fz_context* NewEngineContext() {
    // Loaded once, so the null test and the call see the same pointer even if the factory is
    // replaced in between.
    fz_context* (*factory)() = g_contextFactory.load();
    fz_context* ctx = factory != nullptr ? factory() : EngineOwnContext();
    if (ctx != nullptr) {
        // Captured colours are plain (unmanaged) conversions; keep them so even with an
        // engine that was built with colour management.
        nsCapture::MuTry(ctx, [ctx]() noexcept { fz_disable_icc(ctx); });
    }
    return ctx;
}

void SetEngineContextFactoryForTesting(fz_context* (*factory)()) { g_contextFactory.store(factory); }

// The owner password counts only when the user password is empty. The result refers to one of the
// arguments, so it must not outlive them.
const std::string& ChoosePassword(const std::string& userPassword, const std::string& ownerPassword) {
    return !userPassword.empty() ? userPassword : ownerPassword;
}

int OpenEngineDocument(fz_context* ctx, const std::string& pathBytes, const std::string& password,
                       pdf_document*& doc) {
    doc = nullptr;
    if (ctx == nullptr) return kCannotOpen;

    // Taken outside the guarded call, since an engine error jumps out of it without running C++
    // destructors.
    const char* path = pathBytes.c_str();
    pdf_document* opened = nullptr;
    if (nsCapture::MuTry(ctx, [&]() noexcept { opened = pdf_open_document(ctx, path); }) != 0 || opened == nullptr)
        return kCannotOpen;

    const char* secret = password.c_str();
    int needsPassword = 0;
    int authenticated = 0;
    int pages = 0;
    const int code = nsCapture::MuTry(ctx, [&]() noexcept {
        fz_document* d = &opened->super;
        needsPassword = fz_needs_password(ctx, d);
        // A document that needs no password counts as authenticated.
        authenticated = needsPassword ? fz_authenticate_password(ctx, d, secret) : 1;
        // Pages are counted only once access is granted; an error here also fails the whole open.
        if (authenticated != 0) pages = fz_count_pages(ctx, d);
    });
    // An engine error takes precedence over a refused password, since authenticated may still be 0
    // merely because the call was cut short.
    if (code != 0 || authenticated == 0) {
        DropEngineDocument(ctx, opened);
        return code != 0 ? kCannotOpen : kBadPassword;
    }
    doc = opened;
    return pages;
}

void DropEngineDocument(fz_context* ctx, pdf_document*& doc) {
    if (ctx == nullptr || doc == nullptr) return;
    // The caller's pointer is cleared before the drop, so a repeated call does nothing, even if
    // dropping raised an error.
    pdf_document* dropped = doc;
    doc = nullptr;
    // Detached first, while the document still exists.
    DetachPageMap(dropped);
    nsCapture::MuTry(ctx, [&]() noexcept { fz_drop_document(ctx, &dropped->super); });
}

void ReleaseUnheldObjects(fz_context* ctx, pdf_document* doc) {
    // Once the engine has attempted a repair, the document's objects are left loaded.
    if (ctx == nullptr || doc == nullptr || doc->repair_attempted) return;
    nsCapture::MuTry(ctx, [&]() noexcept { pdf_clear_xref(ctx, doc); });
}

void ReleaseUnheldObjectsAfterPage(fz_context* ctx, pdf_document* doc, int pageIndex) {
    // The index counts from 0, hence the added 1: with an interval of 10, the release would follow
    // indexes 9, 19 and so on.
    if ((pageIndex + 1) % kReleaseObjectsEveryPages == 0) ReleaseUnheldObjects(ctx, doc);
}

int ProbeEngineDocument(const std::string& pathBytes, const std::string& password) {
    fz_context* ctx = NewEngineContext();
    if (ctx == nullptr) return kNoEngine;
    pdf_document* doc = nullptr;
    const int result = OpenEngineDocument(ctx, pathBytes, password, doc);
    // Harmless after a failed open, which leaves doc null.
    DropEngineDocument(ctx, doc);
    fz_drop_context(ctx);
    return result;
}

}  // namespace nsReader
