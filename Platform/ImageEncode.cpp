// PNG and JPEG straight from packed RGB rows, through libpng and libjpeg: no intermediate image
// and no copy of the pixels. Both libraries report errors by longjmp, so nothing with a destructor
// lives between setjmp and the calls that may jump.

#include "Platform/ImageEncode.h"

#include <png.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace {

// libpng hands over its compressed output in pieces of its own choosing; each is added to the
// vector that encodePngRows registered as the io pointer.
void appendPng(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// A vector has nothing to flush, but passing a null function would make libpng use its default
// one, which takes the io pointer for a FILE*.
void flushPng(png_structp) {}

bool encodePngRows(png_structp png, png_infop info, const unsigned char* samples, int width, int height,
                   int stride, std::vector<unsigned char>* out)
{
    // setjmp first returns 0; an error in a later libpng call comes back here with a nonzero
    // value. Bytes already appended stay in out, and freeing png and info is left to
    // EncodeRGBAsPng.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, appendPng, flushPng);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, kPngCompressionLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, kPngFilters);
    png_write_info(png, info);
    // The offset is computed in size_t because it can pass the int range: with a stride of 90000,
    // row 29999 starts at byte 2699910000.
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(samples + static_cast<size_t>(y) * static_cast<size_t>(stride)));
    png_write_end(png, info);
    return true;
}

// mgr has to stay the first member: libjpeg only knows a pointer to it, and jpegFailed casts that
// pointer back to the whole struct to reach jump.
struct JpegFailure {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return to it, so this leaves through the jump set in
// encodeJpegRows.
void jpegFailed(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<JpegFailure*>(cinfo->err)->jump, 1);
}

void jpegSilent(j_common_ptr) {}

bool encodeJpegRows(jpeg_compress_struct* cinfo, JpegFailure* failure, const unsigned char* samples, int width,
                    int height, int stride, int quality, unsigned char** data, unsigned long* size)
{
    // The jump target is set before jpeg_create_compress, since that call can already report an
    // error.
    if (setjmp(failure->jump))
        return false;
    jpeg_create_compress(cinfo);
    // With data null and size 0 the library allocates the buffer itself and enlarges it as needed;
    // both hold their final values only after jpeg_finish_compress.
    jpeg_mem_dest(cinfo, data, size);
    cinfo->image_width = static_cast<JDIMENSION>(width);
    cinfo->image_height = static_cast<JDIMENSION>(height);
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so it is set before this call, and individual
    // settings are changed after it.
    jpeg_set_defaults(cinfo);
    cinfo->optimize_coding = FALSE;
    jpeg_set_quality(cinfo, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline, which is what ends the loop.
    while (cinfo->next_scanline < cinfo->image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples + static_cast<size_t>(cinfo->next_scanline) *
                                                          static_cast<size_t>(stride));
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

} // namespace

bool EncodeRGBAsPng(const unsigned char* samples, int width, int height, int stride, std::vector<unsigned char>& out)
{
    out.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    bool ok = info && encodePngRows(png, info, samples, width, height, stride, &out);
    // Reached on success and failure alike, because the jump ends inside encodePngRows; info is
    // null when its creation failed.
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (!ok)
        out.clear();
    return ok;
}

bool EncodeRGBAsJpeg(const unsigned char* samples, int width, int height, int stride, int quality,
                     std::vector<unsigned char>& out)
{
    out.clear();
    jpeg_compress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    JpegFailure failure;
    // jpeg_std_error fills in every handler, so the two replacements must follow it.
    cinfo.err = jpeg_std_error(&failure.mgr);
    failure.mgr.error_exit = jpegFailed;
    failure.mgr.output_message = jpegSilent;
    unsigned char* data = nullptr;
    unsigned long size = 0;
    const bool ok = encodeJpegRows(&cinfo, &failure, samples, width, height, stride, quality, &data, &size);
    jpeg_destroy_compress(&cinfo);
    if (ok && data && size > 0)
        out.assign(data, data + size);
    std::free(data);
    return ok && !out.empty();
}
