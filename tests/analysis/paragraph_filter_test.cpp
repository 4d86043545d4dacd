// The paragraph pass over whole pages, and a seeded property run over random pages.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "Analysis/Paragraph/Paragraph.h"
#include "tests/analysis/paragraph_support.h"

namespace {

using nsPDFData::CLayout;
using nsPDFData::CLogicTable;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;
using pt::LineShape;

CTextLine* FlowOf(std::vector<CTextLine*> blocks) {
    auto* flow = new CTextLine(CTextBase::emFlow);
    for (CTextLine* b : blocks) flow->m_lstChildren.push_back(b);
    // The union is taken once the blocks are in the list, so they need their own rectangles first;
    // MakeRandomPage places the next flow by the result.
    flow->m_layout = pb::UnionOf(flow->m_lstChildren);
    return flow;
}

CTextLine* OneLineFlow(float y, float x = 10.0f, int words = 8) {
    LineShape s;
    s.y = y;
    s.x = x;
    s.words = words;
    return FlowOf({pt::BlockOf({pt::MakeLine(s)})});
}

// Collects the spacings strictly between the two entries. If `before` is missing or comes later,
// the result is empty; if only `after` is missing, the walk runs to the page's end. Entries
// between are cast unchecked, so they must be CTextLine.
std::vector<float> BlanksBetween(const CTextPage* page, const CTextBase* before, const CTextBase* after) {
    std::vector<float> out;
    bool in = false;
    for (const CTextBase* e : page->m_lstTexts) {
        if (e == before) in = true;
        else if (e == after) break;
        else if (in) out.push_back(static_cast<const CTextLine*>(e)->m_fLineSpacing);
    }
    return out;
}

// Call it after the filter: until then the block's first child is still a line or table. Neither
// list may be empty, since front() is taken unchecked.
CTextLine* FirstSectionOf(CTextLine* flow) {
    auto* block = static_cast<CTextLine*>(flow->m_lstChildren.front());
    return static_cast<CTextLine*>(block->m_lstChildren.front());
}

TEST(ParagraphFilter, GapBetweenFlows) {
    struct Row { float gap; size_t blanks; float spaceBefore; };
    // A gap up to 4 pt stays as space before the section; a larger one turns into blank sections
    // and the space before is 0. The 4.01 row gives one blank, cut down to 4, and 25 gives two.
    for (const Row& r : {Row{4.0f, 0, 4.0f}, Row{4.01f, 1, 0.0f}, Row{3.0f, 0, 3.0f}, Row{25.0f, 2, 0.0f}}) {
        auto page = pb::MakePage();
        CTextLine* a = OneLineFlow(100.0f);
        CTextLine* b = OneLineFlow(112.0f + r.gap);
        page->m_lstTexts.push_back(a);
        page->m_lstTexts.push_back(b);
        nsAnalysis::ParagraphFilter(page.get(), false, true, false, false);
        const std::vector<float> blanks = BlanksBetween(page.get(), a, b);
        EXPECT_EQ(blanks.size(), r.blanks) << r.gap;
        if (r.blanks == 1) {
            EXPECT_FLOAT_EQ(blanks[0], 4.0f);
        }
        EXPECT_FLOAT_EQ(FirstSectionOf(b)->m_fSpaceBefore, r.spaceBefore) << r.gap;
        // The first flow's 100 pt from the top of the page became blank paragraphs before it.
        float above = 0.0f;
        for (const CTextBase* e : page->m_lstTexts) {
            if (e == a) break;
            above += static_cast<const CTextLine*>(e)->m_fLineSpacing;
        }
        EXPECT_FLOAT_EQ(above, 100.0f);
    }
}

TEST(ParagraphFilter, RightIndentsOfSeveralBlocks) {
    auto page = pb::MakePage();
    LineShape a;  // 10 .. 232.5, then 10 .. 120
    a.words = 10;
    LineShape b = a;
    b.y = 14.0f;
    b.words = 5;
    CTextLine* left = pt::BlockOf({pt::MakeLine(a), pt::MakeLine(b)});
    LineShape c;
    c.x = 300.0f;
    c.words = 2;
    CTextLine* right = pt::BlockOf({pt::MakeLine(c)});
    page->m_lstTexts.push_back(FlowOf({left, right}));
    nsAnalysis::ParagraphFilter(page.get(), false, true, false, false);

    // Both lines must share the section for the longer one to set its right end: 232.5 plus a
    // space of 2.5 is 235.
    ASSERT_EQ(pt::SectionSizes(left), (std::vector<int>{2}));
    const CTextLine* s = pt::SectionAt(left, 0);
    // 300 - 235 before the reduction by the block's right bound (300) less its right extent (235).
    EXPECT_FLOAT_EQ(s->m_fTextRightEnd, 235.0f);
    EXPECT_FLOAT_EQ(s->m_fRightIndent, 0.0f);
    // The block is widened to start at the page's left edge, so its width equals the text's right
    // end, 235.
    EXPECT_FLOAT_EQ(left->m_layout.pos.x, 0.0f);
    EXPECT_FLOAT_EQ(left->m_layout.siz.sx, s->m_fTextRightEnd);
    EXPECT_FLOAT_EQ(pt::SectionAt(right, 0)->m_fRightIndent, 0.0f);  // one line
    EXPECT_FLOAT_EQ(right->m_layout.siz.sx, 612.0f - 300.0f);
}

TEST(ParagraphFilter, PagesFlagRestacksLines) {
    auto page = pb::MakePage();
    LineShape a;
    a.y = 100.0f;
    LineShape b = a;
    b.y = 116.0f;
    CTextLine* block = pt::BlockOf({pt::MakeLine(a), pt::MakeLine(b)});
    CTextLine* flow = FlowOf({block});
    page->m_lstTexts.push_back(flow);
    nsAnalysis::ParagraphFilter(page.get(), false, false, false, true);

    ASSERT_EQ(pt::SectionSizes(block), (std::vector<int>{2}));
    CTextLine* s = pt::SectionAt(block, 0);
    auto* l0 = static_cast<CTextLine*>(s->m_lstChildren.front());
    auto* l1 = static_cast<CTextLine*>(s->m_lstChildren.back());
    EXPECT_EQ(s->m_lineMode, nsPDFData::emLineMultiple);
    EXPECT_FLOAT_EQ(s->m_fLineSpacing, 16.0f);
    // Both lines keep their bottoms and grow upwards to the 16 pt pitch: the first goes from
    // 100..112 to 96..112, the second from 116..128 to 112..128, so they meet without a gap.
    EXPECT_FLOAT_EQ(l0->m_layout.pos.y, 96.0f);
    EXPECT_FLOAT_EQ(l0->m_layout.siz.sy, 16.0f);
    EXPECT_FLOAT_EQ(l1->m_layout.pos.y, 112.0f);
    // Words carry rectangles of their own, which have to move with the line, here from 116 to 112.
    for (CTextBase* w : l1->m_lstWords) EXPECT_FLOAT_EQ(w->m_layout.pos.y, 112.0f);
    EXPECT_FLOAT_EQ(s->m_layout.pos.y, 96.0f);
    EXPECT_FLOAT_EQ(block->m_layout.pos.y, 96.0f);
    EXPECT_FLOAT_EQ(flow->m_layout.pos.y, 96.0f);
}

TEST(ParagraphFilter, TextBoxesAndTables) {
    auto page = pb::MakePage();
    auto* box = new nsPDFData::CTextBox();
    LineShape s;
    s.words = 2;
    box->m_pContent = pt::MakeLine(s);
    page->m_vecTextBoxes.push_back(box);
    CLogicTable* table = pb::Table(CLayout(10, 200, 300, 40));
    page->m_lstTexts.push_back(OneLineFlow(100.0f));
    page->m_lstTexts.push_back(FlowOf({pt::BlockOf({table})}));
    nsAnalysis::ParagraphFilter(page.get(), false, true, false, false);

    // The filter replaces the box's content, a bare line until now, with a block around it, so the
    // pointer has to be read again from the box.
    auto* block = dynamic_cast<CTextLine*>(box->m_pContent);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->m_type, CTextBase::emBlock);
    EXPECT_EQ(static_cast<CTextLine*>(block->m_lstChildren.front())->m_type, CTextBase::emSection);
    const CTextLine* tableSection = FirstSectionOf(static_cast<CTextLine*>(page->m_lstTexts.back()));
    EXPECT_EQ(tableSection->m_lstChildren.front(), table);
    EXPECT_EQ(tableSection->m_lineMode, nsPDFData::emLineExact);
}

// A table section has no paragraph rectangle; with the Pages flag the section and block must take
// the table's place, not a zero rectangle.
TEST(ParagraphFilter, PagesFlagKeepsTableSectionInPlace) {
    auto page = pb::MakePage();
    CLogicTable* table = pb::Table(CLayout(10, 200, 300, 40));
    CTextLine* block = pt::BlockOf({table});
    page->m_lstTexts.push_back(FlowOf({block}));
    nsAnalysis::ParagraphFilter(page.get(), false, false, false, true);
    const CTextLine* section = pt::SectionAt(block, 0);
    EXPECT_FLOAT_EQ(section->m_layout.pos.y, 200.0f);
    EXPECT_FLOAT_EQ(section->m_layout.siz.sy, 40.0f);
    EXPECT_FLOAT_EQ(block->m_layout.pos.y, 200.0f);
    EXPECT_FLOAT_EQ(block->m_sectionLayout.pos.x, 10.0f);
}

// ---- Property run ---------------------------------------------------------------------------------

struct RandomPage {
    std::unique_ptr<CTextPage> page;
    std::set<const CTextBase*> words;
    // A word can survive as a pointer with part of its text gone; the total number of characters
    // shows that.
    size_t chars = 0;
};

// All randomness comes from the caller's generator, so a fixed seed repeats the same pages; an
// added or removed draw changes the ones after it. The standard leaves the distributions'
// algorithms open, so another standard library can give other pages.
RandomPage MakeRandomPage(std::mt19937& rng) {
    auto u = [&rng](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    auto n = [&rng](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    static const wchar_t* kTexts[] = {L"aaaa", L"1.", L"(1)", L"\u2022", L"x", L"", L"\u4E00\u4E01", L"ab$", L"&b",
                                      L"word", L"Longerword", L"-"};
    static const wchar_t* kFonts[] = {L"Arial", L"Arial", L"Arial", L"Symbol", L"Wingdings", L"Missing"};
    RandomPage out;
    out.page = pb::MakePage(u(100, 800), n(0, 10) == 0 ? 1.0e9f : u(100, 1200));
    int seq = 1;
    auto makeLine = [&](float x, float y) {
        auto* line = new CTextLine(CTextBase::emLine);
        const float size = u(4, 20);
        float cx = x;
        // Counting down draws the number of words once, where a bound in the loop condition would
        // be drawn anew at each pass.
        for (int w = n(1, 9); w > 0; --w) {
            // The bound 11 here and the 5 for the font are the last indexes of kTexts and kFonts,
            // and must follow when an entry is added or removed.
            const std::wstring text = kTexts[n(0, 11)];
            const float width = n(0, 8) == 0 ? 0.0f : u(1, 60);
            CTextWord* word = pb::Word(text, CLayout(cx, y + u(-1, 1), width, size * u(0.0f, 1.5f)), seq++,
                                       pb::Font(kFonts[n(0, 5)], size), n(0, 1) == 1);
            // Recorded at creation, so words in table cells and text boxes are included.
            out.words.insert(word);
            out.chars += text.size();
            line->m_lstWords.push_back(word);
            cx += width + u(-3, 30);
        }
        line->m_layout = pb::UnionOf(line->m_lstWords);
        return line;
    };
    float y = u(0, 50);
    for (int f = n(0, 5); f > 0; --f) {
        std::vector<CTextLine*> blocks;
        float x = u(0, 40);
        for (int b = n(1, 3); b > 0; --b) {
            std::vector<CTextLine*> children;
            float ly = y;
            for (int l = n(1, 7); l > 0; --l) {
                if (n(0, 9) == 0) {
                    CLogicTable* table = pb::Table(CLayout(x, ly, u(20, 200), u(5, 60)), {ly, ly + 20}, {x, x + 50});
                    if (n(0, 1) == 1) {
                        auto* cell = new nsPDFData::CLogicUnitCell();
                        cell->m_startCell = nsPDFData::CBaseUnitCellNum(1, 1);
                        // Two boundaries on each axis make one row and one column, so an end
                        // number of 2 points past the grid.
                        cell->m_endCell = nsPDFData::CBaseUnitCellNum(1, n(1, 2));
                        cell->m_pContent = pt::BlockOf({makeLine(x + 2, ly + 2), makeLine(x + 2, ly + 14)});
                        cell->m_attributes.m_borderAttr.m_fLeftWidth = u(0, 2);
                        cell->m_attributes.m_borderAttr.m_fRightWidth = u(0, 2);
                        table->m_vecCells.push_back(cell);
                    }
                    children.push_back(table);
                    ly += table->m_layout.siz.sy + u(-2, 10);
                } else {
                    CTextLine* line = makeLine(x + u(-5, 5), ly);
                    children.push_back(line);
                    // The step ignores the line's height and may be negative, so lines can overlap
                    // or come out of vertical order.
                    ly += u(-3, 30);
                }
            }
            blocks.push_back(pt::BlockOf(children));
            x += u(50, 250);
        }
        CTextLine* flow = FlowOf(blocks);
        out.page->m_lstTexts.push_back(flow);
        y = flow->m_layout.pos.y + flow->m_layout.siz.sy + u(-5, 60);
    }
    for (int b = n(0, 2); b > 0; --b) {
        auto* box = new nsPDFData::CTextBox();
        box->m_iRotation = n(0, 3) * 90;
        box->m_pContent = makeLine(u(0, 300), u(0, 500));
        out.page->m_vecTextBoxes.push_back(box);
    }
    return out;
}

// Returns void because the ASSERT macros need that; a failed one leaves this function, while the
// caller goes on with the next block.
void CheckBlock(const CTextLine* block) {
    for (const CTextBase* e : block->m_lstChildren) {
        ASSERT_EQ(e->m_type, CTextBase::emSection);
        const auto* s = static_cast<const CTextLine*>(e);
        if (s->m_bBlank) {
            EXPECT_TRUE(s->m_lstChildren.empty());
            EXPECT_GE(s->m_fLineSpacing, 0.0f);
            continue;
        }
        ASSERT_FALSE(s->m_lstChildren.empty());
        const bool table = s->m_lstChildren.front()->m_type == CTextBase::emTable;
        if (table) {
            EXPECT_EQ(s->m_lstChildren.size(), 1u);
        }
        for (const CTextBase* c : s->m_lstChildren) {
            if (!table) {
                EXPECT_EQ(c->m_type, CTextBase::emLine);
            }
            // A NaN height fails this too, because comparisons with NaN are false.
            EXPECT_GE(c->m_layout.siz.sy, 0.0f);
        }
        EXPECT_TRUE(std::isfinite(s->m_fLineSpacing));
        EXPECT_NE(s->m_lineMode, nsPDFData::emLineModeNone);
    }
}

TEST(ParagraphFilterProperty, RandomPagesKeepEveryWordOnce) {
    std::mt19937 rng(20240611u);
    for (int round = 0; round < 300; ++round) {
        RandomPage rp = MakeRandomPage(rng);
        const bool word = round % 2 == 0;
        const bool ppt = round % 3 == 1;
        // Pages stays off where ppt is on, but may coincide with word: round 2 sets word and
        // pages, while in round 7 ppt wins.
        const bool pages = !ppt && round % 5 == 2;
        nsAnalysis::ParagraphFilter(rp.page.get(), round % 7 == 3, word, ppt, pages);

        const std::vector<const CTextBase*> after = pb::PageWords(rp.page.get());
        const std::set<const CTextBase*> unique(after.begin(), after.end());
        ASSERT_EQ(unique.size(), after.size()) << "a word is held twice, round " << round;
        size_t chars = 0;
        for (const CTextBase* w : after) chars += static_cast<const CTextWord*>(w)->m_wstrText.size();
        // Extra words are tolerated here, but the character total below must still match, as it
        // would if one word's text were divided between two.
        for (const CTextBase* w : rp.words) ASSERT_TRUE(unique.count(w) == 1) << "a word was lost, round " << round;
        ASSERT_EQ(chars, rp.chars) << "text was lost, round " << round;

        for (const CTextBase* e : rp.page->m_lstTexts) {
            const auto* node = static_cast<const CTextLine*>(e);
            // A section directly in the page list stands for a gap between flows and has to be
            // blank; any other entry must be a flow.
            if (node->m_type == CTextBase::emSection) {
                EXPECT_TRUE(node->m_bBlank);
                continue;
            }
            ASSERT_EQ(node->m_type, CTextBase::emFlow);
            for (const CTextBase* b : node->m_lstChildren) CheckBlock(static_cast<const CTextLine*>(b));
        }
        for (const nsPDFData::CTextBox* box : rp.page->m_vecTextBoxes) {
            ASSERT_EQ(box->m_pContent->m_type, CTextBase::emBlock);
            CheckBlock(static_cast<const CTextLine*>(box->m_pContent));
        }
    }
}

}  // namespace
