// The style registry: fonts, fills, borders and cell formats, each written once and referred to by index.
#include <algorithm>
#include <cmath>

#include "XlsxLib/XlsxTableSheet.h"
#include "XlsxLib/XmlHelper.h"

namespace {

// Four growing lists stand behind every style index: registering a font, fill, border or cell
// format finds an equal entry or appends a new one, and the index is its position in the list.
// Font, fill and border come first, because a cell format is made of their indexes.
// GetStyleFillDataWStr then writes the lists in the same order, so entries must not be moved or
// removed once an index is out, and it has to run after the last registration. The constructor
// fills the first places, which fixed indexes elsewhere rely on.
std::wstring Rgb(const nsPDFData::CColor& c)
{
    // Alpha is left out of the key; callers test it first and write a fixed "FF" before the six
    // digits.
    return CXmlHelper().ConvertRGBColorToWstring(static_cast<float>(c.r), static_cast<float>(c.g),
                                                 static_cast<float>(c.b));
}

std::wstring CreateBorderNodeProWStr(const wchar_t* name, const nsPDFData::CColor& color, int style, float width)
{
    const std::wstring tag = name;
    // A side without visible colour still gets its empty element, so the record keeps all four
    // sides. The negated test also sends an alpha that is not a number here.
    if (!(color.a > 0.0)) return L"<" + tag + L"/>";
    return L"<" + tag + L" style=\"" + CXlsxStyleFileHelper::GetBorderStyleName(style, width) + L"\"><color rgb=\"FF" +
           Rgb(color) + L"\"/></" + tag + L">";
}

// Linear search by ==, with a push on a miss, so equal items get the same index and earlier
// indexes stay as they were.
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
    // Font 0 is the one the two default records in GetCellStyleXfsDefaultNodeWStr name.
    m_fonts.emplace_back(L"Verdana", 10);
    // Spreadsheet programs reserve fills 0 and 1 for these two patterns. The strings only hold the
    // places: GetStyleFillDataWStr writes both fills literally and starts reading keys at 2.
    m_fills = {L"none", L"gray125"};
    // Border 0 has no lines; border 1, thin and black all round, is what
    // CXlsxTableHelper::GetLogicCellStyleIndex takes when attributes are not retained.
    m_borders = {L"<border><left/><right/><top/><bottom/></border>",
                 L"<border><left style=\"thin\"><color rgb=\"FF000000\"/></left><right style=\"thin\"><color "
                 L"rgb=\"FF000000\"/></right><top style=\"thin\"><color rgb=\"FF000000\"/></top><bottom "
                 L"style=\"thin\"><color rgb=\"FF000000\"/></bottom></border>"};
    int index = 0;
    // Cell format 0 applies to cells that name no style, so it is registered before any other; the
    // returned index is not needed.
    SetCellXfsNodeInfoWStr(index, 0, 0, L"center", L"left", false, 0);
}

std::wstring CXlsxStyleFileHelper::GetBorderStyleName(int code, float width)
{
    // A width that is not a number counts as a hairline.
    const bool heavy = !std::isnan(width) && width >= 1.0f;
    // Width matters only for codes 0, 3 and 4: code 3 gives "mediumDashDot" at 1.0 and "dashDot"
    // at 0.5. An unknown code is "thin" however wide the line.
    switch (code) {
        case 0: return heavy ? L"thick" : L"thin";
        case 1: return L"dashed";
        case 2: return L"dotted";
        case 3: return heavy ? L"mediumDashDot" : L"dashDot";
        case 4: return heavy ? L"mediumDashDotDot" : L"dashDotDot";
        default: return L"thin";
    }
}

void CXlsxStyleFileHelper::SetFontNodeInfoWStr(const std::wstring& name, int size, int& index)
{
    // The name is escaped before the search, so stored names compare alike and go into the XML
    // without further work.
    index = IndexOf(m_fonts, std::make_pair(CXlsxTextHelper::Escaped(name), size));
}

void CXlsxStyleFileHelper::SetFillElementsWStr(const nsPDFData::CUnitCellFillAttributes& fill, int& index)
{
    // A colour key has the form "RRGGBB" and so cannot match the two reserved names; the first new
    // colour gets index 2.
    index = fill.m_fillColor.a > 0.0 ? IndexOf(m_fills, Rgb(fill.m_fillColor)) : 0;
}

void CXlsxStyleFileHelper::SetBorderInfoWStr(const nsPDFData::CUnitCellBorderAttributes& b, int& index)
{
    // This replaces any value the caller has preset: GetLogicCellStyleIndex comes in with 1, and a
    // cell without a visible side must leave with 0.
    index = 0;
    if (!(b.m_leftColor.a > 0.0) && !(b.m_rightColor.a > 0.0) && !(b.m_topColor.a > 0.0) &&
        !(b.m_bottomColor.a > 0.0))
        return;
    // Records that read alike share one entry.
    const std::wstring border = L"<border>" + CreateBorderNodeProWStr(L"left", b.m_leftColor, b.m_iLeftStyle, b.m_fLeftWidth) +
                                CreateBorderNodeProWStr(L"right", b.m_rightColor, b.m_iRightStyle, b.m_fRightWidth) +
                                CreateBorderNodeProWStr(L"top", b.m_topColor, b.m_iTopStyle, b.m_fTopWidth) +
                                CreateBorderNodeProWStr(L"bottom", b.m_bottomColor, b.m_iBottomStyle, b.m_fBottomWidth) +
                                L"</border>";
    index = IndexOf(m_borders, border);
}

// Two formats are the same only when all six fields agree. Border comes before fill in the
// parameters but after it in CellXfsInfo; both are int, so a swap would compile unnoticed.
void CXlsxStyleFileHelper::SetCellXfsNodeInfoWStr(int& index, int border, int fill, const std::wstring& vertical,
                                                   const std::wstring& horizontal, bool wrapText, int font)
{
    for (size_t k = 0; k < m_cellXfs.size(); ++k) {
        const CellXfsInfo& xf = m_cellXfs[k];
        if (xf.m_fillIndex == fill && xf.m_borderIndex == border && xf.m_vertical == vertical &&
            xf.m_horizontal == horizontal && xf.m_bWrapText == wrapText && xf.m_fontIndex == font) {
            index = static_cast<int>(k);
            return;
        }
    }
    // The braces fill the members in the order they are declared, so reordering CellXfsInfo means
    // changing this line too.
    m_cellXfs.push_back(CellXfsInfo{fill, border, vertical, horizontal, wrapText, font});
    index = static_cast<int>(m_cellXfs.size() - 1);
}

std::wstring CXlsxStyleFileHelper::CreateCellXfsNodeWstr(const CellXfsInfo& xf)
{
    std::wstring out = L"<xf fontId=\"" + std::to_wstring(xf.m_fontIndex) + L"\" fillId=\"" +
                       std::to_wstring(xf.m_fillIndex) + L"\" borderId=\"" + std::to_wstring(xf.m_borderIndex) +
                       L"\" xfId=\"0\"";
    if (xf.m_borderIndex != 0) out += L" applyBorder=\"1\"";
    // Fills 0 and 1 are the reserved patterns, so only an index from 2 up asks for its fill to be
    // applied.
    if (static_cast<unsigned>(xf.m_fillIndex) >= 2u) out += L" applyFill=\"1\"";
    out += L" applyAlignment=\"1\"><alignment";
    if (xf.m_bWrapText) out += L" wrapText=\"1\"";
    // An empty alignment leaves its attribute out. The strings are written as given, without
    // escaping.
    if (!xf.m_horizontal.empty()) out += L" horizontal=\"" + xf.m_horizontal + L"\"";
    if (!xf.m_vertical.empty()) out += L" vertical=\"" + xf.m_vertical + L"\"";
    return out + L"/></xf>";
}

std::wstring CXlsxStyleFileHelper::GetCellStyleXfsDefaultNodeWStr()
{
    // The count is part of the literal and must match the two records in it. The xfId="0" of each
    // cell format points to the first one.
    return L"<cellStyleXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"><alignment "
           L"vertical=\"center\"/></xf><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" "
           L"applyNumberFormat=\"0\" applyFill=\"0\" applyBorder=\"0\" applyAlignment=\"0\" applyProtection=\"0\">"
           L"<alignment vertical=\"top\"/><protection locked=\"0\"/></xf></cellStyleXfs>";
}

std::wstring CXlsxStyleFileHelper::GetStyleFillDataWStr() const
{
    // The order of the sections, fonts to cellXfs, is fixed by the schema of the styles part.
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
    out += L"</borders>" + GetCellStyleXfsDefaultNodeWStr() + L"<cellXfs count=\"" + std::to_wstring(m_cellXfs.size()) +
           L"\">";
    for (const CellXfsInfo& xf : m_cellXfs) out += CreateCellXfsNodeWstr(xf);
    out += L"</cellXfs>";
    return out;
}
