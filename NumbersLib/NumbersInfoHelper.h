#pragma once
// Sheet markup: the ls:workspace of one sheet with its page information, geometry, layers, z-order
// and workspace id, and the z-order references of the drawables placed on a sheet.

#include <string>

#include "NumbersLib/XmlHelper.h"

namespace nsNumbersWriter {

// The size of a sheet: the largest finite single-precision number, as a fixed text.
extern const wchar_t kSheetExtent[];

class CNumbersInfoHelper {
public:
    std::wstring GetGeomtryStr(const std::wstring& id, const std::wstring& content) const;
    std::wstring GetGeomtryStr(const std::wstring& id, const std::wstring& naturalHeight,
                               const std::wstring& naturalWidth, const std::wstring& height, const std::wstring& width,
                               const std::wstring& x, const std::wstring& y) const;
    std::wstring GetNaturalSizeStr(const std::wstring& h, const std::wstring& w) const;
    std::wstring GetSizeStr(const std::wstring& h, const std::wstring& w) const;
    std::wstring GetPositionStr(const std::wstring& x, const std::wstring& y) const;
    std::wstring GetBackGroundLayer(const std::wstring& layerId, const std::wstring& typeId,
                                    const std::wstring& drawablesId, const std::wstring& guidesId) const;
    std::wstring GetForeGroundLayer(const std::wstring& layerId, const std::wstring& typeId,
                                    const std::wstring& drawablesId, const std::wstring& drawables,
                                    const std::wstring& guidesId) const;
    std::wstring GetLayers(const std::wstring& id, const std::wstring& background, const std::wstring& foreground) const;
    std::wstring GetPageInfo(const std::wstring& id, const std::wstring& geometry, const std::wstring& layers) const;
    std::wstring GetWorkSpaceStyleRefStr(const std::wstring& idref) const;
    std::wstring GetZOrderStr(const std::wstring& id, const std::wstring& references) const;
    // Each call draws a new global identifier.
    std::wstring GetWorkSpaceIdStr(const std::wstring& id);
    std::wstring GetWorkSpaceIDWStr();
    // One whole sheet "Sheet n"; g numbers its geometry.
    std::wstring GetWorkSpaceElementStr(int n, const std::wstring& drawables, const std::wstring& references, int g);
    std::wstring GetWorkSpaceArryStr(const std::wstring& sheets) const;
    // Kind 0 media, 1 shape, 2 table; any other kind gives nothing.
    std::wstring GetZOrderIDRefStr(int kind, const std::wstring& id) const;

private:
    std::wstring Container(const std::wstring& name, const std::wstring& id, const std::wstring& content) const;
    std::wstring Layer(const std::wstring& layerId, const std::wstring& typeId, const wchar_t* kind,
                       const std::wstring& drawables) const;

    CXmlHelper m_xml;
};

}  // namespace nsNumbersWriter
