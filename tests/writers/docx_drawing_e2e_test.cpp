// A PDF page with one JPEG picture and one filled rectangle, converted to .docx by the whole pipeline
// and read back by LibreOffice: the picture is shown (one image of the packaged JPEG's pixel size in
// LibreOffice's PDF export) and the rectangle is painted where the source paints it. A table ruled with
// thin filled rectangles comes back as a table whose borders lie on the source's rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Driver/ConvertModule.h"
#include "writers/docx_package_kit.h"

namespace {

using docx_kit::HaveProgram;
using docx_kit::RunTool;
using docx_kit::Wide;

struct Size {
    int width = 0;
    int height = 0;
};

// Pixel size from the first start-of-frame marker of a JPEG file.
std::optional<Size> JpegSize(const std::string& bytes)
{
    size_t p = 2;
    while (p + 9 < bytes.size()) {
        if (static_cast<unsigned char>(bytes[p]) != 0xFF) return std::nullopt;
        const unsigned char marker = static_cast<unsigned char>(bytes[p + 1]);
        const size_t length = (static_cast<unsigned char>(bytes[p + 2]) << 8) | static_cast<unsigned char>(bytes[p + 3]);
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[p + i]); };
            return Size{(byte(7) << 8) | byte(8), (byte(5) << 8) | byte(6)};
        }
        p += 2 + length;
    }
    return std::nullopt;
}

struct Box {
    int left = -1, top = -1, right = -1, bottom = -1;
};

// Bounding box of the pure blue pixels of a binary PPM (pdftoppm's default output).
std::optional<Box> BlueBox(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, maxval = 0;
    in >> magic >> w >> h >> maxval;
    in.get();
    if (magic != "P6" || w <= 0 || h <= 0 || maxval != 255) return std::nullopt;
    std::string px(static_cast<size_t>(w) * h * 3, '\0');
    in.read(px.data(), static_cast<std::streamsize>(px.size()));
    if (!in) return std::nullopt;
    Box b;
    bool any = false;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = (static_cast<size_t>(y) * w + x) * 3;
            const auto r = static_cast<unsigned char>(px[i]), g = static_cast<unsigned char>(px[i + 1]),
                       bl = static_cast<unsigned char>(px[i + 2]);
            if (bl < 200 || r > 60 || g > 60) continue;
            if (!any) b = Box{x, y, x, y};
            any = true;
            b.left = std::min(b.left, x);
            b.top = std::min(b.top, y);
            b.right = std::max(b.right, x);
            b.bottom = std::max(b.bottom, y);
        }
    }
    if (!any) return std::nullopt;
    return b;
}

// At 72 dpi one pixel is one point.
std::optional<Box> RenderedBlueBox(const docx_kit::DocxJob& job, const std::string& pdf, const std::string& name)
{
    const auto r = RunTool({"pdftoppm", "-r", "72", "-f", "1", "-l", "1", "-singlefile", pdf, job.scratch.at(name)},
                           job.scratch.at(name + ".log"));
    if (r.status != 0) return std::nullopt;
    return BlueBox(job.scratch.at(name + ".ppm"));
}

// Converts page 1 of a fixture to .docx (word option 1) through the driver, with automatic table
// detection on as the window asks for it; true on success.
bool ConvertFixture(const docx_kit::DocxJob& job, const std::string& source)
{
    ConvertModule::TargetObj target;
    target.m_wstrSrcFile = Wide(source);
    target.m_wstrDestFile = Wide(job.out);
    target.m_wstrDestDir = job.scratch.wat("");
    target.m_vecPages = {1};
    target.m_fileType = nsPDFData::emDocx;
    target.m_read.wordOption = nsPDFData::emWordOption1;
    target.m_wordWriterOption.layout = nsPDFData::emWordOption1;
    target.m_fileIndex = 1;
    auto pages = std::make_shared<SJobPages>();
    pages->autoDetect = true;
    target.m_pages = pages;
    ConvertModule module;
    module.initModule(docx_kit::ResourceDir());
    return ConvertModule::Convert(target, &module) == ConvertModule::emConvertSucceeded;
}

// LibreOffice's PDF of the job's document, or "" (the reason in the failure message).
std::string ExportWithLibreOffice(const docx_kit::DocxJob& job)
{
    const std::string profile = "-env:UserInstallation=file://" + job.scratch.at("lo-profile");
    const auto lo = RunTool({"soffice", profile, "--headless", "--convert-to", "pdf", "--outdir", job.scratch.at("lo"),
                             job.out},
                            job.scratch.at("lo.log"));
    EXPECT_EQ(lo.status, 0) << lo.output;
    const std::string exported = job.scratch.at("lo/out.pdf");
    EXPECT_FALSE(helpers_test::ReadBytes(exported).empty()) << "LibreOffice wrote no PDF: " << lo.output;
    return lo.status == 0 && !helpers_test::ReadBytes(exported).empty() ? exported : std::string();
}

TEST(DocxDrawingsEndToEnd, LibreOfficeShowsThePictureAndTheRectangle)
{
    if (!HaveProgram("soffice") || !HaveProgram("pdfimages") || !HaveProgram("pdftoppm"))
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed";
    const std::string source = std::string(VELMORA_FIXTURES_DIR) + "/image_rect.pdf";
    docx_kit::DocxJob job;
    ASSERT_TRUE(ConvertFixture(job, source));
    EXPECT_LINT_CLEAN(job, job.out);
    docx_kit::ZipArchive zip(job.out);
    const std::optional<Size> packaged = JpegSize(zip.Text("word/media/image/7.jpeg"));
    ASSERT_TRUE(packaged.has_value()) << "no picture part in the package";

    const std::string exported = ExportWithLibreOffice(job);
    ASSERT_FALSE(exported.empty());

    // One picture, shown at the packaged pixel size.
    const auto list = RunTool({"pdfimages", "-list", exported}, job.scratch.at("images.log"));
    ASSERT_EQ(list.status, 0) << list.output;
    int images = 0;
    std::string rows = list.output.substr(std::min(list.output.size(), list.output.find("----")));
    std::istringstream lines(rows);
    std::string line;
    std::getline(lines, line);  // the rule under the heading
    while (std::getline(lines, line)) {
        std::istringstream f(line);
        int page = 0, num = 0, width = 0, height = 0;
        std::string type;
        if (!(f >> page >> num >> type >> width >> height)) continue;
        ++images;
        EXPECT_EQ(type, "image");
        EXPECT_EQ(width, packaged->width) << line;
        EXPECT_EQ(height, packaged->height) << line;
    }
    EXPECT_EQ(images, 1) << list.output;

    // The rectangle lands where the source paints it, within 2 pt.
    const std::optional<Box> want = RenderedBlueBox(job, source, "source");
    const std::optional<Box> got = RenderedBlueBox(job, exported, "exported");
    ASSERT_TRUE(want.has_value());
    ASSERT_TRUE(got.has_value()) << "the rectangle is not drawn";
    EXPECT_NEAR(got->left, want->left, 2);
    EXPECT_NEAR(got->top, want->top, 2);
    EXPECT_NEAR(got->right, want->right, 2);
    EXPECT_NEAR(got->bottom, want->bottom, 2);
}

// Positioned output (word option 3): LibreOffice shows the words of every text box.
TEST(DocxDrawingsEndToEnd, LibreOfficeShowsPositionedText)
{
    if (!HaveProgram("soffice") || !HaveProgram("pdftotext"))
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed";
    docx_kit::DocxJob job;
    auto page = pb::MakePage();
    page->m_lstTexts.push_back(pb::Flow({pb::Block({pb::Line({pb::Word(L"Leftbox", {72, 100, 60, 12})})}),
                                         pb::Block({pb::Line({pb::Word(L"Rightbox", {320, 100, 60, 12})})})}));
    auto* box = new nsPDFData::CTextBox();
    box->m_pContent = pb::Line({pb::Word(L"Floating", {72, 400, 60, 12})});
    box->m_layout = box->m_pContent->m_layout;
    page->m_vecTextBoxes.push_back(box);
    job.Run({page.get()}, nsPDFData::emWordOption3);
    ASSERT_TRUE(job.ok);

    const std::string profile = "-env:UserInstallation=file://" + job.scratch.at("lo-profile");
    const auto lo = RunTool({"soffice", profile, "--headless", "--convert-to", "pdf", "--outdir", job.scratch.at("lo"),
                             job.out},
                            job.scratch.at("lo.log"));
    ASSERT_EQ(lo.status, 0) << lo.output;
    const std::string exported = job.scratch.at("lo/out.pdf");
    ASSERT_FALSE(helpers_test::ReadBytes(exported).empty()) << "LibreOffice wrote no PDF: " << lo.output;
    const auto text = RunTool({"pdftotext", "-layout", exported, "-"}, job.scratch.at("text.log"));
    for (const char* word : {"Leftbox", "Rightbox", "Floating"})
        EXPECT_NE(text.output.find(word), std::string::npos) << word << "\n" << text.output;
}

// Centres of the dark rules of a greyscale PGM (pdftoppm -gray): rows with more than minRow dark pixels,
// columns with more than minColumn, neighbouring rows (columns) taken as one rule.
struct Rules {
    std::vector<double> rows, columns;
};

std::optional<Rules> DarkRules(const std::string& path, int minRow, int minColumn)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, maxval = 0;
    in >> magic >> w >> h >> maxval;
    in.get();
    if (magic != "P5" || w <= 0 || h <= 0 || maxval != 255) return std::nullopt;
    std::string px(static_cast<size_t>(w) * h, '\0');
    in.read(px.data(), static_cast<std::streamsize>(px.size()));
    if (!in) return std::nullopt;
    std::vector<int> rowDark(h, 0), colDark(w, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (static_cast<unsigned char>(px[static_cast<size_t>(y) * w + x]) < 128) {
                ++rowDark[y];
                ++colDark[x];
            }
    auto centres = [](const std::vector<int>& dark, int min) {
        std::vector<double> out;
        for (size_t i = 0; i < dark.size();) {
            if (dark[i] <= min) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < dark.size() && dark[j] > min) ++j;
            out.push_back((static_cast<double>(i) + static_cast<double>(j - 1)) / 2.0);
            i = j;
        }
        return out;
    };
    return Rules{centres(rowDark, minRow), centres(colDark, minColumn)};
}

std::optional<Rules> RenderedRules(const docx_kit::DocxJob& job, const std::string& pdf, const std::string& name)
{
    const auto r = RunTool({"pdftoppm", "-r", "72", "-gray", "-f", "1", "-l", "1", "-singlefile", pdf,
                            job.scratch.at(name)},
                           job.scratch.at(name + ".log"));
    if (r.status != 0) return std::nullopt;
    // The table is 220 x 75 pt: a rule is darker than 150 pixels across or 50 down; text never is.
    return DarkRules(job.scratch.at(name + ".pgm"), 150, 50);
}

// A 3 x 4 table whose rules are 0.5 pt filled rectangles: the .docx holds one table of 3 rows and 4
// columns with a grey header and 0.5 pt borders, and LibreOffice draws every rule within 2 pt of where
// the source draws it (no rule doubled or missing).
TEST(DocxDrawingsEndToEnd, TableOfThinFilledRulesLandsOnTheSourceRules)
{
    if (!HaveProgram("soffice") || !HaveProgram("pdftoppm"))
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed";
    const std::string source = std::string(VELMORA_FIXTURES_DIR) + "/thin_rule_table.pdf";
    docx_kit::DocxJob job;
    ASSERT_TRUE(ConvertFixture(job, source));
    EXPECT_LINT_CLEAN(job, job.out);
    docx_kit::ZipArchive zip(job.out);
    const std::string document = zip.Text("word/document.xml");
    auto count = [&document](const std::string& what) {
        size_t n = 0;
        for (size_t at = document.find(what); at != std::string::npos; at = document.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("<w:tbl>"), 1u);
    EXPECT_EQ(count("<w:tr>"), 3u);
    EXPECT_EQ(count("<w:gridCol "), 4u);
    EXPECT_EQ(count("w:fill=\"D7D7D7\""), 4u);  // the 0.85 grey header row, one fill per cell
    EXPECT_EQ(count("<v:shape "), 0u) << "a rule is drawn again over the table";

    const std::string exported = ExportWithLibreOffice(job);
    ASSERT_FALSE(exported.empty());
    const std::optional<Rules> want = RenderedRules(job, source, "source");
    const std::optional<Rules> got = RenderedRules(job, exported, "exported");
    ASSERT_TRUE(want.has_value());
    ASSERT_TRUE(got.has_value());
    ASSERT_EQ(want->rows.size(), 4u);
    ASSERT_EQ(want->columns.size(), 5u);
    ASSERT_EQ(got->rows.size(), want->rows.size());
    ASSERT_EQ(got->columns.size(), want->columns.size());
    for (size_t i = 0; i < want->rows.size(); ++i) EXPECT_NEAR(got->rows[i], want->rows[i], 2.0) << "row rule " << i;
    for (size_t i = 0; i < want->columns.size(); ++i)
        EXPECT_NEAR(got->columns[i], want->columns[i], 2.0) << "column rule " << i;
}

}  // namespace
