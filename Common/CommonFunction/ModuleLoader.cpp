/*
 * Locates a shared object, loads it with dlopen and hands out the table its entry function
 * returns. ModulePlaces lists candidate paths, OpenModule takes the first that is a regular file,
 * and OpenModuleOrSay joins the two and reports failure on stderr. The result holds either a table
 * or an error text. Nothing is cached here, so each call repeats the search.
 */
#include "Common/CommonFunction/ModuleLoader.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "Common/CommonFunction/ExecutableFolder.h"

namespace {

// Follows symbolic links, so a link to a regular file counts; a folder or a failed stat does not,
// and the search moves on.
bool IsFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The two fields every table begins with.
struct CTableStamp {
    int version;
    unsigned layout;
};

}  // namespace

std::vector<std::string> ModulePlaces(const char* file, const char* builtPath)
{
    std::vector<std::string> places;
    const std::string folder = ExecutableFolder();
    if (!folder.empty()) {
        places.push_back(folder + "/" + file);
        places.push_back(folder + "/../lib/velmora/" + file);
    }
    // Null counts as empty. A relative path is dropped, since it would depend on the working
    // directory.
    const std::string built = builtPath != nullptr ? builtPath : "";
    if (!built.empty() && built.front() == '/') places.push_back(built);
    return places;
}

CLoadedModule OpenModule(const CModuleKind& kind, const std::vector<std::string>& places)
{
    CLoadedModule loaded;
    const std::string name = kind.name;
    std::string looked;
    for (const std::string& path : places) {
        // Recorded before the check, so the final message names each place tried.
        looked += (looked.empty() ? "" : ", ") + path;
        if (!IsFile(path)) continue;
        // Kept open for good: what the module's libraries clean up runs at exit.
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            // Read once into a variable because dlerror clears its message when called.
            const char* why = ::dlerror();
            loaded.error = name + " " + path + " cannot be loaded: " + (why != nullptr ? why : "unknown error");
            return loaded;
        }
        using Entry = const void* (*)();
        const auto entry = reinterpret_cast<Entry>(::dlsym(handle, kind.entry));
        const void* table = entry != nullptr ? entry() : nullptr;
        CTableStamp stamp {};
        // Copies just the two leading fields, as the table's full type is unknown until they
        // match.
        if (table != nullptr) std::memcpy(&stamp, table, sizeof stamp);
        if (table == nullptr || stamp.version != kind.version || stamp.layout != kind.layout) {
            ::dlclose(handle);
            loaded.error = name + " " + path + " is not the one this program was built with";
            return loaded;
        }
        loaded.table = table;
        return loaded;
    }
    loaded.error = name + " " + kind.file + " is missing" + (looked.empty() ? std::string() : " (looked for " + looked + ")");
    return loaded;
}

CLoadedModule OpenModuleOrSay(const CModuleKind& kind, const char* builtPath, const char* consequence)
{
    CLoadedModule loaded = OpenModule(kind, ModulePlaces(kind.file, builtPath));
    if (loaded.table == nullptr) std::fprintf(stderr, "%s: %s\n", consequence, loaded.error.c_str());
    return loaded;
}
