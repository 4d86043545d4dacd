#pragma once
// Opening a module of this build on its first use: a shared object with one exported C entry point
// that returns a table of plain functions. A program links none of what a module pulls in, so a run
// that never needs the module never loads those libraries.
//
// Every table begins with an int version and an unsigned layout value (a size both sides compute),
// which the loader checks so that a module of another build is refused.

#include <cstddef>
#include <string>
#include <vector>

struct CModuleKind {
    const char* name;   // as messages name it: "the OCR module"
    const char* file;   // its file name: "velmora_ocr.so"
    const char* entry;  // its one exported symbol, a function returning the table
    int version;        // what the table's version must be
    unsigned layout;    // what the table's layout value must be
};

struct CLoadedModule {
    const void* table = nullptr;  // null when the module could not be opened
    std::string error;            // then says what is missing or wrong, naming the file or the places
};

// The places a module is looked for, in order: beside the running executable, in
// <executable dir>/../lib/velmora/ (an installed program), and builtPath (where this build put it)
// when that is absolute. Only places the program itself decides: never the search path or the
// environment, which would let whoever sets them run code of their own in the program.
std::vector<std::string> ModulePlaces(const char* file, const char* builtPath);

// Opens the module from the first of the places that holds a file (RTLD_NOW | RTLD_LOCAL) and checks
// its table; the module then stays loaded for good. No table when no place holds a file, when that
// file cannot be loaded, or when it is not a module of this build (no entry, another version or
// layout); a file in an earlier place is never passed over for a later one.
CLoadedModule OpenModule(const CModuleKind& kind, const std::vector<std::string>& places);

// OpenModule from ModulePlaces(kind.file, builtPath); when that fails, stderr says so, beginning with
// consequence ("Images cannot be written: the image module ... is missing ...").
CLoadedModule OpenModuleOrSay(const CModuleKind& kind, const char* builtPath, const char* consequence);

// The opened module's table as its own type; null when the module could not be opened. The type
// must begin with the two fields OpenModule checks.
template <class Table>
const Table* ModuleTable(const CLoadedModule& loaded)
{
    static_assert(offsetof(Table, version) == 0 && offsetof(Table, layout) == sizeof(int),
                  "a module's table begins with its int version and unsigned layout value");
    return static_cast<const Table*>(loaded.table);
}
