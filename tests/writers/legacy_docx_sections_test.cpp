// Sections and spacer paragraphs of the legacy Word writer.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Common/BaseData/BaseData.h"
#include "DocxLib/DocxGenerate/Sections.h"
#include "DocxLibOld/DocxGenerate/LegacySections.h"
#include "analysis/page_builder.h"

namespace {

using nsDocxWriterOld::CSectionWriter;
using nsPDFData::CLayout;
using nsPDFData::CSize;
using nsPDFData::CTextLine;

// Checks the spacer paragraphs, column layout and page-closing part that the old Word writer's
// CSectionWriter returns as strings of WordprocessingML. Small helpers build flows of blocks at
// exact coordinates, and each test passes one to the writer and searches the result for fragments.
// The white paragraph tests also read two output arguments: whether something was written and how
// much of the gap is left. Coordinates go in as points and come out as twips, twenty to the point.
// Where the old writer should match nsDocxWriter, the two outputs are compared directly.
const CSize kPage(612, 792);

// Matches don't overlap, because the search resumes behind the previous hit. The searched text
// must not be empty, or the position would never advance.
size_t Count(const std::wstring& s, const std::wstring& what) {
    size_t n = 0;
    for (size_t p = s.find(what); p != std::wstring::npos; p = s.find(what, p + what.size())) ++n;
    return n;
}

// Sets the block's rectangle by hand, so the expected numbers depend on the arguments and not on
// what the page builder derives from the word. The raw pointer is meant to be put into a flow.
CTextLine* BlockAt(float x, float y, float w) {
    CTextLine* block = pb::Block({pb::Line({pb::Word(L"ab", {x, y, w, 12})})});
    block->m_layout = CLayout(x, y, w, 12);
    return block;
}

// A flow of `blocks` blocks whose top is at y.
std::unique_ptr<CTextLine> FlowAt(float y, int blocks, float x = 36) {
    // The blocks are appended directly, so the flow's own rectangle is set afterwards. Blocks are
    // 150 pt wide and start 200 pt apart, which leaves 50 pt between neighbours.
    std::unique_ptr<CTextLine> flow(pb::Flow({}));
    for (int i = 0; i < blocks; ++i) flow->m_lstChildren.push_back(BlockAt(x + 200.0f * i, y, 150));
    flow->m_layout = CLayout(x, y, 500, 12);
    return flow;
}

// The gap runs from 100, passed as the end of the preceding content, to the top of the flow.
TEST(LegacySections, WhiteParagraphGaps) {
    struct Case {
        float gap;
        const wchar_t* line;  // spacer height, or null when nothing is written
        float remainder;
    };
    // Heights are cut to whole twips: 0.96 pt is 19.2 and gives 19, 23.33 pt is 466.6 and gives
    // 466. Those 466 twips are 23.3 pt, leaving 0.03, yet the expected remainder is 0.05 lower at
    // -0.02; the 40 pt row shows the same 0.05. A gap of 0.95 pt or a negative one writes nothing
    // and comes back whole.
    const Case cases[] = {
        {0.95f, nullptr, 0.95f}, {0.96f, L"19", 0.0f},   {10.0f, L"200", 0.0f},
        {23.33f, L"466", -0.02f}, {40.0f, L"800", -0.05f}, {-5.0f, nullptr, -5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        auto flow = FlowAt(100.0f + c.gap, 2);
        // Both outputs start with values the unwritten cases must not return, so a call that left
        // them untouched would fail.
        bool written = true;
        float remainder = 99.0f;
        const std::wstring out =
            CSectionWriter::writeWhiteParagraph(100.0f, *flow, true, false, kPage, 1, written, remainder);
        EXPECT_NEAR(remainder, c.remainder, 0.002f);
        if (c.line == nullptr) {
            EXPECT_FALSE(written);
            EXPECT_EQ(out, L"");
            continue;
        }
        EXPECT_TRUE(written);
        EXPECT_NE(out.find(std::wstring(L"w:line=\"") + c.line + L"\" w:lineRule=\"exact\"/>"), std::wstring::npos);
        // one spacer indented to the flow, then a one-column continuous section in its paragraph
        EXPECT_NE(out.find(L"<w:ind w:left=\"720\" w:right=\"0\"/>"), std::wstring::npos);
        EXPECT_EQ(Count(out, L"<w:sectPr>"), 1u);
        EXPECT_EQ(Count(out, L"<w:type w:val=\"continuous\"/>"), 1u);
        // The flow has two blocks, but the section closed here belongs to the spacer above it and
        // so has no column list.
        EXPECT_EQ(Count(out, L"w:cols"), 0u);
    }
}

// The whole gap of 300 - 100 = 200 pt comes back as the remainder, so the caller can still place
// it. The page bookmark is requested too, but an empty result means it isn't written here.
TEST(LegacySections, OneBlockFlowNeverGetsAWhiteParagraph) {
    auto flow = FlowAt(300.0f, 1);
    bool written = true;
    float remainder = 0.0f;
    EXPECT_EQ(CSectionWriter::writeWhiteParagraph(100.0f, *flow, false, true, kPage, 3, written, remainder), L"");
    EXPECT_FALSE(written);
    EXPECT_FLOAT_EQ(remainder, 200.0f);
    // A flow without blocks counts like one of several.
    std::unique_ptr<CTextLine> empty(pb::Flow({}));
    empty->m_layout = CLayout(0, 300, 10, 10);
    EXPECT_NE(CSectionWriter::writeWhiteParagraph(100.0f, *empty, false, false, kPage, 3, written, remainder), L"");
    EXPECT_TRUE(written);
}

// The bookmark id is the page number less one, and the bookmark follows the closed paragraph
// properties because it is paragraph content, not a property.
TEST(LegacySections, WhiteParagraphCarriesThePageBookmarkAndNewPageSection) {
    auto flow = FlowAt(50.0f, 2, -20.0f);
    bool written = false;
    float remainder = 0.0f;
    const std::wstring out = CSectionWriter::writeWhiteParagraph(0.0f, *flow, false, true, kPage, 4, written, remainder);
    EXPECT_NE(out.find(L"\n\t\t</w:pPr>\n\t<w:bookmarkStart w:id=\"3\" w:name=\"PageMark4\"/>"
                       L"\n\t<w:bookmarkEnd w:id=\"3\"/>\n\t</w:p>"),
              std::wstring::npos);
    // a negative left edge is not indented; no w:type: the section starts a new page
    EXPECT_NE(out.find(L"<w:ind w:left=\"0\" w:right=\"0\"/>"), std::wstring::npos);
    EXPECT_EQ(Count(out, L"w:type"), 0u);
}

TEST(LegacySections, SpacerCopiesBreaksAndBookmarks) {
    // A count of zero or less wins over the break and bookmark flags: nothing is written even when
    // both are set.
    EXPECT_EQ(CSectionWriter::writeBlackSection(10, 0, 0, true, true, 1), L"");
    EXPECT_EQ(CSectionWriter::writeBlackSection(10, -2, 0, false, false, 1), L"");
    // The height of 10 pt becomes an exact line of 200 twips, and the left edge of -4 is raised to
    // 0.
    const std::wstring one = CSectionWriter::writeBlackSection(10, 1, -4, false, false, 1);
    EXPECT_EQ(one,
              L"\n\t<w:p>\n\t\t<w:pPr>\n\t\t\t<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"200\" "
              L"w:lineRule=\"exact\"/>\n\t\t\t<w:ind w:left=\"0\" w:right=\"0\"/>\n\t\t</w:pPr>\n\t</w:p>");
    EXPECT_EQ(CSectionWriter::writeBlackSection(10, 3, -4, false, false, 1), one + one + one);
    // A column break is run content.
    const std::wstring broken = CSectionWriter::writeBlackSection(10, 1, 0, true, false, 1);
    EXPECT_NE(broken.find(L"\n\t\t</w:pPr>\n\t\t<w:r><w:br w:type=\"column\"/></w:r>\n\t</w:p>"), std::wstring::npos);
    // A bookmark name stands once, whatever the count.
    EXPECT_EQ(Count(CSectionWriter::writeBlackSection(10, 2, 0, false, true, 7), L"w:name=\"PageMark7\""), 1u);
    // Never a negative or empty line height.
    EXPECT_NE(CSectionWriter::writeBlackSection(-3, 1, 0, false, false, 1).find(L"w:line=\"1\""), std::wstring::npos);
}

// Each column reaches from its block's left edge to the next one's, with the first starting at the
// page edge. The second block starts at 320 pt, so the columns are 320 x 20 = 6400 and (612 - 320)
// x 20 = 5840 twips, together the 12240 of the page.
TEST(LegacySections, ColumnsTileThePageWidth) {
    std::unique_ptr<CTextLine> flow(pb::Flow({BlockAt(36, 100, 250), BlockAt(320, 100, 256)}));
    const std::wstring out = CSectionWriter::writeSection(kPage, *flow, true, true);
    EXPECT_NE(out.find(L"\n\t\t\t\t<w:cols w:num=\"2\" w:equalWidth=\"0\">\n\t\t\t\t\t<w:col w:w=\"6400\" "
                       L"w:space=\"0\"/><w:col w:w=\"5840\"/>\n\t\t\t\t</w:cols>\n\t\t\t</w:sectPr>"),
              std::wstring::npos)
        << std::string(out.begin(), out.end());
    // Everything else is the Word writer's section.
    std::unique_ptr<CTextLine> single(pb::Flow({BlockAt(36, 100, 250)}));
    EXPECT_EQ(CSectionWriter::writeSection(kPage, *single, false, false),
              nsDocxWriter::CSectionWriter::writeSection(kPage, *single, false, false));

    // Overlapping blocks never give a negative space.
    std::unique_ptr<CTextLine> overlap(pb::Flow({BlockAt(36, 100, 300), BlockAt(200, 100, 300), BlockAt(400, 100, 100)}));
    const std::wstring o = CSectionWriter::writeSection(kPage, *overlap, false, false);
    // Three columns give only two spaces, since the last column carries no space attribute. The
    // widths follow the left edges 200 and 400: 4000, 4000 and 212 x 20 = 4240, although the first
    // block reaches to 336.
    EXPECT_EQ(Count(o, L"w:space=\"0\""), 2u);
    EXPECT_EQ(Count(o, L"w:space=\"-"), 0u);
    EXPECT_NE(o.find(L"<w:col w:w=\"4000\" w:space=\"0\"/>\n\t\t\t\t\t<w:col w:w=\"4000\" w:space=\"0\"/><w:col w:w=\"4240\"/>"),
              std::wstring::npos);
}

TEST(LegacySections, PageClosingPartIsTheWordWritersOwn) {
    EXPECT_EQ(CSectionWriter::writeGraphSect(kPage, true, 12), nsDocxWriter::CSectionWriter::writeGraphSect(kPage, true, 12));
    EXPECT_NE(CSectionWriter::writeGraphSect(kPage, false, 12).find(L"w:name=\"PageMark12\""), std::wstring::npos);
}

}  // namespace
