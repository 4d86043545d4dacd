#pragma once

// A per-thread cache of small heap blocks in front of malloc. Reading a page builds and then frees
// a tree of tens of thousands of small objects (words, their strings, list nodes); the next page
// asks for the same sizes again. malloc's own per-thread cache keeps only a handful of blocks per
// size, so most of those blocks went through its slower bins and their consolidation. Here a block
// freed by a thread goes onto that thread's list for its size class and the thread's next request
// of that class takes it back.
//
// Blocks come from malloc and go back to it when a block is larger than the largest class and when
// the thread's cache already holds its byte budget. When a thread ends, its lists wait for the next
// thread that starts with an empty cache; when another thread's lists are already waiting, the
// smaller of the two go back to malloc. The program's operator new and delete route through these
// (Memory/NewDelete); sanitizer builds keep the standard ones, so that their checks see every
// allocation.

#include <cstddef>

namespace nsMemory {

// Requests up to this size are served from the cache, rounded up to a multiple of 16 bytes: a
// page's words (about 440 bytes each) among them.
inline constexpr std::size_t kLargestCachedBlock = 512;
// What one thread's cache may hold at most: enough for a page's churn (a page of a dense paper frees
// more than a megabyte of them, all asked for again by the next page), small beside a page's peak.
inline constexpr std::size_t kCachedBytesPerThread = 2 * 1024 * 1024;

// A block of at least size bytes, aligned to 16; null when malloc has none.
void* TakeBlock(std::size_t size) noexcept;
// Gives back a block from TakeBlock, with the size it was taken with.
void GiveBackSized(void* block, std::size_t size) noexcept;
// Gives back a block from TakeBlock whose size the caller does not know.
void GiveBack(void* block) noexcept;
// The bytes the calling thread's cache holds now.
std::size_t CachedBytes() noexcept;

}  // namespace nsMemory
