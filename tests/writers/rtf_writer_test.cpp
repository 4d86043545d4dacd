// The flowing RTF writer on hand-built pages: page and section structure, columns, paragraphs,
// floating objects, fonts across pages, and the file it writes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Common/BaseData/BaseData.h"
#include "RtfLib/RTFWriter.h"
#include "analysis/page_builder.h"
#include "writers/rtf_support.h"

namespace {

using nsPDFData::CTextPage;
using rtftest::Count;
using rtftest::ReadFile;
using rtftest::TempDir;

// Occurrences of a control word, not of longer words it begins ("\\par" in "\\pard").
size_t CountWord(const std::string& s, const std::string& word) {
    // A match counts when the character after it is not a letter, or when the text ends there, so
    // "\\par" counts in "\\par\\pard" once and "\\pard" adds nothing. The search moves on by one
    // character, because a rejected match must not hide a later one.
    size_t n = 0;
    for (size_t at = s.find(word); at != std::string::npos; at = s.find(word, at + 1)) {
        const size_t end = at + word.size();
        if (end >= s.size() || !std::isalpha(static_cast<unsigned char>(s[end]))) ++n;
    }
    return n;
}

// Widens byte by byte and does no UTF-8 decoding, so it fits ASCII text only. Names with other
// letters have to be added as wide literals, as the test of the non-ASCII destination does.
std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// Converts the pages with a fixed shape-id seed and returns the document's bytes.
std::string Convert(std::vector<CTextPage*> pages, const std::string& name = "out.rtf", bool* ok = nullptr) {
    // The folder lives until this function returns. The file's bytes are read into the result
    // before the folder and the file in it are removed, so callers get text and never a path.
    TempDir dir;
    CRTFWriter writer;
    const std::string path = dir.path + "/" + name;
    writer.initConvert(static_cast<int>(pages.size()), Wide(path), L"", L"",
                       &pb::FakeMeasure::Measure);
    // Seeding comes after initConvert and before the first page. With the same seed two
    // conversions of equal pages can be compared byte for byte.
    writer.SeedShapeIds(11);
    int n = 0;
    for (CTextPage* p : pages) writer.writePage(*p, ++n);
    const bool written = writer.writeRTFFile(Wide(dir.path));
    if (ok) *ok = written;
    // Convert takes over the pages it is given and deletes them, so a caller must pass freshly
    // built pages on each call and must not touch them afterwards. A failed write still gets here;
    // ok then holds false, and the result is whatever ReadFile finds at the path, an empty string
    // if there is no file.
    for (CTextPage* p : pages) delete p;
    return ReadFile(path);
}

// Sizes are in points and the writer puts out twips, twenty to the point: the default 612 by 792
// shows up in the expected text as \\paperw12240 and \\paperh15840.
CTextPage* Page(float w = 612, float h = 792) {
    auto* page = new CTextPage();
    page->m_layout = nsPDFData::CLayout(0, 0, w, h);
    return page;
}

nsPDFData::CImage* Jpeg(float x, float y) {
    auto* image = new nsPDFData::CImage();
    // The local array ends with this function, so its bytes are copied into a heap block that the
    // image can keep. m_nByteCount has to match the size of that block.
    const unsigned char bytes[] = {0xFF, 0xD8, 0xFF, 0xE0};
    image->m_nByteCount = 4;
    image->m_pData = new unsigned char[4];
    std::copy(bytes, bytes + 4, image->m_pData);
    image->m_layout = nsPDFData::CLayout(x, y, 50, 40);
    return image;
}

// The tests use one section as one paragraph: lines in the same section are expected to run
// together, and a new section starts a new paragraph.
pb::CTextLine* Section(std::initializer_list<pb::CTextLine*> lines) {
    return pb::Node(pb::CTextBase::emSection, lines);
}

// Each line is a single word 40 pt wide and 12 pt high. The fixed width is what the column test
// counts on, as 40 pt makes \\colw800.
pb::CTextLine* TextLine(const std::wstring& text, float x, float y, const std::wstring& font = L"Arial") {
    return pb::Line({pb::Word(text, {x, y, 40, 12}, 0, pb::Font(font))});
}

TEST(RtfWriter, EmptyPagesAndImageOnlyPages) {
    const std::string doc = Convert({Page(), Page(595, 842), Page()});
    // The first page has no break before it (\\sbknone), while the second opens with \\sbkpage and
    // states its own size: 595 pt * 20 = 11900 and 842 pt * 20 = 16840. An empty page still gets
    // one \\pard\\par, so that its section has a paragraph.
    EXPECT_NE(doc.find("\\paperh15840 \\sectd\\sbknone\\pard\\par\\sect\\sectd\\sbkpage\\paperw11900\\paperh16840\\pard\\par"),
              std::string::npos);
    EXPECT_EQ(rtftest::GroupProblem(doc), "");

    CTextPage* images = Page();
    images->m_lstImages.push_back(Jpeg(10, 10));
    const std::string withImage = Convert({images});
    // On a page with only an image the shape comes right after the section words, and the empty
    // paragraph that a blank page gets is not written.
    EXPECT_NE(withImage.find("\\sectd\\sbknone\n{\\shp{\\*\\shpinst"), std::string::npos);
    EXPECT_EQ(withImage.find("\\pard\\par"), std::string::npos);
}

TEST(RtfWriter, FloatingObjectsFollowTheBreakWordAndNumberAfterGraphics) {
    std::vector<CTextPage*> pages = {Page(), Page()};
    CTextPage* p = Page();
    p->m_lstTexts.push_back(pb::Flow({pb::Block({Section({TextLine(L"Body", 72, 72)})})}));
    // Four graphics come first in the stacking order. If they take 0 to 3, the two images get 4
    // and 5 and the text box gets 6, which are the \\shpz values checked below.
    for (int i = 0; i < 4; ++i) p->m_vecGraphics.push_back(pb::Graphic({0, 0, 10, 10}, {{{0, 0}, {10, 0}}}));
    for (auto* g : p->m_vecGraphics) g->m_bFilled = false;
    p->m_lstImages.push_back(Jpeg(100, 100));
    p->m_lstImages.push_back(Jpeg(200, 100));
    auto* box = new nsPDFData::CTextBox();
    box->m_layout = nsPDFData::CLayout(300, 300, 100, 20);
    box->m_pContent = pb::Block({Section({TextLine(L"Boxed", 300, 300, L"BoxFont")})});
    p->m_vecTextBoxes.push_back(box);
    pages.push_back(p);
    const std::string doc = Convert(pages);
    // Two empty pages stand before this one, so its section opens with a page break. The shapes
    // must follow that break word directly.
    EXPECT_NE(doc.find("\\sect\\sectd\\sbkpage\n{\\shp{\\*\\shpinst"), std::string::npos);
    const size_t frames = doc.find("\\sbkpage\n{\\shp{", doc.find("Body") == std::string::npos ? 0 : 0);
    // The page's size words and its first \\pard come after the last break word, which puts the
    // floating shapes between the break and the text of the flow.
    EXPECT_LT(doc.rfind("\\sbkpage"), doc.find("\\paperw12240\\paperh15840\\pard", frames));
    EXPECT_NE(doc.find("\\shpz4\n"), std::string::npos);
    EXPECT_NE(doc.find("\\shpz5\n"), std::string::npos);
    EXPECT_NE(doc.find("\\shpz6\n"), std::string::npos);
    // The box's font is met before the flow's.
    EXPECT_NE(doc.find("{\\f0\\fnil\\fcharset0 BoxFont;}{\\f1\\fnil\\fcharset0 Arial;}"), std::string::npos);
    EXPECT_EQ(rtftest::GroupProblem(doc), "");
}

// Three blocks in one flow make three columns. Each is 40 pt wide and starts 200 pt after the one
// before, so the gap is 160 pt: \\colw800 and \\colsr3200. The last column has no gap after it.
TEST(RtfWriter, ColumnsOfAFlowAndTheResetOnLaterPages) {
    CTextPage* p1 = Page();
    auto* b1 = pb::Block({Section({TextLine(L"one", 36, 72)})});
    auto* b2 = pb::Block({Section({TextLine(L"two", 236, 72)})});
    auto* b3 = pb::Block({Section({TextLine(L"three", 436, 72)})});
    p1->m_lstTexts.push_back(pb::Flow({b1, b2, b3}));
    CTextPage* p2 = Page();
    p2->m_lstTexts.push_back(pb::Flow({pb::Block({Section({TextLine(L"solo", 36, 72)})})}));
    const std::string doc = Convert({p1, p2});
    EXPECT_NE(doc.find("\\sectd\\sbknone\\cols3\\colno1\\colw800\\colsr3200\\colno2\\colw800\\colsr3200\\colno3\\colw800\\pard"),
              std::string::npos)
        << doc;
    // Three columns need two breaks between them. The plain substring count is enough here, since
    // \\cols, \\colno, \\colw and \\colsr do not contain \\column.
    EXPECT_EQ(Count(doc, "\\column"), 2u);
    // The second page has a single block, and its section says so outright with one column as wide
    // as the whole page, 612 * 20 = 12240, instead of keeping the three columns of the page
    // before.
    EXPECT_NE(doc.find("\\paperh15840\\cols1\\colno1\\colw12240\\pard"), std::string::npos);
}

// A paragraph that the foot of the first column cut runs on in the second: the break stands inside the
// paragraph, and the carried block adds none of its own.
TEST(RtfWriter, ParagraphCarriedIntoTheNextColumn) {
    CTextPage* page = Page();
    pb::CTextLine* carried = TextLine(L"two", 236, 72);
    // The line "two" lies in the first block but is placed at the top of the second column. This
    // flag asks for the break in front of the line, inside its paragraph.
    carried->m_bColumnBreakBefore = true;
    auto* b1 = pb::Block({Section({TextLine(L"one", 36, 700), carried})});
    auto* b2 = pb::Block({Section({TextLine(L"three", 236, 84)})});
    // Marks the second block as going on in a column that has already been entered. The third
    // block has no such mark and must bring its own break, which gives two in all.
    b2->m_bColumnCarried = true;
    auto* b3 = pb::Block({Section({TextLine(L"four", 436, 72)})});
    page->m_lstTexts.push_back(pb::Flow({b1, b2, b3}));
    const std::string doc = Convert({page});
    EXPECT_EQ(CountWord(doc, "\\column"), 2u) << doc;
    const size_t one = doc.find("one");
    const size_t two = doc.find("two");
    // Checked with ASSERT because the cut below depends on it: a missing word would make substr
    // throw, and a reversed order would make the length wrap round.
    ASSERT_TRUE(one != std::string::npos && two != std::string::npos && one < two) << doc;
    const std::string between = doc.substr(one, two - one);
    EXPECT_EQ(CountWord(between, "\\column"), 1u) << between;
    // CountWord is needed here, since a plain search for \\par would also count a \\pard between
    // the two words.
    EXPECT_EQ(CountWord(between, "\\par"), 0u) << between;
    const std::string after = doc.substr(doc.find("three"), doc.find("four") - doc.find("three"));
    EXPECT_EQ(CountWord(after, "\\column"), 1u) << after;
}

TEST(RtfWriter, ParagraphEndsOutsideAndInsideCells) {
    CTextPage* p = Page();
    p->m_lstTexts.push_back(pb::Flow({pb::Block({Section({TextLine(L"a", 72, 72), TextLine(L"b", 72, 86),
                                                           TextLine(L"c", 72, 100)})})}));
    // One row from y 200 to 240 and one column from x 72 to 272. Cell positions count from 1, so a
    // start and an end of {1, 1} cover just that one cell.
    auto* table = pb::Table({72, 200, 200, 40}, {200, 240}, {72, 272});
    auto* cell = new nsPDFData::CLogicUnitCell();
    cell->m_startCell = {1, 1};
    cell->m_endCell = {1, 1};
    cell->m_pContent = pb::Block({Section({TextLine(L"x1", 72, 200), TextLine(L"x2", 72, 214)}),
                                  Section({TextLine(L"y1", 72, 228), TextLine(L"y2", 72, 242)})});
    table->m_vecCells.push_back(cell);
    p->m_lstTexts.push_back(pb::Flow({pb::Block({Section({table})})}));
    const std::string doc = Convert({p});
    const std::string first = doc.substr(doc.find("\\sectd\\sbknone"));
    // Only the first flow is looked at, up to the section without a page break that opens the
    // second flow. Its three lines share one section and so end in a single \\par.
    EXPECT_EQ(CountWord(first.substr(0, first.find("\\sect\\sectd\\sbknone")), "\\par"), 1u);
    const std::string t = doc.substr(doc.find("\\trowd"));
    // Inside the cell both lines of the first section end with \\par. In the last section y1 runs
    // straight on into the font word of the next line, and y2 is closed by \\cell in place of
    // \\par.
    EXPECT_NE(t.find("x1\\charscalex100\\expnd0\\expndtw0  \\par"), std::string::npos) << t;
    EXPECT_NE(t.find("x2\\charscalex100\\expnd0\\expndtw0  \\par"), std::string::npos);
    EXPECT_NE(t.find("y1\\charscalex100\\expnd0\\expndtw0  \\f"), std::string::npos);
    EXPECT_NE(t.find("y2\\charscalex100\\expnd0\\expndtw0  \\cell"), std::string::npos);
    EXPECT_NE(t.find("\\row\\pard\\pard"), std::string::npos);
    EXPECT_EQ(rtftest::GroupProblem(doc), "");
}

TEST(RtfWriter, PageThatOpensWithATableKeepsItsPageBreak) {
    // LibreOffice drops a page break whose section opens with a table row and runs the pages together.
    auto tablePage = [] {
        // A lambda builds the page anew on each call, because Convert deletes what it is given and
        // the same page could not be passed twice.
        CTextPage* p = Page();
        auto* table = pb::Table({72, 72, 200, 40}, {72, 112}, {72, 272});
        auto* cell = new nsPDFData::CLogicUnitCell();
        cell->m_startCell = {1, 1};
        cell->m_endCell = {1, 1};
        cell->m_pContent = pb::Block({Section({TextLine(L"x", 80, 80)})});
        table->m_vecCells.push_back(cell);
        p->m_lstTexts.push_back(pb::Flow({pb::Block({Section({table})})}));
        return p;
    };
    CTextPage* text = Page();
    text->m_lstTexts.push_back(pb::Flow({pb::Block({Section({TextLine(L"t", 72, 72)})})}));
    const std::string doc = Convert({tablePage(), tablePage(), text});
    // A paragraph with an exact line height of 20 twips, which is 1 pt, and a font size of two
    // half-points, also 1 pt. It puts text before the table row while taking hardly any room.
    const std::string spacer = "\\pard\\sl-20\\slmult0\\fs2\\par";
    EXPECT_EQ(Count(doc, spacer), 1u) << "only the second page opens a new page with a table";
    const size_t second = doc.find("\\sbkpage");
    ASSERT_NE(second, std::string::npos);
    // The spacer has to stand after the break word and before the first row. Were it missing, find
    // would return npos, which is larger than any position, and the check would fail as well.
    EXPECT_LT(doc.find(spacer, second), doc.find("\\trowd", second));
    EXPECT_EQ(rtftest::GroupProblem(doc), "");
}

TEST(RtfWriter, FontsStayNumberedAcrossPagesAndDocEqualsRtf) {
    auto make = [] {
        CTextPage* a = Page();
        a->m_lstTexts.push_back(pb::Flow({pb::Block({Section({TextLine(L"A", 72, 72, L"Serif"), TextLine(L"B", 72, 90)})})}));
        CTextPage* b = Page();
        // The second page meets the two fonts in the opposite order, Arial before Serif. The
        // numbers must still be those of the first page, with Serif as 0 and Arial as 1.
        b->m_lstTexts.push_back(pb::Flow({pb::Block({Section({TextLine(L"C", 72, 72), TextLine(L"\u4E2D", 72, 90, L"Serif")})})}));
        return std::vector<CTextPage*>{a, b};
    };
    const std::string rtf = Convert(make(), "out.rtf");
    const std::string doc = Convert(make(), "out.doc");
    EXPECT_EQ(rtf, doc);
    EXPECT_NE(rtf.find("{\\fonttbl {\\f0\\fnil\\fcharset0 Serif;}{\\f1\\fnil\\fcharset0 Arial;}}"), std::string::npos);
    EXPECT_EQ(Count(rtf, "\\fcharset0"), 2u);
    EXPECT_NE(rtf.find("\\f0\\fs24\\cf1\\b0\\i0\\charscalex100\\expnd0\\expndtw0 \\u20013?"), std::string::npos);
    // Read as unsigned char, since a plain char may be signed and a byte above 127 would then pass
    // as a negative number.
    for (unsigned char c : rtf) ASSERT_LT(c, 0x80);
}

TEST(RtfWriter, UnwritableDestinationFailsAndLeavesNothing) {
    TempDir dir;
    CRTFWriter writer;
    const std::string missing = dir.path + "/no/such/folder/out.rtf";
    writer.initConvert(1, Wide(missing), L"", L"", &pb::FakeMeasure::Measure);
    CTextPage* p = Page();
    writer.writePage(*p, 1);
    // The page is gone before writeRTFFile runs, so writePage must have taken everything it needs
    // from it.
    delete p;
    EXPECT_FALSE(writer.writeRTFFile(Wide(dir.path)));
    EXPECT_NE(access(missing.c_str(), F_OK), 0);

    // A non-ASCII destination is reached through its UTF-8 bytes.
    CRTFWriter named;
    // The accented letters are appended as wide characters, because Wide would turn each byte of
    // their UTF-8 form into a character of its own.
    const std::wstring path = Wide(dir.path) + L"/\u00E9t\u00E9.rtf";
    named.initConvert(1, path, L"", L"", &pb::FakeMeasure::Measure);
    CTextPage* q = Page();
    named.writePage(*q, 1);
    delete q;
    EXPECT_TRUE(named.writeRTFFile(Wide(dir.path)));
    EXPECT_EQ(access((dir.path + "/\xC3\xA9t\xC3\xA9.rtf").c_str(), F_OK), 0);
}

}  // namespace

namespace {

// Real readers get the escaped text back: full-width parentheses, an ideograph, braces and backslashes.
TEST(RtfWriterReaders, UnrtfAndLibreOfficeReadTheEscapedText) {
    // The exit status of the shell's lookup tells whether the tool is there. Without it the test
    // is skipped and not failed.
    if (std::system("command -v unrtf >/dev/null 2>&1") != 0) GTEST_SKIP() << "unrtf is not installed";
    TempDir dir;
    const std::string path = dir.path + "/escaped.rtf";
    CRTFWriter writer;
    writer.initConvert(1, Wide(path), L"", L"", &pb::FakeMeasure::Measure);
    CTextPage* p = Page();
    // The words lie 8 pt apart (the first ends at 102, the next starts at 110), and the readers
    // are expected to show that gap as one space.
    p->m_lstTexts.push_back(pb::Flow({pb::Block({Section({pb::Line({pb::Word(L"\uFF08X\uFF09", {72, 72, 30, 12}),
                                                                      pb::Word(L"\u4E2D", {110, 72, 12, 12}),
                                                                      pb::Word(L"a{b}\\c", {130, 72, 30, 12})})})})}));
    writer.writePage(*p, 1);
    delete p;
    ASSERT_TRUE(writer.writeRTFFile(Wide(dir.path)));
    // unrtf's text mode prints every character above 127 as "?", so its HTML mode shows the code points. It
    // also drops the letters that follow a \u escape within one word, so only whole escaped words are checked.
    const std::string html = dir.path + "/escaped.html";
    ASSERT_EQ(std::system(("unrtf --html '" + path + "' > '" + html + "' 2>/dev/null").c_str()), 0);
    const std::string out = ReadFile(html);
    EXPECT_NE(out.find("&#65288;"), std::string::npos) << out;
    EXPECT_NE(out.find("&#20013; a{b}\\c"), std::string::npos) << out;

    // Without LibreOffice the test ends here and passes on the unrtf checks alone.
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) return;
    // The profile is kept inside the temporary folder, so the run does not share the user's own
    // profile or its lock and is cleaned up with the rest. The cd makes escaped.txt land in that
    // folder too.
    const std::string cmd = "cd '" + dir.path + "' && soffice -env:UserInstallation=file://" + dir.path +
                            "/profile --headless --convert-to txt:Text escaped.rtf >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string lo = ReadFile(dir.path + "/escaped.txt");
    EXPECT_NE(lo.find("\xEF\xBC\x88X\xEF\xBC\x89 \xE4\xB8\xAD"), std::string::npos) << lo;
    EXPECT_NE(lo.find("a{b}\\c"), std::string::npos) << lo;
}

}  // namespace
