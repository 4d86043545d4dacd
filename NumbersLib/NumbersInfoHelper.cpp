/*
 * Assembles the markup of sheets from small text builders, each of which wraps markup finished by
 * another. GetWorkSpaceElementStr is the centre: it derives the IDs of a sheet from its number,
 * then joins geometry, two layers, style reference, z-order and a random global identifier. The
 * caller brings the drawables and their z-order references as finished text, and wraps the joined
 * sheets with GetWorkSpaceArryStr. IDs are not checked for duplicates, so the numbers passed in
 * must be distinct.
 */
#include "NumbersLib/NumbersInfoHelper.h"
#include "Writers/Xml/XmlMarkup.h"

namespace nsNumbersWriter {

// A const at namespace scope is normally private to its file. The extern declaration in the header
// gives it external linkage, so the header must stay included here.
const wchar_t kSheetExtent[] = L"3.4028234663852886e+38";

// The content is inserted as markup that is already complete, which is what lets these calls nest.
std::wstring CNumbersInfoHelper::Container(const std::wstring& name, const std::wstring& id,
                                           const std::wstring& content) const
{
    return nsWriters::Element(name, {{L"sfa:ID", id}}, content);
}

std::wstring CNumbersInfoHelper::GetGeomtryStr(const std::wstring& id, const std::wstring& content) const
{
    return Container(L"sf:geometry", id, content);
}

// Height comes before width in both sizes, but x before y in the position. All are plain texts, so
// swapped arguments compile without a warning.
std::wstring CNumbersInfoHelper::GetGeomtryStr(const std::wstring& id, const std::wstring& naturalHeight,
                                               const std::wstring& naturalWidth, const std::wstring& height,
                                               const std::wstring& width, const std::wstring& x,
                                               const std::wstring& y) const
{
    return GetGeomtryStr(id, GetNaturalSizeStr(naturalHeight, naturalWidth) + GetSizeStr(height, width) +
                                 GetPositionStr(x, y));
}

std::wstring CNumbersInfoHelper::GetNaturalSizeStr(const std::wstring& h, const std::wstring& w) const
{
    return m_xml.GetNodeWithAttriWStr(true, L"sf:naturalSize", L"sfa:h", h, L"sfa:w", w);
}

std::wstring CNumbersInfoHelper::GetSizeStr(const std::wstring& h, const std::wstring& w) const
{
    return m_xml.GetNodeWithAttriWStr(true, L"sf:size", L"sfa:h", h, L"sfa:w", w);
}

std::wstring CNumbersInfoHelper::GetPositionStr(const std::wstring& x, const std::wstring& y) const
{
    return m_xml.GetNodeWithAttriWStr(true, L"sf:position", L"sfa:x", x, L"sfa:y", y);
}

// The type element, which holds the layer kind as a string, comes before the drawables.
std::wstring CNumbersInfoHelper::Layer(const std::wstring& layerId, const std::wstring& typeId, const wchar_t* kind,
                                       const std::wstring& drawables) const
{
    return Container(
        L"sf:layer", layerId,
        Container(L"sf:type", typeId, m_xml.GetNodeWithAttriWStr(true, L"sf:string", L"sfa:string", kind)) + drawables);
}

// The drawables element has an ID but no content, since whatever is placed on a sheet goes into
// the foreground layer.
std::wstring CNumbersInfoHelper::GetBackGroundLayer(const std::wstring& layerId, const std::wstring& typeId,
                                                    const std::wstring& drawablesId,
                                                    const std::wstring& guidesId) const
{
    return Layer(layerId, typeId, L"LSWorkspaceBackgroundLayer",
                 m_xml.GetNodeWithAttriWStr(true, L"sf:drawables", L"sfa:ID", drawablesId) +
                     m_xml.GetNodeWithAttriWStr(true, L"sf:guides", L"sfa:ID", guidesId));
}

std::wstring CNumbersInfoHelper::GetForeGroundLayer(const std::wstring& layerId, const std::wstring& typeId,
                                                    const std::wstring& drawablesId, const std::wstring& drawables,
                                                    const std::wstring& guidesId) const
{
    return Layer(layerId, typeId, L"LSWorkspaceForegroundLayer",
                 Container(L"sf:drawables", drawablesId, drawables) +
                     m_xml.GetNodeWithAttriWStr(true, L"sf:guides", L"sfa:ID", guidesId));
}

std::wstring CNumbersInfoHelper::GetLayers(const std::wstring& id, const std::wstring& background,
                                           const std::wstring& foreground) const
{
    return Container(L"sf:layers", id, background + foreground);
}

std::wstring CNumbersInfoHelper::GetPageInfo(const std::wstring& id, const std::wstring& geometry,
                                             const std::wstring& layers) const
{
    return Container(L"ls:page-info", id, geometry + layers);
}

std::wstring CNumbersInfoHelper::GetWorkSpaceStyleRefStr(const std::wstring& idref) const
{
    return m_xml.GetNodeWithAttriWStr(true, L"ls:workspace-style-ref", L"sfa:IDREF", idref);
}

std::wstring CNumbersInfoHelper::GetZOrderStr(const std::wstring& id, const std::wstring& references) const
{
    return Container(L"ls:z-order", id, references);
}

// The global identifier is random, so the same input gives different output on each run, whereas
// the sfa:ID is the caller's.
std::wstring CNumbersInfoHelper::GetWorkSpaceIdStr(const std::wstring& id)
{
    return m_xml.GetNodeWithAttriWStr(true, L"ls:workspace-id", L"sf:global-id-string", m_xml.GetRandNumWString(),
                                      L"sfa:ID", id);
}

// This is the ID that GetWorkSpaceElementStr gives to sheet 1, so using both in one document would
// repeat it.
std::wstring CNumbersInfoHelper::GetWorkSpaceIDWStr() { return GetWorkSpaceIdStr(L"ls:workspace-id-0"); }

// Here n counts from 1. Sheet 3 is named "Sheet 3", has the index 2 in its IDs and owns layers 4
// and 5; sheet 1 owns 0 and 1. Two numbers per sheet keep the layer, type, drawables and guides
// IDs from overlapping.
std::wstring CNumbersInfoHelper::GetWorkSpaceElementStr(int n, const std::wstring& drawables,
                                                        const std::wstring& references, int g)
{
    auto num = [&](int v) { return m_xml.ConvertValueToWStrByWStream(v); };
    const std::wstring k = num(n - 1);
    const std::wstring back = num(2 * n - 2);
    const std::wstring front = num(2 * n - 1);
    // The geometry number comes from the caller because pictures also use the sf:geometry- prefix,
    // so sheets and drawables must draw from one numbering.
    const std::wstring geometry =
        GetGeomtryStr(L"sf:geometry-" + num(g), kSheetExtent, kSheetExtent, kSheetExtent, kSheetExtent, L"0", L"0");
    const std::wstring layers = GetLayers(
        L"sf:layers-" + k,
        GetBackGroundLayer(L"sf:layer-" + back, L"sf:type-" + back, L"sf:drawables-" + back, L"sf:guides-" + back),
        GetForeGroundLayer(L"sf:layer-" + front, L"sf:type-" + front, L"sf:drawables-" + front, drawables,
                           L"sf:guides-" + front));
    // All sheets refer to the same workspace style, ls:workspace-style-1, which must exist in the
    // style sheet.
    return nsWriters::Element(
        L"ls:workspace", {{L"ls:workspace-name", L"Sheet " + num(n)}, {L"sfa:ID", L"ls:workspace-" + k}},
        GetPageInfo(L"ls:page-info-" + k, geometry, layers) + GetWorkSpaceStyleRefStr(L"ls:workspace-style-1") +
            GetZOrderStr(L"ls:z-order-" + k, references) + GetWorkSpaceIdStr(L"ls:workspace-id-" + k));
}

std::wstring CNumbersInfoHelper::GetWorkSpaceArryStr(const std::wstring& sheets) const
{
    return Container(L"ls:workspace-array", L"ls:workspace-array-0", sheets);
}

// The kind is the index into the names, so the range check has to come first and must grow with
// the array. For example, kind 1 gives an sf:shape-ref. The id must equal the sfa:ID of the
// drawable it stands for.
std::wstring CNumbersInfoHelper::GetZOrderIDRefStr(int kind, const std::wstring& id) const
{
    static const wchar_t* const kNames[] = {L"sf:media-ref", L"sf:shape-ref", L"sf:tabular-info-ref"};
    if (kind < 0 || kind > 2) return std::wstring();
    return m_xml.GetNodeWithAttriWStr(true, kNames[kind], L"sfa:IDREF", id);
}

}  // namespace nsNumbersWriter
