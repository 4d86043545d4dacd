/*
 * Fits recognised words to their boxes by trial measurement. ApplyOcrWordFonts walks the page tree
 * from flow to word, changes the font name, then asks getFontSize for a size and stores it if
 * positive. getFontSize moves the size in whole points, calling Measure at each step, and compares
 * the resulting width with the box width; height plays no part.
 */
#include "PdfCapture/Ocr/OcrFonts.h"

#include "Common/BaseData/DestinationTypes.h"
#include "Common/BaseData/TextTree.h"

namespace nsOcr {

namespace {

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

constexpr float kSmallestFittedSize = 6.0f;
constexpr float kLargestFittedSize = 72.0f;

bool Measure(const CTextWord& word, GetStringWidthFunc measure, float size, float& width) {
    float height = 0.0f;
    width = 0.0f;
    return measure(word.m_wstrText, word.m_font.m_wstrName, size, word.m_font.m_bBold, word.m_font.m_bItalic,
                   width, height);
}

}  // namespace

float getFontSize(const CTextWord& word, GetStringWidthFunc measure) {
    if (measure == nullptr) return -1.0f;
    const float boxWidth = word.m_layout.siz.sx;
    const float size = word.m_font.m_fSize;
    float width = 0.0f;
    if (!Measure(word, measure, size, width)) return -1.0f;

    float t = size;
    // Shrinking needs a width strictly below the box. With a box of 50 and 5 units of width per
    // point, size 12 measures 60, 11 gives 55, 10 gives 50 and is passed over, and 9 is returned.
    if (width > boxWidth) {
        for (;;) {
            // A failed measurement ends the search at the last size that could be measured, even
            // though that one is still too wide.
            if (!Measure(word, measure, t - 1.0f, width)) return t;
            if (width < boxWidth) return t - 1.0f;
            t -= 1.0f;
            if (t < kSmallestFittedSize) return size;
        }
    }
    // Growing accepts an exact match: with the same box, size 8 measures 40, 9 gives 45, and 10
    // gives 50 and is returned.
    for (;;) {
        if (width == boxWidth) return t;
        // The failed or too wide trial has overwritten width, but t still holds the last size that
        // fitted.
        if (!Measure(word, measure, t + 1.0f, width) || width > boxWidth) return t;
        t += 1.0f;
        // A word with room left even beyond the limit gets its own size back, not the limit.
        if (t > kLargestFittedSize) return size;
    }
}

void ApplyOcrWordFonts(nsPDFData::CTextPage& page, nsPDFData::EFileType type) {
    if (!nsPDFData::DestinationTypeOf(type).ocrWordFonts) return;
    for (CTextBase* flow : page.m_lstTexts) {
        // The type tag is checked before each downcast, because the lists hold base pointers.
        if (flow == nullptr || flow->m_type != CTextBase::emFlow) continue;
        for (CTextBase* block : static_cast<CTextLine*>(flow)->m_lstChildren) {
            if (block == nullptr || block->m_type != CTextBase::emBlock) continue;
            for (CTextBase* line : static_cast<CTextLine*>(block)->m_lstChildren) {
                if (line == nullptr || line->m_type != CTextBase::emLine) continue;
                for (CTextBase* item : static_cast<CTextLine*>(line)->m_lstWords) {
                    if (item == nullptr || item->m_type != CTextBase::emWord) continue;
                    auto* word = static_cast<CTextWord*>(item);
                    // The name must be set before measuring, since Measure passes the word's
                    // current font name to the callback.
                    word->m_font.m_wstrName = L"Times New Roman";
                    const float fitted = getFontSize(*word, page.m_pfnGetStringWidth);
                    if (fitted > 0.0f) word->m_font.m_fSize = fitted;
                }
            }
        }
    }
}

}  // namespace nsOcr
