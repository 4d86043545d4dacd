#include "Common/Memory/SmallBlocks.h"

#include <malloc.h>

#include <cstdlib>
#include <mutex>
#include <utility>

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
    bool tookOver;  // the thread has looked for an ended thread's lists
    bool closed;    // the thread is ending: blocks go straight back to malloc
};

thread_local SThreadCache t_cache{};

// The lists of one ended thread, for the next thread whose cache is still empty when it first asks
// for a block. Handing them over moves a few pointers; giving them back to malloc one block at a
// time took a millisecond at the end of every job's thread. One thread's budget at most: of two
// threads that end before another takes over, the one that held less gives its blocks back.
struct SLeftOver {
    std::mutex lock;
    SFreeBlock* heads[kClasses] = {};
    std::size_t bytes = 0;
};

// Constant-initialised: operator new may run before this file's dynamic initialisers do.
constinit SLeftOver g_leftOver;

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

// The larger of the thread's lists and those still waiting stays; the caller gives back what is left
// in cache, the smaller.
void LeaveOver(SThreadCache& cache) noexcept {
    if (cache.bytes == 0) return;
    std::lock_guard<std::mutex> guard(g_leftOver.lock);
    if (g_leftOver.bytes >= cache.bytes) return;
    std::swap(cache.heads, g_leftOver.heads);
    std::swap(cache.bytes, g_leftOver.bytes);
}

struct SThreadFlush {
    ~SThreadFlush() {
        SThreadCache& cache = t_cache;
        cache.closed = true;
        LeaveOver(cache);
        Flush(cache);
    }
};

thread_local SThreadFlush t_flush;

void RegisterFlush(SThreadCache& cache) noexcept {
    if (cache.flushRegistered) return;
    cache.flushRegistered = true;
    // Using the flush object makes the thread destroy it, and so hand on or empty the cache, when it
    // ends.
    static_cast<void>(&t_flush);
}

// Only into an empty cache, so that taking over is a swap of the list heads and stays in budget.
void TakeOver(SThreadCache& cache) noexcept {
    cache.tookOver = true;
    if (cache.closed || cache.bytes != 0) return;
    {
        std::lock_guard<std::mutex> guard(g_leftOver.lock);
        if (g_leftOver.bytes == 0) return;
        std::swap(cache.heads, g_leftOver.heads);
        std::swap(cache.bytes, g_leftOver.bytes);
    }
    RegisterFlush(cache);
}

constexpr std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule; }

void Keep(void* block, std::size_t cls) noexcept {
    SThreadCache& cache = t_cache;
    const std::size_t bytes = cls * kGranule;
    if (cache.closed || cache.bytes + bytes > kCachedBytesPerThread) {
        std::free(block);
        return;
    }
    RegisterFlush(cache);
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
    if (cache.heads[cls] == nullptr && !cache.tookOver) TakeOver(cache);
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
