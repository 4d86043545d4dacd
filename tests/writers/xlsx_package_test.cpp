// The text-position spreadsheet writer's spine: package folder and templates, workbook-level parts, sheet
// naming in both modes, the final write's result, and nothing carried from one file to the next.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "writers/xlsx_kit.h"
#include "XlsxLib/WorkbookParts.h"
#include "XlsxLib/XlsxFunction.h"
#include "XlsxLib/XlsxTableSheet.h"

namespace {

using namespace xlsx_kit;
using pb::FakeMeasure;

// Compared as a prefix, so nothing may come before it in a part, neither a byte order mark nor
// white space.
const char kDecl[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";

TEST(XlsxPackage, InitBuildsThePackageFolderFromTheTemplates)
{
    XlsxJob job;
    ::mkdir(job.PackageDir().c_str(), 0700);
    // A leftover from an earlier job. The exact listing below does not contain it, so the init has
    // to empty an existing package folder rather than copy over it; anything left there would
    // otherwise end up in the archive.
    std::ofstream(job.PackageDir() + "/stale.txt") << "left over";
    job.Init(1);
    // Only what comes from the templates is there after the init. The workbook, sheet, style,
    // string and content type parts are written later, which is why xl/_rels/ and
    // xl/worksheets/_rels/ exist but are still empty.
    EXPECT_EQ(helpers_test::ListTree(job.PackageDir()),
              (std::vector<std::string>{"_rels/", "_rels/.rels", "docProps/", "docProps/core.xml", "xl/", "xl/_rels/",
                                        "xl/printerSettings/", "xl/printerSettings/printerSettings1.bin",
                                        "xl/printerSettings/printerSettings2.bin",
                                        "xl/printerSettings/printerSettings3.bin", "xl/theme/", "xl/theme/theme1.xml",
                                        "xl/worksheets/", "xl/worksheets/_rels/"}));
    // The template is stored as temp.rels and gets its final name when it is copied, with its
    // bytes unchanged.
    EXPECT_EQ(ReadBytes(job.PackageDir() + "/_rels/.rels"),
              ReadBytes(VELMORA_SOURCE_DIR "/Resource/XlsxRes/_rels/temp.rels"));
}

TEST(XlsxPackage, CsvInitMakesTheDestinationFolderAndNoPackage)
{
    XlsxJob job;
    job.type = nsPDFData::emCsv;
    job.Init(2);
    struct stat st {};
    EXPECT_EQ(::stat(job.Out().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The CSV path needs no package, so the temporary folder must not even be created.
    EXPECT_NE(::stat(job.PackageDir().c_str(), &st), 0);
}

TEST(XlsxPackage, OneSheetPerSelectedPage)
{
    XlsxJob job;
    auto p1 = PageOf({{W(L"one", 50, 50, 30)}});
    // A page without lines still takes a sheet, so that Page3 remains the name of the third page.
    auto p2 = PageOf({});
    auto p3 = PageOf({{W(L"three", 50, 50, 30)}});
    job.Run({p1.get(), p2.get(), p3.get()});
    ASSERT_TRUE(job.ok);
    EXPECT_FALSE(job.zip.Has("_rels/temp.rels"));
    EXPECT_EQ(job.Part("_rels/.rels"), ReadBytes(VELMORA_SOURCE_DIR "/Resource/XlsxRes/_rels/temp.rels"));
    const std::string wb = job.Part("xl/workbook.xml");
    EXPECT_EQ(All(wb, "<sheet name=\"([^\"]+)\""), (std::vector<std::string>{"Page1", "Page2", "Page3"}));
    EXPECT_EQ(All(wb, "sheetId=\"(\\d+)\""), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(All(wb, "r:id=\"(rId\\d+)\""), (std::vector<std::string>{"rId1", "rId2", "rId3"}));
    const std::string rels = job.Part("xl/_rels/workbook.xml.rels");
    // Sheets have the ids 1 to n in page order, followed by the theme with n + 1, the styles with
    // n + 2 and the shared strings with n + 3. For three pages the last three are 4, 5 and 6. The
    // workbook refers to the sheets by these ids, so the numbering of the two parts has to change
    // together.
    EXPECT_EQ(All(rels, "Id=\"(rId\\d+)\""), (std::vector<std::string>{"rId3", "rId2", "rId1", "rId6", "rId5", "rId4"}));
    EXPECT_EQ(All(rels, "Target=\"([^\"]+)\""),
              (std::vector<std::string>{"worksheets/sheet3.xml", "worksheets/sheet2.xml", "worksheets/sheet1.xml",
                                        "sharedStrings.xml", "styles.xml", "theme/theme1.xml"}));
    const std::string ct = job.Part("[Content_Types].xml");
    EXPECT_EQ(All(ct, "PartName=\"([^\"]+)\""),
              (std::vector<std::string>{"/xl/theme/theme1.xml", "/xl/styles.xml", "/xl/workbook.xml",
                                        "/docProps/app.xml", "/xl/worksheets/sheet1.xml", "/xl/worksheets/sheet2.xml",
                                        "/xl/worksheets/sheet3.xml", "/xl/sharedStrings.xml", "/docProps/core.xml"}));
    // The printer settings are binary parts without entries of their own, so the package declares
    // their type through the bin extension.
    EXPECT_EQ(First(ct, "<Default Extension=\"bin\" ContentType=\"([^\"]+)\""),
              "application/vnd.openxmlformats-officedocument.spreadsheetml.printerSettings");
    EXPECT_EQ(All(job.Part("docProps/app.xml"), "<vt:lpstr>(Page\\d)</vt:lpstr>"),
              (std::vector<std::string>{"Page1", "Page2", "Page3"}));
    // An independent check of the finished archive as a whole, covering more than the attributes
    // picked out above.
    const ToolResult lint = job.Tool({Python(), LinterPath(), job.Out()});
    EXPECT_EQ(lint.status, 0) << lint.output;
}

TEST(XlsxPackage, AllPagesOnOneSheetWriteNothingBeforeTheLastPage)
{
    XlsxJob job;
    job.option.m_bAllInOneSheet = true;
    auto p1 = PageOf({{W(L"a", 50, 50, 10)}});
    auto p2 = PageOf({{W(L"b", 50, 50, 10)}});
    // The steps are called one by one instead of through Run, to look at the package folder
    // between the pages. The page count given here tells the writer which page is the last.
    job.Init(2);
    job.writer.writePage(*p1, 1);
    EXPECT_FALSE(helpers_test::Exists(job.PackageDir() + "/xl/worksheets/sheet1.xml"));
    job.writer.writePage(*p2, 2);
    // The combined sheet can be written only when every page's table is known, because its columns
    // and dimension depend on all of them. It appears with page 2 of 2, before the final write.
    EXPECT_TRUE(helpers_test::Exists(job.PackageDir() + "/xl/worksheets/sheet1.xml"));
    job.ok = job.writer.letsGenerateXlsxFile(L"");
    // Run normally opens the archive; without it the test has to load the result itself.
    job.zip = ZipArchive(job.Out());
    ASSERT_TRUE(job.ok);
    EXPECT_EQ(All(job.Part("xl/workbook.xml"), "<sheet name=\"([^\"]+)\""), (std::vector<std::string>{"Sheet1"}));
    // The same numbering rule with one sheet: 1 for the sheet, then 4, 3 and 2 for the strings,
    // styles and theme, however many pages were combined.
    EXPECT_EQ(All(job.Part("xl/_rels/workbook.xml.rels"), "Id=\"(rId\\d+)\""),
              (std::vector<std::string>{"rId1", "rId4", "rId3", "rId2"}));
    const std::string app = job.Part("docProps/app.xml");
    EXPECT_EQ(First(app, "<vt:i4>(\\d+)</vt:i4>"), "1");
    // The first entry is the heading of the group and the second the title of the single sheet, in
    // agreement with the count of 1 above.
    EXPECT_EQ(All(app, "<vt:lpstr>([^<]+)</vt:lpstr>"), (std::vector<std::string>{"Worksheets", "Sheet1"}));
    EXPECT_EQ(First(app, "<Application>([^<]+)</Application>"), "Microsoft Excel");
    EXPECT_EQ(First(app, "<AppVersion>([^<]+)</AppVersion>"), "12.0000");
    EXPECT_FALSE(job.zip.Has("xl/worksheets/sheet2.xml"));
}

TEST(XlsxPackage, EveryPartStartsWithTheDeclarationAndCarriesTheWorkbookConstants)
{
    XlsxJob job;
    auto page = PageOf({{W(L"x", 50, 50, 10)}});
    job.Run({page.get()});
    ASSERT_TRUE(job.ok);
    for (const auto& entry : job.zip.entries) {
        const std::string& name = entry.first;
        // Restricted to the XML parts by their ending; the printer settings in the archive are
        // binary and have no declaration.
        if (name.size() > 4 && (name.ends_with(".xml") || name.ends_with(".rels"))) {
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test.
            EXPECT_EQ(entry.second.rfind(kDecl, 0), 0u) << name;
        }
    }
    const std::string wb = job.Part("xl/workbook.xml");
    EXPECT_NE(wb.find("<fileVersion appName=\"xl\" lastEdited=\"4\" lowestEdited=\"4\" rupBuild=\"4505\"/>"),
              std::string::npos);
    EXPECT_NE(wb.find("defaultThemeVersion=\"124226\""), std::string::npos);
    EXPECT_NE(wb.find("xWindow=\"0\" yWindow=\"90\" windowWidth=\"19200\" windowHeight=\"11640\""), std::string::npos);
    EXPECT_NE(wb.find("<calcPr calcId=\"125725\"/>"), std::string::npos);
    EXPECT_NE(job.Part("xl/worksheets/_rels/sheet1.xml.rels").find("Target=\"../printerSettings/printerSettings1.bin\""),
              std::string::npos);
}

// A final write without any page still gives a workbook that opens: one empty sheet.
TEST(XlsxPackage, NoPageGivesOneEmptySheet)
{
    for (const bool allInOne : {false, true}) {
        XlsxJob job;
        job.option.m_bAllInOneSheet = allInOne;
        // No writePage call is made here, so the sheet has to come from the final write. It is
        // named as the first sheet of the mode would be, since a workbook without any sheet is not
        // valid.
        job.Run({});
        ASSERT_TRUE(job.ok);
        EXPECT_EQ(All(job.Part("xl/workbook.xml"), "<sheet name=\"([^\"]+)\""),
                  (std::vector<std::string>{allInOne ? "Sheet1" : "Page1"}));
        EXPECT_NE(job.Part("xl/worksheets/sheet1.xml").find("<sheetData/>"), std::string::npos);
        const ToolResult lint = job.Tool({Python(), LinterPath(), job.Out()});
        EXPECT_EQ(lint.status, 0) << lint.output;
        if (HaveProgram("soffice") && !allInOne) {
            // A user profile inside the scratch folder keeps this run apart from an office
            // instance that may already be open for the same user.
            const ToolResult lo = job.Tool({"soffice", "-env:UserInstallation=file://" + job.scratch.at("lo"),
                                            "--headless", "--convert-to", "pdf", "--outdir", job.scratch.at("pdf"),
                                            job.Out()});
            EXPECT_TRUE(helpers_test::Exists(job.scratch.at("pdf/out.pdf"))) << lo.output;
        }
    }
}

TEST(XlsxPackage, OpenpyxlReadsEverySheet)
{
    // Looks for the package where the system Python keeps it and skips the test when it is absent,
    // so that the suite still passes on a machine without it.
    if (::access("/usr/lib/python3/dist-packages/openpyxl", F_OK) != 0) GTEST_SKIP() << "python3-openpyxl missing";
    XlsxJob job;
    auto p1 = PageOf({{W(L"-3.75", 50, 50, 30)}, {W(L"text", 50, 80, 30)}});
    auto p2 = PageOf({{W(L"two", 50, 50, 30)}});
    job.Run({p1.get(), p2.get()});
    ASSERT_TRUE(job.ok);
    // The values are read back with their types: the number has to arrive as -3.75 without quotes
    // and the text as a string, which shows that the cell types and the shared string index are
    // understood by another reader.
    const ToolResult r = job.Tool({Python(), "-c",
                                   "import sys, openpyxl\n"
                                   "wb = openpyxl.load_workbook(sys.argv[1])\n"
                                   "print(wb.sheetnames)\n"
                                   "print([[c.value for c in row] for row in wb.worksheets[0].iter_rows()])\n",
                                   job.Out()});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("['Page1', 'Page2']"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("[[-3.75], ['text']]"), std::string::npos) << r.output;
}

TEST(XlsxPackage, FilesInARowShareNothing)
{
    XlsxJob first;
    auto page = PageOf({{W(L"alpha", 50, 50, 30)}, {W(L"beta", 50, 80, 30)}});
    first.Run({page.get()});
    ASSERT_TRUE(first.ok);
    const auto* settings = XlsxGenerator::XlsxSetting::GetInstance();
    // After a completed final write both registers have to be empty, or the next file would
    // release or reuse objects of this one.
    EXPECT_TRUE(settings->m_vecTablesToFree.empty());
    EXPECT_TRUE(settings->m_vecLinesToFree.empty());

    // The same writer object for a CSV file with all pages on one sheet.
    XlsxJob second;
    second.type = nsPDFData::emCsv;
    second.option.m_bAllInOneSheet = true;
    auto other = PageOf({{W(L"gamma", 50, 50, 30)}});
    first.writer.letsInitialConvert(1, second.type, second.option, Wide(second.Out()), second.resourceDir,
                                    second.tempRoot, second.measure);
    first.writer.writePage(*other, 1);
    ASSERT_TRUE(first.writer.letsGenerateXlsxFile(L""));
    EXPECT_EQ(second.Csv("sheet.csv"), "\"gamma\",\n");
    // A page file here would mean that the sheet mode of the previous file was still in force.
    EXPECT_FALSE(helpers_test::Exists(second.scratch.at("out/Page1.csv")));

    // And a workbook again: its shared strings count from 0.
    XlsxJob third;
    auto last = PageOf({{W(L"delta", 50, 50, 30)}});
    first.writer.letsInitialConvert(1, third.type, third.option, Wide(third.Out()), third.resourceDir, third.tempRoot,
                                    third.measure);
    first.writer.writePage(*last, 1);
    ASSERT_TRUE(first.writer.letsGenerateXlsxFile(L""));
    const std::string sst = ZipArchive(third.Out()).Text("xl/sharedStrings.xml");
    // Had the count or the string text survived from the first workbook, its two strings would be
    // included and this would read 3.
    EXPECT_NE(sst.find("count=\"1\" uniqueCount=\"1\""), std::string::npos) << sst;
}

// A cancelled file makes no final write; the next init releases its tables and line pieces without
// reading the pages, which are gone by then (the sanitizer build checks both).
TEST(XlsxPackage, CancelledFileIsReleasedByTheNextInit)
{
    XlsxJob job;
    job.option.m_bAllInOneSheet = true;
    {
        // The inner block ends the page's life before the next init. The gap of 130 pt between the
        // words (70 to 200) cuts the line into two cells, which produces the line pieces that have
        // to be released.
        auto page = PageOf({{W(L"cut", 50, 50, 20), W(L"here", 200, 50, 20)}});
        // Three pages are announced and one is written, so the combined sheet is never reached and
        // the table of the page stays pending.
        job.Init(3);
        job.writer.writePage(*page, 1);
        EXPECT_FALSE(XlsxGenerator::XlsxSetting::GetInstance()->m_vecLinesToFree.empty());
    }
    job.Init(1);
    EXPECT_TRUE(XlsxGenerator::XlsxSetting::GetInstance()->m_vecTablesToFree.empty());
    EXPECT_TRUE(XlsxGenerator::XlsxSetting::GetInstance()->m_vecLinesToFree.empty());
    // The pending tables are listed by the writer as well as by the settings. Both lists have to
    // be cleared, or the writer would keep pointers to released tables.
    EXPECT_TRUE(job.writer.m_vecPageTables.empty());
}

TEST(XlsxPackage, WriteTableOnlyChangesNothing)
{
    std::string parts[2];
    for (int i = 0; i < 2; ++i) {
        XlsxJob job;
        job.option.m_bWriteTableOnly = i == 1;
        auto page = PageOf({{W(L"a", 50, 50, 10), W(L"b", 200, 50, 10)}, {W(L"c", 50, 80, 10)}});
        job.Run({page.get()});
        // Joins each part's name and content, so the comparison covers the list of parts as well
        // as their bytes.
        for (const auto& e : job.zip.entries) parts[i] += e.first + "\n" + e.second;
    }
    EXPECT_EQ(parts[0], parts[1]);
}

TEST(XlsxPackage, FailuresAreReported)
{
    auto page = PageOf({{W(L"x", 50, 50, 10)}});
    {   // a template missing
        XlsxJob job;
        job.resourceDir = job.scratch.wat("no-resources") + L"/";
        job.Run({page.get()});
        EXPECT_FALSE(job.ok);
        // A failed job must not leave an archive behind that looks like a result.
        EXPECT_FALSE(helpers_test::Exists(job.Out()));
    }
    {   // the package folder cannot be made
        XlsxJob job;
        // The parent folder does not exist either, so creating the package folder below it fails.
        job.tempRoot = job.scratch.wat("missing/deeper") + L"/";
        job.Run({page.get()});
        EXPECT_FALSE(job.ok);
    }
    {   // the archive cannot be written
        XlsxJob job;
        ::mkdir(job.Out().c_str(), 0700);
        // The destination is a folder, and the file in it prevents it from being removed as an
        // empty one, so the archive cannot take its place.
        std::ofstream(job.Out() + "/keep") << "x";
        job.Run({page.get()});
        EXPECT_FALSE(job.ok);
    }
    {   // a page's CSV file cannot be written
        XlsxJob job;
        job.type = nsPDFData::emCsv;
        // The init comes first because it creates the output folder in which the blocking folder
        // is placed under the name of the page's file.
        job.Init(1);
        ::mkdir((job.Out() + "/Page1.csv").c_str(), 0700);
        job.writer.writePage(*page, 1);
        // writePage is called without looking at a result, so its failure has to be remembered and
        // reported by the final call.
        EXPECT_FALSE(job.writer.letsGenerateXlsxFile(L""));
    }
}

struct LetterCase {
    int index;
    const char* letters;
};

TEST(XlsxPackage, ColumnLetters)
{
    // Indexes start at 0. There are 26 one-letter and 26 x 26 = 676 two-letter names, so ZZ is 26
    // + 676 - 1 = 701 and AAA follows at 702. XFD at 16383 is the last column a worksheet can
    // have.
    const LetterCase cases[] = {{0, "A"},    {25, "Z"},   {26, "AA"},  {51, "AZ"},   {52, "BA"},
                                {675, "YZ"}, {676, "ZA"}, {701, "ZZ"}, {702, "AAA"}, {16383, "XFD"}};
    for (const LetterCase& c : cases) {
        EXPECT_EQ(Utf8(nsXlsxPackage::convertIntToExcelFormatStr(c.index)), c.letters) << c.index;
        // Two writers have their own conversion; both are held to the same table so that they
        // cannot drift apart.
        EXPECT_EQ(Utf8(CXlsxSheetCreate::ConvertColumnNameToExcel(c.index)), c.letters) << c.index;
    }
}

// The compact form the detected-tables writer uses: the same parts without line breaks or tabs.
TEST(XlsxPackage, WorkbookPartsInCompactForm)
{
    const std::wstring compact = nsXlsxPackage::WorkbookRelsXml(2, false);
    EXPECT_EQ(compact.find(L'\n'), std::wstring::npos);
    EXPECT_EQ(compact.find(L'\t'), std::wstring::npos);
    std::wstring indented = nsXlsxPackage::WorkbookRelsXml(2, true);
    // Removing line breaks and tabs has to give exactly the compact text, so the flag may affect
    // the layout of the part but not its content or the order of its entries.
    std::erase_if(indented, [](wchar_t c) { return c == L'\n' || c == L'\t'; });
    EXPECT_EQ(indented, compact);
}

}  // namespace

namespace {

// The end-to-end suite's openpyxl check passes on a workbook and fails on the same workbook whose relationship
// targets read "worksheets/Sheet1.xml": openpyxl matches part names by case and silently finds no sheet.
TEST(XlsxPackage, OpenpyxlCheckCatchesCapitalisedTargets)
{
    if (::access("/usr/lib/python3/dist-packages/openpyxl", F_OK) != 0) GTEST_SKIP() << "python3-openpyxl missing";
    XlsxJob job;
    auto page = PageOf({{W(L"x", 50, 50, 10)}});
    job.Run({page.get()});
    ASSERT_TRUE(job.ok);
    // Copies the archive member by member and changes only the targets in the workbook
    // relationships; the sheet parts keep their lower-case names, so the targets no longer match
    // them. The small Src and Ctx classes stand in for the suite's own context and supply just the
    // source pages, output path and format given to the check.
    const std::string script =
        "import sys, zipfile\n"
        "sys.path.insert(0, sys.argv[1])\n"
        "import run_e2e\n"
        "good, bad = sys.argv[2], sys.argv[3]\n"
        "with zipfile.ZipFile(good) as src, zipfile.ZipFile(bad, 'w') as dst:\n"
        "    for info in src.infolist():\n"
        "        data = src.read(info)\n"
        "        if info.filename == 'xl/_rels/workbook.xml.rels':\n"
        "            data = data.replace(b'worksheets/sheet', b'worksheets/Sheet')\n"
        "        dst.writestr(info, data)\n"
        "class Src: pages = [(300, 200)]\n"
        "class Ctx: pass\n"
        "for path in (good, bad):\n"
        "    ctx = Ctx(); ctx.src = Src(); ctx.output = path\n"
        "    ctx.fmt = next(f for f in run_e2e.FORMATS if f.name == 'xlsx')\n"
        "    print(path == good, run_e2e.check_openpyxl(ctx)[0])\n";
    const ToolResult r = job.Tool({Python(), "-c", script, VELMORA_SOURCE_DIR "/tests/e2e", job.Out(),
                                   job.scratch.at("capital.xlsx")});
    ASSERT_EQ(r.status, 0) << r.output;
    // Each output line shows whether the file is the good one and then the verdict of the check.
    // Both lines are needed: a check that accepts or rejects everything would produce only one of
    // them.
    EXPECT_NE(r.output.find("True True"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("False False"), std::string::npos) << r.output;
}

}  // namespace
