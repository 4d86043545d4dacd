// The shared word-gap rule under both of its settings for a gap of nothing: what touching words,
// exact multiples of the space width and a rest rounded below zero become.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Writers/IWork/WordGaps.h"

namespace {

using nsIWork::ENoGap;

const char* Name(ENoGap g) { return g == ENoGap::Nothing ? "Nothing" : "OneSpace"; }

struct GapCase {
    ENoGap noGap;
    float gap, space;
    const wchar_t* white;
    float after;
};

TEST(IWorkWordGaps, SpacesOrTabAtTheEdges)
{
    const GapCase cases[] = {
        // Touching words: nothing, or one space as for any gap below two widths.
        {ENoGap::Nothing, 0.0f, 4.0f, L"", 0.0f},
        {ENoGap::OneSpace, 0.0f, 4.0f, L" ", 4.0f},
        // No space width: a gap of nothing is still nothing, or a tab.
        {ENoGap::Nothing, 0.0f, 0.0f, L"", 0.0f},
        {ENoGap::OneSpace, 0.0f, 0.0f, L"<sf:tab />", 0.0f},
        // A negative gap (overlapping words) is nothing either way, and counts as none.
        {ENoGap::Nothing, -1.0f, 4.0f, L"", 0.0f},
        {ENoGap::OneSpace, -1.0f, 4.0f, L"", 0.0f},
        {ENoGap::OneSpace, 7.9f, 4.0f, L" ", 4.0f},
        {ENoGap::Nothing, 8.0f, 4.0f, L"  ", 8.0f},
        {ENoGap::OneSpace, 16.0f, 4.0f, L"<sf:tab />", 16.0f},
    };
    for (const GapCase& c : cases) {
        SCOPED_TRACE(testing::Message() << Name(c.noGap) << " gap " << c.gap << " space " << c.space);
        float gap = c.gap;
        std::vector<float> stops;
        EXPECT_EQ(nsIWork::GapAsSpacesOrTab(30.0f, gap, c.space, stops, c.noGap), c.white);
        EXPECT_FLOAT_EQ(gap, c.after);
        const bool tab = std::wstring(c.white) == L"<sf:tab />";
        EXPECT_EQ(stops, tab ? std::vector<float>{30.0f} : std::vector<float>{});
    }
}

TEST(IWorkWordGaps, SpacesOnlyAtTheEdges)
{
    // A gap just below six widths whose quotient rounds up to six: its rest is a hair below 0.
    const float roundedUp = std::nextafter(6.0f * 1.1f, 0.0f);
    ASSERT_EQ(std::trunc(roundedUp / 1.1f), 6.0f);
    ASSERT_LT(roundedUp - 6.0f * 1.1f, 0.0f);
    const float inf = std::numeric_limits<float>::infinity();
    const GapCase cases[] = {
        {ENoGap::Nothing, 0.0f, 4.0f, L"", 0.0f},
        {ENoGap::OneSpace, 0.0f, 4.0f, L" ", 4.0f},
        // An exact multiple leaves a rest of nothing, which the one-space setting fills too.
        {ENoGap::Nothing, 16.0f, 4.0f, L"    ", 16.0f},
        {ENoGap::OneSpace, 16.0f, 4.0f, L"     ", 20.0f},
        {ENoGap::Nothing, 17.0f, 4.0f, L"     ", 20.0f},
        {ENoGap::OneSpace, 17.0f, 4.0f, L"     ", 20.0f},
        {ENoGap::Nothing, roundedUp, 1.1f, L"      ", roundedUp},
        {ENoGap::OneSpace, roundedUp, 1.1f, L"       ", roundedUp + 1.1f},
        // Nothing, and the gap left alone, where no spaces can stand for it.
        {ENoGap::OneSpace, -2.0f, 4.0f, L"", -2.0f},
        {ENoGap::OneSpace, 9.0f, 0.0f, L"", 9.0f},
        {ENoGap::OneSpace, inf, 4.0f, L"", inf},
    };
    for (const GapCase& c : cases) {
        SCOPED_TRACE(testing::Message() << Name(c.noGap) << " gap " << c.gap << " space " << c.space);
        float gap = c.gap;
        EXPECT_EQ(nsIWork::GapAsSpaces(gap, c.space, c.noGap), c.white);
        EXPECT_FLOAT_EQ(gap, c.after);
    }
}

TEST(IWorkWordGaps, SpacesOnlyStopAtTheMostARunHolds)
{
    // Gaps of a damaged page: words set a page apart in a font of a hair. Each gets the most spaces
    // a run holds, standing for that many widths, instead of a fill that runs on for ever.
    struct Absurd {
        float gap, space;
    };
    const Absurd cases[] = {
        {1e11f * 0.5f, 0.5f},  // 1e11 widths: the rest of each whole part is the whole part again
        {3e38f, 2.0f},         // the widest finite gap
        {12.0f, 1e-38f},       // a space width so small the quotient is not finite
        {10000.0f, 1.0f},      // exactly the most
    };
    for (ENoGap noGap : {ENoGap::Nothing, ENoGap::OneSpace}) {
        for (const Absurd& c : cases) {
            SCOPED_TRACE(testing::Message() << Name(noGap) << " gap " << c.gap << " space " << c.space);
            float gap = c.gap;
            const std::wstring white = nsIWork::GapAsSpaces(gap, c.space, noGap);
            EXPECT_EQ(white, std::wstring(10000, L' '));
            EXPECT_FLOAT_EQ(gap, 10000.0f * c.space);
        }
    }
    // Just below the most: every whole width and the rest's space, as for any wide gap.
    float gap = 9999.5f;
    EXPECT_EQ(nsIWork::GapAsSpaces(gap, 1.0f, ENoGap::Nothing), std::wstring(10000, L' '));
    EXPECT_FLOAT_EQ(gap, 10000.0f);
    gap = 9998.0f;
    EXPECT_EQ(nsIWork::GapAsSpaces(gap, 1.0f, ENoGap::OneSpace), std::wstring(9999, L' '));
    EXPECT_FLOAT_EQ(gap, 9999.0f);
}

}  // namespace
