#pragma once
// A page picture as a free-floating Pages "sf:media" drawable pointing at its file in the package.

#include <string>

namespace nsPagesWriter {

class CPagesImageHelper {
public:
    // x, y and the displayed size in points; the natural size is the picture's pixel extent. One
    // line, no white space between elements.
    std::wstring GetImageElement(float x, float y, float naturalW, float naturalH, float width, float height,
                                 const std::wstring& styleId, const std::wstring& path, int order) const;
};

}  // namespace nsPagesWriter
