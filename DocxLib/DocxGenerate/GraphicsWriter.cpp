#include "DocxLib/DocxGenerate/GraphicsWriter.h"

#include <cmath>
#include <vector>

#include "Common/BaseData/Graphics.h"
#include "Common/CommonFunction/NumberFormat.h"

namespace nsDocxWriter {
namespace {

using nsPDFData::CLineObject;

// Points sampled along every segment, both ends included.
constexpr int kSamplesPerSegment = 120;

// Decimal digits of an int appended in place: a graphic carries hundreds of numbers, so the path is
// built without a string per number. Same text as ConvertLongToWstring in radix 10.
void AppendInt(std::wstring& out, long value)
{
    wchar_t digits[24];
    size_t n = 0;
    unsigned long magnitude = value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        digits[n++] = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) out += L'-';
    while (n > 0) out += digits[--n];
}

void AppendTwips(std::wstring& out, float points) { AppendInt(out, POUNDS_TO_T(points)); }

void AppendPoints(std::wstring& out, float points) { out += ConvertFloatToWstring(points); }

// A colour component on 0..255 as an int, truncated; anything not finite counts as 0.
int Component(double value)
{
    if (!std::isfinite(value) || value <= 0.0) return 0;
    if (value >= 255.0) return 255;
    return static_cast<int>(value);
}

std::wstring ColourText(const nsPDFData::CColor& c)
{
    return ConvertColorToWstring(Component(c.r), Component(c.g), Component(c.b));
}

const wchar_t* DashName(int code)
{
    switch (code) {
    case 1: return L"longDash";
    case 2: return L"dash";
    case 3: return L"longDashDot";
    case 4: return L"longDashDotDot";
    default: return nullptr;
    }
}

// One coordinate of the cubic curve at t: the term of the first control point in single precision,
// the rest in double precision, the sum rounded to single precision.
float CurvePoint(float start, float control1, float control2, float end, float t)
{
    const double u = 1.0 - static_cast<double>(t);
    const double td = t;
    const float c1 = 3.0f * control1 * t;
    const double v = start * u * u * u + c1 * u * u + 3.0 * control2 * td * td * u + end * td * td * td;
    return static_cast<float>(v);
}

// "x,y" of the group's origin or size, in twips.
void AppendPair(std::wstring& out, float a, float b)
{
    AppendTwips(out, a);
    out += L',';
    AppendTwips(out, b);
}

}  // namespace

void CGraphWriter::appendLine(std::wstring& out, const CLineObject& segment, bool isFirst)
{
    const nsPDFData::CPoint& s = segment.m_ptStart;
    const nsPDFData::CPoint& c1 = segment.m_ptControl1;
    const nsPDFData::CPoint& c2 = segment.m_ptControl2;
    const nsPDFData::CPoint& e = segment.m_ptEnd;
    if (isFirst) {
        out += L" path=\"m";
        AppendTwips(out, s.x);
        out += L',';
        AppendTwips(out, s.y);
        out += L'l';
    }
    for (int i = 0; i < kSamplesPerSegment; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kSamplesPerSegment - 1);
        if (!(isFirst && i == 0)) out += L',';
        AppendTwips(out, CurvePoint(s.x, c1.x, c2.x, e.x, t));
        out += L',';
        AppendTwips(out, CurvePoint(s.y, c1.y, c2.y, e.y, t));
    }
}

std::wstring CGraphWriter::writeLine(const CLineObject& segment, bool isFirst)
{
    std::wstring out;
    appendLine(out, segment, isFirst);
    return out;
}

std::wstring CGraphWriter::writeGraph(const nsPDFData::CGraphicsLine& graphic, CRelationshipList&, bool)
{
    std::vector<const CLineObject*> segments;
    segments.reserve(graphic.m_vecSegments.size());
    for (const CLineObject* s : graphic.m_vecSegments)
        if (s != nullptr) segments.push_back(s);
    if (segments.empty()) return std::wstring();

    const CLineObject& first = *segments.front();
    const CLineObject& last = *segments.back();
    const bool closed = segments.size() >= 3 && IsFloatEqual(first.m_ptStart.x, last.m_ptEnd.x) &&
                        IsFloatEqual(first.m_ptStart.y, last.m_ptEnd.y);

    const nsPDFData::CLayout& b = graphic.m_bounds;
    std::wstring out;
    // About 14 characters per sampled point plus the fixed markup.
    out.reserve(640 + segments.size() * kSamplesPerSegment * 14);

    out += L"\n\t<w:pict>\n\t\t<v:group style=\"position:absolute;margin-left:";
    AppendPoints(out, b.pos.x);
    out += L"pt;margin-top:";
    AppendPoints(out, b.pos.y);
    out += L"pt;width:";
    AppendPoints(out, b.siz.sx);
    out += L"pt;height:";
    AppendPoints(out, b.siz.sy);
    // Behind the text whatever the graphic overlaps: text stays readable over drawings.
    out += L"pt;mso-position-horizontal-relative:page;mso-position-vertical-relative:page;z-index:-10\" "
           L"coordorigin=\"";
    AppendPair(out, b.pos.x, b.pos.y);
    out += L"\" coordsize=\"";
    AppendPair(out, b.siz.sx, b.siz.sy);
    out += L"\">";

    out += L"\n\t\t\t<v:shape style=\"position:absolute;left:";
    AppendTwips(out, b.pos.x);
    out += L";top:";
    AppendTwips(out, b.pos.y);
    out += L";width:";
    AppendTwips(out, b.siz.sx);
    out += L";height:";
    AppendTwips(out, b.siz.sy);
    out += L"\" coordorigin=\"";
    AppendPair(out, b.pos.x, b.pos.y);
    out += L"\" coordsize=\"";
    AppendPair(out, b.siz.sx, b.siz.sy);
    out += L'"';

    bool isFirst = true;
    for (const CLineObject* s : segments) {
        appendLine(out, *s, isFirst);
        isFirst = false;
    }
    out += closed ? L"e x\"" : L"e\"";

    // Only a closed path has an inside to fill.
    if (closed && graphic.m_bFilled) {
        out += L" fillcolor=\"#";
        out += ColourText(graphic.m_fillColor);
        out += L'"';
    } else {
        out += L" filled=\"f\"";
    }

    if (first.m_bStroked) {
        out += L" stroked=\"t\" strokeweight=\"";
        AppendPoints(out, first.m_fWidth);
        out += L"pt\" strokecolor=\"#";
        out += ColourText(first.m_strokeColor);
        out += L'"';
    } else {
        out += L" stroked=\"f\"";
    }
    out += L'>';

    out += L"\n\t\t\t\t<v:path arrowok=\"t\" />";
    if (const wchar_t* dash = DashName(first.m_iDashStyle)) {
        out += L"\n\t\t\t\t<v:stroke dashstyle=\"";
        out += dash;
        out += L"\" />";
    }
    out += L"\n\t\t\t</v:shape>\n\t\t</v:group>\n\t</w:pict>";
    return out;
}

}  // namespace nsDocxWriter
