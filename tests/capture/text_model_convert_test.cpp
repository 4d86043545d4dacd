// Captured text into the page model, on hand-built text pages: span filters, size, rotation, word and
// line joining, duplicate and clipped glyphs, bold from the fake-bold registry and the CJK fonts.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Common/BaseData/BaseData.h"
#include "Common/BaseData/PageGeometry.h"
#include "PdfCapture/Fonts/FontMatcher.h"
#include "PdfCapture/Model/TextToModel.h"
#include "command_list_support.h"
#include "page_dump.h"

using namespace nsCapture;
using nsPDFData::CLayout;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

namespace {

std::map<std::wstring, int> g_cover;  // font -> characters covered (-1 all)

int StubCover(const std::wstring& text, const std::wstring& font) {
    auto it = g_cover.find(font);
    if (it == g_cover.end()) return 0;
    return it->second < 0 ? static_cast<int>(text.size()) : it->second;
}

// A text page built by hand. Spans are laid out as characters of equal width.
class TextPageBuilder {
public:
    TextPageBuilder() : sheet(nullptr) {}

    const text_style* Style(float size, double r = 0.0, double g = 0.0, double b = 0.0) {
        auto s = std::make_unique<text_style>();
        s->size = size;
        s->r = r;
        s->g = g;
        s->b = b;
        sheet.styles.push_back(std::move(s));
        return sheet.styles.back().get();
    }

    // Starts a new engine line (in a new block when newBlock).
    void Line(bool newBlock = false) {
        if (newBlock || page.blocks.empty()) page.blocks.emplace_back();
        page.blocks.back().lines.emplace_back();
    }

    // A horizontal span of size at (x, top), characters charW wide and size high.
    text_span& Span(const std::u32string& text, float x, float top, float size, const text_style* style,
                    float charW = -1.0f) {
        if (charW < 0.0f) charW = 0.5f * size;
        return Add(text, x, top, charW, 0.0f, size, style, fz_make_matrix(size, 0, 0, -size, x, top + size));
    }

    // A vertical span running down (dy > 0) or up (dy < 0), one character per step of |dy|.
    text_span& VerticalSpan(const std::u32string& text, float x, float top, float dy, float size,
                            const text_style* style) {
        const fz_matrix m = dy > 0 ? fz_make_matrix(0, -size, -size, 0, x, top) : fz_make_matrix(0, size, size, 0, x, top);
        return Add(text, x, top, size, dy, size, style, m);
    }

    // A span of one space, as the capture makes at a word break: no text sequence, no command.
    void Space(float x, float top, float size, const text_style* style) {
        text_span& span = Span(U" ", x, top, size, style, 0.2f * size);
        span.text_seq = -1;
        span.cmd_seq = -1;
        --seq;
    }

    text_span& Add(const std::u32string& text, float x, float top, float dx, float dy, float h, const text_style* style,
                   fz_matrix m) {
        if (page.blocks.empty()) Line();
        text_span span;
        span.style = style;
        span.matrix = m;
        span.cmd_seq = ++cmd;
        span.text_seq = seq++;
        for (size_t i = 0; i < text.size(); ++i) {
            text_char c;
            const float cx = x + (dy == 0.0f ? dx * static_cast<float>(i) : 0.0f);
            const float cy = top + dy * static_cast<float>(i);
            c.bbox = fz_box_f{cx, cy, cx + (dy == 0.0f ? dx : h), cy + (dy == 0.0f ? h : std::fabs(dy))};
            c.c = static_cast<int32_t>(text[i]);
            c.glyph = c.base_glyph = static_cast<uint32_t>(i);
            span.text.push_back(c);
        }
        span.bbox = span.text.front().bbox;
        for (const text_char& c : span.text) {
            span.bbox.x0 = std::fmin(span.bbox.x0, c.bbox.x0);
            span.bbox.y0 = std::fmin(span.bbox.y0, c.bbox.y0);
            span.bbox.x1 = std::fmax(span.bbox.x1, c.bbox.x1);
            span.bbox.y1 = std::fmax(span.bbox.y1, c.bbox.y1);
        }
        page.blocks.back().lines.back().spans.push_back(span);
        return page.blocks.back().lines.back().spans.back();
    }

    // Converts onto a Letter page with a font matcher (so every word has a measurable font).
    std::unique_ptr<CTextPage> Convert(bool withMatcher = true) {
        auto out = std::make_unique<CTextPage>();
        out->m_layout = CLayout(0, 0, 612, 792);
        matcher.ResetFontStatus();
        matcher.SetGetFontCanTakeString(StubCover);
        STextModelInputs in;
        in.ctx = ctx;
        in.state = &state;
        in.fontMatcher = withMatcher ? &matcher : nullptr;
        in.measure = capture_test::StubMeasure;
        std::vector<nsPDFData::CGraphicsLine*> rects;
        fz_set_text_page_for_table(page, rects, out.get(), true, in);
        return out;
    }

    fz_context* ctx = nullptr;  // the context of the styles' fonts, where they have any
    text_sheet sheet;
    text_page page;
    CaptureState state;
    CFontMatcher matcher;
    int32_t cmd = 0;
    int32_t seq = 0;
};

// Each line of the page's flows as its words joined by "|", top to bottom.
std::vector<std::string> Lines(const CTextPage& page) {
    std::vector<std::string> out;
    for (const CTextBase* flow : page.m_lstTexts) {
        for (const CTextBase* block : static_cast<const CTextLine*>(flow)->m_lstChildren) {
            for (const CTextBase* line : static_cast<const CTextLine*>(block)->m_lstChildren) {
                std::string s;
                for (const CTextBase* w : static_cast<const CTextLine*>(line)->m_lstWords) {
                    if (!s.empty()) s += "|";
                    s += capture_test::Utf8(static_cast<const CTextWord*>(w)->m_wstrText);
                }
                out.push_back(s);
            }
        }
    }
    return out;
}

const CTextWord* FirstWord(const CTextPage& page) {
    if (page.m_lstTexts.empty()) return nullptr;
    const auto* flow = static_cast<const CTextLine*>(page.m_lstTexts.front());
    const auto* block = static_cast<const CTextLine*>(flow->m_lstChildren.front());
    const auto* line = static_cast<const CTextLine*>(block->m_lstChildren.front());
    return static_cast<const CTextWord*>(line->m_lstWords.front());
}

}  // namespace

TEST(TextModelConvert, FontSizeRule) {
    struct Case {
        float in;
        float out;
    };
    const Case cases[] = {{11.2f, 11.0f}, {11.3f, 11.5f}, {11.79f, 11.5f}, {11.8f, 12.0f}, {12.0f, 12.0f}, {9.5f, 9.5f}};
    for (const Case& c : cases) EXPECT_EQ(RoundFontSize(c.in), c.out) << c.in;
    // Read from the matrix; outside 5..100 the nominal size is taken instead.
    EXPECT_EQ(SpanFontSize(fz_make_matrix(3.9f, 0, 0, -3.9f, 0, 0), false, 12.0f), 12.0f);
    EXPECT_EQ(SpanFontSize(fz_make_matrix(120, 0, 0, -120, 0, 0), false, 24.0f), 24.0f);
    EXPECT_EQ(SpanFontSize(fz_make_matrix(11.3f, 0, 0, -11.3f, 0, 0), false, 99.0f), 11.5f);
    EXPECT_EQ(SpanFontSize(fz_make_matrix(0, -14, -14, 0, 0, 0), true, 99.0f), 14.0f);
}

TEST(TextModelConvert, MatrixRotation) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float a, b, c, d;
        int degrees;
    };
    const Case cases[] = {
        {12, 0, 0, -12, 0},      // ordinary text (b and c already negated: nothing to negate)
        {0, 0, 0, 0, 0},         // degenerate text matrix (Tz 0): no division by zero
        {nan, 0, 0, 1, 0},       // not a number
        {-12, 0, 0, 12, 180},    // upside down
    };
    for (const Case& c : cases) EXPECT_EQ(getMatrixRotateValue(c.a, c.b, c.c, c.d), c.degrees) << c.a << " " << c.b;
    const int up = getMatrixRotateValue(0, 1, 1, 0);
    EXPECT_TRUE(IsVerticalRotation(up)) << up;
    EXPECT_TRUE(IsVerticalRotation(81));
    EXPECT_FALSE(IsVerticalRotation(80));
    EXPECT_TRUE(IsVerticalRotation(279));
    EXPECT_FALSE(IsVerticalRotation(0));
}

TEST(TextModelConvert, SpanFilters) {
    TextPageBuilder b;
    const text_style* s = b.Style(10);
    b.Span(U"kept", 100, 100, 10, s);
    b.Span(U"   ", 140, 100, 10, s).text_seq = -1;  // spaces only
    b.Span(U"ignored", 100, 200, 10, s).ignore = 1;
    b.Span(U"left", -50, 300, 10, s);               // ends left of the page
    b.Span(U"below", 100, 800, 10, s);              // starts below the page
    b.Span(U"thin", 100, 400, 10, s, 0.01f);        // narrower than 0.1
    auto page = b.Convert();
    EXPECT_EQ(Lines(*page), std::vector<std::string>({"kept"}));
}

TEST(TextModelConvert, WordJoining) {
    struct Case {
        const char* name;
        float gap;
        float secondSize;
        bool space;  // the capture saw a word break between the spans
        std::vector<std::string> lines;
    };
    // Stub measure: a space in a 10-pt font is 5 pt wide.
    const Case cases[] = {
        {"3 pt apart", 3.0f, 10.0f, true, {"one|two"}},
        {"overlapping", -1.0f, 10.0f, true, {"one|two"}},
        {"25 pt apart: gap beyond the size", 25.0f, 10.0f, true, {"one", "two"}},
        {"a 10-pt word after a 30-pt word", 2.0f, 30.0f, true, {"one", "two"}},
        // Without a space between them, spans that touch are pieces of one word (a text object per
        // glyph or syllable); pieces further apart than a word gap stay words of their own.
        {"touching pieces", 0.0f, 10.0f, false, {"onetwo"}},
        {"kerned pieces", -1.0f, 10.0f, false, {"onetwo"}},
        {"pieces a word gap apart", 3.0f, 10.0f, false, {"one|two"}},
        {"a smaller piece", 0.0f, 30.0f, false, {"one", "two"}},
    };
    for (const Case& c : cases) {
        TextPageBuilder b;
        const text_style* first = b.Style(c.secondSize == 10.0f ? 10.0f : 30.0f);
        const text_style* second = b.Style(10.0f);
        const float firstSize = first->size;
        b.Span(U"one", 100, 100, firstSize, first);
        const float right = 100 + 3 * 0.5f * firstSize;
        if (c.space) b.Space(right, 100 + firstSize - 10.0f, 10.0f, second);
        b.Span(U"two", right + c.gap, 100 + firstSize - 10.0f, 10.0f, second);
        auto page = b.Convert();
        EXPECT_EQ(Lines(*page), c.lines) << c.name;
    }
}

TEST(TextModelConvert, PiecesJoinOnlyInOneStyleAndBaseline) {
    struct Case {
        const char* name;
        double red;   // colour of the second piece
        float raise;  // how far the second piece sits above the first
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"same style", 0.0, 0.0f, {"abcdef"}},
        {"another colour keeps its run", 1.0, 0.0f, {"abc|def"}},
        {"a raised piece", 0.0, 4.0f, {"abc|def"}},
    };
    for (const Case& c : cases) {
        TextPageBuilder b;
        const text_style* s = b.Style(10);
        const text_style* t = b.Style(10, c.red);
        b.Span(U"abc", 100, 100, 10, s);  // 100..115
        b.Span(U"def", 115, 100 - c.raise, 10, t);
        auto page = b.Convert();
        EXPECT_EQ(Lines(*page), c.lines) << c.name;
        if (c.lines.size() == 1 && c.lines[0] == "abcdef") {
            const CTextWord* w = FirstWord(*page);
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(w->HasCharRects());
            EXPECT_FLOAT_EQ(w->m_layout.siz.sx, 30.0f) << "the word covers both pieces";
        }
    }
}

TEST(TextModelConvert, SplitEngineLinesJoinAndFreeTheirWordsOnce) {
    TextPageBuilder b;
    const text_style* s = b.Style(10);
    b.Line();
    b.Span(U"left", 100, 100, 10, s);   // 100..120
    b.Line(true);
    b.Span(U"right", 124, 100, 10, s);  // gap 4 < 1.5 spaces (7.5)
    b.Line(true);
    b.Span(U"far", 300, 100, 10, s);    // gap beyond the size: its own line
    auto page = b.Convert();
    EXPECT_EQ(Lines(*page), std::vector<std::string>({"left|right", "far"}));
    const auto* flow = static_cast<const CTextLine*>(page->m_lstTexts.front());
    EXPECT_FLOAT_EQ(flow->m_layout.siz.sx, 49.0f) << "the joined flow covers both words";
}

TEST(TextModelConvert, TextDrawnTwiceComesOutOnce) {
    TextPageBuilder b;
    const text_style* s = b.Style(12);
    b.Span(U"Shadow", 100, 100, 12, s);
    b.Line(true);
    b.Span(U"Shadow", 100.5f, 100.5f, 12, s);  // the same glyphs half a point off
    b.Line(true);
    b.Span(U"Shade", 100, 100, 12, s);         // a different word over the first: only "e" differs
    auto page = b.Convert();
    EXPECT_EQ(Lines(*page), std::vector<std::string>({"Shadow", "e"}));
}

TEST(TextModelConvert, ClippedGlyphs) {
    TextPageBuilder b;
    const text_style* s = b.Style(10);
    const int32_t all = b.Span(U"gone", 100, 100, 10, s).cmd_seq;
    b.Line(true);
    const int32_t part = b.Span(U"partly", 100, 200, 10, s).cmd_seq;
    for (uint32_t i = 0; i < 4; ++i) b.state.addClippedGlyph(all, i);
    b.state.addClippedGlyph(part, 0);
    b.state.addClippedGlyph(part, 5);
    auto page = b.Convert();
    EXPECT_EQ(Lines(*page), std::vector<std::string>({"artl"}));
    const CTextWord* w = FirstWord(*page);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->m_vecCharRects.size(), 4u);
    EXPECT_FLOAT_EQ(w->m_layout.pos.x, 105.0f) << "the word's rectangle covers only what is left";
    EXPECT_FLOAT_EQ(w->m_layout.siz.sx, 20.0f);
}

TEST(TextModelConvert, CharactersColourAndBoldRegistry) {
    TextPageBuilder b;
    const text_style* s = b.Style(10, 1.0, 0.5, 300.0);
    const int32_t cmd = b.Span(U"co\u00ADop \u2F00", 100, 100, 10, s).cmd_seq;
    b.state.addBoldText(cmd);
    auto page = b.Convert(false);
    const CTextWord* w = FirstWord(*page);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_wstrText, L"co-op \u4E00");
    EXPECT_TRUE(w->m_font.m_bBold);
    EXPECT_FALSE(w->m_font.m_bItalic);
    EXPECT_EQ(w->m_textColor.r, 1.0);
    EXPECT_EQ(w->m_textColor.g, 0.5);
    EXPECT_EQ(w->m_textColor.b, 255.0);
    EXPECT_EQ(w->m_textColor.a, 255.0);
    EXPECT_EQ(w->m_font.m_fSize, 10.0f);
    EXPECT_EQ(w->m_iTextSeq, 0);
}

TEST(TextModelConvert, VerticalTextBecomesATextBox) {
    struct Case {
        const char* name;
        float dy;
        int rotation;
    };
    const Case cases[] = {{"running downward", 12.0f, 270}, {"running upward", -12.0f, 90}};
    for (const Case& c : cases) {
        TextPageBuilder b;
        const text_style* s = b.Style(12);
        b.VerticalSpan(U"\u7E26\u66F8\u304D", 300, 300, c.dy, 12, s);
        b.Span(U"after", 320, 300, 12, s);  // horizontal text later on the same engine line joins the box
        auto page = b.Convert();
        EXPECT_TRUE(page->m_lstTexts.empty()) << c.name;
        ASSERT_EQ(page->m_vecTextBoxes.size(), 1u) << c.name;
        const nsPDFData::CTextBox* box = page->m_vecTextBoxes.front();
        EXPECT_EQ(box->m_iRotation, c.rotation) << c.name;
        const auto* line = static_cast<const CTextLine*>(box->m_pContent);
        ASSERT_EQ(line->m_lstWords.size(), 2u) << c.name;
        EXPECT_FLOAT_EQ(box->m_layout.pos.x, 300.0f) << c.name;
        EXPECT_FLOAT_EQ(box->m_layout.siz.sy, line->m_layout.siz.sy) << c.name;
    }
}

TEST(TextModelConvert, CJKFontsForThePage) {
    g_cover = {{g_fontSimsun, -1}, {g_fontArialUnicode, -1}};
    TextPageBuilder b;
    const text_style* s = b.Style(12);
    b.Span(U"\u4E2D\u6587", 100, 100, 12, s);
    b.Line(true);
    b.Span(U"\u65E5\u672C", 100, 200, 12, s);
    auto page = b.Convert();
    SetCJKFontsForWords(*page, b.matcher);
    ResetWordsFont(*page);
    for (const CTextBase* flow : page->m_lstTexts) {
        const auto* block = static_cast<const CTextLine*>(static_cast<const CTextLine*>(flow)->m_lstChildren.front());
        const auto* line = static_cast<const CTextLine*>(block->m_lstChildren.front());
        EXPECT_EQ(static_cast<const CTextWord*>(line->m_lstWords.front())->m_font.m_wstrName, g_fontSimsun);
    }
    ASSERT_EQ(page->m_vecFonts.size(), 1u);
    EXPECT_EQ(page->m_vecFonts[0].m_wstrName, g_fontSimsun);

    // No candidate shows both words: each word gets its own font, and the first font chosen for a
    // PDF font then goes to every word of that font.
    g_cover = {{g_fontGothic, -1}, {g_fontSimsun, 0}, {g_fontArialUnicode, 1}};
    TextPageBuilder c;
    const text_style* t = c.Style(12);
    c.Span(U"\u3042\u3044", 100, 100, 12, t);
    auto second = c.Convert();
    SetCJKFontsForWords(*second, c.matcher);
    EXPECT_EQ(FirstWord(*second)->m_font.m_wstrName, g_fontGothic);
    g_cover.clear();
}

TEST(TextModelConvert, ResetWordsFontFollowsTheFirstRecordOfThePdfFont) {
    CTextPage page;
    auto flow = std::make_unique<CTextLine>(CTextBase::emFlow);
    auto block = std::make_unique<CTextLine>(CTextBase::emBlock);
    auto line = std::make_unique<CTextLine>(CTextBase::emLine);
    for (const wchar_t* pdf : {L"Mincho", L"Mincho", L"Other"}) {
        auto w = std::make_unique<CTextWord>();
        w->m_font.m_wstrName = L"Times New Roman";
        w->m_font.m_wstrPdfFontName = pdf;
        line->m_lstWords.push_back(w.release());
    }
    block->m_lstChildren.push_back(line.release());
    flow->m_lstChildren.push_back(block.release());
    page.m_lstTexts.push_back(flow.release());
    nsPDFData::sFontInfo info;
    info.m_wstrName = info.m_wstrFamily = info.m_wstrPSName = g_fontGothic;
    info.m_wstrPdfFontName = L"Mincho";
    page.m_vecFonts.push_back(info);
    ResetWordsFont(page);
    std::vector<std::wstring> names;
    const auto* b = static_cast<const CTextLine*>(static_cast<const CTextLine*>(page.m_lstTexts.front())->m_lstChildren.front());
    for (const CTextBase* w : static_cast<const CTextLine*>(b->m_lstChildren.front())->m_lstWords)
        names.push_back(static_cast<const CTextWord*>(w)->m_font.m_wstrName);
    EXPECT_EQ(names, std::vector<std::wstring>({g_fontGothic, g_fontGothic, L"Times New Roman"}));
}

TEST(TextModelConvert, PdfFontNamesDecodeAsUtf8OrLatin1) {
    EXPECT_EQ(DecodePdfFontName(nullptr), L"");
    EXPECT_EQ(DecodePdfFontName("ABCDEF+Arial-BoldMT"), L"ABCDEF+Arial-BoldMT");
    EXPECT_EQ(DecodePdfFontName("Caf\xC3\xA9"), L"Caf\u00E9");
    EXPECT_EQ(DecodePdfFontName("Caf\xE9"), L"Caf\u00E9");
}

namespace {

// The plain search every pair of characters is compared in: the answer the position shortcut must keep.
bool ReferenceRemoveDuplicates(const CTextLine& line, CTextWord& word) {
    bool any = false;
    for (const CTextBase* e : line.m_lstWords) {
        if (e->m_type != CTextBase::emWord) continue;
        const auto* w = static_cast<const CTextWord*>(e);
        if (w == &word || !w->HasCharRects()) continue;
        bool removed = false;
        for (size_t i = 0; i < w->m_wstrText.size(); ++i) {
            const CLayout& ri = w->m_vecCharRects[i];
            for (size_t j = 0; j < word.m_wstrText.size() && j < word.m_vecCharRects.size();) {
                const CLayout& rj = word.m_vecCharRects[j];
                const CLayout common = nsPageGeometry::CommonRect(ri, rj);
                if (w->m_wstrText[i] == word.m_wstrText[j] &&
                    common.siz.sx > 0.7f * std::min(ri.siz.sx, rj.siz.sx) &&
                    common.siz.sy > 0.7f * std::min(ri.siz.sy, rj.siz.sy)) {
                    RemoveCharacterInWord(word, j);
                    removed = any = true;
                    if (word.m_wstrText.empty()) return true;
                    continue;
                }
                ++j;
            }
        }
        if (removed) ResetTextWordLayout(word);
    }
    return any;
}

std::unique_ptr<CTextWord> WordOf(const std::wstring& text, std::vector<CLayout> rects) {
    auto w = std::make_unique<CTextWord>();
    w->m_wstrText = text;
    w->m_vecCharRects = std::move(rects);
    ResetTextWordLayout(*w);
    return w;
}

// Characters of equal width w from x, all at top y and height h.
std::vector<CLayout> Row(size_t n, float x, float y, float w = 6, float h = 12) {
    std::vector<CLayout> rects;
    for (size_t i = 0; i < n; ++i) rects.emplace_back(x + w * static_cast<float>(i), y, w, h);
    return rects;
}

struct DuplicateCase {
    const char* what;
    std::vector<std::pair<std::wstring, std::vector<CLayout>>> line;  // words already on the line
    std::wstring text;
    std::vector<CLayout> rects;
    std::wstring left;  // what remains of the new word
};

std::vector<DuplicateCase> DuplicateCases() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<DuplicateCase> cases = {
        {"drawn twice in place", {{L"Shadow", Row(6, 100, 100)}}, L"Shadow", Row(6, 100, 100), L""},
        {"shifted by less than the overlap", {{L"Shadow", Row(6, 100, 100)}}, L"Shadow", Row(6, 101, 101), L""},
        {"shifted past the overlap", {{L"Shadow", Row(6, 100, 100)}}, L"Shadow", Row(6, 102, 100), L"Shadow"},
        {"different characters over each other", {{L"Shadow", Row(6, 100, 100)}}, L"Shade", Row(5, 100, 100), L"e"},
        {"beside, touching", {{L"left", Row(4, 100, 100)}}, L"left", Row(4, 124, 100), L"left"},
        {"the next line", {{L"same", Row(4, 100, 100)}}, L"same", Row(4, 100, 112), L"same"},
        {"a part over two words", {{L"ab", Row(2, 100, 100)}, {L"cd", Row(2, 112, 100)}}, L"abcdX", Row(5, 100, 100),
         L"X"},
        {"zero-width glyphs", {{L"a", {CLayout(100, 100, 0, 12)}}}, L"a", {CLayout(100, 100, 0, 12)}, L"a"},
        // A negative size never overlaps by more than its share, whichever way the search goes.
        {"negative width on the line", {{L"a", {CLayout(110, 100, -20, 12)}}}, L"a", {CLayout(95, 100, 6, 12)},
         L"a"},
        {"negative width in the new word", {{L"ab", Row(2, 50, 100)}}, L"ab",
         {CLayout(110, 100, -20, 12), CLayout(56, 100, 6, 12)}, L"a"},
        // Not a number on the line rules a glyph out; in the new word the comparison order decides.
        {"not-a-number positions", {{L"ab", {CLayout(nan, 100, 6, 12), CLayout(106, 100, 6, 12)}}}, L"ab",
         {CLayout(100, 100, 6, 12), CLayout(106, nan, 6, 12)}, L"a"},
        {"infinite sizes", {{L"ab", {CLayout(100, 100, inf, 12), CLayout(-inf, 100, inf, 12)}}}, L"ab",
         Row(2, 100, 100), L"b"},
    };
    // Many glyphs: a long line of text and the same text again, half of it shifted off.
    {
        std::wstring text;
        for (int i = 0; i < 300; ++i) text.push_back(static_cast<wchar_t>(L'a' + i % 26));
        std::vector<CLayout> again = Row(300, 0, 100, 5);
        for (size_t i = 150; i < again.size(); ++i) again[i].pos.x += 3;
        std::wstring left = text.substr(150);
        cases.push_back({"a long line drawn twice, half shifted", {{text, Row(300, 0, 100, 5)}}, text, again, left});
    }
    return cases;
}

std::unique_ptr<CTextLine> LineOf(const DuplicateCase& c) {
    auto line = std::make_unique<CTextLine>(CTextBase::emLine);
    for (const auto& [t, r] : c.line) line->m_lstWords.push_back(WordOf(t, r).release());
    return line;
}

// The word after the search matches the one the plain search leaves, bit for bit.
void ExpectSameWord(const CTextWord& word, const CTextWord& expected) {
    EXPECT_EQ(word.m_wstrText, expected.m_wstrText);
    ASSERT_EQ(word.m_vecCharRects.size(), expected.m_vecCharRects.size());
    for (size_t i = 0; i < word.m_vecCharRects.size(); ++i)
        EXPECT_EQ(std::memcmp(&word.m_vecCharRects[i], &expected.m_vecCharRects[i], sizeof(CLayout)), 0);
    EXPECT_EQ(std::memcmp(&word.m_layout, &expected.m_layout, sizeof(CLayout)), 0);
}

}  // namespace

TEST(TextModelConvert, DuplicateSearchKeepsThePairwiseAnswer) {
    const std::vector<DuplicateCase> cases = DuplicateCases();
    for (const DuplicateCase& c : cases) {
        SCOPED_TRACE(c.what);
        CTextLine line(CTextBase::emLine);
        for (const auto& [t, r] : c.line) line.m_lstWords.push_back(WordOf(t, r).release());
        auto word = WordOf(c.text, c.rects);
        auto expected = WordOf(c.text, c.rects);
        const bool referenceAny = ReferenceRemoveDuplicates(line, *expected);
        const bool any = RemoveDuplicatedGlyphsInLine(line, *word);
        EXPECT_EQ(any, referenceAny);
        EXPECT_EQ(word->m_wstrText, expected->m_wstrText);
        EXPECT_EQ(word->m_wstrText, c.left);
        ASSERT_EQ(word->m_vecCharRects.size(), expected->m_vecCharRects.size());
        for (size_t i = 0; i < word->m_vecCharRects.size(); ++i) {
            EXPECT_EQ(std::memcmp(&word->m_vecCharRects[i], &expected->m_vecCharRects[i], sizeof(CLayout)), 0);
        }
        EXPECT_EQ(std::memcmp(&word->m_layout, &expected->m_layout, sizeof(CLayout)), 0);
    }
}

// The boxes kept for a line pass over whole words only where the plain search finds nothing in them:
// on every case above, with one set of boxes carried from line to line (each line's words are others
// at the same places), and on a line that grows as the conversion grows it.
TEST(TextModelConvert, LineBoxesKeepTheDuplicateAnswer) {
    const std::vector<DuplicateCase> cases = DuplicateCases();
    std::vector<std::unique_ptr<CTextLine>> lines;  // kept alive, so no word takes another's address
    SLineGlyphBoxes boxes;
    for (int round = 0; round < 2; ++round) {
        for (const DuplicateCase& c : cases) {
            SCOPED_TRACE(c.what);
            lines.push_back(LineOf(c));
            const CTextLine& line = *lines.back();
            auto word = WordOf(c.text, c.rects);
            auto expected = WordOf(c.text, c.rects);
            const bool referenceAny = ReferenceRemoveDuplicates(line, *expected);
            EXPECT_EQ(RemoveDuplicatedGlyphsInLine(line, *word, boxes), referenceAny);
            EXPECT_EQ(word->m_wstrText, c.left);
            ExpectSameWord(*word, *expected);
            // Asked again with the boxes of this very line.
            auto again = WordOf(c.text, c.rects);
            EXPECT_EQ(RemoveDuplicatedGlyphsInLine(line, *again, boxes), referenceAny);
            ExpectSameWord(*again, *expected);
        }
    }

    // A line growing: words appended, and the last word taking the pieces that join it.
    CTextLine line(CTextBase::emLine);
    SLineGlyphBoxes grow;
    struct Step {
        const char* what;
        std::wstring append;  // characters appended to the last word of the line, at appendX
        float appendX;
        std::wstring add;  // a word appended to the line, at addX
        float addX;
        std::wstring text;  // then the new word searched, at x
        float x;
        std::wstring left;
        bool keep = false;  // what is left of the searched word then goes onto the line, as the conversion does
    };
    const std::vector<Step> steps = {
        {"first word, far off", L"", 0, L"ab", 100, L"ab", 300, L"ab"},
        {"over the first word", L"", 0, L"", 0, L"ab", 100, L""},
        {"past the first word", L"", 0, L"", 0, L"cd", 112, L"cd"},
        {"the first word grew under it", L"cd", 112, L"", 0, L"cd", 112, L""},
        {"a second word, searched over", L"", 0, L"ef", 200, L"xef", 194, L"x"},
        {"the second word grew", L"gh", 212, L"", 0, L"ghi", 212, L"i"},
        {"between the two", L"", 0, L"", 0, L"zz", 150, L"zz"},
        {"a searched word goes onto the line", L"", 0, L"", 0, L"kl", 300, L"kl", true},
        {"over the word that went on", L"", 0, L"", 0, L"kl", 300, L""},
        {"that word grew", L"mn", 312, L"", 0, L"n", 318, L""},
        // Part of this word is a duplicate: the rest goes on, and its box is not the one searched.
        {"a word cut by the search goes on", L"", 0, L"", 0, L"npq", 318, L"pq", true},
        {"over what is left of it", L"", 0, L"", 0, L"pq", 324, L""},
    };
    std::vector<std::unique_ptr<CTextWord>> searched;  // kept alive, so no word takes another's address
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (!s.append.empty()) {
            auto* last = static_cast<CTextWord*>(line.m_lstWords.back());
            const std::vector<CLayout> rects = Row(s.append.size(), s.appendX, 100);
            last->m_wstrText += s.append;
            last->m_vecCharRects.insert(last->m_vecCharRects.end(), rects.begin(), rects.end());
            ResetTextWordLayout(*last);
        }
        if (!s.add.empty()) line.m_lstWords.push_back(WordOf(s.add, Row(s.add.size(), s.addX, 100)).release());
        auto word = WordOf(s.text, Row(s.text.size(), s.x, 100));
        auto expected = WordOf(s.text, Row(s.text.size(), s.x, 100));
        const bool referenceAny = ReferenceRemoveDuplicates(line, *expected);
        EXPECT_EQ(RemoveDuplicatedGlyphsInLine(line, *word, grow), referenceAny);
        EXPECT_EQ(word->m_wstrText, s.left);
        ExpectSameWord(*word, *expected);
        if (s.keep) {
            line.m_lstWords.push_back(word.release());
            KeepSearchedBox(grow, line);
        } else {
            searched.push_back(std::move(word));
        }
    }
}

namespace {

// A flow of one block of one line of one word, its rectangles all the word's.
CTextLine* FlowOf(const std::wstring& text, std::vector<CLayout> rects) {
    auto line = std::make_unique<CTextLine>(CTextBase::emLine);
    line->m_lstWords.push_back(WordOf(text, std::move(rects)).release());
    line->m_layout = MergeWordRect(*line);
    auto block = std::make_unique<CTextLine>(CTextBase::emBlock);
    auto flow = std::make_unique<CTextLine>(CTextBase::emFlow);
    block->m_layout = flow->m_layout = line->m_layout;
    block->m_lstChildren.push_back(line.release());
    flow->m_lstChildren.push_back(block.release());
    return flow.release();
}

}  // namespace

// Starting the page search at the first flow that can reach the word removes what the search from the
// page's first flow removes: with a tall flow high up, flows in and out of order, a top that is not a
// number, after flows are put in, and after the flows change.
TEST(TextModelConvert, PageFlowIndexKeepsTheDuplicateAnswer) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Page {
        const char* what;
        std::vector<std::pair<std::wstring, std::vector<CLayout>>> flows;  // in list order
    };
    const std::vector<Page> pages = {
        {"a column of lines",
         {{L"one", Row(3, 50, 100)}, {L"two", Row(3, 50, 120)}, {L"three", Row(5, 50, 140)}, {L"four", Row(4, 50, 160)}}},
        {"a tall flow high up reaches far down",
         {{L"Tall", {CLayout(50, 10, 6, 400), CLayout(56, 10, 6, 12), CLayout(62, 10, 6, 12), CLayout(68, 10, 6, 12)}},
          {L"two", Row(3, 50, 120)},
          {L"three", Row(5, 50, 140)}}},
        {"out of order", {{L"four", Row(4, 50, 160)}, {L"one", Row(3, 50, 100)}, {L"three", Row(5, 50, 140)}}},
        {"a top that is not a number", {{L"one", Row(3, 50, 100)}, {L"odd", Row(3, 50, nan)}, {L"four", Row(4, 50, 160)}}},
    };
    struct Probe {
        std::wstring text;
        float x, y;
    };
    const std::vector<Probe> probes = {{L"three", 50, 140}, {L"four", 50, 160}, {L"one", 50, 100}, {L"Tall", 50, 10},
                                       {L"a", 50, 300},     {L"two", 50, 121},  {L"xtwo", 44, 120}, {L"one", 50, 0},
                                       {L"one", 50, 600},  {L"T", 50, 300},    {L"T", 50, 200},    {L"two", 50, 140}};
    for (const Page& pg : pages) {
        SCOPED_TRACE(pg.what);
        CTextPage page;
        page.m_layout = CLayout(0, 0, 612, 792);
        for (const auto& [t, r] : pg.flows) page.m_lstTexts.push_back(FlowOf(t, r));
        SPageFlows index;
        for (int round = 0; round < 3; ++round) {
            for (const Probe& p : probes) {
                SCOPED_TRACE(std::string(p.text.begin(), p.text.end()));
                std::vector<CLayout> rects = Row(p.text.size(), p.x, p.y);
                if (p.text == L"Tall") rects[0].siz.sy = 400;
                auto word = WordOf(p.text, rects);
                auto expected = WordOf(p.text, rects);
                const bool referenceAny = RemoveDuplicatedGlyphsInPage(page, nullptr, *expected);
                EXPECT_EQ(RemoveDuplicatedGlyphsInPage(page, nullptr, *word, nullptr, &index), referenceAny);
                ExpectSameWord(*word, *expected);
            }
            if (round == 0) {
                // New flows go in as the conversion puts them: after every flow not below them.
                const std::vector<std::pair<std::wstring, std::vector<CLayout>>> more = {
                    {L"two", Row(3, 50, 140)}, {L"T", {CLayout(50, 20, 6, 400)}}, {L"Tall", Row(4, 50, 300)}};
                for (const auto& [t, r] : more) {
                    CTextLine* flow = FlowOf(t, r);
                    auto it = page.m_lstTexts.end();
                    while (it != page.m_lstTexts.begin() && (*std::prev(it))->m_layout.pos.y > flow->m_layout.pos.y) --it;
                    page.m_lstTexts.insert(it, flow);
                    NoteFlowInserted(index, flow);
                }
            } else {
                // The first flow moves far down, so the list is read again.
                page.m_lstTexts.front()->m_layout.pos.y += 500;
                index.dirty = true;
            }
        }
    }
}

// Font names, styles and matches are worked out once per font of the page: words in other fonts, in
// another weight or in CJK text each still get their own answer, the one they get alone on a page.
TEST(TextModelConvert, EveryFontKeepsItsOwnMatch) {
    capture_test::MuContext mu;
    struct Face {
        const char* name;
        fz_font* font = nullptr;
    };
    Face faces[] = {{"Helvetica"}, {"Courier"}, {"Times-Italic"}, {"Helvetica-Bold"}};
    for (Face& f : faces) {
        MuTry(mu.ctx, [&]() noexcept { f.font = fz_new_base14_font(mu.ctx, f.name); });
        ASSERT_NE(f.font, nullptr) << f.name;
    }
    struct Word {
        int face;
        std::u32string text;
        bool boldMark;  // drawn over by a stroked copy
    };
    const std::vector<Word> words = {
        {0, U"Hello", false}, {1, U"Hello", false}, {0, U"Hello", true}, {2, U"Hello", false},
        {0, U"Hello", false}, {3, U"Hello", false}, {0, U"\u4E2D\u6587", false}, {1, U"caf\u00E9", false},
        {0, U"Hello", true},
    };
    auto convert = [&](const std::vector<Word>& list) {
        TextPageBuilder b;
        b.ctx = mu.ctx;
        float top = 50;
        for (const Word& w : list) {
            text_style* style = const_cast<text_style*>(b.Style(12));
            style->font = faces[w.face].font;
            b.Line(true);
            const int32_t cmd = b.Span(w.text, 100, top, 12, style).cmd_seq;
            if (w.boldMark) b.state.addBoldText(cmd);
            top += 30;
        }
        auto page = b.Convert();
        // The sheet does not own these fonts.
        for (auto& style : b.sheet.styles) style->font = nullptr;
        std::vector<nsPDFData::CFont> fonts;
        for (const CTextBase* flow : page->m_lstTexts)
            for (const CTextBase* block : static_cast<const CTextLine*>(flow)->m_lstChildren)
                for (const CTextBase* line : static_cast<const CTextLine*>(block)->m_lstChildren)
                    for (const CTextBase* w : static_cast<const CTextLine*>(line)->m_lstWords)
                        fonts.push_back(static_cast<const CTextWord*>(w)->m_font);
        return fonts;
    };
    const std::vector<nsPDFData::CFont> together = convert(words);
    ASSERT_EQ(together.size(), words.size());
    for (size_t i = 0; i < words.size(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<nsPDFData::CFont> alone = convert({words[i]});
        ASSERT_EQ(alone.size(), 1u);
        EXPECT_EQ(together[i].m_wstrName, alone[0].m_wstrName);
        EXPECT_EQ(together[i].m_wstrFamily, alone[0].m_wstrFamily);
        EXPECT_EQ(together[i].m_wstrPSName, alone[0].m_wstrPSName);
        EXPECT_EQ(together[i].m_wstrPdfFontName, alone[0].m_wstrPdfFontName);
        EXPECT_EQ(together[i].m_bBold, alone[0].m_bBold);
        EXPECT_EQ(together[i].m_bItalic, alone[0].m_bItalic);
    }
    // The faces differ where it matters, so a font served another's answer shows.
    EXPECT_NE(together[0].m_wstrPdfFontName, together[1].m_wstrPdfFontName);
    EXPECT_FALSE(together[0].m_bBold);
    EXPECT_TRUE(together[2].m_bBold);
    EXPECT_TRUE(together[3].m_bItalic);
    EXPECT_TRUE(together[5].m_bBold);
    for (Face& f : faces) fz_drop_font(mu.ctx, f.font);
}
