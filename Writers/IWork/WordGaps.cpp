#include "Writers/IWork/WordGaps.h"

#include <algorithm>
#include <cmath>

#include "Common/BaseData/TextTree.h"

namespace nsIWork {

namespace {

// A page-wide gap in a tiny font still makes a bounded run of spaces.
constexpr float kMostSpaces = 10000.0f;

bool GetsNothing(float gap, ENoGap noGap) { return noGap == ENoGap::OneSpace ? gap < 0.0f : !(gap > 0.0f); }

// Below two space widths one space, below four two; the gap becomes what they stand for. False for
// a wider gap, which each rule fills its own way.
bool FewSpaces(float& gap, float spaceWidth, std::wstring& spaces)
{
    if (gap < 2.0f * spaceWidth) {
        gap = spaceWidth;
        spaces = L" ";
        return true;
    }
    if (gap < 4.0f * spaceWidth) {
        gap = 2.0f * spaceWidth;
        spaces = L"  ";
        return true;
    }
    return false;
}

}  // namespace

std::wstring RenamedFont(const std::wstring& name, std::span<const CFontRename> renames)
{
    for (const CFontRename& r : renames)
        if (name == r.from) return r.to;
    return name;
}

bool IsListedFont(const std::wstring& name, std::span<const wchar_t* const> names)
{
    return std::any_of(names.begin(), names.end(), [&](const wchar_t* n) { return name == n; });
}

bool MeasureWord(GetStringWidthFunc measure, const CWordGapRules& rules, const nsPDFData::CTextWord& word,
                 bool oneSpace, float& width, float& height)
{
    width = 0.0f;
    height = 0.0f;
    if (measure == nullptr) return false;
    const std::wstring& installed = word.m_font.m_wstrName;
    const std::wstring name = RenamedFont(installed, rules.renames);
    const bool plain = IsListedFont(name, rules.measuredPlain);
    const std::wstring text = oneSpace ? std::wstring(L" ") : word.m_wstrText;
    const bool bold = !plain && word.m_font.m_bBold;
    const bool italic = !plain && word.m_font.m_bItalic;
    if (measure(text, name, word.m_font.m_fSize, bold, italic, width, height)) return true;
    // The written name is the document's own; where no installed font answers to it, the font the
    // word was matched to measures the same face.
    if (name == installed) return false;
    return measure(text, installed, word.m_font.m_fSize, bold, italic, width, height);
}

std::wstring GapAsSpacesOrTab(float position, float& gap, float spaceWidth, std::vector<float>& tabStops,
                              ENoGap noGap)
{
    if (GetsNothing(gap, noGap)) {
        gap = 0.0f;
        return std::wstring();
    }
    std::wstring spaces;
    if (FewSpaces(gap, spaceWidth, spaces)) return spaces;
    tabStops.push_back(position);
    return L"<sf:tab />";
}

std::wstring GapAsSpaces(float& gap, float spaceWidth, ENoGap noGap)
{
    if (!(spaceWidth > 0.0f) || GetsNothing(gap, noGap) || !std::isfinite(gap)) return std::wstring();
    // A damaged page can set words a page apart in a font of a hair: such a gap gets the most spaces
    // a run may hold and no more, whatever its size.
    if (gap / spaceWidth >= kMostSpaces) {
        gap = kMostSpaces * spaceWidth;
        return std::wstring(static_cast<size_t>(kMostSpaces), L' ');
    }
    std::wstring spaces;
    if (FewSpaces(gap, spaceWidth, spaces)) return spaces;
    const float whole = std::trunc(gap / spaceWidth);
    // A quotient rounded up to the next whole number leaves a rest just below 0: none.
    float rest = std::max(gap - whole * spaceWidth, 0.0f);
    const float used = gap - rest;
    spaces.assign(static_cast<size_t>(whole), L' ');
    // The rest is below one space width: it gets one space, or, under ENoGap::Nothing, none when
    // the spaces fit exactly.
    std::wstring few;
    if (!GetsNothing(rest, noGap) && FewSpaces(rest, spaceWidth, few)) spaces += few;
    gap = used + rest;
    return spaces;
}

}  // namespace nsIWork
