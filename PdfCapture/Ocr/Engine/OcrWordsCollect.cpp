/*
 * Flattens Tesseract's result tree into a word list in iterator order. One iterator serves both
 * loops: the outer one opens a record per word, and the inner one moves through its symbols until
 * the next word begins.
 */
#include "PdfCapture/Ocr/Engine/OcrWordsCollect.h"

#include <cstring>
#include <memory>

#include <tesseract/resultiterator.h>

namespace nsOcr {

void CollectOcrWords(tesseract::ResultIterator& it, std::vector<COcrWord>& words) {
    using tesseract::RIL_BLOCK;
    using tesseract::RIL_PARA;
    using tesseract::RIL_SYMBOL;
    using tesseract::RIL_TEXTLINE;
    using tesseract::RIL_WORD;

    while (!it.Empty(RIL_BLOCK)) {
        // A block without words, such as a picture, must still be stepped over, or the loop would
        // never end.
        if (it.Empty(RIL_WORD)) {
            it.Next(RIL_WORD);
            continue;
        }
        COcrWord word;
        // These flags, the box and the font are read before the symbol loop, which moves the
        // iterator off this word. The first word of a block has all three start flags set.
        word.m_bBlockStart = it.IsAtBeginningOf(RIL_BLOCK);
        word.m_bParaStart = it.IsAtBeginningOf(RIL_PARA);
        word.m_bLineStart = it.IsAtBeginningOf(RIL_TEXTLINE);
        word.m_bLineEnd = it.IsAtFinalElement(RIL_TEXTLINE, RIL_WORD);
        it.BoundingBox(RIL_WORD, &word.m_iLeft, &word.m_iTop, &word.m_iRight, &word.m_iBottom);

        bool bold = false, underlined = false, monospace = false, serif = false, smallcaps = false;
        int fontId = 0;
        // Null with LSTM-only language data: the word then has no engine font name at all.
        const char* fontName = it.WordFontAttributes(&bold, &word.m_bItalic, &underlined, &monospace, &serif,
                                                     &smallcaps, &word.m_iPointSize, &fontId);
        if (fontName != nullptr) {
            word.m_bHasFontName = true;
            word.m_strFontName = fontName;
        }

        do {
            const std::unique_ptr<const char[]> symbol(it.GetUTF8Text(RIL_SYMBOL));
            if (symbol != nullptr && symbol[0] != '\0') {
                word.m_strText += symbol.get();
                // One symbol other than a space is enough to make the word not blank.
                if (std::strcmp(symbol.get(), " ") != 0) word.m_bBlank = false;
            }
            // The last step lands on the next word, so the outer loop needs no step of its own.
            it.Next(RIL_SYMBOL);
        } while (!it.Empty(RIL_BLOCK) && !it.IsAtBeginningOf(RIL_WORD));

        words.push_back(std::move(word));
    }
}

}  // namespace nsOcr
