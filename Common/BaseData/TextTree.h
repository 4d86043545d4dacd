#pragma once
// The text tree of a page: words, fonts, lines (also sections, blocks and flows), line copies for
// table cells, floating text boxes, the page itself, per-page font records and the process-wide
// conversion settings. Every element of the tree is reached through a CTextBase pointer and owned
// by exactly one list or box; passes move elements by relinking pointers.

#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "Common/BaseData/DataTypes.h"
#include "Common/BaseData/Geometry.h"

namespace nsPDFData {

class CGraphicsLine;
class CImage;
class CLineObject;
class CGrid;
class WexelLink;

// Root of everything that can stand in a text list; owners delete through this type.
class CTextBase {
public:
    enum eTextType : int32_t {
        emWord = 0,
        emLine = 1,
        emSection = 2,  // one paragraph built by the paragraph pass
        emTable = 3,
        emBlock = 4,
        emFlow = 5,
        emPage = 6,
    };

    // The class an element was made as, fixed at construction. Unlike m_type it is never rewritten
    // and tells a CTextLine of type 4 or 5 from a CTextBlock or CTextFlow, so AsTextWord and
    // AsTextLine read it instead of the far dearer dynamic_cast in the walks over every word.
    enum class EClass : uint8_t { Other, Word, Line };

    explicit CTextBase(eTextType type) : m_type(type) {}
    virtual ~CTextBase() = default;

    EClass Class() const { return m_class; }

    eTextType m_type;  // what the element is; code that walks the tree tests it before casting
    CLayout m_layout;  // the element's rectangle in points

protected:
    CTextBase(eTextType type, EClass cls) : m_type(type), m_class(cls) {}
    CTextBase(const CTextBase&) = default;
    CTextBase& operator=(const CTextBase&) = default;

private:
    EClass m_class = EClass::Other;
};

// A word's font and decoration. Plain value.
class CFont {
public:
    std::wstring m_wstrName;         // installed font matched to the PDF font, used to measure and write
    std::wstring m_wstrFamily;       // family of the matched font
    std::wstring m_wstrPSName;       // PostScript name of the matched font
    std::wstring m_wstrPdfFontName;  // the PDF's own font name without its subset prefix
    float m_fSize = 0.0f;            // font size in points
    bool m_bBold = false;            // bold
    bool m_bItalic = false;          // italic
    bool m_bUnderLine = false;       // underlined (decoration pass)
    int32_t m_iUnderLineType = 0;    // 1 single, 2 double, 3 dashed
    CColor m_underLineColor{0.0, 0.0, 0.0, 0.0};  // colour of the underline rule, 0..255
    bool m_bStrike = false;          // struck through (decoration pass)
    int32_t m_iStrikeType = 0;       // 1 single, 2 double
};

// One run of text drawn in one style (type 0). Copyable: it owns only values.
class CTextWord : public CTextBase {
public:
    CTextWord() : CTextBase(emWord, EClass::Word) {}
    ~CTextWord() override = default;
    CTextWord(const CTextWord&) = default;
    CTextWord& operator=(const CTextWord&) = default;

    // Rectangle of the character at index, or none when the index is out of range or the word does
    // not hold exactly one rectangle per character.
    std::optional<CLayout> GetCharRect(size_t index) const;
    // True when the word holds one rectangle per character of its text.
    bool HasCharRects() const { return !m_vecCharRects.empty() && m_vecCharRects.size() == m_wstrText.size(); }

    std::wstring m_wstrText;              // characters of the run
    std::vector<CLayout> m_vecCharRects;  // one rectangle per character in text order, or empty
    CFont m_font;                         // font and decoration
    CHyperLink m_link;                    // link that covers the word
    CColor m_textColor;                   // text colour; captured words: r, g, b on 0..1, alpha 255
    int32_t m_iTextSeq = 0;               // sequence of the drawing text command; -1 taken into a cell, -2 to destroy
    bool m_bHighlighted = false;          // a highlight rectangle lies behind the word
    CColor m_highlightColor{0.0, 0.0, 0.0, 0.0};  // colour of that rectangle, 0..255
    float m_fPanelRight = 0.0f;           // > 0: that rectangle is a strip of a shaded panel ending at this x
    CSize m_measuredSize;                 // measured width and height of the text; 0, 0 until first measured
    CSize m_spaceSize;                    // measured size of one space in the word's font; 0, 0 until measured
    float m_fCharSpacing = 0.0f;          // extra spacing between the word's characters, points
    float m_fSpaceCharSpacing = 0.0f;     // extra spacing of the spaces that follow, points
    int32_t m_iHScale = 100;              // horizontal scale of the characters, percent
    int32_t m_iSpaceHScale = 100;         // horizontal scale of the following spaces, percent
    int32_t m_iTrailingSpaces = 1;        // > 0 that many spaces follow; 0 nothing; < 0 a tab follows
    float m_fTabPos = 0.0f;               // tab stop the tab jumps to, when m_iTrailingSpaces < 0
};

// A line (1), section (2), block (4) or flow (5); also the base of a table (3). Owns its words,
// children and white-space rectangles, unless it is a shallow copy that only shares them.
class CTextLine : public CTextBase {
public:
    explicit CTextLine(eTextType type) : CTextBase(type, EClass::Line) {}
    // Shallow copy: the three containers are copied as pointer lists and shared with the source.
    // The copy is read-only and frees none of what it shares (m_bSharesContent is set).
    CTextLine(const CTextLine& src);
    CTextLine& operator=(const CTextLine&) = delete;
    ~CTextLine() override;

    std::list<CTextBase*> m_lstWords;      // a line's words, left to right (owned)
    std::list<CTextBase*> m_lstChildren;   // a flow's blocks, a block's lines and tables, a section's lines (owned)
    std::vector<CLayout*> m_vecSpaceRects; // blank stretches between the element's words (owned)
    int32_t m_iTextSeq = 0;                // text sequence of the first word; 65535 for a table wrapper line
    bool m_bBlank = false;                 // empty paragraph standing for vertical space
    bool m_bCompress = false;              // needs character-spacing compression
    bool m_bUniformStyle = true;           // every word has the same font name and size
    float m_fLineHeight = 0.0f;            // largest measured word height, points
    float m_fSpaceBefore = 0.0f;           // paragraph space before, points
    float m_fSpaceAfter = 0.0f;            // paragraph space after, points
    float m_fLeftIndent = 0.0f;            // block's left bound to the paragraph's left edge, points
    float m_fRightIndent = 0.0f;           // paragraph's right edge to the block's right bound, points
    float m_fFirstLineIndent = 0.0f;       // first line's offset from the left indent; negative for hanging
    float m_fTextRightEnd = 0.0f;          // x of the paragraph's right edge, points
    ELineMode m_lineMode = emLineModeNone; // how m_fLineSpacing is read
    float m_fLineSpacing = 0.0f;           // 12 single; twelfths of a line for multiple; points for exact
    float m_fMaxFontSize = -1.0f;          // largest font size among the words; -1 until computed
    bool m_bListItem = false;              // starts with a list-item marker
    bool m_bColumnBreakBefore = false;     // a paragraph's line that opens the next column: the break stands before it
    bool m_bColumnCarried = false;         // a block whose column break stands inside the previous block's last paragraph
    CLayout m_sectionLayout;               // rectangle the paragraph's lines cover
    bool m_bSharesContent = false;         // the containers are borrowed: destruction frees none of their elements
};

// Copy of a line tree made for a table cell. A line copy shares its source's words unless
// m_bOwnsWords is set; block and flow copies hold copies of their children.
class CTextLineCopy : public CTextLine {
public:
    explicit CTextLineCopy(const CTextLine* src);
    ~CTextLineCopy() override;

    CTextLineCopy(const CTextLineCopy&) = delete;
    CTextLineCopy& operator=(const CTextLineCopy&) = delete;

    bool m_bOwnsWords = false;  // when true the copy (and its copied children) deletes the words it holds
};

// The shaded panel a paragraph (a section of lines) stands on: true when it has words and every word
// lies on a strip of one panel (m_fPanelRight set, one highlight colour); then colour is that colour
// and right the rightmost strip edge, in points.
bool PanelOf(const CTextLine& section, CColor& colour, float& right);

// A flow holding blocks. Kept for completeness: flows are built as CTextLine of type 5.
class CTextFlow : public CTextBase {
public:
    CTextFlow() : CTextBase(emFlow) {}
    ~CTextFlow() override;
    CTextFlow(const CTextFlow&) = delete;
    CTextFlow& operator=(const CTextFlow&) = delete;

    std::list<CTextBase*> m_lstBlocks;  // blocks of the flow (owned)
};

// A block holding lines. Kept for completeness: blocks are built as CTextLine of type 4.
class CTextBlock : public CTextBase {
public:
    CTextBlock() : CTextBase(emBlock) {}
    ~CTextBlock() override;
    CTextBlock(const CTextBlock&) = delete;
    CTextBlock& operator=(const CTextBlock&) = delete;

    std::list<CTextBase*> m_lstLines;  // lines of the block (owned)
};

// Floating text box of a page: one line, block or table.
class CTextBox {
public:
    CTextBox() = default;
    ~CTextBox();
    CTextBox(const CTextBox&) = delete;
    CTextBox& operator=(const CTextBox&) = delete;

    CTextBase* m_pContent = nullptr;  // the line, block or table shown in the box (owned)
    CLayout m_layout;                 // the box's rectangle
    int32_t m_iRotation = 0;          // rotation of the box's text in degrees (0 for tables)
};

// Font substitution record of a page: the names chosen for one PDF font.
struct sFontInfo {
    sFontInfo() = default;
    explicit sFontInfo(const CFont& font)
        : m_wstrName(font.m_wstrName), m_wstrFamily(font.m_wstrFamily), m_wstrPSName(font.m_wstrPSName),
          m_wstrPdfFontName(font.m_wstrPdfFontName) {}

    std::wstring m_wstrName;         // matched font name
    std::wstring m_wstrFamily;       // its family
    std::wstring m_wstrPSName;       // its PostScript name
    std::wstring m_wstrPdfFontName;  // the PDF font name without subset prefix
};

// One page (type 6). Its layout is the page rectangle in points.
class CTextPage : public CTextBase {
public:
    CTextPage() : CTextBase(emPage) {}
    // Deletes the page-image file, then texts, graphics, images, text boxes, fonts, and the grids it
    // owns; links, rules and areas are only referenced and stay alive.
    ~CTextPage() override;
    CTextPage(const CTextPage&) = delete;
    CTextPage& operator=(const CTextPage&) = delete;

    // Returns the sequence counter, then increments it.
    int32_t getSeqNum() { return m_iSeqNum++; }

    std::list<CTextBase*> m_lstTexts;         // top of the text tree; flows after the layout passes (owned)
    std::vector<CGraphicsLine*> m_vecGraphics; // vector graphics in drawing order (owned)
    std::list<CImage*> m_lstImages;           // images and image regions (owned)
    std::vector<CTextBox*> m_vecTextBoxes;    // floating text boxes and tables (owned)
    std::vector<CGrid*> m_vecTables;          // engine-made table areas whose tables were built here (owned);
                                              // emptied when their tables move into the text tree
    CMatrix m_matrix;                         // page matrix
    int32_t m_iSeqNum = 1;                    // counter behind getSeqNum
    int32_t m_iPageNum = 0;                   // 1-based page number, set by table-recognition reads
    CLayout m_textBounds;                     // text-area rectangle; nothing fills it, it stays zero
    std::wstring m_wstrPageImageFile;         // temporary image file made for this page (the file is owned)
    std::vector<unsigned char> m_vecPageImagePixels; // image output's rendering: packed RGB rows, top first
    int m_iPageImageWidth = 0;                // its size in pixels (0 x 0: no rendering)
    int m_iPageImageHeight = 0;
    std::vector<CGrid*> m_vecAreas;           // the user's image areas for this page (referenced)
    std::list<CLineObject*> m_lstHoriRules;   // horizontal ruling lines from the page's graphics (referenced)
    std::list<CLineObject*> m_lstVertRules;   // vertical ruling lines from the page's graphics (referenced)
    bool m_bRulesExtracted = false;           // the two rule lists have been filled
    std::list<WexelLink*> m_lstLinks;         // page links that target this page (referenced; the reader owns them)
    GetStringWidthFunc m_pfnGetStringWidth = nullptr;  // text-measuring callback given by the reader
    std::vector<sFontInfo> m_vecFonts;        // per-page font substitution records
};

// The element as a word (a CTextWord or a class derived from it), or null: what
// dynamic_cast<CTextWord*> gives.
inline CTextWord* AsTextWord(CTextBase* e) {
    return e != nullptr && e->Class() == CTextBase::EClass::Word ? static_cast<CTextWord*>(e) : nullptr;
}
inline const CTextWord* AsTextWord(const CTextBase* e) {
    return e != nullptr && e->Class() == CTextBase::EClass::Word ? static_cast<const CTextWord*>(e) : nullptr;
}

// The element as a line-like node (a CTextLine or a class derived from it: copies, logic tables),
// or null: what dynamic_cast<CTextLine*> gives.
inline CTextLine* AsTextLine(CTextBase* e) {
    return e != nullptr && e->Class() == CTextBase::EClass::Line ? static_cast<CTextLine*>(e) : nullptr;
}
inline const CTextLine* AsTextLine(const CTextBase* e) {
    return e != nullptr && e->Class() == CTextBase::EClass::Line ? static_cast<const CTextLine*>(e) : nullptr;
}

}  // namespace nsPDFData
