#pragma once
// Saving page images in the formats image output offers: PNG and JPEG from RGB buffers through
// libpng and libjpeg directly (ImageEncode.h), everything else through Leptonica, in a module opened
// on the first image that needs it (ImageModuleApi.h). When that module cannot be opened, every
// image that needs it fails, and stderr says once why.
//
// Formats are the job's image-format codes. Only JPEG is compressed lossily, with the quality
// (1-100, values outside are clamped); PNG, GIF, BMP and TIFF are written without a quality
// setting, TIFF uncompressed. Paths are wide strings whose UTF-8 bytes name the file; a path
// that cannot be encoded exactly is refused rather than written somewhere else. Every function
// returns false on failure (bad format, unreadable source, unwritable destination, full disk)
// and then leaves no partial destination file behind.

#include <string>

enum ImageFileFormat : int {
    ImageFormatPNG = 1,
    ImageFormatJPEG = 2,
    ImageFormatGIF = 3,
    ImageFormatBMP = 4,
    ImageFormatTIFF = 5,
};

// The file extension of a format code without the dot ("png", "jpg", "gif", "bmp", "tiff"),
// or nullptr for a code outside 1-5.
const char* ImageFormatExtension(int format);

// Reads the image file at srcPath (any format Leptonica reads: PNG, JPEG, TIFF, PNM, BMP, GIF,
// WebP) and writes it to destPath in `format`.
bool SaveImageFile(const std::wstring& srcPath, const std::wstring& destPath, int format, int quality);

// Writes an 8-bit RGB buffer (3 bytes per pixel, rows `stride` bytes apart, top row first).
bool SaveRGBImage(const unsigned char* samples, int width, int height, int stride,
                  const std::wstring& destPath, int format, int quality);
