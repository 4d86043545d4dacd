// Shape paths in the three iWork writers: a path is closed only where the source closed it, so an
// open stroked polyline (a chart's line, an axis, a bracket) keeps its open end.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Common/BaseData/Graphics.h"
#include "KeynoteLib/KeynoteGraphicsHelper.h"
#include "NumbersLib/NumbersGraphicsHelper.h"
#include "PagesLib/PagesGraphicsHelper.h"

namespace {

using nsPDFData::CGraphicsLine;
using nsPDFData::CLineObject;
using nsPDFData::CPoint;

// A graphic through the points, straight segments only, its bounds' corner at (10, 20).
std::unique_ptr<CGraphicsLine> Polyline(const std::vector<CPoint>& points, bool filled)
{
    auto g = std::make_unique<CGraphicsLine>();
    g->m_bounds = nsPDFData::CLayout(10, 20, 100, 100);
    g->m_bFilled = filled;
    for (size_t i = 1; i < points.size(); ++i)
        g->m_vecSegments.push_back(new CLineObject(points[i - 1], points[i - 1], points[i], points[i], false));
    return g;
}

struct SWriterPath {
    const char* writer;
    std::function<std::wstring(const CGraphicsLine*)> path;
};

std::vector<SWriterPath> Writers()
{
    return {
        {"pages", [](const CGraphicsLine* g) { return nsPagesWriter::CPagesGraphicsHelper().GetGraphicsPath(g); }},
        {"numbers", [](const CGraphicsLine* g) { return nsNumbersWriter::CNumbersGraphicsHelper().GetGraphicsPath(g); }},
        {"keynote", [](const CGraphicsLine* g) { return nsKeynoteWriter::CKeynoteGraphicsHelper().GetGraphicsPath(g); }},
    };
}

TEST(IWorkShapePath, ClosedOnlyWhereTheSourceClosedIt)
{
    struct Case {
        const char* name;
        std::vector<CPoint> points;
        bool filled;
        const wchar_t* path;
    };
    const Case cases[] = {
        {"open stroked polyline", {{10, 20}, {40, 60}, {70, 30}, {100, 50}}, false,
         L"M 0 0 L 30 40  L 60 10  L 90 30 "},
        {"stroked axis corner (two segments)", {{10, 20}, {10, 80}, {90, 80}}, false, L"M 0 0 L 0 60  L 80 60 "},
        {"rectangle closed back to its start", {{10, 20}, {60, 20}, {60, 50}, {10, 50}, {10, 20}}, false,
         L"M 0 0 L 50 0  L 50 30  L 0 30  L 0 0 Z M 0 30"},
        {"closed within rounding of the transform", {{10, 20}, {60, 20}, {60, 50}, {10.0078125f, 20.00390625f}},
         false, L"M 0 0 L 50 0  L 50 30  L 0.0078125 0.00390625 Z M 50 30"},
        {"end 0.5 pt short of the start stays open", {{10, 20}, {60, 20}, {60, 50}, {10.5f, 20}}, false,
         L"M 0 0 L 50 0  L 50 30  L 0.5 0 "},
        {"filled path: the fill closes it", {{10, 20}, {60, 20}, {60, 50}}, true,
         L"M 0 0 L 50 0  L 50 30 Z M 50 0"},
    };
    for (const SWriterPath& w : Writers())
        for (const Case& c : cases) {
            const auto g = Polyline(c.points, c.filled);
            EXPECT_EQ(w.path(g.get()), c.path) << w.writer << ": " << c.name;
        }
}

TEST(IWorkShapePath, ClosedCurvesAndLoneSegmentsGetNoClose)
{
    // A path with a curve never had a close written, closed or not; a lone segment is a line.
    for (const SWriterPath& w : Writers()) {
        auto curve = Polyline({{10, 20}, {60, 20}}, false);
        curve->m_vecSegments.push_back(new CLineObject(CPoint(60, 20), CPoint(60, 60), CPoint(10, 60), CPoint(10, 20), true));
        EXPECT_EQ(w.path(curve.get()).find(L'Z'), std::wstring::npos) << w.writer;
        const auto lone = Polyline({{10, 20}, {60, 20}}, true);
        EXPECT_EQ(w.path(lone.get()), L"M 0 0 L 50 0") << w.writer;
    }
}

}  // namespace
