// The generated graphic styles of the Pages drawables, built from the shared style parts: one per
// shape, the one picture style, and the per-cell styles of tables. Colours arrive on the page
// model's 0-255 scale and are written divided by 255.
#include "PagesLib/PageStyleSheetHelepr.h"
#include "Writers/Xml/XmlMarkup.h"

std::wstring CPageStyleSheetHelepr::GetGraphicsStyle(float strokeWidth, float strokeRed, float strokeGreen,
                                                     float strokeBlue, float fillRed, float fillGreen, float fillBlue,
                                                     int dashStyle, std::wstring& id, int number, bool filled,
                                                     bool stroked) const
{
    const nsPagesWriter::CXmlHelper& xml = *m_pXmlHelper;
    // No fill is a clear colour, not sf:null: readers take a null fill as unset and paint the
    // default shape style's blue over whatever lies under a stroked frame.
    const std::wstring props = ShapeStyleProperties(strokeWidth, strokeRed, strokeGreen, strokeBlue, fillRed,
                                                    fillGreen, fillBlue, dashStyle, filled, stroked, true);
    id = L"shape-style-" + xml.ConvertValueToWStrByWStream(number);
    return nsWriters::Element(L"sf:graphic-style",
                              {{L"sf:parent-ident", L"graphic-shape-style-default"}, {L"sfa:ID", id}},
                              CreatePropertyMapStr(props));
}

std::wstring CPageStyleSheetHelepr::GetImageStyle() const
{
    return nsWriters::Element(L"sf:graphic-style",
                              {{L"sf:parent-ident", L"graphic-image-style-default"}, {L"sfa:ID", L"image-style-1"}},
                              CreatePropertyMapStr(PictureStyleProperties(L"tight", L"12", L"0.5")));
}

std::wstring CPageStyleSheetHelepr::GetTableCellStyle(const std::wstring& id, bool hasFill, float red, float green,
                                                      float blue, float alpha) const
{
    const nsPagesWriter::CXmlHelper& xml = *m_pXmlHelper;
    const std::wstring props = CellFillStr(hasFill, red, green, blue, alpha) +
                               xml.GetNodeWithContentWStr(L"sf:SFTCellTextWrapProperty", CreateNumberStr(L"1", L"i"));
    return nsWriters::Element(L"sf:cell-style",
                              {{L"sf:parent-ident", L"tabular-default-body-cell-style-id"}, {L"sfa:ID", id}},
                              CreatePropertyMapStr(props));
}
