#pragma once
// Table services of the page view, on a page captured for the view (not for a conversion): finding
// the tables of a whole page, building the table of one area the user drew, and rebuilding an area's
// table after its grid was edited.
//
// Unlike the conversion's table passes these never change the page: no word leaves the page text,
// no rule is marked or removed, and cells get no text, borders or fills. The only thing written to
// the page is its rule caches (m_lstHoriRules, m_lstVertRules, m_bRulesExtracted), filled once per
// page and shared by the calls that follow on the same page.
//
// Grids outlive the page: they keep no pointer into its graphics or text.
//
// Each call works on one page and its grids only and takes no lock; the caller owns both and must
// not use the same grid from two threads.

#include "Common/BaseData/BaseData.h"

namespace nsAnalysis {

// Fills the page's rule caches from its graphics unless they were filled before. A page without
// graphics leaves the caches empty and not marked as filled. Null page: nothing.
void EnsurePageRules(nsPDFData::CTextPage* page);

// Whole-page detection: groups the page's rules into candidate areas and builds each by its border
// lines; an area with text that passes the acceptance test of automatic detection (at least 3 row
// and 3 column boundaries, text found in the cells) joins the page's table list, owned by the page,
// with the page's number, its table and its line lists sorted (horizontal by y, vertical by x). The
// two method flags are taken for the page view's sake but do not change the build: detection on a
// whole page always goes by the border lines. Null page: nothing.
void RecognizeTableFilter(nsPDFData::CTextPage* page, bool byData, bool minimunDivide);

// One user-drawn area: its table and grid lines are discarded, the lines are made afresh from the
// page's rules in and across the area, and its table is built by minimum division, by data or by
// border (minimum division wins when both flags are set) and attached whatever it holds (it stays
// null when the lines give no cell). The line lists end sorted. Null page or grid: nothing.
void RecognizeTableArea(nsPDFData::CTextPage* page, nsPDFData::CGrid* grid, bool byData, bool minimunDivide);

// After a grid edit: the grid's table is replaced by the one its lines give as they stand (no
// tidying), or none when they give no cell. Null grid: nothing.
void RebuildTableArea(nsPDFData::CGrid* grid);

}  // namespace nsAnalysis
