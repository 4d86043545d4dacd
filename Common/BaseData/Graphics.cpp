/*
 * Builds and copies path segments and frees what the page's graphics records own. A path deletes
 * its segments and a group deletes its child groups, which delete theirs in turn, while the rules
 * and graphics a group lists are left alone because they are held elsewhere.
 */
#include "Common/BaseData/Graphics.h"

#include <cmath>

namespace nsPDFData {

CLineObject::CLineObject(const CPoint& start, const CPoint& control1, const CPoint& control2, const CPoint& end,
                         bool bCurve)
    : m_ptStart(start), m_ptEnd(end), m_ptControl1(control1), m_ptControl2(control2), m_bCurve(bCurve) {
    if (!bCurve) {
        // The end points bound a straight segment but not a curve, which keeps zero rectangles
        // here. A line from (10, 50) to (4, 50) gives x 4, y 50, width 6, height 0, without the
        // stroke width.
        const CLayout box(std::fmin(start.x, end.x), std::fmin(start.y, end.y), std::fabs(end.x - start.x),
                          std::fabs(end.y - start.y));
        m_bounds = box;
        m_tableLine.m_ruleLayout = box;
    }
}

CLineObject::CLineObject(const CLineObject* src) {
    if (src == nullptr) {
        return;
    }
    m_ptStart = src->m_ptStart;
    m_ptEnd = src->m_ptEnd;
    m_ptControl1 = src->m_ptControl1;
    m_ptControl2 = src->m_ptControl2;
    m_strokeColor = src->m_strokeColor;
    m_fWidth = src->m_fWidth;
    m_bounds = src->m_bounds;
    m_bCurve = src->m_bCurve;
    m_bStroked = src->m_bStroked;
    m_bTableLine = src->m_bTableLine;
    m_iDashStyle = src->m_iDashStyle;
    m_iOwnerSeq = src->m_iOwnerSeq;
    // The merged and related lists point at segments owned elsewhere: the copy shares them.
    m_tableLine = src->m_tableLine;
    // Cut ranges belong to one rule's processing and start empty in a copy.
}

CGraphicsLine::~CGraphicsLine() {
    for (CLineObject* segment : m_vecSegments) {
        delete segment;
    }
    m_vecSegments.clear();
}

sLineObjects::~sLineObjects() {
    for (sLineObjects* child : m_lstChildren) {
        delete child;
    }
    m_lstChildren.clear();
}

sGraphics::~sGraphics() {
    for (sGraphics* child : m_lstChildren) {
        delete child;
    }
    m_lstChildren.clear();
}

CImage::~CImage() {
    delete[] m_pData;
    m_pData = nullptr;
}

}  // namespace nsPDFData
