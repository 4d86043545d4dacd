#pragma once
// Helpers for the JPEG and page-rendering tests: a scratch folder, file bytes, and decoding of the
// pictures we write (through Leptonica, an independent decoder).

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <leptonica/allheaders.h>

#include "Common/BaseData/Graphics.h"

namespace jpeg_test {

// A private folder for one test, removed with everything in it afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string templ = (std::filesystem::temp_directory_path() / "velmora-h14-XXXXXX").string();
        if (mkdtemp(templ.data()) != nullptr) path = templ + "/";
    }
    ~ScratchFolder() {
        if (!path.empty()) std::filesystem::remove_all(path);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    size_t FileCount() const {
        size_t n = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(path)) ++n;
        return n;
    }

    std::string path;  // ends in "/"
};

inline std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Starts with the SOI marker and ends with the EOI marker.
inline bool LooksLikeJpeg(const unsigned char* data, size_t size) {
    return data != nullptr && size >= 4 && data[0] == 0xFF && data[1] == 0xD8 && data[size - 2] == 0xFF &&
           data[size - 1] == 0xD9;
}

struct Decoded {
    bool ok = false;
    int width = 0;
    int height = 0;
    int xres = 0;
    int yres = 0;
    std::vector<unsigned char> rgb;  // packed rows

    const unsigned char* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

inline Decoded FromPix(PIX* pix) {
    Decoded d;
    if (pix == nullptr) return d;
    PIX* rgb = pixConvertTo32(pix);
    pixDestroy(&pix);
    if (rgb == nullptr) return d;
    d.width = pixGetWidth(rgb);
    d.height = pixGetHeight(rgb);
    d.xres = pixGetXRes(rgb);
    d.yres = pixGetYRes(rgb);
    d.rgb.resize(static_cast<size_t>(d.width) * d.height * 3);
    for (int y = 0; y < d.height; ++y) {
        for (int x = 0; x < d.width; ++x) {
            l_uint32 value = 0;
            pixGetPixel(rgb, x, y, &value);
            l_int32 r = 0, g = 0, b = 0;
            extractRGBValues(value, &r, &g, &b);
            unsigned char* p = &d.rgb[(static_cast<size_t>(y) * d.width + x) * 3];
            p[0] = static_cast<unsigned char>(r);
            p[1] = static_cast<unsigned char>(g);
            p[2] = static_cast<unsigned char>(b);
        }
    }
    pixDestroy(&rgb);
    d.ok = true;
    return d;
}

inline Decoded DecodeMemory(const unsigned char* data, size_t size) {
    setMsgSeverity(L_SEVERITY_NONE);
    return FromPix(pixReadMem(data, size));
}

inline Decoded DecodeFile(const std::string& path) {
    const std::vector<unsigned char> bytes = ReadBytes(path);
    return DecodeMemory(bytes.data(), bytes.size());
}

// A picture file kept in Leptonica's form, for looking at a few pixels of a large picture.
class PictureFile {
public:
    explicit PictureFile(const std::string& path) {
        setMsgSeverity(L_SEVERITY_NONE);
        pix_ = pixRead(path.c_str());
    }
    ~PictureFile() { pixDestroy(&pix_); }
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    bool ok() const { return pix_ != nullptr && pixGetDepth(pix_) == 32; }
    int width() const { return pixGetWidth(pix_); }
    int height() const { return pixGetHeight(pix_); }
    // Red, green and blue of one pixel.
    std::array<int, 3> At(int x, int y) const {
        l_uint32 value = 0;
        pixGetPixel(pix_, x, y, &value);
        l_int32 r = 0, g = 0, b = 0;
        extractRGBValues(value, &r, &g, &b);
        return {r, g, b};
    }

private:
    PIX* pix_ = nullptr;
};

// Width and height of the picture in the file without decoding its pixels (any format Leptonica reads).
inline bool FileSize(const std::string& path, int& width, int& height, int& format) {
    setMsgSeverity(L_SEVERITY_NONE);
    l_int32 w = 0, h = 0, bps = 0, spp = 0, fmt = 0;
    if (pixReadHeader(path.c_str(), &fmt, &w, &h, &bps, &spp, nullptr) != 0) return false;
    width = w;
    height = h;
    format = fmt;
    return true;
}

// What file(1) says about the file (the path is one the test made itself).
inline std::string Describe(const std::string& path) {
    std::string out;
    const std::string command = "/usr/bin/file -b '" + path + "'";
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
        pclose(pipe);
    }
    return out;
}

}  // namespace jpeg_test
