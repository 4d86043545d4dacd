#pragma once
// The engine side of one page capture: the page recorded once into a command list, the text pass
// into a text page, and the graphics pass into a white RGB pixmap through the capture drawing
// device. Everything it makes is freed by its destructor, in any state, so a capture that fails half
// way leaks nothing. Every engine call is guarded; failures come back as the engine's error code.
//
// The pixmap of the graphics pass and the command list stay alive until the capture is destroyed,
// because the image regions of the page are cut from that pixmap, or from another replay of the list.

#include <mupdf/fitz.h>

#include "PdfCapture/Capture/CaptureState.h"
#include "PdfCapture/Capture/CommandList.h"
#include "PdfCapture/Capture/DrawCapture.h"
#include "PdfCapture/Capture/TextCapture.h"

namespace nsCapture {

class CPageCapture {
public:
    // The state must be the one the capture lock guards (or a test's own); both must outlive this.
    CPageCapture(fz_context* ctx, nsCapture::CaptureState& state);
    ~CPageCapture();
    CPageCapture(const CPageCapture&) = delete;
    CPageCapture& operator=(const CPageCapture&) = delete;

    // Records the page's content (annotations included) into the command list. 0 or the error code;
    // a page an engine error cut short is kept (0) and recordOutcome() tells why it ended.
    int Record(fz_page* page);
    const nsCapture::SRecordOutcome& recordOutcome() const { return m_record; }

    // Text pass over the recorded list: identity transform, whole plane, fake-bold detection on.
    // bounds is the page box. glyphNames may be null. 0 or the error code.
    int TextPass(const fz_rect& bounds, const nsCapture::CGlyphNameMapping* glyphNames);

    // Graphics pass: the page box scaled by render_dpi / 72 and rounded outward gives the pixmap,
    // cleared to white; painted areas and clipped glyphs are emptied and the list is replayed into
    // a capture drawing device. A page too large for the pixel cap is captured at a lower
    // resolution (render_dpi is lowered to match; point geometry is unchanged). 0 or the error code.
    // Without paint no pixmap is made and nothing is drawn: the records are the same, and pixmap()
    // stays null (Rerender still paints).
    int GraphicsPass(const fz_rect& bounds, bool paint = true);

    // Replays the list once more, with the same transform and box, into a new white pixmap through
    // a capture drawing device in the state's current modes (drawText, drawTableLine). The caller
    // drops the pixmap (fz_drop_pixmap with context()). Null on failure.
    fz_pixmap* Rerender();

    fz_context* context() const { return m_ctx; }
    nsCapture::CaptureState& state() const { return m_state; }
    const nsCapture::CCommandList& commandList() const { return m_list; }
    nsCapture::text_page& textPage() { return m_textPage; }
    // The graphics pass's pixmap and what its device recorded (null before a successful pass).
    fz_pixmap* pixmap() const { return m_pixmap; }
    nsCapture::CDrawCaptureLists* drawLists() const;
    fz_matrix transform() const { return m_top; }
    fz_irect deviceBox() const { return m_box; }

private:
    fz_context* m_ctx;
    nsCapture::CaptureState& m_state;
    nsCapture::CCommandList m_list;
    nsCapture::SRecordOutcome m_record;
    nsCapture::text_sheet m_sheet;
    nsCapture::text_page m_textPage;
    fz_matrix m_top = fz_identity;
    fz_irect m_box{};
    fz_pixmap* m_pixmap = nullptr;
    fz_device* m_drawDevice = nullptr;
};

// A white RGB pixmap (no alpha) for the device box; null on failure.
fz_pixmap* NewWhitePixmap(fz_context* ctx, const fz_irect& box);

}  // namespace nsCapture
