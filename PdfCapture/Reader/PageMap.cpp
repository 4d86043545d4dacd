/*
 * Walks a PDF's page tree once, depth first with an explicit stack, and turns it into plain
 * vectors that answer page-to-object and object-to-page questions. WalkTree collects object
 * numbers in page order and gives up at the first entry that breaks the tree's rules; BuildPageMap
 * then drops what the walk still holds, sorts a copy by object number and fills the map only once
 * every check has passed. The two look-ups at the end need just the finished map, no engine
 * context.
 */
#include "PdfCapture/Reader/PageMap.h"

#include <algorithm>
#include <unordered_set>

#include "PdfCapture/Capture/MuTry.h"

namespace nsReader {

namespace {

enum ENodeKind { kNodeOther = 0, kNodePages = 1, kNodePage = 2 };

// What the walk needs of one page-tree entry, read under the engine's guard.
struct TreeEntry {
    int kind = kNodeOther;
    int number = 0;        // object number; 0 for a direct object
    int generation = 0;
    int parent = 0;        // object number /Parent refers to; 0 when it is not a reference
    int count = 0;         // kNodePages: its /Count
    int kidCount = -1;     // kNodePages: length of /Kids, -1 when /Kids is no array
    pdf_obj* kids = nullptr;  // kNodePages: /Kids, kept (the caller drops it)
};

// Returns 0 on success, otherwise the guard's error code. The caller must look at out.kids in
// either case, since it may own a reference even when the entry proves unusable.
int ReadEntry(fz_context* ctx, pdf_obj* ref, TreeEntry& out) noexcept {
    return nsCapture::MuTry(ctx, [&]() noexcept {
        out.number = pdf_is_indirect(ctx, ref) ? pdf_to_num(ctx, ref) : 0;
        out.generation = pdf_is_indirect(ctx, ref) ? pdf_to_gen(ctx, ref) : 0;
        if (!pdf_is_dict(ctx, ref)) return;
        pdf_obj* parent = pdf_dict_get(ctx, ref, PDF_NAME(Parent));
        out.parent = pdf_is_indirect(ctx, parent) ? pdf_to_num(ctx, parent) : 0;
        pdf_obj* type = pdf_dict_get(ctx, ref, PDF_NAME(Type));
        if (pdf_name_eq(ctx, type, PDF_NAME(Page))) {
            out.kind = kNodePage;
        } else if (pdf_name_eq(ctx, type, PDF_NAME(Pages))) {
            pdf_obj* kids = pdf_dict_get(ctx, ref, PDF_NAME(Kids));
            out.count = pdf_dict_get_int(ctx, ref, PDF_NAME(Count));
            out.kidCount = pdf_is_array(ctx, kids) ? pdf_array_len(ctx, kids) : -1;
            // Taken after the reads that can fail, so an error leaves no reference behind. A /Kids
            // that is no array is kept too, with kidCount -1.
            out.kids = pdf_keep_obj(ctx, kids);
            out.kind = kNodePages;
        }
    });
}

// A node being walked: its kept /Kids and how far the walk has gone through them.
struct Frame {
    pdf_obj* kids = nullptr;
    int kidCount = 0;
    // Index of the next kid to read; equal to kidCount once the node is done.
    int next = 0;
    int number = 0;
    int count = 0;
    // Pages collected before this node was entered; the growth since then is the number of pages
    // below it.
    size_t firstPage = 0;
};

// Clears the caller's pointer before dropping, so the same reference cannot be dropped twice.
void DropKids(fz_context* ctx, pdf_obj*& kids) {
    pdf_obj* dropped = kids;
    kids = nullptr;
    nsCapture::MuTry(ctx, [&]() noexcept { pdf_drop_obj(ctx, dropped); });
}

bool UsableNode(const TreeEntry& node) {
    return node.kind == kNodePages && node.number > 0 && node.kidCount > 0 && node.count >= 0;
}

// The walk itself, without cleaning up: the frames it leaves on the stack are dropped by the caller.
bool WalkTree(fz_context* ctx, pdf_document* doc, std::vector<Frame>& stack, std::vector<int>& pages,
              std::vector<int>& generations) {
    int declared = 0;
    pdf_obj* rootRef = nullptr;
    if (nsCapture::MuTry(ctx, [&]() noexcept {
            declared = pdf_count_pages(ctx, doc);
            rootRef = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/Pages");
        }) != 0)
        return false;
    TreeEntry root;
    const int rootCode = ReadEntry(ctx, rootRef, root);
    // Pushed before the checks, so that an early return leaves the reference where the caller
    // drops it.
    if (root.kids != nullptr) stack.push_back(Frame{root.kids, root.kidCount, 0, root.number, root.count, 0});
    if (rootCode != 0 || !UsableNode(root) || declared <= 0) return false;

    // Seeded with the root; a node met a second time ends the walk, so a cycle cannot loop
    // forever.
    std::unordered_set<int> nodes{root.number};
    while (!stack.empty()) {
        if (doc->repair_attempted) return false;  // the objects read so far may be gone
        Frame& top = stack.back();
        if (top.next == top.kidCount) {
            // A node entered at 3 pages and finished at 8 must have a /Count of 5.
            if (pages.size() - top.firstPage != static_cast<size_t>(top.count)) return false;
            DropKids(ctx, top.kids);
            stack.pop_back();
            continue;
        }
        pdf_obj* kid = nullptr;
        pdf_obj* kids = top.kids;
        const int index = top.next++;
        if (nsCapture::MuTry(ctx, [&]() noexcept { kid = pdf_array_get(ctx, kids, index); }) != 0) return false;
        TreeEntry entry;
        const int code = ReadEntry(ctx, kid, entry);
        // Copied now because the push below may reallocate the stack and leave top dangling.
        const int parent = top.number;
        if (entry.kids != nullptr) {
            stack.push_back(Frame{entry.kids, entry.kidCount, 0, entry.number, entry.count, pages.size()});
        }
        if (code != 0 || entry.number <= 0 || entry.parent != parent) return false;
        if (entry.kind == kNodePage) {
            pages.push_back(entry.number);
            generations.push_back(entry.generation);
        } else if (!UsableNode(entry) || !nodes.insert(entry.number).second) {
            return false;
        }
    }
    // Reading the last kids may itself have started a repair, after the check at the loop's head.
    return !doc->repair_attempted && pages.size() == static_cast<size_t>(declared);
}

}  // namespace

// Looks two levels deep at most. A root with 65 kids is wide at once; otherwise no more than 64
// kids are read, stopping at the first wide one.
bool PageTreeIsWide(fz_context* ctx, pdf_document* doc) {
    if (ctx == nullptr || doc == nullptr) return false;
    bool wide = false;
    const int code = nsCapture::MuTry(ctx, [&]() noexcept {
        pdf_obj* kids = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/Pages/Kids");
        const int count = pdf_array_len(ctx, kids);
        wide = count > kWidePageTreeKids;
        for (int i = 0; i < count && !wide; ++i) {
            pdf_obj* kid = pdf_array_get(ctx, kids, i);
            if (pdf_name_eq(ctx, pdf_dict_get(ctx, kid, PDF_NAME(Type)), PDF_NAME(Pages)))
                wide = pdf_array_len(ctx, pdf_dict_get(ctx, kid, PDF_NAME(Kids))) > kWidePageTreeKids;
        }
    });
    return code == 0 && wide;
}

bool BuildPageMap(fz_context* ctx, pdf_document* doc, PageMap& map) {
    map = PageMap();
    if (ctx == nullptr || doc == nullptr || doc->repair_attempted) return false;
    std::vector<Frame> stack;
    std::vector<int> pages;
    std::vector<int> generations;
    bool whole = WalkTree(ctx, doc, stack, pages, generations);
    // Empty after a complete walk; after an abandoned one it holds the nodes still open.
    for (Frame& frame : stack) DropKids(ctx, frame.kids);
    if (!whole) return false;

    std::vector<pdf_rev_page_map> byObject(pages.size());
    // Pages with objects 12, 5, 9 become (0,12), (1,5), (2,9), and sorting gives (1,5), (2,9),
    // (0,12).
    for (size_t i = 0; i < pages.size(); ++i) byObject[i] = pdf_rev_page_map{static_cast<int>(i), pages[i]};
    std::sort(byObject.begin(), byObject.end(),
              [](const pdf_rev_page_map& a, const pdf_rev_page_map& b) { return a.object < b.object; });
    // A page object listed twice has two page numbers; the engine's walk and a search by object would
    // not agree on which one a link means.
    for (size_t i = 1; i < byObject.size(); ++i)
        if (byObject[i].object == byObject[i - 1].object) return false;
    map.pageObjects = std::move(pages);
    map.pageGenerations = std::move(generations);
    map.byObject = std::move(byObject);
    return true;
}

int PageObjectNumber(const PageMap& map, int index) {
    if (index < 0 || static_cast<size_t>(index) >= map.pageObjects.size()) return -1;
    return map.pageObjects[static_cast<size_t>(index)];
}

// Binary search, so byObject must stay sorted. With objects 5, 9, 12, looking for 10 stops at 12,
// which does not match, and gives -1.
int PageIndexOfObject(const PageMap& map, int objectNumber) {
    const auto it = std::lower_bound(map.byObject.begin(), map.byObject.end(), objectNumber,
                                     [](const pdf_rev_page_map& e, int number) { return e.object < number; });
    return it != map.byObject.end() && it->object == objectNumber ? it->page : -1;
}

}  // namespace nsReader
