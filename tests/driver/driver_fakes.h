#pragma once
// Recording stand-ins for the page reader and for the writer of any type, and a notification
// recorder, so that the driver's tests see exactly which calls a job makes and in
// what order. Calls are recorded as text: "<object>.<entry point>(<arguments>)", arguments
// formatted by Args().

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Common/BaseData/BaseData.h"
#include "Common/BaseData/DestinationTypes.h"
#include "Common/CommonFunction/FileHelpers.h"
#include "Driver/ConvertModule.h"
#include "Driver/PDFCreator.h"
#include "Pipeline/PageReader.h"
#include "Platform/NotificationCenter.h"
#include "Writers/JobWriter.h"
#include "support/convert_module_peer.h"

namespace driver_test {

inline std::string U8(const std::wstring& w) {
    std::string out;
    for (wchar_t c : w) {
        if (c < 0x80) out += static_cast<char>(c);
        else out += '?';
    }
    return out;
}

// Argument formatting shared by the fakes and the expectations.
inline std::string Arg(const std::wstring& v) { return U8(v); }
inline std::string Arg(const std::string& v) { return v; }
inline std::string Arg(const char* v) { return v; }
inline std::string Arg(bool v) { return v ? "1" : "0"; }
inline std::string Arg(int v) { return std::to_string(v); }
inline std::string Arg(GetStringWidthFunc f) {
    if (f == &GetWidthOfStringForPresentation) return "ppt-measure";
    return f == &GetWidthOfString ? "measure" : (f == nullptr ? "null" : "other");
}
inline std::string Arg(nsPDFData::EFileType v) { return std::to_string(static_cast<int>(v)); }
inline std::string Arg(nsPDFData::EWordOption v) { return std::to_string(static_cast<int>(v)); }

inline std::string Args() { return ""; }
template <class T, class... Rest>
std::string Args(const T& first, const Rest&... rest) {
    std::string s = Arg(first);
    ((s += "," + Arg(rest)), ...);
    return s;
}
template <class... A>
std::string Call(const std::string& name, const A&... args) {
    return name + "(" + Args(args...) + ")";
}

// Every call of every fake, in order. Locked: the worker records while a test may read.
class CallLog {
public:
    void Add(const std::string& call) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_calls.push_back(call);
    }
    std::vector<std::string> All() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_calls;
    }
    // The calls whose text starts with prefix.
    std::vector<std::string> With(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& c : All())
            if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
        return out;
    }
    size_t Count(const std::string& prefix) const { return With(prefix).size(); }
    void Clear() {
        std::lock_guard<std::mutex> lock(m_lock);
        m_calls.clear();
    }

private:
    mutable std::mutex m_lock;
    std::vector<std::string> m_calls;
};

// What the writers' final writes do; set by a test before the job.
struct WriterBehaviour {
    bool createDestination = true;  // make the destination (a folder for CSV) at the final write
    bool finalWriteResult = true;
    std::function<void()> onFinalWrite;  // runs inside the final write (worker thread)
    std::function<void(int)> onWritePage; // runs inside every page call with the position
};

inline void MakeDestination(const std::wstring& dest, bool folder) {
    std::string bytes = U8(dest);
    if (folder) {
        std::filesystem::create_directories(bytes);
    } else {
        std::FILE* f = std::fopen(bytes.c_str(), "wb");
        if (f) {
            std::fputs("x", f);
            std::fclose(f);
        }
    }
}

// Shared by all fakes of one test.
struct FakeWorld {
    CallLog log;
    WriterBehaviour behaviour;
    // The destination each writer received at init, for its final write.
    std::wstring dest;
    bool destIsFolder = false;

    bool FinalWrite(const std::string& call) {
        log.Add(call);
        if (behaviour.onFinalWrite) behaviour.onFinalWrite();
        if (behaviour.createDestination && !dest.empty()) {
            MakeDestination(dest, destIsFolder);
            // A folder destination holds what was written, as the CSV writers' do.
            if (destIsFolder) MakeDestination(dest + L"/Page1.csv", false);
        }
        return behaviour.finalWriteResult;
    }
    void WritePage(const std::string& call, int position) {
        log.Add(call);
        if (behaviour.onWritePage) behaviour.onWritePage(position);
    }
    void Init(const std::string& call, const std::wstring& destination, bool folder) {
        log.Add(call);
        dest = destination;
        destIsFolder = folder;
    }
};

// ---------------------------------------------------------------------------------------------
// Reader

// The areas of a read as "kind,page" in the order the read was given them (image areas, then table
// areas); with rects, as "kind,page,x,y,width,height,grid lines".
inline std::vector<std::string> AreasOf(const nsPipeline::SReadSettings& s, bool rects = false) {
    std::vector<std::string> out;
    for (const auto* areas : {&s.imageAreas, &s.tableAreas})
        for (const nsPDFData::CGrid* g : *areas) {
            const nsPDFData::CLayout& r = g->m_layout;
            const int lines = static_cast<int>(g->m_lstHoriLines.size() + g->m_lstVertLines.size());
            out.push_back(rects ? Args(g->m_gridType, g->m_pageNum, static_cast<int>(r.pos.x), static_cast<int>(r.pos.y),
                                       static_cast<int>(r.siz.sx), static_cast<int>(r.siz.sy), lines)
                                : Args(g->m_gridType, g->m_pageNum));
        }
    return out;
}

// Logs "reader.Open(path)" and "reader.Read(page,tables,byData,minDivide)", and keeps a copy of the
// settings of every open and every read.
class FakeReader : public nsPipeline::CPageReader {
public:
    explicit FakeReader(FakeWorld& world) : nsPipeline::CPageReader(false), m_world(world) {}
    ~FakeReader() override { FreePages(); }

    int openResult = 3;
    // Fills each page that Read makes (page number given); runs on the worker thread.
    std::function<void(nsPDFData::CTextPage&, int)> fillPage;
    bool returnNullPage = false;
    std::set<int> unreadablePages;  // pages Read gives back as the engine gives a page it cannot load
    std::string lastUserPassword, lastOwnerPassword;

    int Open(const std::wstring& path, const std::string& user, const std::string& owner,
             const nsPipeline::SReadSettings& settings) override {
        Log(Call("reader.Open", path));
        lastUserPassword = user;
        lastOwnerPassword = owner;
        Keep(m_opens, settings);
        return openResult;
    }
    void Close() override {
        Log("reader.Close()");
        FreePages();
    }
    nsPDFData::CTextPage* Read(int pageNum, const nsPipeline::SReadSettings& settings) override {
        Log(Call("reader.Read", pageNum, settings.buildTables, settings.byData, settings.minimunDivide));
        Keep(m_reads, settings);
        if (returnNullPage) return nullptr;
        auto page = std::make_unique<nsPDFData::CTextPage>();
        // A page the engine loaded has its size; one it could not load comes back without.
        if (unreadablePages.count(pageNum) == 0) page->m_layout = nsPDFData::CLayout(0.0f, 0.0f, 612.0f, 792.0f);
        if (fillPage) fillPage(*page, pageNum);
        m_pages.push_back(std::move(page));
        return m_pages.back().get();
    }

    // The settings of every open and every read so far, in order; a read's areas as AreasOf gives them.
    std::vector<nsPipeline::SReadSettings> Opens() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_opens;
    }
    std::vector<nsPipeline::SReadSettings> Reads() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_reads;
    }
    std::vector<std::vector<std::string>> ReadAreas() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_readAreas;
    }
    // Each read's areas with their rectangles and grid-line counts, as they were during the read.
    std::vector<std::vector<std::string>> ReadAreaRects() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_readAreaRects;
    }
    void ClearKept() {
        std::lock_guard<std::mutex> lock(m_lock);
        m_opens.clear();
        m_reads.clear();
        m_readAreas.clear();
        m_readAreaRects.clear();
    }

private:
    void Log(const std::string& call) { m_world.log.Add(call); }
    void FreePages() { m_pages.clear(); }
    // The areas are the job's and are gone with it: they are kept as text.
    void Keep(std::vector<nsPipeline::SReadSettings>& into, const nsPipeline::SReadSettings& settings) {
        std::lock_guard<std::mutex> lock(m_lock);
        into.push_back(settings);
        if (&into == &m_reads) {
            m_readAreas.push_back(AreasOf(settings));
            m_readAreaRects.push_back(AreasOf(settings, true));
        }
        into.back().imageAreas.clear();
        into.back().tableAreas.clear();
    }

    FakeWorld& m_world;
    std::vector<std::unique_ptr<nsPDFData::CTextPage>> m_pages;
    mutable std::mutex m_lock;
    std::vector<nsPipeline::SReadSettings> m_opens, m_reads;
    std::vector<std::vector<std::string>> m_readAreas, m_readAreaRects;
};

// ---------------------------------------------------------------------------------------------
// Writers

// The writer of every type: what a job asks of it, recorded as
//   writer.Init(type,word option,pages,destination,folder,resources,temporary folder,measure,ocr)
// (type, word option and OCR flag of the job it was made for, the rest as Init was given them)
//   writer.WritePage(position[,ppt])  ("ppt" while the presentation height rule is on)
//   writer.FinalWrite()
//   writer.Close()
// Like the real writers, it makes a folder destination (CSV) at Init and the destination at the
// final write, as the test's behaviour says.
class FakeJobWriter : public CJobWriter {
public:
    FakeJobWriter(FakeWorld& w, const ConvertModule::TargetObj& made, std::vector<SWriterJob>* inits = nullptr)
        : m_w(w), m_made(made), m_inits(inits) {}
    void Init(const SWriterJob& job) override {
        if (m_inits != nullptr) m_inits->push_back(job);
        m_w.Init(Call("writer.Init", m_made.m_fileType, m_made.m_read.wordOption, job.pageCount, job.destFile, job.destDir,
                      job.resourcePath, job.tempPath, job.measure, m_made.m_read.useOCR),
                 job.destFile, nsPDFData::DestinationTypeOf(m_made.m_fileType).destinationIsFolder);
        m_presentation = job.measure == &GetWidthOfStringForPresentation;
        if (m_w.destIsFolder) MakeDestination(job.destFile, true);
    }
    void WritePage(const nsPDFData::CTextPage&, int pos) override {
        m_w.WritePage(m_presentation ? Call("writer.WritePage", pos, "ppt") : Call("writer.WritePage", pos), pos);
    }
    bool FinalWrite() override { return m_w.FinalWrite("writer.FinalWrite()"); }
    void Close() override { m_w.log.Add("writer.Close()"); }
    std::wstring PictureFolder() const override { return L"/book/OEBPS/Images"; }

private:
    FakeWorld& m_w;
    ConvertModule::TargetObj m_made;  // the job it was made for
    std::vector<SWriterJob>* m_inits;  // collects what Init was given, when set
    bool m_presentation = false;      // the job measures with the presentation height
};

// A job of every type, with and without OCR, and of each spreadsheet detect method: the driver
// and its writer table are checked on the same jobs.
struct WriterCase {
    const char* name;
    int type;
    bool ocr;
    int method;  // spreadsheet detect method
    friend void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.name; }
};

inline std::vector<WriterCase> EveryTypeAndOcr() {
    return {{"Word", 1, false, 0},          {"WordOcr", 1, true, 0},
            {"Pptx", 2, false, 0},          {"PptxOcr", 2, true, 0},
            {"XlsxTables", 3, false, 1},    {"XlsxTablesOcr", 3, true, 1},
            {"XlsxPositions", 3, false, 2}, {"XlsxPositionsMethod0", 3, false, 0},
            {"XlsxPositionsOcr", 3, true, 2}, {"CsvTables", 4, false, 1},
            {"CsvTablesOcr", 4, true, 1},   {"CsvPositions", 4, false, 2},
            {"CsvPositionsOcr", 4, true, 2}, {"Text", 5, false, 0},
            {"TextOcr", 5, true, 0},        {"Epub", 6, false, 0},
            {"EpubOcr", 6, true, 0},        {"Html", 7, false, 0},
            {"HtmlOcr", 7, true, 0},        {"Rtf", 9, false, 0},
            {"RtfOcr", 9, true, 0},         {"Doc", 10, false, 0},
            {"DocOcr", 10, true, 0},        {"Pages", 11, false, 0},
            {"PagesOcr", 11, true, 0},      {"Numbers", 12, false, 0},
            {"NumbersOcr", 12, true, 0},    {"Keynote", 13, false, 0},
            {"KeynoteOcr", 13, true, 0}};
}

// Sets an option of every type, so that whatever writer a case gets has options to be told.
inline void SetEveryTypesOptions(ConvertModule::TargetObj& job, int method) {
    job.m_wordWriterOption.layout = nsPDFData::emWordOption3;
    job.m_textOption.pageBanners = true;
    job.m_excelOption.m_detectMethod = method;
    job.m_excelOption.m_bAllInOneSheet = true;
    job.m_excelOption.m_bRetainAttr = true;
    job.m_excelOption.m_bWriteTableOnly = false;
    job.m_bookOption.title = L"Book";
    job.m_bookOption.blankLines = true;
    job.m_pagesOption.textInTextBoxes = true;
    job.m_numbersOption = {false, 1, true, true};
}

inline std::string CaseName(const ::testing::TestParamInfo<WriterCase>& info) { return info.param.name; }

// Every fake, wired into one module: the one fake writer serves every type.
struct FakeServices {
    FakeWorld world;
    FakeReader reader{world};
    // Every job the writer maker was asked for, in order.
    std::vector<ConvertModule::TargetObj> made;
    // What each writer's Init was given, in order.
    std::vector<SWriterJob> inits;

    ConvertModule::Services Services() {
        ConvertModule::Services s;
        s.reader = &reader;
        s.makeJobWriter = [this](const ConvertModule::TargetObj& job) -> std::unique_ptr<CJobWriter> {
            made.push_back(job);
            return std::make_unique<FakeJobWriter>(world, job, &inits);
        };
        return s;
    }
};

// ---------------------------------------------------------------------------------------------
// Notifications

struct Note {
    std::wstring fileName;
    int type = -1;
    int index = -1;
    double value = -1;
    std::wstring published;  // results only
    std::wstring failure;    // results only
};

// Collects "notifyConvertState" for the life of the object and lets a test wait for results.
class NoteRecorder {
public:
    NoteRecorder() {
        m_token = NotificationCenter::defaultCenter().addObserver(
            "notifyConvertState", [this](const std::string&, const NotificationInfo& info) { OnNote(info); });
    }
    ~NoteRecorder() { NotificationCenter::defaultCenter().removeObserver(m_token); }
    NoteRecorder(const NoteRecorder&) = delete;
    NoteRecorder& operator=(const NoteRecorder&) = delete;

    // Runs on the posting thread for every notification, before it is recorded.
    std::function<void(const Note&)> onNote;

    std::vector<Note> All() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_notes;
    }
    std::vector<Note> Results() const {
        std::vector<Note> out;
        for (const Note& n : All())
            if (n.type != ConvertModule::emConvertProgress) out.push_back(n);
        return out;
    }
    std::vector<double> Progress() const {
        std::vector<double> out;
        for (const Note& n : All())
            if (n.type == ConvertModule::emConvertProgress) out.push_back(n.value);
        return out;
    }
    // Blocks until at least count results have arrived.
    void WaitForResults(size_t count) {
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait(lock, [&] { return m_results >= count; });
    }

private:
    void OnNote(const NotificationInfo& info) {
        Note n;
        if (auto it = info.find("FileName"); it != info.end()) n.fileName = std::get<std::wstring>(it->second);
        if (auto it = info.find("Type"); it != info.end()) n.type = std::get<int>(it->second);
        if (auto it = info.find("Index"); it != info.end()) n.index = std::get<int>(it->second);
        if (auto it = info.find("Value"); it != info.end()) n.value = std::get<double>(it->second);
        if (auto it = info.find("Published"); it != info.end()) n.published = std::get<std::wstring>(it->second);
        if (auto it = info.find("Failure"); it != info.end()) n.failure = std::get<std::wstring>(it->second);
        EXPECT_EQ(info.size(), n.type == ConvertModule::emConvertProgress ? 4u : 6u);
        // The hook runs first, so a test that waits for this note also sees what the hook did.
        if (onNote) onNote(n);
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_notes.push_back(n);
            if (n.type != ConvertModule::emConvertProgress) ++m_results;
        }
        m_changed.notify_all();
    }

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Note> m_notes;
    size_t m_results = 0;
    NotificationToken m_token = 0;
};

// ---------------------------------------------------------------------------------------------
// Scratch folder and page content

// A fresh folder below the system temporary folder, removed with its contents afterwards.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-driver-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr);
        m_path = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    std::wstring W(const std::string& name = "") const {
        std::string p = name.empty() ? m_path : m_path + "/" + name;
        return std::wstring(p.begin(), p.end());
    }
    std::string S(const std::string& name = "") const { return name.empty() ? m_path : m_path + "/" + name; }

private:
    std::string m_path;
};

// A flow > block > line > word holding text.
inline void AddTextLine(nsPDFData::CTextPage& page, const std::wstring& text) {
    auto* word = new nsPDFData::CTextWord();
    word->m_wstrText = text;
    auto* line = new nsPDFData::CTextLine(nsPDFData::CTextBase::emLine);
    line->m_lstWords.push_back(word);
    auto* block = new nsPDFData::CTextLine(nsPDFData::CTextBase::emBlock);
    block->m_lstChildren.push_back(line);
    auto* flow = new nsPDFData::CTextLine(nsPDFData::CTextBase::emFlow);
    flow->m_lstChildren.push_back(block);
    page.m_lstTexts.push_back(flow);
}

// A flow > block > table of one cell; the cell holds text when given.
inline nsPDFData::CLogicTable* MakeTable(const std::wstring& cellText) {
    auto* table = new nsPDFData::CLogicTable();
    auto* cell = new nsPDFData::CLogicUnitCell();
    if (!cellText.empty()) {
        auto* word = new nsPDFData::CTextWord();
        word->m_wstrText = cellText;
        auto* line = new nsPDFData::CTextLine(nsPDFData::CTextBase::emLine);
        line->m_lstWords.push_back(word);
        cell->m_pContent = line;
    }
    table->m_vecCells.push_back(cell);
    return table;
}

inline void AddTable(nsPDFData::CTextPage& page, const std::wstring& cellText) {
    auto* block = new nsPDFData::CTextLine(nsPDFData::CTextBase::emBlock);
    block->m_lstChildren.push_back(MakeTable(cellText));
    auto* flow = new nsPDFData::CTextLine(nsPDFData::CTextBase::emFlow);
    flow->m_lstChildren.push_back(block);
    page.m_lstTexts.push_back(flow);
}

}  // namespace driver_test
