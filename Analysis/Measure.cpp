/*
 * Measures words and single spaces through a callback and keeps each result in the word itself.
 * The two size functions zero their outputs, narrow the element to a text word and pass one of its
 * two size fields to a shared helper, which answers from that field or fills it. The width and
 * line height functions go through them and so share those fields. A stored size is not tied to
 * the text, font or callback that gave it, so code that changes a measured word must also reset
 * its sizes.
 */
#include "Analysis/Measure.h"

#include <algorithm>
#include <cmath>

namespace nsAnalysis {

using nsPDFData::CSize;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

// Answers from cache when the cached width is above 0; otherwise measures text and caches the result.
void MeasureCached(const CTextWord& word, const std::wstring& text, CSize& cache, float& width, float& height,
                   GetStringWidthFunc callback) {
    if (cache.sx > 0.0f) {
        width = cache.sx;
        height = cache.sy;
        return;
    }
    float w = 0.0f;
    float h = 0.0f;
    if (callback != nullptr) {
        const bool ok = callback(text, word.m_font.m_wstrName, word.m_font.m_fSize, word.m_font.m_bBold,
                                 word.m_font.m_bItalic, w, h);
        // A failure must leave 0, 0 so the word is measured again; a non-finite size would poison
        // every line height and spacing computed from it.
        if (!ok || !std::isfinite(w) || !std::isfinite(h)) {
            w = 0.0f;
            h = 0.0f;
        }
    }
    // The reference is to a field of the word itself, so this write is what later requests see.
    // Without a callback it stores 0, 0, which still counts as unmeasured.
    cache = CSize(w, h);
    width = w;
    height = h;
}

}  // namespace

GetStringWidthFunc GetMeasureCallback(const nsPDFData::CTextPage* page) {
    return page != nullptr ? page->m_pfnGetStringWidth : nullptr;
}

void CalculateWordSize(CTextBase* word, float& width, float& height, GetStringWidthFunc callback) {
    width = 0.0f;
    height = 0.0f;
    auto* textWord = AsTextWord(word);
    if (textWord == nullptr) {
        return;
    }
    MeasureCached(*textWord, textWord->m_wstrText, textWord->m_measuredSize, width, height, callback);
}

void CalculateWordSpaceSize(CTextBase* word, float& width, float& height, GetStringWidthFunc callback) {
    width = 0.0f;
    height = 0.0f;
    auto* textWord = AsTextWord(word);
    if (textWord == nullptr) {
        return;
    }
    static const std::wstring kSpace(L" ");
    MeasureCached(*textWord, kSpace, textWord->m_spaceSize, width, height, callback);
}

float MeasuredWidth(CTextBase* word, GetStringWidthFunc callback) {
    float width = 0.0f;
    float height = 0.0f;
    CalculateWordSize(word, width, height, callback);
    return width;
}

float MeasuredSpaceWidth(CTextBase* word, GetStringWidthFunc callback) {
    float width = 0.0f;
    float height = 0.0f;
    CalculateWordSpaceSize(word, width, height, callback);
    return width;
}

float getLineHeight(CTextLine* line, GetStringWidthFunc callback) {
    if (line == nullptr) {
        return -1.0f;
    }
    if (line->m_type == CTextBase::emTable) {
        return line->m_layout.siz.sy;
    }
    // Heights of 0, 11.5 and 9 give 11.5; words that all fail to measure give 0, so -1 is left
    // only when there are no words.
    float result = -1.0f;
    for (CTextBase* word : line->m_lstWords) {
        float w = 0.0f;
        float h = 0.0f;
        CalculateWordSize(word, w, h, callback);
        result = std::max(result, h);
    }
    return result;
}

}  // namespace nsAnalysis
