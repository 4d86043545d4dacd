#pragma once
// The white space in front of a word in the iWork writers that measure it: the gap between the
// previous word's end and this word's start, compared with the width of one space, becomes one or
// two spaces or a tab; symbol fonts only ever get spaces. The font lists the rules consult (the
// renamed fonts, the fonts measured without bold or italic, the symbol fonts) are each writer's
// own data.

#include <span>
#include <string>
#include <vector>

namespace nsIWork {

struct CFontRename {
    const wchar_t* from;
    const wchar_t* to;
};

// The name a rename list gives the font, or the name itself. Exact, case-sensitive, whole names.
std::wstring RenamedFont(const std::wstring& name, std::span<const CFontRename> renames);
// Whether the name is one of the list's, exactly.
bool IsListedFont(const std::wstring& name, std::span<const wchar_t* const> names);

// Below two space widths one space (the gap becomes one width), below four two spaces (two widths),
// else "<sf:tab />" with position appended to tabStops (the gap unchanged). A gap of 0 or less gives
// nothing and becomes 0; with no positive space width every positive gap is a tab.
std::wstring GapAsSpacesOrTab(float position, float& gap, float spaceWidth, std::vector<float>& tabStops);

// Spaces only: one or two as above, a wider gap as many whole space widths as fit plus the spaces
// of the rest. Nothing, and the gap unchanged, for a gap or space width of 0 or less. The gap
// becomes the width the spaces stand for.
std::wstring GapAsSpaces(float& gap, float spaceWidth);

}  // namespace nsIWork
