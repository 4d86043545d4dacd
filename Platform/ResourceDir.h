#pragma once
// The resource folder: package templates and OCR language data, standing in for the application
// bundle's resource folder.

#include <string>

namespace nsPlatform {

// $VELMORA_RESOURCE_DIR when set and not empty; otherwise <executable dir>/../share/velmora/ when that
// folder exists; otherwise the source tree's Resource/ folder. Always ends in "/".
std::wstring GetResourceDir();

}  // namespace nsPlatform
