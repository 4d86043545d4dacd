// Which analysis passes a page read runs, in which order and with which flags, for every destination;
// and the state a read leaves behind. A recording pass table stands in for the analysis library.

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/BaseData/BaseData.h"
#include "PdfCapture/Capture/CaptureState.h"
#include "PdfCapture/MuInterface.h"
#include "pipeline/reader_support.h"
#include "Pipeline/PagePasses.h"
#include "Pipeline/PassTable.h"
#include "Pipeline/PagePipeline.h"
#include "capture/jpeg_test_support.h"
#include "capture/page_dump.h"

using namespace nsPipeline;
using namespace nsPDFData;

namespace {

// Replaces each analysis pass with a function that appends its name and flags to one shared list,
// then compares that list with the expected sequence. Some tests call the pass runners directly on
// hand-made pages, so only the settings decide the outcome; others read fixture PDFs through the
// reader, with either the recording table or the real passes, and inspect the page tree, the
// picture files and the capture state. The list is global and survives from test to test, so it
// has to be cleared right before the call whose passes are to be checked.
std::vector<std::string> g_calls;

// Spells flags as words, so that recorded calls can be compared with the literal strings in the
// tables of cases.
std::string B(bool v) { return v ? "true" : "false"; }

// Searches depth first and stops at the first word whose link kind is above zero. Null nodes,
// pages and tables count as unlinked, so a link inside a table is not noticed.
bool AnyWordLinked(const CTextBase* t) {
    if (t == nullptr) return false;
    if (t->m_type == CTextBase::emWord) return static_cast<const CTextWord*>(t)->m_link.m_iKind > 0;
    if (t->m_type == CTextBase::emPage || t->m_type == CTextBase::emTable) return false;
    const auto* l = static_cast<const CTextLine*>(t);
    for (const CTextBase* c : l->m_lstChildren)
        if (AnyWordLinked(c)) return true;
    for (const CTextBase* w : l->m_lstWords)
        if (AnyWordLinked(w)) return true;
    return false;
}

// Notes "links" once, before the first layout pass that sees linked words.
void NoteLinks(CTextPage* page) {
    // Returns after the first hit, so one call adds at most one entry however many words are
    // linked. With no linked word it adds nothing, which is how a test can tell whether links were
    // bound before the pass ran.
    for (const CTextBase* t : page->m_lstTexts) {
        if (AnyWordLinked(t)) {
            g_calls.push_back("links");
            return;
        }
    }
}

SPassTable RecordingTable() {
    // The braces give each entry a defined initial value, even one that is not assigned below.
    SPassTable t{};
    t.GetTextAttrGraphics = [](CTextPage*, std::vector<CGraphicsLine*>&, std::vector<CGraphicsLine*>&, bool no) {
        g_calls.push_back("GetTextAttrGraphics(" + B(no) + ")");
    };
    t.TextLineFilter = [](CTextPage*, const std::vector<CGraphicsLine*>&, std::vector<CGraphicsLine*>&, bool no) {
        g_calls.push_back("TextLineFilter(" + B(no) + ")");
    };
    t.TableFilter = [](CTextPage*, std::vector<CGraphicsLine*>&, bool byData, bool minDivide) {
        g_calls.push_back("TableFilter(" + B(byData) + ", " + B(minDivide) + ")");
    };
    // Records the number of areas and the rotation, not the areas themselves: one area at 90
    // degrees reads TableFilterCustomized(1, 90).
    t.TableFilterCustomized = [](CTextPage*, std::vector<CGraphicsLine*>&, const std::vector<CGrid*>& areas, int rot) {
        g_calls.push_back("TableFilterCustomized(" + std::to_string(areas.size()) + ", " + std::to_string(rot) + ")");
    };
    t.ClearGraphicsLinesForTable = [](std::vector<CGraphicsLine*>&) { g_calls.push_back("ClearGraphicsLinesForTable"); };
    t.GraphicsFilter = [](CTextPage*) { g_calls.push_back("GraphicsFilter"); };
    t.ImageWordFilter = [](CTextPage*) { g_calls.push_back("ImageWordFilter"); };
    t.SortImageByYPos = [](CTextPage*) { g_calls.push_back("SortImageByYPos"); };
    // NoteLinks runs before the name is added, so a bound link shows up as "links" directly ahead
    // of the layout pass. The PptFilter and EPubTextFilter entries do the same; the OCR variants
    // do not.
    t.WordFilter = [](CTextPage* p) {
        NoteLinks(p);
        g_calls.push_back("WordFilter");
    };
    t.PptFilter = [](CTextPage* p, bool presentation) {
        NoteLinks(p);
        g_calls.push_back("PptFilter(" + B(presentation) + ")");
    };
    // The four flags are recorded in argument order, so a caller that swaps two differing ones
    // fails the comparison.
    t.ParagraphFilter = [](CTextPage*, bool a, bool b, bool c, bool d) {
        g_calls.push_back("ParagraphFilter(" + B(a) + ", " + B(b) + ", " + B(c) + ", " + B(d) + ")");
    };
    t.EPubTextFilter = [](CTextPage* p) {
        NoteLinks(p);
        g_calls.push_back("EPubTextFilter");
    };
    t.linesToSectionForEPub = [](CTextPage*) { g_calls.push_back("linesToSectionForEPub"); };
    t.WordFilterOCR = [](CTextPage*) { g_calls.push_back("WordFilterOCR"); };
    t.PptFilterOCR = [](CTextPage*, bool presentation) { g_calls.push_back("PptFilterOCR(" + B(presentation) + ")"); };
    return t;
}

// Lives for the whole run, as readers keep its address in their settings.
const SPassTable kRecording = RecordingTable();

// Turns the UTF-8 path of a fixture file into the wide string that Open() takes.
std::wstring Fixture(const std::string& name) {
    std::wstring wide;
    utf8string_to_wstring(std::string(VELMORA_FIXTURES_DIR) + "/" + name, wide);
    return wide;
}

// The table passes expected when tables are built automatically, with byData false and
// minimunDivide true. The second entry changes with those two settings.
const std::vector<std::string> kTables = {"TextLineFilter(false)", "TableFilter(false, true)",
                                          "ClearGraphicsLinesForTable"};

// Concatenates the lists in the given order, so cases can share kTables and add their own passes
// after it.
std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Every word's text below node, table cells included.
void CollectWords(const CTextBase* node, std::vector<std::wstring>& out) {
    // Unlike the link search above, this one descends into tables. A checked cast is used, so a
    // node that is neither a word nor a CTextLine is passed over.
    if (node == nullptr) return;
    if (node->m_type == CTextBase::emWord) {
        out.push_back(static_cast<const CTextWord*>(node)->m_wstrText);
        return;
    }
    const auto* n = dynamic_cast<const CTextLine*>(node);
    if (n == nullptr) return;
    for (const CTextBase* w : n->m_lstWords) CollectWords(w, out);
    for (const CTextBase* c : n->m_lstChildren) CollectWords(c, out);
    if (const auto* t = dynamic_cast<const CLogicTable*>(node))
        for (const CLogicUnitCell* cell : t->m_vecCells)
            if (cell != nullptr) CollectWords(cell->m_pContent, out);
}

// The words a writer can reach: the text list and the text boxes, sorted.
std::vector<std::wstring> WrittenWords(const CTextPage& page) {
    std::vector<std::wstring> out;
    for (const CTextBase* e : page.m_lstTexts) CollectWords(e, out);
    for (const CTextBox* box : page.m_vecTextBoxes)
        if (box != nullptr) CollectWords(box->m_pContent, out);
    // Sorting makes the comparison independent of tree order. Duplicates stay, so a word reachable
    // both in a line and in a table cell would show up twice.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(PipelinePasses, OrderForEveryDestination) {
    struct Case {
        const char* name;
        EFileType type;
        EWordOption option;
        // Set only in one EPUB case, where it brings in the table passes that a book otherwise
        // goes without.
        bool tableToImage;
        // Set only in one EPUB case, where it adds ImageWordFilter and SortImageByYPos ahead of
        // the text pass.
        bool needImage;
        std::vector<std::string> passes;
    };
    const std::vector<std::string> wordAndParagraph = {"WordFilter", "ParagraphFilter(false, true, false, false)"};
    // Three option values are tried for Word because the third drops the layout passes. Keynote
    // with the same third option still expects WordFilter, so the option matters only together
    // with the Word types.
    const std::vector<Case> cases = {
        {"Word, option 1", emDocx, emWordOption1, false, false, Join({kTables, {"GraphicsFilter"}, wordAndParagraph})},
        {"Word, option 2", emDocx, emWordOption2, false, false, Join({kTables, {"GraphicsFilter"}, wordAndParagraph})},
        {"Word, option 3: no layout pass", emDocx, emWordOption3, false, false, Join({kTables, {"GraphicsFilter"}})},
        {"RTF, option 1", emRtf, emWordOption1, false, false, Join({kTables, {"GraphicsFilter"}, wordAndParagraph})},
        {"DOC, option 3", emDoc, emWordOption3, false, false, Join({kTables, {"GraphicsFilter"}})},
        {"slides", emPptx, emWordOption1, false, false,
         Join({kTables, {"GraphicsFilter", "PptFilter(true)", "ParagraphFilter(false, false, true, false)"}})},
        {"Excel", emXlsx, emWordOption1, false, false, Join({kTables, {"GraphicsFilter", "PptFilter(false)"}})},
        {"CSV", emCsv, emWordOption1, false, false, Join({kTables, {"GraphicsFilter", "PptFilter(false)"}})},
        {"plain text: no decoration or table pass", emTxt, emWordOption1, false, false, {"GraphicsFilter", "WordFilter"}},
        {"EPUB without images", emEpub, emWordOption1, false, false, {"EPubTextFilter", "linesToSectionForEPub"}},
        {"EPUB with images", emEpub, emWordOption1, false, true,
         {"ImageWordFilter", "SortImageByYPos", "EPubTextFilter", "linesToSectionForEPub"}},
        {"EPUB, tables as images", emEpub, emWordOption1, true, false,
         Join({kTables, {"EPubTextFilter", "linesToSectionForEPub"}})},
        {"HTML", emHtml, emWordOption1, false, false,
         Join({kTables, {"GraphicsFilter", "EPubTextFilter", "linesToSectionForEPub"}})},
        {"Pages", emPages, emWordOption1, false, false,
         Join({kTables, {"GraphicsFilter", "WordFilter", "ParagraphFilter(false, false, false, true)"}})},
        {"Numbers", emNumbers, emWordOption1, false, false, Join({kTables, {"GraphicsFilter", "WordFilter"}})},
        {"Keynote", emKeynote, emWordOption3, false, false, Join({kTables, {"GraphicsFilter", "WordFilter"}})},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        CTextPage page;
        SReadSettings s;
        s.type = c.type;
        s.wordOption = c.option;
        // True in every case, yet plain text and the EPUB cases without tableToImage expect no
        // table pass: the destination overrides the request.
        s.buildTables = true;
        s.minimunDivide = true;
        s.tableToImage = c.tableToImage;
        s.needImage = c.needImage;
        std::vector<CGraphicsLine*> lines, rects;
        // Analysis comes before layout, as in a read. GetTextAttrGraphics is absent from the
        // expected lists because neither of these two calls runs it; it shows up only in the full
        // reads further down.
        RunAnalysisPasses(kRecording, page, s, lines, rects);
        RunLayoutPass(kRecording, page, s);
        EXPECT_EQ(g_calls, c.passes) << c.name;
    }
}

TEST(PipelinePasses, TableModes) {
    CGrid area;
    // The list only points at the local grid, which outlives every use in this test.
    const std::vector<CGrid*> areas = {&area};
    struct Case {
        const char* name;
        bool buildTables;
        bool customized;
        std::string pass;  // empty: no table pass
    };
    const Case cases[] = {
        {"automatic", true, false, "TableFilter(true, false)"},
        {"user areas, always rotation 0", true, true, "TableFilterCustomized(1, 0)"},
        {"tables not asked for", false, false, ""},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        CTextPage page;
        SReadSettings s;
        s.type = emDocx;
        s.buildTables = c.buildTables;
        // Only byData is set and minimunDivide keeps its default, so the automatic case must
        // record TableFilter(true, false) and not the two flags swapped.
        s.byData = true;
        s.customizedTable = c.customized;
        s.tableAreas = areas;
        // A rotation other than zero is needed here: the customized pass has to receive 0 all the
        // same, which a page without rotation could not show.
        s.pageImageRotation = 90;
        std::vector<CGraphicsLine*> lines, rects;
        RunAnalysisPasses(kRecording, page, s, lines, rects);
        // This pass and the two inserted at the end are expected in all three cases. Turning
        // tables off removes the table pass alone, not the line filtering around it.
        std::vector<std::string> expected = {"TextLineFilter(false)"};
        if (!c.pass.empty()) expected.push_back(c.pass);
        expected.insert(expected.end(), {"ClearGraphicsLinesForTable", "GraphicsFilter"});
        EXPECT_EQ(g_calls, expected) << c.name;
    }
}

TEST(PipelinePasses, RecognisedPages) {
    CGrid area;
    const std::vector<CGrid*> areas = {&area};
    // A named empty list, so that a case can point to it just as it points to areas.
    const std::vector<CGrid*> none;
    struct Case {
        const char* name;
        EFileType type;
        const std::vector<CGrid*>* areas;
        std::vector<std::string> passes;
    };
    const std::vector<Case> cases = {
        {"Word with a table area", emDocx, &areas, {"TableFilterCustomized(1, 90)", "WordFilterOCR"}},
        {"Word without table areas", emDocx, &none, {"WordFilterOCR"}},
        {"Keynote", emKeynote, &none, {"WordFilterOCR"}},
        {"slides", emPptx, &areas, {"TableFilterCustomized(1, 90)", "PptFilterOCR(true)"}},
        {"Excel", emXlsx, &none, {"PptFilterOCR(false)"}},
        {"plain text: no table or layout pass", emTxt, &areas, {}},
        {"EPUB", emEpub, &none, {}},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        CTextPage page;
        SReadSettings s;
        s.type = c.type;
        // Asking for tables is not enough on a recognised page. Without user areas no table pass
        // is expected, and there is no automatic fallback.
        s.buildTables = true;
        s.tableAreas = *c.areas;
        // Here the rotation reaches the customized pass unchanged, as 90, while the same setting
        // becomes 0 on a captured page.
        s.pageImageRotation = 90;
        RunOCRPasses(kRecording, page, s);
        EXPECT_EQ(g_calls, c.passes) << c.name;
    }
}

// Positioned Word output runs no layout pass, yet the table passes have already taken the cells'
// text out of the lines: every table still enters the text list, in a flow and block of its own.
TEST(PipelinePasses, PositionedWordOutputKeepsItsTables) {
    struct Case {
        const char* name;
        EFileType type;
        EWordOption option;
        bool tablesMoved;  // false: left to the layout pass (a no-op here)
    };
    const Case cases[] = {
        {"Word, option 3", emDocx, emWordOption3, true},
        {"RTF, option 3", emRtf, emWordOption3, true},
        {"DOC, option 3", emDoc, emWordOption3, true},
        {"Word, option 1: WordFilter's work", emDocx, emWordOption1, false},
        {"Pages, option 3: WordFilter's work", emPages, emWordOption3, false},
    };
    // Compares floats exactly on purpose: the wrappers are to take over the table's rectangle, not
    // compute one of their own.
    const auto sameRect = [](const CLayout& a, const CLayout& b) {
        return a.pos.x == b.pos.x && a.pos.y == b.pos.y && a.siz.sx == b.siz.sx && a.siz.sy == b.siz.sy;
    };
    for (const Case& c : cases) {
        CTextPage page;
        // The smallest captured tree, a flow holding a block holding a line. It stands for text
        // already on the page, which the tables must join without disturbing it.
        auto* line = new CTextLine(CTextBase::emLine);
        auto* block = new CTextLine(CTextBase::emBlock);
        block->m_lstChildren.push_back(line);
        auto* flow = new CTextLine(CTextBase::emFlow);
        flow->m_lstChildren.push_back(block);
        page.m_lstTexts.push_back(flow);
        std::vector<CLogicTable*> tables;
        for (float y : {100.0f, 300.0f}) {
            auto* table = new CLogicTable();
            table->m_layout = CLayout(50, y, 200, 80);
            tables.push_back(table);
            auto* grid = new CGrid();
            // The page lists grids, and each grid points to the table built for it. The grid added
            // after the loop keeps no table, to cover that case.
            grid->m_pLogicTable = table;
            page.m_vecTables.push_back(grid);
        }
        page.m_vecTables.push_back(new CGrid());  // an area whose table was not built adds nothing
        SReadSettings s;
        s.type = c.type;
        s.wordOption = c.option;
        // With passes that do nothing, any change to the page must come from RunLayoutPass itself.
        RunLayoutPass(NoOpPassTable(), page, s);
        if (!c.tablesMoved) {
            // Two grids with tables plus the one without, all still waiting for the layout pass.
            EXPECT_EQ(page.m_vecTables.size(), 3u) << c.name;
            EXPECT_EQ(page.m_lstTexts.size(), 1u) << c.name;
            continue;
        }
        // The list ends up empty, so the grid without a table is removed too, although it adds
        // nothing to the text.
        EXPECT_TRUE(page.m_vecTables.empty()) << c.name;
        // The captured flow plus one new flow for each of the two tables.
        ASSERT_EQ(page.m_lstTexts.size(), 3u) << c.name;
        EXPECT_EQ(page.m_lstTexts.front(), flow) << c.name << ": the captured text stays as it was";
        // Skips the captured flow. The wrappers that follow must come in the order in which the
        // tables were listed.
        auto it = std::next(page.m_lstTexts.begin());
        for (CLogicTable* table : tables) {
            const auto* wrapper = static_cast<const CTextLine*>(*it++);
            ASSERT_EQ(wrapper->m_type, CTextBase::emFlow) << c.name;
            EXPECT_TRUE(sameRect(wrapper->m_layout, table->m_layout)) << c.name;
            ASSERT_EQ(wrapper->m_lstChildren.size(), 1u) << c.name;
            const auto* tableBlock = static_cast<const CTextLine*>(wrapper->m_lstChildren.front());
            EXPECT_EQ(tableBlock->m_type, CTextBase::emBlock) << c.name;
            EXPECT_TRUE(sameRect(tableBlock->m_layout, table->m_layout)) << c.name;
            ASSERT_EQ(tableBlock->m_lstChildren.size(), 1u) << c.name;
            // Compares pointers: the table itself is moved into the tree, not a copy of it.
            EXPECT_EQ(tableBlock->m_lstChildren.front(), table) << c.name;
            EXPECT_EQ(table->m_iTextSeq, 65535) << c.name;
        }
        EXPECT_TRUE(page.m_vecTextBoxes.empty()) << c.name;
    }
}

TEST(PipelinePasses, ImageDivisionAndCoverChoice) {
    for (EFileType t : {emXlsx, emCsv, emTxt}) EXPECT_FALSE(DividesImages(t)) << t;
    for (EFileType t : {emDocx, emPptx, emEpub, emRtf, emDoc, emPages, emNumbers, emKeynote}) EXPECT_TRUE(DividesImages(t)) << t;
    // The thumbnail goes only where a writer stores it in its package.
    for (EFileType t : {emDocx, emPptx}) {
        // The page number counts from 1, and only the first page can supply the cover.
        EXPECT_TRUE(MakesCover(t, 1)) << t;
        EXPECT_FALSE(MakesCover(t, 2)) << t;
    }
    for (EFileType t : {emXlsx, emEpub, emDoc, emCsv, emTxt, emRtf, emPages}) EXPECT_FALSE(MakesCover(t, 1)) << t;
}

// A real read: decoration candidates first, link binding before the layout pass, and nothing left
// in the capture registries afterwards.
TEST(PipelineRead, PlainTextReadRunsItsPassesAroundLinkBinding) {
    reader_test::Reader reader;
    reader.settings.passes = &kRecording;
    reader.settings.measure = capture_test::StubMeasure;
    reader.setType(emTxt, emWordOption1);
    ASSERT_EQ(reader.Open(Fixture("links.pdf"), "", ""), 3);
    // Cleared after Open(), so the list holds only what the read itself records.
    g_calls.clear();
    CTextPage* page = reader.Read(1, true, false, false);
    ASSERT_NE(page, nullptr);
    // The fixture has links on this page, so "links" must appear. Its place after GraphicsFilter
    // and before WordFilter shows that the links were bound between the two.
    EXPECT_EQ(g_calls, std::vector<std::string>({"GetTextAttrGraphics(false)", "GraphicsFilter", "links", "WordFilter"}));
    EXPECT_TRUE(page->m_wstrPageImageFile.empty()) << "plain text makes no cover";

    // This state is shared by the whole process, so leftovers would leak into the next page. It is
    // checked before Close() to show that the read itself empties the lists.
    nsCapture::CaptureState& state = nsCapture::ProcessCaptureState();
    EXPECT_TRUE(state.lstPaintedArea().empty());
    EXPECT_TRUE(state.vecClippedText().empty());
    EXPECT_TRUE(state.lstTableLines().empty());
    EXPECT_TRUE(state.vecBoldText().empty());
    EXPECT_EQ(state.drawText, 0);
    EXPECT_EQ(state.render_dpi, 120.0f);
    EXPECT_EQ(state.drawTableLine, 1);
    EXPECT_EQ(state.extractText, 0);
    reader.Close();
}

// A read runs only the passes its settings hand it: with a table of no-op passes nothing is recorded
// (the page is still captured and converted); with the recording table the same read runs them.
TEST(PipelineRead, ReadRunsOnlyThePassesOfItsSettings) {
    reader_test::Reader reader;
    const SPassTable none = NoOpPassTable();
    reader.settings.passes = &none;
    reader.settings.measure = capture_test::StubMeasure;
    reader.setType(emTxt, emWordOption1);
    ASSERT_EQ(reader.Open(Fixture("links.pdf"), "", ""), 3);

    g_calls.clear();
    CTextPage* bare = reader.Read(1, true, false, false);
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(g_calls.empty());
    // A page size and some text prove that capture and conversion ran although no pass was
    // recorded.
    EXPECT_GT(bare->m_layout.siz.sx, 0.0f);
    EXPECT_FALSE(bare->m_lstTexts.empty());

    // The table is exchanged while the document stays open, and the next read picks it up without
    // another Open().
    reader.settings.passes = &kRecording;
    g_calls.clear();
    CTextPage* analysed = reader.Read(1, true, false, false);
    EXPECT_FALSE(g_calls.empty());
    EXPECT_FALSE(analysed->m_lstTexts.empty());
    reader.Close();
}

TEST(PipelineRead, UserTableModeAndEpubWithoutImages) {
    reader_test::Reader reader;
    reader.settings.passes = &kRecording;
    reader.settings.measure = capture_test::StubMeasure;
    reader.setType(emDocx, emWordOption3);
    reader.settings.customizedTable = true;
    CGrid* area = new CGrid();
    reader.AddGrid(area);
    ASSERT_EQ(reader.Open(Fixture("images.pdf"), "", ""), 1);
    g_calls.clear();
    reader.Read(1, true, false, false);
    // User areas replace the automatic table pass, and Word option 3 ends the list without a
    // layout pass.
    EXPECT_EQ(g_calls, std::vector<std::string>({"GetTextAttrGraphics(false)", "TextLineFilter(false)",
                                                 "TableFilterCustomized(1, 0)", "ClearGraphicsLinesForTable",
                                                 "GraphicsFilter"}));
    reader.Close();
    // The test owns the grid, so the reader has to forget the pointer before the grid is deleted.
    reader.ClearGrids();
    delete area;

    // EPUB without images: the page's image is not even converted.
    reader_test::Reader epub;
    epub.settings.passes = &kRecording;
    epub.setType(emEpub, emWordOption1);
    epub.settings.needImage = false;
    ASSERT_EQ(epub.Open(Fixture("images.pdf"), "", ""), 1);
    g_calls.clear();
    CTextPage* page = epub.Read(1, false, false, false);
    EXPECT_TRUE(page->m_lstImages.empty());
    // GetTextAttrGraphics still runs, but no image pass and no table pass follows.
    EXPECT_EQ(g_calls, std::vector<std::string>({"GetTextAttrGraphics(false)", "EPubTextFilter", "linesToSectionForEPub"}));
    epub.Close();
}

// What page 1 of a picture page leaves for each book setting and for Word: the book's cover is cut
// from a render of its own whether or not the page was painted, its pictures only when it keeps
// them, and only Word's package gets the page thumbnail.
TEST(PipelineRead, PageOnePicturesCoverAndThumbnailPerDestination) {
    struct Case {
        EFileType type;
        bool needImage, tableToImage;
        // paints is what PaintsPage() must answer from the settings alone; thumbnail tells whether
        // the page must name a page image file after the read.
        bool paints, thumbnail;
        size_t images;
        std::vector<std::string> files;  // in the book's picture folder
    };
    // In the third case the page is painted for the sake of its tables, yet its picture is not
    // kept: zero images, and only the cover on disk.
    const Case cases[] = {
        {emEpub, false, false, false, false, 0, {"cover.jpg"}},
        {emEpub, true, false, true, false, 1, {"1.jpg", "cover.jpg"}},
        {emEpub, false, true, true, false, 0, {"cover.jpg"}},
        {emDocx, false, false, true, true, 1, {}},
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.type) + B(c.needImage) + B(c.tableToImage);
        // A new folder for every case, so the listing below cannot pick up files from an earlier
        // one.
        jpeg_test::ScratchFolder pictures;
        ASSERT_FALSE(pictures.path.empty());
        reader_test::Reader reader;
        reader.settings.measure = capture_test::StubMeasure;
        reader.setType(c.type, emWordOption1);
        reader.settings.needImage = c.needImage;
        reader.settings.tableToImage = c.tableToImage;
        // Only a book gets the folder. For Word it is never handed over, which is why its expected
        // file list is empty.
        if (c.type == emEpub) reader.settings.epubImagePath = pictures.path;
        ASSERT_EQ(reader.Open(Fixture("images.pdf"), "", ""), 1);
        EXPECT_EQ(PaintsPage(reader.settings), c.paints) << name;
        CTextPage* page = reader.Read(1, false, false, false);
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(reader.reader.PictureLost()) << name;
        EXPECT_EQ(page->m_lstImages.size(), c.images) << name;
        EXPECT_EQ(!page->m_wstrPageImageFile.empty(), c.thumbnail) << name;
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(pictures.path))
            files.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted to match the expected
        // lists, where 1.jpg precedes cover.jpg.
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, c.files) << name;
        reader.Close();
    }
}

// A ruled table read for positioned Word, RTF and DOC output with the real passes: its cells' text
// left the lines for the table, and the table reaches the text list with every word of the page.
TEST(PipelineRead, PositionedWordPageKeepsTheRuledTable) {
    // Already in sorted order, as WrittenWords() returns it.
    const std::vector<std::wstring> expected = {L"North", L"Quarter", L"Seven", L"South", L"Twelve"};
    for (EFileType type : {emDocx, emRtf, emDoc}) {
        // No pass table is set here, so the reader works with its default one and the ruled table
        // is really detected.
        reader_test::Reader reader;
        reader.settings.measure = capture_test::StubMeasure;
        reader.setType(type, emWordOption3);
        ASSERT_EQ(reader.Open(Fixture("ruled_table.pdf"), "", ""), 1);
        CTextPage* page = reader.Read(1, true, false, false);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->m_vecTables.empty()) << type;
        // Counts tables exactly where positioned output puts them, as children of a block inside a
        // flow. One at any other depth would be missed and fail the count.
        size_t tables = 0;
        for (const CTextBase* f : page->m_lstTexts)
            for (const CTextBase* b : static_cast<const CTextLine*>(f)->m_lstChildren)
                for (const CTextBase* child : static_cast<const CTextLine*>(b)->m_lstChildren)
                    if (child->m_type == CTextBase::emTable) ++tables;
        EXPECT_EQ(tables, 1u) << type;
        // Equality catches both losses: a cell word that vanished is missing, and one left behind
        // in its line as well appears twice.
        EXPECT_EQ(WrittenWords(*page), expected) << type;
        reader.Close();
    }
}

// Plain text of a real page: justified words set apart only by positioning (a gap of 0.197 of the
// size, no space glyph) stay apart, a word drawn one glyph per text object stays whole, and every
// printed line is a line of the page's tree.
TEST(PipelineRead, WordsOfAPlainTextPageFollowThePrintedLines) {
    reader_test::Reader reader;
    reader.settings.measure = capture_test::StubMeasure;
    reader.setType(emTxt, emWordOption1);
    ASSERT_EQ(reader.Open(Fixture("word_gaps.pdf"), "", ""), 1);
    CTextPage* page = reader.Read(1, true, false, false);
    ASSERT_NE(page, nullptr);
    std::vector<std::string> lines;
    for (const CTextBase* flow : page->m_lstTexts) {
        for (const CTextBase* block : static_cast<const CTextLine*>(flow)->m_lstChildren) {
            for (const CTextBase* line : static_cast<const CTextLine*>(block)->m_lstChildren) {
                std::string text;
                for (const CTextBase* w : static_cast<const CTextLine*>(line)->m_lstWords) {
                    // The bar marks word boundaries, so a word split in two or two words run
                    // together changes the string.
                    if (!text.empty()) text += "|";
                    text += capture_test::Utf8(static_cast<const CTextWord*>(w)->m_wstrText);
                }
                lines.push_back(text);
            }
        }
    }
    // The first three entries are the justified lines. In the last one, a word drawn glyph by
    // glyph must come out whole and still be separate from its neighbour.
    EXPECT_EQ(lines, std::vector<std::string>({"Since|no|concrete|type|information|is|available,",
                                               "traditional|compilers|need|to|emit|generic|code",
                                               "that|can|handle|all|possible|type|combinations.",
                                               "district|table"}))
        << capture_test::DumpPage(*page);
    reader.Close();
}

TEST(PipelineRead, PageBeyondTheDocumentIsEmptyAndTheNextReadsNormally) {
    reader_test::Reader reader;
    reader.settings.measure = capture_test::StubMeasure;
    reader.setType(emTxt, emWordOption1);
    ASSERT_EQ(reader.Open(Fixture("text_two_pages.pdf"), "", ""), 2);
    testing::internal::CaptureStderr();
    CTextPage* bad = reader.Read(5, true, false, false);
    // Capturing ends before the first assertion, so a failing check cannot leave standard error
    // redirected.
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot load page 5"), std::string::npos) << err;
    // A page that cannot be loaded still yields a page object, with no content and a width of
    // zero, rather than null.
    ASSERT_NE(bad, nullptr);
    EXPECT_TRUE(bad->m_lstTexts.empty());
    EXPECT_TRUE(bad->m_vecGraphics.empty());
    EXPECT_EQ(bad->m_layout.siz.sx, 0.0f);

    // The same reader goes on without reopening, which shows that the failed read left nothing
    // behind that disturbs the next.
    CTextPage* good = reader.Read(2, true, false, false);
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->m_layout.siz.sx, 612.0f);
    EXPECT_EQ(good->m_layout.siz.sy, 792.0f);
    EXPECT_FALSE(good->m_lstTexts.empty());
    reader.Close();
}

TEST(PipelineRead, HugePageIsCapturedScaledDown) {
    reader_test::Reader reader;
    reader.setType(emDocx, emWordOption1);
    ASSERT_EQ(reader.Open(Fixture("huge_page.pdf"), "", ""), 1);
    CTextPage* page = reader.Read(1, true, false, false);
    ASSERT_NE(page, nullptr);
    // The size is reported in points, unaffected by scaling. At the usual 120 dpi this width would
    // need 14400 * 120 / 72 = 24000 pixels.
    EXPECT_EQ(page->m_layout.siz.sx, 14400.0f);
    // The black box keeps its point geometry whatever resolution the capture ran at.
    bool found = false;
    for (const CGraphicsLine* g : page->m_vecGraphics) {
        if (g->m_bounds.siz.sx > 1400.0f && g->m_bounds.siz.sx < 1480.0f) found = true;
    }
    // The box may be kept as a graphics line or converted to an image. Either will do, as long as
    // its width in points lies between 1400 and 1480.
    for (const CImage* i : page->m_lstImages) {
        if (i->m_layout.siz.sx > 1400.0f && i->m_layout.siz.sx < 1480.0f) found = true;
    }
    EXPECT_TRUE(found) << capture_test::DumpPage(*page);
    reader.Close();
}

// OCR: the page is rendered at 288 dpi (4 pixels per point), recognised, and its rendering deleted.
TEST(PipelineRead, RecognisedPageTakesItsSizeFromTheRendering) {
    const char* resources = std::getenv("VELMORA_RESOURCE_DIR");
    if (resources == nullptr) GTEST_SKIP() << "VELMORA_RESOURCE_DIR is not set";
    reader_test::Reader reader;
    reader.settings.passes = &kRecording;
    std::wstring data;
    utf8string_to_wstring(resources, data);
    WideStringToMultiBytesString(data, reader.settings.ocrDataPath);
    reader.setType(emPptx, emWordOption1);
    reader.settings.useOCR = true;
    ASSERT_EQ(reader.Open(Fixture("text_two_pages.pdf"), "", ""), 2);
    g_calls.clear();
    CTextPage* page = reader.Read(1, true, false, false);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_layout.siz.sx, 612.0f);  // 2448 / 4
    EXPECT_EQ(page->m_layout.siz.sy, 792.0f);
    EXPECT_TRUE(page->m_wstrPageImageFile.empty()) << "the OCR input is deleted and forgotten";
    // A recognised page skips the capture passes entirely; not even GetTextAttrGraphics is
    // recorded.
    EXPECT_EQ(g_calls, std::vector<std::string>({"PptFilterOCR(true)"}));
    // Text drawing is on after this read, whereas the plain text read above leaves it at 0: here
    // the rendering must contain the text to be recognised.
    EXPECT_EQ(nsCapture::ProcessCaptureState().drawText, 1);
    reader.Close();
}

// Image output only renders, with or without OCR.
TEST(PipelineRead, ImageOutputOnlyRenders) {
    for (bool ocr : {false, true}) {
        reader_test::Reader reader;
        reader.settings.passes = &kRecording;
        reader.setType(emImage, emWordOption1);
        reader.settings.imageDPI = 72;
        reader.settings.useOCR = ocr;
        ASSERT_EQ(reader.Open(Fixture("text_two_pages.pdf"), "", ""), 2) << ocr;
        g_calls.clear();
        CTextPage* page = reader.Read(1, true, false, false);
        ASSERT_NE(page, nullptr);
        // The result is the pixel buffer alone. The text list stays empty even with OCR switched
        // on, so that setting has no effect on image output.
        EXPECT_FALSE(page->m_vecPageImagePixels.empty()) << ocr;
        EXPECT_TRUE(page->m_lstTexts.empty()) << ocr;
        EXPECT_TRUE(g_calls.empty()) << ocr;
        reader.Close();
    }
}
