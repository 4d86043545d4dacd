// The programs' malloc settings, set before main. glibc starts with small thresholds and raises them
// only as a run frees large blocks: until then it maps and unmaps every block above 128 KB afresh, and
// hands freed memory back to the system, to fault it in again on the next page; a thread's heap
// shrinks and grows again hundreds of times, each a system call that changes the address space.
// Starting at the values glibc reaches on its own, and growing the main heap 4 MB at a time, saves
// that in short runs too, where most of the time goes. Peak memory stays as it was: only untouched
// address space is reserved ahead. Sanitizer builds keep their own allocator.

#include "Common/Memory/StandardAllocator.h"

#if !VELMORA_STANDARD_ALLOCATOR

#include <malloc.h>

namespace {

constexpr int kMmapThreshold = 32 * 1024 * 1024;  // glibc's own ceiling for the threshold it adapts
constexpr int kTrimThreshold = 2 * kMmapThreshold;  // what glibc pairs with that threshold
constexpr int kTopPad = 4 * 1024 * 1024;            // a heap grows by at least this much at a time

const bool kSet = [] {
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    mallopt(M_TOP_PAD, kTopPad);
    return true;
}();

}  // namespace

#endif
