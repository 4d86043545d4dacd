// The job queue and the worker thread: order of jobs, replacing waiting jobs, cancel requests,
// rejected jobs, start-up and stopping. Tests wait on notifications and condition variables only.

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include "Common/BaseData/BaseData.h"
#include "driver_fakes.h"

namespace driver_test {
namespace {

using Job = ConvertModule::TargetObj;

// A gate the worker stops at until the test opens it, and tells the test it has arrived.
class Gate {
public:
    // The wait releases m_lock while it sleeps, so the test can take the lock in WaitForArrival()
    // and Open(). If the gate is already open, the predicate holds at once and the caller passes
    // without stopping.
    void ArriveAndWait() {
        std::unique_lock<std::mutex> lock(m_lock);
        m_arrived = true;
        m_cond.notify_all();
        m_cond.wait(lock, [this] { return m_open; });
    }
    // Works whether the worker is early or late: m_arrived stays set, so an arrival announced
    // before this call is still seen and no wake-up is lost.
    void WaitForArrival() {
        std::unique_lock<std::mutex> lock(m_lock);
        m_cond.wait(lock, [this] { return m_arrived; });
    }
    void Open() {
        std::lock_guard<std::mutex> lock(m_lock);
        m_open = true;
        // Both sides sleep on the same condition variable with different predicates, so all are
        // woken and each rechecks its own flag.
        m_cond.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_cond;
    // Both flags go from false to true and never back, so a gate is good for one stop; a second
    // stop needs a second Gate.
    bool m_arrived = false;
    bool m_open = false;
};

// Members are destroyed in reverse order of declaration. module stands last so that it goes first,
// while the fakes, the folder and the recorder that its worker may still use are alive. It also
// needs fakes built before it, because the constructor hands it fakes.Services().
class JobQueueTest : public ::testing::Test {
protected:
    JobQueueTest() : module(std::make_unique<ConvertModule>(fakes.Services())) {}

    // The name is widened character by character, so it has to be plain ASCII. A job that is meant
    // to run needs an index of 1 or more, as pushTargets() rejects 0.
    Job MakeJob(const std::string& name, uint32_t index) {
        Job job;
        job.m_wstrSrcFile = L"/in/" + std::wstring(name.begin(), name.end()) + L".pdf";
        job.m_wstrDestFile = dir.W(name + ".docx");
        job.m_wstrDestDir = dir.W();
        job.m_vecPages = {1};
        job.m_fileType = nsPDFData::emDocx;
        job.m_read.wordOption = nsPDFData::emWordOption1;
        job.m_fileIndex = index;
        return job;
    }

    std::vector<std::string> Opened() const { return fakes.world.log.With("reader.Open("); }

    FakeServices fakes;
    ScratchDir dir;
    NoteRecorder notes;
    std::unique_ptr<ConvertModule> module;
};

// The reader is not configured: each job hands its reads the resource folder (OCR data) and the
// driver's callbacks of the first initModule.
TEST_F(JobQueueTest, InitModuleTakesTheResourceFolderOnceForEveryJobsReads) {
    module->initModule(L"/res/");
    module->initModule(L"/other/");
    EXPECT_TRUE(fakes.world.log.All().empty());
    EXPECT_EQ(module->m_wstrResourcePath, L"/res/");
    ASSERT_TRUE(module->pushTargets({MakeJob("a", 1)}));
    notes.WaitForResults(1);
    const std::vector<nsPipeline::SReadSettings> opens = fakes.reader.Opens();
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].ocrDataPath, "/res/");
    EXPECT_EQ(opens[0].measure, &GetWidthOfString);
    EXPECT_EQ(opens[0].fontCoverage, &GetFontCanTakeString);
}

TEST_F(JobQueueTest, TwoJobsRunInOrderWithOneResultEach) {
    module->initModule(L"/res/");
    ASSERT_TRUE(module->pushTargets({MakeJob("a", 1), MakeJob("b", 2)}));
    notes.WaitForResults(2);
    const std::vector<Note> results = notes.Results();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].fileName, L"/in/a.pdf");
    EXPECT_EQ(results[0].index, 1);
    EXPECT_EQ(results[0].type, ConvertModule::emConvertSucceeded);
    EXPECT_EQ(results[0].value, 0.0);
    EXPECT_EQ(results[1].fileName, L"/in/b.pdf");
    EXPECT_EQ(results[1].index, 2);
    EXPECT_EQ(Opened(), (std::vector<std::string>{"reader.Open(/in/a.pdf)", "reader.Open(/in/b.pdf)"}));
    // Each job's progress comes before its result.
    const std::vector<Note> all = notes.All();
    // Six notes for two one-page jobs: the first result sits at position 2 behind two progress
    // notes, and the remaining three belong to the second job.
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[2].type, ConvertModule::emConvertSucceeded);
}

// An observer that hands the result to another thread must not read the module later: the result
// itself says where the output went and why a job failed.
TEST_F(JobQueueTest, ResultCarriesThePublishedPathAndTheReason) {
    std::ofstream(dir.S("a.docx")) << "x";  // taken meanwhile: the output goes to the next free name
    module->initModule(L"/res/");
    ASSERT_TRUE(module->pushTargets({MakeJob("a", 1)}));
    notes.WaitForResults(1);
    // Changed after the first result is in, so the first job has already opened its file.
    // WaitForResults() counts over the whole test, hence 2 below for one more job.
    fakes.reader.openResult = -4;
    ASSERT_TRUE(module->pushTargets({MakeJob("b", 2)}));
    notes.WaitForResults(2);
    const std::vector<Note> results = notes.Results();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].type, ConvertModule::emConvertSucceeded);
    EXPECT_EQ(results[0].published, dir.W("a(1).docx"));
    EXPECT_EQ(results[0].failure, L"");
    EXPECT_EQ(results[1].type, ConvertModule::emConvertFailed);
    EXPECT_EQ(results[1].published, L"");
    EXPECT_EQ(results[1].failure, L"wrong or missing password");
}

TEST_F(JobQueueTest, PushBeforeTheWorkerStartsStillRuns) {
    // There is no worker yet, so the job can only wait in the queue; true means accepted, not
    // started.
    ASSERT_TRUE(module->pushTargets({MakeJob("early", 1)}));
    module->initModule(L"/res/");
    notes.WaitForResults(1);
    EXPECT_EQ(notes.Results()[0].fileName, L"/in/early.pdf");
}

TEST_F(JobQueueTest, PushWhileAJobRunsReplacesTheWaitingJobs) {
    Gate gate;
    int reads = 0;  // touched by the worker only
    // Holds the worker inside the first page read of the first job. Later reads pass straight
    // through, so the job pushed meanwhile finishes without help from the test.
    fakes.reader.fillPage = [&gate, &reads](nsPDFData::CTextPage&, int) {
        if (reads++ == 0) gate.ArriveAndWait();
    };
    module->initModule(L"/res/");
    ASSERT_TRUE(module->pushTargets({MakeJob("running", 1), MakeJob("replaced", 2)}));
    // Without this wait the second push could come before the worker has taken the first job, and
    // would then replace both.
    gate.WaitForArrival();
    ASSERT_TRUE(module->pushTargets({MakeJob("next", 3)}));
    gate.Open();
    // Three jobs were accepted, yet two results are expected: a replaced job is dropped without a
    // result and its file is never opened.
    notes.WaitForResults(2);
    const std::vector<Note> results = notes.Results();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].fileName, L"/in/running.pdf");
    EXPECT_EQ(results[0].type, ConvertModule::emConvertSucceeded);
    EXPECT_EQ(results[1].fileName, L"/in/next.pdf");
    EXPECT_EQ(Opened(), (std::vector<std::string>{"reader.Open(/in/running.pdf)", "reader.Open(/in/next.pdf)"}));
}

TEST_F(JobQueueTest, CancelEndsTheRunningJobAndDropsTheWaitingOnes) {
    // Any start value but 0 will do: if no canceled note arrives, the check for 0 below fails
    // instead of passing by accident.
    size_t waitingWhenCanceled = 99;
    // Installed before the worker starts, since notes come from that thread. The request is made
    // at 0.5, a value a float holds exactly, so comparing with == is reliable; the job has two
    // pages to give it a halfway point.
    notes.onNote = [&](const Note& n) {
        if (n.fileName == L"/in/first.pdf" && n.type == ConvertModule::emConvertProgress && n.value == 0.5)
            module->requestCancel();
        // Runs on the worker before it returns to the queue.
        if (n.type == ConvertModule::emConvertCanceled) waitingWhenCanceled = ConvertModuleTestPeer::WaitingJobs(*module);
    };
    module->initModule(L"/res/");
    Job first = MakeJob("first", 1);
    first.m_vecPages = {1, 2};
    ASSERT_TRUE(module->pushTargets({first, MakeJob("second", 2)}));
    notes.WaitForResults(1);
    EXPECT_EQ(notes.Results()[0].type, ConvertModule::emConvertCanceled);
    // The waiting jobs are gone by the time the canceled note is posted, so an observer that
    // reacts to the note already finds an empty queue.
    EXPECT_EQ(waitingWhenCanceled, 0u);

    // The next push clears the request and its job runs normally.
    ASSERT_TRUE(module->pushTargets({MakeJob("third", 3)}));
    notes.WaitForResults(2);
    const std::vector<Note> results = notes.Results();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1].fileName, L"/in/third.pdf");
    EXPECT_EQ(results[1].type, ConvertModule::emConvertSucceeded);
    EXPECT_EQ(fakes.world.log.Count("reader.Open(/in/second.pdf)"), 0u);
}

TEST_F(JobQueueTest, CancelWhileIdleHasNoEffectOnTheNextJob) {
    module->initModule(L"/res/");
    module->requestCancel();
    // An empty push changes nothing, the request stays pending.
    EXPECT_FALSE(module->pushTargets({}));
    EXPECT_TRUE(ConvertModuleTestPeer::CancelPending(*module));
    ASSERT_TRUE(module->pushTargets({MakeJob("after", 1)}));
    notes.WaitForResults(1);
    ASSERT_EQ(notes.Results().size(), 1u);
    EXPECT_EQ(notes.Results()[0].type, ConvertModule::emConvertSucceeded);
}

TEST_F(JobQueueTest, JobWithQueuePositionZeroIsRejected) {
    module->initModule(L"/res/");
    // The rejected job leaves nothing behind in the queue: the valid one pushed next gives the
    // single result.
    EXPECT_FALSE(module->pushTargets({MakeJob("zero", 0)}));
    ASSERT_TRUE(module->pushTargets({MakeJob("one", 1)}));
    notes.WaitForResults(1);
    ASSERT_EQ(notes.Results().size(), 1u);
    EXPECT_EQ(notes.Results()[0].index, 1);
    EXPECT_EQ(fakes.world.log.Count("reader.Open(/in/zero.pdf)"), 0u);
}

TEST_F(JobQueueTest, PasswordsReachTheReaderAndTheJobCopiesAreWiped) {
    module->initModule(L"/res/");
    Job job = MakeJob("locked", 1);
    job.m_strUserPassword = "user-secret";
    job.m_strOwnerPassword = "owner-secret";
    ASSERT_TRUE(module->pushTargets({job}));
    notes.WaitForResults(1);
    EXPECT_EQ(fakes.reader.lastUserPassword, "user-secret");
    EXPECT_EQ(fakes.reader.lastOwnerPassword, "owner-secret");

    job.clearPasswords();
    EXPECT_TRUE(job.m_strUserPassword.empty());
    EXPECT_TRUE(job.m_strOwnerPassword.empty());
    // Starts with a password of its own, so the check shows that assigning a cleared job
    // overwrites the old value with the empty one.
    Job other = MakeJob("other", 2);
    other.m_strUserPassword = "x";
    other = job;
    EXPECT_TRUE(other.m_strUserPassword.empty());
}

TEST_F(JobQueueTest, DestroyingAnIdleModuleJoinsTheWorker) {
    module->initModule(L"/res/");
    // Returning from reset() is the whole test: a worker that slept on without noticing the stop
    // would leave it hanging here.
    module.reset();
    SUCCEED();
}

TEST_F(JobQueueTest, StopCancelsTheRunningJobAndJoins) {
    Gate gate;
    fakes.reader.fillPage = [&gate](nsPDFData::CTextPage&, int) { gate.ArriveAndWait(); };
    module->initModule(L"/res/");
    Job job = MakeJob("long", 1);
    job.m_vecPages = {1, 2, 3};
    ASSERT_TRUE(module->pushTargets({job, MakeJob("never", 2)}));
    gate.WaitForArrival();
    module->requestCancel();
    // Stopping waits for the worker, and the worker is held at the gate. On the test thread this
    // call would block before Open() could run, so it gets a thread of its own. The cancel request
    // is set earlier, so the worker finds it as soon as its read returns.
    std::thread stopper([this] { module->stopWorker(); });
    gate.Open();
    stopper.join();
    // Of three selected pages one was read and none written: the request takes effect between the
    // read and the write. The reader is still closed once, and the second job is never opened.
    EXPECT_EQ(fakes.world.log.Count("reader.Read("), 1u);
    EXPECT_EQ(fakes.world.log.Count("writer.WritePage"), 0u);
    EXPECT_EQ(fakes.world.log.Count("reader.Close()"), 1u);
    EXPECT_EQ(fakes.world.log.Count("reader.Open(/in/never.pdf)"), 0u);

    // Once stopped, nothing more is posted.
    const size_t before = notes.All().size();
    module->fileConvertedInfo(L"/in/x.pdf", ConvertModule::emConvertSucceeded, 0.0f, 1);
    EXPECT_EQ(notes.All().size(), before);
}

}  // namespace
}  // namespace driver_test
