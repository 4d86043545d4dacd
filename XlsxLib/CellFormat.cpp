/*
 * Turns cell formats into a spreadsheet's style tables, where formats point to fills and borders
 * by position. letsGetCellFmtIndex collects distinct formats and hands out the index a cell refers
 * to. StyleTablesXml takes such a list, has letsGetXlsxAttrs reduce its fills and borders to
 * distinct entries behind the fixed ones, and writes the tables. Both sides are tied together only
 * by the list's order and an offset of 2, so formats must not be reordered or removed in between.
 */
#include "XlsxLib/CellFormat.h"

#include <cmath>

#include "Common/CommonFunction/NumberFormat.h"

namespace nsPDFData {

CCellFmt::CCellFmt() = default;

// Colours count even on a side whose style is -1, so two borders that are written alike can still
// be separate entries.
bool CCellBorderAttr::operator==(const CCellBorderAttr& o) const
{
    return m_leftColor == o.m_leftColor && m_rightColor == o.m_rightColor && m_topColor == o.m_topColor &&
           m_bottomColor == o.m_bottomColor && m_iLeftStyle == o.m_iLeftStyle && m_iRightStyle == o.m_iRightStyle &&
           m_iTopStyle == o.m_iTopStyle && m_iBottomStyle == o.m_iBottomStyle;
}

bool CCellFmt::operator==(const CCellFmt& o) const
{
    return m_fillAttr.m_fillColor == o.m_fillAttr.m_fillColor &&
           m_fillAttr.m_iPatternType == o.m_fillAttr.m_iPatternType && m_borderAttr == o.m_borderAttr &&
           m_alignment.m_iHorizontal == o.m_alignment.m_iHorizontal &&
           m_alignment.m_iVertical == o.m_alignment.m_iVertical &&
           m_alignment.m_bWrapText == o.m_alignment.m_bWrapText && m_alignment.m_iNumFmt == o.m_alignment.m_iNumFmt;
}

}  // namespace nsPDFData

namespace XlsxGenerator {

using nsPDFData::CCellBorderAttr;
using nsPDFData::CCellFillAttr;
using nsPDFData::CCellFmt;
using nsPDFData::CCellFmtRet;
using nsPDFData::CColor;

int letsGetCellFmtIndex(const CCellFmt& format, std::vector<CCellFmt>& formats)
{
    // The + 2 skips the two fixed entries StyleTablesXml puts at the head of cellXfs: with three
    // formats stored, a repeat of the second returns 3 and a new one 5.
    for (size_t i = 0; i < formats.size(); ++i)
        if (formats[i] == format) return static_cast<int>(i) + 2;
    formats.push_back(format);
    return static_cast<int>(formats.size() - 1) + 2;
}

std::vector<CCellFillAttr> FixedFills()
{
    // Spreadsheet programs reserve fills 0 and 1 for the patterns none and gray125, so other fills
    // have to come after them.
    std::vector<CCellFillAttr> fills(2);
    fills[1].m_iPatternType = 1;
    return fills;
}

std::vector<CCellBorderAttr> FixedBorders()
{
    std::vector<CCellBorderAttr> borders(2);
    // A style of -1 marks a side without a line, which makes entry 0 the empty border; entry 1
    // keeps the default sides.
    borders[0].m_iLeftStyle = borders[0].m_iRightStyle = borders[0].m_iTopStyle = borders[0].m_iBottomStyle = -1;
    return borders;
}

namespace {

// Finds value or appends it at the end, so a position already handed out never shifts. With only
// the two fixed fills in the list, the first new fill gets position 2.
template <class T, class Eq>
int PositionOf(std::vector<T>& list, const T& value, Eq eq)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (eq(list[i], value)) return static_cast<int>(i);
    list.push_back(value);
    return static_cast<int>(list.size() - 1);
}

}  // namespace

void letsGetXlsxAttrs(const std::vector<CCellFmt>& formats, std::vector<int>& numFmts,
                      std::vector<CCellFillAttr>& fills, std::vector<CCellBorderAttr>& borders,
                      std::vector<CCellFmtRet>& results)
{
    // The lists are extended, not cleared: the fixed fills and borders keep their places, and
    // results has to arrive empty so that results[i] belongs to formats[i].
    for (const CCellFmt& f : formats) {
        CCellFmtRet r;
        r.m_iNumFmtIndex = PositionOf(numFmts, f.m_alignment.m_iNumFmt, [](int a, int b) { return a == b; });
        r.m_iFillIndex = PositionOf(fills, f.m_fillAttr, [](const CCellFillAttr& a, const CCellFillAttr& b) {
            return a.m_fillColor == b.m_fillColor && a.m_iPatternType == b.m_iPatternType;
        });
        r.m_iBorderIndex =
            PositionOf(borders, f.m_borderAttr, [](const CCellBorderAttr& a, const CCellBorderAttr& b) { return a == b; });
        results.push_back(r);
    }
}

namespace {

int Channel(double v)
{
    // Components are fractions of 1 here: 0.5 scales to 127.5 and truncates to 127. The range
    // tests precede the cast because converting an out-of-range double to int is undefined; an
    // infinite value gives 0, not 255.
    const double scaled = v * 255.0;
    if (!std::isfinite(scaled)) return 0;
    if (scaled > 255.0) return 255;
    if (scaled < 0.0) return 0;
    return static_cast<int>(scaled);
}

std::wstring Num(long v) { return ConvertIntToWstring(v, 10); }

const wchar_t* Horizontal(int v) { return v == 1 ? L"center" : v == 2 ? L"right" : L"left"; }
const wchar_t* Vertical(int v) { return v == 1 ? L"center" : v == 2 ? L"bottom" : L"top"; }

void AppendSide(std::wstring& out, const wchar_t* name, int style, const CColor& color)
{
    out += L"\n\t\t\t<";
    out += name;
    // Only -1 leaves the side empty; every other style is written as the same thin line in the
    // side's colour.
    if (style == -1) {
        out += L"/>";
        return;
    }
    out += L" style=\"thin\"><color rgb=\"" + ArgbOf(color) + L"\"/></";
    out += name;
    out += L">";
}

}  // namespace

std::wstring ArgbOf(const CColor& color)
{
    // The leading FF makes the colour fully opaque; its own alpha is not consulted.
    return L"FF" + ConvertColorToWstring(Channel(color.r), Channel(color.g), Channel(color.b));
}

std::wstring StyleTablesXml(const std::vector<CCellFmt>& formats)
{
    std::vector<int> numFmts;
    // The fixed entries have to be in place before the formats are resolved, since the indexes
    // written below count them.
    std::vector<CCellFillAttr> fills = FixedFills();
    std::vector<CCellBorderAttr> borders = FixedBorders();
    std::vector<CCellFmtRet> results;
    letsGetXlsxAttrs(formats, numFmts, fills, borders, results);

    std::wstring out;
    out += L"\n\t<fonts count=\"1\">\n\t\t<font>\n\t\t\t<sz val=\"10\"/>\n\t\t\t<name val=\"Verdana\"/>\n\t\t</font>"
           L"\n\t</fonts>";
    out += L"\n\t<fills count=\"" + Num(static_cast<long>(fills.size())) + L"\">";
    for (const CCellFillAttr& f : fills) {
        out += L"\n\t\t<fill>";
        if (f.m_iPatternType == 2)
            out += L"<patternFill patternType=\"solid\"><fgColor rgb=\"" + ArgbOf(f.m_fillColor) +
                   L"\"/><bgColor indexed=\"64\"/></patternFill>";
        else if (f.m_iPatternType == 1)
            out += L"<patternFill patternType=\"gray125\"/>";
        else
            out += L"<patternFill patternType=\"none\"/>";
        out += L"</fill>";
    }
    out += L"\n\t</fills>";
    out += L"\n\t<borders count=\"" + Num(static_cast<long>(borders.size())) + L"\">";
    for (const CCellBorderAttr& b : borders) {
        out += L"\n\t\t<border>";
        AppendSide(out, L"left", b.m_iLeftStyle, b.m_leftColor);
        AppendSide(out, L"right", b.m_iRightStyle, b.m_rightColor);
        AppendSide(out, L"top", b.m_iTopStyle, b.m_topColor);
        AppendSide(out, L"bottom", b.m_iBottomStyle, b.m_bottomColor);
        out += L"\n\t\t</border>";
    }
    out += L"\n\t</borders>";
    out += L"\n\t<cellStyleXfs count=\"2\">"
           L"\n\t\t<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\">"
           L"\n\t\t\t<alignment vertical=\"center\"/>\n\t\t</xf>"
           L"\n\t\t<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" applyNumberFormat=\"0\" applyFill=\"0\""
           L" applyBorder=\"0\" applyAlignment=\"0\" applyProtection=\"0\">"
           L"\n\t\t\t<alignment vertical=\"top\"/>\n\t\t\t<protection locked=\"0\"/>\n\t\t</xf>"
           L"\n\t</cellStyleXfs>";
    out += L"\n\t<cellXfs count=\"" + Num(static_cast<long>(formats.size() + 2)) + L"\">";
    // These become entries 0 and 1 of cellXfs, one for each fixed border. Adding or dropping one
    // means changing the count above and both offsets in letsGetCellFmtIndex.
    for (int border = 0; border < 2; ++border)
        out += L"\n\t\t<xf fontId=\"0\" fillId=\"0\" borderId=\"" + Num(border) +
               L"\" xfId=\"0\">\n\t\t\t<alignment vertical=\"center\" />\n\t\t</xf>";
    for (size_t i = 0; i < formats.size(); ++i) {
        const CCellFmtRet& r = results[i];
        const nsPDFData::CCellAlignment& a = formats[i].m_alignment;
        out += L"\n\t\t<xf numFmtId=\"0\" fontId=\"0\" fillId=\"" + Num(r.m_iFillIndex) + L"\" borderId=\"" +
               Num(r.m_iBorderIndex) + L"\" xfId=\"0\"";
        // A format that resolved to the first fixed fill or border gets no apply flag for it.
        if (r.m_iFillIndex != 0) out += L" applyFill=\"1\"";
        if (r.m_iBorderIndex != 0) out += L" applyBorder=\"1\"";
        out += L" applyAlignment=\"1\"><alignment horizontal=\"";
        out += Horizontal(a.m_iHorizontal);
        out += L"\" vertical=\"";
        out += Vertical(a.m_iVertical);
        out += L"\"";
        if (a.m_bWrapText) out += L" wrapText=\"1\"";
        out += L"/></xf>";
    }
    out += L"\n\t</cellXfs>";
    return out;
}

}  // namespace XlsxGenerator
