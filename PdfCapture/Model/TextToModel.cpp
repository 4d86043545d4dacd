#include "PdfCapture/Model/TextToModel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <mupdf/fitz.h>

#include "Common/BaseData/PageGeometry.h"
#include "Common/CommonFunction/FontNames.h"
#include "Common/CommonFunction/StringConvert.h"
#include "Common/CommonFunction/Utf8Scan.h"
#include "PdfCapture/Fonts/FontMatcher.h"
#include "PdfCapture/Model/GraphicsToModel.h"

namespace nsCapture {

using nsPageGeometry::BottomOf;
using nsPageGeometry::RightOf;
using nsPageGeometry::UnionRect;
using nsPDFData::CColor;
using nsPDFData::CGraphicsLine;
using nsPDFData::CImage;
using nsPDFData::CLayout;
using nsPDFData::CTextBase;
using nsPDFData::CTextBox;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

namespace {

constexpr float kTwoPi = 6.2831855f;
// A span narrower than this is an artefact (a zero-advance glyph run), not text.
constexpr float kMinSpanWidth = 0.1f;
// Sizes outside this range read from the matrix are taken as wrong (a scaled form, a Type 3 font).
constexpr float kMinMatrixSize = 5.0f;
constexpr float kMaxMatrixSize = 100.0f;
// Two glyphs are one when they overlap by more than this share of the smaller width and height.
constexpr float kDuplicateOverlap = 0.7f;
// The capture breaks words at pen jumps wider than this share of the size; boxes of two spans closer
// than that along the line are pieces of one word.
constexpr float kWordGap = 0.15f;

CLayout BoxRect(const fz_box_f& b) { return CLayout(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0); }

double ClampColor(double v) {
    if (!(v > 0.0)) return 0.0;
    return v > 255.0 ? 255.0 : v;
}

wchar_t ModelChar(int32_t c) {
    if (c == 0x00AD) return L'-';       // a soft hyphen at a line end is shown as a hyphen
    if (c == 0x2F00) return 0x4E00;     // the Kangxi radical ONE looks like and means the ideograph
    const wchar_t w = static_cast<wchar_t>(c);
    return nsUtf8Scan::IsScalarValue(w) ? w : static_cast<wchar_t>(0xFFFD);
}

// PostScript name of the face the engine actually draws with (a substitute for a font that is not
// embedded), or null.
const char* EngineFontName(fz_context* ctx, fz_font* font) {
    if (ctx == nullptr || font == nullptr) return nullptr;
    FT_Face face = static_cast<FT_Face>(fz_font_ft_face(ctx, font));
    return face != nullptr ? FT_Get_Postscript_Name(face) : nullptr;
}

float HeightOf(const CTextWord& w) { return w.m_layout.siz.sy; }

bool MeasureSpace(const CTextWord& p, GetStringWidthFunc measure, float& width) {
    if (measure == nullptr) return false;
    float w = 0.0f;
    float h = 0.0f;
    if (!measure(L" ", p.m_font.m_wstrName, p.m_font.m_fSize, p.m_font.m_bBold, p.m_font.m_bItalic, w, h))
        return false;
    width = w;
    return true;
}

// The words of a line (only CTextWord elements).
CTextWord* AsWord(CTextBase* e) { return e != nullptr && e->m_type == CTextBase::emWord ? static_cast<CTextWord*>(e) : nullptr; }
const CTextWord* AsWord(const CTextBase* e) {
    return e != nullptr && e->m_type == CTextBase::emWord ? static_cast<const CTextWord*>(e) : nullptr;
}

// Keeps the page's text list sorted by top: the new flow goes after every flow that is not lower.
void InsertFlowByTop(CTextPage& page, CTextBase* flow) {
    auto it = page.m_lstTexts.end();
    while (it != page.m_lstTexts.begin()) {
        auto prev = std::prev(it);
        if (!((*prev)->m_layout.pos.y > flow->m_layout.pos.y)) break;
        it = prev;
    }
    page.m_lstTexts.insert(it, flow);
}

void SortTextsByTop(CTextPage& page) { page.m_lstTexts.sort(nsPageGeometry::SortByYPos); }

// The line in a block in a flow, all with the line's rectangle; the flow goes into the text list.
struct SWrapped {
    CTextLine* line = nullptr;
    CTextLine* block = nullptr;
    CTextLine* flow = nullptr;
};

SWrapped WrapLine(CTextPage& page, std::unique_ptr<CTextLine> line) {
    const CLayout rect = MergeWordRect(*line);
    line->m_layout = rect;
    auto block = std::make_unique<CTextLine>(CTextBase::emBlock);
    auto flow = std::make_unique<CTextLine>(CTextBase::emFlow);
    block->m_layout = rect;
    flow->m_layout = rect;
    SWrapped out{line.get(), block.get(), flow.get()};
    block->m_iTextSeq = line->m_iTextSeq;
    flow->m_iTextSeq = line->m_iTextSeq;
    block->m_lstChildren.push_back(line.release());
    flow->m_lstChildren.push_back(block.release());
    InsertFlowByTop(page, flow.get());
    flow.release();
    return out;
}

// What a span's font says of itself; the same for every span drawn in that font.
struct SFontTraits {
    fz_font* font = nullptr;
    std::wstring pdfFontName;
    std::wstring realFontName;  // pdfFontName without its subset prefix
    bool bold = false;
    bool italic = false;
    bool monospaced = false;
    bool sansSerif = false;
    // The matcher's answer for words of Latin letters alone (which cannot be CJK text), by the bold
    // asked; such an answer depends on nothing else.
    struct SMatch {
        bool known = false;
        std::wstring name, family, psName, pdfName;
        bool bold = false;
        bool italic = false;
    };
    SMatch matched[2];
};

// No CJK range starts below this; a word of such characters alone gets the font's one answer.
constexpr wchar_t kLatinEnd = 0x0300;

bool IsLatinText(const std::wstring& text) {
    for (wchar_t c : text)
        if (static_cast<uint32_t>(c) >= static_cast<uint32_t>(kLatinEnd)) return false;
    return true;
}

SFontTraits ReadFontTraits(fz_context* ctx, fz_font* font) {
    SFontTraits t;
    t.font = font;
    const char* pdfNameBytes = font != nullptr ? fz_font_name(ctx, font) : nullptr;
    t.pdfFontName = DecodePdfFontName(pdfNameBytes);
    t.realFontName = CFontMatcher::GetRealFontName(t.pdfFontName);
    const char* engineName = EngineFontName(ctx, font);
    const fz_font_flags_t* flags = font != nullptr ? fz_font_flags(font) : nullptr;
    // Typesetters such as TeX name their faces without "Bold" or "Italic" (CMBX10, CMTI10): the
    // engine reads the style from the font itself and from its descriptor.
    const bool engineBold = font != nullptr && fz_font_is_bold(ctx, font) != 0;
    const bool engineItalic = font != nullptr && fz_font_is_italic(ctx, font) != 0;
    t.monospaced = font != nullptr && fz_font_is_monospaced(ctx, font) != 0;
    // The engine reads serifs from the font descriptor's flags or from the font's own class.
    t.sansSerif = font != nullptr && fz_font_is_serif(ctx, font) == 0;
    t.bold = engineBold || (flags != nullptr && flags->fake_bold) || FindBoldString(engineName) ||
             FindBoldString(pdfNameBytes);
    t.italic = engineItalic || (flags != nullptr && flags->fake_italic) || FindItalicString(engineName) ||
               FindItalicString(pdfNameBytes);
    return t;
}

// State of the conversion of one engine line, and what survives to the next.
struct SConverter {
    CTextPage& page;
    std::vector<CGraphicsLine*>& filledRects;
    bool recordCJK;
    const STextModelInputs& in;

    std::unique_ptr<CTextLine> line;  // the current horizontal line
    bool rotationDecided = false;
    CTextBox* vbox = nullptr;         // open vertical box of this engine line
    SWrapped prev;                    // previous line, for joining a split engine line
    // The word made from the span just before, while nothing (a space, a skipped span) stood between
    // them; a piece of the same word may still follow it.
    CTextWord* openWord = nullptr;
    // The traits of the fonts met so far on this page; a page uses few fonts, mostly one after another.
    std::vector<SFontTraits> fonts;
    size_t lastFont = 0;
    SLineGlyphBoxes lineBoxes;  // of the current line
    SPageFlows pageFlows;       // of page.m_lstTexts

    SFontTraits& TraitsOf(fz_font* font);
    bool MatchFont(SFontTraits& traits, CTextWord& word, bool& bold, bool& italic);
    void ProcessSpan(const text_span& span);
    void PlaceWord(std::unique_ptr<CTextWord> word, bool vertical, int rotation, bool joinable);
    bool JoinOpenWord(CTextWord& word) const;
    void CloseLine();
    void DropWord(std::unique_ptr<CTextWord> word) {
        if (recordCJK && in.fontMatcher != nullptr) in.fontMatcher->RemoveTextWord(word.get());
    }
};

SFontTraits& SConverter::TraitsOf(fz_font* font) {
    if (lastFont < fonts.size() && fonts[lastFont].font == font) return fonts[lastFont];
    for (size_t i = 0; i < fonts.size(); ++i) {
        if (fonts[i].font != font) continue;
        lastFont = i;
        return fonts[i];
    }
    fonts.push_back(ReadFontTraits(in.ctx, font));
    lastFont = fonts.size() - 1;
    return fonts.back();
}

// The matched font into the word; true when the word is CJK text (its font is chosen later).
bool SConverter::MatchFont(SFontTraits& traits, CTextWord& word, bool& bold, bool& italic) {
    nsPDFData::CFont& f = word.m_font;
    const bool latin = IsLatinText(word.m_wstrText);
    SFontTraits::SMatch& m = traits.matched[bold ? 1 : 0];
    if (latin && m.known) {
        f.m_wstrName = m.name;
        f.m_wstrFamily = m.family;
        f.m_wstrPSName = m.psName;
        f.m_wstrPdfFontName = m.pdfName;
        bold = m.bold;
        italic = m.italic;
        return false;
    }
    const bool askedBold = bold;
    bool cjk = false;
    // The matcher leaves the name alone for CJK text, which keeps the PDF's own until the page's
    // CJK font is chosen.
    f.m_wstrName = traits.pdfFontName;
    in.fontMatcher->GetMatchedFont(&word, traits.pdfFontName, f.m_wstrName, f.m_wstrFamily, f.m_wstrPSName,
                                   f.m_wstrPdfFontName, bold, italic, cjk, word.m_wstrText, recordCJK,
                                   traits.monospaced, traits.sansSerif);
    if (latin && !cjk) {
        SFontTraits::SMatch& keep = traits.matched[askedBold ? 1 : 0];
        keep.known = true;
        keep.name = f.m_wstrName;
        keep.family = f.m_wstrFamily;
        keep.psName = f.m_wstrPSName;
        keep.pdfName = f.m_wstrPdfFontName;
        keep.bold = bold;
        keep.italic = italic;
    }
    return cjk;
}

void SConverter::ProcessSpan(const text_span& span) {
    const float pageW = page.m_layout.siz.sx;
    const float pageH = page.m_layout.siz.sy;
    const fz_box_f& b = span.bbox;
    CTextWord* const before = openWord;
    openWord = nullptr;
    if (span.text_seq < 0 || span.ignore != 0 || span.style == nullptr) return;
    if (b.x1 < 0.0f || b.y1 < 0.0f || b.x0 > pageW || b.y0 > pageH) return;
    if (std::fabs(b.x1 - b.x0) < kMinSpanWidth) return;
    if (ImageRectContainSpan(page.m_vecAreas, b) || SpanUnderImage(page, filledRects, b, span.cmd_seq)) return;

    const CaptureState* state = in.state;
    auto word = std::make_unique<CTextWord>();
    // One allocation each instead of a growth step every few characters.
    word->m_wstrText.reserve(span.text.size());
    word->m_vecCharRects.reserve(span.text.size());
    bool first = true;
    for (const text_char& ch : span.text) {
        // All characters of a glyph a clip cut away go with it.
        if (state != nullptr && state->isGlyphClipped(span.cmd_seq, ch.base_glyph)) continue;
        const CLayout rect = BoxRect(ch.bbox);
        word->m_wstrText.push_back(ModelChar(ch.c));
        word->m_vecCharRects.push_back(rect);
        word->m_layout = first ? rect : UnionRect(word->m_layout, rect);
        first = false;
    }
    // A span whose glyphs were all clipped away leaves nothing.
    if (word->m_wstrText.empty()) return;

    const text_style& style = *span.style;
    SFontTraits& traits = TraitsOf(style.font);
    const std::wstring& pdfFontName = traits.pdfFontName;

    const fz_matrix& m = span.matrix;
    int rotation = getMatrixRotateValue(m.a, -m.b, -m.c, m.d);
    const bool vertical = IsVerticalRotation(rotation);
    if (vertical && !rotationDecided && span.text.size() >= 2) {
        rotation = span.text[0].bbox.y0 > span.text[1].bbox.y0 ? 90 : 270;
        rotationDecided = true;
    }

    word->m_font.m_fSize = SpanFontSize(m, vertical, style.size);
    word->m_textColor = CColor(ClampColor(style.r), ClampColor(style.g), ClampColor(style.b), 255.0);
    word->m_iTextSeq = span.text_seq;
    if (line->m_iTextSeq < 0) line->m_iTextSeq = span.text_seq;

    bool bold = traits.bold || (state != nullptr && state->isBoldText(span.cmd_seq));
    bool italic = traits.italic;
    bool cjk = false;
    if (in.fontMatcher != nullptr) {
        cjk = MatchFont(traits, *word, bold, italic);
    } else {
        word->m_font.m_wstrName = pdfFontName;
        word->m_font.m_wstrPdfFontName = traits.realFontName;
    }
    word->m_font.m_bBold = bold;
    word->m_font.m_bItalic = italic;

    if (word->m_layout.siz.sy < 0.1f) SetTextWordLayout(*word, in.measure);
    openWord = before;
    // CJK words stay as recorded for the font choice; they need no spaces between them anyway.
    PlaceWord(std::move(word), vertical, rotation, !cjk);
}

// A text object per glyph or per syllable (common in generated tables and forms) gives spans that
// touch with no space between them: one word on the page, so one word in the model, or every
// writer would put spaces inside it. Only a piece drawn in the same style joins, so no run loses
// its formatting.
bool SConverter::JoinOpenWord(CTextWord& word) const {
    CTextWord* const p = openWord;
    if (p == nullptr || line->m_lstWords.empty() || line->m_lstWords.back() != p) return false;
    if (p->m_wstrText.empty() || !p->HasCharRects() || !word.HasCharRects()) return false;
    const nsPDFData::CFont& a = p->m_font;
    const nsPDFData::CFont& b = word.m_font;
    if (a.m_fSize != b.m_fSize || a.m_bBold != b.m_bBold || a.m_bItalic != b.m_bItalic ||
        a.m_wstrName != b.m_wstrName || p->m_textColor != word.m_textColor)
        return false;
    const float size = a.m_fSize;
    const float gap = word.m_layout.pos.x - RightOf(p->m_layout);
    if (!(size > 0.0f) || gap > kWordGap * size || gap < -kWordGap * size) return false;
    // Same baseline band: a raised or lowered piece is a separate word.
    const float h = std::min(HeightOf(*p), HeightOf(word));
    if (std::fabs(word.m_layout.pos.y - p->m_layout.pos.y) > 0.2f * h ||
        std::fabs(BottomOf(word.m_layout) - BottomOf(p->m_layout)) > 0.2f * h)
        return false;

    p->m_wstrText += word.m_wstrText;
    p->m_vecCharRects.insert(p->m_vecCharRects.end(), word.m_vecCharRects.begin(), word.m_vecCharRects.end());
    p->m_layout = UnionRect(p->m_layout, word.m_layout);
    return true;
}

void SConverter::PlaceWord(std::unique_ptr<CTextWord> word, bool vertical, int rotation, bool joinable) {
    if (vertical || vbox != nullptr) {
        openWord = nullptr;
        if (vbox == nullptr) {
            auto boxLine = std::make_unique<CTextLine>(CTextBase::emLine);
            boxLine->m_iTextSeq = word->m_iTextSeq;
            boxLine->m_layout = word->m_layout;
            auto box = std::make_unique<CTextBox>();
            box->m_iRotation = rotation;
            box->m_layout = word->m_layout;
            boxLine->m_lstWords.push_back(word.release());
            box->m_pContent = boxLine.release();
            page.m_vecTextBoxes.push_back(box.get());
            vbox = box.release();
            return;
        }
        auto* boxLine = static_cast<CTextLine*>(vbox->m_pContent);
        if (vertical && !rotationDecided && !boxLine->m_lstWords.empty()) {
            vbox->m_iRotation = boxLine->m_lstWords.front()->m_layout.pos.y > word->m_layout.pos.y ? 90 : 270;
            rotationDecided = true;
        }
        boxLine->m_lstWords.push_back(word.release());
        return;
    }

    if (RemoveDuplicatedGlyphsInPage(page, line.get(), *word, &lineBoxes, &pageFlows) && word->m_wstrText.empty()) {
        DropWord(std::move(word));
        openWord = nullptr;
        return;
    }
    if (!joinable) openWord = nullptr;
    if (line->m_lstWords.empty()) {
        openWord = joinable ? word.get() : nullptr;
        line->m_lstWords.push_back(word.release());
        KeepSearchedBox(lineBoxes, *line);
        return;
    }
    const CTextWord* last = AsWord(line->m_lstWords.back());
    if (last != nullptr && needMergeWords(*last, *word, in.measure)) {
        if (JoinOpenWord(*word)) {
            DropWord(std::move(word));
            return;
        }
        openWord = joinable ? word.get() : nullptr;
        line->m_lstWords.push_back(word.release());
        KeepSearchedBox(lineBoxes, *line);
        return;
    }
    // The engine put on one line what is two lines here (a size jump, a wide gap).
    const int32_t seq = word->m_iTextSeq;
    NoteFlowInserted(pageFlows, WrapLine(page, std::move(line)).flow);
    line = std::make_unique<CTextLine>(CTextBase::emLine);
    lineBoxes.Clear();
    line->m_iTextSeq = seq;
    openWord = joinable ? word.get() : nullptr;
    line->m_lstWords.push_back(word.release());
    prev = SWrapped{};
}

void SConverter::CloseLine() {
    openWord = nullptr;
    if (vbox != nullptr) {
        auto* boxLine = static_cast<CTextLine*>(vbox->m_pContent);
        boxLine->m_layout = MergeWordRect(*boxLine);
        vbox->m_layout = boxLine->m_layout;
        vbox = nullptr;
        prev = SWrapped{};
    }
    std::unique_ptr<CTextLine> done = std::move(line);
    line = std::make_unique<CTextLine>(CTextBase::emLine);
    lineBoxes.Clear();
    line->m_iTextSeq = -1;
    rotationDecided = false;
    if (done->m_lstWords.empty()) return;

    done->m_layout = MergeWordRect(*done);
    if (prev.line != nullptr && needMergeWordsBetweenLines(*prev.line, *done, in.measure)) {
        // Splice, so the emptied line frees no word it handed on.
        prev.line->m_lstWords.splice(prev.line->m_lstWords.end(), done->m_lstWords);
        const CLayout rect = MergeWordRect(*prev.line);
        prev.line->m_layout = rect;
        prev.block->m_layout = rect;
        prev.flow->m_layout = rect;
        SortTextsByTop(page);
        pageFlows.dirty = true;
        return;
    }
    prev = WrapLine(page, std::move(done));
    NoteFlowInserted(pageFlows, prev.flow);
}

}  // namespace

int getMatrixRotateValue(float a, float b, float c, float d) {
    const float ac = std::sqrt(a * a + c * c);
    if (!(ac > 0.0f) || !std::isfinite(ac) || !std::isfinite(b) || !std::isfinite(d)) return 0;
    float angle = std::acos(std::clamp(a / ac, -1.0f, 1.0f));
    const float bd = std::sqrt(b * b + d * d);
    // b / |(b, d)| not >= 0 also holds when (b, d) is zero: the ratio is then not a number.
    if (!(bd > 0.0f && b / bd >= 0.0f)) angle = kTwoPi - angle;
    const int e = static_cast<int>(360.0f - angle * 360.0f / kTwoPi);
    return e < 360 ? e : e - 360;
}

bool IsVerticalRotation(int degrees) { return std::abs(degrees - 90) <= 9 || std::abs(degrees - 270) <= 9; }

float RoundFontSize(float size) {
    if (!std::isfinite(size)) return 0.0f;
    const float i = std::trunc(size);
    const float f = size - i;
    if (f < 0.3f) return i;
    if (f < 0.8f) return i + 0.5f;
    return i + 1.0f;
}

float SpanFontSize(const fz_matrix& matrix, bool vertical, float nominalSize) {
    float size = std::fabs(vertical ? matrix.c : matrix.d);
    if (!(size >= kMinMatrixSize && size <= kMaxMatrixSize)) size = nominalSize;
    return RoundFontSize(size);
}

std::wstring DecodePdfFontName(const char* name) {
    std::wstring out;
    if (name == nullptr) return out;
    const std::string bytes(name);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    bool valid = true;
    for (const unsigned char* q = p; q < end && valid;) q += nsUtf8Scan::SequenceLength(q, end, valid);
    if (valid) {
        utf8string_to_wstring(bytes, out);
        return out;
    }
    for (const unsigned char* q = p; q < end; ++q) out.push_back(static_cast<wchar_t>(*q));
    return out;
}

namespace {

// space(word, width) measures a space in the word's font.
template <class Space>
bool MergeWords(const CTextWord& p, const CTextWord& w, Space&& space) {
    const float gap = w.m_layout.pos.x - RightOf(p.m_layout);
    if (p.m_font.m_fSize < gap) return false;
    const float hp = HeightOf(p);
    const float hw = HeightOf(w);
    if (hp > 1.8f * hw || hw > 1.8f * hp) return false;
    float width = 0.0f;
    return space(p, width) && gap < 2.0f * width;
}

template <class Space>
bool MergeWordsBetweenLines(const CTextLine& L, const CTextLine& M, Space&& space) {
    const CTextWord* p = L.m_lstWords.empty() ? nullptr : AsWord(L.m_lstWords.back());
    const CTextWord* q = M.m_lstWords.empty() ? nullptr : AsWord(M.m_lstWords.front());
    if (p == nullptr || q == nullptr) return false;
    const float gap = q->m_layout.pos.x - RightOf(p->m_layout);
    if (gap < 0.0f || gap > p->m_font.m_fSize) return false;
    const float hp = HeightOf(*p);
    const float hq = HeightOf(*q);
    if (hp > 1.3f * hq || hq > 1.3f * hp) return false;
    const CLayout common = nsPageGeometry::CommonRect(L.m_layout, M.m_layout);
    if (common.siz.sy < 0.8f * std::min(L.m_layout.siz.sy, M.m_layout.siz.sy)) return false;
    float width = 0.0f;
    return space(*p, width) && gap < 1.5f * width;
}

}  // namespace

bool needMergeWords(const CTextWord& p, const CTextWord& w, GetStringWidthFunc measure) {
    return MergeWords(p, w, [measure](const CTextWord& x, float& width) { return MeasureSpace(x, measure, width); });
}

bool needMergeWordsBetweenLines(const CTextLine& L, const CTextLine& M, GetStringWidthFunc measure) {
    return MergeWordsBetweenLines(
        L, M, [measure](const CTextWord& x, float& width) { return MeasureSpace(x, measure, width); });
}

void RemoveCharacterInWord(CTextWord& word, size_t index) {
    if (index < word.m_wstrText.size()) word.m_wstrText.erase(index, 1);
    if (index < word.m_vecCharRects.size())
        word.m_vecCharRects.erase(word.m_vecCharRects.begin() + static_cast<std::ptrdiff_t>(index));
}

namespace {

// Finite position, finite non-negative size, in comparisons alone: a value that is not a number
// fails every one of them.
bool SizeIsOrdinary(const CLayout& r) {
    return std::fabs(r.pos.x) <= FLT_MAX && std::fabs(r.pos.y) <= FLT_MAX && r.siz.sx >= 0.0f && r.siz.sx <= FLT_MAX &&
           r.siz.sy >= 0.0f && r.siz.sy <= FLT_MAX;
}

using SGlyphBox = SLineGlyphBoxes::SBox;

// The box around the first n character rectangles of a word, usable when every one of them has a
// finite, non-negative size; only then can a glyph outside the box be ruled out as a duplicate.
SGlyphBox BoundsOf(const std::vector<CLayout>& rects, size_t n) {
    SGlyphBox b;
    if (n == 0) return b;
    for (size_t j = 0; j < n; ++j) {
        const CLayout& r = rects[j];
        if (!SizeIsOrdinary(r)) return b;
        const float right = RightOf(r);
        const float bottom = BottomOf(r);
        if (j == 0) {
            b.x0 = r.pos.x;
            b.y0 = r.pos.y;
            b.x1 = right;
            b.y1 = bottom;
            continue;
        }
        b.x0 = std::min(b.x0, r.pos.x);
        b.y0 = std::min(b.y0, r.pos.y);
        b.x1 = std::max(b.x1, right);
        b.y1 = std::max(b.y1, bottom);
    }
    b.usable = true;
    return b;
}

// False only when no glyph inside the bounds can overlap ri by a positive width and height: the
// overlap with any of them is at most the overlap with the box, and a duplicate needs more than a
// non-negative share of the sizes. A position that is not a number or infinite can take no part in
// a duplicate either way, so only a negative size needs the full comparison.
bool MayOverlap(const CLayout& ri, const SGlyphBox& b) {
    if (!b.usable || !(ri.siz.sx >= 0.0f && ri.siz.sy >= 0.0f)) return true;
    const float w = std::min(RightOf(ri), b.x1) - std::max(ri.pos.x, b.x0);
    const float h = std::min(BottomOf(ri), b.y1) - std::max(ri.pos.y, b.y0);
    return w > 0.0f && h > 0.0f;
}

// The box of the word at index at of the line, taken anew when the word or its rectangle count is
// not the one it was taken from.
const SGlyphBox& BoxOf(SLineGlyphBoxes& boxes, size_t at, const CTextWord& w) {
    if (boxes.entries.size() <= at) boxes.entries.resize(at + 1);
    SLineGlyphBoxes::SEntry& e = boxes.entries[at];
    const size_t n = w.m_vecCharRects.size();
    if (e.word != &w || e.count != n) {
        e = SLineGlyphBoxes::SEntry{&w, n, BoundsOf(w.m_vecCharRects, n)};
    }
    return e.box;
}

// False only when no glyph inside the box can overlap the bounds: each of its rectangles overlaps
// no more of the bounds than the box does.
bool BoxMayOverlap(const SGlyphBox& box, const SGlyphBox& b) {
    if (!box.usable) return true;
    const float width = std::min(box.x1, b.x1) - std::max(box.x0, b.x0);
    const float height = std::min(box.y1, b.y1) - std::max(box.y0, b.y0);
    return width > 0.0f && height > 0.0f;
}

bool WordMayOverlap(SLineGlyphBoxes& boxes, size_t at, const CTextWord& w, const SGlyphBox& b) {
    return !b.usable || BoxMayOverlap(BoxOf(boxes, at, w), b);
}

// False only when no word of the line can hold a duplicate of a glyph inside the bounds. The words
// before the last no longer change, so their boxes are gathered once; the last may still grow.
bool LineMayOverlap(const CTextLine& line, const CTextWord& word, SLineGlyphBoxes& boxes, const SGlyphBox& b) {
    if (!b.usable) return true;
    const size_t n = line.m_lstWords.size();
    if (boxes.line != &line || boxes.covered + 1 > std::max<size_t>(n, 1)) {
        boxes.Clear();
        boxes.line = &line;
    }
    if (n == 0) return false;
    if (boxes.covered + 1 < n) {
        auto it = line.m_lstWords.end();
        std::advance(it, -static_cast<std::ptrdiff_t>(n - boxes.covered));
        for (size_t at = boxes.covered; at + 1 < n; ++at, ++it) {
            const CTextWord* w = AsWord(*it);
            // The search passes over these words anyway.
            if (w == nullptr || !w->HasCharRects()) continue;
            const SGlyphBox& box = BoxOf(boxes, at, *w);
            SGlyphBox& all = boxes.coveredBox;
            if (!box.usable) {
                all.usable = false;
            } else if (!boxes.coveredAny) {
                all = box;
                boxes.coveredAny = true;
            } else {
                all.x0 = std::min(all.x0, box.x0);
                all.y0 = std::min(all.y0, box.y0);
                all.x1 = std::max(all.x1, box.x1);
                all.y1 = std::max(all.y1, box.y1);
            }
        }
        boxes.covered = n - 1;
    }
    if (!boxes.coveredBox.usable || (boxes.coveredAny && BoxMayOverlap(boxes.coveredBox, b))) return true;
    const CTextWord* last = AsWord(line.m_lstWords.back());
    if (last == nullptr || last == &word || !last->HasCharRects()) return false;
    return WordMayOverlap(boxes, n - 1, *last, b);
}

// The word came through the search unchanged, so the bounds taken of it are its box, as long as it
// holds one rectangle per character (the bounds cover only those).
void KeepBounds(SLineGlyphBoxes& boxes, const CTextWord& word, const SGlyphBox& bounds) {
    if (!word.HasCharRects()) return;
    boxes.searched = SLineGlyphBoxes::SEntry{&word, word.m_vecCharRects.size(), bounds};
}

bool RemoveDuplicatesInLine(const CTextLine& line, CTextWord& word, SLineGlyphBoxes* boxes) {
    bool any = false;
    // Removing characters only shrinks the true box, so the first one stays a safe bound.
    const SGlyphBox bounds = BoundsOf(word.m_vecCharRects, std::min(word.m_wstrText.size(), word.m_vecCharRects.size()));
    if (boxes != nullptr) {
        boxes->searched = SLineGlyphBoxes::SEntry{};
        if (!LineMayOverlap(line, word, *boxes, bounds)) {
            KeepBounds(*boxes, word, bounds);
            return false;
        }
    }
    size_t index = 0;
    for (const CTextBase* e : line.m_lstWords) {
        const size_t at = index++;
        const CTextWord* w = AsWord(e);
        if (w == nullptr || w == &word || !w->HasCharRects()) continue;
        if (boxes != nullptr && !WordMayOverlap(*boxes, at, *w, bounds)) continue;
        bool removed = false;
        for (size_t i = 0; i < w->m_wstrText.size(); ++i) {
            const CLayout& ri = w->m_vecCharRects[i];
            if (!MayOverlap(ri, bounds)) continue;
            const wchar_t ci = w->m_wstrText[i];
            for (size_t j = 0; j < word.m_wstrText.size() && j < word.m_vecCharRects.size();) {
                // Only the same character can be a duplicate, so the overlap is measured for those alone.
                if (ci != word.m_wstrText[j]) {
                    ++j;
                    continue;
                }
                const CLayout& rj = word.m_vecCharRects[j];
                const CLayout common = nsPageGeometry::CommonRect(ri, rj);
                if (common.siz.sx > kDuplicateOverlap * std::min(ri.siz.sx, rj.siz.sx) &&
                    common.siz.sy > kDuplicateOverlap * std::min(ri.siz.sy, rj.siz.sy)) {
                    RemoveCharacterInWord(word, j);
                    removed = true;
                    any = true;
                    if (word.m_wstrText.empty()) return true;
                    continue;
                }
                ++j;
            }
        }
        if (removed) ResetTextWordLayout(word);
    }
    if (boxes != nullptr && !any) KeepBounds(*boxes, word, bounds);
    return any;
}

}  // namespace

void KeepSearchedBox(SLineGlyphBoxes& boxes, const CTextLine& line) {
    SLineGlyphBoxes::SEntry& searched = boxes.searched;
    if (boxes.line == &line && searched.word != nullptr && !line.m_lstWords.empty() &&
        line.m_lstWords.back() == searched.word && searched.word->m_vecCharRects.size() == searched.count) {
        const size_t at = line.m_lstWords.size() - 1;
        if (boxes.entries.size() <= at) boxes.entries.resize(at + 1);
        boxes.entries[at] = searched;
    }
    // Taken once: the word may change or go after this.
    searched.word = nullptr;
}

bool RemoveDuplicatedGlyphsInLine(const CTextLine& line, CTextWord& word) {
    return RemoveDuplicatesInLine(line, word, nullptr);
}

bool RemoveDuplicatedGlyphsInLine(const CTextLine& line, CTextWord& word, SLineGlyphBoxes& boxes) {
    return RemoveDuplicatesInLine(line, word, &boxes);
}

namespace {

bool FiniteFlowRect(const CLayout& r) { return std::fabs(r.pos.y) <= FLT_MAX && std::fabs(r.siz.sy) <= FLT_MAX; }

void ReadPageFlows(const CTextPage& page, SPageFlows& index) {
    index.dirty = false;
    index.flows.clear();
    index.tops.clear();
    index.ordered = true;
    index.maxHeight = 0.0f;
    for (const CTextBase* flow : page.m_lstTexts) {
        const float top = flow->m_layout.pos.y;
        const float height = flow->m_layout.siz.sy;
        if (!FiniteFlowRect(flow->m_layout) || (!index.tops.empty() && top < index.tops.back())) index.ordered = false;
        index.maxHeight = std::max(index.maxHeight, height);
        index.flows.push_back(flow);
        index.tops.push_back(top);
    }
}

// The first flow that can reach down to top. Every flow before it ends above top, whatever its own
// height (its top plus the tallest height is already above), so the search would pass it over.
size_t FirstFlowReaching(const SPageFlows& index, float top) {
    const float tallest = index.maxHeight;
    const auto it = std::partition_point(index.tops.begin(), index.tops.end(),
                                         [top, tallest](float flowTop) { return flowTop + tallest < top; });
    return static_cast<size_t>(it - index.tops.begin());
}

// The search in one flow; false when the word has lost its last character.
bool SearchFlow(const CTextBase* flow, CTextWord& word, float top, float bottom, bool& any, bool& stop) {
    if (top > BottomOf(flow->m_layout)) return true;
    if (flow->m_layout.pos.y > bottom) {
        stop = true;
        return true;
    }
    const CLayout common = nsPageGeometry::CommonRect(flow->m_layout, word.m_layout);
    if (common.siz.sx < 1.0f || common.siz.sy < 1.0f) return true;
    if (flow->m_type != CTextBase::emFlow) return true;
    for (const CTextBase* block : static_cast<const CTextLine*>(flow)->m_lstChildren) {
        if (block->m_type != CTextBase::emBlock) continue;
        for (const CTextBase* l : static_cast<const CTextLine*>(block)->m_lstChildren) {
            if (l->m_type != CTextBase::emLine) continue;
            any = RemoveDuplicatedGlyphsInLine(*static_cast<const CTextLine*>(l), word) || any;
            if (word.m_wstrText.empty()) return false;
        }
    }
    return true;
}

}  // namespace

void NoteFlowInserted(SPageFlows& index, const CTextBase* flow) {
    if (index.dirty || !index.ordered || flow == nullptr || !FiniteFlowRect(flow->m_layout)) {
        index.dirty = true;
        return;
    }
    // In a list whose tops rise, the flows below the new one are the ones after it.
    const float top = flow->m_layout.pos.y;
    const auto at = std::upper_bound(index.tops.begin(), index.tops.end(), top);
    const auto offset = at - index.tops.begin();
    index.tops.insert(at, top);
    index.flows.insert(index.flows.begin() + offset, flow);
    index.maxHeight = std::max(index.maxHeight, flow->m_layout.siz.sy);
}

bool RemoveDuplicatedGlyphsInPage(CTextPage& page, const CTextLine* currentLine, CTextWord& word,
                                  SLineGlyphBoxes* currentLineBoxes, SPageFlows* flows) {
    bool any = false;
    bool stop = false;
    const float top = word.m_layout.pos.y;
    const float bottom = BottomOf(word.m_layout);
    if (flows != nullptr && (flows->dirty || flows->flows.size() != page.m_lstTexts.size())) ReadPageFlows(page, *flows);
    if (flows != nullptr && flows->ordered) {
        for (size_t i = FirstFlowReaching(*flows, top); i < flows->flows.size() && !stop; ++i)
            if (!SearchFlow(flows->flows[i], word, top, bottom, any, stop)) return true;
    } else {
        for (auto it = page.m_lstTexts.begin(); it != page.m_lstTexts.end() && !stop; ++it)
            if (!SearchFlow(*it, word, top, bottom, any, stop)) return true;
    }
    if (currentLine != nullptr) any = RemoveDuplicatesInLine(*currentLine, word, currentLineBoxes) || any;
    return any;
}

void ResetTextWordLayout(CTextWord& word) {
    if (word.m_vecCharRects.empty()) return;
    CLayout rect = word.m_vecCharRects.front();
    for (size_t i = 1; i < word.m_vecCharRects.size(); ++i) rect = UnionRect(rect, word.m_vecCharRects[i]);
    word.m_layout = rect;
}

void SetTextWordLayout(CTextWord& word, GetStringWidthFunc measure) {
    if (measure == nullptr) return;
    const size_t n = std::min(word.m_wstrText.size(), word.m_vecCharRects.size());
    for (size_t i = 0; i < n; ++i) {
        float w = 0.0f;
        float h = 0.0f;
        measure(std::wstring(1, word.m_wstrText[i]), word.m_font.m_wstrName, word.m_font.m_fSize, word.m_font.m_bBold,
                word.m_font.m_bItalic, w, h);
        word.m_vecCharRects[i].siz = nsPDFData::CSize(w, h);
        if (i == 0)
            word.m_layout.siz = nsPDFData::CSize(w, h);
        else
            word.m_layout = UnionRect(word.m_layout, word.m_vecCharRects[i]);
    }
}

CLayout MergeWordRect(const CTextLine& line) {
    CLayout rect;
    bool first = true;
    for (const CTextBase* w : line.m_lstWords) {
        if (w == nullptr) continue;
        rect = first ? w->m_layout : UnionRect(rect, w->m_layout);
        first = false;
    }
    return rect;
}

void fz_set_text_page_for_table(const text_page& textPage, std::vector<CGraphicsLine*>& filledRects, CTextPage* page,
                                bool recordCJK, const STextModelInputs& in) {
    if (page == nullptr) return;
    std::stable_sort(filledRects.begin(), filledRects.end(), [](const CGraphicsLine* a, const CGraphicsLine* b) {
        return a->m_iCommandSeq < b->m_iCommandSeq;
    });
    page->m_lstImages.sort([](const CImage* a, const CImage* b) { return a->m_iCommandSeq < b->m_iCommandSeq; });

    SConverter conv{*page, filledRects, recordCJK, in, nullptr, false, nullptr, SWrapped{}, nullptr, {}, 0, {}, {}};
    for (const text_block& block : textPage.blocks) {
        for (const text_line& engineLine : block.lines) {
            // CloseLine leaves the next line ready.
            if (conv.line == nullptr) {
                conv.line = std::make_unique<CTextLine>(CTextBase::emLine);
                conv.line->m_iTextSeq = -1;
            }
            conv.rotationDecided = false;
            conv.vbox = nullptr;
            for (const text_span& span : engineLine.spans) conv.ProcessSpan(span);
            conv.CloseLine();
        }
    }
}

void AddFontInfo(const CTextWord& word, CTextPage& page) {
    for (const nsPDFData::sFontInfo& f : page.m_vecFonts)
        if (f.m_wstrPdfFontName == word.m_font.m_wstrPdfFontName) return;
    page.m_vecFonts.emplace_back(word.m_font);
}

namespace {

void GiveCJKFont(CTextWord& word, const std::wstring& font, CTextPage& page) {
    word.m_font.m_wstrName = font;
    word.m_font.m_wstrFamily = font;
    word.m_font.m_wstrPSName = font;
    AddFontInfo(word, page);
}

}  // namespace

void SetCJKFontsForAllWords(const CFontMatcher& matcher, const std::wstring& fontName, CTextPage& page) {
    for (const CFontMatcher::CTextCanTakeFonts& r : matcher.m_lstTextFonts)
        if (r.m_pWord != nullptr) GiveCJKFont(*r.m_pWord, fontName, page);
}

void SetCJKFontsForMoreWords(const CFontMatcher& matcher, const std::wstring& preferred, CTextPage& page) {
    for (const CFontMatcher::CTextCanTakeFonts& r : matcher.m_lstTextFonts) {
        if (r.m_pWord == nullptr) continue;
        auto can = [&r](const std::wstring& font) {
            if (font == g_fontSimsun) return r.m_bSTSong;
            if (font == g_fontJHenghei) return r.m_bHeiti;
            if (font == g_fontGothic) return r.m_bHiragino;
            if (font == g_fontArialUnicode) return r.m_bArialUnicode;
            return false;
        };
        std::wstring font = g_fontArialUnicode;
        if (can(preferred))
            font = preferred;
        else if (r.m_bSTSong)
            font = g_fontSimsun;
        else if (r.m_bHeiti)
            font = g_fontJHenghei;
        else if (r.m_bHiragino)
            font = g_fontGothic;
        GiveCJKFont(*r.m_pWord, font, page);
    }
}

void SetCJKFontsForWords(CTextPage& page, const CFontMatcher& matcher) {
    bool arial = false;
    bool song = false;
    bool hiragino = false;
    bool heiti = false;
    const auto& records = matcher.getTextFontMap(arial, song, hiragino, heiti);
    if (records.empty()) return;
    if (song)
        SetCJKFontsForAllWords(matcher, g_fontSimsun, page);
    else if (heiti)
        SetCJKFontsForAllWords(matcher, g_fontJHenghei, page);
    else if (hiragino)
        SetCJKFontsForAllWords(matcher, g_fontGothic, page);
    else if (arial)
        SetCJKFontsForAllWords(matcher, g_fontArialUnicode, page);
    else
        SetCJKFontsForMoreWords(matcher, matcher.getMoreFontName(), page);
}

void ResetWordsFont(CTextPage& page) {
    if (page.m_vecFonts.empty()) return;
    for (CTextBase* flow : page.m_lstTexts) {
        if (flow->m_type != CTextBase::emFlow) continue;
        for (CTextBase* block : static_cast<CTextLine*>(flow)->m_lstChildren) {
            if (block->m_type != CTextBase::emBlock) continue;
            for (CTextBase* l : static_cast<CTextLine*>(block)->m_lstChildren) {
                if (l->m_type != CTextBase::emLine) continue;
                for (CTextBase* e : static_cast<CTextLine*>(l)->m_lstWords) {
                    CTextWord* w = AsWord(e);
                    if (w == nullptr) continue;
                    for (const nsPDFData::sFontInfo& f : page.m_vecFonts) {
                        if (f.m_wstrPdfFontName != w->m_font.m_wstrPdfFontName) continue;
                        if (f.m_wstrName != w->m_font.m_wstrName) {
                            w->m_font.m_wstrName = f.m_wstrName;
                            w->m_font.m_wstrFamily = f.m_wstrFamily;
                            w->m_font.m_wstrPSName = f.m_wstrPSName;
                        }
                        break;
                    }
                }
            }
        }
    }
}

}  // namespace nsCapture
