// The run with the real conversion driver and no window.

#include <gtest/gtest.h>

#include <QProcess>

#include <dirent.h>

#include <fstream>
#include <sstream>

#include "DesktopApp/FileQueue.h"
#include "DesktopApp/RunController.h"
#include "PdfCapture/MuInterface.h"
#include "Platform/ResourceDir.h"
#include "desktop_fakes.h"

using namespace desktop_test;

namespace {

// Bytes are read in binary mode, so the comparison below sees the file exactly as written. A file
// that can't be opened gives an empty string, the same as an empty file.
std::string Contents(const std::wstring& path) {
    std::ifstream in(Narrow(path), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Sorted because readdir returns entries in no set order, while the tests compare whole lists.
// Hidden entries count too. A folder that can't be opened gives an empty list, as an empty one
// does.
std::vector<std::string> Names(const std::wstring& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(Narrow(folder).c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The window's view, with a hook that acts when the progress bar moves.
class ProgressView : public FakeView {
public:
    // Zero percent doesn't fire the hook. It runs inside the controller's own call to the view, so
    // whatever it does to the controller happens in the middle of a run.
    void setProgress(double percent) override {
        FakeView::setProgress(percent);
        if (percent > 0 && onProgress) onProgress();
    }
    std::function<void()> onProgress;
};

// Members are built in the order declared, and each uses only those above it: start takes the path
// of out, driver takes module, and run takes the five objects it works with. Moving one up would
// hand over something not yet constructed.
class DriverRun : public ::testing::Test {
protected:
    void SetUp() override { module.initModule(nsPlatform::GetResourceDir()); }

    // Queues a fixture that opens without a password. The index counts from 1, since size() is
    // read before the push. The returned reference stays good as more files are added, because the
    // queue holds pointers and only those move.
    PDFFileInfo& Add(const char* fixture, int type) {
        auto file = std::make_unique<PDFFileInfo>();
        file->setFilePathName(Fixture(fixture));
        file->setPageCount(CMuInterface::TryPassword(file->filePathName(), "", ""));
        file->setDestType(type);
        file->index = static_cast<uint32_t>(queue.files.size() + 1);
        queue.files.push_back(std::move(file));
        return *queue.files.back();
    }
    // False means the run was still going after 300 seconds. Tests assert on it so that they don't
    // judge a half-finished run.
    bool RunToEnd() {
        return mainThread.runUntil([this] { return !run.isConverting(); }, std::chrono::seconds(300));
    }

    TempFolder out;
    RunStart start{false, {true, out.path()}};
    FileQueue queue;
    ProgressView view;
    FakeAlerts alerts;
    QueueMainThread mainThread;
    ConvertModule module;
    ConvertModuleDriver driver{module};
    RunController run{queue, driver, view, alerts, mainThread};  // gone before the driver
};

// Type 5 writes .txt and type 1 writes .docx, as the names expected below show. State 6 is a row
// that converted, 7 one that failed.
TEST_F(DriverRun, ConvertsTheQueueAndReportsTheDocumentWithoutText) {
    Add("text_two_pages.pdf", 5);
    Add("images.pdf", 5);
    Add("three_pages.pdf", 1);
    run.clickConvert(start);
    ASSERT_TRUE(RunToEnd());

    // No text in images.pdf: the driver reports success and writes no plain text, so the row fails
    // and says why.
    EXPECT_EQ((std::vector<int>{queue.files[0]->stateIndex(), queue.files[1]->stateIndex(), queue.files[2]->stateIndex()}),
              (std::vector<int>{6, 7, 6}));
    EXPECT_EQ(queue.files[1]->failureReason(),
              L"no page of " + queue.files[1]->filePathName() +
                  L" holds text (a scanned document?), so nothing was written; OCR in the options reads scanned pages");
    EXPECT_EQ(Names(out.path()), (std::vector<std::string>{"text_two_pages.txt", "three_pages.docx"}));
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].informativeSuffix, L"\r\n    images.pdf");

    // The tools below run as child processes; the worker is joined first, as a process that forks
    // while other threads run cannot be checked by the thread sanitizer.
    module.stopWorker();
    // The tool writes a file of the same name as the run did, so it needs a folder of its own.
    TempFolder tool;
    QProcess convert;
    convert.start(VELMORA_CONVERT_TOOL, {"--type", "5", "--out", QString::fromStdString(Narrow(tool.path())),
                                         QString::fromStdString(VELMORA_FIXTURES_DIR "/text_two_pages.pdf")});
    ASSERT_TRUE(convert.waitForFinished(120000));
    ASSERT_EQ(convert.exitCode(), 0);
    const std::string expected = Contents(tool / L"text_two_pages.txt");
    // Contents() gives an empty string for a missing file, so without this check two missing files
    // would compare equal.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(Contents(out / L"text_two_pages.txt"), expected);

    QProcess unzip;
    // A .docx is a zip archive; -t checks the data of its entries without extracting them.
    unzip.start("unzip", {"-t", QString::fromStdString(Narrow(out / L"three_pages.docx"))});
    ASSERT_TRUE(unzip.waitForFinished(60000));
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().toStdString();
}

TEST_F(DriverRun, CancelOnTheFirstProgressLeavesNothingAndTheNextRunConverts) {
    PDFFileInfo& file = Add("long_book_links.pdf", 1);
    // The job must still be running when its first progress arrives, hence a long document.
    ASSERT_GT(file.pageCount(), 50);
    view.onProgress = [this] {
        view.onProgress = nullptr;
        run.clickConvert(start);  // Cancel, while the bar shows the first progress
    };
    run.clickConvert(start);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(file.stateIndex(), 1);
    EXPECT_TRUE(Names(out.path()).empty()) << "a canceled job leaves no destination";
    // Delivers what the canceled run may still have queued, so that it can't reach the view during
    // the next run.
    mainThread.runPending();

    run.clickConvert(start);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(file.stateIndex(), 6);
    EXPECT_EQ(Names(out.path()), std::vector<std::string>{"long_book_links.docx"});
}

TEST_F(DriverRun, QuittingDuringARunRemovesThePartialDestination) {
    Add("long_book_links.pdf", 8);  // page images: a folder the window made for the job
    bool stopped = false;
    view.onProgress = [this, &stopped] {
        view.onProgress = nullptr;
        run.shutdown();
        stopped = true;
    };
    run.clickConvert(start);
    // Waits for the flag, not for isConverting(): a run that ended without any progress would
    // never have reached shutdown() and must fail here.
    ASSERT_TRUE(mainThread.runUntil([&stopped] { return stopped; }, std::chrono::seconds(300)));
    EXPECT_FALSE(run.isConverting());
    // Work queued before the shutdown gets its turn first, so a folder it left behind would show
    // in the check below.
    mainThread.runPending();
    EXPECT_TRUE(Names(out.path()).empty());
}

}  // namespace
