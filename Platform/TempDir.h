#pragma once
// The process's private temporary folder, standing in for the platform's temporary directory. The
// reader and every writer build their files and package trees inside it.

#include <string>

namespace nsPlatform {

// The folder, ending in exactly one "/". Made on first use with mkdtemp (mode 0700) under $TMPDIR,
// or /tmp when $TMPDIR is unset or unusable; removed with everything in it when the program ends.
// Safe to call from any thread. Empty when no folder could be made (a later call tries again).
std::wstring GetTempDir();

// folder + "/" + name with exactly one "/" between them. An empty folder gives the name unchanged.
std::wstring JoinPath(const std::wstring& folder, const std::wstring& name);

}  // namespace nsPlatform
