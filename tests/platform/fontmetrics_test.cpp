// Font matching and measurement against the fixed test font set (tests/fonts/fonts.conf).
// Expected metrics are read from the font files directly with FreeType, apart from the code.

#include "Platform/FontMetrics.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <latch>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

// The tests compare these as plain strings with the path the matcher returns, so they must be
// spelled exactly as fontconfig reports the files. The first two end in a slash because file names
// are appended directly, while the third is a whole file, a collection holding several faces.
const std::string kLiberation = "/usr/share/fonts/truetype/liberation2/";
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";
const std::string kWqy = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";

// One font file opened on its own, to read what the measurement should find.
class FontFile {
public:
    // The failures are recorded with EXPECT because a fatal gtest assertion returns from its
    // function, which a constructor does not allow.
    FontFile(const std::string& path, int index) {
        EXPECT_EQ(FT_Init_FreeType(&m_library), 0);
        EXPECT_EQ(FT_New_Face(m_library, path.c_str(), index, &m_face), 0) << path;
    }
    // The face goes before its library: FT_Done_FreeType also frees the faces still open in it, so
    // the reverse order would release the face twice.
    ~FontFile() {
        if (m_face) FT_Done_Face(m_face);
        if (m_library) FT_Done_FreeType(m_library);
    }
    // A copy would hold the same two handles and release them a second time.
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    // Returned as a double so that dividing by it keeps the fraction even where the dividend is a
    // whole number, as in the non-BMP test.
    double UnitsPerEm() const { return m_face->units_per_EM; }

    // Nominal advances of each character's glyph, font units, no kerning.
    long AdvanceSum(const std::u32string& text) const {
        // With FT_LOAD_NO_SCALE the advances come back in font units, so no size has to be set on
        // the face. A character without a glyph maps to index 0 and adds the width of the font's
        // missing-glyph box, which the measurement is expected to count too.
        long sum = 0;
        for (char32_t c : text) {
            FT_Fixed advance = 0;
            EXPECT_EQ(FT_Get_Advance(m_face, FT_Get_Char_Index(m_face, c), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING,
                                     &advance),
                      0);
            sum += advance;
        }
        return sum;
    }

    // Characters of the text the face has a glyph for.
    int CoveredCount(const std::u32string& text) const {
        int count = 0;
        // Index 0 is FreeType's answer for a character the font lacks. This counts characters, not
        // UTF-16 units, so it matches CountCoveredUnits only for text inside the BMP.
        for (char32_t c : text) count += FT_Get_Char_Index(m_face, c) != 0 ? 1 : 0;
        return count;
    }

    long HheaLineUnits() const {
        const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_HHEA));
        EXPECT_NE(hhea, nullptr);
        // The descender is stored as a negative number, so subtracting it adds the depth below the
        // baseline: 1854 - (-434) + 67 = 2355 for Liberation Sans.
        return hhea ? long{hhea->Ascender} - hhea->Descender + hhea->Line_Gap : 0;
    }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

// Copies character by character, which is right for BMP text whatever the size of wchar_t. The
// tests with characters above U+FFFF use wide literals instead.
std::wstring W(const std::u32string& s) { return std::wstring(s.begin(), s.end()); }

struct FaceCase {
    const wchar_t* family;
    bool bold;
    bool italic;
    // An empty string also stands for the expected result of the lookup: false, with an empty path
    // and index 0.
    std::string file;  // empty: no such face
    int index;
};

TEST(FontMetricsMatch, FindsTheRealFaceOrFails) {
    const FaceCase cases[] = {
        // Names documents ask for resolve to the metric-compatible fonts.
        {L"Times New Roman", false, false, kLiberation + "LiberationSerif-Regular.ttf", 0},
        {L"Times New Roman", true, true, kLiberation + "LiberationSerif-BoldItalic.ttf", 0},
        {L"Arial", false, false, kLiberation + "LiberationSans-Regular.ttf", 0},
        {L"Arial", true, false, kLiberation + "LiberationSans-Bold.ttf", 0},
        {L"Courier New", false, true, kLiberation + "LiberationMono-Italic.ttf", 0},
        // The CJK names go to the installed CJK font.
        {L"STSong", false, false, kWqy, 0},
        {L"Heiti TC Medium", false, false, kWqy, 0},
        {L"Hiragino Maru Gothic ProN W4", false, false, kWqy, 0},
        {L"Arial Unicode MS", false, false, kWqy, 0},
        // Families by their own names, any case and spacing, faces inside a collection.
        {L"Liberation Sans", false, false, kLiberation + "LiberationSans-Regular.ttf", 0},
        {L"liberation sans", false, false, kLiberation + "LiberationSans-Regular.ttf", 0},
        {L"WenQuanYi Zen Hei Mono", false, false, kWqy, 1},
        {L"DejaVu Sans", false, true, kDejaVu + "DejaVuSans-Oblique.ttf", 0},
        {L"DejaVu Sans", true, true, kDejaVu + "DejaVuSans-BoldOblique.ttf", 0},
        // No bold or italic face: fails rather than taking the regular face.
        {L"WenQuanYi Zen Hei", true, false, "", 0},
        {L"WenQuanYi Zen Hei", false, true, "", 0},
        {L"STSong", true, false, "", 0},
        {L"DejaVu Math TeX Gyre", true, false, "", 0},
        // Unknown families do not fall back to some other font.
        {L"No Such Family", false, false, "", 0},
        {L"", false, false, "", 0},
    };
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.family, c.family + std::wcslen(c.family)) << " bold "
                                        << c.bold << " italic " << c.italic);
        nsFontMetrics::FaceFile found;
        // The old value shows that a failed lookup clears the path: for those cases the expected
        // path is empty, so a leftover "stale" would fail the comparison below.
        found.path = "stale";
        const bool ok = nsFontMetrics::FindFaceFile(c.family, c.bold, c.italic, found);
        EXPECT_EQ(ok, !c.file.empty());
        EXPECT_EQ(found.path, c.file);
        EXPECT_EQ(found.index, c.index);
    }
}

TEST(FontMetricsMatch, EmbeddedNulInANameFails) {
    nsFontMetrics::FaceFile found;
    // The length is given because the constructor would otherwise stop at the nul and ask for
    // plain "Arial", which exists. 5 letters, the nul and 5 letters make 11.
    EXPECT_FALSE(nsFontMetrics::FindFaceFile(std::wstring(L"Arial\0Black", 11), false, false, found));
}

struct MeasureCase {
    const wchar_t* family;
    bool bold;
    bool italic;
    std::string file;
    int index;
    double size;
};

TEST(FontMetricsMeasure, WidthIsAdvanceSumAndHeightIsHheaLine) {
    const MeasureCase cases[] = {
        {L"Arial", false, false, kLiberation + "LiberationSans-Regular.ttf", 0, 12},
        {L"Times New Roman", true, false, kLiberation + "LiberationSerif-Bold.ttf", 0, 12},
        {L"Courier New", true, true, kLiberation + "LiberationMono-BoldItalic.ttf", 0, 9.5},
        {L"DejaVu Sans", false, true, kDejaVu + "DejaVuSans-Oblique.ttf", 0, 7.25},
        {L"STSong", false, false, kWqy, 0, 10},
    };
    // Each text has its own purpose: plain letters; pairs that kerning would pull together;
    // Chinese characters, which Liberation Sans lacks and must measure as its own missing glyph,
    // not in another font; and U+0378, which is unassigned.
    const std::u32string texts[] = {U"Hello", U"AVAWAY To.", U"Hello \u4E2D\u6587", U"x\u0378y"};
    for (const MeasureCase& c : cases) {
        FontFile file(c.file, c.index);
        for (const std::u32string& text : texts) {
            SCOPED_TRACE(testing::Message() << c.file << " size " << c.size << " text length " << text.size());
            double width = -1, height = -1;
            // A failed measure ends the test here, so the comparisons below do not run on
            // meaningless values.
            ASSERT_TRUE(nsFontMetrics::MeasureText(c.family, c.size, c.bold, c.italic, W(text), width, height));
            EXPECT_DOUBLE_EQ(width, file.AdvanceSum(text) * c.size / file.UnitsPerEm());
            EXPECT_DOUBLE_EQ(height, file.HheaLineUnits() * c.size / file.UnitsPerEm());
        }
    }
}

TEST(FontMetricsMeasure, HelloAtTwelvePointsInLiberationSans) {
    // Worked by hand from the font: H 1479, e 1139, l 455, l 455, o 1139 = 4667 units of 2048;
    // hhea 1854 - (-434) + 67 = 2355.
    double width = 0, height = 0;
    // The expected numbers are constants here, so a mistake shared by FontFile and the measurement
    // would still show. The width is 4667 * 12 / 2048 = 27.345703125 and the height 2355 * 12 /
    // 2048 = 13.798828125.
    ASSERT_TRUE(nsFontMetrics::MeasureText(L"Arial", 12, false, false, L"Hello", width, height));
    EXPECT_DOUBLE_EQ(width, 4667.0 * 12 / 2048);
    EXPECT_DOUBLE_EQ(height, 2355.0 * 12 / 2048);
}

TEST(FontMetricsMeasure, EmptyTextHasNoWidthButTheFontsHeight) {
    // Starting from -1 shows that the width is really written as 0 when there is no character to
    // add.
    double width = -1, height = -1;
    ASSERT_TRUE(nsFontMetrics::MeasureText(L"Arial", 12, false, false, L"", width, height));
    EXPECT_EQ(width, 0);
    EXPECT_DOUBLE_EQ(height, 2355.0 * 12 / 2048);
}

TEST(FontMetricsMeasure, NonBmpCharacterCountsItsAdvanceOnce) {
    FontFile file(kDejaVu + "DejaVuSans.ttf", 0);
    double width = 0, height = 0;
    // In UTF-16 the emoji is a surrogate pair. Measured unit by unit it would add two
    // missing-glyph advances in place of its single one.
    ASSERT_TRUE(nsFontMetrics::MeasureText(L"DejaVu Sans", 10, false, false, L"a\U0001F600b", width, height));
    EXPECT_DOUBLE_EQ(width, file.AdvanceSum(U"a\U0001F600b") * 10 / file.UnitsPerEm());
}

TEST(FontMetricsMeasure, EveryBmpCharacterFindsTheFontsOwnGlyph) {
    // Each character alone: a character read as its neighbour, in its block or the next, changes its
    // own width or coverage even where a whole block's sum would stay the same.
    const MeasureCase cases[] = {
        {L"Arial", false, false, kLiberation + "LiberationSans-Regular.ttf", 0, 10},
        {L"DejaVu Sans", false, false, kDejaVu + "DejaVuSans.ttf", 0, 10},
        {L"STSong", false, false, kWqy, 0, 10},
    };
    for (const MeasureCase& c : cases) {
        FontFile file(c.file, c.index);
        int wrong = 0;
        int covered = 0;
        char32_t firstWrong = 0;
        // The counter is a char32_t because a 16-bit one would wrap to 0 after 0xFFFF and never
        // end the loop. It starts at 0, so the first text is a single nul, which has to be
        // measured by the string's length and not taken as its end.
        for (char32_t ch = 0; ch < 0x10000; ++ch) {
            if (ch >= 0xD800 && ch <= 0xDFFF) continue;  // surrogates are no characters
            const std::u32string text(1, ch);
            double width = -1, height = -1;
            const bool measured = nsFontMetrics::MeasureText(c.family, c.size, c.bold, c.italic, W(text), width, height);
            // Outside the surrogates a BMP character is one UTF-16 unit, so the unit count and the
            // character count must agree, at 0 or 1.
            const int units = nsFontMetrics::CountCoveredUnits(c.family, W(text));
            const int expectedUnits = file.CoveredCount(text);
            covered += expectedUnits;
            // Mismatches are counted instead of asserted one by one, as a systematic error could
            // print up to 63488 messages per font. The width is compared exactly, without the
            // tolerance of EXPECT_DOUBLE_EQ.
            if (!measured || width != file.AdvanceSum(text) * c.size / file.UnitsPerEm() || units != expectedUnits) {
                if (wrong++ == 0) firstWrong = ch;
            }
        }
        EXPECT_EQ(wrong, 0) << c.file << ", first at U+" << std::hex << static_cast<unsigned>(firstWrong);
        // Guards against an empty success: if both sides found no glyphs at all, they would agree
        // on every character.
        EXPECT_GT(covered, 200) << c.file;
    }
}

// NaN compares false with everything, so a check for size <= 0 alone would let it through, and
// infinity passes such a check as well. Both have to be refused explicitly.
TEST(FontMetricsMeasure, FailsWithZerosForMissingFacesAndBadSizes) {
    struct Case {
        const wchar_t* family;
        bool bold;
        double size;
    } cases[] = {
        {L"No Such Family", false, 12},
        {L"WenQuanYi Zen Hei", true, 12},
        {L"Arial", false, 0},
        {L"Arial", false, -12},
        {L"Arial", false, std::numeric_limits<double>::quiet_NaN()},
        {L"Arial", false, std::numeric_limits<double>::infinity()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // Both outputs start at 5 so that the zeros below can only come from the failing call.
        double width = 5, height = 5;
        EXPECT_FALSE(nsFontMetrics::MeasureText(c.family, c.size, c.bold, false, L"Hello", width, height));
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
    }
}

TEST(FontMetricsCoverage, CountsUtf16UnitsWithAGlyph) {
    struct Case {
        const wchar_t* family;
        std::wstring text;
        // -1 means the family has no face, which callers can tell apart from 0, a face that covers
        // none of the text. The lone surrogate is built from its number because a literal cannot
        // name one.
        int expected;
    } cases[] = {
        {L"Arial", L"abc", 3},
        {L"Arial", L"a\u4E2Db", 2},
        {L"Arial", L"", 0},
        {L"STSong", L"a\u4E2Db", 3},
        {L"Arial Unicode MS", L"\u4E2D\u6587", 2},
        {L"DejaVu Sans", L"a\U0001F600", 3},   // the emoji is two UTF-16 units
        {L"Arial", L"a\U0001F600", 1},
        {L"Arial", std::wstring(1, static_cast<wchar_t>(0xD800)), 0},  // lone surrogate
        {L"No Such Family", L"abc", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "expected " << c.expected);
        EXPECT_EQ(nsFontMetrics::CountCoveredUnits(c.family, c.text), c.expected);
    }
}

TEST(FontMetricsThreads, MeasuringWhileTheCommonFacesLoadGivesTheFontsWidths) {
    // The job's set-up thread loads these faces while the first page already measures them.
    const MeasureCase cases[] = {
        {L"Arial", false, false, kLiberation + "LiberationSans-Regular.ttf", 0, 12},
        {L"Arial", true, true, kLiberation + "LiberationSans-BoldItalic.ttf", 0, 12},
        {L"Times New Roman", false, false, kLiberation + "LiberationSerif-Regular.ttf", 0, 12},
        {L"Times New Roman", true, false, kLiberation + "LiberationSerif-Bold.ttf", 0, 12},
        {L"Courier New", false, true, kLiberation + "LiberationMono-Italic.ttf", 0, 12},
        {L"DejaVu Serif", false, false, kDejaVu + "DejaVuSerif.ttf", 0, 12},
    };
    const std::u32string text = U"Measured while loading";
    // Worked out before any thread starts, through a FreeType library of its own, so these values
    // do not depend on the loading under test.
    std::vector<double> expected;
    for (const MeasureCase& c : cases) {
        FontFile file(c.file, c.index);
        expected.push_back(file.AdvanceSum(text) * c.size / file.UnitsPerEm());
    }
    constexpr int kThreads = 4;
    // One counter per thread, each written by its own thread and read only after the joins, so no
    // lock is needed.
    std::vector<int> wrong(kThreads, 0);
    // Four measuring threads and the set-up thread make 5 arrivals. The count must match the
    // threads that wait on it, or they would all block forever.
    std::latch start(kThreads + 1);
    std::vector<std::thread> threads;
    // The jthread supplies the stop token. It is joined by hand further down because its
    // destructor would first request a stop, which could cut the loading short.
    std::jthread setUp([&start](std::stop_token stop) {
        start.arrive_and_wait();
        nsFontMetrics::PrepareMeasuring(stop);
    });
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int round = 0; round < 50; ++round) {
                for (size_t j = 0; j < std::size(cases); ++j) {
                    // Each thread starts at a different case, so different faces are wanted at
                    // once: with 6 cases, thread 3 goes 3, 4, 5, 0, 1, 2.
                    const size_t k = (j + static_cast<size_t>(t)) % std::size(cases);
                    double width = 0, height = 0;
                    if (!nsFontMetrics::MeasureText(cases[k].family, cases[k].size, cases[k].bold, cases[k].italic,
                                                    W(text), width, height) ||
                        width != expected[k])
                        ++wrong[t];
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    setUp.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

TEST(FontMetricsThreads, EightThreadsMeasureTheSame) {
    // Families no other test asks for, so the threads also race on matching and loading.
    struct Job {
        const wchar_t* family;
        bool bold;
        bool italic;
        const wchar_t* text;
    };
    // The missing family must stay last: the check at the end expects every job but the last to
    // succeed.
    const std::vector<Job> jobs = {
        {L"DejaVu Serif", false, false, L"Hello, world"},  {L"DejaVu Serif", true, false, L"Bold text"},
        {L"DejaVu Serif", false, true, L"Italic text"},    {L"DejaVu Serif", true, true, L"Both"},
        {L"DejaVu Sans Mono", false, false, L"mono 123"},  {L"WenQuanYi Zen Hei Sharp", false, false, L"\u4E2D\u6587"},
        {L"DejaVu Sans Mono", true, false, L"\u00E9t\u00E9"}, {L"Missing Family", false, false, L"x"},
    };
    struct Result {
        bool ok;
        double width;
        double height;
        int covered;
        // The doubles are compared exactly, which is right here because the same call with the
        // same arguments should give the same bits.
        bool operator==(const Result&) const = default;
    };
    constexpr int kThreads = 8;
    constexpr int kRounds = 200;
    const size_t n = jobs.size();
    // Fully sized before the threads start, so nothing is reallocated while they run, and each
    // thread writes only to its own row.
    std::vector<std::vector<Result>> results(kThreads, std::vector<Result>(n));
    std::vector<int> changed(kThreads, 0);
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int round = 0; round < kRounds; ++round) {
                for (size_t j = 0; j < n; ++j) {
                    const size_t k = (j + t) % n;  // each thread walks the jobs from a different place
                    Result r{};
                    r.ok = nsFontMetrics::MeasureText(jobs[k].family, 11, jobs[k].bold, jobs[k].italic, jobs[k].text,
                                                      r.width, r.height);
                    r.covered = nsFontMetrics::CountCoveredUnits(jobs[k].family, jobs[k].text);
                    // The first round is kept as the thread's reference and the 199 later ones are
                    // compared with it, so a result that changes once everything is loaded is
                    // noticed too.
                    if (round == 0)
                        results[t][k] = r;
                    else if (!(r == results[t][k]))
                        ++changed[t];
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();

    for (size_t k = 0; k < n; ++k) {
        // Measured again on this thread alone, after the joins. The reference is the code's own
        // answer, so this shows that the threads agree, not that the metrics are right.
        Result expected{};
        expected.ok = nsFontMetrics::MeasureText(jobs[k].family, 11, jobs[k].bold, jobs[k].italic, jobs[k].text,
                                                 expected.width, expected.height);
        expected.covered = nsFontMetrics::CountCoveredUnits(jobs[k].family, jobs[k].text);
        EXPECT_EQ(expected.ok, k != n - 1) << "job " << k;
        for (int t = 0; t < kThreads; ++t) EXPECT_EQ(results[t][k], expected) << "thread " << t << " job " << k;
    }
    // Checked separately because the results hold only the first round; a change in a later one
    // shows up nowhere else.
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(changed[t], 0) << "thread " << t;
}

}  // namespace
