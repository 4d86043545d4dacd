#pragma once
// The last layout passes of a page read, one per kind of destination. They turn the captured text
// (one flow per captured line) into the tree the writers read: flows from top to bottom, blocks
// from left to right inside a flow, lines and tables from top to bottom inside a block, and
// floating text boxes beside them. They also move the tables detected on the page out of their
// grids into that tree or into text boxes.
//
// Tables and grids: the page owns the grids of its tables list. A table that enters the text tree
// or a text box is taken out of its grid first (the grid's table pointer becomes null), and the
// grid, which then holds nothing the page still needs, is destroyed when the tables list is
// emptied. So a table is never owned twice and a grid is never leaked.

#include "Common/BaseData/BaseData.h"

namespace nsAnalysis {

// Flowing output (Word, RTF and DOC with Word option 1 or 2, plain text, Pages, Numbers, Keynote).
// At exit: flows sorted by y, each flow's blocks by x, each block's lines and tables by y; no line
// without words, no empty block or flow; tables only in a flow's first block, every other table in
// a text box with the table's rectangle; the tables list is empty.
void WordFilter(nsPDFData::CTextPage* page);

// Positioned output: as WordFilter, except that with `presentation` set (slides) every table goes
// into a text box of its own (zero rectangle) before the text is arranged, and with it clear
// (spreadsheets) the tables enter the text list as WordFilter does.
void PptFilter(nsPDFData::CTextPage* page, bool presentation);

// Recognised (OCR) pages of the flowing destinations: the WordFilter arrangement without its
// clean-up (tables stay in whichever block they are, wordless lines and empty blocks stay), every
// table at its most frequent font size and every block's lines at the sizes of their font runs.
void WordFilterOCR(nsPDFData::CTextPage* page);

// Recognised pages of the positioned destinations: no word merge; bands join by their gaps alone;
// every table stands alone in its block and every text box holding a table holds it wrapped in a
// block; font-size runs applied. `presentation` chooses how tables enter, as for PptFilter.
void PptFilterOCR(nsPDFData::CTextPage* page, bool presentation);

// For each grid of the tables list, in order: its table (font size unified first when setFont is
// true) is wrapped in a new flow holding a new block holding only the table, both with the table's
// rectangle and the table's text sequence set to 65535, and appended to the text list. Then every
// grid is destroyed and the list emptied. Grids without a table add nothing.
void PushTableInTextList(nsPDFData::CTextPage* page, bool setFont);

// For each grid of the tables list, in order: its table, with text sequence 65535, becomes the
// content of a new text box (zero rectangle, rotation 0) appended to the page's text boxes. Then
// every grid is destroyed and the list emptied.
void PushTableInTextBox(nsPDFData::CTextPage* page);

}  // namespace nsAnalysis
