/*
 * Sorts a page's drawables by paint number and joins their markup; the list comes by value, so the
 * caller's order stays.
 */
#include "Writers/IWork/PaintOrder.h"

#include <algorithm>

namespace nsIWork {

std::wstring InPaintOrder(std::vector<CPaintedDrawable> drawables)
{
    std::stable_sort(drawables.begin(), drawables.end(),
                     [](const CPaintedDrawable& a, const CPaintedDrawable& b) { return a.zorder < b.zorder; });
    std::wstring out;
    for (const CPaintedDrawable& d : drawables) out += d.markup;
    return out;
}

}  // namespace nsIWork
