#pragma once
// Paragraphs for the destinations that write flowing text (Word, RTF/DOC, presentations, Pages).
//
// The paragraph pass turns every block's lines into sections (type 2), each holding the lines of
// one paragraph or exactly one table, gives every section its paragraph format (indents, space
// before, line-spacing mode and value), stands blank sections in for vertical gaps, recognises
// list items, and then fits every line with the character-spacing compression.
//
// Safety decisions every function here keeps:
//   - a line whose measured height is not above 0 never joins a paragraph, and a paragraph whose
//     line heights cannot be measured gets single spacing;
//   - gaps filled with blank sections must be finite and are clamped to the page height (itself at
//     most kMaxPageHeight), so a malformed page cannot make the fill loop run away;
//   - heights cut or shrunk here never become negative;
//   - no line, word or table is dropped or freed: grouping only relinks children.

#include <cstdint>
#include <list>

#include "Analysis/Compress.h"
#include "Common/BaseData/BaseData.h"

namespace nsAnalysis {

using TextList = std::list<nsPDFData::CTextBase*>;

// Largest page side a PDF can declare, in points; every gap filled with blank sections is clamped to it.
inline constexpr float kMaxPageHeight = 14400.0f;

// ---- The pass ----------------------------------------------------------------------------------

// Builds paragraphs, formats and blank sections for every flow of the page, compresses every
// paragraph line, then wraps and formats every text box. `bFirst` stacks the blocks of a flow below
// the previous flow (no destination sets it); `bWord` lets the compression scale horizontally;
// `bPpt` and `bPages` choose how line spacing is derived (and `bPages` moves lines to it).
void ParagraphFilter(nsPDFData::CTextPage* page, bool bFirst, bool bWord, bool bPpt, bool bPages);

// Joins a column's last paragraph with the next column's first one where the column cut it mid-sentence
// (Word and RTF only: their writers put the column break inside the paragraph). The first line of the
// carried part gets m_bColumnBreakBefore, the block it came from m_bColumnCarried. Needs `cb` to measure.
void CarryParagraphsAcrossColumns(nsPDFData::CTextPage* page, GetStringWidthFunc cb);

// ---- Grouping and list items -------------------------------------------------------------------

// Replaces the lines and tables of `block` by sections, in order. `rightBound` is the x the block's
// text may not pass, `bottomBound` the y it may not reach. A section of a line-copy block is a line
// copy with the block's owns-words flag. Children that are neither lines nor tables get a section
// of their own, so nothing is lost.
void linesToSection(nsPDFData::CTextLine* block, float rightBound, float bottomBound, CompressedFontList& fonts,
                    GetStringWidthFunc callback);

// Measures a line once for grouping and compression: sets every word's trailing-space count (and
// tab position, measured from `tabOrigin`), shares narrow gaps out between neighbouring words, sets
// the line's compress, uniform-style and list-item flags and raises its largest font size, and adds
// the line's font to `fonts` when a uniform line needs compression. `bTab` tells whether a tab gap
// was found. Returns the stretch ratio (captured extent / natural width); a line that cannot be
// measured returns 1 and is never marked for compression.
float preCalculateLineCompress(nsPDFData::CTextLine* line, bool& bTab, float tabOrigin, CompressedFontList& fonts,
                               GetStringWidthFunc callback);

// True when the first `count` characters of `text` form a list-item marker ("1", "1.", "(1)",
// "(iii)", "A)" ...). At most 8 characters are read; positions at or beyond `count` read as 0.
bool fitListItem(const wchar_t* text, uint16_t count);

// Measured width of the line's first word: characters up to the first one from U+2E80 on (which is
// taken itself when nothing else was), continuing into the next word while no space follows.
float GetNextWordWidth(nsPDFData::CTextLine* line, GetStringWidthFunc callback);

// ---- Blank sections ----------------------------------------------------------------------------

// Inserts blank sections before `pos` in `list` to fill `gap` points: 10 pt ones while 20 pt or more
// remain, then one of the rest cut down to 1/20 pt. Returns the part cut off. The gap is clamped to
// `maxGap` (and kMaxPageHeight); a gap that is not finite and above 0 inserts nothing and returns 0.
// A blank is a line copy with `section`'s owns-words flag when `section` is one (section may be null).
float writeBlackSection(nsPDFData::CTextLine* section, float gap, TextList& list, TextList::iterator pos,
                        float maxGap = kMaxPageHeight);

// Turns the distance from `top` down to the section's first child into space before (up to 4 pt),
// blank sections (beyond 4 pt, or for a table beyond 0.7 pt) or, for an overlap, a shift down of the
// section and its first child. Returns what is left of the distance. `pos` is the section's
// position in `list`.
float writeBlackSpaceForSection(float top, nsPDFData::CTextLine* section, TextList& list, TextList::iterator pos);

// ---- Formats -----------------------------------------------------------------------------------

// Sets the paragraph format of `section` (at `pos` in `list`) between `left` and `right`, below
// `top` (the previous paragraph's bottom) and above `bottom`. `rightEdge` and `bottomOut` receive
// the paragraph's right edge and bottom. `pageHeight` is -1 when there is no page (table cells).
// Returns the y of the section's first child after adjustment.
float calculateSectionFormat(nsPDFData::CTextLine* section, TextList& list, TextList::iterator pos, float left,
                             float top, float right, float bottom, float& rightEdge, float& bottomOut, bool unused,
                             float pageHeight, CompressedFontList& fonts, bool bWord, GetStringWidthFunc callback,
                             bool bPpt, bool bPages);

// Builds and formats the paragraphs of every cell and compresses their lines. Returns the table's
// bottom: y + height + border thickness.
float calculateTableFormat(nsPDFData::CLogicTable* table, CompressedFontList& fonts, bool bWord,
                           GetStringWidthFunc callback, bool bPpt, bool bPages);

// Wraps a text box's line or table as block -> section -> content and formats it. Returns the
// table's bottom for a table, otherwise the content's bottom. Other content is left as it is.
float calculateTextboxFormat(nsPDFData::CTextBox* box, CompressedFontList& fonts, bool bWord,
                             GetStringWidthFunc callback, bool bPpt, bool bPages);

}  // namespace nsAnalysis
