#pragma once
// Hand-built pages for the layout-pass tests, and a deterministic text-measuring callback.
//
// Building:
//   auto page = pb::MakePage();                       // 612 x 792, page callback = pb::FakeMeasure
//   CTextWord* w = pb::Word(L"Hello", {10, 20, 30, 12}, 5);          // text, rect, text sequence
//   pb::Word(L"x", rect, seq, pb::Font(L"Arial", 40, true));          // with a font
//   CTextLine* line  = pb::Line({w1, w2});              // type 1, layout = union of the words
//   CTextLine* block = pb::Block({line1, table});       // type 4, layout = union of the children
//   CTextLine* flow  = pb::Flow({block});               // type 5
//   CTextLine* flow2 = pb::CapturedFlow({w3, w4});       // flow -> block -> line, as capture makes them
//   page->m_lstTexts.push_back(flow2);                  // the page owns what is pushed
//   CLogicTable* t = pb::Table({x, y, w, h});            // rows/cols bounds optional
//   CGraphicsLine* g = pb::Graphic({x, y, w, h}, {{{x0, y0}, {x1, y1}}, ...});
//   CGrid* grid = pb::Grid({x, y, w, h}, {xs...}, {ys...});   // grid lines with borders set
// Reading back: pb::Texts(line) joins a line's word texts with spaces; pb::FlowText(flow) does the
// same for a flow's first line; pb::WordTexts(line) lists them.
//
// Measuring: pb::FakeMeasure is a GetStringWidthFunc with fixed metrics and no fonts:
//   width  = 0.5 * size per character, 0.25 * size per space (U+0020)
//   height = 1.2 * size
// It fails (returns false, writes 0, 0) for the font name L"Missing", for a size <= 0, and when the
// width would be below 0.1 pt (empty text), as the platform bridge does. Every call, failing or
// not, increments pb::FakeMeasure::calls; call pb::FakeMeasure::Reset() at the start of a test.
// Words may also be given pre-filled cached sizes (word->m_measuredSize) to pin exact numbers.

#include <algorithm>
#include <initializer_list>
#include <ostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Common/BaseData/BaseData.h"

namespace nsPDFData {
// Readable rectangles in test failure messages.
inline void PrintTo(const CLayout& r, std::ostream* os) {
    *os << "(" << r.pos.x << ", " << r.pos.y << ", " << r.siz.sx << ", " << r.siz.sy << ")";
}
}  // namespace nsPDFData

namespace pb {

using nsPDFData::CFont;
using nsPDFData::CGraphicsLine;
using nsPDFData::CGrid;
using nsPDFData::CLayout;
using nsPDFData::CLineObject;
using nsPDFData::CLogicTable;
using nsPDFData::CPoint;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

struct FakeMeasure {
    static inline int calls = 0;

    static void Reset() { calls = 0; }

    static bool Measure(const std::wstring& text, const std::wstring& fontName, float size, bool /*bold*/,
                        bool /*italic*/, float& width, float& height) {
        ++calls;
        width = 0.0f;
        height = 0.0f;
        if (fontName == L"Missing" || !(size > 0.0f)) {
            return false;
        }
        float w = 0.0f;
        for (wchar_t c : text) {
            w += (c == L' ' ? 0.25f : 0.5f) * size;
        }
        if (w < 0.1f) {
            return false;
        }
        width = w;
        height = 1.2f * size;
        return true;
    }
};

inline CFont Font(const std::wstring& name = L"Arial", float size = 12.0f, bool bold = false, bool italic = false) {
    CFont font;
    font.m_wstrName = name;
    font.m_wstrFamily = name;
    font.m_fSize = size;
    font.m_bBold = bold;
    font.m_bItalic = italic;
    return font;
}

// A word; with charRects, one rectangle per character splitting the word's width evenly.
inline CTextWord* Word(const std::wstring& text, const CLayout& rect, int seq = 0, const CFont& font = Font(),
                       bool charRects = false) {
    auto* word = new CTextWord();
    word->m_wstrText = text;
    word->m_layout = rect;
    word->m_iTextSeq = seq;
    word->m_font = font;
    if (charRects && !text.empty()) {
        const float cw = rect.siz.sx / static_cast<float>(text.size());
        for (size_t i = 0; i < text.size(); ++i) {
            word->m_vecCharRects.emplace_back(rect.pos.x + cw * static_cast<float>(i), rect.pos.y, cw, rect.siz.sy);
        }
    }
    return word;
}

inline CLayout Union(const CLayout& a, const CLayout& b) {
    const float x = std::min(a.pos.x, b.pos.x);
    const float y = std::min(a.pos.y, b.pos.y);
    return CLayout(x, y, std::max(a.pos.x + a.siz.sx, b.pos.x + b.siz.sx) - x,
                   std::max(a.pos.y + a.siz.sy, b.pos.y + b.siz.sy) - y);
}

template <class Range>
inline CLayout UnionOf(const Range& elements) {
    CLayout r;
    bool first = true;
    for (const CTextBase* e : elements) {
        r = first ? e->m_layout : Union(r, e->m_layout);
        first = false;
    }
    return r;
}

// Line (type 1) holding the words in the given order; layout = union of the words unless given.
inline CTextLine* Line(std::initializer_list<CTextWord*> words) {
    auto* line = new CTextLine(CTextBase::emLine);
    for (CTextWord* w : words) {
        line->m_lstWords.push_back(w);
    }
    if (!line->m_lstWords.empty()) {
        line->m_layout = UnionOf(line->m_lstWords);
        line->m_iTextSeq = static_cast<CTextWord*>(line->m_lstWords.front())->m_iTextSeq;
    }
    return line;
}

// An empty line with a given rectangle.
inline CTextLine* EmptyLine(const CLayout& rect) {
    auto* line = new CTextLine(CTextBase::emLine);
    line->m_layout = rect;
    return line;
}

inline CTextLine* Node(CTextBase::eTextType type, std::initializer_list<CTextLine*> children) {
    auto* node = new CTextLine(type);
    for (CTextLine* c : children) {
        node->m_lstChildren.push_back(c);
    }
    if (!node->m_lstChildren.empty()) {
        node->m_layout = UnionOf(node->m_lstChildren);
    }
    return node;
}
inline CTextLine* Block(std::initializer_list<CTextLine*> children) { return Node(CTextBase::emBlock, children); }
inline CTextLine* Flow(std::initializer_list<CTextLine*> blocks) { return Node(CTextBase::emFlow, blocks); }

// Flow -> block -> line of the words, all three with the words' union as layout.
inline CTextLine* CapturedFlow(std::initializer_list<CTextWord*> words) { return Flow({Block({Line(words)})}); }

inline CLogicTable* Table(const CLayout& rect, std::vector<float> rows = {}, std::vector<float> cols = {}) {
    auto* table = new CLogicTable();
    table->m_layout = rect;
    table->m_iTextSeq = 65535;
    table->m_vecRowBounds = std::move(rows);
    table->m_vecColBounds = std::move(cols);
    return table;
}

inline CLineObject* Segment(CPoint a, CPoint b) { return new CLineObject(a, a, b, b, false); }

// A painted path with straight segments; bounds as given.
inline CGraphicsLine* Graphic(const CLayout& bounds, std::initializer_list<std::pair<CPoint, CPoint>> segments = {},
                              int seq = 0) {
    auto* g = new CGraphicsLine();
    g->m_bounds = bounds;
    g->m_iGraphicSeq = seq;
    g->m_iCommandSeq = seq;
    for (const auto& s : segments) {
        g->m_vecSegments.push_back(Segment(s.first, s.second));
    }
    return g;
}

// A table area with vertical grid lines at xs and horizontal ones at ys spanning the area; the first
// and last of each become the borders.
inline CGrid* Grid(const CLayout& area, const std::vector<float>& xs, const std::vector<float>& ys) {
    auto* grid = new CGrid();
    grid->m_layout = area;
    const float top = area.pos.y;
    const float bottom = area.pos.y + area.siz.sy;
    const float left = area.pos.x;
    const float right = area.pos.x + area.siz.sx;
    for (float x : xs) {
        CLineObject* l = Segment({x, top}, {x, bottom});
        l->m_tableLine.m_bHorizontal = false;
        grid->m_lstVertLines.push_back(l);
    }
    for (float y : ys) {
        CLineObject* l = Segment({left, y}, {right, y});
        l->m_tableLine.m_bHorizontal = true;
        grid->m_lstHoriLines.push_back(l);
    }
    if (!grid->m_lstVertLines.empty()) {
        grid->m_pLeftLine = grid->m_lstVertLines.front();
        grid->m_pRightLine = grid->m_lstVertLines.back();
    }
    if (!grid->m_lstHoriLines.empty()) {
        grid->m_pTopLine = grid->m_lstHoriLines.front();
        grid->m_pBottomLine = grid->m_lstHoriLines.back();
    }
    return grid;
}

inline std::unique_ptr<CTextPage> MakePage(float width = 612.0f, float height = 792.0f) {
    auto page = std::make_unique<CTextPage>();
    page->m_layout = CLayout(0.0f, 0.0f, width, height);
    page->m_pfnGetStringWidth = &FakeMeasure::Measure;
    return page;
}

// Exact equality of two rectangles (tests pin the arithmetic, so no tolerance).
inline bool SameRect(const CLayout& a, const CLayout& b) {
    return a.pos.x == b.pos.x && a.pos.y == b.pos.y && a.siz.sx == b.siz.sx && a.siz.sy == b.siz.sy;
}

inline CTextLine* FirstLineOf(CTextBase* flow) {
    auto* f = dynamic_cast<CTextLine*>(flow);
    if (f == nullptr || f->m_lstChildren.empty()) return nullptr;
    auto* b = dynamic_cast<CTextLine*>(f->m_lstChildren.front());
    if (b == nullptr || b->m_lstChildren.empty()) return nullptr;
    return dynamic_cast<CTextLine*>(b->m_lstChildren.front());
}

inline std::vector<std::wstring> WordTexts(const CTextLine* line) {
    std::vector<std::wstring> out;
    if (line == nullptr) return out;
    for (const CTextBase* w : line->m_lstWords) {
        const auto* word = dynamic_cast<const CTextWord*>(w);
        out.push_back(word != nullptr ? word->m_wstrText : L"?");
    }
    return out;
}

inline std::wstring Texts(const CTextLine* line) {
    std::wstring out;
    for (const std::wstring& t : WordTexts(line)) {
        if (!out.empty()) out += L' ';
        out += t;
    }
    return out;
}

inline std::wstring FlowText(CTextBase* flow) { return Texts(FirstLineOf(flow)); }

}  // namespace pb

// ---- Appended for the band and column tests ------------------------------------------------------
namespace pb {

// A word whose measured size is already cached (width = rect width, height as given), so layout
// arithmetic does not depend on the fake callback.
inline CTextWord* MeasuredWord(const std::wstring& text, const CLayout& rect, float measuredHeight, int seq = 0) {
    CTextWord* word = Word(text, rect, seq);
    word->m_measuredSize = nsPDFData::CSize(rect.siz.sx > 0.0f ? rect.siz.sx : 1.0f, measuredHeight);
    return word;
}

// A line holding one word that covers rect.
inline CTextLine* LineOf(const std::wstring& text, const CLayout& rect, int seq = 0) {
    return Line({Word(text, rect, seq)});
}

// Every word text below node (its own words, then its children's, depth first), joined by spaces.
inline std::wstring AllText(const CTextBase* node) {
    std::wstring out;
    const auto* n = dynamic_cast<const CTextLine*>(node);
    if (n == nullptr) return out;
    auto add = [&out](const std::wstring& t) {
        if (t.empty()) return;
        if (!out.empty()) out += L' ';
        out += t;
    };
    add(Texts(n));
    for (const CTextBase* child : n->m_lstChildren) add(AllText(child));
    return out;
}

}  // namespace pb

// ---- Appended for the destination layout pass tests ---------------------------------------------
namespace pb {

// A table over rect with one cell per given line (each cell owns its line, words marked -1 as the
// table passes leave them).
inline CLogicTable* TableWithCells(const CLayout& rect, std::initializer_list<CTextLine*> cellLines) {
    CLogicTable* table = Table(rect, {rect.pos.y, rect.pos.y + rect.siz.sy}, {rect.pos.x, rect.pos.x + rect.siz.sx});
    table->m_iTextSeq = 0;
    for (CTextLine* line : cellLines) {
        auto* cell = new nsPDFData::CLogicUnitCell();
        cell->m_startCell = nsPDFData::CBaseUnitCellNum(1, 1);
        cell->m_endCell = nsPDFData::CBaseUnitCellNum(1, 1);
        cell->m_pContent = line;
        table->m_vecCells.push_back(cell);
    }
    return table;
}

// A table area over the table's rectangle that owns the table, as the table passes leave it.
inline CGrid* GridWithTable(CLogicTable* table) {
    const CLayout& r = table->m_layout;
    CGrid* grid = Grid(r, {r.pos.x, r.pos.x + r.siz.sx}, {r.pos.y, r.pos.y + r.siz.sy});
    grid->m_pLogicTable = table;
    return grid;
}

// Every word below node: its own words, its children's, and the words in a table's cells.
inline void CollectWords(const CTextBase* node, std::vector<const CTextBase*>& out) {
    const auto* n = dynamic_cast<const CTextLine*>(node);
    if (n == nullptr) return;
    for (const CTextBase* w : n->m_lstWords) out.push_back(w);
    for (const CTextBase* c : n->m_lstChildren) CollectWords(c, out);
    if (const auto* t = dynamic_cast<const CLogicTable*>(node)) {
        for (const nsPDFData::CLogicUnitCell* cell : t->m_vecCells) {
            if (cell != nullptr) CollectWords(cell->m_pContent, out);
        }
    }
}

// Every word the page holds in its text list and its text boxes.
inline std::vector<const CTextBase*> PageWords(const CTextPage* page) {
    std::vector<const CTextBase*> out;
    for (const CTextBase* e : page->m_lstTexts) CollectWords(e, out);
    for (const nsPDFData::CTextBox* box : page->m_vecTextBoxes) {
        if (box != nullptr) CollectWords(box->m_pContent, out);
    }
    return out;
}

}  // namespace pb
