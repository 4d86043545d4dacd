#pragma once
// How a job's destination is named: the source's name with the destination's extension, beside
// the source or in the chosen folder, made free with a counter in parentheses.

#include <cstdint>
#include <set>
#include <string>

// ".docx", ".pptx", ".xlsx", ".txt", ".epub", ".rtf", ".doc", ".pages", ".numbers", ".key" for
// types 1-3, 5, 6, 9-13; empty for the folder types 4 and 8, for 7 and for any other value.
std::wstring DestinationExtension(int fileType);

// The path's last component (the whole path when it has no "/").
std::wstring LastPathComponent(const std::wstring& path);

// The path's last component without its extension (a leading dot does not start one).
std::wstring NameWithoutExtension(const std::wstring& path);

// The folder that holds the path: "." for a bare name, "/" for a path directly below the root.
std::wstring ParentFolder(const std::wstring& path);

// True when the path is a folder this process may create files in (a read-only mount counts as
// not writable, whatever the folder's mode says).
bool IsWritableFolder(const std::wstring& path);

// base + extension when nothing exists there, otherwise the first free base(1)extension,
// base(2)extension, ... ("%@(%d)%@"). Names in taken count as existing: several files queued
// together are given destinations before any of them is written.
std::wstring FreeDestinationPath(const std::wstring& base, const std::wstring& extension,
                                 const std::set<std::wstring>& taken = {});

// The empty file or folder that reserves a destination's name from the moment it is chosen, so that
// another conversion running at the same time picks another name. Identified by its inode: a file a
// user puts there instead is never taken for it.
struct SDestinationClaim {
    bool held = false;
    uint64_t device = 0;
    uint64_t inode = 0;
};

// Like FreeDestinationPath, but creates the name exclusively (an empty file, or an empty folder when
// folder is true), moving on to the next counter when another process got there first. False with
// the reason when no name could be created.
bool ClaimFreeDestination(const std::wstring& base, const std::wstring& extension, bool folder,
                          const std::set<std::wstring>& taken, std::wstring& path, SDestinationClaim& claim,
                          std::string& reason);

// True when the path still is the claim's empty file or empty folder.
bool ClaimIsUntouched(const std::wstring& path, const SDestinationClaim& claim);

// Removes the claim's file or folder when it is still untouched; anything else there stays.
void ReleaseClaim(const std::wstring& path, SDestinationClaim& claim);

// The name after the path's: "name(1).ext" for "name.ext" and for "name(7).ext" alike, then (2), ...
// n counts from 1; extension is the one the path ends in (may be empty).
std::wstring CountedDestinationPath(const std::wstring& path, const std::wstring& extension, int n);
