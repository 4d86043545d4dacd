#pragma once
// The conversion driver: a queue of jobs, one worker thread that converts them one at a time, and
// the "notifyConvertState" notifications that report progress and results to the owner.
//
// The driver holds the page reader and the maker of each job's writer. In production it makes
// both itself; tests hand in their own (recording) reader and one writer maker for every type
// through Services, and anything left null is made by the driver.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Common/BaseData/DataTypes.h"
#include "Driver/DestinationName.h"
#include "DocxLib/WordOptions.h"
#include "Driver/PageSnapshot.h"
#include "EpubLib/EpubOptions.h"
#include "NumbersLib/NumbersConvertOption.h"
#include "PagesLib/PagesOptions.h"
#include "Pipeline/ReadSettings.h"
#include "TextLib/TextOptions.h"
#include "Writers/JobWriter.h"
#include "XlsxLib/ExcelConvertOption.h"

class PDFCreator;

namespace nsPipeline {
class CPageReader;
}

// The user's EPUB choices.
struct EPUBConvertOption {
    bool m_bAddWhiteLine = false;  // blank line between paragraphs (EPUB writer)
    bool m_bNeedImage = false;     // keep the pages' images (reader)
    bool m_bTableToImage = false;  // cut detected tables out as pictures (reader)
};

// What the reader takes of the EPUB choices.
struct EPUBReadOption {
    bool m_bNeedImage = false;     // keep the pages' images
    bool m_bTableToImage = false;  // cut detected tables out as pictures
};

class ConvertModule {
public:
    // Kind of a "notifyConvertState" notification; Convert returns the first three.
    enum EConvertRetType : int32_t {
        emConvertSucceeded = 0,
        emConvertFailed = 1,
        emConvertCanceled = 2,
        emConvertProgress = 3,
    };

    // One job: one PDF file and one destination, built once and not changed afterwards. Copies are
    // plain copies (the page snapshot is shared); every copy wipes its passwords when it is
    // destroyed or overwritten.
    class TargetObj {
    public:
        TargetObj() = default;
        TargetObj(const TargetObj& other) = default;
        TargetObj& operator=(const TargetObj& other);
        ~TargetObj();

        // Overwrites both passwords and empties them.
        void clearPasswords();

        std::wstring m_wstrSrcFile;    // source PDF
        std::wstring m_wstrDestFile;   // destination: a free file name, or for types 4 and 8 a folder
        std::wstring m_wstrDestDir;    // folder holding the destination; given to the final write
        std::vector<int32_t> m_vecPages;  // 1-based page numbers in conversion order
        std::string m_strUserPassword;    // UTF-8, empty when none
        std::string m_strOwnerPassword;   // UTF-8, empty when none
        nsPDFData::EFileType m_fileType = nsPDFData::emFileTypeNone;
        int32_t m_imageFormat = 0;        // 1 PNG, 2 JPEG, 3 GIF, 4 BMP, 5 TIFF
        int32_t m_imageQuality = 0;       // percent
        uint32_t m_fileIndex = 0;         // 1-based position in the owner's file queue; 0 is rejected
        EPUBReadOption m_epubOption;
        // The writers' own options; each writer is handed its own.
        nsDocxWriter::SWordOptions m_wordWriterOption;
        nsTxtWriter::STextOptions m_textOption;
        nsPDFData::ExcelConvertOption m_excelOption;  // also read: detect method 1 builds the tables
        nsEPubWriter::SEpubOptions m_bookOption;
        nsPagesWriter::SPagesOptions m_pagesOption;
        nsPDFData::NumbersConvertOption m_numbersOption;
        // How the job's pages are read: the word option, OCR and its language, the table-method
        // flags and the page-image resolution. The driver adds what only it knows (the folders, the
        // callbacks, what the destination asks of the tables) and each page's snapshot.
        nsPipeline::SReadSettings m_read;
        // The file's pages as they were when the job was built, shared by the job's copies; null
        // for none: no areas, no automatic table detection, no rotation.
        std::shared_ptr<const SJobPages> m_pages;
        // The empty file or folder the owner created to reserve m_wstrDestFile, if any: the job's
        // output takes its place. Without one the output never replaces anything there, except the
        // empty folder the owner makes for page images.
        SDestinationClaim m_destClaim;
    };

    // Makes the writer of a job whose type has one. The driver's own serves every type from the
    // writer table; a test installs one maker of its own for every type.
    using JobWriterMaker = std::function<std::unique_ptr<CJobWriter>(const TargetObj& job)>;

    // What the driver converts with. A null reader is made and owned by the driver; an empty
    // maker is the driver's writer table.
    struct Services {
        nsPipeline::CPageReader* reader = nullptr;
        JobWriterMaker makeJobWriter;
    };

    ConvertModule();
    explicit ConvertModule(const Services& services);
    // Stops and joins the worker (see stopWorker).
    ~ConvertModule();
    ConvertModule(const ConvertModule&) = delete;
    ConvertModule& operator=(const ConvertModule&) = delete;

    // Called once, on the main thread: stores the resource folder (ending in "/") and starts the
    // worker thread. Later calls do nothing.
    void initModule(const std::wstring& resourcePath);

    // Replaces the waiting jobs with these and wakes the worker; clears a pending cancel request.
    // The running job is not affected. An empty vector, or one holding a job whose m_fileIndex is
    // 0, changes nothing and returns false.
    bool pushTargets(const std::vector<TargetObj>& targets);

    // Asks the running job to end as canceled at its next check; its waiting successors are
    // dropped. Without a running job nothing is posted and the request waits for the next push,
    // which clears it.
    void requestCancel();

    // Ends the worker: cancels the running job, drops the waiting ones and joins the thread. From
    // then on nothing is posted. Safe to call more than once; not from the worker itself (an
    // observer of the notifications, for example).
    void stopWorker();

    // The worker thread's body.
    static void ConvertFunction(ConvertModule* module);
    // Converts one job on the calling thread; returns emConvertSucceeded, emConvertFailed or
    // emConvertCanceled.
    static EConvertRetType Convert(const TargetObj& target, ConvertModule* module);
    // Posts one "notifyConvertState" notification ("FileName", "Type", "Index", "Value"). A result
    // (any type but progress) also carries "Published" and "Failure", m_wstrLastDestination and
    // m_strLastFailure of its job, so an observer that hands the result to another thread keeps them.
    void fileConvertedInfo(std::wstring path, EConvertRetType type, float value, uint32_t index);

    // True when a cancel is pending; the waiting jobs are then dropped. Called by Convert at its
    // checkpoints.
    bool cancelCheckpoint();

    // Source paths of the run's successful documents in which no page held text. The owner empties
    // it before a run and reads it after the last result, never while a job runs.
    std::vector<std::wstring> m_vecNoTextFiles;
    // The job that ended last: where its output went (empty unless it succeeded; another name than
    // its m_wstrDestFile when that was taken meanwhile) and why it failed (empty when the reason is
    // only known as "failed"). Set on the worker before the job's result is posted, so an observer of
    // that result reads them there.
    std::wstring m_wstrLastDestination;
    std::string m_strLastFailure;
    std::wstring m_wstrResourcePath;  // application resource folder, set by initModule

private:
    struct OwnedServices;

    std::mutex m_queueLock;                 // guards m_vecTargets and m_bStop
    std::condition_variable m_queueCond;    // signalled when jobs are queued or the worker must stop
    std::vector<TargetObj> m_vecTargets;    // waiting jobs, first to run first
    std::atomic<bool> m_bCancel{false};     // cancel request for the running job
    bool m_bStop = false;                   // the worker must end
    std::atomic<bool> m_bStopped{false};    // stopWorker has begun: nothing more is posted

    std::unique_ptr<OwnedServices> m_owned;  // what the driver made itself

public:
    // The reader and the maker of the writers: the driver's own or the ones handed in.
    nsPipeline::CPageReader& m_reader;
    JobWriterMaker m_makeJobWriter;
    PDFCreator* m_pdfCreator = nullptr;  // the text-metrics bridge, set by initModule

private:
    std::thread m_worker;
    bool m_bStarted = false;

    friend struct ConvertModuleTestPeer;  // lets the tests look at the queue
};

