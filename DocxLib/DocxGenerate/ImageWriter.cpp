#include "DocxLib/DocxGenerate/ImageWriter.h"

#include "Common/BaseData/Graphics.h"
#include "Common/CommonFunction/FileHelpers.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "DocxLib/DocxGenerate/DocxPackage.h"

namespace nsDocxWriter {

bool CImageWriter::isJpegData(const unsigned char* data, unsigned long long size)
{
    return data != nullptr && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

std::wstring CImageWriter::writeImage(const nsPDFData::CImage& image, CRelationshipList& relationships,
                                      const std::wstring& packageDir, bool behindText, bool* writeFailed)
{
    // The part is named after the relationship that will own it; the entry is appended only once the
    // file is in the package.
    if (!isJpegData(image.m_pData, image.m_nByteCount)) return std::wstring();
    const int number = NextRelationshipNumber(relationships);
    const std::wstring path = ImagePartPath(packageDir, number);
    if (path.empty() || !fileFromString(path, image.m_pData, static_cast<size_t>(image.m_nByteCount))) {
        if (!path.empty()) deleteFile(path);  // a part cut short would be a broken picture
        if (writeFailed != nullptr) *writeFailed = true;
        return std::wstring();
    }
    AppendRelationship(relationships, emRelImage, L"image");

    const nsPDFData::CLayout& r = image.m_layout;
    std::wstring out;
    out.reserve(400);
    out += L"\n\t<w:pict>\n\t\t<v:shape style=\"position:absolute;margin-left:";
    out += ConvertFloatToWstring(r.pos.x);
    out += L"pt;margin-top:";
    out += ConvertFloatToWstring(r.pos.y);
    out += L"pt;width:";
    out += ConvertFloatToWstring(r.siz.sx);
    out += L"pt;height:";
    out += ConvertFloatToWstring(r.siz.sy);
    out += L"pt;mso-position-horizontal-relative:page;mso-position-vertical-relative:page;z-index:";
    out += behindText ? L"-10" : L"0";
    // A VML shape strokes its outline unless told not to; a frame the PDF draws is a graphic of its own.
    out += L"\" type=\"#_x0000_t75\" stroked=\"f\">\n\t\t\t<v:imagedata r:id=\"";
    out += RelationshipId(number);
    out += L"\" o:title=\"\"/>\n\t\t</v:shape>\n\t</w:pict>";
    return out;
}

}  // namespace nsDocxWriter
