// The style registry: fonts, fills, borders and cell formats, each written once and referred to by index.
#include <algorithm>
#include <cmath>

#include "XlsxLib/XlsxTableSheet.h"
#include "XlsxLib/XmlHelper.h"

namespace {

std::wstring Rgb(const nsPDFData::CColor& c)
{
    return CXmlHelper().ConvertRGBColorToWstring(static_cast<float>(c.r), static_cast<float>(c.g),
                                                 static_cast<float>(c.b));
}

std::wstring Side(const wchar_t* name, const nsPDFData::CColor& color, int style, float width)
{
    const std::wstring tag = name;
    if (!(color.a > 0.0)) return L"<" + tag + L"/>";
    return L"<" + tag + L" style=\"" + CXlsxStyleFileHelper::BorderStyleName(style, width) + L"\"><color rgb=\"FF" +
           Rgb(color) + L"\"/></" + tag + L">";
}

template <typename T>
int IndexOf(std::vector<T>& list, const T& item)
{
    const auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) return static_cast<int>(it - list.begin());
    list.push_back(item);
    return static_cast<int>(list.size() - 1);
}

}  // namespace

CXlsxStyleFileHelper::CXlsxStyleFileHelper()
{
    m_fonts.emplace_back(L"Verdana", 10);
    m_fills = {L"", L""};
    m_borders = {L"<border><left/><right/><top/><bottom/><diagonal/></border>",
                 L"<border><left style=\"thin\"><color rgb=\"FF000000\"/></left><right style=\"thin\"><color "
                 L"rgb=\"FF000000\"/></right><top style=\"thin\"><color rgb=\"FF000000\"/></top><bottom "
                 L"style=\"thin\"><color rgb=\"FF000000\"/></bottom><diagonal/></border>"};
    RegisterXf(0, 0, 0, false, 1);
}

std::wstring CXlsxStyleFileHelper::BorderStyleName(int code, float width)
{
    // A width that is not a number counts as a hairline.
    const bool heavy = !std::isnan(width) && width >= 1.0f;
    switch (code) {
        case 0: return heavy ? L"thick" : L"thin";
        case 1: return L"dashed";
        case 2: return L"dotted";
        case 3: return heavy ? L"mediumDashDot" : L"dashDot";
        case 4: return heavy ? L"mediumDashDotDot" : L"dashDotDot";
        default: return L"thin";
    }
}

int CXlsxStyleFileHelper::RegisterFont(const std::wstring& name, int size)
{
    return IndexOf(m_fonts, std::make_pair(CXlsxTextHelper::Escaped(name), size));
}

int CXlsxStyleFileHelper::RegisterFill(const nsPDFData::CColor& color)
{
    if (!(color.a > 0.0)) return 0;
    const std::wstring key = Rgb(color);
    const auto it = std::find(m_fills.begin() + 2, m_fills.end(), key);
    if (it != m_fills.end()) return static_cast<int>(it - m_fills.begin());
    m_fills.push_back(key);
    return static_cast<int>(m_fills.size() - 1);
}

int CXlsxStyleFileHelper::RegisterBorder(const nsPDFData::CUnitCellBorderAttributes& b)
{
    if (!(b.m_leftColor.a > 0.0) && !(b.m_rightColor.a > 0.0) && !(b.m_topColor.a > 0.0) &&
        !(b.m_bottomColor.a > 0.0))
        return 0;
    const std::wstring border = L"<border>" + Side(L"left", b.m_leftColor, b.m_iLeftStyle, b.m_fLeftWidth) +
                                Side(L"right", b.m_rightColor, b.m_iRightStyle, b.m_fRightWidth) +
                                Side(L"top", b.m_topColor, b.m_iTopStyle, b.m_fTopWidth) +
                                Side(L"bottom", b.m_bottomColor, b.m_iBottomStyle, b.m_fBottomWidth) +
                                L"<diagonal/></border>";
    return IndexOf(m_borders, border);
}

int CXlsxStyleFileHelper::RegisterXf(int font, int fill, int border, bool wrap, int horizontal)
{
    std::wstring xf = L"<xf numFmtId=\"0\" fontId=\"" + std::to_wstring(font) + L"\" fillId=\"" +
                      std::to_wstring(fill) + L"\" borderId=\"" + std::to_wstring(border) + L"\" xfId=\"0\"";
    if (fill >= 2) xf += L" applyFill=\"1\"";
    if (border != 0) xf += L" applyBorder=\"1\"";
    const wchar_t* align = horizontal == 1 ? L"left" : horizontal == 2 ? L"center" : L"right";
    xf += L" applyAlignment=\"1\"><alignment horizontal=\"" + std::wstring(align) + L"\" vertical=\"center\"";
    if (wrap) xf += L" wrapText=\"1\"";
    xf += L"/></xf>";
    return IndexOf(m_xfs, xf);
}

std::wstring CXlsxStyleFileHelper::StyleTables() const
{
    std::wstring out = L"<fonts count=\"" + std::to_wstring(m_fonts.size()) + L"\">";
    for (const auto& font : m_fonts)
        out += L"<font><sz val=\"" + std::to_wstring(font.second) + L"\"/><name val=\"" + font.first + L"\"/></font>";
    out += L"</fonts><fills count=\"" + std::to_wstring(m_fills.size()) +
           L"\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>";
    for (size_t k = 2; k < m_fills.size(); ++k)
        out += L"<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FF" + m_fills[k] +
               L"\"/><bgColor indexed=\"64\"/></patternFill></fill>";
    out += L"</fills><borders count=\"" + std::to_wstring(m_borders.size()) + L"\">";
    for (const std::wstring& border : m_borders) out += border;
    out += L"</borders><cellStyleXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
           L"<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"1\"/></cellStyleXfs><cellXfs count=\"" +
           std::to_wstring(m_xfs.size()) + L"\">";
    for (const std::wstring& xf : m_xfs) out += xf;
    out += L"</cellXfs>";
    return out;
}
