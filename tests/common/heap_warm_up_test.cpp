#include "Common/Memory/HeapWarmUp.h"
#include "Common/Memory/StandardAllocator.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using nsMemory::FaultIn;
using nsMemory::NextHeapStretch;
using nsMemory::SHeapStretch;

const std::size_t kPage = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));

// How many pages of [start, start + bytes) are present.
std::size_t ResidentPages(void* start, std::size_t bytes) {
    std::vector<unsigned char> present(bytes / kPage);
    if (mincore(start, bytes, present.data()) != 0) return 0;
    std::size_t n = 0;
    for (unsigned char p : present) n += p & 1;
    return n;
}

TEST(HeapWarmUp, FaultsInEveryPageAndKeepsWhatWasWritten) {
    const std::size_t bytes = 64 * kPage;
    void* map = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(map, MAP_FAILED);
    auto* p = static_cast<unsigned char*>(map);
    // Pages written before the helper comes by, as the job's thread does, must keep their bytes.
    for (std::size_t page = 0; page < 64; page += 5) std::memset(p + page * kPage, static_cast<int>(page + 1), kPage);
    ASSERT_LT(ResidentPages(map, bytes), 64u);

    std::thread helper(FaultIn, SHeapStretch{reinterpret_cast<std::uintptr_t>(map), bytes});
    helper.join();

    EXPECT_EQ(ResidentPages(map, bytes), 64u);
    for (std::size_t page = 0; page < 64; ++page) {
        const unsigned char want = page % 5 == 0 ? static_cast<unsigned char>(page + 1) : 0;
        ASSERT_EQ(p[page * kPage], want) << page;
        ASSERT_EQ(p[page * kPage + kPage - 1], want) << page;
    }
    munmap(map, bytes);
}

TEST(HeapWarmUp, NothingHappensForAnEmptyOrUnmappedStretch) {
    FaultIn(SHeapStretch{});
    void* map = mmap(nullptr, 4 * kPage, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(map, MAP_FAILED);
    munmap(map, 4 * kPage);
    FaultIn(SHeapStretch{reinterpret_cast<std::uintptr_t>(map), 4 * kPage});  // no longer mapped
    // Read-only memory is left as it is: populating it writable fails.
    void* ro = mmap(nullptr, 4 * kPage, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(ro, MAP_FAILED);
    FaultIn(SHeapStretch{reinterpret_cast<std::uintptr_t>(ro), 4 * kPage});
    EXPECT_EQ(static_cast<const unsigned char*>(ro)[0], 0);
    munmap(ro, 4 * kPage);
}

// The end of the writable mapping that holds address, or 0.
std::uintptr_t WritableMappingEnd(std::uintptr_t address) {
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (maps == nullptr) return 0;
    unsigned long begin = 0, end = 0;
    char perms[8] = {};
    char rest[512];
    std::uintptr_t found = 0;
    while (std::fscanf(maps, "%lx-%lx %7s", &begin, &end, perms) == 3) {
        if (address >= begin && address < end && perms[0] == 'r' && perms[1] == 'w') found = end;
        if (std::fgets(rest, sizeof rest, maps) == nullptr) break;
    }
    std::fclose(maps);
    return found;
}

TEST(HeapWarmUp, HeapGrowsOnceAndTheStretchIsWhereTheThreadsNextBlocksComeFrom) {
#if VELMORA_STANDARD_ALLOCATOR
    EXPECT_EQ(NextHeapStretch(nsMemory::kJobHeap, nsMemory::kFirstPageHeap).bytes, 0u);
#else
    std::thread([] {
        const SHeapStretch s = NextHeapStretch(nsMemory::kJobHeap, nsMemory::kFirstPageHeap);
        ASSERT_GT(s.bytes, nsMemory::kFirstPageHeap - 2 * kPage);
        EXPECT_LE(s.bytes, nsMemory::kFirstPageHeap);
        EXPECT_EQ(s.start % kPage, 0u);
        EXPECT_EQ(s.bytes % kPage, 0u);
        // The whole room is writable already, so the thread's heap need not grow for it.
        EXPECT_GE(WritableMappingEnd(s.start), s.start + nsMemory::kJobHeap - 2 * kPage);
        // Blocks of a page's sizes, taken next, lie in the stretch.
        std::vector<void*> blocks;
        std::size_t inside = 0;
        for (int i = 0; i < 100; ++i) {
            void* b = std::malloc(4096);
            const auto at = reinterpret_cast<std::uintptr_t>(b);
            inside += at >= s.start && at < s.start + s.bytes;
            blocks.push_back(b);
        }
        EXPECT_GE(inside, 99u);
        for (void* b : blocks) std::free(b);
        EXPECT_EQ(NextHeapStretch(0, nsMemory::kFirstPageHeap).bytes, 0u);
        EXPECT_EQ(NextHeapStretch(nsMemory::kJobHeap, 0).bytes, 0u);
        EXPECT_LE(NextHeapStretch(8 * kPage, 100 * kPage).bytes, 8 * kPage);  // never past the room
    }).join();
#endif
}

}  // namespace
