#pragma once
// Reflowable output (EPUB and the reserved HTML destination). A reflowing reader wraps the text
// itself, so the page needs reading order and paragraph grouping but no paragraph geometry.
//
// EPubTextFilter turns the captured text (one flow per captured line piece) into flows from top to
// bottom, blocks from left to right inside a flow, and lines from top to bottom inside a block;
// linesToSectionForEPub then groups every block's lines into sections (type 2), one per paragraph.
// After both: no line, block or flow is empty and no paragraph-format field is set.
//
// Ownership: the page's text list owns its flows, a flow its blocks, a block its children, a line
// its words. A line that floats out becomes the content of a new text box appended to the page's
// text boxes; every other operation only relinks words and lines, so no word is lost or held twice.

#include "Common/BaseData/BaseData.h"

namespace nsAnalysis {

// ---- The pass ----------------------------------------------------------------------------------

// Reading order and line clean-up of a captured page. A page without text is left unchanged.
void EPubTextFilter(nsPDFData::CTextPage* page);

// Sorts the flows by the text sequence of their first words and removes, joins or floats the
// artefact pieces: text drawn twice, text painted over a run that holds it, drop caps (joined to
// the line they open, never floated), much taller pieces, and pieces of one line drawn by
// consecutive text commands. Flows that do not have the captured shape (one block holding one
// line) are left as they are.
void MergeWordsForEPub(nsPDFData::CTextPage* page);

// When both flows hold at most one block of at most one line, all words of each share one font
// name, the names are equal and their largest sizes differ by at most 0.1, the taller flow (flowB
// on equal heights) and its block, line and words take the y and height of the other.
void ResetFlowLayout(nsPDFData::CTextLine* flowA, nsPDFData::CTextLine* flowB);

// Sorts the band's blocks by x and joins neighbours that overlap horizontally, or that lie less
// than 4 pt apart while overlapping vertically by more than 0.8 of the smaller height. The page is
// not used.
void SubLineByXPosForEPub(nsPDFData::CTextLine* band, nsPDFData::CTextPage* page);

// In every block of every band: removes lines drawn twice, joins lines lying on each other, and
// re-lays runs of lines that still touch so that none overlaps the next (with the page's
// measuring callback). Each band's rectangle is recomputed.
void EPubSubColumnByYPos(nsPDFData::CTextPage* page);

// ---- Paragraphs --------------------------------------------------------------------------------

// Replaces the children of every block of every flow by sections (type 2) in order, each holding
// the lines of one paragraph, with the union of its lines as rectangle. A child that is not a line
// (a table) gets a section of its own.
void linesToSectionForEPub(nsPDFData::CTextPage* page);

// True when the three lines begin one paragraph. l2 and l3 may be null. bTwoLine is set first and
// cleared only when the pitch test fails with the second gap much smaller than the first; it tells
// whether l1 and l2 may still form a paragraph of two lines.
bool FitThreeLineRule(const nsPDFData::CTextLine* l1, const nsPDFData::CTextLine* l2,
                      const nsPDFData::CTextLine* l3, bool& bTwoLine);

// True when the two lines form one paragraph inside a block whose right edge is rightBound. l2 may
// be null. The float argument is not used.
bool FitTwoLineRule(const nsPDFData::CTextLine* l1, const nsPDFData::CTextLine* l2, float unused, float rightBound);

// True when l3 continues the paragraph of l1 and l2 (all three must be given).
bool IsLineContinue(const nsPDFData::CTextLine* l1, const nsPDFData::CTextLine* l2, const nsPDFData::CTextLine* l3);

// True when the line looks like a table-of-contents entry: more than six equal leader characters
// (- . _ U+00B7) in a row across its words' texts.
bool IsLineFitCatalog(const nsPDFData::CTextLine* line);

}  // namespace nsAnalysis
