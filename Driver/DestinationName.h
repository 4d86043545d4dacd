#pragma once
// How a job's destination is named: the source's name with the destination's extension, beside
// the source or in the chosen folder, made free with a counter in parentheses.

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
