// Runs and line words of the legacy Word writer: word and space runs, separators measured from the
// gaps between words, the line's text scale and the measuring fallbacks.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "Common/BaseData/BaseData.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "DocxLibOld/DocxGenerate/LegacyLineWords.h"
#include "DocxLibOld/DocxGenerate/LegacyRuns.h"
#include "DocxLibOld/DocxGenerate/LegacySections.h"
#include "DocxLib/DocxGenerate/Sections.h"
#include "analysis/page_builder.h"

namespace {

using nsDocxWriter::CRelationshipList;
using nsDocxWriterOld::CSectionWriter;
using nsDocxWriterOld::CWordWriter;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

size_t Count(const std::wstring& s, const std::wstring& what) {
    size_t n = 0;
    for (size_t p = s.find(what); p != std::wstring::npos; p = s.find(what, p + what.size())) ++n;
    return n;
}

// Every w:w value of a fragment.
std::vector<int> Scales(const std::wstring& s) {
    std::vector<int> out;
    const std::wregex re(L"<w:w w:val=\"(-?[0-9]+)\" />");
    for (std::wsregex_iterator it(s.begin(), s.end(), re), end; it != end; ++it) out.push_back(std::stoi((*it)[1]));
    return out;
}

// Lines of a job measured with FakeMeasure unless the test hands the job another callback.
class LegacyLineWordsTest : public ::testing::Test {
protected:
    std::wstring Words(CTextLine& line, float left = 0.0f, float right = 612.0f, bool pageMark = false,
                       int page = 1) {
        tabs.clear();
        return CSectionWriter::writeWords(left, right, pageMark, page, line, tabs, rels, job);
    }

    nsDocxWriter::CWordJobState job = nsDocxWriter::WordJobState(0, &pb::FakeMeasure::Measure);
    std::vector<long> tabs;
    CRelationshipList rels;
};

// FakeMeasure at 12 pt: a space is 3 pt wide, a letter 6 pt.
TEST_F(LegacyLineWordsTest, GapsBecomeSpacesTabsOrEmptyRuns) {
    struct Case {
        float spaces;       // the gap in space widths
        int tabStops;       // tab stops recorded
        std::wstring text;  // the w:t of the separator run, when it is a space run
    };
    const Case cases[] = {
        {1.6f, 0, L"<w:t> </w:t>"}, {2.0f, 1, L""},          {0.6f, 0, L"<w:t> </w:t>"},
        {0.4f, 0, L"<w:t></w:t>"},  {-2.0f, 0, L"<w:t></w:t>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spaces);
        const float x2 = 10.0f + 3.0f * c.spaces;
        std::unique_ptr<CTextLine> line(
            pb::Line({pb::Word(L"ab", {0, 0, 10, 14}), pb::Word(L"cd", {x2 + 40.0f, 0, 10, 14})}));
        // The second word's own x sets the gap.
        line->m_lstWords.back()->m_layout.pos.x = x2;
        const std::wstring out = Words(*line, 4.0f);
        ASSERT_EQ(tabs.size(), static_cast<size_t>(c.tabStops));
        if (c.tabStops == 1) {
            EXPECT_EQ(tabs[0], POUNDS_TO_T(x2 - 4.0f));
            EXPECT_EQ(Count(out, L"<w:tab/>"), 1u);
            EXPECT_EQ(Count(out, L"<w:r>"), 3u);
        } else {
            EXPECT_EQ(Count(out, L"<w:tab/>"), 0u);
            // word run, space run, word run; the space run's text is the second w:t
            const size_t first = out.find(L"<w:t>");
            const size_t second = out.find(L"<w:t>", first + 1);
            ASSERT_NE(second, std::wstring::npos);
            EXPECT_EQ(out.compare(second, c.text.size(), c.text), 0) << std::string(out.begin(), out.end());
        }
    }
}

// Recognised text that runs down (or up) the page comes as one line of words stacked one above the
// other; the gap between them lies along y, and the x gap (negative for stacked words) says nothing.
TEST_F(LegacyLineWordsTest, StackedWordsOfAVerticalLineAreSeparatedByTheirVerticalGap) {
    struct Case {
        const char* name;
        bool upwards;       // the second word stands above the first (text read bottom to top)
        float spaces;       // the vertical gap in space widths
        float x2;           // the second word's x
        std::wstring text;  // the w:t of the separator run
    };
    const Case cases[] = {
        {"down 1.6", false, 1.6f, 100.5f, L"<w:t> </w:t>"},
        {"up 1.6", true, 1.6f, 100.5f, L"<w:t> </w:t>"},
        {"down 0.6", false, 0.6f, 100.5f, L"<w:t> </w:t>"},
        {"far apart", false, 6.0f, 100.5f, L"<w:t> </w:t>"},
        {"down 0.4", false, 0.4f, 100.5f, L"<w:t></w:t>"},
        {"overlapping", true, -1.0f, 100.5f, L"<w:t></w:t>"},
        // recognition can hand over the next vertical line, just right of this one, in the same line
        {"next column", true, 20.0f, 110.0f, L"<w:t> </w:t>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Words 9 pt wide and 20 pt tall at slightly different x, as recognition boxes come.
        const float gap = 3.0f * c.spaces;
        const float y2 = c.upwards ? 200.0f - gap - 20.0f : 200.0f + 20.0f + gap;
        std::unique_ptr<CTextLine> line(
            pb::Line({pb::Word(L"ab", {100, 200, 9, 20}), pb::Word(L"cd", {c.x2, y2, 8.5f, 20})}));
        const std::wstring out = Words(*line, 4.0f);
        EXPECT_TRUE(tabs.empty());
        EXPECT_EQ(Count(out, L"<w:tab/>"), 0u);
        ASSERT_EQ(Count(out, L"<w:r>"), 3u);
        const size_t first = out.find(L"<w:t>");
        const size_t second = out.find(L"<w:t>", first + 1);
        EXPECT_EQ(out.compare(second, c.text.size(), c.text), 0) << std::string(out.begin(), out.end());
    }
    // Narrow words side by side keep their x gap even when the line is taller than wide.
    std::unique_ptr<CTextLine> side(pb::Line({pb::Word(L"a", {0, 0, 3, 14}), pb::Word(L"b", {9, 0, 3, 14})}));
    Words(*side, 0.0f);
    EXPECT_EQ(tabs, std::vector<long>{POUNDS_TO_T(9.0f)});
}

TEST_F(LegacyLineWordsTest, TooWideLineIsScaledOnEveryRun) {
    // 54 + 3 + 24 + 3 + 36 = 120 pt of measured text in a 100 pt line ending at its limit.
    std::unique_ptr<CTextLine> line(pb::Line({pb::Word(L"aaaaaaaaa", {0, 0, 40, 14}),
                                              pb::Word(L"bbbb", {43, 0, 20, 14}),
                                              pb::Word(L"cccccc", {66, 0, 34, 14})}));
    ASSERT_FLOAT_EQ(line->m_layout.siz.sx, 100.0f);
    const std::wstring out = Words(*line, 0.0f, 100.0f);
    EXPECT_EQ(Scales(out), (std::vector<int>{83, 83, 83, 83, 83}));  // three words, two space runs
}

TEST_F(LegacyLineWordsTest, ScaleOnlyBelowTheFitThreshold) {
    // 20 letters at 10 pt measure 100 pt.
    std::unique_ptr<CTextLine> fits(pb::Line({pb::Word(std::wstring(20, L'x'), {0, 0, 99.6f, 12}, 0,
                                                       pb::Font(L"Arial", 10))}));
    EXPECT_TRUE(Scales(Words(*fits, 0.0f, 99.6f)).empty());
    std::unique_ptr<CTextLine> tight(pb::Line({pb::Word(std::wstring(20, L'x'), {0, 0, 99.4f, 12}, 0,
                                                        pb::Font(L"Arial", 10))}));
    EXPECT_EQ(Scales(Words(*tight, 0.0f, 99.4f)), std::vector<int>{99});
    // Room to the right counts at 80 %: 95 + 0.8 * 10 = 103 > 100.
    std::unique_ptr<CTextLine> room(pb::Line({pb::Word(std::wstring(20, L'x'), {0, 0, 95, 12}, 0,
                                                       pb::Font(L"Arial", 10))}));
    EXPECT_TRUE(Scales(Words(*room, 0.0f, 105.0f)).empty());
}

TEST_F(LegacyLineWordsTest, ScaleNeverFallsBelowOne) {
    // Overlapping words drive the total below zero: no scale at all.
    std::unique_ptr<CTextLine> overlap(
        pb::Line({pb::Word(L"ab", {200, 0, 10, 14}), pb::Word(L"cd", {0, 0, 10, 14})}));
    int percent = 100;
    EXPECT_FALSE(CSectionWriter::calcLineCompress(612.0f, *overlap, job.measure, percent));
    EXPECT_EQ(percent, 100);
    EXPECT_TRUE(Scales(Words(*overlap)).empty());
    // A sliver of a line for a long text: the smallest scale the format takes.
    std::unique_ptr<CTextLine> sliver(pb::Line({pb::Word(std::wstring(400, L'x'), {0, 0, 0.5f, 12})}));
    EXPECT_EQ(Scales(Words(*sliver, 0.0f, 0.5f)), std::vector<int>{1});
    // A limit left of the line would give a negative ratio.
    std::unique_ptr<CTextLine> behind(pb::Line({pb::Word(std::wstring(10, L'x'), {300, 0, 50, 12})}));
    for (int s : Scales(Words(*behind, 0.0f, 10.0f))) {
        EXPECT_GE(s, 1);
        EXPECT_LE(s, 100);
    }
}

bool OnlyArialUnicode(const std::wstring& text, const std::wstring& font, float size, bool, bool, float& w,
                      float& h) {
    w = h = 0.0f;
    if (font != L"Arial Unicode MS" || text.empty()) return false;
    w = 0.5f * size * static_cast<float>(text.size());
    h = 1.2f * size;
    return true;
}

TEST_F(LegacyLineWordsTest, UnmeasurableFontFallsBackTwiceAndRunsCarryTheNewName) {
    job.measure = &OnlyArialUnicode;
    std::unique_ptr<CTextLine> line(pb::Line({pb::Word(L"ab", {0, 0, 10, 14}, 0, pb::Font(L"Unmeasurable")),
                                              pb::Word(L"cd", {13, 0, 10, 14}, 0, pb::Font(L"Unmeasurable"))}));
    const std::wstring out = Words(*line);
    for (const nsPDFData::CTextBase* w : line->m_lstWords)
        EXPECT_EQ(static_cast<const CTextWord*>(w)->m_font.m_wstrName, L"Arial Unicode MS");
    EXPECT_EQ(Count(out, L"w:ascii=\"Arial Unicode MS\""), 3u);
    EXPECT_EQ(Count(out, L"Unmeasurable"), 0u);

    // The first fallback is kept when it measures.
    CTextWord word;
    word.m_font = pb::Font(L"Missing");
    float width = 0.0f;
    EXPECT_TRUE(nsDocxWriterOld::MeasureWithFallbacks(&pb::FakeMeasure::Measure, word, L"ab", width));
    EXPECT_EQ(word.m_font.m_wstrName, L"Times New Roman");
    EXPECT_FLOAT_EQ(width, 12.0f);
}

TEST_F(LegacyLineWordsTest, NothingMeasurableStillWritesTheLineWithoutScale) {
    job.measure = nullptr;
    std::unique_ptr<CTextLine> line(pb::Line({pb::Word(L"ab", {0, 0, 1, 14}), pb::Word(L"cd", {4, 0, 1, 14})}));
    const std::wstring out = Words(*line, 0.0f, 2.0f);
    EXPECT_TRUE(Scales(out).empty());
    EXPECT_EQ(Count(out, L"<w:t>ab</w:t>"), 1u);
    EXPECT_EQ(Count(out, L"<w:t>cd</w:t>"), 1u);
    // 0.2 * 12 = 2.4 pt per space: a 3 pt gap is one space.
    EXPECT_EQ(Count(out, L"<w:t> </w:t>"), 1u);
}

TEST_F(LegacyLineWordsTest, PageBookmarkOpensTheFirstLine) {
    std::unique_ptr<CTextLine> line(pb::Line({pb::Word(L"ab", {0, 0, 12, 14})}));
    const std::wstring out = Words(*line, 0.0f, 612.0f, true, 5);
    const std::wstring mark = L"\n\t<w:bookmarkStart w:id=\"4\" w:name=\"PageMark5\"/>\n\t<w:bookmarkEnd w:id=\"4\"/>";
    EXPECT_EQ(out.compare(0, mark.size(), mark), 0);
    std::unique_ptr<CTextLine> empty(pb::EmptyLine({0, 0, 50, 12}));
    EXPECT_EQ(Words(*empty, 0.0f, 612.0f, true, 5), L"");
}

TEST(LegacyRuns, WordRun) {
    CRelationshipList rels;
    CTextWord word;
    word.m_wstrText = L"\u20221<";
    word.m_font = pb::Font(L"Measured Name", 10.75f, true);
    word.m_font.m_wstrFamily = L"Family Name";
    word.m_textColor = nsPDFData::CColor(0.5, 0.25, 1.0, 255);
    word.m_iHScale = 80;
    word.m_fCharSpacing = 1.0f;
    EXPECT_EQ(CWordWriter::writeWord(word, rels, nsDocxWriter::CWordJobState(), 100),
              L"\n\t\t<w:r>\n\t\t\t<w:rPr>\n\t\t\t\t<w:rFonts w:ascii=\"Measured Name\" w:hAnsi=\"Measured Name\" "
              L"w:cs=\"Measured Name\" w:eastAsia=\"Measured Name\"/><w:b />\n\t\t\t\t<w:color w:val=\"7f3fff\" />"
              L"\n\t\t\t\t<w:sz w:val=\"21\" />\n\t\t\t\t<w:szCs w:val=\"21\" />\n\t\t\t</w:rPr>"
              L"\n\t\t\t<w:t>&#183;1&lt;</w:t>\n\t\t</w:r>");
    const std::wstring scaled = CWordWriter::writeWord(word, rels, nsDocxWriter::CWordJobState(), 95);
    EXPECT_NE(scaled.find(L"<w:color w:val=\"7f3fff\" /><w:w w:val=\"95\" />\n\t\t\t\t<w:sz w:val=\"21\" />"),
              std::wstring::npos);
    EXPECT_EQ(Count(scaled, L"w:spacing"), 0u);
    EXPECT_TRUE(rels.empty());
}

TEST(LegacyRuns, DecorationsOrderAndLinks) {
    CRelationshipList rels;
    CTextWord word;
    word.m_wstrText = L"x";
    word.m_font = pb::Font(L"Arial", 12);
    word.m_font.m_bUnderLine = true;
    word.m_font.m_iUnderLineType = 2;
    word.m_font.m_underLineColor = nsPDFData::CColor(255, 0, 0, 255);
    word.m_bHighlighted = true;
    word.m_highlightColor = nsPDFData::CColor(255, 255, 0, 255);
    word.m_link.m_iKind = 1;
    word.m_link.m_wstrAddress = L"example.com";
    const std::wstring out = CWordWriter::writeWord(word, rels, nsDocxWriter::CWordJobState(), 100);
    // highlight before underline, as the format orders them
    EXPECT_NE(out.find(L"<w:highlight w:val=\"yellow\" /><w:u w:val=\"double\" w:color=\"ff0000\" />"),
              std::wstring::npos);
    EXPECT_EQ(out.rfind(L"\n\t\t<w:hyperlink r:id=\"rId7\" w:history=\"1\">", 0), 0u);
    ASSERT_EQ(rels.size(), 1u);
    EXPECT_EQ(rels[0].target, L"example.com");

    // Page links name only bookmarks the job writes.
    const nsDocxWriter::CWordJobState threePages = nsDocxWriter::WordJobState(3, nullptr);
    word.m_link.m_iKind = 3;
    word.m_link.m_wstrAddress = L"2";
    EXPECT_EQ(CWordWriter::writeWord(word, rels, threePages, 100).rfind(L"\n\t\t<w:hyperlink w:anchor=\"PageMark2\"", 0),
              0u);
    word.m_link.m_wstrAddress = L"5";
    EXPECT_EQ(CWordWriter::writeWord(word, rels, threePages, 100).find(L"w:hyperlink"), std::wstring::npos);
    EXPECT_EQ(rels.size(), 1u);
}

TEST(LegacyRuns, SpaceRunCarriesOnlySharedDecorations) {
    CTextWord bold1, bold2;
    bold1.m_font = bold2.m_font = pb::Font(L"Arial", 12, true, true);
    const std::wstring plain = CWordWriter::writeSpaceStr(bold1.m_font, 2, &bold1, &bold2, 100);
    EXPECT_EQ(plain,
              L"\n\t\t<w:r>\n\t\t\t<w:rPr>\n\t\t\t\t<w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:cs=\"Arial\" "
              L"w:eastAsia=\"Arial\"/>\n\t\t\t\t<w:sz w:val=\"24\" />\n\t\t\t\t<w:szCs w:val=\"24\" />"
              L"\n\t\t\t</w:rPr>\n\t\t\t<w:t>  </w:t>\n\t\t</w:r>");

    CTextWord struck1 = bold1, struck2 = bold2, unstruck = bold2;
    struck1.m_font.m_bStrike = struck2.m_font.m_bStrike = true;
    EXPECT_EQ(Count(CWordWriter::writeSpaceStr(struck1.m_font, 1, &struck1, &struck2, 100), L"<w:strike />"), 1u);
    EXPECT_EQ(Count(CWordWriter::writeSpaceStr(struck1.m_font, 1, &struck1, &unstruck, 100), L"<w:strike />"), 0u);
    // strike, then the scale, then the sizes
    EXPECT_NE(CWordWriter::writeSpaceStr(struck1.m_font, 0, &struck1, &struck2, 90)
                  .find(L"<w:strike /><w:w w:val=\"90\" />\n\t\t\t\t<w:sz w:val=\"24\" />"),
              std::wstring::npos);
    EXPECT_NE(CWordWriter::writeSpaceStr(bold1.m_font, 0, &bold1, &bold2, 100).find(L"<w:t></w:t>"),
              std::wstring::npos);
}

TEST(LegacyRuns, TabRuns) {
    EXPECT_EQ(CWordWriter::writeTab(0), L"");
    EXPECT_EQ(CWordWriter::writeTab(2), L"\n\t\t<w:r>\n\t\t\t<w:tab/>\n\t\t</w:r>\n\t\t<w:r>\n\t\t\t<w:tab/>\n\t\t</w:r>");
}

}  // namespace
