#include "Common/Memory/HeapWarmUp.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

#include "Common/Memory/StandardAllocator.h"

namespace nsMemory {

SHeapStretch NextHeapStretch(std::size_t grow, std::size_t bytes) noexcept {
#if VELMORA_STANDARD_ALLOCATOR
    static_cast<void>(grow);
    static_cast<void>(bytes);
    return {};
#else
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (bytes > grow) bytes = grow;
    if (pageSize <= 0 || bytes == 0) return {};
    const std::uintptr_t page = static_cast<std::uintptr_t>(pageSize);
    void* block = std::malloc(grow);
    if (block == nullptr) return {};
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(block) + page - 1) / page * page;
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(block) + bytes) / page * page;
    std::free(block);
    if (end <= begin) return {};
    return SHeapStretch{begin, static_cast<std::size_t>(end - begin)};
#endif
}

void FaultIn(SHeapStretch stretch) noexcept {
    if (stretch.bytes == 0) return;
    // Populating writes nothing into the pages: any the job's thread has already written keep what it
    // wrote. The result is of no consequence either way.
    static_cast<void>(madvise(reinterpret_cast<void*>(stretch.start), stretch.bytes, MADV_POPULATE_WRITE));
}

}  // namespace nsMemory
