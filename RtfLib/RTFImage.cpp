/*
 * Wraps a page image's JPEG bytes in an RTF picture group: the signature check comes first, then
 * shape properties, goal size and hexadecimal data are joined in that order. The bytes are
 * embedded as they are, without decoding, so the size written comes from the image's layout
 * rectangle and not from the JPEG itself.
 */
#include "RtfLib/RTFImage.h"

#include "Common/BaseData/Graphics.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "RtfLib/RTFGraphics.h"

int RTFImage::T(float points) const { return POUNDS_TO_T(points); }

bool RTFImage::IsJpeg(const unsigned char* data, size_t count)
{
    return data != nullptr && count >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

std::string RTFImage::GetImageObject(const nsPDFData::CImage& image) const
{
    const size_t count = static_cast<size_t>(image.m_nByteCount);
    if (!IsJpeg(image.m_pData, count)) return std::string();
    std::string out = "{\\*\\shppict{\\pict";
    out += GetImagePicpropElementStr();
    out += GetImageInfoStr(image.m_layout.siz.sx, image.m_layout.siz.sy);
    std::string hex;
    TranslatePictureData(image.m_pData, count, hex);
    out += hex;
    out += "}{\\par}\\pard \\ql \\li0\\ri0\\nowidctlpar\\faauto\\rin0\\lin0\\itap0 {\\par}}";
    return out;
}

std::string RTFImage::GetImagePicpropElementStr()
{
    return "{\\*\\picprop" + RTFGraphics::CreateGraphicsElementsStr("shapeType", "75") +
           RTFGraphics::CreateGraphicsElementsStr("fFlipH", "0") + RTFGraphics::CreateGraphicsElementsStr("fFlipV", "0") +
           RTFGraphics::CreateGraphicsElementsStr("pibFlags", "2") + RTFGraphics::CreateGraphicsElementsStr("fLine", "0") +
           "}";
}

std::string RTFImage::GetImageInfoStr(float width, float height) const
{
    // The closing newline ends the \jpegblip control word; without a delimiter the first hex
    // letters, "ffd8", would be read as part of that word.
    return "\\picscalex100\\picscaley100\\piccropl0\\piccropr0\\piccropt0\\piccropb0\\picwgoal" +
           std::to_string(T(width)) + "\\pichgoal" + std::to_string(T(height)) + "\\jpegblip\n";
}

void RTFImage::TranslatePictureData(const unsigned char* data, size_t count, std::string& out)
{
    static const char kHex[] = "0123456789abcdef";
    out.assign(count * 2, '0');
    // High half first: byte 0xD8 gives 'd' and then '8'.
    for (size_t i = 0; i < count; ++i) {
        out[2 * i] = kHex[data[i] >> 4];
        out[2 * i + 1] = kHex[data[i] & 15];
    }
}
