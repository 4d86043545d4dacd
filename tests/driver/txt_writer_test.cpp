// Plain-text output of the legacy writer: the text of hand-built pages byte for byte, the file's
// mark and line ends, page banners, when no file is made, replacing an existing destination,
// invalid characters, and the writer driven by ConvertModule with a fake reader.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Common/BaseData/BaseData.h"
#include "DocxLibOld/DocxGenerate/DocxWriterOld.h"
#include "DocxLibOld/DocxGenerate/PageWriter.h"
#include "Driver/WriterTable.h"
#include "driver_fakes.h"

namespace driver_test {
namespace {

using nsDocxWriterOld::CDocxWriter;
using nsDocxWriterOld::CPageWriter;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using PagePtr = std::unique_ptr<CTextPage>;

// ---------------------------------------------------------------------------------------------
// Page builder: elements are owned by whatever they are added to.

CTextLine* Line(std::initializer_list<std::wstring> words) {
    // Words built here get text only, with layout and font left at their defaults. The cases built
    // on this helper expect a space between any two words, so a case about touching words needs
    // LaidLine instead.
    auto* line = new CTextLine(CTextBase::emLine);
    for (const std::wstring& text : words) {
        auto* word = new nsPDFData::CTextWord();
        word->m_wstrText = text;
        line->m_lstWords.push_back(word);
    }
    return line;
}

// A line of words placed on the page: text, left x, top y, width, height, font size.
struct Placed {
    std::wstring text;
    // Brace lists fill these by position, so {L"45", 106, 104, 7, 7, 7} is a word from x 106 to
    // 113 and from y 104 to 111, at font size 7.
    float x, y, w, h, size;
};
CTextLine* LaidLine(std::initializer_list<Placed> words) {
    auto* line = new CTextLine(CTextBase::emLine);
    for (const Placed& p : words) {
        auto* word = new nsPDFData::CTextWord();
        word->m_wstrText = p.text;
        word->m_layout = nsPDFData::CLayout(p.x, p.y, p.w, p.h);
        word->m_font.m_fSize = p.size;
        line->m_lstWords.push_back(word);
    }
    return line;
}

// Blocks and flows are the same class as lines and differ by type tag. Their content hangs in
// m_lstChildren, while the words of a line sit in m_lstWords; the text box cases depend on that
// difference. An empty list is allowed and gives a node without children.
CTextLine* Node(CTextBase::eTextType type, std::initializer_list<CTextLine*> children) {
    auto* node = new CTextLine(type);
    for (CTextLine* child : children) node->m_lstChildren.push_back(child);
    return node;
}
// The nesting the cases use is page, flow, block, line. Nothing here checks it, so a line put
// straight into a flow would still compile.
CTextLine* Block(std::initializer_list<CTextLine*> lines) { return Node(CTextBase::emBlock, lines); }
CTextLine* Flow(std::initializer_list<CTextLine*> blocks) { return Node(CTextBase::emFlow, blocks); }

// Flows go onto the page as they are, while each box content is first wrapped in a new CTextBox. A
// null content is accepted and makes a box whose m_pContent is null, as the TextBoxWithoutContent
// case needs.
PagePtr Page(std::initializer_list<CTextLine*> flows, std::initializer_list<CTextBase*> boxContents = {}) {
    auto page = std::make_unique<CTextPage>();
    for (CTextLine* flow : flows) page->m_lstTexts.push_back(flow);
    for (CTextBase* content : boxContents) {
        auto* box = new nsPDFData::CTextBox();
        box->m_pContent = content;
        page->m_vecTextBoxes.push_back(box);
    }
    return page;
}

const std::string kBom = "\xEF\xBB\xBF";
// The parentheses matter: with braces the string would hold two characters, the one with code 28
// and a star.
const std::string kStars(28, '*');

// There is a space before the number but none after it. Banner(2) is 28 stars, " Page 2", 28 stars
// and CR LF, 65 bytes in all; a longer number makes the line longer, as the stars are not trimmed
// to fit.
std::string Banner(int n) { return kStars + " Page " + std::to_string(n) + kStars + "\r\n"; }
std::wstring WBanner(int n) {
    // The named copy is needed because both iterators must come from one string; two calls to
    // Banner would give iterators into two different temporaries. Widening char by char is right
    // here because a banner is pure ASCII.
    const std::string b = Banner(n);
    return std::wstring(b.begin(), b.end());
}

// Binary mode keeps CR LF pairs as they are on every platform. A file that can't be opened reads
// as an empty string, so a missing file shows up as a failed comparison and not as an exception.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TxtWriterTest : public ::testing::Test {
protected:
    void Init(bool banners, const std::string& name = "out.txt") {
        // The page count is taken from the pages vector at this moment, so a test has to fill the
        // vector before it calls Init or Convert.
        writer.initConvert(static_cast<int>(pages.size()), nsPDFData::emTxt, nsPDFData::emWordOption1, dir.W(name),
                           L"/res/", dir.W() + L"/", banners, &GetWidthOfString);
    }
    // Init, every page at positions 1..N, then the final write.
    bool Convert(bool banners, const std::string& name = "out.txt") {
        Init(banners, name);
        // Positions start at 1 while the vector starts at 0, so pages[0] is written as position 1
        // and gets the banner of page 1.
        for (size_t i = 0; i < pages.size(); ++i) writer.writePage(*pages[i], static_cast<int>(i + 1));
        return writer.writeTxtFile(dir.W());
    }

    // Members are destroyed in reverse order, so the folder object outlives both the writer and
    // the pages.
    ScratchDir dir;
    CDocxWriter writer;
    std::vector<PagePtr> pages;
};

// ---------------------------------------------------------------------------------------------
// The text of one page

struct PageTextCase {
    const char* name;
    // A factory and not a ready page: gtest copies parameter values, and a unique_ptr can't be
    // copied. Each run of the test also gets a fresh page this way.
    std::function<PagePtr()> make;
    bool banners;
    int number;
    std::wstring expected;
    // gtest finds this friend through the argument's type and prints the case name in place of a
    // raw byte dump of the struct.
    friend void PrintTo(const PageTextCase& c, std::ostream* os) { *os << c.name; }
};

class PageTextTest : public TxtWriterTest, public ::testing::WithParamInterface<PageTextCase> {};

// Checks the wide string of one page before any file is involved, so the expected texts have
// neither the mark nor UTF-8 bytes.
TEST_P(PageTextTest, TextOfThePage) {
    const PageTextCase& c = GetParam();
    const PagePtr page = c.make();
    EXPECT_EQ(CPageWriter::getPageTextString(*page, c.number, c.banners), c.expected);
}

// The expected strings follow one scheme: each block ends with a line end, each flow adds one
// more, and each text box ends with one. Two blocks x and y in one flow therefore give "x", "y"
// and an empty line, and a flow holding one block without lines gives two bare line ends. The
// lambda at the end turns the case name into the test name, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PageTextTest,
    ::testing::Values(
        PageTextCase{"NoText", [] { return Page({}); }, false, 1, L""},
        PageTextCase{"OneWord", [] { return Page({Flow({Block({Line({L"w"})})})}); }, false, 1, L"w\r\n\r\n"},
        PageTextCase{"TwoFlowsInOrder",
                     [] { return Page({Flow({Block({Line({L"a"})})}), Flow({Block({Line({L"b"})})})}); }, false, 1,
                     L"a\r\n\r\nb\r\n\r\n"},
        PageTextCase{"LinesOfABlockJoinWithSpaces",
                     [] { return Page({Flow({Block({Line({L"one", L"two"}), Line({L"three"})})})}); }, false, 1,
                     L"one two three\r\n\r\n"},
        PageTextCase{"EachBlockIsALine",
                     [] { return Page({Flow({Block({Line({L"x"})}), Block({Line({L"y"})})})}); }, false, 1,
                     L"x\r\ny\r\n\r\n"},
        // Pieces of one word the model keeps apart (a subscript, another colour) touch on the page.
        PageTextCase{"TouchingWordsTakeNoSpace",
                     [] {
                         // Traced by x: T ends at 106 where 45 starts, so no space. 45 ends at 113
                         // and "is" starts at 115, a gap of 2; "is" ends at 123 and "set" starts
                         // at 124.4, a gap of 1.4; "set" ends at 137.4 and "apart" starts at 139,
                         // a gap of 1.6. All three gaps give a space. "apart" ends at 159 where
                         // "below" starts, but "below" begins at y 112, under the bottom of
                         // "apart" at 110, so it takes a space although the x values meet.
                         return Page({Flow({Block({LaidLine({{L"T", 100, 100, 6, 10, 10},
                                                             {L"45", 106, 104, 7, 7, 7},
                                                             {L"is", 115, 100, 8, 10, 10},
                                                             {L"set", 124.4f, 100, 13, 10, 10},
                                                             {L"apart", 139, 100, 20, 10, 10},
                                                             {L"below", 159, 112, 20, 10, 10}})})})});
                     },
                     false, 1, L"T45 is set apart below\r\n\r\n"},
        PageTextCase{"VerticalBoxKeepsItsSpaces",
                     [] {
                         auto page = Page({}, {LaidLine({{L"a", 100, 100, 10, 10, 10}, {L"b", 100, 110, 10, 10, 10}})});
                         // The two words touch from top to bottom, a ending at y 110 where b
                         // starts. The rotation is set afterwards because Page has no parameter
                         // for it.
                         page->m_vecTextBoxes.front()->m_iRotation = 270;
                         return page;
                     },
                     false, 1, L"a b\r\n"},
        PageTextCase{"EmptyFlow", [] { return Page({Flow({})}); }, false, 1, L"\r\n"},
        PageTextCase{"BlockWithoutLines", [] { return Page({Flow({Block({})})}); }, false, 1, L"\r\n\r\n"},
        PageTextCase{"WordsTakenUnchanged", [] { return Page({Flow({Block({Line({L" <a&b> ", L"\t\""})})})}); },
                     false, 1, L" <a&b>  \t\"\r\n\r\n"},
        PageTextCase{"TextBoxesAfterFlows",
                     [] { return Page({Flow({Block({Line({L"body"})})})}, {Line({L"box", L"one"}), Line({L"two"})}); },
                     false, 1, L"body\r\n\r\nbox one\r\ntwo\r\n"},
        // Only the words held directly by a box's content are taken.
        PageTextCase{"TextBoxHoldingABlock", [] { return Page({}, {Block({Line({L"deep"})})}); }, false, 1, L"\r\n"},
        PageTextCase{"TextBoxWithoutContent", [] { return Page({}, {nullptr}); }, false, 1, L"\r\n"},
        PageTextCase{"BannerOnly", [] { return Page({}); }, true, 2, WBanner(2)},
        PageTextCase{"BannerThenText", [] { return Page({Flow({Block({Line({L"w"})})})}); }, true, 120,
                     WBanner(120) + L"w\r\n\r\n"}),
    [](const ::testing::TestParamInfo<PageTextCase>& info) { return std::string(info.param.name); });

// Most expected texts here are put together by Banner, so a slip in that helper could go along
// with the same slip in the writer. This literal pins the line independently of it.
TEST(TxtBanner, IsTheExactLine) {
    const PagePtr page = Page({});
    EXPECT_EQ(CPageWriter::getPageTextString(*page, 2, true),
              L"**************************** Page 2****************************\r\n");
}

// ---------------------------------------------------------------------------------------------
// The file

// One flow of two blocks (a line of two words and a line of one word; a line of one word) and a
// text box of two words, as the second page of a job with banners.
TEST_F(TxtWriterTest, WorkedExampleByteForByte) {
    pages.push_back(Page({}));
    pages.push_back(Page({Flow({Block({Line({L"one", L"two"}), Line({L"three"})}), Block({Line({L"four"})})})},
                         {Line({L"box", L"words"})}));
    ASSERT_TRUE(Convert(true));
    // The first page has no flows and adds its banner alone. On the second, the two lines of the
    // first block join into one, "four" is the second block, the bare line end closes the flow,
    // and the box comes last. The mark stands once, before the first banner, and not before each
    // page.
    EXPECT_EQ(ReadBytes(dir.S("out.txt")), kBom + Banner(1) + Banner(2) +
                                               "one two three\r\n"
                                               "four\r\n"
                                               "\r\n"
                                               "box words\r\n");
}

TEST_F(TxtWriterTest, Utf8WithMarkAndCrLfOnly) {
    pages.push_back(Page({Flow({Block({Line({L"caf\u00e9", L"\u4e2d"}), Line({L"\U0001F600"})})}),
                          Flow({Block({Line({L"x"})})})},
                         {Line({L"box"})}));
    pages.push_back(Page({Flow({Block({Line({L"next"})})})}));
    ASSERT_TRUE(Convert(true));
    const std::string bytes = ReadBytes(dir.S("out.txt"));
    ASSERT_EQ(bytes.compare(0, 3, kBom), 0);
    // Both neighbours are bounds-checked before they are read, so a line feed at the very start or
    // a return at the very end counts as a failure. The loop reports the offset of a bad line end,
    // which the full comparison below would not point out.
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare line feed at " << i;
        } else if (bytes[i] == '\r') {
            EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "bare return at " << i;
        }
    }
    // U+00E9 takes two bytes, U+4E2D three and U+1F600 four, so the text covers every UTF-8 length
    // from one to four bytes.
    EXPECT_EQ(bytes, kBom + Banner(1) + "caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80\r\n\r\nx\r\n\r\nbox\r\n" +
                         Banner(2) + "next\r\n\r\n");
}

struct EmptyCase {
    const char* name;
    int pageCount;
    bool banners;
    // Expected both as the result of the final write and as the presence of the file, so the two
    // can't drift apart.
    bool written;
    std::string content;  // after the mark
    friend void PrintTo(const EmptyCase& c, std::ostream* os) { *os << c.name; }
};

class EmptyOutputTest : public TxtWriterTest, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyOutputTest, FileOnlyWhenThereIsText) {
    const EmptyCase& c = GetParam();
    // These pages have neither flows nor boxes, so only a banner can give them text.
    for (int i = 0; i < c.pageCount; ++i) pages.push_back(Page({}));
    EXPECT_EQ(Convert(c.banners), c.written);
    EXPECT_EQ(fileExist(dir.W("out.txt")), c.written);
    if (c.written) {
        EXPECT_EQ(ReadBytes(dir.S("out.txt")), kBom + c.content);
    }
}

// Banners count as text, but they come with pages: two empty pages with banners make a file, while
// no pages with banners make none.
INSTANTIATE_TEST_SUITE_P(Pages, EmptyOutputTest,
                         ::testing::Values(EmptyCase{"NoPages", 0, false, false, ""},
                                           EmptyCase{"NoPagesWithBanners", 0, true, false, ""},
                                           EmptyCase{"EmptyPages", 2, false, false, ""},
                                           EmptyCase{"EmptyPagesWithBanners", 2, true, true, Banner(1) + Banner(2)}),
                         [](const ::testing::TestParamInfo<EmptyCase>& info) { return std::string(info.param.name); });

TEST_F(TxtWriterTest, AnEmptyFlowStillMakesAFile) {
    // A flow without blocks still adds its own line end. That is enough to count as text, unlike a
    // page without flows, and the file is the mark plus two bytes.
    pages.push_back(Page({Flow({})}));
    EXPECT_TRUE(Convert(false));
    EXPECT_EQ(ReadBytes(dir.S("out.txt")), kBom + "\r\n");
}

TEST_F(TxtWriterTest, ReplacesAnExistingDestination) {
    {
        // The inner scope closes the stream, so the old text is on disk and the file is free
        // before the writer opens it. The old text is longer than the 10 bytes that replace it, so
        // a file written over without being cut short would show a leftover tail.
        std::ofstream old(dir.S("out.txt"), std::ios::binary);
        old << "an older and much longer file that must not survive\n";
    }
    pages.push_back(Page({Flow({Block({Line({L"new"})})})}));
    ASSERT_TRUE(Convert(false));
    EXPECT_EQ(ReadBytes(dir.S("out.txt")), kBom + "new\r\n\r\n");
    // A second final write gives the same file, not two copies of the text.
    ASSERT_TRUE(writer.writeTxtFile(dir.W()));
    EXPECT_EQ(ReadBytes(dir.S("out.txt")), kBom + "new\r\n\r\n");
}

TEST_F(TxtWriterTest, InvalidCodePointKeepsTheRestOfTheText) {
    // The first two values are the ends of the surrogate range, and the third is one past the
    // highest code point, 0x10FFFF. The third needs a wchar_t wider than 16 bits to keep its
    // value.
    for (const wchar_t bad : {static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0xDFFF),
                              static_cast<wchar_t>(0x110000)}) {
        // The same writer runs all three jobs, so the pages of the last round must go before the
        // next one is counted.
        pages.clear();
        pages.push_back(Page({Flow({Block({Line({L"before"}), Line({std::wstring(L"a") + bad + L"b", L"after"})})})},
                             {Line({L"box"})}));
        ASSERT_TRUE(Convert(false)) << static_cast<unsigned>(bad);
        // The bad character becomes U+FFFD, bytes EF BF BD, and its neighbours a and b stay in the
        // word. The literal is split after \xBD because b is a hex digit and would otherwise be
        // read as part of the escape.
        EXPECT_EQ(ReadBytes(dir.S("out.txt")), kBom + "before a\xEF\xBF\xBD" "b after\r\n\r\nbox\r\n")
            << static_cast<unsigned>(bad);
    }
}

TEST_F(TxtWriterTest, EachJobStartsFromNothing) {
    pages.push_back(Page({Flow({Block({Line({L"first"})})})}));
    ASSERT_TRUE(Convert(true, "one.txt"));
    pages.clear();
    pages.push_back(Page({Flow({Block({Line({L"second"})})})}));
    // The writer is the same object as for one.txt. Text or the banner setting left over from the
    // first job would show in two.txt as "first" or as a banner line.
    ASSERT_TRUE(Convert(false, "two.txt"));
    EXPECT_EQ(ReadBytes(dir.S("one.txt")), kBom + Banner(1) + "first\r\n\r\n");
    EXPECT_EQ(ReadBytes(dir.S("two.txt")), kBom + "second\r\n\r\n");
}

TEST_F(TxtWriterTest, UnwritableDestinationReportsFailure) {
    pages.push_back(Page({Flow({Block({Line({L"text"})})})}));
    // Nothing here creates the folder "missing", so the destination can't be opened. The page does
    // have text, so the false result can't come from the rule that a job without text makes no
    // file.
    EXPECT_FALSE(Convert(false, "missing/out.txt"));
    EXPECT_FALSE(fileExist(dir.W("missing/out.txt")));
    MakeDestination(dir.W("folder.txt"), true);
    EXPECT_FALSE(Convert(false, "folder.txt"));
}

// The Word output with OCR is not built yet: its pages collect no text and nothing is written.
TEST_F(TxtWriterTest, WordOutputWritesNoText) {
    auto page = Page({Flow({Block({Line({L"text"})})})});
    // Calls the writer directly because the fixture's Init is fixed to plain text. Banners are on,
    // so the empty body below shows that not even a banner is collected for this type.
    writer.initConvert(1, nsPDFData::emDocx, nsPDFData::emWordOption1, dir.W("out.docx"), L"/res/", dir.W() + L"/",
                       true, &GetWidthOfString);
    writer.writePage(*page, 1);
    EXPECT_TRUE(writer.body.empty());
    EXPECT_FALSE(writer.writeTxtFile(dir.W()));
    EXPECT_FALSE(writer.writeDocxFile(dir.W()));
    EXPECT_FALSE(fileExist(dir.W("out.docx")));
}

// ---------------------------------------------------------------------------------------------
// Through the driver, with a fake reader and the real writer

class TxtJobTest : public ::testing::Test {
protected:
    TxtJobTest() : module(ServicesWithRealTextWriter()) {}

    // The writer table over a writer set whose legacy Word writer, the text writer, is this one.
    ConvertModule::Services ServicesWithRealTextWriter() {
        ConvertModule::Services s = fakes.Services();
        // A writer put in given is used by the table in place of one it would make itself. The set
        // holds a plain pointer to the fixture's member.
        writers.docxOld.given = &writer;
        // The lambda captures the fixture, so the module that holds it must not outlive the
        // fixture. The real MakeJobWriter runs here, which puts the table's own choice of writer
        // under test too.
        s.makeJobWriter = [this](const ConvertModule::TargetObj& job) { return MakeJobWriter(writers, job); };
        return s;
    }

    ConvertModule::TargetObj Job(std::vector<int> sourcePages, bool banners) {
        ConvertModule::TargetObj job;
        job.m_wstrSrcFile = L"/in/doc.pdf";
        job.m_wstrDestDir = dir.W();
        job.m_wstrDestFile = dir.W("doc.txt");
        job.m_vecPages = std::move(sourcePages);
        job.m_fileType = nsPDFData::emTxt;
        job.m_read.wordOption = nsPDFData::emWordOption1;
        job.m_fileIndex = 1;
        job.m_textOption.pageBanners = banners;
        return job;
    }

    FakeServices fakes;
    CDocxWriter writer;
    SWriterSet writers;
    // Must stay below fakes, writer and writers: the constructor builds it from
    // ServicesWithRealTextWriter, which uses all three, and members are built in the order they
    // are declared.
    ConvertModule module;
    ScratchDir dir;
};

TEST_F(TxtJobTest, BannersCountTheSelectedPages) {
    // The fake reader writes the source page number into the text, so a page's origin can be told
    // apart from its place in the output.
    fakes.reader.fillPage = [](CTextPage& page, int pageNum) {
        AddTextLine(page, L"source" + std::to_wstring(pageNum));
    };
    ConvertModule::TargetObj job = Job({3, 4, 5}, true);
    EXPECT_EQ(ConvertModule::Convert(job, &module), ConvertModule::emConvertSucceeded);
    // Source pages 3, 4 and 5 stand at positions 1, 2 and 3, so "source3" follows the banner of
    // page 1.
    EXPECT_EQ(ReadBytes(dir.S("doc.txt")), kBom + Banner(1) + "source3\r\n\r\n" + Banner(2) + "source4\r\n\r\n" +
                                               Banner(3) + "source5\r\n\r\n");
    EXPECT_TRUE(module.m_vecNoTextFiles.empty());
}

TEST_F(TxtJobTest, DocumentWithoutTextMakesNoFileAndIsNoFailure) {
    ConvertModule::TargetObj job = Job({1, 2}, false);
    EXPECT_EQ(ConvertModule::Convert(job, &module), ConvertModule::emConvertSucceeded);
    EXPECT_FALSE(fileExist(dir.W("doc.txt")));
    // The job counts as a success, and the source path in this list is the only sign that no file
    // was made.
    EXPECT_EQ(module.m_vecNoTextFiles, std::vector<std::wstring>{L"/in/doc.pdf"});

    // With banners the file holds them alone.
    module.m_vecNoTextFiles.clear();
    ConvertModule::TargetObj withBanners = Job({1, 2}, true);
    EXPECT_EQ(ConvertModule::Convert(withBanners, &module), ConvertModule::emConvertSucceeded);
    EXPECT_EQ(ReadBytes(dir.S("doc.txt")), kBom + Banner(1) + Banner(2));
}

TEST_F(TxtJobTest, TextThatCannotBeWrittenFailsTheFile) {
    fakes.reader.fillPage = [](CTextPage& page, int) { AddTextLine(page, L"hello"); };
    ConvertModule::TargetObj job = Job({1}, false);
    // The writer's final write gives false both for a job without text and for a destination it
    // can't open. The driver has to keep them apart: with text on the page, this one must end as a
    // failure.
    job.m_wstrDestFile = dir.W("missing/doc.txt");
    EXPECT_EQ(ConvertModule::Convert(job, &module), ConvertModule::emConvertFailed);
}

}  // namespace
}  // namespace driver_test
