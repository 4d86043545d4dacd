/*
 * Assembles table markup as plain strings, with nothing escaped. The node and attribute functions
 * produce finished pieces, and SubNodeInsertNodeStr splices further text into them at a marker,
 * which is how attributes and children get in. The colour functions all go through
 * GetHexColorWstring; the remaining ones map dash codes to names or answer questions about merged
 * cells.
 */
#include "Writers/Table/TableHelper.h"

#include <cmath>
#include <cstdio>

#include "Common/CommonFunction/NumberFormat.h"
#include "Common/CommonFunction/StringConvert.h"

std::wstring CTableHelper::CreateTableNodeStr(const std::wstring& name) const
{
    std::wstring s;
    // Five markup characters surround the two names, so nothing is reallocated while appending.
    s.reserve(2 * name.size() + 5);
    s += L'<';
    s += name;
    s += L"></";
    s += name;
    s += L'>';
    return s;
}

std::wstring CTableHelper::CreateSubNodeStr(const std::wstring& name) const
{
    std::wstring s;
    s.reserve(name.size() + 4);
    s += L'<';
    s += name;
    s += L" />";
    return s;
}

std::wstring CTableHelper::CreateNodeAttribute(const std::wstring& name, const std::wstring& value) const
{
    std::wstring s;
    s.reserve(name.size() + value.size() + 3);
    s += name;
    s += L"=\"";
    s += value;
    s += L'"';
    return s;
}

std::wstring CTableHelper::CreateNodeAttribute(const std::wstring& name, int value) const
{
    return CreateNodeAttribute(name, ConvertIntToWstring(value, 10));
}

std::wstring CTableHelper::SubNodeInsertNodeStr(const std::wstring& text, const std::wstring& insertion,
                                                const std::wstring& marker) const
{
    // The marker stays in the result, so repeated insertions before it come out in call order, as
    // long as the inserted texts do not contain the marker themselves.
    const size_t p = text.find(marker);
    if (p == std::wstring::npos) return std::wstring();
    std::wstring s;
    s.reserve(text.size() + insertion.size());
    s.append(text, 0, p);
    s += insertion;
    s.append(text, p, std::wstring::npos);
    return s;
}

void CTableHelper::GetHexadecimal(int value, std::wstring& out) const
{
    char buffer[16];
    const int n = std::snprintf(buffer, sizeof buffer, "%X", static_cast<unsigned int>(value));
    utf8string_to_wstring(n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string(), out);
}

std::wstring CTableHelper::GetHexColorWstring(float component) const
{
    // NaN and infinity must not reach the cast below, whose result would be undefined. Positive
    // infinity therefore gives 00, while a large finite value gives FF.
    if (component == 0.0f || !std::isfinite(component) || component < 0.0f) return L"00";
    const int v = component >= 255.0f ? 255 : static_cast<int>(component);
    std::wstring hex;
    GetHexadecimal(v, hex);
    // Values under 16 print as a single digit: 10 gives A and is padded to 0A.
    if (hex.size() < 2) hex.insert(hex.begin(), L'0');
    return hex;
}

std::wstring CTableHelper::ConvertRGBColorToWstringForDocx(float red, float green, float blue) const
{
    std::wstring s = GetHexColorWstring(red);
    s += GetHexColorWstring(green);
    s += GetHexColorWstring(blue);
    return s;
}

std::wstring CTableHelper::ConvertRGBColorToWstring(float red, float green, float blue) const
{
    return ConvertRGBColorToWstringForDocx(red, green, blue);
}

std::wstring CTableHelper::GetBorderTypeForDocx(int style) const
{
    switch (style) {
    case 1: return L"dashSmallGap";
    case 2: return L"dotted";
    case 3: return L"dotDash";
    case 4: return L"dotDotDash";
    default: return L"single";
    }
}

std::wstring CTableHelper::GetBorderTypeForPPTX(int style) const
{
    switch (style) {
    case 1: return L"sysDash";
    case 2: return L"dot";
    case 3: return L"sysDashDot";
    case 4: return L"sysDashDotDot";
    default: return L"solid";
    }
}

bool CTableHelper::IsMergeCell(bool& rowsMerged, bool& columnsMerged, int startRow, int endRow, int startColumn,
                               int endColumn) const
{
    // The result takes in flags that were set before the call, so both have to start false if the
    // answer is to concern these spans alone.
    if (endRow > startRow) rowsMerged = true;
    if (endColumn > startColumn) columnsMerged = true;
    return rowsMerged || columnsMerged;
}

bool CTableHelper::IsFirstCellInMerge(int startRow, int startColumn, int row, int column) const
{
    return row == startRow && column == startColumn;
}
