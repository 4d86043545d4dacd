// The image module: reading image files and encoding images through Leptonica (ImageModuleApi.h).

#include <leptonica/allheaders.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "Platform/ImageModuleApi.h"
#include "Platform/ImageWriter.h"

namespace {

struct PixDeleter {
    void operator()(PIX* pix) const { pixDestroy(&pix); }
};
using PixPtr = std::unique_ptr<PIX, PixDeleter>;

struct LeptDeleter {
    void operator()(l_uint8* data) const { lept_free(data); }
};
using LeptBytes = std::unique_ptr<l_uint8, LeptDeleter>;

struct FileCloser {
    void operator()(FILE* fp) const { std::fclose(fp); }
};

// Leptonica reports every failure on stderr as well as in its return value, and we report
// failures through our return values. Its threshold is process-wide; set it once.
void quietLeptonica()
{
    static std::once_flag once;
    std::call_once(once, [] { setMsgSeverity(L_SEVERITY_NONE); });
}

// The image as the GIF encoder takes it: colour-mapped, with at least two colours in the map. The
// encoder refuses a map of one colour, which is what a page of a single colour (a blank page)
// quantises to; a second, unused entry makes it a valid one-colour GIF.
PixPtr gifReady(PIX* pix)
{
    PixPtr mapped(pixGetDepth(pix) == 32 ? pixConvertRGBToColormap(pix, 1) : pixClone(pix));
    if (!mapped)
        return nullptr;
    PIXCMAP* map = pixGetColormap(mapped.get());
    if (!map || pixcmapGetCount(map) >= 2)
        return mapped;
    // One colour: an 8-bit image of index 0 everywhere, its map that colour and an unused second.
    l_int32 r = 0, g = 0, b = 0;
    if (pixGetDepth(pix) == 32)
        pixGetRGBPixel(pix, 0, 0, &r, &g, &b);
    else
        pixcmapGetColor(map, 0, &r, &g, &b);
    PixPtr plain(pixCreate(pixGetWidth(pix), pixGetHeight(pix), 8));
    PIXCMAP* two = pixcmapCreate(8);
    if (!plain || !two || pixcmapAddColor(two, r, g, b) != 0 || pixcmapAddColor(two, 255 - r, 255 - g, 255 - b) != 0 ||
        pixSetColormap(plain.get(), two) != 0) {
        if (two && (!plain || pixGetColormap(plain.get()) != two))
            pixcmapDestroy(&two);
        return nullptr;
    }
    return plain;
}

// Encodes in memory, so a format the image cannot be written in leaves the destination untouched.
bool encode(PIX* pix, int format, int quality, std::vector<unsigned char>& out)
{
    l_uint8* data = nullptr;
    size_t size = 0;
    l_ok failed = 1;
    switch (format) {
    case ImageFormatPNG:
        failed = pixWriteMem(&data, &size, pix, IFF_PNG);
        break;
    case ImageFormatJPEG:
        failed = pixWriteMemJpeg(&data, &size, pix, std::clamp(quality, 1, 100), 0);
        break;
    case ImageFormatGIF: {
        PixPtr mapped = gifReady(pix);
        if (mapped)
            failed = pixWriteMem(&data, &size, mapped.get(), IFF_GIF);
        break;
    }
    case ImageFormatBMP:
        failed = pixWriteMem(&data, &size, pix, IFF_BMP);
        break;
    case ImageFormatTIFF:
        failed = pixWriteMem(&data, &size, pix, IFF_TIFF);
        break;
    default:
        break;
    }
    LeptBytes bytes(data);
    if (failed || !data || size == 0)
        return false;
    try {
        out.assign(data, data + size);
    } catch (const std::bad_alloc&) {
        out.clear();
        return false;
    }
    return true;
}

bool encodeFile(const char* srcPath, int format, int quality, std::vector<unsigned char>* bytes)
{
    bytes->clear();
    quietLeptonica();
    std::unique_ptr<FILE, FileCloser> fp(std::fopen(srcPath, "rb"));
    if (!fp)
        return false;
    PixPtr pix(pixReadStream(fp.get(), 0));
    fp.reset();
    return pix && encode(pix.get(), format, quality, *bytes);
}

bool encodeRGB(const unsigned char* samples, int width, int height, int stride, int format, int quality,
               std::vector<unsigned char>* bytes)
{
    bytes->clear();
    quietLeptonica();
    // pixCreate refuses sizes it cannot allocate or address.
    PixPtr pix(pixCreate(width, height, 32));
    if (!pix)
        return false;
    l_uint32* data = pixGetData(pix.get());
    const size_t wpl = static_cast<size_t>(pixGetWpl(pix.get()));
    for (int y = 0; y < height; ++y) {
        const unsigned char* in = samples + static_cast<size_t>(y) * static_cast<size_t>(stride);
        l_uint32* out = data + static_cast<size_t>(y) * wpl;
        for (int x = 0; x < width; ++x, in += 3)
            out[x] = (l_uint32(in[0]) << L_RED_SHIFT) | (l_uint32(in[1]) << L_GREEN_SHIFT) |
                     (l_uint32(in[2]) << L_BLUE_SHIFT);
    }
    return encode(pix.get(), format, quality, *bytes);
}

constexpr CImageModuleApi kApi = {kImageModuleVersion, sizeof(CImageModuleApi), encodeFile, encodeRGB};

} // namespace

extern "C" __attribute__((visibility("default"))) const CImageModuleApi* velmora_image_module_api()
{
    return &kApi;
}
