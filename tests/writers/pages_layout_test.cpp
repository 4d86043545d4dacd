// Pages body text: the runs of a line, the chunks of a paragraph, break elements, column boxes,
// reserved heights and floating text boxes, driven through the writer's layout members.

#include <cmath>

#include "Common/BaseData/Tables.h"
#include "pages_writer_kit.h"

namespace {

using nsPDFData::CLayout;
using nsPDFData::CTextLine;
using pages_kit::Count;
using pages_kit::Para;
using pages_kit::Session;
using pages_kit::W;

// A line of words of the given measured height.
CTextLine* LineH(const std::wstring& text, float y, float h) { return pb::Line({W(text, 40, y, h)}); }

// Returns the k-th paragraph style that the writer has recorded, in the order of writing. Using
// at() turns a missing style into an exception instead of a read past the end.
const SectionInfo& Style(Session& s, size_t k) { return *s.writer.m_pStyleSheetHelper->m_vecSectionInfo.at(k); }

TEST(PagesRuns, SpaceStylesNumberedAcrossTheLine)
{
    // The first argument is the number of pages in the document; a second argument of true turns
    // on text boxes.
    Session s(1);
    std::unique_ptr<CTextLine> line(pb::Line({W(L"one", 40, 10), W(L"two", 70, 10), W(L"six", 100, 10)}));
    std::vector<float> tabs;
    float height = 0;
    // The runs are the return value. The tab stops and the line height come back through the
    // references, and the styles are added to the writer's own member, so one call has to be
    // checked in several places.
    const std::wstring runs = s.writer.GetPdfWords(line.get(), tabs, 40, height);
    // every word gets a space style of its own; blanks stay in the word's run (readers drop blank-only runs)
    const std::wstring& styles = s.writer.m_wstrCharacterStyles;
    // The last word of a line gets an id with a hyphen before the number, so the three ids don't
    // share one pattern.
    for (const wchar_t* id : {L"sfa:ID=\"character-style-for-space0\"", L"sfa:ID=\"character-style-for-space1\"",
                              L"sfa:ID=\"character-style-for-space-2\""})
        EXPECT_NE(styles.find(id), std::wstring::npos) << pages_kit::Utf8(id);
    EXPECT_NE(runs.find(L">one </sf:span>"), std::wstring::npos);
    // No run may consist of a blank alone, or the gap between two words would be lost in readers.
    EXPECT_EQ(runs.find(L"> </sf:span>"), std::wstring::npos);
    EXPECT_EQ(height, 10.0f);
    // One number is used up per word. The counter belongs to the writer and runs on from line to
    // line, which keeps the ids unique.
    EXPECT_EQ(s.writer.m_iSpaceStyleNum, 3);
    // every word and space style is defined on the page's character styles
}

TEST(PagesRuns, LinksTabsAndEmptyLines)
{
    Session s(1);
    // Kind 1 is a web address, 2 a mail address and 3 a page of the document, as the expected
    // results below show.
    auto link = [](nsPDFData::CTextWord* w, int kind, const wchar_t* address) {
        w->m_link.m_iKind = kind;
        w->m_link.m_wstrAddress = address;
        return w;
    };
    std::unique_ptr<CTextLine> line(pb::Line({W(L"a", 40, 10), link(W(L"see", 60, 10), 3, L"2"),
                                              link(W(L"x", 90, 10), 1, L"http://a.example/"),
                                              link(W(L"y", 110, 10), 2, L"b@c.example")}));
    std::vector<float> tabs;
    float height = 0;
    const std::wstring runs = s.writer.GetPdfWords(line.get(), tabs, 40, height);
    EXPECT_EQ(Count(runs, L"<sf:link "), 2u);
    EXPECT_NE(runs.find(L"href=\"http://a.example/\""), std::wstring::npos);
    // A mail address gets the mailto: scheme and a fixed subject, with the blank in it
    // percent-encoded.
    EXPECT_NE(runs.find(L"href=\"mailto:b@c.example?subject=email%20subject\""), std::wstring::npos);
    EXPECT_EQ(runs.find(L"href=\"2\""), std::wstring::npos);  // a page link is plain text

    // a tab puts a stop at the next word's left edge, from the block's x; none after the last word
    auto tabbed = [](nsPDFData::CTextWord* w) {
        // A trailing-space count of -1 marks a tab after the word.
        w->m_iTrailingSpaces = -1;
        w->m_fTabPos = 30;
        return w;
    };
    std::unique_ptr<CTextLine> tabLine(pb::Line({tabbed(W(L"a", 40, 10)), tabbed(W(L"b", 100, 10))}));
    tabs.clear();
    const std::wstring tabRuns = s.writer.GetPdfWords(tabLine.get(), tabs, 40, height);
    // The stop is the next word's left edge less the block's x: 100 - 40 = 60. The value 30 in
    // m_fTabPos doesn't enter into it. The second word is marked with a tab too, but nothing
    // follows it, so there is just one stop.
    EXPECT_EQ(tabs, std::vector<float>({60.0f}));
    // The number is 4 because the four words of the line before have used 0 to 3 in this same
    // session.
    EXPECT_NE(tabRuns.find(L"sf:style=\"character-style-for-space4\"><sf:tab /></sf:span>"), std::wstring::npos)
        << pages_kit::Utf8(tabRuns);

    std::unique_ptr<CTextLine> empty(pb::EmptyLine(CLayout(0, 0, 10, 10)));
    tabs.clear();
    // An arbitrary value that shows whether the call writes to height; an empty line must leave it
    // alone.
    height = 7;
    EXPECT_EQ(s.writer.GetPdfWords(empty.get(), tabs, 0, height), L"");
    EXPECT_TRUE(tabs.empty());
    EXPECT_EQ(height, 7.0f);
}

TEST(PagesParagraphs, ChunksOfEqualLineHeight)
{
    Session s(1);
    // The layout members are called directly here, so the page number has to be set by hand. The
    // writer compares it with the page count when it chooses a break.
    s.writer.m_iCurPage = 1;
    // The heights 12.0 and 12.005 are close enough to share a chunk, while 14.0 starts a new one.
    // Three lines therefore give two sf:p elements, each with its own line spacing.
    std::unique_ptr<CTextLine> p(Para({LineH(L"a", 10, 12.0f), LineH(L"b", 24, 12.005f), LineH(L"c", 38, 14.0f)}));
    p->m_fSpaceAfter = 6;
    const std::wstring out = s.writer.GetPdfLines(p.get(), true, false, false, true, true, 40, false, 0, false, false);
    EXPECT_EQ(Count(out, L"<sf:p "), 2u);
    EXPECT_NE(out.find(L"<sf:br/></sf:p><sf:p "), std::wstring::npos);
    ASSERT_EQ(s.writer.m_pStyleSheetHelper->m_vecSectionInfo.size(), 2u);
    EXPECT_FLOAT_EQ(Style(s, 0).m_lineSpacing, 12.0f);
    // Space after belongs to the paragraph as a whole, so only its last chunk carries the 6; on
    // the first chunk it would open a gap in the middle of the text.
    EXPECT_EQ(Style(s, 0).m_spaceAfter, 0.0f);
    EXPECT_FLOAT_EQ(Style(s, 1).m_lineSpacing, 14.0f);
    EXPECT_FLOAT_EQ(Style(s, 1).m_spaceAfter, 6.0f);

    struct Case {
        const char* name;
        nsPDFData::ELineMode mode;
        float value, lineHeight, spacing;
    };
    // Exact mode takes the given 15 and ignores the measured heights. Multiple mode scales the
    // measured height by value / 12, so 10 * 18 / 12 = 15. Single mode uses the measured height
    // cut down to tenths, so 12.37 becomes 12.3.
    for (const Case c : {Case{"exact 15", nsPDFData::emLineExact, 15, 10, 15},
                         Case{"multiple 18/12", nsPDFData::emLineMultiple, 18, 10, 15},
                         Case{"truncated to tenths", nsPDFData::emLineSingle, 12, 12.37f, 12.3f}}) {
        Session t(1);
        t.writer.m_iCurPage = 1;
        std::unique_ptr<CTextLine> q(Para({LineH(L"a", 10, c.lineHeight), LineH(L"b", 30, c.lineHeight + 3)}));
        // Only exact mode is tried with lines of unequal height, where it must still give one
        // paragraph. The other modes get a single line, so that a split by height can't affect the
        // count.
        if (c.mode != nsPDFData::emLineExact) q.reset(Para({LineH(L"a", 10, c.lineHeight)}));
        q->m_lineMode = c.mode;
        q->m_fLineSpacing = c.value;
        const std::wstring o = t.writer.GetPdfLines(q.get(), true, false, false, true, true, 40, false, 0, false, false);
        EXPECT_EQ(Count(o, L"<sf:p "), 1u) << c.name;
        EXPECT_NEAR(Style(t, 0).m_lineSpacing, c.spacing, 1e-4) << c.name;
    }
    // the 0.07 cut off from 12.37 goes to the surplus: its whole hundredths become space after
    Session u(1);
    u.writer.m_iCurPage = 1;
    std::unique_ptr<CTextLine> r(Para({LineH(L"a", 10, 12.37f)}));
    u.writer.GetPdfLines(r.get(), true, false, false, true, true, 40, false, 0, false, false);
    // In floats the part cut off can come out just below 0.07, which gives 0.06 of space and
    // almost 0.01 left over instead of 0.07 and nothing. The test therefore fixes the sum and only
    // bounds the two parts, so that either outcome passes and no height is lost.
    EXPECT_NEAR(Style(u, 0).m_spaceAfter + u.writer.m_fSurplus, 0.07f, 1e-4);
    EXPECT_GT(Style(u, 0).m_spaceAfter, 0.055f);
    EXPECT_LT(u.writer.m_fSurplus, 0.01f);
}

TEST(PagesParagraphs, BreakAtTheEndOfAParagraph)
{
    struct Case {
        const char* name;
        int page;
        bool body, endsPage, inBox, lastParagraph, lastColumn;
        const wchar_t* ending;
    };
    // A section break needs a body item that ends its page and a page that isn't the last. A
    // column that isn't the last one ends in a column break. Text inside a box gets no break even
    // with the page-ending flag set, and neither does the end of the document. The remaining cases
    // end in a plain line break.
    const Case cases[] = {
        {"ends page 1 of 2", 1, true, true, false, true, true, L"<sf:sectbr /></sf:p>"},
        {"ends the last page", 2, true, true, false, true, true, L"</sf:span></sf:p>"},
        {"column not last", 1, false, false, false, true, false, L"<sf:contbr/></sf:p>"},
        {"inside a box", 1, true, true, true, true, true, L"</sf:span></sf:p>"},
        {"not the last paragraph", 1, true, false, false, false, true, L"<sf:br/></sf:p>"},
        {"last of a flowing body item", 1, true, false, false, true, true, L"<sf:br/></sf:p>"},
    };
    for (const Case& c : cases) {
        // Two pages, so that page 1 has a page after it and page 2 is the last.
        Session s(2);
        s.writer.m_iCurPage = c.page;
        std::unique_ptr<CTextLine> p(Para({LineH(L"a", 10, 10)}));
        const std::wstring out = s.writer.GetPdfLines(p.get(), c.body, c.endsPage, c.inBox, c.lastParagraph,
                                                      c.lastColumn, 40, false, 0, false, false);
        // Without this check a shorter output would make the subtraction below wrap around, and
        // substr would throw.
        ASSERT_GE(out.size(), std::wcslen(c.ending)) << c.name;
        EXPECT_EQ(out.substr(out.size() - std::wcslen(c.ending)), c.ending) << c.name << ": " << pages_kit::Utf8(out);
    }
}

TEST(PagesFlows, ColumnsBecomeOneTextBox)
{
    Session s(1, true);
    s.writer.m_iCurPage = 1;
    std::unique_ptr<CTextLine> flow(pb::Flow({pb::Block({Para({pb::Line({W(L"left", 50, 100)})})}),
                                              pb::Block({Para({pb::Line({W(L"right", 300, 100)})})})}));
    // Layouts are set by hand so that the expected numbers follow from these three lines. The
    // columns start at 50 and 300 and are 200 and 250 wide, which leaves a gap of 50 between them.
    flow->m_lstChildren.front()->m_layout = CLayout(50, 100, 200, 40);
    flow->m_lstChildren.back()->m_layout = CLayout(300, 100, 250, 40);
    flow->m_layout = CLayout(50, 100, 500, 40);
    s.writer.GetPdfBlocks(flow.get(), true);
    const std::wstring& d = s.writer.m_wstrPageDrawables;
    // The box starts at the page's left edge, so its width is the flow's x plus its width, 50 +
    // 500 = 550. Its height is the flow's 40 plus 1.
    EXPECT_NE(d.find(L"<sf:size sfa:w=\"550\" sfa:h=\"41\"/><sf:position sfa:x=\"0\" sfa:y=\"100\"/>"), std::wstring::npos)
        << pages_kit::Utf8(d);
    EXPECT_NE(d.find(L"sf:layoutstyle=\"SFWPLayoutStyle-24\""), std::wstring::npos);
    const CPageStyleSheetHelepr& sheet = *s.writer.m_pStyleSheetHelper;
    // Each column is given as the space before it and its own width, both as shares of the box.
    // The parts 50, 200, 50 and 250 add up to the full 550. The last argument is true for the
    // first column only.
    const std::wstring columns = sheet.GetColumnStr(1, 50.0f / 550.0f, 200.0f / 550.0f, true) +
                                 sheet.GetColumnStr(2, 50.0f / 550.0f, 250.0f / 550.0f, false);
    EXPECT_NE(s.writer.m_wstrImageAndLayoutStyles.find(columns), std::wstring::npos);
    // The counter holds the number last used, the same 24 as in the box's layout style.
    EXPECT_EQ(s.writer.m_iLayoutStyleNum, 24);

    // with text boxes a one-block flow is a box of its block's width with the default layout
    Session t(1, true);
    t.writer.m_iCurPage = 1;
    std::unique_ptr<CTextLine> one(pb::Flow({pb::Block({Para({pb::Line({W(L"only", 80, 200)})})})}));
    one->m_lstChildren.front()->m_layout = CLayout(80, 200, 120, 30);
    t.writer.GetPdfBlocks(one.get(), true);
    // The height is again the layout's plus 1, 30 + 1 = 31. A single block needs no column layout,
    // so the default style is named instead of a numbered one.
    EXPECT_NE(t.writer.m_wstrPageDrawables.find(L"<sf:size sfa:w=\"120\" sfa:h=\"31\"/><sf:position sfa:x=\"0\" "
                                                L"sfa:y=\"200\"/>"),
              std::wstring::npos);
    EXPECT_NE(t.writer.m_wstrPageDrawables.find(L"sf:layoutstyle=\"graphic-textbox-layout-style-default\""),
              std::wstring::npos);
}

TEST(PagesFlows, ReservedHeightsAndTablesInTheBody)
{
    Session s(2);
    s.writer.m_iCurPage = 1;
    const std::wstring empty = L"sf:style=\"paragraph-style-emptyspace\"";
    // A height of 25 gives two paragraphs in the empty-space style and a third in another style. A
    // height of 0 still gives one paragraph, and a negative height gives none.
    std::wstring out = s.writer.GetEmptyParagraphElements(25);
    EXPECT_EQ(Count(out, L"<sf:p "), 3u);
    EXPECT_EQ(Count(out, empty), 2u);
    EXPECT_EQ(Count(s.writer.GetEmptyParagraphElements(0), L"<sf:p "), 1u);
    EXPECT_EQ(s.writer.GetEmptyParagraphElements(-1), L"");
    // A gap from nonsense coordinates ends, bounded (counted in a float, it never did).
    EXPECT_EQ(Count(s.writer.GetEmptyParagraphElements(3e9f), empty), 1500u);

    // A paragraph whose only child is a table of one cell, 100 wide and 25 high. It has no text
    // line of its own, so any break after it needs a paragraph made for the purpose.
    auto tablePara = [] {
        CTextLine* p = Para({});
        p->m_lstChildren.push_back(pb::Table(CLayout(40, 100, 100, 25), {100, 125}, {40, 140}));
        return p;
    };
    // a table inside the flowing body reserves its height with empty paragraphs
    std::unique_ptr<CTextLine> p(tablePara());
    // The three paragraphs match GetEmptyParagraphElements(25) above, as the table is 25 high. The
    // table itself goes to the page's drawables and not into the returned body text.
    out = s.writer.GetPdfLines(p.get(), true, false, false, true, true, 40, false, 0, false, false);
    EXPECT_EQ(Count(out, L"<sf:p "), 3u);
    EXPECT_NE(s.writer.m_wstrPageDrawables.find(L"<sf:tabular-info "), std::wstring::npos);
    // a table that closes the page gives only the section break, and nothing on the last page
    std::unique_ptr<CTextLine> q(tablePara());
    out = s.writer.GetPdfLines(q.get(), true, true, false, true, true, 40, false, 0, true, false);
    EXPECT_EQ(out, L"<sf:p " + empty + L"><sf:sectbr /></sf:p>");
    // Page 2 of 2 has no page to break to, so the same call returns nothing at all.
    s.writer.m_iCurPage = 2;
    std::unique_ptr<CTextLine> r(tablePara());
    EXPECT_EQ(s.writer.GetPdfLines(r.get(), true, true, false, true, true, 40, false, 0, true, false), L"");
}

TEST(PagesFlows, TableInAColumnBreaksBeforeTheNextLine)
{
    Session s(1, true);
    s.writer.m_iCurPage = 1;
    CTextLine* tablePara = Para({});
    tablePara->m_lstChildren.push_back(pb::Table(CLayout(40, 100, 100, 25), {100, 125}, {40, 140}));
    std::unique_ptr<CTextLine> flow(
        pb::Flow({pb::Block({tablePara}), pb::Block({Para({pb::Line({W(L"next", 300, 100)})})})}));
    // The table's column has no text line that could carry the column break, so the break is held
    // back and written in an empty paragraph just before the text of the next column.
    s.writer.GetPdfBlocks(flow.get(), false);
    EXPECT_NE(s.writer.m_wstrPageDrawables.find(L"<sf:p sf:style=\"paragraph-style-emptyspace\"><sf:contbr />"
                                                L"</sf:p><sf:p "),
              std::wstring::npos);
    // The held-back break must be used up once it is written, or it would still be waiting when
    // later text is laid out.
    EXPECT_FALSE(s.writer.m_bPendingColumnBreak);
}

TEST(PagesFlows, NoTextBoxOfBreaksOverATable)
{
    // A box holding no word shows nothing, but laid over the page's table it makes readers show
    // the table's cells empty; the page's section break belongs to the body alone.
    const std::wstring sectionBreak = L"<sf:p sf:style=\"paragraph-style-emptyspace\"><sf:sectbr /></sf:p>";
    struct Case {
        const char* name;
        bool wordAfterTable;
        bool blankBeforeTable;
    };
    // The section break is expected in the body in each case; what changes is whether a text box
    // is made, and that depends on there being a word.
    const Case cases[] = {
        {"table alone, ending the page", false, false},
        {"blank line, then the table", false, true},
        {"table, then a line of words", true, false},
    };
    for (const Case& c : cases) {
        // Two pages, so that page 1 really has a section break to place.
        Session s(2, true);
        s.writer.m_iCurPage = 1;
        CTextLine* tablePara = Para({});
        tablePara->m_lstChildren.push_back(pb::Table(CLayout(40, 100, 100, 25), {100, 125}, {40, 140}));
        CTextLine* block = pb::Block({tablePara});
        if (c.blankBeforeTable) {
            CTextLine* blank = Para({});
            // A blank paragraph is content without a word. It must not be enough to bring a box
            // into being.
            blank->m_bBlank = true;
            block->m_lstChildren.push_front(blank);
        }
        if (c.wordAfterTable) block->m_lstChildren.push_back(Para({pb::Line({W(L"below", 40, 130)})}));
        // The block covers the table and the line below it, from y 100 to 145.
        block->m_layout = CLayout(40, 100, 100, 45);
        std::unique_ptr<CTextLine> flow(pb::Flow({block}));
        const std::wstring body = s.writer.GetPdfBlocks(flow.get(), true);
        const std::wstring& d = s.writer.m_wstrPageDrawables;
        // The body holds the section break and nothing else, even when there are words, because
        // with text boxes on the words go to the drawables.
        EXPECT_EQ(body, sectionBreak) << c.name;
        EXPECT_NE(d.find(L"<sf:tabular-info "), std::wstring::npos) << c.name;
        EXPECT_EQ(d.find(L"<sf:sectbr"), std::wstring::npos) << c.name << "\n" << pages_kit::Utf8(d);
        // Only the case with a line of words below the table gets a shape; the other two must give
        // none.
        EXPECT_EQ(Count(d, L"<sf:drawable-shape "), c.wordAfterTable ? 1u : 0u) << c.name << "\n" << pages_kit::Utf8(d);
    }
}

TEST(PagesTextBoxes, RotatedBoxesAndTheirLineSpacing)
{
    struct Case {
        int rotation;
        float wordHeight;
        const wchar_t* geometry;
        float spacing;
    };
    // The block is 20 wide and 300 high. For 90 degrees the sides are swapped, and the extra 1 is
    // added to the height after the swap, giving 300 x 21; for 180 degrees they stay, giving 20 x
    // 301. Words with no measured height leave nothing to scale by, so the factor falls back to 1
    // and the spacing stays 0.
    const Case cases[] = {
        {90, 10, L"<sf:geometry sf:angle=\"90\"><sf:naturalSize sfa:w=\"300\" sfa:h=\"21\"/><sf:size sfa:w=\"300\" "
                 L"sfa:h=\"21\"/><sf:position sfa:x=\"100\" sfa:y=\"50\"/>",
         10},
        {180, 10, L"<sf:geometry sf:angle=\"180\"><sf:naturalSize sfa:w=\"20\" sfa:h=\"301\"/>", 10},
        {270, 0, L"<sf:geometry sf:angle=\"270\">", 0},  // no measured words: factor 1
    };
    for (const Case& c : cases) {
        Session s(1);
        s.writer.m_iCurPage = 1;
        auto page = pb::MakePage();
        // Two lines of the same height form one chunk, so the first recorded style describes the
        // whole box.
        CTextLine* block = pb::Block({Para({LineH(L"a", 50, c.wordHeight), LineH(L"b", 60, c.wordHeight)})});
        block->m_layout = CLayout(100, 50, 20, 300);
        auto* box = new nsPDFData::CTextBox();
        box->m_pContent = block;
        box->m_iRotation = c.rotation;
        page->m_vecTextBoxes.push_back(box);
        s.writer.GetPdfTextBox(*page);
        EXPECT_NE(s.writer.m_wstrPageDrawables.find(c.geometry), std::wstring::npos)
            << c.rotation << "\n" << pages_kit::Utf8(s.writer.m_wstrPageDrawables);
        // Stops the test with a clear message if the box wrote no paragraph, before the first
        // style is read.
        ASSERT_FALSE(s.writer.m_pStyleSheetHelper->m_vecSectionInfo.empty());
        EXPECT_FLOAT_EQ(Style(s, 0).m_lineSpacing, c.spacing) << c.rotation;
        // A box lies beside the body's flow, so it must not contain the break that ends a page.
        EXPECT_EQ(Count(s.writer.m_wstrPageDrawables, L"<sf:sectbr"), 0u);
    }
}

}  // namespace
