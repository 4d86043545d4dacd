/*
 * Builds destination paths from a base and an extension, and can reserve one on disk by creating
 * an empty file or folder there. FreeDestinationPath only looks for an unused name, whereas
 * ClaimFreeDestination creates it and records its device and inode in the claim. ClaimIsUntouched
 * later compares the path with that record, and ReleaseClaim asks it before removing anything. No
 * state is kept here between calls: the caller's claim is all that ties a reservation to its
 * release.
 */
#include "Driver/DestinationName.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cwctype>

#include "Common/BaseData/DestinationTypes.h"
#include "Common/CommonFunction/FileHelpers.h"
#include "Common/CommonFunction/PathBytes.h"

std::wstring DestinationExtension(int fileType) { return nsPDFData::DestinationTypeOf(fileType).extension; }

std::wstring LastPathComponent(const std::wstring& path) {
    const size_t slash = path.rfind(L'/');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring NameWithoutExtension(const std::wstring& path) {
    const std::wstring name = LastPathComponent(path);
    // Only the last dot counts: "/a/b.tar.gz" gives "b.tar".
    const size_t dot = name.rfind(L'.');
    if (dot == std::wstring::npos || dot == 0) return name;
    return name.substr(0, dot);
}

std::wstring FreeDestinationPath(const std::wstring& base, const std::wstring& extension,
                                 const std::set<std::wstring>& taken) {
    std::wstring candidate = base + extension;
    // With "/out/a.docx" on disk and "/out/a(1).docx" in taken, the result is "/out/a(2).docx".
    // Nothing is created, so the name can still be lost to another process before it is used.
    for (int counter = 1; fileExist(candidate) || taken.count(candidate) != 0; ++counter)
        candidate = base + L"(" + std::to_wstring(counter) + L")" + extension;
    return candidate;
}

std::wstring ParentFolder(const std::wstring& path) {
    const size_t slash = path.rfind(L'/');
    if (slash == std::wstring::npos) return L".";
    // Cutting at position 0 would leave an empty string instead of the root.
    if (slash == 0) return L"/";
    return path.substr(0, slash);
}

bool IsWritableFolder(const std::wstring& path) {
    std::string bytes;
    if (!PathToBytes(path, bytes)) return false;
    struct stat st {};
    // Creating an entry takes both write and search permission on the folder. stat follows links,
    // so a link to a folder passes too.
    return stat(bytes.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && access(bytes.c_str(), W_OK | X_OK) == 0;
}

namespace {

bool IsEmptyFolder(const std::string& path) {
    DIR* dir = opendir(path.c_str());
    // A folder that cannot be read counts as not empty, so a claim on it is no longer untouched
    // and the folder stays.
    if (dir == nullptr) return false;
    bool empty = true;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            empty = false;
            break;
        }
    }
    closedir(dir);
    return empty;
}

}  // namespace

bool ClaimFreeDestination(const std::wstring& base, const std::wstring& extension, bool folder,
                          const std::set<std::wstring>& taken, std::wstring& path, SDestinationClaim& claim,
                          std::string& reason) {
    claim = SDestinationClaim();
    // Bounded, so that a folder that refuses every name ends with a reason instead of a long loop.
    for (int counter = 0; counter <= 100000; ++counter) {
        const std::wstring candidate =
            counter == 0 ? base + extension : base + L"(" + std::to_wstring(counter) + L")" + extension;
        if (taken.count(candidate) != 0) continue;
        std::string bytes;
        if (!PathToBytes(candidate, bytes)) {
            reason = "the destination name is not a valid path";
            return false;
        }
        int made = -1;
        if (folder) {
            made = ::mkdir(bytes.c_str(), 0777);
        } else {
            // O_EXCL makes the existence test and the creation a single step, so only one of two
            // processes trying the same name gets it; the other sees EEXIST. The descriptor is
            // closed at once because the name alone is the reservation.
            made = ::open(bytes.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
            if (made >= 0) made = ::close(made);
        }
        if (made != 0) {
            // Only a name in use is worth another counter. Any other error, such as a missing
            // parent folder, ends the search with path unchanged.
            if (errno == EEXIST) continue;
            reason = "cannot create " + bytes + ": " + strerror(errno);
            return false;
        }
        struct stat st {};
        if (::lstat(bytes.c_str(), &st) != 0) {
            reason = "cannot create " + bytes + ": " + strerror(errno);
            return false;
        }
        claim.held = true;
        claim.device = static_cast<uint64_t>(st.st_dev);
        claim.inode = static_cast<uint64_t>(st.st_ino);
        path = candidate;
        return true;
    }
    reason = "no free destination name is left beside " + [&] {
        std::string bytes;
        PathToBytes(base + extension, bytes);
        return bytes;
    }();
    return false;
}

bool ClaimIsUntouched(const std::wstring& path, const SDestinationClaim& claim) {
    std::string bytes;
    if (!claim.held || !PathToBytes(path, bytes)) return false;
    struct stat st {};
    if (::lstat(bytes.c_str(), &st) != 0) return false;
    // Another file moved onto the path has a different inode, so it fails here even when it is
    // empty too.
    if (static_cast<uint64_t>(st.st_dev) != claim.device || static_cast<uint64_t>(st.st_ino) != claim.inode) return false;
    if (S_ISREG(st.st_mode)) return st.st_size == 0;
    return S_ISDIR(st.st_mode) && IsEmptyFolder(bytes);
}

void ReleaseClaim(const std::wstring& path, SDestinationClaim& claim) {
    if (ClaimIsUntouched(path, claim)) {
        std::string bytes;
        PathToBytes(path, bytes);
        struct stat st {};
        // rmdir refuses a folder that was filled after the check above, so its contents survive.
        if (::lstat(bytes.c_str(), &st) == 0) S_ISDIR(st.st_mode) ? ::rmdir(bytes.c_str()) : ::unlink(bytes.c_str());
    }
    // Reset even when nothing was removed, so a second release does nothing.
    claim = SDestinationClaim();
}

std::wstring CountedDestinationPath(const std::wstring& path, const std::wstring& extension, int n) {
    std::wstring base = path;
    if (!extension.empty() && base.size() > extension.size() &&
        base.compare(base.size() - extension.size(), extension.size(), extension) == 0)
        base.resize(base.size() - extension.size());
    // A counter the name already carries is replaced, not stacked.
    if (!base.empty() && base.back() == L')') {
        const size_t open = base.rfind(L'(');
        // At least one digit must stand between the parentheses and at least one character of the
        // name before them: "/out/a(7)" becomes "/out/a", while "/out/a()" and "/out/(7)" keep
        // their ending and get the new counter after it.
        bool digits = open != std::wstring::npos && open + 2 < base.size() && open > base.rfind(L'/') + 1;
        for (size_t i = open + 1; digits && i + 1 < base.size(); ++i) digits = std::iswdigit(base[i]) != 0;
        if (digits) base.resize(open);
    }
    return base + L"(" + std::to_wstring(n) + L")" + extension;
}
