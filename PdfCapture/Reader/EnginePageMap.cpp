#include "PdfCapture/Reader/EnginePageMap.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "PdfCapture/Reader/EngineDocument.h"

namespace nsReader {

namespace {

struct AttachedMap {
    PageMap map;
    fz_document_load_page_fn* engineLoadPage = nullptr;
};

std::mutex g_mutex;
std::unordered_map<const pdf_document*, std::unique_ptr<AttachedMap>> g_attached;

AttachedMap* FindAttached(const pdf_document* doc) {
    std::lock_guard<std::mutex> lock(g_mutex);
    const auto it = g_attached.find(doc);
    return it != g_attached.end() ? it->second.get() : nullptr;
}

bool MapInEngine(const pdf_document* doc, const AttachedMap& attached) {
    return doc->rev_page_map == attached.map.byObject.data();
}

// After a repair the object numbers may stand for other objects: the engine walks its tree again.
void StepAside(pdf_document* doc, const AttachedMap& attached) {
    if (!MapInEngine(doc, attached)) return;
    doc->rev_page_map = nullptr;
    doc->map_page_count = 0;
    doc->page_map_nesting = 0;
}

// The engine's own page map holds object numbers (int) in this version, and its page loading
// through that map keeps one reference to the page object that it never drops; both were read off
// this version. With another version pages load by the engine's tree walk and only the look-ups by
// object number are mapped.
#if FZ_VERSION_MAJOR == 1 && FZ_VERSION_MINOR == 21
#define VELMORA_MAP_LOADS_PAGES 1
// The document's page loader while a map is attached: the engine's own loader, with the map lent
// to it for the one call.
fz_page* LoadPageByMap(fz_context* ctx, fz_document* d, int chapter, int number) {
    pdf_document* doc = reinterpret_cast<pdf_document*>(d);
    AttachedMap* attached = FindAttached(doc);
    if (attached == nullptr) fz_throw(ctx, FZ_ERROR_GENERIC, "page map gone");
    if (doc->repair_attempted) StepAside(doc, *attached);
    const int object = PageObjectNumber(attached->map, number);
    if (!MapInEngine(doc, *attached) || object <= 0 || chapter != 0 || doc->file_reading_linearly ||
        doc->fwd_page_map != nullptr)
        return attached->engineLoadPage(ctx, d, chapter, number);

    fz_page* page = nullptr;
    pdf_obj* cached = nullptr;
    fz_var(page);
    fz_var(cached);
    doc->fwd_page_map = attached->map.pageObjects.data();
    fz_try(ctx) {
        page = attached->engineLoadPage(ctx, d, chapter, number);
    }
    fz_always(ctx) {
        doc->fwd_page_map = nullptr;
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
    // The map path hands the page its object itself, and keeps one reference to it more than it
    // drops. The page is given the reference its tree walk gives it, and both of those references
    // are given back: the object table alone holds the object again, as after the walk.
    pdf_page* loaded = reinterpret_cast<pdf_page*>(page);
    const int generation = attached->map.pageGenerations[static_cast<size_t>(number)];
    pdf_obj* ref = nullptr;
    fz_var(ref);
    fz_try(ctx) {
        cached = pdf_load_object(ctx, doc, object);
        if (loaded != nullptr && loaded->obj == cached) ref = pdf_new_indirect(ctx, doc, object, generation);
    }
    fz_catch(ctx) {
        ref = nullptr;
    }
    if (ref != nullptr) {
        loaded->obj = ref;
        pdf_drop_obj(ctx, cached);  // the page's
        // Held now: the object table, the map path's reference and the one just taken.
        if (pdf_obj_refs(ctx, cached) > 2) pdf_drop_obj(ctx, cached);
    }
    pdf_drop_obj(ctx, cached);
    return page;
}
#endif

}  // namespace

bool AttachPageMap(fz_context* ctx, pdf_document* doc) {
    if (ctx == nullptr || doc == nullptr) return false;
    if (FindAttached(doc) != nullptr) return true;
    // The engine's own map, if something loaded it, stays as it is.
    if (doc->rev_page_map != nullptr || doc->fwd_page_map != nullptr || doc->page_map_nesting != 0) return false;
    auto attached = std::make_unique<AttachedMap>();
    if (!BuildPageMap(ctx, doc, attached->map)) return false;
    // The walk read every page object; none of them is needed now.
    ReleaseUnheldObjects(ctx, doc);

    // Marked as loaded once, so that an engine call that loads the page tree itself uses this map
    // and its matching drop leaves it in place.
    doc->rev_page_map = attached->map.byObject.data();
    doc->map_page_count = static_cast<int>(attached->map.byObject.size());
    doc->page_map_nesting = 1;
    attached->engineLoadPage = doc->super.load_page;
#ifdef VELMORA_MAP_LOADS_PAGES
    doc->super.load_page = LoadPageByMap;
#endif
    std::lock_guard<std::mutex> lock(g_mutex);
    g_attached[doc] = std::move(attached);
    return true;
}

void DetachPageMap(pdf_document* doc) {
    if (doc == nullptr) return;
    std::unique_ptr<AttachedMap> attached;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        const auto it = g_attached.find(doc);
        if (it == g_attached.end()) return;
        attached = std::move(it->second);
        g_attached.erase(it);
    }
    StepAside(doc, *attached);
    doc->super.load_page = attached->engineLoadPage;
}

const PageMap* AttachedPageMap(const pdf_document* doc) {
    const AttachedMap* attached = FindAttached(doc);
    return attached != nullptr ? &attached->map : nullptr;
}

}  // namespace nsReader
