/*
 * Wraps the engine's draw device: each callback passes its call on to an inner device and, where
 * the pass records graphics, also notes what was painted. Fills and strokes go to a graphics list,
 * and images, shades and whole tilings to an image list, both held by the device. A stack of
 * levels follows open clips, masks, groups and tiles, so each record is cut to the current clip
 * box. The caller's CaptureState supplies the mode: drawText above zero paints text and records
 * nothing, while zero or below records graphics and holds text back.
 */
#include "PdfCapture/Capture/DrawCapture.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "PdfCapture/Capture/CaptureColor.h"
#include "PdfCapture/Capture/DrawCapturePaths.h"
#include "PdfCapture/Capture/MuBounds.h"
#include "PdfCapture/Capture/MuTry.h"
#include "PdfCapture/Capture/RectTests.h"

namespace nsCapture {

namespace {

// One open clip, soft mask, group or tile, as the draw device's state stack has it.
struct SLevel {
    fz_irect scissor;   // clip box inside this level
    // Lets CapEndTile tell a tile's level from one opened by a clip, mask or group; the tile
    // fields below are filled only when this is set.
    bool tile = false;
    fz_irect parentScissor;  // tile: the clip box its copies are painted with
    fz_rect area;            // tile: area to cover, pattern space
    fz_rect view;            // tile: one cell, pattern space
    // Distance between neighbouring copies in pattern space. TileCopiesBox accepts zero, meaning
    // no repeat along that axis, and negative steps.
    float xstep = 0.0f;
    float ystep = 0.0f;
    fz_matrix ctm;
};

// The C++ side of the device.
struct CDrawCapture {
    // Borrowed from the caller and used in each recording callback, so it must outlive the device.
    CaptureState* state = nullptr;
    fz_device* inner = nullptr;   // the engine's draw device
    fz_path* emptyPath = nullptr; // stands in for text clips in a capture pass
    // The outermost clip box, in device pixels. It applies when the stack is empty and also bounds
    // a tile's cell, which is not cut by the enclosing clip.
    fz_irect pixmapBox{};
    CDrawCaptureLists lists;
    std::vector<SLevel> stack;
    // Number of tiles now open. Only the step from 0 to 1 saves the caller's text mode, and only
    // the step back to 0 restores it.
    int tileDepth = 0;
    // PreparePath clears and refills it for each path, so its contents hold only until the next
    // fill or stroke; keeping it here reuses its memory.
    std::vector<SPathElement> elements;  // scratch for the path being recorded

    fz_irect ClipBox() const { return stack.empty() ? pixmapBox : stack.back().scissor; }
    int Depth() const { return static_cast<int>(stack.size()); }
    // Factor from device pixels to units of 1/72 inch: at 144 dpi it is 0.5. Without a positive
    // resolution, pixels are kept as they are.
    float Scale() const { return state->render_dpi > 0.0f ? 72.0f / state->render_dpi : 1.0f; }
};

// super has to remain the first member: the engine hands callbacks an fz_device pointer, which Cap
// casts back to this struct.
struct SDrawCaptureDevice {
    fz_device super;
    CDrawCapture* cap;
};

CDrawCapture& Cap(fz_device* dev) {
    return *reinterpret_cast<SDrawCaptureDevice*>(dev)->cap;
}

// Does not return: fz_throw jumps to the nearest engine handler and skips C++ destructors. The
// helpers that catch bad_alloc therefore return false first, and the callback calls this once
// their frames are gone.
void Fail(fz_context* ctx) {
    fz_throw(ctx, FZ_ERROR_MEMORY, "cannot record captured graphics");
}

SCaptureMatrix ToCaptureMatrix(fz_matrix m) {
    return SCaptureMatrix{m.a, m.b, m.c, m.d, m.e, m.f};
}

CIntBox ToIntBox(const fz_irect& r) {
    return CIntBox{r.x0, r.y0, r.x1, r.y1};
}

// --- collecting a path's elements (the walker callbacks run inside the engine: they never throw)

struct SCollector {
    std::vector<SPathElement>* out;
    bool failed;
};

// Unused points stay zero, so a Line has meaning only in p[0] while a Curve fills all three.
void Add(void* arg, SPathElement::EKind kind, fz_point_f a, fz_point_f b = {}, fz_point_f c = {}) {
    SCollector* col = static_cast<SCollector*>(arg);
    // After one failed push the rest of the path is dropped; PreparePath then rejects the whole
    // path instead of passing on a partial one.
    if (col->failed) {
        return;
    }
    try {
        SPathElement el;
        el.kind = kind;
        el.p[0] = a;
        el.p[1] = b;
        el.p[2] = c;
        col->out->push_back(el);
    } catch (...) {
        // An exception must not pass through the engine's C frames, so the failure is kept in a
        // flag that is read after the walk.
        col->failed = true;
    }
}

void WalkMove(fz_context*, void* arg, float x, float y) { Add(arg, SPathElement::Move, {x, y}); }
void WalkLine(fz_context*, void* arg, float x, float y) { Add(arg, SPathElement::Line, {x, y}); }
void WalkCurve(fz_context*, void* arg, float x1, float y1, float x2, float y2, float x3, float y3) {
    Add(arg, SPathElement::Curve, {x1, y1}, {x2, y2}, {x3, y3});
}
void WalkClose(fz_context*, void* arg) { Add(arg, SPathElement::Close, {}); }

// The null entries are the walker's optional shortcuts. Without them the engine spells such
// segments out with the four basic callbacks, so a rectangle arrives as a move, three lines and a
// close.
const fz_path_walker kCollectWalker = {WalkMove, WalkLine, WalkCurve, WalkClose, nullptr, nullptr, nullptr, nullptr};

// The path's elements and painted box; false when the path paints nothing or the engine failed.
bool PreparePath(fz_context* ctx, CDrawCapture& cap, const fz_path* path, const fz_stroke_state* stroke,
                 fz_matrix ctm, CIntBox& painted) {
    // Stays empty if the engine fails before setting it. A null stroke asks for the bounds of the
    // filled area; otherwise the line width is included.
    fz_rect bounds = fz_empty_rect;
    cap.elements.clear();
    SCollector collector{&cap.elements, false};
    const int code = MuTry(ctx, [&]() noexcept {
        bounds = fz_bound_path(ctx, path, stroke, ctm);
        fz_walk_path(ctx, path, &kCollectWalker, &collector);
    });
    if (code != 0 || collector.failed || fz_is_empty_rect(bounds)) {
        return false;
    }
    // The bounds are in device space because ctm was applied to them, while the collected elements
    // remain in the path's own space. The matrix is therefore recorded beside them in
    // PreparePaint.
    const fz_irect box = fz_intersect_irect(fz_irect_from_rect(bounds), cap.ClipBox());
    if (fz_is_empty_irect(box)) {
        return false;
    }
    painted = ToIntBox(box);
    return true;
}

// The paint colour in RGB by the captured-colour rule.
void CapturedRgb(fz_context* ctx, fz_colorspace* cs, const float* color, float alpha, fz_color_params cp,
                 SPaintInfo& info) {
    // Black is the fallback for a paint without a colour space or components, and for a failed
    // conversion. A colour problem thus never drops the record of a path.
    float rgb[3] = {0.0f, 0.0f, 0.0f};
    if (cs != nullptr && color != nullptr) {
        if (MuTry(ctx, [&]() noexcept { fz_convert_color(ctx, cs, color, fz_device_rgb(ctx), rgb, nullptr, cp); }) != 0) {
            // The conversion may have written some components before it failed, so all three are
            // reset.
            rgb[0] = rgb[1] = rgb[2] = 0.0f;
        }
    }
    info.r = CapturedColorComponent(rgb[0], alpha);
    info.g = CapturedColorComponent(rgb[1], alpha);
    info.b = CapturedColorComponent(rgb[2], alpha);
}

// The paint of a fill or stroke: its elements, painted box, matrix, scale, nesting and colour. False
// when the path paints nothing or the engine failed, and then there is nothing to record.
bool PreparePaint(fz_context* ctx, CDrawCapture& cap, const fz_path* path, const fz_stroke_state* stroke,
                  fz_matrix ctm, fz_colorspace* cs, const float* color, float alpha, fz_color_params cp,
                  SPaintInfo& info) noexcept {
    // Runs first because it fills both cap.elements and info.painted; the colour is converted only
    // for a path that leaves something inside the clip box.
    if (!PreparePath(ctx, cap, path, stroke, ctm, info.painted)) {
        return false;
    }
    info.ctm = ToCaptureMatrix(ctm);
    info.scale = cap.Scale();
    // True inside any open clip, mask or group, since each of them holds a level on the stack.
    info.nested = cap.Depth() > 0;
    CapturedRgb(ctx, cs, color, alpha, cp, info);
    return true;
}

// False only when memory ran out.
bool RecordFill(fz_context* ctx, CDrawCapture& cap, const fz_path* path, fz_matrix ctm, fz_colorspace* cs,
                const float* color, float alpha, fz_color_params cp) noexcept {
    SPaintInfo info;
    if (!PreparePaint(ctx, cap, path, nullptr, ctm, cs, color, alpha, cp, info)) {
        // A path that paints nothing counts as success. False is kept for lack of memory, which
        // the callback turns into an engine error.
        return true;
    }
    try {
        CaptureFillPath(cap.elements, info, *cap.state, cap.lists.graphics);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Same contract as RecordFill, with the line width and dash style worked out in addition.
bool RecordStroke(fz_context* ctx, CDrawCapture& cap, const fz_path* path, const fz_stroke_state* stroke,
                  fz_matrix ctm, fz_colorspace* cs, const float* color, float alpha, fz_color_params cp) noexcept {
    SPaintInfo info;
    if (!PreparePaint(ctx, cap, path, stroke, ctm, cs, color, alpha, cp, info)) {
        return true;
    }
    // The engine raises hairlines to one device pixel; the recorded width follows what was painted.
    const float expansion = fz_matrix_expansion(ctm);
    // A missing stroke state is taken as a line of width 1 without dashes.
    float lineWidth = stroke != nullptr ? stroke->linewidth : 1.0f;
    // With an expansion of 2 and a width of 0.01, the product 0.02 is below 0.1, so the width
    // becomes 0.5 and covers 2 * 0.5 = 1 pixel. A zero width takes the same path. The expansion
    // test also prevents a division by zero.
    if (expansion > 0.0f && expansion * lineWidth < 0.1f) {
        lineWidth = 1.0f / expansion;
    }
    // Goes from path units to pixels by the expansion and then to 1/72 inch by the scale: the
    // hairline above is recorded as 0.5 at 144 dpi.
    const float width = expansion * lineWidth * info.scale;
    // At most 32 dash entries are passed on, however long the list is.
    const int dash = stroke != nullptr ? GetDashStyle(stroke->dash_list, std::min(stroke->dash_len, 32), info.ctm) : 0;
    try {
        CaptureStrokePath(cap.elements, info, width, dash, *cap.state, cap.lists.graphics);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// --- glyphs

// Registers the glyphs of a text call that the clip box cuts away. Indexes count the items of the
// whole text object, across its spans.
// The recorded bounds of painted text hold every glyph's bounds with a margin of a unit on each side
// (the engine's allowance for its glyph cache), which also covers the other order in which the
// matrices were multiplied there: text whose bounds lie inside the clip box has no glyph it cuts.
bool TextInsideClip(const CaptureState& state, const fz_irect& clip) {
    // Unknown bounds prove nothing, so the caller goes on to test each glyph. This function is
    // only a shortcut: false does not mean that a glyph is cut.
    if (!state.cmdTextBoundsKnown) return false;
    const float* b = state.cmdTextBounds;
    const fz_irect box = fz_irect_from_rect(fz_make_rect(b[0], b[1], b[2], b[3]));
    // Touching edges count as inside. An empty box is refused because its coordinates say nothing
    // about where the glyphs lie.
    return !fz_is_empty_irect(box) && box.x0 >= clip.x0 && box.y0 >= clip.y0 && box.x1 <= clip.x1 &&
           box.y1 <= clip.y1;
}

// Returns false only when memory runs out. A glyph whose bounds cannot be found or are empty is
// passed over without being registered.
bool RegisterClippedGlyphs(fz_context* ctx, CDrawCapture& cap, const fz_text* text, fz_matrix ctm) noexcept {
    const fz_irect clip = cap.ClipBox();
    if (TextInsideClip(*cap.state, clip)) return true;
    uint32_t index = 0;
    for (const fz_text_span* span = text->head; span != nullptr; span = span->next) {
        // index advances in the loop header, so the items skipped by continue still count. If item
        // 0 has no glyph and item 1 is cut, the registered index is 1.
        for (int i = 0; i < span->len; ++i, ++index) {
            const fz_text_item& item = span->items[i];
            if (item.gid < 0) {
                continue;
            }
            // The span's matrix carries the shared size and slant; each item holds its own
            // position, which replaces the translation before ctm is applied.
            fz_matrix trm = span->trm;
            trm.e = item.x;
            trm.f = item.y;
            fz_rect bounds = fz_empty_rect;
            if (MuTry(ctx, [&]() noexcept {
                    bounds = fz_bound_glyph(ctx, span->font, item.gid, fz_concat(trm, ctm));
                }) != 0) {
                continue;
            }
            const fz_irect mask = fz_irect_from_rect(bounds);
            if (fz_is_empty_irect(mask)) {
                continue;
            }
            const fz_irect inside = fz_intersect_irect(mask, clip);
            const float W = static_cast<float>(mask.x1) - mask.x0;
            const float H = static_cast<float>(mask.y1) - mask.y0;
            // An empty intersection is counted as zero size, not measured from its corners. A
            // glyph wholly outside the clip then loses its full width and height and is
            // registered.
            const float w = fz_is_empty_irect(inside) ? 0.0f : static_cast<float>(inside.x1) - inside.x0;
            const float h = fz_is_empty_irect(inside) ? 0.0f : static_cast<float>(inside.y1) - inside.y0;
            // One direction is enough. For a glyph 10 wide and 20 high, losing 7 columns registers
            // it since 7 > 6, and so does losing 9 rows since 9 > 8; losing 5 columns and 7 rows
            // does not.
            if (W - w > 0.6f * W || H - h > 0.4f * H) {
                try {
                    cap.state->addClippedGlyph(cap.state->cmdSeqNum, index);
                } catch (const std::bad_alloc&) {
                    return false;
                }
            }
        }
    }
    return true;
}

// The range check on gid guards the lookup in t3flags, which is indexed by character code. A glyph
// flagged as a mask is refused even if the colour flag is set as well.
bool IsColourType3Glyph(fz_font* font, int gid) {
    if (font == nullptr || font->t3procs == nullptr || font->t3flags == nullptr || gid < 0 || gid > 255) {
        return false;
    }
    const unsigned short flags = font->t3flags[gid];
    return (flags & FZ_DEVFLAG_MASK) == 0 && (flags & FZ_DEVFLAG_COLOR) != 0;
}

// Asked before ColourGlyphsOf so that ordinary text costs no new text object.
bool HasColourType3Glyph(const fz_text* text) {
    for (const fz_text_span* span = text->head; span != nullptr; span = span->next) {
        if (span->font == nullptr || span->font->t3procs == nullptr) {
            continue;
        }
        for (int i = 0; i < span->len; ++i) {
            if (IsColourType3Glyph(span->font, span->items[i].gid)) {
                return true;
            }
        }
    }
    return false;
}

// The colour Type 3 glyphs of a text object as a new text object (engine calls only: may throw).
fz_text* ColourGlyphsOf(fz_context* ctx, const fz_text* text) {
    // The caller owns the result and has to drop it. If adding a glyph fails, the partly built
    // object is dropped here before the error is passed on.
    fz_text* out = fz_new_text(ctx);
    fz_try(ctx) {
        for (const fz_text_span* span = text->head; span != nullptr; span = span->next) {
            for (int i = 0; i < span->len; ++i) {
                const fz_text_item& item = span->items[i];
                if (IsColourType3Glyph(span->font, item.gid)) {
                    // Rebuilds the full glyph matrix from the span and the item, since
                    // fz_show_glyph takes the position as part of the matrix.
                    fz_matrix trm = span->trm;
                    trm.e = item.x;
                    trm.f = item.y;
                    fz_show_glyph(ctx, out, span->font, trm, item.gid, item.ucs, span->wmode, span->bidi_level,
                                  static_cast<fz_bidi_direction>(span->markup_dir),
                                  static_cast<fz_text_language>(span->language));
                }
            }
        }
    }
    fz_catch(ctx) {
        fz_drop_text(ctx, out);
        fz_rethrow(ctx);
    }
    return out;
}

// --- images, shades, tiles

fz_irect TileCopiesBox(const SLevel& tile, const fz_irect& pixmapBox) {
    // The copies cover the area cell by cell; their union is the cells' range around the view.
    float x0 = tile.view.x0, x1 = tile.view.x1, y0 = tile.view.y0, y1 = tile.view.y1;
    // Example: an area from 0 to 100, a step of 30 and a view from 0 to 25 give first = 0 and last
    // = ceil(3.33) - 1 = 3. The shifts run from 0 to 90, so the copies span 0 to 115. A zero step
    // skips the division and leaves a single cell.
    if (tile.xstep != 0.0f) {
        const float first = std::floor(tile.area.x0 / tile.xstep);
        const float last = std::ceil(tile.area.x1 / tile.xstep) - 1.0f;
        const float lo = std::min(first, last) * tile.xstep;
        const float hi = std::max(first, last) * tile.xstep;
        // A negative step reverses the order of lo and hi, hence the second min and max.
        x0 += std::min(lo, hi);
        x1 += std::max(lo, hi);
    }
    if (tile.ystep != 0.0f) {
        const float first = std::floor(tile.area.y0 / tile.ystep);
        const float last = std::ceil(tile.area.y1 / tile.ystep) - 1.0f;
        const float lo = std::min(first, last) * tile.ystep;
        const float hi = std::max(first, last) * tile.ystep;
        y0 += std::min(lo, hi);
        y1 += std::max(lo, hi);
    }
    // Transformed as one rectangle; under a rotation the result is the upright box around the
    // cells. It is then cut by the clip in force when the tile was opened, not by the tile's own
    // one-cell scissor.
    const fz_rect cells = fz_transform_rect(fz_make_rect(x0, y0, x1, y1), tile.ctm);
    return fz_intersect_irect(fz_intersect_irect(fz_irect_from_rect(cells), tile.parentScissor), pixmapBox);
}

// Turns bad_alloc into a return value so that no C++ exception reaches the engine's frames.
bool PushLevel(CDrawCapture& cap, const SLevel& level) noexcept {
    try {
        cap.stack.push_back(level);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// A pop without a matching level is ignored here, and the inner device still receives the call.
void PopLevel(CDrawCapture& cap) {
    if (!cap.stack.empty()) {
        cap.stack.pop_back();
    }
}

// The new box is intersected with the current one, so a level opened this way can only keep or
// shrink the visible area. An infinite scissor adds no limit and is left out.
SLevel ClipLevel(CDrawCapture& cap, fz_rect bounds, fz_rect scissor) {
    SLevel level;
    fz_irect box = fz_irect_from_rect(bounds);
    if (!fz_is_infinite_rect(scissor)) {
        box = fz_intersect_irect(box, fz_irect_from_rect(scissor));
    }
    level.scissor = fz_intersect_irect(box, cap.ClipBox());
    return level;
}

// Opens the level of a clip, mask or group; without memory for it the engine's call fails.
void OpenLevel(fz_context* ctx, CDrawCapture& cap, fz_rect bounds, fz_rect scissor) {
    if (!PushLevel(cap, ClipLevel(cap, bounds, scissor))) {
        Fail(ctx);
    }
}

// The current depth is passed so that the image can be marked as drawn inside a clip.
bool StoreImage(CDrawCapture& cap, fz_matrix ctm) noexcept {
    try {
        fz_store_image(ctm, cap.ClipBox(), cap.Depth(), *cap.state, cap.lists.images);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool StoreEffect(CDrawCapture& cap, const fz_irect& box) noexcept {
    try {
        fz_store_effect_image(box, *cap.state, cap.lists.images);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// --- device callbacks: forward to the draw device, then record. No C++ object with a destructor is
// alive in these frames, since the engine's errors jump through them.

void CapFillPath(fz_context* ctx, fz_device* dev, const fz_path* path, int even_odd, fz_matrix ctm,
                 fz_colorspace* cs, const float* color, float alpha, fz_color_params cp) {
    // The engine paints first, so a call that fails there leaves no record. Recording is skipped
    // while drawText is positive, which includes everything inside a tile.
    CDrawCapture& cap = Cap(dev);
    fz_fill_path(ctx, cap.inner, path, even_odd, ctm, cs, color, alpha, cp);
    if (cap.state->drawText <= 0 && !RecordFill(ctx, cap, path, ctm, cs, color, alpha, cp)) {
        Fail(ctx);
    }
}

void CapStrokePath(fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state* stroke,
                   fz_matrix ctm, fz_colorspace* cs, const float* color, float alpha, fz_color_params cp) {
    CDrawCapture& cap = Cap(dev);
    fz_stroke_path(ctx, cap.inner, path, stroke, ctm, cs, color, alpha, cp);
    if (cap.state->drawText <= 0 && !RecordStroke(ctx, cap, path, stroke, ctm, cs, color, alpha, cp)) {
        Fail(ctx);
    }
}

void CapClipPath(fz_context* ctx, fz_device* dev, const fz_path* path, int even_odd, fz_matrix ctm,
                 fz_rect scissor) {
    CDrawCapture& cap = Cap(dev);
    // The level is opened before the inner call, and a failure to store it means the inner device
    // never sees the clip. The other clip callbacks keep the same order.
    OpenLevel(ctx, cap, BoundPath(ctx, path, nullptr, ctm), scissor);
    fz_clip_path(ctx, cap.inner, path, even_odd, ctm, scissor);
}

void CapClipStrokePath(fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state* stroke,
                       fz_matrix ctm, fz_rect scissor) {
    CDrawCapture& cap = Cap(dev);
    OpenLevel(ctx, cap, BoundPath(ctx, path, stroke, ctm), scissor);
    fz_clip_stroke_path(ctx, cap.inner, path, stroke, ctm, scissor);
}

// A painted text in a drawing pass: all of it is drawn where text is drawn; elsewhere its clipped
// glyphs are registered and only its colour Type 3 glyphs, pictures rather than letters, are drawn.
// paint draws a text object; it holds no object with a destructor, as the engine's errors jump.
template <class Paint>
void PaintText(fz_context* ctx, CDrawCapture& cap, const fz_text* text, fz_matrix ctm, Paint paint) {
    // Text that is painted needs no search for clipped glyphs. A negative mode skips that search
    // as well but still draws the colour Type 3 glyphs.
    if (cap.state->drawText > 0) {
        paint(text);
        return;
    }
    if (cap.state->drawText == 0 && !RegisterClippedGlyphs(ctx, cap, text, ctm)) {
        Fail(ctx);
    }
    if (HasColourType3Glyph(text)) {
        // The temporary text object is dropped in fz_always, so it is released both after a normal
        // paint and when paint throws.
        fz_text* colour = ColourGlyphsOf(ctx, text);
        fz_try(ctx) {
            paint(colour);
        }
        fz_always(ctx) {
            fz_drop_text(ctx, colour);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    }
}

void CapFillText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_colorspace* cs,
                 const float* color, float alpha, fz_color_params cp) {
    CDrawCapture& cap = Cap(dev);
    PaintText(ctx, cap, text, ctm,
              [&](const fz_text* t) { fz_fill_text(ctx, cap.inner, t, ctm, cs, color, alpha, cp); });
}

void CapStrokeText(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state* stroke,
                   fz_matrix ctm, fz_colorspace* cs, const float* color, float alpha, fz_color_params cp) {
    CDrawCapture& cap = Cap(dev);
    PaintText(ctx, cap, text, ctm,
              [&](const fz_text* t) { fz_stroke_text(ctx, cap.inner, t, stroke, ctm, cs, color, alpha, cp); });
}

// A text clip: its glyphs registered as for painted text, then its level; the draw device clips by
// the text where text is drawn, else by an empty path that lets nothing through, as a text clip
// does in a capture pass without glyph masks.
template <class Clip>
void ClipByText(fz_context* ctx, CDrawCapture& cap, const fz_text* text, const fz_stroke_state* stroke,
                fz_matrix ctm, fz_rect scissor, Clip clip) {
    // Has to come before OpenLevel: the glyphs are tested against the clip box around this text,
    // not against the box the text itself creates.
    if (cap.state->drawText == 0 && !RegisterClippedGlyphs(ctx, cap, text, ctm)) {
        Fail(ctx);
    }
    OpenLevel(ctx, cap, BoundText(ctx, text, stroke, ctm), scissor);
    if (cap.state->drawText > 0) {
        clip();
    } else {
        // The inner device still gets a clip, so the later pop_clip finds a matching entry in both
        // stacks.
        fz_clip_path(ctx, cap.inner, cap.emptyPath, 0, ctm, scissor);
    }
}

void CapClipText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_rect scissor) {
    CDrawCapture& cap = Cap(dev);
    ClipByText(ctx, cap, text, nullptr, ctm, scissor,
               [&]() { fz_clip_text(ctx, cap.inner, text, ctm, scissor); });
}

void CapClipStrokeText(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state* stroke,
                       fz_matrix ctm, fz_rect scissor) {
    CDrawCapture& cap = Cap(dev);
    ClipByText(ctx, cap, text, stroke, ctm, scissor,
               [&]() { fz_clip_stroke_text(ctx, cap.inner, text, stroke, ctm, scissor); });
}

void CapIgnoreText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm) {
    fz_ignore_text(ctx, Cap(dev).inner, text, ctm);
}

void CapFillShade(fz_context* ctx, fz_device* dev, fz_shade* shade, fz_matrix ctm, float alpha,
                  fz_color_params cp) {
    CDrawCapture& cap = Cap(dev);
    fz_fill_shade(ctx, cap.inner, shade, ctm, alpha, cp);
    if (cap.state->drawText < 1) {
        fz_rect bounds = fz_infinite_rect;
        // A shade whose bounds cannot be found has already been painted; it is left unrecorded and
        // no error is raised.
        if (MuTry(ctx, [&]() noexcept { bounds = fz_bound_shade(ctx, shade, ctm); }) != 0) {
            return;
        }
        const fz_irect box = fz_intersect_irect(fz_irect_from_rect(bounds), cap.ClipBox());
        if (!fz_is_empty_irect(box) && !StoreEffect(cap, box)) {
            Fail(ctx);
        }
    }
}

void CapFillImage(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm, float alpha,
                  fz_color_params cp) {
    CDrawCapture& cap = Cap(dev);
    // An image without pixels is neither forwarded nor recorded.
    if (image == nullptr || image->w == 0 || image->h == 0) {
        return;
    }
    fz_fill_image(ctx, cap.inner, image, ctm, alpha, cp);
    if (cap.state->drawText < 1 && !StoreImage(cap, ctm)) {
        Fail(ctx);
    }
}

void CapFillImageMask(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm, fz_colorspace* cs,
                      const float* color, float alpha, fz_color_params cp) {
    CDrawCapture& cap = Cap(dev);
    if (image == nullptr || image->w == 0 || image->h == 0) {
        return;
    }
    fz_fill_image_mask(ctx, cap.inner, image, ctm, cs, color, alpha, cp);
    // Stencil images are stored like ordinary ones; their colour is not part of the record.
    if (cap.state->drawText < 1 && !StoreImage(cap, ctm)) {
        Fail(ctx);
    }
}

void CapClipImageMask(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm, fz_rect scissor) {
    CDrawCapture& cap = Cap(dev);
    // An image fills the unit square of its own space, so that square under ctm is the area the
    // mask can let through.
    OpenLevel(ctx, cap, fz_transform_rect(fz_unit_rect, ctm), scissor);
    fz_clip_image_mask(ctx, cap.inner, image, ctm, scissor);
}

void CapPopClip(fz_context* ctx, fz_device* dev) {
    CDrawCapture& cap = Cap(dev);
    PopLevel(cap);
    fz_pop_clip(ctx, cap.inner);
}

void CapBeginMask(fz_context* ctx, fz_device* dev, fz_rect area, int luminosity, fz_colorspace* cs,
                  const float* bc, fz_color_params cp) {
    CDrawCapture& cap = Cap(dev);
    // One level serves the mask and what is drawn through it: opened here, left alone by
    // CapEndMask and closed by CapPopClip. Closing it in both places would remove the enclosing
    // level too.
    OpenLevel(ctx, cap, area, fz_infinite_rect);
    fz_begin_mask(ctx, cap.inner, area, luminosity, cs, bc, cp);
}

void CapEndMask(fz_context* ctx, fz_device* dev) {
    // The mask's level stays open: what follows is drawn through it until its pop.
    fz_end_mask(ctx, Cap(dev).inner);
}

void CapBeginGroup(fz_context* ctx, fz_device* dev, fz_rect area, fz_colorspace* cs, int isolated, int knockout,
                   int blendmode, float alpha) {
    CDrawCapture& cap = Cap(dev);
    OpenLevel(ctx, cap, area, fz_infinite_rect);
    fz_begin_group(ctx, cap.inner, area, cs, isolated, knockout, blendmode, alpha);
}

void CapEndGroup(fz_context* ctx, fz_device* dev) {
    CDrawCapture& cap = Cap(dev);
    // Matches the level opened in CapBeginGroup; the records that follow use the enclosing clip
    // box again.
    PopLevel(cap);
    fz_end_group(ctx, cap.inner);
}

int CapBeginTile(fz_context* ctx, fz_device* dev, fz_rect area, fz_rect view, float xstep, float ystep,
                 fz_matrix ctm, int id) {
    CDrawCapture& cap = Cap(dev);
    SLevel level;
    level.tile = true;
    // Saved before the push because ClipBox afterwards returns the tile's own cell, while the
    // finished copies are limited by the outer clip.
    level.parentScissor = cap.ClipBox();
    level.scissor = fz_intersect_irect(fz_irect_from_rect(fz_transform_rect(view, ctm)), cap.pixmapBox);
    level.area = area;
    level.view = view;
    level.xstep = xstep;
    level.ystep = ystep;
    level.ctm = ctm;
    if (!PushLevel(cap, level)) {
        Fail(ctx);
    }
    // Inside a pattern nothing is recorded and its text is painted.
    const int kept = cap.state->drawText;
    // For nested tiles drawText is already 1, so only the outermost one sees the caller's real
    // mode. Starting from 0, the first tile stores 0 in drawTile and a second one inside it leaves
    // that value alone.
    if (cap.tileDepth++ == 0) {
        cap.state->drawTile = kept;
    }
    cap.state->drawText = 1;
    int cached = 0;
    fz_try(ctx) {
        // The returned value goes back to the caller unchanged. The record made in CapEndTile
        // rests on the tile's geometry, so it does not depend on the cell's contents being drawn.
        cached = fz_begin_tile_id(ctx, cap.inner, area, view, xstep, ystep, ctm, id);
    }
    fz_catch(ctx) {
        // The tile never opened: undo the mode switch and the level.
        cap.state->drawText = kept;
        // For a nested tile the restored mode is the 1 set by its parent, so the outer pattern
        // continues without recording.
        --cap.tileDepth;
        PopLevel(cap);
        fz_rethrow(ctx);
    }
    return cached;
}

void CapEndTile(fz_context* ctx, fz_device* dev) {
    CDrawCapture& cap = Cap(dev);
    if (cap.stack.empty() || !cap.stack.back().tile) {
        // Unbalanced: let the draw device report it.
        fz_end_tile(ctx, cap.inner);
        return;
    }
    // Copied before the pop, which destroys the entry; the geometry is needed once the engine has
    // finished the tile.
    const SLevel tile = cap.stack.back();
    cap.stack.pop_back();
    // An inner tile leaves the mode at 1 and adds no record, because the outermost tile's box
    // stands for the whole pattern.
    const bool outermost = --cap.tileDepth == 0;
    if (outermost) {
        cap.state->drawText = cap.state->drawTile;
    }
    fz_end_tile(ctx, cap.inner);
    // drawTile holds the mode from before the pattern, so a tiling is recorded only in a pass that
    // records other graphics. Storing comes after fz_end_tile, so a failure in the engine leaves
    // no record.
    if (outermost && cap.state->drawTile <= 0) {
        const fz_irect box = TileCopiesBox(tile, cap.pixmapBox);
        if (!fz_is_empty_irect(box) && !StoreEffect(cap, box)) {
            Fail(ctx);
        }
    }
}

void CapRenderFlags(fz_context* ctx, fz_device* dev, int set, int clear) {
    fz_render_flags(ctx, Cap(dev).inner, set, clear);
}

void CapSetDefaultColorspaces(fz_context* ctx, fz_device* dev, fz_default_colorspaces* dcs) {
    fz_set_default_colorspaces(ctx, Cap(dev).inner, dcs);
}

void CapBeginLayer(fz_context* ctx, fz_device* dev, const char* name) {
    fz_begin_layer(ctx, Cap(dev).inner, name);
}

void CapEndLayer(fz_context* ctx, fz_device* dev) {
    fz_end_layer(ctx, Cap(dev).inner);
}

void CapClose(fz_context* ctx, fz_device* dev) {
    fz_close_device(ctx, Cap(dev).inner);
}

void CapDrop(fz_context* ctx, fz_device* dev) {
    CDrawCapture* cap = reinterpret_cast<SDrawCaptureDevice*>(dev)->cap;
    // A device without its C++ side has nothing to release. The CaptureState is not freed, since
    // the device only borrows it.
    if (cap == nullptr) {
        return;
    }
    fz_drop_device(ctx, cap->inner);
    fz_drop_path(ctx, cap->emptyPath);
    // Frees the recorded lists as well, so pointers from DrawCaptureListsOf end with the device.
    delete cap;
    reinterpret_cast<SDrawCaptureDevice*>(dev)->cap = nullptr;
}

}  // namespace

void fz_store_image(fz_matrix ctm, const fz_irect& clip, int depth, CaptureState& state,
                    std::vector<cd_image>& images) {
    fz_irect box = fz_intersect_irect(fz_irect_from_rect(fz_transform_rect(fz_unit_rect, ctm)), clip);
    // An image that the clip hides completely leaves no record and no painted area.
    if (fz_is_empty_irect(box)) {
        return;
    }
    if (box.x0 > box.x1) std::swap(box.x0, box.x1);
    if (box.y0 > box.y1) std::swap(box.y0, box.y1);
    box.x0 = std::max(box.x0, 0);
    box.y0 = std::max(box.y0, 0);
    const float width = static_cast<float>(box.x1) - static_cast<float>(box.x0);
    const float height = static_cast<float>(box.y1) - static_cast<float>(box.y0);
    // The sides are whole pixels, so this drops an image cut down to a single pixel and keeps a
    // line of 1 by 5.
    if (width < 1.1f && height < 1.1f) {
        return;
    }
    const float s = state.render_dpi > 0.0f ? 72.0f / state.render_dpi : 1.0f;
    cd_image image = cd_new_image();
    // The far edges gain one unit so that a partly covered unit is included. At 144 dpi, pixels 10
    // to 31 become 5 and 16.5 before the conversion to int.
    image.bbox = {TruncToInt(box.x0 * s), TruncToInt(box.y0 * s), TruncToInt(box.x1 * s + 1.0f),
                  TruncToInt(box.y1 * s + 1.0f)};
    // Width and height stay in device pixels, while bbox is in the scaled units.
    image.width = width;
    image.height = height;
    image.id = state.currGraphicSeqNum;
    image.cmd_seq = state.cmdSeqNum;
    image.in_clip = depth > 0 ? 1 : 0;
    state.addAreaPainted(CIntBox{image.bbox.x0, image.bbox.y0, image.bbox.x1, image.bbox.y1});
    images.push_back(image);
}

// Expects a box that is not empty and already cut to the clip; CapFillShade and CapEndTile see to
// both. Unlike fz_store_image it has no minimum size.
void fz_store_effect_image(const fz_irect& box, CaptureState& state, std::vector<cd_image>& images) {
    const float s = state.render_dpi > 0.0f ? 72.0f / state.render_dpi : 1.0f;
    const float w = static_cast<float>(box.x1) - static_cast<float>(box.x0);
    const float h = static_cast<float>(box.y1) - static_cast<float>(box.y0);
    cd_image image = cd_new_image();
    image.bbox = {TruncToInt(box.x0 * s), TruncToInt(box.y0 * s), TruncToInt((box.x0 + w) * s + 1.0f),
                  TruncToInt((box.y0 + h) * s + 1.0f)};
    image.width = w;
    image.height = h;
    image.id = state.currGraphicSeqNum;
    image.cmd_seq = state.cmdSeqNum;
    // Effects are marked as clipped whatever the nesting depth, so a shade drawn at the top level
    // has this set too.
    image.in_clip = 1;
    state.addAreaPainted(CIntBox{image.bbox.x0, image.bbox.y0, image.bbox.x1, image.bbox.y1});
    images.push_back(image);
}

namespace {
// Declared ahead because the two public functions below call it before its body appears.
fz_device* NewCaptureDevice(fz_context* ctx, fz_pixmap* dest, const fz_irect& box, CaptureState& state) noexcept;
}

fz_device* NewDrawCaptureDevice(fz_context* ctx, fz_pixmap* dest, CaptureState& state) noexcept {
    if (dest == nullptr) return nullptr;
    fz_irect box{};
    // The pixmap's own box is used, so an origin other than zero carries over to the clip boxes.
    if (MuTry(ctx, [&]() noexcept { box = fz_pixmap_bbox(ctx, dest); }) != 0) return nullptr;
    return NewCaptureDevice(ctx, dest, box, state);
}

// Has no pixmap to measure, so the caller supplies the box that limits what is recorded.
fz_device* NewRecordOnlyCaptureDevice(fz_context* ctx, const fz_irect& box, CaptureState& state) noexcept {
    return NewCaptureDevice(ctx, nullptr, box, state);
}

namespace {

// Over dest through the engine's draw device, or, without dest, over a device with no callbacks,
// which the engine's calls pass by.
fz_device* NewCaptureDevice(fz_context* ctx, fz_pixmap* dest, const fz_irect& box, CaptureState& state) noexcept {
    // Plain new would throw, and this function is noexcept and reports failure with a null
    // pointer.
    CDrawCapture* cap = new (std::nothrow) CDrawCapture;
    if (cap == nullptr) {
        return nullptr;
    }
    cap->state = &state;
    SDrawCaptureDevice* dev = nullptr;
    const int code = MuTry(ctx, [&]() noexcept {
        cap->pixmapBox = box;
        // The results are kept in cap, on the heap, so whatever was made before an engine error
        // can still be found and dropped below.
        cap->emptyPath = fz_new_path(ctx);
        cap->inner = dest != nullptr ? fz_new_draw_device(ctx, fz_identity, dest) : fz_new_device_of_size(ctx, sizeof(fz_device));
        // Created last: if any step fails there is no outer device to release, only the parts held
        // by cap.
        dev = fz_new_derived_device(ctx, SDrawCaptureDevice);
    });
    if (code != 0) {
        // Either pointer may still be null here; the engine's drop functions accept that.
        fz_drop_device(ctx, cap->inner);
        fz_drop_path(ctx, cap->emptyPath);
        delete cap;
        return nullptr;
    }
    // From here the device owns cap, and CapDrop frees it. No engine call lies between this line
    // and the return, so a half-filled device cannot be left behind.
    dev->cap = cap;
    dev->super.close_device = CapClose;
    dev->super.drop_device = CapDrop;
    dev->super.fill_path = CapFillPath;
    dev->super.stroke_path = CapStrokePath;
    dev->super.clip_path = CapClipPath;
    dev->super.clip_stroke_path = CapClipStrokePath;
    dev->super.fill_text = CapFillText;
    dev->super.stroke_text = CapStrokeText;
    dev->super.clip_text = CapClipText;
    dev->super.clip_stroke_text = CapClipStrokeText;
    dev->super.ignore_text = CapIgnoreText;
    dev->super.fill_shade = CapFillShade;
    dev->super.fill_image = CapFillImage;
    dev->super.fill_image_mask = CapFillImageMask;
    dev->super.clip_image_mask = CapClipImageMask;
    dev->super.pop_clip = CapPopClip;
    dev->super.begin_mask = CapBeginMask;
    dev->super.end_mask = CapEndMask;
    dev->super.begin_group = CapBeginGroup;
    dev->super.end_group = CapEndGroup;
    dev->super.begin_tile = CapBeginTile;
    dev->super.end_tile = CapEndTile;
    dev->super.render_flags = CapRenderFlags;
    dev->super.set_default_colorspaces = CapSetDefaultColorspaces;
    dev->super.begin_layer = CapBeginLayer;
    dev->super.end_layer = CapEndLayer;
    return &dev->super;
}

}  // namespace

// The drop callback serves as the type mark: only devices made here carry CapDrop, so the cast is
// not reached for another kind of device. The lists remain the device's property, and the caller
// must take what it needs before dropping it.
CDrawCaptureLists* DrawCaptureListsOf(fz_device* dev) noexcept {
    if (dev == nullptr || dev->drop_device != CapDrop) {
        return nullptr;
    }
    CDrawCapture* cap = reinterpret_cast<SDrawCaptureDevice*>(dev)->cap;
    return cap != nullptr ? &cap->lists : nullptr;
}

}  // namespace nsCapture
