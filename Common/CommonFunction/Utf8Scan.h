#pragma once
// Well-formedness checks shared by the text and path conversions. The C library's converter accepts
// sequences beyond U+10FFFF (and five- and six-byte forms), so every input is vetted here first.

#include <cstddef>
#include <cstdint>

namespace nsUtf8Scan {

// True for a Unicode scalar value: U+0000..U+10FFFF without the surrogates.
inline bool IsScalarValue(wchar_t c)
{
    const uint32_t v = static_cast<uint32_t>(c);
    return v < 0xD800u || (v >= 0xE000u && v <= 0x10FFFFu);
}

// Looks at the sequence starting at p (p < end). When it is a well-formed UTF-8 sequence, sets valid
// and returns its length. Otherwise clears valid and returns the length of its maximal ill-formed
// subpart (at least 1), which is what one U+FFFD stands in for.
inline size_t SequenceLength(const unsigned char* p, const unsigned char* end, bool& valid)
{
    const unsigned char b0 = p[0];
    valid = false;
    if (b0 < 0x80) {
        valid = true;
        return 1;
    }
    size_t need;
    unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 3;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 4;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return 1;
    }
    const size_t avail = static_cast<size_t>(end - p);
    size_t i = 1;
    for (; i < need; ++i) {
        if (i >= avail) return i;
        const unsigned char b = p[i];
        if (i == 1 ? (b < lo || b > hi) : (b < 0x80 || b > 0xBF)) return i;
    }
    valid = true;
    return need;
}

}  // namespace nsUtf8Scan
