#include "PdfCapture/Capture/DrawCapturePaths.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "PdfCapture/Capture/RectTests.h"

namespace nsCapture {

namespace {

fz_point_f Map(const fz_point_f& p, const SCaptureMatrix& m, float scale) {
    return fz_point_f{(p.x * m.a + p.y * m.c + m.e) * scale, (p.x * m.b + p.y * m.d + m.f) * scale};
}

fz_box_i ScaledBox(const CIntBox& box, float scale, float grow) {
    return fz_box_i{TruncToInt(box.x0 * scale - grow), TruncToInt(box.y0 * scale - grow),
                    TruncToInt(box.x1 * scale + grow), TruncToInt(box.y1 * scale + grow)};
}

bool OutsideArea(const fz_graphic& g) {
    return g.bbox.x0 < g.area.x0 - 6 || g.bbox.y0 < g.area.y0 - 6 || g.bbox.x1 > g.area.x1 + 6 ||
           g.bbox.y1 > g.area.y1 + 6;
}

CIntBox ToIntBox(const fz_box_i& b) {
    return CIntBox{b.x0, b.y0, b.x1, b.y1};
}

// A segment from the current point, in user space; mapped when it is pushed.
fz_line UserSegment(const fz_point_f& from, const fz_point_f& to) {
    fz_line line = fz_new_line();
    line.start = from;
    line.end = to;
    line.ctrl1 = from;
    line.ctrl2 = from;
    return line;
}

// Walks the elements of a path, building segments subpath by subpath. Closing a subpath off at a
// move-to and at the end is left to the caller's hooks.
template <class Hooks>
void WalkPath(const std::vector<SPathElement>& path, const SPaintInfo& info, Hooks& hooks) {
    fz_point_f cur{0.0f, 0.0f};
    fz_point_f start{0.0f, 0.0f};
    int count = 0;
    for (const SPathElement& el : path) {
        fz_graphic& g = hooks.Current();
        switch (el.kind) {
        case SPathElement::Move:
            if (!g.lines.empty()) {
                if (!hooks.CloseAtMove()) {
                    return;
                }
                count = 0;
            }
            cur = el.p[0];
            start = el.p[0];
            break;
        case SPathElement::Line: {
            fz_line line = UserSegment(cur, el.p[0]);
            fz_translate_line_point(line, info.ctm, info.scale);
            hooks.Push(line);
            cur = el.p[0];
            ++count;
            break;
        }
        case SPathElement::Curve: {
            fz_line line = UserSegment(cur, el.p[2]);
            line.ctrl1 = el.p[0];
            line.ctrl2 = el.p[1];
            line.curve = 1;
            fz_translate_line_point(line, info.ctm, info.scale);
            hooks.Push(line);
            cur = el.p[2];
            ++count;
            break;
        }
        case SPathElement::Close: {
            fz_line line = UserSegment(cur, start);
            fz_translate_line_point(line, info.ctm, info.scale);
            hooks.Push(line);
            hooks.Current().closed = 1;
            cur = start;
            ++count;
            break;
        }
        }
    }
    hooks.End(!path.empty(), cur.x != start.x || cur.y != start.y, count, cur, start);
}

struct SFillHooks {
    const SPaintInfo& info;
    CaptureState& state;
    std::vector<fz_graphic> chain;

    fz_graphic& Current() { return chain.back(); }

    void Push(fz_line line) { fz_push_line(chain.back(), line); }

    fz_graphic NewGraphic() const {
        fz_graphic g = fz_new_graphic();
        g.filled = 1;
        g.area = ScaledBox(info.painted, info.scale, 0.0f);
        g.bbox = g.area;
        g.id = state.currGraphicSeqNum;
        g.cmd_seq = state.cmdSeqNum;
        g.r = info.r;
        g.g = info.g;
        g.b = info.b;
        return g;
    }

    // Closes off the last graphic of the chain; false when the capture of the path ends.
    bool CloseOff(bool last) {
        fz_graphic& g = chain.back();
        fz_calculate_grap_bbox(g);
        if (chain.size() > 1 && CommonRectTooLarge(chain.front(), g)) {
            // A frame: the first subpath stands for the whole path.
            chain.front().clipped = 1;
            chain.resize(1);
            return false;
        }
        if (fz_validate_graphic(g) == 1 && !last) {
            g.clipped = 1;
            return false;
        }
        g.valid = fz_valid_whiteback_path(g, state);
        if (g.valid == 1) {
            if (info.nested && OutsideArea(g)) {
                g.clipped = 1;
            } else if (g.clipped != 1) {
                g.clipped = 0;
                if (g.filled == 1 && (g.r < 253.0f || g.g < 253.0f || g.b < 253.0f)) {
                    state.addAreaPainted(ToIntBox(g.bbox));
                }
            }
        }
        return true;
    }

    bool CloseAtMove() {
        if (!CloseOff(false)) {
            ended = true;
            return false;
        }
        chain.push_back(NewGraphic());
        return true;
    }

    void End(bool hadElements, bool open, int count, const fz_point_f& cur, const fz_point_f& start) {
        fz_graphic& g = chain.back();
        if (hadElements && open) {
            if (count >= 2) {
                fz_line line = UserSegment(cur, start);
                fz_translate_line_point(line, info.ctm, info.scale);
                fz_push_line(g, line);
            } else {
                g.filled = 0;
            }
        }
        if (!chain.back().lines.empty()) {
            CloseOff(true);
        }
    }

    bool ended = false;
};

struct SStrokeHooks {
    const SPaintInfo& info;
    CaptureState& state;
    float width;
    int dash;
    float sr, sg, sb;
    std::vector<fz_graphic> chain;

    fz_graphic& Current() { return chain.back(); }

    void Push(fz_line line) {
        line.r = sr;
        line.g = sg;
        line.b = sb;
        line.stroked = 1;
        line.width = width;
        line.dash = dash;
        fz_push_line(chain.back(), line);
    }

    fz_graphic NewGraphic() const {
        fz_graphic g = fz_new_graphic();
        g.filled = 0;
        g.area = ScaledBox(info.painted, info.scale, width);
        g.bbox = g.area;
        g.id = state.currGraphicSeqNum;
        g.cmd_seq = 0;
        return g;
    }

    void CloseOff() {
        fz_graphic& g = chain.back();
        fz_calculate_grap_bbox(g);
        g.clipped = (info.nested && OutsideArea(g)) ? 1 : 0;
        state.addAreaPainted(ToIntBox(g.bbox));
    }

    bool CloseAtMove() {
        CloseOff();
        chain.push_back(NewGraphic());
        return true;
    }

    void End(bool, bool, int, const fz_point_f&, const fz_point_f&) {
        if (!chain.back().lines.empty()) {
            CloseOff();
        }
    }
};

}  // namespace

void fz_translate_line_point(fz_line& line, const SCaptureMatrix& ctm, float scale) {
    line.start = Map(line.start, ctm, scale);
    line.end = Map(line.end, ctm, scale);
    line.ctrl1 = Map(line.ctrl1, ctm, scale);
    line.ctrl2 = Map(line.ctrl2, ctm, scale);
}

int fz_validate_graphic(fz_graphic& graphic) {
    if (graphic.lines.empty()) {
        return 0;
    }
    bool curved = false;
    bool slanted = false;
    const float firstWidth = graphic.lines.front().width;
    float minx = 65535.0f, miny = 65535.0f, maxx = -65535.0f, maxy = -65535.0f;
    for (const fz_line& line : graphic.lines) {
        curved = curved || line.curve == 1;
        for (const fz_point_f& p : {line.start, line.end}) {
            minx = std::min(minx, p.x);
            miny = std::min(miny, p.y);
            maxx = std::max(maxx, p.x);
            maxy = std::max(maxy, p.y);
        }
        if (!slanted && line.start.x != line.end.x && line.start.y != line.end.y) {
            const double dx = std::fabs(static_cast<double>(line.end.x) - line.start.x);
            const double dy = std::fabs(static_cast<double>(line.end.y) - line.start.y);
            const double degrees = std::atan(std::min(dx, dy) / std::max(dx, dy)) * 180.0 / 3.14159265359;
            slanted = TruncToInt(degrees) > 5;
        }
    }

    const std::size_t n = graphic.lines.size();
    if ((n == 4 || n == 5) && !curved) {
        const float w = maxx - minx;
        const float h = maxy - miny;
        fz_line centre = fz_new_line();
        bool rewrite = false;
        fz_box_i box{};
        if (w < 3.1f && w < h) {
            const float x = minx + w / 2.0f;
            centre.start = {x, miny};
            centre.end = {x, maxy};
            centre.width = w;
            box = {TruncToInt(x), TruncToInt(miny + w / 2.0f), TruncToInt(maxx + w / 2.0f), TruncToInt(maxy + w / 2.0f)};
            rewrite = true;
        } else if (h < 3.1f) {
            const float y = miny + h / 2.0f;
            centre.start = {minx, y};
            centre.end = {maxx, y};
            centre.width = h;
            box = {TruncToInt(minx + h / 2.0f), TruncToInt(y), TruncToInt(maxx + h / 2.0f), TruncToInt(maxy + h / 2.0f)};
            rewrite = true;
        }
        if (rewrite) {
            centre.ctrl1 = centre.start;
            centre.ctrl2 = centre.start;
            centre.stroked = 1;
            if (graphic.filled == 1) {
                centre.r = graphic.r;
                centre.g = graphic.g;
                centre.b = graphic.b;
            } else {
                centre.r = graphic.lines.front().r;
                centre.g = graphic.lines.front().g;
                centre.b = graphic.lines.front().b;
            }
            graphic.lines.clear();
            fz_push_line(graphic, centre);
            graphic.bbox = box;
            graphic.closed = 0;
        }
    }

    if (n == 1 && !curved) {
        fz_box_i& b = graphic.bbox;
        if (b.x0 > b.x1) {
            std::swap(b.x0, b.x1);
        }
        if (b.y0 > b.y1) {
            std::swap(b.y0, b.y1);
        }
        if (b.x1 == b.x0) {
            b.x1 = TruncToInt(b.x0 + firstWidth);
        }
        if (b.y1 == b.y0) {
            b.y1 = TruncToInt(b.y0 + firstWidth);
        }
    }
    return (curved || slanted) ? 1 : 0;
}

bool CommonRectTooLarge(const fz_graphic& a, const fz_graphic& b) {
    const float overlapX = static_cast<float>(std::min(a.bbox.x1, b.bbox.x1)) - static_cast<float>(std::max(a.bbox.x0, b.bbox.x0));
    const float overlapY = static_cast<float>(std::min(a.bbox.y1, b.bbox.y1)) - static_cast<float>(std::max(a.bbox.y0, b.bbox.y0));
    // One of the two must be covered on both axes. Taking the narrower width from one graphic and
    // the lower height from the other would call any crossing "a frame": a path of table rules (a
    // long thin rule, then the rules that start on it) would lose every rule after the first.
    auto covered = [overlapX, overlapY](const fz_box_i& box) {
        return overlapX > 0.7f * (static_cast<float>(box.x1) - box.x0) &&
               overlapY > 0.7f * (static_cast<float>(box.y1) - box.y0);
    };
    return covered(a.bbox) || covered(b.bbox);
}

int fz_valid_whiteback_path(const fz_graphic& graphic, const CaptureState& state) {
    if (graphic.filled == 1 && graphic.r >= 253.0f && graphic.g >= 253.0f && graphic.b >= 253.0f &&
        state.isAreaPainted(ToIntBox(graphic.bbox)) == 0) {
        return 0;
    }
    return 1;
}

int GetDashStyle(const float* dashes, int count, const SCaptureMatrix& ctm) {
    if (count <= 0 || dashes == nullptr) {
        return 0;
    }
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
        sum += dashes[i];
    }
    if (!(sum >= 0.01)) {
        return 0;
    }
    const double largest = std::max({std::fabs(ctm.a), std::fabs(ctm.b), std::fabs(ctm.c), std::fabs(ctm.d)});
    if (sum * largest < 0.5) {
        return 0;
    }
    if (count > 6) {
        return 0;
    }
    const float d0 = dashes[0];
    switch (count) {
    case 1:
        if (std::fabs(d0) < 0.001f) {
            return 0;
        }
        return d0 < 2.0f ? 2 : (d0 < 8.0f ? 3 : 4);
    case 2:
        return (d0 <= 3.0f && dashes[1] <= 3.0f) ? 2 : 1;
    case 3:
    case 4:
        return (d0 <= 3.0f && dashes[2] <= 3.0f) ? 2 : 3;
    default:
        return 3;
    }
}

void CaptureFillPath(const std::vector<SPathElement>& path, const SPaintInfo& info, CaptureState& state,
                     CGraphicList& graphics) {
    SFillHooks hooks{info, state, {}};
    hooks.chain.push_back(hooks.NewGraphic());
    WalkPath(path, info, hooks);
    graphics.append(std::move(hooks.chain));
}

void CaptureStrokePath(const std::vector<SPathElement>& path, const SPaintInfo& info, float width, int dash,
                       CaptureState& state, CGraphicList& graphics) {
    fz_graphic* fill = graphics.find(state.currGraphicSeqNum);
    if (fill != nullptr && fill->valid == 1) {
        // The stroke of the path just filled: it only adds its attributes to the fill's first graphic.
        for (fz_line& line : fill->lines) {
            line.r = info.r;
            line.g = info.g;
            line.b = info.b;
            line.stroked = 1;
            line.width = width;
            line.dash = dash;
        }
        if (!fill->lines.empty()) {
            const float half = fill->lines.front().width / 2.0f;
            fill->bbox = fz_box_i{TruncToInt(fill->bbox.x0 - half), TruncToInt(fill->bbox.y0 - half),
                                  TruncToInt(fill->bbox.x1 + half), TruncToInt(fill->bbox.y1 + half)};
        }
        fz_validate_graphic(*fill);
        return;
    }
    SStrokeHooks hooks{info, state, width, dash, info.r, info.g, info.b, {}};
    hooks.chain.push_back(hooks.NewGraphic());
    WalkPath(path, info, hooks);
    fz_validate_graphic(hooks.chain.front());
    graphics.append(std::move(hooks.chain));
}

}  // namespace nsCapture
