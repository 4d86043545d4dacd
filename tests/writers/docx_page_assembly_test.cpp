// Page assembly, sections, columns and spacer paragraphs of the Word writer.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Common/BaseData/BaseData.h"
#include "DocxLib/DocxGenerate/PageAssembly.h"
#include "DocxLib/DocxGenerate/Sections.h"
#include "writers/docx_package_kit.h"

namespace {

using nsDocxWriter::CPageWriter;
using nsDocxWriter::CRelationshipList;
using nsDocxWriter::CSectionWriter;
using nsPDFData::CLayout;
using nsPDFData::CSize;
using nsPDFData::CTextLine;

// Counts matches that do not overlap, as the search goes on behind the one just found. The text
// searched for must not be empty, or the position would never advance.
size_t Count(const std::wstring& s, const std::wstring& what)
{
    size_t n = 0;
    for (size_t p = s.find(what); p != std::wstring::npos; p = s.find(what, p + what.size())) ++n;
    return n;
}

// The size is compared first because the subtraction is unsigned and would wrap round for a string
// shorter than the tail.
bool EndsWith(const std::wstring& s, const std::wstring& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A block with a single word at a fixed height. Its layout is set by hand after building, since
// the section code works out columns from the x and width of the blocks: these two numbers decide
// the widths and gaps expected below.
CTextLine* BlockAt(float x, float w, const std::wstring& text)
{
    CTextLine* block = pb::Block({pb::Line({pb::Word(text, {x, 100, w, 12})})});
    block->m_layout = CLayout(x, 100, w, 12);
    return block;
}

// A blank flow carries no words; its height stands in the line spacing with the exact line mode.
// Both numbers are in points, so a height of 12 appears as 240 in the output, which counts in
// twentieths of a point.
CTextLine* BlankFlow(float height, float leftIndent)
{
    auto* flow = new CTextLine(nsPDFData::CTextBase::emFlow);
    flow->m_bBlank = true;
    flow->m_lineMode = nsPDFData::emLineExact;
    flow->m_fLineSpacing = height;
    flow->m_fLeftIndent = leftIndent;
    return flow;
}

// Each call starts with an empty relationship list and a fresh job state, so nothing carries over
// from one page to the next and two calls with the same page can be compared.
std::wstring Page(const nsPDFData::CTextPage& page, bool last, int number,
                  nsPDFData::EWordOption option = nsPDFData::emWordOption1)
{
    CRelationshipList rels;
    nsDocxWriter::CWordJobState job;
    return CPageWriter::getPageString(page, rels, job, L"/nonexistent", last, number, option);
}

// Widths and gaps are in twentieths of a point. The first column is 250 * 20 = 5000 wide, the gap
// is 320 - (36 + 250) = 34 points or 680, and the second column is 256 * 20 = 5120. The last
// column has no space after it. The page of 612 by 792 points becomes 12240 by 15840.
TEST(DocxSections, TwoBlocksGiveUnequalColumns)
{
    std::unique_ptr<CTextLine> flow(pb::Flow({BlockAt(36, 250, L"a"), BlockAt(320, 256, L"b")}));
    const std::wstring s = CSectionWriter::writeSection(CSize(612, 792), *flow, false, true);
    EXPECT_NE(s.find(L"\n\t\t\t\t<w:cols w:num=\"2\" w:equalWidth=\"0\">\n\t\t\t\t\t<w:col w:w=\"5000\" "
                     L"w:space=\"680\"/><w:col w:w=\"5120\"/>\n\t\t\t\t</w:cols>"),
              std::wstring::npos)
        << s;
    EXPECT_NE(s.find(L"<w:pgSz w:w=\"12240\" w:h=\"15840\"/>"), std::wstring::npos);
    // Without a w:type the section starts on a new page, which is the default of the format; that
    // is what the first section of a page needs.
    EXPECT_EQ(s.find(L"w:type"), std::wstring::npos);
}

TEST(DocxSections, ColumnGaps)
{
    // The first block ends at 36 + 250 = 286. A second block at 286 leaves 0, one at 200 would
    // leave -86 and is raised to 0, and one at 296 leaves 10 points, written as 200.
    struct Case {
        float x2;
        const wchar_t* space;
    } cases[] = {{286, L"w:space=\"0\""},   // touching blocks
                 {200, L"w:space=\"0\""},   // overlapping blocks: the format has no negative gap
                 {296, L"w:space=\"200\""}};
    for (const Case& c : cases) {
        std::unique_ptr<CTextLine> flow(pb::Flow({BlockAt(36, 250, L"a"), BlockAt(c.x2, 100, L"b")}));
        const std::wstring s = CSectionWriter::writeSection(CSize(612, 792), *flow, true, true);
        EXPECT_NE(s.find(c.space), std::wstring::npos) << c.x2 << "\n" << docx_kit::Utf8(s);
        EXPECT_NE(s.find(L"\n\t\t\t\t<w:type w:val=\"continuous\"/>"), std::wstring::npos);
    }
    std::unique_ptr<CTextLine> one(pb::Flow({BlockAt(36, 250, L"a")}));
    // A single block gets no w:cols at all, not one with a count of 1.
    EXPECT_EQ(CSectionWriter::writeSection(CSize(612, 792), *one, false, true).find(L"w:cols"), std::wstring::npos);
    std::unique_ptr<CTextLine> three(pb::Flow({BlockAt(36, 100, L"a"), BlockAt(150, 100, L"b"), BlockAt(260, 100, L"c")}));
    const std::wstring s3 = CSectionWriter::writeSection(CSize(612, 792), *three, false, false);
    EXPECT_NE(s3.find(L"w:num=\"3\""), std::wstring::npos);
    // Three columns have two gaps; the last column never carries one.
    EXPECT_EQ(Count(s3, L"w:space="), 2u);
    // Bare: the document's last section.
    EXPECT_EQ(s3.rfind(L"\n\t\t\t<w:sectPr>", 0), 0u);
}

TEST(DocxSections, PageMarginCarriesGutter)
{
    std::unique_ptr<CTextLine> flow(pb::Flow({BlockAt(36, 250, L"a")}));
    // The page margins are all zero, and w:gutter is written although it is zero too, since the
    // schema requires the attribute. The last argument asks for the wrapped form, which the two
    // checks at the end look for: the section inside the properties of a paragraph of its own.
    const std::wstring s = CSectionWriter::writeSection(CSize(612, 792), *flow, false, true);
    EXPECT_NE(s.find(L"\n\t\t\t\t\t<w:pgMar w:header=\"0\" w:footer=\"0\" w:top=\"0\" w:bottom=\"0\" w:left=\"0\" "
                     L"w:right=\"0\" w:gutter=\"0\"/>"),
              std::wstring::npos);
    EXPECT_EQ(s.rfind(L"\n\t<w:p>\n\t\t<w:pPr>\n\t\t\t<w:sectPr>", 0), 0u);
    EXPECT_TRUE(EndsWith(s, L"\n\t\t\t</w:sectPr>\n\t\t</w:pPr>\n\t</w:p>"));
}

TEST(DocxSections, Spacers)
{
    // A height of 10 points becomes an exact line of 200, so the spacer takes up just that much
    // whatever the font. It is a plain paragraph and opens no section.
    EXPECT_EQ(CSectionWriter::writeBlackSection(10, 0, false, false, 1),
              L"\n\t<w:p>\n\t\t<w:pPr>\n\t\t\t<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"200\" "
              L"w:lineRule=\"exact\"/>\n\t\t\t<w:ind w:left=\"0\" w:right=\"0\"/>\n\t\t</w:pPr>\n\t</w:p>");
    // The column break is run content.
    EXPECT_TRUE(EndsWith(CSectionWriter::writeBlackSection(10, 0, true, false, 1),
                         L"\n\t\t</w:pPr>\n\t\t<w:r><w:br w:type=\"column\"/></w:r>\n\t</w:p>"));
    // Unlike the spacer above, this one closes a section. The height of 12 gives the line of 240,
    // but the indent of 36 goes into the left margin of the section as 36 * 20 = 720 and the
    // paragraph's own indent stays 0.
    const std::wstring white = CSectionWriter::writeWhiteParagraph(12, 36, false, false, CSize(612, 792), 1);
    EXPECT_EQ(white.rfind(L"\n\t<w:p>\n\t\t<w:pPr>\n\t\t\t<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"240\" "
                          L"w:lineRule=\"exact\"/>\n\t\t\t<w:ind w:left=\"0\" w:right=\"0\"/>",
                          0),
              0u);
    EXPECT_NE(white.find(L"w:left=\"720\" w:right=\"0\" w:gutter=\"0\"/>"), std::wstring::npos) << docx_kit::Utf8(white);
    EXPECT_TRUE(EndsWith(white, L"</w:sectPr>\n\t\t</w:pPr>\n\t</w:p>"));
}

TEST(DocxSections, GraphSectCarriesThePageBookmark)
{
    // The bookmark has the page number in its name and the page number less one as its id, so page
    // 1 gets id 0 and page 12 gets id 11. Links look for the name; the id only ties the start to
    // its end and must be unique in the document.
    const std::wstring s = CSectionWriter::writeGraphSect(CSize(612, 792), true, 1);
    EXPECT_EQ(s.rfind(L"\n\t<w:p>\n\t\t<w:pPr>\n\t\t\t<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"240\" "
                      L"w:lineRule=\"exact\"/>\n\t\t\t<w:ind w:left=\"2000\" w:right=\"0\"/>\n\t\t</w:pPr>\n\t\t"
                      L"<w:bookmarkStart w:id=\"0\" w:name=\"PageMark1\"/>\n\t\t<w:bookmarkEnd w:id=\"0\"/></w:p>",
                      0),
              0u)
        << docx_kit::Utf8(s);
    const std::wstring s12 = CSectionWriter::writeGraphSect(CSize(612, 792), false, 12);
    EXPECT_NE(s12.find(L"<w:bookmarkStart w:id=\"11\" w:name=\"PageMark12\"/>"), std::wstring::npos);
    // With the flag off, the section follows the bookmark paragraph bare, as the end of the
    // document needs it.
    EXPECT_TRUE(EndsWith(s12, L"</w:p>\n\t\t\t<w:sectPr>\n\t\t\t\t\t<w:pgSz w:w=\"12240\" w:h=\"15840\"/>\n\t\t\t\t\t"
                              L"<w:pgMar w:header=\"0\" w:footer=\"0\" w:top=\"0\" w:bottom=\"0\" w:left=\"0\" "
                              L"w:right=\"0\" w:gutter=\"0\"/>\n\t\t\t</w:sectPr>"));
}

TEST(DocxSections, PageTextMargin)
{
    // The margin is the left edge less 5.9, held between 0 and 84: 50 gives 44.1, 89.9 just
    // reaches 84 and 200 stays there, while 3 and -10 give 0. The tolerance allows for single
    // precision.
    struct Case {
        float left;
        float expected;
    } cases[] = {{3, 0}, {6, 0.1f}, {50, 44.1f}, {89.9f, 84}, {200, 84}, {-10, 0}, {0, 0}};
    nsDocxWriter::CWordJobState job;
    for (const Case& c : cases) {
        CSectionWriter::setPageTextMargin(job, c.left, 0, 0, 0);
        EXPECT_NEAR(job.pageMarginStart, c.expected, 1e-4) << c.left;
    }
    // The single-precision 5.9 lies just above the double 5.9.
    CSectionWriter::setPageTextMargin(job, 5.9f, 0, 0, 0);
    EXPECT_GT(job.pageMarginStart, 0.0f);
    EXPECT_LT(job.pageMarginStart, 1e-6f);
}

TEST(DocxPageAssembly, EmptyPageIsItsClosingPart)
{
    auto page = pb::MakePage();
    // Without text the page is nothing but the closing part, bookmark included, so links to an
    // empty page still have a target. The flag is the reverse of last: a page in the middle gets
    // the wrapped section, the last one the bare section.
    EXPECT_EQ(Page(*page, false, 3), CSectionWriter::writeGraphSect(CSize(612, 792), true, 3));
    EXPECT_EQ(Page(*page, true, 12), CSectionWriter::writeGraphSect(CSize(612, 792), false, 12));
    // Option 2 gives an empty string, without even a bookmark or a section.
    EXPECT_EQ(Page(*page, true, 1, nsPDFData::emWordOption2), L"");
}

TEST(DocxPageAssembly, FlowsAndTheirSections)
{
    auto page = pb::MakePage();
    // Five flows, of which three write something: the pair of columns, the blank flow and the
    // single block. The empty flows must leave no section, so exactly three sections are expected,
    // and the one that closes the document must be found by looking past the empty flow at the
    // end.
    page->m_lstTexts.push_back(pb::Flow({BlockAt(36, 250, L"one"), BlockAt(320, 256, L"two")}));
    page->m_lstTexts.push_back(pb::Flow({}));  // writes nothing
    page->m_lstTexts.push_back(BlankFlow(12, 36));
    page->m_lstTexts.push_back(pb::Flow({BlockAt(36, 500, L"three")}));
    page->m_lstTexts.push_back(pb::Flow({}));  // an empty last flow does not keep the section wrapped

    // Both runs must agree in everything but the form of the last section.
    for (bool last : {false, true}) {
        const std::wstring s = Page(*page, last, 2);
        // The page bookmark leads; there is no closing part.
        EXPECT_EQ(s.rfind(L"\n\t<w:bookmarkStart w:id=\"1\" w:name=\"PageMark2\"/><w:bookmarkEnd w:id=\"1\"/>", 0), 0u);
        EXPECT_EQ(Count(s, L"w:name=\"PageMark"), 1u);
        // The indent of 2000 belongs to the closing paragraph of writeGraphSect. A page whose text
        // already wrote its sections must not get that paragraph, or its bookmark would be there
        // twice and a line would be added.
        EXPECT_EQ(s.find(L"w:left=\"2000\""), std::wstring::npos);
        EXPECT_EQ(Count(s, L"<w:sectPr>"), 3u);
        // First section new-page, the others continuous.
        EXPECT_EQ(Count(s, L"<w:type w:val=\"continuous\"/>"), 2u);
        EXPECT_LT(s.find(L"<w:sectPr>"), s.find(L"<w:type"));
        // The second block opens its column with a break in a run; the first does not.
        EXPECT_EQ(Count(s, L"<w:r><w:br w:type=\"column\"/></w:r>"), 1u);
        // The break comes between the two texts, so it belongs to the start of the second column
        // and not to the start of the first.
        EXPECT_LT(s.find(L">one<"), s.find(L"w:br"));
        EXPECT_LT(s.find(L"w:br"), s.find(L">two<"));
        if (last)
            EXPECT_TRUE(EndsWith(s, L"\n\t\t\t</w:sectPr>")) << docx_kit::Utf8(s.substr(s.size() - 200));
        else
            EXPECT_TRUE(EndsWith(s, L"\n\t\t\t</w:sectPr>\n\t\t</w:pPr>\n\t</w:p>"));
    }
}

TEST(DocxPageAssembly, LastBlankFlowEndsTheDocument)
{
    auto page = pb::MakePage();
    page->m_lstTexts.push_back(pb::Flow({BlockAt(36, 500, L"text")}));
    // The last flow is blank, so the section that ends the document comes from a white paragraph
    // instead of a text flow. It too has to be written bare, and there must be no further one
    // after it: two flows, two sections.
    page->m_lstTexts.push_back(BlankFlow(20, 0));
    const std::wstring s = Page(*page, true, 1);
    EXPECT_TRUE(EndsWith(s, L"\n\t\t\t</w:sectPr>"));
    EXPECT_EQ(Count(s, L"<w:sectPr>"), 2u);
}

TEST(DocxPageAssembly, BlankChildrenAndColumnBreaks)
{
    auto page = pb::MakePage();
    CTextLine* second = BlockAt(320, 256, L"b");
    // The blank child is put at the front of the second block, so the first thing written in that
    // column is a spacer and not the paragraph with "b". Its height of 10 points is found again as
    // the line of 200.
    auto* blank = new CTextLine(nsPDFData::CTextBase::emSection);
    blank->m_bBlank = true;
    blank->m_lineMode = nsPDFData::emLineExact;
    blank->m_fLineSpacing = 10;
    second->m_lstChildren.push_front(blank);
    page->m_lstTexts.push_back(pb::Flow({BlockAt(36, 250, L"a"), second, BlockAt(600, 10, L"c")}));
    const std::wstring s = Page(*page, false, 1);
    // The blank child opens the second column: its spacer carries the break.
    const size_t spacer = s.find(L"w:line=\"200\" w:lineRule=\"exact\"");
    // Stops here if the spacer is missing, since the comparisons of positions that follow would
    // mean nothing without it.
    ASSERT_NE(spacer, std::wstring::npos);
    const size_t br = s.find(L"<w:br w:type=\"column\"/>");
    // This is the first break of the page. It has to lie behind the line height of the spacer and
    // ahead of "b": placed with "b" instead, the spacer would end up at the foot of the first
    // column.
    EXPECT_GT(br, spacer);
    EXPECT_LT(br, s.find(L">b<"));
    // Three columns need two breaks. A third would mean that both the spacer and the paragraph
    // after it had opened the second column.
    EXPECT_EQ(Count(s, L"<w:br w:type=\"column\"/>"), 2u);
}

// A paragraph that the foot of the first column cut runs on in the second: its break stands inside the
// paragraph, the carried block opens with none, and the third column still opens with its own.
TEST(DocxPageAssembly, ParagraphCarriedIntoTheNextColumn)
{
    auto page = pb::MakePage();
    // This line belongs to the paragraph of the first block although it lies at x = 320 in the
    // second column. Its flag asks for the break inside the paragraph, right ahead of "two".
    CTextLine* carriedLine = pb::Line({pb::Word(L"two", {320, 100, 40, 12})});
    carriedLine->m_bColumnBreakBefore = true;
    CTextLine* first = pb::Block({pb::Node(nsPDFData::CTextBase::emSection,
                                           {pb::Line({pb::Word(L"one", {36, 700, 40, 12})}), carriedLine})});
    CTextLine* second = pb::Block({pb::Node(nsPDFData::CTextBase::emSection,
                                            {pb::Line({pb::Word(L"three", {320, 112, 40, 12})})})});
    // Tells the writer that this column has already been opened by the carried line. Without it
    // the block would write a break of its own, and "three" would move on to the third column.
    second->m_bColumnCarried = true;
    CTextLine* third = pb::Block({pb::Node(nsPDFData::CTextBase::emSection,
                                           {pb::Line({pb::Word(L"four", {500, 100, 40, 12})})})});
    page->m_lstTexts.push_back(pb::Flow({first, second, third}));
    const std::wstring s = Page(*page, true, 1);
    const std::wstring br = L"<w:r><w:br w:type=\"column\"/></w:r>";
    // One break stands inside the carried paragraph and one opens the third column; the second
    // block adds none.
    EXPECT_EQ(Count(s, br), 2u) << docx_kit::Utf8(s);
    const size_t one = s.find(L">one<");
    const size_t firstBreak = s.find(br);
    const size_t two = s.find(L">two<");
    ASSERT_TRUE(one < firstBreak && firstBreak < two) << docx_kit::Utf8(s);
    // One paragraph from "one" to "two".
    EXPECT_EQ(s.substr(one, two - one).find(L"</w:p>"), std::wstring::npos);
    // The search starts one character behind the first break, so it finds the one that opens the
    // third column.
    const size_t secondBreak = s.find(br, firstBreak + 1);
    EXPECT_LT(s.find(L">three<"), secondBreak);
    EXPECT_LT(secondBreak, s.find(L">four<"));
}

TEST(DocxPageAssembly, PaintingOrderAndOverlap)
{
    auto page = pb::MakePage();
    // The text covers x from 100 to 200 and y from 100 to 112. The late picture, from 150 to 160,
    // lies over it; the early one starts at 200 and only shares the edge, which does not count as
    // overlap.
    page->m_lstTexts.push_back(pb::Flow({BlockAt(100, 100, L"text")}));
    page->m_vecGraphics.push_back(pb::Graphic({0, 0, 50, 50}, {}, 9));
    auto* late = new nsPDFData::CImage();
    late->m_iCommandSeq = 12;
    late->m_layout = CLayout(150, 105, 10, 10);  // over the text
    auto* early = new nsPDFData::CImage();
    early->m_iCommandSeq = 5;
    early->m_layout = CLayout(200, 100, 10, 12);  // touches the text's right edge only
    // Added in the wrong order on purpose: the sequence numbers have to decide, not the place in
    // the list. The expected order is 5, the graphic, then 12.
    page->m_lstImages.push_back(late);
    page->m_lstImages.push_back(early);

    // The rectangles are worked out once and handed in, so each drawing is compared with the same
    // set of text blocks.
    const auto rects = CPageWriter::textRects(*page);
    ASSERT_EQ(rects.size(), 1u);
    for (auto option : {nsPDFData::emWordOption1, nsPDFData::emWordOption3}) {
        const auto entries = CPageWriter::sortedDrawings(*page, rects, option);
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_EQ(entries[0].image, early);
        EXPECT_TRUE(entries[1].isGraph);
        EXPECT_EQ(entries[2].image, late);
        EXPECT_TRUE(entries[2].overText);
        // Positioned output puts every picture behind the text.
        EXPECT_EQ(entries[0].overText, option == nsPDFData::emWordOption3);
    }
    // Nothing is drawn yet, so no empty drawing paragraph is left behind.
    EXPECT_EQ(Page(*page, false, 1).find(L"w:line=\"1\""), std::wstring::npos);
}

TEST(DocxPageAssembly, IsCross)
{
    // Two rectangles cross only if they overlap in both directions by more than an edge. The one
    // at 9,9 reaches one point into the square of 10 by 10; the one at 9,20 overlaps in x but lies
    // below it in y.
    struct Case {
        CLayout b;
        bool cross;
    } cases[] = {{{10, 0, 10, 10}, false},  // shares the right edge
                 {{0, 10, 10, 10}, false},  // shares the bottom edge
                 {{9, 9, 10, 10}, true},
                 {{2, 2, 1, 1}, true},      // inside
                 {{9, 20, 10, 10}, false}};
    const CLayout a(0, 0, 10, 10);
    for (const Case& c : cases) {
        EXPECT_EQ(nsDocxWriter::isCross(a, c.b), c.cross) << c.b.pos.x << "," << c.b.pos.y;
        // The first rectangle of the list touches none of the cases, so the answer depends on the
        // second. This shows that the search goes on past the first miss.
        EXPECT_EQ(nsDocxWriter::isCrossText(c.b, {CLayout(50, 50, 1, 1), a}), c.cross);
    }
    EXPECT_FALSE(nsDocxWriter::isCrossText(a, {}));
}

TEST(DocxPageAssembly, PositionedPageIsClosedByItsBookmarkParagraph)
{
    auto page = pb::MakePage();
    // Two flows with three blocks each, which would be two sections with three columns as flowing
    // text. In positioned output the columns play no part and each block is counted by itself,
    // hence the six boxes below.
    page->m_lstTexts.push_back(pb::Flow({BlockAt(36, 100, L"a"), BlockAt(150, 100, L"b"), BlockAt(260, 100, L"c")}));
    page->m_lstTexts.push_back(pb::Flow({BlockAt(36, 100, L"d"), BlockAt(150, 100, L"e"), BlockAt(260, 100, L"f")}));
    const std::wstring s = Page(*page, true, 4, nsPDFData::emWordOption3);
    // No flowing text: each block stands in a text box of its own, and the page ends with its
    // bookmark paragraph and a bare last section.
    size_t boxes = 0;
    for (size_t at = s.find(L"type=\"#_x0000_t202\""); at != std::wstring::npos;
         at = s.find(L"type=\"#_x0000_t202\"", at + 1)) {
        ++boxes;
    }
    EXPECT_EQ(boxes, 6u);
    const size_t word = s.find(L">a<");
    ASSERT_NE(word, std::wstring::npos);
    // Looks backwards from the word for the opening of a box. If there were none, the result would
    // be npos, which is greater than any position, and the check would fail.
    EXPECT_LT(s.rfind(L"<w:txbxContent>", word), word);
    // Compared with the bare form of page 4, so neither the blocks nor their boxes may write a
    // section behind it.
    EXPECT_TRUE(EndsWith(s, CSectionWriter::writeGraphSect(CSize(612, 792), false, 4))) << docx_kit::Utf8(s);
}

// Positioned output of a page that held a table: the table enters the text list as a flow and block
// of its own, and is written in a text box at its rectangle with every cell's text; each word of
// the page model stands in exactly one w:t, and no text box is left without a final paragraph.
TEST(DocxPageAssembly, PositionedPageWritesItsTableInABox)
{
    auto page = pb::MakePage();
    page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"Heading", {72, 30, 40, 12})}));
    // Two rows of 25 points with edges at 50, 75 and 100, and two columns of 100 points with edges
    // at 50, 150 and 250. Together they fill the table's rectangle of 200 by 50 at 50,50.
    auto* table = pb::Table(CLayout(50, 50, 200, 50), {50, 75, 100}, {50, 150, 250});
    const wchar_t* cellText[2][2] = {{L"North", L"Twelve"}, {L"South", L"Seven"}};
    for (int r = 1; r <= 2; ++r) {
        for (int c = 1; c <= 2; ++c) {
            auto* cell = new nsPDFData::CLogicUnitCell();
            // Start and end are the same cell, so nothing is merged. Rows and columns are counted
            // from 1, which is why the loops start there and the positions below subtract 1.
            cell->m_startCell = cell->m_endCell = nsPDFData::CBaseUnitCellNum(r, c);
            // The words stand 10 points right of and 5 points below the corner of their cell: the
            // last cell starts at 150,75 and its word at 160,80.
            const float x = 60.0f + 100.0f * static_cast<float>(c - 1);
            const float y = 55.0f + 25.0f * static_cast<float>(r - 1);
            cell->m_pContent = pb::Block({pb::Line({pb::Word(cellText[r - 1][c - 1], {x, y, 30, 11})})});
            table->m_vecCells.push_back(cell);
        }
    }
    auto* tableBlock = pb::Block({});
    tableBlock->m_lstChildren.push_back(table);
    // Block and flow have no words to take a position from, so they get the rectangle of the
    // table. The box is looked for at exactly that place below.
    tableBlock->m_layout = table->m_layout;
    auto* tableFlow = pb::Flow({tableBlock});
    tableFlow->m_layout = table->m_layout;
    page->m_lstTexts.push_back(tableFlow);

    const std::wstring s = Page(*page, true, 1, nsPDFData::emWordOption3);
    // One box for the heading and one for the whole table; the cells must not get boxes of their
    // own.
    EXPECT_EQ(Count(s, L"type=\"#_x0000_t202\""), 2u) << docx_kit::Utf8(s);
    EXPECT_EQ(Count(s, L"<w:tbl>"), 1u);
    EXPECT_EQ(Count(s, L"<w:tc>"), 4u);
    const size_t tbl = s.find(L"<w:tbl>");
    ASSERT_NE(tbl, std::wstring::npos);
    // The nearest shape ahead of the table is the box that holds it, so its style must carry the
    // corner of the table, 50 points from the left and from the top.
    const size_t box = s.rfind(L"<v:shape ", tbl);
    ASSERT_NE(box, std::wstring::npos);
    const std::wstring placed = L"<v:shape style=\"position:absolute;margin-left:50.000pt;margin-top:50.000pt;";
    EXPECT_EQ(s.compare(box, placed.size(), placed), 0) << docx_kit::Utf8(s.substr(box, 80));
    EXPECT_GT(s.find(L"</w:txbxContent>", tbl), s.find(L"</w:tbl>", tbl));
    size_t words = 0;
    // The four characters "<w:t" also begin the tags of tables, rows and cells, so the character
    // behind them decides: only ">" or a blank makes it a text element. Texts made up of blanks
    // alone are not counted as words.
    for (size_t at = s.find(L"<w:t"); at != std::wstring::npos; at = s.find(L"<w:t", at + 1)) {
        const wchar_t next = s[at + 4];
        if (next != L'>' && next != L' ') continue;  // w:tbl, w:tc, w:tr, w:txbxContent, ...
        const size_t open = s.find(L'>', at) + 1;
        const std::wstring text = s.substr(open, s.find(L'<', open) - open);
        if (text.find_first_not_of(L' ') != std::wstring::npos) ++words;
    }
    // The heading and four cells. The total guards against extra text, and the loop below against
    // a word that is written twice while another is lost.
    EXPECT_EQ(words, 5u);
    for (const wchar_t* w : {L"Heading", L"North", L"Twelve", L"South", L"Seven"})
        EXPECT_EQ(Count(s, std::wstring(L">") + w + L"<"), 1u) << docx_kit::Utf8(w);
    for (size_t at = s.find(L"</w:txbxContent>"); at != std::wstring::npos; at = s.find(L"</w:txbxContent>", at + 1))
        EXPECT_EQ(s.rfind(L"</w:p>", at) + 6, s.rfind(L'\n', at)) << "a text box ends with a paragraph";

    docx_kit::DocxJob job;
    job.Run({page.get()}, nsPDFData::emWordOption3);
    ASSERT_TRUE(job.ok);
    EXPECT_LINT_CLEAN(job, job.out);
}

// Pages through the whole writer: the package passes the linter (schema order, run-only breaks,
// no negative values, a body that ends with its section, bookmarks behind every page link).
TEST(DocxPageAssembly, DocumentPassesTheLinter)
{
    docx_kit::DocxJob job;
    std::vector<std::unique_ptr<nsPDFData::CTextPage>> pages;
    for (int i = 0; i < 3; ++i) {
        auto page = pb::MakePage();
        // The page in the middle stays empty, so its bookmark comes from the closing part while
        // the other two carry theirs ahead of the text. The document thus holds both kinds.
        if (i != 1) {
            page->m_lstTexts.push_back(pb::Flow({BlockAt(36, 250, L"left"), BlockAt(300, 250, L"right")}));
            page->m_lstTexts.push_back(BlankFlow(18, 20));
            page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"Tail", {72, 500, 30, 12})}));
        }
        pages.push_back(std::move(page));
    }
    nsPDFData::CTextWord* link = pb::Word(L"see", {72, 600, 20, 12});
    link->m_link.m_iKind = 3;
    // The target is page 2, the empty one, so the link relies on a bookmark that stands in the
    // closing paragraph and not on one ahead of text.
    link->m_link.m_wstrAddress = L"2";
    // A link back to a page already written lands on its bookmark.
    pages[2]->m_lstTexts.push_back(pb::Flow({pb::Block({pb::Line({link})})}));
    // Only plain pointers are handed over; the vector keeps the pages and must live until the job
    // has run.
    job.Run({pages[0].get(), pages[1].get(), pages[2].get()});
    ASSERT_TRUE(job.ok);
    EXPECT_LINT_CLEAN(job, job.out);
    docx_kit::ZipArchive zip(job.out);
    const std::string doc = zip.Text("word/document.xml");
    EXPECT_NE(doc.find("w:anchor=\"PageMark2\""), std::string::npos);
    for (const char* mark : {"PageMark1", "PageMark2", "PageMark3"}) EXPECT_NE(doc.find(mark), std::string::npos);
    // The last section has to be the last child of the body, with nothing between it and the
    // closing tag but the line break.
    EXPECT_NE(doc.find("</w:sectPr>\n</w:body>"), std::string::npos);

    // A reader keeps the bookmarks that stand ahead of a page's first paragraph.
    if (!docx_kit::HaveProgram("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    // A profile in the scratch folder keeps the run apart from the user's own settings and from an
    // office that is already open, which would hold the lock on the shared profile.
    const std::string profile = "-env:UserInstallation=file://" + job.scratch.at("lo-profile");
    const auto r = docx_kit::RunTool({"soffice", profile, "--headless", "--convert-to", "fodt", "--outdir",
                                      job.scratch.at("lo"), job.out},
                                     job.scratch.at("lo.log"));
    ASSERT_EQ(r.status, 0) << r.output;
    // The flat format is one XML file, so the bookmarks can be searched for without unpacking
    // anything. The converter keeps the base name of the input, hence "out.fodt".
    const std::string flat = helpers_test::ReadBytes(job.scratch.at("lo/out.fodt"));
    ASSERT_FALSE(flat.empty()) << r.output;
    for (const char* mark : {"PageMark1", "PageMark2", "PageMark3"})
        EXPECT_NE(flat.find(std::string("text:name=\"") + mark + "\""), std::string::npos) << mark;
    EXPECT_NE(flat.find("xlink:href=\"#PageMark2\""), std::string::npos);
}

// LibreOffice reads a two-column page as one page with both columns' text.
TEST(DocxPageAssembly, LibreOfficeKeepsTwoColumnsOnOnePage)
{
    // Both programs are needed for the page count. The tool for the text is asked for separately
    // further down, so the test still checks the number of pages without it.
    if (!docx_kit::HaveProgram("soffice") || !docx_kit::HaveProgram("pdfinfo"))
        GTEST_SKIP() << "LibreOffice or pdfinfo is not installed";
    docx_kit::DocxJob job;
    auto page = pb::MakePage();
    page->m_lstTexts.push_back(pb::Flow({BlockAt(36, 250, L"Leftcolumn"), BlockAt(320, 256, L"Rightcolumn")}));
    job.Run({page.get()});
    ASSERT_TRUE(job.ok);
    const std::string profile = "-env:UserInstallation=file://" + job.scratch.at("lo-profile");
    const auto r = docx_kit::RunTool({"soffice", profile, "--headless", "--convert-to", "pdf", "--outdir",
                                      job.scratch.at("lo"), job.out},
                                     job.scratch.at("lo.log"));
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string pdf = job.scratch.at("lo/out.pdf");
    ASSERT_FALSE(helpers_test::ReadBytes(pdf).empty()) << r.output;
    const auto info = docx_kit::RunTool({"pdfinfo", pdf}, job.scratch.at("info.log"));
    const size_t pages = info.output.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info.output;
    // Skips the six characters of "Pages:"; stoi passes over the blanks ahead of the number and
    // stops behind its digits. A column break read as a page break would give 2 here.
    EXPECT_EQ(std::stoi(info.output.substr(pages + 6)), 1) << info.output;
    if (docx_kit::HaveProgram("pdftotext")) {
        // With "-layout" the text keeps its places on the page, so columns that stand side by side
        // share a line; "-" sends the text to the output that is examined here.
        const auto text = docx_kit::RunTool({"pdftotext", "-layout", pdf, "-"}, job.scratch.at("text.log"));
        const size_t left = text.output.find("Leftcolumn");
        ASSERT_NE(left, std::string::npos) << text.output;
        // Side by side: both words on the same printed line.
        const size_t lineEnd = text.output.find('\n', left);
        EXPECT_NE(text.output.substr(left, lineEnd - left).find("Rightcolumn"), std::string::npos) << text.output;
    }
}

}  // namespace
