#pragma once
// Vector graphics and images of a page: path segments (also the record of table rules and grid
// lines), painted paths, images, and the two grouping records the table and graphics passes build.

#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "Common/BaseData/Geometry.h"

namespace nsPDFData {

class CLineObject;

// The table-rule part of a segment: filled in when the segment is taken as a table rule, and the
// only geometry a grid line has.
struct struTableLine {
    CLayout m_ruleLayout;                        // rule rectangle: smaller end-point x/y, |dx| and |dy| plus stroke width
    std::vector<CLineObject*> m_vecMergedLines;  // collinear segments absorbed into this rule (not owned)
    std::vector<CLineObject*> m_vecRelatedLines; // second per-rule list kept by the rule passes (not owned)
    bool m_bMerged = false;                      // this segment was absorbed into another rule
    bool m_bHorizontal = false;                  // horizontal rule (false: vertical)
};

// One straight or cubic segment of a path; also a table rule and a grid line.
class CLineObject {
public:
    CLineObject() = default;
    // Segment from its points; a straight one also gets its bounds and rule rectangle from the end points.
    CLineObject(const CPoint& start, const CPoint& control1, const CPoint& control2, const CPoint& end, bool bCurve);
    // Copies every member; the merged and related lists are copied as pointers (shared), cut ranges start empty.
    explicit CLineObject(const CLineObject* src);
    ~CLineObject() = default;  // frees only its own containers, never the segments they point to

    CLineObject(const CLineObject&) = delete;
    CLineObject& operator=(const CLineObject&) = delete;

    CPoint m_ptStart;                   // first point
    CPoint m_ptEnd;                     // last point
    CPoint m_ptControl1;                // first control point of a curve
    CPoint m_ptControl2;                // second control point of a curve
    CColor m_strokeColor;               // stroke colour on 0..255, alpha 255 stroked / 0 not
    float m_fWidth = 0.0f;              // stroke width in points
    CLayout m_bounds;                   // bounding rectangle as captured
    bool m_bCurve = false;              // cubic curve
    bool m_bStroked = true;             // the segment is stroked
    bool m_bTableLine = false;          // marked by the table passes as part of a table
    int32_t m_iDashStyle = 0;           // dash style code as captured; becomes a cell border style
    int64_t m_iOwnerSeq = 0;            // graphic sequence of the owning graphic, copied when rules are extracted
    struTableLine m_tableLine;          // rule rectangle, merged/related lists, merged and horizontal flags
    std::list<std::pair<float, float>> m_lstCutRanges;  // (from, to) stretches removed from the rule
};

// One painted path of a page. Owns its segments.
class CGraphicsLine {
public:
    CGraphicsLine() = default;
    ~CGraphicsLine();

    CGraphicsLine(const CGraphicsLine&) = delete;
    CGraphicsLine& operator=(const CGraphicsLine&) = delete;

    std::vector<CLineObject*> m_vecSegments;  // segments in path order (owned)
    CColor m_fillColor;                       // fill colour on 0..255, alpha 255 filled / 0 not
    bool m_bFilled = true;                    // the path is filled
    bool m_bClipped = false;                  // reached more than 6 pt beyond its clip; m_clipLayout holds the clip
    bool m_bConsumed = false;                 // used as text decoration or cell border; rule extraction skips it
    bool m_bVisible = true;                   // false for a white fill over an unpainted area
    CLayout m_bounds;                         // path rectangle including its stroke
    CLayout m_clipLayout;                     // clip region, meaningful when clipped
    CMatrix m_matrix;                         // transform
    int64_t m_iGraphicSeq = 0;                // graphic sequence number given by capture
    int32_t m_iCommandSeq = 0;                // sequence number of the drawing command that painted it
};

// Node of the rule-group tree built by table-area division. Owns its children only.
struct sLineObjects {
    sLineObjects() = default;
    ~sLineObjects();

    sLineObjects(const sLineObjects&) = delete;
    sLineObjects& operator=(const sLineObjects&) = delete;

    std::list<sLineObjects*> m_lstChildren;   // child groups (owned)
    std::list<CLineObject*> m_lstHoriLines;   // horizontal rules of the group (not owned)
    std::list<CLineObject*> m_lstVertLines;   // vertical rules of the group (not owned)
    CLayout m_layout;                         // area covered by the group
};

// Cluster of graphics built by the graphics pass. Owns its children only.
struct sGraphics {
    sGraphics() = default;
    ~sGraphics();

    sGraphics(const sGraphics&) = delete;
    sGraphics& operator=(const sGraphics&) = delete;

    std::list<CGraphicsLine*> m_lstGraphics;  // graphics of the cluster (not owned)
    std::list<sGraphics*> m_lstChildren;      // child clusters (owned)
    CLayout m_layout;                         // area covered by the cluster
};

// An image of a page or an image region cut from the rendered page. Owns its data buffer.
class CImage {
public:
    CImage() = default;
    ~CImage();

    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    float m_fPixelWidth = 0.0f;        // width of the pixel data in pixels
    float m_fPixelHeight = 0.0f;       // height of the pixel data in pixels
    uint64_t m_nByteCount = 0;         // number of bytes in m_pData
    unsigned char* m_pData = nullptr;  // owned, allocated with new[]: RGB rows (3 bytes per pixel) or JPEG file bytes
    CLayout m_layout;                  // rectangle on the page in points
    CMatrix m_matrix;                  // transform
    int64_t m_iGraphicSeq = 0;         // graphic sequence number given by capture
    CHyperLink m_link;                 // link that covers the image
    int32_t m_iCommandSeq = 0;         // sequence number of the drawing command that drew it
    int32_t m_iInClip = 0;             // 1 when drawn inside a clip, soft mask, group or tile: never hides text
    std::string m_strJpegPath;         // UTF-8 path of the JPEG file the region was encoded into, if any
    int32_t m_iImageNum = 0;           // number of its "%d.jpg" file in the EPUB images folder
};

}  // namespace nsPDFData
