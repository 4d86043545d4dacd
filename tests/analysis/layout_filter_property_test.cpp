// Random pages through the destination layout passes (bounded and seeded, so a failure repeats):
// the shape every writer relies on holds, no word is lost or held twice, every table ends in
// exactly one place, and the sanitizers see no fault.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Analysis/LayoutFilter.h"
#include "tests/analysis/page_builder.h"

namespace {

using nsPDFData::CLayout;
using nsPDFData::CLogicTable;
using nsPDFData::CTextBase;
using nsPDFData::CTextBox;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

// Builds random pages with unique word texts ("w" and four digits), so that no word is ever a
// duplicate or a substring of another flow's text and every word must survive the passes.
class RandomPage {
public:
    explicit RandomPage(uint32_t seed) : m_rng(seed) {}

    std::unique_ptr<CTextPage> Make() {
        auto page = pb::MakePage();
        // Numbering restarts at w1000 for each page. The most a page can hold is 30 flows of 4
        // lines with 5 words, plus 15 in tables and 5 in a box, 620 in all, so the texts never go
        // past w1619 and keep their four digits. With equal lengths no word can be part of
        // another.
        m_next = 0;
        const int flows = Int(0, 30);
        for (int i = 0; i < flows; ++i) {
            // One flow in ten is wordless, one in ten has a block of several lines and the rest
            // have the captured shape of one line in one block.
            const int kind = Int(0, 9);
            if (kind == 0) {
                page->m_lstTexts.push_back(pb::Flow({pb::Block({pb::EmptyLine(Rect())})}));
            } else if (kind == 1) {
                // Not the captured shape: a block of several lines, one of them maybe wordless.
                auto* block = new CTextLine(CTextBase::emBlock);
                const CLayout r = Rect();
                const int lines = Int(1, 4);
                for (int l = 0; l < lines; ++l) {
                    const float y = r.pos.y + 15.0f * static_cast<float>(l);
                    block->m_lstChildren.push_back(Int(0, 4) == 0 ? pb::EmptyLine({r.pos.x, y, r.siz.sx, 12})
                                                                  : LineAt(r.pos.x, y, Seq()));
                }
                // Built by hand, the block has no rectangle until it is given the union of its
                // lines. The passes sort by these rectangles, so it has to be set before the block
                // goes into a flow.
                block->m_layout = pb::UnionOf(block->m_lstChildren);
                page->m_lstTexts.push_back(pb::Flow({block}));
            } else {
                const CLayout r = Rect();
                // Only the position of r is used; LineAt draws its own height and gets its width
                // from the words.
                page->m_lstTexts.push_back(pb::Flow({pb::Block({LineAt(r.pos.x, r.pos.y, Seq())})}));
            }
        }
        const int tables = Int(0, 3);
        for (int i = 0; i < tables; ++i) {
            const CLayout r = TableRect();
            CLogicTable* table = pb::TableWithCells(r, {LineAt(r.pos.x + 1, r.pos.y + 1, -1)});
            page->m_vecTables.push_back(Int(0, 5) == 0 ? pb::Grid(r, {r.pos.x}, {r.pos.y})  // no table
                                                       : pb::GridWithTable(table));
            // One grid in six is made without a table, and then nothing holds the table built
            // above, so it is deleted here. Otherwise the grid refers to it and deleting it would
            // leave a dangling pointer.
            if (page->m_vecTables.back()->m_pLogicTable == nullptr) delete table;
        }
        if (Int(0, 4) == 0) {
            auto* box = new CTextBox();
            box->m_pContent = LineAt(10, 10, Seq());
            box->m_iRotation = 90;
            page->m_vecTextBoxes.push_back(box);
        }
        return page;
    }

private:
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    float Real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_rng); }

    // Mostly increasing sequences (drawing order), sometimes repeated or jumbled.
    int Seq() {
        // With the last sequence at 5, a jumbled draw may return 40 without storing it, so the
        // next regular one is still 6. A repeat returns 5 again.
        const int k = Int(0, 9);
        if (k == 0) return Int(0, 60);
        if (k == 1) return m_lastSeq;
        return m_lastSeq = m_lastSeq + 1;
    }

    float Height() {
        // Three entries in ten are 12, so ordinary lines dominate, while 0, 0.5 and 3 bring in
        // flat ones. The index range must match the ten entries.
        static const float heights[] = {12, 12, 12, 10, 14, 30, 60, 0, 0.5f, 3};
        return heights[Int(0, 9)];
    }

    // Lines fall on a coarse grid of rows and columns so that bands and columns really form.
    CLayout Rect() {
        // Three times in four x is one of two column starts, 72 or 322, and y a row at 14.4 points
        // from 50 to 698. The rest fall anywhere, slightly off the page too.
        const float x = Int(0, 3) == 0 ? Real(-20, 600) : 72.0f + 250.0f * static_cast<float>(Int(0, 1));
        const float y = Int(0, 3) == 0 ? Real(-10, 800) : 50.0f + 14.4f * static_cast<float>(Int(0, 45));
        return {x, y, Real(5, 250), Height()};
    }

    CLayout TableRect() { return {Real(0, 400), Real(0, 700), Real(20, 300), Real(20, 150)}; }

    nsPDFData::CFont RandomFont() {
        // Zero, negative and enormous sizes are included because the passes must neither crash nor
        // lose words over them.
        static const float sizes[] = {10, 10, 11, 12, 12, 9.6f, 40, 0, -3, 1e9f};
        return pb::Font(Int(0, 9) == 0 ? L"Missing" : L"Arial", sizes[Int(0, 9)]);
    }

    // A line of one to five words starting at x, y.
    CTextLine* LineAt(float x, float y, int seq) {
        auto* line = new CTextLine(CTextBase::emLine);
        const int words = Int(1, 5);
        const float h = Height();
        for (int i = 0; i < words; ++i) {
            const float w = Real(0, 80);
            std::wstringstream text;
            text << L"w" << (1000 + m_next++);
            line->m_lstWords.push_back(pb::Word(text.str(), {x, y, w, h}, seq, RandomFont(), Int(0, 1) == 0));
            // The gap can be negative, so a word may start up to 2 points before the previous one
            // ends.
            x += w + Real(-2, 30);
        }
        line->m_layout = pb::UnionOf(line->m_lstWords);
        line->m_iTextSeq = seq;
        return line;
    }

    std::mt19937 m_rng;
    int m_next = 0;
    int m_lastSeq = 0;
};

// Every table below node, and every table in the page's boxes.
void CollectTables(CTextBase* node, std::vector<const CTextBase*>& out) {
    // A text box may have no content, so null ends the walk quietly.
    if (node == nullptr) return;
    if (node->m_type == CTextBase::emTable) out.push_back(node);
    if (auto* n = dynamic_cast<CTextLine*>(node)) {
        for (CTextBase* c : n->m_lstChildren) CollectTables(c, out);
    }
}

std::vector<const CTextBase*> PageTables(CTextPage* page) {
    std::vector<const CTextBase*> out;
    for (CTextBase* e : page->m_lstTexts) CollectTables(e, out);
    for (CTextBox* box : page->m_vecTextBoxes) CollectTables(box->m_pContent, out);
    return out;
}

std::vector<const CTextBase*> GridTables(const CTextPage* page) {
    std::vector<const CTextBase*> out;
    // Before a pass the tables hang on the page's grids; afterwards PageTables has to find the
    // same ones in the flows or boxes.
    for (const nsPDFData::CGrid* g : page->m_vecTables) {
        if (g->m_pLogicTable != nullptr) out.push_back(g->m_pLogicTable);
    }
    return out;
}

bool SameElements(std::vector<const CTextBase*> a, std::vector<const CTextBase*> b) {
    // Order does not matter but the number of times does: {a, b} and {a, a, b} differ, so a word
    // held twice is caught as surely as a lost one. Pointers are compared, so a copy with the same
    // text would fail as well.
    return std::multiset<const CTextBase*>(a.begin(), a.end()) == std::multiset<const CTextBase*>(b.begin(), b.end());
}

// Flows by y, blocks by x, children by y, all of them stable-sorted keys.
void ExpectSorted(const CTextPage* page, const std::string& where) {
    // The start value lies below any coordinate the generator makes, so the first flow passes.
    // Equal neighbours are accepted. The block and child limits restart inside their loops because
    // order holds only within one parent.
    float lastFlow = -1e30f;
    for (const CTextBase* e : page->m_lstTexts) {
        EXPECT_GE(e->m_layout.pos.y, lastFlow) << where << ": flows by y";
        lastFlow = e->m_layout.pos.y;
        const auto* flow = dynamic_cast<const CTextLine*>(e);
        ASSERT_NE(flow, nullptr);
        float lastBlock = -1e30f;
        for (const CTextBase* b : flow->m_lstChildren) {
            EXPECT_GE(b->m_layout.pos.x, lastBlock) << where << ": blocks by x";
            lastBlock = b->m_layout.pos.x;
            const auto* block = dynamic_cast<const CTextLine*>(b);
            ASSERT_NE(block, nullptr);
            float lastChild = -1e30f;
            for (const CTextBase* c : block->m_lstChildren) {
                EXPECT_GE(c->m_layout.pos.y, lastChild) << where << ": children by y";
                lastChild = c->m_layout.pos.y;
            }
        }
    }
}

// The shape WordFilter and PptFilter promise.
void ExpectCleanTree(const CTextPage* page, const std::string& where) {
    for (const CTextBase* e : page->m_lstTexts) {
        ASSERT_EQ(e->m_type, CTextBase::emFlow) << where;
        const auto* flow = static_cast<const CTextLine*>(e);
        EXPECT_FALSE(flow->m_lstChildren.empty()) << where << ": empty flow";
        // Stays true for the first block only, the one place in a flow where a table may stand.
        bool first = true;
        for (const CTextBase* b : flow->m_lstChildren) {
            const auto* block = dynamic_cast<const CTextLine*>(b);
            ASSERT_NE(block, nullptr);
            EXPECT_FALSE(block->m_lstChildren.empty()) << where << ": empty block";
            for (const CTextBase* c : block->m_lstChildren) {
                if (c->m_type == CTextBase::emTable) {
                    EXPECT_TRUE(first) << where << ": table outside the flow's first block";
                } else if (c->m_type == CTextBase::emLine) {
                    EXPECT_FALSE(static_cast<const CTextLine*>(c)->m_lstWords.empty()) << where << ": empty line";
                }
            }
            first = false;
        }
    }
}

// What PptFilterOCR promises beyond the sorting: tables alone in their blocks, boxed tables wrapped.
// (A page without text ends at its first step, with its tables boxed bare.)
void ExpectOcrSlideShape(const CTextPage* page, bool hadText, const std::string& where) {
    for (const CTextBase* e : page->m_lstTexts) {
        for (const CTextBase* b : static_cast<const CTextLine*>(e)->m_lstChildren) {
            const auto* block = static_cast<const CTextLine*>(b);
            for (const CTextBase* c : block->m_lstChildren) {
                if (c->m_type == CTextBase::emTable) {
                    EXPECT_EQ(block->m_lstChildren.size(), 1u) << where << ": table shares its block";
                }
            }
        }
    }
    for (const CTextBox* box : page->m_vecTextBoxes) {
        // hadText describes the page before the pass, since the pass itself can put tables into
        // the flows.
        if (!hadText) break;
        ASSERT_NE(box->m_pContent, nullptr);
        EXPECT_NE(box->m_pContent->m_type, CTextBase::emTable) << where << ": boxed table not wrapped";
    }
}

// The two flags choose the extra shape checks. WordFilterOCR sets neither and gets just the common
// ones: words, tables and sorting.
struct Pass {
    const char* name;
    std::function<void(CTextPage*)> run;
    bool clean;     // WordFilter and PptFilter
    bool ocrSlide;  // PptFilterOCR
};

TEST(LayoutFilterProperty, RandomPagesKeepEveryWordAndTheWritersShape) {
    const std::vector<Pass> passes = {
        {"WordFilter", [](CTextPage* p) { nsAnalysis::WordFilter(p); }, true, false},
        {"PptFilter(true)", [](CTextPage* p) { nsAnalysis::PptFilter(p, true); }, true, false},
        {"PptFilter(false)", [](CTextPage* p) { nsAnalysis::PptFilter(p, false); }, true, false},
        {"WordFilterOCR", [](CTextPage* p) { nsAnalysis::WordFilterOCR(p); }, false, false},
        {"PptFilterOCR(true)", [](CTextPage* p) { nsAnalysis::PptFilterOCR(p, true); }, false, true},
        {"PptFilterOCR(false)", [](CTextPage* p) { nsAnalysis::PptFilterOCR(p, false); }, false, true},
    };
    constexpr uint32_t kPages = 150;
    for (const Pass& pass : passes) {
        for (uint32_t seed = 1; seed <= kPages; ++seed) {
            const std::string where = std::string(pass.name) + " seed " + std::to_string(seed);
            // The passes change the page in place, so each gets a new one; the same seed makes the
            // pages alike and their results comparable.
            auto page = RandomPage(seed).Make();
            std::vector<const CTextBase*> wordsBefore = pb::PageWords(page.get());
            const std::vector<const CTextBase*> tablesBefore = GridTables(page.get());
            // Words inside grid tables are added to those of the page, because after the pass they
            // are counted with the text or box that took their table. This must happen before the
            // run, which empties m_vecTables.
            for (const CTextBase* t : tablesBefore) pb::CollectWords(t, wordsBefore);

            const bool hadText = !page->m_lstTexts.empty();

            pass.run(page.get());

            const std::vector<const CTextBase*> wordsAfter = pb::PageWords(page.get());
            EXPECT_TRUE(SameElements(wordsBefore, wordsAfter))
                << where << ": " << wordsBefore.size() << " words before, " << wordsAfter.size() << " after";
            EXPECT_TRUE(page->m_vecTables.empty()) << where;
            EXPECT_TRUE(SameElements(tablesBefore, PageTables(page.get()))) << where << ": tables";
            ExpectSorted(page.get(), where);
            if (pass.clean) ExpectCleanTree(page.get(), where);
            if (pass.ocrSlide) ExpectOcrSlideShape(page.get(), hadText, where);
            // An ASSERT in a helper leaves only that helper, so this check is what ends the test
            // after a fatal failure too.
            if (::testing::Test::HasFailure()) return;  // one page's report is enough
        }
    }
}

}  // namespace
