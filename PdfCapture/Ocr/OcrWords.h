#pragma once
// The engine's recognition result as a flat list of words in reading order, each marked with the
// block, paragraph and text line it starts. The page builders work on this list, so how a result
// becomes page text does not depend on walking the engine's iterator.

#include <string>
#include <vector>

namespace nsOcr {

struct COcrWord {
    bool m_bBlockStart = false;  // first word of an engine block
    bool m_bParaStart = false;   // first word of a paragraph
    bool m_bLineStart = false;   // first word of a text line
    bool m_bLineEnd = false;     // last word of its text line
    // Pixel box in the recognised image, top-left origin.
    int m_iLeft = 0;
    int m_iTop = 0;
    int m_iRight = 0;
    int m_iBottom = 0;
    std::string m_strText;        // UTF-8, the word's symbols joined
    bool m_bBlank = true;         // every symbol was empty or a single space: the word carries no text
    bool m_bHasFontName = false;  // the engine named a font (LSTM-only language data never does)
    std::string m_strFontName;    // that name, UTF-8
    bool m_bItalic = false;       // the engine reported italic
    int m_iPointSize = 0;         // the engine's size for the word's row, in points at the resolution it worked at
};

}  // namespace nsOcr
