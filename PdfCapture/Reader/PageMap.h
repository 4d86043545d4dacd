#pragma once
// The page tree of a PDF document read once into plain object numbers.
//
// The engine finds page N by walking the page tree from its root and reading every page object
// before N on the way, and it finds the page number of a link's target by walking the target's
// parents and reading every sibling before it. On a flat tree (one node listing every page, as many
// tools write long documents) both read a growing share of the document's page objects for every
// page and every link, and the object table holds what they read. The map is built in one walk
// and keeps only numbers, so it holds no engine object.

#include <vector>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

namespace nsReader {

struct PageMap {
    // Page index (0-based) -> object number of its page object.
    std::vector<int> pageObjects;
    // Page index -> generation of the reference to its page object.
    std::vector<int> pageGenerations;
    // (page index, object number) ordered by object number, the order the engine searches.
    std::vector<pdf_rev_page_map> byObject;
};

// Reads the page tree of doc into map. Only a whole tree is mapped, one on which the map answers as
// the engine's own walks do: every node an indirect /Type /Pages dictionary whose /Count is the
// number of pages below it, every leaf an indirect /Type /Page dictionary whose /Parent is the node
// listing it, no object twice, as many pages as the document counts. Returns false, with map empty,
// for any other tree (a broken or missing kid, a wrong count, a cycle, a repaired document) or an
// engine error: the engine's walks then stay in charge.
bool BuildPageMap(fz_context* ctx, pdf_document* doc, PageMap& map);

// A node listing more kids than this makes the engine's walks costly enough to map the tree.
inline constexpr int kWidePageTreeKids = 64;

// Whether the root of doc's page tree, or one of the nodes it lists, lists more than
// kWidePageTreeKids kids. A narrower tree is walked in a few steps by the engine, and reading it
// into a map would cost more than it saves. Reads the root's kids only; false on any error.
bool PageTreeIsWide(fz_context* ctx, pdf_document* doc);

// The object number of the page at 0-based index, or -1 when there is no such page.
int PageObjectNumber(const PageMap& map, int index);

// The 0-based index of the page whose page object has objectNumber, or -1 when no page has it.
int PageIndexOfObject(const PageMap& map, int objectNumber);

}  // namespace nsReader
