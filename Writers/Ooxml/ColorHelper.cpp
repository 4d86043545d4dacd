/*
 * Sorts a colour into a highlight name by testing ranges of its three components. GetColor makes
 * each component an int with Channel, tries the grey bands, then the coloured ones, and returns at
 * the first match. Some bands overlap, so the order of the tests is part of the result.
 */
#include "Writers/Ooxml/ColorHelper.h"

#include <cmath>
#include <cstdlib>

namespace {

// Truncated toward zero; values that are not numbers or lie far outside 0..255 land outside every band.
int Channel(double v)
{
    // -1 lies below every band. Casting such a value, or one beyond the range of int, would be
    // undefined.
    if (!std::isfinite(v)) return -1;
    if (v > 100000.0) return 100000;
    if (v < -100000.0) return -100000;
    return static_cast<int>(v);
}

bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }

bool All(int r, int g, int b, int lo, int hi) { return In(r, lo, hi) && In(g, lo, hi) && In(b, lo, hi); }

}  // namespace

std::wstring CColorHelper::GetColor(double red, double green, double blue) const
{
    const int r = Channel(red);
    const int g = Channel(green);
    const int b = Channel(blue);
    // Greyness looks at the red-green and green-blue differences only.
    const bool grey = std::abs(r - g) <= 20 && std::abs(g - b) <= 20;
    // A near-grey that straddles the grey bands, such as (30, 45, 30), falls through to the
    // coloured tests and ends as darkGreen.
    if (grey && All(r, g, b, 0, 40)) return L"black";
    if (grey && All(r, g, b, 41, 151)) return L"darkGray";
    if (grey && All(r, g, b, 150, 240)) return L"lightGray";
    if ((In(r, 0, 55) && In(g, 41, 199) && In(b, 41, 199)) || (In(r, 20, 75) && In(g, 31, 128) && In(b, 31, 128)))
        return L"darkCyan";
    if (In(r, 0, 220) && In(g, 190, 255) && In(b, 180, 255)) return L"cyan";
    if ((In(r, 0, 55) && In(g, 41, 191) && In(b, 0, 55)) || (In(r, 55, 90) && In(g, 41, 191) && In(b, 55, 100)))
        return L"darkGreen";
    if (In(r, 0, 200) && In(g, 170, 255) && In(b, 0, 200)) return L"green";
    if (In(r, 41, 190) && In(g, 0, 90) && In(b, 41, 190)) return L"darkMagenta";
    if (In(r, 180, 255) && In(g, 0, 220) && In(b, 120, 255)) return L"magenta";
    if (In(r, 200, 255) && In(g, 0, 220) && In(b, 0, 220)) return L"red";
    // The red test above already takes r from 200 up, so this band in effect covers 41 to 199.
    if (In(r, 41, 229) && In(g, 0, 41) && In(b, 0, 41)) return L"darkRed";
    if (In(r, 170, 255) && In(g, 170, 255) && In(b, 0, 190)) return L"yellow";
    if ((In(r, 46, 190) && In(g, 46, 190) && In(b, 0, 50)) || (In(r, 150, 190) && In(g, 150, 190) && In(b, 41, 149)))
        return L"darkYellow";
    // Tested before darkBlue, so (0, 0, 160), which fits both, is blue.
    if (In(r, 0, 180) && In(g, 0, 180) && In(b, 140, 255)) return L"blue";
    if (In(r, 0, 65) && In(g, 0, 100) && In(b, 41, 179)) return L"darkBlue";
    return L"yellow";
}
