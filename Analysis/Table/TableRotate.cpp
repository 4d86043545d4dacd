// A user's table area turned onto a page image that was rotated before recognition.

#include <algorithm>
#include <cmath>
#include <utility>

#include "Analysis/Table/TablePasses.h"

namespace nsAnalysis {

using nsPDFData::CGrid;
using nsPDFData::CLayout;
using nsPDFData::CLineObject;

namespace {

constexpr double kMaxCoordinate = 1e9;  // well inside int range: the casts below stay defined

// A value from the page, which may be anything, as a finite number within the clamp.
double Finite(double v) { return std::isfinite(v) ? std::clamp(v, -kMaxCoordinate, kMaxCoordinate) : 0.0; }

// Truncation toward zero of such a value.
double Trunc(double v) { return std::trunc(Finite(v)); }

struct Corner {
    double x;
    double y;
};

Corner Rotate(Corner c, double w, double h, int rotation) {
    switch (rotation) {
        case 90: return {w - c.y, c.x};
        case 180: return {w - c.x, h - c.y};
        case 270: return {c.y, h - c.x};
        default: return c;
    }
}

bool IsQuarterTurn(int rotation) { return rotation == 90 || rotation == 180 || rotation == 270; }

}  // namespace

CLayout TransformRectangle(const CLayout& rect, float pageWidth, float pageHeight, int rotation) {
    const double x0 = Trunc(rect.pos.x);
    const double y0 = Trunc(rect.pos.y);
    const double x1 = Trunc(rect.pos.x + rect.siz.sx);
    const double y1 = Trunc(rect.pos.y + rect.siz.sy);
    if (!IsQuarterTurn(rotation)) {
        return CLayout(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                       static_cast<float>(y1 - y0));
    }
    const double w = Finite(pageWidth);
    const double h = Finite(pageHeight);
    const Corner corners[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    for (int i = 0; i < 4; ++i) {
        const Corner c = Rotate(corners[i], w, h, rotation);
        if (i == 0) {
            minX = maxX = c.x;
            minY = maxY = c.y;
        } else {
            minX = std::min(minX, c.x);
            maxX = std::max(maxX, c.x);
            minY = std::min(minY, c.y);
            maxY = std::max(maxY, c.y);
        }
    }
    const double left = Trunc(minX);
    const double top = Trunc(minY);
    const double right = Trunc(maxX);
    const double bottom = Trunc(maxY);
    return CLayout(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
                   static_cast<float>(bottom - top));
}

void TransformTableLayout(const CLayout& pageRect, int rotation, CGrid* grid) {
    if (grid == nullptr || !IsQuarterTurn(rotation)) return;
    const float w = pageRect.siz.sx;
    const float h = pageRect.siz.sy;
    grid->m_layout = TransformRectangle(grid->m_layout, w, h, rotation);
    for (auto* list : {&grid->m_lstHoriLines, &grid->m_lstVertLines}) {
        for (CLineObject* line : *list) {
            if (line != nullptr) {
                line->m_tableLine.m_ruleLayout = TransformRectangle(line->m_tableLine.m_ruleLayout, w, h, rotation);
            }
        }
    }

    // The border lines keep their identity and land on other sides of the area.
    CLineObject* const left = grid->m_pLeftLine;
    CLineObject* const top = grid->m_pTopLine;
    CLineObject* const right = grid->m_pRightLine;
    CLineObject* const bottom = grid->m_pBottomLine;
    switch (rotation) {
        case 90:  // (x, y) -> (W - y, x): bottom to left, left to top, top to right, right to bottom
            grid->m_pLeftLine = bottom;
            grid->m_pTopLine = left;
            grid->m_pRightLine = top;
            grid->m_pBottomLine = right;
            break;
        case 180:
            grid->m_pLeftLine = right;
            grid->m_pTopLine = bottom;
            grid->m_pRightLine = left;
            grid->m_pBottomLine = top;
            break;
        default:  // 270: (x, y) -> (y, H - x): top to left, right to top, bottom to right, left to bottom
            grid->m_pLeftLine = top;
            grid->m_pTopLine = right;
            grid->m_pRightLine = bottom;
            grid->m_pBottomLine = left;
            break;
    }

    if (rotation == 90 || rotation == 270) {
        std::swap(grid->m_lstHoriLines, grid->m_lstVertLines);
        for (CLineObject* line : grid->m_lstHoriLines) {
            if (line != nullptr) line->m_tableLine.m_bHorizontal = true;
        }
        for (CLineObject* line : grid->m_lstVertLines) {
            if (line != nullptr) line->m_tableLine.m_bHorizontal = false;
        }
    }
}

}  // namespace nsAnalysis
