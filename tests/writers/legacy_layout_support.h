#pragma once
// Shared pieces of the legacy layout tests: a measurer whose line height is set by the test, and
// string helpers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/BaseData/BaseData.h"
#include "DocxLib/DocxGenerate/WordJobState.h"
#include "analysis/page_builder.h"

namespace legacy_layout_test {

// Widths as pb::FakeMeasure (0.5 x size per character, 0.25 x size per space); the height is
// `height` when it is set, else 1.2 x size. Fails for the font "Missing", a size <= 0 and empty text.
struct LayoutMeasure {
    static inline float height = 0.0f;

    static bool Measure(const std::wstring& text, const std::wstring& fontName, float size, bool, bool, float& width,
                        float& h) {
        width = 0.0f;
        h = 0.0f;
        if (fontName == L"Missing" || !(size > 0.0f)) return false;
        float w = 0.0f;
        for (wchar_t c : text) w += (c == L' ' ? 0.25f : 0.5f) * size;
        if (w < 0.1f) return false;
        width = w;
        h = height > 0.0f ? height : 1.2f * size;
        return true;
    }
};

// A job measured with LayoutMeasure, its line height 12 pt unless the test sets another.
class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override { LayoutMeasure::height = 12.0f; }
    void TearDown() override { LayoutMeasure::height = 0.0f; }

    nsDocxWriter::CWordJobState job = nsDocxWriter::WordJobState(0, &LayoutMeasure::Measure);
};

inline size_t Count(const std::wstring& s, const std::wstring& what) {
    size_t n = 0;
    for (size_t p = s.find(what); p != std::wstring::npos; p = s.find(what, p + what.size())) ++n;
    return n;
}

inline bool Has(const std::wstring& s, const std::wstring& what) { return s.find(what) != std::wstring::npos; }

// The values of every `attr="..."` in s, in order.
inline std::vector<std::wstring> Values(const std::wstring& s, const std::wstring& attr) {
    std::vector<std::wstring> out;
    const std::wstring key = attr + L"=\"";
    for (size_t p = s.find(key); p != std::wstring::npos; p = s.find(key, p + 1)) {
        const size_t start = p + key.size();
        const size_t end = s.find(L'"', start);
        if (end == std::wstring::npos) break;
        out.push_back(s.substr(start, end - start));
    }
    return out;
}

// A line of one word "ab" (Arial 10) at the rectangle.
inline nsPDFData::CTextLine* LineAt(float x, float y, float w = 40.0f, float h = 12.0f, float size = 10.0f) {
    return pb::Line({pb::Word(L"ab", {x, y, w, h}, 0, pb::Font(L"Arial", size))});
}

}  // namespace legacy_layout_test
