#pragma once
// The drawable of one picture on a sheet: a media element placing a package picture file.

#include <string>

#include "NumbersLib/XmlHelper.h"

namespace nsNumbersWriter {

class CNumbersImageHelper {
public:
    // The natural size is the picture's own (pixel) size and is written as it is, not truncated.
    std::wstring GetImageElement(float x, float y, float naturalWidth, float naturalHeight, float width, float height,
                                 const std::wstring& graphicStyle, const std::wstring& fileName, int imageNumber,
                                 int geometryNumber) const;

private:
    CXmlHelper m_xml;
};

}  // namespace nsNumbersWriter
