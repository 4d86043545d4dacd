/*
 * Builds the XML of one picture as text, from the inside out: a geometry, a reference to a style
 * and a chain of wrappers around the file reference, joined in that order in one element. The
 * helper keeps nothing between calls.
 */
#include "PagesLib/PagesImageHelper.h"

#include "PagesLib/XmlHelper.h"
#include "Writers/IWork/DrawableGeometry.h"
#include "Writers/Xml/XmlMarkup.h"

namespace nsPagesWriter {

std::wstring CPagesImageHelper::GetImageElement(float x, float y, float naturalW, float naturalH, float width,
                                                float height, const std::wstring& styleId, const std::wstring& path,
                                                int order) const
{
    CXmlHelper xml;
    auto f = [&](float v) { return xml.ConvertValueToWStrByWStream(v); };
    std::wstring geometry = nsWriters::Element(
        L"sf:geometry", {}, nsIWork::GeometryChildren(f(naturalW), f(naturalH), f(width), f(height), f(x), f(y)));
    // Only a reference is written here, so the caller has to put the style with this ID into the
    // style sheet.
    const std::wstring style = xml.GetNodeWithContentWStr(
        L"sf:style", xml.GetNodeWithAttriWStr(true, L"sf:graphic-style-ref", L"sfa:IDREF", styleId));
    std::wstring content = xml.GetNodeWithAttriWStr(true, L"sf:data", L"sf:path", path, L"sf:displayname", L"");
    // The innermost wrapper comes first: sf:data ends up in sf:unfiltered and sf:content is
    // outermost.
    for (const wchar_t* wrapper : {L"sf:unfiltered", L"sf:filtered-image", L"sf:image-media", L"sf:content"})
        content = xml.GetNodeWithContentWStr(wrapper, content);
    return nsWriters::Element(L"sf:media", {{L"sl:order", xml.ConvertValueToWStrByWStream(order)}},
                              geometry + style + content);
}

}  // namespace nsPagesWriter
