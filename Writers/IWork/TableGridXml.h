#pragma once
// Pieces of an iWork table grid shared by the table writers: gridline style runs, and the
// data-source entry of one grid position.

#include <string>
#include <vector>

namespace nsIWork {

// <sf:vector-style-ref sfa:IDREF="id" sf:start-index="start" sf:stop-index="stop"/>
std::wstring VectorStyleRef(const std::wstring& id, int start, int stop);

// The element (vertical or horizontal gridline styles) with one "sf:style-run" per gridline that
// has runs (count above 0 and text), holding that gridline's runs; "sf:array-size" is how many.
std::wstring GridlineStyles(const std::wstring& element, const std::vector<std::wstring>& runs,
                            const std::vector<int>& counts);

// sf:ct of a position in a table of the given width: 0 at (1, 1), 257 - columns in column 1 of
// later rows, -1 (none) elsewhere.
int CellCountType(int row, int column, int columns);

// The data-source entry of one position of a cell: "sf:s" for a position a merged cell covers
// past its start, else "sf:t" with text or "sf:g" without. The start of a merged cell carries its
// spans (dr, dc rows and columns beyond the first), covered positions their offsets from the
// start, the start of a cell with text its content size and the text; ct -1 writes no "sf:ct".
std::wstring CellEntry(bool merged, bool first, bool hasText, float width, float height, int dr, int dc,
                       int rowOffset, int columnOffset, const std::wstring& cellStyleId, int ct,
                       const std::wstring& text);

}  // namespace nsIWork
