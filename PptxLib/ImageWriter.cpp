/*
 * Stores a picture's bytes as a media part and returns the shape that shows it. The file is
 * written before the relation list is touched, so a failed write leaves no entry pointing at a
 * missing part. After that, each relationship id is read back with LastRelId, which ties the order
 * of the appends to the order in which the XML is built.
 */
#include "PptxLib/ImageWriter.h"

#include "Common/BaseData/Graphics.h"
#include "Common/CommonFunction/FileHelpers.h"
#include "PptxLib/PptxPackage.h"
#include "PptxLib/SlideLinks.h"

namespace PptxWriter {

bool CImageWriter::HasImageData(const nsPDFData::CImage& image)
{
    return image.m_pData != nullptr && image.m_nByteCount > 0;
}

std::wstring CImageWriter::MediaPartPath(const std::wstring& packageDir, int64_t mediaIndex)
{
    return JoinPptxPath(packageDir, L"ppt/media/" + DecimalText(mediaIndex) + L"image.jpeg");
}

std::wstring CImageWriter::writeImage(const nsPDFData::CImage& image, ImageInputObj input,
                                      SlideRelationList& slideRelations, const std::wstring& packageDir,
                                      const CSlideJumps& jumps, bool& mediaWritten)
{
    // Cleared first, so that the early return below cannot leave the caller's old value in place.
    mediaWritten = false;
    if (!HasImageData(image)) return std::wstring();
    mediaWritten = fileFromString(MediaPartPath(packageDir, input.mediaIndex), image.m_pData,
                                  static_cast<size_t>(image.m_nByteCount));
    if (!mediaWritten) return std::wstring();

    std::wstring click;
    const nsPDFData::CHyperLink& link = image.m_link;
    if (link.m_iKind == nsPDFData::emLinkPage) {
        const int slide = jumps.SlideOf(link.m_wstrAddress);
        // Without a target slide the picture is still written, but it gets no click action and no
        // link relationship.
        if (slide > 0) {
            slideRelations.emplace_back(emSlideRelJump, DecimalText(slide));
            click = Indent(6) + L"<a:hlinkClick r:id=\"" + LastRelId(slideRelations) +
                    L"\" action=\"ppaction://hlinksldjump\"/>";
        }
    } else if (IsUsableExternalLink(link.m_iKind, link.m_wstrAddress)) {
        // The append must come directly before LastRelId, which refers to the newest entry.
        slideRelations.emplace_back(static_cast<uint64_t>(link.m_iKind), link.m_wstrAddress);
        click = Indent(6) + L"<a:hlinkClick r:id=\"" + LastRelId(slideRelations) + L"\"/>";
    }
    // This has to stay the last append before the blip is written below. An entry added in between
    // would make r:embed point at the wrong relationship. The number must also match the one
    // MediaPartPath used for the file.
    slideRelations.emplace_back(emSlideRelImage, DecimalText(input.mediaIndex) + L"image");
    const std::wstring id = DecimalText(input.shapeId);

    std::wstring s = Indent(3) + L"<p:pic>";
    s += Indent(4) + L"<p:nvPicPr>";
    s += Indent(5) + L"<p:cNvPr id=\"" + id + L"\" name=\"Picture " + id + L"\">";
    s += click;
    s += Indent(5) + L"</p:cNvPr>";
    s += Indent(5) + L"<p:cNvPicPr>";
    s += Indent(6) + L"<a:picLocks noChangeAspect=\"1\" />";
    s += Indent(5) + L"</p:cNvPicPr>";
    s += Indent(5) + L"<p:nvPr />";
    s += Indent(4) + L"</p:nvPicPr>";
    s += Indent(4) + L"<p:blipFill>";
    s += Indent(5) + L"<a:blip r:embed=\"" + LastRelId(slideRelations) + L"\" />";
    // The picture is stretched to fill its whole rectangle, so the layout size decides the
    // proportions shown. The aspect lock above only affects later resizing by a user.
    s += Indent(5) + L"<a:stretch>";
    s += Indent(6) + L"<a:fillRect />";
    s += Indent(5) + L"</a:stretch>";
    s += Indent(4) + L"</p:blipFill>";
    s += Indent(4) + L"<p:spPr>";
    s += Indent(5) + L"<a:xfrm>";
    s += Indent(6) + L"<a:off x=\"" + POUNDS_TO_UNIT(image.m_layout.pos.x) + L"\" y=\"" +
         POUNDS_TO_UNIT(image.m_layout.pos.y) + L"\" />";
    // Negative sizes become 0, as an extent may not be negative.
    s += Indent(6) + L"<a:ext cx=\"" + DecimalText(ClampTo(EmuOf(image.m_layout.siz.sx), 0, INT32_MAX)) + L"\" cy=\"" +
         DecimalText(ClampTo(EmuOf(image.m_layout.siz.sy), 0, INT32_MAX)) + L"\" />";
    s += Indent(5) + L"</a:xfrm>";
    s += Indent(5) + L"<a:prstGeom prst=\"rect\">";
    s += Indent(6) + L"<a:avLst />";
    s += Indent(5) + L"</a:prstGeom>";
    s += Indent(4) + L"</p:spPr>";
    s += Indent(3) + L"</p:pic>";
    return s;
}

}  // namespace PptxWriter
