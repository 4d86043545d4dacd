#include "Driver/ConvertModule.h"

#include <string.h>

#include "Common/BaseData/BaseData.h"
#include "Common/CommonFunction/StringConvert.h"
#include "Driver/PDFCreator.h"
#include "Driver/WriterTable.h"
#include "PdfCapture/Capture/CaptureCancel.h"
#include "Pipeline/PageReader.h"
#include "Platform/NotificationCenter.h"

namespace {

void WipeSecret(std::string& secret) {
    if (!secret.empty()) explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

// Each slot holds the injected object or, when none was given, one made here.
template <class T>
T& Provide(T* injected, std::unique_ptr<T>& owned) {
    if (injected != nullptr) return *injected;
    owned = std::make_unique<T>();
    return *owned;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Job record

ConvertModule::TargetObj& ConvertModule::TargetObj::operator=(const TargetObj& other) {
    if (this == &other) return *this;
    clearPasswords();
    m_wstrSrcFile = other.m_wstrSrcFile;
    m_wstrDestFile = other.m_wstrDestFile;
    m_wstrDestDir = other.m_wstrDestDir;
    m_vecPages = other.m_vecPages;
    m_strUserPassword = other.m_strUserPassword;
    m_strOwnerPassword = other.m_strOwnerPassword;
    m_fileType = other.m_fileType;
    m_imageFormat = other.m_imageFormat;
    m_imageQuality = other.m_imageQuality;
    m_fileIndex = other.m_fileIndex;
    m_epubOption = other.m_epubOption;
    m_wordWriterOption = other.m_wordWriterOption;
    m_textOption = other.m_textOption;
    m_excelOption = other.m_excelOption;
    m_bookOption = other.m_bookOption;
    m_pagesOption = other.m_pagesOption;
    m_numbersOption = other.m_numbersOption;
    m_read = other.m_read;
    m_pages = other.m_pages;
    m_destClaim = other.m_destClaim;
    return *this;
}

ConvertModule::TargetObj::~TargetObj() { clearPasswords(); }

void ConvertModule::TargetObj::clearPasswords() {
    WipeSecret(m_strUserPassword);
    WipeSecret(m_strOwnerPassword);
}

// ---------------------------------------------------------------------------------------------
// Module, queue and worker

struct ConvertModule::OwnedServices {
    std::unique_ptr<nsPipeline::CPageReader> reader;
};

ConvertModule::ConvertModule() : ConvertModule(Services{}) {}

ConvertModule::ConvertModule(const Services& s)
    : m_owned(std::make_unique<OwnedServices>()),
      m_reader(Provide(s.reader, m_owned->reader)),
      m_makeJobWriter(s.makeJobWriter ? s.makeJobWriter : WriterTableMaker()) {}

ConvertModule::~ConvertModule() { stopWorker(); }

void ConvertModule::initModule(const std::wstring& resourcePath) {
    if (m_bStarted) return;
    // Made here, on the caller's thread, before the worker can measure anything.
    m_pdfCreator = PDFCreator::getInstance();
    m_wstrResourcePath = resourcePath;
    m_bStarted = true;
    m_worker = std::thread(&ConvertModule::ConvertFunction, this);
}

bool ConvertModule::pushTargets(const std::vector<TargetObj>& targets) {
    if (targets.empty()) return false;
    for (const TargetObj& target : targets)
        if (target.m_fileIndex == 0) return false;
    {
        // Clearing the request and replacing the queue under the one lock that the cancel checkpoint
        // also takes: a stale request can never drop the jobs pushed here.
        std::lock_guard<std::mutex> lock(m_queueLock);
        m_bCancel.store(false);
        nsCapture::ClearCaptureCancel();
        m_vecTargets = targets;
    }
    m_queueCond.notify_one();
    return true;
}

// The capture is told at once, so a page the engine is still interpreting stops too.
void ConvertModule::requestCancel() {
    m_bCancel.store(true);
    nsCapture::RequestCaptureCancel();
}

bool ConvertModule::cancelCheckpoint() {
    std::lock_guard<std::mutex> lock(m_queueLock);
    if (!m_bCancel.load()) return false;
    m_vecTargets.clear();
    return true;
}

void ConvertModule::stopWorker() {
    m_bStopped.store(true);
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        m_bStop = true;
        m_bCancel.store(true);
        nsCapture::RequestCaptureCancel();
        m_vecTargets.clear();
    }
    m_queueCond.notify_all();
    if (m_worker.joinable()) m_worker.join();
    // The capture's cancel is process-wide: a driver made after this one must find its captures free.
    nsCapture::ClearCaptureCancel();
}

void ConvertModule::ConvertFunction(ConvertModule* module) {
    for (;;) {
        TargetObj job;
        {
            std::unique_lock<std::mutex> lock(module->m_queueLock);
            module->m_queueCond.wait(lock, [module] { return module->m_bStop || !module->m_vecTargets.empty(); });
            if (module->m_bStop) return;
            job = module->m_vecTargets.front();
            module->m_vecTargets.erase(module->m_vecTargets.begin());
        }
        const EConvertRetType result = Convert(job, module);
        // The page view's readers share the capture: once the canceled job has ended, theirs may run.
        if (result == emConvertCanceled && !module->m_bStopped.load()) nsCapture::ClearCaptureCancel();
        job.clearPasswords();
        module->fileConvertedInfo(job.m_wstrSrcFile, result, 0.0f, job.m_fileIndex);
    }
}

void ConvertModule::fileConvertedInfo(std::wstring path, EConvertRetType type, float value, uint32_t index) {
    if (m_bStopped.load()) return;
    NotificationInfo info;
    info["FileName"] = std::move(path);
    info["Type"] = static_cast<int>(type);
    info["Index"] = static_cast<int>(index);
    info["Value"] = static_cast<double>(value);
    if (type != emConvertProgress) {
        std::wstring failure;
        utf8string_to_wstring(m_strLastFailure, failure);
        info["Published"] = m_wstrLastDestination;
        info["Failure"] = std::move(failure);
    }
    NotificationCenter::defaultCenter().post("notifyConvertState", info);
}
