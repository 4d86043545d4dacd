/*
 * Answers the page model's questions about text size and font coverage by passing them through
 * PDFCreator to nsFontMetrics. Both width callbacks go through MeasureString, which serves single
 * spaces from a small cache and sends everything else to MeasureStringUncached, where the font
 * rules and range checks apply. The presentation form differs only in the height it reports. The
 * cache belongs to each thread, so it needs no lock.
 */
#include "Driver/PDFCreator.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "Platform/FontMetrics.h"

// The callbacks are handed out as function pointers; a signature that drifts from the declared
// type stops the build here.
static_assert(std::is_same_v<decltype(&GetWidthOfString), GetStringWidthFunc>);
static_assert(std::is_same_v<decltype(&GetWidthOfStringForPresentation), GetStringWidthFunc>);
static_assert(std::is_same_v<decltype(&GetFontCanTakeString), GetFontCanTakeStringFunc>);

namespace {

enum class FontRule {
    Measured,        // traits as asked, measured height
    NoTraits,        // bold and italic ignored, measured height
    NoTraitsCjk,     // bold and italic ignored, height 1.3 x size
};

// The names are compared exactly, as the font matcher writes them.
FontRule RuleFor(const std::wstring& fontName) {
    if (fontName == L"Arial Unicode MS") return FontRule::NoTraits;
    if (fontName == L"STSong" || fontName == L"Heiti TC Medium" || fontName == L"Hiragino Maru Gothic ProN W4")
        return FontRule::NoTraitsCjk;
    return FontRule::Measured;
}

// Both outputs are zeroed first, so a failed measurement leaves 0 and 0.
bool MeasureStringUncached(const std::wstring& text, const std::wstring& fontName, float size, bool bold, bool italic,
                           bool presentation, float& width, float& height) {
    width = 0;
    height = 0;
    const FontRule rule = RuleFor(fontName);
    const bool traits = rule == FontRule::Measured;
    const PDFCreator::TextSize measured =
        PDFCreator::getInstance()->getTextSize(fontName, size, traits && bold, traits && italic, text);
    // At size 10 the fonts under NoTraitsCjk get a height of 13, whatever was measured.
    const double h = rule == FontRule::NoTraitsCjk ? static_cast<double>(1.3f * size) : measured.height;
    // A missing font comes back from getTextSize as 0 by 0 and fails here.
    if (measured.width < 0.1 || h < 0.1) return false;
    // Beyond float range the result would be meaningless to every caller.
    if (measured.width > FLT_MAX || h > FLT_MAX) return false;
    width = static_cast<float>(measured.width);
    // The presentation height replaces h only after h has passed the checks. At size 10 it is 12,
    // also for the fonts whose rule gives 13.
    height = presentation ? 1.2f * size : static_cast<float>(h);
    return true;
}

// The page model measures a space for every pair of neighbouring words, in the few fonts and sizes of a
// document; a space's measure depends on nothing but the arguments, so each thread keeps the last ones.
struct SSpaceMeasure {
    std::wstring fontName;
    float size = 0;
    bool bold = false;
    bool italic = false;
    bool presentation = false;
    // The fields from here on are the kept result; the five above are its key.
    bool ok = false;
    float width = 0;
    float height = 0;
};

constexpr size_t kSpaceMeasures = 64;

bool MeasureString(const std::wstring& text, const std::wstring& fontName, float size, bool bold, bool italic,
                   bool presentation, float& width, float& height) {
    // Only a single U+0020 at a finite size is cached; other text, a no-break space included, is
    // measured anew.
    if (text.size() != 1 || text[0] != L' ' || !std::isfinite(size))
        return MeasureStringUncached(text, fontName, size, bold, italic, presentation, width, height);
    thread_local std::vector<SSpaceMeasure> measures;
    // Sizes are told apart by their bits, so 0 and -0 stay two keys.
    for (auto it = measures.rbegin(); it != measures.rend(); ++it) {
        const SSpaceMeasure& m = *it;
        // All five key fields have to match; the font name, the costliest to compare, comes last.
        if (std::bit_cast<uint32_t>(m.size) != std::bit_cast<uint32_t>(size) || m.bold != bold || m.italic != italic || m.presentation != presentation ||
            m.fontName != fontName)
            continue;
        width = m.width;
        height = m.height;
        // Failures are kept as well, so a missing font is not looked up again for each space while
        // its entry lasts.
        return m.ok;
    }
    SSpaceMeasure m;
    m.ok = MeasureStringUncached(text, fontName, size, bold, italic, presentation, m.width, m.height);
    width = m.width;
    height = m.height;
    // At 64 entries the oldest one goes. A hit does not move its entry, so age counts from
    // insertion and not from last use.
    if (measures.size() >= kSpaceMeasures) measures.erase(measures.begin());
    m.fontName = fontName;
    m.size = size;
    m.bold = bold;
    m.italic = italic;
    m.presentation = presentation;
    measures.push_back(std::move(m));
    // m has been moved from, so the flag is read from the stored entry.
    return measures.back().ok;
}

}  // namespace

PDFCreator* PDFCreator::getInstance() {
    static PDFCreator instance;
    return &instance;
}

PDFCreator::TextSize PDFCreator::getTextSize(const std::wstring& fontName, float fontSize, bool bold, bool italic,
                                             const std::wstring& text) const {
    TextSize size;
    // Returning a fresh value drops anything a failed measurement may have written into size.
    if (!nsFontMetrics::MeasureText(fontName, fontSize, bold, italic, text, size.width, size.height)) return {};
    return size;
}

int PDFCreator::GetFont(const std::wstring& fontName, const std::wstring& text) const {
    // A negative count becomes 0, so callers cannot tell it from a font that covers none of the
    // text.
    const int count = nsFontMetrics::CountCoveredUnits(fontName, text);
    return count < 0 ? 0 : count;
}

bool GetWidthOfString(const std::wstring& text, const std::wstring& fontName, float size, bool bold, bool italic,
                      float& width, float& height) {
    return MeasureString(text, fontName, size, bold, italic, false, width, height);
}

bool GetWidthOfStringForPresentation(const std::wstring& text, const std::wstring& fontName, float size, bool bold,
                                     bool italic, float& width, float& height) {
    return MeasureString(text, fontName, size, bold, italic, true, width, height);
}

GetStringWidthFunc MeasureFunctionFor(bool presentationHeight) {
    return presentationHeight ? &GetWidthOfStringForPresentation : &GetWidthOfString;
}

int GetFontCanTakeString(const std::wstring& text, const std::wstring& fontName) {
    return PDFCreator::getInstance()->GetFont(fontName, text);
}
