// Link addresses, binding links to hand-built pages, and the per-document link lists.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/BaseData/Graphics.h"
#include "Common/BaseData/Tables.h"
#include "Common/BaseData/TextTree.h"
#include "PdfCapture/Links/LinkFilter.h"

namespace {

using nsCapture::AppendIncomingLinks;
using nsCapture::BindLinks;
using nsCapture::CDocumentLinks;
using nsCapture::LinkLists;
using nsCapture::NormaliseLinkAddress;
using nsCapture::ReserveBackwardLinks;
using nsPDFData::CImage;
using nsPDFData::CLayout;
using nsPDFData::CTextBase;
using nsPDFData::CTextBox;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;
using nsPDFData::WexelLink;

// ---- addresses ----------------------------------------------------------------------------------

struct AddressCase {
    // The text handed to NormaliseLinkAddress, before any scheme is added or cut off.
    std::wstring uri;
    // Whether the call must return true. When this is false, kind and address below are
    // placeholders that the loop never compares.
    bool usable;
    // 1 for a web address, 2 for a mail address. The page-link kind, 3, doesn't occur in this
    // table.
    int32_t kind;
    std::wstring address;
};

TEST(LinkAddress, NormalisesLikeTheWritersExpect) {
    const std::vector<AddressCase> cases = {
        {L"www.example.com", true, 1, L"http://www.example.com"},
        {L"mailto:a@b.c", true, 2, L"a@b.c"},
        {L"MailTo:a@b.c", true, 2, L"a@b.c"},
        {L"https://a/?u=http://b", true, 1, L"https://a/?u=http://b"},
        {L"http://example.com/x", true, 1, L"http://example.com/x"},
        // A mail link only when the address starts with the scheme.
        {L"https://x/?to=mailto:me", true, 1, L"https://x/?to=mailto:me"},
        {L"see mailto:me", false, 0, L""},
        {L"ftp://files.example/http://mirror", true, 1, L"ftp://files.example/http://mirror"},
        {L"FTP://files.example/https://mirror", true, 1, L"FTP://files.example/https://mirror"},
        {L"ftp://files.example", true, 1, L"ftp://files.example"},
        {L"URL:ftp://files.example/http://mirror", true, 1, L"http://mirror"},
        {L"abc", true, 1, L"http://abc"},
        {L"http://", true, 1, L"http://http://"},  // shorter than 8: always prefixed
        {L"https://example.com/a%20b", true, 1, L"https://example.com/a%20b"},
        {L"https://example.com/a b", false, 0, L""},
        {L"https://example.com/\"onclick", false, 0, L""},
        {L"https://example.com/<script>", false, 0, L""},
        {L"https://example.com/caf\u00e9", true, 1, L"https://example.com/caf\u00e9"},
    };
    for (const AddressCase& c : cases) {
        int32_t kind = 0;
        std::wstring address;
        const bool usable = NormaliseLinkAddress(c.uri, kind, address);
        // Narrows each wide character to one byte, which is good enough for a label: it is shown
        // only when a check in this round fails.
        SCOPED_TRACE(std::string(c.uri.begin(), c.uri.end()));
        // A wrong verdict ends the whole test here, so later rows are not run. The two checks
        // below let the loop go on.
        ASSERT_EQ(usable, c.usable);
        if (usable) {
            EXPECT_EQ(kind, c.kind);
            EXPECT_EQ(address, c.address);
        }
    }
}

// Covers how the bytes of a PDF string become wide text: a byte order mark selects UTF-16 in
// either order or UTF-8, and unmarked bytes are tried as UTF-8 before falling back to one
// character per byte.
TEST(LinkAddress, DecodesPdfStrings) {
    struct Case {
        std::string bytes;
        std::wstring text;
    };
    // The rows with zero bytes pass an explicit length, because a plain literal would stop at the
    // first zero and lose the rest. In the big-endian row the pair D83D DE00 joins into the single
    // character U+1F600. The last row shows that text ends at a zero character: five bytes go in
    // and only "ab" comes out.
    const std::vector<Case> cases = {
        {"https://a.example/", L"https://a.example/"},
        {"caf\xC3\xA9", L"caf\u00e9"},                            // UTF-8
        {"\xEF\xBB\xBF" "caf\xC3\xA9", L"caf\u00e9"},             // UTF-8 with its mark
        {"caf\xE9", L"caf\u00e9"},                                // not UTF-8: one character per byte
        {std::string("\xFE\xFF\x00h\x00i\xD8\x3D\xDE\x00", 10), L"hi\U0001F600"},
        {std::string("\xFF\xFEh\x00i\x00", 6), L"hi"},
        {std::string("ab\0cd", 5), L"ab"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nsCapture::DecodePdfLinkString(c.bytes.data(), c.bytes.size()), c.text);
    }
    // A null pointer must give empty text even though the length claims four bytes, so the pointer
    // has to be checked before the length is used.
    EXPECT_EQ(nsCapture::DecodePdfLinkString(nullptr, 4), L"");
}

// ---- hand-built pages ---------------------------------------------------------------------------

CTextWord* NewWord(const std::wstring& text, const CLayout& layout) {
    // The word's m_link keeps its defaults, which the tests rely on: kind -1 means that no link
    // was bound. The caller has to hang the word into a page tree, since no test deletes one
    // itself.
    auto* word = new CTextWord;
    word->m_wstrText = text;
    word->m_layout = layout;
    return word;
}

// A page whose text tree is one flow > one block > one line per entry of lines.
struct PageBuilder {
    // Holds the whole hand-built tree. The pointers the builder's methods return point into it, so
    // they are good only while the page lives.
    std::unique_ptr<CTextPage> page = std::make_unique<CTextPage>();
    // The node that Line() appends to. It belongs to the page's tree, not to the builder.
    CTextLine* block = nullptr;

    PageBuilder() {
        // Only the page, lines, words, boxes and images get a layout. The flow and block made
        // below keep their default one, so binding in these tests cannot depend on theirs.
        page->m_layout = CLayout(0, 0, 612, 792);
        auto* flow = new CTextLine(CTextBase::emFlow);
        block = new CTextLine(CTextBase::emBlock);
        flow->m_lstChildren.push_back(block);
        page->m_lstTexts.push_back(flow);
    }

    // A line holding the words; its layout is their union.
    std::vector<CTextWord*> Line(const std::vector<std::pair<std::wstring, CLayout>>& words) {
        // Returns the same word pointers that go into the tree, in the order given, so a test can
        // read m_link from them after binding.
        auto* line = new CTextLine(CTextBase::emLine);
        std::vector<CTextWord*> made;
        // The bounds start inside out so that the first word replaces all four. At least one word
        // is needed: an empty list would leave a layout with a huge negative width and height.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const auto& [text, layout] : words) {
            made.push_back(NewWord(text, layout));
            line->m_lstWords.push_back(made.back());
            x0 = std::min(x0, layout.pos.x);
            y0 = std::min(y0, layout.pos.y);
            x1 = std::max(x1, layout.pos.x + layout.siz.sx);
            y1 = std::max(y1, layout.pos.y + layout.siz.sy);
        }
        // CLayout takes a position and a size, so the corners are turned back into extents. Words
        // at x 100 to 120 and 125 to 155 give a line that starts at 100 and is 55 wide.
        line->m_layout = CLayout(x0, y0, x1 - x0, y1 - y0);
        block->m_lstChildren.push_back(line);
        return made;
    }

    // Adds a picture to the page's image list, outside the text tree, and returns it so that the
    // test can check its link.
    CImage* Image(const CLayout& layout) {
        auto* image = new CImage;
        image->m_layout = layout;
        page->m_lstImages.push_back(image);
        return image;
    }

    // Puts one word in a rotated text box, with the same layout on word, line and box. The box
    // hangs in m_vecTextBoxes and not in the text tree, so a walk of the tree alone would miss
    // this word.
    CTextWord* BoxWord(const std::wstring& text, const CLayout& layout) {
        auto* box = new CTextBox;
        auto* line = new CTextLine(CTextBase::emLine);
        CTextWord* word = NewWord(text, layout);
        line->m_lstWords.push_back(word);
        line->m_layout = layout;
        box->m_pContent = line;
        box->m_layout = layout;
        box->m_iRotation = 90;
        page->m_vecTextBoxes.push_back(box);
        return word;
    }
};

// Makes a link of kind 3 to a page counted from 1, with the page number as text for its address.
// The caller gets a raw pointer, and BindLinks or ReserveBackwardLinks takes it over along with
// the list it is put in.
WexelLink* PageLink(const CLayout& area, int target, float destTop = 0.0f) {
    auto* link = new WexelLink;
    link->m_layout = area;
    link->m_iKind = 3;
    link->m_iTargetPage = target;
    link->m_fDestTop = destTop;
    link->m_wstrAddress = std::to_wstring(target);
    return link;
}

// Makes a link to an outside address, web by default or mail with kind 2. The target page is left
// at its default, as it has no meaning for these kinds.
WexelLink* WebLink(const CLayout& area, const std::wstring& address, int kind = 1) {
    auto* link = new WexelLink;
    link->m_layout = area;
    link->m_iKind = kind;
    link->m_wstrAddress = address;
    return link;
}

// Ids are drawn per link and only once a link has bound a word. Of the three links below, the
// first draws nothing, the second gives 1 to both "Go" and "there", the third gives 2 to "Back",
// and the counter is left at 3.
TEST(LinkBinding, WordsOfOnePageLinkShareOneIdAndTheNextLinkGetsTheNext) {
    CDocumentLinks doc;
    doc.Open(3);
    PageBuilder b;
    auto first = b.Line({{L"Go", CLayout(100, 100, 20, 10)}, {L"there", CLayout(125, 100, 30, 10)}});
    auto second = b.Line({{L"Back", CLayout(100, 200, 30, 10)}});
    auto unlinked = b.Line({{L"plain", CLayout(100, 300, 30, 10)}});

    // The first link covers no word: it must not use up an id.
    std::list<WexelLink*> links = {PageLink(CLayout(400, 400, 50, 50), 2), PageLink(CLayout(95, 95, 70, 20), 3, 40),
                                   PageLink(CLayout(95, 195, 40, 20), 1)};
    BindLinks(b.page.get(), links, doc.m_vecLinks, doc.m_nNextBookmarkId);

    // BindLinks empties the list it is given, including links that bound nothing, so the caller
    // has no pointers left to free.
    EXPECT_TRUE(links.empty());
    for (CTextWord* word : first) {
        EXPECT_EQ(word->m_link.m_iKind, 3);
        EXPECT_EQ(word->m_link.m_wstrAddress, L"3");
        EXPECT_EQ(word->m_link.m_nBookmarkId, 1u);
    }
    EXPECT_EQ(second[0]->m_link.m_nBookmarkId, 2u);
    EXPECT_EQ(second[0]->m_link.m_wstrAddress, L"1");
    // A word that no link covers keeps kind -1.
    EXPECT_EQ(unlinked[0]->m_link.m_iKind, -1);
    EXPECT_EQ(doc.m_nNextBookmarkId, 3u);

    // Only links that carry a bookmark are filed, each under its target page (F21).
    ASSERT_EQ(doc.m_vecLinks[0].size(), 1u);
    // The lists are indexed by target page minus one. Slot 0 therefore holds the link to page 1,
    // which was bound second and has id 2, while slot 2 holds the link to page 3 with id 1.
    EXPECT_EQ(doc.m_vecLinks[0].front()->m_iBookmarkId, 2);
    // The link to page 2 covered no word, so its slot stays empty.
    EXPECT_TRUE(doc.m_vecLinks[1].empty());
    ASSERT_EQ(doc.m_vecLinks[2].size(), 1u);
    EXPECT_EQ(doc.m_vecLinks[2].front()->m_iBookmarkId, 1);
    EXPECT_TRUE(doc.m_vecLinks[2].front()->m_bBound);
    EXPECT_FLOAT_EQ(doc.m_vecLinks[2].front()->m_fDestTop, 40.0f);

    // A new document starts again at 1.
    doc.Open(1);
    // Open discards what the previous document filed, resets the counter and sizes the lists to
    // the new page count, here from three down to one.
    EXPECT_EQ(doc.m_nNextBookmarkId, 1u);
    EXPECT_EQ(doc.m_vecLinks.size(), 1u);
    EXPECT_TRUE(doc.m_vecLinks[0].empty());
}

// Checks the overlap rule along x and y separately, by the share of the word that lies in the
// area.
TEST(LinkBinding, AWordMustLieOverHalfInsideTheAreaBothWays) {
    // Link area y 100..120; the word is 10 tall and shifted down by the given amount.
    struct Case {
        const char* what;
        CLayout word;
        bool bound;
    };
    // The area spans x 100 to 150 and y 100 to 120. A word at y 115 has 5 of its 10 units inside,
    // exactly half, and stays unbound; at y 114 it has 6 and binds. Across, a word 20 wide at x
    // 140 has 10 inside and fails, while at x 135 it has 15 and passes.
    const std::vector<Case> cases = {
        {"fully inside", CLayout(105, 105, 20, 10), true},
        {"90% inside", CLayout(105, 111, 20, 10), true},
        {"80% inside", CLayout(105, 112, 20, 10), true},
        {"60% inside", CLayout(105, 114, 20, 10), true},
        {"half inside", CLayout(105, 115, 20, 10), false},
        {"40% inside above", CLayout(105, 94, 20, 10), false},
        {"90% inside above", CLayout(105, 99, 20, 10), true},
        {"half sticks out to the right", CLayout(140, 105, 20, 10), false},
        {"a bracket sticks out to the right", CLayout(135, 105, 20, 10), true},
        {"starts left of the area", CLayout(99, 105, 20, 10), true},
        {"mostly left of the area", CLayout(85, 105, 20, 10), false},
        {"right of the area", CLayout(151, 105, 20, 10), false},
        {"shares the area's edges", CLayout(100, 100, 50, 20), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lists, counter and page are made anew for each row, so no row can see a link bound by an
        // earlier one.
        LinkLists lists(1);
        uint32_t next = 1;
        PageBuilder b;
        CTextWord* word = b.Line({{L"w", c.word}})[0];
        std::list<WexelLink*> links = {WebLink(CLayout(100, 100, 50, 20), L"http://example.com")};
        BindLinks(b.page.get(), links, lists, next);
        // An unbound word must keep both defaults, kind -1 and an empty address, so a link that
        // just misses leaves no trace.
        EXPECT_EQ(word->m_link.m_iKind, c.bound ? 1 : -1);
        EXPECT_EQ(word->m_link.m_wstrAddress, c.bound ? L"http://example.com" : L"");
    }
}

// Kinds 1 and 2 pass their kind and address to the word but need no anchor inside the document.
// The word's id stays 0, which means none, the counter does not move and neither list gains an
// entry.
TEST(LinkBinding, WebAndMailLinksBindWordsWithoutIdsAndAreNotFiled) {
    LinkLists lists(2);
    uint32_t next = 1;
    PageBuilder b;
    auto words = b.Line({{L"site", CLayout(10, 10, 20, 10)}, {L"mail", CLayout(50, 10, 20, 10)}});
    std::list<WexelLink*> links = {WebLink(CLayout(5, 5, 30, 20), L"http://example.com"),
                                   WebLink(CLayout(45, 5, 30, 20), L"a@b.c", 2)};
    BindLinks(b.page.get(), links, lists, next);
    EXPECT_EQ(words[0]->m_link.m_iKind, 1);
    EXPECT_EQ(words[1]->m_link.m_iKind, 2);
    EXPECT_EQ(words[1]->m_link.m_wstrAddress, L"a@b.c");
    EXPECT_EQ(words[0]->m_link.m_nBookmarkId, 0u);
    EXPECT_EQ(next, 1u);
    EXPECT_TRUE(lists[0].empty());
    EXPECT_TRUE(lists[1].empty());
}

// A word in a text box is treated like one in the text tree: it gets kind and id, and its link is
// filed under page 2, in slot 1.
TEST(LinkBinding, WordsInTextBoxesBind) {
    CDocumentLinks doc;
    doc.Open(2);
    PageBuilder b;
    CTextWord* word = b.BoxWord(L"rotated", CLayout(300, 100, 10, 60));
    std::list<WexelLink*> links = {PageLink(CLayout(295, 95, 20, 70), 2)};
    BindLinks(b.page.get(), links, doc.m_vecLinks, doc.m_nNextBookmarkId);
    EXPECT_EQ(word->m_link.m_iKind, 3);
    EXPECT_EQ(word->m_link.m_nBookmarkId, 1u);
    EXPECT_EQ(doc.m_vecLinks[1].size(), 1u);
}

// Words come before images. The first area spans 90 to 160 both ways and holds no word, so the
// image lying fully inside takes the link, while the one with only 20 of its 50 units of height
// inside does not. The second area covers an image and a caption, and the caption wins.
TEST(LinkBinding, ImagesTakeOnlyLinksThatBoundNoWord) {
    LinkLists lists(3);
    uint32_t next = 1;
    PageBuilder b;
    CImage* inside = b.Image(CLayout(100, 100, 50, 50));
    CImage* partly = b.Image(CLayout(100, 140, 50, 50));
    CImage* underWord = b.Image(CLayout(300, 300, 50, 50));
    CTextWord* word = b.Line({{L"caption", CLayout(305, 320, 30, 10)}})[0];

    std::list<WexelLink*> links = {PageLink(CLayout(90, 90, 70, 70), 3),
                                   WebLink(CLayout(290, 290, 70, 70), L"http://example.com")};
    BindLinks(b.page.get(), links, lists, next);

    EXPECT_EQ(inside->m_link.m_iKind, 3);
    EXPECT_EQ(inside->m_link.m_wstrAddress, L"3");
    // An image receives the kind and the page number but no bookmark id, unlike a word bound by
    // the same kind of link.
    EXPECT_EQ(inside->m_link.m_nBookmarkId, 0u);
    EXPECT_EQ(partly->m_link.m_iKind, -1);
    EXPECT_EQ(underWord->m_link.m_iKind, -1);  // the word took that link
    EXPECT_EQ(word->m_link.m_iKind, 1);
    // A page link that only an image took carries no bookmark, so it is not filed (F21).
    EXPECT_TRUE(lists[2].empty());
    EXPECT_EQ(next, 1u);
}

// The number of lists serves as the page count. With two lists, targets 3 and 0 fall just outside
// either end and have no slot to be filed in. Both areas cover the word, so only the target check
// keeps it unbound.
TEST(LinkBinding, PageLinksOutsideTheDocumentAreDropped) {
    LinkLists lists(2);
    uint32_t next = 1;
    PageBuilder b;
    CTextWord* word = b.Line({{L"far", CLayout(10, 10, 20, 10)}})[0];
    std::list<WexelLink*> links = {PageLink(CLayout(5, 5, 30, 20), 3), PageLink(CLayout(5, 5, 30, 20), 0)};
    BindLinks(b.page.get(), links, lists, next);
    EXPECT_EQ(word->m_link.m_iKind, -1);
    EXPECT_EQ(next, 1u);
    EXPECT_TRUE(lists[0].empty() && lists[1].empty());
}

// With a null page the links are still taken over and the list emptied, so a caller need not clean
// up after a page that could not be built.
TEST(LinkBinding, WithoutAPageNothingIsFiled) {
    LinkLists lists(1);
    uint32_t next = 1;
    std::list<WexelLink*> links = {PageLink(CLayout(0, 0, 10, 10), 1)};
    BindLinks(nullptr, links, lists, next);
    EXPECT_TRUE(links.empty());
    EXPECT_TRUE(lists[0].empty());
}

// Feeds the walk nodes without the expected contents: a table node with no cells, a line directly
// under the page with no words, and a box whose content was never set. Getting through without a
// crash is the main point; with no word to bind, the link must not be filed either.
TEST(LinkBinding, TablesInABlockAndOddTreesAreWalkedSafely) {
    LinkLists lists(1);
    uint32_t next = 1;
    PageBuilder b;
    auto* table = new CTextLine(CTextBase::emTable);
    table->m_layout = CLayout(0, 0, 100, 100);
    b.block->m_lstChildren.push_back(table);
    b.page->m_lstTexts.push_back(new CTextLine(CTextBase::emLine));  // a bare line at the top
    auto* box = new CTextBox;                                         // an empty box
    b.page->m_vecTextBoxes.push_back(box);
    std::list<WexelLink*> links = {PageLink(CLayout(0, 0, 100, 100), 1)};
    BindLinks(b.page.get(), links, lists, next);
    EXPECT_TRUE(lists[0].empty());
}

// ---- the lists a page reads its incoming links from ----------------------------------------------

TEST(IncomingLinks, APageGetsTheLinksThatTargetItIncludingOnesMovedOnByAWriter) {
    CDocumentLinks doc;
    doc.Open(4);
    PageBuilder page1;
    page1.Line({{L"to3", CLayout(10, 10, 20, 10)}, {L"to2", CLayout(50, 10, 20, 10)}});
    std::list<WexelLink*> links = {PageLink(CLayout(5, 5, 30, 20), 3), PageLink(CLayout(45, 5, 30, 20), 2)};
    // In list order, the link to page 3 draws id 1 and the link to page 2 draws id 2.
    BindLinks(page1.page.get(), links, doc.m_vecLinks, doc.m_nNextBookmarkId);

    std::list<WexelLink*> incoming1;
    AppendIncomingLinks(doc.m_vecLinks, 1, incoming1);
    // No link targets page 1, the page that holds the links, so nothing is appended for it.
    EXPECT_TRUE(incoming1.empty());

    std::list<WexelLink*> incoming2;
    AppendIncomingLinks(doc.m_vecLinks, 2, incoming2);
    ASSERT_EQ(incoming2.size(), 1u);
    EXPECT_EQ(incoming2.front()->m_iBookmarkId, 2);

    // The writer could not place page 2's anchor and moves it on to page 3.
    incoming2.front()->m_iTargetPage = 3;
    // The pointers in the incoming list are the document's own links, not copies, so these changes
    // also show in doc.m_vecLinks. The link itself stays in the slot for page 2.
    incoming2.front()->m_fDestTop = -100.0f;

    std::list<WexelLink*> incoming3;
    AppendIncomingLinks(doc.m_vecLinks, 3, incoming3);
    // Links are matched by their current target page and not by the slot they sit in. Looking only
    // in the slot for page 3 would find one link and lose the one that was moved on.
    ASSERT_EQ(incoming3.size(), 2u);
    EXPECT_EQ(incoming3.front()->m_iBookmarkId, 2);  // older list first
    EXPECT_EQ(incoming3.back()->m_iBookmarkId, 1);

    std::list<WexelLink*> incoming4;
    AppendIncomingLinks(doc.m_vecLinks, 4, incoming4);
    EXPECT_TRUE(incoming4.empty());
    std::list<WexelLink*> none;
    AppendIncomingLinks(doc.m_vecLinks, 0, none);
    // Page numbers below 1 or beyond the last page append nothing, so callers need no range check
    // of their own.
    AppendIncomingLinks(doc.m_vecLinks, 99, none);
    EXPECT_TRUE(none.empty());
}

// Pages are read in order, so a link on page 4 would be bound too late for page 2 to place its
// anchor. ReserveBackwardLinks draws the ids ahead of time, and BindLinks later has to find and
// reuse them.
TEST(IncomingLinks, ALinkBackToAnEarlierPageHasItsAnchorBeforeThatPageIsRead) {
    CDocumentLinks doc;
    doc.Open(4);
    // The pre-read of page 4's annotations: two links back to page 2 at one destination (one anchor),
    // one back to page 1 at another, one forward-looking to itself, one to a page that does not exist.
    std::list<WexelLink*> ahead = {PageLink(CLayout(5, 5, 30, 20), 2, 40), PageLink(CLayout(5, 50, 30, 20), 2, 40),
                                   PageLink(CLayout(5, 90, 30, 20), 1, 10), PageLink(CLayout(5, 120, 30, 20), 4),
                                   PageLink(CLayout(5, 150, 30, 20), 9)};
    // Only targets before page 4 are reserved, one entry per pair of page and destination. The
    // five links thus give one entry for page 2 at 40 and one for page 1 at 10; the links to pages
    // 4 and 9 are dropped, and the list is emptied as BindLinks would do.
    ReserveBackwardLinks(4, ahead, doc.m_vecLinks, doc.m_nNextBookmarkId);
    EXPECT_TRUE(ahead.empty());
    ASSERT_EQ(doc.m_vecLinks[1].size(), 1u);
    ASSERT_EQ(doc.m_vecLinks[0].size(), 1u);
    EXPECT_TRUE(doc.m_vecLinks[3].empty());

    // Page 2 is read first and already receives its anchor.
    std::list<WexelLink*> incoming2;
    AppendIncomingLinks(doc.m_vecLinks, 2, incoming2);
    ASSERT_EQ(incoming2.size(), 1u);
    // The test remembers the id instead of expecting a fixed number, so the order in which
    // reserved ids are drawn is left open. It must only differ from 0, which stands for no
    // bookmark.
    const int32_t anchor = incoming2.front()->m_iBookmarkId;
    EXPECT_NE(anchor, 0);

    // Page 4 is read: its words take the anchor's id and nothing is filed twice.
    PageBuilder page4;
    const auto first = page4.Line({{L"back", CLayout(10, 10, 20, 10)}});
    const auto second = page4.Line({{L"again", CLayout(10, 55, 20, 10)}});
    const auto other = page4.Line({{L"new", CLayout(10, 200, 20, 10)}});
    std::list<WexelLink*> links = {PageLink(CLayout(5, 5, 30, 20), 2, 40), PageLink(CLayout(5, 50, 30, 20), 2, 40),
                                   PageLink(CLayout(5, 195, 30, 20), 2, 70)};
    // Taken after the reservation and before binding, so that any id drawn by BindLinks shows up
    // as a step of this counter.
    const uint32_t nextBefore = doc.m_nNextBookmarkId;
    BindLinks(page4.page.get(), links, doc.m_vecLinks, doc.m_nNextBookmarkId);
    // Both words jump to page 2 at 40, so they share the one reserved anchor although they belong
    // to separate links.
    EXPECT_EQ(first[0]->m_link.m_nBookmarkId, static_cast<uint32_t>(anchor));
    EXPECT_EQ(second[0]->m_link.m_nBookmarkId, static_cast<uint32_t>(anchor));
    // Another destination on page 2 was not known ahead: it draws a fresh id and is filed as before.
    EXPECT_EQ(other[0]->m_link.m_nBookmarkId, nextBefore);
    EXPECT_EQ(doc.m_nNextBookmarkId, nextBefore + 1);
    // The reserved entry and the new one for destination 70. The two links that reused the anchor
    // added nothing.
    EXPECT_EQ(doc.m_vecLinks[1].size(), 2u);
}

// The document owns the filed links and pages merely borrow them. This checks both ways of freeing
// them, Close and the destructor, with a page still alive each time.
TEST(IncomingLinks, CloseFreesEveryLinkWhilePagesStillReferToThem) {
    auto doc = std::make_unique<CDocumentLinks>();
    doc->Open(2);
    PageBuilder b;
    b.Line({{L"w", CLayout(10, 10, 20, 10)}});
    std::list<WexelLink*> links = {PageLink(CLayout(5, 5, 30, 20), 2), PageLink(CLayout(5, 5, 30, 20), 1)};
    BindLinks(b.page.get(), links, doc->m_vecLinks, doc->m_nNextBookmarkId);
    // The page's own list now points at a link that the document will free.
    AppendIncomingLinks(doc->m_vecLinks, 2, b.page->m_lstLinks);
    ASSERT_EQ(b.page->m_lstLinks.size(), 1u);

    doc->Close();  // the leak checker sees anything left behind; the page does not free links
    EXPECT_TRUE(doc->m_vecLinks.empty());
    // After Close these pointers dangle, so they are dropped before the page is destroyed.
    b.page->m_lstLinks.clear();
    b.page.reset();

    doc->Open(1);  // links filed after a reopen go with the destructor
    PageBuilder again;
    again.Line({{L"w", CLayout(10, 10, 20, 10)}});
    // The list can be refilled without a leak because the earlier BindLinks call emptied it.
    links = {PageLink(CLayout(5, 5, 30, 20), 1)};
    BindLinks(again.page.get(), links, doc->m_vecLinks, doc->m_nNextBookmarkId);
    EXPECT_EQ(doc->m_vecLinks[0].size(), 1u);
    // Destroys the document without a call to Close, while the second page still exists.
    doc.reset();
}

}  // namespace
