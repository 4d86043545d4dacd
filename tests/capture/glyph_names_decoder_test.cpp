// Decoding glyph names the glyph list lacks: the per-document hexadecimal decision, the six rules,
// saturation of long numbers, and the code table of a font.

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "PdfCapture/Fonts/GlyphNames.h"

namespace {

using nsCapture::BuildGlyphNameTable;
using nsCapture::DecodeUnlistedGlyphName;
using nsCapture::GlyphNameDecision;
using nsCapture::kGlyphNameCodes;
using nsCapture::sGlyphNameTable;

// A font's names: the given codes, every other code without a name.
struct Names {
    const char* names[kGlyphNameCodes] = {};
    Names(std::initializer_list<std::pair<int, const char*>> entries) {
        for (const auto& e : entries) {
            names[e.first] = e.second;
        }
    }
};

sGlyphNameTable Build(const Names& names, GlyphNameDecision& decision) {
    sGlyphNameTable table;
    BuildGlyphNameTable(names.names, decision, table);
    return table;
}

TEST(GlyphNameDecoderTest, HexDecisionFromTheFirstFontThatNeedsTheRules) {
    GlyphNameDecision decision;
    sGlyphNameTable t = Build(Names{{65, "G41"}, {66, "GA3"}}, decision);
    EXPECT_TRUE(decision.bCheck);
    EXPECT_TRUE(decision.hex);  // A3 holds a hex letter
    EXPECT_EQ(t.ucs[65], 0x41);
    EXPECT_EQ(t.ucs[66], 0xA3);
    EXPECT_TRUE(t.flagged);

    GlyphNameDecision other;
    t = Build(Names{{65, "G41"}, {66, "G42"}}, other);
    EXPECT_TRUE(other.bCheck);
    EXPECT_FALSE(other.hex);
    EXPECT_EQ(t.ucs[65], 0x29);  // rule 4: decimal 41
    EXPECT_EQ(t.ucs[66], 42);

    // The decision holds for later fonts of the same document, whatever their names.
    t = Build(Names{{65, "G41"}, {66, "GA3"}}, other);
    EXPECT_FALSE(other.hex);
    EXPECT_EQ(t.ucs[65], 41);
}

TEST(GlyphNameDecoderTest, ListedNamesTakePartInTheDecision) {
    for (const char* listed : {"AE", "ff"}) {
        GlyphNameDecision decision;
        sGlyphNameTable t = Build(Names{{65, "G41"}, {200, listed}}, decision);
        EXPECT_TRUE(decision.hex) << listed;
        EXPECT_EQ(t.ucs[65], 0x41) << listed;
        EXPECT_NE(t.ucs[200], 0) << listed;  // its listed value
    }
    // A font whose names are all listed makes no decision.
    GlyphNameDecision decision;
    sGlyphNameTable t = Build(Names{{65, "A"}, {66, "AE"}, {32, "space"}}, decision);
    EXPECT_FALSE(decision.bCheck);
    EXPECT_EQ(t.ucs[65], 'A');
    EXPECT_EQ(t.ucs[66], 0xC6);
    EXPECT_EQ(t.ucs[32], ' ');
    EXPECT_FALSE(t.flagged);
}

TEST(GlyphNameDecoderTest, RulesByName) {
    struct Case {
        const char* name;
        bool hex;
        int32_t value;  // -1: no value
    };
    const Case cases[] = {
        {"65", false, 0x41},   // rule 3, decimal
        {"65", true, 0x65},    // rule 2, hexadecimal
        {"00", false, 0},      // rule 3
        {"00", true, 0},       // rule 2
        {"g123", true, 123},   // rule 4
        {"g123", false, 123},  // rule 4
        {"c65", false, 65},    // rule 4
        {"c65", true, 0x65},   // rule 1 comes first once the document is hexadecimal
        {"G41", true, 0x41},   // rule 1
        {"G41", false, 41},    // rule 4
        {"cid123", false, -1},  // 6 characters, third and fourth not digits
        {"cid123", true, -1},
        {"ab12", false, 12},   // rule 5
        {"abc12", false, -1},  // rule 5 applies and fails
        {"9999", false, 9999},
        {"uni0041", false, 0x41},   // rule 6
        {"uni0041.sc", true, 0x41},  // rule 6 reads the hexadecimal digits only
        {"uni1D400", false, -1},    // above 65535: nothing stored
        {"uni00410042", false, -1},
        {"uniFFFFFFFFFFFFFFFF", false, -1},  // saturates, no wrap
        {"uniFFFF", false, 0xFFFF},
        {"uniX041", false, -1},
        {"g99999999999", false, -1},
        {"xyz", true, -1},
        {"x", false, -1},
        {"", false, -1},
        {"\xC1\x34\x31", true, 41},  // a byte above 127 is no letter: rule 1 fails, rule 4 reads 41
        {"G\xC1\x31", true, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeUnlistedGlyphName(c.name, c.hex), c.value) << '"' << c.name << "\" hex " << c.hex;
    }
    EXPECT_EQ(DecodeUnlistedGlyphName(nullptr, false), -1);
}

TEST(GlyphNameDecoderTest, TableValuesAndFontFlag) {
    // Fixed non-hexadecimal decision, so that each name is read by the rules expected here.
    GlyphNameDecision decision;
    decision.bCheck = true;
    decision.hex = false;

    sGlyphNameTable t = Build(Names{{65, "A"}, {66, ".notdef"}, {67, "xyz"}, {68, "uni1D400"}}, decision);
    EXPECT_EQ(t.ucs[0], 32);  // no name: a space
    EXPECT_EQ(t.ucs[255], 32);
    EXPECT_EQ(t.ucs[65], 'A');
    EXPECT_EQ(t.ucs[66], 0);  // .notdef
    EXPECT_FALSE(t.undecoded[66]);
    EXPECT_EQ(t.ucs[67], 0);  // no rule reads it
    EXPECT_TRUE(t.undecoded[67]);
    EXPECT_EQ(t.ucs[68], 0);  // value too large
    EXPECT_TRUE(t.undecoded[68]);
    EXPECT_FALSE(t.flagged);  // nothing was decoded by the rules

    t = Build(Names{{48, "00"}}, decision);
    EXPECT_EQ(t.ucs[48], 0);
    EXPECT_FALSE(t.undecoded[48]);
    EXPECT_TRUE(t.flagged);  // a stored 0 still counts

    t = Build(Names{{65, "uni0041"}, {66, "g123"}, {67, "c65"}, {68, "cid123"}}, decision);
    EXPECT_EQ(t.ucs[65], 'A');
    EXPECT_EQ(t.ucs[66], '{');
    EXPECT_EQ(t.ucs[67], 'A');
    EXPECT_EQ(t.ucs[68], 0);
    EXPECT_TRUE(t.flagged);
}

TEST(GlyphNameDecoderTest, NotdefAloneMakesTheDecision) {
    GlyphNameDecision decision;
    sGlyphNameTable t = Build(Names{{0, ".notdef"}, {65, "AE"}}, decision);
    EXPECT_TRUE(decision.bCheck);
    EXPECT_TRUE(decision.hex);
    EXPECT_FALSE(t.flagged);
    decision.Reset();
    EXPECT_FALSE(decision.bCheck);
    EXPECT_FALSE(decision.hex);
}

}  // namespace
