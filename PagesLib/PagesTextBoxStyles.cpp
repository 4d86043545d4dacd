// The graphic style every text box shares and the layout style of a multi-column text box.

#include "PagesLib/PageStyleSheetHelepr.h"
#include "Writers/Xml/XmlMarkup.h"

// Builds two style fragments as markup strings from the inside out: property nodes first, then the
// property map, then the style element. CPagesWriter::WriteIndex writes the graphic style once per
// document under the fixed ID textbox-style-1, while GetPdfBlocks asks for a layout style for each
// multi-column box. Neither function changes state, and both need m_pXmlHelper to be set.
std::wstring CPageStyleSheetHelepr::GetTextBoxStyleStr() const
{
    const nsPagesWriter::CXmlHelper& x = *m_pXmlHelper;
    const wchar_t* const rgb = L"sfa:calibrated-rgb-color-type";
    // No visible border and a transparent fill; body text wraps tightly around the box.
    const std::wstring strokeAttrs = StrokeAttributes(L"4", L"0", L"butt", L"miter");
    const std::wstring stroke = nsWriters::ElementWithAttributeText(
        L"sf:stroke", strokeAttrs, CreateColorStr(rgb, L"0", L"0", L"0", L"0") + CreatePatternStr(L"0", L"empty"));
    std::wstring props = x.GetNodeWithContentWStr(L"sf:stroke", stroke);
    props += CreateOpacityStr(L"1", L"f");
    props += CreateExternalTextWrapStr(L"tight", L"false", L"both", L"aligned", L"directional", L"12", L"0.5");
    props += CreateFillColorStr(rgb, L"0", L"0", L"0", L"0");
    return nsWriters::Element(L"sf:graphic-style",
                              {{L"sf:parent-ident", L"graphic-textbox-style-default"}, {L"sfa:ID", L"textbox-style-1"}},
                              CreatePropertyMapStr(props));
}

// The id has to be the same string the box's layout element refers to, so GetPdfBlocks makes it
// once and passes it to both.
std::wstring CPageStyleSheetHelepr::GetTextBoxLayoutStyleStr(const std::wstring& id,
                                                             const std::wstring& columns) const
{
    const nsPagesWriter::CXmlHelper& x = *m_pXmlHelper;
    return nsWriters::Element(
        L"sf:layoutstyle", {{L"sf:parent-ident", L"graphic-textbox-layout-style-default"}, {L"sfa:ID", id}},
        x.GetNodeWithContentWStr(
            L"sf:property-map",
            x.GetNodeWithContentWStr(L"sf:columns", x.GetNodeWithContentWStr(L"sf:columns", columns))));
}
