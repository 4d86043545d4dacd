/*
 * Turns dropped URLs or chosen paths into queue records. AddFiles wraps each path in a new record
 * and probes it through CheckPassword with an empty password; the result decides whether the
 * record is queued, queued as locked or listed as damaged. Called again with a real password,
 * CheckPassword stores the one that opened the file, and that is what makes IsLocked turn false.
 */
#include "DesktopApp/Window/QueueAdding.h"

#include <QFileInfo>

#include "DesktopApp/FileQueue.h"
#include "DesktopApp/FileSizeText.h"
#include "DesktopApp/PDFFileInfo.h"
#include "DesktopApp/Window/WindowSeams.h"

std::vector<std::wstring> FilterDroppedPaths(const QList<QUrl>& urls) {
    std::vector<std::wstring> paths;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) continue;
        const QFileInfo info(url.toLocalFile());
        if (!info.exists() || !info.isFile()) continue;
        // Just the part after the last dot counts, so "a.b.PDF" passes and "a.pdf.zip" does not.
        if (info.suffix().toLower() != QLatin1String("pdf")) continue;
        paths.push_back(info.filePath().toStdWString());
    }
    return paths;
}

namespace {

void StoreCount(PDFFileInfo& file, int count) { file.setPageCount(count); }

}  // namespace

int CheckPassword(IPasswordProbe& probe, PDFFileInfo& file, const std::string& password) {
    // The size is in bytes: 255 goes to the probe, 256 gets the same -4 as a wrong password.
    if (password.size() > kMaxPasswordBytes) return -4;
    int result = probe.tryPassword(file.filePathName(), password, std::string());
    if (result > 0) {
        if (!password.empty()) file.userPassword = password;
        StoreCount(file, result);
        return result;
    }
    // Only -4 concerns the password, so -5 and -1 are returned at once. With an empty password the
    // second call would merely repeat the first.
    if (result == -4 && !password.empty()) {
        result = probe.tryPassword(file.filePathName(), std::string(), password);
        if (result > 0) {
            file.ownerPassword = password;
            StoreCount(file, result);
        }
    }
    return result;
}

bool IsLocked(const PDFFileInfo& file) {
    // The encrypted flag alone is not enough, as unlocking stores a password but leaves the flag
    // set.
    return file.encrypted && file.userPassword.empty() && file.ownerPassword.empty();
}

AddOutcome AddFiles(FileQueue& queue, const std::vector<std::wstring>& paths, int row, IPasswordProbe& probe,
                    const ISettings* settings, const ITextMeasure* measure) {
    AddOutcome outcome;
    const bool inserting = row >= 0;
    for (const std::wstring& path : paths) {
        auto file = std::make_unique<PDFFileInfo>(settings, measure);
        // Numbers start at 1: with three records queued the next one gets 4. That is final when
        // appending, while an insertion is renumbered after the loop.
        file->index = static_cast<uint32_t>(queue.files.size() + 1);
        file->setFilePathName(path);
        file->setConvertPages(L"All");
        file->fileSize = FileSizeText(static_cast<uint64_t>(QFileInfo(QString::fromStdWString(path)).size()));
        const int result = CheckPassword(probe, *file, std::string());
        if (result == -4) {
            file->encrypted = true;
            // One page stands in for the unknown count until CheckPassword opens the file and
            // stores the real one.
            file->setPageCount(1);
        } else if (result < 0) {
            // The record is freed here and row stays put, so a damaged file leaves no gap.
            outcome.damaged.push_back(path);
            continue;
        }
        if (!inserting) {
            queue.files.push_back(std::move(file));
            outcome.lastRow = static_cast<int>(queue.files.size()) - 1;
        } else {
            // A row past the end is clamped: row 9 in a queue of 4 inserts at 4, and the next file
            // goes to 5, which keeps the paths in order.
            const int at = std::min(row, static_cast<int>(queue.files.size()));
            queue.files.insert(queue.files.begin() + at, std::move(file));
            outcome.lastRow = at;
            row = at + 1;
        }
        ++outcome.queued;
    }
    if (inserting && outcome.queued > 0) queue.reindexFiles();
    return outcome;
}

std::wstring BadFilesText(const std::vector<std::wstring>& paths) {
    std::wstring text;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (i > 0) text += L"\r\n";
        text += L"    " + paths[i];
    }
    return text;
}

std::wstring SingleBadFileText(const std::wstring& path) {
    return L"File \" " + path + L"\" is damaged!\r\n";
}

QString TotalPagesText(int count) {
    return count > 0 ? QStringLiteral("%1 %2").arg(QStringLiteral("/")).arg(count) : QStringLiteral("/");
}
