// Worksheets of the text-position spreadsheet writer: structure, column widths and row heights, number
// cells, cell styles, shared strings with their runs, block cells, and the sheet selection.
#include <gtest/gtest.h>

#include "writers/xlsx_kit.h"
#include "XlsxLib/CellFormat.h"
#include "XlsxLib/SharedTextGenerator.h"
#include "XlsxLib/SheetGenerator.h"

namespace {

using namespace xlsx_kit;
using nsPDFData::CTable;
using XlsxGenerator::SharedTextGenerator;
using XlsxGenerator::SheetGenerator;

// The cells are measured as a job measures, with the fake metrics of the test fonts.
constexpr GetStringWidthFunc kMeasure = &pb::FakeMeasure::Measure;

// Drives the sheet generator directly on hand-built pages, without the package or zip steps of a
// full job. The settings object is one instance shared by the whole process, so the fixture resets
// its attribute flag before and after each test; a test that sets the flag to 1 would otherwise
// change the run properties the next one sees.
class XlsxCells : public ::testing::Test {
protected:
    void SetUp() override
    {
        XlsxGenerator::XlsxSetting::GetInstance()->m_bTextAttr = 0;
    }
    void TearDown() override
    {
        // No test deletes the tables that Build makes. Their release is left to the registers of
        // the settings object, so a reference returned by Build must not outlive the test body.
        XlsxGenerator::XlsxSetting::GetInstance()->ReleaseRegisters();
        XlsxGenerator::XlsxSetting::GetInstance()->m_bTextAttr = 0;
    }

    // Turns a page into its grid by passing one area as large as the page, so all its text falls
    // into a single table. The result is the first table of the list, which means the call relies
    // on at least one table coming back, also for a page with little text.
    const CTable& Build(const nsPDFData::CTextPage& page)
    {
        nsPDFData::TableGetAttr area;
        area.m_layout = page.m_layout;
        std::vector<CTable*> tables;
        SheetGenerator::letsGetTablesFromTableBaseTextLayout(page, {area}, tables);
        return *tables.front();
    }

    // Each call appends to the same shared strings, count and formats. A second call in one test
    // therefore continues the string indexes and reuses styles already listed, as consecutive
    // sheets of one workbook do.
    std::string Sheet(const CTable& table, bool selected = true)
    {
        return Utf8(SheetGenerator::SheetXml(table, selected, shared, count, formats, kMeasure));
    }

    // Shared string items collected so far, without the enclosing part; count is the running
    // number that gives the next item its index.
    std::wstring shared;
    int64_t count = 0;
    std::vector<nsPDFData::CCellFmt> formats;
};

TEST_F(XlsxCells, DimensionColumnsAndSpansFollowTheGrid)
{
    // The four lines are 20 pt apart and their words start at x 50, 150 and 250, which gives 4
    // rows by 3 columns. That is the A1:C4 of the dimension and the span 1:3 repeated once for
    // each row.
    auto page = pb::MakePage();
    for (int r = 0; r < 4; ++r)
        page->m_lstTexts.push_back(pb::CapturedFlow(
            {W(L"a", 50, 50.0f + 20 * r, 20), W(L"b", 150, 50.0f + 20 * r, 20), W(L"c", 250, 50.0f + 20 * r, 20)}));
    const std::string xml = Sheet(Build(*page));
    EXPECT_EQ(First(xml, "<dimension ref=\"([^\"]+)\""), "A1:C4");
    EXPECT_EQ(All(xml, "<col min=\"(\\d+)\""), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(All(xml, "spans=\"([^\"]+)\""), (std::vector<std::string>(4, "1:3")));
    EXPECT_EQ(Count(xml, "tabSelected=\"1\""), 1u);

    const CTable empty;
    // The selected flag is left at its default of true here, and still no tabSelected is expected:
    // a table without cells takes a fixed short form with a bare sheetView, no cols element and an
    // empty sheetData.
    const std::string none = Sheet(empty);
    EXPECT_EQ(First(none, "<dimension ref=\"([^\"]+)\""), "A1");
    EXPECT_NE(none.find("<sheetView workbookViewId=\"0\"/>"), std::string::npos);
    EXPECT_EQ(none.find("tabSelected"), std::string::npos);
    EXPECT_EQ(none.find("<cols>"), std::string::npos);
    EXPECT_NE(none.find("<sheetFormatPr defaultRowHeight=\"13.5\"/><sheetData/>"), std::string::npos);
    EXPECT_NE(none.find("<phoneticPr fontId=\"0\" type=\"noConversion\"/>"), std::string::npos);
}

TEST_F(XlsxCells, ColumnWidthsAndRowHeights)
{
    auto page = pb::MakePage(1000, 800);
    // Four words on one line, with starts at 10, 40, 200 and 420 and widths of 14, 140, 10 and 210
    // pt, so that each column has a different extent to be turned into a width.
    page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"a", {10, 50, 14, 9}, 0, pb::Font(L"Arial", 7)),
                                                 pb::Word(L"b", {40, 50, 140, 9}, 0, pb::Font(L"Arial", 7)),
                                                 pb::Word(L"c", {200, 50, 210, 9}, 0, pb::Font(L"Arial", 7)),
                                                 pb::Word(L"d", {420, 50, 210, 9}, 0, pb::Font(L"Arial", 7))}));
    auto* box = new nsPDFData::CTextBox();
    box->m_pContent = pb::Block({pb::Line({pb::Word(L"tall", {10, 200, 20, 30})}),
                                 pb::Line({pb::Word(L"box", {10, 230, 20, 30})})});
    page->m_vecTextBoxes.push_back(box);
    const std::string xml = Sheet(Build(*page));
    // Widths are compared as text, so the three decimals are part of what is checked, trailing
    // zeros included.
    EXPECT_EQ(All(xml, "width=\"([^\"]+)\""), (std::vector<std::string>{"8.380", "20.000", "25.139", "36.000"}));
    // The text row has the default height of 13.5. The row of the box has 27, which is 2 x 13.5
    // for its two lines, although the words in it are 30 pt high each.
    EXPECT_EQ(All(xml, " ht=\"([^\"]+)\""), (std::vector<std::string>{"13.500", "27.000"}));
}

struct NumberCase {
    const wchar_t* text;
    bool number;
    const wchar_t* written;
};

// isFloathString both decides and rewrites: it takes the string by reference and normalises an
// accepted number in place. A rejected string must come back unchanged, as "+x" does with its plus
// sign, because it is still written as text.
TEST_F(XlsxCells, NumberTest)
{
    // The accepted form is an optional sign, digits and at most one point followed by digits;
    // exponents, grouping commas and percent signs make it text. The last cases probe the limit of
    // 15 significant digits, which is what a double keeps reliably. In 0001234567890.12345 the
    // three leading zeros do not count, leaving 10 + 5 = 15, while 12345678901.234567 has 11 + 6 =
    // 17 and stays text.
    const NumberCase cases[] = {
        {L"+12", true, L"12"},     {L".5", true, L"0.5"},     {L"-.25", true, L"-0.25"}, {L"007", true, L"007"},
        {L"-3.75", true, L"-3.75"}, {L"12.", false, L"12."},  {L"1.2.3", false, L"1.2.3"}, {L"1e5", false, L"1e5"},
        {L"1,000", false, L"1,000"}, {L"+x", false, L"+x"},   {L"", false, L""},          {L"-", false, L"-"},
        {L"3.75%", false, L"3.75%"}, {L"123456789012345", true, L"123456789012345"},
        {L"1234567890123456", false, L"1234567890123456"}, {L"0001234567890.12345", true, L"0001234567890.12345"},
        {L"12345678901.234567", false, L"12345678901.234567"},
    };
    for (const NumberCase& c : cases) {
        // A fresh copy for each case, since the call may change it.
        std::wstring text = c.text;
        EXPECT_EQ(SheetGenerator::isFloathString(text), c.number) << Utf8(c.text);
        EXPECT_EQ(text, c.written) << Utf8(c.text);
    }
}

TEST_F(XlsxCells, OneWordNumbersAreNumberCellsAndThePageKeepsItsText)
{
    // The last row holds "3" and "75" with a gap of 2 pt (58 - 56). They share one cell but are
    // two words, and only a cell of exactly one word is tried as a number.
    auto page = PageOf({{W(L"+12", 50, 50, 20)},
                        {W(L"-3.75", 50, 80, 30)},
                        {W(L"3.75%", 50, 110, 30)},
                        {W(L"3", 50, 140, 6), W(L"75", 58, 140, 12)}});
    const std::string xml = Sheet(Build(*page));
    const std::vector<std::string> cells = All(xml, "<c r=\"A\\d\" s=\"2\"( t=\"s\")?>");
    // The optional group is empty for a cell without t="s", so an empty string stands for a number
    // cell and the attribute text for a shared string cell.
    EXPECT_EQ(cells, (std::vector<std::string>{"", "", " t=\"s\"", " t=\"s\""}));
    // A number cell carries its value, a text cell its shared string index. The two text cells
    // have indexes 2 and 3 rather than 0 and 1, because the number cells before them have used up
    // two entries.
    EXPECT_EQ(All(xml, "<v>([^<]+)</v>"), (std::vector<std::string>{"12", "-3.75", "2", "3"}));
    // Every text cell adds its shared string, number cells included.
    EXPECT_EQ(count, 4);
    // The plus sign is dropped in the cell only. The page is input that the writer must leave as
    // it was, so the normalised text may not be written back into its words.
    EXPECT_EQ(pb::Texts(pb::FirstLineOf(page->m_lstTexts.front())), L"+12");
}

TEST_F(XlsxCells, StylesOfTextEmptyAndFillerPositions)
{
    // Page 1 has "a" in A1 and "b" in B2, leaving B1 and A2 empty inside its own grid. Page 2 has
    // one column only.
    auto p1 = PageOf({{W(L"a", 50, 50, 20)}, {W(L"b", 150, 80, 20)}});
    auto p2 = PageOf({{W(L"c", 50, 50, 20)}});
    // Build hands out const references while the combining call takes a list of mutable pointers,
    // hence the casts.
    std::vector<CTable*> pages{const_cast<CTable*>(&Build(*p1)), const_cast<CTable*>(&Build(*p2))};
    CTable stacked;
    SheetGenerator::letsCombineTablesToOneTable(pages, stacked);
    const std::string xml = Sheet(stacked);
    // Stacked, page 1 fills rows 1 and 2, row 3 separates the pages and page 2 starts at row 4.
    // Gaps within a page's own grid get style 1; positions that exist only because of the
    // stacking, the separator row and B4 beyond page 2's single column, get style 0.
    EXPECT_EQ(All(xml, "<c r=\"([A-Z]+\\d+)\" s=\"1\"/>"), (std::vector<std::string>{"B1", "A2"}));
    EXPECT_EQ(All(xml, "<c r=\"([A-Z]+\\d+)\" s=\"0\"/>"), (std::vector<std::string>{"A3", "B3", "B4"}));
    EXPECT_EQ(All(xml, "<c r=\"([A-Z]+\\d+)\" s=\"2\""), (std::vector<std::string>{"A1", "B2", "A4"}));
    // All three words use the same font and size, so one format is listed and takes index 2, after
    // the two fixed styles. That is also why cellXfs counts 3 below.
    ASSERT_EQ(formats.size(), 1u);

    const std::string styles = Utf8(XlsxGenerator::StyleTablesXml(formats));
    EXPECT_NE(styles.find("<fonts count=\"1\">"), std::string::npos);
    EXPECT_NE(styles.find("<sz val=\"10\"/>"), std::string::npos);
    EXPECT_NE(styles.find("<name val=\"Verdana\"/>"), std::string::npos);
    EXPECT_NE(styles.find("<fills count=\"2\">"), std::string::npos);
    EXPECT_NE(styles.find("<borders count=\"2\">"), std::string::npos);
    EXPECT_NE(styles.find("<left style=\"thin\"><color rgb=\"FF000000\"/></left>"), std::string::npos);
    EXPECT_NE(styles.find("<cellXfs count=\"3\">"), std::string::npos);
    EXPECT_NE(styles.find("<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"1\" xfId=\"0\" applyBorder=\"1\" "
                          "applyAlignment=\"1\"><alignment horizontal=\"left\" vertical=\"top\"/></xf>"),
              std::string::npos)
        << styles;
}

// letsGetCellFmtIndex searches the list and appends when nothing equal is found. The returned
// index is the list position plus 2, leaving room for the fixed styles 0 and 1. The font takes no
// part in the comparison, so the second font here shares index 2 with the first format.
TEST_F(XlsxCells, FormatsAreListedOnceAndComparedWithoutTheirFont)
{
    nsPDFData::CCellFmt plain, otherFont, filled, nearlySame;
    otherFont.m_font.m_wstrName = L"Courier";
    filled.m_fillAttr.m_iPatternType = 2;
    filled.m_fillAttr.m_fillColor = nsPDFData::CColor(1, 0, 0, 1);
    nearlySame = filled;
    // A difference of 1e-11 in a colour channel must not create another style, so this format has
    // to find index 3 again.
    nearlySame.m_fillAttr.m_fillColor.r = 1 - 1e-11;
    std::vector<nsPDFData::CCellFmt> list;
    EXPECT_EQ(XlsxGenerator::letsGetCellFmtIndex(plain, list), 2);
    EXPECT_EQ(XlsxGenerator::letsGetCellFmtIndex(otherFont, list), 2);
    EXPECT_EQ(XlsxGenerator::letsGetCellFmtIndex(filled, list), 3);
    EXPECT_EQ(XlsxGenerator::letsGetCellFmtIndex(nearlySame, list), 3);
    const std::string styles = Utf8(XlsxGenerator::StyleTablesXml(list));
    // Colour channels run from 0 to 1, so red 1 becomes ff and the others 00, behind a constant
    // opaque FF.
    EXPECT_NE(styles.find("<patternFill patternType=\"solid\"><fgColor rgb=\"FFff0000\"/><bgColor indexed=\"64\"/>"),
              std::string::npos);
    // The format without a fill of its own adds none, so the two fills every style sheet begins
    // with have ids 0 and 1 and the first real fill gets id 2.
    EXPECT_NE(styles.find("fillId=\"2\" borderId=\"1\" xfId=\"0\" applyFill=\"1\" applyBorder=\"1\""), std::string::npos);
}

// Leading spaces of a word: the gap over 0.8 x the measured space, or over 0.2 x the size when the
// measurement fails.
struct SpaceCase {
    const char* name;
    const wchar_t* font;
    float size;
    float gap;
    int spaces;
};

TEST_F(XlsxCells, LeadingSpacesFromTheGap)
{
    // Quotients are cut, not rounded: 12 / 3.2 = 3.75 gives 3 spaces. With size 0 the space width
    // is 0, and a positive gap then yields one space instead of a division. The huge gap would
    // give billions of spaces, more than an int holds, so the result is capped at 1000.
    const SpaceCase cases[] = {
        {"measured 4-pt space", L"Arial", 16, 12, 3},   // 12 / 3.2
        {"failed measurement", L"Missing", 10, 12, 6},  // 12 / 2
        {"overlapping words", L"Arial", 16, -3, 0},
        {"no gap", L"Arial", 16, 0, 0},
        {"size 0, failed measurement", L"Missing", 0, 5, 1},
        {"huge gap", L"Arial", 1, 1e9f, 1000},
    };
    for (const SpaceCase& c : cases) {
        // The first word spans 50 to 60, so placing the second at 60 + gap makes the distance
        // between them exactly the gap of the case. The 50 passed below is also where the first
        // word starts, which is why it has no leading spaces.
        nsPDFData::CTextLine* line =
            pb::Line({pb::Word(L"a", {50, 50, 10, 10}, 0, pb::Font(c.font, c.size)),
                      pb::Word(L"b", {60 + c.gap, 50, 10, 10}, 0, pb::Font(c.font, c.size))});
        const std::string runs = Utf8(SharedTextGenerator::letsGetNormalPaString(50, *line, kMeasure));
        EXPECT_EQ(All(runs, "<t xml:space=\"preserve\">( *)[ab]</t>"),
                  (std::vector<std::string>{"", std::string(static_cast<size_t>(c.spaces), ' ')}))
            << c.name;
        delete line;
    }
}

// The spaces are measured with the callback the job hands in: without one, every font measures
// as a failed measurement does.
TEST_F(XlsxCells, LeadingSpacesUseTheJobsCallback)
{
    // The gap is 72 - 60 = 12 pt in all three calls; only the measuring callback differs.
    nsPDFData::CTextLine* line = pb::Line({pb::Word(L"a", {50, 50, 10, 10}, 0, pb::Font(L"Arial", 16)),
                                           pb::Word(L"b", {72, 50, 10, 10}, 0, pb::Font(L"Arial", 16))});
    // Counts the spaces in front of the last word, the one after the gap.
    const auto spaces = [&](GetStringWidthFunc measure) {
        return All(Utf8(SharedTextGenerator::letsGetNormalPaString(50, *line, measure)),
                   "<t xml:space=\"preserve\">( *)[ab]</t>")
            .back()
            .size();
    };
    // A space 10 pt wide: 0.8 x 10 fits once into the 12-pt gap.
    const GetStringWidthFunc wide = [](const std::wstring&, const std::wstring&, float, bool, bool, float& width,
                                       float& height) {
        width = 10.0f;
        height = 12.0f;
        return true;
    };
    // The order matters: the same font and size are measured with one callback, then without any,
    // then with the first again. A width remembered by font and size alone would leak from one
    // call into the next and show up as a wrong count.
    EXPECT_EQ(spaces(wide), 1u);
    EXPECT_EQ(spaces(nullptr), 3u);  // 12 / (0.2 x 16)
    EXPECT_EQ(spaces(wide), 1u) << "the remembered width belongs to its callback";
    delete line;
}

TEST_F(XlsxCells, SharedStringsEscapeTextAndFontNames)
{
    nsPDFData::CFont font = pb::Font(L"Odd\"Font<", 10);
    // Character 3 is not allowed in XML 1.0, not even as a character reference, so it has to be
    // dropped rather than escaped. The quote in the font name matters because that name is written
    // inside an attribute.
    auto page = PageOf({{W(L"&<>", 50, 50, 20, 10, font)}, {W(L"ctl\x03x", 50, 80, 20)}});
    // The sheet XML is not needed; the call is made for the strings it appends to shared.
    Sheet(Build(*page));
    const std::string si = Utf8(shared);
    EXPECT_NE(si.find(">&amp;&lt;&gt;</t>"), std::string::npos) << si;
    EXPECT_NE(si.find("<rFont val=\"Odd&quot;Font&lt;\"/>"), std::string::npos) << si;
    EXPECT_NE(si.find(">ctlx</t>"), std::string::npos) << si;
}

struct AttrCase {
    const char* name;
    int keep;
    std::vector<std::string> properties;
};

// The flag decides how much of a word's look reaches its run. With 1 the bold, underline, size and
// colour elements are written, with 0 just the font name. The size 11.5 is cut to 11, and no
// italic element appears because the font is not italic.
TEST_F(XlsxCells, RunPropertiesWithAndWithoutKeptAttributes)
{
    nsPDFData::CFont font = pb::Font(L"Arial", 11.5f, true, false);
    font.m_bUnderLine = true;
    nsPDFData::CTextWord* word = pb::Word(L"red", {50, 50, 20, 12}, 0, font);
    word->m_textColor = nsPDFData::CColor(1, 0, 0, 255);  // captured colours are on 0..1
    const AttrCase cases[] = {
        {"kept", 1, {"<b/>", "<u/>", "<sz val=\"11\"/>", "<color rgb=\"FFff0000\"/><rFont val=\"Arial\"/>"}},
        {"not kept", 0, {"<rFont val=\"Arial\"/>"}},
    };
    for (const AttrCase& c : cases) {
        XlsxGenerator::XlsxSetting::GetInstance()->m_bTextAttr = c.keep;
        const std::string run = Utf8(SharedTextGenerator::letsGetWordString(*word, 0));
        // The class [\s\S] is used because a dot does not match line breaks in these regular
        // expressions, and the properties are written over several indented lines.
        const std::string props = First(run, "<rPr>([\\s\\S]*)</rPr>");
        std::vector<std::string> lines;
        // Splits at line breaks and tabs, so each entry is one output line. Colour and font name
        // share a line and are therefore one expected string.
        for (const std::string& piece : All(props, "([^\\n\\t]+)")) lines.push_back(piece);
        EXPECT_EQ(lines, c.properties) << c.name;
        EXPECT_EQ(run.find("outline"), std::string::npos);
    }
    delete word;
}

TEST_F(XlsxCells, BlockCellsBreakLinesTenPointsApartAndMore)
{
    // Lines 20 pt apart (bottom of one to top of the next): a run of 3 line feeds between them; 4 pt apart:
    // none. The box starts 25 pt below its row's top: 2 line feeds first.
    auto* block = pb::Block({pb::Line({pb::Word(L"one", {100, 125, 20, 10})}),
                             pb::Line({pb::Word(L"two", {100, 155, 20, 10})}),
                             pb::Line({pb::Word(L"three", {100, 169, 20, 10})})});
    // The two values of 100 are the reference position of the cell. The first line has x 100 and
    // needs no leading spaces, but its y of 125 lies 25 below and gives the opening line feeds.
    const std::string si = Utf8(SharedTextGenerator::letsGetSiString(count, 100, 100, block, kMeasure));
    EXPECT_EQ(All(si, "<t xml:space=\"preserve\">([^<]*)</t>"),
              (std::vector<std::string>{"\n\n", "one", "\n\n\n", "two", "three"}));
    // Five runs but only two sizes and colours: with the attribute flag at 0 the words carry their
    // font name alone, so both elements come from the two runs of line feeds.
    EXPECT_EQ(Count(si, "<sz val=\"10\"/>"), 2u);
    EXPECT_EQ(Count(si, "<color rgb=\"FF000000\"/>"), 2u);
    delete block;
}

// All pages on one sheet: a text box's cell reads as it does on its own page's sheet, not measured from
// the stacked table's synthetic positions.
TEST_F(XlsxCells, StackedBlockCellsKeepTheirPageLayout)
{
    auto makePage = [] {
        auto page = PageOf({{W(L"top", 50, 50, 20)}});
        auto* box = new nsPDFData::CTextBox();
        box->m_pContent = pb::Block({pb::Line({W(L"boxed", 300, 400, 30)}), pb::Line({W(L"text", 320, 414, 30)})});
        box->m_layout = box->m_pContent->m_layout;
        page->m_vecTextBoxes.push_back(box);
        return page;
    };
    // The page is built once on its own and once more for the stack, which works because building
    // a table leaves the page usable.
    auto p1 = makePage();
    auto p2 = makePage();
    const CTable& single = Build(*p2);
    std::wstring perPage;
    int64_t n = 0;
    SheetGenerator::SheetXml(single, true, perPage, n, formats, kMeasure);

    std::vector<CTable*> pages{const_cast<CTable*>(&Build(*p1)), const_cast<CTable*>(&Build(*p2))};
    CTable stacked;
    SheetGenerator::letsCombineTablesToOneTable(pages, stacked);
    std::wstring all;
    n = 0;
    SheetGenerator::SheetXml(stacked, true, all, n, formats, kMeasure);
    // The complete string text of the single sheet must occur as one unbroken piece. One
    // additional line feed or leading space in the box's cell of the stacked sheet would break the
    // match.
    EXPECT_NE(Utf8(all).find(Utf8(perPage)), std::string::npos);
}

TEST_F(XlsxCells, SharedStringIndexesContinueAcrossSheetsAndOnlyTheFirstSheetIsSelected)
{
    XlsxJob job;
    auto p1 = PageOf({{W(L"a", 50, 50, 20), W(L"b", 150, 50, 20)}});
    // The same word twice on purpose: equal strings are not merged, so each cell gets its own item
    // and uniqueCount equals count.
    auto p2 = PageOf({{W(L"c", 50, 50, 20)}, {W(L"c", 50, 80, 20)}});
    job.Run({p1.get(), p2.get()});
    ASSERT_TRUE(job.ok);
    EXPECT_EQ(All(job.Part("xl/worksheets/sheet1.xml"), "<v>(\\d+)</v>"), (std::vector<std::string>{"0", "1"}));
    // The numbering goes on from the 0 and 1 of the first sheet, because all sheets point into one
    // shared string part.
    EXPECT_EQ(All(job.Part("xl/worksheets/sheet2.xml"), "<v>(\\d+)</v>"), (std::vector<std::string>{"2", "3"}));
    const std::string sst = job.Part("xl/sharedStrings.xml");
    EXPECT_EQ(Count(sst, "<si>"), 4u);
    EXPECT_NE(sst.find("count=\"4\" uniqueCount=\"4\""), std::string::npos);
    EXPECT_EQ(Count(job.Part("xl/worksheets/sheet1.xml"), "tabSelected"), 1u);
    EXPECT_EQ(Count(job.Part("xl/worksheets/sheet2.xml"), "tabSelected"), 0u);
    // The well-formedness check is an extra that runs only where the tool is installed; the
    // assertions above do not depend on it.
    if (HaveProgram("xmllint")) {
        for (const char* part : {"xl/sharedStrings.xml", "xl/worksheets/sheet1.xml", "xl/styles.xml"}) {
            helpers_test::WriteBytes(job.scratch.at("part.xml"), job.Part(part));
            const ToolResult r = job.Tool({"xmllint", "--noout", job.scratch.at("part.xml")});
            EXPECT_EQ(r.status, 0) << part << r.output;
        }
    }
}

}  // namespace
