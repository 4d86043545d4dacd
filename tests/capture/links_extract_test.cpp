// Link extraction from real pages (tests/fixtures/links.pdf) and the whole binding step on them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <mupdf/fitz.h>

#include "Common/BaseData/Tables.h"
#include "Common/BaseData/TextTree.h"
#include "PdfCapture/Capture/MuTry.h"
#include "PdfCapture/Links/LinkFilter.h"

namespace {

using nsCapture::MuTry;
using nsPDFData::CLayout;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;
using nsPDFData::WexelLink;

const std::string kLinks = std::string(VELMORA_FIXTURES_DIR) + "/links.pdf";
const std::string kPlain = std::string(VELMORA_FIXTURES_DIR) + "/three_pages.pdf";

// One document in its own context.
class Document {
public:
    explicit Document(const std::string& path) {
        ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
        if (ctx == nullptr) {
            return;
        }
        fz_context* c = ctx;
        fz_document** pd = &doc;
        const char* file = path.c_str();
        MuTry(c, [c, pd, file]() noexcept {
            fz_register_document_handlers(c);
            *pd = fz_open_document(c, file);
        });
    }
    ~Document() {
        fz_context* c = ctx;
        fz_document* d = doc;
        if (c != nullptr) {
            MuTry(c, [c, d]() noexcept { fz_drop_document(c, d); });
            fz_drop_context(c);
        }
    }
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    int PageCount() {
        fz_context* c = ctx;
        fz_document* d = doc;
        int n = 0;
        return MuTry(c, [c, d, &n]() noexcept { n = fz_count_pages(c, d); }) == 0 ? n : -1;
    }

    // The 0-based page, dropped with the returned holder.
    std::shared_ptr<fz_page> Page(int index) {
        fz_context* c = ctx;
        fz_document* d = doc;
        fz_page* page = nullptr;
        if (MuTry(c, [c, d, index, &page]() noexcept { page = fz_load_page(c, d, index); }) != 0) {
            return nullptr;
        }
        return std::shared_ptr<fz_page>(page, [c](fz_page* p) {
            MuTry(c, [c, p]() noexcept { fz_drop_page(c, p); });
        });
    }

    fz_context* ctx = nullptr;
    fz_document* doc = nullptr;
};

struct Expected {
    int32_t kind;
    std::wstring address;
    int32_t target;
    float destTop;
    CLayout area;
};

// Page 1 of the fixture (300 x 200 pt) holds, in annotation order: a web link, a mail link, a GoTo
// to page 2 (/XYZ 0 150), a web link with "mailto:" inside its query, an address without a scheme,
// a /Dest to page 3 (/FitR 10 40 200 90), a percent-encoded address, Launch, GoToR and Named
// actions, an undefined named destination, a named destination to page 2 (/XYZ 0 120), a text
// note, a destination to a page number outside the document and a UTF-8 address.
const std::vector<Expected> kPage1 = {
    {1, L"https://example.com/a", 0, 0, CLayout(18, 15, 52, 20)},
    {2, L"someone@example.com", 0, 0, CLayout(118, 15, 32, 20)},
    {3, L"2", 2, 50, CLayout(218, 15, 32, 20)},
    {1, L"https://x.example/?to=mailto:me", 0, 0, CLayout(18, 45, 42, 20)},
    {1, L"http://www.example.com", 0, 0, CLayout(118, 45, 32, 20)},
    {3, L"3", 3, 110, CLayout(218, 45, 32, 20)},
    {1, L"https://example.com/a%20b", 0, 0, CLayout(18, 80, 42, 20)},
    {3, L"2", 2, 80, CLayout(18, 120, 42, 20)},
    {1, L"https://example.com/caf\u00e9", 0, 0, CLayout(170, 120, 40, 20)},
};

TEST(LinkExtract, ReadsUsableLinksInAnnotationOrder) {
    Document d(kLinks);
    ASSERT_NE(d.doc, nullptr);
    auto page = d.Page(0);
    ASSERT_NE(page, nullptr);

    std::list<WexelLink*> links;
    nsCapture::GetLinks(d.ctx, page.get(), links);
    std::vector<std::unique_ptr<WexelLink>> owned(links.begin(), links.end());

    ASSERT_EQ(owned.size(), kPage1.size());
    for (size_t i = 0; i < owned.size(); ++i) {
        SCOPED_TRACE(i);
        const WexelLink& link = *owned[i];
        const Expected& e = kPage1[i];
        EXPECT_EQ(link.m_iKind, e.kind);
        EXPECT_EQ(link.m_wstrAddress, e.address);
        EXPECT_EQ(link.m_iTargetPage, e.target);
        EXPECT_NEAR(link.m_fDestTop, e.destTop, 0.01);
        EXPECT_NEAR(link.m_layout.pos.x, e.area.pos.x, 0.01);
        EXPECT_NEAR(link.m_layout.pos.y, e.area.pos.y, 0.01);
        EXPECT_NEAR(link.m_layout.siz.sx, e.area.siz.sx, 0.01);
        EXPECT_NEAR(link.m_layout.siz.sy, e.area.siz.sy, 0.01);
        EXPECT_EQ(link.m_iBookmarkId, 0);
        EXPECT_FALSE(link.m_bBound);
    }
}

TEST(LinkExtract, PagesWithoutLinksAndMissingInputsGiveNone) {
    Document d(kPlain);
    ASSERT_NE(d.doc, nullptr);
    auto page = d.Page(0);
    ASSERT_NE(page, nullptr);
    std::list<WexelLink*> links;
    nsCapture::GetLinks(d.ctx, page.get(), links);
    nsCapture::GetLinks(d.ctx, nullptr, links);
    nsCapture::GetLinks(nullptr, page.get(), links);
    EXPECT_TRUE(links.empty());

    // No links leaves the page and the counter alone.
    nsCapture::CDocumentLinks state;
    state.Open(d.PageCount());
    CTextPage captured;
    state.m_nNextBookmarkId = 7;
    nsCapture::SetLinks(d.ctx, page.get(), &captured, state.m_vecLinks, state.m_nNextBookmarkId);
    EXPECT_EQ(state.m_nNextBookmarkId, 7u);
}

// A captured page with one word under each link rectangle of kPage1, in one line per row.
std::unique_ptr<CTextPage> PageWithWordsUnderLinks(std::vector<CTextWord*>& words) {
    auto page = std::make_unique<CTextPage>();
    page->m_layout = CLayout(0, 0, 300, 200);
    auto* flow = new CTextLine(CTextBase::emFlow);
    auto* block = new CTextLine(CTextBase::emBlock);
    flow->m_lstChildren.push_back(block);
    page->m_lstTexts.push_back(flow);
    for (const Expected& e : kPage1) {
        auto* line = new CTextLine(CTextBase::emLine);
        auto* word = new CTextWord;
        word->m_layout = CLayout(e.area.pos.x + 2, e.area.pos.y + 6, e.area.siz.sx - 4, 12);
        line->m_layout = word->m_layout;
        line->m_lstWords.push_back(word);
        block->m_lstChildren.push_back(line);
        words.push_back(word);
    }
    return page;
}

TEST(LinkExtract, SetLinksBindsAndFilesUnderTheTargetPage) {
    Document d(kLinks);
    ASSERT_NE(d.doc, nullptr);
    ASSERT_EQ(d.PageCount(), 3);
    auto page = d.Page(0);
    ASSERT_NE(page, nullptr);

    nsCapture::CDocumentLinks state;
    state.Open(d.PageCount());
    std::vector<CTextWord*> words;
    auto captured = PageWithWordsUnderLinks(words);
    nsCapture::SetLinks(d.ctx, page.get(), captured.get(), state.m_vecLinks, state.m_nNextBookmarkId);

    for (size_t i = 0; i < words.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(words[i]->m_link.m_iKind, kPage1[i].kind);
        EXPECT_EQ(words[i]->m_link.m_wstrAddress, kPage1[i].address);
    }
    // Page links in annotation order: to page 2, to page 3, to page 2.
    EXPECT_EQ(words[2]->m_link.m_nBookmarkId, 1u);
    EXPECT_EQ(words[5]->m_link.m_nBookmarkId, 2u);
    EXPECT_EQ(words[7]->m_link.m_nBookmarkId, 3u);
    EXPECT_EQ(state.m_nNextBookmarkId, 4u);

    captured->m_lstLinks.clear();
    nsCapture::AppendIncomingLinks(state.m_vecLinks, 1, captured->m_lstLinks);
    EXPECT_TRUE(captured->m_lstLinks.empty());

    // Reading page 3 hands it the GoTo found on page 1.
    CTextPage third;
    nsCapture::SetLinks(d.ctx, d.Page(2).get(), &third, state.m_vecLinks, state.m_nNextBookmarkId);
    nsCapture::AppendIncomingLinks(state.m_vecLinks, 3, third.m_lstLinks);
    ASSERT_EQ(third.m_lstLinks.size(), 1u);
    EXPECT_EQ(third.m_lstLinks.front()->m_iBookmarkId, 2);
    EXPECT_NEAR(third.m_lstLinks.front()->m_fDestTop, 110.0f, 0.01);
    third.m_lstLinks.clear();

    std::list<WexelLink*> second;
    nsCapture::AppendIncomingLinks(state.m_vecLinks, 2, second);
    EXPECT_EQ(second.size(), 2u);
    state.Close();
}

}  // namespace
