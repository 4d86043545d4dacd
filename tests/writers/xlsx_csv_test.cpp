// CSV output of the text-position spreadsheet writer: records and fields, cell text from words and
// lines, file names, encoding and the formula guard.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "writers/xlsx_kit.h"
#include "XlsxLib/CsvField.h"
#include "XlsxLib/SharedTextGenerator.h"

namespace {

using namespace xlsx_kit;

// One CSV job over the pages; the file's bytes.
std::string CsvOf(const std::vector<const nsPDFData::CTextPage*>& pages, bool allInOne = true)
{
    XlsxJob job;
    job.type = nsPDFData::emCsv;
    job.option.m_bAllInOneSheet = allInOne;
    job.Run(pages);
    // A non-fatal check, because the fatal assertions of the test library can only be used in
    // functions that return void.
    EXPECT_TRUE(job.ok);
    // With one file per page only the file of the first page is returned, so callers using that
    // mode should pass a single page.
    return job.Csv(allInOne ? "sheet.csv" : "Page1.csv");
}

// Copies the block's layout to the box, so that the box is placed on the page where its lines are.
nsPDFData::CTextBox* Box(std::initializer_list<nsPDFData::CTextLine*> lines)
{
    auto* box = new nsPDFData::CTextBox();
    box->m_pContent = pb::Block(lines);
    box->m_layout = box->m_pContent->m_layout;
    return box;
}

TEST(XlsxCsv, APageWithoutTextIsTwoQuotes)
{
    auto page = pb::MakePage();
    EXPECT_EQ(CsvOf({page.get()}), "\"\"");
    EXPECT_EQ(CsvOf({page.get()}, false), "\"\"");
}

// The page comes from a function, so each one is built when its case runs.
struct RecordCase {
    const char* name;
    std::function<std::unique_ptr<nsPDFData::CTextPage>()> page;
    const char* csv;
};

TEST(XlsxCsv, RecordsAndFields)
{
    // Every field is followed by a comma, the last one too, and then the record ends with a line
    // feed. A filled field is quoted with inner quotes doubled, while an empty position has
    // nothing between its commas, not even quotes. The gap of 7 pt would be 7 / 2 = 3 spaces in a
    // workbook cell, but a CSV field gets one. Comparing whole files also shows that the UTF-8
    // output starts without a byte order mark.
    const RecordCase cases[] = {
        {"three cells", [] { return PageOf({{W(L"a", 50, 50, 10), W(L"b", 100, 50, 10), W(L"c", 150, 50, 10)}}); },
         "\"a\",\"b\",\"c\",\n"},
        {"empty position between", [] { return PageOf({{W(L"a", 50, 50, 10), W(L"c", 150, 50, 10)}, {W(L"b", 100, 80, 10)}}); },
         "\"a\",,\"c\",\n,\"b\",,\n"},
        {"quote and comma", [] { return PageOf({{W(L"say", 50, 50, 15), W(L"\"hi\",", 67, 50, 20)}}); },
         "\"say \"\"hi\"\",\",\n"},
        {"formula guarded, number kept",
         [] { return PageOf({{W(L"=1+1", 50, 50, 20)}, {W(L"-3.75", 50, 80, 20)}, {W(L"@SUM", 50, 110, 20)}}); },
         "\"'=1+1\",\n\"-3.75\",\n\"'@SUM\",\n"},
        {"several space widths give one space", [] {
             // 10 pt Arial: a measured space is 2.5 pt, 0.8 of it 2; the gap of 7 stays below the cut (8).
             return PageOf({{W(L"wide", 50, 50, 20), W(L"gap", 77, 50, 15)}});
         },
         "\"wide gap\",\n"},
        {"utf-8", [] { return PageOf({{W(L"caf\u00e9", 50, 50, 20)}}); }, "\"caf\xc3\xa9\",\n"},
    };
    for (const RecordCase& c : cases) {
        auto page = c.page();
        EXPECT_EQ(CsvOf({page.get()}), c.csv) << c.name;
    }
}

TEST(XlsxCsv, StackedPagesAreSeparatedByARecordOfCommas)
{
    auto p1 = PageOf({{W(L"a", 50, 50, 10), W(L"b", 100, 50, 10)}});
    auto p2 = PageOf({{W(L"c", 50, 50, 10)}});
    // The stack is as wide as its widest page, two columns here. The separator record therefore
    // has two commas, and the one-column second page is padded with an empty field.
    EXPECT_EQ(CsvOf({p1.get(), p2.get()}), "\"a\",\"b\",\n,,\n\"c\",,\n");
}

struct BoxCase {
    const char* name;
    float secondX, secondY;
    const char* field;
};

TEST(XlsxCsv, TextBoxLinesAreJoinedBySpaceOrLineFeed)
{
    // The first line lies at x 100, y 100..112.
    const BoxCase cases[] = {
        {"touching lines", 100, 112, "\"onetwo\",\n"},
        {"15 pt apart", 100, 127, "\"one\ntwo\",\n"},
        {"indented second line", 110, 112, "\"one two\",\n"},
    };
    for (const BoxCase& c : cases) {
        auto page = pb::MakePage();
        // The second line follows a first line that ends at y 112. At y 112 there is no vertical
        // gap, so the start decides: the same x joins the text directly, 10 pt further right adds
        // a space. At y 127 the 15-pt gap turns into a line feed inside the quoted field.
        page->m_vecTextBoxes.push_back(Box({pb::Line({W(L"one", 100, 100, 20)}), pb::Line({W(L"two", c.secondX, c.secondY, 20)})}));
        EXPECT_EQ(CsvOf({page.get()}), c.field) << c.name;
    }
}

// Size 0 with a failing measurement: the space width is 0; no division by it, and no spaces (any gap
// cuts such a line into cells).
TEST(XlsxCsv, ZeroSpaceWidthWritesNoSpaces)
{
    nsPDFData::CFont font = pb::Font(L"Missing", 0);
    auto page = pb::MakePage();
    page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"x", {50, 50, 10, 10}, 0, font),
                                                 pb::Word(L"y", {60, 50, 10, 10}, 0, font),
                                                 pb::Word(L"z", {75, 50, 10, 10}, 0, font)}));
    // The second word begins at 60, where the first ends, and stays in its cell. The third begins
    // 5 pt after the end at 70, and with a space width of 0 that is enough to start a new cell.
    EXPECT_EQ(CsvOf({page.get()}), "\"xy\",\"z\",\n");
    // Called directly, since a cell never holds such a gap. A width of 0 or NaN must be caught
    // before the division, because converting an infinite or NaN quotient to an integer is
    // undefined. Any positive gap then counts as one space.
    EXPECT_EQ(XlsxGenerator::SharedTextGenerator::SpacesInGap(5.0f, 0.0f), 1);
    EXPECT_EQ(XlsxGenerator::SharedTextGenerator::SpacesInGap(0.0f, 0.0f), 0);
    EXPECT_EQ(XlsxGenerator::SharedTextGenerator::SpacesInGap(5.0f, std::numeric_limits<float>::quiet_NaN()), 1);
}

TEST(XlsxCsv, OneFilePerPageOrOneForAll)
{
    auto p1 = PageOf({{W(L"one", 50, 50, 20)}});
    auto p2 = PageOf({{W(L"two", 50, 50, 20)}});
    auto p3 = pb::MakePage();
    for (const bool allInOne : {false, true}) {
        XlsxJob job;
        job.type = nsPDFData::emCsv;
        job.option.m_bAllInOneSheet = allInOne;
        job.Run({p1.get(), p2.get(), p3.get()});
        ASSERT_TRUE(job.ok);
        const std::vector<std::string> wanted =
            allInOne ? std::vector<std::string>{"sheet.csv"}
                     : std::vector<std::string>{"Page1.csv", "Page2.csv", "Page3.csv"};
        EXPECT_EQ(helpers_test::ListTree(job.Out()), wanted);
        if (!allInOne) {
            // A page without text still gets its own file, so file numbers stay in step with page
            // positions.
            EXPECT_EQ(job.Csv("Page3.csv"), "\"\"");
        }
    }
}

struct GuardCase {
    const wchar_t* field;
    bool number;
    const wchar_t* written;
};

TEST(XlsxCsv, FormulaGuard)
{
    // The guard looks at the first character only, so "a=b" passes unchanged, and tab and carriage
    // return count as openers too. A leading minus is accepted when the caller reports the field
    // as a number; the guard does not test this itself.
    const GuardCase cases[] = {{L"=1+1", false, L"'=1+1"}, {L"+x", false, L"'+x"},  {L"-3.75", true, L"-3.75"},
                               {L"@cmd", false, L"'@cmd"}, {L"\tx", false, L"'\tx"}, {L"\rx", false, L"'\rx"},
                               {L"a=b", false, L"a=b"},   {L"", false, L""}};
    for (const GuardCase& c : cases) EXPECT_EQ(nsXlsxPackage::GuardCsvFormula(c.field, c.number), c.written);
}

}  // namespace
