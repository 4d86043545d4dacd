// Character-spacing compression of paragraph lines and tab segments. Words carry cached measured
// and space widths so every expected value below can be worked out by hand.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Analysis/Compress.h"
#include "page_builder.h"

namespace {

using nsAnalysis::calcLineCompress;
using nsAnalysis::calcWordsCompressBetweenTab;
using nsAnalysis::CompressedFontList;
using nsPDFData::CSize;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

constexpr GetStringWidthFunc kMeasure = &pb::FakeMeasure::Measure;

// A word at x with the given captured width, cached measured width and one-space width, followed
// by `trailing` spaces (-1: a tab).
CTextWord* W(const std::wstring& text, float x, float width, float measured, float space, int trailing,
             bool charRects = false) {
    CTextWord* w = pb::Word(text, {x, 100.0f, width, 12.0f}, 7, pb::Font(), charRects);
    w->m_measuredSize = CSize(measured, 14.4f);
    w->m_spaceSize = CSize(space, 14.4f);
    w->m_iTrailingSpaces = trailing;
    return w;
}

CTextWord* At(CTextLine* line, size_t i) {
    auto it = line->m_lstWords.begin();
    std::advance(it, i);
    return static_cast<CTextWord*>(*it);
}

struct Options {
    bool last = true;
    float edge = 0.0f;
    bool nextBelowCJK = false;
    bool wordFlag = false;
    float originX = 0.0f;
};

void Compress(CTextLine* line, const Options& o, const CompressedFontList& fonts = {}) {
    const float right = line->m_layout.pos.x + line->m_layout.siz.sx;
    EXPECT_TRUE(calcLineCompress(right, line, o.last, fonts, o.originX, kMeasure, o.nextBelowCJK, o.edge, o.wordFlag));
}

// Three 10 pt words, the first two followed by one 3 pt space, gaps g1 and g2.
std::unique_ptr<CTextLine> ThreeWords(float g1, float g2, int lastTrailing = 1) {
    CTextWord* a = W(L"aaaa", 0.0f, 10.0f, 10.0f, 3.0f, 1);
    CTextWord* b = W(L"bbbb", 10.0f + g1, 10.0f, 10.0f, 3.0f, 1);
    CTextWord* c = W(L"cccc", 20.0f + g1 + g2, 10.0f, 10.0f, 3.0f, lastTrailing);
    return std::unique_ptr<CTextLine>(pb::Line({a, b, c}));
}

TEST(CompressFonts, ShouldCompressMatchesNameAndSizeWithinATenth) {
    const CompressedFontList fonts = {{L"Arial", 12.0f}};
    struct Case {
        std::wstring name;
        float size;
        bool expected;
    } cases[] = {
        {L"Arial", 12.0f, true},  {L"Arial", 12.09f, true},  {L"Arial", 11.91f, true},
        {L"Arial", 12.1f, false}, {L"Arial", 12.2f, false},  {L"Times", 12.0f, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CTextWord> w(pb::Word(L"x", {0, 0, 5, 12}, 0, pb::Font(c.name, c.size)));
        EXPECT_EQ(nsAnalysis::getShouldCompress(w.get(), fonts), c.expected) << c.size;
    }
    EXPECT_FALSE(nsAnalysis::getShouldCompress(nullptr, fonts));
}

TEST(CompressFonts, AddKeepsOnePairPerExactNameAndSize) {
    CompressedFontList fonts;
    std::unique_ptr<CTextWord> a(pb::Word(L"x", {0, 0, 5, 12}, 0, pb::Font(L"Arial", 12.0f)));
    std::unique_ptr<CTextWord> b(pb::Word(L"x", {0, 0, 5, 12}, 0, pb::Font(L"Arial", 12.05f)));
    nsAnalysis::addCompressedFontInfo(a.get(), fonts);
    nsAnalysis::addCompressedFontInfo(a.get(), fonts);
    nsAnalysis::addCompressedFontInfo(b.get(), fonts);
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts[1].second, 12.05f);
}

// The slack left at the end is 0.4 pt on a paragraph's last line and 0.2 pt less the edge
// correction otherwise. The lines fit within 0.3 of their room, so the whole difference goes into
// the later word's spaces (less 0.1 when shrinking), or is spread when it is too big for one space.
TEST(CompressLine, SlackByLastLineAndEdgeCorrection) {
    struct Case {
        bool last;
        float edge;
        float gap;  // each of the two gaps; extent - natural = 2 * gap - 6
        float a;    // expected trailing-space spacing of the first and second word
        float b;
    } cases[] = {
        {true, 0.0f, 3.5f, 0.0f, 0.6f},     // diff 1.0 - 0.4
        {false, 0.0f, 3.5f, 0.0f, 0.8f},    // diff 1.0 - 0.2
        {false, 0.3f, 3.5f, 0.55f, 0.55f},  // diff 1.1 > 0.3 * 3: shared
        {false, -0.3f, 3.5f, 0.0f, 0.5f},   // diff 1.0 - 0.5
        {true, 0.0f, 3.0f, 0.0f, -0.5f},    // diff -0.4, shrinking: -0.4 - 0.1
    };
    for (const Case& c : cases) {
        auto line = ThreeWords(c.gap, c.gap);
        Options o;
        o.last = c.last;
        o.edge = c.edge;
        Compress(line.get(), o);
        SCOPED_TRACE(testing::Message() << "last " << c.last << " edge " << c.edge << " gap " << c.gap);
        EXPECT_FLOAT_EQ(At(line.get(), 0)->m_fSpaceCharSpacing, c.a);
        EXPECT_FLOAT_EQ(At(line.get(), 1)->m_fSpaceCharSpacing, c.b);
        EXPECT_EQ(At(line.get(), 2)->m_iTrailingSpaces, 0);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(At(line.get(), i)->m_fCharSpacing, 0.0f);
            EXPECT_EQ(At(line.get(), i)->m_iHScale, 100);
        }
    }
}

TEST(CompressLine, LastWordKeepsASpaceOnlyBetweenScriptsBelowCJK) {
    struct Case {
        bool last;
        bool nextBelowCJK;
        std::wstring text;
        int expected;
    } cases[] = {
        {false, true, L"ab", 1},
        {false, true, std::wstring(L"a") + wchar_t(0x2E7F), 1},
        {false, true, std::wstring(L"a") + wchar_t(0x2E80), 0},
        {false, true, std::wstring(L"a") + wchar_t(0x4E00), 0},
        {false, false, L"ab", 0},
        {true, true, L"ab", 0},
        {false, true, L"", 0},
    };
    for (const Case& c : cases) {
        CTextWord* a = W(L"aaaa", 0.0f, 10.0f, 10.0f, 3.0f, 1);
        CTextWord* b = W(c.text, 13.0f, 10.0f, 10.0f, 3.0f, 5);
        std::unique_ptr<CTextLine> line(pb::Line({a, b}));
        Options o;
        o.last = c.last;
        o.nextBelowCJK = c.nextBelowCJK;
        Compress(line.get(), o);
        EXPECT_EQ(b->m_iTrailingSpaces, c.expected) << c.last << c.nextBelowCJK << c.text.size();
    }
}

// The space kept after the last word is part of the natural width but not of the room between words.
TEST(CompressLine, EndSpaceJoinsTheNaturalWidth) {
    // Without the end space: diff = 26 + 6 - 26 - 0.2 = -0.2 within 0.3 * 6: the later space takes
    // -0.2 - 0.1. With it: natural + 3, diff -3.2 beyond 0.3 * room: shared over text and spaces.
    for (bool keep : {false, true}) {
        auto line = ThreeWords(3.0f, 3.0f);
        Options o;
        o.last = false;
        o.nextBelowCJK = keep;
        Compress(line.get(), o);
        if (!keep) {
            EXPECT_FLOAT_EQ(At(line.get(), 1)->m_fSpaceCharSpacing, -0.3f);
            EXPECT_EQ(At(line.get(), 0)->m_fCharSpacing, 0.0f);
        } else {
            EXPECT_EQ(At(line.get(), 2)->m_iTrailingSpaces, 1);
            EXPECT_LT(At(line.get(), 0)->m_fCharSpacing, 0.0f);
            EXPECT_LT(At(line.get(), 0)->m_fSpaceCharSpacing, 0.0f);
        }
    }
}

// extent - slack = 100 and natural width 110 give scale 91 when scaling is allowed, and the -0.1 pt
// left over goes to the spaces (concentrated on the last spaced word, less 0.1 as it shrinks).
TEST(CompressLine, ScaleOnlyWhenAllowed) {
    struct Case {
        bool wordFlag;
        bool compress;
        bool uniform;
        bool listed;
        int scale;
    } cases[] = {
        {true, true, false, false, 91}, {true, false, true, true, 91},   {true, false, true, false, 100},
        {true, false, false, true, 100}, {false, true, true, true, 100},
    };
    for (const Case& c : cases) {
        CTextWord* a = W(L"aaaa", 0.0f, 50.0f, 52.0f, 3.0f, 1);
        CTextWord* b = W(L"bbbb", 53.0f, 47.4f, 55.0f, 3.0f, 0);  // natural 52 + 55 + 3 = 110
        std::unique_ptr<CTextLine> line(pb::Line({a, b}));
        line->m_bCompress = c.compress;
        line->m_bUniformStyle = c.uniform;
        CompressedFontList fonts;
        if (c.listed) fonts.emplace_back(L"Arial", 12.0f);
        Options o;
        o.wordFlag = c.wordFlag;
        Compress(line.get(), o, fonts);
        SCOPED_TRACE(testing::Message() << c.wordFlag << c.compress << c.uniform << c.listed);
        for (CTextWord* w : {a, b}) {
            EXPECT_EQ(w->m_iHScale, c.scale);
            EXPECT_EQ(w->m_iSpaceHScale, c.scale);
        }
        if (c.scale == 91) {
            EXPECT_FLOAT_EQ(a->m_fSpaceCharSpacing, -0.2f);
            EXPECT_EQ(a->m_fCharSpacing, 0.0f);
            EXPECT_EQ(b->m_fCharSpacing, 0.0f);
        }
    }
}

TEST(CompressLine, ScaledLineWithoutSpacesPutsTheRestIntoCharacters) {
    CTextWord* w = W(L"abcdefghij", 0.0f, 100.4f, 110.0f, 3.0f, 0, true);
    std::unique_ptr<CTextLine> line(pb::Line({w}));
    line->m_bCompress = true;
    Options o;
    o.wordFlag = true;
    Compress(line.get(), o);
    // r = -0.1: 0 per character after the cut, carry -0.1: k = 0.1 / 0.05 + 1 = 3 characters at -0.05.
    ASSERT_EQ(pb::WordTexts(line.get()), (std::vector<std::wstring>{L"abc", L"defghij"}));
    EXPECT_FLOAT_EQ(At(line.get(), 0)->m_fCharSpacing, -0.05f);
    EXPECT_FLOAT_EQ(At(line.get(), 1)->m_fCharSpacing, 0.0f);
    EXPECT_EQ(At(line.get(), 0)->m_iHScale, 91);
    EXPECT_EQ(At(line.get(), 1)->m_iHScale, 91);
}

// One 10-character word with diff 0.62: 0.05 per character leaves a carry of 0.12, so step 0.05
// and k = 3: its first three characters become a word at 0.10.
TEST(CompressLine, TenCharacterWordSplitsOffThreeCharacters) {
    CTextWord* w = W(L"abcdefghij", 10.0f, 11.02f, 10.0f, 3.0f, 0, true);
    w->m_link.m_iKind = 1;
    w->m_link.m_wstrAddress = L"https://example.org/";
    w->m_bHighlighted = true;
    w->m_textColor = nsPDFData::CColor(0.5, 0.25, 0.0, 255.0);
    std::unique_ptr<CTextLine> line(pb::Line({w}));
    pb::FakeMeasure::Reset();
    Compress(line.get(), Options{});

    ASSERT_EQ(pb::WordTexts(line.get()), (std::vector<std::wstring>{L"abc", L"defghij"}));
    CTextWord* head = At(line.get(), 0);
    EXPECT_EQ(At(line.get(), 1), w);
    EXPECT_FLOAT_EQ(head->m_fCharSpacing, 0.10f);
    EXPECT_FLOAT_EQ(w->m_fCharSpacing, 0.05f);
    EXPECT_EQ(head->m_iTrailingSpaces, 0);
    EXPECT_EQ(head->m_iTextSeq, 7);
    EXPECT_EQ(head->m_link.m_wstrAddress, L"https://example.org/");
    EXPECT_TRUE(head->m_bHighlighted);
    EXPECT_EQ(head->m_textColor, w->m_textColor);
    // Character rectangles go with their characters; each word covers its own.
    ASSERT_EQ(head->m_vecCharRects.size(), 3u);
    ASSERT_EQ(w->m_vecCharRects.size(), 7u);
    EXPECT_FLOAT_EQ(head->m_layout.pos.x, 10.0f);
    EXPECT_FLOAT_EQ(w->m_layout.pos.x, head->m_layout.pos.x + head->m_layout.siz.sx);
    EXPECT_FLOAT_EQ(w->m_layout.pos.x + w->m_layout.siz.sx, 21.02f);
    // Both measured again (fake metrics: 0.5 * 12 per character).
    EXPECT_FLOAT_EQ(head->m_measuredSize.sx, 18.0f);
    EXPECT_FLOAT_EQ(w->m_measuredSize.sx, 42.0f);
    EXPECT_GT(pb::FakeMeasure::calls, 0);
}

TEST(CompressLine, ShortLastWordShrinksOneStep) {
    // Three characters: no split; shrinking takes one more step.
    CTextWord* w = W(L"abc", 0.0f, 9.4f, 10.0f, 3.0f, 0);  // diff -1.0: c = -0.1, cs = cut(-0.333)
    std::unique_ptr<CTextLine> line(pb::Line({w}));
    Compress(line.get(), Options{});
    ASSERT_EQ(line->m_lstWords.size(), 1u);
    EXPECT_FLOAT_EQ(w->m_fCharSpacing, -0.35f);
}

// A word other than the shrinking line's last takes one more -0.05 step when the carry left after
// its cut exceeds 0.025 pt per character.
TEST(CompressLine, ShrinkCarryThresholdPerCharacter) {
    struct Case {
        float captured;  // two touching 4-character words of 10 pt measured each; diff = captured - 20.4
        float expected;  // character spacing of the first word
    } cases[] = {
        {19.76f, -0.10f},  // carry -0.32: cut -0.05 leaves -0.12 > 0.1
        {19.84f, -0.05f},  // carry -0.28: leaves -0.08
        {21.04f, 0.05f},   // growing: carry +0.32, no extra step
    };
    for (const Case& c : cases) {
        const float half = c.captured / 2.0f;
        CTextWord* a = W(L"aaaa", 0.0f, half, 10.0f, 3.0f, 0);
        CTextWord* b = W(L"bbbb", half, half, 10.0f, 3.0f, 0);
        std::unique_ptr<CTextLine> line(pb::Line({a, b}));
        Compress(line.get(), Options{});
        EXPECT_FLOAT_EQ(a->m_fCharSpacing, c.expected) << c.captured;
    }
}

// Without scaling, a difference within 0.3 times the room goes to the spaces alone; beyond it, text
// and spaces share it.
TEST(CompressLine, RoomThresholdSwitchesToCharacters) {
    struct Case {
        float gap;
        bool chars;
    } cases[] = {
        {3.95f, false},  // diff 1.7 < 1.8
        {4.05f, true},   // diff 1.9 > 1.8
        {2.05f, true},   // diff -2.1 < -1.8: characters shrink too
    };
    for (const Case& c : cases) {
        auto line = ThreeWords(c.gap, c.gap);
        Options o;
        o.last = false;
        Compress(line.get(), o);
        EXPECT_EQ(At(line.get(), 0)->m_fCharSpacing != 0.0f, c.chars) << c.gap;
        EXPECT_NE(At(line.get(), 0)->m_fSpaceCharSpacing, 0.0f) << c.gap;
    }
}

// A small total change goes into the later spaced word alone when it is at most 0.3 times that
// word's spaces; above that, every space takes its share.
TEST(CompressLine, ConcentrationThreshold) {
    struct Case {
        float gap;
        float a;
        float b;
    } cases[] = {
        {3.25f, 0.0f, 0.3f},    // diff 0.3 (two single 3 pt spaces): all of it into the later space
        {3.5f, 0.0f, 0.8f},     // diff 0.8 <= 0.9
        {3.55f, 0.45f, 0.45f},  // diff 0.9 give or take float noise: concentrated or shared, 0.9 in all
        {3.75f, 0.65f, 0.65f},  // diff 1.3 > 0.9: shared
    };
    for (const Case& c : cases) {
        auto line = ThreeWords(c.gap, c.gap);
        Options o;
        o.last = false;
        Compress(line.get(), o);
        if (c.gap == 3.55f) {
            const float sum = At(line.get(), 0)->m_fSpaceCharSpacing + At(line.get(), 1)->m_fSpaceCharSpacing;
            EXPECT_NEAR(sum, 0.9f, 1e-5) << c.gap;
            continue;
        }
        EXPECT_FLOAT_EQ(At(line.get(), 0)->m_fSpaceCharSpacing, c.a) << c.gap;
        EXPECT_FLOAT_EQ(At(line.get(), 1)->m_fSpaceCharSpacing, c.b) << c.gap;
    }
}

// With one space on the line, that space is stretched to fill its gap and the text takes the rest.
TEST(CompressLine, SingleSpaceFillsItsGap) {
    CTextWord* a = W(L"abcd", 0.0f, 10.0f, 10.0f, 3.0f, 1);
    CTextWord* b = W(L"efgh", 14.0f, 10.0f, 10.0f, 3.0f, 0);
    std::unique_ptr<CTextLine> line(pb::Line({a, b}));
    EXPECT_DOUBLE_EQ(nsAnalysis::SpecialTightenSpace(0, line.get(), 0.0f, 3.0, a), 1.0 / 3.0);
    std::unique_ptr<CTextWord> stranger(W(L"x", 0.0f, 1.0f, 1.0f, 1.0f, 1));
    EXPECT_EQ(nsAnalysis::SpecialTightenSpace(0, line.get(), 0.0f, 3.0, stranger.get()), 0.0);
    EXPECT_EQ(nsAnalysis::SpecialTightenSpace(0, line.get(), 0.0f, 3.0, b), 0.0);

    Compress(line.get(), Options{});  // diff 0.6: s = 1/3, c = (0.6 - 1) / 20
    EXPECT_FLOAT_EQ(a->m_fSpaceCharSpacing, 1.0f);
    EXPECT_FLOAT_EQ(a->m_fCharSpacing, -0.05f);
    EXPECT_FLOAT_EQ(b->m_fCharSpacing, -0.05f);
}

// A tab splits the line into segments fitted apart; the tab stop becomes relative to the block.
TEST(CompressLine, TabSegmentsAreFittedSeparately) {
    CTextWord* a = W(L"aaaa", 5.0f, 10.0f, 10.0f, 3.0f, 1);
    CTextWord* b = W(L"bbbb", 18.5f, 10.0f, 10.0f, 3.0f, -1);  // segment 1: diff 0.5
    b->m_fTabPos = 60.0f;
    CTextWord* c = W(L"cccc", 60.0f, 10.0f, 10.0f, 3.0f, 1);
    CTextWord* d = W(L"dddd", 73.0f, 10.0f, 10.0f, 3.0f, 1);  // last segment: diff -0.4
    std::unique_ptr<CTextLine> line(pb::Line({a, b, c, d}));
    Options o;
    o.originX = 5.0f;
    Compress(line.get(), o);
    EXPECT_EQ(b->m_iTrailingSpaces, -1);
    EXPECT_FLOAT_EQ(b->m_fTabPos, 55.0f);
    EXPECT_EQ(d->m_iTrailingSpaces, 0);
    EXPECT_FLOAT_EQ(a->m_fSpaceCharSpacing, 0.5f);
    EXPECT_FLOAT_EQ(c->m_fSpaceCharSpacing, -0.45f);  // segments shrink by one 0.05 step, lines by 0.1
}

TEST(CompressTabSegment, ShrinkingSegmentWithoutSpacesTakesOneMoreStepOnItsLastWord) {
    CTextWord* a = W(L"abcdefghij", 0.0f, 9.5f, 10.0f, 3.0f, -1);  // c = -0.05 per point
    std::unique_ptr<CTextLine> line(pb::Line({a}));
    calcWordsCompressBetweenTab({a}, 100, false, kMeasure);
    EXPECT_FLOAT_EQ(a->m_fCharSpacing, -0.10f);
    EXPECT_EQ(line->m_lstWords.size(), 1u);  // segments never split words
}

// The last spaced word of a shrinking segment takes a further step only when the spaces' carry
// left after it is below -0.25.
TEST(CompressTabSegment, SpaceCarryThreshold) {
    struct Case {
        bool last;  // diff -2.9 (carry -0.4) or -2.5 (carry 0)
        float a;
        float b;
    } cases[] = {{true, -0.10f, -0.20f}, {false, -0.10f, -0.15f}};
    for (const Case& c : cases) {
        CTextWord* a = W(L"aaaa", 0.0f, 10.0f, 10.0f, 0.5f, 10);
        CTextWord* b = W(L"bbbb", 13.75f, 10.0f, 10.0f, 0.5f, 10);
        CTextWord* d = W(L"dddd", 27.5f, 10.0f, 10.0f, 0.5f, 0);
        std::unique_ptr<CTextLine> line(pb::Line({a, b, d}));
        calcWordsCompressBetweenTab({a, b, d}, 100, c.last, kMeasure);
        EXPECT_FLOAT_EQ(a->m_fSpaceCharSpacing, c.a) << c.last;
        EXPECT_FLOAT_EQ(b->m_fSpaceCharSpacing, c.b) << c.last;
        EXPECT_EQ(a->m_fCharSpacing, 0.0f);
    }
}

// At scale 100 a segment's difference within 0.3 times its space sum goes to the spaces alone.
TEST(CompressTabSegment, SpaceSumThreshold) {
    struct Case {
        float gap;  // one 2.5 pt space: threshold 0.75
        bool chars;
    } cases[] = {{3.1875f, false}, {3.25f, false}, {3.3125f, true}};
    for (const Case& c : cases) {
        CTextWord* a = W(L"aaaa", 0.0f, 10.0f, 10.0f, 2.5f, 1);
        CTextWord* b = W(L"bbbb", 10.0f + c.gap, 10.0f, 10.0f, 2.5f, -1);
        std::unique_ptr<CTextLine> line(pb::Line({a, b}));
        calcWordsCompressBetweenTab({a, b}, 100, false, kMeasure);
        EXPECT_EQ(a->m_fCharSpacing != 0.0f, c.chars) << c.gap;
    }
}

}  // namespace
