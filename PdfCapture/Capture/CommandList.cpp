/*
 * Records a page's drawing calls as a list of commands that can be replayed without interpreting
 * the page again. RecordPage runs the page into a device whose callbacks turn each call into a
 * CCommand with its bounds and pass it to Append. Append stores the command, numbers it, gives it
 * a graphic identifier where its kind has one, and takes references to the engine objects it uses.
 * Along the way the list narrows clip boxes to what is drawn in them and tracks which closing
 * commands are still due. When an error cuts the page short, CloseOpen appends closing commands so
 * that the part recorded can still be used.
 */
#include "PdfCapture/Capture/CommandList.h"

#include <cstdio>
#include <new>

#include "PdfCapture/Capture/CaptureCancel.h"

#include "PdfCapture/Capture/MuBounds.h"
#include "PdfCapture/Capture/MuTry.h"

namespace nsCapture {

namespace {

// Commands whose own bounds count as drawn inside the innermost open clip.
bool CountsAsDrawn(ECommandKind kind) {
    // Clips are not listed, because a nested clip reports its box to the outer one only at its
    // PopClip, once that box has been narrowed. BeginTile has its own case in NoteRecorded.
    switch (kind) {
    case ECommandKind::FillPath:
    case ECommandKind::StrokePath:
    case ECommandKind::FillText:
    case ECommandKind::StrokeText:
    case ECommandKind::IgnoreText:
    case ECommandKind::FillShade:
    case ECommandKind::FillImage:
    case ECommandKind::FillImageMask:
    case ECommandKind::BeginMask:
    case ECommandKind::BeginGroup:
        return true;
    default:
        return false;
    }
}

bool HasGraphicId(ECommandKind kind) {
    // The other kinds keep identifier 0. A tiling pattern takes its identifier at its end command,
    // not at its start.
    return kind == ECommandKind::FillPath || kind == ECommandKind::StrokePath || kind == ECommandKind::FillShade ||
           kind == ECommandKind::FillImage || kind == ECommandKind::EndTile;
}

}  // namespace

bool IsBookkeeping(ECommandKind kind) {
    // These kinds get command number 0, so they do not shift the numbers of the drawing commands,
    // and NextNumbered passes over them.
    switch (kind) {
    case ECommandKind::RenderFlags:
    case ECommandKind::DefaultColorspaces:
    case ECommandKind::BeginLayer:
    case ECommandKind::EndLayer:
        return true;
    default:
        return false;
    }
}

bool IsClip(ECommandKind kind) {
    // Each of these opens a clip that a later PopClip closes. Both the clip boxes and the closer
    // stack rely on this test, so a new kind of clip has to be added here. EndMask also starts a
    // clipped stretch, but Append and TrackCloser handle it by name.
    switch (kind) {
    case ECommandKind::ClipPath:
    case ECommandKind::ClipStrokePath:
    case ECommandKind::ClipText:
    case ECommandKind::ClipStrokeText:
    case ECommandKind::ClipImageMask:
        return true;
    default:
        return false;
    }
}

const char* CommandKindName(ECommandKind kind) {
    // There is no default label, so a compiler that checks enum switches can point out a kind
    // without a name.
    switch (kind) {
    case ECommandKind::FillPath: return "fill_path";
    case ECommandKind::StrokePath: return "stroke_path";
    case ECommandKind::ClipPath: return "clip_path";
    case ECommandKind::ClipStrokePath: return "clip_stroke_path";
    case ECommandKind::FillText: return "fill_text";
    case ECommandKind::StrokeText: return "stroke_text";
    case ECommandKind::ClipText: return "clip_text";
    case ECommandKind::ClipStrokeText: return "clip_stroke_text";
    case ECommandKind::IgnoreText: return "ignore_text";
    case ECommandKind::FillShade: return "fill_shade";
    case ECommandKind::FillImage: return "fill_image";
    case ECommandKind::FillImageMask: return "fill_image_mask";
    case ECommandKind::ClipImageMask: return "clip_image_mask";
    case ECommandKind::PopClip: return "pop_clip";
    case ECommandKind::BeginMask: return "begin_mask";
    case ECommandKind::EndMask: return "end_mask";
    case ECommandKind::BeginGroup: return "begin_group";
    case ECommandKind::EndGroup: return "end_group";
    case ECommandKind::BeginTile: return "begin_tile";
    case ECommandKind::EndTile: return "end_tile";
    case ECommandKind::RenderFlags: return "render_flags";
    case ECommandKind::DefaultColorspaces: return "set_default_colorspaces";
    case ECommandKind::BeginLayer: return "begin_layer";
    case ECommandKind::EndLayer: return "end_layer";
    }
    return "unknown";
}

CCommandList::~CCommandList() {
    // The drops go through the context of the first Append, so that context has to outlive the
    // list.
    DropReferences();
}

void CCommandList::Clear() {
    // The references must go first, since they are reachable only through m_commands. The context
    // is kept, and command numbers start again at 1, while graphic identifiers go on counting.
    DropReferences();
    m_commands.clear();
    m_colors.clear();
    m_tiles.clear();
    m_layerNames.clear();
    m_openClips.clear();
    m_closers.clear();
    m_numbered = 0;
    m_tiled = 0;
}

void CCommandList::DropReferences() {
    // The context is set by the first successful Append, so without one there is nothing to drop.
    if (m_ctx == nullptr) {
        return;
    }
    // The engine's drop functions never throw.
    for (CCommand& cmd : m_commands) {
        if (cmd.path != nullptr) fz_drop_path(m_ctx, cmd.path);
        if (cmd.text != nullptr) fz_drop_text(m_ctx, cmd.text);
        if (cmd.image != nullptr) fz_drop_image(m_ctx, cmd.image);
        if (cmd.shade != nullptr) fz_drop_shade(m_ctx, cmd.shade);
        if (cmd.stroke != nullptr) fz_drop_stroke_state(m_ctx, cmd.stroke);
        if (cmd.colorspace != nullptr) fz_drop_colorspace(m_ctx, cmd.colorspace);
        if (cmd.defaultColorspaces != nullptr) fz_drop_default_colorspaces(m_ctx, cmd.defaultColorspaces);
        // Cleared pointers keep a second pass over the same commands from dropping a reference
        // twice.
        cmd.path = nullptr;
        cmd.text = nullptr;
        cmd.image = nullptr;
        cmd.shade = nullptr;
        cmd.stroke = nullptr;
        cmd.colorspace = nullptr;
        cmd.defaultColorspaces = nullptr;
    }
}

const float* CCommandList::colorOf(const CCommand& cmd) const {
    // Commands hold an offset and not a pointer because the pool moves when it grows. For the same
    // reason the returned pointer is good only until the next append.
    return cmd.colorCount == 0 ? nullptr : m_colors.data() + cmd.colorOffset;
}

const char* CCommandList::layerNameOf(const CCommand& cmd) const {
    // Meant for BeginLayer commands, as other kinds keep different values in intArg0. A negative
    // value turns into a huge index and gives the empty name.
    const std::size_t index = static_cast<std::size_t>(cmd.intArg0);
    return index < m_layerNames.size() ? m_layerNames[index].c_str() : "";
}

std::size_t CCommandList::NextNumbered(std::size_t i) const {
    // The search starts after i and gives the list size when nothing numbered follows. With
    // command numbers 1, 0, 0, 2, position 0 leads to position 3.
    for (std::size_t j = i + 1; j < m_commands.size(); ++j) {
        if (m_commands[j].cmdSeq > 0) {
            return j;
        }
    }
    return m_commands.size();
}

bool CCommandList::Append(fz_context* ctx, const CCommand& cmd, const float* color, int colorCount) {
    const std::size_t oldColors = m_colors.size();
    const std::size_t oldCommands = m_commands.size();
    const std::size_t oldClips = m_openClips.size();
    // A missing colour counts as no components, so colorOf later answers null for this command.
    if (color == nullptr || colorCount < 0) {
        colorCount = 0;
    }
    if (colorCount > FZ_MAX_COLORS) {
        colorCount = FZ_MAX_COLORS;
    }
    const std::size_t oldClosers = m_closers.size();
    // The steps that can run out of memory come before any number, identifier or engine reference
    // is taken, so a failure has no reference to give back and uses up no number.
    try {
        m_colors.insert(m_colors.end(), color, color + colorCount);
        m_commands.push_back(cmd);
        TrackCloser(cmd.kind);
        if (IsClip(cmd.kind)) {
            // The clip remembers its own position so that its box can be narrowed at its pop. The
            // drawn box starts empty, so the first union yields just the first thing drawn.
            m_openClips.push_back(SOpenClip{static_cast<std::ptrdiff_t>(oldCommands), fz_empty_rect});
        } else if (cmd.kind == ECommandKind::EndMask) {
            // What follows the mask is drawn through it until its pop.
            m_openClips.push_back(SOpenClip{-1, fz_empty_rect});
        }
    } catch (const std::bad_alloc&) {
        m_colors.resize(oldColors);
        m_commands.resize(oldCommands);
        m_openClips.resize(oldClips);
        m_closers.resize(oldClosers);
        return false;
    }
    if (m_ctx == nullptr) {
        m_ctx = ctx;
    }

    // m_commands does not grow again in this call, so the reference stays valid to the end.
    CCommand& added = m_commands.back();
    added.colorOffset = static_cast<uint32_t>(oldColors);
    added.colorCount = static_cast<uint8_t>(colorCount);
    // A fill, a layer start and a text fill are numbered 1, 0 and 2.
    added.cmdSeq = !IsBookkeeping(cmd.kind) ? ++m_numbered : 0;
    added.graphicId = 0;
    if (HasGraphicId(cmd.kind)) {
        // The interpreter sends a path that is filled with a plain colour and stroked as a fill
        // followed at once by a stroke of the same path object: the two share one identifier. The
        // list keeps every path alive, so the pointer cannot have been reused by another path.
        const CCommand* previous = oldCommands > 0 ? &m_commands[oldCommands - 1] : nullptr;
        // Only the entry directly before counts, so even a bookkeeping command in between gives
        // the stroke an identifier of its own. A fill with identifier 40 passes 40 to its stroke,
        // and if nothing else takes a number the next path gets 41.
        if (cmd.kind == ECommandKind::StrokePath && previous != nullptr &&
            previous->kind == ECommandKind::FillPath && previous->path == cmd.path) {
            added.graphicId = previous->graphicId;
        } else {
            added.graphicId = TakeGraphicSeqNum();
        }
    }

    // The list's own references. Not every keep function accepts null, so null stays null here.
    if (added.path != nullptr) added.path = fz_keep_path(ctx, added.path);
    if (added.text != nullptr) added.text = fz_keep_text(ctx, added.text);
    if (added.image != nullptr) added.image = fz_keep_image(ctx, added.image);
    if (added.shade != nullptr) added.shade = fz_keep_shade(ctx, added.shade);
    if (added.stroke != nullptr) added.stroke = fz_keep_stroke_state(ctx, added.stroke);
    if (added.colorspace != nullptr) added.colorspace = fz_keep_colorspace(ctx, added.colorspace);
    if (added.defaultColorspaces != nullptr) {
        added.defaultColorspaces = fz_keep_default_colorspaces(ctx, added.defaultColorspaces);
    }

    // Must follow the push, because it reads the command from the end of the list.
    NoteRecorded();
    return true;
}

void CCommandList::TrackCloser(ECommandKind kind) {
    // Pops only when the expected closer is on top, so a closing command without a matching start
    // leaves the stack as it is.
    const auto closes = [this](ECommandKind closer) {
        if (!m_closers.empty() && m_closers.back() == closer) m_closers.pop_back();
    };
    // The stack holds the commands still needed to close what is open, innermost last. After a
    // ClipPath and a BeginGroup it holds PopClip, then EndGroup.
    switch (kind) {
    case ECommandKind::BeginMask: m_closers.push_back(ECommandKind::EndMask); break;
    case ECommandKind::EndMask:
        // What follows a mask is drawn through it until its pop.
        closes(ECommandKind::EndMask);
        m_closers.push_back(ECommandKind::PopClip);
        break;
    case ECommandKind::BeginGroup: m_closers.push_back(ECommandKind::EndGroup); break;
    case ECommandKind::BeginTile: m_closers.push_back(ECommandKind::EndTile); break;
    case ECommandKind::BeginLayer: m_closers.push_back(ECommandKind::EndLayer); break;
    case ECommandKind::PopClip:
    case ECommandKind::EndGroup:
    case ECommandKind::EndTile:
    case ECommandKind::EndLayer: closes(kind); break;
    default:
        if (IsClip(kind)) m_closers.push_back(ECommandKind::PopClip);
        break;
    }
}

bool CCommandList::CloseOpen(fz_context* ctx) {
    // Closers are appended innermost first, so an open clip with an open group inside gets
    // EndGroup and then PopClip. They go through Append like recorded commands and therefore get
    // numbers, and the pops narrow their clips' boxes. False means that memory ran out partway.
    while (!m_closers.empty()) {
        CCommand cmd;
        cmd.kind = m_closers.back();
        cmd.rect = fz_infinite_rect;
        cmd.ctm = fz_identity;
        const std::size_t before = m_closers.size();
        if (!Append(ctx, cmd, nullptr, 0)) return false;
        if (m_closers.size() >= before) m_closers.pop_back();
    }
    return true;
}

bool CCommandList::AppendLayer(fz_context* ctx, const CCommand& cmd, const char* name) {
    const std::size_t oldNames = m_layerNames.size();
    try {
        // The name is copied and the command stores its index, which layerNameOf uses to find it
        // again. A null name becomes an empty one.
        m_layerNames.emplace_back(name != nullptr ? name : "");
    } catch (const std::bad_alloc&) {
        m_layerNames.resize(oldNames);
        return false;
    }
    CCommand withName = cmd;
    withName.intArg0 = static_cast<int32_t>(oldNames);
    if (!Append(ctx, withName, nullptr, 0)) {
        // Removes the name again, so no entry is left without a command.
        m_layerNames.resize(oldNames);
        return false;
    }
    return true;
}

bool CCommandList::AppendTile(fz_context* ctx, const CCommand& cmd, const CTileArgs& tile) {
    const std::size_t oldTiles = m_tiles.size();
    try {
        m_tiles.push_back(tile);
    } catch (const std::bad_alloc&) {
        // A push_back that cannot allocate leaves the vector unchanged, so there is nothing to
        // take back.
        return false;
    }
    CCommand withTile = cmd;
    // The tile's view and steps sit in a side table, so only tile commands need room for them.
    withTile.tileIndex = static_cast<uint32_t>(oldTiles);
    if (!Append(ctx, withTile, nullptr, 0)) {
        m_tiles.resize(oldTiles);
        return false;
    }
    return true;
}

void CCommandList::NoteRecorded() {
    // A clip's box shrinks to the union of what is drawn inside it, so that replays can cull a clip
    // (and everything in it) whose contents lie outside the visible box. Tiles repeat their content
    // anywhere, so a clip holding a tile keeps its whole box.
    const CCommand& cmd = m_commands.back();
    switch (cmd.kind) {
    case ECommandKind::BeginTile:
        // Counts nesting. While it is above zero, drawn boxes are not collected and pops narrow
        // nothing, because content inside a tile may be repeated elsewhere.
        ++m_tiled;
        if (!m_openClips.empty()) {
            // An infinite drawn box makes the intersection at the pop return the clip's box
            // unchanged.
            m_openClips.back().drawn = fz_infinite_rect;
        }
        return;
    case ECommandKind::EndTile:
        if (m_tiled > 0) {
            --m_tiled;
        }
        return;
    case ECommandKind::PopClip: {
        if (m_openClips.empty()) {
            return;
        }
        // Copied before the pop, which destroys the entry.
        const SOpenClip closed = m_openClips.back();
        m_openClips.pop_back();
        fz_rect drawn = fz_infinite_rect;
        if (m_tiled == 0) {
            if (closed.command >= 0) {
                fz_rect& clipRect = m_commands[static_cast<std::size_t>(closed.command)].rect;
                // A clip box from 0 to 100 on both axes, with drawings at 10 to 30 and 20 to 50,
                // shrinks to 10 to 50. A clip with nothing drawn in it ends up with an empty box.
                clipRect = fz_intersect_rect(clipRect, closed.drawn);
                drawn = clipRect;
            } else {
                // A stretch opened by EndMask has no clip command to narrow, so its drawn box is
                // passed outward as it is.
                drawn = closed.drawn;
            }
        }
        if (!m_openClips.empty() && m_tiled == 0) {
            // The outer clip receives the narrowed box, so content the inner clip cuts away does
            // not widen it.
            m_openClips.back().drawn = fz_union_rect(m_openClips.back().drawn, drawn);
        }
        return;
    }
    default:
        if (CountsAsDrawn(cmd.kind) && !m_openClips.empty() && m_tiled == 0) {
            m_openClips.back().drawn = fz_union_rect(m_openClips.back().drawn, cmd.rect);
        }
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// The recording device. Its callbacks are called by the engine, so they hold no C++ object with a
// destructor and report failure only through fz_throw.

namespace {

// The engine hands callbacks a pointer to super, which is cast back to this struct, so super has
// to stay the first member. The engine allocates the struct without running constructors, so the
// members must be plain types.
struct SRecordDevice {
    fz_device super;
    CCommandList* list;
    bool overBound;  // the recording stopped at kMaxPageCommands
    fz_cookie* cookie;
};

CCommandList& ListOf(fz_device* dev) {
    return *reinterpret_cast<SRecordDevice*>(dev)->list;
}

int ColorCount(fz_context* ctx, fz_colorspace* cs, const float* color) {
    // The check keeps a null colour space from reaching the engine; a CMYK colour, for instance,
    // gives 4.
    return (cs != nullptr && color != nullptr) ? fz_colorspace_n(ctx, cs) : 0;
}

CCommand Make(ECommandKind kind, fz_rect rect, fz_matrix ctm) {
    CCommand cmd;
    cmd.kind = kind;
    cmd.rect = rect;
    cmd.ctm = ctm;
    return cmd;
}

void Fail(fz_context* ctx) {
    // fz_throw does not return, so nothing after a call to Fail runs.
    fz_throw(ctx, FZ_ERROR_MEMORY, "cannot record drawing command");
}

// Every recorded call passes here first: a cancel or a page past the bound of work ends the run.
void CheckRoom(fz_context* ctx, fz_device* dev) {
    if (CaptureCancelRequested()) fz_throw(ctx, FZ_ERROR_ABORT, "canceled");
    // The callbacks can fill the list up to exactly kMaxPageCommands; the next call is refused.
    if (ListOf(dev).size() >= kMaxPageCommands) {
        SRecordDevice* record = reinterpret_cast<SRecordDevice*>(dev);
        // Lets RecordPage tell this stop from a cancel, since both raise the cookie's abort flag.
        record->overBound = true;
        // The interpreter carries on after a failed form; the cookie makes it stop altogether.
        if (record->cookie != nullptr) record->cookie->abort = 1;
        fz_throw(ctx, FZ_ERROR_ABORT, "too many drawing commands");
    }
}

void AddOrFail(fz_context* ctx, fz_device* dev, const CCommand& cmd, const float* color, int n) {
    CheckRoom(ctx, dev);
    // Append reports lack of memory by its result, and it becomes an engine error here, so that no
    // C++ exception has to cross the engine's C frames.
    if (!ListOf(dev).Append(ctx, cmd, color, n)) {
        Fail(ctx);
    }
}

// A command that paints with a colour: the colour's components go to the list's pool.
void AddPainted(fz_context* ctx, fz_device* dev, CCommand cmd, fz_colorspace* cs, const float* color, float alpha,
                fz_color_params cp) {
    cmd.colorspace = cs;
    cmd.alpha = alpha;
    cmd.colorParams = cp;
    AddOrFail(ctx, dev, cmd, color, ColorCount(ctx, cs, color));
}

// A clip's bounds stop at the scissor the engine gives.
CCommand Clipped(CCommand cmd, fz_rect scissor) {
    cmd.rect = fz_intersect_rect(cmd.rect, scissor);
    return cmd;
}

CCommand PathCommand(fz_context* ctx, ECommandKind kind, const fz_path* path, const fz_stroke_state* stroke,
                     fz_matrix ctm) {
    // The bounds include the stroke when there is one; fills and plain clips pass null. The
    // command only borrows the path and stroke until Append takes references, so a throw before
    // that leaks nothing.
    CCommand cmd = Make(kind, BoundPath(ctx, path, stroke, ctm), ctm);
    cmd.path = const_cast<fz_path*>(path);
    cmd.stroke = const_cast<fz_stroke_state*>(stroke);
    return cmd;
}

CCommand TextCommand(fz_context* ctx, ECommandKind kind, const fz_text* text, const fz_stroke_state* stroke,
                     fz_matrix ctm) {
    CCommand cmd = Make(kind, BoundText(ctx, text, stroke, ctm), ctm);
    cmd.text = const_cast<fz_text*>(text);
    cmd.stroke = const_cast<fz_stroke_state*>(stroke);
    return cmd;
}

void RecFillPath(fz_context* ctx, fz_device* dev, const fz_path* path, int even_odd, fz_matrix ctm,
                 fz_colorspace* cs, const float* color, float alpha, fz_color_params cp) {
    // A fill has no stroke state, so its bounds are those of the path alone.
    CCommand cmd = PathCommand(ctx, ECommandKind::FillPath, path, nullptr, ctm);
    cmd.evenOdd = even_odd ? 1 : 0;
    AddPainted(ctx, dev, cmd, cs, color, alpha, cp);
}

void RecStrokePath(fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state* stroke,
                   fz_matrix ctm, fz_colorspace* cs, const float* color, float alpha, fz_color_params cp) {
    AddPainted(ctx, dev, PathCommand(ctx, ECommandKind::StrokePath, path, stroke, ctm), cs, color, alpha, cp);
}

void RecClipPath(fz_context* ctx, fz_device* dev, const fz_path* path, int even_odd, fz_matrix ctm,
                 fz_rect scissor) {
    // The scissor limits the box now, and the matching PopClip may shrink it further to what was
    // drawn.
    CCommand cmd = Clipped(PathCommand(ctx, ECommandKind::ClipPath, path, nullptr, ctm), scissor);
    cmd.evenOdd = even_odd ? 1 : 0;
    AddOrFail(ctx, dev, cmd, nullptr, 0);
}

void RecClipStrokePath(fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state* stroke,
                       fz_matrix ctm, fz_rect scissor) {
    AddOrFail(ctx, dev, Clipped(PathCommand(ctx, ECommandKind::ClipStrokePath, path, stroke, ctm), scissor), nullptr,
              0);
}

void RecFillText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_colorspace* cs,
                 const float* color, float alpha, fz_color_params cp) {
    AddPainted(ctx, dev, TextCommand(ctx, ECommandKind::FillText, text, nullptr, ctm), cs, color, alpha, cp);
}

void RecStrokeText(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state* stroke,
                   fz_matrix ctm, fz_colorspace* cs, const float* color, float alpha, fz_color_params cp) {
    AddPainted(ctx, dev, TextCommand(ctx, ECommandKind::StrokeText, text, stroke, ctm), cs, color, alpha, cp);
}

void RecClipText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_rect scissor) {
    AddOrFail(ctx, dev, Clipped(TextCommand(ctx, ECommandKind::ClipText, text, nullptr, ctm), scissor), nullptr, 0);
}

void RecClipStrokeText(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state* stroke,
                       fz_matrix ctm, fz_rect scissor) {
    AddOrFail(ctx, dev, Clipped(TextCommand(ctx, ECommandKind::ClipStrokeText, text, stroke, ctm), scissor), nullptr,
              0);
}

void RecIgnoreText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm) {
    AddOrFail(ctx, dev, TextCommand(ctx, ECommandKind::IgnoreText, text, nullptr, ctm), nullptr, 0);
}

void RecFillShade(fz_context* ctx, fz_device* dev, fz_shade* shade, fz_matrix ctm, float alpha,
                  fz_color_params cp) {
    // A shade brings its own colours, so nothing goes into the colour pool.
    CCommand cmd = Make(ECommandKind::FillShade, BoundShade(ctx, shade, ctm), ctm);
    cmd.shade = shade;
    cmd.alpha = alpha;
    cmd.colorParams = cp;
    AddOrFail(ctx, dev, cmd, nullptr, 0);
}

void RecFillImage(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm, float alpha,
                  fz_color_params cp) {
    // The engine draws an image on the unit square, so the transformed square is its box. A matrix
    // that scales by 200 and 100 and moves by 50 and 20 gives 50, 20, 250, 120.
    CCommand cmd = Make(ECommandKind::FillImage, fz_transform_rect(fz_unit_rect, ctm), ctm);
    cmd.image = image;
    cmd.alpha = alpha;
    cmd.colorParams = cp;
    AddOrFail(ctx, dev, cmd, nullptr, 0);
}

void RecFillImageMask(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm, fz_colorspace* cs,
                      const float* color, float alpha, fz_color_params cp) {
    CCommand cmd = Make(ECommandKind::FillImageMask, fz_transform_rect(fz_unit_rect, ctm), ctm);
    cmd.image = image;
    // A mask is painted with a colour, unlike an image, so it takes the path that stores
    // components. Its graphic identifier stays 0.
    AddPainted(ctx, dev, cmd, cs, color, alpha, cp);
}

void RecClipImageMask(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm, fz_rect scissor) {
    CCommand cmd = Clipped(Make(ECommandKind::ClipImageMask, fz_transform_rect(fz_unit_rect, ctm), ctm), scissor);
    cmd.image = image;
    AddOrFail(ctx, dev, cmd, nullptr, 0);
}

void RecPopClip(fz_context* ctx, fz_device* dev) {
    // The infinite box says nothing about drawing, and NoteRecorded does not count it as drawn.
    AddOrFail(ctx, dev, Make(ECommandKind::PopClip, fz_infinite_rect, fz_identity), nullptr, 0);
}

void RecBeginMask(fz_context* ctx, fz_device* dev, fz_rect area, int luminosity, fz_colorspace* cs,
                  const float* bc, fz_color_params cp) {
    // The area comes without a matrix, so identity is stored. It counts as drawn in the clip
    // around the mask.
    CCommand cmd = Make(ECommandKind::BeginMask, area, fz_identity);
    cmd.intArg0 = luminosity;
    cmd.colorspace = cs;
    cmd.colorParams = cp;
    // The backdrop colour may be missing, in which case the command has no components.
    AddOrFail(ctx, dev, cmd, bc, ColorCount(ctx, cs, bc));
}

void RecEndMask(fz_context* ctx, fz_device* dev) {
    AddOrFail(ctx, dev, Make(ECommandKind::EndMask, fz_infinite_rect, fz_identity), nullptr, 0);
}

void RecBeginGroup(fz_context* ctx, fz_device* dev, fz_rect area, fz_colorspace* cs, int isolated, int knockout,
                   int blendmode, float alpha) {
    CCommand cmd = Make(ECommandKind::BeginGroup, area, fz_identity);
    cmd.colorspace = cs;
    // A replay has to read these back in the same order: isolated, knockout, blend mode.
    cmd.intArg0 = isolated;
    cmd.intArg1 = knockout;
    cmd.intArg2 = blendmode;
    cmd.alpha = alpha;
    AddOrFail(ctx, dev, cmd, nullptr, 0);
}

void RecEndGroup(fz_context* ctx, fz_device* dev) {
    AddOrFail(ctx, dev, Make(ECommandKind::EndGroup, fz_infinite_rect, fz_identity), nullptr, 0);
}

int RecBeginTile(fz_context* ctx, fz_device* dev, fz_rect area, fz_rect view, float xstep, float ystep,
                 fz_matrix ctm, int id) {
    CCommand cmd = Make(ECommandKind::BeginTile, area, ctm);
    cmd.intArg0 = id;
    CTileArgs tile;
    tile.view = view;
    tile.xstep = xstep;
    tile.ystep = ystep;
    // AppendTile does not pass through AddOrFail, so the cancel and size checks are made here.
    CheckRoom(ctx, dev);
    if (!ListOf(dev).AppendTile(ctx, cmd, tile)) {
        Fail(ctx);
    }
    return 0;  // always record the tile's content
}

void RecEndTile(fz_context* ctx, fz_device* dev) {
    AddOrFail(ctx, dev, Make(ECommandKind::EndTile, fz_infinite_rect, fz_identity), nullptr, 0);
}

void RecRenderFlags(fz_context* ctx, fz_device* dev, int set, int clear) {
    CCommand cmd = Make(ECommandKind::RenderFlags, fz_infinite_rect, fz_identity);
    cmd.intArg0 = set;
    cmd.intArg1 = clear;
    AddOrFail(ctx, dev, cmd, nullptr, 0);
}

void RecSetDefaultColorspaces(fz_context* ctx, fz_device* dev, fz_default_colorspaces* dcs) {
    CCommand cmd = Make(ECommandKind::DefaultColorspaces, fz_infinite_rect, fz_identity);
    cmd.defaultColorspaces = dcs;
    AddOrFail(ctx, dev, cmd, nullptr, 0);
}

void RecBeginLayer(fz_context* ctx, fz_device* dev, const char* name) {
    // Layers also bypass AddOrFail, so the checks are repeated here before the name is stored.
    CheckRoom(ctx, dev);
    if (!ListOf(dev).AppendLayer(ctx, Make(ECommandKind::BeginLayer, fz_infinite_rect, fz_identity), name)) {
        Fail(ctx);
    }
}

void RecEndLayer(fz_context* ctx, fz_device* dev) {
    AddOrFail(ctx, dev, Make(ECommandKind::EndLayer, fz_infinite_rect, fz_identity), nullptr, 0);
}

}  // namespace

fz_device* NewCommandListDevice(fz_context* ctx, CCommandList* list) {
    // Throws when memory runs out, so the caller needs an engine try around it. The device only
    // borrows the list, which has to outlive it.
    SRecordDevice* dev = fz_new_derived_device(ctx, SRecordDevice);
    dev->list = list;
    dev->overBound = false;
    // Stays null until RecordPage sets it; CheckRoom tests for that.
    dev->cookie = nullptr;
    dev->super.fill_path = RecFillPath;
    dev->super.stroke_path = RecStrokePath;
    dev->super.clip_path = RecClipPath;
    dev->super.clip_stroke_path = RecClipStrokePath;
    dev->super.fill_text = RecFillText;
    dev->super.stroke_text = RecStrokeText;
    dev->super.clip_text = RecClipText;
    dev->super.clip_stroke_text = RecClipStrokeText;
    dev->super.ignore_text = RecIgnoreText;
    dev->super.fill_shade = RecFillShade;
    dev->super.fill_image = RecFillImage;
    dev->super.fill_image_mask = RecFillImageMask;
    dev->super.clip_image_mask = RecClipImageMask;
    dev->super.pop_clip = RecPopClip;
    dev->super.begin_mask = RecBeginMask;
    dev->super.end_mask = RecEndMask;
    dev->super.begin_group = RecBeginGroup;
    dev->super.end_group = RecEndGroup;
    dev->super.begin_tile = RecBeginTile;
    dev->super.end_tile = RecEndTile;
    dev->super.render_flags = RecRenderFlags;
    dev->super.set_default_colorspaces = RecSetDefaultColorspaces;
    dev->super.begin_layer = RecBeginLayer;
    dev->super.end_layer = RecEndLayer;
    return &dev->super;
}

int RecordPage(fz_context* ctx, fz_page* page, CCommandList& list) noexcept {
    return RecordPage(ctx, page, list, nullptr);
}

int RecordPage(fz_context* ctx, fz_page* page, CCommandList& list, SRecordOutcome* outcome) noexcept {
    SRecordOutcome local;
    // The outcome is optional; with a local one the code below can write without checking for
    // null.
    SRecordOutcome& out = outcome != nullptr ? *outcome : local;
    out = SRecordOutcome();
    fz_device* dev = nullptr;
    int code = MuTry(ctx, [&]() noexcept { dev = NewCommandListDevice(ctx, &list); });
    if (code != 0) {
        return code;
    }
    // With a cookie the interpreter stops at a cancel, and an error inside the content ends only the
    // stream it met (counted in the cookie) rather than the whole page.
    CCancelCookie cookie;
    fz_cookie* c = cookie.get();
    // Without the cookie CheckRoom could only fail the current call, not stop the interpreter.
    reinterpret_cast<SRecordDevice*>(dev)->cookie = c;
    code = MuTry(ctx, [&]() noexcept {
        // The identity matrix keeps the recorded bounds in page space, independent of the
        // resolution of a later replay.
        fz_run_page(ctx, page, dev, fz_identity, c);
        fz_close_device(ctx, dev);
    });
    // Copied at once, because a later engine error would overwrite the message.
    if (code != 0) std::snprintf(out.message, sizeof out.message, "%s", fz_caught_message(ctx));
    // The flag lives in the device, so it must be read before the drop.
    out.overBound = reinterpret_cast<SRecordDevice*>(dev)->overBound;
    // The list holds references of its own, so the recorded paths, text and images outlive the
    // device.
    fz_drop_device(ctx, dev);
    // Passing the command bound raises the abort flag too, so it is ruled out before the flag is
    // taken as a cancel.
    out.canceled = !out.overBound && (CaptureCancelRequested() || c->abort != 0);
    if (out.canceled || out.overBound) {
        // An aborted run can end without an exception, leaving code at 0; the caller must still
        // see a failure.
        out.code = code != 0 ? code : FZ_ERROR_ABORT;
        return out.code;
    }
    if (code != 0 || c->errors > 0) {
        // What was recorded before the error is the page as far as the engine could draw it, once
        // the clips, groups and masks the error left open are closed.
        out.cutShort = true;
        // An exception with nothing recorded is a failure, but one after 200 commands still gives
        // a usable list. Errors that were only counted in the cookie do not fail an empty list.
        if ((code != 0 && list.empty()) || !list.CloseOpen(ctx)) {
            out.code = code != 0 ? code : FZ_ERROR_MEMORY;
            return out.code;
        }
        // Counted errors raise no exception and so leave no message; a thrown error keeps its own.
        if (out.message[0] == '\0') std::snprintf(out.message, sizeof out.message, "an error in its content");
    }
    // A page cut short also returns 0, so only the outcome's cutShort tells it from a complete
    // one.
    out.code = 0;
    return 0;
}

}  // namespace nsCapture
