// Vector graphics and text boxes of the legacy Word body.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Common/BaseData/BaseData.h"
#include "DocxLib/DocxGenerate/GraphicsWriter.h"
#include "DocxLibOld/DocxGenerate/LegacyDrawings.h"
#include "analysis/page_builder.h"
#include "writers/legacy_layout_support.h"

namespace {

using legacy_layout_test::Count;
using legacy_layout_test::Has;
using legacy_layout_test::LayoutMeasure;
using legacy_layout_test::LayoutTest;

// Checks the VML shapes the old Word writer produces for vector graphics and for text boxes:
// plain, around a table, and rotated. Each text box test builds an element at known coordinates,
// passes it to CTextboxWriter with the fixture's job, and compares the shape's style attribute and
// parts of the content. The writer may move or shrink the rectangles it is given, so some tests
// also read the layout after the call. Graphics are compared with the output of nsDocxWriter, from
// which they may differ only in their layer.
class LegacyTextboxes : public LayoutTest {};
using legacy_layout_test::LineAt;
using legacy_layout_test::Values;
using nsDocxWriterOld::CGraphWriter;
using nsDocxWriterOld::CRelationshipList;
using nsDocxWriterOld::CTextboxWriter;
using nsPDFData::CLayout;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

// Narrows character by character, which is enough for the ASCII markup shown in failure messages
// but not for other text.
std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

// The shape's style attribute of a text box.
std::wstring ShapeStyle(const std::wstring& out) {
    // Only the first shape is read, and a result without one gives an empty string. The 16 added
    // below is the length of the searched text up to and including the opening quote.
    const size_t at = out.find(L"<v:shape style=\"");
    if (at == std::wstring::npos) return L"";
    const size_t start = at + 16;
    return out.substr(start, out.find(L'"', start) - start);
}

// The numbers are passed as text so that the comparison also fixes their three decimals. The
// position is relative to the page and the layer is 0.
std::wstring BoxStyle(const wchar_t* left, const wchar_t* top, const wchar_t* width, const wchar_t* height) {
    return std::wstring(L"position:absolute;margin-left:") + left + L"pt;margin-top:" + top + L"pt;width:" + width +
           L"pt;height:" + height +
           L"pt;mso-position-horizontal-relative:page;mso-position-vertical-relative:page;z-index:0";
}

TEST(LegacyGraphics, OverlapChoosesTheLayerAndNothingElse) {
    std::unique_ptr<nsPDFData::CGraphicsLine> g(
        pb::Graphic({10, 20, 100, 50}, {{{10, 20}, {110, 20}}, {{110, 20}, {110, 70}}, {{110, 70}, {10, 20}}}));
    CRelationshipList rels;
    const std::wstring behind = CGraphWriter::writeGraph(*g, rels, true);
    const std::wstring level = CGraphWriter::writeGraph(*g, rels, false);
    EXPECT_TRUE(Has(behind, L"z-index:-10\""));
    // The closing quote belongs to the search text, so the value must be exactly 0.
    EXPECT_TRUE(Has(level, L"z-index:0\""));
    EXPECT_FALSE(Has(level, L"z-index:-10"));
    // otherwise the Word writer's graphic, byte for byte
    EXPECT_EQ(behind, nsDocxWriter::CGraphWriter::writeGraph(*g, rels, true));
    // Swapping the 11 characters of the layer value in one output must give the other, which
    // proves that the flag changes nothing else.
    std::wstring expected = behind;
    expected.replace(expected.find(L"z-index:-10"), 11, L"z-index:0");
    EXPECT_EQ(level, expected);
    EXPECT_TRUE(rels.empty());
    EXPECT_EQ(CGraphWriter::writeLine(*g->m_vecSegments[0], true),
              nsDocxWriter::CGraphWriter::writeLine(*g->m_vecSegments[0], true));

    // A graphic without segments gives no shape at all.
    std::unique_ptr<nsPDFData::CGraphicsLine> empty(pb::Graphic({0, 0, 1, 1}));
    EXPECT_EQ(CGraphWriter::writeGraph(*empty, rels, false), L"");
}

TEST_F(LegacyTextboxes, TextboxIsWiderThanItsBlockAndShiftedLeft) {
    std::unique_ptr<CTextLine> block(pb::Block({LineAt(40, 60, 100, 12)}));
    block->m_layout = CLayout(40, 60, 100, 20);
    CRelationshipList rels;
    const std::wstring out = CTextboxWriter::writeTextbox(rels, job, CLayout(40, 60, 100, 20), 1, *block, false);
    // The shape starts 2 pt left of the rectangle at 40 - 2 = 38, is a fifth wider at 120 and a
    // tenth taller at 22; the top stays at 60.
    EXPECT_EQ(ShapeStyle(out), BoxStyle(L"38.000", L"60.000", L"120.000", L"22.000"));
    // the text is laid out in the box as passed: its line at the top-left corner, nothing before it
    EXPECT_EQ(Values(out, L"w:left"), std::vector<std::wstring>{L"0"});
    EXPECT_EQ(Values(out, L"w:before"), std::vector<std::wstring>{L"0"});
    EXPECT_EQ(Count(out, L"<w:p>"), 1u);
    EXPECT_TRUE(Has(out, L"\n\t\t\t<w10:wrap type=\"none\"/>\n\t\t</v:shape>"));
    EXPECT_TRUE(Has(out, L"</w:p>\n\t\t\t\t</w:txbxContent>"));
}

TEST_F(LegacyTextboxes, TextboxRightLimitIsTheRectanglesRightEdge) {
    // 20 characters of 5 pt measure 100 pt: they fit the 60 pt line only with the room up to the
    // box's right edge at 140 (60 + 0.8 x 50 = 100), so no scale.
    std::unique_ptr<CTextLine> line(
        pb::Line({pb::Word(L"abcdefghijabcdefghij", {40, 60, 60, 12}, 0, pb::Font(L"Arial", 10))}));
    CRelationshipList rels;
    // The box spans 40 to 150 and the line ends at 100, so 50 pt of room remain on the right.
    const std::wstring wide = CTextboxWriter::writeTextbox(rels, job, CLayout(40, 60, 110, 20), 1, *line, false);
    EXPECT_FALSE(Has(wide, L"<w:w "));
    // This box ends with the line at 100, so there is no extra room and the scale is 60 / 100 = 60
    // %.
    const std::wstring narrow = CTextboxWriter::writeTextbox(rels, job, CLayout(40, 60, 60, 20), 1, *line, false);
    EXPECT_TRUE(Has(narrow, L"<w:w w:val=\"60\" />")) << Narrow(narrow);
}

TEST_F(LegacyTextboxes, TableTextboxKeepsTheTableSize) {
    // One row from 100 to 150 and one column from 200 to 400, filled by a single cell that starts
    // and ends at 1, 1.
    nsPDFData::CLogicTable* table = pb::Table({200, 100, 200, 50}, {100, 150}, {200, 400});
    auto* cell = new nsPDFData::CLogicUnitCell();
    cell->m_startCell = nsPDFData::CBaseUnitCellNum(1, 1);
    cell->m_endCell = nsPDFData::CBaseUnitCellNum(1, 1);
    table->m_vecCells.push_back(cell);
    std::unique_ptr<nsPDFData::CLogicTable> owner(table);
    CRelationshipList rels;
    const std::wstring out = CTextboxWriter::writeTextbox(rels, job, CLayout(200, 100, 200, 50), 1, *table, false);
    // The 2 pt shift to the left remains, but the width stays 200 and the height grows by only
    // half a point, unlike the fifth and the tenth added around text.
    EXPECT_EQ(ShapeStyle(out), BoxStyle(L"198.000", L"100.000", L"200.000", L"50.500"));
    EXPECT_TRUE(Has(out, L"<w:tbl"));
    EXPECT_FALSE(Has(out, L"w:tblInd"));  // no indent inside a box
    // the table is closed by its spacer paragraph, so the box ends with a paragraph
    EXPECT_TRUE(Has(out, L"</w:p>\n\t\t\t\t</w:txbxContent>"));
}

TEST_F(LegacyTextboxes, TextboxOfNothingStillHoldsAParagraph) {
    std::unique_ptr<CTextLine> bare(pb::EmptyLine({10, 10, 50, 12}));
    CRelationshipList rels;
    // The line has no words, so the layout adds no paragraph of its own. The box gets a
    // placeholder 20 twips, or 1 pt, high.
    const std::wstring out = CTextboxWriter::writeTextbox(rels, job, bare->m_layout, 1, *bare, false);
    EXPECT_TRUE(Has(out, L"<w:txbxContent><w:p><w:pPr><w:spacing w:before=\"0\" w:after=\"0\" w:line=\"20\" "
                         L"w:lineRule=\"exact\"/></w:pPr></w:p>\n\t\t\t\t</w:txbxContent>"));
}

TEST_F(LegacyTextboxes, TextboxAtItsOwnRectangleIsPlacedWhereTheElementWas) {
    // Under positioned output the page writer hands the element's own rectangle, which the layout
    // moves while it writes: the box stays where the element was.
    std::unique_ptr<CTextLine> line(LineAt(40, 60.5f, 100, 20));
    CRelationshipList rels;
    // The rectangle argument and the line's layout are the same object here. If the style were
    // built after the text was laid out, the top would come out as 68.55 instead of 60.5.
    const std::wstring out = CTextboxWriter::writeTextbox(rels, job, line->m_layout, 1, *line, false);
    EXPECT_EQ(ShapeStyle(out), BoxStyle(L"38.000", L"60.500", L"120.000", L"22.000"));
    // the 20 pt rectangle was fitted to its 12 pt text, then to the twip below the box's top
    EXPECT_NEAR(line->m_layout.pos.y, 68.55f, 1e-3f);
}

// The caller wraps the returned box in a unique_ptr. The content is handed over with it, and the
// tests don't delete it themselves.
nsPDFData::CTextBox* Box(const CLayout& rect, int rotation, CTextLine* content) {
    auto* box = new nsPDFData::CTextBox();
    box->m_layout = rect;
    box->m_iRotation = rotation;
    box->m_pContent = content;
    return box;
}

TEST_F(LegacyTextboxes, VerticalBoxesAreTheirRectangleAndATenthTaller) {
    // The height is static, so it applies to all the cases below; the line spacing checked at the
    // end depends on it.
    LayoutMeasure::height = 10.0f;
    struct Case {
        int rotation;
        const wchar_t* flow;
    };
    // One degree off the right angle, 89 or 271, is treated like 90 or 270. The closing quote in
    // the search text makes sure that the 270 group has no bottom-to-top entry after its flow.
    const Case cases[] = {
        {90, L"layout-flow:vertical;mso-layout-flow-alt:bottom-to-top\">"},
        {89, L"layout-flow:vertical;mso-layout-flow-alt:bottom-to-top\">"},
        {270, L"layout-flow:vertical\">"},
        {271, L"layout-flow:vertical\">"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        // The words are stacked along y, from 300 to 360 and from 370 to 420, and together fill
        // the 120 pt height of the box.
        CTextLine* line = pb::Line({pb::Word(L"ab", {50, 300, 20, 60}, 0, pb::Font(L"Arial", 10)),
                                    pb::Word(L"cd", {50, 370, 20, 50}, 0, pb::Font(L"Arial", 10))});
        std::unique_ptr<nsPDFData::CTextBox> box(Box(CLayout(50, 300, 20, 120), c.rotation, line));
        CRelationshipList rels;
        const std::wstring out = CTextboxWriter::writeRotatedTextbox(rels, job, *box, 1);
        // Vertical boxes get neither the 2 pt shift nor the wider shape; only the height grows,
        // from 120 to 132.
        EXPECT_EQ(ShapeStyle(out), BoxStyle(L"50.000", L"300.000", L"20.000", L"132.000"));
        EXPECT_TRUE(Has(out, c.flow));
        // one paragraph from the rotated-line writer: 20 pt across, 10 pt measured, no indent
        EXPECT_TRUE(Has(out, L"w:line=\"480\" w:lineRule=\"auto\"/>\n\t\t\t<w:ind w:left=\"0\" w:right=\"0\"/>"));
        EXPECT_EQ(Count(out, L"<w:p>"), 1u);
    }
}

// The two lines stand side by side at x 50 and 64, as columns of vertical text. Both hold the same
// word, so a dropped line would lower the count to one.
TEST_F(LegacyTextboxes, VerticalBoxOfSeveralLinesKeepsEveryLine) {
    CTextLine* block = pb::Block({LineAt(50, 300, 12, 40), LineAt(64, 300, 12, 40)});
    std::unique_ptr<nsPDFData::CTextBox> box(Box(CLayout(50, 300, 26, 40), 270, block));
    CRelationshipList rels;
    const std::wstring out = CTextboxWriter::writeRotatedTextbox(rels, job, *box, 1);
    EXPECT_EQ(Count(out, L"<w:t>ab</w:t>"), 2u);
}

TEST_F(LegacyTextboxes, HorizontalBoxIsReducedToItsLineAtTheFoot) {
    {
        CTextLine* line = LineAt(40, 100, 100, 50);
        std::unique_ptr<nsPDFData::CTextBox> box(Box(CLayout(40, 100, 100, 50), 0, line));
        CRelationshipList rels;
        const std::wstring out = CTextboxWriter::writeRotatedTextbox(rels, job, *box, 1);
        // The text is taken as 12 pt high and put at the foot: 100 + 50 - 12 = 138. The box
        // becomes 13 pt high, and a tenth more makes the shape 14.3.
        EXPECT_EQ(ShapeStyle(out), BoxStyle(L"38.000", L"138.000", L"120.000", L"14.300"));
        // The call changes the box itself, not just the written style.
        EXPECT_FLOAT_EQ(box->m_layout.pos.y, 138.0f);
        EXPECT_FLOAT_EQ(box->m_layout.siz.sy, 13.0f);
    }
    {
        // A box of 14 pt is already close to its line and keeps its place and height, so the shape
        // is 14 x 1.1 = 15.4 high. A rotation of 180 is handled as horizontal, like 0.
        CTextLine* line = LineAt(40, 100, 100, 14);
        std::unique_ptr<nsPDFData::CTextBox> box(Box(CLayout(40, 100, 100, 14), 180, line));
        CRelationshipList rels;
        const std::wstring out = CTextboxWriter::writeRotatedTextbox(rels, job, *box, 1);
        EXPECT_EQ(ShapeStyle(out), BoxStyle(L"38.000", L"100.000", L"120.000", L"15.400"));
        EXPECT_FLOAT_EQ(box->m_layout.pos.y, 100.0f);
    }
}

// Shrinking the box to one line at the foot would leave no room for the other line, so a block
// keeps the full rectangle. The shape is 40 x 1.2 = 48 wide and 42 x 1.1 = 46.2 high.
TEST_F(LegacyTextboxes, HorizontalBoxOfSeveralLinesIsNotReduced) {
    CTextLine* block = pb::Block({LineAt(40, 100), LineAt(40, 130)});
    std::unique_ptr<nsPDFData::CTextBox> box(Box(CLayout(40, 100, 40, 42), 0, block));
    CRelationshipList rels;
    const std::wstring out = CTextboxWriter::writeRotatedTextbox(rels, job, *box, 1);
    EXPECT_EQ(Count(out, L"<w:t>ab</w:t>"), 2u);
    EXPECT_FLOAT_EQ(box->m_layout.pos.y, 100.0f);
    EXPECT_EQ(ShapeStyle(out), BoxStyle(L"38.000", L"100.000", L"48.000", L"46.200"));
}

// The content pointer is never set here, and the writer returns an empty string instead of an
// empty shape.
TEST_F(LegacyTextboxes, BoxWithoutContentWritesNothing) {
    nsPDFData::CTextBox box;
    CRelationshipList rels;
    EXPECT_EQ(CTextboxWriter::writeRotatedTextbox(rels, job, box, 1), L"");
}

}  // namespace
