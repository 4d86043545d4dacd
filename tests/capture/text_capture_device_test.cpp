// The text capture device fed with text objects built in the test: span starts, spaces, ligatures,
// multi-character glyphs, pen movement, colours and styles, matrices, ignore marks, glyph indexes
// and the grouping of lines into blocks.

#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "text_capture_support.h"

using namespace nsCapture;
using namespace capture_test;

namespace {

// PDF user space (y up, 792 pt high) to page space (y down), as the interpreter hands it over.
const fz_matrix kPage = fz_make_matrix(1, 0, 0, -1, 0, 792);

// One glyph placement. The position is in PDF user space with y up, so y 700 lands at page y 92
// once kPage is applied. A gid of -1 marks an item that has a character but no glyph of its own,
// and a ucs of -1 marks a glyph that has no character.
struct Item {
    int gid;
    int ucs;
    float x;
    float y;
};

// Fixture with two fonts of different metrics and one open capture pass. Tests build text objects
// with Add, Layout or Word, hand them to Fill or Stroke, close the pass and only then read its
// spans. Tests that loop over cases replace the pass for each case so that spans from one case
// cannot be counted in the next.
class TextDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(ctx, nullptr);
        // MuPDF reports errors by a long jump, which skips C++ destructors. The engine calls
        // therefore run inside MuTry, whose result of 0 means no error, and the lambda bodies
        // create no objects that need a destructor.
        ASSERT_EQ(MuTry(ctx, [&]() noexcept {
                      helv = fz_new_base14_font(ctx, "Helvetica");
                      times = fz_new_base14_font(ctx, "Times-Roman");
                  }),
                  0);
        pass = std::make_unique<TextPass>(ctx, state);
        ASSERT_NE(pass->dev, nullptr);
    }
    void TearDown() override {
        // The captured styles point at the fonts, so the pass goes before the fonts are dropped.
        pass.reset();
        fz_drop_font(ctx, helv);
        fz_drop_font(ctx, times);
    }

    // The engine returns 0, the missing-glyph index, for a character the font lacks, and a failed
    // lookup leaves 0 as well. A caller therefore gets an index it can draw in either case.
    int Gid(fz_font* font, int ucs) {
        int gid = 0;
        MuTry(ctx, [&]() noexcept { gid = fz_encode_character(ctx, font, ucs); });
        return gid;
    }
    // Horizontal advance for a font size of 1. Multiply by the size to get points: 0.5 at size 12
    // moves the pen 6 pt. A failed lookup gives 0, so the pen would stay where it is.
    float Advance(fz_font* font, int gid) {
        float adv = 0.0f;
        MuTry(ctx, [&]() noexcept { adv = fz_advance_glyph(ctx, font, gid, 0); });
        return adv;
    }

    // Appends glyph items with the matrix [size 0 0 size] (or trm's a..d when given).
    void Add(fz_text* text, fz_font* font, float size, const std::vector<Item>& items,
             const fz_matrix* lin = nullptr) {
        // Taken out before the lambda so that its body works on a plain pointer and a count.
        const Item* data = items.data();
        const std::size_t n = items.size();
        ASSERT_EQ(MuTry(ctx, [&]() noexcept {
                      for (std::size_t i = 0; i < n; ++i) {
                          // When lin is given, size has no effect. In both cases the translation
                          // is overwritten by the item's position, so e and f of lin do not
                          // matter.
                          fz_matrix trm = lin != nullptr ? *lin : fz_scale(size, size);
                          trm.e = data[i].x;
                          trm.f = data[i].y;
                          fz_show_glyph(ctx, text, font, trm, data[i].gid, data[i].ucs, 0, 0, FZ_BIDI_LTR,
                                        FZ_LANG_UNSET);
                      }
                  }),
                  0);
    }

    // Items for s laid out from (x, y) with the font's advances; x returns the pen after it.
    std::vector<Item> Layout(fz_font* font, float size, float& x, float y, const std::u32string& s) {
        // The pen x is carried by reference, so a second call with the same variable continues
        // exactly where the first stopped, with no gap. Tests that want a gap pass a shifted copy
        // of x instead.
        std::vector<Item> items;
        for (char32_t ch : s) {
            const int gid = Gid(font, static_cast<int>(ch));
            items.push_back(Item{gid, static_cast<int>(ch), x, y});
            x += Advance(font, gid) * size;
        }
        return items;
    }

    // The caller owns the returned reference, which Fill and Stroke release. The result is null if
    // the allocation failed.
    fz_text* NewText() {
        fz_text* text = nullptr;
        MuTry(ctx, [&]() noexcept { text = fz_new_text(ctx); });
        return text;
    }

    // One text object with s at (x, y); x returns the pen after it.
    fz_text* Word(fz_font* font, float size, float& x, float y, const std::u32string& s) {
        fz_text* text = NewText();
        Add(text, font, size, Layout(font, size, x, y, s));
        return text;
    }

    // Draws text as the command numbered cmd and takes over the caller's reference, so the text
    // object must not be used afterwards. With no rgb the colour is opaque black.
    void Fill(fz_text* text, int cmd = 1, const float* rgb = nullptr, float alpha = 1.0f, fz_matrix ctm = kPage) {
        static const float black[3] = {0, 0, 0};
        const float* c = rgb != nullptr ? rgb : black;
        // The device picks these marks up from the shared state and not from the call, so they
        // have to be set before the engine call.
        state.cmdSeqNum = cmd;
        state.ignoreText = 0;
        EXPECT_EQ(MuTry(ctx, [&]() noexcept {
                      fz_fill_text(ctx, pass->dev, text, ctm, fz_device_rgb(ctx), c, alpha, fz_default_color_params);
                  }),
                  0);
        // Dropped before any test reads the spans, so what was captured has to stand without the
        // text object.
        fz_drop_text(ctx, text);
    }

    // Like Fill, this releases the text object. The colour is red on purpose: a stroke colour that
    // leaked into a style would differ from both the no-colour mark and the black of a default
    // Fill.
    void Stroke(fz_text* text, int cmd = 1, fz_matrix ctm = kPage) {
        const float red[3] = {1, 0, 0};
        state.cmdSeqNum = cmd;
        state.ignoreText = 0;
        EXPECT_EQ(MuTry(ctx, [&]() noexcept {
                      fz_stroke_text(ctx, pass->dev, text, &fz_default_stroke_state, ctm, fz_device_rgb(ctx), red,
                                     1.0f, fz_default_color_params);
                  }),
                  0);
        fz_drop_text(ctx, text);
    }

    // Declared first because ctx is initialised from it, and members are initialised in
    // declaration order and destroyed in reverse.
    MuContext mu;
    fz_context* ctx = mu.ctx;
    fz_font* helv = nullptr;
    fz_font* times = nullptr;
    // Shared with the pass, which sees changes made after it was built: Fill and Stroke set the
    // command number here just before they draw. Declared before pass so that it outlives it.
    CaptureState state;
    std::unique_ptr<TextPass> pass;
};

TEST_F(TextDeviceTest, SpaceBetweenTwoWordsIsASpanOfItsOwn) {
    float x = 72;
    Fill(Word(helv, 12, x, 700, U"ab cd"), 5);
    // Closing a device marks the end of its input and lets it flush what is still pending, so the
    // spans are read after this call.
    pass->Close();

    const auto spans = pass->Spans();
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(Ascii(*spans[0]), "ab");
    EXPECT_EQ(Ascii(*spans[1]), " ");
    EXPECT_EQ(Ascii(*spans[2]), "cd");
    // Only words are numbered. The space between them takes -1 and uses up no number, so "cd" gets
    // 1 and not 2.
    EXPECT_EQ(spans[0]->text_seq, 0);
    EXPECT_EQ(spans[2]->text_seq, 1);
    EXPECT_EQ(spans[0]->cmd_seq, 5);
    EXPECT_EQ(spans[2]->cmd_seq, 5);
    // A space belongs to no command, even when, as here, it came from a real space character in
    // command 5.
    EXPECT_EQ(spans[1]->text_seq, -1);
    EXPECT_EQ(spans[1]->cmd_seq, -1);
    EXPECT_EQ(pass->LineCount(), 1u);
    // Glyph indexes are the item positions in the call.
    EXPECT_EQ(spans[2]->text[0].glyph, 3u);
    EXPECT_EQ(spans[2]->text[1].glyph, 4u);
}

// The pen runs on from "wo" to "rd" without a gap, so neither a space nor a line break can
// separate them. The split comes from the second call alone, and both spans stay on one line.
TEST_F(TextDeviceTest, EachTextObjectStartsASpan) {
    float x = 72;
    Fill(Word(helv, 12, x, 700, U"wo"), 1);
    Fill(Word(helv, 12, x, 700, U"rd"), 2);  // drawn right where the first one ended
    pass->Close();

    const auto spans = pass->Spans();
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(Ascii(*spans[0]), "wo");
    EXPECT_EQ(Ascii(*spans[1]), "rd");
    EXPECT_EQ(spans[0]->text_seq, 0);
    EXPECT_EQ(spans[1]->text_seq, 1);
    EXPECT_EQ(spans[0]->cmd_seq, 1);
    EXPECT_EQ(spans[1]->cmd_seq, 2);
    EXPECT_EQ(spans[1]->text[0].glyph, 0u);  // glyph indexes restart with every text object
    EXPECT_EQ(pass->LineCount(), 1u);
}

// Covers a no-break space, a tab, a paragraph separator, an ideographic space and a control
// character. Each is captured as a plain U+0020 in a span without a number, whatever its original
// code was.
TEST_F(TextDeviceTest, SpaceLikeCharactersBecomeSpaceSpans) {
    for (char32_t sep : {U'\u00A0', U'\t', U'\u2029', U'\u3000', U'\u0001'}) {
        // The new pass is built before the old one is destroyed, so for a moment two passes share
        // the context and the state.
        pass = std::make_unique<TextPass>(ctx, state);
        float x = 72;
        std::u32string s = U"a";
        s.push_back(sep);
        s += U"b";
        Fill(Word(helv, 12, x, 700, s));
        pass->Close();
        const auto spans = pass->Spans();
        ASSERT_EQ(spans.size(), 3u) << static_cast<int>(sep);
        EXPECT_EQ(SpanText(*spans[1]), U" ") << static_cast<int>(sep);
        EXPECT_EQ(spans[1]->text_seq, -1);
        EXPECT_EQ(SpanText(*spans[2]), U"b");
    }
}

// The split follows the character code and not the glyph drawn, so a "W" can stand for each
// ligature. Its box is cut along the writing direction into as many equal parts as there are
// letters.
TEST_F(TextDeviceTest, LigaturesSplitIntoLettersWithEqualBoxes) {
    struct Case {
        char32_t lig;
        std::u32string letters;
    };
    // U+FB05 is a long s with t, yet it gives the same plain "st" as U+FB06.
    const Case cases[] = {{0xFB00, U"ff"}, {0xFB01, U"fi"}, {0xFB02, U"fl"}, {0xFB03, U"ffi"},
                          {0xFB04, U"ffl"}, {0xFB05, U"st"}, {0xFB06, U"st"}};
    const int gid = Gid(helv, 'W');
    // A fixed width gives round numbers: two letters get 4.5 pt each and three get 3 pt. For "ffi"
    // at x 100 the boxes start at 100, 103 and 106.
    const float size = 9.0f / Advance(helv, gid);  // the glyph is 9 pt wide
    for (const Case& c : cases) {
        pass = std::make_unique<TextPass>(ctx, state);
        fz_text* text = NewText();
        Add(text, helv, size, {Item{gid, static_cast<int>(c.lig), 100, 700}});
        Fill(text);
        pass->Close();
        const auto spans = pass->Spans();
        ASSERT_EQ(spans.size(), 1u);
        EXPECT_EQ(SpanText(*spans[0]), c.letters);
        const float part = 9.0f / static_cast<float>(c.letters.size());
        for (std::size_t k = 0; k < spans[0]->text.size(); ++k) {
            const text_char& ch = spans[0]->text[k];
            EXPECT_NEAR(ch.bbox.x0, 100 + part * k, 1e-3) << k;
            EXPECT_NEAR(ch.bbox.x1 - ch.bbox.x0, part, 1e-3) << k;
            EXPECT_EQ(ch.glyph, 0u);  // one glyph
        }
    }
}

TEST_F(TextDeviceTest, GlyphWithSeveralCharactersSharesItsBox) {
    const int gid = Gid(helv, 'W');
    // Width of the drawn "W" in points. The "b" starts at 100 + adv, right at its end, so no gap
    // splits the word.
    const float adv = Advance(helv, gid) * 12;
    fz_text* text = NewText();
    // "W" drawn for two characters (the second item has no glyph), then "b"; then, on the next line,
    // a character drawn with two glyphs (the second item has no character), then "c".
    Add(text, helv, 12,
        {Item{gid, 'a', 100, 700}, Item{-1, 'e', 100 + adv, 700}, Item{Gid(helv, 'b'), 'b', 100 + adv, 700}});
    float x = 100;
    std::vector<Item> next = Layout(helv, 12, x, 600, U"xyc");
    // Takes the character away from the "y" but leaves its glyph and position. The pen still moves
    // over that glyph, so "c" is not taken to lie beyond a gap and the word reads "xc".
    next[1].ucs = -1;
    Add(text, helv, 12, next);
    Fill(text, 3);
    pass->Close();

    // Items are numbered through the whole call, across both lines: a, e and b are 0 to 2, then x
    // is 3, the item without a character 4, and c 5.
    const auto words = pass->Words();
    ASSERT_EQ(words.size(), 2u);
    ASSERT_EQ(Ascii(*words[0]), "aeb");
    const text_span& s = *words[0];
    EXPECT_EQ(s.text[0].glyph, 0u);
    EXPECT_EQ(s.text[1].glyph, 1u);
    EXPECT_EQ(s.text[2].glyph, 2u);
    // glyph is the item's own position, while base_glyph names the item whose glyph is really
    // drawn. For "e" these are 1 and 0, because it has no glyph and shares the one of "a".
    EXPECT_EQ(s.text[0].base_glyph, 0u);
    EXPECT_EQ(s.text[1].base_glyph, 0u);  // clipped together with its glyph
    EXPECT_EQ(s.text[2].base_glyph, 2u);
    EXPECT_NEAR(s.text[0].bbox.x0, 100, 1e-3);
    // The glyph's width is shared out between its two characters: "a" gets the left half and "e"
    // the right half.
    EXPECT_NEAR(s.text[0].bbox.x1, 100 + adv / 2, 1e-3);
    EXPECT_NEAR(s.text[1].bbox.x0, 100 + adv / 2, 1e-3);
    EXPECT_NEAR(s.text[1].bbox.x1, 100 + adv, 1e-3);
    EXPECT_EQ(s.text[0].bbox.y0, s.text[1].bbox.y0);

    ASSERT_EQ(Ascii(*words[1]), "xc");
    EXPECT_EQ(words[1]->text[1].glyph, 5u);  // the item without a character still counts
}

TEST_F(TextDeviceTest, PenMovementAddsSpacesAndBreaksLines) {
    struct Case {
        float dx;          // in units of the size, along the writing direction
        float dy;          // downward on the page
        bool space;
        std::size_t lines;
    };
    const Case cases[] = {
        {0.1f, 0, false, 1}, {0.3f, 0, true, 1}, {0.85f, 0, true, 1}, {0.95f, 0, false, 2},
        // Justified text without space glyphs: a word gap of 0.197 x size is still a word break.
        {0.197f, 0, true, 1}, {0.13f, 0, false, 1},
        {0, 0.5f, false, 1},  // across the writing direction: neither
        {-0.3f, 0, true, 1},  // backwards along the line counts too
    };
    const float size = 10;
    for (const Case& c : cases) {
        pass = std::make_unique<TextPass>(ctx, state);
        float x = 100;
        std::vector<Item> items = Layout(helv, size, x, 700, U"ab");
        // The pen after "ab" is kept in x and only the copy is moved. At size 10 a dx of 0.3 puts
        // "c" 3 pt further on. The expected space box below is worked out from the unmoved x.
        float x2 = x + c.dx * size;
        // dy counts downward on the page, but item positions have y up, so it is subtracted.
        std::vector<Item> more = Layout(helv, size, x2, 700 - c.dy * size, U"cd");
        items.insert(items.end(), more.begin(), more.end());
        fz_text* text = NewText();
        Add(text, helv, size, items);
        Fill(text);
        pass->Close();

        const auto spans = pass->Spans();
        const std::string label = "dx " + std::to_string(c.dx) + " dy " + std::to_string(c.dy);
        // Without a space the same text object goes on with the same word.
        ASSERT_EQ(spans.size(), c.space ? 3u : c.lines) << label;
        // For dx 0.95 the four letters fall into two lines of one span each, which is why the span
        // count above equals the line count when no space is expected.
        EXPECT_EQ(pass->LineCount(), c.lines) << label;
        if (c.space) {
            // The inserted space sits just before the next glyph: (-0.2, descender)-(0, ascender).
            const text_char& sp = spans[1]->text[0];
            const text_char& next = spans[2]->text[0];
            EXPECT_EQ(sp.c, 32);
            EXPECT_NEAR(sp.bbox.x1, x + c.dx * size, 1e-3) << label;
            EXPECT_NEAR(sp.bbox.x0, x + c.dx * size - 0.2f * size, 1e-3) << label;
            // The inserted space takes its height from the font, as the glyph after it does, so
            // both boxes have the same top and bottom.
            EXPECT_FLOAT_EQ(sp.bbox.y0, next.bbox.y0);
            EXPECT_FLOAT_EQ(sp.bbox.y1, next.bbox.y1);
        }
    }
}

// A gap of 0.3 would add a space by itself, as the pen movement cases show. After a real space
// glyph it must not, or there would be four spans here.
TEST_F(TextDeviceTest, NoSecondSpaceAfterASpace) {
    float x = 100;
    std::vector<Item> items = Layout(helv, 10, x, 700, U"a ");
    float x2 = x + 3;  // a gap of 0.3 x size after the space glyph
    std::vector<Item> more = Layout(helv, 10, x2, 700, U"b");
    items.insert(items.end(), more.begin(), more.end());
    fz_text* text = NewText();
    Add(text, helv, 10, items);
    Fill(text);
    pass->Close();
    const auto spans = pass->Spans();
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(Ascii(*spans[1]), " ");
}

// Opaque components are scaled so that full intensity gives 254/255, about 0.996, and not 1. Fully
// transparent text is recorded as exactly 1.0 in each component whatever its colour, so it stays
// distinct from opaque white. The tolerance of 1e-9 is tight enough to tell the two apart.
TEST_F(TextDeviceTest, CapturedColours) {
    struct Case {
        float rgb[3];
        float alpha;
        double expect[3];
    };
    const Case cases[] = {
        {{1, 1, 1}, 1.0f, {254.0 / 255, 254.0 / 255, 254.0 / 255}},
        {{0, 0, 0}, 0.0f, {1.0, 1.0, 1.0}},
        {{0, 0, 0}, 1.0f, {0.0, 0.0, 0.0}},
        {{1, 0, 0}, 1.0f, {254.0 / 255, 0.0, 0.0}},
    };
    for (const Case& c : cases) {
        pass = std::make_unique<TextPass>(ctx, state);
        float x = 72;
        Fill(Word(helv, 12, x, 700, U"ab"), 1, c.rgb, c.alpha);
        pass->Close();
        const auto words = pass->Words();
        ASSERT_EQ(words.size(), 1u);
        ASSERT_NE(words[0]->style, nullptr);
        EXPECT_NEAR(words[0]->style->r, c.expect[0], 1e-9);
        EXPECT_NEAR(words[0]->style->g, c.expect[1], 1e-9);
        EXPECT_NEAR(words[0]->style->b, c.expect[2], 1e-9);
    }
}

TEST_F(TextDeviceTest, StrokeOnlyTextHasNoColourAndItsOwnMatrix) {
    float x = 72;
    Stroke(Word(times, 20, x, 700, U"out"), 4);
    pass->Close();
    const auto words = pass->Words();
    ASSERT_EQ(words.size(), 1u);
    const text_style* style = words[0]->style;
    // Red was passed to the stroke, but the style records only the mark for no colour, with 0 in
    // the other two components.
    EXPECT_EQ(style->r, kTextNoColor);
    EXPECT_EQ(style->g, 0.0);
    EXPECT_EQ(style->b, 0.0);
    EXPECT_EQ(style->font, times);
    EXPECT_FLOAT_EQ(style->size, 20);
    // Only a to d are compared. The flip in kPage turns the scale of 20 into a = 20 and d = -20.
    // The style's size stays 20, since it measures the scale and carries no sign.
    const fz_matrix want = fz_concat(kPage, fz_scale(20, 20));
    EXPECT_FLOAT_EQ(words[0]->matrix.a, want.a);
    EXPECT_FLOAT_EQ(words[0]->matrix.d, want.d);
    EXPECT_FLOAT_EQ(style->matrix.d, want.d);
}

TEST_F(TextDeviceTest, StrokeReusesTheFillStyleButKeepsItsOwnMatrix) {
    float x = 72;
    Fill(Word(helv, 12, x, 700, U"ab"), 1);
    // The same font and size turned a quarter: the stroke matches the newest style whatever its
    // colour, and must not take over that style's (unrotated) matrix.
    const fz_matrix rot = fz_make_matrix(0, 12, -12, 0, 0, 0);
    fz_text* text = NewText();
    Add(text, helv, 12, {Item{Gid(helv, 'c'), 'c', 300, 300}}, &rot);
    Stroke(text, 2);
    pass->Close();

    const auto words = pass->Words();
    ASSERT_EQ(words.size(), 2u);
    // Both matrices scale by 12, so font and size agree and the lookup returns the fill's style
    // even though the text is turned.
    EXPECT_EQ(words[0]->style, words[1]->style);
    EXPECT_EQ(pass->sheet.styles.size(), 1u);
    EXPECT_NEAR(words[1]->style->r, 0.0, 1e-9);  // the fill's black
    const fz_matrix fillWant = fz_concat(kPage, fz_scale(12, 12));
    // The order of the two factors matters for a rotation. With kPage first the result is a = 0, b
    // = 12, c = 12, d = 0; the other way round b and c would be -12.
    const fz_matrix strokeWant = fz_concat(kPage, rot);
    EXPECT_FLOAT_EQ(words[0]->matrix.d, fillWant.d);
    EXPECT_FLOAT_EQ(words[1]->matrix.a, strokeWant.a);
    EXPECT_FLOAT_EQ(words[1]->matrix.b, strokeWant.b);
    EXPECT_FLOAT_EQ(words[1]->matrix.c, strokeWant.c);
    EXPECT_FLOAT_EQ(words[1]->style->matrix.d, fillWant.d);  // left alone by the stroke
}

// Font and size have to match exactly, while colour components may differ slightly: 0.0005 still
// matches and 0.002 does not. A red component of kTextNoColor matches whatever colour the newest
// style has.
TEST_F(TextDeviceTest, StyleLookupComparesOnlyTheNewestStyle) {
    text_sheet& sheet = pass->sheet;
    const double grey[3] = {0.5, 0.5, 0.5};
    const double near[3] = {0.5005, 0.5, 0.4995};
    const double off[3] = {0.502, 0.5, 0.5};
    const double none[3] = {kTextNoColor, 0, 0};

    text_style* a = fz_lookup_text_style(sheet, helv, 12, 0, grey);
    EXPECT_EQ(a->id, 0);
    EXPECT_EQ(fz_lookup_text_style(sheet, helv, 12, 0, near), a);
    EXPECT_EQ(fz_lookup_text_style(sheet, helv, 12, 0, none), a);
    text_style* b = fz_lookup_text_style(sheet, helv, 12, 0, off);
    EXPECT_NE(b, a);
    EXPECT_EQ(b->id, 1);
    // This lookup and the next each add a style as well as being checked. With a and b that makes
    // the four styles, ids 0 to 3, counted below.
    EXPECT_NE(fz_lookup_text_style(sheet, helv, 12.001f, 0, off), b);
    EXPECT_NE(fz_lookup_text_style(sheet, times, 12.001f, 0, off)->font, helv);
    EXPECT_EQ(sheet.styles.size(), 4u);
    // The first style again: only the newest is compared, so it is made anew.
    text_style* again = fz_lookup_text_style(sheet, helv, 12, 0, grey);
    EXPECT_NE(again, a);
    EXPECT_EQ(again->id, 4);
    EXPECT_EQ(sheet.next_id, 5);
}

TEST_F(TextDeviceTest, IgnoredAndClipTextCarryTheReplayMarks) {
    float x = 72;
    fz_text* hidden = Word(helv, 12, x, 700, U"hidden");
    // The device is called directly here because Fill would set ignoreText back to 0.
    state.cmdSeqNum = 7;
    state.ignoreText = 1;  // as the replay sets it for an ignore-text command
    EXPECT_EQ(MuTry(ctx, [&]() noexcept { fz_ignore_text(ctx, pass->dev, hidden, kPage); }), 0);
    fz_drop_text(ctx, hidden);

    // Word moved x to the end of "hidden", so the pen is put back for the second line.
    x = 72;
    fz_text* clip = Word(helv, 12, x, 600, U"clip");
    state.cmdSeqNum = 8;
    state.ignoreText = 0;
    EXPECT_EQ(MuTry(ctx, [&]() noexcept {
                  fz_clip_text(ctx, pass->dev, clip, kPage, fz_infinite_rect);
                  // A text clip pushes a clip level on the device, which has to be popped again
                  // before the device is closed.
                  fz_pop_clip(ctx, pass->dev);
              }),
              0);
    fz_drop_text(ctx, clip);
    pass->Close();

    const auto words = pass->Words();
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(Ascii(*words[0]), "hidden");
    EXPECT_EQ(words[0]->ignore, 1);
    EXPECT_EQ(words[0]->cmd_seq, 7);
    // Ignored text is passed to the device without a colour, so its style has the same mark as
    // stroked text.
    EXPECT_EQ(words[0]->style->r, kTextNoColor);
    EXPECT_EQ(Ascii(*words[1]), "clip");
    EXPECT_EQ(words[1]->ignore, 0);
    EXPECT_EQ(words[1]->cmd_seq, 8);
}

// A font change starts a new word with its own number and style even when the pen does not jump.
// Glyph indexes run on regardless, because they count items in the call: a and b are 0 and 1, c
// and d are 2 and 3.
TEST_F(TextDeviceTest, TwoFontsInOneCallChangeStyleAndCountGlyphsAcrossTheCall) {
    float x = 72;
    fz_text* text = NewText();
    Add(text, helv, 12, Layout(helv, 12, x, 700, U"ab"));
    Add(text, times, 12, Layout(times, 12, x, 700, U"cd"));  // no gap at the font change
    Fill(text, 9);
    pass->Close();

    const auto words = pass->Words();
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(Ascii(*words[0]), "ab");
    EXPECT_EQ(Ascii(*words[1]), "cd");
    EXPECT_EQ(words[0]->style->font, helv);
    EXPECT_EQ(words[1]->style->font, times);
    EXPECT_EQ(words[1]->text[0].glyph, 2u);
    EXPECT_EQ(words[1]->text[1].glyph, 3u);
    EXPECT_EQ(words[0]->cmd_seq, 9);
    EXPECT_EQ(words[1]->cmd_seq, 9);
    EXPECT_EQ(words[1]->text_seq, 1);
}

TEST_F(TextDeviceTest, GlyphBoxFollowsAdvanceAndFontExtent) {
    float x = 100;
    Fill(Word(helv, 10, x, 700, U"W"));
    pass->Close();
    const auto words = pass->Words();
    ASSERT_EQ(words.size(), 1u);
    const text_char& w = words[0]->text[0];
    EXPECT_NEAR(w.bbox.x0, 100, 1e-3);
    EXPECT_NEAR(w.bbox.x1, 100 + Advance(helv, Gid(helv, 'W')) * 10, 1e-3);
    // Baseline at page y 92; the box spans the font's ascender above it and descender below.
    EXPECT_LT(w.bbox.y0, 92 - 5);
    // Page y grows downward, so y1 is the lower edge and the descender pushes it past the
    // baseline.
    EXPECT_GT(w.bbox.y1, 92);
    EXPECT_FLOAT_EQ(words[0]->bbox.x0, w.bbox.x0);
}

TEST_F(TextDeviceTest, GlyphBoxesKeepEachFontsOwnAdvance) {
    // The same glyph indexes drawn in two fonts, back and forth over several calls: each glyph's box
    // is as wide as its own font's advance, never the other font's.
    struct Case {
        fz_font* font;
        int gid;
    };
    const std::vector<Case> cases = {
        {helv, 36}, {times, 36}, {helv, 36}, {times, 36}, {times, 300}, {helv, 300}, {helv, 36}, {times, 300},
    };
    // Guards the test itself: if the two fonts had equal advances for these glyphs, a mixed-up
    // width would go unnoticed.
    ASSERT_NE(Advance(helv, 36), Advance(times, 36));
    ASSERT_NE(Advance(helv, 300), Advance(times, 300));
    float y = 700;
    for (const Case& c : cases) {
        fz_text* text = NewText();
        // The character is the same in each case, so the expected width depends only on the font
        // and the glyph index.
        Add(text, c.font, 12, {Item{c.gid, 'A', 100, y}});
        Fill(text);
        y -= 20;
    }
    pass->Close();
    const auto words = pass->Words();
    ASSERT_EQ(words.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const text_char& ch = words[i]->text[0];
        EXPECT_NEAR(ch.bbox.x1 - ch.bbox.x0, Advance(cases[i].font, cases[i].gid) * 12, 1e-3) << "case " << i;
    }
}

// The last of the 140 x 500 items has index 69,999. Held in 16 bits it would come back as 69,999 -
// 65,536 = 4,463.
TEST_F(TextDeviceTest, GlyphIndexesDoNotWrapPastSixteenBits) {
    // 70,000 items in one call, in engine spans of 500 (alternating fonts: the engine grows a single
    // span slowly).
    fz_text* text = NewText();
    float x = 0;
    for (int part = 0; part < 140; ++part) {
        fz_font* font = part % 2 == 0 ? helv : times;
        const int gid = Gid(font, 'i');
        const float adv = Advance(font, gid) * 2;
        std::vector<Item> items;
        // x runs on across the parts, so there are no gaps and each of the 140 words comes from a
        // font change alone.
        for (int i = 0; i < 500; ++i, x += adv) {
            items.push_back(Item{gid, 'i', x, 700});
        }
        Add(text, font, 2, items);
    }
    Fill(text);
    pass->Close();
    const auto words = pass->Words();
    ASSERT_EQ(words.size(), 140u);
    ASSERT_EQ(words.back()->text.size(), 500u);
    EXPECT_EQ(words.back()->text.back().glyph, 69999u);
    EXPECT_EQ(words.back()->text.back().base_glyph, 69999u);
}

TEST_F(TextDeviceTest, DegenerateTextMatrixStaysFinite) {
    // Horizontal scaling 0 (Tz 0): every glyph collapses onto its origin.
    const fz_matrix flat = fz_make_matrix(0, 0, 0, 12, 0, 0);
    fz_text* text = NewText();
    // Both glyphs sit at the same point and the flat matrix replaces the size of 12 passed here.
    // Its determinant is 0 x 12 - 0 x 0 = 0, so the captured size is 0 and the boxes have no
    // width, but their coordinates must still be numbers.
    Add(text, helv, 12, {Item{Gid(helv, 'a'), 'a', 100, 700}, Item{Gid(helv, 'b'), 'b', 100, 700}}, &flat);
    Fill(text);
    pass->Close();
    const auto words = pass->Words();
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(Ascii(*words[0]), "ab");
    EXPECT_EQ(words[0]->style->size, 0.0f);
    for (const text_char& ch : words[0]->text) {
        EXPECT_TRUE(std::isfinite(ch.bbox.x0) && std::isfinite(ch.bbox.y0) && std::isfinite(ch.bbox.x1) &&
                    std::isfinite(ch.bbox.y1));
    }
    EXPECT_EQ(words[0]->matrix.a, 0.0f);
    EXPECT_EQ(words[0]->matrix.c, 0.0f);
}

TEST_F(TextDeviceTest, NewTextPageRestartsTextSequence) {
    // Any value other than 0 would do; it shows that a new page sets the counter back, so words
    // are numbered from 0 on each page.
    state.currTextSeqNum = 42;
    text_page page = fz_new_text_page(fz_make_rect(0, 0, 300, 200), state);
    EXPECT_EQ(state.currTextSeqNum, 0);
    EXPECT_EQ(page.mediabox.x1, 300);
    EXPECT_TRUE(page.blocks.empty());
}

// --- lines into blocks

text_line LineAt(const text_style* style, float x0, float y0, float x1, float y1) {
    // Builds the smallest line that can be inserted: one span with one character, all three
    // sharing the same box. The span keeps only a pointer to the style, so the style has to
    // outlive the line.
    text_line line;
    line.bbox = fz_box_f{x0, y0, x1, y1};
    text_span span;
    span.style = style;
    span.bbox = line.bbox;
    span.text.push_back(text_char{line.bbox, 'x', 0, 0});
    line.spans.push_back(span);
    return line;
}

// The first line makes a block from (100, 100) to (300, 112). A second line joins if its top minus
// 112 lies strictly between -15 and 5: 116.9 gives 4.9 and joins, 117 gives 5 and does not. The
// block is 200 wide, so a left edge at 199 is 99 away and joins, while 201 is 101 away and does
// not. The last case is close and aligned enough, but ends at 99, before the block starts.
TEST(TextBlocksTest, LineJoinsABlockOnlyWhenCloseOverlappingAndAligned) {
    text_style style;
    style.size = 10;  // the window is (-15, 5) around the block's bottom
    struct Case {
        const char* what;
        float x0, y0, x1;
        bool joins;
    };
    const Case cases[] = {
        {"just below", 100, 113, 300, true},
        {"gap under half the size", 100, 116.9f, 300, true},
        {"gap of half the size", 100, 117, 300, false},
        {"overlapping upward", 100, 97.1f, 300, true},
        {"1.5 sizes up", 100, 97, 300, false},
        {"x0 within half the width", 199, 113, 400, true},
        {"x0 beyond half the width", 201, 113, 400, false},
        {"no horizontal overlap", 50, 113, 99, false},
    };
    for (const Case& c : cases) {
        text_page page;
        insert_line(page, LineAt(&style, 100, 100, 300, 112));
        insert_line(page, LineAt(&style, c.x0, c.y0, c.x1, c.y0 + 12));
        ASSERT_EQ(page.blocks.size(), c.joins ? 1u : 2u) << c.what;
        if (c.joins) {
            const fz_box_f& b = page.blocks[0].bbox;
            // A joined line stretches the block to the union of both boxes, so for the upward case
            // the top moves from 100 to 97.1.
            EXPECT_FLOAT_EQ(b.y0, std::fmin(100.0f, c.y0)) << c.what;
            EXPECT_FLOAT_EQ(b.y1, std::fmax(112.0f, c.y0 + 12)) << c.what;
            EXPECT_FLOAT_EQ(b.x1, std::fmax(300.0f, c.x1)) << c.what;
        }
    }
}

TEST(TextBlocksTest, FirstMatchingBlockWinsAndEmptyLinesAreDropped) {
    text_style style;
    style.size = 10;
    text_page page;
    insert_line(page, LineAt(&style, 100, 100, 300, 112));
    // Level with the first line but without horizontal overlap, so it opens a second block.
    insert_line(page, LineAt(&style, 400, 100, 500, 112));
    // A line without spans creates no block, so the count stays at two.
    insert_line(page, text_line{});
    ASSERT_EQ(page.blocks.size(), 2u);
    insert_line(page, LineAt(&style, 100, 113, 500, 125));  // fits both: goes to the first
    ASSERT_EQ(page.blocks[0].lines.size(), 2u);
    EXPECT_EQ(page.blocks[1].lines.size(), 1u);
    EXPECT_FLOAT_EQ(page.blocks[0].bbox.x1, 500);
}

// An empty span is neither stored nor numbered, which is why the first word still gets 0.
// Appending the same word twice gives it two different numbers, 0 and 1, with the space between
// them left at -1.
TEST(TextBlocksTest, AppendSpanNumbersWordsAndDropsEmptySpans) {
    CaptureState state;
    text_line line;
    text_span empty;
    append_span(line, empty, state);
    EXPECT_TRUE(line.spans.empty());

    text_span space;
    space.cmd_seq = 3;
    space.bbox = fz_box_f{10, 10, 12, 20};
    space.text.push_back(text_char{space.bbox, 32, 0, 0});
    // The copy takes over cmd_seq 3, so both spans start out with a command number. Appending
    // keeps it for the word and replaces it with -1 for the space.
    text_span word = space;
    word.bbox = fz_box_f{12, 9, 30, 21};
    word.text[0].c = 'w';
    append_span(line, word, state);
    append_span(line, space, state);
    append_span(line, word, state);
    ASSERT_EQ(line.spans.size(), 3u);
    EXPECT_EQ(line.spans[0].text_seq, 0);
    EXPECT_EQ(line.spans[0].cmd_seq, 3);
    EXPECT_EQ(line.spans[1].text_seq, -1);
    EXPECT_EQ(line.spans[1].cmd_seq, -1);
    EXPECT_EQ(line.spans[2].text_seq, 1);
    EXPECT_EQ(state.currTextSeqNum, 2);
    // The words start at 12, so the left edge of 10 comes from the space: spaces widen the line
    // box too. Top and bottom, 9 and 21, come from the taller word.
    EXPECT_FLOAT_EQ(line.bbox.x0, 10);
    EXPECT_FLOAT_EQ(line.bbox.y0, 9);
    EXPECT_FLOAT_EQ(line.bbox.y1, 21);
}

// Runs each of the 14 matrices against each of the 8 rectangles. The list includes signed zeros,
// infinities, NaNs, inverted boxes and the engine's special infinite and empty rectangles, where a
// rewritten formula can differ from the engine's even if ordinary boxes agree.
TEST(TextBlocksTest, GlyphBoxesTransformBitForBitAsTheEngineDoes) {
    const float inf = INFINITY;
    const float nan = NAN;
    const float eps = FLT_EPSILON;
    const std::vector<fz_matrix> matrices = {
        fz_identity,
        fz_make_matrix(12, 0, 0, -12, 72.3f, 700.1f),
        fz_make_matrix(-9.5f, 0, 0, 9.5f, 10, 20),
        fz_make_matrix(0.1f, 0, 0, 0.1f, 1e6f, -1e6f),
        fz_make_matrix(12, eps / 2, -eps / 2, 12, 3, 4),  // skew below the engine's threshold
        fz_make_matrix(12, eps, 0, 12, 3, 4),             // at the threshold: the general case
        fz_make_matrix(0, 12, -12, 0, 100, 100),          // rotated a quarter turn
        fz_make_matrix(8.66f, 5, -5, 8.66f, 1, 2),        // rotated
        fz_make_matrix(0, 0, 0, 12, 100, 700),            // horizontal scaling 0
        fz_make_matrix(-0.0f, 0, 0, -0.0f, -0.0f, 0),
        fz_make_matrix(inf, 0, 0, 12, 0, 0),
        fz_make_matrix(12, 0, 0, nan, 0, 0),
        fz_make_matrix(12, nan, 0, 12, 0, 0),
        fz_make_matrix(12, 0, 0, 12, nan, inf),
    };
    const std::vector<fz_rect> rects = {
        fz_make_rect(0, -0.212f, 0.556f, 0.718f), fz_make_rect(-0.2f, -0.25f, 0, 0.9f), fz_make_rect(0, 0, 0, 0),
        fz_make_rect(0, 0.5f, 1, -0.5f),  // inverted
        fz_make_rect(0, -0.0f, 1e-30f, 1e30f), fz_make_rect(0, nan, 1, 1), fz_infinite_rect, fz_empty_rect,
    };
    for (std::size_t i = 0; i < matrices.size(); ++i) {
        for (std::size_t j = 0; j < rects.size(); ++j) {
            const fz_rect want = fz_transform_rect(rects[j], matrices[i]);
            const fz_rect got = TransformGlyphRect(rects[j], matrices[i]);
            // Compares the bytes because == would reject two equal NaNs and accept 0 against -0.
            // An fz_rect is four floats, so there is no padding to disturb the comparison.
            EXPECT_EQ(std::memcmp(&got, &want, sizeof(fz_rect)), 0)
                << "matrix " << i << " rect " << j << ": " << got.x0 << " " << got.y0 << " " << got.x1 << " "
                << got.y1 << " against " << want.x0 << " " << want.y0 << " " << want.x1 << " " << want.y1;
        }
    }
}

// A span's characters behave as a vector of them would, on either side of the inline capacity.
std::vector<text_char> Chars(std::size_t n, int32_t first) {
    // Gives each character distinct values so that a lost or swapped entry shows. For n = 4 and
    // first 'a' the codes are a to d, the glyphs 0 to 3, the base glyphs 0, 0, 1, 1, and the boxes
    // start at x 0 to 3.
    std::vector<text_char> out;
    for (std::size_t i = 0; i < n; ++i) {
        const float x = static_cast<float>(i);
        out.push_back(text_char{fz_box_f{x, 1, x + 1, 2}, first + static_cast<int32_t>(i), static_cast<uint32_t>(i),
                                static_cast<uint32_t>(i / 2)});
    }
    return out;
}

// Appends one character at a time, so a long list starts in the inline storage and has to outgrow
// it on the way.
text_chars Filled(const std::vector<text_char>& chars) {
    text_chars out;
    for (const text_char& ch : chars) {
        out.push_back(ch);
    }
    return out;
}

void ExpectSame(const text_chars& got, const std::vector<text_char>& want, const std::string& what) {
    // Must be an assertion, since the loop below uses positions in got to index want. It leaves
    // only this helper when it fails, and the calling test goes on.
    ASSERT_EQ(got.size(), want.size()) << what;
    EXPECT_EQ(got.empty(), want.empty()) << what;
    std::size_t i = 0;
    for (const text_char& ch : got) {
        EXPECT_EQ(ch.c, want[i].c) << what << " at " << i;
        EXPECT_EQ(ch.glyph, want[i].glyph) << what << " at " << i;
        EXPECT_EQ(ch.base_glyph, want[i].base_glyph) << what << " at " << i;
        EXPECT_EQ(ch.bbox.x0, want[i].bbox.x0) << what << " at " << i;
        EXPECT_EQ(ch.bbox.x1, want[i].bbox.x1) << what << " at " << i;
        ++i;
    }
    // front, back and the last index exist only when there is at least one character.
    if (!want.empty()) {
        EXPECT_EQ(got.front().c, want.front().c) << what;
        EXPECT_EQ(got.back().c, want.back().c) << what;
        EXPECT_EQ(got[want.size() - 1].c, want.back().c) << what;
    }
}

// The sizes sit on and next to the inline capacity k and its double, where storage has to change,
// plus 0, 1 and a larger 40. Each is tried as the source of a copy, a move and both assignments.
TEST(TextCharsTest, BehavesAsAVectorAcrossTheInlineCapacity) {
    const std::size_t k = text_chars::kInline;
    const std::vector<std::size_t> sizes = {0, 1, k - 1, k, k + 1, 2 * k, 2 * k + 1, 40};
    for (std::size_t n : sizes) {
        const std::vector<text_char> want = Chars(n, 'a');
        const std::string at = "size " + std::to_string(n);
        const text_chars a = Filled(want);
        ExpectSame(a, want, at + " filled");

        text_chars copy(a);
        ExpectSame(copy, want, at + " copied");
        text_chars moved(std::move(copy));
        ExpectSame(moved, want, at + " moved");
        EXPECT_TRUE(copy.empty()) << at;  // NOLINT(bugprone-use-after-move): moved-from is empty
        // At size 0 there is no want[0] to append, so a made-up character is used.
        copy.push_back(want.empty() ? Chars(1, 'z')[0] : want[0]);  // the moved-from one is usable
        EXPECT_EQ(copy.size(), 1u) << at;

        // Assigns each size over each other size, so inline contents replace grown storage and the
        // reverse. The targets start with capital letters, so a character left behind would be
        // noticed.
        for (std::size_t m : sizes) {
            const std::string both = at + " over size " + std::to_string(m);
            text_chars assigned = Filled(Chars(m, 'A'));
            assigned = a;
            ExpectSame(assigned, want, both + " assigned");
            // A fresh source for each round, because moving from it empties it while a is needed
            // again.
            text_chars source(a);
            text_chars moveAssigned = Filled(Chars(m, 'A'));
            moveAssigned = std::move(source);
            ExpectSame(moveAssigned, want, both + " move-assigned");
        }

        // Cleared storage is reused and refilled; a span's own character can be appended to it.
        text_chars again(a);
        again.clear();
        EXPECT_TRUE(again.empty()) << at;
        // Different letters from those just cleared, so stale contents cannot pass for the
        // refilled ones.
        const std::vector<text_char> other = Chars(n, 'A');
        for (const text_char& ch : other) {
            again.push_back(ch);
        }
        ExpectSame(again, other, at + " refilled");
        if (n > 0) {
            std::vector<text_char> longer = other;
            // Adding 2 x k characters takes the list past the inline capacity from any starting
            // size.
            for (std::size_t i = 0; i < 2 * k; ++i) {
                longer.push_back(longer[0]);
                // The argument refers to storage inside the container itself. When the append has
                // to grow, the character must be read before the old storage is given up;
                // std::vector guarantees this, so longer serves as the reference.
                again.push_back(again[0]);
            }
            ExpectSame(again, longer, at + " own characters appended");
        }
    }
}

}  // namespace
