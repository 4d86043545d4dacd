#pragma once
// Turns the text page of a capture's text pass into the page model: one CTextWord per span, words
// gathered into lines, each line wrapped in a block inside a flow of the page's text list (kept
// sorted by top), and vertical runs in floating text boxes.
//
// On the way it drops text nobody sees (glyphs a clip cut away, spans under later paint or inside a
// user image area, glyphs drawn twice at one place), derives each word's size, colour, bold and
// italic, asks the font matcher for a system font, and afterwards picks the CJK fonts of the page.
//
// Geometry is in points, origin top left, y downward. Text colours are r, g, b on 0..1, alpha 255.

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "Common/BaseData/BaseData.h"
#include "PdfCapture/Capture/TextCapture.h"

class CFontMatcher;
struct fz_context;

namespace nsCapture {

// What the conversion reads besides the text page. The capture state must be the one the text pass
// and the drawing pass of the same page filled (clipped glyphs, fake-bold text).
struct STextModelInputs {
    fz_context* ctx = nullptr;               // the context the text page's fonts belong to
    const CaptureState* state = nullptr;     // registries of the page's capture; null: none apply
    CFontMatcher* fontMatcher = nullptr;     // null: words keep the PDF's own font names
    GetStringWidthFunc measure = nullptr;    // text-measuring callback; null: nothing measures
};

// The conversion. filledRects (the decoration pass's rectangle candidates) are sorted by command
// number, the page's images likewise (stable); both hide the spans they cover when painted later.
// The page rectangle and images must be set. With recordCJK the font matcher records words holding
// CJK characters for SetCJKFontsForWords.
void fz_set_text_page_for_table(const text_page& textPage, std::vector<nsPDFData::CGraphicsLine*>& filledRects,
                                nsPDFData::CTextPage* page, bool recordCJK, const STextModelInputs& in);

// Counter-clockwise rotation in whole degrees, 0..359, of the matrix a, b, c, d (callers negate b
// and c of a text matrix, page space having y downward). A degenerate matrix (a and c both 0, or
// anything not finite) gives 0.
int getMatrixRotateValue(float a, float b, float c, float d);

// True when a rotation is within 9 degrees of 90 or 270.
bool IsVerticalRotation(int degrees);

// Font size rounding: fraction below 0.3 drops, below 0.8 gives .5, else the next integer.
float RoundFontSize(float size);

// The size of a span: |d| of its matrix for horizontal text, |c| for vertical text, the style's
// nominal size when that is below 5 or above 100; then rounded.
float SpanFontSize(const fz_matrix& matrix, bool vertical, float nominalSize);

// The font name as the PDF spells it: UTF-8 when the bytes are valid UTF-8, else one character per
// byte (Latin-1). Null gives "".
std::wstring DecodePdfFontName(const char* name);

// Whether the word continues the line whose last word is prev (same engine line).
bool needMergeWords(const nsPDFData::CTextWord& prev, const nsPDFData::CTextWord& word, GetStringWidthFunc measure);
// Whether line continues prevLine (a later engine line at the same height).
bool needMergeWordsBetweenLines(const nsPDFData::CTextLine& prevLine, const nsPDFData::CTextLine& line,
                                GetStringWidthFunc measure);

// What the duplicate search keeps of the words of one line while the line grows: the box around each
// word's character rectangles, by the word's place in the line, so a word none of whose glyphs can
// meet the new one is passed over whole, and the box around all words but the last, so a new word
// beyond them all passes the line over without a look at its words. Words may be appended to the line
// and characters to its last word; any other change to the line or its words needs Clear.
struct SLineGlyphBoxes {
    struct SBox {
        bool usable = false;  // every rectangle had a finite position and a finite, non-negative size
        float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    };
    struct SEntry {
        const nsPDFData::CTextWord* word = nullptr;
        size_t count = 0;  // the word's rectangle count when the box was taken
        SBox box;
    };
    const nsPDFData::CTextLine* line = nullptr;  // the line the boxes are of
    std::vector<SEntry> entries;  // used only for the word it was taken from, with as many rectangles
    size_t covered = 0;           // leading words whose boxes make up coveredBox
    bool coveredAny = false;      // coveredBox holds at least one box
    SBox coveredBox{true};
    SEntry searched;  // the word the last search ran for, while the search removed nothing from it

    void Clear() {
        line = nullptr;
        entries.clear();
        covered = 0;
        coveredAny = false;
        coveredBox = SBox{true};
        searched = SEntry{};
    }
};
// The word just appended to the line is the one the last search with the boxes ran for, unchanged
// since: the box that search took of it is kept for it.
void KeepSearchedBox(SLineGlyphBoxes& boxes, const nsPDFData::CTextLine& line);

// The tops of the page's text list in its order, so the duplicate search starts at the first flow that
// can reach down to a word instead of at the first of the page. Tell it of each flow put into the list
// (NoteFlowInserted); set dirty on any other change to the list or to the rectangle of a flow in it,
// and the list is read again before the next use.
struct SPageFlows {
    bool dirty = true;
    bool ordered = false;  // the tops rise along the list and every top and height is finite
    float maxHeight = 0.0f;
    std::vector<const nsPDFData::CTextBase*> flows;
    std::vector<float> tops;
};
// The flow went into the list after every flow whose top is not below its own, before the rest.
void NoteFlowInserted(SPageFlows& flows, const nsPDFData::CTextBase* flow);

// Removes from word the characters that duplicate text already on the page (flows of the text list,
// then the current line, with its boxes when given). True when anything was removed.
bool RemoveDuplicatedGlyphsInPage(nsPDFData::CTextPage& page, const nsPDFData::CTextLine* currentLine,
                                  nsPDFData::CTextWord& word, SLineGlyphBoxes* currentLineBoxes = nullptr,
                                  SPageFlows* flows = nullptr);
// The same against the words of one line.
bool RemoveDuplicatedGlyphsInLine(const nsPDFData::CTextLine& line, nsPDFData::CTextWord& word);
// The same, passing over the words whose boxes rule them out; the removals are the same.
bool RemoveDuplicatedGlyphsInLine(const nsPDFData::CTextLine& line, nsPDFData::CTextWord& word,
                                  SLineGlyphBoxes& boxes);
// Removes the character and its rectangle at index (nothing when out of range).
void RemoveCharacterInWord(nsPDFData::CTextWord& word, size_t index);

// The word's rectangle from its character rectangles (unchanged when it has none).
void ResetTextWordLayout(nsPDFData::CTextWord& word);
// Measures every character alone in the word's font; each character rectangle keeps its position
// and takes the measured size, and the word's rectangle follows. Nothing without a callback.
void SetTextWordLayout(nsPDFData::CTextWord& word, GetStringWidthFunc measure);

// Union of the rectangles of the line's words (a zero rectangle for a line without words).
nsPDFData::CLayout MergeWordRect(const nsPDFData::CTextLine& line);

// Gives the words the font matcher recorded as holding CJK characters their CJK font: one font for
// all when one candidate shows every recorded word, else a font per word. Nothing without records.
void SetCJKFontsForWords(nsPDFData::CTextPage& page, const CFontMatcher& matcher);
// Gives every recorded word the font.
void SetCJKFontsForAllWords(const CFontMatcher& matcher, const std::wstring& fontName, nsPDFData::CTextPage& page);
// Gives each recorded word the preferred font when it can show it, else the first candidate that can.
void SetCJKFontsForMoreWords(const CFontMatcher& matcher, const std::wstring& preferred, nsPDFData::CTextPage& page);
// Appends a font record for the word's PDF font when the page has none yet.
void AddFontInfo(const nsPDFData::CTextWord& word, nsPDFData::CTextPage& page);
// Every word of the page's flows takes the names of the first font record of its PDF font.
void ResetWordsFont(nsPDFData::CTextPage& page);

}  // namespace nsCapture
