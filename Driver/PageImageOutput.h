#pragma once
// Image output: each page's rendered image saved into the destination folder, named by the page's
// 1-based position among the selected pages ("3.png" for the third).

#include <string>
#include <vector>

// destFolder + "/<position>.<ext>" for format 1 PNG, 2 JPEG (".jpg"), 3 GIF, 4 BMP, 5 TIFF
// (".tiff"); empty for any other format.
std::wstring PageImageFilePath(const std::wstring& destFolder, int position, int format);

// Writes the page's rendering (packed RGB rows, width x height) in the format (JPEG at the quality
// in percent) to destPath. False when there is no rendering or its size does not match, the format
// is unknown or the write fails; no partial file is left then.
bool SavePageImage(const std::vector<unsigned char>& rgb, int width, int height, const std::wstring& destPath,
                   int format, int quality);
