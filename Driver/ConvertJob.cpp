// The conversion of one job: reader set-up, the writer of the type, the page loop with progress
// and cancel checkpoints, the final write and the job's result.

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>

#include "Common/BaseData/BaseData.h"
#include "Common/BaseData/DestinationTypes.h"
#include "Common/CommonFunction/FileHelpers.h"
#include "Common/CommonFunction/StringConvert.h"
#include "Common/CommonFunction/PathBytes.h"
#include "Common/Memory/HeapWarmUp.h"
#include "Driver/ConvertModule.h"
#include "Driver/OutputPublish.h"
#include "Driver/PDFCreator.h"
#include "Driver/PageImageOutput.h"
#include "Driver/PageTextCheck.h"
#include "Pipeline/PageReader.h"
#include "Platform/FontMetrics.h"
#include "Platform/TempDir.h"

namespace {

using TargetObj = ConvertModule::TargetObj;

bool IsTracked(const TargetObj& job, const nsPDFData::SDestinationType& row) { return !job.m_read.useOCR && row.tracked; }

bool TableRequest(const TargetObj& job, const nsPDFData::SDestinationType& row) {
    if (row.sheet) return job.m_excelOption.m_detectMethod == 1;
    if (row.book) return job.m_epubOption.m_bTableToImage;
    return true;
}

// The spreadsheet writer by text positions stacking every page on one sheet keeps references to
// every page until its final write, and so do the writers that keep OCR pages; the spreadsheet
// writers are otherwise done with a page once it has been written.
bool CanReleasePage(const TargetObj& job, const nsPDFData::SDestinationType& row) {
    const bool stacksPages =
        row.sheet && job.m_excelOption.m_detectMethod != 1 && job.m_excelOption.m_bAllInOneSheet;
    return !(stacksPages || (job.m_read.useOCR && row.keepsPagesWithOCR));
}

// A page the engine could not load comes back empty and without a size, or for page images without
// its image.
bool PageWasRead(const nsPDFData::CTextPage& page, const nsPDFData::SDestinationType& row) {
    if (row.savesPageImages) return !page.m_vecPageImagePixels.empty();
    return page.m_layout.siz.sx > 0.0f && page.m_layout.siz.sy > 0.0f;
}

// A user's area joins the page's image areas (kind 2) or table areas (kind 1); others are ignored.
void AddArea(nsPipeline::SReadSettings& settings, nsPDFData::CGrid* grid) {
    if (grid == nullptr) return;
    if (grid->m_gridType == 2)
        settings.imageAreas.push_back(grid);
    else if (grid->m_gridType == 1)
        settings.tableAreas.push_back(grid);
}

// Removes an empty folder; a folder with anything left in it stays.
void RemoveFolderIfEmpty(const std::wstring& folder) {
    std::string bytes;
    if (!PathToBytes(folder, bytes)) return;
    std::error_code ec;
    const std::filesystem::path path(bytes);
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path, ec)) &&
        std::filesystem::is_empty(path, ec) && !ec)
        std::filesystem::remove(path, ec);
}

// Everything one job does, so that every way out of it runs the same clean-up.
class CJobRun {
public:
    CJobRun(const TargetObj& job, ConvertModule& module)
        : m_job(job), m_row(nsPDFData::DestinationTypeOf(job.m_fileType)), m_module(module),
          m_reader(module.m_reader), m_read(job.m_read), m_claim(job.m_destClaim) {}

    ConvertModule::EConvertRetType Run();

private:
    ConvertModule::EConvertRetType RunOpened();
    // The page's areas, detection state or rotation from the job's snapshot, page retention and
    // temporary folder.
    void ConfigureReadForPage(int pageNum);
    bool SavePageImageOf(nsPDFData::CTextPage& page, int position);
    // Ends a job that stops before its final write: closes the writer and the document.
    void Abandon();
    ConvertModule::EConvertRetType Fail(const std::string& reason) {
        m_module.m_strLastFailure = reason;
        return ConvertModule::emConvertFailed;
    }
    // Moves the finished output from its stage to the destination.
    ConvertModule::EConvertRetType Publish();
    // Removes what this job wrote: its stage, and the claim on its destination (anything else there stays).
    void RemoveOutput();
    void PostProgress(float value) {
        m_module.fileConvertedInfo(m_job.m_wstrSrcFile, ConvertModule::emConvertProgress, value, m_job.m_fileIndex);
    }

    const TargetObj& m_job;
    const nsPDFData::SDestinationType& m_row;
    ConvertModule& m_module;
    nsPipeline::CPageReader& m_reader;
    nsPipeline::SReadSettings m_read;  // the job's read settings, completed by the driver
    std::unique_ptr<CJobWriter> m_writer;
    std::wstring m_temp;   // the private temporary folder
    SOutputStage m_stage;  // where the output is built before it is published
    SDestinationClaim m_claim;  // the job's claim on its destination, until it is released
};

ConvertModule::EConvertRetType CJobRun::Run() {
    m_module.m_wstrLastDestination.clear();
    m_module.m_strLastFailure.clear();
    const nsPDFData::EFileType type = m_job.m_fileType;
    if (m_job.m_fileIndex == 0 || nsPDFData::FindDestinationType(type) == nullptr) return ConvertModule::emConvertFailed;
    if (m_row.savesPageImages && PageImageFilePath(m_job.m_wstrDestFile, 1, m_job.m_imageFormat).empty()) {
        RemoveOutput();
        return Fail("unknown page-image format");
    }

    m_read.type = type;
    WideStringToMultiBytesString(m_module.m_wstrResourcePath, m_read.ocrDataPath);
    // The job's pages are measured with its own callback: by the reader and by its writer alike.
    m_read.measure = MeasureFunctionFor(m_row.presentation);
    m_read.fontCoverage = &GetFontCanTakeString;

    // The font matching and the common faces the text's measuring needs are set up beside the opening
    // and the first page's capture, which come before the first measurement; page images measure
    // nothing. Stopped and joined when the job ends.
    std::jthread fontSetUp;
    if (!m_row.savesPageImages) fontSetUp = std::jthread(nsFontMetrics::PrepareMeasuring);
    // The heap the pages are built in grows once, and the first page's part of it is faulted in beside
    // the opening too, on a thread of its own so that the measuring's set-up is not kept waiting.
    std::jthread heapWarmUp;
    const nsMemory::SHeapStretch firstPageHeap =
        nsMemory::NextHeapStretch(nsMemory::kJobHeap, nsMemory::kFirstPageHeap);
    if (firstPageHeap.bytes != 0) heapWarmUp = std::jthread(nsMemory::FaultIn, firstPageHeap);
    const int pageCount =
        m_reader.Open(m_job.m_wstrSrcFile, m_job.m_strUserPassword, m_job.m_strOwnerPassword, m_read);
    // For image output a count of 0 also stands for a renderer that could not open the file.
    const bool noPages = pageCount == 0 && (!m_row.savesPageImages ||
                                            m_reader.TryPassword(m_job.m_wstrSrcFile, m_job.m_strUserPassword,
                                                                 m_job.m_strOwnerPassword) == 0);
    ConvertModule::EConvertRetType result = ConvertModule::emConvertFailed;
    if (noPages || (pageCount >= 0 && m_job.m_vecPages.empty()))
        result = Fail("the document has no pages");
    else if (pageCount > 0)
        result = RunOpened();
    else if (pageCount == -4)
        result = Fail("wrong or missing password");
    else
        result = Fail("cannot open the document");
    if (result == ConvertModule::emConvertFailed) {
        m_reader.Close();
        RemoveOutput();
    }
    RemoveOutputStage(m_stage);
    return result;
}

ConvertModule::EConvertRetType CJobRun::RunOpened() {
    m_read.buildTables = TableRequest(m_job, m_row);
    if (m_row.book) m_read.needImage = m_job.m_epubOption.m_bNeedImage;
    m_read.tableToImage = m_row.book ? m_job.m_epubOption.m_bTableToImage : false;

    m_temp = nsPlatform::GetTempDir();
    if (m_temp.empty()) return Fail("no private temporary folder could be made");
    if (!MakeOutputStage(m_temp, m_row.extension, m_stage) ||
        (m_row.savesPageImages && !CreatePathDir(m_stage.output)))
        return Fail("the output could not be started in the private temporary folder");

    const int count = static_cast<int>(m_job.m_vecPages.size());
    if (m_row.writer != nsPDFData::EWriter::None) {
        SWriterJob writerJob;
        writerJob.pageCount = count;
        writerJob.pages.assign(m_job.m_vecPages.begin(), m_job.m_vecPages.end());
        writerJob.destFile = m_stage.output;
        writerJob.destDir = m_stage.folder;
        writerJob.tempPath = m_temp;
        writerJob.resourcePath = m_module.m_wstrResourcePath;
        writerJob.measure = m_read.measure;
        m_writer = m_module.m_makeJobWriter(m_job);
        if (m_writer) m_writer->Init(writerJob);
    }
    // The book's pictures are saved by the reader straight into the writer's folder.
    if (m_writer && m_row.book) {
        wstring_to_utf8string(m_writer->PictureFolder(), m_read.epubImagePath);
    }

    const bool tracked = IsTracked(m_job, m_row);
    // Plain text writes no file for a document without text, which is then no failure.
    const bool checkText = tracked || m_row.textOnly;
    bool sawText = false;
    int pagesRead = 0;
    const float twiceCount = 2.0f * static_cast<float>(count);
    m_read.selectedPages.assign(m_job.m_vecPages.begin(), m_job.m_vecPages.end());

    for (int i = 0; i < count; ++i) {
        const int pageNum = m_job.m_vecPages[static_cast<size_t>(i)];
        ConfigureReadForPage(pageNum);

        nsPDFData::CTextPage* page = m_reader.Read(pageNum, m_read);
        if (page == nullptr) {
            Abandon();
            return Fail("page " + std::to_string(pageNum) + " could not be read");
        }
        if (m_reader.PictureLost()) {
            Abandon();
            return Fail("a picture of page " + std::to_string(pageNum) + " could not be written (is the disk full?)");
        }
        const bool read = PageWasRead(*page, m_row);
        if (read) ++pagesRead;
        if (checkText && !sawText) sawText = PageHasText(*page);

        PostProgress(static_cast<float>(2 * i + 1) / twiceCount);
        if (m_module.cancelCheckpoint()) {
            Abandon();
            RemoveOutput();
            return ConvertModule::emConvertCanceled;
        }

        if (m_row.savesPageImages) {
            // A page that could not be read has no image; the others still get theirs.
            if (read && !SavePageImageOf(*page, i + 1)) {
                Abandon();
                return Fail("the image of page " + std::to_string(pageNum) + " could not be written");
            }
        } else if (m_writer) {
            m_writer->WritePage(*page, i + 1);
        }

        PostProgress(static_cast<float>(2 * i + 2) / twiceCount);
        if (m_module.cancelCheckpoint()) {
            Abandon();
            RemoveOutput();
            return ConvertModule::emConvertCanceled;
        }
    }

    bool written = true;
    if (m_writer) {
        written = m_writer->FinalWrite();
        m_writer->Close();
    }
    m_reader.Close();

    if (m_module.cancelCheckpoint()) {
        RemoveOutput();
        return ConvertModule::emConvertCanceled;
    }
    if (pagesRead == 0) return Fail("no page of the document could be read");
    if (tracked && !sawText) m_module.m_vecNoTextFiles.push_back(m_job.m_wstrSrcFile);
    if (!m_row.hasWriter) return ConvertModule::emConvertSucceeded;
    const bool present = StagedOutputPresent(m_stage.output, m_row.destinationIsFolder);
    // Plain text writes no file for a document without text; the owner tells why.
    if (m_row.textOnly && !sawText && !present) return ConvertModule::emConvertSucceeded;
    if (!written || !present) return Fail("the document could not be written (is the disk full?)");
    return Publish();
}

ConvertModule::EConvertRetType CJobRun::Publish() {
    SPublishRules rules;
    rules.claim = m_claim;
    rules.emptyFolder = m_row.savesPageImages;
    rules.extension = m_row.extension;
    std::wstring published;
    std::string reason;
    if (!PublishOutput(m_stage.output, m_job.m_wstrDestFile, rules, published, reason)) return Fail(reason);
    m_module.m_wstrLastDestination = published;
    return ConvertModule::emConvertSucceeded;
}

void CJobRun::ConfigureReadForPage(int pageNum) {
    static const SJobPages kNoPages;
    const SJobPages& pages = m_job.m_pages ? *m_job.m_pages : kNoPages;
    const SPageSnapshot& page = pages.Of(pageNum);
    m_read.imageAreas.clear();
    m_read.tableAreas.clear();
    m_read.canReleasePage = CanReleasePage(m_job, m_row);
    if (m_read.useOCR) {
        for (const std::unique_ptr<nsPDFData::CGrid>& grid : page.areas) AddArea(m_read, grid.get());
        m_read.tempPath = m_temp;
        m_read.pageImageRotation = page.imageRotation;
    } else {
        if (m_row.tempFolderWithoutOCR) m_read.tempPath = m_temp;
        const bool autoDetect = pages.autoDetect && page.autoDetect;
        m_read.customizedTable = !autoDetect;
        for (const std::unique_ptr<nsPDFData::CGrid>& grid : page.areas) {
            if (grid->m_pageNum != pageNum) continue;
            if (grid->m_gridType == 2 || (grid->m_gridType == 1 && !autoDetect)) AddArea(m_read, grid.get());
        }
    }
}

bool CJobRun::SavePageImageOf(nsPDFData::CTextPage& page, int position) {
    const std::wstring target = PageImageFilePath(m_stage.output, position, m_job.m_imageFormat);
    if (target.empty()) return false;
    const bool saved = SavePageImage(page.m_vecPageImagePixels, page.m_iPageImageWidth, page.m_iPageImageHeight, target,
                                     m_job.m_imageFormat, m_job.m_imageQuality);
    // The rendering is the page's largest part; it goes as soon as it is written.
    std::vector<unsigned char>().swap(page.m_vecPageImagePixels);
    return saved;
}

void CJobRun::Abandon() {
    if (m_writer) m_writer->Close();
    m_reader.Close();
}

void CJobRun::RemoveOutput() {
    RemoveOutputStage(m_stage);
    if (m_claim.held)
        ReleaseClaim(m_job.m_wstrDestFile, m_claim);
    else if (m_row.savesPageImages)
        // The owner made the folder before the job: it goes again when nothing is in it.
        RemoveFolderIfEmpty(m_job.m_wstrDestFile);
}

}  // namespace

ConvertModule::EConvertRetType ConvertModule::Convert(const TargetObj& target, ConvertModule* module) {
    if (module == nullptr) return emConvertFailed;
    CJobRun run(target, *module);
    return run.Run();
}
