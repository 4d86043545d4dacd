// The legacy Word writer's layout as readers see it: a page shaped like recognised text (columns,
// lines without words, text no font can measure, overlapping lines, tables, text boxes) makes a
// package the strict checks accept, and an OCR conversion puts every line where the scan shows it.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "Common/BaseData/BaseData.h"
#include "DocxLibOld/DocxGenerate/DocxWriterOld.h"
#include "PdfCapture/Ocr/OcrEngine.h"
#include "writers/docx_package_kit.h"
#include "writers/legacy_layout_support.h"

namespace {

using docx_kit::RunTool;
using docx_kit::ToolResult;
using docx_kit::Wide;
using docx_kit::ZipArchive;
using legacy_layout_test::LayoutMeasure;
using legacy_layout_test::LineAt;
using nsPDFData::CLayout;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

// Drives the legacy writer from outside and judges its output by files and tool exit codes. One
// test builds two pages in memory, lets LegacyLayoutJob write them to a package, then runs the
// linter and searches word/document.xml. The other sends a fixture PDF through the convert tool
// with OCR, has soffice turn the docx back into a PDF, and compares the lines pdftotext finds in
// both PDFs. Each step needs the file left by the one before, so a missing file or failed status
// ends the test early.
bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

nsPDFData::CTextBox* Box(const CLayout& rect, int rotation, nsPDFData::CTextBase* content) {
    auto* box = new nsPDFData::CTextBox();
    box->m_layout = rect;
    box->m_iRotation = rotation;
    box->m_pContent = content;
    return box;
}

// A two-column flow with every kind of awkward line recognition leaves, a one-block flow with a
// table below it, a rotated and a horizontal text box and a graphic.
std::unique_ptr<nsPDFData::CTextPage> AwkwardPage() {
    auto page = pb::MakePage();
    // Size 0 is refused by LayoutMeasure whatever the font, so a fallback font cannot help and
    // only the rectangle's 14 pt height is left to lay the line out with.
    CTextLine* unmeasurable = pb::Line({pb::Word(L"zero", {40, 130, 60, 14}, 0, pb::Font(L"Arial", 0))});
    // The tops 100, 108, 104 overlap twice: the second line starts 8 pt into a 12 pt line, and the
    // third starts 4 pt above the second, which would give a negative pitch if tops were simply
    // subtracted. The wordless lines stand first and last, where a block takes its start and end,
    // and the last one has no height.
    CTextLine* left = pb::Block({pb::EmptyLine({40, 80, 200, 12}), LineAt(40, 100, 200), LineAt(40, 108, 150),
                                 LineAt(40, 104, 150), unmeasurable, pb::EmptyLine({40, 150, 200, 0})});
    nsPDFData::CLogicTable* table = pb::Table({330, 100, 200, 50}, {100, 125, 150}, {330, 430, 530});
    // Cell numbers start at 1. Row 1 is a single cell merged over both columns and without
    // content; row 2 has a cell in column 1 only, so position (2, 2) is covered by no cell.
    for (int r = 1; r <= 2; ++r) {
        auto* cell = new nsPDFData::CLogicUnitCell();
        cell->m_startCell = nsPDFData::CBaseUnitCellNum(r, 1);
        cell->m_endCell = nsPDFData::CBaseUnitCellNum(r, r == 1 ? 2 : 1);
        if (r == 2) {
            CTextWord* linked = pb::Word(L"site", {335, 130, 20, 12}, 0, pb::Font(L"Arial", 10));
            linked->m_link.m_iKind = 1;
            linked->m_link.m_wstrAddress = L"http://example.com/";
            cell->m_pContent = pb::Block({pb::Line({linked}), pb::EmptyLine({335, 140, 10, 5})});
        }
        table->m_vecCells.push_back(cell);
    }
    // The line ends at 102, 2 pt below the top of the table that follows it, so text and table
    // overlap too.
    CTextLine* right = pb::Block({LineAt(320, 90), table});
    page->m_lstTexts.push_back(pb::Flow({left, right}));

    // A table with one cell and no content, followed in the same block by a wordless line, so the
    // flow has no text at all.
    nsPDFData::CLogicTable* lower = pb::Table({60, 300, 300, 40}, {300, 340}, {60, 360});
    auto* cell = new nsPDFData::CLogicUnitCell();
    cell->m_startCell = nsPDFData::CBaseUnitCellNum(1, 1);
    cell->m_endCell = nsPDFData::CBaseUnitCellNum(1, 1);
    lower->m_vecCells.push_back(cell);
    page->m_lstTexts.push_back(pb::Flow({pb::Block({lower, pb::EmptyLine({60, 345, 10, 10})})}));

    // At 90 degrees the text runs upwards: the first word lies lower, at y 460, and the second
    // ends at 450, which leaves a 10 pt gap between them.
    page->m_vecTextBoxes.push_back(Box({500, 400, 20, 120}, 90,
                                       pb::Line({pb::Word(L"up", {500, 460, 20, 60}, 0, pb::Font(L"Arial", 10)),
                                                 pb::Word(L"side", {500, 400, 20, 50}, 0, pb::Font(L"Arial", 10))})));
    page->m_vecTextBoxes.push_back(Box({100, 500, 100, 50}, 0, LineAt(100, 500, 100, 50)));
    // A rotated box whose line has no words must not upset the package either.
    page->m_vecTextBoxes.push_back(Box({100, 600, 100, 20}, 270, pb::EmptyLine({100, 600, 100, 20})));
    page->m_vecGraphics.push_back(pb::Graphic({30, 700, 100, 20}, {{{30, 700}, {130, 720}}}, 3));
    return page;
}

struct LegacyLayoutJob {
    LegacyLayoutJob() {
        ::mkdir(scratch.at("tmp").c_str(), 0700);
        out = scratch.at("out.docx");
    }
    // Keeps the order the writer is used in: set-up with the page count and target path, then the
    // pages numbered from 1, then the file. The result stays false until the last step reports
    // success.
    void Run(const std::vector<nsPDFData::CTextPage*>& pages) {
        writer.initConvert(static_cast<int>(pages.size()), nsPDFData::emDocx, nsPDFData::emWordOption1, Wide(out),
                           docx_kit::ResourceDir(), scratch.wat("tmp") + L"/", false, &LayoutMeasure::Measure);
        int position = 1;
        for (nsPDFData::CTextPage* page : pages) writer.writePage(*page, position++);
        ok = writer.writeDocxFile(scratch.wat(""));
    }

    // Declared before the writer, so the directory object is built first and destroyed after it.
    docx_kit::ScratchDir scratch;
    std::string out;
    nsDocxWriterOld::CDocxWriter writer;
    bool ok = false;
};

TEST(LegacyLayoutPackage, RecognisedPageShapesMakeAValidPackage) {
    // The height is static and shared by the whole test program, and this test has no LayoutTest
    // fixture to set it. Zero selects 1.2 x size, so 10 pt text measures 12 pt.
    LayoutMeasure::height = 0.0f;
    // The block writer moves lines in the model it is given, so each page is built separately and
    // both start from the same coordinates.
    auto first = AwkwardPage();
    auto second = AwkwardPage();
    LegacyLayoutJob job;
    job.Run({first.get(), second.get()});
    ASSERT_TRUE(job.ok);

    const ToolResult lint = RunTool({docx_kit::Python(), docx_kit::LinterPath(), job.out}, job.scratch.at("lint.log"));
    EXPECT_EQ(lint.status, 0) << lint.output;

    const std::string xml = ZipArchive(job.out).Text("word/document.xml");
    ASSERT_FALSE(xml.empty());
    // every line height positive, every text scale at least 1
    const std::regex line("w:line=\"(-?[0-9]+)\"");
    // The optional minus in the pattern matters: without it a negative value would not match and
    // would pass unnoticed.
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), line); it != std::sregex_iterator(); ++it)
        EXPECT_GT(std::stol((*it)[1]), 0) << (*it)[0];
    const std::regex scale("<w:w w:val=\"(-?[0-9]+)\"");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), scale); it != std::sregex_iterator(); ++it)
        EXPECT_GE(std::stol((*it)[1]), 1) << (*it)[0];
    // the text that can be shown is all there, on both pages
    for (const char* text : {">zero<", ">site<", ">up<", ">side<"})
        EXPECT_EQ(legacy_layout_test::Count(Wide(xml), Wide(text)), 2u) << text;
    // Pages are numbered from 1, so this bookmark belongs to the second page.
    EXPECT_NE(xml.find("w:name=\"PageMark2\""), std::string::npos);
}

// ---- OCR end to end ------------------------------------------------------------------------------

using package_kit::ConvertTool;

struct TextLineBox {
    double yMin = 0;
    std::string text;
};

// Lines of every page from `pdftotext -bbox-layout`.
std::vector<std::vector<TextLineBox>> PageLines(const std::string& html) {
    std::vector<std::vector<TextLineBox>> pages;
    // Matches arrive in document order, which is what ties words to lines and lines to pages. A
    // page tag, a line at yMin 72.0 and the words "two" and "words" give one page with the entry
    // {72.0, "two words"}. Group 1 is set for lines only, group 2 for words only.
    const std::regex tag("<page |<line [^>]*yMin=\"([0-9.]+)\"|<word [^>]*>([^<]*)</word>");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), tag); it != std::sregex_iterator(); ++it) {
        const std::string all = (*it)[0];
        if (all.rfind("<page", 0) == 0) {
            pages.emplace_back();
        } else if (all.rfind("<line", 0) == 0 && !pages.empty()) {
            pages.back().push_back({std::stod((*it)[1]), std::string()});
        } else if (!pages.empty() && !pages.back().empty()) {
            // A word belongs to the line opened last; one that comes before any line is dropped.
            // Entities stay escaped, which does no harm because both PDFs are read the same way.
            std::string& text = pages.back().back().text;
            if (!text.empty()) text += ' ';
            text += (*it)[2];
        }
    }
    return pages;
}

TEST(LegacyLayoutOcr, LinesLandWhereTheScanShowsThem) {
    const std::string tool = ConvertTool();
    const std::string resources = docx_kit::Utf8(docx_kit::ResourceDir());
    if (tool.empty() || !docx_kit::HaveProgram("soffice") || !docx_kit::HaveProgram("pdftotext") ||
        !nsOcr::CanStartEngine(resources, "eng"))
        GTEST_SKIP() << "needs velmora-convert in the build tree, soffice, pdftotext and the eng OCR data";

    docx_kit::ScratchDir scratch;
    const std::string source = scratch.at("scan.pdf");
    // The converter is expected to name its result after the source, so scan.pdf becomes scan.docx
    // beside it.
    std::filesystem::copy_file(VELMORA_FIXTURES_DIR "/text_two_pages.pdf", source);
    const ToolResult run =
        RunTool({tool, "--type", "1", "--ocr", "eng", "--out", scratch.path, source}, scratch.at("convert.log"));
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string docx = scratch.at("scan.docx");
    ASSERT_TRUE(Exists(docx)) << run.output;

    const ToolResult lint = RunTool({docx_kit::Python(), docx_kit::LinterPath(), docx}, scratch.at("lint.log"));
    EXPECT_EQ(lint.status, 0) << lint.output;

    // The export needs its own directory: soffice also keeps the stem, and scan.pdf in the scratch
    // root would overwrite the source that is still to be compared. A private profile keeps the
    // run apart from the user's office settings and any running instance.
    const ToolResult office = RunTool({"soffice", "-env:UserInstallation=file://" + scratch.at("profile"), "--headless",
                                       "--convert-to", "pdf", "--outdir", scratch.at("export"), docx},
                                      scratch.at("soffice.log"));
    const std::string exported = scratch.at("export/scan.pdf");
    ASSERT_TRUE(Exists(exported)) << office.output;

    const ToolResult a = RunTool({"pdftotext", "-bbox-layout", source, scratch.at("source.html")}, scratch.at("a.log"));
    const ToolResult b =
        RunTool({"pdftotext", "-bbox-layout", exported, scratch.at("export.html")}, scratch.at("b.log"));
    ASSERT_EQ(a.status, 0) << a.output;
    ASSERT_EQ(b.status, 0) << b.output;
    const auto want = PageLines(docx_kit::ReadBytes(scratch.at("source.html")));
    const auto got = PageLines(docx_kit::ReadBytes(scratch.at("export.html")));
    // Page and line counts are asserted, not just expected, because the loops index both results
    // with the same numbers.
    ASSERT_EQ(got.size(), want.size());
    for (size_t p = 0; p < want.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        ASSERT_EQ(got[p].size(), want[p].size());
        for (size_t i = 0; i < want[p].size(); ++i) {
            // Tops may differ by up to 2 pt, while the text must match exactly.
            EXPECT_NEAR(got[p][i].yMin, want[p][i].yMin, 2.0) << want[p][i].text << " / " << got[p][i].text;
            EXPECT_EQ(got[p][i].text, want[p][i].text);
        }
    }
}

}  // namespace
