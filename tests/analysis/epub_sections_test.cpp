// Paragraph grouping of reflowable pages: the line rules one by one (each threshold in one table of
// cases just inside, at and just outside it), then whole blocks grouped into sections.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Analysis/Epub/EPub.h"
#include "tests/analysis/page_builder.h"

namespace {

using nsAnalysis::FitThreeLineRule;
using nsAnalysis::FitTwoLineRule;
using nsAnalysis::IsLineContinue;
using nsAnalysis::IsLineFitCatalog;
using nsAnalysis::linesToSectionForEPub;
using nsPDFData::CLayout;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

struct W {
    std::wstring text;
    float x;
    float w;
};

// A line of words at y, 12 pt high, font size `size`.
CTextLine* Ln(float y, std::initializer_list<W> words, float size = 12.0f, float h = 12.0f) {
    auto* line = new CTextLine(CTextBase::emLine);
    for (const W& w : words) {
        line->m_lstWords.push_back(pb::Word(w.text, {w.x, y, w.w, h}, 0, pb::Font(L"Arial", size)));
    }
    line->m_layout = pb::UnionOf(line->m_lstWords);
    return line;
}

// A full line: two words from x 72 to 296 with a 4 pt gap; the next line's first word (100 wide)
// would not have fitted after it.
CTextLine* Full(float y, float size = 12.0f) { return Ln(y, {{L"Lorem", 72, 100}, {L"ipsum", 176, 120}}, size); }

// A line ending at 150 with a 4 pt gap before its last word: a 100 pt word would have fitted.
CTextLine* Short(float y) { return Ln(y, {{L"Lorem", 72, 50}, {L"dolor", 126, 24}}); }

CTextWord* WordAt(CTextLine* line, size_t index) {
    auto it = line->m_lstWords.begin();
    std::advance(it, index);
    return static_cast<CTextWord*>(*it);
}

struct Lines {
    std::vector<CTextLine*> v;
    ~Lines() {
        for (CTextLine* l : v) delete l;
    }
    CTextLine* operator[](size_t i) const { return i < v.size() ? v[i] : nullptr; }
};

TEST(EPubCatalog, LeaderRunsTable) {
    struct Case {
        std::vector<std::wstring> words;
        bool catalog;
    };
    const Case cases[] = {
        {{L"Intro", L"......", L"3"}, false},          // six full stops
        {{L"Intro", L".......", L"3"}, true},          // seven: more than six
        {{L"Intro", L"-------", L"3"}, false},         // the first hyphen only becomes the leader
        {{L"Intro", L"--------", L"3"}, true},         // eight hyphens
        {{L"Intro", L"_______", L"3"}, false},
        {{L"Intro", L"________", L"3"}, true},
        {{L"\u00b7\u00b7\u00b7\u00b7\u00b7\u00b7\u00b7\u00b7"}, true},  // middle dots need eight too
        {{L"\u00b7\u00b7\u00b7\u00b7\u00b7\u00b7\u00b7"}, false},
        {{L"....", L"..."}, true},                     // the count runs across words
        {{L"...a...."}, false},                        // another character resets the count
        {{L"__......."}, false},                       // after another leader the dots start again at 0
        {{L"__........"}, true},
        {{L"a.b.c.d.e.f.g.h"}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        auto* line = new CTextLine(CTextBase::emLine);
        float x = 0;
        for (const std::wstring& t : c.words) {
            line->m_lstWords.push_back(pb::Word(t, {x, 0, 10, 10}));
            x += 12;
        }
        std::wstring joined;
        for (const std::wstring& t : c.words) joined += t + L"|";
        EXPECT_EQ(IsLineFitCatalog(line), c.catalog) << std::string(joined.begin(), joined.end());
        delete line;
    }
    EXPECT_FALSE(IsLineFitCatalog(nullptr));
}

TEST(EPubThreeLineRule, EqualFullLinesBeginAParagraph) {
    Lines l{{Full(100), Full(114), Full(128)}};
    bool two = false;
    EXPECT_TRUE(FitThreeLineRule(l[0], l[1], l[2], two));
    EXPECT_TRUE(two);
}

TEST(EPubThreeLineRule, MissingLinesFailWithTwoLinePermission) {
    Lines l{{Full(100), Full(114)}};
    bool two = false;
    EXPECT_FALSE(FitThreeLineRule(l[0], l[1], nullptr, two));
    EXPECT_TRUE(two);
    two = false;
    EXPECT_FALSE(FitThreeLineRule(l[0], nullptr, nullptr, two));
    EXPECT_TRUE(two);
}

// g1 is the gap above the second line, g2 the gap above the third.
TEST(EPubThreeLineRule, PitchTable) {
    struct Case {
        float g1;
        float g2;
        bool fits;
        bool twoLine;
    };
    const Case cases[] = {
        {2, 2, true, true},
        {2, 8, true, true},       // g2 / g1 exactly 4
        {2, 8.5f, false, true},   // just over 4
        {0, 0, true, true},       // touching lines: equal pitch, no 0 / 0
        {0, 1, false, true},      // one touching pair beside a real gap
        {1, 0, false, false},     // the second gap is the missing one: no two-line paragraph either
        {10, 16, true, true},     // g1 > 6 but not below 0.6 g2 (9.6)
        {10, 17, false, true},    // 10 < 0.6 * 17
        {6, 11, true, true},      // g1 not above 6
        {20, 7, false, false},    // g2 below 0.6 g1 and above 6
        {20, 6, true, true},      // g2 not above 6, ratio 3.33
        {8, 2, true, true},       // g1 / g2 exactly 4
        {8, 1.9f, false, false},  // just over 4
    };
    for (const Case& c : cases) {
        const float y2 = 112 + c.g1;
        const float y3 = y2 + 12 + c.g2;
        Lines l{{Full(100), Full(y2), Full(y3)}};
        bool two = !c.twoLine;
        EXPECT_EQ(FitThreeLineRule(l[0], l[1], l[2], two), c.fits) << c.g1 << " " << c.g2;
        EXPECT_EQ(two, c.twoLine) << c.g1 << " " << c.g2;
        EXPECT_EQ(IsLineContinue(l[0], l[1], l[2]), c.fits) << c.g1 << " " << c.g2;
    }
}

TEST(EPubThreeLineRule, LineEndingEarlyIsNotFull) {
    // The first line ends at 150: 150 + 4 + 100 < 296, so the next word would have fitted.
    Lines l{{Short(100), Full(114), Full(128)}};
    bool two = false;
    EXPECT_FALSE(FitThreeLineRule(l[0], l[1], l[2], two));
    // The last line of a paragraph may end early.
    Lines m{{Full(100), Full(114), Short(128)}};
    EXPECT_TRUE(FitThreeLineRule(m[0], m[1], m[2], two));
}

TEST(EPubThreeLineRule, ShortSingleWordNeverOpens) {
    Lines a{{Ln(100, {{L"12", 280, 16}}), Full(114), Full(128)}};
    bool two = false;
    EXPECT_FALSE(FitThreeLineRule(a[0], a[1], a[2], two));
    // Four characters are no longer short.
    Lines b{{Ln(100, {{L"Word", 72, 224}}), Full(114), Full(128)}};
    EXPECT_TRUE(FitThreeLineRule(b[0], b[1], b[2], two));
}

TEST(EPubThreeLineRule, SizeMatchTable) {
    struct Case {
        float a;
        float b;
        bool fits;
    };
    const Case cases[] = {
        {12, 12.5f, true},
        {1, 1.6f, true},  // exactly 0.6 apart in single precision
        {12, 12.625f, false},
    };
    for (const Case& c : cases) {
        Lines l{{Full(100, c.a), Full(114, c.b), Full(128, c.b)}};
        bool two = false;
        EXPECT_EQ(FitThreeLineRule(l[0], l[1], l[2], two), c.fits) << c.a << " " << c.b;
    }
}

TEST(EPubThreeLineRule, LinksMustContinue) {
    {
        Lines l{{Full(100), Full(114), Full(128)}};
        WordAt(l[1], 0)->m_link.m_iKind = 1;
        WordAt(l[1], 0)->m_link.m_wstrAddress = L"https://example.org/";
        bool two = false;
        EXPECT_FALSE(FitThreeLineRule(l[0], l[1], l[2], two));  // kinds differ
    }
    {
        // A web link running over the line break continues the paragraph.
        Lines l{{Full(100), Full(114), Full(128)}};
        for (CTextWord* w : {WordAt(l[0], 1), WordAt(l[1], 0), WordAt(l[1], 1), WordAt(l[2], 0)}) {
            w->m_link.m_iKind = 1;
            w->m_link.m_wstrAddress = L"https://example.org/";
        }
        bool two = false;
        EXPECT_TRUE(FitThreeLineRule(l[0], l[1], l[2], two));
        WordAt(l[2], 0)->m_link.m_wstrAddress = L"https://example.org/other";
        EXPECT_FALSE(FitThreeLineRule(l[0], l[1], l[2], two));
    }
    {
        // Page links compare their bookmarks, not their addresses.
        Lines l{{Full(100), Full(114), Full(128)}};
        for (CTextWord* w : {WordAt(l[0], 1), WordAt(l[1], 0)}) {
            w->m_link.m_iKind = 3;
            w->m_link.m_nBookmarkId = 7;
        }
        WordAt(l[1], 0)->m_link.m_wstrAddress = L"4";
        bool two = false;
        EXPECT_TRUE(FitThreeLineRule(l[0], l[1], l[2], two));
        WordAt(l[1], 0)->m_link.m_nBookmarkId = 8;
        EXPECT_FALSE(FitThreeLineRule(l[0], l[1], l[2], two));
    }
}

TEST(EPubThreeLineRule, ThirdLineIndentTable) {
    struct Case {
        std::wstring text;
        float shift;  // x of the third line minus x of the second
        bool fits;
    };
    // The CJK word has one 12 pt rectangle per character: 2.5 characters are 30 pt.
    const Case cases[] = {
        {L"Lorem", 4, true},           // within 4 pt
        {L"Lorem", 4.5f, false},       // Latin text must start where the line above starts
        {L"Lorem", -4.5f, false},
        {L"\u4e2d\u6587\u5b57", 30, true},    // CJK indent of 2.5 characters
        {L"\u4e2d\u6587\u5b57", 30.5f, false},
        {L"\u4e2d\u6587\u5b57", -20, true},   // further left is not an indent
        {L"\u2e7f\u6587\u5b57", 10, false},   // just below the CJK range
    };
    for (const Case& c : cases) {
        Lines l{{Full(100), Full(114)}};
        auto* third = new CTextLine(CTextBase::emLine);
        third->m_lstWords.push_back(pb::Word(c.text, {72 + c.shift, 128, 12.0f * c.text.size(), 12}, 0,
                                             pb::Font(), true));
        third->m_layout = third->m_lstWords.front()->m_layout;
        l.v.push_back(third);
        bool two = false;
        EXPECT_EQ(FitThreeLineRule(l[0], l[1], l[2], two), c.fits) << c.text.size() << " chars, shift " << c.shift;
    }
}

TEST(EPubThreeLineRule, SecondWordLeftOfTheLineAbove) {
    // The third line's second word starts at 60, left of the second line's 72.
    Lines l{{Full(100), Full(114), Ln(128, {{L"a", 40, 10}, {L"bcdef", 60, 200}})}};
    bool two = false;
    EXPECT_FALSE(FitThreeLineRule(l[0], l[1], l[2], two));
    EXPECT_FALSE(IsLineContinue(l[0], l[1], l[2]));
}

TEST(EPubThreeLineRule, CatalogLinesStandAlone) {
    for (int which = 0; which < 3; ++which) {
        Lines l{{Full(100), Full(114), Full(128)}};
        static_cast<CTextWord*>(l[which]->m_lstWords.back())->m_wstrText = L"........";
        bool two = false;
        EXPECT_FALSE(FitThreeLineRule(l[0], l[1], l[2], two)) << which;
        // Continuation looks only at the middle line.
        EXPECT_EQ(IsLineContinue(l[0], l[1], l[2]), which != 1) << which;
    }
}

TEST(EPubTwoLineRule, RightBoundTable) {
    struct Case {
        float bound;
        bool fits;
    };
    // The first line ends at 296.
    const Case cases[] = {{355.5f, true}, {356, true}, {356.5f, false}};
    for (const Case& c : cases) {
        Lines l{{Full(100), Short(114)}};
        EXPECT_EQ(FitTwoLineRule(l[0], l[1], 0.0f, c.bound), c.fits) << c.bound;
    }
}

TEST(EPubTwoLineRule, SecondLineLongerThanTheFirstCouldHoldTable) {
    struct Case {
        float right;  // right edge of the second line
        bool fits;
    };
    // First line ends at 150 with a pre-last gap of 4; the second line's first word is 20 wide.
    const Case cases[] = {{173.5f, true}, {174, true}, {174.5f, false}};
    for (const Case& c : cases) {
        Lines l{{Short(100), Ln(114, {{L"abcd", 72, 20}, {L"efgh", 100, c.right - 100}})}};
        EXPECT_EQ(FitTwoLineRule(l[0], l[1], 0.0f, 200.0f), c.fits) << c.right;
    }
}

TEST(EPubTwoLineRule, OtherFailures) {
    Lines a{{Full(100), Short(114)}};
    EXPECT_FALSE(FitTwoLineRule(a[0], nullptr, 0.0f, 300));
    EXPECT_FALSE(FitTwoLineRule(nullptr, a[1], 0.0f, 300));
    WordAt(a[1], 0)->m_link.m_iKind = 1;
    WordAt(a[1], 0)->m_link.m_wstrAddress = L"https://example.org/";
    EXPECT_FALSE(FitTwoLineRule(a[0], a[1], 0.0f, 300));  // a web link that starts on the second line

    Lines b{{Ln(100, {{L"abc", 72, 20}}), Short(114)}};
    EXPECT_FALSE(FitTwoLineRule(b[0], b[1], 0.0f, 100));  // short single word
    Lines c{{Full(100, 12), Ln(114, {{L"Lorem", 72, 100}}, 14)}};
    EXPECT_FALSE(FitTwoLineRule(c[0], c[1], 0.0f, 300));  // sizes
    Lines d{{Full(100), Ln(114, {{L"........", 72, 100}})}};
    EXPECT_FALSE(FitTwoLineRule(d[0], d[1], 0.0f, 300));  // catalog
}

TEST(EPubRules, LinesWithoutWordsNeverGroup) {
    Lines l{{pb::EmptyLine({72, 100, 224, 12}), pb::EmptyLine({72, 114, 224, 12}), pb::EmptyLine({72, 128, 224, 12})}};
    bool two = false;
    EXPECT_FALSE(FitThreeLineRule(l[0], l[1], l[2], two));
    EXPECT_FALSE(IsLineContinue(l[0], l[1], l[2]));
    EXPECT_FALSE(FitTwoLineRule(l[0], l[1], 0.0f, 296));
    EXPECT_FALSE(IsLineFitCatalog(l[0]));
}

// ---- Whole blocks --------------------------------------------------------------------------------

// One flow holding one block of the given children, block right edge 296 unless given.
std::unique_ptr<nsPDFData::CTextPage> PageWithBlock(std::initializer_list<CTextLine*> children,
                                                    float rightEdge = 296) {
    auto page = pb::MakePage();
    CTextLine* block = pb::Block(children);
    block->m_layout.siz.sx = rightEdge - block->m_layout.pos.x;
    page->m_lstTexts.push_back(pb::Flow({block}));
    return page;
}

CTextLine* TheBlock(nsPDFData::CTextPage* page) {
    return static_cast<CTextLine*>(static_cast<CTextLine*>(page->m_lstTexts.front())->m_lstChildren.front());
}

// Number of lines in each section of the block; -1 for a section that is not type 2.
std::vector<int> SectionSizes(CTextLine* block) {
    std::vector<int> out;
    for (CTextBase* c : block->m_lstChildren) {
        const auto* s = dynamic_cast<const CTextLine*>(c);
        out.push_back(s != nullptr && s->m_type == CTextBase::emSection ? static_cast<int>(s->m_lstChildren.size())
                                                                      : -1);
    }
    return out;
}

TEST(EPubSections, ThreeFullLinesAndAFourthFormOneParagraph) {
    CTextLine* first = Full(100);
    auto page = PageWithBlock({first, Full(114), Full(128), Full(142)});
    linesToSectionForEPub(page.get());
    CTextLine* block = TheBlock(page.get());
    EXPECT_EQ(SectionSizes(block), std::vector<int>({4}));
    auto* section = static_cast<CTextLine*>(block->m_lstChildren.front());
    EXPECT_EQ(section->m_lstChildren.front(), first);
    EXPECT_TRUE(pb::SameRect(section->m_layout, CLayout(72, 100, 224, 54)));
    // No paragraph format is set for a reflowing reader.
    EXPECT_EQ(section->m_lineMode, nsPDFData::emLineModeNone);
    EXPECT_EQ(section->m_fLineSpacing, 0.0f);
    EXPECT_EQ(section->m_fSpaceBefore, 0.0f);
    EXPECT_EQ(section->m_fFirstLineIndent, 0.0f);
    EXPECT_FALSE(section->m_bBlank);
}

TEST(EPubSections, ParagraphEndsAtAShortLine) {
    // Four lines (the last ending early), then a paragraph of two lines, then one alone.
    auto page = PageWithBlock({Full(100), Full(114), Full(128), Short(142), Full(156), Full(170),
                               Ln(184, {{L"end", 72, 20}})});
    linesToSectionForEPub(page.get());
    EXPECT_EQ(SectionSizes(TheBlock(page.get())), std::vector<int>({4, 3}));
}

TEST(EPubSections, TwoLinesEndingFarBeforeTheRightEdgeStaySeparate) {
    // Block right edge 420: the first line ends 124 pt before it.
    auto far = PageWithBlock({Full(100), Short(114)}, 420);
    linesToSectionForEPub(far.get());
    EXPECT_EQ(SectionSizes(TheBlock(far.get())), std::vector<int>({1, 1}));

    auto near = PageWithBlock({Full(100), Short(114)}, 340);
    linesToSectionForEPub(near.get());
    EXPECT_EQ(SectionSizes(TheBlock(near.get())), std::vector<int>({2}));
}

TEST(EPubSections, WebLinkOnTheNextLineStartsANewParagraph) {
    CTextLine* linked = Full(128);
    WordAt(linked, 0)->m_link.m_iKind = 1;
    WordAt(linked, 0)->m_link.m_wstrAddress = L"https://example.org/";
    auto page = PageWithBlock({Full(100), Full(114), linked, Full(142)});
    linesToSectionForEPub(page.get());
    // The first two lines cannot begin a three-line paragraph (the third's link differs), but they
    // form a two-line one; the linked line and the one after it form another.
    EXPECT_EQ(SectionSizes(TheBlock(page.get())), std::vector<int>({2, 2}));
}

TEST(EPubSections, PitchBreakClearsTheTwoLinePermission) {
    // The gap below the second line is far smaller than the one above: the first line stands alone.
    auto page = PageWithBlock({Full(100), Full(142), Full(155), Short(168)});
    linesToSectionForEPub(page.get());
    EXPECT_EQ(SectionSizes(TheBlock(page.get())), std::vector<int>({1, 3}));
}

TEST(EPubSections, TableGetsASectionOfItsOwn) {
    auto page = pb::MakePage();
    CTextLine* block = pb::Block({Full(100), Full(114)});
    block->m_lstChildren.push_back(pb::Table({72, 130, 224, 40}));
    block->m_lstChildren.push_back(Full(180));
    page->m_lstTexts.push_back(pb::Flow({block}));
    linesToSectionForEPub(page.get());
    EXPECT_EQ(SectionSizes(block), std::vector<int>({2, 1, 1}));
    auto it = block->m_lstChildren.begin();
    std::advance(it, 1);
    EXPECT_EQ(static_cast<CTextLine*>(*it)->m_lstChildren.front()->m_type, CTextBase::emTable);
}

TEST(EPubSections, EmptyPageAndNull) {
    linesToSectionForEPub(nullptr);
    auto page = pb::MakePage();
    linesToSectionForEPub(page.get());
    EXPECT_TRUE(page->m_lstTexts.empty());
}

}  // namespace
