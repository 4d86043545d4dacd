/*
 * Builds small synthetic pages of words and vector graphics and checks which graphics turn into
 * underlines, strikes, highlights and shaded panels on the words. A typical test puts graphics on
 * a page, lets GetTextAttrGraphics pick line and rectangle candidates from it, then lets
 * TextLineFilter apply them to the text. Results are read from the words' font and highlight
 * fields and from m_bConsumed on the graphics, which tells whether a graphic was used up as
 * decoration. Other tests call a single step or shape check directly with hand-made candidates.
 * Graphics given to a page are not deleted by the tests, while those kept outside one are.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "Analysis/Decoration.h"
#include "page_builder.h"

using namespace nsAnalysis;
using nsPDFData::CColor;
using pb::CGraphicsLine;
using pb::CLayout;
using pb::CLineObject;
using pb::CTextPage;
using pb::CTextWord;

namespace {

// The fourth value is alpha. Both colours are opaque, and tests that need an invisible stroke or
// fill pass the same colour with alpha 0.
const CColor kRed(255, 0, 0, 255);
const CColor kYellow(255, 255, 0, 255);

// A stroked path of one straight segment; the graphic's bounds include half the stroke on each side.
CGraphicsLine* Stroke(float x0, float y0, float x1, float y1, float strokeWidth = 0.5f, CColor color = kRed,
                      int dash = 0) {
    // Returns a raw pointer: the caller either hands it to a page or has to delete it.
    auto* g = new CGraphicsLine();
    CLineObject* s = pb::Segment({x0, y0}, {x1, y1});
    s->m_fWidth = strokeWidth;
    s->m_strokeColor = color;
    s->m_iDashStyle = dash;
    g->m_vecSegments.push_back(s);
    // Unfilled with a zero-alpha fill, so the graphic can act as a line but not as a highlight
    // rectangle.
    g->m_bFilled = false;
    g->m_fillColor = CColor(0, 0, 0, 0);
    // The segment keeps its bare end points and only the graphic grows. A 0.5 wide stroke from
    // (100, 111) to (150, 111) has a segment 50 wide and 0 high, but graphic bounds of (99.75,
    // 110.75, 50.5, 0.5). Several boundary tests depend on which of the two is measured.
    const float half = strokeWidth / 2;
    g->m_bounds = CLayout(s->m_bounds.pos.x - half, s->m_bounds.pos.y - half, s->m_bounds.siz.sx + strokeWidth,
                          s->m_bounds.siz.sy + strokeWidth);
    return g;
}

// A filled, unstroked rectangle path: top, right, bottom, left edges.
CGraphicsLine* FilledRect(const CLayout& r, CColor fill = kYellow) {
    const float x = r.pos.x, y = r.pos.y, w = r.siz.sx, h = r.siz.sy;
    // The edges run round the outline, so segments 0 and 2 are opposite sides, as are 1 and 3. The
    // IsRectangle tests alter single sides by these indexes.
    CGraphicsLine* g = pb::Graphic(r, {{{x, y}, {x + w, y}},
                                       {{x + w, y}, {x + w, y + h}},
                                       {{x + w, y + h}, {x, y + h}},
                                       {{x, y + h}, {x, y}}});
    // The sides must not count as strokes, otherwise a filled box could pass for a set of rules at
    // the ends of a line.
    for (CLineObject* s : g->m_vecSegments) {
        s->m_bStroked = false;
        s->m_strokeColor = CColor(0, 0, 0, 0);
    }
    g->m_bFilled = true;
    g->m_fillColor = fill;
    return g;
}

// A page holding one captured flow with one word, "Hello" over (100, 100, 50, 10).
struct OneWordPage {
    std::unique_ptr<CTextPage> page = pb::MakePage();
    // The word spans x 100 to 150 and y 100 to 110, so a line at y 111 lies 1 below its bottom.
    CTextWord* word = pb::Word(L"Hello", {100, 100, 50, 10});

    OneWordPage() { page->m_lstTexts.push_back(pb::CapturedFlow({word})); }

    // Hands the graphics to the page, then runs both steps as page reading does.
    void Run(std::initializer_list<CGraphicsLine*> graphics, bool noRects = false) {
        // Selection reads the page's own graphics, so they have to be there before it is called.
        for (CGraphicsLine* g : graphics) page->m_vecGraphics.push_back(g);
        // Both lists hold pointers to the page's graphics, not copies. A test that kept its
        // pointer can therefore read m_bConsumed from it afterwards.
        std::vector<CGraphicsLine*> lines, rects;
        GetTextAttrGraphics(page.get(), lines, rects, noRects);
        TextLineFilter(page.get(), lines, rects, noRects);
    }
};

// ---- Line candidates and their effect -----------------------------------------------------------

TEST(DecorationTest, ThinLineBelowWordUnderlinesInItsColourAndIsConsumed) {
    OneWordPage p;
    // y 111 is below the strike zone and less than 2 under the word's bottom at 110. The line
    // spans the word's full width, so only the ordinary underline case is in play.
    CGraphicsLine* line = Stroke(100, 111, 150, 111, 0.5f, kRed);
    p.Run({line});
    EXPECT_TRUE(p.word->m_font.m_bUnderLine);
    EXPECT_EQ(p.word->m_font.m_iUnderLineType, 1);
    EXPECT_EQ(p.word->m_font.m_underLineColor, kRed);
    EXPECT_FALSE(p.word->m_font.m_bStrike);
    EXPECT_TRUE(line->m_bConsumed);
}

// The kind builds up as lines are applied: the first solid line gives 1 and a further one raises
// it to 2, with the colour overwritten each time. A line with a dash style gives 3 on its own.
TEST(DecorationTest, SecondUnderlineMakesItDoubleAndDashedGivesKindThree) {
    {
        OneWordPage p;
        const CColor blue(0, 0, 255, 255);
        // Both lines lie in the underline zone of this word, which runs from y 106 up to but not
        // including 112.
        p.Run({Stroke(100, 110.5f, 150, 110.5f), Stroke(100, 111.5f, 150, 111.5f, 0.5f, blue)});
        EXPECT_EQ(p.word->m_font.m_iUnderLineType, 2);
        EXPECT_EQ(p.word->m_font.m_underLineColor, blue);  // the later line's colour
    }
    {
        OneWordPage p;
        p.Run({Stroke(100, 111, 150, 111, 0.5f, kRed, 7)});
        EXPECT_TRUE(p.word->m_font.m_bUnderLine);
        EXPECT_EQ(p.word->m_font.m_iUnderLineType, 3);
    }
}

// The strike zone of this word runs from y 102 up to but not including 106, so lines at 104 and
// 105 both fall in it. Strikes are counted apart from underlines, and the underline flag stays
// off.
TEST(DecorationTest, LineThroughTheMiddleStrikesAndASecondMakesItDouble) {
    OneWordPage p;
    CGraphicsLine* first = Stroke(100, 105, 150, 105);
    p.Run({first});
    EXPECT_TRUE(p.word->m_font.m_bStrike);
    EXPECT_EQ(p.word->m_font.m_iStrikeType, 1);
    EXPECT_FALSE(p.word->m_font.m_bUnderLine);
    EXPECT_TRUE(first->m_bConsumed);

    // A fresh page is needed because the first word already carries a strike, which would add to
    // the count.
    OneWordPage q;
    q.Run({Stroke(100, 104, 150, 104), Stroke(100, 105, 150, 105)});
    EXPECT_EQ(q.word->m_font.m_iStrikeType, 2);
}

// Word (100, 100, 50, 10) in a line of the same rectangle. Zones by the line's y:
// top 20 % of the text line ignored (y < 102), strike while y < top + 60 % (106), underline while
// y < bottom + 2 (112), nothing below.
TEST(DecorationTest, VerticalZoneBoundaries) {
    // The line's own y decides, not the edge of its stroke. At y 112 a 0.5 wide stroke starts at
    // 111.75, which would still be within reach, yet no underline is expected.
    struct Case {
        float y;
        bool strike;
        bool underline;
    };
    const Case cases[] = {
        {101.9f, false, false},  // in the text line's top 20 %
        {102.0f, true, false},   // exactly at 20 %: counted
        {105.9f, true, false},
        {106.0f, false, true},   // exactly at 60 %: underline zone
        {106.5f, false, true},   // 65 % of the height
        {111.9f, false, true},
        {112.0f, false, false},  // exactly at bottom + 2: too low
        {112.1f, false, false},
    };
    for (const Case& c : cases) {
        OneWordPage p;
        CGraphicsLine* line = Stroke(100, c.y, 150, c.y);
        p.Run({line});
        SCOPED_TRACE(c.y);
        EXPECT_EQ(p.word->m_font.m_bStrike, c.strike);
        EXPECT_EQ(p.word->m_font.m_bUnderLine, c.underline);
        // A line is consumed exactly when it decorated something, so one that misses both zones
        // stays available as an ordinary graphic.
        EXPECT_EQ(line->m_bConsumed, c.strike || c.underline);
    }
}

// Coverage of the word's width by the line: more than 60 % is needed.
TEST(DecorationTest, WordCoverageBoundaries) {
    struct Case {
        float length;  // of a line starting at the word's left edge; the word is 50 wide
        bool underline;
    };
    // 27.5 of 50 is 55 % and 30 of 50 is exactly 60 %, both too little, while 30.5 gives 61 %. The
    // segment's ends are measured: the stroke bounds of the 30 long line reach 130.25, which would
    // be 60.5 % and pass.
    const Case cases[] = {{27.5f, false}, {30.0f, false}, {30.5f, true}, {50.0f, true}};
    for (const Case& c : cases) {
        OneWordPage p;
        p.Run({Stroke(100, 111, 100 + c.length, 111)});
        SCOPED_TRACE(c.length);
        EXPECT_EQ(p.word->m_font.m_bUnderLine, c.underline);
    }
}

// Coverage is judged for each word separately, while the margins are judged against the whole text
// line from 100 to 205. One decorated word is enough to consume the line.
TEST(DecorationTest, LineCoveringLittleOfOneWordStillDecoratesItsNeighbour) {
    auto page = pb::MakePage();
    CTextWord* a = pb::Word(L"aaaa", {100, 100, 50, 10});
    CTextWord* b = pb::Word(L"bbbb", {155, 100, 50, 10});
    page->m_lstTexts.push_back(pb::CapturedFlow({a, b}));
    // The overlap with the first word is 150 - 122.5 = 27.5 of 50, below the 60 % needed.
    CGraphicsLine* line = Stroke(122.5f, 111, 205, 111);  // 55 % of a, all of b
    page->m_vecGraphics.push_back(line);
    std::vector<CGraphicsLine*> lines, rects;
    GetTextAttrGraphics(page.get(), lines, rects, false);
    TextLineFilter(page.get(), lines, rects, false);
    EXPECT_FALSE(a->m_font.m_bUnderLine);
    EXPECT_TRUE(b->m_font.m_bUnderLine);
    EXPECT_TRUE(line->m_bConsumed);
}

// The text line (100..150) takes decorations starting at most 3 before it and ending at most 6
// after it; the line's graphic may be at most 5 high.
TEST(DecorationTest, TextLineMarginAndGraphicHeightBoundaries) {
    struct Case {
        float x0;
        float x1;
        float strokeWidth;  // graphic height = stroke width for a horizontal line
        bool underline;
    };
    // Each line covers the whole word, so coverage cannot fail and only the margins and the height
    // decide. The margins are measured from the segment: a line from x 97 has stroke bounds
    // starting at 96.75 and is still accepted.
    const Case cases[] = {
        {97.1f, 150, 0.5f, true},   {97.0f, 150, 0.5f, true},  // starts exactly 3 before
        {96.9f, 150, 0.5f, false},  {100, 155.9f, 0.5f, true},
        {100, 156.0f, 0.5f, true},  // ends exactly 6 after
        {100, 156.1f, 0.5f, false}, {100, 150, 5.0f, true},   // graphic exactly 5 high
        {100, 150, 5.1f, false},
    };
    for (const Case& c : cases) {
        OneWordPage p;
        // y 109: with stroke 5.1 the graphic still starts inside the underline reach.
        p.Run({Stroke(c.x0, 109, c.x1, 109, c.strokeWidth)});
        SCOPED_TRACE(testing::Message() << c.x0 << ".." << c.x1 << " stroke " << c.strokeWidth);
        EXPECT_EQ(p.word->m_font.m_bUnderLine, c.underline);
    }
}

TEST(DecorationTest, FlowsAreSortedByYBeforeTheWalk) {
    // Listed lower flow first: without sorting the walk would stop at it and miss the word above.
    auto page = pb::MakePage();
    // The line at y 111 is far above this word, so a walk in page order may stop once it reaches
    // text lying wholly below the line. That shortcut only works on flows sorted by y.
    CTextWord* low = pb::Word(L"low", {100, 300, 50, 10});
    CTextWord* high = pb::Word(L"high", {100, 100, 50, 10});
    page->m_lstTexts.push_back(pb::CapturedFlow({low}));
    page->m_lstTexts.push_back(pb::CapturedFlow({high}));
    // The candidate list is filled by hand, which skips selection and leaves TextLineFilter as the
    // only step under test.
    std::vector<CGraphicsLine*> lines = {Stroke(100, 111, 150, 111)};
    page->m_vecGraphics.push_back(lines.front());
    std::vector<CGraphicsLine*> rects;
    TextLineFilter(page.get(), lines, rects, false);
    EXPECT_TRUE(high->m_font.m_bUnderLine);
    EXPECT_FALSE(low->m_font.m_bUnderLine);
    // The page's own list is reordered, not a copy, so callers see the flows in y order
    // afterwards.
    EXPECT_EQ(page->m_lstTexts.front()->m_layout.pos.y, 100.0f);
}

// The first line's reach ends at y 112 and the second's at 132, so a line at 131 belongs to the
// second. The walk has to go on inside the block after the first line has rejected the candidate.
TEST(DecorationTest, SecondLineOfABlockIsReached) {
    auto page = pb::MakePage();
    CTextWord* first = pb::Word(L"first", {100, 100, 50, 10});
    CTextWord* second = pb::Word(L"second", {100, 120, 50, 10});
    page->m_lstTexts.push_back(pb::Flow({pb::Block({pb::Line({first}), pb::Line({second})})}));
    std::vector<CGraphicsLine*> lines = {Stroke(100, 131, 150, 131)};
    page->m_vecGraphics.push_back(lines.front());
    SetLinesForTexts(lines, page.get());
    EXPECT_FALSE(first->m_font.m_bUnderLine);
    EXPECT_TRUE(second->m_font.m_bUnderLine);
}

// ---- Candidate selection -------------------------------------------------------------------------

// The candidate's length (bounds width) counts, not its stroke width.
TEST(DecorationTest, LineCandidateLengthBoundaries) {
    struct Case {
        float length;
        float strokeWidth;
        bool candidate;
    };
    // The segment's width is compared with 3, and exactly 3 is enough. The 2 long line with a 4
    // wide stroke has graphic bounds 6 wide and is still no candidate, which shows that the
    // graphic's bounds are not used.
    const Case cases[] = {{2.0f, 0.5f, false}, {2.9f, 0.5f, false}, {2.0f, 4.0f, false},
                          {3.0f, 0.5f, true},  {3.1f, 0.5f, true},  {50.0f, 0.1f, true}};
    for (const Case& c : cases) {
        auto page = pb::MakePage();
        page->m_vecGraphics.push_back(Stroke(100, 111, 100 + c.length, 111, c.strokeWidth));
        std::vector<CGraphicsLine*> lines, rects;
        GetTextAttrGraphics(page.get(), lines, rects, false);
        SCOPED_TRACE(testing::Message() << c.length << " stroke " << c.strokeWidth);
        EXPECT_EQ(lines.size(), c.candidate ? 1u : 0u);
    }
}

// Each graphic differs from the accepted one in a single property, and they lie 10 apart so that
// none affects another.
TEST(DecorationTest, LineCandidateExclusions) {
    auto page = pb::MakePage();
    CGraphicsLine* ok = Stroke(100, 111, 150, 111);
    CGraphicsLine* invisible = Stroke(100, 121, 150, 121);
    invisible->m_bVisible = false;
    CGraphicsLine* curve = Stroke(100, 131, 150, 131);
    curve->m_vecSegments.front()->m_bCurve = true;
    CGraphicsLine* unstroked = Stroke(100, 141, 150, 141);
    unstroked->m_vecSegments.front()->m_bStroked = false;
    CGraphicsLine* transparent = Stroke(100, 151, 150, 151, 0.5f, CColor(255, 0, 0, 0));
    CGraphicsLine* twoSegments = Stroke(100, 161, 150, 161);
    // The added piece carries straight on from the first, yet a path of more than one segment is
    // not taken as a line.
    twoSegments->m_vecSegments.push_back(pb::Segment({150, 161}, {200, 161}));
    // This graphic has bounds but no segments, so selection must check for that before it looks at
    // the first one.
    CGraphicsLine* empty = pb::Graphic({100, 171, 50, 1});
    for (CGraphicsLine* g : {ok, invisible, curve, unstroked, transparent, twoSegments, empty}) {
        page->m_vecGraphics.push_back(g);
    }
    std::vector<CGraphicsLine*> lines = {twoSegments};  // emptied first
    // A leftover in each list shows that both are cleared on entry. Otherwise results from an
    // earlier call would mix with the new ones.
    std::vector<CGraphicsLine*> rects = {ok};
    GetTextAttrGraphics(page.get(), lines, rects, false);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.front(), ok);
    EXPECT_TRUE(rects.empty());
}

// Candidate (100, 200)-(200, 200) against one steep stroke; expected: the stroke meets an end.
TEST(DecorationTest, CrossedVerticalLineBoundaries) {
    struct Case {
        const char* name;
        float x0, y0, x1, y1;
        bool crossed;
    };
    // A stroke meets an end when it is less than 3 away in x and less than 3 away in y, is more
    // than 3 high and is steeper than about 80 degrees. Rising 60 over 10 gives 80.5 degrees and
    // passes, while 60 over 11 gives 79.6 and fails. The 80.5 degree stroke is at x 108.3 where it
    // passes y 200, so the distance in x is not taken at the crossing point.
    const Case cases[] = {
        {"vertical at the left end", 100, 180, 100, 220, true},
        {"2.9 right of the left end", 102.9f, 180, 102.9f, 220, true},
        {"exactly 3 right of the left end", 103, 180, 103, 220, false},
        {"2.9 left of the left end", 97.1f, 180, 97.1f, 220, true},
        {"exactly 3 left of the right end", 197, 180, 197, 220, false},
        {"2 left of the right end", 198, 180, 198, 220, true},
        {"in the middle", 150, 180, 150, 220, false},
        {"ends 3 above the line", 100, 150, 100, 197, false},
        {"ends 2.9 above the line", 100, 150, 100, 197.1f, true},
        {"starts 3 below the line", 100, 203, 100, 250, false},
        {"starts 2.9 below the line", 100, 202.9f, 100, 250, true},
        {"80.5 degrees", 100, 150, 110, 210, true},
        {"79.6 degrees", 100, 150, 111, 210, false},
        {"only 3 high", 100, 198.5f, 100, 201.5f, false},
        {"3.5 high", 100, 198.5f, 100, 202, true},
    };
    for (const Case& c : cases) {
        std::vector<CGraphicsLine*> graphics = {Stroke(c.x0, c.y0, c.x1, c.y1)};
        // No page takes this graphic, so the owner frees it at the end of each round. The vector
        // only borrows the pointer.
        std::unique_ptr<CGraphicsLine> owner(graphics.front());
        std::unique_ptr<CLineObject> cand(pb::Segment({100, 200}, {200, 200}));
        EXPECT_EQ(FindCrossedVerticalLine(graphics, cand.get()), c.crossed) << c.name;
    }
}

TEST(DecorationTest, CrossedVerticalLineIgnoresFilledAndUnstrokedGraphics) {
    std::unique_ptr<CLineObject> cand(pb::Segment({100, 200}, {200, 200}));
    // A filled 0.5 x 40 rectangle capture left as four edges, an unstroked segment, a transparent stroke.
    std::vector<CGraphicsLine*> graphics = {FilledRect(CLayout(99.75f, 180, 0.5f, 40)), Stroke(200, 180, 200, 220),
                                            Stroke(100, 180, 100, 220, 0.5f, CColor(0, 0, 0, 0))};
    graphics[1]->m_vecSegments.front()->m_bStroked = false;
    EXPECT_FALSE(FindCrossedVerticalLine(graphics, cand.get()));
    // A null candidate gives false instead of being dereferenced.
    EXPECT_FALSE(FindCrossedVerticalLine(graphics, nullptr));
    for (CGraphicsLine* g : graphics) delete g;
}

// A thin filled rectangle comes out of capture as a filled graphic holding one stroked centre
// segment: it is a rule like a stroke, so a vertical one at a line's end makes that line a table
// rule, not an underline.
TEST(DecorationTest, ThinFilledRuleCountsAsAStroke) {
    // The cases vary the fill flag, the stroke flag and the number of segments. A thin rule needs
    // the fill, a stroke and exactly one segment. A plain stroke is not reported as a thin rule
    // but still counts as a crossing line.
    struct Case {
        const char* name;
        bool filled, stroked;
        size_t segments;
        bool thinRule, crossed;
    };
    const Case cases[] = {
        {"stroked rule", false, true, 1, false, true},
        {"thin filled rectangle rewritten to its centre segment", true, true, 1, true, true},
        {"filled graphic of one unstroked segment", true, false, 1, false, false},
        {"filled graphic of two stroked segments", true, true, 2, false, false},
    };
    for (const Case& c : cases) {
        CGraphicsLine* g = Stroke(100, 180, 100, 220);
        // Only the flag changes and the fill colour keeps its zero alpha, so the expected results
        // rest on the flags and the segment count.
        g->m_bFilled = c.filled;
        g->m_vecSegments.front()->m_bStroked = c.stroked;
        if (c.segments == 2) g->m_vecSegments.push_back(pb::Segment({100, 220}, {100, 230}));
        std::vector<CGraphicsLine*> graphics = {g};
        std::unique_ptr<CLineObject> cand(pb::Segment({100, 200}, {200, 200}));
        EXPECT_EQ(IsThinRule(g), c.thinRule) << c.name;
        EXPECT_EQ(FindCrossedVerticalLine(graphics, cand.get()), c.crossed) << c.name;

        // The same case is run again through both steps. The vertical stands at x 150, the right
        // end of the rule, so a crossing has to cost the word its underline and leave the rule
        // unconsumed.
        OneWordPage p;
        CGraphicsLine* rule = Stroke(100, 111, 150, 111);
        CGraphicsLine* vertical = Stroke(150, 90, 150, 130);
        vertical->m_bFilled = c.filled;
        vertical->m_vecSegments.front()->m_bStroked = c.stroked;
        if (c.segments == 2) vertical->m_vecSegments.push_back(pb::Segment({150, 130}, {150, 140}));
        p.Run({rule, vertical});
        EXPECT_EQ(p.word->m_font.m_bUnderLine, !c.crossed) << c.name;
        EXPECT_EQ(rule->m_bConsumed, !c.crossed) << c.name;
        // Only this graphic was kept off a page. The rule and the vertical were handed to one and
        // must not be deleted here.
        delete g;
    }
}

// The rule has the same position as the line that underlines the word in the first test, so the
// vertical at its right end is the only reason it is rejected. Both graphics stay unconsumed.
TEST(DecorationTest, TableRuleMeetingAVerticalIsNoCandidateAndNotConsumed) {
    OneWordPage p;
    CGraphicsLine* rule = Stroke(100, 111, 150, 111);
    CGraphicsLine* vertical = Stroke(150, 90, 150, 130);
    p.Run({rule, vertical});
    EXPECT_FALSE(p.word->m_font.m_bUnderLine);
    EXPECT_FALSE(rule->m_bConsumed);
    EXPECT_FALSE(vertical->m_bConsumed);
}

// The candidate selection narrows the steep strokes by x; it must agree with the plain scan.
TEST(DecorationTest, CandidateSelectionAgreesWithPlainScanOnRandomPages) {
    // The fixed seed gives the same generator sequence on every run. The distributions may turn it
    // into different values with another standard library, so nothing here relies on particular
    // pages.
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> pos(0.0f, 60.0f);
    std::uniform_real_distribution<float> len(0.0f, 30.0f);
    std::bernoulli_distribution coin(0.5);
    for (int round = 0; round < 200; ++round) {
        auto page = pb::MakePage();
        for (int i = 0; i < 30; ++i) {
            // Truncation to half units turns 12.8 into 12.5. With coordinates from 0 to 60 and 30
            // strokes on a page, many ends lie close together.
            const float x = pos(rng), y = pos(rng);
            // Values on a 0.5 grid make ties at exactly 3 apart frequent.
            const float qx = static_cast<float>(static_cast<int>(x * 2)) / 2;
            const float qy = static_cast<float>(static_cast<int>(y * 2)) / 2;
            const float l = static_cast<float>(static_cast<int>(len(rng) * 2)) / 2;
            // Half of the strokes are exactly horizontal or vertical, and the others drift by up
            // to 30 / 8 = 3.75. Short slanted ones therefore fall on both sides of the steepness
            // limit.
            const float slant = coin(rng) ? 0.0f : len(rng) / 8;
            page->m_vecGraphics.push_back(coin(rng) ? Stroke(qx, qy, qx + l, qy + slant)
                                                    : Stroke(qx, qy, qx + slant, qy + l));
        }
        std::vector<CGraphicsLine*> lines, rects;
        GetTextAttrGraphics(page.get(), lines, rects, false);
        size_t next = 0;
        for (CGraphicsLine* g : page->m_vecGraphics) {
            const CLineObject* s = g->m_vecSegments.front();
            // The expected result is worked out by checking every graphic on the page, the
            // candidate's own included. The other exclusions play no part, since each stroke here
            // is visible, straight, opaque and a single segment.
            const bool expected = s->m_bounds.siz.sx >= 3.0f && !FindCrossedVerticalLine(page->m_vecGraphics, s);
            // The selected lines have to be in page order, so one index moving through the list is
            // enough. A missing, extra or misplaced line breaks the match at that graphic.
            const bool picked = next < lines.size() && lines[next] == g;
            ASSERT_EQ(picked, expected) << "round " << round;
            if (picked) ++next;
        }
        // Catches entries left at the end of the list that matched no graphic on the page.
        EXPECT_EQ(next, lines.size());
    }
}

// ---- Rectangle shape ---------------------------------------------------------------------------

TEST(DecorationTest, IsRectangleCases) {
    struct Case {
        const char* name;
        CLayout rect;
        int segments;  // 4 as built, 3 drops the last, 5 and 6 repeat the first
        float shortenThird;
        bool rectangle;
    };
    // One side must be larger than in the 5.9 x 5.9 case: 6 x 5 and 5 x 100 pass because one side
    // is long enough. A fifth segment is tolerated, as in a path that repeats its first edge, but
    // a sixth is not. Opposite sides may differ in length by 3, so 100 against 97 passes and 100
    // against 96.5 fails.
    const Case cases[] = {
        {"100 x 50", {0, 0, 100, 50}, 4, 0, true},
        {"five segments", {0, 0, 100, 50}, 5, 0, true},
        {"three segments", {0, 0, 100, 50}, 3, 0, false},
        {"six segments", {0, 0, 100, 50}, 6, 0, false},
        {"5.9 x 5.9", {0, 0, 5.9f, 5.9f}, 4, 0, false},
        {"6 x 5", {0, 0, 6, 5}, 4, 0, true},
        {"5 x 100", {0, 0, 5, 100}, 4, 0, true},
        {"opposite sides 3 apart in length", {0, 0, 100, 50}, 4, 3.0f, true},
        {"opposite sides 3.5 apart in length", {0, 0, 100, 50}, 4, 3.5f, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CGraphicsLine> g(FilledRect(c.rect));
        CLineObject* third = g->m_vecSegments[2];
        // Only the bounds of the bottom edge shrink, and it is then compared with the top edge,
        // segment 0.
        third->m_bounds.siz.sx -= c.shortenThird;
        if (c.segments < 4) {
            // The vector holds raw pointers, so pop_back alone would leak the segment.
            delete g->m_vecSegments.back();
            g->m_vecSegments.pop_back();
        }
        // Each extra segment is a separate copy, so no object appears twice in the graphic's list.
        for (int i = 4; i < c.segments; ++i) g->m_vecSegments.push_back(new CLineObject(g->m_vecSegments.front()));
        EXPECT_EQ(IsRectangle(g.get()), c.rectangle) << c.name;
    }
}

TEST(DecorationTest, IsRectangleShapeChecks) {
    // First segment vertical: the axes are exchanged.
    {
        // The path starts with the left side, so segment 2 is the right side and its x gives the
        // width of the shape.
        std::unique_ptr<CGraphicsLine> g(pb::Graphic({0, 0, 100, 50}, {{{0, 50}, {0, 0}},
                                                                         {{0, 0}, {100, 0}},
                                                                         {{100, 0}, {100, 50}},
                                                                         {{100, 50}, {0, 50}}}));
        EXPECT_TRUE(IsRectangle(g.get()));
        // The sides are now 96.9 apart while the side joining them is 100 long. That is 3.1 off
        // and too much, whereas 97.0 is off by exactly 3 and accepted.
        g->m_vecSegments[2]->m_bounds.pos.x = 96.9f;  // 0..96.9 against a 100 long crossing side
        EXPECT_FALSE(IsRectangle(g.get()));
        g->m_vecSegments[2]->m_bounds.pos.x = 97.0f;
        EXPECT_TRUE(IsRectangle(g.get()));
    }
    // A thick side, a curved side, a triangle with a repeated point.
    {
        std::unique_ptr<CGraphicsLine> g(FilledRect({0, 0, 100, 50}));
        g->m_vecSegments[0]->m_bounds.siz.sy = 3.0f;
        EXPECT_TRUE(IsRectangle(g.get()));
        g->m_vecSegments[0]->m_bounds.siz.sy = 3.1f;
        EXPECT_FALSE(IsRectangle(g.get()));
        // The thickness is put back first, so that only the curve can cause the next rejection.
        g->m_vecSegments[0]->m_bounds.siz.sy = 0.0f;
        g->m_vecSegments[3]->m_bCurve = true;
        EXPECT_FALSE(IsRectangle(g.get()));
    }
    {
        // The fourth segment has no length, so the count of four is met although the figure has
        // only three sides. The check has to look at the sides and not just count them.
        std::unique_ptr<CGraphicsLine> g(pb::Graphic({0, 0, 100, 50}, {{{0, 0}, {100, 0}},
                                                                         {{100, 0}, {50, 50}},
                                                                         {{50, 50}, {0, 0}},
                                                                         {{0, 0}, {0, 0}}}));
        EXPECT_FALSE(IsRectangle(g.get()));
    }
    // A null graphic is simply not a rectangle.
    EXPECT_FALSE(IsRectangle(nullptr));
}

// ---- Highlights ------------------------------------------------------------------------------------

TEST(DecorationTest, YellowRectangleBehindWordHighlightsIt) {
    OneWordPage p;
    CGraphicsLine* fill = FilledRect({100, 100, 50, 10}, kYellow);
    p.Run({fill});
    EXPECT_TRUE(p.word->m_bHighlighted);
    // The word takes over the fill colour unchanged, alpha included.
    EXPECT_EQ(p.word->m_highlightColor, kYellow);
    EXPECT_TRUE(fill->m_bConsumed);
    EXPECT_FALSE(p.word->m_font.m_bUnderLine);  // a rectangle's sides are no line candidates
}

// The flag is checked in both steps. Selection leaves the list empty, and application ignores a
// rectangle even if a caller puts one in, so neither step relies on the other.
TEST(DecorationTest, NoRectanglesFlagCollectsAndAppliesNone) {
    OneWordPage p;
    CGraphicsLine* fill = FilledRect({100, 100, 50, 10}, kYellow);
    p.page->m_vecGraphics.push_back(fill);
    std::vector<CGraphicsLine*> lines, rects;
    GetTextAttrGraphics(p.page.get(), lines, rects, true);
    EXPECT_TRUE(rects.empty());
    rects.push_back(fill);  // even when handed a candidate
    TextLineFilter(p.page.get(), lines, rects, true);
    EXPECT_FALSE(p.word->m_bHighlighted);
    EXPECT_FALSE(fill->m_bConsumed);
}

TEST(DecorationTest, RectangleCandidateExclusions) {
    auto page = pb::MakePage();
    CGraphicsLine* ok = FilledRect({0, 0, 50, 10});
    CGraphicsLine* unfilled = FilledRect({0, 20, 50, 10});
    unfilled->m_bFilled = false;
    CGraphicsLine* transparent = FilledRect({0, 40, 50, 10}, CColor(255, 255, 0, 0));
    CGraphicsLine* clipped = FilledRect({0, 60, 50, 10});
    clipped->m_bClipped = true;
    CGraphicsLine* invisible = FilledRect({0, 80, 50, 10});
    invisible->m_bVisible = false;
    // At 5 x 5 both sides are too short for IsRectangle, although its fill is opaque and visible.
    CGraphicsLine* tiny = FilledRect({0, 100, 5, 5});
    for (CGraphicsLine* g : {ok, unfilled, transparent, clipped, invisible, tiny}) page->m_vecGraphics.push_back(g);
    std::vector<CGraphicsLine*> lines, rects;
    GetTextAttrGraphics(page.get(), lines, rects, false);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects.front(), ok);
}

TEST(DecorationTest, NearWhiteBoundaries) {
    struct Case {
        CColor fill;
        bool highlighted;
    };
    // A fill counts as near white only when red, green and blue are all at least 240. One
    // component below that is enough to make it a highlight, as with (240, 240, 239). A near-white
    // fill is also left unconsumed.
    const Case cases[] = {{CColor(245, 245, 245, 255), false},
                          {CColor(240, 240, 240, 255), false},
                          {CColor(239.9, 240, 240, 255), true},
                          {CColor(240, 240, 239, 255), true},
                          {CColor(255, 255, 0, 255), true}};
    for (const Case& c : cases) {
        OneWordPage p;
        CGraphicsLine* fill = FilledRect({100, 100, 50, 10}, c.fill);
        p.Run({fill});
        SCOPED_TRACE(testing::Message() << c.fill.r << "," << c.fill.g << "," << c.fill.b);
        EXPECT_EQ(p.word->m_bHighlighted, c.highlighted);
        EXPECT_EQ(fill->m_bConsumed, c.highlighted);
    }
}

// Word and text line (100, 100, 50, 10) against rectangles around them.
TEST(DecorationTest, RectangleGeometryBoundaries) {
    struct Case {
        const char* name;
        CLayout rect;
        bool highlighted;
    };
    // The word must be more than 0.8 as high as the rectangle: 10 / 12.4 = 0.806 passes and 10 /
    // 12.5 = 0.8 fails. The rectangle must cover more than 0.8 of the word's width, so 40.5 of 50
    // passes and 40 does not. The vertical overlap only has to reach 0.7, and the margins of 3
    // before and 6 after the text line are inclusive too, so those exact values pass.
    const Case cases[] = {
        {"as high as the word", {100, 100, 50, 10}, true},
        {"three times as high", {100, 90, 50, 30}, false},
        {"12.4 high: word above 0.8 of it", {100, 98.8f, 50, 12.4f}, true},
        {"12.5 high: word exactly 0.8 of it", {100, 98.75f, 50, 12.5f}, false},
        {"covers 40 of 50 (exactly 0.8)", {100, 100, 40, 10}, false},
        {"covers 40.5 of 50", {100, 100, 40.5f, 10}, true},
        {"overlaps 7.1 of 10", {100, 102.9f, 50, 10}, true},
        {"overlaps exactly 0.7", {100, 103, 50, 10}, true},
        {"overlaps 6.9 of 10", {100, 103.1f, 50, 10}, false},
        {"starts exactly 3 before the line", {97, 100, 53, 10}, true},
        {"starts 3.1 before the line", {96.9f, 100, 53.1f, 10}, false},
        {"ends exactly 6 after the line", {100, 100, 56, 10}, true},
        {"ends 6.1 after the line", {100, 100, 56.1f, 10}, false},
    };
    for (const Case& c : cases) {
        OneWordPage p;
        CGraphicsLine* fill = FilledRect(c.rect);
        p.Run({fill});
        EXPECT_EQ(p.word->m_bHighlighted, c.highlighted) << c.name;
        EXPECT_EQ(fill->m_bConsumed, c.highlighted) << c.name;
    }
}

TEST(DecorationTest, RectanglesAreAppliedInYOrder) {
    // Two overlapping fills behind one word: the lower-starting one is applied last and wins,
    // whatever the candidates' order.
    auto page = pb::MakePage();
    CTextWord* word = pb::Word(L"w", {100, 100, 50, 10});
    page->m_lstTexts.push_back(pb::CapturedFlow({word}));
    const CColor green(0, 255, 0, 255);
    // Starting at 100.5, it still overlaps 9.5 of the word's 10 in height, so each of the two
    // fills would highlight the word on its own.
    CGraphicsLine* lower = FilledRect({100, 100.5f, 50, 10}, green);
    CGraphicsLine* upper = FilledRect({100, 100, 50, 10}, kYellow);
    page->m_vecGraphics.push_back(lower);
    page->m_vecGraphics.push_back(upper);
    std::vector<CGraphicsLine*> rects = {lower, upper};
    SetRectanglesForTexts(rects, page.get());
    // The caller's vector itself is sorted, so its order changes with the call.
    EXPECT_EQ(rects.front(), upper);
    EXPECT_EQ(word->m_highlightColor, green);
    // A rectangle stays consumed even when a later one replaces its colour.
    EXPECT_TRUE(lower->m_bConsumed);
    EXPECT_TRUE(upper->m_bConsumed);
}

// ---- Panels drawn as strips ---------------------------------------------------------------------

// Three text lines at x 40, 13 pt apart, each one word: the first two end at 290, the last (a
// paragraph's short last line) at 200. Strips behind them run from 38 to `right`.
struct PanelPage {
    std::unique_ptr<CTextPage> page = pb::MakePage();
    // Each word gets a flow of its own, so the panel has to be recognised across separate flows
    // and not just within one block.
    CTextWord* words[3] = {pb::Word(L"full", {40, 100, 250, 11}), pb::Word(L"also", {40, 113, 250, 11}),
                           pb::Word(L"short", {40, 126, 160, 11})};
    std::vector<CGraphicsLine*> strips;

    PanelPage() {
        for (CTextWord* w : words) page->m_lstTexts.push_back(pb::CapturedFlow({w}));
    }
    // Call it once per page, after the strips have been set. A second call would add the same
    // pointers to the page again.
    void Run() {
        for (CGraphicsLine* g : strips) page->m_vecGraphics.push_back(g);
        std::vector<CGraphicsLine*> lines, rects;
        GetTextAttrGraphics(page.get(), lines, rects, false);
        TextLineFilter(page.get(), lines, rects, false);
    }
};

TEST(DecorationTest, StackedStripsShadeThePanelDownToTheShortLastLine) {
    const CColor pale(218, 236, 218, 255);
    struct Case {
        const char* name;
        std::vector<std::pair<CLayout, CColor>> strips;  // top to bottom
        bool panel;
        // Refers to the second line, words[1]. It can be true without a panel, because a strip
        // ending at 292 fits that line's end at 290 as an ordinary highlight.
        bool fullLinesHighlighted;
    };
    // The strips end at 38 + 254 = 292, which is 92 past the short line and far beyond the margin
    // of 6, so that line is shaded only through the panel. For this a neighbouring strip must fit
    // its own line and match in colour and right edge with a gap under 3. The hairline case has
    // gaps of 1, from 111.5 to 112.5 and from 124.5 to 125.5. The 300 wide strips end at 338, 48
    // past even the full lines, so no strip fits to start a panel.
    const Case cases[] = {
        {"strips meet edge to edge", {{{38, 99, 254, 13}, pale}, {{38, 112, 254, 13}, pale}, {{38, 125, 254, 13}, pale}},
         true, true},
        {"hairline gaps between strips", {{{38, 99, 254, 12.5f}, pale}, {{38, 112.5f, 254, 12}, pale},
                                         {{38, 125.5f, 254, 12}, pale}}, true, true},
        {"only the last two strips", {{{38, 112, 254, 13}, pale}, {{38, 125, 254, 13}, pale}}, true, true},
        // Nothing fits a line: rows of a shaded table, not a panel behind a paragraph.
        {"every strip far wider than its line", {{{38, 99, 300, 13}, pale}, {{38, 112, 300, 13}, pale},
                                                 {{38, 125, 300, 13}, pale}}, false, false},
        {"colours differ", {{{38, 112, 254, 13}, pale}, {{38, 125, 254, 13}, kYellow}}, false, true},
        {"right edges differ", {{{38, 112, 254, 13}, pale}, {{38, 125, 240, 13}, pale}}, false, true},
        {"a gap of 3 pt", {{{38, 112, 254, 13}, pale}, {{38, 128, 254, 13}, pale}}, false, true},
        {"the short line's strip alone", {{{38, 125, 254, 13}, pale}}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelPage p;
        for (const auto& [rect, colour] : c.strips) p.strips.push_back(FilledRect(rect, colour));
        p.Run();
        CTextWord* shortWord = p.words[2];
        EXPECT_EQ(shortWord->m_bHighlighted, c.panel);
        // In each case the last strip listed is the one behind the short line.
        EXPECT_EQ(p.strips.back()->m_bConsumed, c.panel);
        if (c.panel) {
            EXPECT_EQ(shortWord->m_highlightColor, pale);
            // The field holds the x of the panel's right edge, 38 + 254, and not a width or a
            // distance from the word.
            EXPECT_FLOAT_EQ(shortWord->m_fPanelRight, 292.0f);
            EXPECT_FLOAT_EQ(p.words[1]->m_fPanelRight, 292.0f);  // a full line of the panel is marked too
        } else {
            // Zero stands for no panel, even where the second line has an ordinary highlight.
            EXPECT_EQ(shortWord->m_fPanelRight, 0.0f);
            EXPECT_EQ(p.words[1]->m_fPanelRight, 0.0f);
        }
        EXPECT_EQ(p.words[1]->m_bHighlighted, c.fullLinesHighlighted);
    }
}

// The rectangle fits its line but has no neighbour to form a stack with, so the word is
// highlighted and gets no panel edge.
TEST(DecorationTest, SingleHighlightIsNoPanel) {
    OneWordPage p;
    p.Run({FilledRect({100, 100, 50, 10}, kYellow)});
    EXPECT_TRUE(p.word->m_bHighlighted);
    EXPECT_EQ(p.word->m_fPanelRight, 0.0f);
}

// ---- Degenerate input ------------------------------------------------------------------------------

TEST(DecorationTest, EmptyAndMalformedInputIsHarmless) {
    // Each of the four entry points has to accept a null page and return without touching the
    // lists.
    std::vector<CGraphicsLine*> lines, rects;
    GetTextAttrGraphics(nullptr, lines, rects, false);
    TextLineFilter(nullptr, lines, rects, false);
    SetLinesForTexts(lines, nullptr);
    SetRectanglesForTexts(rects, nullptr);

    OneWordPage p;
    CGraphicsLine* noSegments = pb::Graphic({100, 111, 50, 0.5f});
    CGraphicsLine* nullSegment = pb::Graphic({100, 111, 50, 0.5f});
    // The list is not empty here but its only entry is null, so a check of the segment count is
    // not enough before the segment is read.
    nullSegment->m_vecSegments.push_back(nullptr);
    p.page->m_vecGraphics = {noSegments, nullSegment};
    // An empty flow, a block without lines and a line without words next to the word's flow.
    p.page->m_lstTexts.push_back(pb::Flow({}));
    // The empty line has the word's own rectangle, so position does not rule it out and the walk
    // has to cope with a line that holds no words.
    p.page->m_lstTexts.push_back(pb::Flow({pb::Block({pb::EmptyLine({100, 100, 50, 10})})}));
    GetTextAttrGraphics(p.page.get(), lines, rects, false);
    EXPECT_TRUE(lines.empty());
    // Selection has just refused these graphics, so they are passed in by hand to show that the
    // second step checks its input as well.
    lines = {noSegments, nullSegment, nullptr};
    // Nulls on both sides of a valid pointer make the sort by y compare null with null and null
    // with a graphic, so the comparison must handle both.
    rects = {nullptr, noSegments, nullptr};
    TextLineFilter(p.page.get(), lines, rects, false);
    EXPECT_FALSE(p.word->m_font.m_bUnderLine);
    EXPECT_FALSE(p.word->m_bHighlighted);
    EXPECT_EQ(rects.front(), noSegments);  // nulls sort last
    EXPECT_FALSE(IsRectangle(nullSegment));
}

}  // namespace
