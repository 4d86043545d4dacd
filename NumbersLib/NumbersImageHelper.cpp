/*
 * Builds the sf:media element of one picture by joining text. The file reference is wrapped from
 * the inside out, through unfiltered image, filtered image and image media, and then placed after
 * the geometry and the style reference. The method keeps no state between calls, so the caller
 * must supply numbers that are unique in the document.
 */
#include "NumbersLib/NumbersImageHelper.h"

#include "Writers/IWork/DrawableGeometry.h"

namespace nsNumbersWriter {

std::wstring CNumbersImageHelper::GetImageElement(float x, float y, float naturalWidth, float naturalHeight,
                                                  float width, float height, const std::wstring& graphicStyle,
                                                  const std::wstring& fileName, int imageNumber,
                                                  int geometryNumber) const
{
    const CXmlHelper& m = m_xml;
    auto f = [&](float v) { return m.ConvertValueToWStrByWStream(v); };
    // Used unchanged in the media IDs, while the data ID adds 7: picture 0 gets sf:media-0 and
    // sf:data-7. Numbers must not be negative, since -1 would give sf:data-6.
    const std::wstring n = m.ConvertValueToWStrByWStream(imageNumber);

    std::wstring geometry = m.GetNodeWithAttriWStr(false, L"sf:geometry", L"sfa:ID",
                                                   L"sf:geometry-" + m.ConvertValueToWStrByWStream(geometryNumber));
    // The sizes go first and the position last, unlike this method's own parameters. All six are
    // texts, so a swap would still compile.
    m.CombineWStr(geometry, nsIWork::GeometryChildren(f(naturalWidth), f(naturalHeight), f(width), f(height), f(x), f(y)),
                  L"</");
    const std::wstring style = m.GetNodeWithContentWStr(
        L"sf:style", m.GetNodeWithAttriWStr(true, L"sf:graphic-style-ref", L"sfa:IDREF", graphicStyle));

    // Data numbers start clear of the table prototypes' own sf:data-1 to -6.
    const std::wstring data = m.GetNodeWithAttriWStr(true, L"sf:data", L"sfa:ID",
                                                     L"sf:data-" + m.ConvertValueToWStrByWStream(imageNumber + 7),
                                                     L"sf:path", fileName, L"sf:displayname", fileName);
    // The start tag is left open here, and CombineWStr adds the content and the end tag. Each
    // element must be finished before it goes into the next.
    std::wstring unfiltered = m.GetNodeWithAttriWStr(false, L"sf:unfiltered", L"sfa:ID", L"sf:unfiltered-" + n);
    m.CombineWStr(unfiltered,
                  m.GetNodeWithAttriWStr(true, L"sf:size", L"sfa:w", f(naturalWidth), L"sfa:h", f(naturalHeight)) + data,
                  L"</");
    std::wstring filtered = m.GetNodeWithAttriWStr(false, L"sf:filtered-image", L"sfa:ID", L"sf:filtered-image-" + n);
    m.CombineWStr(filtered, unfiltered, L"</");
    std::wstring imageMedia = m.GetNodeWithAttriWStr(false, L"sf:image-media", L"sfa:ID", L"sf:image-media-" + n);
    m.CombineWStr(imageMedia, filtered, L"</");

    std::wstring media = m.GetNodeWithAttriWStr(false, L"sf:media", L"sfa:ID", L"sf:media-" + n);
    m.CombineWStr(media, geometry + style + m.GetNodeWithContentWStr(L"sf:content", imageMedia), L"</");
    return media;
}

}  // namespace nsNumbersWriter
