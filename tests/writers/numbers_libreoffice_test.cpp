// Numbers documents read back by LibreOffice (one soffice run for every file, its own profile) and
// by libetonyek's raw dump: numeric cells arrive as numbers in their rows, and text boxes, links,
// tabs, pictures, shapes and merged tables arrive as such.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <regex>

#include "writers/numbers_kit.h"

namespace {

using namespace numbers_kit;

using package_kit::ConvertTool;

// The cells of every row of the sheet named name in LibreOffice's content.xml: "f:VALUE" for a
// number, "s:TEXT" for text (paragraph texts joined, blanks trimmed).
std::vector<std::vector<std::string>> SheetRows(const std::string& content, const std::string& name)
{
    std::vector<std::vector<std::string>> rows;
    const size_t start = content.find("<table:table table:name=\"" + name + "\"");
    if (start == std::string::npos) return rows;
    const std::string sheet = content.substr(start, content.find("</table:table>", start) - start);
    const std::regex row("<table:table-row[^>]*>(.*?)</table:table-row>");
    const std::regex cell("<table:table-cell([^>]*?)(/>|>(.*?)</table:table-cell>)");
    const std::regex tags("<[^>]*>");
    for (auto r = std::sregex_iterator(sheet.begin(), sheet.end(), row); r != std::sregex_iterator(); ++r) {
        const std::string body = (*r)[1];
        std::vector<std::string> cells;
        for (auto c = std::sregex_iterator(body.begin(), body.end(), cell); c != std::sregex_iterator(); ++c) {
            const std::string attrs = (*c)[1];
            std::smatch v;
            if (std::regex_search(attrs, v, std::regex("office:value=\"([^\"]*)\""))) {
                cells.push_back("f:" + v[1].str());
            } else {
                std::string text = std::regex_replace((*c)[3].str(), tags, "");
                text.erase(0, text.find_first_not_of(' '));
                if (!text.empty() || attrs.find("value-type") != std::string::npos) cells.push_back("s:" + text);
            }
        }
        if (!cells.empty()) rows.push_back(cells);
    }
    return rows;
}

// A document of drawables: a linked text box with a tab, a picture, a shape and a merged table with
// an empty position.
void WriteDrawables(const ScratchDir& dir)
{
    Pages pages;
    nsPDFData::CTextWord* linked = W(L"Site", 72, 72);
    linked->m_link.m_iKind = 1;
    linked->m_link.m_wstrAddress = L"https://example.org/";
    pages.push_back(PageWith({pb::CapturedFlow({linked, W(L"far", 200, 72)})}));
    auto* image = new nsPDFData::CImage();
    image->m_strJpegPath = VELMORA_FIXTURES_DIR "/src/image_rect.jpg";
    image->m_layout = {300, 300, 80, 40};
    image->m_fPixelWidth = 160;
    image->m_fPixelHeight = 80;
    pages[0]->m_lstImages.push_back(image);
    nsPDFData::CGraphicsLine* g = pb::Graphic({100, 400, 50, 50}, {{{100, 400}, {150, 400}}, {{150, 400}, {150, 450}}});
    g->m_fillColor = nsPDFData::CColor(30, 60, 90, 255);
    pages[0]->m_vecGraphics.push_back(g);
    nsPDFData::CLogicTable* table = GridTable(72, 500, 2, 3);
    table->m_vecCells = {Cell(1, 1, 1, 2, CellText({W(L"Wide", 74, 502)})), Cell(1, 3, 1, 3, CellText({W(L"c", 174, 502)})),
                         Cell(2, 2, 2, 2, CellText({W(L"b", 124, 522)})), Cell(2, 3, 2, 3, CellText({W(L"d", 174, 522)}))};
    pages[0]->m_lstTexts.push_back(FlowWithTable(table));
    const Written w = WriteNumbers(dir, pages, Option(1, false), true, "drawables.numbers");
    ASSERT_TRUE(w.ok);
    ExpectPackageChecks(w.path, dir);
}

TEST(NumbersLibreOffice, CellsNumbersTextBoxesAndDrawables)
{
    const std::string tool = ConvertTool();
    if (tool.empty() || !package_kit::HaveProgram("soffice"))
        GTEST_SKIP() << "needs velmora-convert in the build tree and soffice";
    ScratchDir dir;
    const std::string fixture = VELMORA_FIXTURES_DIR "/numeric_table.pdf";
    for (const char* mode : {"one", "sheets"}) {
        std::filesystem::create_directories(dir.at(mode));
        std::vector<std::string> argv = {tool, "--type", "12", "--cells-to-numbers", "--out", dir.at(mode), fixture};
        if (std::string(mode) == "sheets") argv.insert(argv.begin() + 3, "--one-page-one-sheet");
        const package_kit::ToolResult r = package_kit::RunTool(argv, dir.at(std::string(mode) + ".log"));
        ASSERT_EQ(r.status, 0) << r.output;
        std::filesystem::rename(dir.at(std::string(mode) + "/numeric_table.numbers"), dir.at(std::string(mode) + ".numbers"));
        ExpectPackageChecks(dir.at(std::string(mode) + ".numbers"), dir);
    }
    WriteDrawables(dir);

    const package_kit::ToolResult lo = package_kit::RunTool(
        {"soffice", "-env:UserInstallation=file://" + dir.at("profile"), "--headless", "--norestore", "--convert-to",
         "ods", "--outdir", dir.at("ods"), dir.at("one.numbers"), dir.at("sheets.numbers"), dir.at("drawables.numbers")},
        dir.at("lo.log"));
    for (const char* mode : {"one", "sheets"}) {
        const ZipArchive ods(dir.at(std::string("ods/") + mode + ".ods"));
        ASSERT_TRUE(ods.opened) << "LibreOffice wrote no " << mode << ".ods: " << lo.output;
        // Numbers arrive as numbers, text as text, each in its own row and column.
        EXPECT_EQ(SheetRows(ods.Text("content.xml"), "Unnamed Table"),
                  (std::vector<std::vector<std::string>>{{"f:1234", "f:-5.5"}, {"f:7", "s:Total"}, {"s:Tax", "f:12"}}))
            << mode;
    }

    const ZipArchive ods(dir.at("ods/drawables.ods"));
    ASSERT_TRUE(ods.opened) << "LibreOffice wrote no drawables.ods: " << lo.output;
    const std::string content = ods.Text("content.xml");
    EXPECT_TRUE(Has(content, "<draw:text-box>")) << content;
    EXPECT_TRUE(Has(content, "xlink:href=\"https://example.org/\""));
    EXPECT_TRUE(Has(content, "<text:tab/>"));
    EXPECT_TRUE(Has(content, "<draw:image xlink:href=\"Pictures/"));
    EXPECT_TRUE(Has(content, "<draw:polygon") || Has(content, "<draw:path"));
    // The merged cell spans two columns; the empty position keeps row 2's cells in their columns.
    EXPECT_TRUE(Has(content, "table:number-columns-spanned=\"2\""));
    const auto rows = SheetRows(content, "Unnamed Table");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].back(), "s:d");

    if (!package_kit::HaveProgram("numbers2raw")) return;
    const package_kit::ToolResult raw = package_kit::RunTool({"numbers2raw", dir.at("drawables.numbers")}, dir.at("raw.txt"));
    EXPECT_EQ(raw.status, 0);
    EXPECT_TRUE(Has(raw.output, "openLink(xlink:href: https://example.org/"));
    EXPECT_TRUE(Has(raw.output, "insertTab()"));
}

}  // namespace
