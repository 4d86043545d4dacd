// Table styles: the one table style every table names, a border style per styled cell edge, and a
// cell style per cell (with the number format of a number cell).
#include "NumbersLib/NumbersStyleSheetHelepr.h"
#include "Writers/Xml/XmlMarkup.h"

namespace nsNumbersWriter {

namespace {

// The default style sheet's table-name paragraph style, defined before the anonymous styles.
const wchar_t kTableNameParagraphStyle[] = L"sf:paragraphstyle-36";

// One property and the id of the style it points to. The loop that reads the array picks the kind
// of reference element, so the two arrays below must not be mixed.
struct SStyleRef {
    const wchar_t* property;
    const wchar_t* id;
};

// The ids do not follow the order of the rows: the body cell is 2 and the header row 0. Style 2 is
// also what GetTableFlagStr gives to positions that no cell covers.
const SStyleRef kCellStyleRefs[] = {
    {L"sf:SFTDefaultBodyCellStyleProperty", L"sf:cell-style-2"},
    {L"sf:SFTDefaultHeaderRowCellStyleProperty", L"sf:cell-style-0"},
    {L"sf:SFTDefaultHeaderColumnCellStyleProperty", L"sf:cell-style-3"},
    {L"sf:SFTDefaultFooterRowCellStyleProperty", L"sf:cell-style-1"},
    {L"sf:SFTDefaultGroupingRow0CellStyleProperty", L"sf:cell-style-4"},
    {L"sf:SFTDefaultGroupingRow1CellStyleProperty", L"sf:cell-style-5"},
    {L"sf:SFTDefaultGroupingRow2CellStyleProperty", L"sf:cell-style-6"},
    {L"sf:SFTDefaultGroupingRow3CellStyleProperty", L"sf:cell-style-7"},
    {L"sf:SFTDefaultGroupingRow4CellStyleProperty", L"sf:cell-style-8"},
};

// Each of the ids 0 to 12 appears once, again not in numeric order, with the footer border at 0.
const SStyleRef kVectorStyleRefs[] = {
    {L"sf:SFTDefaultHeaderBorderVectorStyleProperty", L"sf:vector-style-1"},
    {L"sf:SFTDefaultHeaderBodyVectorStyleProperty", L"sf:vector-style-2"},
    {L"sf:SFTDefaultHeaderSeparatorVectorStyleProperty", L"sf:vector-style-3"},
    {L"sf:SFTDefaultFooterBorderVectorStyleProperty", L"sf:vector-style-0"},
    {L"sf:SFTDefaultFooterSeparatorVectorStyleProperty", L"sf:vector-style-4"},
    {L"sf:SFTDefaultFooterBodyVectorStyleProperty", L"sf:vector-style-5"},
    {L"sf:SFTDefaultBodyVectorStyleProperty", L"sf:vector-style-6"},
    {L"sf:SFTDefaultBorderVectorStyleProperty", L"sf:vector-style-7"},
    {L"sf:SFTDefaultGroupingLevel0VectorStyleProperty", L"sf:vector-style-8"},
    {L"sf:SFTDefaultGroupingLevel1VectorStyleProperty", L"sf:vector-style-9"},
    {L"sf:SFTDefaultGroupingLevel2VectorStyleProperty", L"sf:vector-style-10"},
    {L"sf:SFTDefaultGroupingLevel3VectorStyleProperty", L"sf:vector-style-11"},
    {L"sf:SFTDefaultGroupingLevel4VectorStyleProperty", L"sf:vector-style-12"},
};

}  // namespace

// Writes two elements, a layout style for the table name and the table style that refers to it. It
// depends on nothing in the document and its ids are constants, so a second copy in the same
// document would repeat them.
std::wstring CNumbersStyleSheetHelepr::GetXmlTableStyleStr() const
{
    const CXmlHelper& x = m_xml;
    // Goes into the layout style and, further down, straight into the table style, so the table
    // name has the same paragraph style by both routes.
    const std::wstring nameParagraph =
        x.GetNodeWithAttriWStr(true, L"sf:paragraphstyle-ref", L"sfa:IDREF", kTableNameParagraphStyle);
    std::wstring layout = nsWriters::Element(
        L"sf:layoutstyle",
        {{L"sfa:ID", L"sf:layoutstyle-new-23"}, {L"sf:parent-ident", L"tabular-default-table-name-layout-style-id"}},
        x.GetNodeWithContentWStr(L"sf:property-map",
                                 x.GetNodeWithContentWStr(L"sf:layoutParagraphStyle", nameParagraph)));

    const std::wstring wrapNames[] = {L"sfa:ID",           L"sf:wrap-style",         L"sf:floating-wrap-enabled",
                                      L"sf:inline-wrap-enabled", L"sf:direction",     L"sf:attachment-wrap-type",
                                      L"sf:floating-wrap-type",  L"sf:margin",        L"sf:alpha-threshold"};
    // Matched to wrapNames by position; the 9 in the call below is the length of both arrays and
    // has to follow any change.
    const std::wstring wrapValues[] = {L"sf:external-text-wrap-6", L"tight", L"true", L"false", L"both",
                                       L"aligned",                 L"neither", L"12", L"0.5"};
    std::wstring props = x.GetNodeWithContentWStr(
        L"sf:externalTextWrap", x.GetNodeWithAttriWStr(true, 9, L"sf:external-text-wrap", wrapNames, wrapValues));
    props += x.GetNodeWithContentWStr(L"sf:SFTTableBandedRowsProperty", CreateNumberStr(L"0", L"i"));
    // Both loops write only references. The cell and vector styles themselves must be defined
    // under these ids elsewhere in the document.
    for (const SStyleRef& r : kCellStyleRefs)
        props += x.GetNodeWithContentWStr(r.property,
                                          x.GetNodeWithAttriWStr(true, L"sf:cell-style-ref", L"sfa:IDREF", r.id));
    for (const SStyleRef& r : kVectorStyleRefs)
        props += x.GetNodeWithContentWStr(r.property,
                                          x.GetNodeWithAttriWStr(true, L"sf:vector-style-ref", L"sfa:IDREF", r.id));
    props += x.GetNodeWithContentWStr(L"sf:SFTHeaderRowRepeatsProperty", CreateNumberStr(L"1", L"i"));
    props += x.GetNodeWithContentWStr(L"sf:SFTHeaderColumnRepeatsProperty", CreateNumberStr(L"1", L"i"));
    // Repeats the id given to the layout style above; the two literals have to change together.
    props += x.GetNodeWithContentWStr(
        L"sf:SFTTableNameStylePropertyLayoutStyle",
        x.GetNodeWithAttriWStr(true, L"sf:layoutstyle-ref", L"sfa:IDREF", L"sf:layoutstyle-new-23"));
    props += x.GetNodeWithContentWStr(L"sf:SFTTableNameStylePropertyParagraphStyle", nameParagraph);
    props += x.GetNodeWithContentWStr(L"sf:SFTAutoResizeProperty", CreateNumberStr(L"0", L"i"));

    // The id is the value of kTableStyleId, which every written table refers to.
    std::wstring table =
        nsWriters::Element(L"sf:tabular-style",
                           {{L"sfa:ID", L"sf:tabular-style-new-1"}, {L"sf:parent-ident", L"tabular-default-style-id"}},
                           x.GetNodeWithContentWStr(L"sf:property-map", props));
    // The layout style goes first, so its id is defined before the table style uses it.
    return layout + table;
}

// Builds the properties in the order fill, number format, layout style and paragraph style, the
// second and fourth for number cells only. For other cells tableNumber, cellIndex and
// numberParagraphStyleId are not used.
std::wstring CNumbersStyleSheetHelepr::GetTableCellStyle(const std::wstring& styleId, bool hasFill, float fillR,
                                                         float fillG, float fillB, float fillA, bool isNumberCell,
                                                         int tableNumber, int cellIndex,
                                                         const std::wstring& numberParagraphStyleId) const
{
    const CXmlHelper& x = m_xml;
    // Near-white counts as no fill. All three channels must be above 250, so 255, 255, 251 is
    // dropped but 255, 255, 250 is kept; fillA plays no part in the choice.
    const bool white = fillR > 250.0f && fillG > 250.0f && fillB > 250.0f;
    std::wstring props = CellFillStr(hasFill && !white, fillR, fillG, fillB, fillA);
    // Needed by both kinds of cell, but built ahead of the branch because in a number cell it
    // stands between the number format and the paragraph style.
    const std::wstring layout = x.GetNodeWithContentWStr(
        L"sf:SFTCellStylePropertyLayoutStyle",
        x.GetNodeWithAttriWStr(true, L"sf:layoutstyle-ref", L"sfa:IDREF", L"sf:layoutstyle-4"));
    if (isNumberCell) {
        // The twelve names match the values below by position. Apart from the id, every number
        // cell gets the same format, whatever its own digits look like.
        const std::wstring names[] = {L"sf:custom",
                                      L"sf:format-currency-code",
                                      L"sf:format-decimal-places",
                                      L"sf:format-fraction-accuracy",
                                      L"sf:format-name",
                                      L"sf:format-negative-style",
                                      L"sf:format-show-thousands-separator",
                                      L"sf:format-string",
                                      L"sf:format-type",
                                      L"sf:format-use-accounting-style",
                                      L"sf:last-digit-index",
                                      L"sfa:ID"};
        // The last value makes the id from table and cell, so table 2 and cell 5 give
        // sf:number-format-2-5. The hyphen keeps table 1 cell 12 apart from table 11 cell 2, which
        // would otherwise both end in 112. cellIndex must therefore not repeat within a table.
        const std::wstring values[] = {L"true", L"USD", L"0", L"-3", L"Custom Format", L"0", L"true", L"#,###.##",
                                       L"0", L"false", L"3",
                                       L"sf:number-format-" + x.ConvertValueToWStrByWStream(tableNumber) + L"-" +
                                           x.ConvertValueToWStrByWStream(cellIndex)};
        props += x.GetNodeWithContentWStr(L"sf:SFTCellStylePropertyNumberFormat",
                                          x.GetNodeWithAttriWStr(true, 12, L"sf:number-format", names, values));
        props += layout;
        // Only the reference is written here; the caller has to see that a paragraph style with
        // this id is in the document.
        props += x.GetNodeWithContentWStr(
            L"sf:SFTCellStylePropertyParagraphStyle",
            x.GetNodeWithAttriWStr(true, L"sf:paragraphstyle-ref", L"sfa:IDREF", numberParagraphStyleId));
    } else {
        props += layout;
    }
    // styleId is the name by which the cell's data-source entry finds this style, so it must be
    // the same string that is passed to AnalysizeUnitCell.
    return nsWriters::Element(L"sf:cell-style",
                              {{L"sf:parent-ident", L"tabular-default-body-cell-style-id"}, {L"sfa:ID", styleId}},
                              CreatePropertyMapStr(props));
}

}  // namespace nsNumbersWriter
