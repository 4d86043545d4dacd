/*
 * Keeps a long part's body out of memory by moving it to numbered files, then joins them into the
 * final part. For each page the caller appends to body and calls spillAfterPage; writePart comes
 * once at the end, and clearPages before the next job.
 */
#include "Writers/Package/PageSpill.h"

#include <fstream>

#include "Common/CommonFunction/FileHelpers.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "Common/CommonFunction/PathBytes.h"
#include "Writers/Package/PackageTree.h"
#include "Writers/Package/SpillParts.h"

namespace nsWriters {
namespace {

const wchar_t kSpillFolder[] = L"PagesFile";

}  // namespace

std::wstring SpillFilePath(const std::wstring& packageDir, int k)
{
    return JoinPackagePath(packageDir, std::wstring(kSpillFolder) + L"/" + ConvertIntToWstring(k, 10) + L".tmp");
}

void CPageSpill::clearPages()
{
    body.clear();
    spillFiles.clear();
    spillFailed = false;
}

void CPageSpill::spillAfterPage(const std::wstring& packageDir, int position)
{
    if (position <= 0 || position % kPagesPerSpill != 0) return;
    // Page 50 gives file 1 and page 100 file 2. If body was empty at page 50, the list holds only
    // 2.
    const int k = position / kPagesPerSpill;
    if (!body.empty()) {
        const bool ok = CreatePackageSubDir(packageDir, kSpillFolder) && fileFromString(SpillFilePath(packageDir, k), body);
        if (ok)
            spillFiles.push_back(k);
        else
            spillFailed = true;
    }
    // Cleared even after a failed spill; that text is gone, and spillFailed makes writePart
    // refuse.
    body.clear();
}

bool CPageSpill::writePart(const std::wstring& packageDir, const std::wstring& partPath, const std::wstring& head,
                           const std::wstring& tail) const
{
    if (packageDir.empty() || spillFailed) return false;
    std::string pathBytes;
    if (!PathToBytes(partPath, pathBytes)) return false;
    std::ofstream out(pathBytes, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    if (!WriteUtf8(out, head)) return false;
    for (int k : spillFiles) {
        if (!AppendFileTo(out, SpillFilePath(packageDir, k))) return false;
    }
    // The spill files are not part of the document and must be gone before the package is
    // archived.
    deletePathDir(JoinPackagePath(packageDir, kSpillFolder));
    if (!body.empty() && !WriteUtf8(out, body)) return false;
    if (!WriteUtf8(out, tail)) return false;
    // Closing flushes buffered data, so a late write error shows only after it.
    out.close();
    return !out.fail();
}

}  // namespace nsWriters
