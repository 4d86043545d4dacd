// The shared iWork style builder under each family's rules (identifiers of numbered objects, the
// inline-wrap attribute), and the character record that decides which words share a style.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Common/BaseData/BaseData.h"
#include "Writers/IWork/CharacterLook.h"
#include "Writers/IWork/StyleProperties.h"

namespace {

using nsIWork::CStyleProperties;
using nsIWork::NumberedRules;

// Builds style markup under three sets of rules and compares it with exact strings, then checks
// which differences between two words stop them from sharing a style. The expected strings contain
// running numbers, so the order and count of the builder calls in a test are part of what it
// expects. The builder keeps those counters itself, except the one for tab sets, which the caller
// passes in. The word test takes a record of one plain word and compares it with copies that each
// differ in a single property.
struct RulesCase {
    const char* family;
    nsIWork::StyleRules rules;
    const wchar_t* pattern;  // the second pattern written
    const wchar_t* stroke;
    const wchar_t* lineSpacing;
    // Only the end of the wrap element is held, because that is where the rules differ: the
    // numbered ones add sf:inline-wrap-enabled after the threshold.
    const wchar_t* wrapEnd;
};

// Each kind of object has a counter of its own: the second pattern is 226, yet the stroke made
// after it is 225 and the line spacing 0. Numbering per slide appends the slide, and slide 0
// counts as a slide, giving "-page-0".
TEST(IWorkStyleProperties, EachFamilysRulesNameTheNumberedObjects)
{
    const RulesCase cases[] = {
        {"unnumbered", nsIWork::StyleRules{},
         L"<sf:pattern sf:phase=\"0\" sf:type=\"solid\"><sf:pattern/></sf:pattern>",
         L"<sf:stroke sf:miter-limit=\"4\" sf:width=\"1\" sf:cap=\"butt\" sf:join=\"miter\"></sf:stroke>",
         L"<sf:lineSpacing><sf:linespacing sf:amt=\"12\" sf:mode=\"absolute\"/></sf:lineSpacing>",
         L"sf:alpha-threshold=\"0.5\"/></sf:externalTextWrap>"},
        {"numbered", NumberedRules(),
         L"<sf:pattern sfa:ID=\"sf:pattern-226\" sf:phase=\"0\" sf:type=\"solid\"><sf:pattern/></sf:pattern>",
         L"<sf:stroke sfa:ID=\"sf:strok-225\" sf:miter-limit=\"4\" sf:width=\"1\" sf:cap=\"butt\" "
         L"sf:join=\"miter\"></sf:stroke>",
         L"<sf:lineSpacing><sf:linespacing sfa:ID=\"sf:linespacing-0\" sf:amt=\"12\" sf:mode=\"absolute\"/>"
         L"</sf:lineSpacing>",
         L"sf:alpha-threshold=\"0.5\" sf:inline-wrap-enabled=\"false\"/></sf:externalTextWrap>"},
        {"numbered per slide", NumberedRules(0),
         L"<sf:pattern sfa:ID=\"sf:pattern-226-page-0\" sf:phase=\"0\" sf:type=\"solid\"><sf:pattern/></sf:pattern>",
         L"<sf:stroke sfa:ID=\"sf:strok-225-page-0\" sf:miter-limit=\"4\" sf:width=\"1\" sf:cap=\"butt\" "
         L"sf:join=\"miter\"></sf:stroke>",
         L"<sf:lineSpacing><sf:linespacing sfa:ID=\"sf:linespacing-0-page-0\" sf:amt=\"12\" sf:mode=\"absolute\"/>"
         L"</sf:lineSpacing>",
         L"sf:alpha-threshold=\"0.5\" sf:inline-wrap-enabled=\"false\"/></sf:externalTextWrap>"},
    };
    for (const RulesCase& c : cases) {
        SCOPED_TRACE(c.family);
        // Identifiers are drawn from a const builder too: the Pages style sheet is used through one.
        const CStyleProperties props(c.rules);
        // The returned text is dropped because the call is needed only to use up a pattern number.
        // Without it the next pattern would not be the 226 that the numbered cases expect.
        props.CreatePatternStr(L"0", L"empty");
        EXPECT_EQ(props.CreatePatternStr(L"0", L"solid"), c.pattern);
        EXPECT_EQ(props.CreateStrokeStr(L"4", L"1", L"butt", L"miter"), c.stroke);
        EXPECT_EQ(props.CreateLineSpacingStr(L"12", L"absolute"), c.lineSpacing);
        const std::wstring wrap =
            props.CreateExternalTextWrapStr(L"tight", L"false", L"both", L"aligned", L"directional", L"12", L"0.5");
        // Cuts off as many characters as the expected ending has, so the attributes before it are
        // not compared here.
        EXPECT_EQ(wrap.substr(wrap.size() - std::wstring(c.wrapEnd).size()), c.wrapEnd);
    }
}

TEST(IWorkStyleProperties, LineSpacingCanBeNumberedForAnotherSlideAndTabSetsByTheCaller)
{
    const CStyleProperties props(NumberedRules(4));
    // The third argument replaces the slide for this one call. The counter is shared between
    // slides, so the next spacing is number 1 on the builder's slide 4, not number 0 again.
    EXPECT_NE(props.CreateLineSpacingStr(L"1", L"absolute", 7).find(L"sfa:ID=\"sf:linespacing-0-page-7\""),
              std::wstring::npos);
    EXPECT_NE(props.CreateLineSpacingStr(L"1", L"absolute").find(L"sfa:ID=\"sf:linespacing-1-page-4\""),
              std::wstring::npos);

    // Starts at 3 rather than 0 to show that the number comes from the caller's variable, which is
    // read first (sf:tabs-3) and then raised to 4.
    int tabSets = 3;
    EXPECT_EQ(props.CreateTabStopsStr({}, tabSets), L"");
    EXPECT_EQ(tabSets, 3);  // no positions, no tab set
    EXPECT_EQ(props.CreateTabStopsStr({72.5f}, tabSets),
              L"<sf:tabs><sf:tabs sfa:ID=\"sf:tabs-3\"><sf:tabstop sf:pos=\"72.5\" sf:align=\"left\"/></sf:tabs>"
              L"</sf:tabs><sf:defaultTabStops><sf:number sfa:number=\"36\" sfa:type=\"f\"/></sf:defaultTabStops>");
    EXPECT_EQ(tabSets, 4);
}

nsPDFData::CTextWord Word()
{
    nsPDFData::CTextWord w;
    w.m_wstrText = L"w";
    w.m_font.m_wstrName = L"Arial";
    w.m_font.m_fSize = 12.0f;
    w.m_textColor = nsPDFData::CColor(0, 0, 0, 255);
    return w;
}

// The loop checks both halves for each property: the comparison must notice the change, and the
// record must have stored it. A property that is compared but not recorded would fail the second
// check.
TEST(IWorkCharacterLook, EveryRecordedPropertyKeepsWordsApart)
{
    // One property per entry, so a failing index names the property that was missed. Small steps
    // count too: half a point of size, or one step of blue. The underline colour is changed
    // without touching the underline flag, so it must count by itself.
    const std::function<void(nsPDFData::CTextWord&)> changes[] = {
        [](nsPDFData::CTextWord& w) { w.m_font.m_wstrName = L"Times"; },
        [](nsPDFData::CTextWord& w) { w.m_font.m_fSize = 12.5f; },
        [](nsPDFData::CTextWord& w) { w.m_font.m_bBold = true; },
        [](nsPDFData::CTextWord& w) { w.m_font.m_bItalic = true; },
        [](nsPDFData::CTextWord& w) { w.m_font.m_bStrike = true; },
        [](nsPDFData::CTextWord& w) { w.m_font.m_bUnderLine = true; },
        [](nsPDFData::CTextWord& w) { w.m_font.m_underLineColor = nsPDFData::CColor(255, 0, 0, 255); },
        [](nsPDFData::CTextWord& w) { w.m_textColor = nsPDFData::CColor(0, 0, 1, 255); },
        [](nsPDFData::CTextWord& w) { w.m_font.m_iUnderLineType = 2; },
        [](nsPDFData::CTextWord& w) { w.m_font.m_iStrikeType = 2; },
        [](nsPDFData::CTextWord& w) { w.m_highlightColor = nsPDFData::CColor(255, 255, 0, 255); },
    };
    const nsPDFData::CTextWord base = Word();
    const nsPDFData::CharacterInfo record = nsIWork::CharacterInfoOf(base, base.m_font.m_wstrName);
    EXPECT_TRUE(nsIWork::SameLook(record, base));
    for (size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        // A fresh copy each time, so that changes do not pile up and an earlier one cannot hide a
        // property that is ignored.
        nsPDFData::CTextWord other = base;
        changes[i](other);
        EXPECT_FALSE(nsIWork::SameLook(record, other));
        // Recorded under its own name, the changed word looks like itself again.
        EXPECT_TRUE(nsIWork::SameLook(nsIWork::CharacterInfoOf(other, other.m_font.m_wstrName), other));
    }
    // The text and the highlight flag are not part of the look.
    nsPDFData::CTextWord same = base;
    same.m_wstrText = L"other";
    same.m_bHighlighted = true;
    EXPECT_TRUE(nsIWork::SameLook(record, same));
}

}  // namespace
