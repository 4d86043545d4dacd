#pragma once
// The lines of a text box in the iWork writers that lay a block out line by line (Keynote,
// Numbers): a paragraph per line, empty paragraphs for the vertical gap above it, a line break
// closing every line but the last, and in each line the runs of its words, where consecutive words
// linked to one address share one link element. The styles, the empty paragraphs and the link
// element are each writer's own, handed in as hooks.

#include <functional>
#include <string>
#include <vector>

namespace nsPDFData {
class CLogicTable;
class CTextLine;
class CTextWord;
}  // namespace nsPDFData

namespace nsIWork {

class CWordGapText;

// One line as its words' runs leave it.
struct CLineRuns {
    float height = 0.0f;      // in: the line's own height; lowered to the least measured word height
    float width = 0.0f;       // the gaps and measured word widths, summed
    float lastHeight = 0.0f;  // the last measured word height; 0 when no word was measured
    std::vector<float> tabStops;
    bool startsAtFirstWord = false;  // in: no white space in front of the first word (a cell's line)
};

struct CLineHooks {
    // The word's character style and the style of the white space in front of it.
    std::function<void(const nsPDFData::CTextWord* word, const nsPDFData::CTextWord* previous,
                       const nsPDFData::CTextWord* first, std::wstring& wordStyle, std::wstring& spaceStyle)>
        wordStyles;
    // The link element around the runs of words linked to one address.
    std::function<std::wstring(int kind, const std::wstring& address, const std::wstring& runs)> link;
};

// The XML of a character style named name with the look of word; the flags leave out, in order, every
// decoration, the background, the underline and the strike-through.
using CharacterStyleXml = std::function<std::wstring(const nsPDFData::CTextWord* word, const std::wstring& name,
                                                     bool plain, bool noBackground, bool noUnderline,
                                                     bool noStrike)>;

// The name of the character style of the white space in front of word, numbered number and ending
// in suffix; its XML goes to xml. A line's first word gives the space its own look, bare of
// decoration; any other word the previous word's look, keeping a background, an underline or a
// strike-through only where both words agree on it.
std::wstring SpaceStyle(const nsPDFData::CTextWord* word, const nsPDFData::CTextWord* previous,
                        const nsPDFData::CTextWord* first, int number, const std::wstring& suffix,
                        const CharacterStyleXml& style, std::wstring& xml);

// The runs of the line's words (null entries are passed over), the first word's gap measured from
// left. Only a usable measurement (finite, above 0) lowers the line's height: a failed one would set
// its spacing to 0. Page links get no link element: a box has no bookmarks to point at.
std::wstring LineWordRuns(const std::vector<const nsPDFData::CTextWord*>& words, const CWordGapText& text,
                          const CLineHooks& hooks, float left, bool relative, CLineRuns& line);

// How many whole 10-point empty paragraphs stand for a gap: at most nsWriters::kMaxGapTens (1500,
// GapBound.h), the bound every writer's gaps share. 0 for a gap below 10 or not finite.
int EmptyParagraphTens(float gap);

// The empty paragraphs that stand for a vertical gap: one of tenPointStyle for each of
// EmptyParagraphTens, then one for the rest in the style restStyle names. Nothing for a gap that is
// not above 0 or not finite.
std::wstring EmptyParagraphs(float gap, const std::wstring& tenPointStyle,
                             const std::function<std::wstring(float rest)>& restStyle);

// As EmptyParagraphs, except that a gap from 0 up to 10 pt, 0 included, is one paragraph in the
// style restStyle names: the Pages writers hold every line's place, even where lines touch.
std::wstring EmptyParagraphsFromZero(float gap, const std::wstring& tenPointStyle,
                                     const std::function<std::wstring(float rest)>& restStyle);

struct CBlockHooks {
    // A table among the block's children; tables are passed over without one.
    std::function<void(const nsPDFData::CLogicTable* table)> table;
    // The paragraphs that stand for a vertical gap above a line.
    std::function<std::wstring(float gap)> emptyParagraphs;
    // The runs of one line (LineWordRuns over the writer's words).
    std::function<std::wstring(const nsPDFData::CTextLine* line, CLineRuns& runs)> words;
    // The name of the paragraph style of a line of this height with these tab stops.
    std::function<std::wstring(float lineHeight, const std::vector<float>& tabStops)> paragraphStyle;
};

struct CBlockLines {
    std::wstring paragraphs;  // empty when the block holds no line
    float height = 0.0f;      // the gaps and the lines' last measured word heights, summed
    float width = 0.0f;       // the block's width, or its widest line where that is wider
};

// The block's lines as paragraphs, each line's top moved by offset; top is where the first gap
// is measured from. Without a words hook only the tables are handed on.
CBlockLines BlockLines(const nsPDFData::CTextLine* block, float top, float offset, const CBlockHooks& hooks);

}  // namespace nsIWork
