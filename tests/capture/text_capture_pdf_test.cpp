// The text capture device on real pages: recorded into the command list and replayed as the text
// pass does. The engine's own structured-text extraction of the same page is the reference for the
// characters and their boxes.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <mupdf/pdf.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "PdfCapture/Fonts/GlyphNamePatch.h"
#include "capture_paths.h"
#include "text_capture_support.h"

using namespace nsCapture;
using namespace capture_test;

namespace {

// Runs the text capture on PDF pages taken from fixture files, from PDFs built in memory and from
// a corpus directory, and checks the spans that come out. A loaded page is recorded into a
// CCommandList, which RunCommandList replays into the device of a TextPass, whose page then holds
// blocks, lines, spans and characters. Replay, device and assertions share one CaptureState: the
// extractText switch, the sequence counter and the fake-bold registry. Fonts must be patched
// before recording, and the pass closed before its page is read, because closing flushes the last
// span and line.
const std::string kFixtures = VELMORA_FIXTURES_DIR;

// The text pass of page 0: the page is recorded, patched first when a mapping is given, and
// replayed into a text device with the identity matrix, no scissor and fake-bold detection on.
std::unique_ptr<TextPass> CaptureFirstPage(fz_context* ctx, fz_document* doc, CaptureState& state,
                                           CGlyphNameMapping* mapping = nullptr) {
    fz_page* page = LoadPage(ctx, doc, 0);
    if (page == nullptr) {
        return nullptr;
    }
    if (mapping != nullptr) {
        // Both pointers stay null when the lookup fails or the document is not a PDF.
        pdf_document* pdoc = nullptr;
        pdf_page* ppage = nullptr;
        // MuPDF raises errors by longjmp, so calls into it go through MuTry, with a lambda that
        // holds no C++ object needing destruction.
        MuTry(ctx, [&]() noexcept {
            pdoc = pdf_document_from_fz_document(ctx, doc);
            ppage = pdf_page_from_fz_page(ctx, page);
        });
        // Patching comes before RecordPage, so the page content is interpreted with the patched
        // fonts.
        EXPECT_EQ(mapping->PatchPageFonts(pdoc, ppage), 0);
    }
    fz_rect box = fz_empty_rect;
    MuTry(ctx, [&]() noexcept { box = fz_bound_page(ctx, page); });
    CCommandList list;
    const int recorded = RecordPage(ctx, page, list);
    // The page is released before the result is checked, so the failure path does not leak it. The
    // replay below then has to work from the list alone.
    fz_drop_page(ctx, page);
    if (recorded != 0) {
        return nullptr;
    }
    // The pass keeps references to the context and the state, and its device gets the mapping
    // pointer, so the caller has to keep all three alive longer than the returned pass.
    auto pass = std::make_unique<TextPass>(ctx, state, mapping, box);
    // The switch is on only while the list runs, so the state is back at 0 when the caller gets
    // it.
    state.extractText = 1;
    RunCommandList(ctx, list, pass->dev, fz_identity, fz_infinite_rect, state);
    state.extractText = 0;
    // Callers read the page straight away, so the last span and line are flushed here. The
    // destructor closes again, which does nothing once the closed flag is set.
    EXPECT_EQ(pass->Close(), 0);
    return pass;
}

std::unique_ptr<TextPass> CaptureFile(fz_context* ctx, const std::string& path, CaptureState& state) {
    fz_document* doc = OpenFilePdf(ctx, path);
    if (doc == nullptr) {
        return nullptr;
    }
    auto pass = CaptureFirstPage(ctx, doc, state);
    // The document goes while the pass lives on. Tests still read style fonts afterwards, so the
    // captured styles must not need the document.
    fz_drop_document(ctx, doc);
    return pass;
}

std::unique_ptr<TextPass> CaptureBytes(fz_context* ctx, const std::string& pdf, CaptureState& state,
                                       CGlyphNameMapping* mapping = nullptr) {
    fz_document* doc = OpenMemoryPdf(ctx, pdf);
    if (doc == nullptr) {
        return nullptr;
    }
    auto pass = CaptureFirstPage(ctx, doc, state, mapping);
    fz_drop_document(ctx, doc);
    return pass;
}

// F1 refers to object 5, and the tests pass their font first in the list of extra objects. The
// Type 3 and TrueType tests use the same dictionary, since it names only the object; what their
// fonts refer to follows as objects 6 and 7.
const std::string kHelvetica = "<< /Font << /F1 5 0 R >> >>";
const std::string kHelveticaObject = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";

struct RefChar {
    int c;
    fz_rect box;
};

// The engine's own extraction of page 0, without the spaces it infers.
std::vector<RefChar> EngineChars(fz_context* ctx, const std::string& path) {
    // Failure to open, load or extract gives an empty list, which the caller must rule out or a
    // comparison with it would check nothing.
    std::vector<RefChar> out;
    fz_document* doc = OpenFilePdf(ctx, path);
    if (doc == nullptr) {
        return out;
    }
    fz_page* page = LoadPage(ctx, doc, 0);
    fz_stext_page* text = nullptr;
    if (page != nullptr) {
        fz_stext_options options{};
        // The flag stops the engine adding spaces at gaps. Spaces really in the text still arrive
        // and are dropped in the loop below, which matches Words(), where space spans are left
        // out.
        options.flags = FZ_STEXT_INHIBIT_SPACES;
        MuTry(ctx, [&]() noexcept { text = fz_new_stext_page_from_page(ctx, page, &options); });
    }
    for (fz_stext_block* b = text != nullptr ? text->first_block : nullptr; b != nullptr; b = b->next) {
        // The text member of the block's union is valid only for text blocks, so image and other
        // blocks must be skipped before it is read.
        if (b->type != FZ_STEXT_BLOCK_TEXT) {
            continue;
        }
        for (fz_stext_line* l = b->u.t.first_line; l != nullptr; l = l->next) {
            for (fz_stext_char* ch = l->first_char; ch != nullptr; ch = ch->next) {
                if (ch->c != ' ') {
                    out.push_back(RefChar{ch->c, fz_rect_from_quad(ch->quad)});
                }
            }
        }
    }
    // MuPDF's drop functions accept null, so the paths where the page or the text was not made
    // need no branch of their own.
    fz_drop_stext_page(ctx, text);
    fz_drop_page(ctx, page);
    fz_drop_document(ctx, doc);
    return out;
}

TEST(TextCapturePdfTest, CharactersAndBoxesMatchTheEnginesExtraction) {
    MuContext mu;
    CaptureState state;
    const std::string path = kFixtures + "/text_two_pages.pdf";
    auto pass = CaptureFile(mu.ctx, path, state);
    ASSERT_NE(pass, nullptr);
    const std::vector<RefChar> ref = EngineChars(mu.ctx, path);
    ASSERT_FALSE(ref.empty());

    // These point into the characters held by the pass, so the pass has to stay alive and
    // unchanged while they are used.
    std::vector<const text_char*> ours;
    for (const text_span* s : pass->Words()) {
        for (const text_char& c : s->text) {
            ours.push_back(&c);
        }
    }
    // A fatal check, because the loop indexes both lists with the length of the reference.
    ASSERT_EQ(ours.size(), ref.size());
    for (std::size_t i = 0; i < ref.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ours[i]->c, ref[i].c);
        EXPECT_NEAR(ours[i]->bbox.x0, ref[i].box.x0, 0.01);
        EXPECT_NEAR(ours[i]->bbox.x1, ref[i].box.x1, 0.01);
        EXPECT_NEAR(ours[i]->bbox.y0, ref[i].box.y0, 0.01);
        EXPECT_NEAR(ours[i]->bbox.y1, ref[i].box.y1, 0.01);
    }
}

TEST(TextCapturePdfTest, PageOfLinesBecomesOneBlockOfNumberedWords) {
    MuContext mu;
    CaptureState state;
    auto pass = CaptureFile(mu.ctx, kFixtures + "/text_two_pages.pdf", state);
    ASSERT_NE(pass, nullptr);
    ASSERT_EQ(pass->page.blocks.size(), 1u);
    const text_block& block = pass->page.blocks[0];
    ASSERT_EQ(block.lines.size(), 3u);

    const std::vector<std::string> first = {"The", "quick", "brown", "fox", "jumps", "over", "the", "lazy", "dog"};
    std::vector<std::string> got;
    for (const text_span& s : block.lines[0].spans) {
        // Space spans carry text_seq -1 and sit between the words in the same line.
        if (s.text_seq >= 0) {
            got.push_back(Ascii(s));
        }
    }
    EXPECT_EQ(got, first);

    const auto words = pass->Words();
    ASSERT_EQ(words.size(), 18u);
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Words are numbered from 0 in reading order, and the spaces between them use up no
        // number: nine words on the first line take 0 to 8, and the next line starts at 9.
        EXPECT_EQ(words[i]->text_seq, static_cast<int>(i));
        EXPECT_EQ(words[i]->cmd_seq, words[0]->cmd_seq);  // one text object
        EXPECT_EQ(words[i]->ignore, 0);
    }
    // Helvetica 12 pt on a flipped page: size 12, black, d of the span matrix -12.
    const text_style* style = words[0]->style;
    EXPECT_FLOAT_EQ(style->size, 12);
    EXPECT_EQ(style->r, 0.0);
    EXPECT_FLOAT_EQ(words[0]->matrix.d, -12);
    EXPECT_STREQ(fz_font_name(mu.ctx, style->font), "Helvetica");
    // Lines run down the page.
    EXPECT_LT(block.lines[0].bbox.y1, block.lines[1].bbox.y1);
    EXPECT_NEAR(block.lines[0].bbox.x0, 72, 0.01);
}

TEST(TextCapturePdfTest, StrokedCopyOfFakeBoldIsIgnored) {
    MuContext mu;
    CaptureState state;
    auto pass = CaptureFile(mu.ctx, kFixtures + "/fake_bold.pdf", state);
    ASSERT_NE(pass, nullptr);
    const auto words = pass->Words();
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(Ascii(*words[0]), "Bold");
    EXPECT_EQ(Ascii(*words[1]), "Bold");
    EXPECT_EQ(words[0]->ignore, 0);
    EXPECT_EQ(words[1]->ignore, 1);
    // The registry is keyed by command number and holds the filled copy, the one that stays
    // visible. The stroked copy is only marked as ignored.
    EXPECT_TRUE(state.isBoldText(words[0]->cmd_seq));
    EXPECT_FALSE(state.isBoldText(words[1]->cmd_seq));
    EXPECT_EQ(words[0]->style->r, 0.0);  // the fill's style; the stroke finds it as newest
    // Compares addresses: both spans must share one style object, not two equal ones.
    EXPECT_EQ(words[1]->style, words[0]->style);
}

TEST(TextCapturePdfTest, ShiftedStrokeIsNotFakeBoldAndStaysInTheText) {
    MuContext mu;
    CaptureState state;
    auto pass = CaptureFile(mu.ctx, kFixtures + "/fake_bold_shifted.pdf", state);
    ASSERT_NE(pass, nullptr);
    const auto words = pass->Words();
    ASSERT_FALSE(words.empty());
    for (const text_span* w : words) {
        EXPECT_EQ(w->ignore, 0) << Ascii(*w);
    }
    // With no entry here, no command of the page would be reported as bold.
    EXPECT_TRUE(state.vecBoldText().empty());
}

TEST(TextCapturePdfTest, InvisibleTextIsIgnored) {
    MuContext mu;
    CaptureState state;
    // Render mode 3 paints nothing. The mode outlives ET, so the second text object has to set 0
    // again or it would be hidden too.
    const std::string pdf = OnePagePdf("BT /F1 12 Tf 3 Tr 20 150 Td (Hidden) Tj ET BT /F1 12 Tf 0 Tr 20 100 Td (Shown) Tj ET",
                                       kHelvetica, {kHelveticaObject});
    auto pass = CaptureBytes(mu.ctx, pdf, state);
    ASSERT_NE(pass, nullptr);
    const auto words = pass->Words();
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(Ascii(*words[0]), "Hidden");
    EXPECT_EQ(words[0]->ignore, 1);
    EXPECT_EQ(Ascii(*words[1]), "Shown");
    EXPECT_EQ(words[1]->ignore, 0);
    // The ignored word still takes a command number, so numbers follow the drawing order.
    EXPECT_LT(words[0]->cmd_seq, words[1]->cmd_seq);
}

TEST(TextCapturePdfTest, RotatedTextKeepsItsMatrixAndMovesAlongItsDirection) {
    MuContext mu;
    CaptureState state;
    // Text running up the page: one word per text object, a real space between them.
    const std::string pdf =
        OnePagePdf("BT /F1 10 Tf 0 1 -1 0 100 20 Tm (up the page) Tj ET", kHelvetica, {kHelveticaObject});
    auto pass = CaptureBytes(mu.ctx, pdf, state);
    ASSERT_NE(pass, nullptr);
    const auto words = pass->Words();
    ASSERT_EQ(words.size(), 3u);
    // The words lie above each other on the page, yet they share one baseline along the text's
    // direction and so form one line.
    EXPECT_EQ(pass->LineCount(), 1u);
    // Page space has y downward: the text's matrix maps x to -y.
    EXPECT_NEAR(words[0]->matrix.a, 0, 1e-4);
    EXPECT_NEAR(words[0]->matrix.d, 0, 1e-4);
    // At a quarter turn the size 10 sits in b and c and leaves a and d at zero; upright text has
    // it in a and d.
    EXPECT_NEAR(words[0]->matrix.b, 10, 1e-4);
    EXPECT_NEAR(words[0]->matrix.c, 10, 1e-4);
    EXPECT_GT(words[0]->bbox.y0, words[2]->bbox.y1);  // the last word is highest
}

TEST(TextCapturePdfTest, Type3BoxesComeFromTheFontBox) {
    MuContext mu;
    CaptureState state;
    const std::string type3 =
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 500 700] /FontMatrix [0.001 0 0 0.001 0 0]"
        " /FirstChar 65 /LastChar 65 /Widths [500] /Encoding << /Differences [65 /A] >> /CharProcs << /A 6 0 R >> >>";
    // The glyph paints only 400 by 600 units, less than the font box of 500 by 700. A box taken
    // from the ink would end at x 54 and start at y 94, so the values checked below tell the two
    // apart.
    const std::string proc = Stream("", "500 0 d0 0 0 400 600 re f");
    const std::string pdf = OnePagePdf("BT /F1 10 Tf 50 100 Td (A) Tj ET", kHelvetica, {type3, proc});
    auto pass = CaptureBytes(mu.ctx, pdf, state);
    ASSERT_NE(pass, nullptr);
    const auto words = pass->Words();
    ASSERT_EQ(words.size(), 1u);
    const fz_box_f& b = words[0]->text[0].bbox;
    EXPECT_NEAR(b.x0, 50, 1e-3);
    EXPECT_NEAR(b.x1, 55, 1e-3);   // width 500 / 1000 x 10
    EXPECT_NEAR(b.y0, 93, 1e-3);   // box top 0.7 x 10 above the baseline (page y 100)
    EXPECT_NEAR(b.y1, 100, 1e-3);  // box bottom 0 below it
}

TEST(TextCapturePdfTest, GlyphNameMappingFeedsTheCapture) {
    MuContext mu;
    CaptureState state;
    // The document is opened here rather than through a helper because the mapping must be reset
    // before the document is dropped.
    fz_document* doc = OpenFilePdf(mu.ctx, kFixtures + "/glyphnames.pdf");
    ASSERT_NE(doc, nullptr);
    CGlyphNameMapping mapping(mu.ctx);
    auto pass = CaptureFirstPage(mu.ctx, doc, state, &mapping);
    ASSERT_NE(pass, nullptr);
    // All spans are taken, not just the words, since the second one is a space and Words() would
    // leave it out.
    const auto spans = pass->Spans();
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(SpanText(*spans[0]), U"A\u00A3{A");
    EXPECT_EQ(SpanText(*spans[1]), U" ");  // cid123: no value, taken as a space
    EXPECT_EQ(spans[1]->text_seq, -1);
    // The order matters: the pass goes first, as its device was given the mapping, then the
    // mapping is reset while the document whose fonts it patched is still open.
    pass.reset();
    mapping.Reset();
    fz_drop_document(mu.ctx, doc);
}

// A TrueType font (units per em not 1000) under the given glyph names.
std::string EmbeddedFontPdf(const std::string& fontFile, const char* differences) {
    const std::string font = std::string("<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /FirstChar 65"
                                         " /LastChar 66 /Widths [684 686] /Encoding << /Differences ") +
                             differences + " >> /FontDescriptor 6 0 R >>";
    const std::string descriptor =
        "<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontBBox [-1021 -463 1793 1232]"
        " /ItalicAngle 0 /Ascent 928 /Descent -236 /CapHeight 729 /StemV 80 /FontFile2 7 0 R >>";
    // Length1 is the length of the uncompressed font program, as the PDF format asks for embedded
    // TrueType data.
    return OnePagePdf("BT /F1 20 Tf 40 100 Td (AB) Tj ET", kHelvetica,
                      {font, descriptor, Stream("/Length1 " + std::to_string(fontFile.size()), fontFile)});
}

TEST(TextCapturePdfTest, FlaggedFontTakesBoxHeightsInThousandths) {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    if (!in) {
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string fontFile((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    struct Case {
        const char* differences;
        bool flagged;
    };
    // The same font read with the glyph-name pre-pass (which flags it) and without (not flagged).
    for (const Case& c : {Case{"[65 /G41 /G42]", true}, Case{"[65 /A /B]", false}}) {
        SCOPED_TRACE(c.differences);
        MuContext mu;
        CaptureState state;
        CGlyphNameMapping mapping(mu.ctx);
        const std::string pdf = EmbeddedFontPdf(fontFile, c.differences);
        // Only the flagged case hands over the mapping. In the other case it exists but patches
        // nothing, so IsFlagged must answer false for the font.
        auto pass = CaptureBytes(mu.ctx, pdf, state, c.flagged ? &mapping : nullptr);
        ASSERT_NE(pass, nullptr);
        const auto words = pass->Words();
        // The names give no glyph of the font: the notdef advance may open a gap, so the letters can
        // come out as two words. Only the box heights matter here.
        ASSERT_FALSE(words.empty());
        fz_font* font = words[0]->style->font;
        EXPECT_EQ(mapping.IsFlagged(font), c.flagged);
        FT_Face face = static_cast<FT_Face>(fz_font_ft_face(mu.ctx, font));
        ASSERT_NE(face, nullptr);
        // If the font had 1000 units per em, both cases would expect the same heights and the test
        // could not tell them apart.
        ASSERT_NE(face->units_per_EM, 1000);
        // For example, an ascender of 1900 in a font of 2048 units per em is 18.6 pt at size 20,
        // but 38 pt when the same number is read in thousandths.
        const float unit = c.flagged ? 1000.0f : static_cast<float>(face->units_per_EM);
        std::u32string text;
        for (const text_span* w : words) {
            for (const text_char& ch : w->text) {
                text.push_back(static_cast<char32_t>(ch.c));
                // The descender is negative, so subtracting it adds the part below the baseline.
                // The float divisor keeps the division from being done in integers.
                EXPECT_NEAR(ch.bbox.y1 - ch.bbox.y0, (face->ascender - face->descender) / unit * 20, 1e-3);
                EXPECT_NEAR(ch.bbox.y0, 100 - face->ascender / unit * 20, 1e-3);  // baseline at page y 100
            }
        }
        // Codes 65 and 66 are 41 and 42 in hexadecimal, so the names G41 and G42 have to read as
        // the same letters as A and B.
        EXPECT_EQ(text, U"AB");
        pass.reset();
        mapping.Reset();
    }
}

}  // namespace

namespace {

using capture_paths::CorpusPdfs;

// Every page of the real-world PDFs goes through the text pass (with the glyph-name pre-pass) and
// gives a well-formed text page: every word numbered once, finite boxes, space spans unnumbered.
TEST(TextCaptureSmoke, CorpusPdfsGiveWellFormedTextPages) {
    const std::vector<std::string> files = CorpusPdfs();
    // Without this an empty corpus would skip the loop and report only the page count at the end.
    ASSERT_FALSE(files.empty()) << "no PDFs in " << VELMORA_CORPUS_DIR;
    int pages = 0;
    for (const std::string& file : files) {
        MuContext mu;
        fz_document* doc = OpenFilePdf(mu.ctx, file);
        // A file that does not open is passed over and not counted as a failure; the page count at
        // the end makes sure that not every file went this way.
        if (doc == nullptr) {
            continue;
        }
        int count = 0;
        MuTry(mu.ctx, [&]() noexcept { count = fz_count_pages(mu.ctx, doc); });
        // One mapping serves all pages of a document, while the list, state and pass are new for
        // each page, so word numbers start again at 0.
        CGlyphNameMapping mapping(mu.ctx);
        for (int i = 0; i < count; ++i) {
            fz_page* page = LoadPage(mu.ctx, doc, i);
            if (page == nullptr) {
                continue;
            }
            pdf_document* pdoc = nullptr;
            pdf_page* ppage = nullptr;
            fz_rect box = fz_empty_rect;
            MuTry(mu.ctx, [&]() noexcept {
                pdoc = pdf_document_from_fz_document(mu.ctx, doc);
                ppage = pdf_page_from_fz_page(mu.ctx, page);
                box = fz_bound_page(mu.ctx, page);
            });
            if (pdoc != nullptr && ppage != nullptr) {
                mapping.PatchPageFonts(pdoc, ppage);
            }
            CCommandList list;
            // The result is not checked, unlike in CaptureFirstPage: whatever a failed recording
            // left in the list is still replayed and has to give a well-formed page.
            RecordPage(mu.ctx, page, list);
            fz_drop_page(mu.ctx, page);
            CaptureState state;
            TextPass pass(mu.ctx, state, &mapping, box);
            state.extractText = 1;
            RunCommandList(mu.ctx, list, pass.dev, fz_identity, fz_infinite_rect, state);
            state.extractText = 0;
            EXPECT_EQ(pass.Close(), 0) << file << " page " << i + 1;

            // One counter for each word number handed out. With three words the counts must end as
            // 1, 1, 1; a 0 would be a number no span has, a 2 a number used twice.
            std::vector<int> seen(static_cast<std::size_t>(state.currTextSeqNum), 0);
            for (const text_span* s : pass.Spans()) {
                ASSERT_FALSE(s->text.empty());
                ASSERT_NE(s->style, nullptr);
                if (s->text_seq < 0) {
                    EXPECT_EQ(s->cmd_seq, -1);
                } else {
                    // Fatal, because the number is used as an index on the next line.
                    ASSERT_LT(s->text_seq, state.currTextSeqNum);
                    ++seen[static_cast<std::size_t>(s->text_seq)];
                    EXPECT_GT(s->cmd_seq, 0);
                }
                for (const text_char& c : s->text) {
                    ASSERT_TRUE(std::isfinite(c.bbox.x0) && std::isfinite(c.bbox.y1)) << file << " page " << i + 1;
                }
            }
            for (int n : seen) {
                EXPECT_EQ(n, 1) << file << " page " << i + 1;
            }
            ++pages;
        }
        // The passes of all pages are gone by now, so nothing refers to the mapping, and the
        // document it patched is still open.
        mapping.Reset();
        fz_drop_document(mu.ctx, doc);
    }
    // Fails the test when every file or page was skipped, which would otherwise pass without
    // checking anything.
    EXPECT_GT(pages, 0);
}

}  // namespace
