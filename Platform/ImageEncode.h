#pragma once
// In-memory PNG and JPEG encoding of 8-bit RGB rows (3 bytes per pixel, rows `stride` bytes
// apart, top row first), without resolution metadata. False (and out empty) when the encoder fails.

#include <vector>

// zlib level and row filters of the PNG encoder. A rendered page is mostly flat colour with
// anti-aliased edges: unfiltered rows deflate smaller than any per-row filter (by about a third),
// and levels above 6 save little more at several times the cost.
constexpr int kPngCompressionLevel = 6;
constexpr int kPngFilters = 0x08; // PNG_FILTER_NONE

bool EncodeRGBAsPng(const unsigned char* samples, int width, int height, int stride, std::vector<unsigned char>& out);

// JPEG at quality 1-100 (clamped), baseline, 2x2 chroma subsampling: the library's defaults.
bool EncodeRGBAsJpeg(const unsigned char* samples, int width, int height, int stride, int quality,
                     std::vector<unsigned char>& out);
