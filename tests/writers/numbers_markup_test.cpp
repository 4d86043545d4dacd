// The Numbers writer's markup pieces: sheets, layers and z-order references, vector graphic paths
// and which graphics get a shape, the white space before words, spans, links, text boxes and
// picture drawables.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "NumbersLib/NumbersGraphicsHelper.h"
#include "NumbersLib/NumbersInfoHelper.h"
#include "NumbersLib/NumbersTextHelper.h"
#include "Writers/IWork/PackagePictures.h"
#include "writers/numbers_kit.h"

namespace {

using namespace nsNumbersWriter;
using numbers_kit::Count;
using numbers_kit::Has;
using numbers_kit::U8;

// Numbers inside a sheet count from zero. Sheet 1 gets workspace-0, page-info-0 and z-order-0, and
// its two layers take 0 and 1. Only the geometry number comes from outside, as the last argument
// (30).
TEST(NumbersSheets, FirstSheetNumbers)
{
    CNumbersInfoHelper info;
    const std::wstring sheet = info.GetWorkSpaceElementStr(1, L"<d/>", L"<z/>", 30);
    // rfind with start position 0 can match only at the beginning, so a result of 0 means "starts
    // with". The expected prefix stops right before the global identifier because that value
    // differs on each call and can't be written down here.
    EXPECT_EQ(sheet.rfind(L"<ls:workspace ls:workspace-name=\"Sheet 1\" sfa:ID=\"ls:workspace-0\">"
                          L"<ls:page-info sfa:ID=\"ls:page-info-0\"><sf:geometry sfa:ID=\"sf:geometry-30\">"
                          L"<sf:naturalSize sfa:h=\"3.4028234663852886e+38\" sfa:w=\"3.4028234663852886e+38\"/>"
                          L"<sf:size sfa:h=\"3.4028234663852886e+38\" sfa:w=\"3.4028234663852886e+38\"/>"
                          L"<sf:position sfa:x=\"0\" sfa:y=\"0\"/></sf:geometry><sf:layers sfa:ID=\"sf:layers-0\">"
                          L"<sf:layer sfa:ID=\"sf:layer-0\"><sf:type sfa:ID=\"sf:type-0\">"
                          L"<sf:string sfa:string=\"LSWorkspaceBackgroundLayer\"/></sf:type>"
                          L"<sf:drawables sfa:ID=\"sf:drawables-0\"/><sf:guides sfa:ID=\"sf:guides-0\"/></sf:layer>"
                          L"<sf:layer sfa:ID=\"sf:layer-1\"><sf:type sfa:ID=\"sf:type-1\">"
                          L"<sf:string sfa:string=\"LSWorkspaceForegroundLayer\"/></sf:type>"
                          L"<sf:drawables sfa:ID=\"sf:drawables-1\"><d/></sf:drawables>"
                          L"<sf:guides sfa:ID=\"sf:guides-1\"/></sf:layer></sf:layers></ls:page-info>"
                          L"<ls:workspace-style-ref sfa:IDREF=\"ls:workspace-style-1\"/>"
                          L"<ls:z-order sfa:ID=\"ls:z-order-0\"><z/></ls:z-order><ls:workspace-id sf:global-id-string=\"",
                          0),
              0u);
    // Picks up again after the global identifier, so only its value goes unchecked between the two
    // comparisons.
    EXPECT_TRUE(Has(sheet, L"sfa:ID=\"ls:workspace-id-0\"/></ls:workspace>"));
}

// Each sheet uses two layer numbers, so sheet n has layers 2(n-1) and 2(n-1)+1: sheet 3 gets 4 and
// 5, while its workspace and z-order take n-1 = 2.
TEST(NumbersSheets, ThirdSheetNumbersAndEmptyContainers)
{
    CNumbersInfoHelper info;
    const std::wstring sheet = info.GetWorkSpaceElementStr(3, L"", L"", 40);
    // With empty input the foreground drawables and the z-order are still written, as an open and
    // close tag with nothing between. The background drawables are a self-closed tag here as well
    // as on sheet 1.
    for (const wchar_t* id : {L"ls:workspace-name=\"Sheet 3\" sfa:ID=\"ls:workspace-2\"", L"sfa:ID=\"sf:layer-4\"",
                              L"sfa:ID=\"sf:type-4\"", L"<sf:drawables sfa:ID=\"sf:drawables-4\"/>",
                              L"sfa:ID=\"sf:guides-4\"", L"sfa:ID=\"sf:layer-5\"",
                              L"<sf:drawables sfa:ID=\"sf:drawables-5\"></sf:drawables>",
                              L"<ls:z-order sfa:ID=\"ls:z-order-2\"></ls:z-order>", L"sfa:ID=\"ls:workspace-id-2\""})
        EXPECT_TRUE(Has(sheet, id)) << U8(id);
    // The number is the largest float printed as a double. It stands for h and w in both
    // naturalSize and size, which makes four.
    EXPECT_EQ(Count(sheet, L"3.4028234663852886e+38"), 4u);
    // Every workspace id draws a new global identifier.
    EXPECT_NE(info.GetWorkSpaceIDWStr(), info.GetWorkSpaceIDWStr());
}

// The first argument selects the element: 0 media, 1 shape, 2 table. The identifier is copied as
// given, and the unknown kind 3 yields an empty string instead of a reference.
TEST(NumbersSheets, ZOrderReferences)
{
    CNumbersInfoHelper info;
    EXPECT_EQ(info.GetZOrderIDRefStr(0, L"sf:media-2"), L"<sf:media-ref sfa:IDREF=\"sf:media-2\"/>");
    EXPECT_EQ(info.GetZOrderIDRefStr(1, L"sf:shape-0"), L"<sf:shape-ref sfa:IDREF=\"sf:shape-0\"/>");
    EXPECT_EQ(info.GetZOrderIDRefStr(2, L"sf:tabular-info-1"), L"<sf:tabular-info-ref sfa:IDREF=\"sf:tabular-info-1\"/>");
    EXPECT_EQ(info.GetZOrderIDRefStr(3, L"x"), L"");
}

// A graphic whose bounds start at origin, with the given segments.
std::unique_ptr<nsPDFData::CGraphicsLine> Graphic(nsPDFData::CPoint origin, std::vector<nsPDFData::CLineObject*> segments)
{
    auto g = std::make_unique<nsPDFData::CGraphicsLine>();
    // The 100 by 100 size is arbitrary. The path tests depend only on the origin, which is
    // subtracted from each point, and on the order of the segments.
    g->m_bounds = {origin.x, origin.y, 100, 100};
    for (auto* s : segments) g->m_vecSegments.push_back(s);
    return g;
}

// Arguments follow the order of a path's C command: start, two control points, end.
nsPDFData::CLineObject* Curve(nsPDFData::CPoint a, nsPDFData::CPoint c1, nsPDFData::CPoint c2, nsPDFData::CPoint b)
{
    return new nsPDFData::CLineObject(a, c1, c2, b, true);
}

TEST(NumbersGraphics, PathTexts)
{
    CNumbersGraphicsHelper h;
    auto closed = Graphic({100, 200}, {pb::Segment({100, 200}, {150, 200}), pb::Segment({150, 200}, {150, 250}),
                                        pb::Segment({150, 250}, {100, 200})});
    // The third segment returns to the first point, so the path is closed with Z. The M after it
    // names the start of that last segment, (150,250) less the origin (100,200) = 50 50. The
    // comparison is exact, so the uneven blanks between commands count too.
    EXPECT_EQ(h.GetGraphicsPath(closed.get()), L"M 0 0 L 50 0  L 50 50  L 0 0 Z M 50 50");
    auto curve = Graphic({10, 10}, {Curve({10, 20}, {20, 10}, {30, 10}, {40, 20})});
    // Less the origin (10,10), the start (10,20) becomes 0 10, the controls become 10 0 and 20 0,
    // and the end (40,20) becomes 30 10.
    EXPECT_EQ(h.GetGraphicsPath(curve.get()), L"M 0 10 C 10 0 20 0 30 10 ");
    auto mixed = Graphic({0, 0}, {Curve({0, 0}, {10, 0}, {20, 10}, {20, 20}), pb::Segment({20, 20}, {0, 20})});
    // This path ends at (0,20), not at its start (0,0), so no Z is written.
    EXPECT_EQ(h.GetGraphicsPath(mixed.get()), L"M 0 0C 10 0 20 10 20 20  L 0 20 ");
    auto line = Graphic({4, 4}, {pb::Segment({5, 5}, {25, 5})});
    EXPECT_EQ(h.GetGraphicsPath(line.get()), L"M 1 1 L 21 1");
    auto dot = Graphic({6, 8}, {pb::Segment({7, 9}, {7, 9})});
    // Both ends lie on the same point, which would give a path without extent (M 1 1 L 1 1). The
    // expected text runs from 0 0 to 1 1 instead.
    EXPECT_EQ(h.GetGraphicsPath(dot.get()), L"M 0 0 L 1 1");
    auto none = Graphic({0, 0}, {});
    EXPECT_EQ(h.GetGraphicsPath(none.get()), L"");
}

TEST(NumbersGraphics, WhichGraphicsGetAShape)
{
    const double nan = std::nan("");
    // The first rows mark the near-white limit: a fill of 250,250,250 gets a shape, but raising
    // blue alone to 251 drops it unless the stroke is opaque. A fill with alpha 0, or one not
    // marked as filled, doesn't count. A NaN channel keeps the shape even though the other
    // channels are 255.
    const struct {
        nsPDFData::CColor fill;
        bool filled;
        double strokeAlpha;
        bool segments;
        bool shape;
    } cases[] = {
        {{250, 250, 250, 255}, true, 0, true, true},
        {{250, 250, 251, 255}, true, 0, true, false},
        {{250, 250, 251, 255}, true, 255, true, true},
        {{20, 20, 20, 0}, true, 0, true, false},
        {{20, 20, 20, 255}, false, 0, true, false},
        {{nan, 255, 255, 255}, true, 0, true, true},
        // Nothing to draw and no stroke to style: no shape.
        {{20, 20, 20, 255}, true, 0, false, false},
    };
    CNumbersGraphicsHelper h;
    for (const auto& c : cases) {
        auto g = Graphic({0, 0}, {});
        if (c.segments) {
            g->m_vecSegments.push_back(pb::Segment({0, 0}, {10, 0}));
            // Stroke colour belongs to a segment, not to the graphic, so the row without segments
            // has no stroke at all.
            g->m_vecSegments.back()->m_strokeColor = nsPDFData::CColor(0, 0, 0, c.strokeAlpha);
        }
        g->m_fillColor = c.fill;
        g->m_bFilled = c.filled;
        EXPECT_EQ(h.IsShouldCreateGraphicObj(g.get()), c.shape) << c.fill.r << " " << c.fill.b << " " << c.strokeAlpha;
    }
}

TEST(NumbersText, WhiteSpaceBeforeAWord)
{
    CNumbersTextHelper t(&pb::FakeMeasure::Measure);
    // With a blank 3 wide, whole blanks are counted downwards: 5.9 gives one and 6 gives two. A
    // gap of 0 still gives one blank so that words stay apart, and a negative gap gives none. At
    // 12 a tab is used.
    const struct {
        float gap;
        const wchar_t* text;
        float after;
        size_t tabs;
    } withTabs[] = {{5.9f, L" ", 3, 0}, {6, L"  ", 6, 0}, {12, L"<sf:tab />", 12, 1}, {-0.5f, L"", 0, 0}, {0, L" ", 3, 0}};
    for (const auto& c : withTabs) {
        // GetSpaceStr overwrites the gap with the width it really used (5.9 becomes 3, -0.5
        // becomes 0) and appends to tabs, so each row needs its own copies.
        float gap = c.gap;
        std::vector<float> tabs;
        EXPECT_EQ(t.GetSpaceStr(40, gap, 3, tabs), c.text) << c.gap;
        EXPECT_FLOAT_EQ(gap, c.after) << c.gap;
        EXPECT_EQ(tabs.size(), c.tabs) << c.gap;
    }
    float gap = 0;
    std::vector<float> tabs;
    // A blank width of 0 allows no count of blanks, so a tab is written even for a gap of 0.
    EXPECT_EQ(t.GetSpaceStr(40, gap, 0, tabs), L"<sf:tab />");

    gap = 12;
    // Without tabs one blank is added to the whole count: 12 / 3 + 1 = 5 blanks, 15 wide. A
    // negative gap is left unchanged here, whereas GetSpaceStr sets it to 0.
    EXPECT_EQ(t.GetSpaceNoUseTabStr(gap, 3), L"     ");
    EXPECT_FLOAT_EQ(gap, 15);
    gap = -0.5f;
    EXPECT_EQ(t.GetSpaceNoUseTabStr(gap, 3), L"");
    EXPECT_FLOAT_EQ(gap, -0.5f);

    // A symbol font after ten blank widths: eleven blanks, never a tab.
    std::unique_ptr<nsPDFData::CTextWord> prev(pb::Word(L"a", {0, 0, 6, 14}, 0, pb::Font(L"Arial", 12)));
    std::unique_ptr<nsPDFData::CTextWord> sym(pb::Word(L"x", {36, 0, 6, 14}, 0, pb::Font(L"Wingdings2", 12)));
    gap = 30;
    tabs.clear();
    // The count matches GetSpaceNoUseTabStr: 30 / 3 + 1 = 11.
    EXPECT_EQ(t.GetTextWordsStr(sym.get(), prev.get(), L"c", L"", gap, tabs, true, 0),
              L"<sf:span sf:style=\"c\">           x</sf:span>");
    EXPECT_TRUE(tabs.empty());
}

// Records the font, bold and italic of every measuring call.
struct Recorder {
    // Static because Measure is handed over without an object. font and bold keep the latest call
    // only, while fonts grows until a test clears it.
    static inline std::wstring font;
    static inline bool bold = false;
    static inline std::vector<std::wstring> fonts;
    static bool Measure(const std::wstring& text, const std::wstring& f, float size, bool b, bool i, float& w, float& h)
    {
        font = f;
        bold = b;
        fonts.push_back(f);
        return pb::FakeMeasure::Measure(text, f, size, b, i, w, h);
    }
};

// A measurer that knows fonts by their family names only, as the platform's does.
bool FamilyNamesOnly(const std::wstring& text, const std::wstring& f, float size, bool b, bool i, float& w, float& h)
{
    // Logged before the refusal below, so names that were turned down appear in the list too.
    Recorder::fonts.push_back(f);
    w = h = 0;
    if (f == L"TimesNewRomanPSMT") return false;
    return pb::FakeMeasure::Measure(text, f, size, b, i, w, h);
}

TEST(NumbersText, MeasuringNamesAndTraits)
{
    CNumbersTextHelper t(&Recorder::Measure);
    float w = 0, h = 0;
    std::unique_ptr<nsPDFData::CTextWord> times(pb::Word(L"abc", {0, 0, 1, 1}, 0, pb::Font(L"Times New Roman", 12, true)));
    // The font is measured under the name TimesNewRomanPSMT with bold kept. Three characters at 6
    // each give 18.
    t.GetWordWidAndHei(times.get(), w, h, false);
    EXPECT_EQ(Recorder::font, L"TimesNewRomanPSMT");
    EXPECT_TRUE(Recorder::bold);
    EXPECT_FLOAT_EQ(w, 18);
    std::unique_ptr<nsPDFData::CTextWord> tahoma(pb::Word(L"abc", {0, 0, 1, 1}, 0, pb::Font(L"Tahoma", 12, true)));
    t.GetWordWidAndHei(tahoma.get(), w, h, false);
    // Tahoma is bold here as well, yet the measurer is asked for the regular face. The previous
    // call left the flag true, so false proves a new value arrived.
    EXPECT_FALSE(Recorder::bold);
    EXPECT_FLOAT_EQ(t.GetOneSpaceWidth(tahoma.get()), 3);

    // A measurer that does not know the written name is asked again with the font's own name.
    Recorder::fonts.clear();
    CNumbersTextHelper family(&FamilyNamesOnly);
    EXPECT_TRUE(family.GetWordWidAndHei(times.get(), w, h, false));
    EXPECT_FLOAT_EQ(w, 18);
    EXPECT_EQ(Recorder::fonts, (std::vector<std::wstring>{L"TimesNewRomanPSMT", L"Times New Roman"}));
    // Must be 3, not the 0 that the refused name leaves behind. It comes after the list comparison
    // because measuring a blank may log further names.
    EXPECT_FLOAT_EQ(family.GetOneSpaceWidth(times.get()), 3);
}

TEST(NumbersText, SpansAndLinks)
{
    CNumbersTextHelper t(&pb::FakeMeasure::Measure);
    std::unique_ptr<nsPDFData::CTextWord> w(pb::Word(L"a<b", {10, 0, 18, 14}, 0, pb::Font(L"Arial", 12)));
    float gap = 0;
    std::vector<float> tabs;
    // A span holding blanks only would be dropped by readers: the blanks go with the word.
    EXPECT_EQ(t.GetTextWordsStr(w.get(), w.get(), L"c", L"s", gap, tabs, true, 10),
              L"<sf:span sf:style=\"s\"></sf:span><sf:span sf:style=\"c\"> a&lt;b</sf:span>");
    // Set again before each call because the call may change it. At 40 the white space is a tab,
    // which stays in its own span with style "s"; with an empty style, as in the last case, no
    // separate span is written.
    gap = 40;
    EXPECT_EQ(t.GetTextWordsStr(w.get(), w.get(), L"c", L"s", gap, tabs, true, 10),
              L"<sf:span sf:style=\"s\"><sf:tab /></sf:span><sf:span sf:style=\"c\">a&lt;b</sf:span>");
    gap = 0;
    EXPECT_EQ(t.GetTextWordsStr(w.get(), w.get(), L"c", L"", gap, tabs, true, 10), L"<sf:span sf:style=\"c\"> a&lt;b</sf:span>");

    // Kind 2 gets the mailto: prefix and a fixed subject, while kind 1 keeps its address. Quotes
    // and ampersands are escaped for the attribute, and the control character \x01 is dropped
    // because XML 1.0 can't hold it even when escaped.
    EXPECT_EQ(t.GetHyperLineElements(2, L"me@x.org", L"C"),
              L"<sf:link href=\"mailto:me@x.org?subject=email%20subject\">C</sf:link>");
    EXPECT_EQ(t.GetHyperLineElements(1, L"http://x/?a=\"b\"&c", L"C"),
              L"<sf:link href=\"http://x/?a=&quot;b&quot;&amp;c\">C</sf:link>");
    EXPECT_EQ(t.GetHyperLineElements(1, L"http://x/\x01y", L"C"), L"<sf:link href=\"http://x/y\">C</sf:link>");
}

TEST(NumbersText, TextBoxShape)
{
    CNumbersTextHelper t(&pb::FakeMeasure::Measure);
    // The box is built from the inside out: storage, then the layout around it, then the shape.
    // The number 22 is passed at all three steps, and 3 numbers the shape and its path.
    const std::wstring storage = t.GetTextStorageElement(L"<P/>", true, 22);
    EXPECT_EQ(storage, L"<sf:text-storage sf:kind=\"textbox\" sfa:ID=\"sf:text-storage-22\"><sf:stylesheet-ref "
                       L"sfa:IDREF=\"SFSStylesheet-2\"/><sf:text-body><P/></sf:text-body></sf:text-storage>");
    const std::wstring text = t.GetTextBoxLayoutElements(storage, L"sf:layoutstyle-4", 22);
    const std::wstring box = t.GetTextBoxElements(5, 6, 100, 20, 100, 20, text, false, L"", L"", 3, -1, 22);
    EXPECT_EQ(box.rfind(L"<sf:shape can-autosize-h=\"true\" can-autosize-v=\"true\" sfa:sfclass=\"shape\" "
                        L"sfa:ID=\"sf:shape-3\"><sf:geometry sfa:ID=\"sf:geometry-22\">",
                        0),
              0u);
    // Without a given path the outline comes from the size, 100 by 20, starting at 0 20.
    EXPECT_TRUE(Has(box, L"<sf:style><sf:graphic-style-ref sfa:IDREF=\"textbox-style-1\"/></sf:style><sf:path>"
                         L"<sf:bezier-path sfa:ID=\"sf:bezier-path-3\"><sf:bezier sfa:ID=\"bezier-3\" "
                         L"sfa:path=\"M 0 20 L 100 20 L 100 0 L 0 0 Z M 0 20\"/></sf:bezier-path></sf:path>"
                         L"<sf:text sfa:ID=\"sf:text-22\" sf:layoutstyle=\"sf:layoutstyle-4\"><sf:text-storage"));

    // The natural size loses its fraction (100.7 becomes 100) while the size keeps it. The angle
    // is written for 90 but not for 0 or -1.
    const std::wstring sized = t.GetTextBoxElements(0, 0, 100.7f, 20.2f, 100.7f, 20.2f, L"", false, L"", L"", 0, 90, 23);
    EXPECT_TRUE(Has(sized, L"<sf:geometry sfa:ID=\"sf:geometry-23\" sf:angle=\"90\"><sf:naturalSize sfa:w=\"100\" "
                           L"sfa:h=\"20\"/><sf:size sfa:w=\"100.7\" sfa:h=\"20.2\"/>"));
    EXPECT_FALSE(Has(t.GetTextBoxElements(0, 0, 1, 1, 1, 1, L"", false, L"", L"", 0, 0, 24), L"sf:angle"));

    // As a graphic shape it takes the given path and style and has no autosize attributes. The
    // angle of 90 is left out: the geometry tag closes right after its ID.
    const std::wstring shape = t.GetTextBoxElements(0, 0, 10, 10, 10, 10, L"", true, L"M 0 0 L 1 1", L"shape-style-4", 4,
                                                    90, 25);
    EXPECT_EQ(shape.rfind(L"<sf:shape sfa:sfclass=\"shape\" sfa:ID=\"sf:shape-4\"><sf:geometry sfa:ID=\"sf:geometry-25\">", 0),
              0u);
    EXPECT_TRUE(Has(shape, L"sfa:IDREF=\"shape-style-4\""));
    EXPECT_TRUE(Has(shape, L"sfa:path=\"M 0 0 L 1 1\""));
}

TEST(NumbersPictures, MediaElement)
{
    // After position, natural size and shown size, the numbers are 3 for the media and image
    // elements, 10 for the data and 25 for the geometry. The natural size must appear twice, in
    // the geometry and under sf:unfiltered.
    const std::wstring media =
        nsIWork::MediaElement(0, 12.5f, 1275.5f, 300, 200, 50, L"image-style-1", L"picture-3.jpeg", 3, 10, 25);
    EXPECT_EQ(media, L"<sf:media sfa:ID=\"sf:media-3\"><sf:geometry sfa:ID=\"sf:geometry-25\"><sf:naturalSize "
                     L"sfa:w=\"1275.5\" sfa:h=\"300\"/><sf:size sfa:w=\"200\" sfa:h=\"50\"/><sf:position sfa:x=\"0\" "
                     L"sfa:y=\"12.5\"/></sf:geometry><sf:style><sf:graphic-style-ref sfa:IDREF=\"image-style-1\"/>"
                     L"</sf:style><sf:content><sf:image-media sfa:ID=\"sf:image-media-3\"><sf:filtered-image "
                     L"sfa:ID=\"sf:filtered-image-3\"><sf:unfiltered sfa:ID=\"sf:unfiltered-3\"><sf:size "
                     L"sfa:w=\"1275.5\" sfa:h=\"300\"/><sf:data sfa:ID=\"sf:data-10\" sf:path=\"picture-3.jpeg\" "
                     L"sf:displayname=\"picture-3.jpeg\"/></sf:unfiltered></sf:filtered-image></sf:image-media>"
                     L"</sf:content></sf:media>");
}

}  // namespace
