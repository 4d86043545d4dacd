#pragma once
// Value records of the page model: points, sizes, rectangles, matrices, colours and the link record
// that words, images and table cells carry. Positions are PDF points, origin at the top left of the
// page, y growing downward.

#include <cstdint>
#include <string>

namespace nsPDFData {

// A position; equality is exact (no tolerance), so two points one float step apart differ.
class CPoint {
public:
    CPoint() = default;
    CPoint(float px, float py) : x(px), y(py) {}

    bool operator==(const CPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const CPoint& other) const { return !(*this == other); }

    float x = 0.0f;  // horizontal position
    float y = 0.0f;  // vertical position, growing downward
};

// A width and a height.
class CSize {
public:
    CSize() = default;
    CSize(float w, float h) : sx(w), sy(h) {}

    float sx = 0.0f;  // width
    float sy = 0.0f;  // height
};

// A rectangle: top-left corner and size. Right edge is pos.x + siz.sx, bottom edge pos.y + siz.sy.
class CLayout {
public:
    CLayout() = default;
    CLayout(float x, float y, float w, float h) : pos(x, y), siz(w, h) {}

    CPoint pos;  // top-left corner
    CSize siz;   // width and height
};

// Six-float transform. Pages, graphics and images start with 1, 0, 0, 1, 1, 1: the translation
// parts are 1, not 0, and code that reads them relies on that.
class CMatrix {
public:
    CMatrix() = default;
    CMatrix(float pa, float pb, float pc, float pd, float pe, float pf) : a(pa), b(pb), c(pc), d(pd), e(pe), f(pf) {}

    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float e = 1.0f;
    float f = 1.0f;
};

// Colour as four doubles. Graphics colours are on 0..255 (alpha 255 painted, 0 not painted); text
// colours of captured words have r, g, b on 0..1 and alpha 255. Each reader knows its scale.
class CColor {
public:
    CColor() = default;
    CColor(double pr, double pg, double pb, double pa) : r(pr), g(pg), b(pb), a(pa) {}

    // Equal when every component, alpha included, differs by strictly less than 1e-10.
    bool operator==(const CColor& other) const;
    bool operator!=(const CColor& other) const { return !(*this == other); }

    double r = 0.0;  // red
    double g = 0.0;  // green
    double b = 0.0;  // blue
    double a = 1.0;  // alpha
};

// Link kinds, the same codes in CHyperLink and the capture's link records.
enum ELinkKind : int32_t {
    emLinkNone = -1,
    emLinkWeb = 1,
    emLinkMail = 2,
    emLinkPage = 3,
};

// Link that covers a word, an image or a table cell.
class CHyperLink {
public:
    int32_t m_iKind = -1;          // -1 no link, 1 web address, 2 mail address, 3 page of this document
    std::wstring m_wstrAddress;    // web address with scheme; mail address without "mailto:"; or 1-based target page in decimal
    uint32_t m_nBookmarkId = 0;    // kind 3: document-wide number naming the bookmark at the destination
};

}  // namespace nsPDFData
