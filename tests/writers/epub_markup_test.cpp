// The markup of one book page: escaping, the file frame, sections with their spaces, styles and
// links, target anchors for incoming page links, and images placed among the sections.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "EpubLib/HtmlPageWriter.h"
#include "writers/epub_kit.h"

namespace {

using epub_kit::Flow;
using epub_kit::Image;
using epub_kit::LinkWord;
using epub_kit::Section;
using epub_kit::StyledWord;
using nsPDFData::CLayout;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;
using nsPDFData::WexelLink;

// Words 6 pt a character wide on one baseline: the gap rule's threshold is 0.3 x 6 = 1.8 pt.
CLayout At(float x, const std::wstring& text, float y = 100.0f) {
    // The width follows from the text, so At(10, L"ab") spans x 10 to 22. A word placed at 24
    // would leave a gap of 2 pt, just over the threshold.
    return CLayout(x, y, 6.0f * static_cast<float>(text.size()), 12.0f);
}

// Words laid out left to right with the given gaps after each word.
std::vector<CTextWord*> Spaced(std::initializer_list<std::wstring> texts, float gap = 3.0f, float y = 100.0f) {
    // The default gap of 3 pt is above the 1.8 pt threshold and yields a space. A gap of 1 pt
    // stays below it: "ab", "cd", "ef" then start at x 10, 23 and 36.
    std::vector<CTextWord*> words;
    float x = 10.0f;
    for (const std::wstring& t : texts) {
        words.push_back(pb::Word(t, At(x, t, y)));
        x += 6.0f * static_cast<float>(t.size()) + gap;
    }
    return words;
}

// The line starts empty and gets its words one by one, so its layout has to be computed last, as
// the union of the word boxes. Sections, images and anchors are placed by such positions.
nsPDFData::CTextLine* LineOf(const std::vector<CTextWord*>& words) {
    auto* line = pb::Line({});
    for (CTextWord* w : words) line->m_lstWords.push_back(w);
    line->m_layout = pb::UnionOf(line->m_lstWords);
    return line;
}

// With both frame flags false, WritePage returns only the markup of the sections and images,
// without head or closing tags. The conditional yields an lvalue, so the caller's counter is
// updated in place when one is given; otherwise a throwaway local takes the updates.
std::string Markup(const CTextPage& page, bool blank = false, int* count = nullptr, const std::wstring& dir = L"") {
    int local = 0;
    return CHtmlPageWriter::WritePage(&page, count != nullptr ? *count : local, false, false, blank, dir);
}

// The owner vector keeps each link alive while pages hold plain pointers to it. Growing the vector
// moves the unique_ptrs but not the links, so pointers returned earlier stay valid, also after
// WritePage has taken a link off its page.
WexelLink* Incoming(std::vector<std::unique_ptr<WexelLink>>& owner, int bookmark, float top, int target = 1) {
    owner.push_back(std::make_unique<WexelLink>());
    owner.back()->m_iKind = 3;
    owner.back()->m_iBookmarkId = bookmark;
    owner.back()->m_fDestTop = top;
    owner.back()->m_iTargetPage = target;
    return owner.back().get();
}

TEST(EpubMarkup, HtmlFilterEscapesAndDropsWhatXmlForbids) {
    const struct {
        // Both sides are std::string rather than char pointers because one input holds a NUL byte,
        // at which a C string would end. In that case "b" is a separate literal, since "\x1Fb"
        // would be read as one longer hex escape.
        std::string in, out;
    } cases[] = {
        {"plain", "plain"},
        {"\"A&B<C>\"", "&quot;A&amp;B&lt;C&gt;&quot;"},
        {"\xE4\xB8\xAD\xE6\x96\x87 caf\xC3\xA9", "\xE4\xB8\xAD\xE6\x96\x87 caf\xC3\xA9"},  // UTF-8 unchanged
        {"a\tb\nc\rd", "a\tb\nc\rd"},
        {std::string("a\x01\x08\x0B\x0C\x1F", 6) + std::string(1, '\0') + "b", "ab"},
        {"x\xEF\xBF\xBEy\xEF\xBF\xBFz\xEF\xBF\xBD", "xyz\xEF\xBF\xBD"},  // U+FFFE, U+FFFF go; U+FFFD stays
        {"]]>", "]]&gt;"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CHtmlPageWriter::HtmlFilter(c.in), c.out) << c.in;
}

TEST(EpubMarkup, FileFrameIsXhtml11WithTheBodyInOneDivision) {
    EXPECT_EQ(CHtmlPageWriter::writeHead(),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\"\n"
              "\t\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n"
              "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"
              "\t<head>\n"
              "\t\t<meta http-equiv=\"Content-Type\" content=\"application/xhtml+xml; charset=utf-8\"/>\n"
              "\t\t<title></title>\n"
              "\t</head>\n");
    auto page = pb::MakePage();
    int count = 0;
    // The two flags after the counter choose the opening and the closing half of the frame. Both
    // set give a complete file even for a page without content.
    EXPECT_EQ(CHtmlPageWriter::WritePage(page.get(), count, true, true, false, L""),
              CHtmlPageWriter::writeHead() + "\t<body>\n<div></div>\n\t</body>\n</html>");
    // Only the opening half: the division stays open, so the pages that follow can add to the same
    // file.
    EXPECT_EQ(CHtmlPageWriter::WritePage(page.get(), count, true, false, false, L""),
              CHtmlPageWriter::writeHead() + "\t<body>\n<div>");
    // Only the closing half, which ends the division left open above. Joined in order, the two
    // halves equal the complete frame.
    EXPECT_EQ(CHtmlPageWriter::WritePage(page.get(), count, false, true, false, L""), "</div>\n\t</body>\n</html>");
}

// One row of the table test: build fills a fresh page, blank is passed on as the blank-line
// option, and expected is compared with the entire markup, tabs and line ends included.
struct SectionCase {
    const char* name;
    std::function<void(CTextPage&)> build;
    bool blank;
    std::string expected;
};

// One section of one line.
void OneLine(CTextPage& page, const std::vector<CTextWord*>& words) {
    page.m_lstTexts.push_back(Flow({Section({LineOf(words)})}));
}

TEST(EpubMarkup, SectionsSpacesStylesAndLinks) {
    const SectionCase cases[] = {
        {"words of a line; the last word always gets its space",
         [](CTextPage& p) { OneLine(p, Spaced({L"Hello", L"big", L"world"})); }, false, "\t\tHello big world<br/>\n"},
        {"blank-line option doubles the break", [](CTextPage& p) { OneLine(p, Spaced({L"Hello"})); }, true,
         "\t\tHello<br/>\n<br/>\n"},
        {"a narrow gap inside a line gives no space",
         [](CTextPage& p) { OneLine(p, Spaced({L"ab", L"cd", L"ef"}, 1.0f)); }, false, "\t\tabcd ef<br/>\n"},
        {"two Latin lines join with two spaces",
         [](CTextPage& p) {
             // The second line sits at y 114, 2 pt below the first one's bottom edge at 112. Both
             // sides of the join are Latin, which gives the two spaces.
             p.m_lstTexts.push_back(Flow({Section({LineOf(Spaced({L"one"})), LineOf(Spaced({L"two"}, 3, 114))})}));
         },
         false, "\t\tone  two<br/>\n"},
        {"a CJK side joins with one space",
         [](CTextPage& p) {
             // Three lines give both orders of the join, CJK before Latin and Latin before CJK.
             // One CJK side is enough to reduce the two spaces to one.
             p.m_lstTexts.push_back(
                 Flow({Section({LineOf(Spaced({L"\u4e2d\u6587"})), LineOf(Spaced({L"end"}, 3, 114)),
                                LineOf(Spaced({L"\u5b57"}, 3, 128))})}));
         },
         false, "\t\t\xE4\xB8\xAD\xE6\x96\x87 end \xE5\xAD\x97<br/>\n"},
        {"a previous word without characters gives no gap space",
         [](CTextPage& p) {
             // "ab" ends at 22, where the empty word starts. From there to "cd" at 60 is a gap of
             // 38 pt, yet no space is written because the word before it has no characters. "cd"
             // ends at 72 and "ef" starts at 80, so those 8 pt do give one.
             OneLine(p, {pb::Word(L"ab", At(10, L"ab")), pb::Word(L"", CLayout(22, 100, 0, 12)),
                         pb::Word(L"cd", At(60, L"cd")), pb::Word(L"ef", At(80, L"ef"))});
         },
         false, "\t\tabcd ef<br/>\n"},
        {"bold then italic: the space stays inside the bold element",
         [](CTextPage& p) {
             // "A" ends at 16 and "B" starts at 20, a gap of 4 pt. The space belongs to the word
             // before it and is written before that word's style closes.
             OneLine(p, {StyledWord(L"A", At(10, L"A"), true, false), StyledWord(L"B", At(20, L"B"), false, true)});
         },
         false, "\t\t<b>A </b><i>B</i><br/>\n"},
        {"three words of one web link, then a plain word",
         [](CTextPage& p) {
             // Neighbouring words with the same kind and address share one element. The space
             // after "c" is written before the link closes, so it falls inside the link although
             // "d" is plain.
             OneLine(p, {LinkWord(L"a", At(10, L"a"), 1, L"http://x"), LinkWord(L"b", At(20, L"b"), 1, L"http://x"),
                         LinkWord(L"c", At(30, L"c"), 1, L"http://x"), pb::Word(L"d", At(40, L"d"))});
         },
         false, "\t\t<a href=\"http://x\">a b c </a>d<br/>\n"},
        {"a change of address closes and reopens",
         [](CTextPage& p) {
             // Kind alone does not keep a link open: both words are web links, but the address
             // differs. The space stays with the first link.
             OneLine(p, {LinkWord(L"a", At(10, L"a"), 1, L"http://x"), LinkWord(L"b", At(20, L"b"), 1, L"http://y")});
         },
         false, "\t\t<a href=\"http://x\">a </a><a href=\"http://y\">b</a><br/>\n"},
        {"mail and page links",
         [](CTextPage& p) {
             // Kind 2 puts "mailto:" before the address. Kind 3 ignores the address "4" and builds
             // its target from the bookmark number, 7, as "#C7", the same form the anchors use for
             // their ids.
             OneLine(p, {LinkWord(L"m", At(10, L"m"), 2, L"me@x.org"), LinkWord(L"p", At(20, L"p"), 3, L"4", 7)});
         },
         false, "\t\t<a href=\"mailto:me@x.org\">m </a><a href=\"#C7\">p</a><br/>\n"},
        {"a link inside bold text keeps the bold element inside the link",
         [](CTextPage& p) {
             // The bold element is already open when the link starts, so it is closed at once and
             // leaves an empty pair. Bold then opens again inside the link, and once more after it
             // for "b". Closing styles at each link edge keeps the elements properly nested.
             CTextWord* a = LinkWord(L"a", At(10, L"a"), 1, L"http://x");
             a->m_font.m_bBold = true;
             OneLine(p, {a, StyledWord(L"b", At(20, L"b"), true, false)});
         },
         false, "\t\t<b></b><a href=\"http://x\"><b>a </b></a><b>b</b><br/>\n"},
        {"text and addresses are escaped",
         [](CTextPage& p) { OneLine(p, {LinkWord(L"\"A&B<C>\"", At(10, L"xx"), 1, L"http://x?a=1&b=\"2\"")}); },
         false, "\t\t<a href=\"http://x?a=1&amp;b=&quot;2&quot;\">&quot;A&amp;B&lt;C&gt;&quot;</a><br/>\n"},
        {"a link ends with its section; the next section starts plain",
         [](CTextPage& p) {
             // The link must close before the section's line break, or it would run on into the
             // next section's markup.
             p.m_lstTexts.push_back(Flow({Section({LineOf({LinkWord(L"a", At(10, L"a"), 1, L"http://x")})}),
                                          Section({LineOf(Spaced({L"b"}, 3, 130))})}));
         },
         false, "\t\t<a href=\"http://x\">a</a><br/>\n\t\tb<br/>\n"},
        {"spacer flows, empty sections and other children are skipped",
         [](CTextPage& p) {
             // The spacer holds a real word, so its absence from the output shows that m_bBlank
             // decides, not a lack of text.
             auto* spacer = Flow({Section({LineOf(Spaced({L"gone"}))})});
             spacer->m_bBlank = true;
             p.m_lstTexts.push_back(spacer);
             // The block mixes an empty section, a line placed directly in the block and a normal
             // section. Only lines inside a section are written, and a section without lines gives
             // not even a break.
             auto* block = pb::Block({Section({}), LineOf(Spaced({L"loose"})), Section({LineOf(Spaced({L"kept"}))})});
             p.m_lstTexts.push_back(pb::Flow({block}));
         },
         false, "\t\tkept<br/>\n"},
    };
    for (const auto& c : cases) {
        // Each case gets its own page, so nothing placed by one build can show up in the next.
        // EXPECT lets the remaining cases run after a mismatch.
        auto page = pb::MakePage();
        c.build(*page);
        EXPECT_EQ(Markup(*page, c.blank), c.expected) << c.name;
    }
}

// A web link whose address names no host a reader can parse would make the book invalid: its words
// are written without the link.
TEST(EpubMarkup, WebLinksNeedAnAddressWithAReadableHost) {
    // The refused addresses fail in different ways: symbols or a space in the host, no host at
    // all, a port with a letter in it, an IPv6 bracket left open, and no scheme.
    const struct {
        const wchar_t* address;
        bool linked;
    } cases[] = {
        {L"http://example.org/a", true},
        {L"https://user@host-1.example:8080/x?q=1#f", true},
        {L"ftp://example.org/file.txt", true},
        {L"http://[::1]:80/", true},
        {L"http://\u275A\u2758free-\u2758", false},  // symbols drawn as the address's text
        {L"http://", false},
        {L"http://host name/", false},
        {L"http://host:80a/", false},
        {L"http://[::1/", false},
        {L"example.org", false},
    };
    for (const auto& c : cases) {
        auto page = pb::MakePage();
        OneLine(*page, {LinkWord(L"w", At(10, L"w"), 1, c.address)});
        const std::string markup = Markup(*page);
        EXPECT_EQ(markup.find("<a href=") != std::string::npos, c.linked) << markup;
        // The word has to survive in both outcomes. Checking only for the link would also pass if
        // a refused address removed its text.
        EXPECT_NE(markup.find(c.linked ? "\">w</a><br/>" : "\t\tw<br/>"), std::string::npos) << markup;
    }
}

// The deepest nesting of "a" elements in the markup: 1 when links and anchors never hold one another.
int LinkDepth(const std::string& markup) {
    // For an anchor followed by a link the depth goes 1, 0, 1, 0 and the result is 1. A link
    // holding an anchor would reach 2.
    int depth = 0;
    int deepest = 0;
    // Each "<" starts a tag here, because a "<" in text or in an address is written as "&lt;".
    for (size_t pos = markup.find('<'); pos != std::string::npos; pos = markup.find('<', pos + 1)) {
        // The space after the "a" keeps other elements whose names start with that letter from
        // being counted. It matches both kinds in use, "<a id" and "<a href".
        if (markup.compare(pos, 3, "<a ") == 0) {
            deepest = std::max(deepest, ++depth);
        } else if (markup.compare(pos, 4, "</a>") == 0) {
            --depth;
        }
    }
    return depth == 0 ? deepest : -1;  // -1: an element left open or closed twice
}

TEST(EpubMarkup, TargetAnchorsStandAloneBeforeTheFirstWord) {
    struct Case {
        const char* name;
        std::function<void(CTextPage&)> build;
        std::string expected;
    };
    const Case cases[] = {
        {"two anchors above the first section, then its words",
         [](CTextPage& p) { OneLine(p, Spaced({L"Start", L"here"})); },
         "\t\t<a id=\"C1\"></a><a id=\"C2\"></a>Start here<br/>\n"},
        {"bold first word: the anchors come before the bold element",
         [](CTextPage& p) {
             OneLine(p, {StyledWord(L"A", At(10, L"A"), true, false), StyledWord(L"B", At(20, L"B"), true, false)});
         },
         "\t\t<a id=\"C1\"></a><a id=\"C2\"></a><b>A B</b><br/>\n"},
        {"a section without words still holds its anchors",
         [](CTextPage& p) {
             // This section has a line, though one without words, so unlike a section with no
             // lines at all it is written. Its anchors and break come out, and the targets need
             // not wait for "Next".
             p.m_lstTexts.push_back(Flow({Section({pb::EmptyLine(CLayout(10, 100, 50, 12))}),
                                          Section({LineOf(Spaced({L"Next"}, 3, 130))})}));
         },
         "\t\t<a id=\"C1\"></a><a id=\"C2\"></a><br/>\n\t\tNext<br/>\n"},
        {"a first word with a web link: the link opens after the anchors",
         [](CTextPage& p) { OneLine(p, {LinkWord(L"w", At(10, L"w"), 1, L"http://x")}); },
         "\t\t<a id=\"C1\"></a><a id=\"C2\"></a><a href=\"http://x\">w</a><br/>\n"},
        {"a contents entry: page links over the whole line, the next entry another target",
         [](CTextPage& p) {
             // The number and the title share bookmark 7 and become one link over the whole line.
             // The second entry points to 8 and starts its own link in its own section.
             p.m_lstTexts.push_back(Flow(
                 {Section({LineOf({LinkWord(L"1", At(10, L"1"), 3, L"", 7), LinkWord(L"Intro", At(20, L"Intro"), 3, L"", 7)})}),
                  Section({LineOf({LinkWord(L"2", CLayout(10, 130, 6, 12), 3, L"", 8)})})}));
         },
         "\t\t<a id=\"C1\"></a><a id=\"C2\"></a><a href=\"#C7\">1 Intro</a><br/>\n\t\t<a href=\"#C8\">2</a><br/>\n"},
        {"a web link over a line end, its first word bold and anchored",
         [](CTextPage& p) {
             // Bold ends with the first word, but the link runs on over the line end to "site".
             // The two joining spaces fall inside the bold part, and the style closes without
             // closing the link.
             CTextWord* first = LinkWord(L"project", At(10, L"project"), 1, L"http://x");
             first->m_font.m_bBold = true;
             p.m_lstTexts.push_back(Flow({Section({LineOf({first}),
                                                   LineOf({LinkWord(L"site", CLayout(10, 114, 20, 12), 1, L"http://x"),
                                                           pb::Word(L"today", CLayout(40, 114, 25, 12))})})}));
         },
         "\t\t<a id=\"C1\"></a><a id=\"C2\"></a><b></b><a href=\"http://x\"><b>project  </b>site </a>today<br/>\n"},
    };
    for (const auto& c : cases) {
        // Declared before the page, so the links are destroyed after it and the page's pointers
        // stay valid throughout.
        std::vector<std::unique_ptr<WexelLink>> owner;
        auto page = pb::MakePage();
        c.build(*page);
        // The tops 0 and 50 both lie above the first section, which starts at y 100 in each case.
        // That is why both anchors land at its start.
        page->m_lstLinks = {Incoming(owner, 1, 0.0f), Incoming(owner, 2, 50.0f)};
        const std::string markup = Markup(*page);
        EXPECT_EQ(markup, c.expected) << c.name;
        // The anchors alone already give depth 1 in each case, so a result of 2 means a link and
        // an anchor were nested, and -1 that the tags do not balance.
        EXPECT_EQ(LinkDepth(markup), 1) << c.name;
        EXPECT_TRUE(page->m_lstLinks.empty()) << c.name;  // placed links leave the page's list
    }
}

TEST(EpubMarkup, LinksBelowEverySectionMoveOnToTheNextPage) {
    std::vector<std::unique_ptr<WexelLink>> owner;
    auto page = pb::MakePage();
    // The sections start at y 100 and y 300. A link top of 200 is past the first one's start and
    // goes to the second, while 700 has no section at or below it.
    page->m_lstTexts.push_back(Flow({Section({LineOf(Spaced({L"top"}))}), Section({LineOf(Spaced({L"mid"}, 3, 300))})}));
    WexelLink* second = Incoming(owner, 4, 200.0f, 5);
    WexelLink* below = Incoming(owner, 9, 700.0f, 5);
    // The lower link comes first in the list, so the result depends on each link's position and
    // not on list order.
    page->m_lstLinks = {below, second};
    EXPECT_EQ(Markup(*page), "\t\ttop<br/>\n\t\t<a id=\"C4\"></a>mid<br/>\n");
    // Asserted, because calling front() on an empty list in the next check would be undefined.
    ASSERT_EQ(page->m_lstLinks.size(), 1u);
    EXPECT_EQ(page->m_lstLinks.front(), below);
    EXPECT_EQ(below->m_iTargetPage, 6);
    // The negative top lies above any section that starts at 0 or lower on the page, so on its new
    // page the link can go to the first one.
    EXPECT_EQ(below->m_fDestTop, -100.0f);
    EXPECT_EQ(second->m_iTargetPage, 5);  // placed: left as it was
}

// Images in a scratch images folder; numbers listed in `files` have their file.
struct ImagePage {
    explicit ImagePage(std::initializer_list<int> files) {
        // The content is a single letter, not a picture. Width and height in the markup therefore
        // come from the image's layout and not from its file.
        for (int n : files) epub_kit::WriteFile(scratch.at(std::to_string(n) + ".jpg"), "x");
    }
    std::string Render(int& count) { return Markup(*page, false, &count, scratch.wat("")); }

    helpers_test::ScratchDir scratch;
    std::unique_ptr<CTextPage> page = pb::MakePage();
};

// Sizes are whole numbers with the fraction cut off: a layout width of 50.7 is expected as 50 and
// a height of 10.2 as 10.
std::string Img(int n, int w, int h) {
    return "<img src=\"../Images/" + std::to_string(n) + ".jpg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\" alt=\"\"/><br/>\n";
}

TEST(EpubMarkup, ImagesArePlacedAmongTheSections) {
    {
        SCOPED_TRACE("a page without text: every image, leftmost first");
        ImagePage p({1, 2});
        Image(*p.page, 1, CLayout(300, 100, 50.7f, 40));
        Image(*p.page, 2, CLayout(10, 400, 20, 10.2f));
        int count = 0;
        // Image 2 starts at x 10 and image 1 at x 300, so 2 comes first although it lies 300 pt
        // further down.
        EXPECT_EQ(p.Render(count), Img(2, 20, 10) + Img(1, 50, 40));
        EXPECT_EQ(count, 2);
    }
    {
        SCOPED_TRACE("beside a section, left or right of it: before the section that starts below it");
        ImagePage p({1, 2, 3});
        // The sections start at y 100, 140 and 300. Image 1 spans y 95 to 145, beside the first
        // two, and waits for the third. Image 2 ends at 116 and goes before the second. Image 3
        // has no section starting below it and is written after the last.
        p.page->m_lstTexts.push_back(Flow({Section({LineOf(Spaced({L"first"}, 3, 100))}),
                                           Section({LineOf(Spaced({L"part"}, 3, 140))}),
                                           Section({LineOf(Spaced({L"second"}, 3, 300))})}));
        Image(*p.page, 1, CLayout(2, 95, 5, 50));     // left of the first two sections
        Image(*p.page, 2, CLayout(400, 96, 50, 20));  // right of the first only
        Image(*p.page, 3, CLayout(1, 290, 5, 30));    // left of the last: the page's end
        int count = 0;
        EXPECT_EQ(p.Render(count), "\t\tfirst<br/>\n" + Img(2, 50, 20) + "\t\tpart<br/>\n" + Img(1, 5, 50) +
                                       "\t\tsecond<br/>\n" + Img(3, 5, 30));
    }
    {
        SCOPED_TRACE("table images appended after the sorted ones are placed in top-edge order");
        ImagePage p({1, 2, 3});
        // Images 1 and 3 lie above the text and image 2 below it. The search stops at the first
        // image below the area, so in the appended order it would end at image 2 and never reach
        // image 3. Among the two found, the smaller left edge, 10 against 20, goes first.
        p.page->m_lstTexts.push_back(Flow({Section({LineOf(Spaced({L"text"}, 3, 200))})}));
        Image(*p.page, 1, CLayout(10, 100, 50, 40));
        Image(*p.page, 2, CLayout(10, 400, 50, 40));
        Image(*p.page, 3, CLayout(20, 50, 50, 40));  // a table image, appended last
        int count = 0;
        EXPECT_EQ(p.Render(count), Img(1, 50, 40) + Img(3, 50, 40) + "\t\ttext<br/>\n" + Img(2, 50, 40));
        EXPECT_EQ(count, 3);
    }
    {
        SCOPED_TRACE("the page bottom: on it (within 0.5 pt) placed, further below dropped unless left of 0");
        ImagePage p({1, 2, 3, 4});
        p.page->m_lstTexts.push_back(Flow({Section({LineOf(Spaced({L"text"}))})}));
        Image(*p.page, 1, CLayout(0, 692, 100, 100));      // bottom = 792
        Image(*p.page, 2, CLayout(10, 692.2f, 100, 100));  // bottom 792.2
        Image(*p.page, 3, CLayout(20, 700, 100, 93));      // bottom 793: dropped
        Image(*p.page, 4, CLayout(-5, 700, 100, 200));     // starts left of 0
        int count = 0;
        // The three images left after the text follow by left edge: -5, 0, then 10. Image 4 ends
        // at 900, far below the page, and is kept only for its negative left edge.
        EXPECT_EQ(p.Render(count), "\t\ttext<br/>\n" + Img(4, 100, 200) + Img(1, 100, 100) + Img(2, 100, 100));
        // The counter holds the highest image number written, not how many were written: three
        // images here, yet 4.
        EXPECT_EQ(count, 4);
    }
    {
        SCOPED_TRACE("an image without its file, or without a number, is not written");
        ImagePage p({5});
        Image(*p.page, 7, CLayout(10, 10, 10, 10));
        Image(*p.page, 0, CLayout(20, 10, 10, 10));
        Image(*p.page, 5, CLayout(30, 10, 10, 10));
        // The start value of 6 lies between the numbers of images 5 and 7. Writing 5 must not
        // lower it, and 7, which has no file, must not raise it.
        int count = 6;
        EXPECT_EQ(p.Render(count), Img(5, 10, 10));
        EXPECT_EQ(count, 6);  // the count only ever rises
    }
}

TEST(EpubMarkup, FindImageStopsBelowTheAreaAndPicksTheLeftmost) {
    auto page = pb::MakePage();
    nsPDFData::CImage* a = Image(*page, 1, CLayout(50, 10, 10, 10));   // above the area
    nsPDFData::CImage* b = Image(*page, 2, CLayout(5, 100, 10, 10));   // beside it, further left
    nsPDFData::CImage* c = Image(*page, 3, CLayout(1, 300, 10, 10));   // below it: walking stops here
    // The list has to be ordered by top edge, because the walk ends at the first image that starts
    // below the area.
    std::list<nsPDFData::CImage*> left = {a, b, c};
    const CLayout area(20, 90, 100, 50);
    // Both a and b qualify for the area, which spans y 90 to 140, and b wins with left edge 5
    // against 50. The found image is removed from the list, so repeating the call yields the next
    // one.
    EXPECT_EQ(CHtmlPageWriter::FindImage(area, left), b);
    EXPECT_EQ(CHtmlPageWriter::FindImage(area, left), a);
    EXPECT_EQ(CHtmlPageWriter::FindImage(area, left), nullptr);
    // Only c remains. Its left edge of 1 is the smallest of the three, but it lies below the area
    // and was never a candidate.
    EXPECT_EQ(left.size(), 1u);
    // Strict: an image ending exactly at the area's top is not above it.
    std::list<nsPDFData::CImage*> touching = {a};
    // The image spans y 10 to 20 and the area starts at y 20.
    EXPECT_EQ(CHtmlPageWriter::FindImage(CLayout(40, 20, 10, 10), touching), nullptr);
}

// Pages of random words (controls, "]]>", surrogates, non-characters, markup characters) with random
// styles, links and anchors stay well-formed XML and never put one "a" element inside another.
TEST(EpubMarkup, FuzzedPagesAreWellFormed) {
    if (!docx_kit::HaveProgram("xmllint")) GTEST_SKIP() << "xmllint is not installed";
    const std::vector<std::wstring> pieces = {L"a", L"&", L"<", L">", L"\"", L"'", L"]]>", L"\u4e2d",
                                              L"\U0001F600", std::wstring(1, wchar_t(0xD800)), L"\uFFFE", L"\uFFFF",
                                              std::wstring(1, wchar_t(1)), L"\x1F", L"\t", L"\u2E80", L""};
    // The fixed seed gives the same pages on each run, so a failure can be repeated.
    std::mt19937 random(2024);
    helpers_test::ScratchDir scratch;
    // The files are collected into one xmllint call. Without a validation option it checks
    // well-formedness only, and --nonet keeps it from fetching the DTD named in the head.
    std::vector<std::string> args = {"xmllint", "--noout", "--nonet"};
    for (int n = 0; n < 30; ++n) {
        std::vector<std::unique_ptr<WexelLink>> owner;
        auto page = pb::MakePage();
        auto* block = pb::Block({});
        for (int s = 0; s < 4; ++s) {
            auto* section = Section({});
            for (int l = 0; l < 3; ++l) {
                if (random() % 7 == 0) {
                    section->m_lstChildren.push_back(pb::EmptyLine(CLayout(0, 0, 1, 1)));
                    continue;
                }
                std::vector<CTextWord*> words;
                for (int w = 0; w < 4; ++w) {
                    std::wstring text;
                    // The loop includes 0, so a word gets one to four pieces. Combining them can
                    // put markup characters, controls and "]]>" next to each other.
                    for (int k = random() % 4; k >= 0; --k) text += pieces[random() % pieces.size()];
                    const float x = 10.0f + 40.0f * static_cast<float>(w) + static_cast<float>(random() % 3);
                    CTextWord* word = pb::Word(text, CLayout(x, 20.0f * static_cast<float>(s * 3 + l), 30, 12));
                    word->m_font.m_bBold = random() % 2;
                    word->m_font.m_bItalic = random() % 3 == 0;
                    // Gives -1 to 3: the web, mail and page kinds used above, plus two values
                    // outside them.
                    const int kind = static_cast<int>(random() % 5) - 1;
                    word->m_link.m_iKind = kind;
                    word->m_link.m_wstrAddress = pieces[random() % pieces.size()];
                    word->m_link.m_nBookmarkId = random() % 3;
                    words.push_back(word);
                }
                section->m_lstChildren.push_back(LineOf(words));
            }
            // The layout is set by hand to cover the section's three rows of 20 pt, since the
            // section was created empty. Anchors need its position.
            section->m_layout = CLayout(0, 60.0f * static_cast<float>(s), 300, 60);
            block->m_lstChildren.push_back(section);
        }
        page->m_lstTexts.push_back(pb::Flow({block}));
        // Tops run from 0 to 299 while the last section starts at 180, so some links find a
        // section and others are left for a following page.
        for (int k = 0; k < 3; ++k) page->m_lstLinks.push_back(Incoming(owner, k + 1, float(random() % 300)));
        int count = 0;
        const std::string file = scratch.at("page" + std::to_string(n) + ".xhtml");
        // Both frame flags are set, since xmllint needs a complete document. The blank-line option
        // alternates from page to page.
        const std::string markup = CHtmlPageWriter::WritePage(page.get(), count, true, true, n % 2, L"");
        EXPECT_LE(LinkDepth(markup), 1) << markup;
        // A separate check, because the -1 for unbalanced tags would pass the upper limit above.
        EXPECT_GE(LinkDepth(markup), 0) << markup;
        epub_kit::WriteFile(file, markup);
        args.push_back(file);
    }
    const auto result = docx_kit::RunTool(args, scratch.at("xmllint.log"));
    EXPECT_EQ(result.status, 0) << result.output;
}

}  // namespace
