#pragma once
// Pictures of an iWork package: every picture is a JPEG file at the package's top level, numbered
// in the order the document places them.

#include <string>

namespace nsIWork {

// "picture-<n>.jpeg"
std::wstring PictureFileName(int n);

// Copies the picture file (its path as UTF-8) into packageDir under name. False when there is no
// source path or the copy failed.
bool CopyPictureIntoPackage(const std::string& sourceUtf8, const std::wstring& packageDir, const std::wstring& name);

}  // namespace nsIWork
