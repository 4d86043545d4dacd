#pragma once
// Vector graphics as Numbers shapes: whether a graphic is worth a shape, and its path text relative
// to the top-left corner of its bounds.

#include <string>

namespace nsPDFData {
class CGraphicsLine;
}

namespace nsNumbersWriter {

class CNumbersGraphicsHelper {
public:
    // A visible fill or a stroked segment, and at least one segment to draw: a graphic without
    // segments has no path and no stroke to style, so it gets no shape.
    bool IsShouldCreateGraphicObj(const nsPDFData::CGraphicsLine* graphic) const;
    // Empty for a graphic without segments.
    std::wstring GetGraphicsPath(const nsPDFData::CGraphicsLine* graphic) const;
};

}  // namespace nsNumbersWriter
