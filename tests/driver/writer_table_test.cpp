// The writer table: which writer each destination type gets (by OCR and detect method too), and
// what each writer is told through its job writer, on recording writers put into a writer set.

#include <gtest/gtest.h>

#include <map>

#include "DocxLib/DocxGenerate/DocxWriter.h"
#include "DocxLibOld/DocxGenerate/DocxWriterOld.h"
#include "Driver/WriterTable.h"
#include "EpubLib/HtmlWriter.h"
#include "KeynoteLib/KeynoteWriter.h"
#include "NumbersLib/NumbersWriter.h"
#include "PagesLib/PagesWriter.h"
#include "PagesLib/PagesWriterOld.h"
#include "PptxLib/PptxWriter.h"
#include "RtfLib/RTFWriter.h"
#include "RtfLibOld/RTFWriterOld.h"
#include "XlsxLib/XlsxAndCsvFileConvert.h"
#include "XlsxLib/XlsxGenerator.h"
#include "driver_fakes.h"

namespace driver_test {
namespace {

// ---------------------------------------------------------------------------------------------
// Recording writers: each entry point the job writers call, with its arguments.

class RecDocx : public nsDocxWriter::CDocxWriter {
public:
    // The recorder keeps a reference to the shared world and doesn't own it, so the world has to
    // outlive it. All recorders of a set write to one log, which makes the order of calls across
    // them visible.
    explicit RecDocx(FakeWorld& w) : m_w(w) {}
    void initConvert(int n, nsPDFData::EFileType t, nsPDFData::EWordOption o, const std::wstring& d,
                     const std::wstring& r, const std::wstring& tmp, bool pn, GetStringWidthFunc m) override {
        // The text of the call holds every argument in the order of the signature, so the expected
        // strings further down can be read against this parameter list. The destination is handed
        // over a second time on its own.
        m_w.Init(Call("docx.initConvert", n, t, o, d, r, tmp, pn, m), d, false);
    }
    // Records the position and leaves out the page, so these tests say nothing about page content.
    void writePage(const nsPDFData::CTextPage&, int pos) override { m_w.WritePage(Call("docx.writePage", pos), pos); }
    bool writeDocxFile(const std::wstring& dir) override { return m_w.FinalWrite(Call("docx.writeDocxFile", dir)); }
    FakeWorld& m_w;
};

// Serves two destination types and so has two final writes, one for text and one for Word. The
// prefix docxOld in the log separates it from the recorder above, whose methods have the same
// names.
class RecDocxOld : public nsDocxWriterOld::CDocxWriter {
public:
    explicit RecDocxOld(FakeWorld& w) : m_w(w) {}
    void initConvert(int n, nsPDFData::EFileType t, nsPDFData::EWordOption o, const std::wstring& d,
                     const std::wstring& r, const std::wstring& tmp, bool pn, GetStringWidthFunc m) override {
        m_w.Init(Call("docxOld.initConvert", n, t, o, d, r, tmp, pn, m), d, false);
    }
    void writePage(const nsPDFData::CTextPage&, int pos) override {
        m_w.WritePage(Call("docxOld.writePage", pos), pos);
    }
    bool writeTxtFile(const std::wstring& dir) override { return m_w.FinalWrite(Call("docxOld.writeTxtFile", dir)); }
    bool writeDocxFile(const std::wstring& dir) override {
        return m_w.FinalWrite(Call("docxOld.writeDocxFile", dir));
    }
    FakeWorld& m_w;
};

// One template covers both RTF writers because the methods overridden here have the same
// signatures in each. The name given at construction is the only thing that tells them apart in
// the log. With override on each method, a base whose signature changes stops compiling instead of
// silently no longer being recorded.
template <class Base>
class RecRtfT : public Base {
public:
    RecRtfT(FakeWorld& w, std::string name) : m_w(w), m_name(std::move(name)) {}
    void initConvert(int n, const std::wstring& d, const std::wstring& r, const std::wstring& tmp,
                     GetStringWidthFunc m) override {
        m_w.Init(Call(m_name + ".initConvert", n, d, r, tmp, m), d, false);
    }
    void writePage(const nsPDFData::CTextPage&, int pos) override { m_w.WritePage(Call(m_name + ".writePage", pos), pos); }
    bool writeRTFFile(const std::wstring& dir) override { return m_w.FinalWrite(Call(m_name + ".writeRTFFile", dir)); }
    FakeWorld& m_w;
    std::string m_name;
};

class RecPptx : public PptxWriter::CPptxWriter {
public:
    explicit RecPptx(FakeWorld& w) : m_w(w) {}
    void initConvert(int n, const std::wstring& d, const std::wstring& r, const std::wstring& tmp,
                     GetStringWidthFunc m) override {
        m_w.Init(Call("pptx.initConvert", n, d, r, tmp, m), d, false);
    }
    void writePage(const nsPDFData::CTextPage&, int pos) override { m_w.WritePage(Call("pptx.writePage", pos), pos); }
    bool createPptxFile(const std::wstring& dir) override { return m_w.FinalWrite(Call("pptx.createPptxFile", dir)); }
    FakeWorld& m_w;
};

class RecXlsxCsv : public CXlsxAndCsvFileConvert {
public:
    explicit RecXlsxCsv(FakeWorld& w) : m_w(w) {}
    // The paths come in another order than in the Word and RTF writers: temporary folder, resource
    // folder, destination. The log keeps that order, while the world still gets the destination d.
    void InitXlsxAndCsvFileConvert(int n, std::wstring tmp, std::wstring r, std::wstring d, GetStringWidthFunc m,
                                   bool all, bool perPage, bool retain, bool writeAll, nsPDFData::EFileType t,
                                   bool p11, bool p12, int p13, bool p14) override {
        m_w.Init(Call("xlsxCsv.Init", n, tmp, r, d, m, all, perPage, retain, writeAll, t, p11, p12, p13, p14), d,
                 t == nsPDFData::emCsv);
    }
    void WritePage(const nsPDFData::CTextPage&, int pos) override { m_w.WritePage(Call("xlsxCsv.WritePage", pos), pos); }
    bool WriteFile(const std::wstring& dir) override { return m_w.FinalWrite(Call("xlsxCsv.WriteFile", dir)); }
    // Logged as a call of its own, so the expected list must end with it. Recorders without such
    // an override, like those for Word, RTF and PPTX, leave no trace when the job writer is
    // closed.
    void Close() override { m_w.log.Add("xlsxCsv.Close()"); }
    FakeWorld& m_w;
};

class RecXlsxGen : public XlsxGenerator::XlsxGenerator {
public:
    explicit RecXlsxGen(FakeWorld& w) : m_w(w) {}
    void letsInitialConvert(int n, nsPDFData::EFileType t, nsPDFData::ExcelConvertOption o, const std::wstring& d,
                            const std::wstring& r, std::wstring tmp, GetStringWidthFunc m) override {
        // The option struct is logged field by field: detect method, all in one sheet, keep
        // attributes, tables only. A field missing from this list would go unchecked.
        m_w.Init(Call("xlsxGen.letsInitialConvert", n, t, o.m_detectMethod, o.m_bAllInOneSheet, o.m_bRetainAttr,
                      o.m_bWriteTableOnly, d, r, tmp, m),
                 d, t == nsPDFData::emCsv);
    }
    void writePage(const nsPDFData::CTextPage&, int pos) override { m_w.WritePage(Call("xlsxGen.writePage", pos), pos); }
    bool letsGenerateXlsxFile(const std::wstring& dir) override {
        return m_w.FinalWrite(Call("xlsxGen.letsGenerateXlsxFile", dir));
    }
    FakeWorld& m_w;
};

// Works like the RTF template: two bases with the same method signatures, told apart by the name
// passed in.
template <class Base>
class RecPagesT : public Base {
public:
    RecPagesT(FakeWorld& w, std::string name) : m_w(w), m_name(std::move(name)) {}
    void InitPagesConvert(int n, nsPDFData::EFileType t, const std::wstring& d, const std::wstring& r,
                          const std::wstring& tmp, GetStringWidthFunc m, bool tb) override {
        m_w.Init(Call(m_name + ".InitPagesConvert", n, t, d, r, tmp, m, tb), d, false);
    }
    void WritePage(const nsPDFData::CTextPage&, int pos) override { m_w.WritePage(Call(m_name + ".WritePage", pos), pos); }
    bool WritePagesFile(const std::wstring& dir) override {
        return m_w.FinalWrite(Call(m_name + ".WritePagesFile", dir));
    }
    void Close() override { m_w.log.Add(m_name + ".Close()"); }
    FakeWorld& m_w;
    std::string m_name;
};

class RecNumbers : public nsNumbersWriter::CNumbersWriter {
public:
    explicit RecNumbers(FakeWorld& w) : m_w(w) {}
    void InitNumbersConvert(int n, nsPDFData::EFileType t, const std::wstring& d, const std::wstring& r,
                            const std::wstring& tmp, GetStringWidthFunc m, nsPDFData::NumbersConvertOption o) override {
        // Of the Numbers options, four values are logged at Init. Whether to keep attributes is
        // not among them, because the writer gets that with each page.
        m_w.Init(Call("numbers.InitNumbersConvert", n, t, d, r, tmp, m, o.ConvertsText(), o.ConvertsImages(),
                      o.bOnePageOneSheet, o.bConvertCellToNumber),
                 d, false);
    }
    // The flag comes with every page call, so it is logged beside the position:
    // "numbers.WritePage(2,1)" is the second page with the flag on.
    void WritePage(const nsPDFData::CTextPage&, int pos, bool keep) override {
        m_w.WritePage(Call("numbers.WritePage", pos, keep), pos);
    }
    bool WritePagesFile(const std::wstring& dir) override {
        return m_w.FinalWrite(Call("numbers.WritePagesFile", dir));
    }
    void Close() override { m_w.log.Add("numbers.Close()"); }
    FakeWorld& m_w;
};

class RecKeynote : public nsKeynoteWriter::CKeynoteWriter {
public:
    explicit RecKeynote(FakeWorld& w) : m_w(w) {}
    void InitKeynoteConvert(int n, const std::wstring& d, const std::wstring& r, const std::wstring& tmp,
                            GetStringWidthFunc m) override {
        m_w.Init(Call("keynote.InitKeynoteConvert", n, d, r, tmp, m), d, false);
    }
    void WritePage(const nsPDFData::CTextPage&, int pos) override { m_w.WritePage(Call("keynote.WritePage", pos), pos); }
    bool WriteKeynoteFile(const std::wstring& dir) override {
        return m_w.FinalWrite(Call("keynote.WriteKeynoteFile", dir));
    }
    void Close() override { m_w.log.Add("keynote.Close()"); }
    FakeWorld& m_w;
};

class RecEpub : public nsEPubWriter::CHtmlWriter {
public:
    explicit RecEpub(FakeWorld& w) : m_w(w) {}
    // Unlike the other recorders' init calls, this one returns something: the folder for the
    // book's pictures. The fixed path lets the test see that the job writer passes it on
    // unchanged.
    std::wstring Init(int n, const std::wstring& d, const std::wstring& tmp, const std::wstring& title) override {
        m_w.Init(Call("epub.Init", n, d, tmp, title), d, false);
        return L"/book/OEBPS/Images";
    }
    // A separate call and not an argument of Init, so its place in the log, after Init and before
    // the first page, is checked as well.
    void SetAddWhiteLine(bool v) override { m_w.log.Add(Call("epub.SetAddWhiteLine", v)); }
    void WritePage(const nsPDFData::CTextPage* page, int pos) override {
        // The page arrives as a pointer here, and the log holds 1 for a page that is not null. In
        // "epub.WritePage(1,2)" the 1 is that check and the 2 the position.
        m_w.WritePage(Call("epub.WritePage", page != nullptr, pos), pos);
    }
    bool WriteHtmlFile(const std::wstring& dir) override { return m_w.FinalWrite(Call("epub.WriteHtmlFile", dir)); }
    FakeWorld& m_w;
};

// Every recording writer, put into one writer set.
struct RecordingWriters {
    // Declared first because every recorder below takes a reference to it while it is being built.
    FakeWorld world;
    RecDocx docx{world};
    RecDocxOld docxOld{world};
    RecRtfT<CRTFWriter> rtf{world, "rtf"};
    RecRtfT<CRTFWriterOld> rtfOld{world, "rtfOld"};
    RecPptx pptx{world};
    RecXlsxCsv xlsxCsv{world};
    RecXlsxGen xlsxGen{world};
    RecPagesT<nsPagesWriter::CPagesWriter> pages{world, "pages"};
    RecPagesT<nsPagesWriterOld::CPagesWriter> pagesOld{world, "pagesOld"};
    RecNumbers numbers{world};
    RecKeynote keynote{world};
    RecEpub epub{world};
    // Holds plain pointers to the recorders above, and they refer to world in turn. A copy of the
    // struct would still point into the original, so tests create one and pass it by reference.
    SWriterSet set;

    RecordingWriters() {
        world.behaviour.createDestination = false;
        set.docx.given = &docx;
        set.docxOld.given = &docxOld;
        set.rtf.given = &rtf;
        set.rtfOld.given = &rtfOld;
        set.pptx.given = &pptx;
        set.sheetByTables.given = &xlsxCsv;
        set.sheetByPositions.given = &xlsxGen;
        set.pages.given = &pages;
        set.pagesOld.given = &pagesOld;
        set.numbers.given = &numbers;
        set.keynote.given = &keynote;
        set.book.given = &epub;
    }
};

// {D} destination, {DIR} its folder, {R} resource folder, {T} temporary folder.
const std::string kD = "/out/doc", kDir = "/out", kR = "/res/", kT = "/tmp/private/";

std::string Expand(std::string text) {
    // The closing brace is part of each key, so "{D}" never matches inside "{DIR}" and the order
    // of the keys doesn't matter. The first pair is spelled out to give the list its element type.
    // Each search goes on after the inserted value, so a value that held its own key could not
    // loop forever. "docx.writeDocxFile({DIR})" becomes "docx.writeDocxFile(/out)".
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"{DIR}", kDir}, {"{D}", kD}, {"{R}", kR},
                                     {"{T}", kT}})
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
    return text;
}

std::vector<std::string> Expand(const std::vector<std::string>& texts) {
    std::vector<std::string> out;
    for (const std::string& t : texts) out.push_back(Expand(t));
    return out;
}

// A two-page job of the type with every option of every type set.
ConvertModule::TargetObj TwoPageJob(int type, bool ocr, int method,
                                    nsPDFData::NumbersConvertOption numbers = {false, 1, true, true}) {
    ConvertModule::TargetObj job;
    // Differs on purpose from the destination in TwoPageWriterJob. The expected calls contain
    // /out/doc, so a writer told the path from this job would fail the comparison.
    job.m_wstrDestFile = L"/elsewhere/doc";
    // Source page numbers, chosen unlike the positions 1 and 2 that the writers are expected to
    // get.
    job.m_vecPages = {4, 7};
    // The cast lets a case use a number outside the table, such as 14.
    job.m_fileType = static_cast<nsPDFData::EFileType>(type);
    job.m_read.wordOption = nsPDFData::emWordOption2;
    job.m_read.useOCR = ocr;
    SetEveryTypesOptions(job, method);
    // Has to come after SetEveryTypesOptions, so that the Numbers options given by the caller are
    // the ones that stay.
    job.m_numbersOption = numbers;
    return job;
}

// What every writer is told at Init: the job's pages, and where to write.
SWriterJob TwoPageWriterJob() {
    SWriterJob job;
    // Must agree with the length of pages; it is the 2 at the front of every expected init call.
    job.pageCount = 2;
    job.pages = {4, 7};
    job.destFile = std::wstring(kD.begin(), kD.end());
    job.destDir = std::wstring(kDir.begin(), kDir.end());
    job.tempPath = std::wstring(kT.begin(), kT.end());
    job.resourcePath = std::wstring(kR.begin(), kR.end());
    job.measure = &GetWidthOfString;
    return job;
}

// Runs the job through the writer the table makes for it: init, two pages, final write, close.
// False when the table makes none.
bool WriteThroughTable(RecordingWriters& w, const ConvertModule::TargetObj& job,
                       std::wstring* pictureFolder = nullptr) {
    std::unique_ptr<CJobWriter> writer = MakeJobWriter(w.set, job);
    // Returns before pictureFolder is touched, so the caller's string stays empty when there is no
    // writer.
    if (!writer) return false;
    nsPDFData::CTextPage page;
    writer->Init(TwoPageWriterJob());
    // Asked after Init because the EPUB writer only names its folder there.
    if (pictureFolder != nullptr) *pictureFolder = writer->PictureFolder();
    // The same empty page serves for both calls, as the recorders look at nothing but the position
    // and, for EPUB, whether the pointer is null.
    writer->WritePage(page, 1);
    writer->WritePage(page, 2);
    // EXPECT and not ASSERT, since a fatal assertion returns without a value and can't be used in
    // a function that returns bool.
    EXPECT_TRUE(writer->FinalWrite());
    writer->Close();
    return true;
}

// What the writer of each case is told, by case name; a case not named gets no writer.
std::vector<std::string> ExpectedCalls(const std::string& name);

class WriterTableTest : public ::testing::TestWithParam<WriterCase> {};

TEST_P(WriterTableTest, ChoosesTheWriterAndTellsItTheJob) {
    const WriterCase& c = GetParam();
    RecordingWriters w;
    // Both flags start as the opposite of what is expected below. A job writer that never sets the
    // flag would therefore fail with OCR on and with OCR off.
    w.docx.useLessWhitespace = w.docxOld.useLessWhitespace = !c.ocr;
    std::wstring pictures;
    const std::vector<std::string> calls = ExpectedCalls(c.name);
    const bool made = WriteThroughTable(w, TwoPageJob(c.type, c.ocr, c.method), &pictures);
    // An empty list stands for "no writer", so the same line covers the types the table serves and
    // those it doesn't.
    EXPECT_EQ(made, !calls.empty());
    EXPECT_EQ(w.world.log.All(), Expand(calls));
    if (c.type == 1 || c.type == 5) {
        // Plain text goes to docxOld with or without OCR, Word only with OCR. The cast to the
        // shared base is needed because the two recorders are unrelated types and the conditional
        // needs one common type for both branches.
        const nsDocxWriter::CWordPackageJob& used =
            c.ocr || c.type == 5 ? static_cast<const nsDocxWriter::CWordPackageJob&>(w.docxOld) : w.docx;
        EXPECT_EQ(used.useLessWhitespace, c.ocr) << "the whitespace flag follows OCR";
    }
    // The book's pictures go into the folder its writer made.
    EXPECT_EQ(pictures, made && c.type == 6 ? L"/book/OEBPS/Images" : L"");
}

// Each writer is told only its own options: Word its layout, plain text its banners, EPUB its
// title and blank lines, Pages its text boxes, Numbers its table option; RTF and Pages no layout.
const std::vector<std::string> kWordCalls = {"docx.initConvert(2,1,3,{D},{R},{T},0,measure)", "docx.writePage(1)",
                                             "docx.writePage(2)", "docx.writeDocxFile({DIR})"};
// The same arguments as without OCR; only the writer changes.
const std::vector<std::string> kWordOcrCalls = {"docxOld.initConvert(2,1,3,{D},{R},{T},0,measure)",
                                                "docxOld.writePage(1)", "docxOld.writePage(2)",
                                                "docxOld.writeDocxFile({DIR})"};
const std::vector<std::string> kPptxCalls = {"pptx.initConvert(2,{D},{R},{T},measure)", "pptx.writePage(1)",
                                             "pptx.writePage(2)", "pptx.createPptxFile({DIR})"};
// Read against InitXlsxAndCsvFileConvert: after measure come all in one sheet 1, per page 0,
// retain 1, write all 1, then the type, then the four unnamed arguments 1, 0, 1, 0. XLSX and CSV
// differ in the type number alone.
std::vector<std::string> TableSheetCalls(int type) {
    return {"xlsxCsv.Init(2,{T},{R},{D},measure,1,0,1,1," + std::to_string(type) + ",1,0,1,0)",
            "xlsxCsv.WritePage(1)", "xlsxCsv.WritePage(2)", "xlsxCsv.WriteFile({DIR})", "xlsxCsv.Close()"};
}
// The detect method is a parameter because it appears in the call itself: type 3 with method 2
// gives "(2,3,2,1,1,0,...". Tables only is 0 here, where the table writer gets write all as 1 for
// the same options. No Close is expected from this writer.
std::vector<std::string> PositionSheetCalls(int type, int method) {
    return {"xlsxGen.letsInitialConvert(2," + std::to_string(type) + "," + std::to_string(method) +
                ",1,1,0,{D},{R},{T},measure)",
            "xlsxGen.writePage(1)", "xlsxGen.writePage(2)", "xlsxGen.letsGenerateXlsxFile({DIR})"};
}
// The job has a Word option set, yet the third argument is 0, whereas Word gets 3. The banner flag
// is the other way round, 1 here and 0 for Word, so each type's setting stays out of the other's
// call.
const std::vector<std::string> kTextCalls = {"docxOld.initConvert(2,5,0,{D},{R},{T},1,measure)", "docxOld.writePage(1)",
                                             "docxOld.writePage(2)", "docxOld.writeTxtFile({DIR})"};
const std::vector<std::string> kEpubCalls = {"epub.Init(2,{D},{T},Book)", "epub.SetAddWhiteLine(1)",
                                             "epub.WritePage(1,1)", "epub.WritePage(1,2)",
                                             "epub.WriteHtmlFile({DIR})"};
std::vector<std::string> RtfCalls(const std::string& writer) {
    return {writer + ".initConvert(2,{D},{R},{T},measure)", writer + ".writePage(1)", writer + ".writePage(2)",
            writer + ".writeRTFFile({DIR})"};
}
// Both Pages writers get type 11 and the text box flag as the last argument, and both log a Close,
// which the RTF writers don't.
std::vector<std::string> PagesCalls(const std::string& writer) {
    return {writer + ".InitPagesConvert(2,11,{D},{R},{T},measure,1)", writer + ".WritePage(1)",
            writer + ".WritePage(2)", writer + ".WritePagesFile({DIR})", writer + ".Close()"};
}
// The last four Init values are text 1, images 1, one sheet per page 0 and cells to numbers 1,
// from the default options of TwoPageJob. The second argument of WritePage is the keep flag.
const std::vector<std::string> kNumbersCalls = {"numbers.InitNumbersConvert(2,12,{D},{R},{T},measure,1,1,0,1)",
                                                "numbers.WritePage(1,1)", "numbers.WritePage(2,1)",
                                                "numbers.WritePagesFile({DIR})", "numbers.Close()"};
const std::vector<std::string> kKeynoteCalls = {"keynote.InitKeynoteConvert(2,{D},{R},{T},measure)",
                                                "keynote.WritePage(1)", "keynote.WritePage(2)",
                                                "keynote.WriteKeynoteFile({DIR})", "keynote.Close()"};

std::vector<std::string> ExpectedCalls(const std::string& name) {
    // The keys must match the names of the cases exactly. OCR changes the writer for Word, RTF,
    // DOC and Pages; for the other types both cases share one list, which states that OCR makes no
    // difference there.
    const std::map<std::string, std::vector<std::string>> calls = {
        {"Word", kWordCalls},
        {"WordOcr", kWordOcrCalls},
        {"Pptx", kPptxCalls},
        {"PptxOcr", kPptxCalls},
        {"XlsxTables", TableSheetCalls(3)},
        {"XlsxTablesOcr", TableSheetCalls(3)},
        {"XlsxPositions", PositionSheetCalls(3, 2)},
        {"XlsxPositionsMethod0", PositionSheetCalls(3, 0)},
        {"XlsxPositionsOcr", PositionSheetCalls(3, 2)},
        {"CsvTables", TableSheetCalls(4)},
        {"CsvTablesOcr", TableSheetCalls(4)},
        {"CsvPositions", PositionSheetCalls(4, 2)},
        {"CsvPositionsOcr", PositionSheetCalls(4, 2)},
        {"Text", kTextCalls},
        {"TextOcr", kTextCalls},
        {"Epub", kEpubCalls},
        {"EpubOcr", kEpubCalls},
        {"Rtf", RtfCalls("rtf")},
        {"RtfOcr", RtfCalls("rtfOld")},
        {"Doc", RtfCalls("rtf")},
        {"DocOcr", RtfCalls("rtfOld")},
        {"Pages", PagesCalls("pages")},
        {"PagesOcr", PagesCalls("pagesOld")},
        {"Numbers", kNumbersCalls},
        {"NumbersOcr", kNumbersCalls},
        {"Keynote", kKeynoteCalls},
        {"KeynoteOcr", kKeynoteCalls},
    };
    const auto it = calls.find(name);
    // An unknown name gives an empty list, which the test reads as "no writer". A new case for a
    // type the table does serve therefore fails until its calls are added to the map.
    return it != calls.end() ? it->second : std::vector<std::string>{};
}

// The driver's cases, and the types that have no writer of the table's own.
std::vector<WriterCase> TableCases() {
    std::vector<WriterCase> cases = EveryTypeAndOcr();
    // Types 8 and 14 have no entry in ExpectedCalls on purpose, so the test expects a null job
    // writer, an empty log and no picture folder for them.
    cases.push_back({"PageImages", 8, false, 0});
    cases.push_back({"OutsideTheTable", 14, false, 0});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryTypeAndOcr, WriterTableTest, ::testing::ValuesIn(TableCases()), CaseName);

TEST(WriterTable, NumbersPageCallCarriesKeepAttributes) {
    RecordingWriters w;
    // The options are the reverse of the default ones, so all logged values flip: 1,1,0,1 at Init
    // becomes 0,0,1,0, and the flag in each page call goes from 1 to 0. A value fixed inside the
    // job writer would pass the table test but fail here.
    ASSERT_TRUE(WriteThroughTable(w, TwoPageJob(12, false, 0, {true, 0, false, false})));
    EXPECT_EQ(w.world.log.All(),
              Expand(std::vector<std::string>{"numbers.InitNumbersConvert(2,12,{D},{R},{T},measure,0,0,1,0)",
                                              "numbers.WritePage(1,0)", "numbers.WritePage(2,0)",
                                              "numbers.WritePagesFile({DIR})", "numbers.Close()"}));
}

// A set makes only the writers its jobs need, once each: Word and plain text share one.
TEST(WriterTable, WritersAreMadeOnFirstUseAndKept) {
    // Nothing is put in given here, so the set has to make real writers itself.
    SWriterSet set;
    // The job writer returned here is gone at the end of the statement. The writer behind it stays
    // in the set, which is what the next lines look at.
    ASSERT_NE(MakeJobWriter(set, TwoPageJob(5, false, 0)), nullptr);
    const nsDocxWriterOld::CDocxWriter* made = set.docxOld.made.get();
    ASSERT_NE(made, nullptr);
    // Word with OCR uses the same writer as plain text, so the pointer must not change; a second
    // one made in its place would show as a different address.
    ASSERT_NE(MakeJobWriter(set, TwoPageJob(1, true, 0)), nullptr);
    EXPECT_EQ(set.docxOld.made.get(), made);
    // Word without OCR and EPUB were not asked for, so their writers must still be null.
    EXPECT_EQ(set.docx.made, nullptr);
    EXPECT_EQ(set.book.made, nullptr);
    EXPECT_EQ(MakeJobWriter(set, TwoPageJob(7, false, 0)), nullptr);
}

}  // namespace
}  // namespace driver_test
