#include "Common/Memory/SmallBlocks.h"

#include <malloc.h>

#include <cstdlib>

namespace nsMemory {

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = kLargestCachedBlock / kGranule + 1;  // class c holds c * 16 bytes
// malloc keeps one size word before each block it does not map on its own, so a block it made for
// c * 16 bytes reports c * 16 + 8 usable bytes.
constexpr std::size_t kMallocHeader = 8;

struct SFreeBlock {
    SFreeBlock* next;
};

// Trivially destructible, so that it stays usable while the thread's other thread-local objects
// are destroyed; the flush below empties it first.
struct SThreadCache {
    SFreeBlock* heads[kClasses];
    std::size_t bytes;
    bool flushRegistered;
    bool closed;  // the thread is ending: blocks go straight back to malloc
};

thread_local SThreadCache t_cache{};

void Flush(SThreadCache& cache) noexcept {
    for (SFreeBlock*& head : cache.heads) {
        while (head != nullptr) {
            SFreeBlock* next = head->next;
            std::free(head);
            head = next;
        }
    }
    cache.bytes = 0;
}

struct SThreadFlush {
    ~SThreadFlush() {
        Flush(t_cache);
        t_cache.closed = true;
    }
};

thread_local SThreadFlush t_flush;

constexpr std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule; }

void Keep(void* block, std::size_t cls) noexcept {
    SThreadCache& cache = t_cache;
    const std::size_t bytes = cls * kGranule;
    if (cache.closed || cache.bytes + bytes > kCachedBytesPerThread) {
        std::free(block);
        return;
    }
    if (!cache.flushRegistered) {
        cache.flushRegistered = true;
        // Using the flush object makes the thread destroy it, and so empty the cache, when it ends.
        static_cast<void>(&t_flush);
    }
    SFreeBlock* free = static_cast<SFreeBlock*>(block);
    free->next = cache.heads[cls];
    cache.heads[cls] = free;
    cache.bytes += bytes;
}

}  // namespace

void* TakeBlock(std::size_t size) noexcept {
    if (size == 0) size = 1;
    if (size > kLargestCachedBlock) return std::malloc(size);
    const std::size_t cls = ClassOf(size);
    SThreadCache& cache = t_cache;
    if (SFreeBlock* block = cache.heads[cls]) {
        cache.heads[cls] = block->next;
        cache.bytes -= cls * kGranule;
        return block;
    }
    return std::malloc(cls * kGranule);
}

void GiveBackSized(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
    if (size == 0) size = 1;
    if (size > kLargestCachedBlock) {
        std::free(block);
        return;
    }
    Keep(block, ClassOf(size));
}

void GiveBack(void* block) noexcept {
    if (block == nullptr) return;
    // The class that the block's usable size covers: never more than the block holds, so a block
    // that malloc made larger than asked is still safe to hand out for that class.
    const std::size_t usable = malloc_usable_size(block);
    if (usable < kGranule + kMallocHeader || usable > kLargestCachedBlock + kMallocHeader) {
        std::free(block);
        return;
    }
    Keep(block, (usable - kMallocHeader) / kGranule);
}

std::size_t CachedBytes() noexcept { return t_cache.bytes; }

}  // namespace nsMemory
