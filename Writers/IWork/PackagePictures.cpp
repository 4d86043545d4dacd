/*
 * Names the pictures of a package, copies their files into it and writes the markup that places
 * them. The functions keep no state: the caller counts pictures and elements, and passes the same
 * file name to the copy and to MediaElement, since sf:path finds the file by that name.
 */
#include "Writers/IWork/PackagePictures.h"

#include "Common/CommonFunction/FileHelpers.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "Common/CommonFunction/StringConvert.h"
#include "Writers/IWork/DrawableGeometry.h"
#include "Writers/IWork/IWorkXml.h"
#include "Writers/Package/PackageTree.h"

namespace nsIWork {

std::wstring PictureFileName(int n) { return L"picture-" + ConvertIntToWstring(n, 10) + L".jpeg"; }

bool CopyPictureIntoPackage(const std::string& sourceUtf8, const std::wstring& packageDir, const std::wstring& name,
                            bool* writeFailed)
{
    std::wstring source;
    utf8string_to_wstring(sourceUtf8, source);
    // Nothing to copy; *writeFailed stays untouched, so a missing path does not count as a write
    // error.
    if (source.empty()) return false;
    if (copyFile(source, nsWriters::JoinPackagePath(packageDir, name))) return true;
    // The flag is set but never cleared here, so one bool can gather the result of several copies
    // and has to start as false.
    if (writeFailed != nullptr && fileExist(source)) *writeFailed = true;
    return false;
}

std::wstring MediaElement(float x, float y, float naturalWidth, float naturalHeight, float width, float height,
                          const std::wstring& graphicStyle, const std::wstring& fileName, int mediaNumber,
                          int dataNumber, int geometryNumber)
{
    const CXmlBuilder xml;
    // One number serves four ids: 3 gives sf:media-3, sf:image-media-3, sf:filtered-image-3 and
    // sf:unfiltered-3.
    const std::wstring n = std::to_wstring(mediaNumber);
    const std::wstring nw = FormatFloat(naturalWidth);
    const std::wstring nh = FormatFloat(naturalHeight);
    std::wstring out = L"<sf:media sfa:ID=\"sf:media-" + n + L"\">";
    out += L"<sf:geometry sfa:ID=\"sf:geometry-" + std::to_wstring(geometryNumber) + L"\">";
    // Six strings in a fixed order: natural size, placed size, position. The compiler would not
    // notice a swap.
    out += GeometryChildren(nw, nh, FormatFloat(width), FormatFloat(height), FormatFloat(x), FormatFloat(y));
    out += L"</sf:geometry><sf:style>";
    out += xml.GetNodeWithAttriWStr(true, L"sf:graphic-style-ref", L"sfa:IDREF", graphicStyle);
    out += L"</sf:style><sf:content><sf:image-media sfa:ID=\"sf:image-media-" + n + L"\">";
    out += L"<sf:filtered-image sfa:ID=\"sf:filtered-image-" + n + L"\">";
    out += L"<sf:unfiltered sfa:ID=\"sf:unfiltered-" + n + L"\">";
    out += xml.GetNodeWithAttriWStr(true, L"sf:size", L"sfa:w", nw, L"sfa:h", nh);
    out += xml.GetNodeWithAttriWStr(true, L"sf:data", L"sfa:ID", L"sf:data-" + std::to_wstring(dataNumber), L"sf:path",
                                    fileName, L"sf:displayname", fileName);
    out += L"</sf:unfiltered></sf:filtered-image></sf:image-media></sf:content></sf:media>";
    return out;
}

}  // namespace nsIWork
