#include "Writers/IWork/PackagePictures.h"

#include "Common/CommonFunction/FileHelpers.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "Common/CommonFunction/StringConvert.h"
#include "Writers/Package/PackageTree.h"

namespace nsIWork {

std::wstring PictureFileName(int n) { return L"picture-" + ConvertIntToWstring(n, 10) + L".jpeg"; }

bool CopyPictureIntoPackage(const std::string& sourceUtf8, const std::wstring& packageDir, const std::wstring& name)
{
    std::wstring source;
    utf8string_to_wstring(sourceUtf8, source);
    return !source.empty() && copyFile(source, nsWriters::JoinPackagePath(packageDir, name));
}

}  // namespace nsIWork
