// The spreadsheet writer from detected tables: number test, colours and border names, gap spaces, the
// style registry, and whole jobs on hand-built pages read back from the workbook and the CSV files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "writers/xlsx_kit.h"
#include "XlsxLib/CsvWriter.h"
#include "XlsxLib/XlsxAndCsvFileConvert.h"
#include "XlsxLib/XlsxTableSheet.h"
#include "XlsxLib/XmlHelper.h"

namespace {

using namespace xlsx_kit;
using nsPDFData::CBaseUnitCellNum;
using nsPDFData::CLogicTable;
using nsPDFData::CLogicUnitCell;
using nsPDFData::CTextLine;

// The number test takes its text by reference and answers two things at once: whether the text can
// stand in a number cell, and the form it is shown in. The text may change even when the answer is
// no.
TEST(XlsxTableText, NumberTestAndWrittenForm)
{
    // A plus goes first and what follows it is judged after that: "+-3" comes back as "-3" but is
    // no number, though "-3" alone is one. A number loses its leading zeros and gains one before a
    // bare point, so "007" gives "7" and "-.5" gives "-0.5", while trailing zeros as in "12.50"
    // stay. The digit limit counts from the first nonzero digit: "000123456789012345" has 18
    // digits but only 15 significant ones.
    const struct {
        const wchar_t* in;
        bool number;
        const wchar_t* out;
    } cases[] = {
        {L"0", true, L"0"},          {L"007", true, L"7"},        {L"12.50", true, L"12.50"},
        {L"-3", true, L"-3"},        {L"+3", true, L"3"},         {L".75", true, L"0.75"},
        {L"-.5", true, L"-0.5"},     {L"", false, L""},           {L"-", false, L"-"},
        {L".", false, L"."},         {L"1.", false, L"1."},       {L"1.2.3", false, L"1.2.3"},
        {L"1e5", false, L"1e5"},     {L"1 000", false, L"1 000"}, {L"12a", false, L"12a"},
        {L"+-3", false, L"-3"},      {L"1,000", false, L"1,000"}, {L"\u0661\u0662", false, L"\u0661\u0662"},
        // Whatever the answer, a leading "+" goes; a word that is only a sign keeps it.
        {L"+abc", false, L"abc"},    {L"-abc", false, L"-abc"},   {L"+", false, L"+"},
        // Leader dots are no number and keep their form.
        {L"...", false, L"..."},     {L"+.", false, L"."},
        // More than 15 significant digits would lose the last ones in a number cell.
        {L"1234567890123456", false, L"1234567890123456"},
        {L"000123456789012345", true, L"123456789012345"},
    };
    for (const auto& c : cases) {
        // A copy, because the call rewrites its argument; c.in is still needed for the failure
        // message.
        std::wstring text = c.in;
        EXPECT_EQ(CXlsxTextHelper::isFloathString(text), c.number) << Utf8(c.in);
        EXPECT_EQ(text, c.out) << Utf8(c.in);
    }
}

TEST(XlsxTableText, GapSpaces)
{
    // The count is gap / space cut to a whole number, but at least one: 7 / 3 gives 2, 11.9 / 4
    // gives 2 and 2 / 3 still gives 1. Overlapping words have a negative gap and also get one
    // space. With a space width of 0 nothing is divided: gaps of 0 and 5 give no space, a gap of
    // -1 gives one.
    const struct {
        float gap, space;
        int spaces;
    } cases[] = {{12, 3, 4}, {7, 3, 2}, {2, 3, 1}, {-4, 3, 1}, {12, 4, 3}, {11.9f, 4, 2},
                 {0, 4, 1},  {0, 0, 0}, {5, 0, 0}, {-1, 0, 1}};
    for (const auto& c : cases) {
        // No case has this gap, so a call that left the output untouched would fail the last
        // check.
        float gap = -99.0f;
        // The first position is where the next word starts, the second where the previous one
        // ends. Both lie around 100, so the gap has to come from their difference.
        EXPECT_EQ(CXlsxTextHelper::GetSpaceStr(100.0f + c.gap, 100.0f, c.space, gap), std::wstring(c.spaces, L' '))
            << c.gap << " / " << c.space;
        // The reported gap is the plain difference, negative for overlapping words, even where the
        // string was raised to one space.
        EXPECT_FLOAT_EQ(gap, c.gap);
    }
}

TEST(XlsxTableText, RunElements)
{
    // Makes a Helvetica font with the underline as two settings: the flag says whether there is
    // one, the kind which. In the cases below kind 1 gives a plain underline element and kind 2
    // the double one.
    auto font = [](float size, bool bold, bool italic, bool underline, int kind, bool strike) {
        nsPDFData::CFont f = pb::Font(L"Helvetica", size, bold, italic);
        f.m_bUnderLine = underline;
        f.m_iUnderLineType = kind;
        f.m_bStrike = strike;
        return f;
    };
    // Sizes and colours are cut, not rounded: 10.9 becomes 10, and 0.5 * 255 = 127.5 becomes 127,
    // written 7F. Colours come in as fractions of 1, so 1 / 255 gives 01. The expected strings
    // also fix the order of the properties: bold, italic, underline, strike, size, colour, font
    // name.
    const struct {
        nsPDFData::CFont font;
        float r, g, b;
        bool retainAttr, endsLine;
        const char* props;
        const char* text;
    } cases[] = {
        {font(12, true, false, false, 0, false), 0, 0, 0, true, false,
         "<b/><sz val=\"12\"/><color rgb=\"FF000000\"/><rFont val=\"Helvetica\"/>", "Total"},
        {font(10.9f, false, true, true, 2, true), 1, 0.5f, 0, true, false,
         "<i/><u val=\"double\"/><strike/><sz val=\"10\"/><color rgb=\"FFFF7F00\"/><rFont val=\"Helvetica\"/>",
         "Total"},
        {font(14, false, false, true, 1, false), 1.0f / 255.0f, 0, 0, true, true,
         "<u/><sz val=\"14\"/><color rgb=\"FF010000\"/><rFont val=\"Helvetica\"/>", "Total\r\n"},
        // Without kept attributes only the font name survives.
        {font(14, true, true, true, 2, true), 1, 0, 0, false, false,
         "<sz val=\"10\"/><color rgb=\"FF000000\"/><rFont val=\"Helvetica\"/>", "Total"},
    };
    // The complete run is compared, so an additional property or a changed order fails as well.
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(CXlsxTextHelper::CreateSharedStringElementWStr(c.font, L"Total", c.r, c.g, c.b, c.retainAttr,
                                                                      c.endsLine)),
                  std::string("<r><rPr>") + c.props + "</rPr><t xml:space=\"preserve\">" + c.text + "</t></r>")
            << c.props;
}

// Indenting treats the distance from the left edge to the first word like a gap between words and
// fills it by the same rule. The CSV and the workbook helper have to agree on the result.
TEST(XlsxTableText, FirstWordIndentFromTheLeftEdge)
{
    // Font size 20: the fake measure gives a space of 5 pt.
    const struct {
        // With a 5 pt space, x 150 lies 50 pt from the edge at 100 and gives ten spaces; x 112
        // gives 12 / 5, cut to two. Half a point right of the edge, and even 2 pt left of it,
        // still give one. Without indenting the distance is ignored.
        bool indent;
        float x, left;
        const wchar_t* text;
    } cases[] = {{true, 150, 100, L"          Total"}, {false, 150, 100, L"Total"}, {true, 100.5f, 100, L" Total"},
                 {true, 98, 100, L" Total"},           {true, 112, 100, L"  Total"}};
    for (const auto& c : cases) {
        // The test owns the word, as it is not put on a page. It is passed for both word arguments
        // below, so no second word has a part in the result.
        std::unique_ptr<nsPDFData::CTextWord> word(W(L"Total", c.x, 10, 30, 20));
        const CCsvTextHelper csv(&pb::FakeMeasure::Measure, c.indent);
        EXPECT_EQ(csv.GetTextWordsStrForCsv(*word, *word, c.left, true), c.text) << c.indent << " " << c.x;
        const CXlsxTextHelper xlsx(&pb::FakeMeasure::Measure, true, c.indent);
        float gap = 0.0f;
        // The helper returns a whole run element, so the shown text has to be taken out before it
        // can be compared with the CSV text.
        const std::string run = Utf8(xlsx.GetTextWordsStr(*word, *word, c.left, false, gap, false, true, false, true));
        EXPECT_EQ(First(run, "<t xml:space=\"preserve\">([^<]*)</t>"), Utf8(c.text)) << c.indent << " " << c.x;
    }
}

// An empty target means that no link is written. Kind 2 gets "mailto:" put in front of its
// address, kind 1 passes its address on unchanged if the scheme is allowed, and kind 3 gives no
// target here. The ampersand is still unescaped at this stage.
TEST(XlsxTableText, LinkTargetsKeepOnlyAllowedSchemes)
{
    const struct {
        int kind;
        const wchar_t* address;
        const wchar_t* target;
    } cases[] = {{1, L"https://x.org/a?b=1&c", L"https://x.org/a?b=1&c"},
                 {2, L"bob@x.org", L"mailto:bob@x.org"},
                 {3, L"4", L""},
                 {1, L"javascript:alert(1)", L""},
                 {1, L"file:///etc/passwd", L""},
                 {-1, L"", L""}};
    for (const auto& c : cases) {
        nsPDFData::CHyperLink link;
        link.m_iKind = c.kind;
        link.m_wstrAddress = c.address;
        EXPECT_EQ(CXlsxTextHelper::LinkTarget(link), c.target) << Utf8(c.address);
    }
}

TEST(XlsxTableStyles, HexColoursAndBorderNames)
{
    // A component is cut to a whole number and held between 0 and 255, then written as two capital
    // hex digits: 255.9 and 256 both give FF, -3 gives 00, and 10 gives 0A with its leading zero.
    const struct {
        double v;
        const wchar_t* hex;
    } colours[] = {{0, L"00"}, {0.5, L"00"}, {10, L"0A"}, {255.9, L"FF"}, {256, L"FF"}, {-3, L"00"}};
    for (const auto& c : colours) EXPECT_EQ(CXmlHelper().GetHexColorWstring(static_cast<float>(c.v)), c.hex) << c.v;
    EXPECT_EQ(CXmlHelper().ConvertRGBColorToWstring(255, 0, 128), L"FF0080");
    // Every part starts with exactly this declaration, no line break after it.
    EXPECT_EQ(CXmlHelper().GetXmlHeadInfoWStr(), L"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>");
    // Fixing the length as well catches an invisible addition such as a line break or a byte order
    // mark.
    EXPECT_EQ(CXmlHelper().GetXmlHeadInfoWStr().size(), 55u);

    // Width 1.0 is the border between the light and the heavy form: code 0 is thin at 0.99 and
    // thick at 1.0, code 3 turns from dashDot to mediumDashDot. Codes outside 0 to 4 are thin even
    // at width 2. NaN also ends up thin, since comparing it with a limit is false.
    const struct {
        int code;
        float width;
        const wchar_t* name;
    } borders[] = {{0, 1.0f, L"thick"},        {0, 0.99f, L"thin"},
                   {3, 2.5f, L"mediumDashDot"}, {3, 0.5f, L"dashDot"},
                   {1, 3.0f, L"dashed"},        {2, 1.0f, L"dotted"},
                   {4, 1.0f, L"mediumDashDotDot"}, {9, 2.0f, L"thin"},
                   {-1, 2.0f, L"thin"},         {0, std::numeric_limits<float>::quiet_NaN(), L"thin"}};
    for (const auto& b : borders)
        EXPECT_EQ(CXlsxStyleFileHelper::GetBorderStyleName(b.code, b.width), b.name) << b.code << " " << b.width;
}

// The registry gives out indexes into the lists of the styles part. An equal entry gets its old
// index back and a new one is added at the end, so the indexes expected below depend on the order
// of the calls.
TEST(XlsxTableStyles, FreshRegistryAndRegistration)
{
    // A new registry is not empty: it starts with one font, two fills, two borders and one cell
    // format. The first entries a job adds therefore get font 1, fill 2, border 2 and cell format
    // 1.
    CXlsxStyleFileHelper styles;
    const std::string fresh = Utf8(styles.GetStyleFillDataWStr());
    EXPECT_NE(fresh.find("<fonts count=\"1\"><font><sz val=\"10\"/><name val=\"Verdana\"/></font></fonts>"),
              std::string::npos);
    EXPECT_NE(fresh.find("<fills count=\"2\">"), std::string::npos);
    EXPECT_NE(fresh.find("<borders count=\"2\"><border><left/><right/><top/><bottom/></border>"), std::string::npos);
    // The two fixed cell styles: the first with its alignment, the second with alignment and protection.
    EXPECT_NE(fresh.find("<cellStyleXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\">"
                         "<alignment vertical=\"center\"/></xf><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
                         "borderId=\"0\" applyNumberFormat=\"0\" applyFill=\"0\" applyBorder=\"0\" "
                         "applyAlignment=\"0\" applyProtection=\"0\"><alignment vertical=\"top\"/>"
                         "<protection locked=\"0\"/></xf></cellStyleXfs>"),
              std::string::npos);
    EXPECT_NE(fresh.find("<cellXfs count=\"1\"><xf fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
                         "applyAlignment=\"1\"><alignment horizontal=\"left\" vertical=\"center\"/></xf></cellXfs>"),
              std::string::npos);
    // Reading the text must not change the registry, so a second read gives the same text.
    EXPECT_EQ(Utf8(styles.GetStyleFillDataWStr()), fresh);

    const auto font = [&styles](const std::wstring& name, int size) {
        // Starts at -1, which is no valid index, so a call that did not set its output shows up.
        // The other helpers do the same.
        int index = -1;
        styles.SetFontNodeInfoWStr(name, size, index);
        return index;
    };
    // Verdana 10 is the built-in font and gets 0. Another size makes a new entry, and so does
    // another letter case, because names are compared exactly. The name with special characters is
    // registered here so that its escaping can be checked in the text later.
    EXPECT_EQ(font(L"Verdana", 10), 0);
    EXPECT_EQ(font(L"Verdana", 11), 1);
    EXPECT_EQ(font(L"verdana", 10), 2);
    EXPECT_EQ(font(L"A&B <\"x\">", 10), 3);

    const auto fill = [&styles](nsPDFData::CColor colour) {
        nsPDFData::CUnitCellFillAttributes attributes;
        attributes.m_fillColor = colour;
        int index = -1;
        styles.SetFillElementsWStr(attributes, index);
        return index;
    };
    // A fully transparent colour means no fill and maps to 0. The first visible colour gets 2, as
    // 0 and 1 are built in, and asking for it again returns 2.
    EXPECT_EQ(fill({255, 0, 0, 0}), 0);
    EXPECT_EQ(fill({255, 0, 0, 255}), 2);
    EXPECT_EQ(fill({255, 0, 0, 255}), 2);
    // Red 254.6 is cut to FE, not rounded to FF, so it is not the same fill as 255.
    EXPECT_EQ(fill({254.6, 0, 0, 255}), 3);

    const auto border = [&styles](const nsPDFData::CUnitCellBorderAttributes& b) {
        int index = -1;
        styles.SetBorderInfoWStr(b, index);
        return index;
    };
    // Default attributes draw no side, which is built-in border 0.
    nsPDFData::CUnitCellBorderAttributes none;
    EXPECT_EQ(border(none), 0);
    nsPDFData::CUnitCellBorderAttributes black = none;
    black.m_leftColor = black.m_rightColor = black.m_topColor = black.m_bottomColor = {0, 0, 0, 255};
    // Black lines on all four sides match the second built-in border, so nothing is added.
    EXPECT_EQ(border(black), 1);
    black.m_fTopWidth = 0.5f;
    // Entries are matched by the resulting line style, not by the raw width. A top line of 0.5 is
    // still thin and finds the same border; 1.5 makes it thick and adds border 2.
    EXPECT_EQ(border(black), 1);
    black.m_fTopWidth = 1.5f;
    EXPECT_EQ(border(black), 2);
    nsPDFData::CUnitCellBorderAttributes top = none;
    top.m_topColor = {0, 0, 0, 255};
    // One side alone is another border than all four, so the sides count separately.
    EXPECT_EQ(border(top), 3);

    const auto xf = [&styles](int font, int fill, int border, bool wrap, const wchar_t* horizontal) {
        int index = -1;
        // The helper takes font, fill and border in that order, but the call wants border, then
        // fill, and the font last. All three are int, so the compiler would not notice a swap.
        styles.SetCellXfsNodeInfoWStr(index, border, fill, L"center", horizontal, wrap, font);
        return index;
    };
    // These values equal the built-in cell format, so it is reused. The repeated call three lines
    // down likewise returns the index from its first registration.
    EXPECT_EQ(xf(0, 0, 0, false, L"left"), 0);
    EXPECT_EQ(xf(3, 1, 0, false, L"left"), 1);
    EXPECT_EQ(xf(0, 2, 1, true, L"center"), 2);
    EXPECT_EQ(xf(3, 1, 0, false, L"left"), 1);
    // Empty alignment names are a format of their own, different from left and center; it is
    // written with an alignment element that has no attributes.
    int bare = -1;
    styles.SetCellXfsNodeInfoWStr(bare, 0, 0, L"", L"", false, 0);
    EXPECT_EQ(bare, 3);
    const std::string text = Utf8(styles.GetStyleFillDataWStr());
    EXPECT_NE(text.find("<name val=\"A&amp;B &lt;&quot;x&quot;&gt;\"/>"), std::string::npos);
    EXPECT_NE(text.find("<fgColor rgb=\"FFFF0000\"/><bgColor indexed=\"64\"/>"), std::string::npos);
    // The fill registered with red 254.6, written with its cut value.
    EXPECT_NE(text.find("<fgColor rgb=\"FFFE0000\"/>"), std::string::npos);
    EXPECT_NE(text.find("<border><left/><right/><top style=\"thin\"><color rgb=\"FF000000\"/></top><bottom/>"),
              std::string::npos);
    EXPECT_NE(text.find("<top style=\"thick\">"), std::string::npos);
    // The count has to match the formats registered above, 0 to 3. The assertion after it protects
    // the access to xfs[0].
    const std::vector<std::string> xfs = All(text, "<cellXfs count=\"4\">(.*)</cellXfs>");
    ASSERT_EQ(xfs.size(), 1u);
    // Fill 1 never applies a fill; border before fill, wrapping before the alignments.
    EXPECT_NE(xfs[0].find("<xf fontId=\"3\" fillId=\"1\" borderId=\"0\" xfId=\"0\" applyAlignment=\"1\">"),
              std::string::npos);
    EXPECT_NE(xfs[0].find("<xf fontId=\"0\" fillId=\"2\" borderId=\"1\" xfId=\"0\" applyBorder=\"1\" "
                          "applyFill=\"1\" applyAlignment=\"1\"><alignment wrapText=\"1\" horizontal=\"center\" "
                          "vertical=\"center\"/></xf>"),
              std::string::npos);
    EXPECT_NE(xfs[0].find("applyAlignment=\"1\"><alignment/></xf>"), std::string::npos);
    // Only the fixed cell styles name a number format; the registered cell formats leave it out.
    EXPECT_EQ(xfs[0].find("numFmtId"), std::string::npos);
}

TEST(XlsxTableSheet, CellNamesAndSheetFragments)
{
    // Indexes count from 0 and there is no letter for zero, so after Z at 25 comes AA at 26. The
    // two-letter names end with ZZ at 26 + 26 * 26 - 1 = 701, and 702 starts the three-letter
    // ones.
    const struct {
        int index;
        const char* letters;
    } columns[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {52, "BA"}, {701, "ZZ"}, {702, "AAA"}};
    for (const auto& c : columns) {
        EXPECT_EQ(Utf8(CXlsxSheetCreate::ConvertColumnNameToExcel(c.index)), c.letters) << c.index;
        // Cell references count columns from 1.
        EXPECT_EQ(Utf8(CXlsxSheetCreate::GetCellName(c.index + 1, 7)), std::string(c.letters) + "7") << c.index;
    }
    // Column 28 counted from 1 is index 27, one past AA, hence AB.
    EXPECT_EQ(CXlsxSheetCreate::GetCellName(28, 5), L"AB5");
    // Points become column width units: 50 / 5.5 = 9.0909, written with three decimals that are
    // cut rather than rounded.
    EXPECT_EQ(CXlsxSheetCreate::GetColumnsTitleNodesWStr({50.0f}),
              L"<cols><col min=\"1\" max=\"1\" width=\"9.090\" customWidth=\"1\"/></cols>");
    // Without widths the whole element is left out, because a cols element has to hold at least
    // one col.
    EXPECT_EQ(CXlsxSheetCreate::GetColumnsTitleNodesWStr({}), L"");
    EXPECT_EQ(CXlsxSheetCreate::CreateRowInfoWStr(3, 1, 13.0f),
              L"<row r=\"3\" spans=\"1:1\" ht=\"13.000\" customHeight=\"1\"></row>");
    // No last cell means an empty sheet, whose range is the single cell A1.
    EXPECT_EQ(CXlsxSheetCreate::GetDimensionInfoWStr(L""), L"<dimension ref=\"A1\"/>");
    EXPECT_EQ(CXlsxSheetCreate::GetDimensionInfoWStr(L"C7"), L"<dimension ref=\"A1:C7\"/>");
    EXPECT_EQ(CXlsxSheetCreate::GetDefaultSheetsViewWStr(true),
              L"<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"><selection activeCell=\"A1\" "
              L"sqref=\"A1\"/></sheetView></sheetViews>");
    EXPECT_EQ(CXlsxSheetCreate::GetDefaultSheetsViewWStr(false),
              L"<sheetViews><sheetView workbookViewId=\"0\"></sheetView></sheetViews>");
    // A cell without a value is self-closing whatever the number flag says; a number carries no type.
    EXPECT_EQ(CXlsxSheetCreate::CreateColInfoWStr(2, 3, 4, -1, true, L"5"), L"<c r=\"C2\" s=\"4\"/>");
    // A number cell writes its text as the value and ignores index 9. In the next call, with the
    // flag off, it is the other way round: the value is the index, marked with type "s".
    EXPECT_EQ(CXlsxSheetCreate::CreateColInfoWStr(2, 3, 4, 9, true, L"5"), L"<c r=\"C2\" s=\"4\"><v>5</v></c>");
    EXPECT_EQ(CXlsxSheetCreate::CreateColInfoWStr(2, 3, 4, 9, false, L"5"), L"<c r=\"C2\" s=\"4\" t=\"s\"><v>9</v></c>");

    // Links are numbered rId1 onwards in list order, and the printer settings take the number
    // after the last link. The relationship part, the hyperlinks and the page setup are built by
    // separate calls, so they must count alike or a link would open the wrong target.
    CXlsxLinkList linked;
    for (const wchar_t* target : {L"http://a", L"http://b?x=1&amp;y=2", L"mailto:c@d"}) linked.emplace_back(L"A1", target);
    const std::string rels = Utf8(CXlsxSheetCreate::GetSheetXmlRelWStr(linked));
    EXPECT_EQ(All(rels, "Id=\"(rId\\d)\""), (std::vector<std::string>{"rId1", "rId2", "rId3", "rId4"}));
    EXPECT_EQ(Count(rels, "TargetMode=\"External\""), 3u);
    EXPECT_EQ(All(Utf8(CXlsxSheetCreate::GetHyperLinksInfoWStr(linked)), "r:id=\"(rId\\d)\""),
              (std::vector<std::string>{"rId1", "rId2", "rId3"}));
    // The argument is the number of links: three links use rId1 to rId3, so the page setup has to
    // name rId4. The last 13 characters are just that attribute and the closing mark.
    const std::string page = Utf8(CXlsxSheetCreate::GetDefaultPageInfoWStr(3));
    EXPECT_EQ(page.substr(page.size() - 13), "r:id=\"rId4\"/>");
    EXPECT_EQ(CXlsxSheetCreate::GetHyperLinksInfoWStr({}), L"");
    // With no links the printer settings move up to rId1.
    EXPECT_EQ(Utf8(CXlsxSheetCreate::GetSheetXmlRelWStr({})),
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
              "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/printerSettings\" "
              "Target=\"../printerSettings/printerSettings1.bin\"/></Relationships>");
}

// A table over the given boundaries; each cell spans (r1,c1)..(r2,c2) and holds the lines given.
struct CellSpec {
    // Rows and columns count from 1 and the end cell is included, so 1, 1, 1, 2 is one row high
    // and two columns wide.
    int r1, c1, r2, c2;
    std::vector<std::wstring> lines;
};

// Builds a table node by node. n rows need n + 1 boundaries, and neither list may be empty. The
// result is a plain pointer that the callers hang into a page or a text box; the cells are taken
// as given, without a check against the grid, so tests can place them wrongly on purpose.
CLogicTable* TableOf(std::vector<float> rows, std::vector<float> cols, const std::vector<CellSpec>& cells)
{
    // The box is given as left, top, width and height, taken from the outermost boundaries.
    CLogicTable* table = pb::Table({cols.front(), rows.front(), cols.back() - cols.front(), rows.back() - rows.front()},
                                   rows, cols);
    for (const CellSpec& spec : cells) {
        auto* cell = new CLogicUnitCell();
        cell->m_startCell = CBaseUnitCellNum(spec.r1, spec.c1);
        cell->m_endCell = CBaseUnitCellNum(spec.r2, spec.c2);
        // A cell without lines gets no content block at all, which is how the CSV test makes its
        // empty cell.
        if (!spec.lines.empty()) {
            auto* block = new CTextLine(nsPDFData::CTextBase::emBlock);
            // Cells placed outside the grid on purpose still get their text somewhere on the table.
            const auto at = [](const std::vector<float>& bounds, int k) {
                // Changes the 1-based number into an index and holds it inside the list: row 0
                // uses the first boundary, and a number past the end uses the last.
                return bounds[static_cast<size_t>(std::clamp(k - 1, 0, static_cast<int>(bounds.size()) - 1))];
            };
            float y = at(rows, spec.r1);
            for (const std::wstring& text : spec.lines) {
                // The text starts 2 pt right of the column's left boundary. The indenting tests
                // rely on this, as it gives their cells one leading space.
                block->m_lstChildren.push_back(pb::Line({W(text, at(cols, spec.c1) + 2, y, 10)}));
                y += 12;
            }
            cell->m_pContent = block;
        }
        table->m_vecCells.push_back(cell);
    }
    return table;
}

// A job of the table writer in a private scratch folder.
struct TableJob {
    // Makes the folder that Run passes to the writer as its temporary path.
    TableJob() { ::mkdir(scratch.at("tmp").c_str(), 0700); }

    // A workbook is one file, while for CSV the path is a folder that receives the files.
    std::string Out() const { return scratch.at(type == nsPDFData::emXlsx ? "out.xlsx" : "out"); }

    // Takes a job from start to end. The settings below have to be changed before this call; ok,
    // zip and the written files are meaningful only after it.
    void Run(const std::vector<const nsPDFData::CTextPage*>& pages)
    {
        writer.InitXlsxAndCsvFileConvert(static_cast<int>(pages.size()), scratch.wat("tmp"), resourceDir, Wide(Out()),
                                         &pb::FakeMeasure::Measure, allInOne, !allInOne, retainAttr, writeText, type,
                                         keepLineBreaks, indent, alignment, force);
        // The number passed with a page is its place in the list, counted from 1. It also shows in
        // the results, as in Page1.csv and worksheets/sheet1.xml.
        int position = 1;
        for (const nsPDFData::CTextPage* page : pages) writer.WritePage(*page, position++);
        ok = writer.WriteFile(scratch.wat(""));
        // Closing comes before the archive is opened, and it also runs when WriteFile has failed.
        writer.Close();
        // CSV output is a folder, so there is no archive to open; Csv reads the files directly.
        if (type == nsPDFData::emXlsx) zip = ZipArchive(Out());
    }
    std::string Part(const std::string& name) const { return zip.Text(name); }
    std::string Csv(const std::string& name) const { return ReadBytes(scratch.at("out/" + name)); }

    // Declared first, so it is built before the writer and destroyed after it; the folder object
    // outlives the writer that works in it.
    ScratchDir scratch;
    std::wstring resourceDir = ResourceDir();
    nsPDFData::EFileType type = nsPDFData::emXlsx;
    bool allInOne = false, retainAttr = false, writeText = true;
    // The driver's fixed parameters unless a test changes them.
    bool keepLineBreaks = true, indent = false, force = false;
    int alignment = 1;
    CXlsxAndCsvFileConvert writer;
    bool ok = false;
    ZipArchive zip{""};
};

// One page through the workbook and through the CSV writer.
struct BothJobs {
    // The type has to be set before Run, because it decides the output path and how the result is
    // read. Both jobs read the same const page, so a difference between the outputs comes from the
    // writers.
    explicit BothJobs(const nsPDFData::CTextPage& page)
    {
        csv.type = nsPDFData::emCsv;
        xlsx.Run({&page});
        csv.Run({&page});
    }
    TableJob xlsx, csv;
};

// A page with one block of the given lines, then a block holding the table.
std::unique_ptr<nsPDFData::CTextPage> PageWith(std::initializer_list<const wchar_t*> lines, CLogicTable* table)
{
    auto page = pb::MakePage();
    auto* block = new CTextLine(nsPDFData::CTextBase::emBlock);
    // Lines stand 14 pt apart, all with their left edge at 50, and each one holds a single word.
    // Several tests count on that single word when they reach into the line.
    float y = 40;
    for (const wchar_t* text : lines) {
        block->m_lstChildren.push_back(pb::Line({W(text, 50, y, 40)}));
        y += 14;
    }
    auto* flow = new CTextLine(nsPDFData::CTextBase::emFlow);
    // A block is added only if it holds lines; an empty one would stand in the flow as a block of
    // its own. The unused block is deleted here because no page owns it.
    if (!block->m_lstChildren.empty())
        flow->m_lstChildren.push_back(block);
    else
        delete block;
    if (table != nullptr) {
        auto* holder = new CTextLine(nsPDFData::CTextBase::emBlock);
        holder->m_lstChildren.push_back(table);
        flow->m_lstChildren.push_back(holder);
    }
    // The flow is added even when it is empty, so a test can call this with no lines and no table
    // and then append its own blocks to the first flow.
    page->m_lstTexts.push_back(flow);
    return page;
}

// Three rows of 18 pt and two columns of 50 and 80 pt, with the top cell across both columns. It
// brings together a merge, a number with a plus sign and a plain decimal number.
CLogicTable* MergedTopTable()
{
    return TableOf({100, 118, 136, 154}, {50, 100, 180},
                   {{1, 1, 1, 2, {L"Quarter"}}, {2, 1, 2, 1, {L"Q1"}}, {2, 2, 2, 2, {L"+12"}},
                    {3, 1, 3, 1, {L"Q2"}}, {3, 2, 3, 2, {L"3.5"}}});
}

TEST(XlsxTableJob, WorkbookRowsMergesNumbersAndWidths)
{
    TableJob job;
    auto page = PageWith({L"Title", L"Sub"}, MergedTopTable());
    job.Run({page.get()});
    ASSERT_TRUE(job.ok);
    const std::string sheet = job.Part("xl/worksheets/sheet1.xml");
    EXPECT_EQ(First(sheet, "<dimension ref=\"([^\"]+)\""), "A1:B7");
    // The table starts in row 4, below two lines and a blank row, so its merged first row has to
    // be moved down to A4:B4.
    EXPECT_EQ(All(sheet, "<mergeCell ref=\"([^\"]+)\""), (std::vector<std::string>{"A4:B4"}));
    // Rows: two lines, the block's blank row, three table rows, the table's blank row.
    EXPECT_EQ(All(sheet, "<row r=\"(\\d+)\""), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(First(sheet, "<row r=\"3\" spans=\"1:1\"( ht=\"[^\"]+\")"), " ht=\"13.000\"");
    // The table row is 18 pt high and the writer adds 5 pt to it.
    EXPECT_EQ(First(sheet, "<row r=\"4\" spans=\"1:2\" ht=\"([^\"]+)\""), "23.000");
    // B4 is covered by the merged cell. It is still written, with a style but without a value.
    EXPECT_EQ(First(sheet, "<c r=\"B4\" s=\"\\d+\"(/>)"), "/>");
    // The cell text "+12" passes the number test, so the rewritten "12" is stored in the cell
    // itself, with no string type.
    EXPECT_EQ(First(sheet, "<c r=\"B5\"[^>]*><v>([^<]+)</v>"), "12");
    EXPECT_EQ(First(sheet, "<c r=\"B5\"[^>]*( t=\"s\")"), "");
    EXPECT_EQ(First(sheet, "<c r=\"B6\"[^>]*><v>([^<]+)</v>"), "3.5");
    EXPECT_EQ(First(sheet, "<c r=\"A4\"[^>]*( t=\"s\")"), " t=\"s\"");
    // One width for each table column: 50 / 5.5 and 80 / 5.5, cut to three decimals.
    EXPECT_EQ(All(sheet, "<col min=\"\\d\" max=\"\\d\" width=\"([^\"]+)\""),
              (std::vector<std::string>{"9.090", "14.545"}));
    // Every line and cell made its item, number cells too.
    EXPECT_EQ(First(job.Part("xl/sharedStrings.xml"), "count=\"(\\d+)\""), "7");
    // Two lines and five cells make seven items; the covered cell B4 and the blank rows add none.
    EXPECT_EQ(Count(job.Part("xl/sharedStrings.xml"), "<si>"), 7u);
}

TEST(XlsxTableJob, TextOnlySheetsRangeOverColumnAAndOnlyTheFirstIsSelected)
{
    TableJob job;
    auto text = PageWith({L"Title", L"Sub"}, nullptr);
    // A page with no text between two that have some: it still has to get its own sheet, so that
    // the third page lands on sheet3.
    auto empty = pb::MakePage();
    auto one = pb::MakePage();
    one->m_lstTexts.push_back(pb::Node(nsPDFData::CTextBase::emFlow, {pb::Line({W(L"alone", 50, 40, 30)})}));
    job.Run({text.get(), empty.get(), one.get()});
    ASSERT_TRUE(job.ok);
    const std::string first = job.Part("xl/worksheets/sheet1.xml");
    // Text rows give the sheet no column widths; the range still covers every row (two lines and the
    // block's blank row), since a reader that trusts it reads no row beyond it.
    EXPECT_EQ(First(first, "<dimension ref=\"([^\"]+)\""), "A1:A3");
    // A line standing in the flow is a block of its own: its row and a blank row.
    EXPECT_EQ(First(job.Part("xl/worksheets/sheet3.xml"), "<dimension ref=\"([^\"]+)\""), "A1:A2");
    EXPECT_NE(first.find("<sheetView tabSelected=\"1\" workbookViewId=\"0\"><selection activeCell=\"A1\" "
                         "sqref=\"A1\"/></sheetView>"),
              std::string::npos);
    EXPECT_EQ(first.find("<cols>"), std::string::npos);
    const std::string second = job.Part("xl/worksheets/sheet2.xml");
    // The empty page gives a valid sheet with the range A1 and no rows, and it is not marked as
    // selected.
    EXPECT_EQ(First(second, "<dimension ref=\"([^\"]+)\""), "A1");
    EXPECT_NE(second.find("<sheetView workbookViewId=\"0\"></sheetView>"), std::string::npos);
    EXPECT_NE(second.find("<sheetData></sheetData>"), std::string::npos);
}

TEST(XlsxTableJob, ALineWithoutWordsKeepsItsRowAndRecord)
{
    for (const auto type : {nsPDFData::emXlsx, nsPDFData::emCsv}) {
        TableJob job;
        job.type = type;
        auto page = PageWith({L"a", L"b"}, nullptr);
        // The first child of the page's flow is the block that PageWith made from the lines.
        auto* block = static_cast<CTextLine*>(static_cast<CTextLine*>(page->m_lstTexts.front())->m_lstChildren.front());
        // The wordless line goes between "a" and "b", so a writer that skipped it would move "b"
        // up by one row.
        block->m_lstChildren.insert(std::next(block->m_lstChildren.begin()), pb::EmptyLine({50, 60, 40, 12}));
        job.Run({page.get()});
        ASSERT_TRUE(job.ok);
        if (type == nsPDFData::emCsv) {
            // The wordless line is the lone comma between the two texts; the last one is the
            // block's blank record.
            EXPECT_EQ(job.Csv("Page1.csv"), "\"a\",\n,\n\"b\",\n,\n");
            continue;
        }
        const std::string sheet = job.Part("xl/worksheets/sheet1.xml");
        EXPECT_EQ(All(sheet, "<c r=\"(A\\d)\""), (std::vector<std::string>{"A1", "A2", "A3"}));
        // "b" refers to item 2, because the line without words has used item 1. Dropping that item
        // would shift every later reference.
        EXPECT_EQ(First(sheet, "<c r=\"A3\"[^>]*><v>(\\d+)</v>"), "2");
        // The first and last items are taken from the part itself, so this checks that there are
        // three items and that the middle one is empty.
        EXPECT_EQ(All(job.Part("xl/sharedStrings.xml"), "<si>(.*?)</si>"),
                  (std::vector<std::string>{First(job.Part("xl/sharedStrings.xml"), "<si>(.*?)</si>"), "<t></t>",
                                            All(job.Part("xl/sharedStrings.xml"), "<si>(.*?)</si>").back()}));
        EXPECT_EQ(Count(job.Part("xl/sharedStrings.xml"), "<si>"), 3u);
    }
}

TEST(XlsxTableJob, CellsWrapByMeasuredTextAgainstTheSheetColumns)
{
    // Fake measure without kept attributes: 5 pt a character. The PDF width of every word is 1 pt, so
    // only the measured width can decide. An earlier, wider table widens the sheet's column.
    const struct {
        const wchar_t* text;
        float column;       // the table's one column, in points
        float earlier;      // an earlier table's column on the same sheet, 0 for none
        bool wrap;
    } cases[] = {{L"abcdefghij", 50, 0, true},  {L"abcdefghi", 50, 0, false}, {L"abcdefghijk", 50, 0, true},
                 {L"abcdefghij", 50, 60, false}, {L"abcdefghij", 50, 40, true}};
    for (const auto& c : cases) {
        TableJob job;
        // The grid is made without cells and the one cell is added by hand, as TableOf would give
        // its word a width of 10 pt instead of 1.
        auto* table = TableOf({100, 118}, {50, 50 + c.column}, {});
        auto* cell = new CLogicUnitCell();
        cell->m_startCell = cell->m_endCell = CBaseUnitCellNum(1, 1);
        cell->m_pContent = pb::Node(nsPDFData::CTextBase::emBlock, {pb::Line({W(c.text, 50, 102, 1)})});
        table->m_vecCells.push_back(cell);
        auto page = pb::MakePage();
        auto* flow = new CTextLine(nsPDFData::CTextBase::emFlow);
        if (c.earlier > 0) {
            auto* before = new CTextLine(nsPDFData::CTextBase::emBlock);
            // The earlier table takes row 1 and its blank row 2, so the tested cell moves from A1
            // to A3.
            before->m_lstChildren.push_back(TableOf({10, 28}, {50, 50 + c.earlier}, {{1, 1, 1, 1, {L"x"}}}));
            flow->m_lstChildren.push_back(before);
        }
        auto* holder = new CTextLine(nsPDFData::CTextBase::emBlock);
        holder->m_lstChildren.push_back(table);
        flow->m_lstChildren.push_back(holder);
        page->m_lstTexts.push_back(flow);
        job.Run({page.get()});
        ASSERT_TRUE(job.ok);
        const std::string sheet = job.Part("xl/worksheets/sheet1.xml");
        const std::string style = First(sheet, c.earlier > 0 ? "<c r=\"A3\" s=\"(\\d+)\"" : "<c r=\"A1\" s=\"(\\d+)\"");
        // The fixed cell styles start with a number format and do not match this pattern. The
        // matches are therefore the cell formats alone, and their position in the list equals the
        // style index of a cell.
        const std::vector<std::string> xfs = All(job.Part("xl/styles.xml"), "(<xf fontId[^>]*><alignment[^>]*/></xf>)");
        ASSERT_LT(static_cast<size_t>(std::stoi(style)), xfs.size());
        EXPECT_EQ(xfs[static_cast<size_t>(std::stoi(style))].find("wrapText=\"1\"") != std::string::npos, c.wrap)
            << Utf8(c.text) << " " << c.column << " " << c.earlier;
    }
}

TEST(XlsxTableJob, EachGapIsMeasuredInThePreviousWordsFont)
{
    // Spaces are a quarter of the size: 5 pt after the 20 pt word, 1 pt after the 4 pt word. Without
    // kept attributes words are measured at 10 pt (5 pt a character); both gaps are 10 pt. The CSV
    // measures every gap in the line's first font.
    auto page = PageWith({}, nullptr);
    auto* block = new CTextLine(nsPDFData::CTextBase::emBlock);
    // The words cover 100 to 110, 120 to 130 and 140 to 150. In the workbook the first gap is 10 /
    // 5 = 2 spaces and the second 10 / 1 = 10. The CSV divides both gaps by 5 and writes two
    // spaces each time.
    block->m_lstChildren.push_back(pb::Line({W(L"ab", 100, 40, 10, 20), W(L"cd", 120, 40, 10, 4), W(L"ef", 140, 40, 10, 4)}));
    static_cast<CTextLine*>(page->m_lstTexts.front())->m_lstChildren.push_back(block);
    BothJobs jobs(*page);
    ASSERT_TRUE(jobs.xlsx.ok && jobs.csv.ok);
    EXPECT_EQ(All(jobs.xlsx.Part("xl/sharedStrings.xml"), "<t xml:space=\"preserve\">([^<]*)</t>"),
              (std::vector<std::string>{"ab", "  cd", "          ef"}));
    EXPECT_EQ(jobs.csv.Csv("Page1.csv"), "\"ab  cd  ef\",\n,\n");
}

TEST(XlsxTableJob, TheNextGapStartsWhereTheWordEndsOnThePage)
{
    // Cells show words at 10 pt without kept attributes, but the gaps lie on the page. A 12 pt word of
    // ten letters is 60 pt wide there (50 pt at 10 pt): a 3 pt gap after it is one space (3 pt at 12 pt),
    // not four. The font "Missing" cannot be measured: the word still ends where the page puts it.
    const struct {
        // The first word runs from 100 to 160. At 12 pt a space is 3 pt, so starting at 163 gives
        // 3 / 3 = 1 space and at 172 gives 12 / 3 = 4. In the last case the 10 pt gap at size 10
        // also has to give four spaces, although the font cannot be measured.
        const wchar_t* font;
        float size, width, next;
        const char* second;
    } cases[] = {{L"Arial", 12, 60, 163, " k"}, {L"Arial", 12, 60, 172, "    k"}, {L"Missing", 10, 60, 170, "    k"}};
    for (const auto& c : cases) {
        auto page = PageWith({}, nullptr);
        auto* block = new CTextLine(nsPDFData::CTextBase::emBlock);
        block->m_lstChildren.push_back(pb::Line({W(L"abcdefghij", 100, 40, c.width, c.size, pb::Font(c.font)),
                                                 W(L"k", c.next, 40, 6, c.size, pb::Font(c.font))}));
        // PageWith was called without lines or a table, so its flow is empty and this block is the
        // only one on the page.
        static_cast<CTextLine*>(page->m_lstTexts.front())->m_lstChildren.push_back(block);
        TableJob job;
        job.Run({page.get()});
        ASSERT_TRUE(job.ok);
        EXPECT_EQ(All(job.Part("xl/sharedStrings.xml"), "<t xml:space=\"preserve\">([^<]*)</t>"),
                  (std::vector<std::string>{"abcdefghij", c.second}))
            << Utf8(c.font) << " " << c.next;
    }
}

TEST(XlsxTableJob, BaseCellsNoCellCoversGetNoCellElement)
{
    // A 2 x 2 grid with one cell: the workbook writes only that cell, the CSV keeps the columns in line.
    auto page = PageWith({}, TableOf({100, 118, 136}, {50, 100, 150}, {{1, 1, 1, 1, {L"in"}}}));
    BothJobs jobs(*page);
    ASSERT_TRUE(jobs.xlsx.ok && jobs.csv.ok);
    const std::string sheet = jobs.xlsx.Part("xl/worksheets/sheet1.xml");
    EXPECT_EQ(All(sheet, "<c r=\"([A-Z]+\\d+)\""), (std::vector<std::string>{"A1"}));
    EXPECT_EQ(All(sheet, "<row r=\"(\\d+)\""), (std::vector<std::string>{"1", "2", "3"}));
    // The range spans the whole grid and the blank row, even though A1 is the only cell written.
    EXPECT_EQ(First(sheet, "<dimension ref=\"([^\"]+)\""), "A1:B3");
    // Every base cell ends in a comma, filled or not, so both grid rows have two. Two lone commas
    // follow where the workbook has a single blank row: the CSV writes one record after the table
    // and one after its block.
    EXPECT_EQ(jobs.csv.Csv("Page1.csv"), "\"in\",,\n,,\n,\n,\n");
}

TEST(XlsxTableJob, LinesOfACellWithAndWithoutLineBreaks)
{
    // Kept line breaks end every line but the last with "\r\n"; otherwise a later line starts with one
    // space, unless indenting already spaced it (2 pt from the column's edge: one space).
    const struct {
        bool keep, indent;
        std::vector<std::string> texts;
    } cases[] = {{true, false, {"a\r\n", "b\r\n", "c"}},
                 {false, false, {"a", " b", " c"}},
                 {false, true, {" a", " b", " c"}}};
    for (const auto& c : cases) {
        TableJob job;
        job.keepLineBreaks = c.keep;
        job.indent = c.indent;
        // One cell with three lines of one word each, so every line gives its own run and the list
        // below has one text for each line.
        auto page = PageWith({}, TableOf({100, 140}, {50, 150}, {{1, 1, 1, 1, {L"a", L"b", L"c"}}}));
        job.Run({page.get()});
        ASSERT_TRUE(job.ok);
        const std::string strings = job.Part("xl/sharedStrings.xml");
        // The line breaks are looked for inside the text of a run: they belong to the line they
        // end, not to the beginning of the next one.
        EXPECT_EQ(All(strings, "<t xml:space=\"preserve\">([^<]*)</t>"), c.texts) << c.keep << c.indent;
        // A cell of several lines always wraps.
        EXPECT_NE(job.Part("xl/styles.xml").find("wrapText=\"1\""), std::string::npos);
    }
}

TEST(XlsxTableJob, FloatingTextBoxesAreWrittenAfterTheFlows)
{
    // Rotated runs stand in text boxes: a line alone, and a table.
    for (const auto type : {nsPDFData::emXlsx, nsPDFData::emCsv}) {
        TableJob job;
        job.type = type;
        auto page = PageWith({L"flow"}, nullptr);
        auto* line = new nsPDFData::CTextBox();
        line->m_pContent = pb::Line({W(L"rotated", 500, 300, 10)});
        // The boxes hang on the page itself, not in a flow, so a writer that only walks the flows
        // would lose them.
        page->m_vecTextBoxes.push_back(line);
        auto* boxed = new nsPDFData::CTextBox();
        boxed->m_pContent = TableOf({100, 118}, {50, 100}, {{1, 1, 1, 1, {L"cell"}}});
        page->m_vecTextBoxes.push_back(boxed);
        job.Run({page.get()});
        ASSERT_TRUE(job.ok);
        if (type == nsPDFData::emCsv) {
            // A boxed line is written like a block of its own, with a blank record after it. A
            // boxed table is followed by two, just as in a flow.
            EXPECT_EQ(job.Csv("Page1.csv"), "\"flow\",\n,\n\"rotated\",\n,\n\"cell\",\n,\n,\n");
            continue;
        }
        EXPECT_EQ(All(job.Part("xl/sharedStrings.xml"), "<t xml:space=\"preserve\">([^<]*)</t>"),
                  (std::vector<std::string>{"flow", "rotated", "cell"}));
        // Text, blank row, text, blank row, table row, blank row: boxes continue the row count of
        // the flow.
        EXPECT_EQ(All(job.Part("xl/worksheets/sheet1.xml"), "<row r=\"(\\d+)\""),
                  (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    }
}

TEST(XlsxTableJob, TablesOnlyWritesNoLines)
{
    TableJob job;
    job.writeText = false;
    auto page = PageWith({L"Title"}, MergedTopTable());
    job.Run({page.get()});
    ASSERT_TRUE(job.ok);
    const std::string sheet = job.Part("xl/worksheets/sheet1.xml");
    // The three table rows start at row 1 and one blank row follows. The title's block leaves
    // neither its line nor its blank row behind.
    EXPECT_EQ(All(sheet, "<row r=\"(\\d+)\""), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(sheet.find("Title"), std::string::npos);
    EXPECT_EQ(job.Part("xl/sharedStrings.xml").find("Title"), std::string::npos);
}

TEST(XlsxTableJob, SheetsPerPageSelectOnlyTheFirst)
{
    TableJob job;
    auto p1 = PageWith({L"a"}, nullptr);
    auto p2 = PageWith({L"b"}, nullptr);
    auto p3 = PageWith({L"c"}, nullptr);
    job.Run({p1.get(), p2.get(), p3.get()});
    ASSERT_TRUE(job.ok);
    EXPECT_EQ(All(job.Part("xl/workbook.xml"), "<sheet name=\"([^\"]+)\""),
              (std::vector<std::string>{"Page1", "Page2", "Page3"}));
    EXPECT_EQ(Count(job.Part("xl/worksheets/sheet1.xml"), "tabSelected=\"1\""), 1u);
    EXPECT_EQ(Count(job.Part("xl/worksheets/sheet2.xml"), "tabSelected"), 0u);
    // Shared strings are numbered through the whole workbook, so the first cell of the third sheet
    // refers to item 2, not 0.
    EXPECT_EQ(First(job.Part("xl/worksheets/sheet3.xml"), "<c r=\"A1\"[^>]*><v>(\\d+)</v>"), "2");
    // The sheets stand in the relationship part from last to first, while the workbook lists them
    // in page order.
    EXPECT_EQ(All(job.Part("xl/_rels/workbook.xml.rels"), "Target=\"(worksheets/[^\"]+)\""),
              (std::vector<std::string>{"worksheets/sheet3.xml", "worksheets/sheet2.xml", "worksheets/sheet1.xml"}));

    TableJob one;
    one.allInOne = true;
    // The same pages can be used again, since a job reads them through const pointers.
    one.Run({p1.get(), p2.get(), p3.get()});
    ASSERT_TRUE(one.ok);
    EXPECT_EQ(All(one.Part("xl/workbook.xml"), "<sheet name=\"([^\"]+)\""), (std::vector<std::string>{"Sheet1"}));
    // Each of the three pages gives one line and one blank row, all on the single sheet.
    EXPECT_EQ(Count(one.Part("xl/worksheets/sheet1.xml"), "<row "), 6u);
    EXPECT_FALSE(one.zip.Has("xl/worksheets/sheet2.xml"));
}

TEST(XlsxTableJob, LinksFontsAndEscapes)
{
    TableJob job;
    job.retainAttr = true;
    auto page = PageWith({L"web", L"mail", L"page", L"script", L"a<b & c"}, nullptr);
    auto* block = static_cast<CTextLine*>(static_cast<CTextLine*>(page->m_lstTexts.front())->m_lstChildren.front());
    const struct {
        int kind;
        const wchar_t* address;
    } links[] = {{1, L"http://x.org/?a=1&b=2"}, {2, L"bob@x.org"}, {3, L"4"}, {1, L"javascript:x()"}};
    // The iterator moves on with each link, so after the loop it stands on the fifth line, which
    // gets the font and the characters to escape.
    auto line = block->m_lstChildren.begin();
    for (const auto& link : links) {
        auto* word = static_cast<nsPDFData::CTextWord*>(static_cast<CTextLine*>(*line++)->m_lstWords.front());
        word->m_link.m_iKind = link.kind;
        word->m_link.m_wstrAddress = link.address;
    }
    auto* last = static_cast<nsPDFData::CTextWord*>(static_cast<CTextLine*>(*line)->m_lstWords.front());
    // The size 14.7 is cut to 14, both in the run and in the font of the styles part.
    last->m_font = pb::Font(L"Helvetica", 14.7f, true);
    // A control character that XML 1.0 does not allow. It has to vanish from the item, as a reader
    // would reject the whole part otherwise.
    last->m_wstrText += L"\u0003";
    job.Run({page.get()});
    ASSERT_TRUE(job.ok);
    const std::string sheet = job.Part("xl/worksheets/sheet1.xml");
    // The first two lines become links. The page target and the script address give an empty
    // target, so A3 and A4 stay plain text.
    EXPECT_EQ(All(sheet, "<hyperlink ref=\"([^\"]+)\""), (std::vector<std::string>{"A1", "A2"}));
    const std::string rels = job.Part("xl/worksheets/_rels/sheet1.xml.rels");
    // The ampersand of the address is escaped here, because the target is now an attribute in XML.
    EXPECT_EQ(All(rels, "Target=\"([^\"]+)\" TargetMode"),
              (std::vector<std::string>{"http://x.org/?a=1&amp;b=2", "mailto:bob@x.org"}));
    // Two links were written, so the printer settings follow as rId3; the refused links use up no
    // number.
    EXPECT_EQ(First(rels, "Id=\"(rId\\d)\"[^>]*printerSettings"), "rId3");
    const std::string strings = job.Part("xl/sharedStrings.xml");
    EXPECT_NE(strings.find("<r><rPr><b/><sz val=\"14\"/><color rgb=\"FF000000\"/><rFont val=\"Helvetica\"/></rPr>"
                           "<t xml:space=\"preserve\">a&lt;b &amp; c</t></r>"),
              std::string::npos);
    EXPECT_NE(job.Part("xl/styles.xml").find("<sz val=\"14\"/><name val=\"Helvetica\"/>"), std::string::npos);
}

TEST(XlsxTableJob, CellsOutsideTheGridAreSkipped)
{
    TableJob job;
    // The grid has one row and one column. "tall" ends in row 2, "zero" starts in row 0 and "wide"
    // starts in column 2. Each one leaves the grid on a different side, and only "in" lies wholly
    // inside.
    auto* table = TableOf({100, 118}, {50, 100}, {{1, 1, 1, 1, {L"in"}}, {1, 1, 2, 1, {L"tall"}},
                                                  {0, 1, 1, 1, {L"zero"}}, {1, 2, 1, 2, {L"wide"}}});
    auto page = PageWith({}, table);
    job.Run({page.get()});
    ASSERT_TRUE(job.ok);
    const std::string strings = job.Part("xl/sharedStrings.xml");
    // The text is searched with its surrounding brackets, since the letters "in" alone could turn
    // up in other words of the part.
    EXPECT_NE(strings.find(">in<"), std::string::npos);
    for (const char* dropped : {"tall", "zero", "wide"}) EXPECT_EQ(strings.find(dropped), std::string::npos);
    EXPECT_EQ(First(job.Part("xl/worksheets/sheet1.xml"), "<dimension ref=\"([^\"]+)\""), "A1:B2");
}

TEST(XlsxTableJob, MissingTemplatesFailTheFinalWrite)
{
    TableJob job;
    // The folder does not exist, so the files the writer needs from there cannot be read. The
    // pages themselves are fine, so the failure belongs to the missing files.
    job.resourceDir = job.scratch.wat("nowhere") + L"/";
    auto page = PageWith({L"x"}, nullptr);
    job.Run({page.get()});
    EXPECT_FALSE(job.ok);
    struct stat st {};
    // A failed job must leave neither a half-written workbook nor its temporary folder.
    EXPECT_NE(::stat(job.Out().c_str(), &st), 0);
    EXPECT_NE(::stat(job.scratch.at("tmp/TempCreateDir").c_str(), &st), 0);
}

TEST(XlsxTableCsv, RowsFieldsAndGuards)
{
    TableJob job;
    job.type = nsPDFData::emCsv;
    // The cells cover the special forms of a field: a merge, two lines, a quotation mark, text
    // that a spreadsheet would run as a formula, and a cell without content.
    auto* table = TableOf({100, 118, 136, 154}, {50, 100, 180},
                          {{1, 1, 1, 2, {L"H"}}, {2, 1, 2, 1, {L"x", L"y"}}, {2, 2, 2, 2, {L"5\""}},
                           {3, 1, 3, 1, {L"=HYPERLINK(1)"}}, {3, 2, 3, 2, {}}});
    auto p1 = PageWith({L"Name", L"Total"}, table);
    auto p2 = PageWith({}, nullptr);
    auto p3 = PageWith({L"-3", L"@x", L"R&D", L"\u00e9\u4e2d"}, nullptr);
    job.Run({p1.get(), p2.get(), p3.get()});
    ASSERT_TRUE(job.ok);
    // Lines of one cell are joined by a line feed inside the quotes, and a quotation mark is
    // doubled. The formula gets an apostrophe in front, so a spreadsheet shows it as text. The
    // covered part of the merged cell and the empty cell have no quotes at all.
    EXPECT_EQ(job.Csv("Page1.csv"),
              "\"Name\",\n\"Total\",\n,\n\"H\",,\n\"x\ny\",\"5\"\"\",\n\"'=HYPERLINK(1)\",,\n,\n,\n");
    // A page without content still gets its file, with one blank record.
    EXPECT_EQ(job.Csv("Page2.csv"), ",\n");
    // "-3" is a number and stays as it is, though it starts with a sign, while "@x" gets the
    // apostrophe. The ampersand is not escaped, other letters are written as UTF-8, and no byte
    // order mark stands at the start.
    EXPECT_EQ(job.Csv("Page3.csv"), "\"-3\",\n\"'@x\",\n\"R&D\",\n\"\xc3\xa9\xe4\xb8\xad\",\n,\n");

    TableJob one;
    one.type = nsPDFData::emCsv;
    one.allInOne = true;
    one.writeText = false;
    auto only = PageWith({L"Name"}, MergedTopTable());
    one.Run({only.get(), p2.get()});
    ASSERT_TRUE(one.ok);
    // The CSV keeps the plus of "+12", which the workbook drops. With text off, a single blank
    // record follows the table, and the second page, having no table, adds nothing.
    EXPECT_EQ(one.Csv("sheet.csv"), "\"Quarter\",,\n\"Q1\",\"+12\",\n\"Q2\",\"3.5\",\n,\n");
    struct stat st {};
    // With everything in one sheet the records go to sheet.csv, and no file per page is made.
    EXPECT_NE(::stat(one.scratch.at("out/Page1.csv").c_str(), &st), 0);
}

TEST(XlsxTableCsv, UnwritableFolderFailsTheFinalWrite)
{
    TableJob job;
    job.type = nsPDFData::emCsv;
    job.allInOne = true;
    // The stream is a temporary and closes at the end of this statement, so the file is in place
    // before the job starts. A folder of the same name can then no longer be made.
    std::ofstream(job.scratch.at("out")) << "a file where the folder should be";
    auto page = PageWith({L"x"}, nullptr);
    job.Run({page.get()});
    EXPECT_FALSE(job.ok);
}

TEST(XlsxTableJob, OneWordNumbersShowTheirRewrittenForm)
{
    // Only a word alone in its line is tested; the cell shows the rewritten text, the page keeps its own.
    TableJob job;
    auto page = PageWith({L"+12", L".5", L"-.5", L"+abc", L".", L"007", L"1234567890123456"}, nullptr);
    auto* block = static_cast<CTextLine*>(static_cast<CTextLine*>(page->m_lstTexts.front())->m_lstChildren.front());
    // An eighth line with two words, which lands in row 8.
    block->m_lstChildren.push_back(pb::Line({W(L"12", 50, 200, 10), W(L"34", 62, 200, 10)}));
    job.Run({page.get()});
    ASSERT_TRUE(job.ok);
    const std::string sheet = job.Part("xl/worksheets/sheet1.xml");
    // Each of the first seven lines has one word and so one item, which puts item k in row k + 1.
    // The loop below relies on that.
    const std::vector<std::string> items = All(job.Part("xl/sharedStrings.xml"), "<t xml:space=\"preserve\">([^<]*)</t>");
    const struct {
        const char* cell;
        const char* number;  // the value of a number cell, or "" for a text cell
        const char* item;    // the text of the cell's shared-string item
    } cases[] = {{"A1", "12", "12"},   {"A2", "0.5", "0.5"}, {"A3", "-0.5", "-0.5"},
                 {"A4", "", "abc"},    {"A5", "", "."},     {"A6", "7", "7"},
                 {"A7", "", "1234567890123456"}};
    for (size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        // For a number cell this is the number itself; for a text cell it is the index of its
        // item, which is why it is compared only for numbers.
        const std::string value = First(sheet, std::string("<c r=\"") + c.cell + "\"[^>]*><v>([^<]+)</v>");
        const bool text = !First(sheet, std::string("<c r=\"") + c.cell + "\"[^>]*( t=\"s\")").empty();
        EXPECT_EQ(text, *c.number == '\0') << c.cell;
        if (!text) {
            EXPECT_EQ(value, c.number) << c.cell;
        }
        ASSERT_LT(k, items.size());
        // Number cells have an item as well, and it holds the rewritten form too: "7" for "007".
        EXPECT_EQ(items[k], c.item) << c.cell;
    }
    // Two words are never a number, even when both are digits.
    EXPECT_FALSE(First(sheet, "<c r=\"A8\"[^>]*( t=\"s\")").empty());
    // The rewriting has to work on a copy. The page is only read by the writer, and other jobs may
    // use it again.
    auto* word = static_cast<nsPDFData::CTextWord*>(static_cast<CTextLine*>(block->m_lstChildren.front())->m_lstWords.front());
    EXPECT_EQ(word->m_wstrText, L"+12");
}

TEST(XlsxTableJob, TextRowsTakeTheTallestLineOrWordSinceTheLastTextRow)
{
    // Fake measure: height 1.2 x size. Words are measured at 10 pt unless attributes are kept; the line's
    // own height stands when it is taller. Table words count toward the next text row.
    const struct {
        bool retainAttr;
        float lineSize, cellSize;
        const char* ht;
    } cases[] = {{false, 10, 10, "12.000"}, {true, 20, 10, "24.000"}, {false, 20, 10, "24.000"},
                 {true, 10, 30, "36.000"}, {false, 10, 30, "36.000"}};
    for (const auto& c : cases) {
        TableJob job;
        job.retainAttr = c.retainAttr;
        // The grid row is 40 pt high, so the table row is 45 pt in each case, whatever the size of
        // the word in it.
        auto* table = TableOf({100, 140}, {50, 150}, {});
        auto* cell = new CLogicUnitCell();
        cell->m_startCell = cell->m_endCell = CBaseUnitCellNum(1, 1);
        auto* content = new CTextLine(nsPDFData::CTextBase::emBlock);
        content->m_lstChildren.push_back(pb::Line({W(L"big", 52, 102, 20, c.cellSize)}));
        cell->m_pContent = content;
        table->m_vecCells.push_back(cell);
        auto page = PageWith({}, table);
        auto* block = new CTextLine(nsPDFData::CTextBase::emBlock);
        block->m_lstChildren.push_back(pb::Line({W(L"after", 50, 300, 30, c.lineSize)}));
        static_cast<CTextLine*>(page->m_lstTexts.front())->m_lstChildren.push_back(block);
        job.Run({page.get()});
        ASSERT_TRUE(job.ok);
        const std::string sheet = job.Part("xl/worksheets/sheet1.xml");
        // Row 1 the table (40 + 5), row 2 its blank row, row 3 the text row, row 4 the block's blank row.
        EXPECT_EQ(First(sheet, "<row r=\"1\"[^>]* ht=\"([^\"]+)\""), "45.000");
        EXPECT_EQ(First(sheet, "<row r=\"2\"[^>]* ht=\"([^\"]+)\""), "13.000");
        EXPECT_EQ(First(sheet, "<row r=\"3\"[^>]* ht=\"([^\"]+)\""), c.ht) << c.retainAttr << " " << c.cellSize;
        // The blank row after the text keeps its fixed 13 pt; the tall word does not carry over to
        // it.
        EXPECT_EQ(First(sheet, "<row r=\"4\"[^>]* ht=\"([^\"]+)\""), "13.000");
    }
}

TEST(XlsxTableJob, ForcingSetsLeftAlignmentAndIndenting)
{
    // Alignment 2 gives center and 7 gives right, and indenting is independent of both. Forcing
    // overrides the two settings together: the cells become left-aligned and the first word is
    // indented, even with indent off.
    const struct {
        bool indent, force;
        int alignment;
        const char* horizontal;
        const char* first;
    } cases[] = {{false, false, 2, "center", "Q1"},
                 {false, false, 7, "right", "Q1"},
                 {true, false, 2, "center", " Q1"},
                 {false, true, 2, "left", " Q1"},
                 {false, true, 7, "left", " Q1"}};
    for (const auto& c : cases) {
        TableJob job;
        job.indent = c.indent;
        job.force = c.force;
        job.alignment = c.alignment;
        auto page = PageWith({}, MergedTopTable());
        job.Run({page.get()});
        ASSERT_TRUE(job.ok);
        // Font 1 is the first one registered after the built-in font 0. Asking for it finds a cell
        // format made by this job and not the built-in one, which is left-aligned anyway.
        EXPECT_EQ(First(job.Part("xl/styles.xml"), "<cellXfs.*<xf [^>]*fontId=\"1\"[^>]*><alignment horizontal=\"(\\w+)\""),
                  c.horizontal)
            << c.indent << c.force << c.alignment;
        // The cell's first word stands 2 pt right of its column's left boundary: one space.
        const std::vector<std::string> items =
            All(job.Part("xl/sharedStrings.xml"), "<t xml:space=\"preserve\">([^<]*)</t>");
        ASSERT_GE(items.size(), 2u);
        // Item 0 is the merged "Quarter" cell, so item 1 is the first cell of the second row.
        EXPECT_EQ(items[1], c.first) << c.indent << c.force << c.alignment;
    }
}

}  // namespace
