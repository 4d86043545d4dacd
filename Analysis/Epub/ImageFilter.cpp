// Clipping and merging of a page's images.

#include "Analysis/Epub/ImageFilter.h"

#include <algorithm>
#include <iterator>
#include <list>
#include <vector>

#include "Analysis/Geometry.h"

namespace nsAnalysis {

using nsPDFData::CImage;
using nsPDFData::CLayout;
using nsPDFData::CTextPage;

namespace {

// Clips the rectangle to the page's left and top edges and to the page's size. The right and
// bottom edges are not clipped further: an image reaching past them keeps its position.
void ClipToPage(CLayout& r, const CLayout& pageRect) {
    if (r.pos.x < 0.0f) {
        r.siz.sx += r.pos.x;
        r.pos.x = 0.0f;
    }
    if (r.pos.y < 0.0f) {
        r.siz.sy += r.pos.y;
        r.pos.y = 0.0f;
    }
    if (r.siz.sx > pageRect.siz.sx) {
        r.siz.sx = pageRect.siz.sx;
    }
    if (r.siz.sy > pageRect.siz.sy) {
        r.siz.sy = pageRect.siz.sy;
    }
}

// Below 0.1 pt either way nothing would show; a size that is not a number cannot be cut out.
bool TooThin(const CLayout& r) {
    return !(static_cast<double>(r.siz.sx) >= 0.1) || !(static_cast<double>(r.siz.sy) >= 0.1);
}

struct Row {
    CLayout rect;
    std::list<CImage*> images;  // not owned
};

// Merges the horizontally overlapping images of a row; the survivors go back to `out`.
void MergeRow(Row& row, std::list<CImage*>& out) {
    row.images.sort(SortByXPos);
    CImage* current = nullptr;
    for (CImage* image : row.images) {
        if (current == nullptr) {
            current = image;
            continue;
        }
        if (CommonRect(current->m_layout, image->m_layout).siz.sx > 0.0f) {
            current->m_layout = UnionRect(current->m_layout, image->m_layout);
            current->m_iGraphicSeq = std::max(current->m_iGraphicSeq, image->m_iGraphicSeq);
            delete image;
        } else {
            out.push_back(current);
            current = image;
        }
    }
    if (current != nullptr) {
        out.push_back(current);
    }
    row.images.clear();
}

}  // namespace

void ImageWordFilter(CTextPage* page) {
    if (page == nullptr || page->m_lstImages.empty()) {
        return;
    }
    auto& images = page->m_lstImages;
    for (auto it = images.begin(); it != images.end();) {
        CImage* image = *it;
        if (image == nullptr) {
            it = images.erase(it);
            continue;
        }
        ClipToPage(image->m_layout, page->m_layout);
        if (TooThin(image->m_layout)) {
            delete image;
            it = images.erase(it);
        } else {
            ++it;
        }
    }
    if (images.empty()) {
        return;
    }

    std::list<CImage*> pending;
    pending.swap(images);
    pending.sort(SortByYPos);
    std::vector<Row> rows;
    for (CImage* image : pending) {
        if (!rows.empty() && CommonRect(rows.back().rect, image->m_layout).siz.sy > 0.0f) {
            rows.back().rect = UnionRect(rows.back().rect, image->m_layout);
            rows.back().images.push_back(image);
        } else {
            rows.push_back(Row{image->m_layout, {image}});
        }
    }
    pending.clear();
    for (Row& row : rows) {
        MergeRow(row, images);
    }
    images.sort(SortImageBySeqNum);
}

void SortImageByYPos(CTextPage* page) {
    if (page == nullptr) {
        return;
    }
    page->m_lstImages.sort(SortByYPos);
}

}  // namespace nsAnalysis
