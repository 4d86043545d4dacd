// The glyph-name pre-pass on real documents: the engine's own text extraction, run after the
// pre-pass, reads the patched tables. Each document lives in its own engine context, as in the reader.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include "PdfCapture/Capture/MuTry.h"
#include "PdfCapture/Fonts/GlyphNamePatch.h"

namespace {

using nsCapture::CGlyphNameMapping;
using nsCapture::MuTry;

const std::string kFixture = std::string(VELMORA_FIXTURES_DIR) + "/glyphnames.pdf";

// What the fixture shows once mapped: G41, GA3, g123, uni0041, and a space for cid123.
const std::wstring kMapped = L"A\u00A3{A ";

// A document built in memory, with a cross-reference table for the objects that start a line.
std::string MakePdf(const std::string& pageExtra, const std::string& resources, const std::string& content,
                    const std::string& objects) {
    std::string pdf = "%PDF-1.4\n";
    pdf += "1 0 obj <</Type/Catalog/Pages 2 0 R>> endobj\n";
    pdf += "2 0 obj <</Type/Pages/Count 1/Kids[3 0 R]>> endobj\n";
    pdf += "3 0 obj <</Type/Page/Parent 2 0 R/MediaBox[0 0 300 200]/Resources " + resources +
           "/Contents 4 0 R " + pageExtra + ">> endobj\n";
    pdf += "4 0 obj <</Length " + std::to_string(content.size()) + ">> stream\n" + content + "\nendstream endobj\n";
    pdf += objects;

    std::map<int, size_t> offsets;
    for (size_t pos = 0; pos < pdf.size(); pos = pdf.find('\n', pos) + 1) {
        size_t end = pos;
        while (end < pdf.size() && std::isdigit(static_cast<unsigned char>(pdf[end]))) {
            ++end;
        }
        if (end > pos && pdf.compare(end, 6, " 0 obj") == 0) {
            offsets[std::stoi(pdf.substr(pos, end - pos))] = pos;
        }
        if (pdf.find('\n', pos) == std::string::npos) {
            break;
        }
    }
    const int size = offsets.rbegin()->first + 1;
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(size) + "\n0000000000 65535 f\r\n";
    for (int num = 1; num < size; ++num) {
        char line[32];
        auto it = offsets.find(num);
        std::snprintf(line, sizeof line, "%010zu 00000 %c\r\n", it != offsets.end() ? it->second : 0,
                      it != offsets.end() ? 'n' : 'f');
        pdf += line;
    }
    pdf += "trailer <</Size " + std::to_string(size) + "/Root 1 0 R>>\nstartxref\n" + std::to_string(xref) +
           "\n%%EOF\n";
    return pdf;
}

std::string Stream(int num, const std::string& dict, const std::string& data) {
    return std::to_string(num) + " 0 obj <<" + dict + "/Length " + std::to_string(data.size()) + ">> stream\n" +
           data + "\nendstream endobj\n";
}

// A Type 3 font with its two glyphs named G41 and G42: no name suggests hexadecimal.
const std::string kType3Objects =
    "5 0 obj <</Type/Font/Subtype/Type3/FontBBox[0 0 500 700]/FontMatrix[0.001 0 0 0.001 0 0]"
    "/FirstChar 65/LastChar 66/Widths[500 500]/Encoding<</Differences[65/G41/G42]>>"
    "/CharProcs<</G41 6 0 R/G42 6 0 R>>>> endobj\n" +
    Stream(6, "", "500 0 d0 0 0 400 600 re f");

std::string Type3Pdf() {
    return MakePdf("", "<</Font<</T1 5 0 R>>>>", "BT /T1 20 Tf 50 100 Td (AB) Tj ET", kType3Objects);
}

// One open document in its own context, with the pre-pass object the reader would own.
class Document {
public:
    explicit Document(size_t storeSize = FZ_STORE_DEFAULT) {
        ctx = fz_new_context(nullptr, nullptr, storeSize);
        if (ctx != nullptr) {
            fz_context* c = ctx;
            MuTry(c, [c]() noexcept { fz_register_document_handlers(c); });
            mapping = std::make_unique<CGlyphNameMapping>(ctx);
        }
    }
    ~Document() {
        mapping.reset();  // drops its fonts before the context goes
        fz_context* c = ctx;
        fz_page* p = page != nullptr ? &page->super : nullptr;
        fz_document* d = doc;
        if (c != nullptr) {
            MuTry(c, [c, p, d]() noexcept {
                fz_drop_page(c, p);
                fz_drop_document(c, d);
            });
            fz_drop_context(c);
        }
    }
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    bool OpenFile(const std::string& path) {
        fz_context* c = ctx;
        fz_document** pd = &doc;
        const char* file = path.c_str();
        return c != nullptr && MuTry(c, [c, pd, file]() noexcept { *pd = fz_open_document(c, file); }) == 0 &&
               LoadPage();
    }
    bool OpenMemory(const std::string& data) {
        fz_context* c = ctx;
        fz_document** pd = &doc;
        const std::string* src = &data;
        return c != nullptr && MuTry(c, [c, pd, src]() noexcept {
                                   fz_buffer* buf = fz_new_buffer_from_copied_data(
                                       c, reinterpret_cast<const unsigned char*>(src->data()), src->size());
                                   fz_stream* stm = nullptr;
                                   fz_var(stm);
                                   fz_try(c) {
                                       stm = fz_open_buffer(c, buf);
                                       *pd = fz_open_document_with_stream(c, "application/pdf", stm);
                                   }
                                   fz_always(c) {
                                       fz_drop_stream(c, stm);
                                       fz_drop_buffer(c, buf);
                                   }
                                   fz_catch(c) {
                                       fz_rethrow(c);
                                   }
                               }) == 0 &&
               LoadPage();
    }

    int Patch() { return mapping->PatchPageFonts(pdoc, page); }

    // The page's characters as the text capture takes them: a patched font's U+FFFD is 0, and values
    // below 32 become spaces. Empty on an engine error.
    std::wstring Text() {
        fz_context* c = ctx;
        fz_page* p = &page->super;
        fz_stext_page* text = nullptr;
        fz_stext_page** pt = &text;
        // The whole page, annotations included, as the capture runs it.
        if (MuTry(c, [c, p, pt]() noexcept {
                fz_stext_options options{};
                options.flags = FZ_STEXT_INHIBIT_SPACES;
                *pt = fz_new_stext_page(c, fz_bound_page(c, p));
                fz_device* dev = fz_new_stext_device(c, *pt, &options);
                fz_try(c) {
                    fz_run_page(c, p, dev, fz_identity, nullptr);
                    fz_close_device(c, dev);
                }
                fz_always(c) {
                    fz_drop_device(c, dev);
                }
                fz_catch(c) {
                    fz_rethrow(c);
                }
            }) != 0) {
            MuTry(c, [c, text]() noexcept { fz_drop_stext_page(c, text); });
            return L"<error>";
        }
        std::wstring out;
        for (fz_stext_block* block = text->first_block; block != nullptr; block = block->next) {
            if (block->type != FZ_STEXT_BLOCK_TEXT) {
                continue;
            }
            for (fz_stext_line* line = block->u.t.first_line; line != nullptr; line = line->next) {
                for (fz_stext_char* ch = line->first_char; ch != nullptr; ch = ch->next) {
                    int ucs = mapping->CaptureUnicode(ch->font, ch->c);
                    out += static_cast<wchar_t>(ucs < 32 ? 32 : ucs);
                    lastFont = ch->font;
                }
            }
        }
        MuTry(c, [c, text]() noexcept { fz_drop_stext_page(c, text); });
        return out;
    }

    fz_context* ctx = nullptr;
    fz_document* doc = nullptr;
    pdf_document* pdoc = nullptr;
    pdf_page* page = nullptr;
    std::unique_ptr<CGlyphNameMapping> mapping;
    const fz_font* lastFont = nullptr;  // font of the last character Text read

private:
    bool LoadPage() {
        fz_context* c = ctx;
        fz_document* d = doc;
        pdf_document** ppd = &pdoc;
        pdf_page** pp = &page;
        return MuTry(c, [c, d, ppd, pp]() noexcept {
                   *ppd = pdf_document_from_fz_document(c, d);
                   *pp = pdf_page_from_fz_page(c, fz_load_page(c, d, 0));
               }) == 0 &&
               pdoc != nullptr && page != nullptr;
    }
};

TEST(GlyphNamePatchTest, FixtureBaselineShowsReplacementCharacters) {
    // Without the pre-pass the engine cannot read four of the five names.
    Document d;
    ASSERT_TRUE(d.OpenFile(kFixture));
    EXPECT_EQ(d.Text(), L"\uFFFD\uFFFD\uFFFDA\uFFFD");
}

TEST(GlyphNamePatchTest, FixtureIsMappedAfterThePrePass) {
    Document d;
    ASSERT_TRUE(d.OpenFile(kFixture));
    ASSERT_EQ(d.Patch(), 0);
    EXPECT_EQ(d.Text(), kMapped);
    // The standard encoding behind the differences holds "AE": the document reads hexadecimal.
    EXPECT_TRUE(d.mapping->m_decision.bCheck);
    EXPECT_TRUE(d.mapping->m_decision.hex);
    EXPECT_EQ(d.mapping->PatchedCount(), 1u);
    EXPECT_TRUE(d.mapping->IsPatched(d.lastFont));
    EXPECT_TRUE(d.mapping->IsFlagged(d.lastFont));

    // A second pass over the same page finds the font patched already.
    ASSERT_EQ(d.Patch(), 0);
    EXPECT_EQ(d.mapping->PatchedCount(), 1u);
    EXPECT_EQ(d.Text(), kMapped);
}

TEST(GlyphNamePatchTest, Type3NamesWithoutHexDecision) {
    Document d;
    ASSERT_TRUE(d.OpenMemory(Type3Pdf()));
    ASSERT_EQ(d.Patch(), 0);
    EXPECT_TRUE(d.mapping->m_decision.bCheck);
    EXPECT_FALSE(d.mapping->m_decision.hex);
    EXPECT_EQ(d.Text(), L")*");  // decimal 41 and 42
}

TEST(GlyphNamePatchTest, UnreadableNamesKeepTheEnginesReading) {
    // "A.sc" is no rule's name, but the engine reads it as A; "xyz" it cannot read: a space.
    const std::string pdf = MakePdf(
        "", "<</Font<</F1 5 0 R>>>>", "BT /F1 20 Tf 50 100 Td (AB) Tj ET",
        "5 0 obj <</Type/Font/Subtype/Type1/BaseFont/Helvetica/Encoding<</Differences[65/A.sc/xyz]>>>> endobj\n");
    Document d;
    ASSERT_TRUE(d.OpenMemory(pdf));
    ASSERT_EQ(d.Patch(), 0);
    EXPECT_EQ(d.Text(), L"A ");
    EXPECT_TRUE(d.mapping->IsPatched(d.lastFont));
    EXPECT_FALSE(d.mapping->IsFlagged(d.lastFont));
}

TEST(GlyphNamePatchTest, ReachesFormsAnnotationsAndSurvivesCycles) {
    // Page font F1 (no unlisted names), a form whose resources hold font F2 and the form itself, and
    // an annotation appearance with font F3. Every font is found once; the cycle ends.
    const std::string objects =
        "5 0 obj <</Type/Font/Subtype/Type1/BaseFont/Helvetica>> endobj\n"
        "6 0 obj <</Type/Font/Subtype/Type1/BaseFont/Helvetica/Encoding<</Differences[65/G41/GA3]>>>> endobj\n"
        "7 0 obj <</Type/Font/Subtype/Type1/BaseFont/Courier/Encoding<</Differences[65/g123]>>>> endobj\n" +
        Stream(8, "/Type/XObject/Subtype/Form/BBox[0 0 300 200]/Resources<</Font<</F2 6 0 R>>/XObject<</X1 8 0 R>>>>",
               "BT /F2 20 Tf 50 60 Td (AB) Tj ET") +
        Stream(9, "/Type/XObject/Subtype/Form/BBox[0 0 100 50]/Resources<</Font<</F3 7 0 R>>>>",
               "BT /F3 20 Tf 5 5 Td (A) Tj ET") +
        "10 0 obj <</Type/Annot/Subtype/Square/Rect[150 20 250 70]/AP<</N 9 0 R>>>> endobj\n";
    const std::string pdf = MakePdf("/Annots[10 0 R]", "<</Font<</F1 5 0 R>>/XObject<</X1 8 0 R>>>>",
                                    "BT /F1 20 Tf 50 150 Td (A) Tj ET /X1 Do", objects);
    Document d;
    ASSERT_TRUE(d.OpenMemory(pdf));
    ASSERT_EQ(d.Patch(), 0);
    EXPECT_EQ(d.mapping->PatchedCount(), 3u);
    const std::wstring text = d.Text();
    EXPECT_NE(text.find(L"A\u00A3"), std::wstring::npos) << "form text";
    EXPECT_NE(text.find(L"{"), std::wstring::npos) << "annotation text";
    EXPECT_EQ(text.find(L'\uFFFD'), std::wstring::npos);
}

TEST(GlyphNamePatchTest, DecisionIsPerDocument) {
    // The hexadecimal document first, then the other: each keeps its own reading.
    {
        Document hexDoc;
        ASSERT_TRUE(hexDoc.OpenFile(kFixture));
        ASSERT_EQ(hexDoc.Patch(), 0);
        Document decDoc;
        ASSERT_TRUE(decDoc.OpenMemory(Type3Pdf()));
        ASSERT_EQ(decDoc.Patch(), 0);
        EXPECT_EQ(hexDoc.Text(), kMapped);
        EXPECT_EQ(decDoc.Text(), L")*");
    }

    // Two readers on two threads, opening and reading their documents over and over.
    auto run = [](bool hex, int* failures) {
        for (int i = 0; i < 25; ++i) {
            Document d;
            bool opened = hex ? d.OpenFile(kFixture) : d.OpenMemory(Type3Pdf());
            if (!opened || d.Patch() != 0 || d.mapping->m_decision.hex != hex ||
                d.Text() != (hex ? kMapped : std::wstring(L")*"))) {
                ++*failures;
            }
        }
    };
    int hexFailures = 0, decFailures = 0;
    std::thread a(run, true, &hexFailures);
    std::thread b(run, false, &decFailures);
    a.join();
    b.join();
    EXPECT_EQ(hexFailures, 0);
    EXPECT_EQ(decFailures, 0);
}

TEST(GlyphNamePatchTest, PatchedFontsSurviveAStoreSqueeze) {
    // A tiny store evicts everything nobody else holds. The mapping holds its fonts, so the
    // interpreter finds the patched font again.
    Document d(1024);
    ASSERT_TRUE(d.OpenFile(kFixture));
    ASSERT_EQ(d.Patch(), 0);
    fz_shrink_store(d.ctx, 0);
    EXPECT_EQ(d.Text(), kMapped);

    // Control: once the mapping lets go, the squeeze evicts the font and a fresh, unpatched copy
    // comes back.
    Document control(1024);
    ASSERT_TRUE(control.OpenFile(kFixture));
    ASSERT_EQ(control.Patch(), 0);
    control.mapping->Reset();
    fz_shrink_store(control.ctx, 0);
    EXPECT_EQ(control.Text(), L"\uFFFD\uFFFD\uFFFDA\uFFFD");
}

TEST(GlyphNamePatchTest, EmptiedStoreIsPatchedAgainByTheNextPrePass) {
    // Emptying the store drops even held entries from its index: the next load makes a new font.
    // The pre-pass of the next read patches that one with the decision already made.
    Document d;
    ASSERT_TRUE(d.OpenFile(kFixture));
    ASSERT_EQ(d.Patch(), 0);
    EXPECT_EQ(d.Text(), kMapped);
    const fz_font* first = d.lastFont;
    fz_empty_store(d.ctx);
    ASSERT_EQ(d.Patch(), 0);
    EXPECT_EQ(d.mapping->PatchedCount(), 2u);
    EXPECT_TRUE(d.mapping->m_decision.hex);
    EXPECT_EQ(d.Text(), kMapped);
    EXPECT_NE(d.lastFont, first);
    EXPECT_TRUE(d.mapping->IsFlagged(first));  // the first font is still held
}

TEST(GlyphNamePatchTest, ResetForgetsTheDecision) {
    Document d;
    ASSERT_TRUE(d.OpenFile(kFixture));
    ASSERT_EQ(d.Patch(), 0);
    d.mapping->Reset();
    EXPECT_FALSE(d.mapping->m_decision.bCheck);
    EXPECT_EQ(d.mapping->PatchedCount(), 0u);
    EXPECT_EQ(d.mapping->CaptureUnicode(nullptr, 0xFFFD), 0xFFFD);
}

}  // namespace
