// The WordprocessingML table builder: structure, merges, borders, fill, indent, and tables that do
// not keep the page model's contract.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Common/BaseData/Tables.h"
#include "DocxLib/DocxGenerate/DocxTable.h"
#include "writers/docx_table_support.h"

namespace {

using docx_table_test::Border;
using docx_table_test::Cell;
using docx_table_test::ColumnsPerRow;
using docx_table_test::Count;
using docx_table_test::RuledCell;
using nsPDFData::CColor;
using nsPDFData::CLogicUnitCell;

const std::wstring kTblPr =
    L"<w:tblPr><w:tblW  w:w=\"0\" w:type=\"auto\"/><w:jc w:val=\"left\"/><w:tblInd  w:w=\"488\" w:type=\"dxa\"/>"
    L"<w:tblLayout w:type=\"fixed\"/><w:tblCellMar><w:top  w:type=\"dxa\" w:w=\"0\"/><w:left  w:type=\"dxa\" "
    L"w:w=\"0\"/><w:bottom  w:type=\"dxa\" w:w=\"0\"/><w:right  w:type=\"dxa\" w:w=\"0\"/></w:tblCellMar>"
    L"<w:tblLook w:val=\"01E0\"/></w:tblPr>";

std::wstring Para(const wchar_t* text) { return std::wstring(L"<w:p><w:r><w:t>") + text + L"</w:t></w:r></w:p>"; }

// The table of the worked example: two rows, three columns, a column span, a row span with a
// dashed red left rule and a pale yellow fill, and a cell without a left rule.
TEST(DocxTableBuilder, WorkedExample)
{
    const std::vector<float> X = {90.5f, 162.25f, 234.0f, 306.75f};
    const std::vector<float> Y = {100.0f, 118.6f, 150.0f};
    std::unique_ptr<CLogicUnitCell> a = RuledCell(1, 1, 1, 2);
    std::unique_ptr<CLogicUnitCell> b = RuledCell(1, 3, 2, 3);
    b->m_attributes.m_borderAttr.m_leftColor = CColor(255, 0, 0, 255);
    b->m_attributes.m_borderAttr.m_iLeftStyle = 1;
    b->m_attributes.m_borderAttr.m_fLeftWidth = 0.5f;
    b->m_attributes.m_fillAttr.m_fillColor = CColor(255, 255, 204, 255);
    std::unique_ptr<CLogicUnitCell> c = RuledCell(2, 1, 2, 1);
    c->m_attributes.m_borderAttr.m_leftColor = CColor(0, 0, 0, 0);
    c->m_attributes.m_borderAttr.m_fLeftWidth = 0.0f;
    std::unique_ptr<CLogicUnitCell> d = RuledCell(2, 2, 2, 2);

    CDocxTable table(2, 3);
    table.SetLogicCellStrInVec(*a, Para(L"A"), X, Y);
    table.SetLogicCellStrInVec(*b, Para(L"B"), X, Y);
    table.SetLogicCellStrInVec(*c, Para(L"C"), X, Y);
    table.SetLogicCellStrInVec(*d, Para(L"D"), X, Y);
    const std::wstring got = table.GetLogicTableStr(X, false, 66.1f);

    const std::wstring black = Border(L"top", L"000000", L"single", 8);
    const std::wstring sidesB = Border(L"top", L"000000", L"single", 8) + Border(L"left", L"FF0000", L"dashSmallGap", 4) +
                                Border(L"bottom", L"000000", L"single", 8) + Border(L"right", L"000000", L"single", 8);
    const std::wstring allBlack = black + Border(L"left", L"000000", L"single", 8) +
                                  Border(L"bottom", L"000000", L"single", 8) + Border(L"right", L"000000", L"single", 8);
    const std::wstring shdB = L"<w:shd  w:val=\"clear\" w:color=\"auto\" w:fill=\"FFFFCC\"/>";
    const std::wstring expected =
        L"<w:tbl>" + kTblPr +
        L"<w:tblGrid><w:gridCol w:w=\"1435\"/><w:gridCol w:w=\"1435\"/><w:gridCol w:w=\"1455\"/></w:tblGrid>"
        L"<w:tr><w:trPr><w:trHeight  w:val=\"372\" w:hRule=\"exact\"/></w:trPr>"
        L"<w:tc><w:tcPr><w:tcW  w:w=\"2870\" w:type=\"dxa\"/><w:gridSpan w:val=\"2\"/><w:tcBorders>" +
        allBlack + L"</w:tcBorders></w:tcPr>" + Para(L"A") +
        L"</w:tc>"
        L"<w:tc><w:tcPr><w:tcW  w:w=\"1455\" w:type=\"dxa\"/><w:vMerge w:val=\"restart\"/><w:tcBorders>" +
        sidesB + L"</w:tcBorders>" + shdB + L"</w:tcPr>" + Para(L"B") +
        L"</w:tc></w:tr>"
        L"<w:tr><w:trPr><w:trHeight  w:val=\"628\" w:hRule=\"exact\"/></w:trPr>"
        L"<w:tc><w:tcPr><w:tcW  w:w=\"1435\" w:type=\"dxa\"/><w:tcBorders>" +
        black + L"<w:left w:space=\"0\" w:color=\"auto\" w:val=\"nil\" w:sz=\"0\"/>" +
        Border(L"bottom", L"000000", L"single", 8) + Border(L"right", L"000000", L"single", 8) +
        L"</w:tcBorders></w:tcPr>" + Para(L"C") +
        L"</w:tc>"
        L"<w:tc><w:tcPr><w:tcW  w:w=\"1435\" w:type=\"dxa\"/><w:tcBorders>" +
        allBlack + L"</w:tcBorders></w:tcPr>" + Para(L"D") +
        L"</w:tc>"
        L"<w:tc><w:tcPr><w:tcW  w:w=\"1455\" w:type=\"dxa\"/><w:vMerge /><w:tcBorders>" +
        sidesB + L"</w:tcBorders>" + shdB + L"</w:tcPr><w:p><w:pPr /></w:p></w:tc>" + L"</w:tr></w:tbl>";
    EXPECT_EQ(got, expected);

    // The cells in another order give the same table.
    CDocxTable reordered(2, 3);
    reordered.SetLogicCellStrInVec(*d, Para(L"D"), X, Y);
    reordered.SetLogicCellStrInVec(*c, Para(L"C"), X, Y);
    reordered.SetLogicCellStrInVec(*b, Para(L"B"), X, Y);
    reordered.SetLogicCellStrInVec(*a, Para(L"A"), X, Y);
    EXPECT_EQ(reordered.GetLogicTableStr(X, false, 66.1f), expected);
}

TEST(DocxTableBuilder, OneBaseCell)
{
    const std::vector<float> X = {0, 50}, Y = {0, 20};
    CDocxTable table(1, 1);
    table.SetLogicCellStrInVec(*Cell(1, 1, 1, 1), Para(L"x"), X, Y);
    const std::wstring s = table.GetLogicTableStr(X, false);
    EXPECT_EQ(Count(s, L"<w:gridCol "), 1u);
    EXPECT_EQ(Count(s, L"<w:tr>"), 1u);
    EXPECT_EQ(Count(s, L"<w:tc>"), 1u);
    EXPECT_EQ(s.find(L"w:gridSpan"), std::wstring::npos);
    EXPECT_EQ(s.find(L"w:vMerge"), std::wstring::npos);
}

// A cell across two columns and three rows: one w:tc per row at its first column, span before
// merge, its text only in the first row, and nothing for its second column.
TEST(DocxTableBuilder, CellSpanningColumnsAndRows)
{
    const std::vector<float> X = {0, 40, 80, 120}, Y = {0, 10, 20, 30};
    CDocxTable table(3, 3);
    table.SetLogicCellStrInVec(*Cell(1, 1, 3, 2), Para(L"span"), X, Y);
    for (int r = 1; r <= 3; ++r) table.SetLogicCellStrInVec(*Cell(r, 3, r, 3), Para(L"side"), X, Y);
    const std::wstring s = table.GetLogicTableStr(X, false);

    EXPECT_EQ(Count(s, L"<w:tc>"), 6u);
    EXPECT_EQ(Count(s, L"<w:gridSpan w:val=\"2\"/><w:vMerge w:val=\"restart\"/>"), 1u);
    EXPECT_EQ(Count(s, L"<w:gridSpan w:val=\"2\"/><w:vMerge /><w:tcBorders>"), 2u);
    EXPECT_EQ(Count(s, L"</w:tcPr><w:p><w:pPr /></w:p></w:tc>"), 2u);
    EXPECT_EQ(Count(s, Para(L"span")), 1u);
    EXPECT_EQ(Count(s, L"<w:tcW  w:w=\"1600\" w:type=\"dxa\"/>"), 3u);
    EXPECT_EQ(ColumnsPerRow(s), (std::vector<int>{3, 3, 3}));
}

TEST(DocxTableBuilder, BordersFillAndIndent)
{
    const std::vector<float> X = {100, 200}, Y = {0, 0.05f, 0.05f};
    std::unique_ptr<CLogicUnitCell> cell = Cell(1, 1, 1, 1);  // no rule on any side, no fill
    std::unique_ptr<CLogicUnitCell> ruled = RuledCell(2, 1, 2, 1);
    auto& b = ruled->m_attributes.m_borderAttr;
    b.m_iTopStyle = 5;
    b.m_iLeftStyle = -1;
    b.m_iBottomStyle = 2;
    b.m_fRightWidth = 0.75f;
    ruled->m_attributes.m_fillAttr.m_fillColor = CColor(10, 20, 30, 0);  // alpha 0: no fill

    CDocxTable table(2, 1);
    table.SetLogicCellStrInVec(*cell, Para(L"x"), X, Y);
    table.SetLogicCellStrInVec(*ruled, Para(L"y"), X, Y);
    const std::wstring s = table.GetLogicTableStr(X, false, 100.0f);
    EXPECT_EQ(Count(s, L"w:color=\"auto\" w:val=\"nil\" w:sz=\"0\""), 4u);
    EXPECT_NE(s.find(Border(L"top", L"000000", L"single", 8)), std::wstring::npos);
    EXPECT_NE(s.find(Border(L"left", L"000000", L"single", 8)), std::wstring::npos);
    EXPECT_NE(s.find(Border(L"bottom", L"000000", L"dotted", 8)), std::wstring::npos);
    EXPECT_NE(s.find(Border(L"right", L"000000", L"single", 6)), std::wstring::npos);
    EXPECT_EQ(s.find(L"w:shd"), std::wstring::npos);
    // Row heights of 0.05 pt and 0 pt.
    EXPECT_NE(s.find(L"<w:trHeight  w:val=\"1\" w:hRule=\"exact\"/>"), std::wstring::npos);
    EXPECT_NE(s.find(L"<w:trHeight  w:val=\"0\" w:hRule=\"exact\"/>"), std::wstring::npos);

    // The indent is the first boundary measured from the container's left edge.
    EXPECT_NE(s.find(L"<w:tblInd  w:w=\"0\" w:type=\"dxa\"/>"), std::wstring::npos);
    EXPECT_NE(table.GetLogicTableStr(X, false, 101.5f).find(L"<w:tblInd  w:w=\"-30\" w:type=\"dxa\"/>"),
              std::wstring::npos);
    const std::wstring boxed = table.GetLogicTableStr(X, true, 100.0f);
    EXPECT_EQ(boxed.find(L"w:tblInd"), std::wstring::npos);
    EXPECT_NE(boxed.find(L"<w:tblW  w:w=\"0\" w:type=\"auto\"/><w:jc w:val=\"left\"/><w:tblLayout"),
              std::wstring::npos);

    // Any fill alpha other than 0 writes the shading.
    ruled->m_attributes.m_fillAttr.m_fillColor.a = 1;
    CDocxTable filled(2, 1);
    filled.SetLogicCellStrInVec(*ruled, Para(L"y"), X, Y);
    EXPECT_NE(filled.GetLogicTableStr(X, false).find(L"w:fill=\"0A141E\"/></w:tcPr>"), std::wstring::npos);
}

// Every cell ends with a paragraph, whatever content it is given.
TEST(DocxTableBuilder, CellAlwaysEndsWithParagraph)
{
    const std::vector<float> X = {0, 10, 20, 30}, Y = {0, 10};
    const std::wstring closing =
        L"<w:p><w:pPr><w:spacing w:before=\"0\" w:after=\"0\" w:line=\"20\" w:lineRule=\"exact\"/></w:pPr></w:p>";
    CDocxTable table(1, 3);
    table.SetLogicCellStrInVec(*Cell(1, 1, 1, 1), L"", X, Y);
    table.SetLogicCellStrInVec(*Cell(1, 2, 1, 2), L"<w:tbl></w:tbl>", X, Y);  // a nested table last
    table.SetLogicCellStrInVec(*Cell(1, 3, 1, 3), Para(L"z") + L"\n\t", X, Y);
    const std::wstring s = table.GetLogicTableStr(X, false);
    EXPECT_NE(s.find(L"</w:tcPr>" + closing + L"</w:tc>"), std::wstring::npos);
    EXPECT_NE(s.find(L"<w:tbl></w:tbl>" + closing + L"</w:tc>"), std::wstring::npos);
    EXPECT_NE(s.find(Para(L"z") + L"\n\t</w:tc>"), std::wstring::npos);
    EXPECT_EQ(Count(s, closing), 2u);
}

// A row no cell covers, and columns no cell covers, keep their place with empty cells.
TEST(DocxTableBuilder, UncoveredRowsAndColumnsKeepTheirPlace)
{
    const std::vector<float> X = {0, 10, 30, 60}, Y = {0, 10, 20, 30};
    CDocxTable table(3, 3);
    table.SetLogicCellStrInVec(*Cell(1, 1, 1, 3), Para(L"top"), X, Y);
    table.SetLogicCellStrInVec(*Cell(3, 2, 3, 2), Para(L"middle"), X, Y);  // row 2 has no cell at all
    const std::wstring s = table.GetLogicTableStr(X, false);
    EXPECT_EQ(Count(s, L"<w:tr>"), 3u);
    EXPECT_EQ(ColumnsPerRow(s), (std::vector<int>{3, 3, 3}));
    // Row 2: one empty cell over all three columns.
    EXPECT_NE(s.find(L"<w:trHeight  w:val=\"200\" w:hRule=\"exact\"/></w:trPr><w:tc><w:tcPr><w:tcW  w:w=\"1200\" "
                     L"w:type=\"dxa\"/><w:gridSpan w:val=\"3\"/></w:tcPr><w:p><w:pPr /></w:p></w:tc></w:tr>"),
              std::wstring::npos)
        << docx_table_test::Utf8(s);
    // Row 3: filler, the cell, filler, so "middle" stays in column 2.
    EXPECT_NE(s.find(L"<w:tc><w:tcPr><w:tcW  w:w=\"200\" w:type=\"dxa\"/></w:tcPr><w:p><w:pPr /></w:p></w:tc><w:tc>"),
              std::wstring::npos);
}

// Cells outside the table, spans the wrong way round, and bounds shorter than the table are left
// out without any access outside the table's texts (the sanitizers watch this test).
TEST(DocxTableBuilder, HostileCellsAreLeftOut)
{
    const std::vector<float> X = {0, 10, 20}, Y = {0, 10, 20};
    const int big = INT_MAX, small = INT_MIN;
    struct Case {
        int sr, sc, er, ec;
    } hostile[] = {{0, 1, 1, 1},     {1, 0, 1, 1},   {1, 1, 3, 1},     {1, 1, 1, 3},         {2, 1, 1, 1},
                   {1, 2, 1, 1},     {-1, -1, 1, 1}, {big, 1, big, 1}, {1, big, 1, big},     {small, 1, 1, 1},
                   {1, small, 2, 2}, {3, 3, 3, 3},   {1, 1, big, big}, {small, small, small, small}};
    CDocxTable table(2, 2);
    for (const Case& c : hostile) {
        EXPECT_FALSE(table.AcceptsCell(*Cell(c.sr, c.sc, c.er, c.ec))) << c.sr << "," << c.sc << "," << c.er << "," << c.ec;
        table.SetLogicCellStrInVec(*Cell(c.sr, c.sc, c.er, c.ec), Para(L"bad"), X, Y);
    }
    // No cell fitted: nothing to write.
    EXPECT_EQ(table.GetLogicTableStr(X, false), L"");

    table.SetLogicCellStrInVec(*Cell(1, 1, 2, 2), Para(L"good"), X, Y);
    // Bounds too short for the table: the cell cannot be measured and is left out.
    table.SetLogicCellStrInVec(*Cell(1, 1, 1, 1), Para(L"short"), {0, 10}, Y);
    table.SetLogicCellStrInVec(*Cell(1, 1, 1, 1), Para(L"short"), X, {0});
    const std::wstring s = table.GetLogicTableStr(X, false);
    EXPECT_EQ(Count(s, L"bad"), 0u);
    EXPECT_EQ(Count(s, L"short"), 0u);
    EXPECT_EQ(Count(s, Para(L"good")), 1u);
    EXPECT_EQ(ColumnsPerRow(s), (std::vector<int>{2, 2}));
    EXPECT_EQ(table.GetLogicTableStr({0, 10}, false), L"");  // too few column bounds to assemble

    // Tables without rows or columns.
    for (auto [rows, cols] : {std::pair{0, 2}, std::pair{2, 0}, std::pair{-5, -5}}) {
        CDocxTable empty(rows, cols);
        empty.SetLogicCellStrInVec(*Cell(1, 1, 1, 1), Para(L"x"), X, Y);
        EXPECT_EQ(empty.GetLogicTableStr(X, false), L"");
    }
}

// Overlapping cells (outside the contract): the first in column order keeps its columns.
TEST(DocxTableBuilder, OverlappingCellsKeepTheGrid)
{
    const std::vector<float> X = {0, 10, 20, 30}, Y = {0, 10};
    CDocxTable table(1, 3);
    table.SetLogicCellStrInVec(*Cell(1, 1, 1, 2), Para(L"wide"), X, Y);
    table.SetLogicCellStrInVec(*Cell(1, 2, 1, 3), Para(L"over"), X, Y);
    const std::wstring s = table.GetLogicTableStr(X, false);
    EXPECT_EQ(Count(s, L"over"), 0u);
    EXPECT_EQ(ColumnsPerRow(s), (std::vector<int>{3}));
}

// Boundaries out of order or not numbers give no negative or undefined lengths.
TEST(DocxTableBuilder, BoundariesOutOfOrder)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> X = {50, 10, 80}, Y = {30, 10, nan};
    CDocxTable table(2, 2);
    std::unique_ptr<CLogicUnitCell> cell = RuledCell(1, 1, 2, 2);
    cell->m_attributes.m_borderAttr.m_fTopWidth = nan;
    cell->m_attributes.m_borderAttr.m_fLeftWidth = -2;
    cell->m_attributes.m_borderAttr.m_fRightWidth = 1e30f;
    table.SetLogicCellStrInVec(*cell, Para(L"x"), X, Y);
    const std::wstring s = table.GetLogicTableStr(X, false);
    EXPECT_NE(s.find(L"<w:gridCol w:w=\"0\"/><w:gridCol w:w=\"1400\"/>"), std::wstring::npos);
    EXPECT_EQ(Count(s, L"<w:trHeight  w:val=\"0\" w:hRule=\"exact\"/>"), 2u);
    EXPECT_NE(s.find(L"<w:top w:space=\"0\" w:color=\"000000\" w:val=\"single\" w:sz=\"0\"/>"), std::wstring::npos);
    EXPECT_NE(s.find(L"<w:left w:space=\"0\" w:color=\"000000\" w:val=\"single\" w:sz=\"0\"/>"), std::wstring::npos);
    EXPECT_NE(s.find(L"w:sz=\"2147483647\""), std::wstring::npos);
    EXPECT_EQ(s.find(L"w:w=\"-"), std::wstring::npos);
}

}  // namespace
