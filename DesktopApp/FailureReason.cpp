/*
 * Explains after the fact why a job left no output, by looking at the disk again and at what the
 * job recorded. DestinationWritten tells whether anything arrived; NothingWrittenReason words the
 * jobs answered as done, FailedJobReason those answered as failed. The file and folder checks
 * describe the disk as it is now, which may have changed since the job ran.
 */
#include "DesktopApp/FailureReason.h"

#include <filesystem>
#include <system_error>

#include "Driver/DestinationName.h"

namespace {

// Below this a writer's output (a zipped document of a few pages at the least) no longer fits.
constexpr int64_t kFullDiskBytes = 1 << 20;

}  // namespace

bool DestinationWritten(const std::wstring& destination) {
    if (destination.empty()) return false;
    std::error_code ec;
    const std::filesystem::path path(destination);
    if (std::filesystem::is_regular_file(path, ec)) return true;
    if (!std::filesystem::is_directory(path, ec)) return false;
    // A folder that cannot be listed yields the end iterator through ec, so it counts as empty
    // rather than throwing.
    return std::filesystem::directory_iterator(path, ec) != std::filesystem::directory_iterator();
}

std::wstring NothingWrittenReason(const JobOutcome& job) {
    if (job.noText)
        return L"no page of " + job.source +
               L" holds text (a scanned document?), so nothing was written; OCR in the options reads scanned pages";
    if (job.usedOcr) return L"OCR found no text in " + job.source + L", so nothing was written";
    return L"the conversion of " + job.source + L" wrote nothing";
}

int64_t FreeBytes(const std::wstring& folder) {
    std::error_code ec;
    const std::filesystem::space_info space = std::filesystem::space(std::filesystem::path(folder), ec);
    return ec ? -1 : static_cast<int64_t>(space.available);
}

std::wstring FailedJobReason(const JobOutcome& job, const std::function<int64_t(const std::wstring&)>& freeBytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::path(job.source), ec))
        return L"input file not found: " + job.source;
    // The codes -4 and -1 must be tested before the general negative case, which would otherwise
    // swallow them.
    if (job.reopened && *job.reopened == -4) return job.source + L": wrong or missing password";
    if (job.reopened && *job.reopened == -1) return L"the PDF engine could not start";
    if (job.reopened && *job.reopened < 0) return L"cannot open " + job.source + L" as a PDF document";
    const std::wstring folder = ParentFolder(job.destination);
    if (!IsWritableFolder(folder)) return L"cannot write into the folder " + folder;
    // An empty function or a failed measurement gives -1, which skips the disk check and leaves
    // the general reason.
    const int64_t free = freeBytes ? freeBytes(folder) : -1;
    if (free >= 0 && free < kFullDiskBytes) return L"no space left on the disk holding " + folder;
    return L"the conversion of " + job.source + L" failed";
}
