#pragma once
// The pictures and shapes of a page are written in the order the page paints them, so that what is
// painted later lies on top.

#include <string>
#include <vector>

namespace nsIWork {

// A drawable's markup (or its reference) waiting for its place.
struct CPaintedDrawable {
    int zorder;  // the command number that painted it
    std::wstring markup;
};

// The markups joined in paint order. Equal orders keep the order they were added in, so the same
// page always gives the same document.
std::wstring InPaintOrder(std::vector<CPaintedDrawable> drawables);

}  // namespace nsIWork
