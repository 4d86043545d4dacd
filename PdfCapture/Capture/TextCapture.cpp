// The text capture device: styles, pen movement, space insertion, span and line building.

#include "PdfCapture/Capture/TextCapture.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "PdfCapture/Capture/CaptureColor.h"
#include "PdfCapture/Capture/MuTry.h"
#include "PdfCapture/Fonts/GlyphNamePatch.h"

namespace nsCapture {

text_sheet::~text_sheet() {
    for (const std::unique_ptr<text_style>& style : styles) {
        fz_drop_font(m_ctx, style->font);
    }
}

text_chars::text_chars(const text_chars& other) {
    if (other.m_size > kInline) {
        m_heap = static_cast<text_char*>(::operator new(other.m_size * sizeof(text_char)));
        m_cap = other.m_size;
    }
    std::memcpy(static_cast<void*>(data()), other.data(), other.m_size * sizeof(text_char));
    m_size = other.m_size;
}

text_chars::text_chars(text_chars&& other) noexcept {
    Take(other);
}

void text_chars::Take(text_chars& other) noexcept {
    if (other.m_heap != nullptr) {
        m_heap = other.m_heap;
        m_cap = other.m_cap;
        other.m_heap = nullptr;
        other.m_cap = 0;
    } else {
        std::memcpy(static_cast<void*>(Inline()), other.Inline(), other.m_size * sizeof(text_char));
    }
    m_size = other.m_size;
    other.m_size = 0;
}

text_chars& text_chars::operator=(const text_chars& other) {
    if (this != &other) {
        reserve(other.m_size);
        std::memcpy(static_cast<void*>(data()), other.data(), other.m_size * sizeof(text_char));
        m_size = other.m_size;
    }
    return *this;
}

text_chars& text_chars::operator=(text_chars&& other) noexcept {
    if (this == &other) {
        return *this;
    }
    if (m_heap != nullptr) {
        ::operator delete(m_heap);
    }
    m_heap = nullptr;
    m_cap = 0;
    Take(other);
    return *this;
}

// Most spans never had storage of their own: no call for them.
text_chars::~text_chars() {
    if (m_heap != nullptr) {
        ::operator delete(m_heap);
    }
}

void text_chars::Grow(std::size_t n) {
    if (n < 2 * kInline) {
        n = 2 * kInline;
    }
    text_char* heap = static_cast<text_char*>(::operator new(n * sizeof(text_char)));
    std::memcpy(static_cast<void*>(heap), data(), m_size * sizeof(text_char));
    if (m_heap != nullptr) {
        ::operator delete(m_heap);
    }
    m_heap = heap;
    m_cap = n;
}

namespace {

constexpr int32_t kSpace = 32;

// A pen jump along the line wider than this fraction of the size is a word break. Justified text
// often sets its word gaps at just under a fifth of the size with no space glyph at all (about
// 0.197 in typeset papers), so a fifth would run whole lines into one word; kerning and tracking
// stay well below three twentieths.
constexpr float kWordGap = 0.15f;

void GrowBox(fz_box_f& box, const fz_box_f& add, bool first) {
    if (first) {
        box = add;
        return;
    }
    box.x0 = std::fmin(box.x0, add.x0);
    box.y0 = std::fmin(box.y0, add.y0);
    box.x1 = std::fmax(box.x1, add.x1);
    box.y1 = std::fmax(box.y1, add.y1);
}

fz_box_f ToBox(const fz_rect& r) {
    return fz_box_f{r.x0, r.y0, r.x1, r.y1};
}

// A unit vector along v; zero for a zero (or non-finite) vector instead of a division by zero.
fz_point Normalised(fz_point v) {
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    if (!(len > 0.0f) || !std::isfinite(len)) {
        return fz_point{0.0f, 0.0f};
    }
    return fz_point{v.x / len, v.y / len};
}

// Where the device stands between calls: the span and line being filled, the pen and the last
// character placed.
struct text_device_state {
    text_line line;
    text_span span;
    bool spanStarted = false;      // the span has a style (the very first one has none)
    fz_point pen{-1.0f, -1.0f};    // (-1, -1): no glyph placed yet
    int32_t lastchar = kSpace;
};

// Glyph indexes past this are not cached: their advances are asked of the engine every time.
constexpr int kMaxCachedGlyph = 65536;
constexpr int kAdvancePageBits = 8;
constexpr int kAdvancePageSize = 1 << kAdvancePageBits;

// The advances of kAdvancePageSize consecutive glyph indexes. Pages are made as glyphs of them are
// drawn, so a large font with few glyphs on the page costs little.
struct SAdvancePage {
    float advance[kAdvancePageSize];
    uint8_t known[kAdvancePageSize];  // 1: advance[k] holds the engine's answer
};

// The advances (writing mode 0) the engine gave for one font's glyphs. The font is kept, so its
// address cannot be reused by another font while the device lives.
struct SFontAdvances {
    fz_font* font = nullptr;
    std::vector<std::unique_ptr<SAdvancePage>> pages;  // by glyph index >> kAdvancePageBits
};

struct CTextDevice {
    fz_context* ctx;
    text_sheet* sheet;
    text_page* page;
    CaptureState* state;
    const CGlyphNameMapping* glyphNames;
    text_device_state cur;
    std::vector<float> advances;   // per-call scratch: advance of every item of one engine span
    // Asking the engine for an advance takes its lock each time; a page draws the same few glyphs
    // of the same few fonts over and over.
    std::vector<SFontAdvances> fontAdvances;
    std::size_t lastFont = 0;      // index into fontAdvances of the latest font looked up
    std::vector<int> missingAdvances;  // per-call scratch: items whose advance is not cached
};

struct STextDeviceHandle {
    fz_device super;
    CTextDevice* dev;
};

CTextDevice& Dev(fz_device* dev) {
    return *reinterpret_cast<STextDeviceHandle*>(dev)->dev;
}

// Starts a new, empty span in the device (the characters' storage is reused).
void StartSpan(text_device_state& cur, const text_style* style, const fz_matrix& matrix) {
    cur.span.text.clear();
    cur.span.bbox = fz_box_f{};
    cur.span.text_seq = 0;
    cur.span.cmd_seq = 0;
    cur.span.style = style;
    cur.span.matrix = matrix;
    cur.span.ignore = 0;
    cur.spanStarted = style != nullptr;
}

// Hands the device's line to the page in storage of its own size; the device's line keeps its
// storage for the next line, so a line's spans are not reallocated as they come.
void EmitLine(CTextDevice& d) {
    text_line& scratch = d.cur.line;
    if (!scratch.spans.empty()) {
        text_line out;
        out.bbox = scratch.bbox;
        out.spans.reserve(scratch.spans.size());
        for (text_span& span : scratch.spans) {
            out.spans.push_back(std::move(span));
        }
        insert_line(*d.page, std::move(out));
    }
    scratch.spans.clear();
    scratch.bbox = fz_box_f{};
}

// Ends the line: the span goes to the line, the line to the page, and both start afresh.
void BreakLine(CTextDevice& d, const text_style* style, const fz_matrix& matrix) {
    append_span(d.cur.line, d.cur.span, *d.state);
    EmitLine(d);
    StartSpan(d.cur, style, matrix);
}

// Adds one character (fz_add_text_char_imp): starts spans as the rules say and grows the span.
void AddCharImp(CTextDevice& d, text_style* style, const fz_matrix& matrix, int32_t c, const fz_box_f& box,
                uint32_t baseGlyph) {
    text_device_state& cur = d.cur;
    if (!cur.spanStarted) {
        cur.span.style = style;
        cur.span.matrix = matrix;
        cur.spanStarted = true;
    }
    if (c < 32 || c == 0x00A0 || c == 0x2029 || c == 0x3000) {
        c = kSpace;
    }
    const bool oneSpace = cur.span.text.size() == 1 && cur.span.text[0].c == kSpace;
    if (c == kSpace || style->new_span == 1 || oneSpace) {
        append_span(cur.line, cur.span, *d.state);
        StartSpan(cur, style, matrix);
        style->new_span = 0;
    }
    text_char ch;
    ch.bbox = box;
    ch.c = c;
    ch.glyph = static_cast<uint32_t>(d.state->charSeqNum);
    ch.base_glyph = baseGlyph;
    GrowBox(cur.span.bbox, box, cur.span.text.empty());
    cur.span.text.push_back(ch);
    cur.span.cmd_seq = d.state->cmdSeqNum;
    cur.span.ignore = d.state->ignoreText;
}

// Splits the ligature characters into letters over equal parts of the box (fz_add_text_char).
void AddChar(CTextDevice& d, text_style* style, const fz_matrix& matrix, int32_t c, const fz_box_f& box,
             uint32_t baseGlyph) {
    const char* letters = nullptr;
    switch (c) {
    case 0xFB00: letters = "ff"; break;
    case 0xFB01: letters = "fi"; break;
    case 0xFB02: letters = "fl"; break;
    case 0xFB03: letters = "ffi"; break;
    case 0xFB04: letters = "ffl"; break;
    case 0xFB05:
    case 0xFB06: letters = "st"; break;
    case -1: return;  // one character drawn with several glyphs: only the first carries it
    default:
        AddCharImp(d, style, matrix, c, box, baseGlyph);
        return;
    }
    const int n = letters[2] != '\0' ? 3 : 2;
    const float part = (box.x1 - box.x0) / static_cast<float>(n);
    for (int k = 0; k < n; ++k) {
        fz_box_f b = box;
        b.x0 = box.x0 + part * static_cast<float>(k);
        b.x1 = k + 1 == n ? box.x1 : box.x0 + part * static_cast<float>(k + 1);
        AddCharImp(d, style, matrix, letters[k], b, baseGlyph);
    }
}

// Ascender and descender of a font in text units.
void FontExtent(fz_context* ctx, fz_font* font, const CGlyphNameMapping* glyphNames, float& asc, float& desc) {
    asc = 1.0f;
    desc = 0.0f;
    FT_Face face = static_cast<FT_Face>(fz_font_ft_face(ctx, font));
    if (face != nullptr) {
        if (glyphNames != nullptr && glyphNames->IsFlagged(font)) {
            asc = static_cast<float>(face->ascender) / 1000.0f;
            desc = static_cast<float>(face->descender) / 1000.0f;
        } else if (face->units_per_EM != 0) {
            asc = static_cast<float>(face->ascender) / static_cast<float>(face->units_per_EM);
            desc = static_cast<float>(face->descender) / static_cast<float>(face->units_per_EM);
        }
        return;
    }
    if (fz_font_t3_procs(ctx, font) != nullptr) {
        const fz_rect bbox = fz_font_bbox(ctx, font);
        if (!fz_is_empty_rect(bbox)) {
            asc = bbox.y1;
            desc = bbox.y0;
        }
    }
}

// The cached advances of font. Throws std::bad_alloc.
SFontAdvances& FontAdvances(CTextDevice& d, fz_font* font) {
    std::vector<SFontAdvances>& fonts = d.fontAdvances;
    if (d.lastFont >= fonts.size() || fonts[d.lastFont].font != font) {
        std::size_t k = 0;
        while (k < fonts.size() && fonts[k].font != font) {
            ++k;
        }
        if (k == fonts.size()) {
            fonts.emplace_back();  // may throw: nothing kept yet
            fonts.back().font = fz_keep_font(d.ctx, font);
        }
        d.lastFont = k;
    }
    return fonts[d.lastFont];
}

// The cache page of a glyph index below kMaxCachedGlyph, made when missing. Throws std::bad_alloc.
SAdvancePage& AdvancePage(SFontAdvances& cache, int gid) {
    const std::size_t page = static_cast<std::size_t>(gid) >> kAdvancePageBits;
    if (page >= cache.pages.size()) {
        cache.pages.resize(page + 1);
    }
    if (cache.pages[page] == nullptr) {
        cache.pages[page] = std::make_unique<SAdvancePage>();  // value-initialised: nothing known
    }
    return *cache.pages[page];
}

// The advances of one engine span's items into d.advances (0 for items without a glyph). False when
// the engine failed; the items then advance by 0. The engine is only asked (under its own error
// handling, which keeps the loop's variables out of registers) when a glyph is not cached yet.
bool SpanAdvances(fz_context* ctx, CTextDevice& d, const fz_text_span* span) {
    d.advances.assign(static_cast<std::size_t>(span->len), 0.0f);
    SFontAdvances& cache = FontAdvances(d, span->font);
    float* out = d.advances.data();
    std::vector<int>& missing = d.missingAdvances;
    missing.clear();
    for (int i = 0; i < span->len; ++i) {
        const int gid = span->items[i].gid;
        if (gid < 0) {
            continue;
        }
        if (gid < kMaxCachedGlyph) {
            const SAdvancePage& page = AdvancePage(cache, gid);
            const int k = gid & (kAdvancePageSize - 1);
            if (page.known[k] != 0) {
                out[i] = page.advance[k];
                continue;
            }
        }
        missing.push_back(i);
    }
    if (missing.empty()) {
        return true;
    }
    const int* miss = missing.data();
    const std::size_t misses = missing.size();
    const int code = MuTry(ctx, [&]() noexcept {
        for (std::size_t m = 0; m < misses; ++m) {
            const int i = miss[m];
            const int gid = span->items[i].gid;
            if (gid >= kMaxCachedGlyph) {
                out[i] = fz_advance_glyph(ctx, span->font, gid, 0);
                continue;
            }
            // Every page was made above; a glyph may miss twice in one span.
            SAdvancePage& page = *cache.pages[static_cast<std::size_t>(gid) >> kAdvancePageBits];
            const int k = gid & (kAdvancePageSize - 1);
            if (page.known[k] == 0) {
                page.advance[k] = fz_advance_glyph(ctx, span->font, gid, 0);
                page.known[k] = 1;
            }
            out[i] = page.advance[k];
        }
    });
    if (code != 0) {
        d.advances.assign(static_cast<std::size_t>(span->len), 0.0f);
        return false;
    }
    return true;
}

int32_t ItemUnicode(const CTextDevice& d, const fz_text_span* span, int i) {
    const int ucs = span->items[i].ucs;
    return d.glyphNames != nullptr ? d.glyphNames->CaptureUnicode(span->font, ucs) : ucs;
}

// Adds the characters of one engine span of a text call. index counts the call's items.
void ExtractSpan(fz_context* ctx, CTextDevice& d, const fz_text_span* span, fz_matrix ctm, const double color[3],
                 bool fill, uint32_t& index) {
    if (span->len <= 0) {
        return;
    }
    fz_matrix tm = span->trm;
    tm.e = 0.0f;
    tm.f = 0.0f;
    const fz_matrix lin = fz_concat(tm, ctm);
    const float size = fz_matrix_expansion(lin);
    const int wmode = span->wmode ? 1 : 0;

    const std::size_t stylesBefore = d.sheet->styles.size();
    text_style* style = fz_lookup_text_style(*d.sheet, span->font, size, wmode, color);
    const fz_matrix callMatrix = fz_concat(ctm, tm);
    if (fill || d.sheet->styles.size() != stylesBefore) {
        // Fills set the matrix; a style that a stroke, clip or ignore call has just made starts with
        // that call's matrix rather than none.
        style->matrix = callMatrix;
    }

    float asc = 1.0f;
    float desc = 0.0f;
    FontExtent(ctx, span->font, d.glyphNames, asc, desc);
    const fz_point dirRaw = fz_transform_vector(wmode ? fz_point{0.0f, 1.0f} : fz_point{1.0f, 0.0f}, lin);
    const fz_point dir = Normalised(dirRaw);
    SpanAdvances(ctx, d, span);

    text_device_state& cur = d.cur;
    style->new_span = 1;
    for (int i = 0; i < span->len; ++i) {
        const fz_text_item& item = span->items[i];
        style->new_span = i == 0 ? 1 : 0;

        // fz_concat of tm moved to the item with ctm: the linear part is lin's, the same products.
        fz_matrix trm = lin;
        trm.e = item.x * ctm.a + item.y * ctm.c + ctm.e;
        trm.f = item.x * ctm.b + item.y * ctm.d + ctm.f;

        float dist = 0.0f;
        fz_point delta{0.0f, 0.0f};
        if (cur.pen.x != -1.0f || cur.pen.y != -1.0f) {
            delta = fz_point{trm.e - cur.pen.x, trm.f - cur.pen.y};
            dist = std::sqrt(delta.x * delta.x + delta.y * delta.y);
        }
        if (dist > 0.9f * size) {
            BreakLine(d, style, callMatrix);
            cur.lastchar = kSpace;
        } else if (dist > kWordGap * size) {
            const fz_point move = Normalised(delta);
            const float dot = move.x * dir.x + move.y * dir.y;
            if (std::fabs(dot) > 0.95f && cur.lastchar != kSpace) {
                const fz_rect spaceBox = TransformGlyphRect(fz_rect{-0.2f, desc, 0.0f, asc}, trm);
                AddChar(d, style, callMatrix, kSpace, ToBox(spaceBox), static_cast<uint32_t>(d.state->charSeqNum));
                cur.lastchar = kSpace;
            }
        }

        const float adv = d.advances[static_cast<std::size_t>(i)];
        const fz_box_f box = ToBox(TransformGlyphRect(fz_rect{0.0f, desc, adv, asc}, trm));
        cur.pen = fz_point{trm.e + dirRaw.x * adv, trm.f + dirRaw.y * adv};

        // The items that follow without a glyph are further characters of this glyph.
        int extra = 0;
        while (i + 1 + extra < span->len && span->items[i + 1 + extra].gid < 0) {
            ++extra;
        }
        const uint32_t base = index;
        int32_t last = 0;
        if (extra == 0) {
            d.state->charSeqNum = static_cast<int32_t>(index);
            last = ItemUnicode(d, span, i);
            AddChar(d, style, callMatrix, last, box, base);
        } else {
            const float part = (box.x1 - box.x0) / static_cast<float>(extra + 1);
            for (int j = 0; j <= extra; ++j) {
                fz_box_f b = box;
                b.x0 = box.x0 + part * static_cast<float>(j);
                b.x1 = j == extra ? box.x1 : box.x0 + part * static_cast<float>(j + 1);
                d.state->charSeqNum = static_cast<int32_t>(index + static_cast<uint32_t>(j));
                last = ItemUnicode(d, span, i + j);
                AddChar(d, style, callMatrix, last, b, base);
            }
        }
        cur.lastchar = last;
        index += static_cast<uint32_t>(extra) + 1;
        i += extra;
    }
}

// Adds one text call's characters (fz_text_extract). False when memory ran out.
bool Extract(fz_context* ctx, CTextDevice& d, const fz_text* text, fz_matrix ctm, const double color[3],
             bool fill) noexcept {
    d.state->charSeqNum = 0;
    if (text == nullptr) {
        return true;
    }
    try {
        uint32_t index = 0;
        for (const fz_text_span* span = text->head; span != nullptr; span = span->next) {
            ExtractSpan(ctx, d, span, ctm, color, fill, index);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void FailMemory(fz_context* ctx) {
    fz_throw(ctx, FZ_ERROR_MEMORY, "cannot record captured text");
}

// The device calls. No C++ object with a destructor lives in these frames when they throw.

void fz_text_fill_text(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_colorspace* cs,
                       const float* color, float alpha, fz_color_params cp) {
    float rgb[3] = {0.0f, 0.0f, 0.0f};
    if (cs != nullptr && color != nullptr) {
        if (MuTry(ctx, [&]() noexcept { fz_convert_color(ctx, cs, color, fz_device_rgb(ctx), rgb, nullptr, cp); }) !=
            0) {
            rgb[0] = rgb[1] = rgb[2] = 0.0f;
        }
    }
    const double captured[3] = {CapturedTextColorComponent(rgb[0], alpha), CapturedTextColorComponent(rgb[1], alpha),
                                CapturedTextColorComponent(rgb[2], alpha)};
    if (!Extract(ctx, Dev(dev), text, ctm, captured, true)) {
        FailMemory(ctx);
    }
}

const double kNoColor[3] = {kTextNoColor, 0.0, 0.0};

void fz_text_stroke_text(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state*, fz_matrix ctm,
                         fz_colorspace*, const float*, float, fz_color_params) {
    if (!Extract(ctx, Dev(dev), text, ctm, kNoColor, false)) {
        FailMemory(ctx);
    }
}

void fz_text_clip_text(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_rect) {
    if (!Extract(ctx, Dev(dev), text, ctm, kNoColor, false)) {
        FailMemory(ctx);
    }
}

void fz_text_clip_stroke_text(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state*,
                              fz_matrix ctm, fz_rect) {
    if (!Extract(ctx, Dev(dev), text, ctm, kNoColor, false)) {
        FailMemory(ctx);
    }
}

void fz_text_ignore_text(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm) {
    if (!Extract(ctx, Dev(dev), text, ctm, kNoColor, false)) {
        FailMemory(ctx);
    }
}

// End of the pass: the last span goes to its line and the line to the page.
bool Flush(CTextDevice& d) noexcept {
    try {
        append_span(d.cur.line, d.cur.span, *d.state);
        EmitLine(d);
    } catch (const std::bad_alloc&) {
        return false;
    }
    StartSpan(d.cur, nullptr, fz_identity);
    return true;
}

void fz_text_free_user(fz_context* ctx, fz_device* dev) {
    if (!Flush(Dev(dev))) {
        FailMemory(ctx);
    }
}

void DropTextDevice(fz_context* ctx, fz_device* dev) {
    STextDeviceHandle* handle = reinterpret_cast<STextDeviceHandle*>(dev);
    if (handle->dev != nullptr) {
        for (const SFontAdvances& cache : handle->dev->fontAdvances) {
            fz_drop_font(ctx, cache.font);
        }
    }
    delete handle->dev;
    handle->dev = nullptr;
}

}  // namespace

fz_rect TransformGlyphRect(fz_rect r, const fz_matrix& m) {
    // The same tests, swaps and products, in the same order, as the engine's own.
    if (!(std::fabs(m.b) < FLT_EPSILON && std::fabs(m.c) < FLT_EPSILON) || fz_is_infinite_rect(r)) {
        return fz_transform_rect(r, m);
    }
    if (m.a < 0) {
        std::swap(r.x0, r.x1);
    }
    if (m.d < 0) {
        std::swap(r.y0, r.y1);
    }
    return fz_rect{r.x0 * m.a + r.y0 * m.c + m.e, r.x0 * m.b + r.y0 * m.d + m.f, r.x1 * m.a + r.y1 * m.c + m.e,
                   r.x1 * m.b + r.y1 * m.d + m.f};
}

text_page fz_new_text_page(fz_rect box, CaptureState& state) {
    state.currTextSeqNum = 0;
    text_page page;
    page.mediabox = ToBox(box);
    return page;
}

text_style* fz_lookup_text_style(text_sheet& sheet, fz_font* font, float size, int wmode, const double color[3]) {
    if (!sheet.styles.empty()) {
        text_style* head = sheet.styles.back().get();
        if (head->font == font && head->size == size && head->wmode == wmode && head->script == 0 &&
            (color[0] < -1.0 || (std::fabs(head->r - color[0]) < 0.001 && std::fabs(head->g - color[1]) < 0.001 &&
                                 std::fabs(head->b - color[2]) < 0.001))) {
            return head;
        }
    }
    std::unique_ptr<text_style> style = std::make_unique<text_style>();
    style->id = sheet.next_id;
    style->size = size;
    style->wmode = wmode;
    style->r = color[0];
    style->g = color[1];
    style->b = color[2];
    sheet.styles.push_back(std::move(style));  // may throw: nothing kept yet
    ++sheet.next_id;
    text_style* added = sheet.styles.back().get();
    added->font = fz_keep_font(sheet.context(), font);
    return added;
}

void append_span(text_line& line, const text_span& span, CaptureState& state) {
    if (span.text.empty()) {
        return;
    }
    const bool first = line.spans.empty();
    line.spans.push_back(span);
    GrowBox(line.bbox, span.bbox, first);
    text_span& added = line.spans.back();
    bool word = false;
    for (const text_char& ch : added.text) {
        if (ch.c != kSpace) {
            word = true;
            break;
        }
    }
    if (word) {
        added.text_seq = state.currTextSeqNum++;
    } else {
        added.text_seq = -1;
        added.cmd_seq = -1;
    }
}

void insert_line(text_page& page, text_line&& line) {
    if (line.spans.empty()) {
        return;
    }
    const text_style* style = line.spans.front().style;
    const float size = style != nullptr ? style->size : 1.0f;
    const fz_box_f& lb = line.bbox;
    for (text_block& block : page.blocks) {
        const fz_box_f& bb = block.bbox;
        const float gap = lb.y0 - bb.y1;
        const bool near = gap > -1.5f * size && gap < 0.5f * size;
        const bool overlaps = lb.x0 < bb.x1 && lb.x1 > bb.x0;
        const bool aligned = std::fabs(lb.x0 - bb.x0) < 0.5f * (bb.x1 - bb.x0);
        if (near && overlaps && aligned) {
            const fz_box_f add = lb;
            block.lines.push_back(std::move(line));
            GrowBox(block.bbox, add, false);
            return;
        }
    }
    text_block block;
    block.bbox = lb;
    block.lines.push_back(std::move(line));
    page.blocks.push_back(std::move(block));
}

fz_device* fz_new_text_device(fz_context* ctx, text_sheet& sheet, text_page& page, CaptureState& state,
                              const CGlyphNameMapping* glyphNames) noexcept {
    CTextDevice* impl = new (std::nothrow) CTextDevice{ctx, &sheet, &page, &state, glyphNames, {}, {}, {}, 0, {}};
    if (impl == nullptr) {
        return nullptr;
    }
    try {
        impl->cur.span.text.reserve(64);
        impl->cur.line.spans.reserve(64);
        impl->missingAdvances.reserve(64);
    } catch (const std::bad_alloc&) {
        delete impl;
        return nullptr;
    }
    STextDeviceHandle* handle = nullptr;
    if (MuTry(ctx, [&]() noexcept { handle = fz_new_derived_device(ctx, STextDeviceHandle); }) != 0) {
        delete impl;
        return nullptr;
    }
    handle->dev = impl;
    handle->super.fill_text = fz_text_fill_text;
    handle->super.stroke_text = fz_text_stroke_text;
    handle->super.clip_text = fz_text_clip_text;
    handle->super.clip_stroke_text = fz_text_clip_stroke_text;
    handle->super.ignore_text = fz_text_ignore_text;
    handle->super.close_device = fz_text_free_user;
    handle->super.drop_device = DropTextDevice;
    return &handle->super;
}

}  // namespace nsCapture
