#pragma once
// Underlines, strike-throughs and highlights. PDF files paint them as vector graphics, not as text
// attributes: this pass finds the graphics that decorate words, turns them into attributes of the
// words' fonts (underline, strike-through) or of the words (highlight), and flags every graphic that
// did so as consumed, so that rule extraction ignores it and the graphics clean-up removes it.
//
// Two steps: GetTextAttrGraphics picks the candidates right after the graphics are captured, and
// TextLineFilter applies them once the page's text tree (flows of blocks of lines of words) exists.
//
// Geometry is in points, origin top left, y down. A segment's rectangle is its bounds, a graphic's
// its bounds. Graphics colours are on 0..255.
//
// Ownership: the candidate vectors only point at graphics the page owns. They are dead once the
// table pass has cleaned up the page's graphics (consumed graphics are destroyed there): do not
// read them afterwards.

#include <vector>

#include "Common/BaseData/BaseData.h"

namespace nsAnalysis {

// Picks the decoration candidates from the page's visible graphics, in vector order. Both vectors
// are emptied first.
// - lines: graphics with exactly one straight, stroked segment of non-zero stroke alpha whose
//   bounds are at least 3 pt wide (the segment's length, not its stroke width), and whose ends meet
//   no steep stroke (FindCrossedVerticalLine).
// - rects (only when bNoRectangles is false): filled graphics of non-zero fill alpha without a clip
//   rectangle that form a rectangle (IsRectangle).
void GetTextAttrGraphics(nsPDFData::CTextPage* page, std::vector<nsPDFData::CGraphicsLine*>& lines,
                         std::vector<nsPDFData::CGraphicsLine*>& rects, bool bNoRectangles);

// Sorts the page's text list by y (stable), applies the line candidates and, unless bNoRectangles
// is set, the rectangle candidates (which end up sorted by y, see SetRectanglesForTexts).
void TextLineFilter(nsPDFData::CTextPage* page, const std::vector<nsPDFData::CGraphicsLine*>& lines,
                    std::vector<nsPDFData::CGraphicsLine*>& rects, bool bNoRectangles);

// The graphic has 4 or 5 segments, is not both narrower and lower than 6, and its first four
// segments are straight and lie as the sides of an axis-parallel rectangle: two thin (at most 3)
// opposite sides of lengths within 3 of each other, two thin crossing sides likewise, and the
// distance between the first and third side within 3 of the second side's length. Which pair runs
// horizontally is taken from the first segment (wider than high: horizontal). A fifth segment is
// not examined.
bool IsRectangle(const nsPDFData::CGraphicsLine* graphic);

// The graphic is a thin filled rectangle that capture rewrote into one stroked centre segment (the
// rectangle's thickness as its width): filled, with exactly one straight, stroked segment. Capture
// gives a filled graphic a single segment only by that rewrite (a fill of fewer than two segments is
// recorded unfilled), so this tells the rewritten rules apart from fills. Generated reports draw
// nearly every rule this way; the decoration, rule and clean-up passes treat it as a stroked rule.
bool IsThinRule(const nsPDFData::CGraphicsLine* graphic);

// True when one of graphics (unfilled or a thin rule, exactly one straight stroked segment S of
// stroke alpha above 0) is a steep stroke at an end of segment: S higher than 3 and than it is
// wide, at an angle strictly between 80 and 100 degrees, S.y - 3 < segment.y < S.bottom + 3, and
// S.x strictly within 3 of the segment's left or right end. Such a segment is a table or box rule, not a decoration.
bool FindCrossedVerticalLine(const std::vector<nsPDFData::CGraphicsLine*>& graphics,
                             const nsPDFData::CLineObject* segment);

// Applies the line candidates, in vector order, to the words of the page's flows. The text list must
// be sorted by y (TextLineFilter does that): the walk stops at the first flow below the line.
// A line through the upper 60 % of a word strikes it through (a second one makes it double); a line
// lower down but above the word's bottom + 2 underlines it in the segment's colour (kind 3 when the
// segment is dashed, a second one makes it double). A graphic that decorated a word is consumed.
void SetLinesForTexts(const std::vector<nsPDFData::CGraphicsLine*>& lines, nsPDFData::CTextPage* page);

// Sorts the rectangle candidates by the y of their bounds (stable, in place) and applies them to the
// words of the page's flows (text list sorted by y, as for SetLinesForTexts): a rectangle that is
// not near-white, about as high as the text line and as the word, and covers more than 80 % of the
// word's width highlights the word in its fill colour. A graphic that highlighted a word is consumed.
// Strips stacked edge to edge in one colour and width, at least one of them fitting its text line,
// form a shaded panel: each of them also takes the text lines it runs more than 6 pt beyond, and its
// words keep the strip's right edge as their panel's right edge.
void SetRectanglesForTexts(std::vector<nsPDFData::CGraphicsLine*>& rects, nsPDFData::CTextPage* page);

}  // namespace nsAnalysis
