// The reader's page map against the engine's own page-tree walks, on a flat tree (long_book_links:
// one node listing 72 pages) and a nested one (trees/nested_page_tree), and the trees it refuses.

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include "Common/BaseData/Tables.h"
#include "PdfCapture/Capture/MuTry.h"
#include "PdfCapture/Links/LinkFilter.h"
#include "PdfCapture/Reader/EngineDocument.h"
#include "PdfCapture/Reader/EnginePageMap.h"
#include "PdfCapture/Reader/PageMap.h"

namespace {

using nsCapture::MuTry;

std::string Fixture(const char* name) { return std::string(VELMORA_FIXTURES_DIR) + "/" + name; }

// One document opened the way the reader opens it, in its own context.
class Reader {
public:
    explicit Reader(const std::string& path) {
        ctx = nsReader::NewEngineContext();
        if (ctx != nullptr) pages = nsReader::OpenEngineDocument(ctx, path, "", doc);
    }
    ~Reader() {
        nsReader::DropEngineDocument(ctx, doc);
        if (ctx != nullptr) fz_drop_context(ctx);
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // The object number of the page the engine loads at index (-1 when it cannot load it), and the
    // 1-based target pages of the page's link annotations.
    int LoadedPageObject(int index, std::vector<int>* targets = nullptr) {
        fz_context* c = ctx;
        pdf_document* d = doc;
        fz_page* page = nullptr;
        int number = -1;
        if (MuTry(c, [&]() noexcept {
                page = fz_load_page(c, &d->super, index);
                number = pdf_to_num(c, pdf_page_from_fz_page(c, page)->obj);
            }) != 0)
            number = -1;
        if (page != nullptr && targets != nullptr) {
            std::list<nsPDFData::WexelLink*> links;
            nsCapture::GetLinks(c, page, links);
            for (nsPDFData::WexelLink* link : links) {
                targets->push_back(link->m_iTargetPage);
                delete link;
            }
        }
        MuTry(c, [&]() noexcept { fz_drop_page(c, page); });
        return number;
    }

    // How many holders the parsed object has besides this call's own reference; -1 on an error.
    int Holders(int number) {
        fz_context* c = ctx;
        pdf_document* d = doc;
        int refs = -1;
        MuTry(c, [&]() noexcept {
            pdf_obj* obj = pdf_load_object(c, d, number);
            refs = pdf_obj_refs(c, obj) - 1;
            pdf_drop_obj(c, obj);
        });
        return refs;
    }

    fz_context* ctx = nullptr;
    pdf_document* doc = nullptr;
    int pages = -1;
};

struct LinkCase {
    int page;                  // 1-based page holding the link
    std::vector<int> targets;  // its links' 1-based target pages
};

struct TreeCase {
    const char* fixture;
    int pages;
    bool wide;                      // whether the reader maps it
    std::vector<int> firstObjects;  // object numbers of the first pages, in page order
    std::vector<LinkCase> links;
};

const std::vector<TreeCase> kTrees = {
    {"long_book_links.pdf", 72, true, {}, {{1, {60}}, {3, {72}}, {71, {2}}, {2, {}}}},
    {"trees/nested_page_tree.pdf", 5, false, {20, 9, 11, 6, 15}, {{1, {4}}, {5, {2}}, {3, {}}}},
};

TEST(PageMap, MapsEveryPageAsTheEnginesWalkFindsIt) {
    for (const TreeCase& tree : kTrees) {
        SCOPED_TRACE(tree.fixture);
        // The engine's walk, on a document without a map.
        std::vector<int> walked;
        {
            Reader plain(Fixture(tree.fixture));
            ASSERT_EQ(plain.pages, tree.pages);
            for (int i = 0; i < tree.pages; ++i) walked.push_back(plain.LoadedPageObject(i));
        }
        Reader r(Fixture(tree.fixture));
        EXPECT_EQ(nsReader::PageTreeIsWide(r.ctx, r.doc), tree.wide);
        nsReader::PageMap map;
        ASSERT_TRUE(nsReader::BuildPageMap(r.ctx, r.doc, map));
        ASSERT_EQ(map.pageObjects, walked);
        for (size_t i = 0; i < tree.firstObjects.size(); ++i) EXPECT_EQ(map.pageObjects[i], tree.firstObjects[i]);
        for (int i = 0; i < tree.pages; ++i) {
            EXPECT_EQ(nsReader::PageIndexOfObject(map, walked[static_cast<size_t>(i)]), i);
        }
        EXPECT_EQ(nsReader::PageObjectNumber(map, -1), -1);
        EXPECT_EQ(nsReader::PageObjectNumber(map, tree.pages), -1);
        // The page-tree root and the catalog are objects, not pages.
        EXPECT_EQ(nsReader::PageIndexOfObject(map, 2), -1);
        EXPECT_EQ(nsReader::PageIndexOfObject(map, 1), -1);
    }
}

TEST(PageMap, AttachedMapLoadsPagesAndLinkTargetsAsBefore) {
    for (const TreeCase& tree : kTrees) {
        SCOPED_TRACE(tree.fixture);
        std::vector<int> walked;
        std::vector<std::vector<int>> walkedTargets;
        {
            Reader plain(Fixture(tree.fixture));
            for (const LinkCase& link : tree.links) {
                walkedTargets.emplace_back();
                plain.LoadedPageObject(link.page - 1, &walkedTargets.back());
            }
        }
        Reader r(Fixture(tree.fixture));
        ASSERT_TRUE(nsReader::AttachPageMap(r.ctx, r.doc));
        const nsReader::PageMap* map = nsReader::AttachedPageMap(r.doc);
        ASSERT_NE(map, nullptr);
        // Pages in an order the walk never takes: last first.
        for (int i = tree.pages - 1; i >= 0; --i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(r.LoadedPageObject(i), nsReader::PageObjectNumber(*map, i));
        }
        for (size_t i = 0; i < tree.links.size(); ++i) {
            SCOPED_TRACE(tree.links[i].page);
            std::vector<int> targets;
            r.LoadedPageObject(tree.links[i].page - 1, &targets);
            EXPECT_EQ(targets, tree.links[i].targets);
            EXPECT_EQ(targets, walkedTargets[i]);
        }
    }
}

TEST(PageMap, PageDoneWithIsHeldByTheObjectTableAlone) {
    // Otherwise the object table can never drop it and keeps every page of a long document.
    for (const TreeCase& tree : kTrees) {
        SCOPED_TRACE(tree.fixture);
        Reader r(Fixture(tree.fixture));
        ASSERT_TRUE(nsReader::AttachPageMap(r.ctx, r.doc));
        const nsReader::PageMap* map = nsReader::AttachedPageMap(r.doc);
        ASSERT_NE(map, nullptr);
        for (const int index : {0, tree.pages - 1, 0}) {
            const int object = nsReader::PageObjectNumber(*map, index);
            ASSERT_EQ(r.LoadedPageObject(index), object);
            EXPECT_EQ(r.Holders(object), 1) << "page " << index + 1;
        }
    }
}

TEST(PageMap, LeavesDamagedTreesToTheEngine) {
    struct Damaged {
        const char* fixture;
        std::vector<bool> loads;  // which pages still load, as without a map
    };
    const std::vector<Damaged> cases = {
        {"one_broken_page.pdf", {true, false, true}},         // a string where a page should be
        {"trees/missing_page_kid.pdf", {true, false, true}},  // a kid the file does not hold
        {"broken_pages.pdf", {false, false}},
        {"no_pages.pdf", {}},
    };
    for (const Damaged& c : cases) {
        SCOPED_TRACE(c.fixture);
        Reader r(Fixture(c.fixture));
        ASSERT_EQ(r.pages, static_cast<int>(c.loads.size()));
        nsReader::PageMap map;
        EXPECT_FALSE(nsReader::BuildPageMap(r.ctx, r.doc, map));
        EXPECT_TRUE(map.pageObjects.empty());
        EXPECT_FALSE(nsReader::AttachPageMap(r.ctx, r.doc));
        EXPECT_EQ(nsReader::AttachedPageMap(r.doc), nullptr);
        for (size_t i = 0; i < c.loads.size(); ++i) {
            SCOPED_TRACE(i);
            fz_context* ctx = r.ctx;
            pdf_document* doc = r.doc;
            fz_page* page = nullptr;
            bool whole = false;
            const int index = static_cast<int>(i);
            MuTry(ctx, [&]() noexcept {
                page = fz_load_page(ctx, &doc->super, index);
                whole = pdf_is_dict(ctx, pdf_page_from_fz_page(ctx, page)->obj);
            });
            MuTry(ctx, [&]() noexcept { fz_drop_page(ctx, page); });
            EXPECT_EQ(whole, c.loads[i]);
        }
    }
}

}  // namespace
