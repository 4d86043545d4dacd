// Presentation text: the points-to-EMU conversion, text runs and paragraphs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analysis/page_builder.h"
#include "Common/BaseData/BaseData.h"
#include "Common/CommonFunction/StringConvert.h"
#include "PptxLib/PptxUnits.h"
#include "PptxLib/SectionWriter.h"
#include "PptxLib/WordWriter.h"
#include "writers/pptx_fragments.h"

namespace {

using nsPDFData::CTextLine;
using nsPDFData::CTextWord;
using PptxWriter::CBlockWriter;
using PptxWriter::CSectionWriter;
using PptxWriter::CWordWriter;
using PptxWriter::SlideRelationList;

using pptx_test::Frag;
using pptx_test::U8;

// Builds one word outside any block for the run tests. The caller owns it and changes the font,
// link or spacing fields before passing it to CWordWriter. The defaults, 12 pt Arial in opaque
// black with no decoration set here, let a test touch just the fields it is about.
std::unique_ptr<CTextWord> MakeWord(const std::wstring& text, float size = 12.0f, const std::wstring& font = L"Arial")
{
    std::unique_ptr<CTextWord> w(pb::Word(text, {72, 100, 30, 12}, 0, pb::Font(font, size)));
    w->m_textColor = nsPDFData::CColor(0, 0, 0, 255);
    return w;
}

TEST(PptxUnits, PointsToEmuTruncatesTheSinglePrecisionProduct)
{
    // The product is taken in single precision and then cut toward zero. 14.4f is slightly below
    // 14.4, so a double product would be about 182879.995 and truncate to 182879; in float it
    // rounds to 182880 first. The tiny negative row, about -0.127, has to print as "0" without a
    // minus sign.
    const struct {
        float points;
        const wchar_t* emu;
    } cases[] = {{612.0f, L"7772400"}, {0.5f, L"6350"},     {-1.5f, L"-19050"}, {0.0f, L"0"},
                 {-0.00001f, L"0"},    {14.4f, L"182880"}, {100.0f, L"1270000"}};
    for (const auto& c : cases) EXPECT_EQ(PptxWriter::POUNDS_TO_UNIT(c.points), c.emu) << c.points;
    // NaN has no integer value, so converting it directly would be undefined; the conversion has
    // to catch it and give zero.
    EXPECT_EQ(PptxWriter::POUNDS_TO_UNIT(std::numeric_limits<float>::quiet_NaN()), L"0");
    // Values too large for a 32-bit integer saturate. 2147483520 is 2^31 - 128, the largest float
    // below 2^31, so it still fits after the cast.
    EXPECT_EQ(PptxWriter::EmuOf(1.0e30f), 2147483520);
}

TEST(PptxRuns, RunPropertiesStartTagIsExact)
{
    auto w = MakeWord(L"Word");
    w->m_font.m_bBold = true;
    w->m_font.m_bUnderLine = true;
    w->m_font.m_iUnderLineType = 1;
    SlideRelationList rels;
    // Starts as true so that the EXPECT_FALSE below proves the function writes the flag for a
    // non-CJK font rather than leaving the caller's value alone.
    bool cjk = true;
    const std::wstring rpr = CWordWriter::letsGetWordAttrString(*w, rels, cjk);
    // rfind with position 0 can match only at the start, so this is a prefix test on the raw text.
    // It pins the leading newline and tabs, the attribute order and the double space before u,
    // none of which a parsed tree would show.
    EXPECT_EQ(rpr.rfind(L"\n\t\t\t\t\t\t\t<a:rPr lang=\"en-US\" altLang=\"zh-CN\" sz=\"1200\" b=\"1\"  u=\"sng\" dirty=\"0\">", 0),
              0u)
        << U8(rpr);
    EXPECT_FALSE(cjk);
}

TEST(PptxRuns, AttributesFollowTheFont)
{
    // sz and spc are in hundredths of a point: 10.5 gives 1050 and -0.25 gives -25. A spacing of
    // 0.005 is half a unit, comes to zero and leaves spc out. Each head begins with the quote that
    // closes the attribute before it, so the match also fixes the spaces around attributes that
    // are absent.
    const struct {
        float size;
        float spacing;
        bool bold, italic;
        int underline, strike;
        const char* sz;
        const char* spc;  // "" when absent
        const char* head;  // expected start of the attributes after sz/spc
    } cases[] = {
        {10.5f, 0.0f, false, false, 0, 0, "1050", "", "\"  dirty"},
        {12.0f, -0.25f, false, false, 0, 0, "1200", "-25", "\"  dirty"},
        {12.0f, 0.005f, false, false, 0, 0, "1200", "", "\"  dirty"},
        {12.0f, 0.0f, true, true, 0, 0, "1200", "", "\" b=\"1\" i=\"1\"  dirty"},
        {12.0f, 0.0f, false, false, 1, 2, "1200", "", "\"  u=\"sng\" strike=\"dblStrike\" dirty"},
        {0.5f, 0.0f, false, false, 0, 0, "100", "", "\"  dirty"},        // clamped up to the schema's 1 pt
        {5000.0f, 0.0f, false, false, 0, 0, "400000", "", "\"  dirty"},  // and down to 4000 pt
    };
    for (const auto& c : cases) {
        auto w = MakeWord(L"x", c.size);
        w->m_fCharSpacing = c.spacing;
        w->m_font.m_bBold = c.bold;
        w->m_font.m_bItalic = c.italic;
        // The flag and the type come from one number, so a row with 0 clears both and a row with 1
        // or 2 sets both.
        w->m_font.m_bUnderLine = c.underline != 0;
        w->m_font.m_iUnderLineType = c.underline;
        w->m_font.m_bStrike = c.strike != 0;
        w->m_font.m_iStrikeType = c.strike;
        SlideRelationList rels;
        bool cjk = false;
        // The same call is made twice, once for the raw text and once for the parsed tree. The
        // word has no link set here, so the second call gives the same result with the shared
        // list.
        const std::string rpr = U8(CWordWriter::letsGetWordAttrString(*w, rels, cjk));
        const auto parsed = Frag(CWordWriter::letsGetWordAttrString(*w, rels, cjk));
        const auto* n = parsed.Kid("a:rPr");
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->Attr("sz"), c.sz) << c.size;
        EXPECT_EQ(n->Attr("spc"), c.spc) << c.spacing;
        // spc directly follows sz when it is written, so the expected tail has to start from
        // whichever of the two comes last. For the -25 row that is spc="-25" followed by the head.
        const std::string tail = std::string(c.spc).empty() ? std::string("sz=\"") + c.sz + c.head
                                                            : std::string("spc=\"") + c.spc + c.head;
        EXPECT_NE(rpr.find(tail), std::string::npos) << rpr;
    }
}

TEST(PptxRuns, LanguagePairFromTheExactCjkNames)
{
    // These names must be recognised exactly as spelled. The loop after it shows that the match is
    // case-sensitive, does not trim a trailing space and rejects an empty name.
    const wchar_t* cjkNames[] = {L"MicrosoftJhengHei", L"Arial Unicode MS", L"新宋体", L"宋体", L"华文仿宋", L"仿宋",
                                 L"黑体", L"华文楷体", L"华文宋体", L"华文细黑", L"华文中宋", L"楷体", L"微软雅黑",
                                 L"PMingLiU-ExtB", L"STSong", L"Heiti TC Medium", L"Hiragino Maru Gothic ProN W4"};
    for (const wchar_t* name : cjkNames) EXPECT_TRUE(CWordWriter::IsCjkFontName(name)) << U8(name);
    for (const wchar_t* name : {L"arial unicode ms", L"Arial", L"STSong ", L""})
        EXPECT_FALSE(CWordWriter::IsCjkFontName(name)) << U8(name);

    auto w = MakeWord(L"字", 12.0f, L"Arial Unicode MS");
    w->m_iTrailingSpaces = 2;
    SlideRelationList rels;
    // Starts false so that the word call has to set it. The same variable then goes into
    // letsGetNullString, which is how the space run after a word gets that word's language pair;
    // the word must therefore be written first.
    bool cjk = false;
    const auto word = Frag(CWordWriter::letsGetWordDocxString(*w, rels, false, cjk));
    EXPECT_TRUE(cjk);
    const auto* rpr = word.Kid("a:r")->Kid("a:rPr");
    EXPECT_EQ(rpr->Attr("lang"), "zh-CN");
    EXPECT_EQ(rpr->Attr("altLang"), "en-US");
    // The second typeface element differs by run: a word writes a:ea and no a:cs, while the space
    // run checked below writes a:cs and no a:ea.
    EXPECT_NE(rpr->Kid("a:ea"), nullptr);
    EXPECT_EQ(rpr->Kid("a:cs"), nullptr);

    const auto space = Frag(CWordWriter::letsGetNullString(*w, cjk, false));
    const auto* srpr = space.Kid("a:r")->Kid("a:rPr");
    EXPECT_EQ(srpr->Attr("lang"), "zh-CN");
    EXPECT_NE(srpr->Kid("a:cs"), nullptr);
    EXPECT_EQ(srpr->Kid("a:ea"), nullptr);
    // The space run holds as many spaces as m_iTrailingSpaces says, two here.
    EXPECT_EQ(space.Kid("a:r")->Kid("a:t")->text, "  ");
}

TEST(PptxRuns, ColoursAndUnderlineFill)
{
    auto w = MakeWord(L"x");
    // Fractional components are scaled to bytes and cut down: 0.5 of 255 is 127.5, which becomes
    // 7f and not 80.
    w->m_textColor = nsPDFData::CColor(0.5, 0.5, 0.5, 255);
    w->m_font.m_bUnderLine = true;
    w->m_font.m_iUnderLineType = 3;  // a styled rule: no u attribute, but its colour
    w->m_font.m_underLineColor = nsPDFData::CColor(255, 0, 0, 255);
    SlideRelationList rels;
    bool cjk = false;
    const auto r = Frag(CWordWriter::letsGetWordAttrString(*w, rels, cjk));
    const auto* rpr = r.Kid("a:rPr");
    EXPECT_FALSE(rpr->Has("u"));
    EXPECT_EQ(rpr->Kid("a:solidFill")->Kid("a:srgbClr")->Attr("val"), "7f7f7f");
    ASSERT_NE(rpr->Kid("a:uFill"), nullptr);
    EXPECT_EQ(rpr->Kid("a:uFill")->Kid("a:solidFill")->Kid("a:srgbClr")->Attr("val"), "ff0000");
    // DrawingML fixes the order of these children: the text fill, then the underline fill, then
    // the typefaces. A new child element has to be put in its schema position, not appended.
    EXPECT_EQ(rpr->ChildNames(), (std::vector<std::string>{"a:solidFill", "a:uFill", "a:latin", "a:ea"}));
}

TEST(PptxRuns, SpaceRunDecoratedOnlyBetweenWordsDecoratedAlike)
{
    auto w = MakeWord(L"x");
    w->m_font.m_bUnderLine = true;
    w->m_font.m_iUnderLineType = 1;
    w->m_font.m_bStrike = true;
    w->m_font.m_iStrikeType = 1;
    w->m_link.m_iKind = 1;
    w->m_link.m_wstrAddress = L"https://x.org";
    // The last argument tells whether the decoration continues across the gap. With false, the
    // underline, its fill and the strike all disappear even though the word itself carries them,
    // so a rule does not run on into a space next to a plain word.
    for (bool same : {true, false}) {
        const auto r = Frag(CWordWriter::letsGetNullString(*w, false, same));
        const auto* rpr = r.Kid("a:r")->Kid("a:rPr");
        EXPECT_EQ(rpr->Has("u"), same);
        EXPECT_EQ(rpr->Has("strike"), same);
        EXPECT_EQ(rpr->Kid("a:uFill") != nullptr, same);
        EXPECT_EQ(rpr->Kid("a:hlinkClick"), nullptr);  // a space run never carries the link
    }
}

TEST(PptxRuns, LinksShareEntriesByKindAndAddress)
{
    const struct {
        int kind;
        const wchar_t* address;
        const char* rid;  // "" for no link
    } cases[] = {
        {1, L"https://x.org/a", "rId2"},  // new entry
        {1, L"https://x.org/a", "rId2"},  // same kind and address: same entry
        {2, L"https://x.org/a", "rId3"},  // same address as a mail link: a second entry
        {3, L"4", ""},                    // page jumps of words write nothing
        {7, L"https://x.org/b", ""},      // unknown kind
        {1, L"", ""},                     // empty address
        {2, L"bob@x.org", "rId4"},
    };
    // Declared outside the loop because entries must carry over from row to row; reuse can be seen
    // only against a list that already has them. The id is the position in the list plus 2, so the
    // first entry is rId2.
    SlideRelationList rels;
    for (const auto& c : cases) {
        auto w = MakeWord(L"x");
        w->m_link.m_iKind = c.kind;
        w->m_link.m_wstrAddress = c.address;
        bool cjk = false;
        const auto r = Frag(CWordWriter::letsGetWordAttrString(*w, rels, cjk));
        const auto* click = r.Kid("a:rPr")->Kid("a:hlinkClick");
        EXPECT_EQ(click != nullptr ? click->Attr("r:id") : std::string(), c.rid) << c.kind << " " << U8(c.address);
    }
    // Seven rows leave three entries: one is a reuse and three are refused. A refused link must
    // add nothing, or the last row would not get rId4.
    ASSERT_EQ(rels.size(), 3u);
    EXPECT_EQ(rels[1], (std::pair<uint64_t, std::wstring>(2, L"https://x.org/a")));
}

TEST(PptxRuns, TextAndTypefaceAreEscaped)
{
    // The text mixes markup characters, a control character that XML 1.0 forbids and a quote. The
    // control character is dropped, the others are escaped, and the true argument of the call
    // below appends a tab character to the run.
    auto w = MakeWord(std::wstring(L"a<b&c") + wchar_t(3) + L"\"", 12.0f, L"Bad\"Font&<x>");
    SlideRelationList rels;
    bool cjk = false;
    const std::wstring run = CWordWriter::letsGetWordDocxString(*w, rels, true, cjk);
    const auto r = Frag(run);
    // The expected values stay in escaped form because the parsed tree hands back text and
    // attributes without decoding entities.
    EXPECT_EQ(r.Kid("a:r")->Kid("a:t")->text, "a&lt;b&amp;c&quot;\t");
    EXPECT_EQ(r.Kid("a:r")->Kid("a:rPr")->Kid("a:latin")->Attr("typeface"), "Bad&quot;Font&amp;&lt;x&gt;");
}

// Paragraph tests: a block whose section rectangle is the text area.
struct Para {
    // The block is the root of the tree that Write passes to the writer. Sections and lines are
    // hung below it as raw pointers, and the tests do not delete what they have handed over.
    std::unique_ptr<CTextLine> block{pb::Block({})};
    // Appends one paragraph and returns it, so a test can set m_fSpaceBefore or add lines
    // afterwards. Call order is paragraph order.
    CTextLine* Section(std::initializer_list<CTextLine*> lines, nsPDFData::ELineMode mode = nsPDFData::emLineSingle,
                       float spacing = 12.0f)
    {
        auto* s = pb::Node(nsPDFData::CTextBase::emSection, lines);
        s->m_lineMode = mode;
        s->m_fLineSpacing = spacing;
        block->m_lstChildren.push_back(s);
        return s;
    }
    // A blank paragraph has no lines. Its height is carried as exact line spacing, so 10 is
    // written as a:spcPts 1000.
    CTextLine* Blank(float height)
    {
        auto* s = pb::Node(nsPDFData::CTextBase::emSection, {});
        s->m_bBlank = true;
        s->m_lineMode = nsPDFData::emLineExact;
        s->m_fLineSpacing = height;
        block->m_lstChildren.push_back(s);
        return s;
    }
    // Measured as a job measures, with the fake metrics of the test fonts.
    mini_xml::Node Write(bool inCell = false, SlideRelationList* rels = nullptr,
                         GetStringWidthFunc measure = &pb::FakeMeasure::Measure)
    {
        // The text area runs from x 100 to x 500. Line positions are absolute, so a line at x 110
        // is indented by 10, and the right edge in the forced-break test is 500.
        block->m_sectionLayout = nsPDFData::CLayout(100, 100, 400, 200);
        SlideRelationList own;
        return Frag(CBlockWriter::writeBlock(*block, rels != nullptr ? *rels : own, inCell, measure));
    }
};

// Builds a line of equally wide words laid edge to edge. The word list must not be empty, since
// the width is divided by its size and back() is used. A trailing value of -1 stands for a tab
// after the word, while a positive value is a count of spaces.
CTextLine* LineAt(float x, float width, std::initializer_list<const wchar_t*> words, int trailing = 1)
{
    std::vector<CTextWord*> ws;
    float cx = x;
    const float each = width / static_cast<float>(words.size());
    for (const wchar_t* t : words) {
        CTextWord* w = pb::Word(t, {cx, 100, each, 12});
        w->m_iTrailingSpaces = trailing;
        ws.push_back(w);
        cx += each;
    }
    // The last word gets no trailing space whatever was asked for. A test that wants a tab at the
    // end of a line has to set it again afterwards.
    ws.back()->m_iTrailingSpaces = 0;
    auto* line = new CTextLine(nsPDFData::CTextBase::emLine);
    for (CTextWord* w : ws) line->m_lstWords.push_back(w);
    line->m_layout = nsPDFData::CLayout(x, 100, width, 12);
    return line;
}

TEST(PptxParagraphs, IndentsFromLinePositions)
{
    // marL follows the second line and indent is the first line minus the second, times 12700. For
    // starts 0 and 18 that is 228600 and -228600; for 20 and -5 the difference is 25, so 317500. A
    // single line puts its whole offset in indent. An offset of 0.5 counts as zero instead of
    // giving 6350.
    const struct {
        std::vector<float> starts;  // x of each line, relative to the area
        const char* hanging;        // "" when absent
        const char* marL;
        const char* indent;  // "" when absent: a text body's first paragraph has nothing to inherit
    } cases[] = {
        {{10}, "", "0", "127000"},
        {{0, 18}, "0", "228600", "-228600"},
        {{0.5f, 0.5f}, "0", "0", ""},
        {{20, -5}, "0", "0", "317500"},  // second line left of the area: marL 0, indent still f - m
    };
    for (const auto& c : cases) {
        Para p;
        CTextLine* s = p.Section({});
        // At 390 wide the lines end close enough to the right edge that no forced break is put
        // between them.
        for (float x : c.starts) s->m_lstChildren.push_back(LineAt(100 + x, 390, {L"word"}));
        const auto out = p.Write();
        const auto* pPr = out.Kid("a:p")->Kid("a:pPr");
        ASSERT_NE(pPr, nullptr);
        EXPECT_EQ(pPr->Attr("hangingPunct"), c.hanging);
        EXPECT_EQ(pPr->Attr("marL"), c.marL);
        EXPECT_EQ(pPr->Attr("indent"), c.indent);
    }
}

// A renderer gives a paragraph that leaves out marL or indent the value of the paragraph before it:
// after a centred heading every body paragraph would start at the heading's indent.
TEST(PptxParagraphs, EveryParagraphWritesBothIndentsAfterAnIndentedOne)
{
    Para p;
    p.Section({LineAt(100, 390, {L"intro"})});
    // Starts 140 pt into the area, so its indent is 140 * 12700 = 1778000. This is the value the
    // following paragraphs would inherit if they left theirs out.
    p.Section({LineAt(240, 150, {L"1.1", L"Heading"})});
    p.Section({LineAt(100, 390, {L"one", L"line"})});
    p.Blank(8.0f);
    p.Section({LineAt(100, 390, {L"first"}), LineAt(100, 300, {L"second"})});
    // The first line is 18 pt further in than the second, which starts at the edge: marL is 0 and
    // indent 18 * 12700 = 228600.
    p.Section({LineAt(118, 370, {L"hanging"}), LineAt(100, 390, {L"rest"})});
    const auto out = p.Write();
    const auto paras = out.Kids("a:p");
    ASSERT_EQ(paras.size(), 6u);
    // Before any indented paragraph a zero indent may be left out; after one it never is.
    const std::pair<const char*, const char*> want[] = {
        {"0", ""}, {"0", "1778000"}, {"0", "0"}, {"0", "0"}, {"0", "0"}, {"0", "228600"}};
    for (size_t i = 0; i < paras.size(); ++i) {
        const auto* pPr = paras[i]->Kid("a:pPr");
        ASSERT_NE(pPr, nullptr) << i;
        EXPECT_EQ(pPr->Attr("marL"), want[i].first) << i;
        EXPECT_EQ(pPr->Attr("indent"), want[i].second) << i;
    }
}

// The end mark of a paragraph takes the size of its last word, a blank paragraph's that of the
// block's text: left unsized, the renderer's default makes small table rows taller.
TEST(PptxParagraphs, EndMarksAreSizedAsTheText)
{
    for (bool inCell : {false, true}) {
        Para p;
        CTextLine* line = LineAt(100, 390, {L"small", L"text"});
        for (nsPDFData::CTextBase* w : line->m_lstWords) static_cast<CTextWord*>(w)->m_font.m_fSize = 7.5f;
        p.Section({line});
        // The height of 4 would give 400. The expected 750 shows that the end mark is sized from
        // text and not from the blank's own height.
        p.Blank(4.0f);
        CTextLine* mixed = LineAt(100, 390, {L"big", L"last"});
        // The two words differ in size so that the result tells them apart: 900 comes from the
        // last word, while 750 would mean the first was used.
        static_cast<CTextWord*>(mixed->m_lstWords.back())->m_font.m_fSize = 9.0f;
        static_cast<CTextWord*>(mixed->m_lstWords.front())->m_font.m_fSize = 7.5f;
        p.Section({mixed});
        const auto out = p.Write(inCell);
        const auto paras = out.Kids("a:p");
        ASSERT_EQ(paras.size(), 3u);
        const char* sizes[] = {"750", "750", "900"};
        for (size_t i = 0; i < 3; ++i) {
            const auto* end = paras[i]->Kid("a:endParaRPr");
            ASSERT_NE(end, nullptr) << i;
            EXPECT_EQ(paras[i]->ChildNames().back(), "a:endParaRPr") << i;  // the schema puts it last
            EXPECT_EQ(end->Attr("sz"), sizes[i]) << i;
        }
    }
}

TEST(PptxParagraphs, LineSpacingAndSpaceBefore)
{
    // Single spacing ignores the value, so 30 still gives 100%. Multiple spacing is the value over
    // 12 in thousandths of a percent, cut down: 14 / 12 gives 116666, not 116667. Exact spacing is
    // in hundredths of a point, held between 0 and 158400.
    const struct {
        nsPDFData::ELineMode mode;
        float value;
        const char* element;
        const char* val;
    } cases[] = {
        {nsPDFData::emLineSingle, 30.0f, "a:spcPct", "100000"}, {nsPDFData::emLineMultiple, 18.0f, "a:spcPct", "150000"},
        {nsPDFData::emLineMultiple, 14.0f, "a:spcPct", "116666"}, {nsPDFData::emLineExact, 13.5f, "a:spcPts", "1350"},
        {nsPDFData::emLineExact, 2000.0f, "a:spcPts", "158400"},  // clamped to the schema
        {nsPDFData::emLineExact, -3.0f, "a:spcPts", "0"},
    };
    for (const auto& c : cases) {
        Para p;
        p.Section({LineAt(100, 50, {L"a"})}, c.mode, c.value);
        const auto out = p.Write();
        const auto* lnSpc = out.Kid("a:p")->Kid("a:pPr")->Kid("a:lnSpc");
        ASSERT_NE(lnSpc, nullptr);
        ASSERT_NE(lnSpc->Kid(c.element), nullptr) << c.value;
        EXPECT_EQ(lnSpc->Kid(c.element)->Attr("val"), c.val) << c.value;
    }

    // Space before is written from 1 pt upwards; anything smaller is left out altogether rather
    // than written as a small number.
    const struct {
        float before;
        const char* val;  // "" when no a:spcBef
    } befores[] = {{0.95f, ""}, {1.0f, "100"}, {12.5f, "1250"}};
    for (const auto& c : befores) {
        Para p;
        p.Section({LineAt(100, 50, {L"first"})})->m_fSpaceBefore = 20.0f;  // never on a text box's first
        p.Section({LineAt(100, 50, {L"second"})})->m_fSpaceBefore = c.before;
        const auto out = p.Write();
        const auto paras = out.Kids("a:p");
        ASSERT_EQ(paras.size(), 2u);
        EXPECT_EQ(paras[0]->Kid("a:pPr")->Kid("a:spcBef"), nullptr);
        const auto* bef = paras[1]->Kid("a:pPr")->Kid("a:spcBef");
        EXPECT_EQ(bef != nullptr ? bef->Kid("a:spcPts")->Attr("val") : std::string(), c.val) << c.before;
    }
}

TEST(PptxParagraphs, BlankParagraphsDroppedAtTheTopOfATextBoxOnly)
{
    for (bool inCell : {false, true}) {
        Para p;
        p.Blank(10.0f);
        p.Blank(10.0f);
        p.Section({LineAt(100, 50, {L"text"})})->m_fSpaceBefore = 6.0f;
        const auto out = p.Write(inCell);
        const auto paras = out.Kids("a:p");
        // In a text box both leading blanks go, which makes the text paragraph the first one, and
        // it then loses its space before as well. A cell keeps all three paragraphs and the
        // spacing.
        ASSERT_EQ(paras.size(), inCell ? 3u : 1u);
        if (inCell) {
            EXPECT_EQ(paras[0]->Kid("a:pPr")->Kid("a:lnSpc")->Kid("a:spcPts")->Attr("val"), "1000");
            const auto* end = paras[0]->Kid("a:endParaRPr");
            ASSERT_NE(end, nullptr);
            // Comparing the whole attribute map also fails on an extra attribute, which separate
            // lookups would miss.
            EXPECT_EQ(end->attrs, (std::map<std::string, std::string>{
                                      {"lang", "en-US"}, {"sz", "1200"}, {"dirty", "0"}, {"smtClean", "0"}}));
            EXPECT_NE(paras[2]->Kid("a:pPr")->Kid("a:spcBef"), nullptr);
        } else {
            EXPECT_EQ(paras[0]->Kid("a:pPr")->Kid("a:spcBef"), nullptr);
        }
    }
}

TEST(PptxParagraphs, ForcedBreakWhenTheNextLineWouldFitAfterThisOne)
{
    // A break is written when 500, the right edge of the area, is greater than the line's right
    // end plus the measured start of the next line minus 2. Width 399 gives 499 + 12 - 2 = 509, so
    // none; the CJK row at 397 gives 497 + 6 - 2 = 501, also none. Measuring all six characters at
    // 380 would give 480 + 36 - 2 = 514 and lose the break that is expected.
    const struct {
        float firstWidth;            // of line 1 (area is 400 wide from x 100)
        const wchar_t* nextFirst;    // first word of line 2
        bool breaks;
    } cases[] = {
        {100, L"go", true},           // short line, short word: without a break it would be pulled up
        {399, L"go", false},          // the line fills the area
        {380, L"go", true},           // 12 pt: "go" measures 12, 500 > 480 + 12 - 2
        {390, L"go", false},          // 500 > 490 + 12 - 2 is false
        {380, L"字字字字字字", true},  // CJK: only the first character is measured (6 pt)
        {385, L"字字字字字字", true},
        {397, L"字字字字字字", false},
    };
    for (const auto& c : cases) {
        Para p;
        CTextLine* second = LineAt(100, 50, {c.nextFirst, L"more"});
        p.Section({LineAt(100, c.firstWidth, {L"a"}), second});
        const auto out = p.Write();
        EXPECT_EQ(out.Kid("a:p")->Kid("a:br") != nullptr, c.breaks) << c.firstWidth << " " << U8(c.nextFirst);
    }
    // This line is not put into a Para, so the test owns it directly. Of the two CJK characters
    // just one is measured, and without a measuring function the width is 0.
    const std::unique_ptr<CTextLine> cjk(LineAt(0, 10, {L"字字", L"x"}));
    EXPECT_FLOAT_EQ(CSectionWriter::getTextWordContinueWidth(cjk.get(), &pb::FakeMeasure::Measure), 6.0f);
    EXPECT_FLOAT_EQ(CSectionWriter::getTextWordContinueWidth(cjk.get(), nullptr), 0.0f);
}

TEST(PptxParagraphs, TabStopsSortedUniqueAndAtMost32)
{
    Para p;
    CTextLine* s = p.Section({});
    // Line 1: a tab before a word 72 pt right of the area; a tab at the end of the line adds nothing.
    CTextLine* l1 = LineAt(100, 100, {L"a", L"b"}, -1);
    // LineAt put this word at 150. Moving it to 172 places the stop 72 pt into the area, which is
    // 914400.
    static_cast<CTextWord*>(l1->m_lstWords.back())->m_layout.pos.x = 172;
    static_cast<CTextWord*>(l1->m_lstWords.back())->m_iTrailingSpaces = -1;
    s->m_lstChildren.push_back(l1);
    // Line 2: forty tabs in decreasing positions, one repeating line 1's stop.
    std::vector<CTextWord*> ws;
    auto* l2 = new CTextLine(nsPDFData::CTextBase::emLine);
    // 41 words make 40 tabs, because a stop is taken from the word after a tab and the last word's
    // tab adds none. The stops run from 178 down to 102, so the writer has to sort them. With the
    // repeated 172 merged, 39 distinct stops remain, enough to reach the limit of 32.
    for (int k = 40; k >= 0; --k) {
        CTextWord* w = pb::Word(L"w", {100.0f + 2.0f * k, 120, 1, 12});
        w->m_iTrailingSpaces = -1;
        l2->m_lstWords.push_back(w);
    }
    static_cast<CTextWord*>(l2->m_lstWords.back())->m_layout.pos.x = 172;
    l2->m_layout = nsPDFData::CLayout(100, 120, 100, 12);
    s->m_lstChildren.push_back(l2);
    const auto out = p.Write();
    const auto* tabLst = out.Kid("a:p")->Kid("a:pPr")->Kid("a:tabLst");
    ASSERT_NE(tabLst, nullptr);
    const auto tabs = tabLst->Kids("a:tab");
    ASSERT_EQ(tabs.size(), 32u);
    // Starting below zero lets a stop at 0 pass. The strict comparison in the loop proves both the
    // order and that no position is repeated.
    long last = -1;
    for (const auto* t : tabs) {
        const long pos = std::stol(t->Attr("pos"));
        EXPECT_GT(pos, last);
        EXPECT_EQ(t->Attr("algn"), "l");
        last = pos;
    }
    // The word before line 1's tab carries the tab character; the last word of the line does not.
    const auto runs = out.Kid("a:p")->Kids("a:r");
    // A tab is part of the word's own run. The next run is already "b", so no separate space run
    // is written between them.
    EXPECT_EQ(runs[0]->Kid("a:t")->text, "a\t");
    EXPECT_EQ(runs[1]->Kid("a:t")->text, "b");

    // The long list above checks count and order but no position. A single tab gives one stop
    // whose exact value can be pinned.
    Para one;
    CTextLine* l = LineAt(100, 100, {L"a", L"b"}, -1);
    static_cast<CTextWord*>(l->m_lstWords.back())->m_layout.pos.x = 172;
    one.Section({l});
    const auto oneOut = one.Write();
    const auto only = oneOut.Kid("a:p")->Kid("a:pPr")->Kid("a:tabLst")->Kids("a:tab");
    ASSERT_EQ(only.size(), 1u);
    EXPECT_EQ(only[0]->Attr("pos"), "914400");
}

TEST(PptxParagraphs, EmptyCellGivesTheFixedParagraph)
{
    SlideRelationList rels;
    // A null cell and a cell with no content must give the same text, character for character.
    // Neither call supplies a measuring function, so this path has to work without one.
    EXPECT_EQ(CSectionWriter::writeLogicUnitCell(nullptr, rels, nullptr),
              L"<a:p><a:pPr><a:lnSpc><a:spcPct val=\"100000\"/></a:lnSpc></a:pPr><a:r><a:rPr lang=\"en-US\" "
              L"altLang=\"zh-CN\" sz=\"600\" dirty=\"0\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill>"
              L"<a:latin typeface=\"Times New Roman\"/><a:ea typeface=\"Times New Roman\"/></a:rPr><a:t> </a:t>"
              L"</a:r><a:endParaRPr lang=\"en-US\" sz=\"600\" dirty=\"0\"/></a:p>");
    nsPDFData::CLogicUnitCell cell;
    EXPECT_EQ(CSectionWriter::writeLogicUnitCell(&cell, rels, nullptr), CSectionWriter::EmptyCellParagraph());
}

}  // namespace
