#pragma once
// Freeform shapes: one vector graphic becomes one p:sp with a custom geometry holding the whole path
// as a single figure; the outline comes from its first segment, the fill (closed figures only) from
// the graphic.

#include <cstdint>
#include <string>

namespace nsPDFData {
class CGraphicsLine;
}

namespace PptxWriter {

class CGraphWriter {
public:
    // The p:sp fragment, or "" for a graphic without segments.
    static std::wstring writeGraph(const nsPDFData::CGraphicsLine& graph, int64_t shapeId);
};

}  // namespace PptxWriter
