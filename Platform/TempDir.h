#pragma once
// The process's private temporary folder, standing in for the platform's temporary directory. The
// reader and every writer build their files and package trees inside it.

#include <string>

namespace nsPlatform {

// The folder, ending in exactly one "/". Made on first use with mkdtemp (mode 0700) under $TMPDIR,
// or /tmp when $TMPDIR is unset or unusable; removed with everything in it when the program ends.
// Safe to call from any thread. Empty when no folder could be made (a later call tries again).
// The folder stays locked while the process lives; making it also removes the folders under the same
// parent that processes of this user left behind when they were killed.
std::wstring GetTempDir();

// Removes, under parent, the temporary folders of this user whose processes have ended. Folders of
// other users, links, and folders whose process still runs are left alone.
void RemoveAbandonedTempDirs(const std::string& parent);

// folder + "/" + name with exactly one "/" between them. An empty folder gives the name unchanged.
std::wstring JoinPath(const std::wstring& folder, const std::wstring& name);

}  // namespace nsPlatform
