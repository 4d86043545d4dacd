// The measuring and coverage callbacks with the fixed test font set (tests/fonts/fonts.conf).

#include "Driver/PDFCreator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "Platform/FontMetrics.h"

namespace {

// Liberation Sans (the face behind "Arial"): "Hello" is 4667 units of 2048, the line 2355 units.
constexpr double kHelloUnits = 4667;
constexpr double kLineUnits = 2355;
constexpr double kUnitsPerEm = 2048;

// Asks the metrics layer directly, past the callbacks under test and their fixed CJK and
// presentation heights. One "x" is enough, because the height is expected to be the same for other
// text in that font.
double MeasuredHeight(const wchar_t* family, float size) {
    double width = 0, height = 0;
    EXPECT_TRUE(nsFontMetrics::MeasureText(family, size, false, false, L"x", width, height));
    return height;
}

// Each row is run twice, through the job's form and through the plain form. Success and width must
// agree in both; the height alone may differ, so it has two expected values.
struct BridgeCase {
    const char* what;
    std::wstring text;
    std::wstring font;
    float size;
    bool bold;
    bool italic;
    bool presentation;  // measured by the callback of a presentation job
    bool ok;
    double width;   // < 0: only checked to be positive
    double height;  // expected from the job's callback
    double detectHeight;  // expected from the plain form
};

TEST(TextMetricsBridge, FontRulesThresholdsAndPresentationHeight) {
    const double arialLine = kLineUnits * 12 / kUnitsPerEm;
    // In the test font set "stsong" and "Arial Unicode MS" are expected to measure like this face,
    // so the heights are taken from it and not written as constants.
    const double cjkLine = MeasuredHeight(L"WenQuanYi Zen Hei", 12);
    const double cjkLine10 = MeasuredHeight(L"WenQuanYi Zen Hei", 10);
    // A presentation uses 1.2 x size for each font, and this wins over the CJK rule: STSong at 10
    // pt is 12 high there and 13 elsewhere. The CJK names also drop bold and italic, so they
    // succeed where WenQuanYi Zen Hei, asked for by its own name, fails for lack of such a face.
    const BridgeCase cases[] = {
        {"measured", L"Hello", L"Arial", 12, false, false, false, true, kHelloUnits * 12 / kUnitsPerEm, arialLine,
         arialLine},
        {"presentation height", L"Hello", L"Arial", 12, false, false, true, true, kHelloUnits * 12 / kUnitsPerEm,
         1.2f * 12, arialLine},
        {"bold face exists", L"Hello", L"Times New Roman", 12, true, false, false, true, -1, -1, -1},
        {"CJK name: 1.3 x size", L"\u4E2D\u6587", L"STSong", 10, false, false, false, true, -1, 1.3f * 10, 1.3f * 10},
        {"CJK name in a presentation", L"\u4E2D\u6587", L"STSong", 10, false, false, true, true, -1, 12, 1.3f * 10},
        {"CJK name ignores traits", L"ab", L"Heiti TC Medium", 9, true, true, false, true, -1, 1.3f * 9, 1.3f * 9},
        {"CJK name ignores traits", L"ab", L"Hiragino Maru Gothic ProN W4", 9, true, false, false, true, -1,
         1.3f * 9, 1.3f * 9},
        {"Arial Unicode MS ignores traits, measured height", L"\u4E2D", L"Arial Unicode MS", 12, true, true, false,
         true, -1, cjkLine, cjkLine},
        // The rule's names compare exactly; finding the font by name ignores case.
        {"other spelling: measured height", L"\u4E2D", L"stsong", 10, false, false, false, true, -1, cjkLine10,
         cjkLine10},
        {"no bold face", L"\u4E2D", L"WenQuanYi Zen Hei", 12, true, false, false, false, 0, 0, 0},
        {"no italic face", L"\u4E2D", L"WenQuanYi Zen Hei", 12, false, true, true, false, 0, 0, 0},
        {"unknown font", L"Hello", L"No Such Family", 12, false, false, false, false, 0, 0, 0},
        {"empty text", L"", L"Arial", 12, false, false, false, false, 0, 0, 0},
        {"empty text, CJK name", L"", L"STSong", 12, false, false, true, false, 0, 0, 0},
        {"narrower than 0.1 pt", L"i", L"Arial", 0.2f, false, false, false, false, 0, 0, 0},
        {"zero size", L"Hello", L"Arial", 0, false, false, false, false, 0, 0, 0},
        {"negative size", L"Hello", L"Arial", -12, false, false, false, false, 0, 0, 0},
        {"NaN size", L"Hello", L"Arial", std::numeric_limits<float>::quiet_NaN(), false, false, false, false, 0, 0, 0},
    };
    for (const BridgeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const GetStringWidthFunc jobForm = MeasureFunctionFor(c.presentation);
        for (bool detect : {false, true}) {
            SCOPED_TRACE(detect ? "plain form" : "job's form");
            // Started at 99 so that the rows expecting 0 prove that a failed call writes both
            // outputs and does not leave the caller's values in place.
            float width = 99, height = 99;
            const bool ok = detect ? GetWidthOfString(c.text, c.font, c.size, c.bold, c.italic, width, height)
                                   : jobForm(c.text, c.font, c.size, c.bold, c.italic, width, height);
            EXPECT_EQ(ok, c.ok);
            if (c.width < 0)
                EXPECT_GT(width, 0);
            else
                EXPECT_FLOAT_EQ(width, static_cast<float>(c.width));
            if (c.height < 0)
                EXPECT_GT(height, 0);
            else
                EXPECT_FLOAT_EQ(height, static_cast<float>(detect ? c.detectHeight : c.height));
        }
    }
}

TEST(TextMetricsBridge, StSongAtTenPointsIsThirteenHighTwelveInPresentations) {
    float width = 0, height = 0;
    ASSERT_TRUE(GetWidthOfString(L"\u4E2D", L"STSong", 10, false, false, width, height));
    // Exact comparison works here because both sides are the same float product. 1.3f is not
    // exactly 1.3, so the check against 13 below allows a small rounding difference.
    EXPECT_EQ(height, 1.3f * 10);
    EXPECT_FLOAT_EQ(height, 13);
    ASSERT_TRUE(GetWidthOfStringForPresentation(L"\u4E2D", L"STSong", 10, false, false, width, height));
    EXPECT_EQ(height, 12);
}

TEST(TextMetricsBridge, AJobPicksItsFormByThePresentationHeight) {
    EXPECT_EQ(MeasureFunctionFor(false), &GetWidthOfString);
    EXPECT_EQ(MeasureFunctionFor(true), &GetWidthOfStringForPresentation);
}

TEST(TextMetricsBridge, WidthThresholdIsOneTenthOfAPoint) {
    // "l" in Liberation Sans is 455 units: find the smallest size whose width reaches 0.1 pt.
    auto width = [](float size) { return 455.0 * size / kUnitsPerEm; };
    // The start value is about 0.45011, but rounding to float can land on either side of the
    // limit. The first loop steps up until the width reaches 0.1, the second steps down while the
    // next smaller float still reaches it, so size ends on the exact boundary.
    float size = static_cast<float>(0.1 * kUnitsPerEm / 455);
    while (width(size) < 0.1) size = std::nextafter(size, 1.0f);
    while (width(std::nextafter(size, 0.0f)) >= 0.1) size = std::nextafter(size, 0.0f);

    float w = 0, h = 0;
    EXPECT_TRUE(GetWidthOfString(L"l", L"Arial", size, false, false, w, h));
    EXPECT_FLOAT_EQ(w, 0.1f);
    // One float step lower is already too narrow. Both outputs must go back to 0, although the
    // successful call before left real values in w and h.
    EXPECT_FALSE(GetWidthOfString(L"l", L"Arial", std::nextafter(size, 0.0f), false, false, w, h));
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    // Half of it fails.
    EXPECT_FALSE(GetWidthOfString(L"l", L"Arial", size / 2, false, false, w, h));
}

TEST(TextMetricsBridge, CjkHeightThresholdUsesTheFixedHeight) {
    // At 0.07 pt the fixed CJK height 1.3 x size is 0.091: below 0.1 even where the width is not.
    float w = 0, h = 0;
    EXPECT_FALSE(GetWidthOfString(std::wstring(200, L'\u4E2D'), L"STSong", 0.07f, false, false, w, h));
    // 1.3 x 0.08 is 0.104, just over the limit. The 200 characters keep the width far above 0.1 in
    // both calls, so the height decides.
    EXPECT_TRUE(GetWidthOfString(std::wstring(200, L'\u4E2D'), L"STSong", 0.08f, false, false, w, h));
}

// The expected codes are 3 when the font has each character, 2 when the font is found but lacks
// some, as Arial does for the CJK character, and 0 for an unknown font or empty text.
TEST(TextMetricsBridge, CoverageCallback) {
    struct Case {
        std::wstring text;
        std::wstring font;
        int expected;
    } cases[] = {
        {L"abc", L"Arial", 3},
        {L"a\u4E2Db", L"Arial", 2},
        {L"a\u4E2Db", L"STSong", 3},
        {L"a\U0001F600", L"DejaVu Sans", 3},
        {L"abc", L"No Such Family", 0},
        {L"", L"Arial", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFontCanTakeString(c.text, c.font), c.expected);
        // GetFont() takes the font first and the text second, the reverse of the callback above.
        // Both are wide strings, so a swapped call would still compile.
        EXPECT_EQ(PDFCreator::getInstance()->GetFont(c.font, c.text), c.expected);
    }
}

TEST(TextMetricsBridge, SingletonAndTextSize) {
    PDFCreator* creator = PDFCreator::getInstance();
    ASSERT_NE(creator, nullptr);
    EXPECT_EQ(creator, PDFCreator::getInstance());

    const PDFCreator::TextSize hello = creator->getTextSize(L"Arial", 12, false, false, L"Hello");
    // getTextSize() returns doubles, so the result is checked at double precision, closer than the
    // float outputs of the callbacks allow.
    EXPECT_DOUBLE_EQ(hello.width, kHelloUnits * 12 / kUnitsPerEm);
    EXPECT_DOUBLE_EQ(hello.height, kLineUnits * 12 / kUnitsPerEm);

    // A missing bold face shows as a size of 0 x 0, since this call has no success flag to return.
    const PDFCreator::TextSize missing = creator->getTextSize(L"WenQuanYi Zen Hei", 12, true, false, L"x");
    EXPECT_EQ(missing.width, 0);
    EXPECT_EQ(missing.height, 0);
}

}  // namespace

namespace {

// Holds all that may change the answer for a space. If two keys that differ in one of these fields
// shared an answer, the test below would catch it.
struct SpaceKey {
    std::wstring font;
    float size;
    bool bold;
    bool italic;
    bool presentation;
};

// The start values of -1 are neither a real size nor the 0 of a failed measurement, so an output
// that was never written can be told apart.
struct SpaceAnswer {
    bool ok = false;
    float width = -1;
    float height = -1;
};

// Runs on the calling thread, so the answer may come from what that thread already remembers.
SpaceAnswer MeasureSpaceNow(const SpaceKey& k) {
    SpaceAnswer a;
    a.ok = MeasureFunctionFor(k.presentation)(L" ", k.font, k.size, k.bold, k.italic, a.width, a.height);
    return a;
}

// The answer a thread gives on its first measurement, before it remembers anything.
SpaceAnswer MeasureSpaceFresh(const SpaceKey& k) {
    SpaceAnswer a;
    // A new thread starts with nothing remembered. It writes into a by reference, so the join must
    // come before a is returned.
    std::thread t([&] { a = MeasureSpaceNow(k); });
    t.join();
    return a;
}

}  // namespace

// Spaces are measured again and again in a few fonts: every font, size, trait and form keeps its own
// answer however the measurements interleave, also past the number the thread remembers.
TEST(TextMetricsBridge, RememberedSpaceWidthsStayPerFontSizeAndTraits) {
    // The checks below use fixed places in this list (0, 1, 4 and 6), so new keys belong at the
    // end. 0.0f and -0.0f compare equal but differ in their bits, and 12.5 would clash with 12 if
    // the size were cut to a whole number.
    std::vector<SpaceKey> keys = {
        {L"Arial", 12, false, false, false},
        {L"Arial", 12, false, false, true},
        {L"Arial", 12, true, false, false},
        {L"Arial", 12, false, true, false},
        {L"Times New Roman", 12, false, false, false},
        {L"Courier New", 12, false, false, false},
        {L"No Such Family", 12, false, false, false},
        {L"STSong", 12, false, false, false},
        {L"Arial", 0.0f, false, false, false},
        {L"Arial", -0.0f, false, false, false},
        {L"Arial", 12.5f, false, false, false},
    };
    // Brings the list to 11 + 80 = 91 keys. Size 12 repeats the key at place 4, which does no harm
    // because equal keys must give equal answers.
    for (int size = 1; size <= 80; ++size) keys.push_back({L"Times New Roman", static_cast<float>(size), false, false, false});
    std::vector<SpaceAnswer> fresh;
    // The reference answers come from one new thread per key, so this thread still remembers none
    // of them when the rounds begin.
    for (const SpaceKey& k : keys) fresh.push_back(MeasureSpaceFresh(k));
    // Makes sure the reference answers differ at all: if Arial and Times New Roman had equal
    // spaces, a mixed-up answer would go unnoticed. The unknown font adds a failure that has to be
    // repeated as a failure.
    EXPECT_NE(fresh[0].width, fresh[4].width);
    EXPECT_NE(fresh[0].height, fresh[1].height);
    EXPECT_TRUE(fresh[0].ok);
    EXPECT_FALSE(fresh[6].ok);
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < keys.size(); ++i) {
            // Forward, then backward, then every other one twice.
            const size_t at = round == 1 ? keys.size() - 1 - i : i;
            // In the last round the keys at even places are measured twice in a row, so the second
            // call follows directly on the same key.
            for (int repeat = 0; repeat < (round == 2 && at % 2 == 0 ? 2 : 1); ++repeat) {
                SCOPED_TRACE(at);
                const SpaceAnswer a = MeasureSpaceNow(keys[at]);
                EXPECT_EQ(a.ok, fresh[at].ok);
                // Compared exactly, without tolerance: a remembered answer has to be the very
                // value that was measured.
                EXPECT_EQ(a.width, fresh[at].width);
                EXPECT_EQ(a.height, fresh[at].height);
            }
        }
    }
    // Other text in the same font is measured, not answered with the space.
    float w = 0, h = 0;
    // Two spaces are used because a lookup that went by font and size without checking the text
    // would return the width of one.
    ASSERT_TRUE(GetWidthOfString(L"  ", L"Arial", 12, false, false, w, h));
    EXPECT_GT(w, fresh[0].width);
}
