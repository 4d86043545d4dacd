#pragma once
// The body of a drawable's "sf:geometry" element, shared by pictures, shapes, text boxes and
// tables: its natural size, its size and its position, each value already formatted by the caller
// (writers differ in whether a value is truncated to an integer).

#include <string>

namespace nsIWork {

// <sf:naturalSize sfa:w sfa:h/><sf:size sfa:w sfa:h/><sf:position sfa:x sfa:y/>
std::wstring GeometryChildren(const std::wstring& naturalWidth, const std::wstring& naturalHeight,
                              const std::wstring& width, const std::wstring& height, const std::wstring& x,
                              const std::wstring& y);

}  // namespace nsIWork
