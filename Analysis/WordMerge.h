#pragma once
// Clean-up of the captured line pieces: reading order by text sequence, text drawn twice (fake
// bold, shadows), text painted over a longer run that already holds it, drop caps, and lines drawn
// in pieces by consecutive text commands. The comparison operations also serve the table-cell text
// collection and the EPUB reflow.
//
// A flow's line is the first line of its first block and its first word is that line's first word;
// the operations look only at these.

#include "Common/BaseData/BaseData.h"

namespace nsAnalysis {

// What the destinations choose differently in the word merge. The defaults are those of the
// positioned and flowing destinations; the reflow pass has its own.
struct WordMergePolicy {
    // Two flows lying on each other are compared for text drawn twice only when they overlap
    // horizontally by more than this (pt).
    float duplicateOverlap = 1.0f;
    // Called first for two flows that overlap vertically by more than 0.9 of the smaller height
    // while the taller is more than 1.3 times as tall; it may bring their heights together. The
    // overlaps are not measured again. Null: nothing is called.
    void (*alignHeights)(nsPDFData::CTextLine* flowA, nsPDFData::CTextLine* flowB) = nullptr;
    // A large initial beside the text it opens joins that line (keeping the text's y and height
    // when the initial stands alone) instead of floating out as a text box, and it is looked for
    // whatever the vertical overlap; when it floats, only a piece partly beside the other counts.
    bool joinDropCaps = false;
    // A flow counts as captured only when its line has no children as well.
    bool plainLinesOnly = false;
};

// Sorts the page's flows by the text sequence of their first words and merges, removes or floats
// the artefact pieces. Flows that do not have the captured shape (one block holding one line) are
// left as they are, so nothing beyond their first line can be lost.
void MergeWords(nsPDFData::CTextPage* page, const WordMergePolicy& policy);

// MergeWords with the default policy.
void MergeWords(nsPDFData::CTextPage* page);

// DeleteSameWords on the two flows' lines; on true each flow and its first block take its line's
// layout (the emptied line keeps the layout it had). Returns DeleteSameWords' result.
bool DeleteSameText(nsPDFData::CTextLine* flowA, nsPDFData::CTextLine* flowB, int mark);

// Merges lineB's words into lineA without the duplicates. On true lineA holds the words of both
// lines less the duplicates, sorted by x, with its layout recomputed, and lineB holds no words. On
// false the word lists of both lines are exactly as they were (only the trimming of touching words
// that repeat a character may have happened).
// A dropped duplicate leaves both lines. With mark < 0 the word belongs to another tree (the lines
// are cell copies sharing the page's words): it gets the mark as its text sequence and is not freed.
// With mark >= 0 the lines own their words and the dropped word is freed.
bool DeleteSameWords(nsPDFData::CTextLine* lineA, nsPDFData::CTextLine* lineB, int mark);

// True when the text of one flow's line (its words' texts joined with nothing between) contains the
// other's; bContainsA is false when flowA's text contains flowB's and true when flowB's contains
// flowA's. False for a table. Changes nothing.
bool DeleteSubText(nsPDFData::CTextLine* flowA, nsPDFData::CTextLine* flowB, bool& bContainsA);

}  // namespace nsAnalysis
