// The legacy Pages writer's text and package: empty pages, vertical gaps, section breaks, white-space
// styles, links, the document and its archive, failed writes and failed measurements.

#include <filesystem>
#include <fstream>

#include "pages_legacy_kit.h"

namespace {

using nsPDFData::CLayout;
using pages_legacy_kit::Count8;
using pages_legacy_kit::PageOf;
using pages_legacy_kit::Picture;
using pages_legacy_kit::Session;
using pages_legacy_kit::Word;
using package_kit::Utf8;
namespace fs = std::filesystem;

bool Has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// Page numbers are passed from 1 but written from 0, so pages 1 and 2 become indexes 0 and 1. A
// blank page still needs a section with one paragraph in it, and that paragraph carries the
// section break on every page except the last.
TEST(PagesLegacyWriter, EmptyPagesGetOneEmptyParagraphAndNoPageGroup)
{
    // The page count given here decides which page is the last: with 2, page 1 ends in a break and
    // page 2 does not.
    Session s(2);
    auto first = pb::MakePage();
    s.writer.WritePage(*first, 1);
    auto last = pb::MakePage();
    s.writer.WritePage(*last, 2);
    // Body text builds up across WritePage calls, so one comparison covers both pages. Both refer
    // to the same empty-line style, because they need the same height.
    EXPECT_EQ(s.Body(),
              "<sf:page-start sf:page-index=\"0\"/><sf:section sf:name=\"Blank\" sf:style=\"section-style-0\">"
              "<sf:layout sf:style=\"layout-style-20\"><sf:p sf:style=\"paragraph-empty-new-style-1\"><sf:br/>"
              "<sf:sectbr /></sf:p></sf:layout></sf:section>"
              "<sf:page-start sf:page-index=\"1\"/><sf:section sf:name=\"Blank\" sf:style=\"section-style-0\">"
              "<sf:layout sf:style=\"layout-style-20\"><sf:p sf:style=\"paragraph-empty-new-style-1\"><sf:br/>"
              "</sf:p></sf:layout></sf:section>");
    // The style behind the shared id has a line height of 20 points.
    EXPECT_TRUE(Has(Utf8(s.writer.m_wstrEmptyLineStyles), "sf:amt=\"20\""));
    EXPECT_EQ(s.Groups(), "");
    ASSERT_TRUE(s.Finish());
    // Without drawables there is no text-box style and no drawables element.
    const std::string index = s.Index();
    EXPECT_FALSE(Has(index, "textbox-style-1"));
    EXPECT_FALSE(Has(index, "<sl:drawables>"));
}

// A gap is filled with as many 10-point paragraphs as fit, plus one for the remainder. For 35 that
// is three tens and a 5, while an exact 20 gives two tens and no remainder.
TEST(PagesLegacyWriter, VerticalGapsBecomeEmptyParagraphs)
{
    Session s(1);
    // Two rows are special. A gap of 0 still yields one paragraph, of height 0, while a negative
    // gap yields none. The huge gap stops at 1500 paragraphs, which is 15000 points, and leaves no
    // remainder.
    struct Case {
        float gap;
        size_t tens;
        const char* rest;  // the remainder's empty-line height, or null for none
    };
    // The last gap comes from nonsense coordinates: bounded (counted in a float, it never ended).
    const Case cases[] = {{35.0f, 3, "5"}, {10.0f, 1, nullptr}, {20.0f, 2, nullptr}, {0.0f, 0, "0"},
                          {7.5f, 0, "7.5"}, {-4.0f, 0, nullptr}, {3e9f, 1500, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        // Clearing the generated text leaves only what the next call adds. The ids already handed
        // out are not reset by this, so a height met before may add nothing, which is why the
        // height check below is conditional.
        s.writer.m_wstrEmptyLineStyles.clear();
        const std::string out = Utf8(s.writer.GetEmptyParagraphElements(c.gap));
        EXPECT_EQ(Count8(out, "<sf:p sf:style=\"paragraph-style-emptyspace\"><sf:br/></sf:p>"), c.tens);
        // Matching the numbered style name separates the remainder's paragraph from the 10-point
        // ones, which use a fixed style.
        EXPECT_EQ(Count8(out, "paragraph-empty-new-style-"), c.rest != nullptr ? 1u : 0u);
        // The total shows that no paragraph of another kind slipped in beside the tens and the
        // remainder.
        EXPECT_EQ(Count8(out, "<sf:p "), c.tens + (c.rest != nullptr ? 1u : 0u));
        if (c.rest != nullptr) {
            // The style is made the first time its height is met.
            const std::string styles = Utf8(s.writer.m_wstrEmptyLineStyles);
            if (!styles.empty()) {
                EXPECT_TRUE(Has(styles, std::string("sf:amt=\"") + c.rest + "\"")) << styles;
            }
        }
    }

    // A page whose first flowing line stands at y 35: three 10-point and one 5-point empty paragraph.
    Session page(1);
    // The top gap of 35 splits as 3 x 10 + 5, the same way as in the first row of the table.
    auto p = PageOf({pb::Line({Word(L"first", 100, 35)})});
    page.writer.WritePage(*p, 1);
    const std::string body = page.Body();
    const std::string ten = "<sf:p sf:style=\"paragraph-style-emptyspace\"><sf:br/></sf:p>";
    // The open paragraph tag at the end of the expected text proves that the line's own paragraph
    // follows the gap directly.
    EXPECT_TRUE(Has(body, "<sf:layout sf:style=\"layout-style-20\">" + ten + ten + ten +
                              "<sf:p sf:style=\"paragraph-empty-new-style-1\"><sf:br/></sf:p><sf:p "))
        << body;
    EXPECT_TRUE(Has(Utf8(page.writer.m_wstrEmptyLineStyles), "sf:amt=\"5\""));
    ASSERT_TRUE(page.Finish());
}

TEST(PagesLegacyWriter, SectionBreaksEndEachPageButTheLast)
{
    for (const bool boxes : {false, true}) {
        SCOPED_TRACE(boxes ? "text boxes" : "flowing");
        Session s(2, boxes);
        for (int n = 1; n <= 2; ++n) {
            // Without this reset the second round would still see page 1's text, and its break
            // would fail the checks for the last page.
            s.writer.m_wstrBodyText.clear();
            auto p = PageOf({pb::Line({Word(L"one", 72, 72)}), pb::Line({Word(L"two", 72, 90)})});
            s.writer.WritePage(*p, n);
            const std::string body = s.Body();
            if (!boxes) {
                // The flow's last line carries the break instead of a line break.
                EXPECT_TRUE(Has(body, "one</sf:span><sf:br/></sf:p>")) << body;
                // Comparing with the page number tests both directions: the break must be there on
                // page 1 and must be missing on page 2.
                EXPECT_EQ(Has(body, "two</sf:span><sf:sectbr/></sf:p>"), n == 1) << body;
                EXPECT_EQ(Has(body, "two</sf:span></sf:p>"), n == 2) << body;
                // The spelling with a space before the slash belongs to breaks in empty
                // paragraphs. A page that ends in flowing text uses the form without the space, so
                // this one must not appear.
                EXPECT_FALSE(Has(body, "<sf:sectbr />"));
            } else {
                // The text sits in a box; the body holds a 10-point paragraph that ends the page.
                EXPECT_FALSE(Has(body, "two"));
                // The two expected strings cannot stand in for each other, because on page 1 the
                // break sits between the line break and the paragraph's end.
                EXPECT_TRUE(Has(body, n == 1 ? "<sf:br/><sf:sectbr /></sf:p>" : "<sf:br/></sf:p>")) << body;
                // The space after the tag name keeps page-start tags out of the count.
                EXPECT_EQ(Count8(body, "<sf:p "), 1u);
                const std::string groups = s.Groups();
                EXPECT_FALSE(Has(groups, "sectbr"));
                EXPECT_TRUE(Has(groups, "two</sf:span></sf:p>")) << groups;
            }
        }
        ASSERT_TRUE(s.Finish());
    }
}

TEST(PagesLegacyWriter, EveryWordGetsItsOwnSpaceStyle)
{
    Session s(1);
    // A known start value makes the expected ids predictable: three words use 7, 8 and 9 and leave
    // the counter at 10.
    s.writer.m_nCharStyleIndex = 7;
    auto p = PageOf({pb::Line({Word(L"a", 72, 72), Word(L"b", 80, 72), Word(L"c", 88, 72)})});
    s.writer.WritePage(*p, 1);
    const std::string styles = Utf8(s.writer.m_wstrCharacterStyles);
    // The first id on the line has a hyphen before its number and the later ones have none. The
    // ids must match exactly as written here.
    for (const char* id : {"character-style-for-space-7", "character-style-for-space8", "character-style-for-space9"})
        EXPECT_TRUE(Has(styles, std::string("sfa:ID=\"") + id + "\"")) << id;
    // The three words look alike: one character style.
    EXPECT_EQ(Count8(styles, "character-new-style-"), 1u);
    // The counter moves on by one for each word, although the words share a single character
    // style.
    EXPECT_EQ(s.writer.m_nCharStyleIndex, 10);
    ASSERT_TRUE(s.Finish());
}

// Builds a word with link data, always at y 72 so that the words of a case share one line. The
// cases below use kind 1 for web links, 2 for mail and 3 for links to a page.
nsPDFData::CTextWord* Linked(const std::wstring& text, float x, int kind, const std::wstring& address)
{
    nsPDFData::CTextWord* w = Word(text, x, 72);
    w->m_link.m_iKind = kind;
    w->m_link.m_wstrAddress = address;
    return w;
}

// Neighbouring words with the same address share one link element. A page link produces no link
// element, so a page word between two web words splits them into two links, even though their
// addresses are equal.
TEST(PagesLegacyWriter, LinkedWordsAreGroupedByAddress)
{
    struct Case {
        const char* what;
        std::vector<nsPDFData::CTextWord*> words;
        std::vector<std::string> links;  // the href of each link, in order
        std::string order;               // the words' texts in the order written
    };
    // The quotes and the ampersand must be escaped in the attribute, otherwise the first quote
    // would end the href early.
    const std::wstring web = L"http://a.example/?q=\"x\"&y";
    std::vector<Case> cases;
    cases.push_back({"same address", {Linked(L"go", 72, 1, web), Linked(L"there", 90, 1, web), Word(L"now", 130, 72)},
                     {"http://a.example/?q=&quot;x&quot;&amp;y"}, "go there now"});
    cases.push_back({"page links are plain", {Linked(L"see", 72, 3, L"2"), Linked(L"page", 90, 3, L"2")}, {}, "see page"});
    cases.push_back({"last two differ",
                     {Word(L"at", 72, 72), Linked(L"one", 90, 1, L"http://one"), Linked(L"two", 120, 1, L"http://two")},
                     {"http://one", "http://two"},
                     "at one two"});
    // A mail link gets a mailto prefix and a fixed subject, and the ampersand in its address is
    // escaped as in a web link.
    cases.push_back({"mail", {Linked(L"me", 72, 2, L"a&b@x.org")}, {"mailto:a&amp;b@x.org?subject=email%20subject"}, "me"});
    cases.push_back({"a page link inside a linked run keeps its place",
                     {Linked(L"web", 72, 1, L"http://w"), Linked(L"p3", 100, 3, L"3"), Linked(L"more", 120, 1, L"http://w")},
                     {"http://w", "http://w"},
                     "web p3 more"});
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session s(1);
        nsPDFData::CTextLine* line = new nsPDFData::CTextLine(nsPDFData::CTextBase::emLine);
        for (nsPDFData::CTextWord* w : c.words) line->m_lstWords.push_back(w);
        // The line's box is the union of its words' boxes, so it can only be computed once all the
        // words are in the list.
        line->m_layout = pb::UnionOf(line->m_lstWords);
        auto p = PageOf({line});
        float height = 12, width = 0;
        std::vector<float> stops;
        // The line is passed straight to the method that writes its runs, so the result holds no
        // page or paragraph markup.
        const std::string runs = Utf8(s.writer.GetPdfWords(line, height, width, 0, stops, false));
        std::vector<std::string> hrefs;
        for (size_t at = runs.find("<sf:link href=\""); at != std::string::npos;
             at = runs.find("<sf:link href=\"", at + 1)) {
            // 15 is the length of the searched text, up to and including the opening quote. Quotes
            // inside an address are escaped, so the next plain quote ends the value.
            const size_t from = at + 15;
            hrefs.push_back(runs.substr(from, runs.find('"', from) - from));
        }
        EXPECT_EQ(hrefs, c.links) << runs;
        std::string texts;
        // Text starts after the two characters that close a tag with attributes and runs to the
        // next tag. A link tag followed directly by another tag gives an empty piece.
        for (size_t at = runs.find("\">"); at != std::string::npos; at = runs.find("\">", at + 1)) {
            const size_t end = runs.find('<', at);
            std::string t = runs.substr(at + 2, end - at - 2);
            while (!t.empty() && t.front() == ' ') t.erase(0, 1);
            // Empty pieces are dropped and the rest joined by single spaces, so the comparison
            // depends on word order and not on how the writer spaces its runs.
            if (!t.empty()) texts += (texts.empty() ? "" : " ") + t;
        }
        EXPECT_EQ(texts, c.order) << runs;
    }
}

// Init, pages, final write and close, in both layouts: the archive holds "index.xml" and the pictures,
// the document is well formed whatever the text holds, drawables come before the body text, and the
// package folder is gone afterwards.
TEST(PagesLegacyWriter, WholeDocumentInBothLayouts)
{
    for (const bool boxes : {false, true}) {
        SCOPED_TRACE(boxes ? "text boxes" : "flowing");
        Session s(2, boxes);
        const std::string jpeg = s.dir.at("p.jpg");
        // The stream is a temporary, so the file is flushed and closed before the writer needs it.
        // The same bytes are expected back from the archive, which shows that the picture is
        // copied unchanged.
        std::ofstream(jpeg, std::ios::binary) << "\xFF\xD8\xFF\xE0 picture bytes";
        // The control characters and U+FFFE are not allowed in XML 1.0 even when escaped, so they
        // have to vanish. The check further down expects the span to close right after the last
        // bracket.
        auto first = PageOf({pb::Line({Word(L"Say \"hi\" & <go>\x01\x1F\xFFFE", 72, 80), Word(L"on", 200, 80)}),
                             pb::Line({Word(L"second", 72, 100, 10.0f, L"Times New Roman")})});
        first->m_lstImages.push_back(Picture(jpeg, 300, 5));
        s.writer.WritePage(*first, 1);
        auto second = PageOf({pb::Line({Word(L"last", 72, 72)})});
        s.writer.WritePage(*second, 2);
        ASSERT_TRUE(s.Finish());

        EXPECT_FALSE(fs::exists(s.dir.at("tmp/TempCreateDir")));
        const package_kit::ZipArchive zip(s.Out());
        // Pictures are renamed by a number from 0 and get a jpeg extension, whatever the source
        // file was called.
        EXPECT_EQ(zip.Names(), (std::vector<std::string>{"index.xml", "picture-0.jpeg"}));
        EXPECT_EQ(zip.Text("picture-0.jpeg"), "\xFF\xD8\xFF\xE0 picture bytes");
        const std::string index = zip.Text("index.xml");
        // A backward search from position 0 can only match at the very start, so this is a prefix
        // test.
        EXPECT_EQ(index.rfind("<?xml version=\"1.0\" ?><sl:document ", 0), 0u);
        EXPECT_TRUE(Has(index, "sl:version=\"92008102400\" sl:generator=\"slingshot\">"));
        EXPECT_TRUE(Has(index, "Say &quot;hi&quot; &amp; &lt;go&gt;</sf:span>")) << index.substr(index.size() - 3000);
        // The family name given to the second line is written as its PostScript name.
        EXPECT_TRUE(Has(index, "sfa:string=\"TimesNewRomanPSMT\""));
        const size_t drawables = index.find("<sl:drawables>");
        const size_t body = index.rfind("<sf:text-storage sf:kind=\"body\"");
        ASSERT_NE(drawables, std::string::npos);
        EXPECT_LT(drawables, body);
        // Flowing, only the picture is a drawable; in boxes, every page's text is too.
        EXPECT_EQ(Count8(index, "<sl:page-group "), boxes ? 2u : 1u);
        // The picture alone is enough to bring in the text-box style, so it is expected in the
        // flowing layout as well.
        EXPECT_TRUE(Has(index, "textbox-style-1"));
        // 14 is the length of the closing tag, so nothing may follow it.
        EXPECT_EQ(index.substr(index.size() - 14), "</sl:document>");

        const package_kit::ToolResult text = pages_kit::Etonyek("pages2text", s.Out());
        // A status of -1 skips the checks on the extracted text; any other status has to be 0.
        if (text.status != -1) {
            EXPECT_EQ(text.status, 0) << text.output;
            for (const char* word : {"Say", "second", "last"}) EXPECT_TRUE(Has(text.output, word)) << text.output;
        }
    }
}

TEST(PagesLegacyWriter, AFailedWriteFailsTheFile)
{
    {
        Session s(1);
        // The output path is changed after the session has set up the writer, so only the final
        // archive step meets the missing folder.
        s.writer.m_wstrOutputPath = s.dir.wat("missing/out.pages");
        auto p = PageOf({pb::Line({Word(L"x", 72, 72)})});
        s.writer.WritePage(*p, 1);
        EXPECT_FALSE(s.writer.WritePagesFile(s.dir.wat("missing")));
        // The writer must not create the missing output folder, and it must remove its temporary
        // folder on failure too.
        EXPECT_FALSE(fs::exists(s.dir.at("missing")));
        EXPECT_FALSE(fs::exists(s.dir.at("tmp/TempCreateDir")));
    }
    {
        // No package folder can be made: nothing is archived.
        package_kit::ScratchDir dir;
        // A plain file stands where the temporary folder should be, so no folder can be created
        // beneath it.
        std::ofstream(dir.at("file")) << "x";
        nsPagesWriterOld::CPagesWriter w;
        w.InitPagesConvert(1, nsPDFData::emPages, dir.wat("out.pages"),
                           package_kit::ResourceDir(), dir.wat("file"), &pb::FakeMeasure::Measure, false);
        auto p = pb::MakePage();
        // Writing a page must be survivable without a package folder; the failure is reported by
        // the final write.
        w.WritePage(*p, 1);
        EXPECT_FALSE(w.WritePagesFile(dir.wat("")));
        EXPECT_FALSE(fs::exists(dir.at("out.pages")));
    }
    // Not initialised, or closed: nothing to write.
    nsPagesWriterOld::CPagesWriter idle;
    EXPECT_FALSE(idle.WritePagesFile(L"/tmp"));
}

// A word that cannot be measured leaves its line at the line's own height, so the text stays visible.
TEST(PagesLegacyWriter, AFailedMeasurementKeepsTheLineHeight)
{
    Session s(1);
    // Neither word has a font that can be measured, so no measured height is available for the
    // line. The expected 12 is the line's own height for this 10-point text.
    auto p = PageOf({pb::Line({Word(L"lost", 72, 72, 10.0f, L"Missing"), Word(L"font", 100, 72, 10.0f, L"Missing")})});
    s.writer.WritePage(*p, 1);
    const std::string styles = Utf8(s.writer.m_wstrParagraphStyles);
    EXPECT_TRUE(Has(styles, "sf:amt=\"12\"")) << styles;
    // Only line spacing uses this attribute, so zero indents, which are written differently,
    // cannot trip the check.
    EXPECT_FALSE(Has(styles, "sf:amt=\"0\"")) << styles;
    // A measured word lowers the line to its own height.
    Session m(1);
    // The 5-point word decides the height although a 20-point word comes first: the expected 6 is
    // 1.2 x 5.
    auto q = PageOf({pb::Line({Word(L"big", 72, 60, 20.0f), Word(L"small", 120, 70, 5.0f)})});
    m.writer.WritePage(*q, 1);
    EXPECT_TRUE(Has(Utf8(m.writer.m_wstrParagraphStyles), "sf:amt=\"6\"")) << Utf8(m.writer.m_wstrParagraphStyles);
    ASSERT_TRUE(s.Finish());
    ASSERT_TRUE(m.Finish());
}

}  // namespace
