#include "Platform/TempDir.h"

#include <cstdlib>
#include <mutex>
#include <unistd.h>

#include "Common/CommonFunction/FileHelpers.h"
#include "Common/CommonFunction/PathBytes.h"

namespace nsPlatform {
namespace {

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
            std::string folder = (base == "/" ? "" : base) + "/velmora-XXXXXX";
            if (::mkdtemp(folder.data()) == nullptr) continue;
            std::wstring wide;
            if (!PathFromBytes(folder + "/", wide)) {  // a name the wide path cannot carry exactly
                ::rmdir(folder.c_str());
                continue;
            }
            m_path = wide;
            m_owner = ::getpid();
            return;
        }
    }

    std::mutex m_mutex;
    std::wstring m_path;
    pid_t m_owner = 0;
};

// Constant-initialised, so it is usable even from other static initialisers; a namespace-scope object
// is destroyed after every function-local static and everything else made once main was running.
constinit TempDirOwner g_tempDirOwner;

}  // namespace

std::wstring GetTempDir()
{
    return g_tempDirOwner.get();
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
