/*
 * Exercises word sizing, line heights and the choice of measuring callback against a fake with
 * fixed metrics, so the expected numbers can be worked out by hand. Sizes come back through
 * reference arguments and successful ones are kept on the word, so the tests repeat calls and
 * watch the fake's call counter to tell a cached answer from a fresh one. That counter is static
 * and shared, so the counts hold only because it is reset before each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "Analysis/Measure.h"
#include "page_builder.h"

using namespace nsAnalysis;
using nsPDFData::CLayout;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

class MeasureTest : public ::testing::Test {
protected:
    void SetUp() override { pb::FakeMeasure::Reset(); }
    GetStringWidthFunc cb = &pb::FakeMeasure::Measure;
};

// The fake gives 0.5 * 12 per character, so five letters make 30 wide, and 1.2 * 12 = 14.4 high.
// The word's rectangle is 1 x 1, so these numbers cannot have come from the layout.
TEST_F(MeasureTest, SuccessfulMeasurementIsCachedAndReused) {
    std::unique_ptr<CTextWord> word(pb::Word(L"Hello", CLayout(0, 0, 1, 1), 0, pb::Font(L"Arial", 12)));
    float w = -1, h = -1;
    CalculateWordSize(word.get(), w, h, cb);
    EXPECT_FLOAT_EQ(w, 30.0f);
    EXPECT_FLOAT_EQ(h, 14.4f);
    EXPECT_EQ(pb::FakeMeasure::calls, 1);
    CalculateWordSize(word.get(), w, h, cb);
    EXPECT_FLOAT_EQ(w, 30.0f);
    EXPECT_EQ(pb::FakeMeasure::calls, 1);

    // The space size is a cache of its own.
    CalculateWordSpaceSize(word.get(), w, h, cb);
    // One space is 0.25 * 12 = 3 wide. This takes a second callback call although the word size is
    // already cached; the repeat below adds none.
    EXPECT_FLOAT_EQ(w, 3.0f);
    EXPECT_FLOAT_EQ(h, 14.4f);
    CalculateWordSpaceSize(word.get(), w, h, cb);
    EXPECT_EQ(pb::FakeMeasure::calls, 2);
    EXPECT_FLOAT_EQ(word->m_measuredSize.sx, 30.0f);
    EXPECT_FLOAT_EQ(word->m_spaceSize.sx, 3.0f);
}

// A failure must leave nothing in either cache: two word calls and two space calls all reach the
// callback, making 4.
TEST_F(MeasureTest, FailedMeasurementIsRetriedUntilItSucceeds) {
    std::unique_ptr<CTextWord> word(pb::Word(L"abc", CLayout(0, 0, 1, 1), 0, pb::Font(L"Missing", 10)));
    float w = -1, h = -1;
    CalculateWordSize(word.get(), w, h, cb);
    EXPECT_EQ(w, 0.0f);
    EXPECT_EQ(h, 0.0f);
    CalculateWordSize(word.get(), w, h, cb);
    EXPECT_EQ(pb::FakeMeasure::calls, 2);
    CalculateWordSpaceSize(word.get(), w, h, cb);
    CalculateWordSpaceSize(word.get(), w, h, cb);
    EXPECT_EQ(pb::FakeMeasure::calls, 4);

    // With a measurable font the next call succeeds (3 * 0.5 * 10 = 15) and the one after it is
    // served from the cache, so the count rises by just one.
    word->m_font.m_wstrName = L"Arial";
    CalculateWordSize(word.get(), w, h, cb);
    CalculateWordSize(word.get(), w, h, cb);
    EXPECT_FLOAT_EQ(w, 15.0f);
    EXPECT_EQ(pb::FakeMeasure::calls, 5);
}

TEST_F(MeasureTest, PrefilledSizeIsUsedWithoutMeasuring) {
    std::unique_ptr<CTextWord> word(pb::Word(L"abc", CLayout(0, 0, 1, 1)));
    // Measuring would give 18 x 14.4 with the default 12-point font, so these values can only come
    // from the cache.
    word->m_measuredSize = nsPDFData::CSize(7.5f, 9.25f);
    float w = 0, h = 0;
    CalculateWordSize(word.get(), w, h, cb);
    EXPECT_EQ(w, 7.5f);
    EXPECT_EQ(h, 9.25f);
    EXPECT_EQ(pb::FakeMeasure::calls, 0);
}

// The callback is a plain function pointer with no context argument, so what it receives is kept
// in static members for the test to read.
struct Seen {
    static inline std::wstring text, font;
    static inline float size = 0;
    static inline bool bold = false, italic = false;
    static bool Record(const std::wstring& t, const std::wstring& f, float s, bool b, bool i, float& w, float& h) {
        text = t;
        font = f;
        size = s;
        bold = b;
        italic = i;
        w = 1;
        h = 2;
        return true;
    }
    // Reports success with unusable numbers, so the caller has to check the values and not just
    // the return flag.
    static bool NotFinite(const std::wstring&, const std::wstring&, float, bool, bool, float& w, float& h) {
        w = std::numeric_limits<float>::quiet_NaN();
        h = std::numeric_limits<float>::infinity();
        return true;
    }
};

TEST_F(MeasureTest, CallbackGetsTheWordsFontAndSpaceText) {
    // Bold and italic differ so that swapped flags would show. 9.5 is exact in binary, which
    // allows the plain equality check.
    std::unique_ptr<CTextWord> word(pb::Word(L"Wort", CLayout(0, 0, 1, 1), 0, pb::Font(L"Serif", 9.5f, true, false)));
    float w = 0, h = 0;
    CalculateWordSize(word.get(), w, h, &Seen::Record);
    EXPECT_EQ(Seen::text, L"Wort");
    EXPECT_EQ(Seen::font, L"Serif");
    EXPECT_EQ(Seen::size, 9.5f);
    EXPECT_TRUE(Seen::bold);
    EXPECT_FALSE(Seen::italic);
    CalculateWordSpaceSize(word.get(), w, h, &Seen::Record);
    EXPECT_EQ(Seen::text, L" ");
}

TEST_F(MeasureTest, UnusableInputsYieldZeroSizes) {
    // Starting at -1 shows that the zeros are written by the call and not left over.
    float w = -1, h = -1;
    std::unique_ptr<CTextWord> word(pb::Word(L"abc", CLayout(0, 0, 1, 1)));
    CalculateWordSize(word.get(), w, h, nullptr);
    EXPECT_EQ(w, 0.0f);
    EXPECT_EQ(h, 0.0f);
    // [guard] a non-finite answer is a failed measurement, not a cached size.
    CalculateWordSize(word.get(), w, h, &Seen::NotFinite);
    EXPECT_EQ(w, 0.0f);
    EXPECT_EQ(h, 0.0f);
    EXPECT_EQ(word->m_measuredSize.sx, 0.0f);
    // Zero-size font: the bridge fails, nothing divides.
    std::unique_ptr<CTextWord> zero(pb::Word(L"abc", CLayout(0, 0, 1, 1), 0, pb::Font(L"Arial", 0)));
    CalculateWordSize(zero.get(), w, h, cb);
    EXPECT_EQ(w, 0.0f);
    // A text element that is not a word, and a null pointer, must both be accepted and yield zero
    // width.
    std::unique_ptr<CTextLine> line(pb::EmptyLine(CLayout()));
    CalculateWordSize(line.get(), w, h, cb);
    CalculateWordSize(nullptr, w, h, cb);
    EXPECT_EQ(w, 0.0f);
}

TEST_F(MeasureTest, LineHeight) {
    std::unique_ptr<CTextLine> empty(pb::EmptyLine(CLayout(0, 0, 10, 10)));
    // -1 means there is no line or it has no words; a line whose words all fail to measure gives 0
    // instead, as the last case shows.
    EXPECT_EQ(getLineHeight(empty.get(), cb), -1.0f);
    EXPECT_EQ(getLineHeight(nullptr, cb), -1.0f);

    // A table's height is taken from its rectangle, so the word added to it must not trigger the
    // callback.
    std::unique_ptr<CTextLine> table(pb::Table(CLayout(0, 0, 100, 42)));
    table->m_lstWords.push_back(pb::Word(L"x", CLayout()));  // never measured for a table
    EXPECT_EQ(getLineHeight(table.get(), cb), 42.0f);
    EXPECT_EQ(pb::FakeMeasure::calls, 0);

    std::unique_ptr<CTextLine> line(pb::Line({pb::Word(L"a", CLayout(), 0, pb::Font(L"Arial", 10)),
                                              pb::Word(L"b", CLayout(), 0, pb::Font(L"Arial", 20)),
                                              pb::Word(L"c", CLayout(), 0, pb::Font(L"Missing", 30))}));
    // The tallest measurable word decides: 1.2 * 20 = 24. The 30-point word would give 36, but its
    // font fails and it adds nothing.
    EXPECT_FLOAT_EQ(getLineHeight(line.get(), cb), 24.0f);
    EXPECT_EQ(pb::FakeMeasure::calls, 3);
    EXPECT_FLOAT_EQ(getLineHeight(line.get(), cb), 24.0f);
    EXPECT_EQ(pb::FakeMeasure::calls, 4);  // only the failing word is asked again

    std::unique_ptr<CTextLine> unmeasurable(pb::Line({pb::Word(L"a", CLayout(), 0, pb::Font(L"Missing", 10))}));
    EXPECT_EQ(getLineHeight(unmeasurable.get(), cb), 0.0f);
}

TEST_F(MeasureTest, CallbackChoice) {
    auto page = pb::MakePage();
    // The page builder installs the fake on every page, which is why the result equals the
    // fixture's callback.
    EXPECT_EQ(GetMeasureCallback(page.get()), cb);
    page->m_pfnGetStringWidth = &Seen::Record;
    EXPECT_EQ(GetMeasureCallback(page.get()), &Seen::Record);
    // Only what the page read gave the page: nothing stands in for a page without one.
    page->m_pfnGetStringWidth = nullptr;
    EXPECT_EQ(GetMeasureCallback(page.get()), nullptr);
    EXPECT_EQ(GetMeasureCallback(nullptr), nullptr);
}

}  // namespace
