// The RTF writer's fragments, both families where they share a builder: document frame, escaping,
// runs, paragraph heads, tables, shapes and pictures.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <vector>

#include "Common/BaseData/BaseData.h"
#include "RtfLib/RTFConvert.h"
#include "RtfLib/RTFCreate.h"
#include "RtfLib/RTFGraphics.h"
#include "RtfLib/RTFImage.h"
#include "RtfLib/RTFTable.h"
#include "RtfLib/RTFTextHelper.h"
#include "Writers/Random/PseudoRandom.h"
#include "writers/rtf_support.h"

namespace {

using rtftest::Count;

// Paper size is passed in points and written in twips, 20 to a point: 612 becomes 12240 and 792
// becomes 15840. The whole document is compared as one string, so a change in the order of font
// table, stylesheet, view settings, page settings or content fails here.
TEST(RtfFrame, EmptyDocumentAssemblesExactly) {
    RTFConvert doc(true);
    RTFCreate create;
    doc.SetPagerInfoStr(create.CreatePaperInfoStr(612, 792));
    doc.SetContentStr("X");
    const std::string text = doc.CombineRTFStr();
    const std::string styles =
        "{\\stylesheet{\\sqformat\\spriority1 Normal}{\\s1\\sbasedon0\\sqformat\\spriority1 Body Text}"
        "{\\s2\\sbasedon0\\sqformat\\spriority1 List Paragraph}{\\s3\\sbasedon0\\sqformat\\spriority1 Table Paragraph}}";
    // Guards the expected literal itself: a slip made while editing the style list shows up here,
    // apart from any change in what the writer produces.
    EXPECT_EQ(styles.size(), 188u);
    EXPECT_EQ(text, "{\\rtf1\\ansi\\ansicpg936 {\\fonttbl }" + styles +
                        "\\jexpand\\dntblnsbdb\\viewkind1\\margl0\\margr0\\margt0\\margb0\\paperw12240\\paperh15840 X}");
    // Passing false leaves the stylesheet out. The margins and paper size are missing for another
    // reason: SetPagerInfoStr isn't called on this object, and nothing is written in its place.
    RTFConvert old(false);
    old.SetContentStr("X");
    EXPECT_EQ(old.CombineRTFStr(), "{\\rtf1\\ansi\\ansicpg936 {\\fonttbl }\\jexpand\\dntblnsbdb\\viewkind1 X}");
}

// A lookup also registers. An unknown name or colour gets the next free index and sets found to
// false; asking again returns the same index with found true. The caller uses found to decide
// whether a table entry still has to be written.
TEST(RtfFrame, FontsNumberFromZeroCaseSensitiveAndColoursFromOne) {
    RTFConvert doc;
    bool found = true;
    EXPECT_EQ(doc.GetFontNamesIndex(L"Arial", found), 0);
    EXPECT_FALSE(found);
    EXPECT_EQ(doc.GetFontNamesIndex(L"arial", found), 1);
    EXPECT_FALSE(found);
    EXPECT_EQ(doc.GetFontNamesIndex(L"Arial", found), 0);
    EXPECT_TRUE(found);
    EXPECT_EQ(RTFCreate::CreateFontTableStr(1, "arial"), "{\\f1\\fnil\\fcharset0 arial;}");

    // The last argument says that the components are fractions of 1 rather than 0 to 255. 0.5
    // scales to 127.5 and is written as 127, yet it doesn't share an index with a plain 127 below:
    // the two forms count as different colours even though their table text agrees.
    EXPECT_EQ(doc.GetColorInTblIndex(0.5, 0, 0, found, true), 0);
    EXPECT_FALSE(found);
    EXPECT_EQ(doc.GetColorInTblIndex(0.5, 0, 0, found, true), 0);
    EXPECT_TRUE(found);
    EXPECT_EQ(doc.GetColorInTblIndex(127, 0, 0, found, false), 1);
    EXPECT_FALSE(found);
    EXPECT_EQ(RTFCreate::CreateColorTableStr(127, 0, 0, false), "\\red127\\green0\\blue0;");
    EXPECT_EQ(RTFCreate::CreateColorTableStr(0.5, 0, 1, true), "\\red127\\green0\\blue255;");
    // Two colours are registered by now, but registering writes nothing. The table appears in the
    // document once its text has been handed over with SetColorTableStr.
    EXPECT_EQ(doc.CombineRTFStr().find("colortbl"), std::string::npos);
    doc.SetColorTableStr(RTFCreate::CreateColorTableStr(127, 0, 0, false));
    // The lone semicolon after \colortbl is entry 0, the reader's default colour. Real colours
    // therefore start at 1 in the file, and index 0 from GetColorInTblIndex is written as \cf1 in
    // a run.
    EXPECT_NE(doc.CombineRTFStr().find("{\\colortbl ;\\red127\\green0\\blue0;}"), std::string::npos);
}

TEST(RtfEscaping, PageTextTable) {
    struct Case {
        std::wstring in;
        std::string out;
    };
    const Case cases[] = {
        {L"a{b}\\c", "a\\{b\\}\\\\c"},
        {L"a\u00A0b", "a b"},
        {L"\u2022", "\\u183?"},
        {L"\uFF08X\uFF09", "\\uc1\\u65288?X\\uc1\\u65289?"},
        {L"\u4E2D", "\\u20013?"},
        {L"\U0001F600", "\\u55357?\\u56832?"},
        {L"a\tb\r\nc", "a\tb\r\nc"},
        {std::wstring(L"ab\0cd", 5), "ab"},
        {L"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(RTFTextHelper::TranslateRtfText(c.in), c.out);
    // Counts the real characters behind the doubled backslashes of the C++ literals: three escaped
    // characters at two each plus a, b and c make 9.
    EXPECT_EQ(RTFTextHelper::TranslateRtfText(L"a{b}\\c").size(), 9u);
}

TEST(RtfEscaping, FontNamesAreSevenBitAndCannotOpenGroups) {
    EXPECT_EQ(RTFConvert::TranslateRTFFontName(L"\u4E2D\u6587"), "\\u20013\\?\\u25991\\?");
    EXPECT_EQ(RTFConvert::TranslateRTFFontName(L"A{b}\\c"), "A\\{b\\}\\\\c");
    EXPECT_EQ(RTFConvert::TranslateRTFFontName(L"\U0001F600"), "\\u55357\\?\\u56832\\?");
    RTFConvert doc;
    // The name closes a group before it opens one. Unescaped, its first brace would end the font
    // entry early and the rest would spill into the table around it.
    doc.SetFontTableStr(RTFCreate::CreateFontTableStr(0, RTFConvert::TranslateRTFFontName(L"F}{\u00E9")));
    const std::string text = doc.CombineRTFStr();
    // The loop variable has to be unsigned. Where plain char is signed, a byte of 0x80 or more
    // would be negative and would pass the comparison.
    for (unsigned char c : text) EXPECT_LT(c, 0x80);
    EXPECT_EQ(rtftest::GroupProblem(text), "");
}

TEST(RtfGeometry, LineRangeAndZoom) {
    struct Range {
        float line, text, size;
        float value;
        bool flagAfter;
    };
    // With text 12 high, a line of 16 gives 0, meaning no usable value, while 15 falls back to the
    // text height of 12. A line of 10, lower than the text, is returned as it is, and the flag
    // then depends on the font size: it is raised for 11, which exceeds the line, and not for 9.
    const Range cases[] = {{16, 12, 10, 0, false}, {15, 12, 10, 12, false}, {10, 12, 11, 10, true}, {10, 12, 9, 10, false}};
    for (const Range& c : cases) {
        bool multiple = false;
        EXPECT_FLOAT_EQ(RTFTextHelper::GetLineRangeValue(c.line, c.text, c.size, multiple), c.value);
        EXPECT_EQ(multiple, c.flagAfter);
    }
    // The percentage is the second number over the first, cut down to a whole number and held
    // between 1 and 100: 200 / 300 is 66.7 and gives 66, 200 / 100 is capped at 100, and zero or a
    // negative height gives 1.
    EXPECT_EQ(RTFTextHelper::GetLineZoomPercent(300, 200), 66);
    EXPECT_EQ(RTFTextHelper::GetLineZoomPercent(300, 264), 88);
    EXPECT_EQ(RTFTextHelper::GetLineZoomPercent(100, 200), 100);
    EXPECT_EQ(RTFTextHelper::GetLineZoomPercent(300, 0), 1);
    EXPECT_EQ(RTFTextHelper::GetLineZoomPercent(300, -50), 1);

    // The output string is touched just when there is more than one column, so a caller may keep
    // earlier text in it.
    std::string out = "keep";
    EXPECT_FALSE(RTFTextHelper::HasMultiColumns(1, out));
    EXPECT_EQ(out, "keep");
    EXPECT_TRUE(RTFTextHelper::HasMultiColumns(3, out));
    EXPECT_EQ(out, "\\cols3");
    // The flag goes in and comes out. When the first number is 1 the call writes nothing and
    // leaves the flag set; with 2 it writes a return to a single column of the full page width,
    // 612 * 20 = 12240, and clears the flag so that the reset isn't repeated.
    bool multi = true;
    EXPECT_EQ(RTFTextHelper::GetResetColumnAttributeStr(1, 1, multi, 612), "");
    EXPECT_TRUE(multi);
    EXPECT_EQ(RTFTextHelper::GetResetColumnAttributeStr(2, 1, multi, 612), "\\cols1\\colno1\\colw12240");
    EXPECT_FALSE(multi);
}

// Baseline word for the run tests. Size 12 is written in half points as \fs24, and colour index 0
// comes out as \cf1.
RtfRun Plain(const std::string& text) {
    RtfRun r;
    r.text = text;
    r.font = 0;
    r.size = 12;
    r.color = 0;
    r.trailingSpaces = 1;
    return r;
}

TEST(RtfRuns, FirstRunAndDeltas) {
    RTFCreate c;
    // Two spaces end the string for different reasons: the first closes the control word \expndtw0
    // and is swallowed by the reader, the second is the one trailing space that the run asked for.
    EXPECT_EQ(c.CreateTextStr(Plain("Hi")),
              "\\f0\\fs24\\cf1\\b0\\i0\\charscalex100\\expnd0\\expndtw0 Hi\\charscalex100\\expnd0\\expndtw0  ");
    // Forgets the attributes of the previous run, so that the next one states font, size and
    // colour again. Without it the check on the first run below would see a shortened prefix.
    c.RealseStructTextAttri();
    RtfRun a = Plain("a");
    a.wordCount = 3;
    RtfRun b = a;
    b.text = "b";
    RtfRun d = a;
    d.text = "d";
    d.bold = d.italic = true;
    EXPECT_EQ(c.CreateTextStr(a).substr(0, 20), "\\f0\\fs24\\cf1\\b0\\i0\\c");
    // Font, size and colour match the previous run and are left out, but \b0\i0 is written again
    // even though nothing changed. The switched-on state behaves differently, as the second bold
    // italic run further down shows.
    EXPECT_EQ(c.CreateTextStr(b).substr(0, 11), "\\b0\\i0\\char");
    EXPECT_EQ(c.CreateTextStr(d).substr(0, 17), "\\b1\\i1\\charscalex");
    c.RealseStructTextAttri();
    RtfRun e = Plain("e");
    e.wordCount = 2;
    e.bold = e.italic = true;
    // The result is dropped on purpose: this call just leaves bold and italic remembered, so that
    // the same run written again starts straight at \charscalex.
    c.CreateTextStr(e);
    EXPECT_EQ(c.CreateTextStr(e).substr(0, 11), "\\charscalex");

    struct Size {
        float size;
        const char* fs;
    };
    // Sizes are cut down to whole half points: 10.5 gives 21, and 10.7 gives 21.4, also written as
    // 21. A new RTFCreate for each size makes sure that \fs is written at all.
    for (const Size& s : {Size{10.5f, "\\fs21"}, Size{10.7f, "\\fs21"}}) {
        RTFCreate k;
        RtfRun r = Plain("x");
        r.size = s.size;
        EXPECT_NE(k.CreateTextStr(r).find(s.fs), std::string::npos);
    }
    RTFCreate k;
    RtfRun none = Plain("x");
    // A colour of -1 means that the run has none, and then \cf is left out altogether rather than
    // written as 0.
    none.color = -1;
    EXPECT_EQ(k.CreateTextStr(none).find("\\cf"), std::string::npos);
}

TEST(RtfRuns, DecorationAndLinkSequencesStayBalancedAndKeepTextInResults) {
    // Each line is a list of words; each word lists its decorations: u<kind>, s<kind>, h, or a link letter.
    const std::vector<std::vector<std::string>> lines = {
        {"u1", "u1 s1", "u1"},
        {"u1 A", "u1 A", "A", ""},
        {"u2", "u2 A", "u1 A", "A", "B", "h B"},
        {"s1 h", "s2 h A", "A", "u3 A", "u3"},
        {"h", "h A", "A", "A B"},
        {"A", "u1 A", "u1 s1 A", "s1 A", "s1", ""},
        {"u1 s2 h A", "u1 s2 h B", "u1 s2 h", "u1 s2", "u1"},
    };
    for (const auto& words : lines) {
        // One builder serves the whole line because open decorations and links carry over from
        // word to word. The lists are chosen for their transitions: a mark that starts, ends or
        // changes kind while a link stays open, and a link that changes under constant marks.
        RTFCreate c;
        std::string out;
        for (const std::string& marks : words) {
            RtfRun r = Plain("w");
            // Nothing is called after the last word, so whatever is still open then has to be
            // closed by the last CreateTextStr itself. The count tells it how long the line is and
            // must match the number of calls.
            r.wordCount = static_cast<int>(words.size());
            if (marks.find("u1") != std::string::npos) r.underline = true, r.underlineKind = 1, r.underlineColor = 1;
            if (marks.find("u2") != std::string::npos) r.underline = true, r.underlineKind = 2, r.underlineColor = 1;
            if (marks.find("u3") != std::string::npos) r.underline = true, r.underlineKind = 3, r.underlineColor = 1;
            if (marks.find("s1") != std::string::npos) r.strike = true, r.strikeKind = 1;
            if (marks.find("s2") != std::string::npos) r.strike = true, r.strikeKind = 2;
            if (marks.find('h') != std::string::npos) r.highlight = true, r.highlightColor = 2;
            // Link letters are capitals, so they can't be mistaken for the marks u, s and h. In a
            // word marked "A B" both match and B wins, being tried last.
            for (char link : {'A', 'B'}) {
                if (marks.find(link) != std::string::npos) {
                    r.link = true;
                    r.linkKind = 1;
                    r.address = link == 'A' ? L"http://a.example/" : L"http://b.example/";
                }
            }
            out += c.CreateTextStr(r);
        }
        // Balance is checked on the joined line, not word by word, since a group opened by one
        // word may rightly be closed by a later one.
        EXPECT_EQ(rtftest::GroupProblem(out), "") << out;
    }
}

TEST(RtfRuns, LinksShareFieldsAndAreEncodedOrDropped) {
    RTFCreate c;
    RtfRun r = Plain("a");
    // Matches the three calls below: two with the first address and one with the second.
    r.wordCount = 3;
    r.link = true;
    r.linkKind = 1;
    r.address = L"http://x.example/";
    std::string out = c.CreateTextStr(r) + c.CreateTextStr(r);
    r.address = L"http://y.example/";
    out += c.CreateTextStr(r);
    // Neighbouring words with the same address share one field. The new address on the third word
    // ends that field and starts another, hence two.
    EXPECT_EQ(Count(out, "{\\field"), 2u);
    EXPECT_NE(out.find("{\\field {\\fldinst { HYPERLINK \"http://x.example/\" }}{\\fldrslt "), std::string::npos);
    EXPECT_EQ(rtftest::GroupProblem(out), "");

    struct Case {
        int kind;
        std::wstring address;
        std::string field;  // empty: no field at all
    };
    // Kind 2 gets a mailto: prefix. In kind 1, characters that mean something to RTF or to the
    // quoted field argument are percent-encoded, and others go through UTF-8 first, so U+00E9
    // becomes %C3%A9. The file: and javascript: addresses produce no field.
    const Case cases[] = {
        {2, L"me@x.example", "HYPERLINK \"mailto:me@x.example\""},
        {1, L"http://x.example/a}b{c\\d\"e f", "HYPERLINK \"http://x.example/a%7Db%7Bc%5Cd%22e%20f\""},
        {1, L"http://x.example/\u00E9\n", "HYPERLINK \"http://x.example/%C3%A9%0A\""},
        {1, L"file:///etc/passwd", ""},
        {1, L"javascript:alert(1)", ""},
    };
    for (const Case& k : cases) {
        RTFCreate b;
        RtfRun run = Plain("w");
        run.link = true;
        run.linkKind = k.kind;
        run.address = k.address;
        const std::string s = b.CreateTextStr(run);
        if (k.field.empty()) {
            EXPECT_EQ(s.find("field"), std::string::npos) << s;
            // Dropping the link must not drop the word: the text is still written as a plain run.
            EXPECT_NE(s.find(" w"), std::string::npos);
        } else {
            EXPECT_NE(s.find(k.field), std::string::npos) << s;
        }
        EXPECT_EQ(rtftest::GroupProblem(s), "") << s;
        for (unsigned char ch : s) EXPECT_LT(ch, 0x80);
    }
}

TEST(RtfRuns, SpacingTabsAndTwips) {
    RTFCreate c;
    // The same spacing is written twice in different units: \expnd in quarter points, 0.6 * 4 =
    // 2.4 cut to 2, and \expndtw in twips, 0.6 * 20 = 12. The sign is kept for tightened text.
    EXPECT_EQ(c.CreateWordCompressAndTigtenStr(0.6f, 100), "\\charscalex100\\expnd2\\expndtw12 ");
    EXPECT_EQ(c.CreateWordCompressAndTigtenStr(-0.6f, 100), "\\charscalex100\\expnd-2\\expndtw-12 ");
    EXPECT_EQ(c.CreateWordTabStr(0), "");
    EXPECT_EQ(c.CreateWordTabStr(72), "\\tx1440\\tab");
    // T lifts a value that is a hair below a whole twip: 0.9998 gives 1 and 59.998 gives 60. It
    // isn't ordinary rounding, since 1714.75 still gives 1714 in the sampling test below.
    EXPECT_EQ(c.T(0.04999f), 1);
    EXPECT_EQ(c.T(2.9999f), 60);
}

TEST(RtfParagraphs, HeadsSectionsAndColumns) {
    RTFCreate c;
    EXPECT_EQ(c.CreatePaperInfoStr(612, 792), "\\margl0\\margr0\\margt0\\margb0\\paperw12240\\paperh15840");
    // The first section has no \sect before it and no paper size, as the document head already
    // states one. Later sections break the page and carry their own: 595 * 20 = 11900 and 842 * 20
    // = 16840.
    EXPECT_EQ(c.CreateSectStr(1, 595, 842), "\\sectd\\sbknone");
    EXPECT_EQ(c.CreateSectStr(2, 595, 842), "\\sect\\sectd\\sbkpage\\paperw11900\\paperh16840");
    // Line spacing depends on the mode argument. Mode 2 writes an exact height, shown by the
    // negative \sl with \slmult0; mode 3 writes a multiple with \slmult1; mode 1 writes no
    // spacing. Indents and distances of zero are left out.
    EXPECT_EQ(c.CreateParagraphInfoStrWithoutEndParFlag(6, 0, 18, 0, -18, 14, 2, false),
              "\\pard\\li360\\sb120\\fi-360\\sl-280\\slmult0");
    EXPECT_EQ(c.CreateParagraphInfoStrWithoutEndParFlag(0, 0, 0, 0, 0, 12, 3, true), "\\pard\\intbl\\sl240\\slmult1");
    EXPECT_EQ(c.CreateParagraphInfoStrWithoutEndParFlag(0, 0, 0, 0, 0, 12, 1, false), "\\pard");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Values that aren't finite are treated like zero and left out, so no meaningless number
    // reaches the file.
    EXPECT_EQ(c.CreateParagraphInfoStrWithoutEndParFlag(nan, inf, nan, 0, 0, 12, 1, false), "\\pard");
    EXPECT_EQ(c.CreateEmptyLineStr(0, 0, 0, 0, 0, 12, 1, false), "\\pard\\par");
    // The gap of 36 points is written as \colsr720, ahead of the second column. The first column
    // has no gap before it, and a false flag suppresses it for later ones.
    EXPECT_EQ(c.CreateColumnsStr(1, 100, true, 36), "\\colno1\\colw2000");
    EXPECT_EQ(c.CreateColumnsStr(2, 100, true, 36), "\\colsr720\\colno2\\colw2000");
    EXPECT_EQ(c.CreateColumnsStr(2, 100, false, 36), "\\colno2\\colw2000");
}

// Builds a cell from 1-based row and column numbers, both ends included: (1, 1, 2, 1) covers two
// rows of the first column. An alpha of 0 means that the border or fill isn't drawn. The caller
// owns the result and the tests wrap it in a unique_ptr.
nsPDFData::CLogicUnitCell* Cell(int r1, int c1, int r2, int c2, double borderAlpha = 255, double fillAlpha = 0) {
    auto* cell = new nsPDFData::CLogicUnitCell();
    cell->m_startCell = {r1, c1};
    cell->m_endCell = {r2, c2};
    auto& b = cell->m_attributes.m_borderAttr;
    for (nsPDFData::CColor* col : {&b.m_leftColor, &b.m_topColor, &b.m_rightColor, &b.m_bottomColor})
        *col = nsPDFData::CColor(0, 0, 0, borderAlpha);
    b.m_fLeftWidth = b.m_fTopWidth = b.m_fRightWidth = b.m_fBottomWidth = 0.5f;
    cell->m_attributes.m_fillAttr.m_fillColor = nsPDFData::CColor(255, 0, 0, fillAlpha);
    return cell;
}

TEST(RtfTables, TwoByTwoExactAndMerges) {
    nsPDFData::CLogicTable table;
    table.m_layout = nsPDFData::CLayout(72, 100, 200, 40);
    table.m_vecRowBounds = {100, 120, 140};
    table.m_vecColBounds = {72, 172, 272};
    RTFTable t;
    // Sets up the rows from the table bounds and comes before the cells are added. Each row is 20
    // points high, written as \trrh-400, where the minus sign makes the height exact.
    t.GetTableAllRowsStr(table, 0, false);
    // Four border colour indexes, then the fill colour, which shows up as \clcbpat2 in the merged
    // table.
    const RTFTable::CellColors colors{1, 1, 1, 1, 2};
    std::unique_ptr<nsPDFData::CLogicUnitCell> cells[] = {
        std::unique_ptr<nsPDFData::CLogicUnitCell>(Cell(1, 1, 1, 1)), std::unique_ptr<nsPDFData::CLogicUnitCell>(Cell(1, 2, 1, 2)),
        std::unique_ptr<nsPDFData::CLogicUnitCell>(Cell(2, 1, 2, 1)), std::unique_ptr<nsPDFData::CLogicUnitCell>(Cell(2, 2, 2, 2))};
    const char* texts[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i) t.GetLogicCellStr(*cells[i], table.m_vecColBounds, texts[i], colors, 0, 0);
    const std::string borders =
        "\n\\clvertalt\\clbrdrl\\brdrs\\brdrcf1\\brdrw10\n\\clbrdrt\\brdrs\\brdrcf1\\brdrw10\n"
        "\\clbrdrr\\brdrs\\brdrcf1\\brdrw10\n\\clbrdrb\\brdrs\\brdrcf1\\brdrw10";
    const std::string row0 = "\n\\trowd\\irow0\\trgaph0\\trrh-400\\trql\\trleft1440" + borders +
                             "\n\\cltxlrtb\\cellx3440 A\\cell" + borders + "\n\\cltxlrtb\\cellx5440 B\\cell\\row";
    const std::string row1 = "\n\\trowd\\irow1\\trgaph0\\trrh-400\\trql\\trleft1440" + borders +
                             "\n\\cltxlrtb\\cellx3440 C\\cell" + borders + "\n\\cltxlrtb\\cellx5440 D\\cell\\row";
    // The argument is the number of rows. The closing \pard ends the table's paragraph settings
    // before other text follows.
    EXPECT_EQ(t.GetTableStr(2), row0 + row1 + "\\pard");

    // Row merge: the text repeats under \clvmrg; column merge: one wide cell.
    RTFTable m;
    m.GetTableAllRowsStr(table, 0, false);
    std::unique_ptr<nsPDFData::CLogicUnitCell> tall(Cell(1, 1, 2, 1, 255, 255));
    // Despite its name this cell covers a single column. With a border alpha of 0 it has no
    // \clbrdr words, so \clvertalt is followed directly by \cltxlrtb.
    std::unique_ptr<nsPDFData::CLogicUnitCell> wide(Cell(1, 2, 1, 2, 0));
    m.GetLogicCellStr(*tall, table.m_vecColBounds, "T", colors, 255, 0);
    m.GetLogicCellStr(*wide, table.m_vecColBounds, "W", colors, 0, 0);
    const std::string merged = m.GetTableStr(2);
    EXPECT_NE(merged.find("\n\\clvmgf\n\\clvertalt"), std::string::npos);
    EXPECT_NE(merged.find("\n\\clvmrg\n\\clvertalt"), std::string::npos);
    EXPECT_EQ(Count(merged, "\\cellx3440 T\\cell"), 2u);
    EXPECT_EQ(Count(merged, "\\clcbpat2"), 2u);
    EXPECT_NE(merged.find("\n\\clvertalt\n\\cltxlrtb\\cellx5440 W\\cell"), std::string::npos);

    RTFTable span;
    span.GetTableAllRowsStr(table, 0, false);
    std::unique_ptr<nsPDFData::CLogicUnitCell> across(Cell(1, 1, 1, 2));
    span.GetLogicCellStr(*across, table.m_vecColBounds, "S", colors, 0, 0);
    const std::string spanned = span.GetTableStr(2);
    // One cell definition in the whole string: the spanned column gets none of its own, and
    // neither does the second row, for which no cell was added. The right edge is that of the last
    // column covered, 272 * 20 = 5440.
    EXPECT_EQ(Count(spanned, "\\cltxlrtb"), 1u);
    EXPECT_NE(spanned.find("\\cellx5440 S\\cell\\row"), std::string::npos);

    RTFTable boxed;  // in a text box: no \trleft, edges relative to the table
    boxed.GetTableAllRowsStr(table, 100, true);
    std::unique_ptr<nsPDFData::CLogicUnitCell> one(Cell(1, 1, 1, 1));
    // The last argument is taken off the cell edges: (172 - 72) * 20 = 2000 instead of 3440.
    boxed.GetLogicCellStr(*one, table.m_vecColBounds, "P", colors, 0, 72);
    const std::string positioned = boxed.GetTableStr(2);
    EXPECT_EQ(positioned.find("\\trleft"), std::string::npos);
    EXPECT_NE(positioned.find("\\cellx2000 P\\cell"), std::string::npos);
}

// The first three points coincide, so treated as a cubic curve the segment still runs straight
// from a to b, but its position grows with the cube of the parameter.
nsPDFData::CLineObject* Straight(nsPDFData::CPoint a, nsPDFData::CPoint b) {
    return new nsPDFData::CLineObject(a, a, a, b, false);
}
// The two middle points are the opposite corners of the box spanned by a and b, which gives an
// S-shaped bend.
nsPDFData::CLineObject* Curve(nsPDFData::CPoint a, nsPDFData::CPoint b) {
    return new nsPDFData::CLineObject(a, {a.x, b.y}, {b.x, a.y}, b, true);
}

TEST(RtfShapes, FormsAndVertexCounts) {
    nsWriters::CPseudoRandom ids(7);
    RTFGraphics g(ids);
    nsPDFData::CGraphicsLine open;
    open.m_bFilled = false;
    open.m_bounds = nsPDFData::CLayout(0, 0, 100, 100);
    open.m_vecSegments = {Straight({0, 0}, {100, 0}), Straight({100, 0}, {100, 100})};
    const std::string two = g.GetPageGraphicsElements({&open});
    // An open path of straight segments is split into one shape per segment, each with two
    // vertices and a list of five segment codes.
    EXPECT_EQ(Count(two, "{\\shp{\\*\\shpinst"), 2u);
    EXPECT_EQ(Count(two, "{\\sv 2;5;16384;45824;1;45824;32768}}"), 2u);
    EXPECT_EQ(Count(two, "{\\sv 8;2;"), 2u);

    nsPDFData::CGraphicsLine tri;
    tri.m_bFilled = false;
    tri.m_bounds = nsPDFData::CLayout(0, 0, 100, 100);
    tri.m_vecSegments = {Straight({0, 0}, {100, 0}), Straight({100, 0}, {0, 100}), Straight({0, 100}, {0, 0})};
    const std::string closed = g.GetPageGraphicsElements({&tri});
    // A closed path becomes one shape sampled at 19 points per segment: 3 * 19 = 57 vertices. The
    // codes add up to 1 at the start, 56 pairs for the remaining points and 3 at the end, which is
    // 116.
    std::string seg = "{\\sv 2;116;16384;";
    for (int i = 0; i < 56; ++i) seg += "45824;1;";
    seg += "45824;24577;32768}}";
    EXPECT_EQ(Count(closed, "{\\shp{\\*\\shpinst"), 1u);
    EXPECT_NE(closed.find(seg), std::string::npos);
    EXPECT_NE(closed.find("{\\sv 8;57;"), std::string::npos);

    nsPDFData::CGraphicsLine mixed;
    mixed.m_bFilled = false;
    mixed.m_bounds = nsPDFData::CLayout(0, 0, 100, 100);
    mixed.m_vecSegments = {Curve({0, 0}, {10, 10}), Curve({10, 10}, {20, 0}), Straight({20, 0}, {30, 0}),
                           Curve({30, 0}, {40, 10})};
    const std::string m = g.GetPageGraphicsElements({&mixed});
    EXPECT_EQ(Count(m, "{\\shp{\\*\\shpinst"), 3u);
    EXPECT_NE(m.find("{\\sv 8;38;"), std::string::npos);
    EXPECT_NE(m.find("{\\sv 8;2;"), std::string::npos);
    EXPECT_NE(m.find("{\\sv 8;19;"), std::string::npos);

    nsPDFData::CGraphicsLine filledOpen;
    filledOpen.m_bFilled = true;
    filledOpen.m_fillColor = nsPDFData::CColor(0, 0, 255, 255);
    filledOpen.m_bounds = nsPDFData::CLayout(0, 0, 100, 100);
    filledOpen.m_vecSegments = {Straight({0, 0}, {100, 0}), Straight({100, 0}, {100, 100})};
    filledOpen.m_vecSegments.back()->m_bStroked = false;
    const std::string f = g.GetPageGraphicsElements({&filledOpen});
    EXPECT_EQ(Count(f, "{\\shp{\\*\\shpinst"), 1u);
    // A filled path stays one shape even when open, but lacks the code 24577 that the closed
    // triangle has near its end.
    EXPECT_EQ(f.find("24577"), std::string::npos);
    // Blue sits in the highest of the three colour bytes: 255 * 65536 = 16711680.
    EXPECT_NE(f.find("{\\sn fillColor}{\\sv 16711680}}"), std::string::npos);
    EXPECT_NE(f.find("{\\sn fLine}{\\sv 0}}"), std::string::npos);
    EXPECT_NE(f.find("{\\sn lineColor}{\\sv 0}}"), std::string::npos);

    nsPDFData::CGraphicsLine empty;
    empty.m_bFilled = true;
    // A filled path without segments still leaves an empty group, while an unfilled one leaves
    // nothing.
    EXPECT_EQ(g.GetPageGraphicsElements({&empty}), "\n{\\shp }");
    empty.m_bFilled = false;
    EXPECT_EQ(g.GetPageGraphicsElements({&empty}), "");
    EXPECT_EQ(rtftest::GroupProblem(two + closed + m + f), "");
}

TEST(RtfShapes, SamplesOfAStraightSegment) {
    nsPDFData::CGraphicsLine line;
    line.m_bounds = nsPDFData::CLayout(0, 0, 100, 1);
    line.m_vecSegments = {Straight({0, 0}, {100, 0})};
    std::vector<nsPDFData::CPoint> points;
    RTFGraphics::GetCurveLinePoints(line, *line.m_vecSegments[0], points);
    // x is 100 * t^3 points for t from 0.05 to 0.95 in steps of 0.05, so neither end point is
    // among the samples. At t = 0.15 that is 0.3375 points or 6.75 twips, cut to 6.
    const int expected[] = {0, 2, 6, 16, 31, 54, 85, 128, 182, 250, 332, 432, 549, 686, 843, 1024, 1228, 1458, 1714};
    nsWriters::CPseudoRandom ids(1);
    RTFGraphics g(ids);
    ASSERT_EQ(points.size(), 19u);
    for (size_t i = 0; i < 19; ++i) EXPECT_EQ(g.T(points[i].x), expected[i]) << i;
}

TEST(RtfShapes, PropertiesFramesAndIds) {
    nsWriters::CPseudoRandom ids(3);
    RTFGraphics g(ids);
    // Line widths are written in EMU, 12700 to a point: 1.5 gives 19050 and 0.24 gives 3048.
    EXPECT_NE(g.GetLineCommonElementsStr(1, 1, 1.5f, 0, -1, 0, true).find("{\\sn lineWidth}{\\sv 19050}}"),
              std::string::npos);
    EXPECT_NE(g.GetLineCommonElementsStr(1, 1, 0.24f, 0, -1, 0, true).find("{\\sn lineWidth}{\\sv 3048}}"),
              std::string::npos);
    EXPECT_EQ(g.T(9.99999f), 200);
    const std::string frame = g.GetImageFrameStr(72, 144, 172, 194, "C", false, 0, 4);
    // Left and top are plain twips, but the frame is widened by 60 at the right (3440 to 3500) and
    // by 120 at the bottom (3880 to 4000). The \sl1000 below is the unpadded height of 50 points.
    EXPECT_NE(frame.find("\\shpleft1440\\shptop2880\\shpright3500\\shpbottom4000"), std::string::npos);
    EXPECT_NE(frame.find("\\slmult0\\sl1000\\pvpara"), std::string::npos);
    EXPECT_NE(frame.find("\\shpz4"), std::string::npos);
    EXPECT_EQ(rtftest::GroupProblem(frame), "");

    struct Flow {
        int rotation;
        const char* value;  // nullptr: no property
    };
    // Pins the limits of the ranges: 180 still gives "2", 181 already gives "3", 360 is accepted
    // and 400 isn't. Zero and negative angles write no property.
    const Flow flows[] = {{0, nullptr}, {-5, nullptr}, {90, "2"}, {180, "2"}, {181, "3"}, {270, "3"}, {360, "3"}, {400, nullptr}};
    for (const Flow& f : flows) {
        const std::string s = g.CreateImageFrameStr(10, f.rotation > 0, f.rotation);
        const size_t at = s.find("txflTextFlow");
        if (f.value == nullptr)
            EXPECT_EQ(at, std::string::npos) << f.rotation;
        else
            EXPECT_NE(s.find(std::string("{\\sn txflTextFlow}{\\sv ") + f.value + "}}"), std::string::npos) << f.rotation;
    }

    // Two generators with the same seed, one for each object, because drawing an id moves a
    // generator on. Equal output shows that ids come from the seed alone.
    nsWriters::CPseudoRandom a(42), b(42);
    RTFGraphics ga(a), gb(b);
    const std::string fa = ga.GetImageFrameStr(0, 0, 1, 1, "", false, 0, 0);
    EXPECT_EQ(fa, gb.GetImageFrameStr(0, 0, 1, 1, "", false, 0, 0));
    const size_t at = fa.find("\\shplid");
    ASSERT_NE(at, std::string::npos);
    // Skips the seven characters of \shplid; stol then stops at the first character that isn't a
    // digit.
    EXPECT_LT(std::stol(fa.substr(at + 7)), 65535);
}

TEST(RtfPictures, HexSizeAndEmptyImages) {
    RTFImage img;
    nsPDFData::CImage image;
    const unsigned char bytes[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x01};
    image.m_nByteCount = sizeof(bytes);
    image.m_pData = new unsigned char[sizeof(bytes)];
    std::copy(bytes, bytes + sizeof(bytes), image.m_pData);
    image.m_layout = nsPDFData::CLayout(0, 0, 100.5f, 50.25f);
    const std::string pict = img.GetImageObject(image);
    // The display size is in twips, 100.5 * 20 = 2010 and 50.25 * 20 = 1005. Bytes are written as
    // two lower-case hex digits each, so the last one keeps its leading zero.
    EXPECT_NE(pict.find("\\picwgoal2010\\pichgoal1005\\jpegblip\nffd8ffe001}"), std::string::npos);
    EXPECT_NE(pict.find("{\\sn shapeType}{\\sv 75}}"), std::string::npos);
    EXPECT_EQ(rtftest::GroupProblem(pict), "");

    // An image without data gives an empty string, not an empty picture group.
    nsPDFData::CImage none;
    EXPECT_EQ(img.GetImageObject(none), "");
}

}  // namespace
