#pragma once
// Candidate table areas from a page's rules: rules are grouped by proximity, each group is tested
// against the shape of a ruled table, and an accepted group becomes a table area (CGrid, kind 1)
// holding grid lines: four synthetic 1 pt borders plus copies of the inner rules. Also builds the
// grid lines of a user-marked area from the rules inside it, and answers the two look-ups the table
// passes need around a grid: the page text in its area and the page rules that belong to it.
//
// Grids and their grid lines never point into the page graphics except through the real-rule lists
// (m_lstRealHoriLines, m_lstRealVertLines), which the page's graphics own.

#include <list>
#include <vector>

#include "Analysis/Table/Rules.h"
#include "Common/BaseData/BaseData.h"

namespace nsAnalysis {

inline constexpr float kGroupingGap = 4.0f;       // rules closer than this join a group
inline constexpr size_t kMinGroupRules = 3;       // horizontal plus vertical rules of a group
inline constexpr float kMinAreaSide = 20.0f;      // group rectangle width and height
inline constexpr float kBorderSnap = 4.0f;        // inner rules this close to a border are the border
inline constexpr float kCurveMargin = 6.0f;       // curved graphics in the grown group veto it
inline constexpr float kBoxTolerance = 5.0f;      // closed inner boxes
inline constexpr float kMinMeanRowHeight = 7.0f;  // group height / horizontal grid lines
inline constexpr float kMinMeanColWidth = 10.0f;  // group width / vertical grid lines
inline constexpr float kUserAreaGrow = 3.0f;      // rules inside the user's area grown by this are copied
inline constexpr float kTextShare = 0.5f;         // text in an area: more than this of its width and height

// Groups the rules and appends each accepted table area to grids: bands top to bottom, column
// groups left to right within a band, groups top to bottom within a column group. The rule lists are
// only read. The caller owns the new grids.
void DivideLinesArea(std::vector<nsPDFData::CGrid*>& grids, const RuleList& horiRules, const RuleList& vertRules,
                     const std::vector<nsPDFData::CGraphicsLine*>& graphics);

// Tests one group (rules and rectangle) and returns a new table area, or null when the group is no
// table. Empties the group's rule lists either way.
nsPDFData::CGrid* FitTableRule(nsPDFData::sLineObjects* group, const std::vector<nsPDFData::CGraphicsLine*>& graphics);

// True when some graphic with a curved segment lies inside area grown by 6.
bool FindCurve(const nsPDFData::CLayout& area, const std::vector<nsPDFData::CGraphicsLine*>& graphics);

// Gives a user-marked area its grid lines from the page rules in or across it: top and left borders
// first, then the inner lines, then bottom and right borders, with the four border pointers set. The
// grid's line lists are expected empty and its border pointers null.
void GetTableAreaLines(nsPDFData::CGrid* grid, const RuleList& horiRules, const RuleList& vertRules);

// Appends a new CTextLineCopy of every top-level page text element lying more than half inside area
// in both directions. The caller owns the copies; they share the page's words.
void GetTableAreaText(std::list<nsPDFData::CTextBase*>& texts, const nsPDFData::CTextPage* page,
                      const nsPDFData::CLayout& area);

// Appends to the grid's real-rule lists, in list order, the horizontal rules overlapping its area
// vertically and the vertical rules overlapping it horizontally (each within 4).
void GetTableRealLines(const RuleList& horiRules, const RuleList& vertRules, nsPDFData::CGrid* grid);

}  // namespace nsAnalysis
