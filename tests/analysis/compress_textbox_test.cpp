// Compression of text-box lines: trailing spaces decided from the gaps (vertically for boxes
// turned by 90 or 270 degrees), scale and spacing.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Analysis/Compress.h"
#include "page_builder.h"

namespace {

using nsAnalysis::calcTextboxCompress;
using nsPDFData::CSize;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

constexpr GetStringWidthFunc kMeasure = &pb::FakeMeasure::Measure;

CTextWord* W(const std::wstring& text, const nsPDFData::CLayout& rect, float measured, float space) {
    CTextWord* w = pb::Word(text, rect, 0, pb::Font());
    w->m_measuredSize = CSize(measured, 14.4f);
    w->m_spaceSize = CSize(space, 14.4f);
    return w;
}

// A 20 pt gap is 6.67 spaces: a tab when the text runs across the page, six spaces when it runs
// down (90) or up (270, where the next word lies above and the gap is taken from its bottom).
TEST(CompressTextbox, GapsAlongTheTextAndTabsOnlyAcross) {
    struct Case {
        int rotation;
        nsPDFData::CLayout a, b;
        int count;
    } cases[] = {
        {0, {10, 0, 20, 12}, {50, 0, 20, 12}, -1},
        {90, {100, 0, 12, 20}, {100, 40, 12, 20}, 6},
        {-270, {100, 0, 12, 20}, {100, 40, 12, 20}, 6},
        {270, {100, 40, 12, 20}, {100, 0, 12, 20}, 6},
    };
    for (const Case& c : cases) {
        CTextWord* a = W(L"aaaa", c.a, 20.0f, 3.0f);
        CTextWord* b = W(L"bbbb", c.b, 20.0f, 3.0f);
        b->m_iTrailingSpaces = 1;
        std::unique_ptr<CTextLine> line(pb::Line({a, b}));
        calcTextboxCompress(line.get(), c.rotation, kMeasure, false);
        EXPECT_EQ(a->m_iTrailingSpaces, c.count) << c.rotation;
        EXPECT_EQ(b->m_iTrailingSpaces, 0) << c.rotation;
        EXPECT_FLOAT_EQ(line->m_fMaxFontSize, 12.0f);
        if (c.count < 0) {
            EXPECT_FLOAT_EQ(a->m_fTabPos, 40.0f);  // next word's x less the line's x
        }
    }
}

// Spaces per gap: the whole part of gap / space width, one more above a fraction of 0.70, at least
// one above 0.35, and a tab from four.
TEST(CompressTextbox, SpaceCountRounding) {
    struct Case {
        float gap;
        int count;
    } cases[] = {
        {-1.0f, 0},    {0.0f, 0},     {0.34375f, 0}, {0.375f, 1}, {1.6875f, 1},
        {1.75f, 2},    {3.5f, 3},     {3.6875f, 3},  {3.75f, -1},
    };
    for (const Case& c : cases) {
        CTextWord* a = W(L"aaaa", {0, 0, 10, 12}, 10.0f, 1.0f);
        CTextWord* b = W(L"bbbb", {10.0f + c.gap, 0, 10, 12}, 10.0f, 1.0f);
        std::unique_ptr<CTextLine> line(pb::Line({a, b}));
        calcTextboxCompress(line.get(), 0, kMeasure, false);
        EXPECT_EQ(a->m_iTrailingSpaces, c.count) << c.gap;
    }
}

// A box whose text is far narrower or wider than measured is scaled only with the word flag; the
// rest goes into character spacing, rounded to the nearer step in its direction.
TEST(CompressTextbox, ScaleWithWordFlag) {
    struct Case {
        float width;
        bool wordFlag;
        int scale;
        float cs;
    } cases[] = {
        {60.0f, true, 60, -0.05f},    // diff -40.4: scale 60, rest -0.4 over 10 characters
        {60.0f, false, 100, -4.05f},  // c = -0.404: -4.0 per character, carry -0.4 rounds on
        {150.0f, true, 150, -0.05f},  // diff 49.6: scale 150, rest -0.4
    };
    for (const Case& c : cases) {
        CTextWord* w = W(L"abcdefghij", {0, 0, c.width, 12}, 100.0f, 3.0f);
        std::unique_ptr<CTextLine> line(pb::Line({w}));
        calcTextboxCompress(line.get(), 0, kMeasure, c.wordFlag);
        EXPECT_EQ(w->m_iHScale, c.scale) << c.width << c.wordFlag;
        EXPECT_EQ(w->m_iSpaceHScale, c.scale);
        EXPECT_FLOAT_EQ(w->m_fCharSpacing, c.cs) << c.width << c.wordFlag;
        EXPECT_EQ(line->m_lstWords.size(), 1u);
    }
}

TEST(CompressTextbox, SmallChangeGoesIntoOneSpace) {
    struct Case {
        float bx;
        float spacing;
    } cases[] = {{13.5f, 0.1f}, {13.0f, -0.45f}};  // diff 0.1 and -0.4 against one 3 pt space
    for (const Case& c : cases) {
        CTextWord* a = W(L"aaaa", {0, 0, 10, 12}, 10.0f, 3.0f);
        CTextWord* b = W(L"bbbb", {c.bx, 0, 10, 12}, 10.0f, 3.0f);
        std::unique_ptr<CTextLine> line(pb::Line({a, b}));
        calcTextboxCompress(line.get(), 0, kMeasure, true);
        EXPECT_EQ(a->m_iTrailingSpaces, 1);
        EXPECT_FLOAT_EQ(a->m_fSpaceCharSpacing, c.spacing) << c.bx;
        EXPECT_EQ(a->m_fCharSpacing, 0.0f);
    }
}

}  // namespace
