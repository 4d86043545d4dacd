// The conversion of one job: reader set-up, the writer of the type, the page loop with progress
// and cancel checkpoints, the final write and the job's result.

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "Common/BaseData/BaseData.h"
#include "Common/BaseData/DestinationTypes.h"
#include "Common/CommonFunction/FileHelpers.h"
#include "Common/CommonFunction/StringConvert.h"
#include "Common/CommonFunction/PathBytes.h"
#include "Driver/ConvertModule.h"
#include "Driver/JobDescription.h"
#include "Driver/PDFCreator.h"
#include "Driver/PageImageOutput.h"
#include "Driver/PageTextCheck.h"
#include "PdfCapture/MuInterface.h"
#include "Platform/TempDir.h"

namespace {

using TargetObj = ConvertModule::TargetObj;

bool IsTracked(const TargetObj& job, const nsPDFData::SDestinationType& row) { return !job.m_bUseOCR && row.tracked; }

bool TableRequest(const TargetObj& job, const nsPDFData::SDestinationType& row) {
    if (row.sheet) return job.m_excelOption.m_detectMethod == 1;
    if (row.book) return job.m_epubOption.m_bTableToImage;
    return true;
}

// Spreadsheet writers keep references to every page until their final write, and so does the
// Numbers writer with OCR pages.
bool CanReleasePage(const TargetObj& job, const nsPDFData::SDestinationType& row) {
    return !(row.sheet || (job.m_bUseOCR && row.keepsPagesWithOCR));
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
    CJobRun(TargetObj& job, ConvertModule& module)
        : m_job(job), m_row(nsPDFData::DestinationTypeOf(job.m_fileType)), m_module(module),
          m_reader(module.m_muInterface) {}

    ConvertModule::EConvertRetType Run();

private:
    ConvertModule::EConvertRetType RunOpened();
    // The page's areas, detection state or rotation, page retention and temporary folder.
    void ConfigureReaderForPage(int pageNum);
    bool SavePageImageOf(nsPDFData::CTextPage& page, int position);
    // Ends a job that stops before its final write: closes the writer and the document.
    void Abandon();
    // Removes what this job wrote to its destination (a destination that existed before stays).
    void RemoveOutput();
    void PostProgress(float value) {
        m_module.fileConvertedInfo(m_job.m_wstrSrcFile, ConvertModule::emConvertProgress, value, m_job.m_fileIndex);
    }
    int FileRow() const { return static_cast<int>(m_job.m_fileIndex - 1); }

    TargetObj& m_job;
    const nsPDFData::SDestinationType& m_row;
    ConvertModule& m_module;
    CMuInterface& m_reader;
    std::unique_ptr<CJobWriter> m_writer;
    bool m_bDestExisted = false;
    std::vector<std::wstring> m_vecWrittenImages;
    std::wstring m_temp;  // the private temporary folder
};

ConvertModule::EConvertRetType CJobRun::Run() {
    const nsPDFData::EFileType type = m_job.m_fileType;
    if (m_job.m_fileIndex == 0 || nsPDFData::FindDestinationType(type) == nullptr) return ConvertModule::emConvertFailed;
    if (m_row.savesPageImages && PageImageFilePath(m_job.m_wstrDestFile, 1, m_job.m_imageFormat).empty()) {
        RemoveOutput();
        return ConvertModule::emConvertFailed;
    }

    m_reader.setType(type, m_job.m_wordOption);
    m_reader.setUseOCR(m_job.m_bUseOCR);
    if (m_job.m_bUseOCR) m_reader.setOCRLanguage(m_job.m_strOCRLanguage);
    if (m_job.m_imageDPI > 0) m_reader.setImageDPI(m_job.m_imageDPI);

    m_bDestExisted = fileExist(m_job.m_wstrDestFile);
    const int pageCount = m_reader.Open(m_job.m_wstrSrcFile, m_job.m_strUserPassword, m_job.m_strOwnerPassword);
    // For image output a count of 0 means the renderer could not open the file.
    const bool opened = pageCount > 0 || (pageCount == 0 && !m_row.savesPageImages);
    ConvertModule::EConvertRetType result = ConvertModule::emConvertFailed;
    if (opened) result = RunOpened();
    if (result == ConvertModule::emConvertFailed) {
        m_reader.Close();
        RemoveOutput();
    }
    if (m_row.presentation) g_bConvertPpt.store(false);
    return result;
}

ConvertModule::EConvertRetType CJobRun::RunOpened() {
    const bool tableRequest = TableRequest(m_job, m_row);
    if (m_row.book) m_reader.setNeedImage(m_job.m_epubOption.m_bNeedImage);
    m_reader.setTableToImage(m_row.book ? m_job.m_epubOption.m_bTableToImage : false);

    m_temp = nsPlatform::GetTempDir();
    if (m_temp.empty()) {
        std::fputs("no private temporary folder could be made\n", stderr);
        return ConvertModule::emConvertFailed;
    }

    const int count = static_cast<int>(m_job.m_vecPages.size());
    if (m_row.presentation) g_bConvertPpt.store(true);
    if (m_row.writer != nsPDFData::EWriter::None) {
        JobWriterContext context;
        context.pageCount = count;
        context.tempPath = m_temp;
        context.resourcePath = m_module.m_wstrResourcePath;
        context.measure = &GetWidthOfString;
        const SJobDescription description = DescribeJob(m_job, context);
        m_writer = m_module.m_makeJobWriter(description);
        if (m_writer) m_writer->Init(description);
    }
    // The book's pictures are saved by the reader straight into the writer's folder.
    if (m_writer && m_row.book) {
        std::string folder;
        wstring_to_utf8string(m_writer->PictureFolder(), folder);
        m_reader.SetEPubImagePath(folder);
    }

    const bool tracked = IsTracked(m_job, m_row);
    // Plain text writes no file for a document without text, which is then no failure.
    const bool checkText = tracked || m_row.textOnly;
    bool sawText = false;
    const float twiceCount = 2.0f * static_cast<float>(count);
    m_reader.setSelectedPages(std::vector<int>(m_job.m_vecPages.begin(), m_job.m_vecPages.end()));

    for (int i = 0; i < count; ++i) {
        const int pageNum = m_job.m_vecPages[static_cast<size_t>(i)];
        ConfigureReaderForPage(pageNum);

        nsPDFData::CTextPage* page = m_reader.Read(pageNum, tableRequest, m_job.m_bBaseOnData, m_job.m_bMinimunDivide);
        if (page == nullptr) {
            Abandon();
            return ConvertModule::emConvertFailed;
        }
        if (checkText && !sawText) sawText = PageHasText(*page);

        PostProgress(static_cast<float>(2 * i + 1) / twiceCount);
        if (m_module.cancelCheckpoint()) {
            Abandon();
            RemoveOutput();
            return ConvertModule::emConvertCanceled;
        }

        if (m_row.savesPageImages) {
            if (!SavePageImageOf(*page, i + 1)) {
                Abandon();
                return ConvertModule::emConvertFailed;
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
    if (m_row.hasWriter) {
        const bool present = written && fileExist(m_job.m_wstrDestFile);
        if (!present && !(m_row.textOnly && !sawText)) return ConvertModule::emConvertFailed;
    }
    if (tracked && !sawText) m_module.m_vecNoTextFiles.push_back(m_job.m_wstrSrcFile);
    return ConvertModule::emConvertSucceeded;
}

void CJobRun::ConfigureReaderForPage(int pageNum) {
    m_reader.ClearGrids();
    if (m_job.m_bUseOCR) {
        m_reader.setCanReleasePage(CanReleasePage(m_job, m_row));
        if (m_module.m_owner != nullptr)
            for (nsPDFData::CGrid* grid : m_module.m_owner->getGrids(FileRow(), pageNum))
                if (grid != nullptr) m_reader.AddGrid(grid);
        m_reader.SetTempFilePath(m_temp);
        const int rotation =
            m_module.m_owner != nullptr ? m_module.m_owner->getPageImageRotation(pageNum, FileRow()) : 0;
        m_reader.setPageImageRotation(rotation);
    } else {
        m_reader.setCanReleasePage(CanReleasePage(m_job, m_row));
        if (m_row.tempFolderWithoutOCR) m_reader.SetTempFilePath(m_temp);
        bool autoDetect = false;
        if (m_job.m_bAutoDetect)
            autoDetect = m_module.m_owner == nullptr || m_module.m_owner->autoDetectTable(FileRow(), pageNum);
        m_reader.setCustomizedTable(!autoDetect);
        if (m_module.m_owner != nullptr) {
            for (nsPDFData::CGrid* grid : m_module.m_owner->getGrids(FileRow(), pageNum)) {
                if (grid == nullptr || grid->m_pageNum != pageNum) continue;
                if (grid->m_gridType == 2 || (grid->m_gridType == 1 && !autoDetect)) m_reader.AddGrid(grid);
            }
        }
    }
}

bool CJobRun::SavePageImageOf(nsPDFData::CTextPage& page, int position) {
    const std::wstring target = PageImageFilePath(m_job.m_wstrDestFile, position, m_job.m_imageFormat);
    const std::wstring source = page.m_wstrPageImageFile;
    if (target.empty() || source.empty()) return false;
    if (fileExist(target)) {
        // Never overwrite a file the job did not write.
        deleteFile(source);
        page.m_wstrPageImageFile.clear();
        return false;
    }
    const bool saved = SavePageImage(source, target, m_job.m_imageFormat, m_job.m_imageQuality);
    deleteFile(source);
    page.m_wstrPageImageFile.clear();
    if (saved) m_vecWrittenImages.push_back(target);
    return saved;
}

void CJobRun::Abandon() {
    if (m_writer) m_writer->Close();
    m_reader.Close();
}

void CJobRun::RemoveOutput() {
    const std::wstring& dest = m_job.m_wstrDestFile;
    if (!m_row.hasWriter) return;
    if (m_row.savesPageImages) {
        // The owner made the folder before the job: take out the images written, then the folder
        // when nothing else is in it.
        for (const std::wstring& image : m_vecWrittenImages) deleteFile(image);
        m_vecWrittenImages.clear();
        RemoveFolderIfEmpty(dest);
    } else if (m_bDestExisted) {
        return;
    } else if (m_row.destinationIsFolder) {
        deletePathDir(dest);
    } else {
        deleteFile(dest);
    }
}

}  // namespace

ConvertModule::EConvertRetType ConvertModule::Convert(TargetObj& target, ConvertModule* module) {
    if (module == nullptr) return emConvertFailed;
    CJobRun run(target, *module);
    return run.Run();
}
