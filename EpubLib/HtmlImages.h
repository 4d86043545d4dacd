#pragma once
// Choosing and writing the images of a page among its sections (internal to the EPUB writer).

#include <list>
#include <string>

#include "Common/BaseData/Geometry.h"

namespace nsPDFData {
class CImage;
}

namespace nsEPubMarkup {

// The next image due before the area, taken out of images (sorted by top edge), or null. An image
// counts as above the area when its bottom is above the area's top; with a tolerance above 0, also
// when its bottom lies at most that far below the area's top.
nsPDFData::CImage* TakeImage(const nsPDFData::CLayout& area, std::list<nsPDFData::CImage*>& images,
                             float bottomTolerance);
// Writes every image due before the area, each followed by a line break. An image without a number,
// or whose file is not in imageDir, is skipped. Raises imageCount to the largest number written.
void PlaceImages(const nsPDFData::CLayout& area, float bottomTolerance, std::list<nsPDFData::CImage*>& images,
                 const std::wstring& imageDir, int& imageCount, std::string& out);

}  // namespace nsEPubMarkup
