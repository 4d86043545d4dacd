#pragma once
// A page's drawing commands recorded once and replayed into each capture device.
//
// The recording device keeps every call the interpreter makes, with references to its paths, texts,
// images, shades, colour spaces and stroke states, so the list stays valid after the engine page is
// dropped. Painting commands (fill and stroke path, fill shade, fill image, end tile) get a graphic
// identifier from g_graphicSeqNum; the stroke of a path that was just filled with a plain colour
// shares the fill's identifier.
//
// The replay numbers every command by its position in the list (the first is 1), in every pass, so
// the text pass and the drawing pass agree on a command's number even where one of them culls it.
// It skips registered table rules when drawTableLine is 0, and during the text pass detects fake
// bold: a fill-text followed by a stroke-text of the same glyphs at the same place marks the fill as
// bold and the stroked copy, that one command only, as ignored.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <mupdf/fitz.h>

#include "PdfCapture/Capture/CaptureState.h"

namespace nsCapture {

// The engine's twenty device calls, then the bookkeeping calls that are recorded but not numbered.
enum class ECommandKind : uint8_t {
    FillPath,
    StrokePath,
    ClipPath,
    ClipStrokePath,
    FillText,
    StrokeText,
    ClipText,
    ClipStrokeText,
    IgnoreText,
    FillShade,
    FillImage,
    FillImageMask,
    ClipImageMask,
    PopClip,
    BeginMask,
    EndMask,
    BeginGroup,
    EndGroup,
    BeginTile,
    EndTile,
    RenderFlags,
    DefaultColorspaces,
    BeginLayer,
    EndLayer,
};

// Name of a kind as the engine's trace device prints it ("fill_path", "pop_clip", ...).
const char* CommandKindName(ECommandKind kind);
// The bookkeeping calls: recorded and replayed, never numbered, never culled.
bool IsBookkeeping(ECommandKind kind);
// The five clips, each closed by a pop.
bool IsClip(ECommandKind kind);

// One recorded call. Pointers hold references owned by the list.
struct CCommand {
    ECommandKind kind = ECommandKind::PopClip;
    uint8_t evenOdd = 0;        // fill and clip path: even-odd rule
    uint8_t colorCount = 0;     // number of colour components stored in the list's colour pool
    int32_t cmdSeq = 0;         // list position among the numbered commands, from 1; 0 for bookkeeping
    int64_t graphicId = 0;      // painting commands only; 0 otherwise
    fz_rect rect;               // bounds in recording space: the culling box, and the area or clip
                                // box handed to the device; infinite where the engine gives none
    fz_matrix ctm;
    fz_path* path = nullptr;
    fz_text* text = nullptr;
    fz_image* image = nullptr;
    fz_shade* shade = nullptr;
    fz_stroke_state* stroke = nullptr;
    fz_colorspace* colorspace = nullptr;
    fz_default_colorspaces* defaultColorspaces = nullptr;
    float alpha = 1.0f;
    fz_color_params colorParams{};
    uint32_t colorOffset = 0;   // first component in the colour pool
    int32_t intArg0 = 0;        // begin mask: luminosity; begin group: isolated; begin tile: tile id;
                                // render flags: set; begin layer: index of the name
    int32_t intArg1 = 0;        // begin group: knockout; render flags: clear
    int32_t intArg2 = 0;        // begin group: blend mode
    uint32_t tileIndex = 0;     // begin tile: index of its view and steps
};

// View rectangle and steps of a recorded tile.
struct CTileArgs {
    fz_rect view;
    float xstep = 0.0f;
    float ystep = 0.0f;
};

class CCommandList {
public:
    CCommandList() = default;
    ~CCommandList();  // drops every reference with the context it was recorded with

    CCommandList(const CCommandList&) = delete;
    CCommandList& operator=(const CCommandList&) = delete;

    // Drops everything recorded; the list can then record again.
    void Clear();

    const std::vector<CCommand>& commands() const { return m_commands; }
    std::size_t size() const { return m_commands.size(); }
    bool empty() const { return m_commands.empty(); }

    const float* colorOf(const CCommand& cmd) const;  // null when the command has no colour
    const CTileArgs& tileOf(const CCommand& cmd) const { return m_tiles[cmd.tileIndex]; }
    const char* layerNameOf(const CCommand& cmd) const;

    // Index of the first numbered command after position i, or size() when none.
    std::size_t NextNumbered(std::size_t i) const;

    // --- used by the recording device ---

    // Appends a command and takes references to its objects; returns false when memory ran out, in
    // which case nothing was added or kept. The command's colour is copied from color.
    bool Append(fz_context* ctx, const CCommand& cmd, const float* color, int colorCount);
    bool AppendLayer(fz_context* ctx, const CCommand& cmd, const char* name);
    bool AppendTile(fz_context* ctx, const CCommand& cmd, const CTileArgs& tile);

    // The clip-content bookkeeping of the recording: a clip's box shrinks to what was drawn inside it.
    void NoteRecorded();

    // Appends the pops and ends of every clip, mask, group, tile and layer still open, innermost
    // first, as a recording that an error stopped part-way leaves them. False when memory ran out.
    bool CloseOpen(fz_context* ctx);

private:
    void DropReferences();
    void TrackCloser(ECommandKind kind);

    fz_context* m_ctx = nullptr;
    std::vector<CCommand> m_commands;
    std::vector<float> m_colors;
    std::vector<CTileArgs> m_tiles;
    std::vector<std::string> m_layerNames;
    int32_t m_numbered = 0;

    // Open clips while recording: the clip command (or none, after a mask) and the union of the
    // bounds drawn inside it.
    struct SOpenClip {
        std::ptrdiff_t command = -1;
        fz_rect drawn;
    };
    std::vector<SOpenClip> m_openClips;
    std::vector<ECommandKind> m_closers;  // what closes each open bracket, innermost last
    int m_tiled = 0;
};

// Makes a recording device appending to the list. Throws (the engine's way) when out of memory.
fz_device* NewCommandListDevice(fz_context* ctx, CCommandList* list);

// Records the page (annotations included) with the identity matrix. Returns 0, or the engine's error
// code when the page could not be run; what was recorded before an error stays in the list.
int RecordPage(fz_context* ctx, fz_page* page, CCommandList& list) noexcept;

// How a recording ended. code 0 with cutShort: an engine error stopped part of the page, and what was
// drawn before it is in the list (message says what the engine met). A nonzero code is a page to
// leave empty: canceled, stopped at kMaxPageCommands (overBound), or an error before anything was
// drawn.
struct SRecordOutcome {
    int code = 0;
    bool cutShort = false;
    bool overBound = false;
    bool canceled = false;
    char message[160] = {};
};

// RecordPage under a cancel cookie and the bound of work, keeping a page that an engine error cut
// short; outcome (may be null) says how it ended. Returns outcome's code.
int RecordPage(fz_context* ctx, fz_page* page, CCommandList& list, SRecordOutcome* outcome) noexcept;

// Replays the list into dev. top maps recording space to device space; scissor is the visible box
// in device space (fz_infinite_rect for none). The cookie, when given, can stop the replay and gets
// progress. Errors of single commands are swallowed as the engine's own replay does. Returns 0, or
// FZ_ERROR_ABORT when stopped.
int RunCommandList(fz_context* ctx, const CCommandList& list, fz_device* dev, fz_matrix top, fz_rect scissor,
                   CaptureState& state, fz_cookie* cookie = nullptr) noexcept;

// The fake-bold test on two text objects: equal font names, equal numbers of glyph items, and at
// every position equal glyph ids and Unicode values with x and y within 1 unit.
bool IsFakeBoldPair(fz_context* ctx, const fz_text* fill, const fz_text* stroke);

}  // namespace nsCapture
