#pragma once
// The drawable of one picture: an sf:media element naming the picture file in the package.

#include <string>

#include "KeynoteLib/XmlHelper.h"

namespace nsKeynoteWriter {

class CKeynoteImageHelper {
public:
    std::wstring GetImageElement(float x, float y, float naturalWidth, float naturalHeight, float width, float height,
                                 const std::wstring& graphicStyle, const std::wstring& fileName, int pictureNum,
                                 int geometryNum) const;

private:
    CXmlHelper m_xml;
};

}  // namespace nsKeynoteWriter
