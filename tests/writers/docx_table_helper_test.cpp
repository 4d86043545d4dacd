// The table markup toolkit shared by the Word and presentation table builders.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "Writers/Table/TableHelper.h"

namespace {

// Exercises the string-level steps from which table markup is composed: making elements and
// attributes, splicing text in before a marker, and turning colours, border codes and cell ranges
// into values. Each test uses its own const CTableHelper, so results travel only through return
// values and the output arguments of GetHexadecimal and IsMergeCell.
TEST(DocxTableHelper, ElementsAndAttributes)
{
    const CTableHelper h;
    EXPECT_EQ(h.CreateTableNodeStr(L"w:tcPr"), L"<w:tcPr></w:tcPr>");
    // The blank before the slash keeps the name apart from attributes inserted there later;
    // without it "w:jc" and "w:val" would run together.
    EXPECT_EQ(h.CreateSubNodeStr(L"w:vMerge"), L"<w:vMerge />");
    EXPECT_EQ(h.CreateNodeAttribute(L" w:w", 1440), L" w:w=\"1440\"");
    EXPECT_EQ(h.CreateNodeAttribute(L" w:w", -15), L" w:w=\"-15\"");
    EXPECT_EQ(h.CreateNodeAttribute(L"w:val", 0), L"w:val=\"0\"");
    EXPECT_EQ(h.CreateNodeAttribute(L"w:val", std::wstring(L"left")), L"w:val=\"left\"");
    // The composition rule: a blank at the start of the attribute text gives two after the name.
    EXPECT_EQ(h.SubNodeInsertNodeStr(h.CreateSubNodeStr(L"w:jc"), L"w:val=\"left\"", L"/"), L"<w:jc w:val=\"left\"/>");
    EXPECT_EQ(h.SubNodeInsertNodeStr(h.CreateSubNodeStr(L"w:tblW"), L" w:w=\"0\" w:type=\"auto\"", L"/"),
              L"<w:tblW  w:w=\"0\" w:type=\"auto\"/>");
}

TEST(DocxTableHelper, InsertBeforeMarker)
{
    const CTableHelper h;
    struct Case {
        const wchar_t* text;
        const wchar_t* insertion;
        const wchar_t* marker;
        const wchar_t* result;
    } cases[] = {
        {L"<w:tr></w:tr>", L"X", L"</w:tr>", L"<w:tr>X</w:tr>"},
        {L"<w:tr><w:trPr></w:trPr></w:tr>", L"X", L"</w:tr>", L"<w:tr><w:trPr></w:trPr>X</w:tr>"},
        {L"<a></a></a>", L"X", L"</", L"<a>X</a></a>"},  // only the first occurrence counts
        {L"<w:tr>", L"X", L"</w:tr>", L""},              // marker missing: empty, not the text
        {L"", L"X", L"</w:tr>", L""},
        {L"<a/>", L"X", L"", L"X<a/>"},                   // an empty marker is found at the start
    };
    // A missing marker yields an empty string, so a chain of insertions that assigns each result
    // back loses everything built so far.
    for (const Case& c : cases)
        EXPECT_EQ(h.SubNodeInsertNodeStr(c.text, c.insertion, c.marker), c.result) << c.text << " / " << c.marker;
}

TEST(DocxTableHelper, HexadecimalAndColours)
{
    const CTableHelper h;
    // Starts non-empty to show that the result replaces old text instead of being appended.
    std::wstring out = L"old";
    h.GetHexadecimal(0, out);
    EXPECT_EQ(out, L"0");
    h.GetHexadecimal(4096, out);
    EXPECT_EQ(out, L"1000");
    // Negative numbers come out as their 32-bit two's complement pattern, without a sign.
    h.GetHexadecimal(-1, out);
    EXPECT_EQ(out, L"FFFFFFFF");
    h.GetHexadecimal(INT_MIN, out);
    EXPECT_EQ(out, L"80000000");

    // Fractions are dropped, not rounded (9.9 gives 09). Infinity goes to 00 like NaN, while the
    // huge but finite 1e30 goes to FF.
    struct Case {
        float component;
        const wchar_t* hex;
    } cases[] = {{0, L"00"},   {15, L"0F"},  {16, L"10"},    {0.5f, L"00"}, {9.9f, L"09"},
                 {200, L"C8"}, {255.7f, L"FF"},
                 // Outside 0..255 or not a number: clamped, so a colour keeps six digits.
                 {256, L"FF"}, {1e30f, L"FF"}, {-3, L"00"},  {std::numeric_limits<float>::quiet_NaN(), L"00"},
                 {std::numeric_limits<float>::infinity(), L"00"}};
    for (const Case& c : cases) EXPECT_EQ(h.GetHexColorWstring(c.component), c.hex) << c.component;

    EXPECT_EQ(h.ConvertRGBColorToWstringForDocx(255, 128, 0), L"FF8000");
    // Each component is padded on its own: 10 and 5 give 0A and 05.
    EXPECT_EQ(h.ConvertRGBColorToWstringForDocx(10, 5, 255), L"0A05FF");
    EXPECT_EQ(h.ConvertRGBColorToWstringForDocx(0, 0, 0), L"000000");
    EXPECT_EQ(h.ConvertRGBColorToWstring(0, 0, 255), L"0000FF");
}

TEST(DocxTableHelper, BorderNames)
{
    const CTableHelper h;
    const wchar_t* docx[] = {L"dashSmallGap", L"dotted", L"dotDash", L"dotDotDash"};
    const wchar_t* pptx[] = {L"sysDash", L"dot", L"sysDashDot", L"sysDashDotDot"};
    // Codes start at 1 and the arrays at 0, hence code - 1.
    for (int code = 1; code <= 4; ++code) {
        EXPECT_EQ(h.GetBorderTypeForDocx(code), docx[code - 1]);
        EXPECT_EQ(h.GetBorderTypeForPPTX(code), pptx[code - 1]);
    }
    // Zero and unknown codes fall back to a solid line, which the two formats name differently.
    for (int code : {0, 5, -1, 7, INT_MIN, INT_MAX}) {
        EXPECT_EQ(h.GetBorderTypeForDocx(code), L"single") << code;
        EXPECT_EQ(h.GetBorderTypeForPPTX(code), L"solid") << code;
    }
}

TEST(DocxTableHelper, MergeQuestions)
{
    const CTableHelper h;
    bool rows = false, cols = false;
    // The numbers are first and last row, then first and last column.
    EXPECT_FALSE(h.IsMergeCell(rows, cols, 2, 2, 3, 3));
    EXPECT_FALSE(rows);
    EXPECT_FALSE(cols);

    rows = cols = false;
    EXPECT_TRUE(h.IsMergeCell(rows, cols, 2, 4, 3, 3));
    EXPECT_TRUE(rows);
    EXPECT_FALSE(cols);

    rows = cols = false;
    EXPECT_TRUE(h.IsMergeCell(rows, cols, 2, 2, 3, 5));
    EXPECT_FALSE(rows);
    EXPECT_TRUE(cols);

    // A flag already set stays set.
    rows = true;
    cols = false;
    // The ranges 2..2 and 3..3 span nothing, yet the leftover flag makes the answer true, so both
    // flags must be cleared before each cell.
    EXPECT_TRUE(h.IsMergeCell(rows, cols, 2, 2, 3, 3));
    EXPECT_TRUE(rows);

    // Here the first number is compared with the third and the second with the fourth, and both
    // pairs must match.
    EXPECT_TRUE(h.IsFirstCellInMerge(2, 3, 2, 3));
    EXPECT_FALSE(h.IsFirstCellInMerge(2, 3, 3, 3));
    EXPECT_FALSE(h.IsFirstCellInMerge(2, 3, 2, 4));
}

}  // namespace
