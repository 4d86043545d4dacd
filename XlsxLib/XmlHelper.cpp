// The spreadsheet writer's XML text builder; the colour digits come from the writer core's table
// helper, so every writer turns a component into the same two digits.
#include "XlsxLib/XmlHelper.h"

#include "Writers/Table/TableHelper.h"
#include "XlsxLib/WorkbookParts.h"

std::wstring CXmlHelper::GetXmlHeadInfoWStr() const { return nsXlsxPackage::kXmlDeclaration; }

std::wstring CXmlHelper::CreateNodeWStr(const std::wstring& name) const
{
    return L"<" + name + L"></" + name + L">";
}

std::wstring CXmlHelper::CreateSubNodeWStr(const std::wstring& name) const { return L"<" + name + L"/>"; }

std::wstring CXmlHelper::CreateAttriWStr(const std::wstring& name, const std::wstring& value) const
{
    return L" " + name + L"=\"" + value + L"\"";
}

std::wstring CXmlHelper::GetNode(bool selfClosing, const std::wstring& name, const std::wstring& attributes) const
{
    std::wstring out = L"<" + name + attributes;
    out += selfClosing ? L"/>" : L"></" + name + L">";
    return out;
}

std::wstring CXmlHelper::GetNodeWithAttriWStr(bool selfClosing, const std::wstring& name, const std::wstring& a1,
                                              const std::wstring& v1) const
{
    return GetNode(selfClosing, name, CreateAttriWStr(a1, v1));
}

std::wstring CXmlHelper::GetNodeWithAttriWStr(bool selfClosing, const std::wstring& name, const std::wstring& a1,
                                              const std::wstring& v1, const std::wstring& a2,
                                              const std::wstring& v2) const
{
    return GetNode(selfClosing, name, CreateAttriWStr(a1, v1) + CreateAttriWStr(a2, v2));
}

std::wstring CXmlHelper::GetNodeWithAttriWStr(bool selfClosing, const std::wstring& name, const std::wstring& a1,
                                              const std::wstring& v1, const std::wstring& a2, const std::wstring& v2,
                                              const std::wstring& a3, const std::wstring& v3) const
{
    return GetNode(selfClosing, name, CreateAttriWStr(a1, v1) + CreateAttriWStr(a2, v2) + CreateAttriWStr(a3, v3));
}

std::wstring CXmlHelper::GetNodeWithAttriWStr(bool selfClosing, int count, const std::wstring& name,
                                              const std::wstring* names, const std::wstring* values) const
{
    std::wstring attributes;
    for (int k = 0; k < count; ++k) attributes += CreateAttriWStr(names[k], values[k]);
    return GetNode(selfClosing, name, attributes);
}

std::wstring CXmlHelper::GetNodeWithContentWStr(const std::wstring& name, const std::wstring& content) const
{
    std::wstring node = CreateNodeWStr(name);
    CombineWStr(node, content, L"</");
    return node;
}

void CXmlHelper::CombineWStr(std::wstring& target, const std::wstring& text, const std::wstring& marker) const
{
    const size_t at = target.find(marker);
    if (at != std::wstring::npos) target.insert(at, text);
}

void CXmlHelper::GetHexadecimal(int value, std::wstring& out) const { CTableHelper().GetHexadecimal(value, out); }

std::wstring CXmlHelper::GetHexColorWstring(float component) const
{
    return CTableHelper().GetHexColorWstring(component);
}

std::wstring CXmlHelper::ConvertRGBColorToWstring(float red, float green, float blue) const
{
    return GetHexColorWstring(red) + GetHexColorWstring(green) + GetHexColorWstring(blue);
}
