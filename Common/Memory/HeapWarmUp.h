#pragma once

// A job's first page builds its objects in heap memory the kernel has not handed out yet, and the
// first write to each 4 KB page of it is a fault: a one-page document took about a thousand on the
// job's thread, a few microseconds each on a virtual machine. The job's thread marks the stretch of
// its heap that its next allocations come from, and a helper thread faults it in while the document
// is being opened.
//
// A thread's own heap (every thread but the first has one) also grows only by what each allocation
// lacks, each time a system call: hundreds on a document of a few pages. Growing it once at the job's
// start by a larger amount makes those few; untouched, the room costs no memory.
//
// Only an optimisation: what the stretch holds is never read or written here, and a stretch that is
// no longer mapped, or a kernel that cannot populate, leaves everything as it was.

#include <cstddef>
#include <cstdint>

namespace nsMemory {

// What a text page of ordinary size builds; what lies beyond is faulted in as it is used.
inline constexpr std::size_t kFirstPageHeap = 5 * 1024 * 1024;
// The room a job's thread grows its heap by at once: what the pages of most documents need.
inline constexpr std::size_t kJobHeap = 16 * 1024 * 1024;

// Whole pages of address space, kept as numbers: nothing reaches them through a pointer.
struct SHeapStretch {
    std::uintptr_t start = 0;
    std::size_t bytes = 0;
};

// On the thread whose heap it is: takes a block of grow bytes and frees it at once, which grows the
// heap by that much if it has less room, and leaves the block's pages free at the top of the heap,
// where the thread's next allocations are cut from. Returns the whole pages of the block's first
// bytes (at most grow). Empty in sanitizer builds, whose allocators keep freed blocks aside.
SHeapStretch NextHeapStretch(std::size_t grow, std::size_t bytes) noexcept;

// On any thread: makes every page of the stretch present and writable without changing what any of
// them holds, so a later first write is no fault.
void FaultIn(SHeapStretch stretch) noexcept;

}  // namespace nsMemory
