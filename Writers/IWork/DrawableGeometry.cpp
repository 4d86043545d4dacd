/*
 * Joins the three geometry elements in a fixed order: natural size, size, position. The values are
 * inserted as given, so a caller can pass a natural size that differs from the drawn size.
 */
#include "Writers/IWork/DrawableGeometry.h"

#include "Writers/IWork/IWorkXml.h"

namespace nsIWork {

std::wstring GeometryChildren(const std::wstring& naturalWidth, const std::wstring& naturalHeight,
                              const std::wstring& width, const std::wstring& height, const std::wstring& x,
                              const std::wstring& y)
{
    // A local builder is enough, since nothing carries over from one call to the next.
    const CXmlBuilder b;
    return b.GetNodeWithAttriWStr(true, L"sf:naturalSize", L"sfa:w", naturalWidth, L"sfa:h", naturalHeight) +
           b.GetNodeWithAttriWStr(true, L"sf:size", L"sfa:w", width, L"sfa:h", height) +
           b.GetNodeWithAttriWStr(true, L"sf:position", L"sfa:x", x, L"sfa:y", y);
}

}  // namespace nsIWork
