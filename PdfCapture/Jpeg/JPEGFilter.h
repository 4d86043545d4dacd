#pragma once
// Crops regions out of a page rendering and encodes them as JPEG (quality 100, 72 dpi JFIF header).
//
// The image passes render a page once as RGB pixels and cut every picture region from that one
// rendering; one filter object is made per pass and reused for each region. An encoding writes its
// JPEG into the image's data and, when a file path is set, into that file as well.
//
// An encoding that fails never leaves half-written data behind: the partial file is removed, the
// image's JPEG path is cleared and its data is dropped (byte count 0), so writers skip it instead of
// packaging a truncated picture or raw pixels under a JPEG name.

#include <cstddef>
#include <cstdio>

namespace nsPDFData {
class CImage;
}

// Writes size bytes to the file and returns how many were written (fwrite semantics). Replaceable
// so that tests can simulate a full disk.
using JpegFileWriteFunc = size_t (*)(const void* data, size_t size, FILE* file);

class CJPEGFilter {
public:
    static constexpr int kPathCapacity = 512;
    static constexpr int kErrorCapacity = 512;

    CJPEGFilter();

    // Stores the file the next encodings write. A length of 512 bytes or more (or a negative length,
    // or a null path with a positive length) is refused: the path is left empty, false is returned
    // and the next encodings produce the JPEG in memory only. A length of 0 also means memory only.
    bool setTempFilePathName(const char* path, int length);

    // Cuts target's layout (page points) out of source, a rendering of the whole page at dpi dots per
    // inch whose pixel width and height are its m_fPixelWidth/m_fPixelHeight, and encodes the crop
    // into target. The crop is clipped to the rendering; target's layout is snapped to the crop's
    // pixel grid. False with target untouched when the region holds no pixel of the rendering or the
    // source has no pixels; false with target's data dropped when the encoding fails.
    bool subImage(const nsPDFData::CImage* source, nsPDFData::CImage* target, float dpi);

    // Replaces the image's RGB pixels (m_fPixelWidth x m_fPixelHeight, 3 bytes each, rows packed) by
    // their JPEG encoding, and writes the JPEG to the stored path when there is one and it can be
    // opened (otherwise memory only). False, with the image's data dropped, on any failure.
    bool transformImage(nsPDFData::CImage* image);

    char m_szPath[kPathCapacity];            // file of the next encoding; empty: memory only
    char m_szLastError[kErrorCapacity];      // libjpeg's message for the last failed encoding
    bool m_bFileWritten = false;             // the last encoding wrote its whole JPEG to m_szPath
    bool m_bFileFailed = false;              // the last encoding had pixels but m_szPath could not be written
    JpegFileWriteFunc m_pfnFileWrite = nullptr;  // null: std::fwrite
};
