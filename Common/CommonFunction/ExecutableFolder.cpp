/*
 * Resolves the kernel's link to the running binary and cuts the result at its last slash.
 */
#include "Common/CommonFunction/ExecutableFolder.h"

#include <limits.h>
#include <unistd.h>

std::string ExecutableFolder()
{
    char exe[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe);
    // readlink cuts a long path without an error, so a completely filled buffer counts as failure.
    if (n <= 0 || static_cast<size_t>(n) >= sizeof exe) return std::string();
    std::string path(exe, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return std::string();
    path.resize(slash);
    return path;
}
