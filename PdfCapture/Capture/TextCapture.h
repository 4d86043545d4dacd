#pragma once
// The text capture device: receives the text calls of the text pass (the command-list replay with
// the identity matrix) and builds a text page of blocks, lines, spans and characters, the way the
// engine's own text extraction places glyph boxes, moves the pen, inserts spaces and groups lines.
//
// On top of that each span carries what the page-model conversion needs to make a word of it and to
// relate it to the drawing pass: its style (font, size, colour), the matrix of the call that drew
// it, a text sequence number in drawing order, the command number of the text command, the glyph
// index of every character and an ignore flag (invisible text, the stroked copy of fake bold).
//
// Every text object starts a new span and every space is a span of its own, so a non-space span is
// one word of one text object. Ligature characters are split into letters with their boxes.
//
// Coordinates are PDF points in page orientation, origin top left, y downward. The records live in
// nsCapture under names of their own: the engine already has a public fz_text_span.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include <mupdf/fitz.h>

#include "PdfCapture/Capture/CaptureRecords.h"
#include "PdfCapture/Capture/CaptureState.h"

namespace nsCapture {

class CGlyphNameMapping;

// Red component of a style made by a stroke, clip or ignore call: "no colour". Such a request
// matches any colour in the style lookup.
inline constexpr double kTextNoColor = -2.0;

// What the glyphs of a span share.
struct text_style {
    int32_t id = 0;               // from the sheet's counter, 0 first
    fz_font* font = nullptr;      // kept reference, released by the sheet
    float size = 1.0f;            // expansion of the text matrix times the device matrix
    int32_t wmode = 0;            // 0 horizontal, 1 vertical
    int32_t script = 0;           // always 0
    int32_t new_span = 0;         // 1: the next character starts a new span
    double r = 0.0;               // fill colour blended over white, 0..1; kTextNoColor, 0, 0 for none
    double g = 0.0;
    double b = 0.0;
    // fz_concat(device matrix, text matrix): the latest fill call that used the style sets it. A
    // style first made by a stroke, clip or ignore call starts with that call's matrix.
    fz_matrix matrix = fz_identity;
};

// The styles of one text pass. Lookup only ever compares the newest style (back()).
class text_sheet {
public:
    // The context is the one the fonts are kept with; it must outlive the sheet.
    explicit text_sheet(fz_context* ctx) : m_ctx(ctx) {}
    ~text_sheet();  // releases every style's font
    text_sheet(const text_sheet&) = delete;
    text_sheet& operator=(const text_sheet&) = delete;

    int32_t next_id = 0;
    // Oldest first, so the newest style is styles.back(). The pointers stay valid while
    // the sheet lives, whatever is added later.
    std::vector<std::unique_ptr<text_style>> styles;

    fz_context* context() const { return m_ctx; }

private:
    fz_context* m_ctx;
};

// One character of a span.
struct text_char {
    fz_box_f bbox;
    int32_t c = 0;            // Unicode value; controls, U+00A0, U+2029 and U+3000 arrive as 32
    uint32_t glyph = 0;       // index of the character's text item within its text call (across
                              // all the call's engine spans): the glyph index of the capture
    uint32_t base_glyph = 0;  // index of the glyph item the character was drawn with. Equal to glyph
                              // except for the extra characters of a one-glyph, many-character
                              // item run. The clipped-glyph registry is keyed by this index, so
                              // all characters of a clipped glyph go together.
};

// The characters of a span, used like a std::vector<text_char> (push_back, clear, reserve, size,
// empty, indexing, front, back, iteration). Most spans are one space or a short word: up to
// kInline characters live in the span itself, so a page does not allocate (and later free) a block
// per span. clear keeps the storage.
class text_chars {
public:
    static constexpr std::size_t kInline = 6;

    text_chars() noexcept = default;
    text_chars(const text_chars& other);  // throws std::bad_alloc
    text_chars(text_chars&& other) noexcept;
    text_chars& operator=(const text_chars& other);  // throws std::bad_alloc; unchanged then
    text_chars& operator=(text_chars&& other) noexcept;
    ~text_chars();

    std::size_t size() const noexcept { return m_size; }
    bool empty() const noexcept { return m_size == 0; }
    std::size_t capacity() const noexcept { return m_heap != nullptr ? m_cap : kInline; }

    text_char* data() noexcept { return m_heap != nullptr ? m_heap : Inline(); }
    const text_char* data() const noexcept { return m_heap != nullptr ? m_heap : Inline(); }
    text_char* begin() noexcept { return data(); }
    text_char* end() noexcept { return data() + m_size; }
    const text_char* begin() const noexcept { return data(); }
    const text_char* end() const noexcept { return data() + m_size; }
    text_char& operator[](std::size_t i) noexcept { return data()[i]; }
    const text_char& operator[](std::size_t i) const noexcept { return data()[i]; }
    text_char& front() noexcept { return data()[0]; }
    const text_char& front() const noexcept { return data()[0]; }
    text_char& back() noexcept { return data()[m_size - 1]; }
    const text_char& back() const noexcept { return data()[m_size - 1]; }

    void push_back(text_char ch) {  // throws std::bad_alloc; unchanged then (ch may be one of ours)
        if (m_size == capacity()) {
            Grow(m_size * 2);
        }
        data()[m_size++] = ch;
    }
    void reserve(std::size_t n) {  // throws std::bad_alloc
        if (n > capacity()) {
            Grow(n);
        }
    }
    void clear() noexcept { m_size = 0; }

private:
    text_char* Inline() noexcept { return reinterpret_cast<text_char*>(m_inline); }
    const text_char* Inline() const noexcept { return reinterpret_cast<const text_char*>(m_inline); }
    void Grow(std::size_t n);
    void Take(text_chars& other) noexcept;  // this holds no storage of its own; other ends empty

    text_char* m_heap = nullptr;  // null: the characters are in m_inline
    std::size_t m_size = 0;
    std::size_t m_cap = 0;        // of m_heap
    alignas(text_char) unsigned char m_inline[kInline * sizeof(text_char)];
};

static_assert(std::is_trivially_copyable_v<text_char>, "text_chars copies characters as bytes");

struct text_span {
    fz_box_f bbox;                   // union of the character boxes
    text_chars text;                 // the characters
    int32_t text_seq = 0;            // drawing order among non-space spans of the page; -1 for spaces
    int32_t cmd_seq = 0;             // command number of the text command; -1 for spaces
    const text_style* style = nullptr;  // owned by the sheet
    // fz_concat(device matrix, text matrix) of the call that drew the span, for every kind of call,
    // so a stroked or clipped span never borrows another text object's matrix.
    fz_matrix matrix = fz_identity;
    int32_t ignore = 0;              // 1: invisible text or the stroked copy of fake bold
};

struct text_line {
    fz_box_f bbox;
    std::vector<text_span> spans;
};

struct text_block {
    fz_box_f bbox;
    std::vector<text_line> lines;
};

struct text_page {
    fz_box_f mediabox;               // the page box
    std::vector<text_block> blocks;
};

// fz_transform_rect(r, m), bit for bit, with the engine's case of a matrix without rotation or skew
// done here: it is the box of every glyph.
fz_rect TransformGlyphRect(fz_rect r, const fz_matrix& m);

// An empty text page for the page box. Restarts the text sequence numbers (currTextSeqNum = 0).
text_page fz_new_text_page(fz_rect box, CaptureState& state);

// A text device writing into sheet and page. It reads the command number and ignore mark of the
// replay from state and numbers spans with it; the sheet, the page and the state must outlive the
// device. glyphNames (may be null) is the open document's glyph-name mapping: its flag picks the
// box heights of a font, and a patched font's U+FFFD is taken as 0 (a space). Images and shades are
// left out (the device has no calls for them). fz_close_device flushes the last span and line.
// Null when the device cannot be made.
fz_device* fz_new_text_device(fz_context* ctx, text_sheet& sheet, text_page& page, CaptureState& state,
                              const CGlyphNameMapping* glyphNames = nullptr) noexcept;

// The sheet's newest style when it has the font, exactly the size and the writing mode, and either
// r < -1 or colour components all within 0.001 of the stored ones; otherwise a new style at the
// head with that colour (new_span 0, matrix identity). Throws std::bad_alloc.
text_style* fz_lookup_text_style(text_sheet& sheet, fz_font* font, float size, int wmode, const double color[3]);

// Appends a copy of span to line: an empty span is dropped; the line's box grows; a span with a
// character other than a space takes state.currTextSeqNum (which counts on), a span of spaces gets
// text_seq and cmd_seq -1. Throws std::bad_alloc.
void append_span(text_line& line, const text_span& span, CaptureState& state);

// Places a line into the first block it continues (its top minus the block's bottom strictly
// between -1.5 and 0.5 times the size of its first span's style, horizontal overlap, and x0 within
// half the block's width of the block's x0), or into a new block; the block's box grows. An empty
// line is dropped. Throws std::bad_alloc.
void insert_line(text_page& page, text_line&& line);

}  // namespace nsCapture
