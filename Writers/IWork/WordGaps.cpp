#include "Writers/IWork/WordGaps.h"

#include <algorithm>
#include <cmath>

namespace nsIWork {

namespace {

// A page-wide gap in a tiny font still makes a bounded run of spaces.
constexpr float kMostSpaces = 10000.0f;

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

std::wstring GapAsSpacesOrTab(float position, float& gap, float spaceWidth, std::vector<float>& tabStops)
{
    if (!(gap > 0.0f)) {
        gap = 0.0f;
        return std::wstring();
    }
    std::wstring spaces;
    if (FewSpaces(gap, spaceWidth, spaces)) return spaces;
    tabStops.push_back(position);
    return L"<sf:tab />";
}

std::wstring GapAsSpaces(float& gap, float spaceWidth)
{
    if (!(spaceWidth > 0.0f) || !(gap > 0.0f) || !std::isfinite(gap)) return std::wstring();
    std::wstring few;
    if (FewSpaces(gap, spaceWidth, few)) return few;
    const float whole = std::min(std::trunc(gap / spaceWidth), kMostSpaces);
    float rest = gap - whole * spaceWidth;
    std::wstring spaces(static_cast<size_t>(whole), L' ');
    spaces += GapAsSpaces(rest, spaceWidth);
    gap = whole * spaceWidth + rest;
    return spaces;
}

}  // namespace nsIWork
