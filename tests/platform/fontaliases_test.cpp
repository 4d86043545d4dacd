// The names the font matcher hands out (its table's font and family names, its fallback and its
// CJK candidates) must all measure, with the test font set (tests/fonts/fonts.conf).

#include "Platform/FontMetrics.h"

#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <cwchar>
#include <string>

namespace {

// Faces, as a bit set.
constexpr unsigned R = 1, B = 2, I = 4, X = 8;

struct NameCase {
    const char* name;
    unsigned faces;  // faces the matcher keeps for it: bold, italic, bold-italic must measure too
};

// Every distinct font name and family of the matcher's rows, with the faces its rows list, plus
// its fallback and the CJK names it chooses between (asked without traits by the bridge).
const NameCase kMatcherNames[] = {
    {"American Typewriter", R | B}, {"American Typewriter Condensed", R}, {"American Typewriter Light", R},
    {"Andale Mono", R}, {"Apple Chancery", R}, {"Apple Symbols", R}, {"Arial", R | B | I | X},
    {"Arial Black", R}, {"Arial Narrow", R | B | I | X}, {"Arial Rounded MT Bold", R}, {"Arial Unicode MS", R},
    {"Athelas", R | B | I | X}, {"Avenir Black", R | I}, {"Avenir Book", R | I}, {"Avenir Heavy", R | I},
    {"Avenir Light", R | I}, {"Avenir Medium", R | I}, {"Avenir Next", R | B | I | X},
    {"Avenir Next Condensed", R | I}, {"Avenir Next Condensed Heavy", R | I},
    {"Avenir Next Condensed Medium", R | I}, {"Avenir Next Demi", R | B}, {"Avenir Next Heavy", R | I},
    {"Avenir Next Medium", R | I}, {"Avenir Next Ultra Light", R | I}, {"Avenir Roman", R | I},
    {"Baskerville", R | B | I | X}, {"Baskerville SemiBold", R | I}, {"Big Caslon", R}, {"Big Caslon Medium", R},
    {"Bodoni 72 Smallcaps", R}, {"Bodoni 72 Smallcaps Book", R}, {"Bradley Hand", R}, {"Bradley Hand Bold", R},
    {"Brush Script MT", R}, {"Chalkboard", R}, {"Chalkboard SE", R | B}, {"Chalkboard SE Light", R},
    {"Chalkduster", R}, {"Charter", R | B | I | X}, {"Charter Black", R | I}, {"Charter Italic", R},
    {"Cochin", R | B | I | X}, {"Comic Sans MS", R | B}, {"Copperplate", R}, {"Copperplate Light", R},
    {"Courier New", R | B | I | X}, {"DIN Alternate", R}, {"DIN Alternate Bold", R}, {"DIN Condensed", R},
    {"DIN Condensed Bold", R}, {"Didot", R | I}, {"Futura", R}, {"Geneva", R}, {"Georgia", R | B | I | X},
    {"Gill Sans", R | B | I | X}, {"Gill Sans Light", R}, {"Gill Sans SemiBold", R}, {"Gill Sans UltraBold", R},
    {"Helvetica Light", R}, {"Helvetica Neue", R | B | I | X}, {"Helvetica Neue Light", R | I},
    {"Helvetica Neue Medium", R | I}, {"Helvetica Neue Thin", R | I}, {"Helvetica Neue UltraLight", R | I},
    {"Herculanum", R}, {"Hoefler Text", R | B | I}, {"Impact", R}, {"Iowan Old Style Black", R | I},
    {"Iowan Old Style Roman", R}, {"Lucida Grande", R | B}, {"Luminari", R}, {"Marion", R}, {"Marker Felt", R},
    {"Marker Felt Thin", R}, {"Menlo", R | B | I | X}, {"Microsoft Sans Serif", R}, {"Monaco", R},
    {"Noteworthy", R}, {"Noteworthy Light", R}, {"Optima", R | B | I | X}, {"Optima ExtraBlack", R}, {"PT Mono", R},
    {"PT Serif", R | B | I | X}, {"PT Serif Caption", R | I}, {"Palatino", R | B | I | X}, {"Papyrus", R},
    {"Papyrus Condensed", R}, {"Phosphate Inline", R}, {"Phosphate Solid", R}, {"STIXGeneral", R | B | I | X},
    {"Savoye LET", R}, {"Savoye LET Plain", R}, {"Seravek", R | B | I | X}, {"Seravek ExtraLight", R},
    {"Seravek Light", R}, {"Seravek Medium", R}, {"Shree Devanagari 714", R}, {"SignPainter", R},
    {"SignPainter HouseScript", R}, {"Skia", R}, {"Snell Roundhand", R}, {"Snell Roundhand Black", R},
    {"Superclarendon", R | B | I | X}, {"Superclarendon Black", R}, {"Superclarendon Light", R},
    {"Tahoma", R | B}, {"Times New Roman", R | B | I | X}, {"Trattatello", R}, {"Trebuchet MS", R | B | I | X},
    {"Verdana", R | B | I | X}, {"Wingdings", R}, {"Zapfino", R},
    {"STSong", R}, {"Heiti TC Medium", R}, {"Hiragino Maru Gothic ProN W4", R},
};

std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

struct Style {
    unsigned face;
    bool bold;
    bool italic;
};
const Style kStyles[] = {{R, false, false}, {B, true, false}, {I, false, true}, {X, true, true}};

TEST(FontAliases, EveryMatcherNameMeasuresHelloInItsFaces) {
    for (const NameCase& c : kMatcherNames) {
        for (const Style& style : kStyles) {
            if ((c.faces & style.face) == 0) continue;
            SCOPED_TRACE(testing::Message() << c.name << " bold " << style.bold << " italic " << style.italic);
            double width = 0, height = 0;
            EXPECT_TRUE(
                nsFontMetrics::MeasureText(Wide(c.name), 12, style.bold, style.italic, L"Hello", width, height));
            // A plausible line of five letters at 12 pt, not a missing-glyph or zero measure.
            EXPECT_GT(width, 12.0);
            EXPECT_LT(width, 60.0);
            EXPECT_GT(height, 10.0);
        }
    }
}

// The family named inside the file, as fontconfig reads it (its first, English name).
std::string FileFamily(const nsFontMetrics::FaceFile& face) {
    FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(face.path.c_str()), face.index, nullptr,
                                         nullptr);
    if (pattern == nullptr) return {};
    FcChar8* family = nullptr;
    std::string name;
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &family) == FcResultMatch) name = reinterpret_cast<char*>(family);
    FcPatternDestroy(pattern);
    return name;
}

struct SubstituteCase {
    const wchar_t* name;
    bool bold;
    bool italic;
    const char* family;  // family of the file found
    const char* file;    // its file name
};

TEST(FontAliases, NamesGoToTheirSubstitute) {
    const SubstituteCase cases[] = {
        // Metric-compatible.
        {L"Arial Narrow", true, true, "Liberation Sans Narrow", "LiberationSansNarrow-BoldItalic.ttf"},
        {L"Helvetica Neue", false, true, "Liberation Sans", "LiberationSans-Italic.ttf"},
        // Same class, with the asked faces.
        {L"Georgia", true, false, "PT Serif", "PTF75F.ttf"},
        {L"Gill Sans", false, true, "PT Sans", "PTS56F.ttf"},
        {L"Verdana", true, true, "DejaVu Sans", "DejaVuSans-BoldOblique.ttf"},
        {L"Tahoma", false, false, "DejaVu Sans", "DejaVuSansCondensed.ttf"},
        {L"Menlo", false, true, "DejaVu Sans Mono", "DejaVuSansMono-Oblique.ttf"},
        {L"Baskerville", false, false, "Liberation Serif", "LiberationSerif-Regular.ttf"},
        {L"Zapfino", false, false, "Dancing Script", "DancingScript-Regular.otf"},
        {L"Comic Sans MS", true, false, "Comic Neue", "ComicNeue-Bold.otf"},
        {L"Shree Devanagari 714", false, false, "Lohit Devanagari", "Lohit-Devanagari.ttf"},
        // Heavy names take the bold face, an italic name the italic face.
        {L"Arial Black", false, false, "Liberation Sans", "LiberationSans-Bold.ttf"},
        {L"Impact", false, false, "Liberation Sans Narrow", "LiberationSansNarrow-Bold.ttf"},
        {L"Avenir Black", false, true, "Liberation Sans", "LiberationSans-BoldItalic.ttf"},
        {L"Avenir Next Demi", true, false, "Liberation Sans", "LiberationSans-Bold.ttf"},
        {L"Charter Italic", false, false, "PT Serif", "PTF56F.ttf"},
        // Installed under their own names.
        {L"STIXGeneral", true, true, "STIXGeneral", "STIXGeneral-BoldItalic.otf"},
        {L"PT Mono", false, false, "PT Mono", "PTM55F.ttf"},
        // Names compare as fontconfig compares families.
        {L"helvetica  neue", false, false, "Liberation Sans", "LiberationSans-Regular.ttf"},
    };
    for (const SubstituteCase& c : cases) {
        nsFontMetrics::FaceFile face;
        ASSERT_TRUE(nsFontMetrics::FindFaceFile(c.name, c.bold, c.italic, face))
            << std::string(c.name, c.name + std::wcslen(c.name));
        EXPECT_EQ(FileFamily(face), c.family) << face.path;
        EXPECT_EQ(face.path.substr(face.path.rfind('/') + 1), c.file);
    }
}

// A face the asked family does not have fails, as it does for a real font without it: the
// substitute's faces do not lend the name faces it never had.
TEST(FontAliases, FacesTheNameLacksFail) {
    const struct {
        const wchar_t* name;
        bool bold;
        bool italic;
    } cases[] = {
        {L"Impact", true, false},           // a single face
        {L"Zapfino", false, true},          // substitute has no italic either
        {L"Avenir Book", true, false},      // italic only
        {L"Hoefler Text", true, true},      // bold and italic, no bold-italic
        {L"Tahoma", false, true},           // bold only
        {L"Arial Black", true, false},      // heavy, but no bold face of its own
        {L"STSong", true, false},           // CJK: the bridge asks without traits
        {L"Heiti TC Medium", false, true},
    };
    for (const auto& c : cases) {
        nsFontMetrics::FaceFile face;
        EXPECT_FALSE(nsFontMetrics::FindFaceFile(c.name, c.bold, c.italic, face))
            << std::string(c.name, c.name + std::wcslen(c.name)) << " bold " << c.bold << " italic " << c.italic
            << " found " << face.path;
        double width = -1, height = -1;
        EXPECT_FALSE(nsFontMetrics::MeasureText(c.name, 12, c.bold, c.italic, L"Hello", width, height));
    }
}

}  // namespace
