/*
 * Turns a font's 256 glyph names into 16-bit character values. BuildGlyphNameTable asks the
 * engine's strict glyph list first and passes the names it lacks to DecodeUnlistedGlyphName, which
 * tries its rules in a fixed order. Which rules apply depends on a hex flag worked out from one
 * font's names and kept in the caller's decision object, so the order in which fonts arrive
 * matters.
 */
#include "PdfCapture/Fonts/GlyphNames.h"

#include <cstring>

#include <mupdf/fitz.h>

namespace nsCapture {

namespace {

// Character classes are ASCII only: bytes from 128 up belong to none, whatever the locale.
bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHexLetter(char c) {
    return (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
bool IsHex(char c) {
    return IsDigit(c) || IsHexLetter(c);
}
// Expects a character IsHex accepts; lower-case letters sort above upper-case ones in ASCII, so
// one comparison separates them.
uint32_t HexValue(char c) {
    if (IsDigit(c)) {
        return static_cast<uint32_t>(c - '0');
    }
    if (c >= 'a') {
        return static_cast<uint32_t>(c - 'a' + 10);
    }
    return static_cast<uint32_t>(c - 'A' + 10);
}

constexpr uint32_t kMaxValue = 0xFFFF;
constexpr uint32_t kTooLarge = kMaxValue + 1;

// Leading decimal digits; anything above 65535 stops at kTooLarge.
uint32_t ReadDecimal(const char* s) {
    uint32_t value = 0;
    for (; IsDigit(*s); ++s) {
        value = value * 10 + static_cast<uint32_t>(*s - '0');
        // Testing after each digit keeps the sum far below 32 bits: it is at most 65535 * 10 + 9
        // here.
        if (value > kMaxValue) {
            return kTooLarge;
        }
    }
    return value;
}

// All hexadecimal digits from s on; anything above 65535 stops at kTooLarge.
uint32_t ReadHex(const char* s) {
    uint32_t value = 0;
    for (; IsHex(*s); ++s) {
        value = value * 16 + HexValue(*s);
        if (value > kMaxValue) {
            return kTooLarge;
        }
    }
    return value;
}

int32_t ToResult(uint32_t value) {
    return value <= kMaxValue ? static_cast<int32_t>(value) : -1;
}

// A letter digit is required because "g12" reads equally well as decimal, while "g1F" does not.
bool SuggestsHex(const char* name) {
    size_t len = std::strlen(name);
    if (len == 3) {
        return IsLetter(name[0]) && IsHex(name[1]) && IsHex(name[2]) &&
               (IsHexLetter(name[1]) || IsHexLetter(name[2]));
    }
    if (len == 2) {
        return IsHex(name[0]) && IsHex(name[1]) && (IsHexLetter(name[0]) || IsHexLetter(name[1]));
    }
    return false;
}

}  // namespace

bool GlyphNamesSuggestHex(const char* const names[kGlyphNameCodes]) {
    for (int code = 0; code < kGlyphNameCodes; ++code) {
        if (names[code] != nullptr && SuggestsHex(names[code])) {
            return true;
        }
    }
    return false;
}

int32_t DecodeUnlistedGlyphName(const char* name, bool hex) {
    if (name == nullptr) {
        return -1;
    }
    const size_t len = std::strlen(name);
    // Each rule whose length condition holds but whose characters do not fit passes the name on.
    if (len == 3 && hex && IsLetter(name[0]) && IsHex(name[1]) && IsHex(name[2])) {
        return ToResult(ReadHex(name + 1));
    }
    if (len == 2 && hex && IsHex(name[0]) && IsHex(name[1])) {
        return ToResult(ReadHex(name));
    }
    // Only the first two characters must be digits; reading stops at the first other one, so
    // "12ab" gives 12.
    if (len >= 2 && len <= 4 && !hex && IsDigit(name[0]) && IsDigit(name[1])) {
        return ToResult(ReadDecimal(name));
    }
    // The first character may be anything. "g41" gives 41 here, but with hex set an earlier rule
    // has already read it as 65.
    if (len >= 3 && len <= 5 && IsDigit(name[1]) && IsDigit(name[2])) {
        return ToResult(ReadDecimal(name + 1));
    }
    if (len >= 4 && len <= 6) {
        if (IsDigit(name[2]) && IsDigit(name[3])) {
            return ToResult(ReadDecimal(name + 2));
        }
        return -1;
    }
    if (len >= 7 && std::strncmp(name, "uni", 3) == 0 && IsHex(name[3]) && IsHex(name[4]) && IsHex(name[5]) &&
        IsHex(name[6])) {
        // Reads past the fourth digit: "uni0041.alt" gives 65, but "uni00410042" exceeds 16 bits
        // and gives -1.
        return ToResult(ReadHex(name + 3));
    }
    return -1;
}

void BuildGlyphNameTable(const char* const names[kGlyphNameCodes], GlyphNameDecision& decision,
                         sGlyphNameTable& table) {
    table.flagged = false;
    for (int code = 0; code < kGlyphNameCodes; ++code) {
        table.undecoded[code] = false;
        const char* name = names[code];
        if (name == nullptr) {
            table.ucs[code] = 32;
            continue;
        }
        int listed = fz_unicode_from_glyph_name_strict(name);
        if (listed != 0) {
            table.ucs[code] = static_cast<uint16_t>(listed);
            continue;
        }
        // Precedes the ".notdef" test, so that name alone can settle the decision.
        if (!decision.bCheck) {
            decision.hex = GlyphNamesSuggestHex(names);
            decision.bCheck = true;
        }
        table.ucs[code] = 0;
        // Leaves undecoded false, so PatchFont writes the 0 instead of keeping the engine's value.
        if (std::strcmp(name, ".notdef") == 0) {
            continue;
        }
        int32_t value = DecodeUnlistedGlyphName(name, decision.hex);
        // Zero counts as decoded: "g00" sets the flag.
        if (value >= 0) {
            table.ucs[code] = static_cast<uint16_t>(value);
            table.flagged = true;
        } else {
            table.undecoded[code] = true;
        }
    }
}

}  // namespace nsCapture
