// The conversion run against a scripted driver that answers from a worker thread of its own.

#include <gtest/gtest.h>

#include <fstream>
#include <future>

#include "Common/BaseData/Tables.h"
#include "DesktopApp/EditableFile.h"
#include "DesktopApp/FileQueue.h"
#include "DesktopApp/LocalizedStrings.h"
#include "DesktopApp/RunController.h"
#include "DesktopApp/Window/FileListView.h"
#include "desktop_fakes.h"

using namespace desktop_test;

namespace {

// Runs the controller from click to end report with fakes around it. clickConvert pushes one job
// at a time to the driver, whose script answers on a worker thread; the answers wait in mainThread
// until the test runs them, so the test decides when a result lands. Answer kinds are 0 for
// success, 1 for failure, 2 for canceled and 3 for progress. Row states are 1 before a run, 2
// waiting, 3 skipped, 5 converting, 6 converted and 7 failed. A script has to be set before the
// start that uses it.
class RunTest : public ::testing::Test {
protected:
    void SetUp() override {
        run = std::make_unique<RunController>(queue, driver, view, alerts, mainThread);
    }
    // A failed assertion can leave the script parked, so the gate opens first; otherwise the
    // worker could not finish and stopping it would hang. The controller goes while the driver,
    // view and queue it was built with still exist.
    void TearDown() override {
        driver.openGate();
        run.reset();
        driver.stopWorker();
    }

    // Appends a file of two pages whose source path does not exist, which is why failures in these
    // tests read "input file not found". The returned reference points to the heap object, so
    // later additions do not move it, but clearing the queue ends it.
    PDFFileInfo& Add(const std::wstring& name, bool locked = false) {
        auto file = std::make_unique<PDFFileInfo>();
        file->setFilePathName(L"/src/dir/" + name);
        file->setPageCount(2);
        file->encrypted = locked;
        // Taken before the file is appended, so numbering starts at 1. The index stays with the
        // file when the rows are sorted.
        file->index = static_cast<uint32_t>(queue.files.size() + 1);
        queue.files.push_back(std::move(file));
        return *queue.files.back();
    }
    // In row order, which differs from index order once the queue is sorted.
    std::vector<int> States() const {
        std::vector<int> states;
        for (const auto& file : queue.files) states.push_back(file->stateIndex());
        return states;
    }
    // Runs the posted answers on the calling thread until the run is over. The result needs an
    // assertion, or a run that stalls would go unnoticed.
    bool RunToEnd() {
        return mainThread.runUntil([this] { return !run->isConverting(); });
    }

    TempFolder out;
    // The first flag reports an invalid page range. The inner pair is the choice of a custom
    // output folder and that folder's path.
    RunStart start{false, {true, out.path()}};
    FileQueue queue;
    FakeDriver driver;
    FakeView view;
    FakeAlerts alerts;
    QueueMainThread mainThread;
    std::unique_ptr<RunController> run;
};

TEST_F(RunTest, StatesFollowTheDriversAnswers) {
    Add(L"a.pdf");
    Add(L"b.pdf");
    Add(L"c.pdf");
    // Reports a quarter done, holds the job at the gate so that the running state can be looked
    // at, then fails file 2 and converts the others.
    driver.script = [](FakeDriver& d, const ConvertModule::TargetObj& job) {
        d.post(3, job.m_fileIndex, 0.25);
        d.park();
        d.post(job.m_fileIndex == 2 ? 1 : 0, job.m_fileIndex);
    };
    run->clickConvert(start);

    EXPECT_TRUE(run->isConverting());
    EXPECT_EQ(view.events, (std::vector<std::string>{"running"}));
    EXPECT_EQ(driver.clears, 1);
    // Checked before any answer has been run: the click itself marks the first row as converting
    // and the rest as waiting.
    EXPECT_EQ(States(), (std::vector<int>{5, 2, 2}));
    EXPECT_EQ(queue.files[0]->state().text, LocalizedString("Converting"));
    EXPECT_EQ(queue.files[1]->state().text, LocalizedString("Waiting"));
    EXPECT_EQ(view.selectedRows, std::vector<int>{0});
    EXPECT_TRUE(view.progressVisible);

    // The start already records a progress of 0, so a second entry means the driver's report has
    // arrived; 0.25 is shown as 25 percent.
    ASSERT_TRUE(mainThread.runUntil([this] { return view.progress.size() > 1; }));
    EXPECT_EQ(view.progress, (std::vector<double>{0, 25}));

    // The gate stays open, so the jobs of files 2 and 3 pass park() without stopping.
    driver.openGate();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(States(), (std::vector<int>{6, 7, 6}));
    EXPECT_EQ(queue.files[0]->state().text, L"a.docx");
    EXPECT_TRUE(queue.files[0]->state().link);
    // The output folder plus the source's name with the target type's extension.
    EXPECT_EQ(queue.files[0]->destFilePathName(), out / L"a.docx");
    EXPECT_EQ(queue.files[1]->state().text, LocalizedString("Failed"));
    ASSERT_EQ(driver.pushed.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(driver.pushed[i].m_fileIndex, i + 1);
    EXPECT_EQ(view.events.back(), "idle");
    EXPECT_FALSE(view.progressVisible);
    // No document without text; the failed one is named with its reason.
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].informativeKey, "tipConvertFailed");
    EXPECT_EQ(alerts.shown[0].informativeSuffix, L"\r\n    b.pdf: input file not found: /src/dir/b.pdf");
}

TEST_F(RunTest, StrayResultsAreIgnored) {
    Add(L"a.pdf");
    Add(L"b.pdf");
    driver.script = [](FakeDriver& d, const ConvertModule::TargetObj& job) {
        // With two files the stray indices are 6 and 7, which no row has. If one of these three
        // answers counted, a row would end too early or end wrongly; the last post alone may
        // finish the job.
        d.post(0, job.m_fileIndex + 5);  // another file's
        d.post(9, job.m_fileIndex);      // no such kind
        d.post(-1, job.m_fileIndex);
        d.post(0, job.m_fileIndex);
    };
    run->clickConvert(start);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(States(), (std::vector<int>{6, 6}));
    EXPECT_EQ(driver.pushed.size(), 2u);

    // After the run: a success for file 1 changes nothing and starts nothing.
    queue.files[0]->setStateIndex(1);
    driver.post(0, 1);
    driver.post(3, 1, 0.5);
    mainThread.runPending();
    EXPECT_EQ(queue.files[0]->stateIndex(), 1);
    EXPECT_EQ(driver.pushed.size(), 2u);
    // The end of the run left the progress at 0; a late report that got through would have added
    // 50.
    EXPECT_EQ(view.progress.back(), 0);
}

TEST_F(RunTest, JobTheDriverRefusesFailsInsteadOfStallingTheRun) {
    Add(L"a.pdf").index = 0;  // never numbered: the driver takes no job with index 0
    Add(L"b.pdf");
    run->clickConvert(start);
    ASSERT_TRUE(RunToEnd());
    // No answer will ever come for a refused job, so the controller has to fail the row itself and
    // go on. The fake answers success for b.pdf without a script.
    EXPECT_EQ(States(), (std::vector<int>{7, 6}));
    ASSERT_EQ(driver.pushed.size(), 1u);
    EXPECT_EQ(driver.pushed[0].m_fileIndex, 2u);
}

// What the driver answered for a job, what the job left behind, and the reason the row then gives.
struct ReasonCase {
    const char* name;
    int answer;          // 0 succeeded, 1 failed
    bool writes;         // the driver left a file at the destination
    bool noText;         // the driver listed the source as a document without text
    bool ocr;            // the file asks for OCR
    bool sourceThere;    // the source still exists when the answer arrives
    int64_t freeBytes;   // on the output folder's disk
    const wchar_t* expected;  // "{src}" and "{out}" stand for the source and the output folder
    // Negative answers choose the reason: -2 for a file that is not a PDF and -4 for a password
    // that does not open it. The default stands for a source that opens.
    int reopened = 3;         // what opening the source again answers
};

// The first three rows answer success yet still fail, because no file was left at the destination.
// In the disk column 4096 free bytes count as full and 1 << 30 as enough. The last two rows are
// told apart by what reopening the source says, not by the driver.
const ReasonCase kReasonCases[] = {
    {"ScanToTextWithoutOcr", 0, false, true, false, true, 1 << 30,
     L"no page of {src} holds text (a scanned document?), so nothing was written; OCR in the options reads scanned pages"},
    {"OcrFoundNothing", 0, false, false, true, true, 1 << 30, L"OCR found no text in {src}, so nothing was written"},
    {"DoneButNothingWritten", 0, false, false, false, true, 1 << 30, L"the conversion of {src} wrote nothing"},
    {"SourceDeletedAfterQueueing", 1, false, false, false, false, 1 << 30, L"input file not found: {src}"},
    {"FullDisk", 1, false, false, false, true, 4096, L"no space left on the disk holding {out}"},
    {"OtherFailure", 1, false, false, false, true, 1 << 30, L"the conversion of {src} failed"},
    {"SourceNoLongerAPdf", 1, false, false, false, true, 1 << 30, L"cannot open {src} as a PDF document", -2},
    {"PasswordNoLongerOpensIt", 1, false, false, false, true, 1 << 30, L"{src}: wrong or missing password", -4},
};

class RunReasonTest : public RunTest, public ::testing::WithParamInterface<ReasonCase> {};

// Puts the real paths in place of the marks in an expected reason. The search starts over from the
// front after each replacement, so a value must not contain its own mark.
std::wstring Filled(std::wstring text, const std::wstring& source, const std::wstring& out) {
    for (const auto& [mark, value] : {std::pair<std::wstring, std::wstring>{L"{src}", source}, {L"{out}", out}})
        for (size_t at = text.find(mark); at != std::wstring::npos; at = text.find(mark))
            text.replace(at, mark.size(), value);
    return text;
}

TEST_P(RunReasonTest, FileThatWasNotWrittenFailsWithTheReasonTheToolGives) {
    const ReasonCase& c = GetParam();
    TempFolder sources;
    const std::wstring source = sources / L"report.pdf";
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // run starts. Its content does not matter, since reopening is replaced below.
    if (c.sourceThere) std::ofstream(Narrow(source)) << "%PDF-1.4";
    auto file = std::make_unique<PDFFileInfo>();
    file->setFilePathName(source);
    file->setPageCount(1);
    file->setDestType(5);
    file->useOCR = c.ocr;
    file->index = 1;
    queue.files.push_back(std::move(file));
    Add(L"next.pdf");
    // The probes for free space and for reopening are replaced, so the reason depends on the case
    // and not on the machine's disk or on a real PDF.
    run->freeBytes = [&c](const std::wstring&) { return c.freeBytes; };
    run->reopenSource = [&c](const PDFFileInfo&) { return c.reopened; };
    driver.script = [&c](FakeDriver& d, const ConvertModule::TargetObj& job) {
        // The second file converts normally, to show that a failure does not stop the run.
        if (job.m_fileIndex != 1) return d.post(0, job.m_fileIndex);
        // Listed before the answer is posted, because the controller works out the reason once the
        // answer arrives.
        if (c.noText) d.addNoText(job.m_wstrSrcFile);
        // Decides whether the fake leaves a file at the destination for this job. It is switched
        // back on after the answer, so next.pdf gets its output.
        d.writesOutput = c.writes;
        d.post(c.answer, job.m_fileIndex);
        d.writesOutput = true;
    };
    run->clickConvert(start);
    ASSERT_TRUE(RunToEnd());

    EXPECT_EQ(States(), (std::vector<int>{7, 6})) << "the run goes on with the next file";
    const PDFFileInfo& failed = *queue.files[0];
    EXPECT_EQ(failed.state().text, LocalizedString("Failed"));
    EXPECT_FALSE(failed.state().link) << "no link to a file that is not there";
    const std::wstring reason = Filled(c.expected, source, out.path());
    EXPECT_EQ(failed.failureReason(), reason);
    ASSERT_EQ(alerts.shown.size(), 1u);
    // A document without text is named in its own list only; any other failure with its reason.
    EXPECT_EQ(alerts.shown[0].informativeSuffix,
              c.noText ? L"\r\n    report.pdf" : L"\r\n    report.pdf: " + reason);

    // A later run that converts the file leaves no old reason behind.
    driver.script = [](FakeDriver& d, const ConvertModule::TargetObj& job) { d.post(0, job.m_fileIndex); };
    // The probes and the missing source stay as they were. The file still ends converted, because
    // no reason is looked for once the output exists.
    run->clickConvert(start);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(States(), (std::vector<int>{6, 6}));
    EXPECT_TRUE(queue.files[0]->failureReason().empty());
}

// The case name becomes the last part of the test's name, as in FullDisk. GoogleTest accepts
// letters and digits there and needs each name to be unique.
INSTANTIATE_TEST_SUITE_P(Reasons, RunReasonTest, ::testing::ValuesIn(kReasonCases),
                         [](const ::testing::TestParamInfo<ReasonCase>& info) { return std::string(info.param.name); });

TEST_F(RunTest, DriversReasonAndPublishedNameWinOverTheWindowsGuesses) {
    // The sources are gone and the disk looks full, so the window's own probe would blame those.
    Add(L"a.pdf");
    Add(L"b.pdf");
    Add(L"c.pdf");
    // 4096 bytes count as a full disk, so a wrong order of reasons would show in the tooltips.
    run->freeBytes = [](const std::wstring&) { return int64_t{4096}; };
    const std::wstring driverReason = L"cannot write the output: No space left on device";
    const std::wstring published = out / L"b(1).docx";
    driver.script = [&](FakeDriver& d, const ConvertModule::TargetObj& job) {
        if (job.m_fileIndex == 1) d.postResult(1, 1, L"", driverReason);
        if (job.m_fileIndex == 2) d.postResult(0, 2, published, L"");
        // With an empty reason the controller falls back on its own probe, and there the missing
        // source comes before the full disk.
        if (job.m_fileIndex == 3) d.postResult(1, 3, L"", L"");  // no reason from the driver
    };
    run->clickConvert(start);
    ASSERT_TRUE(RunToEnd());

    ASSERT_EQ(States(), (std::vector<int>{7, 6, 7}));
    FileListModel model(queue);
    const auto tooltip = [&model](int row) {
        return model.data(model.index(row, kStateColumn), Qt::ToolTipRole).toString().toStdWString();
    };
    // The driver's reason has no path of its own, so the source is put in front. The probe's
    // reason for row 2 already names the file and stays as it is.
    EXPECT_EQ(tooltip(0), L"/src/dir/a.pdf: " + driverReason);
    EXPECT_EQ(tooltip(2), L"input file not found: /src/dir/c.pdf");
    // The name derived from the source would be b.docx. The driver's published name replaces it in
    // the destination, the row's text and the link.
    EXPECT_EQ(queue.files[1]->destFilePathName(), published) << "the row links to the file that exists";
    EXPECT_EQ(queue.files[1]->state().text, L"b(1).docx");
    EXPECT_TRUE(queue.files[1]->state().link);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].informativeSuffix,
              L"\r\n    a.pdf: /src/dir/a.pdf: " + driverReason + L"\r\n    c.pdf: input file not found: /src/dir/c.pdf");
}

TEST_F(RunTest, EndReportNamesTheDocumentsWithoutTextAndThenTheFailedOnes) {
    Add(L"a.pdf");
    Add(L"b.pdf");
    Add(L"c.pdf");
    driver.script = [](FakeDriver& d, const ConvertModule::TargetObj& job) {
        // a.pdf has no text but its answer is success and its output exists, so it stays converted
        // and is merely listed. b.pdf is the one real failure.
        if (job.m_fileIndex == 1) d.addNoText(job.m_wstrSrcFile);
        d.post(job.m_fileIndex == 2 ? 1 : 0, job.m_fileIndex);
    };
    run->clickConvert(start);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(States(), (std::vector<int>{6, 7, 6}));
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].informativeKey, "tipScannedDocument");
    // The sheet has one informative key, which goes to the documents without text when there are
    // some. The heading for the failures then moves into the suffix, after a blank line.
    EXPECT_EQ(alerts.shown[0].informativeSuffix, L"\r\n    a.pdf\r\n\r\n" + LocalizedString("tipConvertFailed") +
                                                     L"\r\n    b.pdf: input file not found: /src/dir/b.pdf");
}

TEST_F(RunTest, AllLockedFilesAreSkippedAndTheRunEndsAtOnce) {
    Add(L"a.pdf", true);
    Add(L"b.pdf", true);
    run->clickConvert(start);
    // Nothing was run on the main thread yet: with no job to wait for, the run ends inside the
    // click.
    EXPECT_FALSE(run->isConverting());
    EXPECT_EQ(States(), (std::vector<int>{3, 3}));
    EXPECT_EQ(queue.files[1]->state().text, LocalizedString("Skipped"));
    EXPECT_EQ(view.events, (std::vector<std::string>{"running", "idle"}));
    EXPECT_FALSE(view.running);
    EXPECT_TRUE(driver.pushed.empty());
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_EQ(mainThread.pending(), 0u);
}

// The window refreshes its controls when told the run went idle (the OCR button and the preview's
// editing ask whether a run is active): by then the run must no longer count as active, whichever
// way it ended.
TEST_F(RunTest, TheViewIsToldOfTheEndOnlyOnceTheRunIsOver) {
    enum class End { LastFileAnswered, AllSkipped, Canceled };
    for (const End end : {End::LastFileAnswered, End::AllSkipped, End::Canceled}) {
        SCOPED_TRACE(static_cast<int>(end));
        // The three endings share one fixture, so the queue is emptied and the new file is
        // numbered 1 again.
        queue.files.clear();
        Add(L"a.pdf", end == End::AllSkipped);
        driver.script = [end](FakeDriver& d, const ConvertModule::TargetObj& job) {
            if (end != End::Canceled) return d.post(0, job.m_fileIndex);
            // Holds the job until the cancel request, so the second click below surely meets an
            // active run.
            d.waitForCancel();
            d.post(2, job.m_fileIndex);
        };
        std::vector<bool> convertingWhenIdle;
        // Asks the controller from inside the view's callback, the moment at which the window
        // would refresh its controls.
        view.onConvertState = [this, &convertingWhenIdle](bool running) {
            if (!running) convertingWhenIdle.push_back(run->isConverting());
        };
        run->clickConvert(start);
        if (end == End::Canceled) {
            ASSERT_TRUE(run->isConverting());
            // The same button starts and cancels: a click during a run takes the cancel path.
            run->clickConvert(start);  // Cancel
        }
        ASSERT_TRUE(RunToEnd());
        mainThread.runPending();
        // The hook refers to a vector local to this pass of the loop and must be gone before that
        // vector is.
        view.onConvertState = nullptr;
        // One entry, and it is false: the view was told of the end once, with the run already
        // over.
        EXPECT_EQ(convertingWhenIdle, std::vector<bool>{false});
    }
}

TEST_F(RunTest, LockedFileWithAPasswordIsConverted) {
    // A protected file is skipped only while it has no password. With one it is converted, and the
    // password travels in the job.
    Add(L"a.pdf", true).ownerPassword = "owner";
    run->clickConvert(start);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(States(), std::vector<int>{6});
    ASSERT_EQ(driver.pushed.size(), 1u);
    EXPECT_EQ(driver.pushed[0].m_strOwnerPassword, "owner");
}

TEST_F(RunTest, LockedLastFileIsSelectedAndTheReportFollows) {
    Add(L"a.pdf");
    Add(L"b.pdf");
    Add(L"c.pdf", true);
    driver.script = [](FakeDriver& d, const ConvertModule::TargetObj& job) {
        if (job.m_fileIndex == 2) d.addNoText(job.m_wstrSrcFile);
        d.post(0, job.m_fileIndex);
    };
    run->clickConvert(start);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(States(), (std::vector<int>{6, 6, 3}));
    // The selection also moves onto rows that are skipped, so a run ending in a locked file still
    // leaves that row selected.
    EXPECT_EQ(view.selectedRows.back(), 2);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].messageKey, "tipConvertFinished");
    EXPECT_EQ(alerts.shown[0].informativeSuffix, L"\r\n    b.pdf");
}

TEST_F(RunTest, EndReportListsTheDocumentsWithoutText) {
    Add(L"a.pdf");
    Add(L"b.pdf");
    Add(L"c.pdf");
    driver.script = [](FakeDriver& d, const ConvertModule::TargetObj& job) {
        // Files 1 and 3 are listed, which shows that the report keeps queue order and leaves out
        // the one between.
        if (job.m_fileIndex != 2) d.addNoText(job.m_wstrSrcFile);
        d.post(0, job.m_fileIndex);
    };
    run->clickConvert(start);
    ASSERT_TRUE(RunToEnd());
    ASSERT_EQ(alerts.shown.size(), 1u);
    const AlertRequest& sheet = alerts.shown[0];
    EXPECT_EQ(sheet.messageKey, "tipConvertFinished");
    EXPECT_EQ(sheet.informativeKey, "tipScannedDocument");
    EXPECT_EQ(sheet.informativeSuffix, L"\r\n    a.pdf\r\n    c.pdf");
    EXPECT_EQ(sheet.buttonKeys, std::vector<std::string>{"OK"});

    // The next run starts with an empty list: no sheet when nothing is found.
    driver.script = [](FakeDriver& d, const ConvertModule::TargetObj& job) { d.post(0, job.m_fileIndex); };
    run->clickConvert(start);
    ASSERT_TRUE(RunToEnd());
    // Still the sheet of the first run, so the second run added none.
    EXPECT_EQ(alerts.shown.size(), 1u);
}

TEST_F(RunTest, CancelDuringAFile) {
    Add(L"a.pdf");
    Add(L"b.pdf");
    Add(L"c.pdf");
    driver.script = [](FakeDriver& d, const ConvertModule::TargetObj& job) {
        // File 1 finishes, and file 2 stops halfway until the cancel request and then answers with
        // kind 2. File 3 is left waiting.
        if (job.m_fileIndex == 1) return d.post(0, 1);
        d.post(3, job.m_fileIndex, 0.5);
        d.waitForCancel();
        d.post(2, job.m_fileIndex);
    };
    run->clickConvert(start);
    ASSERT_TRUE(mainThread.runUntil([this] { return view.progress.size() > 1; }));
    // File 1 posts no progress, so by the second entry the run has moved on to file 2.
    EXPECT_EQ(States(), (std::vector<int>{6, 5, 2}));

    run->clickConvert(start);  // Cancel
    // Checked without running the main thread: the cancel is complete when the click returns.
    EXPECT_FALSE(run->isConverting());
    EXPECT_EQ(driver.cancelRequests, 1);
    // A finished file keeps its result. The running one and the waiting one go back to 1, where
    // the row shows its target type again.
    EXPECT_EQ(States(), (std::vector<int>{6, 1, 1}));
    EXPECT_EQ(queue.files[1]->state().text, L"docx");
    EXPECT_EQ(view.events.back(), "idle");
    EXPECT_FALSE(view.progressVisible);
    mainThread.runPending();
    // File 3 was not pushed, even after the leftover answers were run.
    EXPECT_EQ(driver.pushed.size(), 2u);
}

TEST_F(RunTest, CancelAfterTheAnswerDoesNotWaitAndIgnoresTheLateResult) {
    Add(L"a.pdf");
    Add(L"b.pdf");
    driver.script = [](FakeDriver& d, const ConvertModule::TargetObj& job) {
        d.post(0, job.m_fileIndex);
        d.park();  // the worker answers nothing more: a cancel that waited would never return
    };
    run->clickConvert(start);
    // Returns while the success is queued but not yet handled, which is the moment this test is
    // about.
    ASSERT_TRUE(mainThread.waitForWork());  // the success is on its way to the main thread

    // Runs on another thread, because a cancel that waits would block this one and the gate could
    // then not be opened.
    auto cancel = std::async(std::launch::async, [this] { run->cancel(); });
    const bool returned = cancel.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    driver.openGate();  // lets a waiting cancel end, so a failure does not hang the suite
    ASSERT_TRUE(returned) << "Cancel waited for an answer that had already come";
    // Joins the thread and passes on an exception thrown by the cancel.
    cancel.get();

    mainThread.runPending();  // the late success
    // The canceled run no longer takes results, so the success neither marks file 1 as converted
    // nor pushes file 2.
    EXPECT_EQ(States(), (std::vector<int>{1, 1}));
    EXPECT_EQ(driver.pushed.size(), 1u);
    // The worker may still be inside the old script, so that job has to end before the script is
    // replaced.
    ASSERT_TRUE(driver.waitForFinishedJobs(1));

    driver.script = [](FakeDriver& d, const ConvertModule::TargetObj& job) { d.post(0, job.m_fileIndex); };
    run->clickConvert(start);
    ASSERT_TRUE(RunToEnd());
    // One job from the canceled run and two from the new one.
    ASSERT_EQ(driver.pushed.size(), 3u);
    EXPECT_EQ(driver.pushed[1].m_fileIndex, 1u) << "the next run starts from the first file";
    EXPECT_EQ(States(), (std::vector<int>{6, 6}));
}

TEST_F(RunTest, StartChecksInOrder) {
    Add(L"a.pdf");
    int tests = 0;
    bool writable = true;
    // Counts the folder tests, so the checks below can tell whether a start got that far.
    run->isWritableFolder = [&](const std::wstring&) {
        ++tests;
        return writable;
    };

    // The range comes first: the start stops there and the folder is not tested.
    run->clickConvert({true, {true, out.path()}});
    EXPECT_EQ(view.events, std::vector<std::string>{"invalidRange"});
    EXPECT_EQ(tests, 0);

    // A custom folder without a path opens the folder panel directly, with no alert and no test.
    run->clickConvert({false, {true, L""}});
    EXPECT_EQ(view.events, (std::vector<std::string>{"invalidRange", "folderPanel"}));
    EXPECT_EQ(tests, 0);

    writable = false;
    for (bool customized : {true, false}) {  // tested in beside-sources mode too
        const size_t events = view.events.size();
        run->clickConvert({false, {customized, out.path()}});
        EXPECT_EQ(view.events.size(), events) << "the panel waits for the sheet";
        mainThread.runPending();
        EXPECT_EQ(view.events.size(), events);
        // Closes the sheet with its first button. The panel is opened by work posted from there,
        // so the main thread has to run once more.
        alerts.closers.back()(0);
        mainThread.runPending();
        EXPECT_EQ(view.events.back(), "folderPanel");
    }
    // Two starts with two tests each. A folder is refused only when both tests fail.
    EXPECT_EQ(tests, 4) << "each start tests the folder twice";
    ASSERT_EQ(alerts.shown.size(), 2u);
    EXPECT_EQ(alerts.shown[0].messageKey, "csNotice");
    EXPECT_EQ(alerts.shown[0].informativeKey, "tipInvalidPath");
    EXPECT_EQ(alerts.shown[0].buttonKeys, std::vector<std::string>{"OK"});
    // A refused start leaves the rows as they were and does not clear the driver.
    EXPECT_EQ(States(), std::vector<int>{1});
    EXPECT_EQ(driver.clears, 0);

    // A folder that passes the second test is fine.
    tests = 0;
    // Fails the first test and passes the second.
    run->isWritableFolder = [&](const std::wstring&) { return ++tests == 2; };
    driver.script = [](FakeDriver& d, const ConvertModule::TargetObj& job) { d.post(0, job.m_fileIndex); };
    run->clickConvert(start);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(States(), std::vector<int>{6});

    // An empty queue: nothing at all.
    queue.files.clear();
    const size_t events = view.events.size();
    run->isWritableFolder = [](const std::wstring&) { return true; };
    run->clickConvert(start);
    EXPECT_EQ(view.events.size(), events);
    // The one clear belongs to the run that did start; the empty queue added none.
    EXPECT_EQ(driver.clears, 1);
}

// A new area on the given page with the default kind, which is 1, so page 1 reads as "1,1" in the
// answers below.
nsPDFData::CGrid* TableArea(int page) {
    auto* grid = new nsPDFData::CGrid();
    grid->m_pageNum = page;
    return grid;
}

// What a page of a pushed job says: its areas (as "kind,page"), its detection flag and rotation.
struct PageAnswer {
    std::vector<std::string> areas;
    // The defaults describe a page without a record: no areas, detection on, no turn. PageAnswer()
    // therefore serves as the expected value for such pages.
    bool automatic = true;
    int rotation = 0;
    bool operator==(const PageAnswer&) const = default;
};

// Reduces a page of a job's snapshot to values that can be compared. A job without a snapshot
// gives the defaults, the same as a page without a record.
PageAnswer AnswerOf(const ConvertModule::TargetObj& job, int page) {
    PageAnswer answer;
    if (job.m_pages == nullptr) return answer;
    const SPageSnapshot& snapshot = job.m_pages->Of(page);
    for (const auto& grid : snapshot.areas)
        answer.areas.push_back(std::to_string(grid->m_gridType) + "," + std::to_string(grid->m_pageNum));
    answer.automatic = snapshot.autoDetect;
    answer.rotation = snapshot.imageRotation;
    return answer;
}

// Pages the file has no record of, and the selection, do not change what a job takes.
TEST_F(RunTest, SnapshotOfPagesWithoutRecords) {
    PDFFileInfo& file = Add(L"a.pdf");
    file.addGrid(TableArea(1));
    file.setPageImageRotation(1, 90);
    file.setConvertPages(L"1-2");
    Add(L"b.pdf");
    struct Case {
        int selected;
        int page;
        PageAnswer answer;
    };
    // An area on page 1 switches detection off there, and the turn of 90 comes along. Page 2 has
    // no record, and 0 and 3 lie outside the two pages; those three give the defaults.
    const Case cases[] = {{-1, 1, {{"1,1"}, false, 90}}, {1, 1, {{"1,1"}, false, 90}}, {0, 2, {}},
                          {0, 0, {}} /* not a page */, {0, 3, {}} /* past the last page */};
    for (const Case& c : cases) {
        queue.selectedRow = c.selected;
        // The previous run is over, so the worker no longer adds to this list and the counts start
        // afresh.
        driver.pushed.clear();
        run->clickConvert(start);
        ASSERT_TRUE(RunToEnd());
        ASSERT_EQ(driver.pushed.size(), 2u);
        EXPECT_EQ(AnswerOf(driver.pushed[0], c.page), c.answer) << c.selected << " " << c.page;
        EXPECT_EQ(AnswerOf(driver.pushed[1], c.page), PageAnswer()) << "b.pdf has no areas";
    }
}

TEST_F(RunTest, SortedQueueConvertsInDisplayOrderAndEachJobCarriesItsFilesPages) {
    for (const wchar_t* name : {L"a.pdf", L"b.pdf", L"c.pdf"}) {
        PDFFileInfo& file = Add(name);
        // Page 2 is turned by 90, 180 and 270 for files 1, 2 and 3, so a job that carried another
        // file's pages would give itself away. File 2 alone gets no area.
        file.setPageImageRotation(2, 90 * static_cast<int>(file.index));
        if (file.index != 2) file.addGrid(TableArea(1));
    }
    // Sorted by a column: displayed c, a, b; the indices stay.
    std::swap(queue.files[0], queue.files[2]);  // c b a
    std::swap(queue.files[1], queue.files[2]);  // c a b
    queue.selectedRow = 1;                      // the selection has no say in a job

    struct Answer {
        uint32_t index;
        PageAnswer first, second;
    };
    // Shared with the script, which stays in the fixture's driver after this test body and its
    // locals are gone.
    auto answers = std::make_shared<std::vector<Answer>>();
    driver.script = [answers](FakeDriver& d, const ConvertModule::TargetObj& job) {
        // Read on the worker thread while the job runs. The test looks at the list after the run
        // has ended.
        answers->push_back({job.m_fileIndex, AnswerOf(job, 1), AnswerOf(job, 2)});
        d.post(0, job.m_fileIndex);
    };
    run->clickConvert(start);
    ASSERT_TRUE(RunToEnd());

    ASSERT_EQ(answers->size(), 3u);
    // The indices in the order of the rows: c.pdf is 3, a.pdf is 1 and b.pdf is 2.
    const uint32_t order[] = {3, 1, 2};
    for (size_t i = 0; i < 3; ++i) {
        const Answer& answer = (*answers)[i];
        const PDFFileInfo& file = *queue.findFileInfoByIndex(order[i]);
        EXPECT_EQ(answer.index, order[i]);
        const bool area = order[i] != 2;
        EXPECT_EQ(answer.first.areas, area ? std::vector<std::string>{"1,1"} : std::vector<std::string>{}) << order[i];
        EXPECT_EQ(answer.first.automatic, !area) << order[i];
        EXPECT_EQ(answer.second.rotation, 90 * static_cast<int>(order[i]));
        // The job's areas are its own copies.
        if (area) {
            ASSERT_EQ(file.getGrids(1).size(), 1u);
            // Different addresses: the job and the file do not share the area object.
            EXPECT_NE(driver.pushed[i].m_pages->Of(1).areas[0].get(), file.getGrids(1)[0]);
        }
    }
    EXPECT_EQ(States(), (std::vector<int>{6, 6, 6}));
}

// The window edits a file's areas after its job was pushed and while it runs: the job keeps what
// it was given.
TEST_F(RunTest, EditsAfterThePushDoNotReachTheJob) {
    PDFFileInfo& file = Add(L"a.pdf");
    file.addGrid(TableArea(1));
    driver.script = [](FakeDriver& d, const ConvertModule::TargetObj& job) {
        // Keeps the job running while the file is edited below.
        d.park();
        d.post(0, job.m_fileIndex);
    };
    run->clickConvert(start);
    ASSERT_EQ(driver.pushed.size(), 1u);
    // Changed in place before the areas are cleared: a job sharing the object would answer "2,1"
    // where the check expects "1,1".
    file.getGrids(1)[0]->m_gridType = 2;
    file.clearGrid(0);
    file.addGrid(TableArea(2));
    file.setPageImageRotation(1, 180);
    // Page 1 as it was at the push: the table area, detection off and no turn. Page 2 had no area
    // then, so it still gives the defaults.
    EXPECT_EQ(AnswerOf(driver.pushed[0], 1), (PageAnswer{{"1,1"}, false, 0}));
    EXPECT_EQ(AnswerOf(driver.pushed[0], 2), PageAnswer());
    driver.openGate();
    ASSERT_TRUE(RunToEnd());
}

TEST_F(RunTest, WorkerNeverWaitsForTheMainThread) {
    Add(L"a.pdf").addGrid(TableArea(1));
    // Reads the snapshot and posts two answers, the steps at which a worker could get stuck on the
    // main thread.
    driver.script = [](FakeDriver& d, const ConvertModule::TargetObj& job) {
        AnswerOf(job, 1);
        d.post(3, job.m_fileIndex, 0.5);
        d.post(0, job.m_fileIndex);
    };
    run->clickConvert(start);
    // The main thread runs nothing while the worker answers; the job still ends.
    EXPECT_TRUE(driver.waitForFinishedJobs(1));
    // The job has ended on the worker, but its answers are still queued, so the controller counts
    // the run as active.
    EXPECT_TRUE(run->isConverting());
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(States(), std::vector<int>{6});
}

TEST_F(RunTest, QueuedFilesAreFrozenWhileARunIsActive) {
    Add(L"a.pdf");
    Add(L"b.pdf", true);
    queue.selectedRow = 0;
    // The file for editing and the file for detection both come from the selected row, and before
    // the run nothing holds them back.
    EXPECT_EQ(FileForEditing(queue, *run), queue.files[0].get());
    EXPECT_EQ(FileForDetection(queue, *run), queue.files[0].get());

    driver.script = [](FakeDriver& d, const ConvertModule::TargetObj& job) {
        d.park();
        d.post(0, job.m_fileIndex);
    };
    run->clickConvert(start);
    // The row is still selected; the active run alone makes both calls answer null.
    EXPECT_EQ(FileForEditing(queue, *run), nullptr);
    EXPECT_EQ(FileForDetection(queue, *run), nullptr);
    driver.openGate();
    ASSERT_TRUE(RunToEnd());

    queue.selectedRow = 1;  // protected, no password: editable, but nothing to detect on
    EXPECT_EQ(FileForEditing(queue, *run), queue.files[1].get());
    EXPECT_EQ(FileForDetection(queue, *run), nullptr);
    // Either access needs the selection, but detection on a protected file also needs a password,
    // and the user password is enough.
    queue.files[1]->userPassword = "user";
    EXPECT_EQ(FileForDetection(queue, *run), queue.files[1].get());
    queue.selectedRow = -1;
    EXPECT_EQ(FileForEditing(queue, *run), nullptr);
}

TEST_F(RunTest, QuittingDuringARunStopsTheWorkerFirst) {
    Add(L"a.pdf");
    Add(L"b.pdf");
    driver.script = [](FakeDriver& d, const ConvertModule::TargetObj& job) {
        d.post(3, job.m_fileIndex, 0.5);
        d.waitForCancel();  // stopped: like the driver, it posts nothing more
    };
    run->clickConvert(start);
    ASSERT_TRUE(mainThread.runUntil([this] { return view.progress.size() > 1; }));

    // Stops the driver and ends the run without an answer to the job in progress.
    run->shutdown();
    EXPECT_EQ(driver.stopCalls, 1);
    EXPECT_FALSE(run->isConverting());
    driver.post(0, 1);  // nobody listens any more
    // Nothing was queued, so no work that refers to the controller can run after it is destroyed
    // below.
    EXPECT_EQ(mainThread.pending(), 0u);
    run.reset();
    mainThread.runPending();
    // b.pdf was not started on the way out.
    EXPECT_EQ(driver.pushed.size(), 1u);
}

}  // namespace
