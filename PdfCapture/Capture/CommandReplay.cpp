// Replay of a recorded command list into a device: culling, command numbers, graphic identifiers,
// table-rule skipping and the fake-bold test.

#include <cmath>
#include <cstring>
#include <new>

#include "PdfCapture/Capture/CommandList.h"
#include "PdfCapture/Capture/MuTry.h"

namespace nsCapture {

namespace {

// Painted text keeps the bounds of all its glyphs; a text clip's are cut by its scissor.
bool IsPaintedText(ECommandKind kind) { return kind == ECommandKind::FillText || kind == ECommandKind::StrokeText; }

// Beyond this size a float's spacing nears the margin the recorded bounds keep (a unit of recording
// space, scaled into the device).
constexpr float kTrustedCoordinate = 1.0e5f;

void SetTextBounds(CaptureState& state, const CCommand& c, const fz_rect& box) {
    state.cmdTextBoundsKnown = false;
    if (!IsPaintedText(c.kind) || fz_is_empty_rect(box) || fz_is_infinite_rect(box)) return;
    const float v[4] = {box.x0, box.y0, box.x1, box.y1};
    for (float f : v)
        if (!(std::fabs(f) < kTrustedCoordinate)) return;
    for (int i = 0; i < 4; ++i) state.cmdTextBounds[i] = v[i];
    state.cmdTextBoundsKnown = true;
}

// Sends one command to the device. Returns 0 or the engine's error code; *cached receives the
// device's answer to a begin-tile.
int SendCommand(fz_context* ctx, fz_device* dev, const CCommandList& list, const CCommand& c, fz_matrix ctm,
                fz_rect box, int* cached) noexcept {
    const float* color = list.colorOf(c);
    return MuTry(ctx, [&]() noexcept {
        switch (c.kind) {
        case ECommandKind::FillPath:
            fz_fill_path(ctx, dev, c.path, c.evenOdd, ctm, c.colorspace, color, c.alpha, c.colorParams);
            break;
        case ECommandKind::StrokePath:
            fz_stroke_path(ctx, dev, c.path, c.stroke, ctm, c.colorspace, color, c.alpha, c.colorParams);
            break;
        case ECommandKind::ClipPath:
            fz_clip_path(ctx, dev, c.path, c.evenOdd, ctm, box);
            break;
        case ECommandKind::ClipStrokePath:
            fz_clip_stroke_path(ctx, dev, c.path, c.stroke, ctm, box);
            break;
        case ECommandKind::FillText:
            fz_fill_text(ctx, dev, c.text, ctm, c.colorspace, color, c.alpha, c.colorParams);
            break;
        case ECommandKind::StrokeText:
            fz_stroke_text(ctx, dev, c.text, c.stroke, ctm, c.colorspace, color, c.alpha, c.colorParams);
            break;
        case ECommandKind::ClipText:
            fz_clip_text(ctx, dev, c.text, ctm, box);
            break;
        case ECommandKind::ClipStrokeText:
            fz_clip_stroke_text(ctx, dev, c.text, c.stroke, ctm, box);
            break;
        case ECommandKind::IgnoreText:
            fz_ignore_text(ctx, dev, c.text, ctm);
            break;
        case ECommandKind::FillShade:
            fz_fill_shade(ctx, dev, c.shade, ctm, c.alpha, c.colorParams);
            break;
        case ECommandKind::FillImage:
            fz_fill_image(ctx, dev, c.image, ctm, c.alpha, c.colorParams);
            break;
        case ECommandKind::FillImageMask:
            fz_fill_image_mask(ctx, dev, c.image, ctm, c.colorspace, color, c.alpha, c.colorParams);
            break;
        case ECommandKind::ClipImageMask:
            fz_clip_image_mask(ctx, dev, c.image, ctm, box);
            break;
        case ECommandKind::PopClip:
            fz_pop_clip(ctx, dev);
            break;
        case ECommandKind::BeginMask:
            fz_begin_mask(ctx, dev, box, c.intArg0, c.colorspace, color, c.colorParams);
            break;
        case ECommandKind::EndMask:
            fz_end_mask(ctx, dev);
            break;
        case ECommandKind::BeginGroup:
            fz_begin_group(ctx, dev, box, c.colorspace, c.intArg0, c.intArg1, c.intArg2, c.alpha);
            break;
        case ECommandKind::EndGroup:
            fz_end_group(ctx, dev);
            break;
        case ECommandKind::BeginTile: {
            // The tile's area and view are in pattern space: only its matrix meets the top matrix.
            const CTileArgs& tile = list.tileOf(c);
            *cached = fz_begin_tile_id(ctx, dev, c.rect, tile.view, tile.xstep, tile.ystep, ctm, c.intArg0);
            break;
        }
        case ECommandKind::EndTile:
            fz_end_tile(ctx, dev);
            break;
        case ECommandKind::RenderFlags:
            fz_render_flags(ctx, dev, c.intArg0, c.intArg1);
            break;
        case ECommandKind::DefaultColorspaces:
            fz_set_default_colorspaces(ctx, dev, c.defaultColorspaces);
            break;
        case ECommandKind::BeginLayer:
            fz_begin_layer(ctx, dev, list.layerNameOf(c));
            break;
        case ECommandKind::EndLayer:
            fz_end_layer(ctx, dev);
            break;
        }
    });
}

bool NeverCulled(ECommandKind kind) {
    return kind == ECommandKind::BeginTile || kind == ECommandKind::EndTile || IsBookkeeping(kind);
}

// What a culled command, or one inside a culled clip, does to the skip depth. Returns true when the
// command must run after all (a close at depth 0).
bool SkipCommand(ECommandKind kind, int& clipped) {
    if (IsClip(kind) || kind == ECommandKind::BeginMask || kind == ECommandKind::BeginGroup) {
        ++clipped;
        return false;
    }
    switch (kind) {
    case ECommandKind::PopClip:
    case ECommandKind::EndGroup:
        if (clipped == 0) {
            return true;
        }
        --clipped;
        return false;
    case ECommandKind::EndMask:
        return clipped == 0;
    default:
        return false;
    }
}

// Glyph items of a text object, walked in order across its spans.
struct STextCursor {
    const fz_text_span* span = nullptr;
    int index = 0;

    explicit STextCursor(const fz_text* text) : span(text != nullptr ? text->head : nullptr) { Settle(); }

    void Settle() {
        while (span != nullptr && index >= span->len) {
            span = span->next;
            index = 0;
        }
    }
    bool AtEnd() const { return span == nullptr; }
    const fz_text_item& Item() const { return span->items[index]; }
    void Next() {
        ++index;
        Settle();
    }
};

int CountItems(const fz_text* text) {
    int count = 0;
    for (const fz_text_span* span = text != nullptr ? text->head : nullptr; span != nullptr; span = span->next) {
        count += span->len;
    }
    return count;
}

bool SameFontName(fz_context* ctx, fz_font* a, fz_font* b) {
    if (a == b) {
        return true;
    }
    const char* na = a != nullptr ? fz_font_name(ctx, a) : nullptr;
    const char* nb = b != nullptr ? fz_font_name(ctx, b) : nullptr;
    return std::strcmp(na != nullptr ? na : "", nb != nullptr ? nb : "") == 0;
}

}  // namespace

bool IsFakeBoldPair(fz_context* ctx, const fz_text* fill, const fz_text* stroke) {
    if (fill == nullptr || stroke == nullptr || CountItems(fill) != CountItems(stroke)) {
        return false;
    }
    STextCursor a(fill);
    STextCursor b(stroke);
    for (; !a.AtEnd() && !b.AtEnd(); a.Next(), b.Next()) {
        const fz_text_item& ia = a.Item();
        const fz_text_item& ib = b.Item();
        if (!SameFontName(ctx, a.span->font, b.span->font) || ia.gid != ib.gid || ia.ucs != ib.ucs) {
            return false;
        }
        if (!(std::fabs(ia.x - ib.x) <= 1.0f) || !(std::fabs(ia.y - ib.y) <= 1.0f)) {
            return false;
        }
    }
    return a.AtEnd() && b.AtEnd();
}

int RunCommandList(fz_context* ctx, const CCommandList& list, fz_device* dev, fz_matrix top, fz_rect scissor,
                   CaptureState& state, fz_cookie* cookie) noexcept {
    state.BeginReplay();
    const fz_irect visible = fz_irect_from_rect(scissor);
    const std::vector<CCommand>& cmds = list.commands();
    if (cookie != nullptr) {
        cookie->progress_max = cmds.size();
        cookie->progress = 0;
    }

    int clipped = 0;       // depth of clips skipped as culled
    int tiled = 0;         // depth of open tiles
    int tileSkip = 0;      // depth of a tile the device had cached, whose content is skipped
    int result = 0;
    for (std::size_t i = 0; i < cmds.size(); ++i) {
        const CCommand& c = cmds[i];
        if (cookie != nullptr) {
            if (cookie->abort) {
                result = FZ_ERROR_ABORT;
                break;
            }
            cookie->progress = static_cast<int>(i);
        }

        if (tileSkip > 0) {
            if (c.kind == ECommandKind::BeginTile) {
                ++tileSkip;
            } else if (c.kind == ECommandKind::EndTile) {
                --tileSkip;
            }
            if (tileSkip > 0) {
                continue;
            }
        }

        const fz_rect box = fz_transform_rect(c.rect, top);
        bool empty = false;
        if (tiled == 0 && !NeverCulled(c.kind)) {
            empty = fz_is_empty_irect(fz_intersect_irect(fz_irect_from_rect(box), visible));
        }
        if ((clipped > 0 || empty) && !SkipCommand(c.kind, clipped)) {
            continue;
        }

        // The command runs. Its number is its list position, the same in every pass.
        if (c.cmdSeq > 0) {
            state.cmdSeqNum = c.cmdSeq;
            state.ignoreText = 0;
            if (state.ignoreNext != 0) {
                // The stroked copy of fake bold is named by its number; if it was culled the mark expires.
                if (state.extractText == 1 && state.ignoreNext == c.cmdSeq) {
                    state.ignoreText = 1;
                }
                if (c.cmdSeq >= state.ignoreNext) {
                    state.ignoreNext = 0;
                }
            }
        }

        bool send = true;
        switch (c.kind) {
        case ECommandKind::FillPath:
        case ECommandKind::StrokePath:
            state.currGraphicSeqNum = c.graphicId;
            if (state.drawTableLine != 1 && state.isTableLine(c.graphicId)) {
                send = false;
            }
            break;
        case ECommandKind::FillShade:
        case ECommandKind::FillImage:
        case ECommandKind::EndTile:
            state.currGraphicSeqNum = c.graphicId;
            break;
        case ECommandKind::IgnoreText:
            state.ignoreText = 1;
            break;
        default:
            break;
        }

        if (c.kind == ECommandKind::BeginTile) {
            ++tiled;
        } else if (c.kind == ECommandKind::EndTile && tiled > 0) {
            --tiled;
        }

        if (send) {
            int cached = 0;
            SetTextBounds(state, c, box);
            const int code = SendCommand(ctx, dev, list, c, fz_concat(c.ctm, top), box, &cached);
            state.cmdTextBoundsKnown = false;
            if (code == FZ_ERROR_ABORT) {
                result = code;
                break;
            }
            if (code != 0) {
                fz_warn(ctx, "Ignoring error during interpretation");
            } else if (c.kind == ECommandKind::BeginTile && cached != 0) {
                tileSkip = 1;
            }
        }

        if (c.kind == ECommandKind::FillText && state.extractText == 1) {
            const std::size_t next = list.NextNumbered(i);
            if (next < cmds.size() && cmds[next].kind == ECommandKind::StrokeText &&
                IsFakeBoldPair(ctx, c.text, cmds[next].text)) {
                state.ignoreNext = cmds[next].cmdSeq;
                try {
                    state.addBoldText(state.cmdSeqNum);
                } catch (const std::bad_alloc&) {
                    // Without memory for the mark the text merely stays regular weight.
                }
            }
        }
    }
    return result;
}

}  // namespace nsCapture
