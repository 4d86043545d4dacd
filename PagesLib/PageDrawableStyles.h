#pragma once
// The generated graphic styles of the Pages drawables: one per shape, the one picture style, and the
// per-cell border and cell styles of tables. Colours arrive on the page model's 0-255 scale and are
// written divided by 255. Each returns one element on one line.

#include <string>

namespace nsPagesWriter {

// "shape-style-<number>" (stored in id): fill, stroke and dash pattern of one shape. A stroke whose
// components are all at least 180, or that is not stroked, is written as an empty pattern.
std::wstring GetGraphicsStyle(float strokeWidth, float strokeR, float strokeG, float strokeB, float fillR, float fillG,
                              float fillB, int dashStyle, std::wstring& id, int number, bool filled, bool stroked);

// "image-style-1", shared by every picture of a document.
std::wstring GetImageStyle();

// One border side of a table cell: an "sf:vector-style" named id.
std::wstring GetTableBorderStyle(float r, float g, float b, float a, float width, int style, const std::wstring& id);

// One table cell: an "sf:cell-style" named id, with its fill or a null fill.
std::wstring GetTableCellStyle(const std::wstring& id, bool hasFill, float r, float g, float b, float a);

}  // namespace nsPagesWriter
