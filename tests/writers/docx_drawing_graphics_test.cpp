// Vector graphics of the Word writer: the VML path, its closing and fill, the stroke taken from the
// first segment, dash names, and the group and shape coordinates.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Common/BaseData/Graphics.h"
#include "DocxLib/DocxGenerate/GraphicsWriter.h"

namespace {

using nsDocxWriter::CGraphWriter;
using nsDocxWriter::CRelationshipList;
using nsPDFData::CGraphicsLine;
using nsPDFData::CLayout;
using nsPDFData::CLineObject;
using nsPDFData::CPoint;

size_t Count(const std::wstring& s, const std::wstring& what)
{
    size_t n = 0;
    for (size_t p = s.find(what); p != std::wstring::npos; p = s.find(what, p + what.size())) ++n;
    return n;
}

bool Has(const std::wstring& s, const std::wstring& what) { return s.find(what) != std::wstring::npos; }

// A straight segment as the capture stores it: both control points at the start.
CLineObject* Straight(CPoint a, CPoint b)
{
    auto* s = new CLineObject(a, a, a, b, false);
    s->m_bStroked = true;
    s->m_fWidth = 1.5f;
    s->m_strokeColor = nsPDFData::CColor(10, 5, 255, 255);
    return s;
}

std::unique_ptr<CGraphicsLine> Path(const std::vector<std::pair<CPoint, CPoint>>& segments,
                                    const CLayout& bounds = CLayout(0, 0, 100, 80))
{
    auto g = std::make_unique<CGraphicsLine>();
    g->m_bounds = bounds;
    g->m_bFilled = true;
    g->m_fillColor = nsPDFData::CColor(255, 128, 0, 255);
    for (const auto& s : segments) g->m_vecSegments.push_back(Straight(s.first, s.second));
    return g;
}

std::wstring Write(const CGraphicsLine& g)
{
    CRelationshipList rels;
    const std::wstring s = CGraphWriter::writeGraph(g, rels, false);
    EXPECT_TRUE(rels.empty());  // graphics never add a relationship
    return s;
}

// The numbers of the path attribute after the "l", in order.
std::vector<long> PathNumbers(const std::wstring& s)
{
    std::vector<long> numbers;
    const size_t start = s.find(L" path=\"m");
    if (start == std::wstring::npos) return numbers;
    const size_t l = s.find(L'l', start);
    const size_t end = s.find(L'e', l);
    std::wstring list = s.substr(l + 1, end - l - 1);
    size_t p = 0;
    while (p < list.size()) {
        size_t comma = list.find(L',', p);
        if (comma == std::wstring::npos) comma = list.size();
        numbers.push_back(std::stol(list.substr(p, comma - p)));
        p = comma + 1;
    }
    return numbers;
}

const std::vector<std::pair<CPoint, CPoint>> kTriangle = {
    {{0, 0}, {100, 0}}, {{100, 0}, {50, 80}}, {{50, 80}, {0, 0}}};

TEST(DocxGraphics, ClosedFilledTriangle)
{
    auto g = Path(kTriangle);
    const std::wstring s = Write(*g);
    const std::vector<long> numbers = PathNumbers(s);
    ASSERT_EQ(numbers.size(), 720u);  // 3 segments x 120 points x 2 coordinates
    // The first point repeats the move-to, every segment starts where the one before ended.
    EXPECT_TRUE(Has(s, L" path=\"m0,0l0,0,"));
    EXPECT_EQ(numbers[238], 2000);  // end of the first segment: 100 pt
    EXPECT_EQ(numbers[240], 2000);  // start of the second
    EXPECT_EQ(numbers[478], 1000);
    EXPECT_EQ(numbers[479], 1600);
    EXPECT_EQ(numbers[718], 0);
    EXPECT_TRUE(Has(s, L",0,0e x\" fillcolor=\"#ff8000\" stroked=\"t\" strokeweight=\"1.500pt\" strokecolor=\"#0a05ff\">"))
        << s;
    EXPECT_FALSE(Has(s, L"filled=\"f\""));
    EXPECT_FALSE(Has(s, L"<v:stroke"));
    EXPECT_EQ(Count(s, L"<w:pict>"), 1u);
    EXPECT_EQ(Count(s, L"</w:pict>"), 1u);
}

TEST(DocxGraphics, OpenOrUnfilledPathsAreNotFilled)
{
    // Two segments whose end meets the start are still open.
    auto two = Path({{{0, 0}, {100, 0}}, {{100, 0}, {0, 0}}});
    std::wstring s = Write(*two);
    EXPECT_EQ(PathNumbers(s).size(), 480u);
    EXPECT_TRUE(Has(s, L",0,0e\" filled=\"f\" stroked=\"t\"")) << s;

    auto unfilled = Path(kTriangle);
    unfilled->m_bFilled = false;
    s = Write(*unfilled);
    EXPECT_TRUE(Has(s, L"e x\" filled=\"f\" stroked")) << s;

    auto notMeeting = Path({{{0, 0}, {100, 0}}, {{100, 0}, {50, 80}}, {{50, 80}, {0, 0.5f}}});
    s = Write(*notMeeting);
    EXPECT_TRUE(Has(s, L"e\" filled=\"f\"")) << s;
}

TEST(DocxGraphics, StrokeComesFromTheFirstSegment)
{
    auto g = Path(kTriangle);
    g->m_vecSegments[0]->m_bStroked = false;
    g->m_vecSegments[0]->m_iDashStyle = 2;
    g->m_vecSegments[1]->m_fWidth = 9.0f;
    g->m_vecSegments[1]->m_iDashStyle = 3;
    const std::wstring s = Write(*g);
    EXPECT_TRUE(Has(s, L"fillcolor=\"#ff8000\" stroked=\"f\">")) << s;
    EXPECT_FALSE(Has(s, L"strokeweight"));
    // The dash element follows the first segment's code even when it is not stroked.
    EXPECT_TRUE(Has(s, L"<v:path arrowok=\"t\" />\n\t\t\t\t<v:stroke dashstyle=\"dash\" />\n\t\t\t</v:shape>")) << s;
}

TEST(DocxGraphics, DashNames)
{
    const struct {
        int code;
        const wchar_t* name;
    } cases[] = {{0, nullptr},         {1, L"longDash"},       {2, L"dash"},   {3, L"longDashDot"},
                 {4, L"longDashDotDot"}, {5, nullptr},        {-1, nullptr},  {INT_MIN, nullptr}};
    for (const auto& c : cases) {
        auto g = Path(kTriangle);
        g->m_vecSegments[0]->m_iDashStyle = c.code;
        const std::wstring s = Write(*g);
        if (c.name == nullptr)
            EXPECT_FALSE(Has(s, L"<v:stroke")) << c.code;
        else
            EXPECT_TRUE(Has(s, std::wstring(L"<v:stroke dashstyle=\"") + c.name + L"\" />")) << c.code;
    }
}

TEST(DocxGraphics, GroupAndShapeCoordinates)
{
    auto g = Path({{{-1.5f, 72.5f}, {48.75f, 72.5f}}}, CLayout(-1.5f, 72.5f, 50.25f, 0.0f));
    const std::wstring s = Write(*g);
    EXPECT_TRUE(Has(s, L"\n\t<w:pict>\n\t\t<v:group style=\"position:absolute;margin-left:-1.500pt;margin-top:72.500pt;"
                       L"width:50.250pt;height:0.000pt;mso-position-horizontal-relative:page;"
                       L"mso-position-vertical-relative:page;z-index:-10\" coordorigin=\"-30,1450\" "
                       L"coordsize=\"1005,0\">"
                       L"\n\t\t\t<v:shape style=\"position:absolute;left:-30;top:1450;width:1005;height:0\" "
                       L"coordorigin=\"-30,1450\" coordsize=\"1005,0\" path=\"m-30,1450l-30,1450,"))
        << s;
    const std::wstring tail = L"\n\t\t\t</v:shape>\n\t\t</v:group>\n\t</w:pict>";
    EXPECT_TRUE(s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0) << s;
    // Behind the text whether or not it overlaps text.
    CRelationshipList rels;
    EXPECT_EQ(CGraphWriter::writeGraph(*g, rels, true), s);
}

TEST(DocxGraphics, CurveIsSampledAlongTheBezier)
{
    auto g = std::make_unique<CGraphicsLine>();
    g->m_bounds = CLayout(0, 0, 100, 100);
    // x(t) = 100 t^3: a straight reading of the segment would put point 60 near 50 pt.
    g->m_vecSegments.push_back(new CLineObject({0, 0}, {0, 0}, {0, 0}, {100, 100}, true));
    const std::vector<long> n = PathNumbers(Write(*g));
    ASSERT_EQ(n.size(), 240u);
    EXPECT_EQ(n[120], 256);  // t = 60/119: 12.817 pt
    EXPECT_EQ(n[238], 2000);
    EXPECT_EQ(CGraphWriter::writeLine(*g->m_vecSegments[0], false).substr(0, 5), L",0,0,");
}

TEST(DocxGraphics, NothingToDraw)
{
    CGraphicsLine empty;
    EXPECT_EQ(Write(empty), L"");
    // A missing segment is passed over rather than read.
    CGraphicsLine holes;
    holes.m_vecSegments.push_back(nullptr);
    EXPECT_EQ(Write(holes), L"");
    holes.m_vecSegments.push_back(Straight({0, 0}, {10, 0}));
    EXPECT_EQ(PathNumbers(Write(holes)).size(), 240u);
}

TEST(DocxGraphics, ColoursAreClampedAndFinite)
{
    auto g = Path(kTriangle);
    g->m_fillColor = nsPDFData::CColor(300.7, -4, std::nan(""), 255);
    g->m_vecSegments[0]->m_strokeColor = nsPDFData::CColor(255.9, 0.9, 1e300, 255);
    const std::wstring s = Write(*g);
    EXPECT_TRUE(Has(s, L"fillcolor=\"#ff0000\"")) << s;
    EXPECT_TRUE(Has(s, L"strokecolor=\"#ff00ff\"")) << s;
}

}  // namespace
