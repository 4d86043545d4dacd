// A column's last paragraph taking in the next column's first one where the column cut a sentence.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Analysis/Paragraph/Paragraph.h"
#include "tests/analysis/page_builder.h"

namespace {

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

constexpr float kSize = 10.0f;  // the fake measure: 5 pt a character, 2.5 pt a space
constexpr float kPitch = 12.0f;
constexpr float kColumn = 200.0f;

// A line of `text` starting at x; its words spread to end at `right` (a justified line), or set at their
// natural width and one space apart when right is 0 (a short last line).
CTextLine* LineAt(const std::wstring& text, float x, float y, float right, const nsPDFData::CFont& font) {
    std::vector<std::wstring> words;
    std::wistringstream in(text);
    for (std::wstring w; in >> w;) words.push_back(w);
    float natural = 0.0f;
    for (const std::wstring& w : words) natural += 5.0f * static_cast<float>(w.size());
    const float gap = (right > 0.0f && words.size() > 1) ? (right - x - natural) / static_cast<float>(words.size() - 1)
                                                         : 2.5f;
    auto* line = new CTextLine(CTextBase::emLine);
    float at = x;
    for (const std::wstring& w : words) {
        const float width = 5.0f * static_cast<float>(w.size());
        line->m_lstWords.push_back(pb::Word(w, {at, y, width, kSize}, 0, font));
        at += width + gap;
    }
    line->m_layout = nsPDFData::CLayout(x, y, at - gap - x, kSize);
    return line;
}

struct Column {
    float x;
    std::vector<std::vector<CTextLine*>> paragraphs;
};

// A block of sections, one per paragraph.
CTextLine* BlockOf(const Column& c) {
    auto* block = new CTextLine(CTextBase::emBlock);
    for (const auto& lines : c.paragraphs) {
        auto* section = new CTextLine(CTextBase::emSection);
        for (CTextLine* l : lines) section->m_lstChildren.push_back(l);
        block->m_lstChildren.push_back(section);
    }
    block->m_layout = nsPDFData::CLayout(c.x, 100, kColumn, 400);
    return block;
}

const std::wstring kFull = L"which turns the record into machine code";

// Each row changes one thing of a column whose last line is cut mid-sentence ("... and that an") and a next
// column that opens with its continuation ("engine below the limit ..."); `joins` says whether they become one.
struct CarryCase {
    const char* name;
    std::wstring tailText = L"inspected within ninety days and that an";
    bool tailFull = true;        // the cut line reaches the column's right edge
    float headIndent = 0.0f;     // the next column's first line starts this much right of its second
    nsPDFData::CFont headFont = pb::Font(L"Arial", kSize);
    int tailLines = 4;           // lines in the first column
    bool joins = true;
};

void PrintTo(const CarryCase& c, std::ostream* os) { *os << c.name; }

class CarryRules : public ::testing::TestWithParam<CarryCase> {};

TEST_P(CarryRules, JoinsOnlyACutSentence) {
    const CarryCase& c = GetParam();
    const nsPDFData::CFont font = pb::Font(L"Arial", kSize);
    Column left{50, {{}}};
    for (int i = 0; i + 1 < c.tailLines; ++i)
        left.paragraphs[0].push_back(LineAt(kFull, 50, 100 + kPitch * i, 50 + kColumn, font));
    left.paragraphs[0].push_back(
        LineAt(c.tailText, 50, 100 + kPitch * (c.tailLines - 1), c.tailFull ? 50 + kColumn : 0.0f, font));
    Column right{270, {{LineAt(L"engine below the limit would follow the new", 270 + c.headIndent, 100,
                               270 + kColumn, c.headFont),
                        LineAt(L"interval from its next inspection onward.", 270, 100 + kPitch, 0.0f, font)},
                       {LineAt(kFull, 270, 100 + 2 * kPitch, 270 + kColumn, font)}}};
    auto page = pb::MakePage();
    CTextLine* a = BlockOf(left);
    CTextLine* b = BlockOf(right);
    page->m_lstTexts.push_back(pb::Flow({a, b}));

    nsAnalysis::CarryParagraphsAcrossColumns(page.get(), &pb::FakeMeasure::Measure);

    auto* tail = dynamic_cast<CTextLine*>(a->m_lstChildren.back());
    ASSERT_NE(tail, nullptr);
    if (c.joins) {
        ASSERT_EQ(tail->m_lstChildren.size(), static_cast<size_t>(c.tailLines + 2));
        auto it = std::next(tail->m_lstChildren.begin(), c.tailLines);
        EXPECT_TRUE(dynamic_cast<CTextLine*>(*it)->m_bColumnBreakBefore);
        EXPECT_TRUE(b->m_bColumnCarried);
        ASSERT_EQ(b->m_lstChildren.size(), 1u);
        // The cut line's last word is followed by a space now that words follow it.
        auto* last = dynamic_cast<CTextLine*>(*std::prev(it));
        EXPECT_GT(dynamic_cast<CTextWord*>(last->m_lstWords.back())->m_iTrailingSpaces, 0);
    } else {
        EXPECT_EQ(tail->m_lstChildren.size(), static_cast<size_t>(c.tailLines));
        EXPECT_FALSE(b->m_bColumnCarried);
        EXPECT_EQ(b->m_lstChildren.size(), 2u);
        for (CTextBase* s : b->m_lstChildren)
            for (CTextBase* l : dynamic_cast<CTextLine*>(s)->m_lstChildren)
                EXPECT_FALSE(dynamic_cast<CTextLine*>(l)->m_bColumnBreakBefore);
    }
}

// One row: the default case with `edit` applied.
template <typename Edit>
CarryCase Row(const char* name, bool joins, Edit edit) {
    CarryCase c;
    c.name = name;
    c.joins = joins;
    edit(c);
    return c;
}

std::vector<CarryCase> Cases() {
    return {
        Row("cut sentence joins", true, [](CarryCase&) {}),
        Row("a number line after an unfinished sentence joins", true,
            [](CarryCase& c) { c.tailText = L"exemption under the procedures in 14 CFR"; }),
        Row("full stop ends it", false,
            [](CarryCase& c) { c.tailText = L"the agency adopts the reporting form as proposed."; }),
        Row("colon ends it", false, [](CarryCase& c) { c.tailText = L"the agency answers the comments as follows:"; }),
        // "engine" would have fitted after it.
        Row("short last line ends it", false,
            [](CarryCase& c) {
                c.tailText = L"within ninety days and that an";
                c.tailFull = false;
            }),
        Row("indented first line opens a paragraph", false, [](CarryCase& c) { c.headIndent = 9.0f; }),
        Row("bold head is not the same text", false, [](CarryCase& c) { c.headFont = pb::Font(L"Arial", kSize, true); }),
        Row("larger head is not the same text", false, [](CarryCase& c) { c.headFont = pb::Font(L"Arial", 14.0f); }),
        Row("a column of two lines shows no edge", false, [](CarryCase& c) { c.tailLines = 2; }),
        Row("a last line of two words is not a cut", false, [](CarryCase& c) { c.tailText = L"total amount"; }),
    };
}

INSTANTIATE_TEST_SUITE_P(Rules, CarryRules, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<CarryCase>& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// A middle column that is one paragraph cut at both ends: all three columns' parts end up in the first
// column's last paragraph, each column's first line carrying its break, both later blocks carried.
TEST(CarryAcrossColumns, AParagraphFillingAColumnCarriesOnTwice) {
    const nsPDFData::CFont font = pb::Font(L"Arial", kSize);
    Column first{50, {{LineAt(kFull, 50, 100, 250, font), LineAt(kFull, 50, 112, 250, font),
                       LineAt(L"the monitor counts how often each loop", 50, 124, 250, font)}}};
    Column middle{270, {{LineAt(L"header is reached while the interpreter", 270, 100, 470, font),
                         LineAt(kFull, 270, 112, 470, font), LineAt(L"so that the trace that is written", 270, 124, 470, font)}}};
    Column last{490, {{LineAt(L"down is handed to the compiler.", 490, 100, 0.0f, font)}}};
    auto page = pb::MakePage();
    CTextLine* a = BlockOf(first);
    CTextLine* b = BlockOf(middle);
    CTextLine* c = BlockOf(last);
    page->m_lstTexts.push_back(pb::Flow({a, b, c}));

    nsAnalysis::CarryParagraphsAcrossColumns(page.get(), &pb::FakeMeasure::Measure);

    ASSERT_EQ(a->m_lstChildren.size(), 1u);
    auto* paragraph = dynamic_cast<CTextLine*>(a->m_lstChildren.front());
    ASSERT_EQ(paragraph->m_lstChildren.size(), 7u);
    std::vector<bool> breaks;
    for (CTextBase* l : paragraph->m_lstChildren) breaks.push_back(dynamic_cast<CTextLine*>(l)->m_bColumnBreakBefore);
    EXPECT_EQ(breaks, (std::vector<bool>{false, false, false, true, false, false, true}));
    EXPECT_TRUE(b->m_lstChildren.empty());
    EXPECT_TRUE(c->m_lstChildren.empty());
    EXPECT_TRUE(b->m_bColumnCarried);
    EXPECT_TRUE(c->m_bColumnCarried);
}

}  // namespace
