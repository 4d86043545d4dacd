#include "Common/CommonFunction/ZipWriter.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Common/CommonFunction/ModuleLoader.h"
#include "Common/CommonFunction/PathBytes.h"
#include "Common/CommonFunction/ZipModuleApi.h"

#ifndef VELMORA_ZIP_MODULE_BUILD_PATH
#define VELMORA_ZIP_MODULE_BUILD_PATH ""
#endif

namespace {

// libzip's side, opened on the first archive; null when it cannot be opened, which is said once on
// stderr: every archive of the run fails for the same reason.
const CZipModuleApi* zipModule()
{
    static constexpr CModuleKind kind = {"the archive module", "velmora_zip.so", VELMORA_ZIP_MODULE_ENTRY,
                                         kZipModuleVersion, sizeof(CZipEntry)};
    static const CLoadedModule loaded =
        OpenModuleOrSay(kind, VELMORA_ZIP_MODULE_BUILD_PATH, "Archives cannot be written");
    return ModuleTable<CZipModuleApi>(loaded);
}

// Lists the folder open at dirFd (ownership taken) into entries, recursing into subfolders.
// Symbolic links are not followed and special files (pipes, devices, sockets) are not read.
bool CollectEntries(int dirFd, const std::string& prefix, std::vector<CZipEntry>& entries)
{
    DIR* dir = ::fdopendir(dirFd);
    if (dir == nullptr) {
        ::close(dirFd);
        return false;
    }
    bool ok = true;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        if (prefix.empty() && name[0] == '.') continue;  // ".DS_Store" and the like at the top
        struct stat st;
        if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = false;
            break;
        }
        if (S_ISDIR(st.st_mode)) {
            std::string folder = prefix + name + "/";
            entries.push_back({folder, true});
            const int child = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0 || !CollectEntries(child, folder, entries)) {
                ok = false;
                break;
            }
        } else if (S_ISREG(st.st_mode)) {
            entries.push_back({prefix + name, false});
        }
    }
    ::closedir(dir);
    return ok;
}

}  // namespace

bool writeZipFile(const std::wstring& packageFolder, const std::wstring& zipPath, const std::wstring& /*unused*/)
{
    std::string folder, archive;
    if (!PathToBytes(packageFolder, folder) || !PathToBytes(zipPath, archive) || folder.empty() ||
        archive.empty())
        return false;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();

    const int rootFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0) return false;
    std::vector<CZipEntry> entries;
    if (!CollectEntries(rootFd, std::string(), entries) || entries.empty()) return false;

    // Byte order of the whole paths keeps every folder's entry right before its contents.
    std::sort(entries.begin(), entries.end(),
              [](const CZipEntry& a, const CZipEntry& b) { return a.name < b.name; });
    // EPUB and the other OCF formats need "mimetype" as the very first, stored entry.
    const auto mimetype = std::find_if(entries.begin(), entries.end(), [](const CZipEntry& e) {
        return !e.isFolder && e.name == "mimetype";
    });
    if (mimetype != entries.end()) std::rotate(entries.begin(), mimetype, mimetype + 1);

    const CZipModuleApi* module = zipModule();
    const std::string base = folder == "/" ? folder : folder + "/";
    return module != nullptr && module->writeArchive(archive.c_str(), base.c_str(), &entries);
}
