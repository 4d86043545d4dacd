#pragma once
// Records the capture drawing device fills while it paints a page: one fz_line per segment of a
// subpath, one fz_graphic per filled or stroked subpath, one cd_image per image, image mask, shade or
// tiling pattern. Coordinates are points, origin top left, y downward. The names follow the engine's
// prefixes but live in nsCapture so they never meet the engine's own symbols.
//
// Segments are held by value inside their graphic and graphics inside a CGraphicList, both in
// drawing order; dropping the container frees them, so there are no free functions.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace nsCapture {

struct fz_point_f {
    float x = 0.0f;
    float y = 0.0f;
};

struct fz_box_f {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
};

struct fz_box_i {
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;
};

// One segment of a captured subpath.
struct fz_line {
    fz_box_f bbox;         // smaller end-point x/y; larger ones plus width (control points left out)
    fz_point_f start;      // start point
    fz_point_f end;        // end point
    fz_point_f ctrl1;      // first control point; equal to start for a straight segment
    fz_point_f ctrl2;      // second control point; equal to start for a straight segment
    float r = 0.0f;        // stroke colour, 0..255 (captured-colour rule); 0 when not stroked
    float g = 0.0f;
    float b = 0.0f;
    float width = 1.0f;    // stroke width in points; 1.0 when only filled
    int32_t curve = 0;     // 1 for a cubic curve
    int32_t stroked = 0;   // 1 when the segment carries a stroke colour and width
    int32_t dash = 0;      // dash style 0..4; 0 when not stroked
};

// One captured subpath.
struct fz_graphic {
    std::vector<fz_line> lines;  // segments in drawing order
    int32_t clipped = 0;         // 1: represented by its painted area
    float r = 0.0f;              // fill colour, 0..255; 0 for stroke-only graphics
    float g = 0.0f;
    float b = 0.0f;
    int32_t closed = 0;          // the subpath ended with a close-path element
    int32_t filled = 0;          // 1 fill; 0 stroke-only, or a fill of fewer than two segments
    fz_box_i bbox;               // box of the segment end points, truncated toward zero
    fz_box_i area;               // box of the pixels the whole paint reached, cut by the clip
    int64_t id = -2;             // graphic identifier of the drawing command (64-bit: the counter never resets)
    int32_t cmd_seq = 0;         // command number of that command; 0 for stroke-only graphics
    int32_t valid = 1;           // 0 for a near-white fill over unpainted page area
};

// The visible area of one image, image mask, shade or tiling pattern.
struct cd_image {
    fz_box_i bbox;            // area in points; right and bottom edges got 1 added before truncation
    float width = 0.0f;       // extent in device pixels at the render resolution
    float height = 0.0f;
    int64_t id = 0;           // graphic identifier current when it was drawn
    int32_t cmd_seq = 0;      // command number of the drawing command
    int32_t in_clip = 0;      // images: drawn while nested; always 1 for shades and tiles
};

// A new segment: all zero except width 1.0.
fz_line fz_new_line();

// Sets the segment's bbox from start, end and width and appends it to the graphic.
void fz_push_line(fz_graphic& graphic, fz_line line);

// A new graphic: all zero except id -2 and valid 1.
fz_graphic fz_new_graphic();

// Recomputes the graphic's bbox from its segment end points (each coordinate truncated toward zero);
// leaves it unchanged when the graphic has no segments.
void fz_calculate_grap_bbox(fz_graphic& graphic);

// A new image record: all zero.
cd_image cd_new_image();

// The first graphic of the chain whose id equals the identifier, or null.
fz_graphic* fz_find_graphic(std::vector<fz_graphic>& chain, int64_t id);
const fz_graphic* fz_find_graphic(const std::vector<fz_graphic>& chain, int64_t id);

// The device's graphics list: records in drawing order plus the position of the first record of
// each identifier, so the stroke of a path finds its fill without walking the whole page.
class CGraphicList {
public:
    // Appends one graphic, or a path's whole chain, at the tail.
    void append(fz_graphic graphic);
    void append(std::vector<fz_graphic>&& chain);

    // fz_find_graphic over the whole list.
    fz_graphic* find(int64_t id);

    // Hands the records to the page-model conversion and leaves the list empty.
    std::vector<fz_graphic> take();

    void clear();
    bool empty() const { return items.empty(); }
    std::size_t size() const { return items.size(); }

    std::vector<fz_graphic> items;  // read-only for users: append keeps the index in step

private:
    std::unordered_map<int64_t, std::size_t> m_firstById;
};

}  // namespace nsCapture
