// The archive module: writing a ZIP archive through libzip (ZipModuleApi.h).

#include <zip.h>

#include <memory>

#include "Common/CommonFunction/ZipModuleApi.h"

namespace {

struct ZipDiscarder {
    void operator()(zip_t* zip) const { zip_discard(zip); }
};

bool writeArchive(const char* archivePath, const char* base, const std::vector<CZipEntry>* entries)
{
    // ZIP_TRUNCATE ignores whatever the destination holds now; libzip writes the archive to a
    // temporary file beside the destination on close and renames it over the destination only when
    // everything was written, removing the temporary file otherwise.
    int error = 0;
    // Discarded on every way out but a completed close, an exception included.
    std::unique_ptr<zip_t, ZipDiscarder> zip(zip_open(archivePath, ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!zip) return false;

    const std::string folder = base;
    for (const CZipEntry& entry : *entries) {
        zip_int64_t index;
        if (entry.isFolder) {
            index = zip_dir_add(zip.get(), entry.name.c_str(), ZIP_FL_ENC_GUESS);
        } else {
            zip_source_t* source = zip_source_file(zip.get(), (folder + entry.name).c_str(), 0, -1);
            if (source == nullptr) return false;
            index = zip_file_add(zip.get(), entry.name.c_str(), source, ZIP_FL_ENC_GUESS);
            if (index < 0) {
                zip_source_free(source);
            } else if (&entry == &entries->front() && entry.name == "mimetype" &&
                       zip_set_file_compression(zip.get(), static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) != 0) {
                index = -1;
            }
            // Every other file keeps ZIP_CM_DEFAULT: Deflate, or stored when that is not smaller.
        }
        if (index < 0) return false;
    }
    if (zip_close(zip.get()) != 0) return false;
    zip.release();  // closed and freed
    return true;
}

// No exception leaves the module: a failed allocation (a path string) is a failed archive.
bool writeArchiveNoThrow(const char* archivePath, const char* base, const std::vector<CZipEntry>* entries)
{
    try {
        return writeArchive(archivePath, base, entries);
    } catch (...) {
        return false;
    }
}

constexpr CZipModuleApi kApi = {kZipModuleVersion, sizeof(CZipEntry), writeArchiveNoThrow};

}  // namespace

extern "C" __attribute__((visibility("default"))) const CZipModuleApi* velmora_zip_module_api()
{
    return &kApi;
}
