#pragma once
// The vector graphics left on a page after decorations and tables took theirs. GraphicsFilter
// decides, for every remaining graphic, whether it is dropped, becomes part of a picture region (an
// image record without pixels standing for an area to cut from a render of the page), is swallowed
// by an image it lies on, or stays a vector graphic for the writers to draw.
//
// Geometry is in points, origin top left, y down. Every list sort here is stable with a strict
// less-than key, so equal keys keep their previous order.
//
// Ownership: the page owns its graphics and images. Every graphic taken out of the page is either
// destroyed exactly once or handed back to the page's vector; picture regions are new images owned
// by the page's list. The user's image areas (m_vecAreas) and the table grids (m_vecTables) are read
// only.

#include <cstddef>
#include <vector>

#include "Analysis/Geometry.h"  // ContainPartRect and ImageRectContainImage, the area tests
#include "Common/BaseData/BaseData.h"

namespace nsAnalysis {

// Pages with more images than this become one picture of the whole page (AllInOneImage).
inline constexpr size_t kMaxImagesPerPage = 10000;

// The graphics pass; see GraphicsFilter.cpp for the steps. Edits the page's graphics and images in
// place and runs ImageWordFilter (Analysis/Epub/ImageFilter.h) on the images. Null page: nothing.
void GraphicsFilter(nsPDFData::CTextPage* page);

// True when some word in the cells of the grid's table has red, green and blue each above 0.9
// (single precision; captured text colours are on 0..1). False for a null grid, a grid without a
// table and a table without text.
bool HasWhiteText(const nsPDFData::CGrid* grid);

// Destroys every image and graphic of the page and appends one picture region covering the page
// rectangle, with graphic sequence 1.
void AllInOneImage(nsPDFData::CTextPage* page);

// Cluster comparators: x (y) of the bounding rectangles, ascending.
inline bool SortLineByXPos(const nsPDFData::sGraphics* a, const nsPDFData::sGraphics* b) {
    return a->m_layout.pos.x < b->m_layout.pos.x;
}
inline bool SortLineByYPos(const nsPDFData::sGraphics* a, const nsPDFData::sGraphics* b) {
    return a->m_layout.pos.y < b->m_layout.pos.y;
}

// Graphics by graphic sequence, ascending; also orders the table pass's filled rectangles.
inline bool SortGraphicsLinesBySeqNum(const nsPDFData::CGraphicsLine* a, const nsPDFData::CGraphicsLine* b) {
    return a->m_iGraphicSeq < b->m_iGraphicSeq;
}

}  // namespace nsAnalysis
