#pragma once
// In-memory PNG and JPEG encoding of 8-bit RGB rows (3 bytes per pixel, rows `stride` bytes
// apart, top row first), without resolution metadata. False (and out empty) when the encoder fails.

#include <vector>

// zlib level and row filters of the PNG encoder: the strongest level with every filter tried per
// row, which keeps rendered pages small at a cost well below the rendering's.
constexpr int kPngCompressionLevel = 9;
constexpr int kPngFilters = 0xF8; // PNG_ALL_FILTERS

bool EncodeRGBAsPng(const unsigned char* samples, int width, int height, int stride, std::vector<unsigned char>& out);

// JPEG at quality 1-100 (clamped), baseline, 2x2 chroma subsampling: the library's defaults.
bool EncodeRGBAsJpeg(const unsigned char* samples, int width, int height, int stride, int quality,
                     std::vector<unsigned char>& out);
