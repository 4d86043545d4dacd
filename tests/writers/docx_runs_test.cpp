// Paragraph lines, character runs and highlight colours of the Word writer.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Common/BaseData/BaseData.h"
#include "Writers/Ooxml/ColorHelper.h"
#include "DocxLib/DocxGenerate/ParagraphWriter.h"
#include "DocxLib/DocxGenerate/RunWriter.h"
#include "writers/docx_package_kit.h"

namespace {

using nsDocxWriter::CRelationshipList;
using nsDocxWriter::CSectionWriter;
using nsDocxWriter::CWordWriter;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

// A job that links no page: for runs and paragraphs whose links name no page.
const nsDocxWriter::CWordJobState kJob;

// Counts occurrences that don't overlap, since the search resumes past the whole match. The
// searched text must not be empty: an empty one is found again at the same position and the loop
// never ends.
size_t Count(const std::wstring& s, const std::wstring& what)
{
    size_t n = 0;
    for (size_t p = s.find(what); p != std::wstring::npos; p = s.find(what, p + what.size())) ++n;
    return n;
}

bool Has(const std::wstring& s, const std::wstring& what) { return s.find(what) != std::wstring::npos; }

// The length test comes first because the sizes are unsigned: with a tail longer than the string,
// the subtraction would wrap round to a huge offset.
bool EndsWith(const std::wstring& s, const std::wstring& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The returned pointer owns the word. Tests that hand a word over to a line call release() on it
// or build it with pb::Word directly.
std::unique_ptr<CTextWord> MakeWord(const std::wstring& text, const nsPDFData::CFont& font = pb::Font(L"Arial", 12))
{
    std::unique_ptr<CTextWord> w(pb::Word(text, {0, 0, 10, 10}, 0, font));
    // Opaque black is set explicitly so that the expected run text can name "000000" instead of
    // relying on a default colour.
    w->m_textColor = nsPDFData::CColor(0, 0, 0, 255);
    return w;
}

// A paragraph (type 2) of lines, with the given format.
CTextLine* Paragraph(std::initializer_list<CTextLine*> lines, nsPDFData::ELineMode mode = nsPDFData::emLineSingle,
                     float lineValue = 12, float before = 0)
{
    // Returns a raw pointer that the caller must take over, either in a unique_ptr or by passing
    // it on to pb::Block. A test that holds the paragraph keeps no separate owner for its lines
    // and words.
    CTextLine* p = pb::Node(nsPDFData::CTextBase::emSection, lines);
    p->m_lineMode = mode;
    p->m_fLineSpacing = lineValue;
    p->m_fSpaceBefore = before;
    return p;
}

// Writes one paragraph with a fresh relationship list that is dropped on return, so link ids never
// carry over from one call to the next. Tests that need to look at the relationships, or that link
// to pages, call writeParagraphLines themselves.
std::wstring Para(const CTextLine& p, bool columnBreak = false, bool firstBlock = true)
{
    CRelationshipList rels;
    return CSectionWriter::writeParagraphLines(&p, columnBreak, firstBlock, false, false, 1, false, rels, kJob);
}

// Compares the complete run, tabs and line breaks included, so a change in layout alone fails
// here. The size is given in half points and cut, not rounded: 10.75 pt gives 21.5, written as 21.
TEST(DocxRuns, WordRunBytes)
{
    auto w = MakeWord(L"A&B", pb::Font(L"Arial", 10.75f, true));
    w->m_iTrailingSpaces = 0;
    CRelationshipList rels;
    EXPECT_EQ(CWordWriter::writeWordCharacters(*w, rels, kJob),
              L"\n\t\t<w:r>\n\t\t\t<w:rPr>\n\t\t\t\t<w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:cs=\"Arial\" "
              L"w:eastAsia=\"Arial\"/><w:b />\n\t\t\t\t<w:color w:val=\"000000\" />\n\t\t\t\t<w:sz w:val=\"21\" />"
              L"\n\t\t\t\t<w:szCs w:val=\"21\" />\n\t\t\t</w:rPr>\n\t\t\t<w:t>A&amp;B</w:t>\n\t\t</w:r>");
    EXPECT_TRUE(rels.empty());
}

// One word is changed step by step and written again, so each setting stays in force until it is
// overwritten. The spacing checks below therefore still see the colour left by the out-of-range
// case.
TEST(DocxRuns, ColoursScalesAndSizes)
{
    CRelationshipList rels;
    auto w = MakeWord(L"x");
    // Text colour channels run from 0 to 1 and are cut to whole bytes: 0.5 * 255 = 127.5 gives 7f
    // and 0.25 * 255 = 63.75 gives 3f. Rounding would give 80 and 40.
    w->m_textColor = nsPDFData::CColor(0.5, 0.25, 1.0, 255);
    EXPECT_TRUE(Has(CWordWriter::writeWordCharacters(*w, rels, kJob), L"<w:color w:val=\"7f3fff\" />"));
    // A channel stored as n/255 has to come back as n, here 254 or fe, even if the multiplication
    // lands a hair below the whole number. A bare cut to an integer could then lose one step.
    w->m_textColor = nsPDFData::CColor(254.0 / 255.0, 0, 0, 255);
    EXPECT_TRUE(Has(CWordWriter::writeWordCharacters(*w, rels, kJob), L"<w:color w:val=\"fe0000\" />"));
    // Channel by channel: NaN becomes 00, 2.0 is limited to ff and -1 is raised to 00.
    w->m_textColor = nsPDFData::CColor(std::nan(""), 2.0, -1, 255);  // out of range stays six digits
    EXPECT_TRUE(Has(CWordWriter::writeWordCharacters(*w, rels, kJob), L"<w:color w:val=\"00ff00\" />"));

    // The scale is written as a percentage as it stands, while character spacing goes from points
    // to twentieths of a point: -0.25 * 20 = -5. Negative spacing, which pulls characters
    // together, has to keep its sign.
    w->m_iHScale = 90;
    w->m_fCharSpacing = -0.25f;
    std::wstring s = CWordWriter::writeWordCharacters(*w, rels, kJob);
    // Schema order: color, spacing, w, sz.
    EXPECT_TRUE(Has(s, L"\"/>\n\t\t\t\t<w:color w:val=\"00ff00\" /><w:spacing w:val=\"-5\" /><w:w w:val=\"90\" />"
                       L"\n\t\t\t\t<w:sz w:val=\"24\" />"))
        << docx_kit::Utf8(s);
    // A scale of 100 is the neutral value, so no w:w element is written for it. Spacing of 0.5 pt
    // becomes 10.
    w->m_iHScale = 100;
    w->m_fCharSpacing = 0.5f;
    s = CWordWriter::writeWordCharacters(*w, rels, kJob);
    EXPECT_TRUE(Has(s, L"<w:spacing w:val=\"10\" />"));
    EXPECT_FALSE(Has(s, L"<w:w "));
    // The horizontal scale is held between 1 and 600: zero and negative values end at the lower
    // limit, 5000 at the upper one.
    struct Scale {
        int in;
        const wchar_t* out;
    } scales[] = {{0, L"<w:w w:val=\"1\" />"}, {-5, L"<w:w w:val=\"1\" />"}, {5000, L"<w:w w:val=\"600\" />"}};
    for (const Scale& c : scales) {
        w->m_iHScale = c.in;
        EXPECT_TRUE(Has(CWordWriter::writeWordCharacters(*w, rels, kJob), c.out)) << c.in;
    }
    // Sizes are doubled, cut and then limited: 8.2 pt gives 16.4 and so 16, 0 is raised to 1, and
    // 5000, which would give 10000, stops at 3276.
    struct Size {
        float pt;
        const wchar_t* hp;
    } sizes[] = {{10.75f, L"21"}, {11, L"22"}, {8.2f, L"16"}, {0, L"1"}, {5000, L"3276"}};
    for (const Size& c : sizes) {
        auto sw = MakeWord(L"x", pb::Font(L"Arial", c.pt));
        const std::wstring run = CWordWriter::writeWordCharacters(*sw, rels, kJob);
        EXPECT_TRUE(Has(run, std::wstring(L"<w:sz w:val=\"") + c.hp + L"\" />")) << c.pt;
    }
}

// Sets every decoration at once, because the order of elements inside w:rPr is fixed by the
// schema: bold, italic, strike, colour, sizes, highlight, underline. A run with one decoration
// could not show that two of them are swapped.
TEST(DocxRuns, DecorationsInSchemaOrder)
{
    nsPDFData::CFont font = pb::Font(L"Times \"New\" <Roman>", 12, true, true);
    font.m_bStrike = true;
    font.m_bUnderLine = true;
    // Type 2 is written as a double underline. Further down, type 3 comes out as "single", as type
    // 1 does in the space run test.
    font.m_iUnderLineType = 2;
    font.m_underLineColor = nsPDFData::CColor(255, 0, 0, 255);
    auto w = MakeWord(L"a<b \x2022", font);
    w->m_bHighlighted = true;
    // Highlight channels are given on a 0 to 255 scale, unlike the 0 to 1 scale of the text
    // colour.
    w->m_highlightColor = nsPDFData::CColor(255, 255, 0, 255);
    CRelationshipList rels;
    const std::wstring s = CWordWriter::writeWordCharacters(*w, rels, kJob);
    // Font names go into attributes fully escaped; text keeps its bullet.
    EXPECT_TRUE(Has(s, L"w:ascii=\"Times &quot;New&quot; &lt;Roman&gt;\""));
    EXPECT_TRUE(Has(s, L"<w:t>a&lt;b \x2022</w:t>"));
    EXPECT_TRUE(Has(s, L"\"/><w:b /><w:i /><w:strike />\n\t\t\t\t<w:color"));
    EXPECT_TRUE(Has(s, L"<w:szCs w:val=\"24\" /><w:highlight w:val=\"yellow\" /><w:u w:val=\"double\" "
                       L"w:color=\"ff0000\" />\n\t\t\t</w:rPr>"))
        << docx_kit::Utf8(s);
    // The changed font has to be assigned to the word again before the call. getUnderlineStr is
    // called on its own here, so the fallback is checked without the rest of the run.
    font.m_iUnderLineType = 3;
    w->m_font = font;
    EXPECT_EQ(CWordWriter::getUnderlineStr(*w), L"<w:u w:val=\"single\" w:color=\"ff0000\" />");
}

// The spaces after a word form a run of their own, whose look depends on both neighbours.
// Underline, strike and highlight bridge the gap when the next word has them too, and are dropped
// when it is plain or absent, so that no decoration trails off into empty space.
TEST(DocxRuns, SpaceRuns)
{
    nsPDFData::CFont deco = pb::Font(L"Arial", 12, true);
    deco.m_bUnderLine = true;
    deco.m_iUnderLineType = 1;
    deco.m_bStrike = true;
    auto a = MakeWord(L"a", deco);
    a->m_iTrailingSpaces = 3;
    a->m_bHighlighted = true;
    a->m_highlightColor = nsPDFData::CColor(0, 255, 255, 255);
    // Spaces have their own horizontal scale, separate from m_iHScale of the letters. It must show
    // up as w:w 80 in the space run.
    a->m_iSpaceHScale = 80;
    auto b = MakeWord(L"b", deco);
    // No highlight colour is set on this word: the cyan expected in the gap comes from the word
    // before it.
    b->m_bHighlighted = true;
    auto plain = MakeWord(L"c");

    // Font, bold, scale and size come from the first word. There is no w:color element for the
    // text, while the underline still names its own colour.
    const std::wstring between = CWordWriter::writeSpaceCharacter(*a, b.get());
    EXPECT_EQ(between, L"\n\t\t<w:r>\n\t\t\t<w:rPr>\n\t\t\t\t<w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:cs=\"Arial\" "
                       L"w:eastAsia=\"Arial\"/><w:b /><w:strike /><w:w w:val=\"80\" />\n\t\t\t\t<w:sz w:val=\"24\" />"
                       L"\n\t\t\t\t<w:szCs w:val=\"24\" /><w:highlight w:val=\"cyan\" /><w:u w:val=\"single\" "
                       L"w:color=\"000000\" />\n\t\t\t</w:rPr>\n\t\t\t<w:t>   </w:t>\n\t\t</w:r>");
    // The casts give both list elements the same type, without which the loop's list type could
    // not be deduced. A null next word stands for the end of the text, and must act like an
    // undecorated neighbour.
    for (const CTextWord* next : {static_cast<const CTextWord*>(nullptr), static_cast<const CTextWord*>(plain.get())}) {
        const std::wstring s = CWordWriter::writeSpaceCharacter(*a, next);
        EXPECT_FALSE(Has(s, L"<w:u ") || Has(s, L"<w:strike") || Has(s, L"<w:highlight")) << docx_kit::Utf8(s);
        EXPECT_FALSE(Has(s, L"<w:color"));
        EXPECT_TRUE(Has(s, L"<w:t>   </w:t>"));
    }
    // With zero spaces this method still writes a run, with empty text. Leaving out the run is up
    // to the caller, as the five runs counted in LinesRunsAndBreaks show.
    a->m_iTrailingSpaces = 0;
    EXPECT_TRUE(Has(CWordWriter::writeSpaceCharacter(*a, nullptr), L"<w:t></w:t>"));
    // Zero and negative counts write nothing. A count of 2 gives two separate runs with one tab
    // each, not one run with two tabs.
    EXPECT_EQ(CWordWriter::writeTab(0), L"");
    EXPECT_EQ(CWordWriter::writeTab(-1), L"");
    EXPECT_EQ(CWordWriter::writeTab(2), L"\n\t\t<w:r>\n\t\t\t<w:tab/>\n\t\t</w:r>\n\t\t<w:r>\n\t\t\t<w:tab/>\n\t\t</w:r>");
}

// Writes linked words one at a time, which wraps each in its own hyperlink and adds a relationship
// for each, even when two words share an address. Joining the words of a phrase happens a level
// higher, in writeParagraphLines.
TEST(DocxRuns, Links)
{
    CRelationshipList rels;
    auto a = MakeWord(L"a");
    a->m_link.m_iKind = 1;
    a->m_link.m_wstrAddress = L"http://a/?x=1&y=2";
    auto b = MakeWord(L"b");
    b->m_link = a->m_link;
    const std::wstring sa = CWordWriter::writeWordCharacters(*a, rels, kJob);
    const std::wstring sb = CWordWriter::writeWordCharacters(*b, rels, kJob);
    // rfind with position 0 tests for a prefix: the hyperlink must open before the run.
    // Relationship ids in this list start at rId7, so the next two links get rId8 and rId9.
    EXPECT_EQ(sa.rfind(L"\n\t\t<w:hyperlink r:id=\"rId7\" w:history=\"1\">\n\t\t<w:r>", 0), 0u) << docx_kit::Utf8(sa);
    EXPECT_TRUE(EndsWith(sa, L"\n\t\t</w:r>\n\t\t</w:hyperlink>"));
    EXPECT_TRUE(Has(sb, L"r:id=\"rId8\""));
    ASSERT_EQ(rels.size(), 2u);

    // Kind 2 is a mail link. Its address carries no scheme, and "mailto:" must be in front of it
    // in the finished relationships part.
    auto mail = MakeWord(L"m");
    mail->m_link.m_iKind = 2;
    mail->m_link.m_wstrAddress = L"x@y.z";
    EXPECT_TRUE(Has(CWordWriter::writeWordCharacters(*mail, rels, kJob), L"r:id=\"rId9\""));
    EXPECT_TRUE(Has(nsDocxWriter::BuildRelationshipsPart(rels, nsDocxWriter::emWebTargetAsGiven),
                    L"Target=\"mailto:x@y.z\""));

    // A target that would make the reader run or fetch something leaves the plain run.
    auto bad = MakeWord(L"j");
    // A refused address must leave no relationship behind either: the count checked at the end
    // stays at 3, from the two web links and the mail link.
    bad->m_link.m_iKind = 1;
    bad->m_link.m_wstrAddress = L"javascript:alert(1)";
    EXPECT_FALSE(Has(CWordWriter::writeWordCharacters(*bad, rels, kJob), L"hyperlink"));
    EXPECT_EQ(rels.size(), 3u);
}

// A link to a page becomes an anchor named PageMark plus the page number. It is written when that
// bookmark is certain to exist in the finished document; otherwise the word keeps its plain run
// and its text.
TEST(DocxRuns, PageLinksLandOnExistingBookmarks)
{
    CRelationshipList rels;
    auto w = MakeWord(L"p");
    w->m_link.m_iKind = 3;
    // The job has 5 pages and is writing page 1, so a link forward to page 3 is accepted although
    // that page is still to come.
    nsDocxWriter::CWordJobState job = nsDocxWriter::WordJobState(5, nullptr);
    job.currentPage = 1;
    // The limits are 1 and the page count: 5 passes while 6 and 0 fail. The address must be a
    // number as a whole: the one that starts with 3 and goes on with a quote would pass if reading
    // stopped at the first character that is no digit.
    struct Case {
        const wchar_t* address;
        const wchar_t* anchor;  // null: no hyperlink
    } cases[] = {{L"3", L"w:anchor=\"PageMark3\" w:history=\"1\">"},
                 {L"5", L"w:anchor=\"PageMark5\""},
                 {L"6", nullptr},
                 {L"0", nullptr},
                 {L"", nullptr},
                 {L"3\" w:x=\"", nullptr},
                 {L"1234567890", nullptr},
                 {L"-2", nullptr}};
    for (const Case& c : cases) {
        w->m_link.m_wstrAddress = c.address;
        const std::wstring s = CWordWriter::writeWordCharacters(*w, rels, job);
        if (c.anchor != nullptr)
            EXPECT_TRUE(Has(s, c.anchor)) << docx_kit::Utf8(c.address);
        else
            EXPECT_FALSE(Has(s, L"hyperlink")) << docx_kit::Utf8(c.address);
        EXPECT_TRUE(Has(s, L"<w:t>p</w:t>"));
    }
    // Anchors point inside the document, so page links must not add relationships as web links do.
    EXPECT_TRUE(rels.empty());
    // Without the job's page count only pages already written are certain.
    job = nsDocxWriter::WordJobState(0, nullptr);
    // With a page count of 0, the page being written sets the limit: page 2 itself can be linked,
    // page 3 cannot.
    job.currentPage = 2;
    w->m_link.m_wstrAddress = L"2";
    EXPECT_TRUE(Has(CWordWriter::writeWordCharacters(*w, rels, job), L"PageMark2"));
    w->m_link.m_wstrAddress = L"3";
    EXPECT_FALSE(Has(CWordWriter::writeWordCharacters(*w, rels, job), L"hyperlink"));
}

// Maps channels of 0 to 255 to the fixed set of highlight names. Colours between the names go to a
// near one: 150 grey is 22 steps from 128 and 42 from 192, so it is darkGray. White, near white
// and NaN all give yellow, so there is a usable name even for these.
TEST(DocxRuns, HighlightNames)
{
    struct Case {
        double r, g, b;
        const wchar_t* name;
    } cases[] = {{255, 255, 0, L"yellow"},     {0, 255, 255, L"cyan"},        {0, 0, 128, L"darkBlue"},
                 {128, 128, 0, L"darkYellow"}, {128, 0, 0, L"darkRed"},       {150, 150, 150, L"darkGray"},
                 {100, 110, 95, L"darkGray"},  {192, 192, 192, L"lightGray"}, {250, 250, 250, L"yellow"},
                 {255, 255, 255, L"yellow"},   {127.9, 0, 0, L"darkRed"},     {10, 20, 30, L"black"},
                 {0, 128, 0, L"darkGreen"},    {0, 255, 0, L"green"},         {128, 0, 128, L"darkMagenta"},
                 {255, 0, 255, L"magenta"},    {255, 0, 0, L"red"},           {0, 0, 255, L"blue"},
                 {0, 128, 128, L"darkCyan"},   {std::nan(""), 0, 0, L"yellow"}};
    const CColorHelper helper;
    for (const Case& c : cases) {
        EXPECT_EQ(helper.GetColor(c.r, c.g, c.b), c.name) << c.r << "," << c.g << "," << c.b;
        // The element must carry the same name as the helper returns, so both are checked with
        // each colour.
        EXPECT_EQ(CWordWriter::getHighlightStr(nsPDFData::CColor(c.r, c.g, c.b, 255)),
                  std::wstring(L"<w:highlight w:val=\"") + c.name + L"\" />");
    }
}

// A highlight colour its name shows stays a highlight; a pale panel tint (which the nearest name would
// turn grey or into a strong colour) fills the word and its spaces as shading of its own colour, after
// the underline as the format orders them.
TEST(DocxRuns, PaleHighlightsBecomeShading)
{
    // The fill keeps the exact colour in hex: 219, 237, 219 is dbeddb. A slightly impure yellow
    // such as 250, 245, 10 still counts as its name, while 255, 250, 200 is too pale for it. NaN
    // has no usable fill colour and stays with the named highlight.
    struct Case {
        double r, g, b;
        const wchar_t* expected;  // the element the word's run carries
    } cases[] = {
        {255, 255, 0, L"<w:highlight w:val=\"yellow\" />"},
        {250, 245, 10, L"<w:highlight w:val=\"yellow\" />"},
        {192, 192, 192, L"<w:highlight w:val=\"lightGray\" />"},
        {219, 237, 219, L"<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"dbeddb\" />"},  // pale green
        {250, 250, 250, L"<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"fafafa\" />"},  // near white
        {255, 250, 200, L"<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"fffac8\" />"},  // pale yellow
        {std::nan(""), 0, 0, L"<w:highlight w:val=\"yellow\" />"},
    };
    nsPDFData::CFont font = pb::Font(L"Arial", 12);
    font.m_bUnderLine = true;
    font.m_iUnderLineType = 1;
    for (const Case& c : cases) {
        // Both words are highlighted so that the gap between them is filled as well. The word run
        // and the space run must then carry the same element.
        auto a = MakeWord(L"a", font);
        a->m_iTrailingSpaces = 1;
        a->m_bHighlighted = true;
        a->m_highlightColor = nsPDFData::CColor(c.r, c.g, c.b, 255);
        auto b = MakeWord(L"b", font);
        b->m_bHighlighted = true;
        CRelationshipList rels;
        const std::wstring runs[] = {CWordWriter::writeWordCharacters(*a, rels, kJob),
                                     CWordWriter::writeSpaceCharacter(*a, b.get())};
        for (const std::wstring& s : runs) {
            // The two forms sit on opposite sides of the underline: a highlight comes directly
            // before w:u, shading directly after it. The attribute w:color="000000" belongs to the
            // underline here, as the text colour is written with w:val.
            const bool shading = std::wstring(c.expected).rfind(L"<w:shd", 0) == 0;
            const std::wstring order = shading ? std::wstring(L"w:color=\"000000\" />") + c.expected
                                               : std::wstring(c.expected) + L"<w:u w:val=\"single\"";
            EXPECT_TRUE(Has(s, order)) << c.r << "," << c.g << "," << c.b << ": " << docx_kit::Utf8(s);
            // A run has either a highlight or shading, never both: the highlight must be present
            // exactly when shading is not expected.
            EXPECT_NE(Has(s, L"<w:highlight"), shading) << docx_kit::Utf8(s);
        }
        // A space before an unhighlighted word carries neither.
        const std::wstring alone = CWordWriter::writeSpaceCharacter(*a, nullptr);
        EXPECT_FALSE(Has(alone, L"<w:shd") || Has(alone, L"<w:highlight")) << docx_kit::Utf8(alone);
    }
}

// Distances go from points to twentieths: 6 pt before gives 120, and an exact line of 14 pt gives
// 280. Single spacing ignores the line value and writes 240. Multiple spacing turns 18 into 360,
// which under the "auto" rule, where 240 is one line, means one and a half lines. A negative or
// NaN space before becomes 0, and without a line mode the whole element is left out.
TEST(DocxParagraphs, Spacing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        nsPDFData::ELineMode mode;
        float value;
        float before;
        const wchar_t* spacing;  // null: no w:spacing
    } cases[] = {
        {nsPDFData::emLineSingle, 30, 6, L"<w:spacing w:before=\"120\" w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/>"},
        {nsPDFData::emLineSingle, 30, -3, L"<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/>"},
        {nsPDFData::emLineExact, 14, -3, L"<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"280\" w:lineRule=\"exact\"/>"},
        {nsPDFData::emLineExact, 14, nan, L"<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"280\" w:lineRule=\"exact\"/>"},
        {nsPDFData::emLineMultiple, 18, 0, L"<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"360\" w:lineRule=\"auto\"/>"},
        {nsPDFData::emLineMultiple, 18, -1, L"<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"360\" w:lineRule=\"auto\"/>"},
        {nsPDFData::emLineModeNone, 18, 5, nullptr},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CTextLine> p(Paragraph({pb::Line({pb::Word(L"x", {0, 0, 5, 5})})}, c.mode, c.value, c.before));
        const std::wstring s = Para(*p);
        if (c.spacing != nullptr)
            EXPECT_TRUE(Has(s, std::wstring(L"\n\t\t\t") + c.spacing)) << c.mode << " " << docx_kit::Utf8(s);
        else
            EXPECT_FALSE(Has(s, L"w:spacing w:before"));
        // Indents are written in every mode, even where w:spacing is missing. The blank before the
        // line break is part of the expected output.
        EXPECT_TRUE(Has(s, L"<w:ind w:left=\"0\" w:right=\"0\" w:firstLine=\"0\"/> \n\t\t</w:pPr>"));
    }
}

// A panel colour moves from the runs to the paragraph when each word is highlighted, has the same
// colour and has a panel edge. One word that breaks any of these conditions sends the whole
// paragraph back to colouring its runs one by one.
TEST(DocxParagraphs, PanelShadingFollowsTheParagraph)
{
    const nsPDFData::CColor pale(218, 236, 218, 255);
    const nsPDFData::CColor yellow(255, 255, 0, 255);
    const std::wstring paleShading = L"<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"daecda\" />";
    struct Word {
        bool highlighted;
        nsPDFData::CColor colour;
        // Right edge of the panel behind the word; 0 means that the highlight belongs to the word
        // alone. The edges need not agree: 292 beside 280 still shades the paragraph.
        float panelRight;
    };
    struct Case {
        const char* name;
        std::vector<Word> words;  // two lines: the first word, then the rest
        bool paragraphShaded;
    } cases[] = {
        {"every word on the panel", {{true, pale, 292}, {true, pale, 292}, {true, pale, 280}}, true},
        {"one word off the panel", {{true, pale, 292}, {false, pale, 0}, {true, pale, 292}}, false},
        {"one word only highlighted", {{true, pale, 292}, {true, pale, 0}, {true, pale, 292}}, false},
        {"two colours", {{true, pale, 292}, {true, yellow, 292}, {true, pale, 292}}, false},
    };
    for (const Case& c : cases) {
        std::vector<CTextWord*> words;
        for (const Word& w : c.words) {
            // release() gives the word up to the line built below, which would otherwise be left
            // with a pointer to a deleted word at the end of this loop.
            CTextWord* word = MakeWord(L"w").release();
            word->m_bHighlighted = w.highlighted;
            word->m_highlightColor = w.colour;
            word->m_fPanelRight = w.panelRight;
            words.push_back(word);
        }
        // The line starts with one word and gets the others by push_back, since a brace list needs
        // its length at compile time. Each case must therefore have at least two words.
        CTextLine* second = pb::Line({words[1]});
        for (size_t i = 2; i < words.size(); ++i) second->m_lstWords.push_back(words[i]);
        std::unique_ptr<CTextLine> p(Paragraph({pb::Line({words[0]}), second}));
        const std::wstring s = Para(*p);
        // Splits the output at the end of the paragraph properties, so that shading found in a run
        // can't be taken for paragraph shading. The position is asserted before it is used to cut
        // the string.
        const size_t props = s.find(L"</w:pPr>");
        ASSERT_NE(props, std::wstring::npos);
        const std::wstring pPr = s.substr(0, props);
        const std::wstring runs = s.substr(props);
        // The shading leads the paragraph properties (schema order), and the runs carry none of their own.
        EXPECT_EQ(Has(pPr, L"<w:pPr>\n\t\t\t" + paleShading), c.paragraphShaded) << c.name << docx_kit::Utf8(s);
        if (c.paragraphShaded) EXPECT_FALSE(Has(runs, L"<w:shd") || Has(runs, L"<w:highlight")) << c.name;
        else EXPECT_TRUE(Has(runs, L"<w:shd") || Has(runs, L"<w:highlight")) << c.name;
    }
    // A paragraph without words takes no shading.
    std::unique_ptr<CTextLine> empty(Paragraph({pb::EmptyLine({0, 0, 5, 5})}));
    // With no words at all, a test for "each word is on the panel" would hold trivially, so this
    // case needs its own check.
    EXPECT_FALSE(Has(Para(*empty), L"<w:shd"));
}

// Indents are in twentieths of a point: 12 gives 240 and 0.5 gives 10. A negative first line
// changes the attribute as well as the sign: -3.5 becomes w:hanging="70", a positive amount.
TEST(DocxParagraphs, Indents)
{
    std::unique_ptr<CTextLine> p(Paragraph({pb::Line({pb::Word(L"x", {0, 0, 5, 5})})}));
    p->m_fLeftIndent = 12;
    p->m_fRightIndent = 0.5f;
    p->m_fFirstLineIndent = -3.5f;
    // A first line further left is a hanging indent.
    EXPECT_TRUE(Has(Para(*p), L"<w:ind w:left=\"240\" w:right=\"10\" w:hanging=\"70\"/>"));
    // The left indent may stay negative, here -70, unlike the space before a paragraph, which is
    // raised to 0.
    p->m_fLeftIndent = -3.5f;
    p->m_fFirstLineIndent = 12;
    EXPECT_TRUE(Has(Para(*p), L"<w:ind w:left=\"-70\" w:right=\"10\" w:firstLine=\"240\"/>"));
}

TEST(DocxParagraphs, TabsAndEastAsianText)
{
    CTextWord* a = pb::Word(L"a", {0, 0, 5, 5});
    // Trailing spaces of -1 mean that a tab follows the word, with its stop at m_fTabPos.
    // Positions become twentieths: 36 gives 720 and 72 gives 1440.
    a->m_iTrailingSpaces = -1;
    a->m_fTabPos = 36;
    CTextWord* b = pb::Word(L"b", {0, 0, 5, 5});
    b->m_iTrailingSpaces = -1;
    b->m_fTabPos = 72;
    // The second character is a Chinese ideograph. One such character in one word is enough to add
    // the two automatic spacing switches to the whole paragraph.
    CTextWord* c = pb::Word(L"c\x4E2D", {0, 20, 5, 5});
    c->m_iTrailingSpaces = -1;
    c->m_fTabPos = 36;
    std::unique_ptr<CTextLine> p(Paragraph({pb::Line({a, b}), pb::Line({c})}));
    const std::wstring s = Para(*p);
    // Stops in the order met, duplicates kept; then the East-Asian switches (schema order).
    EXPECT_TRUE(Has(s, L"\n\t\t<w:pPr>\n\t\t\t<w:tabs>\n\t\t\t\t<w:tab w:val=\"left\" w:pos=\"720\"/>\n\t\t\t\t<w:tab "
                       L"w:val=\"left\" w:pos=\"1440\"/>\n\t\t\t\t<w:tab w:val=\"left\" w:pos=\"720\"/>\n\t\t\t"
                       L"</w:tabs>\n\t\t\t<w:autoSpaceDE w:val=\"0\" />\n\t\t\t<w:autoSpaceDN w:val=\"0\"/>\n\t\t\t"
                       L"<w:spacing"))
        << docx_kit::Utf8(s);
    // One tab run per marked word, including the last word of each line.
    EXPECT_EQ(Count(s, L"\n\t\t<w:r>\n\t\t\t<w:tab/>\n\t\t</w:r>"), 3u);

    // Checks both sides of the limit: U+2E80 is the first of the two that counts as East Asian,
    // U+2E7F just below it does not.
    for (wchar_t ch : {static_cast<wchar_t>(0x2E7F), static_cast<wchar_t>(0x2E80)}) {
        std::unique_ptr<CTextLine> q(Paragraph({pb::Line({pb::Word(std::wstring(L"x") + ch, {0, 0, 5, 5})})}));
        EXPECT_EQ(Has(Para(*q), L"autoSpaceDE"), ch == 0x2E80) << static_cast<int>(ch);
    }
}

// The words of one link make one hyperlink that holds the gaps between them too; a word with
// another link, or none, ends it before its own gap.
TEST(DocxParagraphs, OneHyperlinkPerLinkedPhrase)
{
    nsDocxWriter::CWordJobState job = nsDocxWriter::WordJobState(5, nullptr);
    job.currentPage = 1;
    auto linked = [](const wchar_t* text, int kind, const wchar_t* address, uint32_t bookmark) {
        CTextWord* w = pb::Word(text, {0, 0, 5, 5});
        w->m_iTrailingSpaces = 1;
        w->m_link.m_iKind = kind;
        w->m_link.m_wstrAddress = address;
        // The bookmark id tells apart links with the same target: words that share kind and
        // address but not this id belong to different links.
        w->m_link.m_nBookmarkId = bookmark;
        return w;
    };
    std::unique_ptr<CTextLine> p(Paragraph({pb::Line({
        linked(L"1", 3, L"2", 1), linked(L"Getting", 3, L"2", 1), linked(L"started", 3, L"2", 1),
        linked(L"2", 3, L"2", 2),                          // another link to the same page
        linked(L"see", -1, L"", 0),                        // no link
        linked(L"project", 1, L"https://a.example/p", 0), linked(L"website", 1, L"https://a.example/p", 0),
        linked(L"mirror", 1, L"https://b.example/", 0)})}));
    // The list is kept here, unlike in Para, because its size shows how many web links were
    // registered. Expected are four hyperlinks: the three-word entry, "2", "project website" and
    // "mirror". The last two need relationships, the first two are anchors.
    CRelationshipList rels;
    const std::wstring s = CSectionWriter::writeParagraphLines(p.get(), false, true, false, false, 1, false, rels, job);
    EXPECT_EQ(Count(s, L"<w:hyperlink "), 4u) << docx_kit::Utf8(s);
    EXPECT_EQ(Count(s, L"</w:hyperlink>"), 4u);
    ASSERT_EQ(rels.size(), 2u);  // one relationship per web link, not per word
    // The contents entry is one hyperlink over its three words and the two gaps between them.
    const size_t open = s.find(L"<w:hyperlink w:anchor=\"PageMark2\"");
    const size_t close = s.find(L"</w:hyperlink>", open);
    ASSERT_NE(open, std::wstring::npos);
    const std::wstring entry = s.substr(open, close - open);
    EXPECT_TRUE(Has(entry, L"<w:t>1</w:t>") && Has(entry, L"<w:t>Getting</w:t>") && Has(entry, L"<w:t>started</w:t>"));
    // Three words with one space each would give three gaps. The one after "started" must lie
    // outside, because the next word has a different link.
    EXPECT_EQ(Count(entry, L"<w:t> </w:t>"), 2u);
    // "see" is outside every hyperlink, and nothing is left open.
    const size_t see = s.find(L"<w:t>see</w:t>");
    // Looking back from "see", the nearest hyperlink tag must be a closing one. If an opening tag
    // were nearer, the word would sit inside a link.
    EXPECT_GT(s.rfind(L"</w:hyperlink>", see), s.rfind(L"<w:hyperlink ", see));
}

// Lines of a paragraph flow into each other with no break or added space, so a word at the end of
// a line needs its own trailing space to stay apart from the next line. Words from pb::Word have
// one trailing space unless a test changes it.
TEST(DocxParagraphs, LinesRunsAndBreaks)
{
    CTextWord* hello = pb::Word(L"Hello", {0, 0, 5, 5});
    CTextWord* world = pb::Word(L"World", {0, 0, 5, 5});
    world->m_iTrailingSpaces = 0;
    CTextWord* next = pb::Word(L"Next", {0, 20, 5, 5});
    std::unique_ptr<CTextLine> p(Paragraph({pb::Line({hello, world}), pb::Line({next})}));
    const std::wstring s = Para(*p);
    // Hello, its space run, World straight into Next, Next's trailing space: no separator of its own.
    EXPECT_EQ(Count(s, L"<w:r>"), 5u);
    EXPECT_LT(s.find(L">Hello<"), s.find(L"<w:t> </w:t>"));
    EXPECT_LT(s.find(L"<w:t> </w:t>"), s.find(L">World<"));
    EXPECT_EQ(Count(s, L"<w:t> </w:t>"), 2u);
    EXPECT_EQ(s.rfind(L"\n\t<w:p>\n\t\t<w:pPr>", 0), 0u);

    // The column break has to be the first run after the paragraph properties. It needs both
    // conditions: a break is asked for and the block is not the first one.
    const std::wstring br = L"\n\t\t</w:pPr>\n\t\t<w:r><w:br w:type=\"column\"/></w:r>\n\t\t<w:r>";
    EXPECT_TRUE(Has(Para(*p, true, false), br));
    EXPECT_FALSE(Has(Para(*p, true, true), L"w:br"));
    EXPECT_FALSE(Has(Para(*p, false, false), L"w:br"));

    // A paragraph without lines gives no output at all, while one with a wordless line still gives
    // a paragraph with properties and no runs.
    std::unique_ptr<CTextLine> empty(Paragraph({}));
    EXPECT_EQ(Para(*empty), L"");
    std::unique_ptr<CTextLine> wordless(Paragraph({pb::EmptyLine({0, 0, 5, 5})}));
    const std::wstring w = Para(*wordless);
    EXPECT_TRUE(EndsWith(w, L"\n\t\t</w:pPr>\n\t</w:p>")) << docx_kit::Utf8(w);
}

// Positioned output builds no paragraphs: a bare line is still one paragraph with its words, and the
// spaces after its last word, which would only trail it, are left out.
TEST(DocxParagraphs, BareLineIsAParagraph)
{
    std::unique_ptr<CTextLine> line(pb::Line({pb::Word(L"Hello", {0, 0, 5, 5}), pb::Word(L"World", {9, 0, 5, 5})}));
    const std::wstring s = Para(*line);
    EXPECT_TRUE(Has(s, L"<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/>"));
    EXPECT_TRUE(Has(s, L"<w:ind w:left=\"0\" w:right=\"0\" w:firstLine=\"0\"/>"));
    // The gap after Hello is the single space run. In LinesRunsAndBreaks, by contrast, a real
    // paragraph keeps the space after its last word.
    EXPECT_EQ(Count(s, L"<w:t> </w:t>"), 1u);
    EXPECT_TRUE(Has(s, L">World</w:t>\n\t\t</w:r>\n\t</w:p>"));
}

// A table cell in this format must end with a paragraph. A cell without content gets a minimal
// one, and a cell that already ends with a paragraph gets no second one.
TEST(DocxParagraphs, CellContentEndsWithAParagraph)
{
    CRelationshipList rels;
    nsPDFData::CLogicUnitCell empty;
    EXPECT_EQ(CSectionWriter::writeLogicUnitCell(&empty, 1, rels, kJob), L"<w:p><w:pPr/></w:p>");
    nsPDFData::CLogicUnitCell cell;
    cell.m_pContent = pb::Block({Paragraph({pb::Line({pb::Word(L"x", {0, 0, 5, 5})})})});
    const std::wstring s = CSectionWriter::writeLogicUnitCell(&cell, 1, rels, kJob);
    EXPECT_EQ(s.rfind(L"\n\t<w:p>", 0), 0u);
    EXPECT_EQ(Count(s, L"<w:p>"), 1u);
    // A block that holds no paragraphs is a different case from no content: its filler paragraph
    // has an exact line of 20 twentieths, 1 pt, so it adds hardly any height.
    nsPDFData::CLogicUnitCell blankCell;
    blankCell.m_pContent = pb::Block({});
    EXPECT_TRUE(Has(CSectionWriter::writeLogicUnitCell(&blankCell, 1, rels, kJob), L"w:line=\"20\" w:lineRule=\"exact\""));
}

// End to end through the package: a bold line and a link pass the linter, and LibreOffice reads the
// text with its space.
TEST(DocxParagraphs, BoldLineThroughReaders)
{
    docx_kit::DocxJob job;
    auto page = pb::MakePage();
    CTextWord* hello = pb::Word(L"Hello", {72, 72, 30, 12}, 0, pb::Font(L"Arial", 12, true));
    CTextWord* world = pb::Word(L"World", {110, 72, 30, 12}, 0, pb::Font(L"Arial", 12, true));
    // Hello keeps its trailing space and World has none, so the space sought in the converted text
    // has to come from the gap run before the link.
    world->m_iTrailingSpaces = 0;
    world->m_link.m_iKind = 1;
    // The ampersand and the quotes would break the relationships file if they were written
    // unescaped, which the linter run below would catch.
    world->m_link.m_wstrAddress = L"https://example.org/?a=1&b=\"2\"";
    hello->m_bHighlighted = true;
    hello->m_highlightColor = nsPDFData::CColor(255, 255, 0, 255);
    page->m_lstTexts.push_back(pb::Flow({pb::Block({Paragraph({pb::Line({hello, world})})})}));
    job.Run({page.get()});
    ASSERT_TRUE(job.ok);
    EXPECT_LINT_CLEAN(job, job.out);
    docx_kit::ZipArchive zip(job.out);
    EXPECT_NE(zip.Text("word/document.xml").find("<w:b />"), std::string::npos);
    EXPECT_NE(zip.Text("word/_rels/document.xml.rels").find("Id=\"rId7\""), std::string::npos);

    // The checks on the package above have already run at this point, so a machine without
    // LibreOffice skips just the conversion.
    if (!docx_kit::HaveProgram("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    // A profile folder inside the scratch directory keeps the conversion apart from a LibreOffice
    // that is already running and from the user's own settings.
    const std::string profile = "-env:UserInstallation=file://" + job.scratch.at("lo-profile");
    const auto r = docx_kit::RunTool({"soffice", profile, "--headless", "--convert-to", "txt:Text (encoded):UTF8",
                                      "--outdir", job.scratch.at("lo"), job.out},
                                     job.scratch.at("lo.log"));
    ASSERT_EQ(r.status, 0) << r.output;
    // LibreOffice names the result after its input file, so this path depends on the base name of
    // job.out.
    const std::string text = helpers_test::ReadBytes(job.scratch.at("lo/out.txt"));
    EXPECT_NE(text.find("Hello World"), std::string::npos) << text << r.output;
}

}  // namespace
