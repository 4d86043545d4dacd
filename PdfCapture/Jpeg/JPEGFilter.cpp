/*
 * Cuts a rectangle out of packed RGB pixels and turns pixel buffers into JPEG data held in the
 * image itself. The crop path validates its input, builds a new pixel buffer, installs it in the
 * target and then hands over to the encoding path, which can also be called directly. Encoding
 * passes through a sink that feeds an optional file and a growing memory copy, and the finished
 * bytes then replace the pixels. The stored path and the two file flags persist in the object
 * between calls, so the path must be set before the encoding that should use it.
 */
#include "PdfCapture/Jpeg/JPEGFilter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include <unistd.h>

#include "Common/BaseData/Graphics.h"
#include "PdfCapture/Jpeg/JpegEncode.h"

namespace {

// Floor for small images: 10 x 10 pixels would otherwise reserve only 600 bytes.
constexpr size_t kMinMemoryReserve = 10240;

// The element size is 1, so the result counts bytes, which the sink compares with the count it
// asked for.
size_t StdioWrite(const void* data, size_t size, FILE* file) { return std::fwrite(data, 1, size, file); }

// Leaves the image without data: writers skip an image that has none.
void DropImageData(nsPDFData::CImage* image) {
    delete[] image->m_pData;
    image->m_pData = nullptr;
    image->m_nByteCount = 0;
    image->m_strJpegPath.clear();
}

// Pixel count of a dimension stored as float; 0 for anything that is not a positive finite size.
// Sizes beyond what a JPEG can hold are left for libjpeg to refuse.
int PixelCount(float value) {
    // The upper bound keeps the cast to int defined; a fraction is cut off, so 612.8 gives 612.
    if (!std::isfinite(value) || value < 1.0f || value > 1.0e9f) return 0;
    return static_cast<int>(value);
}

}  // namespace

CJPEGFilter::CJPEGFilter() {
    std::memset(m_szPath, 0, sizeof m_szPath);
    std::memset(m_szLastError, 0, sizeof m_szLastError);
}

bool CJPEGFilter::setTempFilePathName(const char* path, int length) {
    std::memset(m_szPath, 0, sizeof m_szPath);
    // Refusing a length equal to the capacity keeps at least one zero byte behind the path as its
    // terminator.
    if (length < 0 || length >= kPathCapacity || (length > 0 && path == nullptr)) return false;
    if (length > 0) std::memcpy(m_szPath, path, static_cast<size_t>(length));
    return true;
}

bool CJPEGFilter::subImage(const nsPDFData::CImage* source, nsPDFData::CImage* target, float dpi) {
    // Reset here as well, because the early returns below never reach transformImage and would
    // leave the previous call's flags standing.
    m_bFileWritten = false;
    m_bFileFailed = false;
    if (source == nullptr || target == nullptr || source->m_pData == nullptr) return false;
    const int srcWidth = PixelCount(source->m_fPixelWidth);
    const int srcHeight = PixelCount(source->m_fPixelHeight);
    if (srcWidth == 0 || srcHeight == 0 ||
        source->m_nByteCount < static_cast<uint64_t>(srcWidth) * static_cast<uint64_t>(srcHeight) * 3)
        return false;
    if (!std::isfinite(dpi) || dpi <= 0.0f) return false;

    const double scale = static_cast<double>(dpi) / 72.0;
    const nsPDFData::CLayout& region = target->m_layout;
    // Edges round outward so that partly covered pixels are kept. At 144 dpi the scale is 2: x
    // 10.3 with width 5.5 spans 20.6 to 31.6, giving columns 20 up to 32, 12 pixels wide.
    double left = std::trunc(region.pos.x * scale);
    double top = std::trunc(region.pos.y * scale);
    double right = std::ceil((static_cast<double>(region.pos.x) + region.siz.sx) * scale);
    double bottom = std::ceil((static_cast<double>(region.pos.y) + region.siz.sy) * scale);
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom))
        return false;
    left = std::max(left, 0.0);
    top = std::max(top, 0.0);
    right = std::min(right, static_cast<double>(srcWidth));
    bottom = std::min(bottom, static_cast<double>(srcHeight));
    if (left >= right || top >= bottom || right <= 0.0 || bottom <= 0.0) return false;

    // All four now lie within 0..size of the rendering.
    const int x0 = static_cast<int>(left);
    const int y0 = static_cast<int>(top);
    const int width = static_cast<int>(right) - x0;
    const int height = static_cast<int>(bottom) - y0;
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    const size_t byteCount = rowBytes * static_cast<size_t>(height);
    // Allocated before the target's old data is freed, so a failed allocation leaves the target as
    // it was.
    unsigned char* pixels = new (std::nothrow) unsigned char[byteCount];
    if (pixels == nullptr) return false;
    const size_t srcStride = static_cast<size_t>(srcWidth) * 3;
    for (int row = 0; row < height; ++row) {
        // Rows are copied one by one because a source row is usually wider than a crop row.
        std::memcpy(pixels + static_cast<size_t>(row) * rowBytes,
                    source->m_pData + static_cast<size_t>(y0 + row) * srcStride + static_cast<size_t>(x0) * 3,
                    rowBytes);
    }

    delete[] target->m_pData;
    target->m_pData = pixels;
    target->m_nByteCount = byteCount;
    target->m_fPixelWidth = static_cast<float>(width);
    target->m_fPixelHeight = static_cast<float>(height);
    // Converts the whole pixels back to points: in the example above, x becomes 10 and the width
    // 6.
    target->m_layout = nsPDFData::CLayout(static_cast<float>(x0 / scale), static_cast<float>(y0 / scale),
                                          static_cast<float>(width / scale), static_cast<float>(height / scale));
    return transformImage(target);
}

bool CJPEGFilter::transformImage(nsPDFData::CImage* image) {
    m_bFileWritten = false;
    m_bFileFailed = false;
    if (image == nullptr) return false;
    const int width = PixelCount(image->m_fPixelWidth);
    const int height = PixelCount(image->m_fPixelHeight);
    const uint64_t rawBytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 3;
    if (width == 0 || height == 0 || image->m_pData == nullptr || image->m_nByteCount < rawBytes) {
        std::snprintf(m_szLastError, sizeof m_szLastError, "no RGB pixels to encode");
        DropImageData(image);
        return false;
    }

    FILE* file = nullptr;
    if (m_szPath[0] != '\0') file = std::fopen(m_szPath, "wb");  // cannot open: memory only
    // A failed open does not stop the encoding, so this flag can be true although the call
    // succeeds.
    m_bFileFailed = m_szPath[0] != '\0' && file == nullptr;

    CxFileJpg sink;
    const size_t reserve = std::max(static_cast<size_t>(rawBytes) * 2, kMinMemoryReserve);
    // Large enough for libjpeg's formatter, which may write up to JMSG_LENGTH_MAX bytes.
    char message[JMSG_LENGTH_MAX > kErrorCapacity ? JMSG_LENGTH_MAX : kErrorCapacity] = {};
    bool ok = sink.Prepare(file, m_pfnFileWrite != nullptr ? m_pfnFileWrite : StdioWrite, reserve);
    if (!ok) {
        std::snprintf(message, sizeof message, "cannot reserve %zu bytes for the JPEG", reserve);
    } else {
        ok = EncodeRgbJpeg(image->m_pData, width, height, &sink, message);
    }
    // The file is closed on failure too, but a close error replaces the message only if encoding
    // had succeeded.
    if (file != nullptr) {
        // A full disk may only show when the last buffered bytes reach it.
        if (std::fclose(file) != 0 && ok) {
            ok = false;
            std::snprintf(message, sizeof message, "cannot finish writing the JPEG file");
        }
        if (!ok) {
            unlink(m_szPath);
            m_bFileFailed = true;
        }
    }

    // The image frees its data with delete[], while the sink's memory comes from malloc, so the
    // bytes need a new array of their own.
    unsigned char* jpeg = ok ? new (std::nothrow) unsigned char[sink.memorySize] : nullptr;
    if (ok && jpeg == nullptr) {
        ok = false;
        std::snprintf(message, sizeof message, "cannot allocate %zu bytes for the JPEG", sink.memorySize);
        // The file is complete by now, but is removed so that none remains for an image without
        // data.
        if (file != nullptr) unlink(m_szPath);
    }
    if (!ok) {
        sink.Release();
        std::snprintf(m_szLastError, sizeof m_szLastError, "%s", message);
        DropImageData(image);
        return false;
    }
    std::memcpy(jpeg, sink.memory, sink.memorySize);
    delete[] image->m_pData;
    image->m_pData = jpeg;
    image->m_nByteCount = sink.memorySize;
    sink.Release();
    m_bFileWritten = file != nullptr;
    return true;
}
