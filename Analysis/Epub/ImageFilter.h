#pragma once
// Tidying of a page's images before they are cut out and written: each image rectangle is clipped
// to the page, images too thin to show are dropped, and images that overlap are merged into one
// region, so that a picture drawn as several overlapping pieces is written once.

#include "Common/BaseData/BaseData.h"

namespace nsAnalysis {

// Clips every image to the page's left and top edges and to the page's width and height, destroys
// those narrower or lower than 0.1 pt (and those whose size is not a number), merges images that
// overlap horizontally within one row of vertically overlapping images (the survivor covers both
// and takes the larger graphic sequence; the other is destroyed), and leaves the list in graphic
// sequence order. A page without images is left unchanged.
void ImageWordFilter(nsPDFData::CTextPage* page);

// Sorts the page's images by the y of their rectangles; equal tops keep their order.
void SortImageByYPos(nsPDFData::CTextPage* page);

}  // namespace nsAnalysis
