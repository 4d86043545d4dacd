// A minimal Numbers document around the two fixed blocks: the root, the style sheet with the default
// styles and the document's sheet style, one sheet holding one 2 x 3 table, the table prototypes and
// the end tag, archived as a package. Outside readers must import it, and the prototypes must become
// neither sheets nor tables.

#include <gtest/gtest.h>

#include <filesystem>

#include "Common/CommonFunction/ZipWriter.h"
#include "writers/numbers_templates_kit.h"

namespace {

using namespace numbers_templates_kit;
using package_kit::RunTool;

// One data-source entry; the first cell of each later row steps over the rest of its 256-wide row.
std::string Cell(int row, int column, const std::string& value, bool text)
{
    std::string ct;
    if (row == 1 && column == 1) ct = " sf:ct=\"0\"";
    if (row > 1 && column == 1) ct = " sf:ct=\"254\"";
    if (!text) return "<sf:n sf:s=\"sf:cell-style-2\" sf:f=\"0\" sf:v=\"" + value + "\"" + ct + "/>";
    return "<sf:t sf:s=\"sf:cell-style-2\" sf:w=\"30\" sf:h=\"12\"" + ct +
           "><sf:ct><sf:so><sf:text-body><sf:p sf:style=\"sf:paragraphstyle-34\">" + value +
           "</sf:p></sf:text-body></sf:so></sf:ct></sf:t>";
}

std::string Table()
{
    std::string cells = Cell(1, 1, "Name", true) + Cell(1, 2, "Count", true) + Cell(1, 3, "Price", true) +
                        Cell(2, 1, "Apples", true) + Cell(2, 2, "12", false) + Cell(2, 3, "3.5", false);
    std::string columns, rows;
    for (int c = 0; c < 3; ++c) columns += "<sf:grid-column sf:width=\"72\" sf:preferred-width=\"72\" sf:fitting-width=\"0\" sf:nc=\"3\"/>";
    for (int r = 0; r < 2; ++r) rows += "<sf:grid-row sf:height=\"20\" sf:fitting-height=\"20\" sf:nc=\"2\" sf:ncoc=\"3\"/>";
    return "<sf:tabular-info sfa:ID=\"sf:tabular-info-0\"><sf:geometry sfa:ID=\"sf:geometry-21\">"
           "<sf:naturalSize sfa:w=\"216\" sfa:h=\"40\"/><sf:size sfa:w=\"216\" sfa:h=\"40\"/>"
           "<sf:position sfa:x=\"20\" sfa:y=\"20\"/></sf:geometry>"
           "<sf:style><sf:tabular-style-ref sfa:IDREF=\"sf:tabular-style-new-1\"/></sf:style>"
           "<sf:tabular-model sfa:ID=\"sf:tabular-model-7\" sf:name=\"Unnamed Table\" "
           "sf:id=\"0123456789ABCDEF0123456789ABCDEF\" sf:num-header-rows=\"0\" sf:num-footer-rows=\"0\" "
           "sf:num-header-columns=\"0\" sf:name-is-visible=\"false\" sf:grouping-enabled=\"false\" "
           "sf:header-rows-frozen=\"false\" sf:header-columns-frozen=\"false\">"
           "<sf:tabular-style-ref sfa:IDREF=\"sf:tabular-style-new-1\"/>"
           "<sf:grid sfa:ID=\"sf:grid-7\" sf:ocnt=\"6\" sf:numcols=\"3\" sf:numrows=\"2\" sf:hiddennumcols=\"0\" "
           "sf:hiddennumrows=\"0\" sf:ncc=\"true\"><sf:columns sf:count=\"3\">" + columns + "</sf:columns>"
           "<sf:vertical-gridline-styles sf:array-size=\"0\"/><sf:rows sf:count=\"2\">" + rows + "</sf:rows>"
           "<sf:horizontal-gridline-styles sf:array-size=\"0\"/><sf:datasource sfa:ID=\"sf:datasource-7\">" + cells +
           "</sf:datasource></sf:grid></sf:tabular-model></sf:tabular-info>";
}

std::string MinimalDocument()
{
    const std::string huge = "3.4028234663852886e+38";
    return "<?xml version=\"1.0\" ?><ls:document ls:version=\"92008102400\"" + Declarations() + ">"
           "<ls:stylesheet sfa:ID=\"SFSStylesheet-2\">" + DefaultSheet() +
           "<sf:anon-styles><ls:workspace-style sfa:ID=\"ls:workspace-style-1\" sf:parent-ident=\"workspace-style\">"
           "<sf:property-map/></ls:workspace-style>"
           "<sf:tabular-style sfa:ID=\"sf:tabular-style-new-1\" sf:parent-ident=\"tabular-default-style-id\">"
           "<sf:property-map/></sf:tabular-style></sf:anon-styles></ls:stylesheet>"
           "<ls:workspace-array sfa:ID=\"ls:workspace-array-0\"><ls:workspace ls:workspace-name=\"Sheet 1\" "
           "sfa:ID=\"ls:workspace-0\"><ls:page-info sfa:ID=\"ls:page-info-0\"><sf:geometry sfa:ID=\"sf:geometry-22\">"
           "<sf:naturalSize sfa:h=\"" + huge + "\" sfa:w=\"" + huge + "\"/><sf:size sfa:h=\"" + huge + "\" sfa:w=\"" +
           huge + "\"/><sf:position sfa:x=\"0\" sfa:y=\"0\"/></sf:geometry><sf:layers sfa:ID=\"sf:layers-0\">"
           "<sf:layer sfa:ID=\"sf:layer-0\"><sf:type sfa:ID=\"sf:type-0\"><sf:string sfa:string=\"LSWorkspaceBackgroundLayer\"/>"
           "</sf:type><sf:drawables sfa:ID=\"sf:drawables-0\"/><sf:guides sfa:ID=\"sf:guides-0\"/></sf:layer>"
           "<sf:layer sfa:ID=\"sf:layer-1\"><sf:type sfa:ID=\"sf:type-1\"><sf:string sfa:string=\"LSWorkspaceForegroundLayer\"/>"
           "</sf:type><sf:drawables sfa:ID=\"sf:drawables-1\">" + Table() +
           "</sf:drawables><sf:guides sfa:ID=\"sf:guides-1\"/></sf:layer></sf:layers></ls:page-info>"
           "<ls:workspace-style-ref sfa:IDREF=\"ls:workspace-style-1\"/><ls:z-order sfa:ID=\"ls:z-order-0\">"
           "<sf:tabular-info-ref sfa:IDREF=\"sf:tabular-info-0\"/></ls:z-order>"
           "<ls:workspace-id sf:global-id-string=\"FEDCBA9876543210FEDCBA9876543210\" sfa:ID=\"ls:workspace-id-0\"/>"
           "</ls:workspace></ls:workspace-array>" + Prototypes() + "</ls:document>";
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
    const auto check = RunTool({python, VELMORA_SOURCE_DIR "/../shared/tools/iwork_check.py", package.Path()},
                               package.scratch.at("check.txt"));
    EXPECT_EQ(check.status, 0) << check.output;
    // Warnings (the template thumbnails) may come first; the verdict is the last line.
    EXPECT_TRUE(check.output.rfind("OK ", 0) == 0 || check.output.find("\nOK ") != std::string::npos) << check.output;

    const std::string lint = VELMORA_SOURCE_DIR "/tests/tools/iwork_lint.py";
    if (!helpers_test::Exists(lint)) GTEST_SKIP() << "tests/tools/iwork_lint.py is missing";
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
