// The line-exact RTF writer (OCR pages): word gaps, spacer paragraphs, line heads, table cells,
// and whole pages written through the driver's entry points.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include "Common/BaseData/BaseData.h"
#include "RtfLibOld/RTFCreateOld.h"
#include "RtfLibOld/RTFTableOld.h"
#include "RtfLibOld/RTFWriterOld.h"
#include "analysis/page_builder.h"
#include "writers/rtf_support.h"

namespace {

using nsPDFData::CTextPage;
using rtftest::Count;
using rtftest::ReadFile;
using rtftest::TempDir;

TEST(RtfLineExactRuns, GapsBetweenWords) {
    struct Case {
        float d;
        std::string out;
        float gap;  // expected gap; -99: left as the caller set it
    };
    // The first word ends at 10 and a space is 3 wide. A gap of 0.5 is raised to one space, 7
    // holds two whole spaces, and 12 becomes a tab stop at the word's own position, (10 + 12) * 20
    // = 440. Overlapping words get nothing, and the gap variable stays as it was.
    const Case cases[] = {{0.5f, " ", 3}, {4, " ", 4}, {7, "  ", 7}, {12, "\\tx440\\tab ", 12}, {-1, "", -99}};
    for (const Case& c : cases) {
        // The builder remembers where the last word ended, so each case needs a new one.
        RTFCreateOld b;
        float gap = -99;
        EXPECT_EQ(b.CreateWordSpaceStr(0, 10, 3, gap), "");  // the first word of a line
        EXPECT_EQ(gap, 0);
        gap = -99;
        EXPECT_EQ(b.CreateWordSpaceStr(10 + c.d, 5, 3, gap), c.out) << c.d;
        EXPECT_FLOAT_EQ(gap, c.gap) << c.d;
    }
    RTFCreateOld b;
    RtfRun r;
    r.text = "Hi";
    r.color = 0;
    EXPECT_EQ(b.CreateTextStr(r), "\\f0\\fs24\\cf1\\b0\\i0 Hi");
    // PoundToTi simply cuts off the fraction: 0.9998 gives 0 and 59.998 gives 59, where T of the
    // other family gives 1 and 60. The exact strings of the two writers depend on this difference.
    // NaN gives 0.
    EXPECT_EQ(PoundToTi(0.04999f), 0);
    EXPECT_EQ(PoundToTi(2.9999f), 59);
    EXPECT_EQ(PoundToTi(9.99999f), 199);
    EXPECT_EQ(PoundToTi(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(RtfLineExactSpacers, FromAStartPositionAndForAGap) {
    const std::string ten = "\\pard\\sl-200\\slmult0\\par";
    struct Case {
        float total;
        std::string out;
        bool pending;
    };
    // Space is filled with 10-point paragraphs and the rest is either written or kept. 37.5 leaves
    // 7.5, enough for a paragraph of its own; 23 leaves 3, which stays pending for the next line
    // head. A negative distance writes nothing.
    const Case cases[] = {{37.5f, ten + ten + ten + "\\pard\\sl-150\\slmult0\\par", false},
                          {23, ten + ten, true},
                          {9.5f, "\\pard\\sl-190\\slmult0\\par", false},
                          {-2, "", false}};
    for (const Case& c : cases) {
        RTFCreateOld b;
        EXPECT_EQ(b.CreateEmptyLinesStr(c.total, 0, 0, false), c.out) << c.total;
        EXPECT_EQ(b.HasSurplus(), c.pending) << c.total;
    }
    RTFCreateOld pending;
    pending.CreateEmptyLinesStr(23, 0, 0, false);
    // The 3 points left over from 23 come back as space before the next line, 3 * 20 = 60.
    EXPECT_NE(pending.CreateCurrentLineInfo(false, 12, 0, 100, 0, false).find("\\sb60"), std::string::npos);
    RTFCreateOld dropped;
    dropped.CreateEmptyLinesStr(2, 0, 0, false);
    // The two distances cancel out, so the 2 points kept by the first call are no longer pending
    // after the second.
    dropped.CreateEmptyLinesStr(-2, 0, 0, false);
    EXPECT_FALSE(dropped.HasSurplus());

    RTFCreateOld cell;
    const std::string inCell = cell.CreateEmptyLinesStr(14.5f, 0, 0, true);
    EXPECT_EQ(inCell, "\\pard\\intbl\\sl-200\\slmult0\\par\\pard\\intbl\\sl-90\\slmult0\\par");

    RTFCreateOld gap;
    // Here the flag decides about the remainder of 5 points: true writes it as a last short
    // paragraph, false keeps it as surplus for whatever comes next.
    EXPECT_EQ(gap.CreateGapLinesStr(25, true, 0, false), ten + ten + "\\pard\\sl-100\\slmult0\\par");
    EXPECT_FALSE(gap.HasSurplus());
    EXPECT_EQ(gap.CreateGapLinesStr(25, false, 0, false), ten + ten);
    EXPECT_FLOAT_EQ(gap.Surplus(), 5);
    EXPECT_NEAR(RTFCreateOld::GetErrorValue(10.0f, 13.33f), 0.03f, 1e-4);
}

// A gap far taller than any page is filled only up to the tallest page, from a start position
// and as a gap alike.
TEST(RtfLineExactSpacers, AGapTallerThanAnyPageStopsAtTheBound) {
    // 15000 points is exactly 1500 spacers of 10 and so sits on the bound. The larger gaps must
    // give the same count; 3e9 doesn't even fit a 32-bit int, so the limit has to apply before any
    // conversion to one.
    for (const float gap : {15000.0f, 5.25e6f, 3e9f}) {
        SCOPED_TRACE(gap);
        RTFCreateOld fromStart;
        EXPECT_EQ(Count(fromStart.CreateEmptyLinesStr(gap, 0, 0, false), "slmult0\\par"), 1500u);
        RTFCreateOld asGap;
        EXPECT_EQ(Count(asGap.CreateGapLinesStr(gap, true, 0, false), "slmult0\\par"), 1500u);
    }
}

TEST(RtfLineExactSpacers, LineHeadAndTableSpacer) {
    RTFCreateOld b;
    b.CreateEmptyLinesStr(2.5f, 0, 0, false);
    // The line head uses up the pending 2.5 points as \sb50, which is why the table spacer right
    // after it is empty. A second surplus is then needed to see the spacer write its own
    // paragraph.
    EXPECT_EQ(b.CreateCurrentLineInfo(false, 14, 72, 100, 0, false), "\\pard\\charscalex100\\sl-280\\slmult0\\sb50\\tx1440 \\tab");
    EXPECT_EQ(b.CreateBeforeTblSurplusLines(), "");
    b.CreateEmptyLinesStr(2.5f, 0, 0, false);
    EXPECT_EQ(b.CreateBeforeTblSurplusLines(), "\\pard\\sl-50\\slmult0\\par");
    // With the first argument true the height becomes a multiple, a positive \sl with \slmult1,
    // instead of an exact one.
    EXPECT_EQ(b.CreateCurrentLineInfo(true, 10, 0, 88, 0, true), "\\pard\\intbl\\charscalex88\\sl200\\slmult1");
    // Unlike RTFCreate, this builder writes no \colsr for the gap, although one of 30 is passed.
    EXPECT_EQ(b.CreateColumnsStr(2, 100, true, 30), "\\colno2\\colw2000");
}

TEST(RtfLineExactTables, BorderWidthsAndCellText) {
    nsPDFData::CLogicTable table;
    table.m_layout = nsPDFData::CLayout(72, 100, 100, 20);
    table.m_vecRowBounds = {100, 120};
    table.m_vecColBounds = {72, 172};
    struct Case {
        float width;
        const char* word;
    };
    // Border widths are cut like other lengths here: 0.04999 points is 0.9998 twips and ends up as
    // \brdrw0, with the border still declared.
    for (const Case& c : {Case{0.5f, "\\brdrw10"}, Case{0.04999f, "\\brdrw0"}}) {
        RTFTableOld t;
        t.GetTableAllRowsStr(table, 0, false);
        nsPDFData::CLogicUnitCell cell;
        cell.m_startCell = cell.m_endCell = {1, 1};
        cell.m_attributes.m_borderAttr.m_leftColor = nsPDFData::CColor(0, 0, 0, 255);
        cell.m_attributes.m_borderAttr.m_fLeftWidth = c.width;
        t.GetLogicCellStr(cell, table.m_vecColBounds, "X", RTFTable::CellColors{1, 1, 1, 1, 1}, 0, 0);
        const std::string s = t.GetTableStr(1);
        EXPECT_NE(s.find(std::string("\\clbrdrl\\brdrs\\brdrcf1") + c.word), std::string::npos) << s;
        // This family puts a space between the text and \cell, which the other one doesn't.
        EXPECT_NE(s.find("\\cellx3440 X \\cell"), std::string::npos);
    }
}

// Stands in for a measuring function that fails: both sizes are set to 0 and false is returned.
bool FailingMeasure(const std::wstring&, const std::wstring&, float, bool, bool, float& w, float& h) {
    w = h = 0;
    return false;
}

// Runs the pages through the writer in the order of a real conversion: set up, write each page
// with numbers from 1, then write the file. It takes over the pages and deletes them after the
// file is written, so callers must not use them afterwards. The temporary directory has to live
// until the file has been read back.
std::string Convert(std::vector<CTextPage*> pages, GetStringWidthFunc measure = &pb::FakeMeasure::Measure) {
    TempDir dir;
    const std::string path = dir.path + "/out.rtf";
    CRTFWriterOld writer;
    writer.initConvert(static_cast<int>(pages.size()), std::wstring(path.begin(), path.end()), L"", L"", measure);
    // A fixed seed, set before the first page, keeps the output repeatable.
    writer.SeedShapeIds(5);
    int n = 0;
    for (CTextPage* p : pages) writer.writePage(*p, ++n);
    EXPECT_TRUE(writer.writeRTFFile(L""));
    for (CTextPage* p : pages) delete p;
    return ReadFile(path);
}

// An empty page of 612 by 792 points, or 12240 by 15840 twips. Convert deletes it.
CTextPage* Page() {
    auto* page = new CTextPage();
    page->m_layout = nsPDFData::CLayout(0, 0, 612, 792);
    return page;
}

// A line of 10-point words (12 pt high by the fake measure) at the given place.
pb::CTextLine* Line(float x, float y, std::initializer_list<const wchar_t*> words, const std::wstring& font = L"Arial") {
    auto* line = new pb::CTextLine(pb::CTextBase::emLine);
    float at = x;
    for (const wchar_t* w : words) {
        // Words are 5 points per character with 2.5 between them: "one" is 15 wide, so "two"
        // starts 17.5 to the right of it.
        const float width = 5.0f * static_cast<float>(std::wcslen(w));
        line->m_lstWords.push_back(pb::Word(w, {at, y, width, 12}, 0, pb::Font(font, 10)));
        at += width + 2.5f;
    }
    // Must follow the loop, as the line's box is the union of its words.
    line->m_layout = pb::UnionOf(line->m_lstWords);
    return line;
}

TEST(RtfLineExactWriter, PageRulesSpacingAndMeasuring) {
    CTextPage* p1 = Page();
    p1->m_lstTexts.push_back(pb::Flow({pb::Block({Line(72, 100, {L"one", L"two"}), Line(72, 114, {L"three"}),
                                                  Line(72, 144, {L"four"})})}));
    CTextPage* p2 = Page();
    auto* box = new nsPDFData::CTextBox();
    box->m_layout = nsPDFData::CLayout(100, 100, 200, 20);
    box->m_pContent = Line(100, 103, {L"boxed"});
    p2->m_vecTextBoxes.push_back(box);
    // The counter is shared by all users of the fake, so it is cleared just before the run that is
    // counted.
    pb::FakeMeasure::Reset();
    const std::string doc = Convert({p1, p2});
    EXPECT_EQ(pb::FakeMeasure::calls, 10);  // two calls for each of the five words
    EXPECT_NE(doc.find("\\sectd\\sbknone\\pard\\sl-14\\slmult0\\par"), std::string::npos);
    // The first line stands 100 pt down: ten 10-point spacers.
    std::string ten;
    for (int i = 0; i < 10; ++i) ten += "\\pard\\sl-200\\slmult0\\par";
    EXPECT_NE(doc.find("\\pard\\sl-14\\slmult0\\par" + ten + "\\pard\\charscalex100\\sl-240\\slmult0\\sb0\\tx1440 \\tab"),
              std::string::npos)
        << doc;
    // 14 pt to the next line: 2 pt pending, written as \sb40 by the next head.
    EXPECT_NE(doc.find("\\sl-240\\slmult0\\sb40\\tx1440 \\tab"), std::string::npos);
    // 30 pt to the last line: one 10-point spacer and one of 8 pt after the 12-pt line.
    EXPECT_NE(doc.find("three\\par" + std::string("\\pard\\sl-200\\slmult0\\par\\pard\\sl-160\\slmult0\\par")),
              std::string::npos);
    // The box page: header and frame, no spacer paragraph; the 3 pt above the line become \sb60.
    const std::string page2 = doc.substr(doc.find("\\sbkpage"));
    // The spacer that opens the first page is absent from this one, whose only content is a text
    // box.
    EXPECT_EQ(page2.find("\\sl-14\\slmult0"), std::string::npos);
    EXPECT_NE(page2.find("\\sb60"), std::string::npos);
    EXPECT_EQ(rtftest::GroupProblem(doc), "");

    CTextPage* p3 = Page();
    p3->m_lstTexts.push_back(pb::Flow({pb::Block({Line(72, 100, {L"a", L"b", L"c"})})}));
    const std::string failed = Convert({p3}, &FailingMeasure);
    // Three words have two gaps between them, and each becomes a tab.
    EXPECT_EQ(Count(failed, "\\tab "), 2u);  // a space width of 0 makes every gap a tab stop
}

TEST(RtfLineExactWriter, ColumnsAndTheBridgeToTheNextFlow) {
    CTextPage* p = Page();
    auto* b1 = pb::Block({Line(50, 100, {L"left"})});
    b1->m_layout = nsPDFData::CLayout(50, 100, 250, 12);
    auto* b2 = pb::Block({Line(320, 100, {L"right"})});
    b2->m_layout = nsPDFData::CLayout(320, 100, 240, 12);
    auto* flow = pb::Flow({b1, b2});
    p->m_lstTexts.push_back(flow);
    p->m_lstTexts.push_back(pb::Flow({pb::Block({Line(72, 142, {L"below"})})}));
    const std::string doc = Convert({p});
    // The first column reaches from the page edge to the left side of the second block, 320 * 20 =
    // 6400, and the second takes the rest, (612 - 320) * 20 = 5840. Together they fill the page
    // width.
    EXPECT_NE(doc.find("\\cols2\\colno1\\colw6400\\colno2\\colw5840"), std::string::npos) << doc;
    EXPECT_EQ(Count(doc, "\\column"), 1u);
    // The first flow ends at 112 and the next starts at 142. The 30 points between them become
    // three spacers in a one-column section of their own, since spacers written inside the columns
    // would move just one of them.
    const std::string bridge = "\\sect\\sectd\\sbknone\\cols1\\colno1\\colw12240\\pard\\sl-200\\slmult0\\par"
                               "\\pard\\sl-200\\slmult0\\par\\pard\\sl-200\\slmult0\\par\\sect\\sectd\\sbknone";
    EXPECT_NE(doc.find(bridge), std::string::npos) << doc;
}

TEST(RtfLineExactWriter, CellsTablesAndTheLastElement) {
    CTextPage* p = Page();
    auto* table = pb::Table({72, 100, 200, 40}, {100, 140}, {72, 272});
    auto* cell = new nsPDFData::CLogicUnitCell();
    cell->m_startCell = cell->m_endCell = {1, 1};
    cell->m_pContent = pb::Block({Line(80, 102, {L"c1"}), Line(80, 120, {L"c2"})});
    table->m_vecCells.push_back(cell);
    p->m_lstTexts.push_back(pb::Flow({pb::Block({table})}));
    const std::string doc = Convert({p});
    // The last line of a cell ends with \cell instead of \par; the line before it keeps its \par
    // and is followed by another \intbl paragraph.
    EXPECT_NE(doc.find("c2 \\cell"), std::string::npos) << doc;
    EXPECT_NE(doc.find("c1\\par\\pard\\intbl"), std::string::npos);
    // With a table as the last element, a tiny paragraph is written after its final row.
    EXPECT_NE(doc.find("\\row\\pard\\pard\\sl-14\\slmult0\\par"), std::string::npos);
    EXPECT_EQ(rtftest::GroupProblem(doc), "");
}

}  // namespace
