#include "Platform/FontFaceMatch.h"

#include <fontconfig/fontconfig.h>

#include <mutex>
#include <string>
#include <vector>

#include "Platform/FontAliases.h"

namespace nsFontMetrics {

namespace {

// Our own configuration, apart from the one other code in the process (the GUI toolkit) uses:
// the system's (or FONTCONFIG_FILE's) rules and fonts plus the bindings of the names documents
// ask for to installed fonts (FontAliasConfig). Built once, kept for the life of the process.
// Calls into it are serialised by MatchLock().
FcConfig* OurConfig() {
    static FcConfig* config = [] {
        FcConfig* c = FcInitLoadConfig();
        if (c == nullptr) return c;
        // Should the fragment not load, the fonts still work and only the aliased names fail.
        const std::string aliases = FontAliasConfig();
        (void)FcConfigParseAndLoadFromMemory(c, reinterpret_cast<const FcChar8*>(aliases.c_str()), FcTrue);
        if (!FcConfigBuildFonts(c)) {
            FcConfigDestroy(c);
            return static_cast<FcConfig*>(nullptr);
        }
        return c;
    }();
    return config;
}

std::mutex& MatchLock() {
    static std::mutex lock;
    return lock;
}

struct PatternRef {
    FcPattern* p = nullptr;
    ~PatternRef() {
        if (p) FcPatternDestroy(p);
    }
};

// Families the configuration binds strongly to the asked one: the asked family itself and its
// aliases. Generic families (sans-serif and its long fall-back list) are bound weakly.
std::vector<std::string> StrongFamilies(const FcPattern* pattern) {
    std::vector<std::string> names;
    FcValue value;
    FcValueBinding binding;
    for (int i = 0; FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i) {
        if (binding != FcValueBindingWeak && value.type == FcTypeString)
            names.emplace_back(reinterpret_cast<const char*>(value.u.s));
    }
    return names;
}

// Family names compare as fontconfig compares them: ignoring ASCII case and blanks.
bool SameFamily(const char* a, const char* b) {
    auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c; };
    for (;;) {
        while (*a == ' ') ++a;
        while (*b == ' ') ++b;
        if (lower(static_cast<unsigned char>(*a)) != lower(static_cast<unsigned char>(*b))) return false;
        if (*a == '\0') return true;
        ++a;
        ++b;
    }
}

bool FamilyAccepted(const FcPattern* font, const std::vector<std::string>& accepted) {
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
        for (const std::string& name : accepted) {
            if (SameFamily(reinterpret_cast<const char*>(family), name.c_str())) return true;
        }
    }
    return false;
}

// The found face really has the traits: no synthetic emboldening or slanting, weight and slant
// of the face itself.
bool TraitsMatch(const FcPattern* font, bool bold, bool italic) {
    FcBool embolden = FcFalse;
    if (FcPatternGetBool(font, FC_EMBOLDEN, 0, &embolden) == FcResultMatch && embolden) return false;
    FcMatrix* matrix = nullptr;
    if (FcPatternGetMatrix(font, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix != nullptr &&
        (matrix->xy != 0 || matrix->yx != 0))
        return false;
    if (bold) {
        int weight = FC_WEIGHT_REGULAR;
        if (FcPatternGetInteger(font, FC_WEIGHT, 0, &weight) != FcResultMatch || weight < FC_WEIGHT_DEMIBOLD)
            return false;
    }
    if (italic) {
        int slant = FC_SLANT_ROMAN;
        if (FcPatternGetInteger(font, FC_SLANT, 0, &slant) != FcResultMatch || slant == FC_SLANT_ROMAN)
            return false;
    }
    return true;
}

}  // namespace

void PrepareFaceMatching() { (void)OurConfig(); }

bool MatchFaceFile(const std::string& family, bool bold, bool italic, FaceFile& out) {
    out = FaceFile();
    // fontconfig takes C strings: an embedded NUL would silently ask for another family.
    if (family.empty() || family.find('\0') != std::string::npos) return false;

    std::lock_guard<std::mutex> guard(MatchLock());
    FcConfig* config = OurConfig();
    if (config == nullptr) return false;

    PatternRef request;
    request.p = FcPatternCreate();
    if (request.p == nullptr) return false;
    FcPatternAddString(request.p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(request.p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(request.p, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    if (!FcConfigSubstitute(config, request.p, FcMatchPattern)) return false;
    FcDefaultSubstitute(request.p);

    FcResult result = FcResultNoMatch;
    PatternRef font;
    font.p = FcFontMatch(config, request.p, &result);
    if (font.p == nullptr || result != FcResultMatch) return false;

    if (!FamilyAccepted(font.p, StrongFamilies(request.p))) return false;
    if (!TraitsMatch(font.p, bold, italic)) return false;

    FcChar8* file = nullptr;
    if (FcPatternGetString(font.p, FC_FILE, 0, &file) != FcResultMatch || file == nullptr) return false;
    int index = 0;
    if (FcPatternGetInteger(font.p, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    out.path = reinterpret_cast<const char*>(file);
    out.index = index;
    return true;
}

}  // namespace nsFontMetrics
