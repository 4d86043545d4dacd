#pragma once
// Ruling lines ("rules") of a page: the straight, thin, nearly axis-parallel segments of its vector
// graphics that tables are detected from. Extraction fills two rule lists (horizontal sorted by y,
// vertical by x) with collinear pieces merged and unanchored page-wide rules left out; the marking
// operations record which page rules a placed table used (whole, or as cut ranges along the rule's
// axis) so that the graphics clean-up can remove or shorten them. Grid lines, the synthetic segments
// every table grid is made of, are created here too.
//
// Rule lists never own their elements: every rule stays a segment of its page graphic. All
// comparisons are on floats in PDF points (origin top left, y down) unless a double is named.

#include <list>
#include <vector>

#include "Common/BaseData/BaseData.h"

namespace nsAnalysis {

using RuleList = std::list<nsPDFData::CLineObject*>;

// Thresholds of rule extraction and marking, in points unless named otherwise.
inline constexpr float kMaxRuleThickness = 3.0f;     // |dy| of a horizontal, |dx| of a vertical candidate
inline constexpr int kMaxRuleSlopeDegrees = 5;       // truncated whole degrees
inline constexpr double kNearWhiteComponent = 250.0; // a stroke whose r, g and b all exceed it is no rule
inline constexpr float kSmallRectangle = 20.0f;      // rectangle graphics below this both ways give no rules
inline constexpr float kLongRuleShare = 0.8f;        // of the page width (height): such rules must be anchored
inline constexpr float kAnchorTolerance = 5.0f;      // long rule end to a perpendicular rule
inline constexpr float kCollinearBand = 3.0f;        // added to the band's first stroke width
inline constexpr float kMergeGap = 4.0f;             // largest gap that still merges two pieces
inline constexpr float kMinRuleLength = 6.0f;        // merged rules this long or shorter are dropped
inline constexpr float kAreaTolerance = 4.0f;        // table marking and cut-range joining
inline constexpr float kBorderThickness = 1.0f;      // thickness of a border grid line

// Comparators (strict less-than, for stable sorts): rule-rectangle y, rule-rectangle x, graphic bounds y.
bool SortHorilize(const nsPDFData::CLineObject* a, const nsPDFData::CLineObject* b);
bool SortVertical(const nsPDFData::CLineObject* a, const nsPDFData::CLineObject* b);
bool SortGraphHorilize(const nsPDFData::CGraphicsLine* a, const nsPDFData::CGraphicsLine* b);

// Start and length of a rule rectangle along the rule's own axis (x and width for a horizontal rule,
// y and height for a vertical one), and its position across it.
float RuleStart(const nsPDFData::CLineObject* rule, bool bHorizontal);
float RuleLength(const nsPDFData::CLineObject* rule, bool bHorizontal);
float RuleCross(const nsPDFData::CLineObject* rule, bool bHorizontal);

// Fills the two rule lists (expected empty) from the page graphics that are not consumed and either
// unfilled or thin rules (IsThinRule), leaving out small closed boxes: candidate segments get their
// horizontal flag, rule rectangle and owner sequence (and lose any earlier merge state), then both
// lists are sorted, unanchored long rules leave them and collinear pieces are merged. Returns false
// only when there are no graphics, leaving the lists untouched.
bool PreProcessLines(const std::vector<nsPDFData::CGraphicsLine*>& graphics, RuleList& horiRules,
                     RuleList& vertRules, float pageWidth, float pageHeight);

// Drops from the lists (never from the page) horizontal rules of at least 0.8 x page width with no
// vertical rule near either end, then vertical rules of at least 0.8 x page height not met at both
// ends by the remaining horizontal rules. Both lists must be sorted (horizontal by y, vertical by x).
void MoveOutLongLines(RuleList& horiRules, RuleList& vertRules, float pageWidth, float pageHeight);

// Merges collinear pieces of a list sorted across the rules (y for horizontal rules), then drops
// the absorbed pieces and every rule of length 6 or less from the list.
void MergeLines(RuleList& rules, bool bHorizontal);

// Sorts one band of collinear rules along their axis and merges each piece into the current rule
// when it starts at most 4 after the current rule's end; absorbed pieces get the merged flag and
// are listed in the current rule's merged segments. Pieces already flagged merged are passed over.
void MergeFlowLines(RuleList& band, bool bHorizontal);

// Marks a rule (its merged pieces first) against a table area: wholly inside (within 4) sets the
// table-line flag, otherwise the stretch inside the area becomes a cut range.
void MarkTableLineCustomized(nsPDFData::CLineObject* rule, const nsPDFData::CLayout& area);

// Adds the cut range (from, to), joining ranges closer than 4 so the list stays sorted and disjoint.
void AddDeleteRangeToLine(nsPDFData::CLineObject* rule, float from, float to);

// New grid line over (x, y, w, h): bounds and rule rectangle both that rectangle, horizontal when
// w > 2, everything else zero or false (colour 0, 0, 0, 0). The caller owns it.
nsPDFData::CLineObject* CreateFakeLineObject(float x, float y, float w, float h);

}  // namespace nsAnalysis
