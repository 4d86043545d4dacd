#pragma once
// Files entering the queue: the drop filter, the probe of each file, and the texts of the
// damaged-file alerts and the total-pages label.

#include <QList>
#include <QString>
#include <QUrl>

#include <string>
#include <vector>

class FileQueue;
class ISettings;
class ITextMeasure;
class IPasswordProbe;
class PDFFileInfo;

// The longest password, in UTF-8 bytes, that reaches the reader: what its opening accepts.
constexpr size_t kMaxPasswordBytes = 255;

// The dropped local paths that exist, are regular files and end in ".pdf" in any case, in order.
std::vector<std::wstring> FilterDroppedPaths(const QList<QUrl>& urls);

// Probes the file: with no password as it is queued, or tries the password first as the user
// password and, when refused, as the owner password. A count is stored in the record with the
// password that opened it. A password longer than kMaxPasswordBytes is refused (-4) untried.
// Returns the page count, -4, -5 or -1.
int CheckPassword(IPasswordProbe& probe, PDFFileInfo& file, const std::string& password);

struct AddOutcome {
    int queued = 0;
    int lastRow = -1;                   // the queue position of the last queued file
    std::vector<std::wstring> damaged;  // paths that could not be read
};

// Queues the paths in order at row (appended when negative), each probed: a protected file is
// queued locked with one page, a damaged one is left out and listed. Records are numbered by their
// position when inserted (size + 1 when appended); an insertion renumbers the whole queue.
AddOutcome AddFiles(FileQueue& queue, const std::vector<std::wstring>& paths, int row, IPasswordProbe& probe,
                    const ISettings* settings, const ITextMeasure* measure);

// Whether a record still waits for its password.
bool IsLocked(const PDFFileInfo& file);

// "    path1\r\n    path2": the "DamagedFiles" alert's informative text.
std::wstring BadFilesText(const std::vector<std::wstring>& paths);
// File " <path>" is damaged!\r\n: the single damaged-file alert's informative text.
std::wstring SingleBadFileText(const std::wstring& path);
// "/ 12"; "/" alone for no count.
QString TotalPagesText(int count);
