#pragma once
// State the capture devices and the command-list replay share while one page is captured: the
// render resolution, the mode switches, the sequence counters and four registries (painted areas,
// clipped glyphs, table rules, fake-bold text).
//
// One CaptureState object is handed to every device and replay of a capture instead of globals; the
// reader uses ProcessCaptureState() under the capture lock (CaptureLock.h), tests make their own.
// Only the graphic identifier counter is truly process-wide (g_graphicSeqNum below): identifiers stay
// unique across pages, documents and readers. It is 64-bit, so a long session cannot wrap it.

#include <atomic>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "Common/BaseData/Geometry.h"
#include "PdfCapture/Capture/RectTests.h"

namespace nsCapture {

// Next graphic identifier handed out when a page is recorded, and when image cropping makes images of
// its own. Starts at 0 and is never reset.
extern std::atomic<int64_t> g_graphicSeqNum;

// Takes the next identifier (returns the current value and counts on).
int64_t TakeGraphicSeqNum();

// Glyphs of one text command that a clip cuts away. Indexes are 32-bit so long text calls never wrap.
struct sClippedGlyph {
    int32_t cmdSeq = 0;                 // command number of the text command
    std::vector<uint32_t> glyphIndexes; // glyph indexes within the text object, ascending
};

// A path that table detection consumed as a table rule.
struct sTableLine {
    int64_t id = 0;                // graphic identifier of the path
    nsPDFData::CLayout layout;     // the rule's rectangle in points
};

// Ascending graphic identifier, for sorting the table-rule registry.
bool SortByIndex(const sTableLine& a, const sTableLine& b);

class CaptureState {
public:
    // --- mode and counters (the per-capture globals) ---
    float render_dpi = 120.0f;       // resolution of the drawing pass: 120 for page reads, 72 for recognition
    int32_t drawText = 0;            // 0: capture pass (record, no glyphs); above 0: plain rendering
    int32_t drawTile = 0;            // drawText as it was when the outermost tiling pattern began
    int64_t currGraphicSeqNum = 0;   // identifier of the path, shade, image or tile-end command being replayed
    int32_t cmdSeqNum = 0;           // number of the command being replayed (its list position, from 1)
    int32_t currTextSeqNum = 0;      // next text sequence number of the text page being filled
    int32_t charSeqNum = 0;          // glyph index, within its text object, of the character being added
    int32_t ignoreText = 0;          // 1 while the text of the running command is to be marked ignored
    int32_t ignoreNext = 0;          // command number of the stroked copy of fake bold still to come; 0 none
    int32_t extractText = 0;         // 1 during the text pass of a page read: enables fake-bold detection
    int32_t drawTableLine = 1;       // 0: paths whose identifier is a registered table rule are skipped
    // Device-space bounds of the text of the command being replayed (its recorded bounds, which hold
    // every glyph with a margin), while one is; a glyph-by-glyph test is needed only without them.
    bool cmdTextBoundsKnown = false;
    float cmdTextBounds[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // x0, y0, x1, y1

    // --- registries (private below so their order invariants hold) ---

    // Painted areas, in insertion order.
    void addAreaPainted(const CIntBox& box);
    int isAreaPainted(const CIntBox& box) const;  // 1 when a registered box overlaps (HasCommonPaintedArea)
    const std::vector<CIntBox>& lstPaintedArea() const { return m_lstPaintedArea; }
    void clearPaintedAreas() { m_lstPaintedArea.clear(); }

    // Clipped glyphs: entries in ascending command number, indexes ascending within an entry. A
    // repeated pair is accepted (kept once).
    void addClippedGlyph(int32_t cmdSeq, uint32_t glyphIndex);
    bool isGlyphClipped(int32_t cmdSeq, uint32_t glyphIndex) const;
    const std::vector<sClippedGlyph>& vecClippedText() const { return m_vecClippedText; }
    void clearClippedGlyphs() { m_vecClippedText.clear(); }

    // Table rules, in insertion order until SortTableLines. addTableLines keeps the first rectangle
    // given for an identifier; isTableLine answers in either order.
    void addTableLines(int64_t id, const nsPDFData::CLayout& layout);
    void SortTableLines();
    int isTableLine(int64_t id) const;
    const std::vector<sTableLine>& lstTableLines() const { return m_lstTableLines; }
    void clearTableLines();

    // Command numbers of fake-bold fill-text commands, ascending.
    void addBoldText(int32_t cmdSeq);
    bool isBoldText(int32_t cmdSeq) const;
    const std::vector<int32_t>& vecBoldText() const { return m_vecBoldText; }
    void clearBoldText() { m_vecBoldText.clear(); }

    // Reset points of a capture.
    void BeginPageCapture(float dpi);  // render_dpi = dpi, drawText = 0
    void BeginDrawingPass();           // empties painted areas and clipped glyphs
    void BeginReplay();                // cmdSeqNum = 0, ignoreNext = 0

private:
    std::vector<CIntBox> m_lstPaintedArea;
    std::vector<sClippedGlyph> m_vecClippedText;
    std::vector<sTableLine> m_lstTableLines;
    std::unordered_set<int64_t> m_tableLineIds;
    std::vector<int32_t> m_vecBoldText;
};

// The process's capture state, used by the page reader under the capture lock.
CaptureState& ProcessCaptureState();

}  // namespace nsCapture
