#pragma once
// Pictures of an iWork package: every picture is a JPEG file at the package's top level, numbered
// in the order the document places them.

#include <string>

namespace nsIWork {

// "picture-<n>.jpeg"
std::wstring PictureFileName(int n);

// Copies the picture file (its path as UTF-8) into packageDir under name. False when there is no
// source path or the copy failed. *writeFailed (when given) tells a picture that is there but
// could not be written into the package (the document would lack it) from one without a file.
bool CopyPictureIntoPackage(const std::string& sourceUtf8, const std::wstring& packageDir, const std::wstring& name,
                            bool* writeFailed = nullptr);

// The sf:media drawable that places the package picture fileName: its geometry (the natural size
// is the picture's own pixel size, written as it is), its graphic style, and the image media whose
// elements are numbered mediaNumber, except its sf:data, numbered dataNumber.
std::wstring MediaElement(float x, float y, float naturalWidth, float naturalHeight, float width, float height,
                          const std::wstring& graphicStyle, const std::wstring& fileName, int mediaNumber,
                          int dataNumber, int geometryNumber);

}  // namespace nsIWork
