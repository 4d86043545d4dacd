#pragma once
// Names the highlight colour of a highlighted word by the nearest of the fifteen highlight colours a
// Word document can carry. Shared with the legacy Word writer.

#include <string>

class CColorHelper {
public:
    // The highlight name of a colour given on 0..255 (components truncated toward zero; any colour
    // that matches no band is "yellow").
    std::wstring GetColor(double red, double green, double blue) const;
};
