/*
 * Saves images to disk in two stages: the whole image is first encoded into a byte vector, and
 * only then does writeBytes open the destination, so a failed encoding leaves an existing file as
 * it was. Both save functions check the format and convert the paths before any encoding. Pixel
 * buffers bound for PNG or JPEG are encoded by direct calls, while other formats and all images
 * read from a file go through the function table from imageModule, which is opened once and shared
 * by later calls.
 */
#include "Platform/ImageWriter.h"

#include "Common/CommonFunction/ModuleLoader.h"
#include "Common/CommonFunction/PathBytes.h"
#include "Platform/ImageEncode.h"
#include "Platform/ImageModuleApi.h"

#include <cstddef>
#include <cstdio>
#include <vector>

#ifndef VELMORA_IMAGE_MODULE_BUILD_PATH
#define VELMORA_IMAGE_MODULE_BUILD_PATH ""
#endif

namespace {

// Leptonica's side, opened on the first image that needs it; null when it cannot be opened, which is
// said once on stderr: every such image of the run fails for the same reason.
const CImageModuleApi* imageModule()
{
    static constexpr CModuleKind kind = {"the image module", "velmora_image.so", VELMORA_IMAGE_MODULE_ENTRY,
                                         kImageModuleVersion, sizeof(CImageModuleApi)};
    // Being a local static, this is initialised once even when several threads arrive together,
    // and a failed opening is kept rather than retried.
    static const CLoadedModule loaded =
        OpenModuleOrSay(kind, VELMORA_IMAGE_MODULE_BUILD_PATH, "Images cannot be written");
    return ModuleTable<CImageModuleApi>(loaded);
}

bool writeBytes(const std::string& path, const unsigned char* data, size_t size)
{
    FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp)
        return false;
    bool ok = std::fwrite(data, 1, size, fp) == size;
    // fclose writes out what is still buffered, so a full disk may show only here; it stands first
    // in the condition so the file is closed even after a short write.
    ok = (std::fclose(fp) == 0) && ok;
    if (!ok)
        std::remove(path.c_str());
    return ok;
}

} // namespace

const char* ImageFormatExtension(int format)
{
    switch (format) {
    case ImageFormatPNG: return "png";
    case ImageFormatJPEG: return "jpg";
    case ImageFormatGIF: return "gif";
    case ImageFormatBMP: return "bmp";
    case ImageFormatTIFF: return "tiff";
    default: return nullptr;
    }
}

bool SaveImageFile(const std::wstring& srcPath, const std::wstring& destPath, int format, int quality)
{
    if (!ImageFormatExtension(format))
        return false;
    std::string src, dest;
    if (!PathToBytes(srcPath, src) || src.empty() || !PathToBytes(destPath, dest) || dest.empty())
        return false;
    const CImageModuleApi* module = imageModule();
    std::vector<unsigned char> bytes;
    // The source has been read completely before the destination is opened, so both paths may name
    // the same file.
    return module && module->encodeFile(src.c_str(), format, quality, &bytes) &&
           writeBytes(dest, bytes.data(), bytes.size());
}

bool SaveRGBImage(const unsigned char* samples, int width, int height, int stride,
                  const std::wstring& destPath, int format, int quality)
{
    // Dividing the stride avoids overflow in width * 3. A stride of 302 gives 100, so widths up to
    // 100 pass, with 2 bytes of padding; a negative stride is refused.
    if (!ImageFormatExtension(format) || !samples || width <= 0 || height <= 0 ||
        stride / 3 < width)
        return false;
    std::string dest;
    if (!PathToBytes(destPath, dest) || dest.empty())
        return false;
    std::vector<unsigned char> bytes;
    bool encoded = false;
    if (format == ImageFormatPNG) {
        encoded = EncodeRGBAsPng(samples, width, height, stride, bytes);
    } else if (format == ImageFormatJPEG) {
        encoded = EncodeRGBAsJpeg(samples, width, height, stride, quality, bytes);
    } else {
        const CImageModuleApi* module = imageModule();
        encoded = module && module->encodeRGB(samples, width, height, stride, format, quality, &bytes);
    }
    return encoded && writeBytes(dest, bytes.data(), bytes.size());
}
