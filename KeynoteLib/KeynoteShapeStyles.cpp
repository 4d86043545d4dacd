// Image, graphic and table cell styles (the border style is the shared one). Colours arrive on 0..255.
#include "KeynoteLib/KeynoteStyleSheetHelper.h"
#include "KeynoteLib/MarkupEmitter.h"

namespace nsKeynoteWriter {

// The id depends on the slide index alone, so slide 2 gives SFDGraphicStyle-2-image. Writing the
// style more than once for a slide would define that id twice.
std::wstring CKeynoteStyleSheetHelepr::GetImageStyle(int slideIndex)
{
    return L"<sf:graphic-style sf:parent-ident=\"imageStyleID\" sfa:ID=\"SFDGraphicStyle-" +
           m_xml.ConvertValueToWStrByWStream(slideIndex) + L"-image\"><sf:property-map/></sf:graphic-style>";
}

// styleId is an output: it receives the id under which a shape can refer to this style. styleNum
// must differ for each style written.
std::wstring CKeynoteStyleSheetHelepr::GetGraphicsStyle(float strokeWidth, float strokeR, float strokeG,
                                                        float strokeB, float fillR, float fillG, float fillB,
                                                        int dashStyle, std::wstring& styleId, int styleNum,
                                                        bool filled, bool stroked)
{
    const std::wstring map = ShapeStyleProperties(strokeWidth, strokeR, strokeG, strokeB, fillR, fillG, fillB,
                                                  dashStyle, filled, stroked, false);

    styleId = L"shape-style-" + m_xml.ConvertValueToWStrByWStream(styleNum);
    return Element(L"sf:graphic-style", {{L"sfa:ID", styleId}}, CreatePropertyMapStr(map));
}

// The id comes from the caller, unlike in GetGraphicsStyle; the unnamed parameters are ignored.
std::wstring CKeynoteStyleSheetHelepr::GetTableCellStyle(const std::wstring& id, bool filled, float r, float g,
                                                         float b, float a, int, int, const std::wstring&,
                                                         int slideIndex)
{
    // A fill counts as white, and is dropped, only when all three channels exceed 250. So (251,
    // 251, 251) is written without a fill, while (250, 255, 255) keeps its colour.
    std::wstring map = CellFillStr(filled && !(r > 250.0f && g > 250.0f && b > 250.0f), r, g, b, a);
    // Cells of one slide share a layout style. The spelling of this id is a key and must match the
    // style's definition exactly.
    map += Wrap(L"sf:SFTCellStylePropertyLayoutStyle",
                EmptyElement(L"sf:layoutstyle-ref",
                             {{L"sfa:IDREF", L"SFWPLayoutStyle-tabel-cell-page-" +
                                                  m_xml.ConvertValueToWStrByWStream(slideIndex)}}));
    map += Wrap(L"sf:SFTCellTextWrapProperty", CreateNumberStr(L"0", L"c"));
    return Element(L"sf:cell-style", {{L"sf:parent-ident", L"tabular-default-body-cell-style-id"}, {L"sfa:ID", id}},
                   CreatePropertyMapStr(map));
}

}  // namespace nsKeynoteWriter
