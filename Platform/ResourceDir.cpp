/*
 * Tries an environment override, an installed folder and a compiled-in path in turn, moving on
 * when a candidate is missing or cannot become a wide path. The override is not checked for
 * existence, so a wrong folder name there is still returned.
 */
#include "Platform/ResourceDir.h"

#include <cstdlib>
#include <sys/stat.h>

#include "Common/CommonFunction/ExecutableFolder.h"
#include "Common/CommonFunction/PathBytes.h"

#ifndef VELMORA_SOURCE_RESOURCE_DIR
#define VELMORA_SOURCE_RESOURCE_DIR ""
#endif

namespace nsPlatform {
namespace {

bool IsFolder(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The installed data folder beside the running executable, or empty.
std::string InstalledDataFolder()
{
    std::string path = ExecutableFolder();
    if (path.empty()) return std::string();
    const size_t parent = path.rfind('/');
    if (parent == std::string::npos) return std::string();
    // With an executable folder of /opt/app/bin, the cut leaves /opt/app and the result is
    // /opt/app/share/velmora/.
    path.resize(parent);
    path += "/share/velmora/";
    return IsFolder(path) ? path : std::string();
}

std::wstring WithTrailingSlash(std::wstring path)
{
    // An empty path stays empty, because a slash added to it would name the file system root.
    if (!path.empty() && path.back() != L'/') path += L'/';
    return path;
}

}  // namespace

std::wstring GetResourceDir()
{
    std::wstring wide;
    const char* env = std::getenv("VELMORA_RESOURCE_DIR");
    if (env != nullptr && *env != '\0' && PathFromBytes(env, wide)) return WithTrailingSlash(wide);
    const std::string installed = InstalledDataFolder();
    if (!installed.empty() && PathFromBytes(installed, wide)) return wide;
    PathFromBytes(VELMORA_SOURCE_RESOURCE_DIR, wide);
    return WithTrailingSlash(wide);
}

}  // namespace nsPlatform
