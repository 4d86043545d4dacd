// One job through ConvertModule::Convert on recording fakes: the description the job's writer is
// made from and the exact calls it receives, how the reader is set up for each page, progress,
// open failures, cancel checkpoints, results and the list of documents without text.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "Driver/JobBuilder.h"
#include "Driver/PageTextCheck.h"
#include "Platform/TempDir.h"
#include "driver_fakes.h"

namespace driver_test {
namespace {

using Job = ConvertModule::TargetObj;

// The reader is a fake, so no such file has to exist. The same path is spelled out again in the
// reader.Open entry that ReaderSetupTest expects, so a change here must be made there too.
const std::wstring kSource = L"/in/doc.pdf";
const std::wstring kResource = L"/res/";

// Replaces {D} the path the writer was given (the output's stage in the temporary folder), {DIR} its
// folder, {R} resource folder, {T} temporary folder.
std::string Expand(std::string text, const std::wstring& written) {
    // Without a slash rfind returns npos and the folder becomes the empty string; otherwise the
    // text before the last slash is kept, so /tmp/a/doc.docx gives /tmp/a.
    const std::wstring folder = written.substr(0, written.rfind(L'/') == std::wstring::npos ? 0 : written.rfind(L'/'));
    // The closing brace is part of each key, so {D} does not match inside {DIR} and the order in
    // which the map hands out the keys does not matter for these two.
    const std::map<std::string, std::string> values = {
        {"{DIR}", U8(folder)},
        {"{D}", U8(written)},
        {"{R}", U8(kResource)},
        {"{T}", U8(nsPlatform::GetTempDir())},
    };
    // The search goes on behind the text just put in, not at its start. A value that happened to
    // contain its own key would otherwise be replaced again and again without end.
    for (const auto& [key, value] : values)
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
    return text;
}

// Expands each entry on its own and keeps the order, so the result can be compared with a call log
// directly.
std::vector<std::string> Expand(const std::vector<std::string>& texts, const std::wstring& written) {
    std::vector<std::string> out;
    for (const std::string& t : texts) out.push_back(Expand(t, written));
    return out;
}

// Calls made to any writer (everything but the reader).
std::vector<std::string> WriterCalls(const CallLog& log) {
    // rfind with position 0 can match at the very start only, which makes it a prefix test. The
    // entries that remain keep the order in which they were logged, and the sequence checks rely
    // on that.
    std::vector<std::string> out;
    for (const std::string& c : log.All())
        if (c.rfind("reader.", 0) != 0) out.push_back(c);
    return out;
}

// Base of the job tests: it wires a ConvertModule to the recording fakes and runs jobs directly
// through Run. One module and one set of fakes serve the whole test, so a test that runs several
// jobs must clear the log, the kept reads and the module's lists itself wherever it counts them
// per job.
class ConvertJobTest : public ::testing::Test {
protected:
    ConvertJobTest() : module(fakes.Services()) {
        // No worker is started: every job runs on the test thread, and the queue holds only what
        // the test puts there.
        module.m_wstrResourcePath = kResource;
    }

    // Builds a job that Convert accepts as it stands: the index is not 0, which would be rejected,
    // and the pages 4 and 7 differ from their positions 1 and 2, so a mix-up of page number and
    // position shows in the logs. Tests change single fields afterwards.
    Job MakeJob(int type, bool ocr = false) {
        Job job;
        job.m_wstrSrcFile = kSource;
        job.m_wstrDestDir = dir.W();
        // Destinations lie in the test's own scratch folder, so the checks for a file left behind
        // see only what this test made. Types 4 and 8 have no extension and get the bare name doc.
        job.m_wstrDestFile = dir.W("doc" + U8(DestinationExtensionFor(type)));
        job.m_vecPages = {4, 7};
        job.m_fileType = static_cast<nsPDFData::EFileType>(type);
        job.m_read.wordOption = nsPDFData::emWordOption1;
        job.m_fileIndex = 3;
        job.m_read.useOCR = ocr;
        if (ocr) job.m_read.ocrLanguage = "deu";
        // File-wide detection is on and there is no record for any page. Tests about areas or
        // rotation replace this whole object.
        job.m_pages = Pages(true);
        return job;
    }

    // The type number is the index into the table, which has the entries 0 to 13 and no range
    // check. A test that needs an invalid type must build the job with a valid one and overwrite
    // m_fileType afterwards, as RejectedJobsTouchNothing does.
    static std::wstring DestinationExtensionFor(int type) {
        static const wchar_t* const ext[] = {L"",     L".docx", L".pptx", L".xlsx",  L"",        L".txt", L".epub",
                                             L".htm", L"",      L".rtf",  L".doc",   L".pages",  L".numbers", L".key"};
        return ext[type];
    }

    // The file's pages: the file-wide detection switch and the snapshots of the given pages.
    static std::shared_ptr<SJobPages> Pages(bool autoDetect, std::map<int32_t, SPageSnapshot> pages = {}) {
        // The map is taken by value and moved on, so a caller that moves its map in hands over the
        // snapshots without another copy of them.
        auto out = std::make_shared<SJobPages>();
        out->autoDetect = autoDetect;
        out->pages = std::move(pages);
        return out;
    }

    // Runs the job to its end on the calling thread, so logs, notes and files can be checked as
    // soon as it returns.
    ConvertModule::EConvertRetType Run(const Job& job) { return ConvertModule::Convert(job, &module); }

    // These members hide the free functions of the same name, so the calls inside need the
    // driver_test qualifier. They fill in the destination the fakes recorded during the run, which
    // is why expected calls must be expanded after Run and not before.
    std::string Expand(const std::string& text, const Job&) const { return driver_test::Expand(text, fakes.world.dest); }
    std::vector<std::string> Expand(const std::vector<std::string>& texts, const Job&) const {
        return driver_test::Expand(texts, fakes.world.dest);
    }

    // The order of these members matters: module is constructed from fakes.Services(), so fakes
    // must be declared first. Destruction runs the other way round, and the module is gone before
    // the fakes it was given.
    FakeServices fakes;
    ConvertModule module;
    ScratchDir dir;
    NoteRecorder notes;
};

// ---------------------------------------------------------------------------------------------
// The writer's description and call sequence

// Every call a writer gets from a job of the type: the pages, each marked when the job measures
// with the presentation height, the final write and the close.
std::vector<std::string> WriterSequence(int type, bool ocr, int pages) {
    // For type 2 with two pages and no OCR this gives an Init with ppt-measure and 0 at its end,
    // then WritePage(1,ppt), WritePage(2,ppt), FinalWrite and Close. Pages are counted from 1 by
    // their position in the job, not by their number in the document.
    const std::string measure = type == 2 ? "ppt-measure," : "measure,";
    std::vector<std::string> calls = {"writer.Init(" + std::to_string(type) + ",1," + std::to_string(pages) +
                                      ",{D},{DIR},{R},{T}," + measure + Arg(ocr) + ")"};
    for (int page = 1; page <= pages; ++page)
        calls.push_back(type == 2 ? Call("writer.WritePage", page, "ppt") : Call("writer.WritePage", page));
    calls.push_back("writer.FinalWrite()");
    calls.push_back("writer.Close()");
    return calls;
}

// Runs the fixture once for each WriterCase, which brings a type, an OCR flag and a table
// detection method.
class WriterSelectionTest : public ConvertJobTest, public ::testing::WithParamInterface<WriterCase> {};

TEST_P(WriterSelectionTest, DescribesTheJobToItsWriterAndCallsItInOrder) {
    const WriterCase& c = GetParam();
    Job job = MakeJob(c.type, c.ocr);
    // Sets the options of all writers at once, whatever the job's type is. The checks further down
    // can therefore expect the same values in each case and would notice a driver that drops the
    // options of the other types.
    SetEveryTypesOptions(job, c.method);

    EXPECT_EQ(Run(job), ConvertModule::emConvertSucceeded);
    // Type 7 is read like the others but has no writer, so an empty call list is expected and no
    // maker call.
    const bool hasWriter = c.type != 7;
    EXPECT_EQ(WriterCalls(fakes.world.log),
              Expand(hasWriter ? WriterSequence(c.type, c.ocr, 2) : std::vector<std::string>{}, job));
    EXPECT_EQ(fakes.world.log.Count("reader.Read("), 2u);
    for (const nsPipeline::SReadSettings& read : fakes.reader.Reads())
        EXPECT_EQ(Arg(read.measure), c.type == 2 ? "ppt-measure" : "measure") << "the reader measures as the job's writer does";

    // This has to be an ASSERT: front() below would be undefined on an empty vector if the writer
    // had not been asked for.
    ASSERT_EQ(fakes.made.size(), hasWriter ? 1u : 0u) << "the writer is asked for once, and only where there is one";
    if (!hasWriter) return;
    // The maker is given the job with every writer's options as they were set.
    const Job& made = fakes.made.front();
    EXPECT_EQ(made.m_fileType, c.type);
    EXPECT_EQ(made.m_read.useOCR, c.ocr);
    EXPECT_EQ(made.m_wordWriterOption.layout, nsPDFData::emWordOption3);
    EXPECT_EQ(made.m_excelOption.m_detectMethod, c.method);
    // Comparing the flags as one vector shows the whole set when one is wrong. The fourth,
    // m_bWriteTableOnly, is the one expected to be false, so a maker given nothing but true values
    // fails here as well.
    EXPECT_EQ((std::vector<bool>{made.m_textOption.pageBanners, made.m_excelOption.m_bAllInOneSheet,
                                 made.m_excelOption.m_bRetainAttr, made.m_excelOption.m_bWriteTableOnly,
                                 made.m_bookOption.blankLines, made.m_pagesOption.textInTextBoxes}),
              (std::vector<bool>{true, true, true, false, true, true}));
    EXPECT_EQ(made.m_bookOption.title, L"Book");
    // The flags are widened to int so that they fit in one vector with tableOption, which is a
    // number and not a flag.
    EXPECT_EQ((std::vector<int>{made.m_numbersOption.bOnePageOneSheet, made.m_numbersOption.tableOption,
                                made.m_numbersOption.bConvertCellToNumber, made.m_numbersOption.bReserveTextAttr}),
              (std::vector<int>{false, 1, true, true}));
    // Its Init is told the selected pages (the rest it was told is in the log).
    ASSERT_EQ(fakes.inits.size(), 1u);
    // Init receives the numbers the pages have in the document, while the WritePage calls checked
    // above carry the positions 1 and 2.
    EXPECT_EQ(fakes.inits.front().pages, (std::vector<int>{4, 7}));
}

INSTANTIATE_TEST_SUITE_P(EveryTypeAndOcr, WriterSelectionTest, ::testing::ValuesIn(EveryTypeAndOcr()), CaseName);

// The folder for the images is known only once the writer has started, yet the reader needs it
// from the first page on. The test therefore checks both the order of the calls and the settings
// that reached the reader.
TEST_F(ConvertJobTest, EpubImagesFolderGoesToTheReaderBeforeTheFirstRead) {
    Job job = MakeJob(6);
    ASSERT_EQ(Run(job), ConvertModule::emConvertSucceeded);
    const std::vector<std::string> calls = fakes.world.log.All();
    // std::find gives end() for a missing entry, so both iterators are asserted before they are
    // compared. The less-than on them then compares positions in the log.
    const auto init = std::find(calls.begin(), calls.end(), Expand(WriterSequence(6, false, 2).front(), job));
    const auto read = std::find(calls.begin(), calls.end(), "reader.Read(4,0,0,0)");
    ASSERT_NE(init, calls.end());
    ASSERT_NE(read, calls.end());
    EXPECT_LT(init, read);
    // The writer gave the folder at its start; the first read already has it.
    const std::vector<nsPipeline::SReadSettings> reads = fakes.reader.Reads();
    ASSERT_FALSE(reads.empty());
    EXPECT_EQ(reads.front().epubImagePath, "/book/OEBPS/Images");
    // The reader is opened before the writer is initialised, so the settings of the open cannot
    // hold the folder yet.
    EXPECT_TRUE(fakes.reader.Opens().front().epubImagePath.empty());
}

// Option 0 converts neither text nor pictures, 1 converts both and 2 converts text alone. The
// other three flags vary between the rows, and the two rows with option 2 differ in two of them
// but expect the same answer.
TEST(NumbersOptions, TextAndPicturesFollowTheTableOption) {
    struct Case {
        nsPDFData::NumbersConvertOption in;
        bool text, pictures;
    };
    const Case cases[] = {
        {{false, 0, false, true}, false, false},
        {{true, 1, false, false}, true, true},
        {{false, 2, true, false}, true, false},
        {{true, 2, true, true}, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.in.ConvertsText(), c.text) << "tableOption " << c.in.tableOption;
        EXPECT_EQ(c.in.ConvertsImages(), c.pictures) << "tableOption " << c.in.tableOption;
    }
}

TEST_F(ConvertJobTest, NumbersJobHandsItsOptionsAndKeptAttributesToTheMaker) {
    Job job = MakeJob(12);
    // Each of the four values is the opposite of, or differs from, what WriterSelectionTest
    // expects (false, 1, true, true), so a maker that is handed fixed values cannot pass both
    // tests.
    job.m_numbersOption = {true, 0, false, false};
    ASSERT_EQ(Run(job), ConvertModule::emConvertSucceeded);
    ASSERT_EQ(fakes.made.size(), 1u);
    const nsPDFData::NumbersConvertOption& o = fakes.made.front().m_numbersOption;
    EXPECT_EQ((std::vector<int>{o.bOnePageOneSheet, o.tableOption, o.bConvertCellToNumber, o.bReserveTextAttr}),
              (std::vector<int>{true, 0, false, false}));
    EXPECT_EQ(WriterCalls(fakes.world.log), Expand(WriterSequence(12, false, 2), job));
}

// ---------------------------------------------------------------------------------------------
// Reader set-up

nsPDFData::CGrid* Grid(int kind, int page) {
    // Returns a raw pointer that the caller owns; the callers below put it into a unique_ptr at
    // once. Kind 1 is a table area and kind 2 an image area.
    auto* g = new nsPDFData::CGrid();
    g->m_gridType = kind;
    g->m_pageNum = page;
    return g;
}

// One setup of the page's record together with what the read of page 4 must then look like. The
// first three fields after the name are input, the rest is expected output.
struct ReaderCase {
    const char* name;
    bool ocr;
    bool fileAutoDetect;  // the file allows automatic detection
    bool pageAutoDetect;  // the page's own flag in the snapshot
    std::vector<std::string> areas;  // the read's areas, "kind,page": image areas, then table areas
    bool customized;                 // user-table mode
    int rotation;                    // the page image's rotation
    bool temp;                       // the temporary folder is handed over
    // GoogleTest finds this function through the argument's type and prints the name of the case
    // instead of the raw bytes of the struct.
    friend void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }
};

class ReaderSetupTest : public ConvertJobTest, public ::testing::WithParamInterface<ReaderCase> {
protected:
    // Page 4's record: its areas, with one placed on page 5 (copied there) and one of no known kind;
    // filtering them is the driver's job.
    ReaderSetupTest() {
        // The table area comes before the image area here, while the expected lists start with the
        // images, so the test also sees that the driver sorts by kind. Only the first element
        // names its type; the list's element type is deduced from it and the other braces are
        // converted to it.
        for (auto [kind, page] : {std::pair{1, 4}, {2, 4}, {1, 5}, {2, 5}, {3, 4}}) m_grids.emplace_back(Grid(kind, page));
    }
    // Hands out borrowed pointers in the order of m_grids, which keeps ownership. They are valid
    // as long as the fixture lives.
    std::vector<nsPDFData::CGrid*> Record() const {
        std::vector<nsPDFData::CGrid*> out;
        for (const auto& g : m_grids) out.push_back(g.get());
        return out;
    }
    std::vector<std::unique_ptr<nsPDFData::CGrid>> m_grids;
};

TEST_P(ReaderSetupTest, AreasDetectionAndRotationPerPageFromTheSnapshot) {
    const ReaderCase& c = GetParam();
    Job job = MakeJob(1, c.ocr);
    // Page 4 gets a record and page 6 gets none, so one job shows both ways a page can be set up,
    // and anything carried over from page 4 to page 6 is noticed.
    job.m_vecPages = {4, 6};
    std::map<int32_t, SPageSnapshot> pages;
    // The rotation of 90 is stored in each case, but c.rotation is 90 only with OCR. The cases
    // without OCR thus check that a stored rotation is not passed on.
    pages.emplace(4, SnapshotPage(Record(), c.pageAutoDetect, 90));
    job.m_pages = Pages(c.fileAutoDetect, std::move(pages));
    ASSERT_EQ(Run(job), ConvertModule::emConvertSucceeded);
    // The exact list fixes the order as well: one open, the pages as the job lists them, then one
    // close. The number after the page is the table request.
    EXPECT_EQ(fakes.world.log.With("reader."), (std::vector<std::string>{"reader.Open(/in/doc.pdf)", "reader.Read(4,1,0,0)",
                                                                          "reader.Read(6,1,0,0)", "reader.Close()"}));
    const std::vector<nsPipeline::SReadSettings> opens = fakes.reader.Opens();
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].type, nsPDFData::emDocx);
    EXPECT_EQ(opens[0].wordOption, nsPDFData::emWordOption1);
    EXPECT_EQ(opens[0].useOCR, c.ocr);
    if (c.ocr) EXPECT_EQ(opens[0].ocrLanguage, "deu");
    const std::vector<nsPipeline::SReadSettings> reads = fakes.reader.Reads();
    ASSERT_EQ(reads.size(), 2u);
    const nsPipeline::SReadSettings& read = reads[0];
    // Index 0 is the read of page 4, the first page of the job; index 1 below is page 6.
    EXPECT_EQ(fakes.reader.ReadAreas()[0], c.areas);
    EXPECT_FALSE(read.tableToImage);
    EXPECT_TRUE(read.canReleasePage);
    EXPECT_EQ(read.customizedTable, c.customized);
    EXPECT_EQ(read.pageImageRotation, c.rotation);
    EXPECT_EQ(read.tempPath, c.temp ? nsPlatform::GetTempDir() : std::wstring());

    // Page 6 is not in the snapshot: untouched, so no areas, its detection as the file allows and
    // no rotation, whatever page 4 had.
    EXPECT_TRUE(fakes.reader.ReadAreas()[1].empty());
    EXPECT_EQ(reads[1].pageImageRotation, 0);
    // Without a record the file's switch decides alone: if it allows automatic detection,
    // user-table mode is off, and if it does not, the mode is on even though the page has no
    // areas.
    if (!c.ocr) EXPECT_EQ(reads[1].customizedTable, !c.fileAutoDetect);
}

// The three cases without OCR expect no area of page 5, which shows that areas of another page are
// filtered out there. Kind 3 is missing from all four lists.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderSetupTest,
    ::testing::Values(
        // Automatic detection on for the page: only the page's image areas.
        ReaderCase{"AutoDetectOn", false, true, true, {"2,4"}, false, 0, false},
        // Off for the page: its table areas too, and user-table mode.
        ReaderCase{"AutoDetectOffForPage", false, true, false, {"2,4", "1,4"}, true, 0, false},
        // The file does not allow automatic detection: the page's flag does not matter.
        ReaderCase{"AutoDetectOffForFile", false, false, true, {"2,4", "1,4"}, true, 0, false},
        // OCR: every area handed over (of any page; unknown kinds left out), the temporary folder and
        // the page's rotation.
        ReaderCase{"Ocr", true, true, true, {"2,4", "2,5", "1,4", "1,5"}, false, 90, true}),
    [](const ::testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

// A job of the command line has no records of its pages: no areas, detection from the job and no
// rotation; a job built by hand without any snapshot detects nothing automatically.
TEST_F(ConvertJobTest, WithoutPageRecordsNoAreasDetectionFromTheJobAndNoRotation) {
    // Runs four combinations: capture and OCR, each with a snapshot that has no page records and
    // with no snapshot object at all.
    for (bool ocr : {false, true}) {
        for (bool snapshot : {true, false}) {
            SCOPED_TRACE(std::string(ocr ? "ocr" : "capture") + (snapshot ? " empty snapshot" : " none"));
            fakes.world.log.Clear();
            fakes.reader.ClearKept();
            Job job = MakeJob(1, ocr);
            job.m_vecPages = {4};
            // A null snapshot must be accepted by the driver and not be followed.
            if (!snapshot) job.m_pages = nullptr;
            ASSERT_EQ(Run(job), ConvertModule::emConvertSucceeded);
            const std::vector<nsPipeline::SReadSettings> reads = fakes.reader.Reads();
            ASSERT_EQ(reads.size(), 1u);
            EXPECT_TRUE(fakes.reader.ReadAreas().back().empty());
            if (ocr) {
                EXPECT_EQ(reads.back().pageImageRotation, 0);
            } else {
                // The empty snapshot from MakeJob allows automatic detection, so user-table mode
                // is off; with no snapshot nothing allows it and the mode is on.
                EXPECT_EQ(reads.back().customizedTable, !snapshot);
            }
        }
    }
}

// The job reads its own copies of the areas: the record they were taken from may change or go
// before the job runs, and what each page read sees is the areas as they were when it was built.
TEST_F(ConvertJobTest, TheSnapshotIsTheJobsOwnCopy) {
    // The unique_ptrs stand for the record's ownership: clearing the vector later destroys the
    // original areas, so a job that still pointed at them would read freed memory.
    std::vector<std::unique_ptr<nsPDFData::CGrid>> record;
    record.emplace_back(Grid(2, 4));
    record.back()->m_layout = nsPDFData::CLayout(10.0f, 20.0f, 30.0f, 40.0f);
    record.emplace_back(Grid(1, 4));
    record.back()->m_layout = nsPDFData::CLayout(50.0f, 60.0f, 70.0f, 80.0f);
    record.back()->m_lstHoriLines.push_back(new nsPDFData::CLineObject());
    std::map<int32_t, SPageSnapshot> pages;
    // The null between the two areas must be skipped, since two areas and not three are expected
    // below. Detection is off for this page because the table area would otherwise not be handed
    // to the reader.
    pages.emplace(4, SnapshotPage({record[0].get(), nullptr, record[1].get()}, false, 0));
    Job job = MakeJob(1);
    job.m_vecPages = {4};
    job.m_pages = Pages(true, std::move(pages));
    // The copy is made before the record changes and is run as well, so the test covers a job that
    // was copied on its way to being run.
    const Job copy = job;

    // The preview edits the page: moves an area, turns the other into an image area, then drops both.
    record[0]->m_layout = nsPDFData::CLayout(0.0f, 0.0f, 1.0f, 1.0f);
    record[1]->m_gridType = 2;
    record.clear();

    // Each text holds kind, page, the four numbers of the layout and the count of horizontal
    // lines. The table area ends in 1 because of the line added above, which shows that the copy
    // takes the area's lines along and not only its rectangle.
    const std::vector<std::string> asBuilt = {"2,4,10,20,30,40,0", "1,4,50,60,70,80,1"};
    // The list holds pointers so that the loop runs these two jobs themselves and not further
    // copies of them.
    for (const Job* run : std::initializer_list<const Job*>{&job, &copy}) {
        fakes.reader.ClearKept();
        ASSERT_EQ(Run(*run), ConvertModule::emConvertSucceeded);
        ASSERT_EQ(fakes.reader.ReadAreaRects().size(), 1u);
        EXPECT_EQ(fakes.reader.ReadAreaRects()[0], asBuilt);
    }
    // This compares the shared pointers, not what they point to, so it holds only if both jobs
    // refer to the same object.
    EXPECT_EQ(job.m_pages, copy.m_pages) << "copies of a job share its one snapshot";
}

// The first four fields and allInOneSheet are input, the others are expected settings of the read.
// allInOneSheet stands last with a default so that most rows can leave it out.
struct RetentionCase {
    int type;
    bool ocr;
    int method;
    bool tablesAsImages;
    bool release;
    bool tables;
    bool tempWithoutOcr;  // the temporary folder handed to each read without OCR
    bool allInOneSheet = false;
};

TEST_F(ConvertJobTest, PageReleaseTableRequestAndTempFolderPerType) {
    // As an example, type 3 with method 2 asks for no tables and releases its page; with
    // allInOneSheet added the page is kept. With method 1 the same flag changes nothing: tables
    // are requested and the page is released. Type 6 asks for tables only in the row where they
    // become images.
    const RetentionCase cases[] = {
        {1, false, 0, false, true, true, false},   {2, false, 0, false, true, true, false},
        // Spreadsheets keep their pages only to stack them on one sheet by text positions, or with OCR.
        {3, false, 1, false, true, true, false},   {3, false, 2, false, true, false, false},
        {4, false, 1, false, true, true, false},   {4, true, 2, false, false, false, false},
        {3, false, 2, false, false, false, false, true}, {4, false, 2, false, false, false, false, true},
        {3, false, 1, false, true, true, false, true},
        {5, false, 0, false, true, true, false},   {6, false, 0, false, true, false, false},
        {6, false, 0, true, true, true, false},    {7, false, 0, false, true, true, false},
        {9, true, 0, false, true, true, false},    {11, false, 0, false, true, true, true},
        {12, false, 0, false, true, true, true},   {12, true, 0, false, false, true, false},
        {13, false, 0, false, true, true, true},
    };
    for (const RetentionCase& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + (c.ocr ? " ocr" : "") + " method " + std::to_string(c.method));
        fakes.world.log.Clear();
        fakes.reader.ClearKept();
        Job job = MakeJob(c.type, c.ocr);
        job.m_vecPages = {4};
        job.m_excelOption.m_detectMethod = c.method;
        job.m_epubOption.m_bTableToImage = c.tablesAsImages;
        job.m_excelOption.m_bAllInOneSheet = c.allInOneSheet;
        // The two flags get different values so that swapping them would show: they are the last
        // two arguments of the logged read, expected as true and false.
        job.m_read.byData = true;
        job.m_read.minimunDivide = false;
        ASSERT_EQ(Run(job), ConvertModule::emConvertSucceeded);
        EXPECT_EQ(fakes.world.log.With("reader.Read("), std::vector<std::string>{Call("reader.Read", 4, c.tables, true, false)});
        const std::vector<nsPipeline::SReadSettings> reads = fakes.reader.Reads();
        ASSERT_EQ(reads.size(), 1u);
        EXPECT_EQ(reads[0].canReleasePage, c.release);
        // Rows with OCR are left out here because the column describes reads without it; the Ocr
        // case of ReaderSetupTest checks the folder for those.
        if (!c.ocr) {
            EXPECT_EQ(reads[0].tempPath.empty(), !c.tempWithoutOcr);
        }
        EXPECT_EQ(reads[0].tableToImage, c.type == 6 && c.tablesAsImages);
    }
}

TEST_F(ConvertJobTest, EpubKeepsImagesOnlyWhenAsked) {
    for (bool keep : {false, true}) {
        fakes.reader.ClearKept();
        Job job = MakeJob(6);
        job.m_epubOption.m_bNeedImage = keep;
        ASSERT_EQ(Run(job), ConvertModule::emConvertSucceeded);
        for (const nsPipeline::SReadSettings& read : fakes.reader.Reads()) EXPECT_EQ(read.needImage, keep);
    }
    // The second half sets the EPUB option on a Word job. It must have no effect there, so the
    // driver has to look at the type before it uses the option.
    fakes.reader.ClearKept();
    Job word = MakeJob(1);
    word.m_epubOption.m_bNeedImage = true;
    ASSERT_EQ(Run(word), ConvertModule::emConvertSucceeded);
    for (const nsPipeline::SReadSettings& read : fakes.reader.Reads()) EXPECT_FALSE(read.needImage);
}

// ---------------------------------------------------------------------------------------------
// Progress and results

TEST_F(ConvertJobTest, ProgressIsPostedAfterEachReadAndEachWrite) {
    Job job = MakeJob(1);
    ASSERT_EQ(Run(job), ConvertModule::emConvertSucceeded);
    // Two pages with one read and one write each make four steps, so each step adds a quarter:
    // page one read 0.25 and written 0.5, page two read 0.75 and written 1.0. The cancel tests
    // depend on this arithmetic.
    EXPECT_EQ(notes.Progress(), (std::vector<double>{0.25, 0.5, 0.75, 1.0}));
    for (const Note& n : notes.All()) {
        EXPECT_EQ(n.fileName, kSource);
        EXPECT_EQ(n.index, 3);
    }
    // Convert itself posts no result: that is the worker's.
    EXPECT_TRUE(notes.Results().empty());
}

TEST_F(ConvertJobTest, OpenFailureFailsWithoutReadingOrWriting) {
    // The fake's openResult is negative for a failed open. NoPageToConvertFailsWithoutWriting uses
    // 0 for an empty page tree, which is a different failure with its own reason.
    for (int code : {-1, -4, -5}) {
        for (int type : {1, 4, 5, 8, 12}) {
            SCOPED_TRACE("open " + std::to_string(code) + " type " + std::to_string(type));
            fakes.world.log.Clear();
            // The list belongs to the module, which is shared by all rounds, so an entry from an
            // earlier round would otherwise be blamed on this one.
            module.m_vecNoTextFiles.clear();
            fakes.reader.openResult = code;
            Job job = MakeJob(type);
            job.m_imageFormat = 1;
            if (type == 8) std::filesystem::create_directories(U8(job.m_wstrDestFile));
            EXPECT_EQ(Run(job), ConvertModule::emConvertFailed);
            EXPECT_EQ(fakes.world.log.Count("reader.Read("), 0u);
            EXPECT_TRUE(WriterCalls(fakes.world.log).empty()) << "no writer is even initialised";
            // The reader is closed even though its open failed, and nothing follows the close.
            EXPECT_EQ(fakes.world.log.All().back(), "reader.Close()");
            EXPECT_FALSE(fileExist(job.m_wstrDestFile));
            EXPECT_TRUE(module.m_vecNoTextFiles.empty());
            // The recorder is not cleared between the rounds, so an empty list here speaks for the
            // earlier rounds too.
            EXPECT_TRUE(notes.Progress().empty());
        }
    }
}

TEST_F(ConvertJobTest, FailedFinalWriteOrMissingDestinationFailsTheFile) {
    struct Case {
        int type;
        bool writes;
        bool result;
    };
    // Success needs both a true result from the final write and a destination that exists. Case{1,
    // true, false} makes the file but reports failure, Case{1, false, true} reports success
    // without a file, and each one alone must fail the job.
    for (const Case& c : {Case{1, true, false}, Case{1, false, true}, Case{2, false, false}, Case{4, false, false},
                          Case{11, true, false}, Case{13, false, true}}) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        fakes.world.behaviour.createDestination = c.writes;
        fakes.world.behaviour.finalWriteResult = c.result;
        Job job = MakeJob(c.type);
        job.m_excelOption.m_detectMethod = 1;
        EXPECT_EQ(Run(job), ConvertModule::emConvertFailed);
        // For the rows that do write, this shows the clean-up: the fake made the destination and
        // the failed job must have removed it.
        EXPECT_FALSE(fileExist(job.m_wstrDestFile)) << "a failed job leaves no destination it made";
    }
}

TEST_F(ConvertJobTest, DestinationThatExistedBeforeIsNeverRemoved) {
    Job job = MakeJob(1);
    // The destination is there before the run and the writer is told not to create one, so what is
    // checked at the end can only be the earlier file. The clean-up of a failed job must tell the
    // two apart, or a failed conversion would cost the user an existing document.
    MakeDestination(job.m_wstrDestFile, false);
    fakes.world.behaviour.createDestination = false;
    fakes.world.behaviour.finalWriteResult = false;
    EXPECT_EQ(Run(job), ConvertModule::emConvertFailed);
    EXPECT_TRUE(fileExist(job.m_wstrDestFile));
}

TEST_F(ConvertJobTest, HtmlReadsPagesAndWritesNothing) {
    Job job = MakeJob(7);
    // The job succeeds although no destination comes into being, so the check for a missing
    // destination must not apply to a type without a writer.
    EXPECT_EQ(Run(job), ConvertModule::emConvertSucceeded);
    EXPECT_EQ(fakes.world.log.Count("reader.Read("), 2u);
    EXPECT_TRUE(WriterCalls(fakes.world.log).empty());
}

TEST_F(ConvertJobTest, PlainTextWithoutAnyTextIsNoFailure) {
    // Both faults that fail a job in FailedFinalWriteOrMissingDestinationFailsTheFile are switched
    // on together. For plain text they are excused as long as no page held any text.
    fakes.world.behaviour.createDestination = false;
    fakes.world.behaviour.finalWriteResult = false;
    Job job = MakeJob(5);
    EXPECT_EQ(Run(job), ConvertModule::emConvertSucceeded);
    EXPECT_EQ(module.m_vecNoTextFiles, std::vector<std::wstring>{kSource});

    // With OCR the document is not listed, and still no failure when nothing was recognised.
    module.m_vecNoTextFiles.clear();
    Job ocr = MakeJob(5, true);
    EXPECT_EQ(Run(ocr), ConvertModule::emConvertSucceeded);
    EXPECT_TRUE(module.m_vecNoTextFiles.empty());

    // Once a page held text, a missing text file is a failure.
    fakes.reader.fillPage = [](nsPDFData::CTextPage& page, int) { AddTextLine(page, L"hello"); };
    Job withText = MakeJob(5, true);
    EXPECT_EQ(Run(withText), ConvertModule::emConvertFailed);
}

TEST_F(ConvertJobTest, RejectedJobsTouchNothing) {
    Job noIndex = MakeJob(1);
    // File indexes start at 1 for the driver; 0 marks a job that was never given one and is
    // refused.
    noIndex.m_fileIndex = 0;
    EXPECT_EQ(Run(noIndex), ConvertModule::emConvertFailed);
    Job badType = MakeJob(1);
    badType.m_fileType = static_cast<nsPDFData::EFileType>(14);
    EXPECT_EQ(Run(badType), ConvertModule::emConvertFailed);
    // An empty log means the checks come before the reader is opened, since even a failed open
    // would leave a reader.Open and a reader.Close entry.
    EXPECT_TRUE(fakes.world.log.All().empty());
    EXPECT_FALSE(module.pushTargets({noIndex}));
    // One bad job refuses the whole batch. The valid job in front of it must not stay in the
    // queue, which the count of 0 below confirms.
    EXPECT_FALSE(module.pushTargets({MakeJob(1), noIndex}));
    EXPECT_EQ(ConvertModuleTestPeer::WaitingJobs(module), 0u);
}

TEST_F(ConvertJobTest, MissingPageFailsTheFile) {
    fakes.reader.returnNullPage = true;
    Job job = MakeJob(1);
    EXPECT_EQ(Run(job), ConvertModule::emConvertFailed);
    // A null page ends the job at once, without a final write. This differs from pages marked
    // unreadable, where the writer still gets its FinalWrite, as the test for those pages checks.
    EXPECT_EQ(fakes.world.log.Count("writer.FinalWrite"), 0u);
    EXPECT_EQ(fakes.world.log.All().back(), "reader.Close()");
}

// A document with no page to convert writes nothing, in every type, whether its page tree is empty
// or the job selects no page of it.
TEST_F(ConvertJobTest, NoPageToConvertFailsWithoutWriting) {
    // Type 7 is not in the list, as it has no writer and no destination to check.
    for (int type : {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13}) {
        for (const bool emptyTree : {true, false}) {
            SCOPED_TRACE("type " + std::to_string(type) + (emptyTree ? " empty tree" : " no page selected"));
            fakes.world.log.Clear();
            module.m_vecNoTextFiles.clear();
            // The first round opens a document with 0 pages, the second one with pages in it. In
            // both the job's own selection is emptied below, and both must end with the same
            // reason.
            fakes.reader.openResult = emptyTree ? 0 : 3;
            Job job = MakeJob(type);
            job.m_imageFormat = 1;
            job.m_vecPages.clear();
            EXPECT_EQ(Run(job), ConvertModule::emConvertFailed);
            EXPECT_EQ(module.m_strLastFailure, "the document has no pages");
            EXPECT_EQ(fakes.world.log.Count("reader.Read("), 0u);
            EXPECT_TRUE(WriterCalls(fakes.world.log).empty()) << "no writer is even initialised";
            EXPECT_FALSE(fileExist(job.m_wstrDestFile));
            // The destination of the last job is reported only for a success, so it must stay
            // empty here.
            EXPECT_TRUE(module.m_wstrLastDestination.empty());
            EXPECT_TRUE(notes.Progress().empty());
        }
    }
}

// Pages the engine could not load: with none left the file fails with the reason and leaves
// nothing; with some left the document is written from them.
TEST_F(ConvertJobTest, UnreadablePagesFailTheFileOnlyWhenNoneWasRead) {
    struct Case {
        int type;
        std::set<int> unreadable;
        bool succeeds;
    };
    // The failing rows come first for a reason: a success leaves its file in the shared scratch
    // folder, and a failed job does not remove a destination that was there before it. A failing
    // row of the same type after a successful one would find that file.
    for (const Case& c : {Case{1, {4, 7}, false}, Case{4, {4, 7}, false}, Case{13, {4, 7}, false},
                          Case{1, {7}, true}, Case{4, {4}, true}, Case{13, {4}, true}}) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " unreadable " + std::to_string(c.unreadable.size()));
        fakes.world.log.Clear();
        fakes.reader.unreadablePages = c.unreadable;
        Job job = MakeJob(c.type);
        job.m_excelOption.m_detectMethod = 1;
        EXPECT_EQ(Run(job), c.succeeds ? ConvertModule::emConvertSucceeded : ConvertModule::emConvertFailed);
        EXPECT_EQ(fileExist(job.m_wstrDestFile), c.succeeds);
        // The rows share one module, and successes follow failures, so the empty text also shows
        // that a new job clears the reason left by the one before.
        EXPECT_EQ(module.m_strLastFailure, c.succeeds ? "" : "no page of the document could be read");
        EXPECT_EQ(module.m_wstrLastDestination, c.succeeds ? job.m_wstrDestFile : L"");
        // When no page could be read the writer is still finished with one FinalWrite, so its
        // success alone must not decide the result of the job.
        if (!c.succeeds) { EXPECT_EQ(fakes.world.log.Count("writer.FinalWrite"), 1u); }
    }
}

TEST_F(ConvertJobTest, SecondFlowingLayoutIsWrittenAsTheFirst) {
    using nsPDFData::EWordOption;
    // Options 1 and 2 both end up as 1, and 3 stays 3. The types 1, 9 and 10 each go through the
    // same mapping.
    for (const auto& [given, written] : {std::pair<EWordOption, int>{nsPDFData::emWordOption1, 1},
                                         {nsPDFData::emWordOption2, 1}, {nsPDFData::emWordOption3, 3}}) {
        for (int type : {1, 9, 10}) {
            SCOPED_TRACE("option " + std::to_string(given) + " type " + std::to_string(type));
            fakes.world.log.Clear();
            fakes.reader.ClearKept();
            fakes.made.clear();
            // The builder settles the option once; the job then reads and writes with it.
            SJobChoices choices;
            choices.source = kSource;
            choices.destination = dir.W("doc" + U8(DestinationExtensionFor(type)));
            choices.pages = {4, 7};
            choices.fileIndex = 3;
            choices.wordOption = given;
            // The job comes from BuildJob and not from MakeJob, because the builder does the
            // mapping. MakeJob writes the option into the job directly and would bypass it.
            const Job job = BuildJob(nsPDFData::DestinationTypeOf(type), choices);
            ASSERT_EQ(Run(job), ConvertModule::emConvertSucceeded);
            ASSERT_EQ(fakes.made.size(), 1u);
            // The writer's layout and the reader's option are held in separate fields of the job.
            // They are checked separately so that the reader cannot prepare pages for one layout
            // while the writer uses another.
            EXPECT_EQ(fakes.made.front().m_wordWriterOption.layout, written);
            const std::vector<nsPipeline::SReadSettings> opens = fakes.reader.Opens();
            ASSERT_EQ(opens.size(), 1u);
            EXPECT_EQ(opens[0].type, static_cast<nsPDFData::EFileType>(type));
            EXPECT_EQ(opens[0].wordOption, static_cast<nsPDFData::EWordOption>(written));
            for (const nsPipeline::SReadSettings& read : fakes.reader.Reads())
                EXPECT_EQ(read.wordOption, static_cast<nsPDFData::EWordOption>(written));
        }
    }
}

TEST_F(ConvertJobTest, PresentationHeightOnlyInAPresentationJob) {
    Job ppt = MakeJob(2);
    ASSERT_EQ(Run(ppt), ConvertModule::emConvertSucceeded);
    EXPECT_EQ(fakes.world.log.Count("writer.WritePage(1,ppt)"), 1u);

    fakes.world.log.Clear();
    // The second job runs on the same module right after the presentation, so a height kept in
    // shared state and not in the job would show up here.
    Job word = MakeJob(1);
    ASSERT_EQ(Run(word), ConvertModule::emConvertSucceeded);
    EXPECT_EQ(fakes.world.log.Count("writer.WritePage(1,ppt)"), 0u) << "a job after a presentation job";
    ASSERT_FALSE(fakes.reader.Reads().empty());
    EXPECT_EQ(Arg(fakes.reader.Reads().back().measure), "measure");

    notes.onNote = [this](const Note& n) {
        // With two pages 0.25 is the note after the first read. It is an exact binary fraction, so
        // comparing doubles directly is fine here. The request is made from inside the note's
        // callback, while the job is running.
        if (n.value == 0.25) module.requestCancel();
    };
    fakes.world.log.Clear();
    fakes.reader.ClearKept();
    Job canceled = MakeJob(2);
    ASSERT_EQ(Run(canceled), ConvertModule::emConvertCanceled);
    ASSERT_FALSE(fakes.reader.Reads().empty());
    // A canceled presentation job still read its page with its own height.
    EXPECT_EQ(Arg(fakes.reader.Reads().back().measure), "ppt-measure");
}

// ---------------------------------------------------------------------------------------------
// Cancel

struct CancelCase {
    // One point at which the cancel request arrives, with the writer calls and the number of page
    // reads that may have happened by then. The calls hold the placeholders of Expand.
    const char* name;
    int type;
    int method;
    double cancelAt;  // progress value that triggers the request; 2 = inside the final write
    std::vector<std::string> writerCalls;
    int reads;
    friend void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }
};

class CancelTest : public ConvertJobTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelTest, EndsTheJobAndRemovesWhatItWrote) {
    const CancelCase& c = GetParam();
    Job job = MakeJob(c.type);
    // Three pages give six steps. Progress 3/6 is the read of page 2 and 4/6 its write; 1/6 is the
    // read of page 1 and 2/6 its write.
    job.m_vecPages = {1, 2, 3};
    job.m_excelOption.m_detectMethod = c.method;
    // A job waiting behind this one is dropped by the cancel.
    Job waiting = MakeJob(1);
    // No worker takes jobs from the queue in these tests, so this one stays there until the cancel
    // removes it.
    ASSERT_TRUE(module.pushTargets({waiting}));
    notes.onNote = [this, &c](const Note& n) {
        // Both sides are rounded to float, so a last-digit difference in how a value such as 4/6
        // was computed does not keep the request from being made.
        if (static_cast<float>(n.value) == static_cast<float>(c.cancelAt)) module.requestCancel();
    };
    // Progress ends at 1.0, so the value 2 matches no note and the request comes from this
    // callback instead. The writer then still finishes its call, but the job must end as canceled.
    if (c.cancelAt == 2) fakes.world.behaviour.onFinalWrite = [this] { module.requestCancel(); };

    EXPECT_EQ(Run(job), ConvertModule::emConvertCanceled);
    // In the cases that cancel during the final write this is the full sequence, the same as for a
    // success. Only the result and the missing destination tell the two apart.
    EXPECT_EQ(WriterCalls(fakes.world.log), Expand(c.writerCalls, job));
    EXPECT_EQ(fakes.world.log.Count("reader.Read("), static_cast<size_t>(c.reads));
    // Exactly one close: the cancel path must neither skip it nor add a second one to the normal
    // end.
    EXPECT_EQ(fakes.world.log.Count("reader.Close()"), 1u);
    EXPECT_FALSE(fileExist(job.m_wstrDestFile)) << "a canceled job leaves nothing behind";
    EXPECT_EQ(ConvertModuleTestPeer::WaitingJobs(module), 0u);
    EXPECT_TRUE(module.m_vecNoTextFiles.empty());
}

// The cases cover a request after a read, after a write and during the final write. With the
// request at 1/6 a page has been read but not written, so the writer sees nothing between Init and
// Close.
INSTANTIATE_TEST_SUITE_P(
    Checkpoints, CancelTest,
    ::testing::Values(
        // After reading the second of three pages: that page is not written, no final write.
        CancelCase{"AfterRead", 1, 0, 3.0 / 6.0,
                   {"writer.Init(1,1,3,{D},{DIR},{R},{T},measure,0)", "writer.WritePage(1)", "writer.Close()"}, 2},
        CancelCase{"AfterWrite", 1, 0, 4.0 / 6.0,
                   {"writer.Init(1,1,3,{D},{DIR},{R},{T},measure,0)", "writer.WritePage(1)", "writer.WritePage(2)",
                    "writer.Close()"},
                   2},
        CancelCase{"AfterFinalWrite", 1, 0, 2, WriterSequence(1, false, 3), 3},
        // The CSV folder made at init goes, and the writer is closed.
        CancelCase{"CsvAfterRead", 4, 1, 1.0 / 6.0, {"writer.Init(4,1,3,{D},{DIR},{R},{T},measure,0)", "writer.Close()"}, 1},
        CancelCase{"CsvByPositionsAfterWrite", 4, 2, 2.0 / 6.0,
                   {"writer.Init(4,1,3,{D},{DIR},{R},{T},measure,0)", "writer.WritePage(1)", "writer.Close()"}, 1},
        CancelCase{"CsvAfterFinalWrite", 4, 1, 2, WriterSequence(4, false, 3), 3},
        CancelCase{"PagesAfterRead", 11, 0, 1.0 / 6.0,
                   {"writer.Init(11,1,3,{D},{DIR},{R},{T},measure,0)", "writer.Close()"}, 1}),
    [](const ::testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Documents without text

struct NoTextCase {
    // One kind of page content for one type, and whether the document must then be listed as
    // having no text. An empty fill leaves the pages as the fake makes them.
    const char* name;
    int type;
    bool ocr;
    std::function<void(nsPDFData::CTextPage&)> fill;
    bool listed;
    friend void PrintTo(const NoTextCase& c, std::ostream* os) { *os << c.name; }
};

class NoTextTest : public ConvertJobTest, public ::testing::WithParamInterface<NoTextCase> {};

TEST_P(NoTextTest, ListsOnlyTrackedDocumentsWithoutText) {
    const NoTextCase& c = GetParam();
    // The callback refers to the parameter, which outlives the run. The test for an empty function
    // is needed because calling an empty std::function throws.
    fakes.reader.fillPage = [&c](nsPDFData::CTextPage& page, int) {
        if (c.fill) c.fill(page);
    };
    Job job = MakeJob(c.type, c.ocr);
    ASSERT_EQ(Run(job), ConvertModule::emConvertSucceeded);
    EXPECT_EQ(module.m_vecNoTextFiles.size(), c.listed ? 1u : 0u);
}

void EmptyTable(nsPDFData::CTextPage& page) { AddTable(page, L""); }
void TextInCell(nsPDFData::CTextPage& page) { AddTable(page, L"42"); }
void Words(nsPDFData::CTextPage& page) { AddTextLine(page, L"hello"); }
// Builds flow, block and section nested in each other without a single word, so nesting alone must
// not count as text. The page owns the flow and frees the whole tree through it.
void BlankSection(nsPDFData::CTextPage& page) {
    auto* section = new nsPDFData::CTextLine(nsPDFData::CTextBase::emSection);
    section->m_bBlank = true;
    auto* block = new nsPDFData::CTextLine(nsPDFData::CTextBase::emBlock);
    block->m_lstChildren.push_back(section);
    auto* flow = new nsPDFData::CTextLine(nsPDFData::CTextBase::emFlow);
    flow->m_lstChildren.push_back(block);
    page.m_lstTexts.push_back(flow);
}
// The word sits in a text box and nowhere in m_lstTexts, so a check that walks the page's texts
// alone would miss it.
void TextBoxLine(nsPDFData::CTextPage& page) {
    auto* word = new nsPDFData::CTextWord();
    word->m_wstrText = L"boxed";
    auto* line = new nsPDFData::CTextLine(nsPDFData::CTextBase::emLine);
    line->m_lstWords.push_back(word);
    auto* box = new nsPDFData::CTextBox();
    box->m_pContent = line;
    page.m_vecTextBoxes.push_back(box);
}
void TextBoxTable(nsPDFData::CTextPage& page) {
    auto* box = new nsPDFData::CTextBox();
    box->m_pContent = MakeTable(L"cell");
    page.m_vecTextBoxes.push_back(box);
}
// The counterpart of TextBoxTable: a text box with a table in it is there, but its text is empty,
// so the document still has to be listed.
void EmptyTextBoxTable(nsPDFData::CTextPage& page) {
    auto* box = new nsPDFData::CTextBox();
    box->m_pContent = MakeTable(L"");
    page.m_vecTextBoxes.push_back(box);
}

// WithOcr, Epub, Pages, Numbers and Keynote get the same untouched page as EmptyPage and yet are
// not listed, so type and OCR decide before the content does. Html is listed although it has no
// writer, since its pages are read all the same.
INSTANTIATE_TEST_SUITE_P(
    Pages, NoTextTest,
    ::testing::Values(NoTextCase{"EmptyPage", 1, false, nullptr, true},
                      NoTextCase{"OnlyEmptyTables", 1, false, EmptyTable, true},
                      NoTextCase{"BlankSection", 9, false, BlankSection, true},
                      NoTextCase{"EmptyTableInTextBox", 2, false, EmptyTextBoxTable, true},
                      NoTextCase{"Words", 1, false, Words, false},
                      NoTextCase{"TextInTableCell", 3, false, TextInCell, false},
                      NoTextCase{"TextInTextBox", 2, false, TextBoxLine, false},
                      NoTextCase{"TableInTextBox", 2, false, TextBoxTable, false},
                      NoTextCase{"WithOcr", 1, true, nullptr, false},
                      NoTextCase{"Epub", 6, false, nullptr, false},
                      NoTextCase{"Html", 7, false, nullptr, true},
                      NoTextCase{"Pages", 11, false, nullptr, false},
                      NoTextCase{"Numbers", 12, false, nullptr, false},
                      NoTextCase{"Keynote", 13, false, nullptr, false}),
    [](const ::testing::TestParamInfo<NoTextCase>& info) { return std::string(info.param.name); });

// Flows and blocks exist in two forms: as CTextLine with m_lstChildren, and as CTextFlow and
// CTextBlock with lists of their own. Both forms can carry the same m_type, so the class has to be
// checked before a list is read; a plain cast to the line class would read the wrong members.
TEST(PageHasText, KindIsCheckedBeforeTheObjectIsRead) {
    // A flow made as its own class (not a line) holding a block with a word.
    nsPDFData::CTextPage page;
    auto* word = new nsPDFData::CTextWord();
    word->m_wstrText = L"x";
    auto* line = new nsPDFData::CTextLine(nsPDFData::CTextBase::emLine);
    line->m_lstWords.push_back(word);
    auto* block = new nsPDFData::CTextBlock();
    // The block holds its lines in m_lstLines and the flow its blocks in m_lstBlocks, so the word
    // is reached only by a walk that knows these two classes.
    block->m_lstLines.push_back(line);
    auto* flow = new nsPDFData::CTextFlow();
    flow->m_lstBlocks.push_back(block);
    page.m_lstTexts.push_back(flow);
    EXPECT_TRUE(PageHasText(page));

    nsPDFData::CTextPage empty;
    auto* emptyWord = new nsPDFData::CTextWord();
    auto* emptyLine = new nsPDFData::CTextLine(nsPDFData::CTextBase::emLine);
    emptyLine->m_lstWords.push_back(emptyWord);
    // Here a line stands directly in the page's texts without a flow or block around it. Its one
    // word has no characters, so a word object as such does not count as text.
    empty.m_lstTexts.push_back(emptyLine);
    EXPECT_FALSE(PageHasText(empty));
}

}  // namespace
}  // namespace driver_test
