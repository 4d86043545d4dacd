// The Pages document root, print and publication information, and the style property builders:
// byte-exact fragments, since readers take these forms as written.

#include <gtest/gtest.h>

#include <string>

#include "PagesLib/PageInfoHelper.h"
#include "PagesLib/PageStyleSheetHelepr.h"

namespace {

// Opaque black, used as the expected colour element wherever a builder nests one. Some cases also
// pass it in as content, so a change here shifts both the input and the expectation of those
// cases.
const std::wstring kBlackRgb =
    L"<sf:color xsi:type=\"sfa:calibrated-rgb-color-type\" sfa:r=\"0\" sfa:g=\"0\" sfa:b=\"0\" sfa:a=\"1\"/>";

// The returned text stops after the root's opening tag, so whoever writes the document has to add
// the closing sl:document tag after the content.
TEST(PagesDocumentRoot, DocumentStartIsOneLineWithTheFourNamespacesInOrder)
{
    CPageInfoHelper info;
    const std::wstring start = info.GetDocumentStrLeakEndFlag();
    EXPECT_EQ(start,
              L"<?xml version=\"1.0\" ?><sl:document sl:generator=\"slingshot\" sl:version=\"92008102400\""
              L" xmlns:sf=\"http://developer.apple.com/namespaces/sf\""
              L" xmlns:sfa=\"http://developer.apple.com/namespaces/sfa\""
              L" xmlns:sl=\"http://developer.apple.com/namespaces/sl\""
              L" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">");
    // The equality above already implies this. Checked on its own, it names the rule that the
    // declaration and the root tag share one line.
    EXPECT_EQ(start.find(L'\n'), std::wstring::npos);
}

// Page sizes go in by order of arrival; width and height are the expected attribute texts, with
// three decimals.
struct PrintCase {
    std::vector<std::pair<float, float>> pages;
    const wchar_t* width;
    const wchar_t* height;
};

// Width and height are each kept as a running maximum, so the result may be a size that no page
// has: 612 x 792 followed by 842 x 595 gives 842 x 792. With no page set, both stay at zero and
// are still written, as 0.000.
TEST(PagesDocumentRoot, PrintInformationTakesTheLargestWidthAndHeightSeparately)
{
    const PrintCase cases[] = {
        {{}, L"0.000", L"0.000"},
        {{{612.0f, 792.0f}}, L"612.000", L"792.000"},
        {{{612.0f, 792.0f}, {842.0f, 595.0f}}, L"842.000", L"792.000"},
        {{{842.0f, 595.0f}, {612.0f, 792.0f}, {612.0f, 792.0f}}, L"842.000", L"792.000"},
        {{{595.5f, 841.89f}}, L"595.500", L"841.890"},
    };
    for (const PrintCase& c : cases) {
        // The maxima build up inside the helper, so each case needs a new one; a shared helper
        // would carry 842 into the later cases.
        CPageInfoHelper info;
        for (const auto& page : c.pages) info.SetMaxPageInfo(page.first, page.second);
        EXPECT_EQ(info.GetMaxPageInfoXmlStr(),
                  std::wstring(L"<sl:slprint-info sl:page-width=\"") + c.width + L"\" sl:page-height=\"" + c.height +
                      L"\" sl:page-scale=\"1\"><sf:page-margins sf:top=\"0\" sf:left=\"0\" sf:bottom=\"0\" "
                      L"sf:right=\"0\" sf:header=\"0\" sf:footer=\"0\"/></sl:slprint-info>");
    }
    // The getter returns the number itself, not the formatted text. The wider page comes second
    // here, so a helper that kept only its first page would return 612.
    CPageInfoHelper info;
    info.SetMaxPageInfo(612.0f, 792.0f);
    info.SetMaxPageInfo(842.0f, 595.0f);
    EXPECT_EQ(info.GetMaxPageWidth(), 842.0f);
}

TEST(PagesDocumentRoot, PublicationInformationSaysNoHeadersAndNoFooters)
{
    // Nothing is set on the helper first: both flags are fixed zeros and don't depend on the
    // pages.
    CPageInfoHelper info;
    EXPECT_EQ(info.GetPublicationInfoStr(),
              L"<sl:publication-info><sl:kSFWPHasHeadersProperty><sl:number sfa:number=\"0\" sfa:type=\"c\"/>"
              L"</sl:kSFWPHasHeadersProperty><sl:kSFWPHasFootersProperty><sl:number sfa:number=\"0\" "
              L"sfa:type=\"c\"/></sl:kSFWPHasFootersProperty></sl:publication-info>");
}

TEST(PagesPropertyBuilders, FragmentsMatchTheirWrittenForms)
{
    CPageStyleSheetHelepr s;
    // The stroke comes back empty but with a separate end tag instead of a self-closing one,
    // because the next step needs that end tag to find where the children go.
    std::wstring stroke = s.CreateStrokeStr(L"4", L"1", L"butt", L"miter");
    EXPECT_EQ(stroke, L"<sf:stroke sf:miter-limit=\"4\" sf:width=\"1\" sf:cap=\"butt\" sf:join=\"miter\"></sf:stroke>");
    // CombineWStr changes stroke in place, putting the colour and the pattern in front of the "</"
    // marker. This must run before the table below is built, since the table copies stroke as it
    // is at that moment.
    s.m_pXmlHelper->CombineWStr(stroke, kBlackRgb + s.CreatePatternStr(L"0", L"solid"), L"</");

    // Each pair holds the built text first and the expected text second. Empty content is treated
    // in two ways: the property map and the line widths close themselves, while the line colours
    // get an sf:null child. Indents are given as floats and written with six significant digits,
    // so -0.5 stays as it is and 1234567 becomes 1.23457e+06.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {s.CreateNumberStr(L"36", L"f"), L"<sf:number sfa:number=\"36\" sfa:type=\"f\"/>"},
        {s.CreateOpacityStr(L"1", L"f"), L"<sf:opacity><sf:number sfa:number=\"1\" sfa:type=\"f\"/></sf:opacity>"},
        {s.CreatePatternStr(L"0", L"solid"), L"<sf:pattern sf:phase=\"0\" sf:type=\"solid\"><sf:pattern/></sf:pattern>"},
        {s.CreatePatternStr(L"0", L"pattern", L"<sf:element sf:val=\"2\"/>"),
         L"<sf:pattern sf:phase=\"0\" sf:type=\"pattern\"><sf:pattern><sf:element sf:val=\"2\"/></sf:pattern></sf:pattern>"},
        {stroke, L"<sf:stroke sf:miter-limit=\"4\" sf:width=\"1\" sf:cap=\"butt\" sf:join=\"miter\">" + kBlackRgb +
                     L"<sf:pattern sf:phase=\"0\" sf:type=\"solid\"><sf:pattern/></sf:pattern></sf:stroke>"},
        {s.CreateColorStr(L"sfa:calibrated-rgb-color-type", L"0", L"0", L"0", L"1"), kBlackRgb},
        {s.CreateFillColorStr(L"sfa:calibrated-rgb-color-type", L"0", L"0", L"0", L"1"), L"<sf:fill>" + kBlackRgb + L"</sf:fill>"},
        {s.CreateExternalTextWrapStr(L"tight", L"false", L"both", L"aligned", L"directional", L"12", L"0.5"),
         L"<sf:externalTextWrap><sf:external-text-wrap sf:wrap-style=\"tight\" sf:floating-wrap-enabled=\"false\" "
         L"sf:direction=\"both\" sf:attachment-wrap-type=\"aligned\" sf:floating-wrap-type=\"directional\" "
         L"sf:margin=\"12\" sf:alpha-threshold=\"0.5\"/></sf:externalTextWrap>"},
        {s.CreatePaddingStr(L"4", L"4", L"4", L"4"),
         L"<sf:padding><sf:padding sf:top=\"4\" sf:left=\"4\" sf:bottom=\"4\" sf:right=\"4\"/></sf:padding>"},
        {s.CreatePropertyMapStr(L""), L"<sf:property-map/>"},
        {s.CreatePropertyMapStr(L"<sf:x/>"), L"<sf:property-map><sf:x/></sf:property-map>"},
        {s.CreateBoldOrItalicOrStrikeOrUnderLineStr(L"sf:bold", L"1", L"c"),
         L"<sf:bold><sf:number sfa:number=\"1\" sfa:type=\"c\"/></sf:bold>"},
        {s.CreateNullStr(), L"<sf:null/>"},
        {s.CreateStrikeWidthStr(L""), L"<sf:strikethruWidth/>"},
        {s.CreateStrikeWidthStr(L"<sf:x/>"), L"<sf:strikethruWidth><sf:x/></sf:strikethruWidth>"},
        {s.CreateStrikeColorStr(L""), L"<sf:strikethruColor><sf:null/></sf:strikethruColor>"},
        {s.CreateStrikeColorStr(kBlackRgb), L"<sf:strikethruColor>" + kBlackRgb + L"</sf:strikethruColor>"},
        {s.CreateUnderLineWidthStr(L""), L"<sf:underlineWidth/>"},
        {s.CreateUnderLineColorStr(L""), L"<sf:underlineColor><sf:null/></sf:underlineColor>"},
        {s.CreateUnderLineColorStr(L"<sf:x/>"), L"<sf:underlineColor><sf:x/></sf:underlineColor>"},
        {s.CreateFontName(L"Helvetica-Bold"), L"<sf:fontName><sf:string sfa:string=\"Helvetica-Bold\"/></sf:fontName>"},
        {s.CreateFontSize(L"14", L"f"), L"<sf:fontSize><sf:number sfa:number=\"14\" sfa:type=\"f\"/></sf:fontSize>"},
        {s.CreateFontColor(L"sfa:calibrated-rgb-color-type", L"0", L"0", L"0", L"1"),
         L"<sf:fontColor>" + kBlackRgb + L"</sf:fontColor>"},
        {s.CreateLineSpacingStr(L"12", L"absolute"),
         L"<sf:lineSpacing><sf:linespacing sf:amt=\"12\" sf:mode=\"absolute\"/></sf:lineSpacing>"},
        {s.CreateIndentStr(36.0f, L"f", L"sf:firstLineIndent"),
         L"<sf:firstLineIndent><sf:number sfa:number=\"36\" sfa:type=\"f\"/></sf:firstLineIndent>"},
        {s.CreateIndentStr(-0.5f, L"f", L"sf:leftIndent"),
         L"<sf:leftIndent><sf:number sfa:number=\"-0.5\" sfa:type=\"f\"/></sf:leftIndent>"},
        {s.CreateIndentStr(1234567.0f, L"f", L"sf:leftIndent"),
         L"<sf:leftIndent><sf:number sfa:number=\"1.23457e+06\" sfa:type=\"f\"/></sf:leftIndent>"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.first, c.second);
}

// The font name is PDF text: it must come out as a valid attribute value.
TEST(PagesPropertyBuilders, FontNamesAreEscapedForTheAttribute)
{
    CPageStyleSheetHelepr s;
    // The four markup characters become entities. U+0003 is dropped, since XML 1.0 can't carry it
    // even as a character reference. That literal is split in two because F is a hex digit and
    // would otherwise be read as part of the \x escape. An empty name still gives the element,
    // with an empty attribute.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"A&B<C>\"D", L"A&amp;B&lt;C&gt;&quot;D"},
        {L"Times New Roman", L"Times New Roman"},
        {L"Bad\x0003" L"Font", L"BadFont"},
        {L"", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(s.CreateFontName(c.first), L"<sf:fontName><sf:string sfa:string=\"" + c.second + L"\"/></sf:fontName>");
    }
}

// The inputs are numbers, which selects the float form of CreateFontColor rather than the string
// form used in the table of fragments.
struct ColorCase {
    float r, g, b, a;
    const wchar_t* written[4];  // r, g, b, a as written
};

// Red, green and blue are already on a 0 to 1 scale and are only formatted, with six significant
// digits: 1/3 becomes 0.333333. Alpha is reduced to 0 or 1. Both 1 and 255 count as opaque, while
// 0, 0.5 and even 254 are written as 0, so alpha is neither rounded nor scaled.
TEST(PagesPropertyBuilders, TextColourKeepsItsComponentsAndMakesAlphaAFlag)
{
    const ColorCase cases[] = {
        {1, 0, 0, 255, {L"1", L"0", L"0", L"1"}},
        {0, 0, 0, 1, {L"0", L"0", L"0", L"1"}},
        {0.5f, 0.25f, 0.125f, 255, {L"0.5", L"0.25", L"0.125", L"1"}},
        {1, 0, 0, 0.5f, {L"1", L"0", L"0", L"0"}},
        {0, 0, 0, 0, {L"0", L"0", L"0", L"0"}},
        {1.0f / 3.0f, 0, 0, 254, {L"0.333333", L"0", L"0", L"0"}},
    };
    CPageStyleSheetHelepr s;
    for (const ColorCase& c : cases) {
        // The colour type is passed through unchanged; only the four numbers differ between the
        // cases.
        EXPECT_EQ(s.CreateFontColor(L"sfa:calibrated-rgb-color-type", c.r, c.g, c.b, c.a),
                  std::wstring(L"<sf:fontColor><sf:color xsi:type=\"sfa:calibrated-rgb-color-type\" sfa:r=\"") +
                      c.written[0] + L"\" sfa:g=\"" + c.written[1] + L"\" sfa:b=\"" + c.written[2] +
                      L"\" sfa:a=\"" + c.written[3] + L"\"/></sf:fontColor>");
    }
}

}  // namespace
