// Clustering of the page's vector graphics into pictures.
//
// 1. No graphics: only ImageWordFilter.
// 2. Each graphic, taken out of the page in order: invisible or at most 2 x 2 -> destroyed; with a
//    clip rectangle -> destroyed, leaving a picture region of the clip rectangle unless that lies in
//    a user image area or inside a table area (grown by 6) whose table has no white text; any other
//    graphic starts a row cluster of its own.
// 3-5. Rows overlapping vertically merge (y order); inside a row, clusters overlapping horizontally
//    merge (x order).
// 6. A dense cluster (at least 5 segments, at least 2 x 2, trunc(sqrt(area)) below its segment
//    count) becomes a picture region 2 pt larger than its bounds with its smallest graphic sequence,
//    or only disappears when it lies in a user image area.
// 7. ImageWordFilter.
// 8-9. The remaining graphics are absorbed by the first image they lie on (within 2 pt when filled,
//    half their first stroke otherwise; the image grows) or kept, in graphic-sequence order.
// 10. More than kMaxImagesPerPage images: one picture of the whole page.

#include <algorithm>
#include <cmath>
#include <iterator>
#include <list>
#include <vector>

#include "Analysis/Epub/ImageFilter.h"
#include "Analysis/Geometry.h"
#include "Analysis/Graphics/Graphics.h"

namespace nsAnalysis {

using nsPDFData::CGrid;
using nsPDFData::CLogicTable;
using nsPDFData::CLogicUnitCell;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;
using nsPDFData::sGraphics;

namespace {

constexpr float kSmallGraphic = 2.0f;       // graphics at most this wide and high are noise
constexpr float kTableGrow = 6.0f;          // a clip this close to a table area belongs to the table
constexpr size_t kMinPictureSegments = 5;   // fewer segments are a frame or a shape, not a picture
constexpr float kMinPictureSide = 2.0f;
constexpr float kPictureMargin = 2.0f;      // picture regions are cut this much larger
constexpr int64_t kNoSequence = 65535;      // starting value of the smallest-sequence search
constexpr float kFilledTolerance = 2.0f;    // absorption tolerance of a filled graphic

// Owns the row clusters for the length of one pass; each row owns its children (not the graphics).
struct RowList {
    std::list<sGraphics*> rows;
    RowList() = default;
    RowList(const RowList&) = delete;
    RowList& operator=(const RowList&) = delete;
    ~RowList() {
        for (sGraphics* row : rows) {
            delete row;
        }
    }
};

bool WordsHaveWhite(const CTextBase* node) {
    const auto* line = AsTextLine(node);
    if (line == nullptr) {
        return false;
    }
    for (const CTextBase* element : line->m_lstWords) {
        const auto* word = AsTextWord(element);
        if (word != nullptr && static_cast<float>(word->m_textColor.r) > 0.9f &&
            static_cast<float>(word->m_textColor.g) > 0.9f && static_cast<float>(word->m_textColor.b) > 0.9f) {
            return true;
        }
    }
    for (const CTextBase* child : line->m_lstChildren) {
        if (WordsHaveWhite(child)) {
            return true;
        }
    }
    return false;
}

// A clipped graphic stands for a picture unless the user marked its place as an image area (the
// area becomes the picture) or it is the background of a table whose dark text is written over it.
bool ClipMakesPicture(const CTextPage* page, const CLayout& clip) {
    if (ImageRectContainImage(page->m_vecAreas, clip)) {
        return false;
    }
    for (const CGrid* table : page->m_vecTables) {
        if (table != nullptr && ContainRectOffset(table->m_layout, clip, kTableGrow) && !HasWhiteText(table)) {
            return false;
        }
    }
    return true;
}

CImage* NewPictureRegion(const CLayout& layout, int64_t graphicSeq) {
    auto* region = new CImage();
    region->m_layout = layout;
    region->m_iGraphicSeq = graphicSeq;
    return region;
}

// Merges, in sorted order, every cluster that overlaps the current one along one axis into it.
// moveContent hands the later cluster's content over to the current one.
template <class Overlaps, class MoveContent>
void MergeRun(std::list<sGraphics*>& clusters, Overlaps overlaps, MoveContent moveContent) {
    if (clusters.empty()) {
        return;
    }
    auto current = clusters.begin();
    auto next = std::next(current);
    while (next != clusters.end()) {
        if (overlaps(CommonRect((*current)->m_layout, (*next)->m_layout))) {
            moveContent(*current, *next);
            (*current)->m_layout = UnionRect((*current)->m_layout, (*next)->m_layout);
            delete *next;
            next = clusters.erase(next);
        } else {
            current = next;
            ++next;
        }
    }
}

bool IsPicture(const sGraphics* cluster) {
    size_t segments = 0;
    for (const CGraphicsLine* g : cluster->m_lstGraphics) {
        segments += g->m_vecSegments.size();
    }
    const CLayout& r = cluster->m_layout;
    if (segments < kMinPictureSegments || !(r.siz.sx >= kMinPictureSide) || !(r.siz.sy >= kMinPictureSide)) {
        return false;
    }
    // The product in float, its root in double, compared as a whole number without an int cast so
    // that huge or infinite areas stay defined (they are never pictures).
    const float area = r.siz.sx * r.siz.sy;
    return std::trunc(std::sqrt(static_cast<double>(area))) < static_cast<double>(segments);
}

float AbsorbTolerance(const CGraphicsLine* g) {
    if (g->m_bFilled) {
        return kFilledTolerance;
    }
    if (g->m_vecSegments.empty() || g->m_vecSegments.front() == nullptr) {
        return 0.0f;
    }
    return g->m_vecSegments.front()->m_fWidth / 2.0f;
}

CImage* FindAbsorbingImage(std::list<CImage*>& images, const CGraphicsLine* g) {
    const float tolerance = AbsorbTolerance(g);
    for (CImage* image : images) {
        if (ContainRectOffset(image->m_layout, g->m_bounds, tolerance)) {
            return image;
        }
    }
    return nullptr;
}

void DestroyGraphics(std::list<CGraphicsLine*>& graphics) {
    for (CGraphicsLine* g : graphics) {
        delete g;
    }
    graphics.clear();
}

// Step 2: sorts out the graphics that never cluster and makes a row of each of the others. The
// page's vector is left empty.
void SeedRows(CTextPage* page, RowList& rows) {
    std::vector<CGraphicsLine*> graphics;
    graphics.swap(page->m_vecGraphics);
    for (CGraphicsLine* g : graphics) {
        if (g == nullptr) {
            continue;
        }
        if (!g->m_bVisible || (g->m_bounds.siz.sx <= kSmallGraphic && g->m_bounds.siz.sy <= kSmallGraphic)) {
            delete g;
            continue;
        }
        if (g->m_bClipped) {
            if (ClipMakesPicture(page, g->m_clipLayout)) {
                CImage* region = NewPictureRegion(g->m_clipLayout, g->m_iGraphicSeq);
                region->m_fPixelWidth = g->m_bounds.siz.sx;
                region->m_fPixelHeight = g->m_bounds.siz.sy;
                page->m_lstImages.push_back(region);
            }
            delete g;
            continue;
        }
        auto* child = new sGraphics();
        child->m_lstGraphics.push_back(g);
        child->m_layout = g->m_bounds;
        auto* row = new sGraphics();
        row->m_lstChildren.push_back(child);
        row->m_layout = g->m_bounds;
        rows.rows.push_back(row);
    }
}

// Step 6: dense clusters become picture regions; their graphics are destroyed.
void MakePictures(CTextPage* page, RowList& rows) {
    for (sGraphics* row : rows.rows) {
        for (auto it = row->m_lstChildren.begin(); it != row->m_lstChildren.end();) {
            sGraphics* cluster = *it;
            if (!IsPicture(cluster)) {
                ++it;
                continue;
            }
            if (!ImageRectContainImage(page->m_vecAreas, cluster->m_layout)) {
                int64_t smallest = kNoSequence;
                for (const CGraphicsLine* g : cluster->m_lstGraphics) {
                    smallest = std::min(smallest, g->m_iGraphicSeq);
                }
                const CLayout& r = cluster->m_layout;
                page->m_lstImages.push_back(NewPictureRegion(
                    CLayout(r.pos.x, r.pos.y, r.siz.sx + kPictureMargin, r.siz.sy + kPictureMargin), smallest));
            }
            DestroyGraphics(cluster->m_lstGraphics);
            delete cluster;
            it = row->m_lstChildren.erase(it);
        }
    }
}

}  // namespace

bool HasWhiteText(const CGrid* grid) {
    if (grid == nullptr || grid->m_pLogicTable == nullptr) {
        return false;
    }
    for (const CLogicUnitCell* cell : grid->m_pLogicTable->m_vecCells) {
        if (cell != nullptr && WordsHaveWhite(cell->m_pContent)) {
            return true;
        }
    }
    return false;
}

void AllInOneImage(CTextPage* page) {
    if (page == nullptr) {
        return;
    }
    for (CImage* image : page->m_lstImages) {
        delete image;
    }
    page->m_lstImages.clear();
    for (CGraphicsLine* g : page->m_vecGraphics) {
        delete g;
    }
    page->m_vecGraphics.clear();
    page->m_lstImages.push_back(NewPictureRegion(page->m_layout, 1));
}

void GraphicsFilter(CTextPage* page) {
    if (page == nullptr) {
        return;
    }
    if (page->m_vecGraphics.empty()) {
        if (!page->m_lstImages.empty()) {
            ImageWordFilter(page);
        }
        return;
    }

    RowList rows;
    SeedRows(page, rows);
    if (rows.rows.empty()) {
        if (!page->m_lstImages.empty()) {
            ImageWordFilter(page);
        }
        return;
    }

    const auto overlapsInY = [](const CLayout& common) { return common.siz.sy > 0.0f; };
    const auto overlapsInX = [](const CLayout& common) { return common.siz.sx > 0.0f; };
    const auto moveChildren = [](sGraphics* into, sGraphics* from) {
        into->m_lstChildren.splice(into->m_lstChildren.end(), from->m_lstChildren);
    };
    const auto moveGraphics = [](sGraphics* into, sGraphics* from) {
        into->m_lstGraphics.splice(into->m_lstGraphics.end(), from->m_lstGraphics);
    };
    rows.rows.sort(SortLineByYPos);
    MergeRun(rows.rows, overlapsInY, moveChildren);
    for (sGraphics* row : rows.rows) {
        row->m_lstChildren.sort(SortLineByXPos);
        MergeRun(row->m_lstChildren, overlapsInX, moveGraphics);
    }

    MakePictures(page, rows);

    if (!page->m_lstImages.empty()) {
        ImageWordFilter(page);
    }

    // Absorption only grows images, so a page already past the image limit ends as one picture of
    // the whole page whatever happens to its graphics: skip the graphics x images walk.
    const bool allInOne = page->m_lstImages.size() > kMaxImagesPerPage;
    std::vector<CGraphicsLine*> retained;
    for (sGraphics* row : rows.rows) {
        for (sGraphics* cluster : row->m_lstChildren) {
            if (allInOne) {
                DestroyGraphics(cluster->m_lstGraphics);
                continue;
            }
            for (CGraphicsLine* g : cluster->m_lstGraphics) {
                if (CImage* image = FindAbsorbingImage(page->m_lstImages, g)) {
                    image->m_layout = UnionRect(image->m_layout, g->m_bounds);
                    delete g;
                } else {
                    retained.push_back(g);
                }
            }
            cluster->m_lstGraphics.clear();
        }
    }

    std::stable_sort(retained.begin(), retained.end(), SortGraphicsLinesBySeqNum);
    page->m_vecGraphics = std::move(retained);

    if (page->m_lstImages.size() > kMaxImagesPerPage) {
        AllInOneImage(page);
    }
}

}  // namespace nsAnalysis
