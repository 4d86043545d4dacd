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
// The next image due before a section at the area, taken out of images (sorted by top edge), or
// null: of the images whose bottom is at or above the area's top, the leftmost. An image beside a
// section waits for the section that starts below it, so that it never splits a paragraph the
// analysis cut into sections around it.
nsPDFData::CImage* TakeImageBeforeSection(const nsPDFData::CLayout& area, std::list<nsPDFData::CImage*>& images);
// Writes every image TakeImageBeforeSection gives for the section, each followed by a line break,
// as PlaceImages does.
void PlaceImagesBeforeSection(const nsPDFData::CLayout& area, std::list<nsPDFData::CImage*>& images,
                              const std::wstring& imageDir, int& imageCount, std::string& out);
// Writes every image due before the area, each followed by a line break. An image without a number,
// or whose file is not in imageDir, is skipped. Raises imageCount to the largest number written.
void PlaceImages(const nsPDFData::CLayout& area, float bottomTolerance, std::list<nsPDFData::CImage*>& images,
                 const std::wstring& imageDir, int& imageCount, std::string& out);

}  // namespace nsEPubMarkup
