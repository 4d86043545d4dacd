// Whole page reads of small PDFs, dumped and compared with golden files under tests/capture/golden/
// (VELMORA_UPDATE_GOLDEN=1 rewrites them), and cross-checked against pdftotext's word boxes. The
// analysis passes are left out (only the decoration candidates run, which decide what text is
// hidden), so the dumps show what the capture and its conversion produce.

#include <cmath>
#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/BaseData/BaseData.h"
#include "PdfCapture/MuInterface.h"
#include "pipeline/reader_support.h"
#include "PdfCapture/Capture/PageCapture.h"
#include "Pipeline/PassTable.h"
#include "capture/command_list_support.h"
#include "capture/page_dump.h"

using namespace nsPDFData;
using capture_test::BuildPdf;
using capture_test::Stream;

namespace {

// Assembles small PDFs as strings, writes them to temporary files and reads every page through the
// reader, then checks the result in two ways: against a stored text dump and, for some fixtures,
// word by word against an external tool. Both reader tests draw on the same fixture list and the
// same reduced pass table, so a change to a fixture affects its golden file and possibly the word
// comparison too. The last test bypasses the reader and drives the capture directly, recording a
// page before rendering it.
const std::string kGolden = std::string(VELMORA_SOURCE_DIR) + "/tests/capture/golden/";

// The resource dictionary of every fixture page. The numbers 10 to 13 must match the slots where
// Document() puts the result of SharedObjects(): F1 is object 10, Im1 is object 13.
const char* kFonts =
    "<< /Font << /F1 10 0 R /F2 11 0 R /F3 12 0 R >> /XObject << /Im1 13 0 R >> >>";

// Objects 10..13: Helvetica, Times-Bold, Courier-Oblique (WinAnsi, not embedded), a 2 x 2 RGB image.
std::vector<std::string> SharedObjects() {
    // The image data is 2 x 2 pixels of three 8-bit components, so 12 bytes or 24 hex digits; the
    // closing > is the end mark that ASCIIHexDecode expects.
    return {
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Bold /Encoding /WinAnsiEncoding >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Courier-Oblique /Encoding /WinAnsiEncoding >>",
        Stream("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
               "/Filter /ASCIIHexDecode",
               "FF000000FF000000FFFFFFFF>"),
    };
}

// A document of 400 x 300 pt pages: objects 1 catalog, 2 pages, 3.. the pages and their contents,
// 10..13 the shared resources. annots[i] is the /Annots array of page i (may be empty).
std::string Document(const std::vector<std::string>& contents, const std::vector<std::string>& annots = {}) {
    // bodies[k] becomes object k + 1. Reserving 13 slots first makes the first push_back below
    // object 14, which the page references rely on.
    std::vector<std::string> bodies(13);
    bodies[0] = "<< /Type /Catalog /Pages 2 0 R >>";
    const int n = static_cast<int>(contents.size());
    std::string kids;
    // Pages are objects 14, 16, ...; their contents 15, 17, ...
    for (int i = 0; i < n; ++i) kids += std::to_string(14 + 2 * i) + " 0 R ";
    // For two pages this gives /Count 2 and /Kids [14 0 R 16 0 R ].
    bodies[1] = "<< /Type /Pages /Count " + std::to_string(n) + " /Kids [" + kids + "] >>";
    bodies[2] = "<< >>";
    // Empty dictionaries fill objects 4 to 9, so the numbering has no holes before the shared
    // resources.
    for (int i = 3; i < 9; ++i) bodies[i] = "<< >>";
    const std::vector<std::string> shared = SharedObjects();
    // Slots 9 to 12 are objects 10 to 13, the numbers used in kFonts.
    for (int i = 0; i < 4; ++i) bodies[9 + i] = shared[i];
    for (int i = 0; i < n; ++i) {
        // The dictionary stays open here, because /Annots may still be added before the closing
        // brackets.
        std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Resources " + std::string(kFonts) +
                           " /Contents " + std::to_string(15 + 2 * i) + " 0 R";
        // annots may be shorter than contents. The index is tested first, and an empty string
        // means the page gets no /Annots entry.
        if (i < static_cast<int>(annots.size()) && !annots[i].empty()) page += " /Annots " + annots[i];
        // Page first, contents second: page i lands on object 14 + 2i and its stream on 15 + 2i.
        // Swapping the two pushes would break both /Kids and /Contents.
        bodies.push_back(page + " >>");
        bodies.push_back(Stream("", contents[i]));
    }
    return BuildPdf(bodies);
}

// One document and how it is checked. The name also forms the golden file's name, so renaming a
// fixture means renaming its file.
struct Fixture {
    const char* name;
    std::string pdf;
    // The shapes fixture has only horizontal text but is left out as well, since it paints a box
    // over one of its strings.
    bool checkWithPdftotext;  // horizontal text only
};

std::vector<Fixture> Fixtures() {
    // The second page's object number from Document(), 14 + 2 * 1. The link annotation needs it as
    // its destination, so it must follow any change of the numbering there.
    const std::string page2ref = "16 0 R";
    // Paint order matters in these streams. In shapes, the yellow box spans x 55 to 185 and y 130
    // to 150 and is filled after the string at (60, 135), so it covers that text. In image_clip,
    // the first picture is 160 x 120 pt but only the 100 x 80 pt clip window shows, while the
    // second is drawn whole.
    return {
        {"fonts",
         Document({"BT /F1 12 Tf 50 250 Td (Helvetica twelve points) Tj ET\n"
                   "BT /F2 18 Tf 50 210 Td (Times Bold) Tj ET\n"
                   "BT /F3 9 Tf 50 180 Td (Courier Oblique nine) Tj ET\n"
                   "BT /F1 10 Tf 1 0 0 rg 50 150 Td (red) Tj 0 0 1 rg ( blue) Tj ET\n"}),
         true},
        {"rotated",
         Document({"BT /F1 12 Tf 0 1 -1 0 100 50 Tm (Upward) Tj ET\n"
                   "BT /F1 12 Tf 0 -1 1 0 200 250 Tm (Downward) Tj ET\n"
                   "BT /F1 12 Tf 250 150 Td (Flat) Tj ET\n"}),
         false},
        {"shapes",
         Document({"0.5 w 0 0 0 RG 50 250 m 250 250 l S 50 225 m 250 225 l S 50 200 m 250 200 l S\n"
                   "50 250 m 50 200 l S 150 250 m 150 200 l S 250 250 m 250 200 l S\n"
                   "BT /F1 10 Tf 55 232 Td (Name) Tj 100 0 Td (Value) Tj ET\n"
                   "BT /F1 10 Tf 55 207 Td (Alpha) Tj 100 0 Td (42) Tj ET\n"
                   "0 0.5 0 rg 50 120 100 40 re f\n"
                   "1 0 0 RG 2 w 200 100 m 250 160 300 40 350 100 c S\n"
                   "BT /F1 10 Tf 0 0 0 rg 60 135 Td (Hidden under the box) Tj ET\n"
                   "1 1 0 rg 55 130 130 20 re f\n"}),
         false},
        {"image_clip",
         Document({"q 60 60 100 80 re W n 160 0 0 120 40 40 cm /Im1 Do Q\n"
                   "q 80 0 0 60 250 60 cm /Im1 Do Q\n"
                   "BT /F1 12 Tf 60 250 Td (Pictures below) Tj ET\n"}),
         true},
        {"links",
         Document({"BT /F1 12 Tf 50 250 Td (Website) Tj 80 0 Td (Next) Tj ET\n", "BT /F1 12 Tf 50 250 Td (Target) Tj ET\n"},
                  {"[<< /Type /Annot /Subtype /Link /Rect [48 245 100 265] /Border [0 0 0] "
                   "/A << /S /URI /URI (https://example.com/a) >> >> "
                   "<< /Type /Annot /Subtype /Link /Rect [128 245 160 265] /Border [0 0 0] "
                   "/Dest [" + page2ref + " /XYZ 0 300 0] >>]",
                   ""}),
         true},
    };
}

// The no-op table with the decoration candidates: they decide which text a filled box hides.
const nsPipeline::SPassTable& CaptureOnlyTable() {
    // A static, built on first use, because the reader settings hold only a pointer to the table
    // and it has to outlive each reader.
    static const nsPipeline::SPassTable table = [] {
        nsPipeline::SPassTable t = nsPipeline::NoOpPassTable();
        t.GetTextAttrGraphics = nsPipeline::DefaultPassTable().GetTextAttrGraphics;
        return t;
    }();
    return table;
}

// One word box from pdftotext, in points with y growing downwards from the page's top. The text is
// taken as printed in the HTML without decoding entities, so fixture words must avoid &, < and >.
struct PdfWord {
    std::string text;
    float x0, y0, x1, y1;
};

std::vector<PdfWord> PdftotextWords(const std::string& path, int page) {
    std::vector<PdfWord> out;
    // The page number counts from 1, and giving it as both first and last page limits the output
    // to that page. The quotes keep a path with spaces in one argument, and the lone dash sends
    // the result to standard output.
    const std::string cmd = "pdftotext -q -bbox -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" +
                            path + "' - 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    // A failure gives an empty list, which the caller's comparison of word counts then reports.
    if (p == nullptr) return out;
    std::string html;
    // The whole output is gathered before it is searched, so a word element that straddles two
    // 4096-byte chunks is still matched.
    char buf[4096];
    size_t n = 0;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) html.append(buf, n);
    pclose(p);
    // Groups 1 to 4 are the edges and group 5 the text. The raw string needs its own delimiter
    // because the pattern itself contains a parenthesis followed by a quote, which would end a
    // plain raw string.
    const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        out.push_back({m[5].str(), std::stof(m[1].str()), std::stof(m[2].str()), std::stof(m[3].str()),
                       std::stof(m[4].str())});
    }
    return out;
}

// Walks the tree depth first and appends words in tree order, nested children before a node's own
// words. That order is what gets compared with pdftotext.
void CollectWords(const CTextBase* t, std::vector<const CTextWord*>& out) {
    if (t == nullptr) return;
    if (t->m_type == CTextBase::emWord) {
        out.push_back(static_cast<const CTextWord*>(t));
        return;
    }
    // The cast below is unchecked, so these two types must leave here. Words inside a table are
    // therefore not collected.
    if (t->m_type == CTextBase::emPage || t->m_type == CTextBase::emTable) return;
    const auto* l = static_cast<const CTextLine*>(t);
    for (const CTextBase* c : l->m_lstChildren) CollectWords(c, out);
    for (const CTextBase* w : l->m_lstWords) CollectWords(w, out);
}

bool HavePdftotext() { return std::system("pdftotext -v >/dev/null 2>&1") == 0; }

}  // namespace

TEST(PipelineGolden, PageDumps) {
    for (const Fixture& f : Fixtures()) {
        capture_test::TempPdf file(f.pdf);
        ASSERT_FALSE(file.path.empty());
        reader_test::Reader reader;
        reader.settings.passes = &CaptureOnlyTable();
        reader.settings.measure = capture_test::StubMeasure;
        reader.setType(emDocx, emWordOption3);
        const int pages = reader.Open(file.wpath(), "", "");
        ASSERT_GT(pages, 0) << f.name;
        std::string dump;
        for (int i = 1; i <= pages; ++i) {
            const CTextPage* page = reader.Read(i, false, false, false);
            ASSERT_NE(page, nullptr);
            // All pages of a document go into one dump, so links, with two pages, still has a
            // single golden file.
            dump += capture_test::DumpPage(*page);
        }
        reader.Close();
        // An empty result means the dump matches. EXPECT rather than ASSERT lets the remaining
        // fixtures be compared after a mismatch.
        const std::string diff = capture_test::CompareGolden(kGolden + f.name + ".txt", dump);
        EXPECT_TRUE(diff.empty()) << f.name << ": " << diff;
    }
}

// Same words in the same order as pdftotext, left and right edges within 1 pt.
TEST(PipelineGolden, WordsAgreeWithPdftotext) {
    if (!HavePdftotext()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    for (const Fixture& f : Fixtures()) {
        if (!f.checkWithPdftotext) continue;
        capture_test::TempPdf file(f.pdf);
        reader_test::Reader reader;
        reader.settings.passes = &CaptureOnlyTable();
        reader.settings.measure = capture_test::StubMeasure;
        reader.setType(emTxt, emWordOption1);
        const int pages = reader.Open(file.wpath(), "", "");
        ASSERT_GT(pages, 0) << f.name;
        for (int i = 1; i <= pages; ++i) {
            const CTextPage* page = reader.Read(i, false, false, false);
            std::vector<const CTextWord*> ours;
            for (const CTextBase* t : page->m_lstTexts) CollectWords(t, ours);
            const std::vector<PdfWord> theirs = PdftotextWords(file.path, i);
            // Must stop the test on a mismatch, since the loop below indexes both lists with the
            // same k.
            ASSERT_EQ(ours.size(), theirs.size()) << f.name << " page " << i << "\n" << capture_test::DumpPage(*page);
            for (size_t k = 0; k < ours.size(); ++k) {
                const CTextWord& w = *ours[k];
                const PdfWord& r = theirs[k];
                EXPECT_EQ(capture_test::Utf8(w.m_wstrText), r.text) << f.name << " word " << k;
                EXPECT_NEAR(w.m_layout.pos.x, r.x0, 1.0) << f.name << " " << r.text;
                EXPECT_NEAR(w.m_layout.pos.x + w.m_layout.siz.sx, r.x1, 1.0) << f.name << " " << r.text;
                // Vertically the capture places glyph boxes as the engine's own extraction does, from
                // the drawing font's ascender and descender, while pdftotext uses the standard
                // font's: the boxes share the baseline region but ours reach further.
                EXPECT_LE(w.m_layout.pos.y, r.y0 + 1.0f) << f.name << " " << r.text;
                // With the check above, this requires our box to enclose the other one vertically,
                // give or take 1 pt.
                EXPECT_GE(w.m_layout.pos.y + w.m_layout.siz.sy, r.y1 - 1.0f) << f.name << " " << r.text;
                // Caps the height, as a box of any size around the word would pass the two checks
                // above. For a reference height of 10 pt ours must stay below 16 pt.
                EXPECT_LT(w.m_layout.siz.sy, 1.6f * (r.y1 - r.y0)) << f.name << " " << r.text;
            }
        }
        reader.Close();
    }
}

// The graphics pass renders a Letter page at 120 dpi: 1020 x 1320 pixels.
TEST(PipelineGolden, GraphicsPassSize) {
    capture_test::MuContext mu;
    nsCapture::CaptureState state;
    // A point is 1/72 inch, so 612 * 120 / 72 = 1020 and 792 * 120 / 72 = 1320.
    state.BeginPageCapture(120.0f);
    const std::string pdf = capture_test::OnePagePdf("0 0 1 rg 10 10 50 50 re f", "<< >>", {}, "0 0 612 792");
    fz_document* doc = capture_test::OpenMemoryPdf(mu.ctx, pdf);
    ASSERT_NE(doc, nullptr);
    fz_page* page = capture_test::LoadPage(mu.ctx, doc, 0);
    ASSERT_NE(page, nullptr);
    {
        // The inner block destroys the capture before the page, the document and the context it
        // was working with are released.
        nsCapture::CPageCapture capture(mu.ctx, state);
        ASSERT_EQ(capture.Record(page), 0);
        ASSERT_EQ(capture.GraphicsPass(fz_make_rect(0, 0, 612, 792)), 0);
        ASSERT_NE(capture.pixmap(), nullptr);
        EXPECT_EQ(fz_pixmap_width(mu.ctx, capture.pixmap()), 1020);
        EXPECT_EQ(fz_pixmap_height(mu.ctx, capture.pixmap()), 1320);
        ASSERT_NE(capture.drawLists(), nullptr);
        // The content stream fills one rectangle, so exactly one graphics entry is expected.
        EXPECT_EQ(capture.drawLists()->graphics.size(), 1u);
        // The caller owns this second pixmap and drops it below, unlike the one returned by
        // pixmap(), which is left to the capture.
        fz_pixmap* again = capture.Rerender();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(fz_pixmap_width(mu.ctx, again), 1020);
        fz_drop_pixmap(mu.ctx, again);
    }
    fz_drop_page(mu.ctx, page);
    fz_drop_document(mu.ctx, doc);
}
