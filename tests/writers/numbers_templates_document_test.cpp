// A minimal Numbers document around the two fixed blocks, its sheet, table and table style made by
// the writer's builders: the root, the style sheet with the default styles and the document's sheet
// style, one sheet holding one 2 x 3 table, the table prototypes and the end tag, archived as a
// package. Outside readers must import it, and the prototypes must become neither sheets nor tables.

#include <gtest/gtest.h>

#include <filesystem>

#include "Common/CommonFunction/ZipWriter.h"
#include "NumbersLib/NumbersInfoHelper.h"
#include "NumbersLib/NumbersTableHelper.h"
#include "writers/numbers_templates_kit.h"

namespace {

using namespace numbers_templates_kit;
using package_kit::RunTool;

// The writer's own builders make the sheet, its 2 x 3 table and the table style.
std::string Table()
{
    nsIWork::STableView view;
    view.x = 20;
    view.y = 20;
    view.width = 216;
    view.height = 40;
    view.rowBounds = {20, 40, 60};
    view.colBounds = {20, 92, 164, 236};
    nsNumbersWriter::CNumbersTableHelper table(2, 3);
    const struct {
        int row, column;
        const wchar_t* value;
        bool text;
    } cells[] = {{1, 1, L"Name", true},   {1, 2, L"Count", true}, {1, 3, L"Price", true},
                 {2, 1, L"Apples", true}, {2, 2, L"12", false},   {2, 3, L"3.5", false}};
    for (const auto& c : cells) {
        nsIWork::STableViewCell cell;
        cell.sr = cell.er = c.row;
        cell.sc = cell.ec = c.column;
        table.AddRowCocCount(c.row - 1);
        const std::wstring content =
            c.text ? L"<sf:p sf:style=\"sf:paragraphstyle-34\">" + std::wstring(c.value) + L"</sf:p>" : c.value;
        table.AnalysizeUnitCell(cell, L"sf:cell-style-2", true, content, 30, 12, !c.text);
    }
    return package_kit::Utf8(table.GetTableFlagStr(view, 0, 21, 0, false, 0));
}

std::string MinimalDocument()
{
    nsNumbersWriter::CNumbersInfoHelper info;
    const std::wstring sheet = info.GetWorkSpaceElementStr(1, package_kit::Wide(Table()),
                                                           info.GetZOrderIDRefStr(2, L"sf:tabular-info-0"), 22);
    return "<?xml version=\"1.0\" ?><ls:document ls:version=\"92008102400\"" + Declarations() + ">"
           "<ls:stylesheet sfa:ID=\"SFSStylesheet-2\">" + DefaultSheet() +
           "<sf:anon-styles><ls:workspace-style sfa:ID=\"ls:workspace-style-1\" sf:parent-ident=\"workspace-style\">"
           "<sf:property-map/></ls:workspace-style>" +
           package_kit::Utf8(nsNumbersWriter::CNumbersStyleSheetHelepr().GetXmlTableStyleStr()) +
           "</sf:anon-styles></ls:stylesheet><ls:workspace-array sfa:ID=\"ls:workspace-array-0\">" +
           package_kit::Utf8(sheet) + "</ls:workspace-array>" + Prototypes() + "</ls:document>";
}

// The package folder holds index.xml only, as a Numbers package without pictures does.
struct Package {
    Package()
    {
        std::filesystem::create_directories(scratch.at("package"));
        helpers_test::WriteBytes(scratch.at("package/index.xml"), MinimalDocument());
        archived = writeZipFile(scratch.wat("package"), scratch.wat("table.numbers"));
    }
    std::string Path() const { return scratch.at("table.numbers"); }

    helpers_test::ScratchDir scratch;
    bool archived = false;
};

TEST(NumbersTemplateDocument, PackagePassesTheStructuralChecks)
{
    Package package;
    ASSERT_TRUE(package.archived);
    const package_kit::ZipArchive zip(package.Path());
    ASSERT_TRUE(zip.opened);
    EXPECT_EQ(zip.Names(), std::vector<std::string>{"index.xml"});

    const std::string python = package_kit::Python();
    const std::string lint = VELMORA_SOURCE_DIR "/tests/tools/iwork_lint.py";
    const auto linted = RunTool({python, lint, package.Path()}, package.scratch.at("lint.txt"));
    EXPECT_EQ(linted.status, 0) << linted.output;
    EXPECT_EQ(linted.output, "OK " + package.Path() + "\n");

    if (!package_kit::HaveProgram("xmllint")) GTEST_SKIP() << "xmllint is not installed";
    const auto xml = RunTool({"xmllint", "--noout", package.scratch.at("package/index.xml")}, package.scratch.at("xml.txt"));
    EXPECT_EQ(xml.status, 0);
    EXPECT_EQ(xml.output, "");
}

TEST(NumbersTemplateDocument, LibetonyekReadsTheOneTable)
{
    if (!package_kit::HaveProgram("numbers2csv")) GTEST_SKIP() << "numbers2csv is not installed";
    Package package;
    ASSERT_TRUE(package.archived);
    const auto csv = RunTool({"numbers2csv", package.Path()}, package.scratch.at("csv.txt"));
    EXPECT_EQ(csv.status, 0) << csv.output;
    // Only the sheet's table: the six cells, and no prototype's.
    EXPECT_NE(csv.output.find("\"Name\",\"Count\",\"Price\"\n\"Apples\",\"12\",\"3.5\"\n"), std::string::npos) << csv.output;
    EXPECT_EQ(csv.output.find("Sums"), std::string::npos) << csv.output;
    EXPECT_EQ(Count(csv.output, "\n"), 4u) << csv.output;
}

TEST(NumbersTemplateDocument, LibreOfficeWritesOneSheetWithTheTable)
{
    if (!package_kit::HaveProgram("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    Package package;
    ASSERT_TRUE(package.archived);
    const std::string out = package.scratch.at("csv");
    // The last filter token asks for every sheet, one file each.
    const auto lo = RunTool({"soffice", "-env:UserInstallation=file://" + package.scratch.at("lo-profile"), "--headless",
                             "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1",
                             "--outdir", out, package.Path()},
                            package.scratch.at("lo.txt"));
    ASSERT_EQ(lo.status, 0) << lo.output;
    std::vector<std::string> files;
    if (std::filesystem::is_directory(out))
        for (const auto& entry : std::filesystem::directory_iterator(out)) files.push_back(entry.path().string());
    ASSERT_EQ(files.size(), 1u) << lo.output;
    EXPECT_EQ(helpers_test::ReadBytes(files[0]), "Name,Count,Price\nApples,12,3.5\n");
}

}  // namespace
