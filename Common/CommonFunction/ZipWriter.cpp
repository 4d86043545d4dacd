#include "Common/CommonFunction/ZipWriter.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

#include "Common/CommonFunction/PathBytes.h"

namespace {

struct ZipEntry {
    std::string name;  // relative path; a folder's ends in "/"
    bool isFolder;
};

// Lists the folder open at dirFd (ownership taken) into entries, recursing into subfolders.
// Symbolic links are not followed and special files (pipes, devices, sockets) are not read.
bool CollectEntries(int dirFd, const std::string& prefix, std::vector<ZipEntry>& entries)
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
    std::vector<ZipEntry> entries;
    if (!CollectEntries(rootFd, std::string(), entries) || entries.empty()) return false;

    // Byte order of the whole paths keeps every folder's entry right before its contents.
    std::sort(entries.begin(), entries.end(),
              [](const ZipEntry& a, const ZipEntry& b) { return a.name < b.name; });
    // EPUB and the other OCF formats need "mimetype" as the very first, stored entry.
    const auto mimetype = std::find_if(entries.begin(), entries.end(), [](const ZipEntry& e) {
        return !e.isFolder && e.name == "mimetype";
    });
    if (mimetype != entries.end()) std::rotate(entries.begin(), mimetype, mimetype + 1);

    // ZIP_TRUNCATE ignores whatever the destination holds now; libzip writes the archive to a
    // temporary file beside the destination on close and renames it over the destination only when
    // everything was written, removing the temporary file otherwise.
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (zip == nullptr) return false;

    const std::string base = folder == "/" ? folder : folder + "/";
    for (const ZipEntry& entry : entries) {
        zip_int64_t index;
        if (entry.isFolder) {
            index = zip_dir_add(zip, entry.name.c_str(), ZIP_FL_ENC_GUESS);
        } else {
            zip_source_t* source = zip_source_file(zip, (base + entry.name).c_str(), 0, -1);
            if (source == nullptr) {
                zip_discard(zip);
                return false;
            }
            index = zip_file_add(zip, entry.name.c_str(), source, ZIP_FL_ENC_GUESS);
            if (index < 0) {
                zip_source_free(source);
            } else if (&entry == &entries.front() && entry.name == "mimetype" &&
                       zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) != 0) {
                index = -1;
            }
            // Every other file keeps ZIP_CM_DEFAULT: Deflate, or stored when that is not smaller.
        }
        if (index < 0) {
            zip_discard(zip);
            return false;
        }
    }
    if (zip_close(zip) != 0) {
        zip_discard(zip);
        return false;
    }
    return true;
}
