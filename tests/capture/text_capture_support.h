#pragma once
// Helpers for the text capture tests: a text device over its own sheet and page, and flat views of
// what it captured.

#include <memory>
#include <string>
#include <vector>

#include <mupdf/fitz.h>

#include "PdfCapture/Capture/CaptureState.h"
#include "PdfCapture/Capture/MuTry.h"
#include "PdfCapture/Capture/TextCapture.h"
#include "command_list_support.h"

namespace capture_test {

// One text pass: the sheet, the page and the device writing into them.
class TextPass {
public:
    TextPass(fz_context* c, nsCapture::CaptureState& s, const nsCapture::CGlyphNameMapping* glyphNames = nullptr,
             fz_rect box = fz_make_rect(0, 0, 612, 792))
        : ctx(c), state(s), sheet(c), page(nsCapture::fz_new_text_page(box, s)) {
        dev = nsCapture::fz_new_text_device(ctx, sheet, page, state, glyphNames);
    }
    ~TextPass() {
        Close();
        fz_drop_device(ctx, dev);
    }
    TextPass(const TextPass&) = delete;
    TextPass& operator=(const TextPass&) = delete;

    // Flushes the last span and line (once).
    int Close() {
        if (closed || dev == nullptr) {
            return 0;
        }
        closed = true;
        return nsCapture::MuTry(ctx, [&]() noexcept { fz_close_device(ctx, dev); });
    }

    // Every span of the page, in block, line, span order.
    std::vector<const nsCapture::text_span*> Spans() const {
        std::vector<const nsCapture::text_span*> out;
        for (const nsCapture::text_block& b : page.blocks) {
            for (const nsCapture::text_line& l : b.lines) {
                for (const nsCapture::text_span& s : l.spans) {
                    out.push_back(&s);
                }
            }
        }
        return out;
    }

    // The non-space spans.
    std::vector<const nsCapture::text_span*> Words() const {
        std::vector<const nsCapture::text_span*> out;
        for (const nsCapture::text_span* s : Spans()) {
            if (s->text_seq >= 0) {
                out.push_back(s);
            }
        }
        return out;
    }

    std::size_t LineCount() const {
        std::size_t n = 0;
        for (const nsCapture::text_block& b : page.blocks) {
            n += b.lines.size();
        }
        return n;
    }

    fz_context* ctx;
    nsCapture::CaptureState& state;
    nsCapture::text_sheet sheet;
    nsCapture::text_page page;
    fz_device* dev = nullptr;
    bool closed = false;
};

// A span's characters as UTF-32.
inline std::u32string SpanText(const nsCapture::text_span& span) {
    std::u32string s;
    for (const nsCapture::text_char& c : span.text) {
        s.push_back(static_cast<char32_t>(c.c));
    }
    return s;
}

// Plain ASCII view (other characters as '?') for readable failure messages.
inline std::string Ascii(const nsCapture::text_span& span) {
    std::string s;
    for (const nsCapture::text_char& c : span.text) {
        s.push_back(c.c > 0 && c.c < 128 ? static_cast<char>(c.c) : '?');
    }
    return s;
}

}  // namespace capture_test
