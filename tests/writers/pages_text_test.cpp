// Pages text elements: a word's runs, links, storages, the page section and the drawable shape.

#include <gtest/gtest.h>

#include <string>

#include "Common/BaseData/TextTree.h"
#include "PagesLib/PaegsTextHelper.h"

namespace {

// Compares the markup that CPaegsTextHelper returns, as exact wide strings, with hand-written
// expectations, from the runs of one word up to storages, links and the drawable shape. Most tests
// keep one helper object for all their checks, so a later check also runs after the earlier calls
// on the same object. Word text and link addresses go in raw and must come back escaped, while
// content arguments are ready markup and must come back unchanged. The builder here sets just the
// text, the blank count and the tab position, the three inputs that the run test varies.
nsPDFData::CTextWord Word(const std::wstring& text, int trailingSpaces, float tabPos = 0.0f)
{
    nsPDFData::CTextWord w;
    w.m_wstrText = text;
    w.m_iTrailingSpaces = trailingSpaces;
    w.m_fTabPos = tabPos;
    return w;
}

struct RunCase {
    const char* what;
    nsPDFData::CTextWord word;
    const wchar_t* spaceStyle;
    const wchar_t* runs;
};

// Blanks stay with the word: a run of blanks alone is dropped by readers (see the minimal
// document test), while the tab element survives in a run of its own.
TEST(PagesTextElements, WordRunsKeepBlanksWithTheWordAndPutTheTabInTheSpaceStyle)
{
    // A positive count appends that many blanks to the word's run, and -1 asks for a tab, which
    // appears only when the tab position is above zero. With count -1 and position 12, style T
    // gives the tab its own span, while an empty style puts it inside the S span. The last literal
    // is split before the a because a hex escape would otherwise take it as one more digit; the
    // bullet becomes &#183; and the control character is dropped.
    const RunCase cases[] = {
        {"escaped text, two blanks kept in S", Word(L"a&b", 2), L"T", L"<sf:span sf:style=\"S\">a&amp;b  </sf:span>"},
        {"no blanks: one run", Word(L"ab", 0), L"T", L"<sf:span sf:style=\"S\">ab</sf:span>"},
        {"tab only", Word(L"ab", -1, 12.0f), L"T",
         L"<sf:span sf:style=\"S\">ab</sf:span><sf:span sf:style=\"T\"><sf:tab /></sf:span>"},
        {"no space style: blanks stay in the word's run", Word(L"ab", 1), L"",
         L"<sf:span sf:style=\"S\">ab </sf:span>"},
        {"tab without space style", Word(L"ab", -1, 12.0f), L"", L"<sf:span sf:style=\"S\">ab<sf:tab /></sf:span>"},
        {"tab count but no tab position", Word(L"ab", -1, 0.0f), L"T", L"<sf:span sf:style=\"S\">ab</sf:span>"},
        {"markup and quotes escaped once", Word(L"<\"x\">", 0), L"T",
         L"<sf:span sf:style=\"S\">&lt;&quot;x&quot;&gt;</sf:span>"},
        {"bullet and control character", Word(L"\x2022\x0003" L"a", 0), L"T",
         L"<sf:span sf:style=\"S\">&#183;a</sf:span>"},
    };
    CPaegsTextHelper t;
    for (const RunCase& c : cases) EXPECT_EQ(t.GetTextWordsStr(&c.word, L"S", c.spaceStyle), c.runs) << c.what;
}

TEST(PagesTextElements, SpacesAndTabs)
{
    CPaegsTextHelper t;
    EXPECT_EQ(t.GetSpaceStr(3), L"   ");
    EXPECT_EQ(t.GetSpaceStr(0), L"");
    // A negative count gives no blanks, so the tab marker -1 can never turn into spaces.
    EXPECT_EQ(t.GetSpaceStr(-2), L"");
    // The position only decides whether a tab is written; its value does not appear in the
    // element.
    EXPECT_EQ(t.GetTabStr(0.5f), L"<sf:tab />");
    EXPECT_EQ(t.GetTabStr(0.0f), L"");
}

TEST(PagesTextElements, LinkTargets)
{
    // Kind 2 puts mailto: before the address and a fixed subject after it, while kind 1 uses the
    // address alone. An empty address still yields a link, with an empty href, so the content is
    // not lost.
    const struct {
        int kind;
        const wchar_t* address;
        const wchar_t* href;
    } cases[] = {
        {2, L"a@b.org", L"mailto:a@b.org?subject=email%20subject"},
        {1, L"http://x.org/?a=1&b=\"2\"", L"http://x.org/?a=1&amp;b=&quot;2&quot;"},
        {2, L"a&b@c.org", L"mailto:a&amp;b@c.org?subject=email%20subject"},
        {1, L"", L""},
    };
    CPaegsTextHelper t;
    for (const auto& c : cases) {
        EXPECT_EQ(t.GetHyperLineElements(c.kind, c.address, L"<sf:span/>"),
                  std::wstring(L"<sf:link href=\"") + c.href + L"\"><sf:span/></sf:link>");
    }
}

TEST(PagesTextElements, ContainersWrapTheirContent)
{
    CPaegsTextHelper t;
    EXPECT_EQ(t.GetParagraphElement(L"p1", L"x"), L"<sf:p sf:style=\"p1\">x</sf:p>");
    EXPECT_EQ(t.GetTextSpanElement(L"c1", L""), L"<sf:span sf:style=\"c1\"></sf:span>");
    EXPECT_EQ(t.GetBrElements(), L"<sf:br/>");
    // The flag picks the kind, false for body and true for textbox. Both refer to SFSStylesheet-2,
    // the ID that the writer must give its stylesheet in index.xml.
    EXPECT_EQ(t.GetTextStorageElement(L"<sf:p/>", false),
              L"<sf:text-storage sf:kind=\"body\"><sf:stylesheet-ref sfa:IDREF=\"SFSStylesheet-2\"/>"
              L"<sf:text-body><sf:p/></sf:text-body></sf:text-storage>");
    EXPECT_EQ(t.GetTextStorageElement(L"", true),
              L"<sf:text-storage sf:kind=\"textbox\"><sf:stylesheet-ref sfa:IDREF=\"SFSStylesheet-2\"/>"
              L"<sf:text-body></sf:text-body></sf:text-storage>");
    // The index 0 is used twice, as the page index and as the suffix of section-style-0.
    EXPECT_EQ(t.GetTextStoragePageStartElements(L"<sf:p/>", 0),
              L"<sf:page-start sf:page-index=\"0\"/><sf:section sf:name=\"Blank\" sf:style=\"section-style-0\">"
              L"<sf:layout sf:style=\"layout-style-20\"><sf:p/></sf:layout></sf:section>");
    EXPECT_EQ(t.GetPageGroupElements(1, L"<x/>"), L"<sl:page-group sl:page=\"1\"><x/></sl:page-group>");
    EXPECT_EQ(t.GetTextBoxLayoutElements(L"<x/>", L"SFWPLayoutStyle-24"),
              L"<sf:text sf:layoutstyle=\"SFWPLayoutStyle-24\"><x/></sf:text>");
}

TEST(PagesTextElements, TextBoxShapeHasTruncatedNaturalSizeAndRectanglePath)
{
    CPaegsTextHelper t;
    // Only the natural size is truncated, 100.25 to 100; the size and the path keep the fraction.
    // With the graphic flag false, the path and style arguments are unused, and the helper
    // supplies a rectangle and textbox-style-1 instead.
    EXPECT_EQ(t.GetTextBoxElements(10.5f, 20.0f, 100.25f, 20.0f, 100.25f, 20.0f, L"<sf:text/>", false, L"ignored",
                                   L"ignored", -1, 0.0f),
              L"<sf:drawable-shape sfa:sfclass=\"shape\" sl:order=\"-1\"><sf:geometry>"
              L"<sf:naturalSize sfa:w=\"100\" sfa:h=\"20\"/><sf:size sfa:w=\"100.25\" sfa:h=\"20\"/>"
              L"<sf:position sfa:x=\"10.5\" sfa:y=\"20\"/></sf:geometry>"
              L"<sf:style><sf:graphic-style-ref sfa:IDREF=\"textbox-style-1\"/></sf:style>"
              L"<sf:path><sf:bezier-path><sf:bezier sfa:path=\"M 0 20 L 100.25 20 L 100.25 0 L 0 0 Z M 0 20\"/>"
              L"</sf:bezier-path></sf:path><sf:text/></sf:drawable-shape>");
}

TEST(PagesTextElements, AngleOnlyOnTurnedTextBoxes)
{
    const struct {
        bool isGraphic;
        float angle;
        const wchar_t* geometryStart;
    } cases[] = {
        {false, 90.0f, L"<sf:geometry sf:angle=\"90\">"},
        {false, 12.5f, L"<sf:geometry sf:angle=\"12.5\">"},
        {false, 0.0f, L"<sf:geometry>"},
        {false, -1.0f, L"<sf:geometry>"},
        {true, 90.0f, L"<sf:geometry>"},
    };
    CPaegsTextHelper t;
    for (const auto& c : cases) {
        const std::wstring shape =
            t.GetTextBoxElements(0, 0, 10, 10, 10, 10, L"", c.isGraphic, L"M 0 0 L 10 10", L"shape-style-3", 2, c.angle);
        // The closing bracket is part of the searched text, so finding <sf:geometry> proves that
        // the tag carries no angle.
        EXPECT_NE(shape.find(c.geometryStart), std::wstring::npos) << c.angle;
    }
    // For a graphic, the caller's path and style take the place of the rectangle and
    // textbox-style-1.
    const std::wstring graphic = t.GetTextBoxElements(0, 0, 10, 10, 10, 10, L"", true, L"M 0 0 L 10 10", L"shape-style-3", 2, 0);
    EXPECT_NE(graphic.find(L"<sf:graphic-style-ref sfa:IDREF=\"shape-style-3\"/>"), std::wstring::npos);
    EXPECT_NE(graphic.find(L"<sf:bezier sfa:path=\"M 0 0 L 10 10\"/>"), std::wstring::npos);
}

}  // namespace
