// The three iWork writers on small fixture PDFs, end to end through velmora-convert, read back by
// LibreOffice where a reader's view is the point: open polylines stay open, light table rules keep
// their colour, a Numbers cell reads as its word, and every page's table in .pages shows its text.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "writers/package_kit.h"

namespace {

using package_kit::ConvertTool;
using package_kit::HaveProgram;
using package_kit::RunTool;
using package_kit::ScratchDir;
using package_kit::ZipArchive;

struct SFormat {
    const char* type;
    const char* extension;
    const char* mainPart;
};
const SFormat kFormats[] = {{"pages", ".pages", "index.xml"}, {"numbers", ".numbers", "index.xml"}, {"key", ".key", "index.apxl"}};

// Converts the fixture NAME.pdf into dir/TYPE/NAME.EXT; empty when the conversion failed.
std::string Convert(const std::string& tool, const ScratchDir& dir, const std::string& name, const SFormat& f)
{
    const std::string out = dir.at(f.type);
    std::filesystem::create_directories(out);
    const package_kit::ToolResult r =
        RunTool({tool, "--type", f.type, "--out", out, VELMORA_FIXTURES_DIR "/" + name + ".pdf"},
                dir.at(std::string(f.type) + "-" + name + ".log"));
    EXPECT_EQ(r.status, 0) << r.output;
    return r.status == 0 ? out + "/" + name + f.extension : std::string();
}

std::vector<std::string> Matches(const std::string& text, const std::string& pattern)
{
    std::vector<std::string> found;
    const std::regex re(pattern);
    for (auto m = std::sregex_iterator(text.begin(), text.end(), re); m != std::sregex_iterator(); ++m)
        found.push_back((*m)[1]);
    return found;
}

// LibreOffice (its own profile in dir) converts the document to the format into dir/lo.
package_kit::ToolResult LibreOffice(const ScratchDir& dir, const std::string& format, const std::string& path)
{
    return RunTool({"soffice", "-env:UserInstallation=file://" + dir.at("profile"), "--headless", "--norestore",
                    "--convert-to", format, "--outdir", dir.at("lo"), path},
                   dir.at("lo.log"));
}

TEST(IWorkFixtures, OpenPolylineStaysOpenAndTheRectangleCloses)
{
    const std::string tool = ConvertTool();
    if (tool.empty()) GTEST_SKIP() << "needs velmora-convert in the build tree";
    ScratchDir dir;
    for (const SFormat& f : kFormats) {
        const std::string path = Convert(tool, dir, "open_polyline", f);
        ASSERT_FALSE(path.empty()) << f.type;
        const std::string xml = ZipArchive(path).Text(f.mainPart);
        // The four-segment polyline and the rectangle are the only paths of four straight
        // segments (a text box's frame has three).
        int open = 0, closed = 0;
        for (const std::string& p : Matches(xml, "sfa:path=\"([^\"]*)\"")) {
            if (package_kit::Count(p, " L ") != 4) continue;
            (p.find('Z') == std::string::npos ? open : closed) += 1;
        }
        EXPECT_EQ(open, 1) << f.type << ": the polyline gained a closing segment";
        EXPECT_EQ(closed, 1) << f.type << ": the rectangle lost its close";
    }
}

TEST(IWorkFixtures, LightTableRulesKeepTheirColour)
{
    const std::string tool = ConvertTool();
    if (tool.empty()) GTEST_SKIP() << "needs velmora-convert in the build tree";
    ScratchDir dir;
    std::string pages;
    for (const SFormat& f : kFormats) {
        const std::string path = Convert(tool, dir, "light_rule_table", f);
        ASSERT_FALSE(path.empty()) << f.type;
        if (std::string(f.type) == "pages") pages = path;
        const std::string xml = ZipArchive(path).Text(f.mainPart);
        const std::vector<std::string> borders =
            Matches(xml, "<sf:vector-style [^>]*sfa:ID=\"table-border-[^\"]*\">(.*?)</sf:vector-style>");
        EXPECT_GE(borders.size(), 4u) << f.type;
        for (const std::string& b : borders) {
            // The rules are 0.8 grey: written as white level 0 they would be drawn black.
            const std::vector<std::string> red = Matches(b, "calibrated-rgb-color-type\" sfa:r=\"([0-9.]+)\"");
            ASSERT_EQ(red.size(), 1u) << f.type << ": " << b;
            EXPECT_GT(std::stod(red[0]), 0.7) << f.type << ": " << b;
        }
    }

    if (!HaveProgram("soffice") || !HaveProgram("qpdf")) GTEST_SKIP() << "needs soffice and qpdf for the PDF";
    const package_kit::ToolResult lo = LibreOffice(dir, "pdf", pages);
    const package_kit::ToolResult q = RunTool(
        {"qpdf", "--qdf", "--object-streams=disable", dir.at("lo/light_rule_table.pdf"), dir.at("plain.pdf")},
        dir.at("qpdf.log"));
    ASSERT_EQ(q.status, 0) << lo.output << q.output;
    // LibreOffice strokes the rules in their grey: every stroking colour it sets is light.
    const std::string pdf = package_kit::ReadBytes(dir.at("plain.pdf"));
    const std::vector<std::string> strokes = Matches(pdf, "(?:^|[\\s])([0-9.]+) [0-9.]+ [0-9.]+ RG(?=\\s)");
    ASSERT_FALSE(strokes.empty()) << "LibreOffice drew no stroked rule";
    for (const std::string& r : strokes) EXPECT_GT(std::stod(r), 0.7) << "a rule drawn in " << r;
}

TEST(IWorkFixtures, NumbersCellReadsAsItsWord)
{
    const std::string tool = ConvertTool();
    if (tool.empty() || !HaveProgram("soffice")) GTEST_SKIP() << "needs velmora-convert in the build tree and soffice";
    ScratchDir dir;
    const std::string path = Convert(tool, dir, "light_rule_table", kFormats[1]);
    ASSERT_FALSE(path.empty());
    const package_kit::ToolResult lo = LibreOffice(dir, "csv", path);
    // Each cell is its word: no empty paragraph from the gap under the top rule (a leading line
    // break) and no blank from the gap after the left one.
    EXPECT_EQ(package_kit::ReadBytes(dir.at("lo/light_rule_table.csv")), "Total,Twelve\nSouth,Seven\n") << lo.output;
}

TEST(IWorkFixtures, EveryPagesTableShowsItsTextInLibreOffice)
{
    const std::string tool = ConvertTool();
    if (tool.empty() || !HaveProgram("soffice") || !HaveProgram("pdftotext"))
        GTEST_SKIP() << "needs velmora-convert in the build tree, soffice and pdftotext";
    ScratchDir dir;
    const std::string path = Convert(tool, dir, "ruled_table_ten", kFormats[0]);
    ASSERT_FALSE(path.empty());
    const package_kit::ToolResult lo = LibreOffice(dir, "pdf", path);
    // A text box of nothing but a break laid over a page's table made LibreOffice show that
    // table's cells empty; each of the ten pages holds its table's words.
    for (int page = 1; page <= 10; ++page) {
        const std::string n = std::to_string(page);
        const std::string txt = dir.at("page" + n + ".txt");
        RunTool({"pdftotext", "-f", n, "-l", n, dir.at("lo/ruled_table_ten.pdf"), txt}, dir.at("pdftotext.log"));
        const std::string text = package_kit::ReadBytes(txt);
        for (const char* word : {"Quarter", "North", "Twelve", "South", "Seven"})
            EXPECT_NE(text.find(word), std::string::npos) << "page " << page << " lacks " << word << "\n" << lo.output;
    }
}

}  // namespace
