#pragma once
// An embedded JPEG picture for one page image, to be placed in a frame by RTFGraphics.

#include <string>

namespace nsPDFData {
class CImage;
}

class RTFImage {
public:
    RTFImage() = default;
    virtual ~RTFImage() = default;
    RTFImage(const RTFImage&) = delete;
    RTFImage& operator=(const RTFImage&) = delete;

    virtual int T(float points) const;

    // The picture text; empty when the image holds no JPEG bytes (no broken picture is written).
    std::string GetImageObject(const nsPDFData::CImage& image) const;
    static std::string GetImagePicpropElementStr();
    std::string GetImageInfoStr(float width, float height) const;
    // The bytes as lower-case hexadecimal, two digits per byte, one line.
    static void TranslatePictureData(const unsigned char* data, size_t count, std::string& out);
    // True for bytes that start like a JPEG file.
    static bool IsJpeg(const unsigned char* data, size_t count);
};
