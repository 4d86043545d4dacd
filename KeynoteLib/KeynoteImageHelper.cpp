/*
 * Writes the nested sf:media markup of one picture as text: geometry first, then the style
 * reference, then the image data entry. Nothing is remembered between calls, so the caller
 * supplies numbers that keep the ids unique.
 */
#include "KeynoteLib/KeynoteImageHelper.h"

#include "Writers/IWork/DrawableGeometry.h"

namespace nsKeynoteWriter {

std::wstring CKeynoteImageHelper::GetImageElement(float x, float y, float naturalWidth, float naturalHeight,
                                                  float width, float height, const std::wstring& graphicStyle,
                                                  const std::wstring& fileName, int pictureNum, int geometryNum) const
{
    // One number serves five ids, told apart by their prefixes: picture 3 gives sf:media-3,
    // sf:image-media-3, sf:filtered-image-3, sf:unfiltered-3 and sf:data-3. The geometry has a
    // number of its own.
    const std::wstring p = m_xml.ConvertValueToWStrByWStream(pictureNum);
    // The natural size is written twice, in the geometry and in the image's sf:size, so both come
    // from the same text. The placed width and height go to the geometry alone.
    const std::wstring nw = m_xml.ConvertValueToWStrByWStream(naturalWidth);
    const std::wstring nh = m_xml.ConvertValueToWStrByWStream(naturalHeight);
    std::wstring out = L"<sf:media sfa:ID=\"sf:media-" + p + L"\">";
    out += L"<sf:geometry sfa:ID=\"sf:geometry-" + m_xml.ConvertValueToWStrByWStream(geometryNum) + L"\">";
    out += nsIWork::GeometryChildren(nw, nh, m_xml.ConvertValueToWStrByWStream(width),
                                     m_xml.ConvertValueToWStrByWStream(height), m_xml.ConvertValueToWStrByWStream(x),
                                     m_xml.ConvertValueToWStrByWStream(y));
    out += L"</sf:geometry><sf:style>";
    out += m_xml.GetNodeWithAttriWStr(true, L"sf:graphic-style-ref", L"sfa:IDREF", graphicStyle);
    out += L"</sf:style><sf:content><sf:image-media sfa:ID=\"sf:image-media-" + p + L"\">";
    out += L"<sf:filtered-image sfa:ID=\"sf:filtered-image-" + p + L"\">";
    out += L"<sf:unfiltered sfa:ID=\"sf:unfiltered-" + p + L"\">";
    out += m_xml.GetNodeWithAttriWStr(true, L"sf:size", L"sfa:w", nw, L"sfa:h", nh);
    out += m_xml.GetNodeWithAttriWStr(true, L"sf:data", L"sfa:ID", L"sf:data-" + p, L"sf:path", fileName,
                                      L"sf:displayname", fileName);
    out += L"</sf:unfiltered></sf:filtered-image></sf:image-media></sf:content></sf:media>";
    return out;
}

}  // namespace nsKeynoteWriter
