// Grouping lines into paragraphs, list-item markers, line pre-measurement.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Analysis/FixedPitch.h"
#include "Analysis/Paragraph/Paragraph.h"
#include "tests/analysis/paragraph_support.h"

namespace {

using nsAnalysis::CompressedFontList;
using nsAnalysis::fitListItem;
using nsAnalysis::linesToSection;
using nsAnalysis::preCalculateLineCompress;
using nsPDFData::CLayout;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;
using pt::LineShape;

std::unique_ptr<CTextLine> Block(const std::vector<LineShape>& shapes) {
    std::vector<CTextLine*> lines;
    for (const LineShape& s : shapes) lines.push_back(pt::MakeLine(s));
    return std::unique_ptr<CTextLine>(pt::BlockOf(lines));
}

std::vector<LineShape> ThreeLines() {
    std::vector<LineShape> s(3);
    s[0].y = 0.0f;
    s[1].y = 14.0f;
    s[2].y = 28.0f;
    return s;
}

TEST(ParagraphGroup, OneLineBlockIsOneSection) {
    auto block = Block({LineShape{}});
    CTextBase* line = block->m_lstChildren.front();
    EXPECT_EQ(pt::Group(block.get()), (std::vector<int>{1}));
    EXPECT_EQ(pt::SectionAt(block.get(), 0)->m_lstChildren.front(), line);
    EXPECT_EQ(pt::SectionAt(block.get(), 0)->m_type, CTextBase::emSection);
}

TEST(ParagraphGroup, TableStandsAloneBetweenLines) {
    std::vector<LineShape> s = ThreeLines();
    CTextLine* a = pt::MakeLine(s[0]);
    CTextLine* c = pt::MakeLine(s[2]);
    nsPDFData::CLogicTable* table = pb::Table(CLayout(10, 13, 170, 14));
    std::unique_ptr<CTextLine> block(pt::BlockOf({a, table, c}));
    EXPECT_EQ(pt::Group(block.get()), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(pt::SectionAt(block.get(), 1)->m_lstChildren.front(), table);
}

TEST(ParagraphGroup, EvenLinesJoin) {
    auto block = Block(ThreeLines());
    EXPECT_EQ(pt::Group(block.get()), (std::vector<int>{3}));
    const CTextLine* s = pt::SectionAt(block.get(), 0);
    EXPECT_FLOAT_EQ(s->m_layout.pos.y, 0.0f);
    EXPECT_FLOAT_EQ(s->m_layout.siz.sy, 40.0f);
}

// Each row changes one line of three evenly spaced full lines and names where the paragraphs split.
struct StopCase {
    const char* name;
    int line;               // which line to change
    std::wstring first;     // its first word's text ("" keeps it)
    std::wstring last;      // its last word's text ("" keeps it)
    std::wstring font;      // its first word's font ("" keeps it)
    float dx;               // shift of its x
    std::vector<int> expected;
    std::wstring aboveLast = L"";  // the last word of the line above it ("" keeps it)
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class ParagraphStopRules : public ::testing::TestWithParam<StopCase> {};

TEST_P(ParagraphStopRules, SplitsWhereExpected) {
    const StopCase& c = GetParam();
    std::vector<LineShape> s = ThreeLines();
    LineShape& m = s[c.line];
    if (!c.first.empty()) m.first = c.first;
    if (!c.last.empty()) m.last = c.last;
    if (!c.font.empty()) m.font = c.font;
    m.x += c.dx;
    if (!c.aboveLast.empty() && c.line > 0) s[c.line - 1].last = c.aboveLast;
    auto block = Block(s);
    EXPECT_EQ(pt::Group(block.get()), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ParagraphStopRules,
    ::testing::Values(StopCase{"none", 0, L"", L"", L"", 0.0f, {3}},
                      StopCase{"symbol first line", 0, L"", L"", L"Symbol", 0.0f, {1, 2}},
                      StopCase{"ampersand", 2, L"&aaa", L"", L"", 0.0f, {2, 1}},
                      StopCase{"hyphen", 2, L"-aaa", L"", L"", 0.0f, {2, 1}},
                      StopCase{"full stop", 2, L".aaa", L"", L"", 0.0f, {2, 1}},
                      StopCase{"less than", 2, L"<aaa", L"", L"", 0.0f, {2, 1}},
                      StopCase{"greater than", 2, L">aaa", L"", L"", 0.0f, {2, 1}},
                      StopCase{"bullet starts second line", 1, L"\u2022aaa", L"", L"", 0.0f, {1, 2}},
                      StopCase{"bullet starts third line", 2, L"\u2022aaa", L"", L"", 0.0f, {2, 1}},
                      StopCase{"wingdings", 2, L"", L"", L"Wingdings", 0.0f, {2, 1}},
                      StopCase{"symbol later line", 2, L"", L"", L"Symbol", 0.0f, {2, 1}},
                      StopCase{"x shift 3 stays", 2, L"", L"", L"", 3.0f, {3}},
                      StopCase{"x shift 3.5 splits", 2, L"", L"", L"", 3.5f, {2, 1}},
                      StopCase{"ends with dollar", 0, L"", L"aaa$", L"", 0.0f, {1, 2}},
                      StopCase{"ends with percent", 0, L"", L"aaa%", L"", 0.0f, {1, 2}},
                      StopCase{"ends with ampersand", 0, L"", L"aaa&", L"", 0.0f, {1, 2}},
                      StopCase{"ends with middle dot", 0, L"", L"aaa\u00B7", L"", 0.0f, {1, 2}},
                      StopCase{"ends with left quote", 0, L"", L"aaa\u201C", L"", 0.0f, {1, 2}},
                      StopCase{"starts with dollar", 1, L"$aaa", L"", L"", 0.0f, {1, 2}},
                      StopCase{"starts with percent", 1, L"%aaa", L"", L"", 0.0f, {1, 2}},
                      StopCase{"starts with middle dot", 1, L"\u00B7aaa", L"", L"", 0.0f, {1, 2}},
                      StopCase{"starts with ellipsis", 1, L"\u2026aaa", L"", L"", 0.0f, {1, 2}},
                      StopCase{"starts with full-width colon", 1, L"\uFF1Aaaa", L"", L"", 0.0f, {1, 2}},
                      StopCase{"starts with full-width semicolon", 1, L"\uFF1Baaa", L"", L"", 0.0f, {1, 2}},
                      StopCase{"list item second line", 1, L"1.", L"", L"", 0.0f, {1, 2}, L"aaa."},
                      // A list item at the run's end sends the whole run back to one line.
                      StopCase{"list item third line", 2, L"(1)", L"", L"", 0.0f, {1, 1, 1}, L"aaa:"},
                      StopCase{"list item after a closing quote", 1, L"2.", L"", L"", 0.0f, {1, 2}, L"aaa.\u201D"},
                      // A line that starts like a marker but follows a full line whose sentence has not
                      // ended carries that sentence on ("... in 14 CFR" / "11.43 and 11.45").
                      StopCase{"section number runs on", 1, L"11.43", L"", L"", 0.0f, {3}, L"CFR"},
                      StopCase{"number runs on after a comma", 2, L"(1)", L"", L"", 0.0f, {3}, L"paragraph,"}),
    [](const ::testing::TestParamInfo<StopCase>& info) {
        std::string n = info.param.name;
        for (char& ch : n) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// Three evenly spaced full lines that would make one paragraph; the rows set some lines' words in
// a fixed-pitch font. A line wholly in such a font (a line of code) stands alone; a fixed-pitch
// word inside prose changes nothing.
TEST(ParagraphGroup, FixedPitchLinesKeepTheirBreaks) {
    struct Row {
        const char* name;
        std::vector<int> wholeLines;  // lines whose every word is in Courier New
        int firstWordOnly;            // a line whose first word alone is, or -1
        std::vector<int> expected;
    };
    const Row rows[] = {
        {"code block", {0, 1, 2}, -1, {1, 1, 1}},
        {"code after prose", {2}, -1, {2, 1}},
        {"code line between prose", {1}, -1, {1, 1, 1}},
        {"code word in prose", {}, 1, {3}},
    };
    for (const Row& r : rows) {
        auto block = Block(ThreeLines());
        int i = 0;
        for (CTextBase* e : block->m_lstChildren) {
            auto* line = static_cast<CTextLine*>(e);
            const bool whole = std::find(r.wholeLines.begin(), r.wholeLines.end(), i) != r.wholeLines.end();
            for (CTextBase* we : line->m_lstWords) {
                auto* w = static_cast<CTextWord*>(we);
                if (whole || (i == r.firstWordOnly && we == line->m_lstWords.front())) {
                    w->m_font.m_wstrName = L"Courier New";
                }
            }
            ++i;
        }
        EXPECT_EQ(pt::Group(block.get()), r.expected) << r.name;
    }
    // Each family the capture gives fixed-pitch fonts counts; a proportional one does not.
    for (const wchar_t* family : {L"Menlo", L"Monaco", L"Andale Mono", L"PT Mono"}) {
        EXPECT_TRUE(nsAnalysis::IsFixedPitchFont(family));
    }
    EXPECT_FALSE(nsAnalysis::IsFixedPitchFont(L"Courier"));
    EXPECT_FALSE(nsAnalysis::IsFixedPitchFont(L"Arial"));
}

// Gap between lines against 2.1 times the larger measured height (12): three lines at an even pitch.
TEST(ParagraphGroup, GapThreshold) {
    struct Row { float gap; std::vector<int> expected; };
    for (const Row& r : {Row{25.1f, {3}}, Row{25.3f, {2, 1}}}) {
        std::vector<LineShape> s = ThreeLines();
        s[1].y = 12.0f + r.gap;
        s[2].y = 24.0f + 2.0f * r.gap;
        auto block = Block(s);
        EXPECT_EQ(pt::Group(block.get()), r.expected) << r.gap;
    }
}

// A line whose next line's first word would have fitted at its end ends its paragraph.
TEST(ParagraphGroup, ShortLineEndsParagraph) {
    std::vector<LineShape> s = ThreeLines();
    s[1].words = 3;  // ends at 75: the next "aaaa" fits in the 125 pt left
    auto block = Block(s);
    EXPECT_EQ(pt::Group(block.get()), (std::vector<int>{2, 1}));
}

TEST(ParagraphGroup, TabLineEndsParagraph) {
    // The tab in the second line: it may end the first paragraph but nothing joins after it.
    std::vector<LineShape> s = ThreeLines();
    auto block = Block(s);
    auto it = std::next(block->m_lstChildren.begin());
    auto* second = static_cast<CTextLine*>(*it);
    // Widen the gap after the third word to five spaces' worth.
    int i = 0;
    for (CTextBase* w : second->m_lstWords) {
        if (i++ >= 3) w->m_layout.pos.x += 12.5f;
    }
    second->m_layout = pb::UnionOf(second->m_lstWords);
    EXPECT_EQ(pt::Group(block.get(), 220.0f), (std::vector<int>{2, 1}));

    // A tab in the first line keeps it alone.
    auto block2 = Block(ThreeLines());
    auto* first = static_cast<CTextLine*>(block2->m_lstChildren.front());
    i = 0;
    for (CTextBase* w : first->m_lstWords) {
        if (i++ >= 3) w->m_layout.pos.x += 12.5f;
    }
    first->m_layout = pb::UnionOf(first->m_lstWords);
    EXPECT_EQ(pt::Group(block2.get(), 220.0f), (std::vector<int>{1, 2}));
}

TEST(ParagraphGroup, SymbolPairStaysSeparate) {
    std::vector<LineShape> s(2);
    s[1].y = 14.0f;
    s[0].font = L"Symbol";
    auto block = Block(s);
    EXPECT_EQ(pt::Group(block.get()), (std::vector<int>{1, 1}));
}

// Two-line paragraphs: pitch, gap and gap-ratio checks.
TEST(ParagraphGroup, TwoLineChecks) {
    struct Row {
        const char* name;
        float size2;   // font size of the second line (height 1.2 * size)
        float y2;      // y of the second line
        float bottom;  // bottom bound
        bool joined;
    };
    const Row rows[] = {
        {"even", 10.0f, 14.0f, 1000.0f, true},
        {"height differs, pitch 15.5 > 1.3h", 12.0f, 15.7f, 1000.0f, false},
        {"height differs, pitch 15.5 <= 1.3h", 12.0f, 15.5f, 1000.0f, true},
        {"gap 2.45h", 10.0f, 12.0f + 29.4f, 1000.0f, true},
        {"gap 2.55h", 10.0f, 12.0f + 30.6f, 1000.0f, false},
        {"room below smaller than gap", 10.0f, 20.0f, 33.0f, false},
        {"room below equal to gap", 10.0f, 20.0f, 40.0f, true},
        {"negative bottom", 10.0f, 14.0f, -1.0f, false},
    };
    for (const Row& r : rows) {
        std::vector<LineShape> s(2);
        s[1].y = r.y2;
        s[1].size = r.size2;
        s[1].height = 1.2f * r.size2;
        auto block = Block(s);
        EXPECT_EQ(pt::Group(block.get(), 200.0f, r.bottom).size(), r.joined ? 1u : 2u) << r.name;
    }
}

TEST(ParagraphGroup, HangingMarkerLineStaysWithIndentedBody) {
    // "1" then text; the second line starts under the text, not under the marker.
    LineShape a;
    a.first = L"1";
    LineShape b;
    b.y = 14.0f;
    b.x = 10.0f + 5.0f + 2.5f;  // aligned with the first line's second word
    b.first = L"b";             // a one-character first word followed by a space
    b.words = 7;
    {
        auto block = Block({a, b});
        // One-character marker followed by a space: the pair stays.
        EXPECT_EQ(pt::Group(block.get()).size(), 1u);
    }
    // Second line 2 pt to the right of the first line's x, first word of two characters: its second
    // character must end within 3 pt of the first line's x, which it does not.
    LineShape c;
    c.y = 14.0f;
    c.x = 14.0f;
    c.first = L"ab";
    {
        auto block = Block({LineShape{}, c});
        EXPECT_EQ(pt::Group(block.get()).size(), 2u);
    }
}

TEST(ParagraphGroup, UnmeasurableLineNeverJoins) {
    std::vector<LineShape> s = ThreeLines();
    auto block = Block(s);
    auto* middle = static_cast<CTextLine*>(*std::next(block->m_lstChildren.begin()));
    for (CTextBase* w : middle->m_lstWords) static_cast<CTextWord*>(w)->m_font.m_wstrName = L"Missing";
    EXPECT_EQ(pt::Group(block.get()), (std::vector<int>{1, 1, 1}));
}

TEST(ParagraphGroup, EmptyTextsAndWordlessLinesAreSafe) {
    std::vector<LineShape> s = ThreeLines();
    s[1].first = L"";
    s[1].last = L"";
    auto block = Block(s);
    CTextLine* empty = pb::EmptyLine(CLayout(10, 42, 100, 12));
    block->m_lstChildren.push_back(empty);
    const std::vector<int> sizes = pt::Group(block.get());
    int total = 0;
    for (int n : sizes) total += n;
    EXPECT_EQ(total, 4);
}

TEST(ParagraphGroup, NonFiniteGeometryIsSafe) {
    std::vector<LineShape> s = ThreeLines();
    s[1].y = std::nanf("");
    s[2].y = INFINITY;
    auto block = Block(s);
    const std::vector<int> sizes = pt::Group(block.get(), 200.0f, NAN);
    int total = 0;
    for (int n : sizes) total += n;
    EXPECT_EQ(total, 3);
}

TEST(ParagraphGroup, LineCopyBlockMakesLineCopySections) {
    CTextLine* line = pt::MakeLine(LineShape{});
    nsPDFData::CTextLine proto(CTextBase::emBlock);
    auto* block = new nsPDFData::CTextLineCopy(&proto);
    block->m_bOwnsWords = true;
    block->m_lstChildren.push_back(line);
    pt::Group(block);
    auto* section = dynamic_cast<nsPDFData::CTextLineCopy*>(block->m_lstChildren.front());
    ASSERT_NE(section, nullptr);
    EXPECT_TRUE(section->m_bOwnsWords);
    delete block;  // frees the plain line (and its words) through the section
}

// ---- List-item markers ----------------------------------------------------------------------------

TEST(ListItem, Markers) {
    struct Row { std::wstring text; int count; bool expected; };
    const Row rows[] = {
        {L"1", 1, true},        {L"1:", 2, true},       {L"1)", 2, true},         {L"A)", 2, true},
        {L"A)x", 3, false},     {L"L)", 2, false},      {L"k.", 2, true},         {L"1.a", 3, false},
        {L"1.\u4E00", 3, true}, {L"1.2", 3, true},      {L"1.2.", 4, false},      {L"1.2.3", 5, true},
        {L"1.23", 4, true},     {L"1.2a", 4, false},    {L"12)", 3, true},        {L"123:", 4, true},
        {L"12:", 3, false},     {L"12.", 3, true},      {L"12", 2, true},         {L"1a", 2, false},
        {L"(1)", 3, true},      {L"(1", 2, true},       {L"(12)", 4, true},       {L"(1a", 3, false},
        {L"(iii)", 5, true},    {L"(i", 2, true},       {L"(iv)", 4, false},      {L"(x", 2, false},
        {L"(III)", 5, true},    {L"\uFF081\uFF09", 3, true}, {L"x", 1, false},    {L"", 0, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(fitListItem(r.text.c_str(), static_cast<uint16_t>(r.count)), r.expected)
            << std::string(r.text.begin(), r.text.end()) << " count " << r.count;
    }
}

// Characters beyond the count read as 0, whatever the caller's buffer holds there.
TEST(ListItem, IgnoresCharactersBeyondCount) {
    const wchar_t digits[8] = {L'1', L'2', L'x', L':', 0, 0, 0, 0};
    EXPECT_FALSE(fitListItem(digits, 3));
    EXPECT_TRUE(fitListItem(digits, 4));
    EXPECT_FALSE(fitListItem(nullptr, 3));
}

// ---- Line pre-measurement ---------------------------------------------------------------------------

// Two size-10 words (one space = 2.5 pt, ratio 1) with a gap of m spaces.
struct Pair {
    std::unique_ptr<CTextLine> line;
    CTextWord* a = nullptr;
    CTextWord* b = nullptr;
};

Pair TwoWords(float spaces) {
    Pair p;
    p.a = pb::Word(L"aaaa", CLayout(10, 0, 20, 12), 1, pb::Font(L"Arial", 10));
    p.b = pb::Word(L"bbbb", CLayout(30 + 2.5f * spaces, 0, 20, 12), 2, pb::Font(L"Arial", 10));
    p.line.reset(pb::Line({p.a, p.b}));
    return p;
}

TEST(LineMeasure, SpaceCounts) {
    struct Row { float m; int count; };
    for (const Row& r : {Row{0.34f, 0}, Row{0.36f, 1}, Row{1.69f, 1}, Row{1.71f, 2}, Row{3.69f, 3}, Row{3.71f, -1}}) {
        Pair p = TwoWords(r.m);
        bool tab = false;
        CompressedFontList fonts;
        preCalculateLineCompress(p.line.get(), tab, 0.0f, fonts, &pb::FakeMeasure::Measure);
        EXPECT_EQ(p.a->m_iTrailingSpaces, r.count) << r.m;
        EXPECT_EQ(tab, r.count < 0) << r.m;
        EXPECT_EQ(p.b->m_iTrailingSpaces, 1) << "the last word keeps its count";
        if (r.count < 0) {
            EXPECT_FLOAT_EQ(p.a->m_fTabPos, p.b->m_layout.pos.x);
        }
    }
}

// A justified line's evenly spread wide gaps are one space each; gaps of their own widths (tab
// columns), too few gaps, or gaps that are not all wide keep their counts and tabs.
TEST(LineMeasure, EvenlySpreadWideGapsAreOneSpace) {
    struct Row {
        const char* what;
        std::vector<float> gaps;  // in spaces (2.5 pt each)
        std::vector<int> counts;  // trailing spaces of every word but the last
        const wchar_t* text = L"aaaa";
        const wchar_t* font = L"Arial";
    };
    const Row rows[] = {
        {"justified with tab-wide gaps", {4.2f, 4.2f, 4.3f, 4.2f}, {1, 1, 1, 1}},
        {"justified with two-space gaps", {2.0f, 2.1f, 2.0f}, {1, 1, 1}},
        {"tab columns of their own widths", {5.0f, 9.0f, 6.5f}, {-1, -1, -1}},
        {"two even gaps only", {4.2f, 4.2f}, {-1, -1}},
        {"one gap a plain space", {4.2f, 1.0f, 4.2f}, {-1, 1, -1}},
        {"plain spaces", {1.0f, 1.0f, 1.0f}, {1, 1, 1}},
        // Wider than justification stretches a space at 10 pt (15 pt): spaced-out labels.
        {"even gaps of two ems", {8.0f, 8.0f, 8.0f}, {-1, -1, -1}},
        // Evenly spaced numbers: a chart's axis labels.
        {"even gaps between numbers", {4.2f, 4.2f, 4.2f}, {-1, -1, -1}, L"2024"},
        // A line whose stretch was shared out unevenly (a browser's print) is still one space a gap, but
        // not where one gap stands far wider than the rest, nor in code, nor between numbers.
        {"justified with uneven gaps", {1.6f, 3.9f, 2.2f, 3.1f}, {1, 1, 1, 1}},
        {"uneven gaps, one far wider", {1.5f, 4.5f, 1.5f}, {1, -1, 1}},
        {"uneven gaps in a fixed-pitch line", {1.6f, 3.9f, 2.2f, 3.1f}, {1, -1, 2, 3}, L"aaaa", L"Courier New"},
        {"uneven gaps between numbers", {1.6f, 3.9f, 2.2f, 3.1f}, {1, -1, 2, 3}, L"2024"},
    };
    for (const Row& r : rows) {
        std::vector<CTextWord*> words;
        float x = 10.0f;
        for (size_t i = 0; i <= r.gaps.size(); ++i) {
            words.push_back(pb::Word(r.text, CLayout(x, 0, 20, 12), static_cast<int>(i + 1), pb::Font(r.font, 10)));
            if (i < r.gaps.size()) x += 20.0f + 2.5f * r.gaps[i];
        }
        std::unique_ptr<CTextLine> line(new CTextLine(CTextBase::emLine));
        for (CTextWord* w : words) line->m_lstWords.push_back(w);
        line->m_layout = pb::UnionOf(line->m_lstWords);
        bool tab = false;
        CompressedFontList fonts;
        preCalculateLineCompress(line.get(), tab, 0.0f, fonts, &pb::FakeMeasure::Measure);
        bool anyTab = false;
        for (size_t i = 0; i < r.counts.size(); ++i) {
            EXPECT_EQ(words[i]->m_iTrailingSpaces, r.counts[i]) << r.what << ", gap " << i;
            anyTab = anyTab || r.counts[i] < 0;
        }
        EXPECT_EQ(tab, anyTab) << r.what;
    }
}

TEST(LineMeasure, NarrowGapIsSharedOut) {
    Pair p = TwoWords(0.2f);  // 0.5 pt gap
    const float right = p.b->m_layout.pos.x + p.b->m_layout.siz.sx;
    bool tab = false;
    CompressedFontList fonts;
    preCalculateLineCompress(p.line.get(), tab, 0.0f, fonts, &pb::FakeMeasure::Measure);
    EXPECT_FLOAT_EQ(p.a->m_layout.siz.sx, 20.25f);
    EXPECT_FLOAT_EQ(p.b->m_layout.pos.x, 30.25f);
    EXPECT_FLOAT_EQ(p.b->m_layout.pos.x + p.b->m_layout.siz.sx, right);
}

TEST(LineMeasure, CompressedFontAddedOnce) {
    CompressedFontList fonts;
    for (int i = 0; i < 2; ++i) {
        // Captured 50 % wider than measured: needs compression.
        CTextWord* a = pb::Word(L"aaaa", CLayout(10, 0, 30, 12), 1, pb::Font(L"Arial", 10));
        CTextWord* b = pb::Word(L"bbbb", CLayout(43, 0, 30, 12), 2, pb::Font(L"Arial", 10));
        std::unique_ptr<CTextLine> line(pb::Line({a, b}));
        bool tab = false;
        const float ratio = preCalculateLineCompress(line.get(), tab, 0.0f, fonts, &pb::FakeMeasure::Measure);
        EXPECT_TRUE(line->m_bCompress);
        EXPECT_TRUE(line->m_bUniformStyle);
        EXPECT_GT(ratio, 1.3f);
    }
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0].first, L"Arial");
    EXPECT_FLOAT_EQ(fonts[0].second, 10.0f);

    // Mixed sizes: compressed but not uniform, so nothing is added.
    CompressedFontList other;
    CTextWord* a = pb::Word(L"aaaa", CLayout(10, 0, 30, 12), 1, pb::Font(L"Arial", 10));
    CTextWord* b = pb::Word(L"bbbb", CLayout(43, 0, 30, 12), 2, pb::Font(L"Arial", 11));
    std::unique_ptr<CTextLine> line(pb::Line({a, b}));
    bool tab = false;
    preCalculateLineCompress(line.get(), tab, 0.0f, other, &pb::FakeMeasure::Measure);
    EXPECT_FALSE(line->m_bUniformStyle);
    EXPECT_TRUE(other.empty());
}

TEST(LineMeasure, CompressThreshold) {
    // Extent = captured + gaps - 0.2; natural = measured + spaces = 20. One word: extent = w - 0.2.
    struct Row { float width; bool compress; };
    for (const Row& r : {Row{26.1f, false}, Row{26.3f, true}, Row{14.3f, false}, Row{14.1f, true}}) {
        std::unique_ptr<CTextLine> line(pb::Line({pb::Word(L"aaaa", CLayout(0, 0, r.width, 12), 1, pb::Font(L"Arial", 10))}));
        bool tab = false;
        CompressedFontList fonts;
        preCalculateLineCompress(line.get(), tab, 0.0f, fonts, &pb::FakeMeasure::Measure);
        EXPECT_EQ(line->m_bCompress, r.compress) << r.width;
        EXPECT_EQ(static_cast<CTextWord*>(line->m_lstWords.front())->m_iTrailingSpaces, 0);
    }
}

TEST(LineMeasure, ListItemFromFirstWords) {
    CTextWord* a = pb::Word(L"1.", CLayout(10, 0, 10, 12), 1, pb::Font(L"Arial", 10));
    CTextWord* b = pb::Word(L"Item", CLayout(22.5f, 0, 20, 12), 2, pb::Font(L"Arial", 10));
    std::unique_ptr<CTextLine> line(pb::Line({a, b}));
    bool tab = false;
    CompressedFontList fonts;
    preCalculateLineCompress(line.get(), tab, 0.0f, fonts, &pb::FakeMeasure::Measure);
    EXPECT_TRUE(line->m_bListItem);
    EXPECT_FLOAT_EQ(line->m_fMaxFontSize, 10.0f);
}

TEST(LineMeasure, UnmeasurableLineIsSafe) {
    CTextWord* a = pb::Word(L"aaaa", CLayout(10, 0, 20, 12), 1, pb::Font(L"Missing", 10));
    CTextWord* b = pb::Word(L"bbbb", CLayout(40, 0, 20, 12), 2, pb::Font(L"Missing", 10));
    std::unique_ptr<CTextLine> line(pb::Line({a, b}));
    bool tab = false;
    CompressedFontList fonts;
    EXPECT_FLOAT_EQ(preCalculateLineCompress(line.get(), tab, 0.0f, fonts, &pb::FakeMeasure::Measure), 1.0f);
    EXPECT_FALSE(line->m_bCompress);
    EXPECT_EQ(a->m_iTrailingSpaces, 1);  // a real gap counts as one space
}

TEST(NextWordWidth, StopsAtSpacesAndWideCharacters) {
    CompressedFontList fonts;
    // "ab" glued to "cd" (no space after "ab"), then a space: 4 characters at size 10.
    CTextWord* a = pb::Word(L"ab", CLayout(0, 0, 10, 12), 1, pb::Font(L"Arial", 10));
    CTextWord* b = pb::Word(L"cd", CLayout(10, 0, 10, 12), 2, pb::Font(L"Arial", 10));
    CTextWord* c = pb::Word(L"ef", CLayout(30, 0, 10, 12), 3, pb::Font(L"Arial", 10));
    std::unique_ptr<CTextLine> line(pb::Line({a, b, c}));
    a->m_iTrailingSpaces = 0;
    b->m_iTrailingSpaces = 1;
    EXPECT_FLOAT_EQ(nsAnalysis::GetNextWordWidth(line.get(), &pb::FakeMeasure::Measure), 20.0f);

    CTextWord* w = pb::Word(L"ab\u4E00cd", CLayout(0, 0, 25, 12), 1, pb::Font(L"Arial", 10));
    std::unique_ptr<CTextLine> l2(pb::Line({w}));
    EXPECT_FLOAT_EQ(nsAnalysis::GetNextWordWidth(l2.get(), &pb::FakeMeasure::Measure), 10.0f);
    CTextWord* cjk = pb::Word(L"\u4E00\u4E01", CLayout(0, 0, 10, 12), 1, pb::Font(L"Arial", 10));
    std::unique_ptr<CTextLine> l3(pb::Line({cjk}));
    EXPECT_FLOAT_EQ(nsAnalysis::GetNextWordWidth(l3.get(), &pb::FakeMeasure::Measure), 5.0f);
}

}  // namespace
