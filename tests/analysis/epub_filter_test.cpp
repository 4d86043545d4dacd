// The reflow pass on whole pages: a hand-made page read in order and grouped into paragraphs, and
// random pages (seeded and bounded) on which the shape the EPUB writer relies on must hold, every
// word must end up exactly once, and the sanitizers must see no fault.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Analysis/Epub/EPub.h"
#include "tests/analysis/page_builder.h"

namespace {

using nsAnalysis::EPubTextFilter;
using nsAnalysis::linesToSectionForEPub;
using nsPDFData::CLayout;
using nsPDFData::CTextBase;
using nsPDFData::CTextBox;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

std::vector<std::wstring> WordTextsOf(const CTextPage* page) {
    std::vector<std::wstring> out;
    for (const CTextBase* w : pb::PageWords(page)) out.push_back(static_cast<const CTextWord*>(w)->m_wstrText);
    return out;
}

// Checks the shape after both passes; returns the first problem found, or "".
std::string ShapeProblem(const CTextPage* page) {
    // Starting far below any real coordinate lets the first flow pass whatever its top is, even
    // the negative tops that random pages contain. The later test is a strict less-than, so flows
    // with equal tops are accepted.
    float lastY = -1e30f;
    for (const CTextBase* f : page->m_lstTexts) {
        const auto* flow = dynamic_cast<const CTextLine*>(f);
        // Flows, blocks, sections and lines are all CTextLine objects, told apart only by m_type,
        // so a successful cast alone proves nothing about the level. The cast also yields null for
        // a null entry, which is reported here instead of being dereferenced.
        if (flow == nullptr || flow->m_type != CTextBase::emFlow) return "text list holds a non-flow";
        if (flow->m_lstChildren.empty()) return "empty flow";
        if (flow->m_layout.pos.y < lastY) return "flows not sorted by y";
        lastY = flow->m_layout.pos.y;
        // Reset for each flow: blocks are ordered from left to right within their own flow, and a
        // new flow may start again further left.
        float lastX = -1e30f;
        for (const CTextBase* b : flow->m_lstChildren) {
            const auto* block = dynamic_cast<const CTextLine*>(b);
            if (block == nullptr || block->m_type != CTextBase::emBlock) return "flow holds a non-block";
            if (block->m_lstChildren.empty()) return "empty block";
            if (block->m_layout.pos.x < lastX) return "blocks not sorted by x";
            lastX = block->m_layout.pos.x;
            for (const CTextBase* s : block->m_lstChildren) {
                const auto* section = dynamic_cast<const CTextLine*>(s);
                if (section == nullptr || section->m_type != CTextBase::emSection) return "block holds a non-section";
                if (section->m_lstChildren.empty()) return "empty section";
                // Each of these fields must still hold its neutral value after both passes. The
                // comparison with 0.0f is exact on purpose of the check: even a tiny computed
                // indent or spacing counts as a format.
                if (section->m_lineMode != nsPDFData::emLineModeNone || section->m_fLineSpacing != 0.0f ||
                    section->m_fSpaceBefore != 0.0f || section->m_fLeftIndent != 0.0f ||
                    section->m_fFirstLineIndent != 0.0f || section->m_bBlank) {
                    return "paragraph format set";
                }
                for (const CTextBase* l : section->m_lstChildren) {
                    const auto* line = dynamic_cast<const CTextLine*>(l);
                    if (line == nullptr || line->m_type != CTextBase::emLine) return "section holds a non-line";
                    // Words hang in m_lstWords, while the levels above use m_lstChildren. A line
                    // must therefore have words and no children, since it is the lowest level of
                    // the tree.
                    if (line->m_lstWords.empty()) return "empty line";
                    if (!line->m_lstChildren.empty()) return "line with children";
                }
            }
        }
    }
    // Text boxes sit outside the flow tree and are checked separately. Their content is a line
    // directly, with no flow, block or section around it.
    for (const CTextBox* box : page->m_vecTextBoxes) {
        if (box == nullptr || box->m_pContent == nullptr || box->m_pContent->m_type != CTextBase::emLine) {
            return "text box without a line";
        }
    }
    return "";
}

// Builds a word 12 high. With the 14 pitch used within the paragraphs below, consecutive lines are
// 2 apart and never overlap: one from 100 to 112 is followed by one starting at 114.
CTextWord* W12(const std::wstring& text, float x, float y, float w, int seq) {
    return pb::Word(text, {x, y, w, 12}, seq);
}

TEST(EPubTextFilter, PageWithoutTextIsUnchanged) {
    auto page = pb::MakePage();
    auto* box = new CTextBox();
    // The content has a real rectangle while the box's own layout is left unset. The zero
    // rectangle expected below thus shows that, on a page without text, the passes do not derive
    // the box's layout from its content.
    box->m_pContent = pb::LineOf(L"boxed", {10, 10, 30, 12});
    page->m_vecTextBoxes.push_back(box);
    auto* image = new nsPDFData::CImage();
    image->m_layout = CLayout(5, 5, 50, 50);
    page->m_lstImages.push_back(image);
    EPubTextFilter(page.get());
    linesToSectionForEPub(page.get());
    // A null page must be accepted without a crash.
    EPubTextFilter(nullptr);
    EXPECT_TRUE(page->m_lstTexts.empty());
    ASSERT_EQ(page->m_vecTextBoxes.size(), 1u);
    EXPECT_EQ(page->m_vecTextBoxes[0], box);
    EXPECT_TRUE(pb::SameRect(box->m_layout, CLayout(0, 0, 0, 0)));
    ASSERT_EQ(page->m_lstImages.size(), 1u);
    EXPECT_TRUE(pb::SameRect(page->m_lstImages.front()->m_layout, CLayout(5, 5, 50, 50)));
}

// A heading, a paragraph of four lines with a drop cap and a line drawn in two pieces, a dotted
// table-of-contents line, and a paragraph of two lines, captured in drawing order.
TEST(EPubTextFilter, HandMadePageReadsInParagraphs) {
    auto page = pb::MakePage();
    auto add = [&page](std::initializer_list<CTextWord*> words) { page->m_lstTexts.push_back(pb::CapturedFlow(words)); };
    add({pb::Word(L"Heading", {72, 60, 100, 21.6f}, 1, pb::Font(L"Arial", 18))});
    // The drop cap covers y 100 to 140, beside the lines at 100, 114 and 128, while the fourth
    // line at 142 starts below it. It must join only the first of these, giving "L orem ipsum",
    // and must not split the paragraph.
    add({pb::Word(L"L", {72, 100, 22, 40}, 2, pb::Font(L"Arial", 40))});
    add({W12(L"orem", 96, 100, 96, 3), W12(L"ipsum", 196, 100, 100, 3)});
    add({W12(L"dolor", 96, 114, 100, 4), W12(L"sit", 200, 114, 40, 4)});
    // "sit" ends at x 240 and this word starts at 244 with the same top, so the two captured flows
    // have to become one line although their sequence numbers differ (4 and 5).
    add({W12(L"amet,", 244, 114, 52, 5)});  // the rest of that line, drawn next
    add({W12(L"consectetur", 96, 128, 100, 6), W12(L"adipiscing", 200, 128, 96, 6)});
    add({W12(L"elit", 96, 142, 50, 7), W12(L"sed", 150, 142, 30, 7)});
    // This line starts 28 below the previous one and the next starts 30 below it, against a pitch
    // of 14 inside the paragraphs. It is expected to stand as a paragraph of its own.
    add({W12(L"Contents", 72, 170, 60, 8), W12(L".........", 134, 170, 140, 8), W12(L"12", 280, 170, 16, 8)});
    add({W12(L"Second", 72, 200, 100, 9), W12(L"paragraph", 176, 200, 120, 9)});
    add({W12(L"ends", 72, 214, 40, 10), W12(L"here", 116, 214, 40, 10)});
    // Counted before the passes run, because they rearrange the page in place; the 18 words must
    // all still be there afterwards.
    const size_t words = pb::PageWords(page.get()).size();

    EPubTextFilter(page.get());
    linesToSectionForEPub(page.get());
    // This has to be an ASSERT: the loops below cast with static_cast and no check, which is valid
    // only once the shape is known to be right.
    ASSERT_EQ(ShapeProblem(page.get()), "");
    EXPECT_TRUE(page->m_vecTextBoxes.empty());
    EXPECT_EQ(pb::PageWords(page.get()).size(), words);

    // Paragraphs in reading order, each as its lines' texts.
    std::vector<std::vector<std::wstring>> paragraphs;
    // Flattening the tree pins the paragraphs and their order, but not how they are spread over
    // flows and blocks, so a different grouping at those levels still passes.
    for (CTextBase* f : page->m_lstTexts) {
        for (CTextBase* b : static_cast<CTextLine*>(f)->m_lstChildren) {
            for (CTextBase* s : static_cast<CTextLine*>(b)->m_lstChildren) {
                std::vector<std::wstring> lines;
                for (CTextBase* l : static_cast<CTextLine*>(s)->m_lstChildren) {
                    lines.push_back(pb::Texts(static_cast<CTextLine*>(l)));
                }
                paragraphs.push_back(lines);
            }
        }
    }
    const std::vector<std::vector<std::wstring>> expected = {
        {L"Heading"},
        {L"L orem ipsum", L"dolor sit amet,", L"consectetur adipiscing", L"elit sed"},
        {L"Contents ......... 12"},
        {L"Second paragraph", L"ends here"},
    };
    EXPECT_EQ(paragraphs, expected);
}

// ---- Random pages ---------------------------------------------------------------------------------

class RandomPage {
public:
    // The seed fixes the engine's output, but the standard distributions and the order in which
    // function arguments are evaluated depend on the toolchain. Replay a failing seed with the
    // same build, and expect added or reordered draws to change every page after them.
    explicit RandomPage(uint32_t seed) : m_rng(seed) {}

    // Texts are unique ("w" and four digits) except for lines drawn twice on purpose, whose texts
    // are recorded in `doubled`: a unique word must survive exactly once, a doubled one once or twice.
    std::unique_ptr<CTextPage> Make(std::map<std::wstring, int>& doubled) {
        auto page = pb::MakePage();
        const int flows = Int(0, 40);
        for (int i = 0; i < flows; ++i) {
            // Kinds 0, 1 and 2 each come up once in twenty; the other seventeen give an ordinary
            // captured line. Kind 2 also falls through to that when there is no earlier flow to
            // copy.
            const int kind = Int(0, 19);
            const CLayout r = Rect();
            if (kind == 0) {
                // A line without words must be gone after the passes, or ShapeProblem reports it
                // as an empty line.
                page->m_lstTexts.push_back(pb::Flow({pb::Block({pb::EmptyLine(r)})}));
            } else if (kind == 1) {
                // Not the captured shape: a block of several lines, one maybe wordless.
                auto* block = new CTextLine(CTextBase::emBlock);
                // The limit is drawn anew before each turn. The first line is always made, a
                // fourth in only 3 of 32 blocks, and a fifth never.
                for (int l = 0; l < Int(1, 4); ++l) {
                    // The pitch stays 14 whatever the height, so tall lines overlap: one 48 high
                    // reaches past the tops of the next three, at 14, 28 and 42.
                    const float y = r.pos.y + 14.0f * static_cast<float>(l);
                    block->m_lstChildren.push_back(Int(0, 4) == 0 ? pb::EmptyLine({r.pos.x, y, r.siz.sx, 12})
                                                                  : LineAt(r.pos.x, y, Seq(), r.siz.sy));
                }
                block->m_layout = pb::UnionOf(block->m_lstChildren);
                page->m_lstTexts.push_back(pb::Flow({block}));
            } else if (kind == 2 && !page->m_lstTexts.empty()) {
                // A copy of the last captured line, slightly shifted: text drawn twice.
                const CTextLine* src = pb::FirstLineOf(page->m_lstTexts.back());
                // The last flow may begin with a wordless line from kind 0 or 1. There is nothing
                // to copy then, and this turn adds no flow.
                if (src == nullptr || src->m_lstWords.empty()) continue;
                auto* line = new CTextLine(CTextBase::emLine);
                // One shift for the whole line keeps the spacing between its words.
                const float dx = Real(-1, 1);
                for (const CTextBase* w : src->m_lstWords) {
                    auto* copy = new CTextWord(*static_cast<const CTextWord*>(w));
                    copy->m_layout.pos.x += dx;
                    copy->m_iTextSeq = Seq();
                    line->m_lstWords.push_back(copy);
                    // The test uses only the keys of this map. A copy can itself be copied, which
                    // puts the same text on the page three times, so the upper limit is taken from
                    // the count before the passes.
                    ++doubled[copy->m_wstrText];
                }
                line->m_layout = pb::UnionOf(line->m_lstWords);
                page->m_lstTexts.push_back(pb::Flow({pb::Block({line})}));
            } else {
                page->m_lstTexts.push_back(pb::Flow({pb::Block({LineAt(r.pos.x, r.pos.y, Seq(), r.siz.sy)})}));
            }
        }
        return page;
    }

private:
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    float Real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_rng); }

    int Seq() {
        const int k = Int(0, 9);
        // A stray number leaves m_lastSeq alone, so the run resumes after it: 7, then perhaps 33,
        // then 8. The next case repeats the last number, which gives separate lines equal sequence
        // numbers.
        if (k == 0) return Int(0, 60);
        if (k == 1) return m_lastSeq;
        return m_lastSeq = m_lastSeq + 1;
    }

    float Height() {
        // Repeated entries act as weights, so 12 is drawn four times in ten; 0 and 0.5 give flat
        // boxes. The index range below must match the ten entries.
        static const float heights[] = {12, 12, 12, 12, 14.4f, 10, 21.6f, 48, 0, 0.5f};
        return heights[Int(0, 9)];
    }

    // Mostly a text column (or two) at a steady pitch, so that paragraphs really form.
    CLayout Rect() {
        // Four times in five, x is 72 or 322 and, drawn separately, y lies on a grid from 60 to
        // 760 in steps of 14. The rest are strays that may start left of or above the page.
        const float x = Int(0, 4) == 0 ? Real(-20, 600) : 72.0f + 250.0f * static_cast<float>(Int(0, 1));
        const float y = Int(0, 4) == 0 ? Real(-10, 800) : 60.0f + 14.0f * static_cast<float>(Int(0, 50));
        return {x, y, Real(5, 230), Height()};
    }

    nsPDFData::CFont RandomFont() {
        // Drawn for each word and independently of its box, so one line can mix fonts, and the
        // size need not fit the height. Sizes 0 and 1e9 probe the extremes.
        static const float sizes[] = {12, 12, 12, 10, 18, 40, 9.6f, 0, 12.5f, 1e9f};
        static const wchar_t* names[] = {L"Arial", L"Arial", L"Times", L"Missing"};
        return pb::Font(names[Int(0, 3)], sizes[Int(0, 9)]);
    }

    std::wstring Text() {
        std::wstringstream text;
        const int k = Int(0, 19);
        // The counter makes each text unique. At most 40 flows of 4 lines with 5 words make 800
        // words, so the number stays within four digits.
        text << L"w" << (1000 + m_next++);
        if (k == 0) text << L"........";          // a table-of-contents leader
        if (k == 1) text << L"\u4e2d\u6587";       // CJK
        return text.str();
    }

    CTextLine* LineAt(float x, float y, int seq, float h) {
        auto* line = new CTextLine(CTextBase::emLine);
        const int words = Int(1, 5);
        for (int i = 0; i < words; ++i) {
            const float w = Real(0, 80);
            CTextWord* word = pb::Word(Text(), {x, y, w, h}, seq, RandomFont(), Int(0, 1) == 0);
            if (Int(0, 9) == 0) {
                // Only two addresses and two bookmark ids exist, so that linked words sometimes
                // share a target and sometimes differ.
                word->m_link.m_iKind = Int(1, 3);
                word->m_link.m_wstrAddress = L"https://example.org/" + std::to_wstring(Int(0, 1));
                word->m_link.m_nBookmarkId = static_cast<uint32_t>(Int(0, 1));
            }
            line->m_lstWords.push_back(word);
            // The gap may be negative: a word at 72 of width 30 with a gap of -2 puts the next at
            // 100, overlapping it slightly. Five wide words can span up to 480, enough to run from
            // the first column into the second.
            x += w + Real(-2, 20);
        }
        line->m_layout = pb::UnionOf(line->m_lstWords);
        line->m_iTextSeq = seq;
        return line;
    }

    std::mt19937 m_rng;
    int m_next = 0;
    int m_lastSeq = 0;
};

TEST(EPubTextFilterProperty, EveryWordEndsUpExactlyOnceInTheWritersShape) {
    for (uint32_t seed = 0; seed < 300; ++seed) {
        RandomPage gen(seed);
        std::map<std::wstring, int> doubled;
        auto page = gen.Make(doubled);
        std::map<std::wstring, int> before;
        for (const std::wstring& t : WordTextsOf(page.get())) ++before[t];

        EPubTextFilter(page.get());
        linesToSectionForEPub(page.get());

        // A wrong shape ends the whole test at that seed, while the word checks below use EXPECT
        // and go on to report other words and seeds.
        ASSERT_EQ(ShapeProblem(page.get()), "") << "seed " << seed;
        std::map<std::wstring, int> after;
        for (const std::wstring& t : WordTextsOf(page.get())) ++after[t];
        for (const auto& [text, count] : before) {
            const int got = after.count(text) != 0 ? after.at(text) : 0;
            if (doubled.count(text) != 0) {
                EXPECT_GE(got, 1) << "seed " << seed << " lost a doubled word";
                EXPECT_LE(got, count) << "seed " << seed;
            } else {
                // Narrowing each character garbles the CJK ones, but only in the message; the
                // leading "w" and digits still identify the word.
                EXPECT_EQ(got, 1) << "seed " << seed << " word " << std::string(text.begin(), text.end());
            }
        }
        // The opposite direction: the loop above looks up only texts known before, so it would not
        // notice a new one, such as two words glued together.
        for (const auto& [text, count] : after) {
            EXPECT_EQ(before.count(text), 1u) << "seed " << seed << " made up a word";
        }
    }
}

}  // namespace
