#include "Platform/TempDir.h"

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Common/CommonFunction/FileHelpers.h"
#include "Common/CommonFunction/PathBytes.h"

namespace nsPlatform {
namespace {

constexpr char kFolderPrefix[] = "velmora-";
// Held, with flock, for as long as the folder's process lives. It gets its name only once it is
// locked, so a folder whose lock can be taken belongs to a process that has ended.
constexpr char kLockName[] = ".owner-lock";

// Locks a new lock file in folder (which ends in "/"); the descriptor, or -1.
int LockFolder(const std::string& folder)
{
    const std::string pending = folder + ".owner-lock-new";
    const int fd = ::open(pending.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::rename(pending.c_str(), (folder + kLockName).c_str()) != 0) {
        ::close(fd);
        ::unlink(pending.c_str());
        return -1;
    }
    return fd;
}

// True when folder is one of ours whose process has ended: a real folder of this user holding a lock
// file nobody holds.
bool IsAbandoned(const std::string& folder)
{
    struct stat st;
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
    const int fd = ::open((folder + "/" + kLockName).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

// Owns the folder for the life of the process. A child made by fork() inherits this object but not
// the folder: only the process that made it removes it.
class TempDirOwner {
public:
    constexpr TempDirOwner() = default;
    TempDirOwner(const TempDirOwner&) = delete;
    TempDirOwner& operator=(const TempDirOwner&) = delete;
    ~TempDirOwner()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_path.empty() && m_owner == ::getpid()) deletePathDir(m_path);
        if (m_lock >= 0) ::close(m_lock);
    }

    std::wstring get()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_path.empty()) create();
        return m_path;
    }

private:
    void create()
    {
        const char* env = std::getenv("TMPDIR");
        const std::string candidates[] = {env != nullptr ? env : "", "/tmp"};
        for (std::string base : candidates) {
            while (base.size() > 1 && base.back() == '/') base.pop_back();
            if (base.empty()) continue;
            const std::string parent = base == "/" ? "" : base;
            std::string folder = parent + "/" + kFolderPrefix + "XXXXXX";
            if (::mkdtemp(folder.data()) == nullptr) continue;
            std::wstring wide;
            const int lock = LockFolder(folder + "/");
            if (lock < 0 || !PathFromBytes(folder + "/", wide)) {  // a name the wide path cannot carry exactly
                if (lock >= 0) ::close(lock);
                ::unlink((folder + "/" + kLockName).c_str());
                ::rmdir(folder.c_str());
                continue;
            }
            m_path = wide;
            m_owner = ::getpid();
            m_lock = lock;
            // A process that was killed could not remove its folder: the next one does.
            RemoveAbandonedTempDirs(parent.empty() ? "/" : parent);
            return;
        }
    }

    std::mutex m_mutex;
    std::wstring m_path;
    pid_t m_owner = 0;
    int m_lock = -1;
};

// Constant-initialised, so it is usable even from other static initialisers; a namespace-scope object
// is destroyed after every function-local static and everything else made once main was running.
constinit TempDirOwner g_tempDirOwner;

}  // namespace

std::wstring GetTempDir()
{
    return g_tempDirOwner.get();
}

void RemoveAbandonedTempDirs(const std::string& parent)
{
    if (parent.empty()) return;
    DIR* dir = ::opendir(parent.c_str());
    if (dir == nullptr) return;
    std::vector<std::string> abandoned;
    const std::string prefix = parent.back() == '/' ? parent : parent + "/";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() != sizeof(kFolderPrefix) - 1 + 6 || name.compare(0, sizeof(kFolderPrefix) - 1, kFolderPrefix) != 0)
            continue;
        if (IsAbandoned(prefix + name)) abandoned.push_back(prefix + name);
    }
    ::closedir(dir);
    for (const std::string& folder : abandoned) {
        std::wstring wide;
        if (PathFromBytes(folder, wide)) deletePathDir(wide);
    }
}

std::wstring JoinPath(const std::wstring& folder, const std::wstring& name)
{
    if (folder.empty()) return name;
    size_t folderEnd = folder.size();
    while (folderEnd > 0 && folder[folderEnd - 1] == L'/') --folderEnd;
    size_t nameStart = 0;
    while (nameStart < name.size() && name[nameStart] == L'/') ++nameStart;
    std::wstring joined;
    joined.reserve(folderEnd + 1 + name.size() - nameStart);
    joined.append(folder, 0, folderEnd);
    joined += L'/';
    joined.append(name, nameStart, std::wstring::npos);
    return joined;
}

}  // namespace nsPlatform
