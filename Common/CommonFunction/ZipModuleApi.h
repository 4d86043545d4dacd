#pragma once
// What the archive module offers the ZIP writer (ZipWriter.h): writing the archive through libzip.
// The programs link none of libzip; the module is opened on the first archive, so a run writing no
// archive never loads libzip and the libraries it pulls in.
//
// The module is built with the program, by the same compiler: the table may pass a std::vector. No
// exception leaves a table function; failures are return values.

#include <string>
#include <vector>

// Raised whenever the table or CZipEntry changes, so that a module of another build is refused.
constexpr int kZipModuleVersion = 1;

struct CZipEntry {
    std::string name;  // path relative to the package folder, "/" separators; a folder's ends in "/"
    bool isFolder;
};

struct CZipModuleApi {
    int version;
    unsigned layout;  // sizeof(CZipEntry) in the module
    // Writes a fresh archive to archivePath holding the entries in their order, each file read from
    // base + its name (base ends in "/"). A first entry named "mimetype" is stored, every other file
    // deflated unless that would not make it smaller. The archive is written under a temporary name
    // beside archivePath and renamed over it only when complete. False on any failure, with
    // archivePath as it was.
    bool (*writeArchive)(const char* archivePath, const char* base, const std::vector<CZipEntry>* entries);
};

// The module's one exported symbol.
#define VELMORA_ZIP_MODULE_ENTRY "velmora_zip_module_api"
extern "C" const CZipModuleApi* velmora_zip_module_api();
