// The spreadsheet writer's XML text builder; the colour digits come from the writer core's table
// helper, so every writer turns a component into the same two digits.
#include "XlsxLib/XmlHelper.h"

#include "Writers/Table/TableHelper.h"
#include "XlsxLib/WorkbookParts.h"

std::wstring CXmlHelper::GetXmlHeadInfoWStr() const { return nsXlsxPackage::kXmlDeclaration; }

void CXmlHelper::GetHexadecimal(int value, std::wstring& out) const { CTableHelper().GetHexadecimal(value, out); }

std::wstring CXmlHelper::GetHexColorWstring(float component) const
{
    return CTableHelper().GetHexColorWstring(component);
}

std::wstring CXmlHelper::ConvertRGBColorToWstring(float red, float green, float blue) const
{
    return GetHexColorWstring(red) + GetHexColorWstring(green) + GetHexColorWstring(blue);
}
