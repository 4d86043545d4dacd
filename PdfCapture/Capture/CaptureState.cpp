/*
 * Keeps the registries and counters that one page capture fills and later steps query. Clipped
 * glyphs and bold text live in sorted vectors, so additions search for their place only when they
 * arrive out of order and queries can use binary search. Table rules pair a list with a set of
 * identifiers, and the two must change together. The Begin methods reset only their own part of
 * the state, so the rest carries over from one pass to the next.
 */
#include "PdfCapture/Capture/CaptureState.h"

#include <algorithm>

namespace nsCapture {

std::atomic<int64_t> g_graphicSeqNum{0};

int64_t TakeGraphicSeqNum() {
    // Relaxed order is enough, because callers need a unique number and no other data is published
    // with it.
    return g_graphicSeqNum.fetch_add(1, std::memory_order_relaxed);
}

bool SortByIndex(const sTableLine& a, const sTableLine& b) {
    return a.id < b.id;
}

void CaptureState::addAreaPainted(const CIntBox& box) {
    m_lstPaintedArea.push_back(box);
}

int CaptureState::isAreaPainted(const CIntBox& box) const {
    for (const CIntBox& painted : m_lstPaintedArea) {
        if (HasCommonPaintedArea(painted, box)) {
            return 1;
        }
    }
    return 0;
}

void CaptureState::addClippedGlyph(int32_t cmdSeq, uint32_t glyphIndex) {
    // Entries stay in ascending command order and indexes ascending within an entry, whatever order
    // the calls come in; the common case is an append at the tail.
    auto entry = m_vecClippedText.end();
    if (m_vecClippedText.empty() || m_vecClippedText.back().cmdSeq < cmdSeq) {
        entry = m_vecClippedText.insert(m_vecClippedText.end(), sClippedGlyph{cmdSeq, {}});
    } else if (m_vecClippedText.back().cmdSeq == cmdSeq) {
        entry = m_vecClippedText.end() - 1;
    } else {
        // With entries for commands 3 and 7, a glyph of command 5 finds entry 7 here and its new
        // entry goes in before it.
        entry = std::lower_bound(m_vecClippedText.begin(), m_vecClippedText.end(), cmdSeq,
                                 [](const sClippedGlyph& e, int32_t seq) { return e.cmdSeq < seq; });
        if (entry == m_vecClippedText.end() || entry->cmdSeq != cmdSeq) {
            entry = m_vecClippedText.insert(entry, sClippedGlyph{cmdSeq, {}});
        }
    }
    std::vector<uint32_t>& indexes = entry->glyphIndexes;
    if (indexes.empty() || indexes.back() < glyphIndex) {
        indexes.push_back(glyphIndex);
        return;
    }
    auto pos = std::lower_bound(indexes.begin(), indexes.end(), glyphIndex);
    if (pos == indexes.end() || *pos != glyphIndex) {
        indexes.insert(pos, glyphIndex);
    }
}

bool CaptureState::isGlyphClipped(int32_t cmdSeq, uint32_t glyphIndex) const {
    auto entry = std::lower_bound(m_vecClippedText.begin(), m_vecClippedText.end(), cmdSeq,
                                  [](const sClippedGlyph& e, int32_t seq) { return e.cmdSeq < seq; });
    if (entry == m_vecClippedText.end() || entry->cmdSeq != cmdSeq) {
        return false;
    }
    return std::binary_search(entry->glyphIndexes.begin(), entry->glyphIndexes.end(), glyphIndex);
}

void CaptureState::addTableLines(int64_t id, const nsPDFData::CLayout& layout) {
    // The set decides first, so a repeated identifier leaves the list and its first rectangle
    // untouched.
    if (!m_tableLineIds.insert(id).second) {
        return;
    }
    m_lstTableLines.push_back(sTableLine{id, layout});
}

void CaptureState::SortTableLines() {
    std::stable_sort(m_lstTableLines.begin(), m_lstTableLines.end(), SortByIndex);
}

int CaptureState::isTableLine(int64_t id) const {
    return m_tableLineIds.count(id) != 0 ? 1 : 0;
}

void CaptureState::clearTableLines() {
    m_lstTableLines.clear();
    m_tableLineIds.clear();
}

void CaptureState::addBoldText(int32_t cmdSeq) {
    // Commands that arrive in ascending order take this append; a repeat or a late one falls
    // through to the search below.
    if (m_vecBoldText.empty() || m_vecBoldText.back() < cmdSeq) {
        m_vecBoldText.push_back(cmdSeq);
        return;
    }
    auto pos = std::lower_bound(m_vecBoldText.begin(), m_vecBoldText.end(), cmdSeq);
    if (pos == m_vecBoldText.end() || *pos != cmdSeq) {
        m_vecBoldText.insert(pos, cmdSeq);
    }
}

bool CaptureState::isBoldText(int32_t cmdSeq) const {
    return std::binary_search(m_vecBoldText.begin(), m_vecBoldText.end(), cmdSeq);
}

void CaptureState::BeginPageCapture(float dpi) {
    // The registries are left alone here; painted areas and clipped glyphs are emptied by
    // BeginDrawingPass, table rules and bold text by their own clear methods.
    render_dpi = dpi;
    drawText = 0;
}

void CaptureState::BeginDrawingPass() {
    m_lstPaintedArea.clear();
    m_vecClippedText.clear();
}

void CaptureState::BeginReplay() {
    cmdSeqNum = 0;
    ignoreNext = 0;
}

CaptureState& ProcessCaptureState() {
    // The static is built once even if threads race to the first call, but later access to its
    // fields has no lock of its own.
    static CaptureState state;
    return state;
}

}  // namespace nsCapture
