// Placing a page's images among its sections.
#include "EpubLib/HtmlImages.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Common/BaseData/Graphics.h"
#include "Common/CommonFunction/FileHelpers.h"
#include "EpubLib/HtmlPageWriter.h"
#include "Writers/Package/PackageTree.h"

bool SortImagesByXPos(const nsPDFData::CImage* a, const nsPDFData::CImage* b) {
    return a->m_layout.pos.x < b->m_layout.pos.x;
}

namespace nsEPubMarkup {

namespace {

using ImageSlot = std::list<nsPDFData::CImage*>::iterator;

// Removes the leftmost candidate from the page's list and returns it, or null when there is none.
// The stable sort keeps list order among equal left edges. The pointer is read before the erase,
// which invalidates the iterator; the image itself is not deleted.
nsPDFData::CImage* TakeLeftmost(std::vector<ImageSlot>& candidates, std::list<nsPDFData::CImage*>& images) {
    if (candidates.empty()) return nullptr;
    std::stable_sort(candidates.begin(), candidates.end(), [](auto a, auto b) { return SortImagesByXPos(*a, *b); });
    auto chosen = candidates.front();
    nsPDFData::CImage* image = *chosen;
    images.erase(chosen);
    return image;
}

}  // namespace

// Takes one image that belongs before the area: one lying above it, or one starting further left
// and no lower than its bottom edge. The list must be sorted by top edge.
nsPDFData::CImage* TakeImage(const nsPDFData::CLayout& area, std::list<nsPDFData::CImage*>& images,
                             float bottomTolerance) {
    const float areaBottom = area.pos.y + area.siz.sy;
    std::vector<ImageSlot> candidates;
    for (auto it = images.begin(); it != images.end(); ++it) {
        const nsPDFData::CLayout& r = (*it)->m_layout;
        // Later images start at least as low, so none of them can qualify.
        if (r.pos.y > areaBottom) break;
        const float bottom = r.pos.y + r.siz.sy;
        // Without a tolerance an image must end strictly above the area. With one the limit is
        // inclusive: for an area top of 100 and a tolerance of 5, a bottom edge of 105 still
        // counts.
        const bool above = bottomTolerance > 0.0f ? bottom <= area.pos.y + bottomTolerance : bottom < area.pos.y;
        if (above || r.pos.x < area.pos.x) candidates.push_back(it);
    }
    return TakeLeftmost(candidates, images);
}

// Stricter than TakeImage: an image merely to the left does not qualify, though one ending exactly
// at the area's top does.
nsPDFData::CImage* TakeImageBeforeSection(const nsPDFData::CLayout& area, std::list<nsPDFData::CImage*>& images) {
    std::vector<ImageSlot> candidates;
    for (auto it = images.begin(); it != images.end(); ++it) {
        const nsPDFData::CLayout& r = (*it)->m_layout;
        // Sorted by top edge: an image starting below the area's top cannot end above it.
        if (r.pos.y > area.pos.y) break;
        if (r.pos.y + r.siz.sy <= area.pos.y) candidates.push_back(it);
    }
    return TakeLeftmost(candidates, images);
}

namespace {

// Fractions are cut off, so 99.9 gives 99. NaN, infinities and values not above zero give 0, and
// large values are clamped, because converting a float outside int's range is undefined.
int WholeNumber(float v) {
    if (!std::isfinite(v) || v <= 0.0f) return 0;
    if (v >= 2147483647.0f) return 2147483647;
    return static_cast<int>(v);
}

void WriteImage(const nsPDFData::CImage& image, const std::wstring& imageDir, int& imageCount, std::string& out) {
    const int number = image.m_iImageNum;
    // The reader gives no number, or writes no file, for a picture it could not cut: an element
    // pointing at nothing would break the book.
    if (number <= 0) return;
    const std::wstring name = std::to_wstring(number) + L".jpg";
    if (!fileExist(nsWriters::JoinPackagePath(imageDir, name))) return;
    // The path is relative to the page files in "Text", hence the step up to reach "Images".
    out += "<img src=\"../Images/" + std::to_string(number) + ".jpg\" width=\"" +
           std::to_string(WholeNumber(image.m_fPixelWidth)) + "\" height=\"" +
           std::to_string(WholeNumber(image.m_fPixelHeight)) + "\" alt=\"\"/><br/>\n";
    // Tracks the highest number written, not a tally: images 3 and 7 leave it at 7.
    if (number > imageCount) imageCount = number;
}

}  // namespace

// Each pass removes an image from the list, so the loop ends, and an image that WriteImage skips
// is used up as well. Candidates are gathered anew each time, so the images come out from left to
// right.
void PlaceImages(const nsPDFData::CLayout& area, float bottomTolerance, std::list<nsPDFData::CImage*>& images,
                 const std::wstring& imageDir, int& imageCount, std::string& out) {
    while (nsPDFData::CImage* image = TakeImage(area, images, bottomTolerance)) {
        WriteImage(*image, imageDir, imageCount, out);
    }
}

void PlaceImagesBeforeSection(const nsPDFData::CLayout& area, std::list<nsPDFData::CImage*>& images,
                              const std::wstring& imageDir, int& imageCount, std::string& out) {
    while (nsPDFData::CImage* image = TakeImageBeforeSection(area, images)) {
        WriteImage(*image, imageDir, imageCount, out);
    }
}

}  // namespace nsEPubMarkup

// Uses no tolerance, so an image touching the area's top edge does not count as above it.
nsPDFData::CImage* CHtmlPageWriter::FindImage(nsPDFData::CLayout area, std::list<nsPDFData::CImage*>& images) {
    return nsEPubMarkup::TakeImage(area, images, 0.0f);
}
