#pragma once
// RTF drawing shapes: the page's vector graphics as freeform shapes behind the text (each segment
// sampled as a cubic curve, 19 points), and the positioned frames that hold pictures and text boxes.

#include <string>
#include <vector>

#include "Common/BaseData/Geometry.h"

namespace nsPDFData {
class CGraphicsLine;
class CLineObject;
}  // namespace nsPDFData
namespace nsWriters {
class CPseudoRandom;
}

class RTFGraphics {
public:
    // Shape ids are drawn from the writer's generator.
    explicit RTFGraphics(nsWriters::CPseudoRandom& ids) : m_ids(ids) {}
    virtual ~RTFGraphics() = default;
    RTFGraphics(const RTFGraphics&) = delete;
    RTFGraphics& operator=(const RTFGraphics&) = delete;

    virtual int T(float points) const;

    std::string GetPageGraphicsElements(const std::vector<nsPDFData::CGraphicsLine*>& graphics);
    static bool IsGraphicalLinesConnect(const std::vector<nsPDFData::CLineObject*>& segments);
    std::string GetGraphicalStr(const nsPDFData::CGraphicsLine& graphic, bool closed);
    std::string GetCLineObject(const nsPDFData::CGraphicsLine& graphic, int position);
    static void GetCurveLinePoints(const nsPDFData::CGraphicsLine& graphic, const nsPDFData::CLineObject& segment,
                                   std::vector<nsPDFData::CPoint>& points);
    std::string CreateGraphicsTitileStr(float left, float top, float right, float bottom, int id, int z) const;
    std::string GetLineCommonElementsStr(float width, float height, float lineWidth, int dash, long fillColor,
                                         long lineColor, bool stroked) const;
    static std::string CreateGraphicsElementsStr(const std::string& name, const std::string& value);
    static std::string GetSegmentInfoStr(int count, bool closed);
    std::string GetVerticiesInfoStr(const std::vector<nsPDFData::CPoint>& points) const;
    static long ColorValue(const nsPDFData::CColor& color);
    // A frame 3 pt wider and 6 pt taller than the rectangle, holding the content.
    std::string GetImageFrameStr(float left, float top, float right, float bottom, const std::string& content,
                                 bool rotated, int rotation, int z);
    std::string CreateImageFrameStr(float height, bool rotated, int rotation);

private:
    int NextId();
    std::string Shape(const nsPDFData::CGraphicsLine& graphic, const nsPDFData::CLineObject& style, int z,
                      const std::string& geometry);
    nsWriters::CPseudoRandom& m_ids;
};
