#include "Common/Memory/SmallBlocks.h"
#include "Common/Memory/StandardAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using nsMemory::CachedBytes;
using nsMemory::GiveBack;
using nsMemory::GiveBackSized;
using nsMemory::kCachedBytesPerThread;
using nsMemory::kLargestCachedBlock;
using nsMemory::TakeBlock;

// Each case runs on a fresh thread, whose cache starts empty.
template <class F>
void OnNewThread(F f) {
    std::thread t(f);
    t.join();
}

TEST(SmallBlocks, GivenBackBlockServesTheNextRequestOfItsClassOnly) {
    OnNewThread([] {
        struct Case {
            std::size_t taken, asked;
            bool reused;
        };
        const Case cases[] = {
            {24, 24, true},  {24, 17, true},    // one 32-byte class
            {24, 33, false}, {40, 24, false},   // neighbouring classes
            {1, 16, true},   {0, 1, true},      // the smallest class
            {256, 241, true}, {256, 257, false},  // the largest class; above it malloc alone
        };
        for (const Case& c : cases) {
            void* a = TakeBlock(c.taken);
            ASSERT_NE(a, nullptr);
            GiveBackSized(a, c.taken);
            void* b = TakeBlock(c.asked);
            EXPECT_EQ(a == b, c.reused) << c.taken << " then " << c.asked;
            GiveBackSized(b, c.asked);
        }
    });
}

TEST(SmallBlocks, EveryBlockHoldsWhatWasAskedAndBlocksDoNotOverlap) {
    OnNewThread([] {
        // Blocks go back unsized and sized, in a mixed order, and are taken again: each must still
        // hold the bytes written into it, which fails when a class hands out a block too small for
        // it or one block twice.
        std::vector<std::pair<unsigned char*, std::size_t>> live;
        for (int round = 0; round < 4; ++round) {
            for (std::size_t n = 1; n <= kLargestCachedBlock + 40; n += 7) {
                auto* p = static_cast<unsigned char*>(TakeBlock(n));
                ASSERT_NE(p, nullptr);
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
                std::memset(p, static_cast<int>(n & 0xff), n);
                live.emplace_back(p, n);
            }
            for (std::size_t i = 0; i < live.size(); i += 2) {
                auto [p, n] = live[i];
                for (std::size_t k = 0; k < n; ++k) ASSERT_EQ(p[k], static_cast<unsigned char>(n & 0xff));
                if ((i / 2) % 2 == 0) GiveBack(p); else GiveBackSized(p, n);
                live[i].first = nullptr;
            }
            std::erase_if(live, [](const auto& e) { return e.first == nullptr; });
        }
        for (auto [p, n] : live) {
            for (std::size_t k = 0; k < n; ++k) ASSERT_EQ(p[k], static_cast<unsigned char>(n & 0xff));
            GiveBack(p);
        }
    });
}

TEST(SmallBlocks, CacheStopsAtItsBudgetAndLargeBlocksAreNotKept) {
    OnNewThread([] {
        // The thread's start may already have left a few blocks in its cache.
        const std::size_t start = CachedBytes();
        GiveBackSized(TakeBlock(kLargestCachedBlock + 1), kLargestCachedBlock + 1);
        GiveBack(TakeBlock(4096));
        EXPECT_EQ(CachedBytes(), start);

        std::vector<void*> blocks;
        const std::size_t count = kCachedBytesPerThread / 64 + 100;
        for (std::size_t i = 0; i < count; ++i) blocks.push_back(TakeBlock(64));
        const std::size_t emptied = CachedBytes();  // the 64-byte blocks it held were taken
        for (void* p : blocks) GiveBackSized(p, 64);
        EXPECT_LE(CachedBytes(), kCachedBytesPerThread);
        EXPECT_GT(CachedBytes(), kCachedBytesPerThread - 64);
        for (std::size_t i = 0; i < count; ++i) blocks[i] = TakeBlock(64);
        EXPECT_EQ(CachedBytes(), emptied);
        for (void* p : blocks) GiveBack(p);
    });
}

TEST(SmallBlocks, BlockFreedOnAnotherThreadJoinsThatThreadsCache) {
    void* block = nullptr;
    OnNewThread([&] { block = TakeBlock(48); });
    OnNewThread([&] {
        GiveBackSized(block, 48);
        EXPECT_EQ(CachedBytes(), 48u);
        EXPECT_EQ(TakeBlock(48), block);
        GiveBack(block);
    });
}

// A thread's first request of a class it holds nothing of takes over what an ended thread left: the
// threads below each make that request first, with a size nothing gives back, so that what they hold
// when they end is their own.
constexpr std::size_t kProbe = 496;

void TakeOverLeftLists() { std::free(TakeBlock(kProbe)); }

TEST(SmallBlocks, EndedThreadsListsServeTheNextThreadAndTheLargerListsWait) {
    void* last = nullptr;
    std::size_t held = 0;
    std::latch bigStarted(1);
    std::latch smallEnded(1);
    std::thread big([&] {
        TakeOverLeftLists();
        bigStarted.count_down();
        std::vector<void*> blocks;
        for (int i = 0; i < 200; ++i) blocks.push_back(TakeBlock(80));
        for (void* p : blocks) GiveBackSized(p, 80);
        last = blocks.back();
        held = CachedBytes();
        smallEnded.wait();
    });
    // This one ends first, holding one block, and its lists wait until the bigger ones replace them.
    std::thread small([&] {
        bigStarted.wait();
        TakeOverLeftLists();
        GiveBackSized(TakeBlock(80), 80);
    });
    small.join();
    smallEnded.count_down();
    big.join();
    ASSERT_GE(held, 200u * 80u);
    OnNewThread([&] {
        EXPECT_EQ(TakeBlock(80), last);  // the last block the big thread gave back
        // The thread's own end may free a few more small blocks after it counted.
        EXPECT_GE(CachedBytes(), held - 80);
        GiveBackSized(last, 80);
    });
}

TEST(SmallBlocks, ThreadsEndingTogetherLeaveOneBudgetWaiting) {
    // Two threads fill their caches to the budget and end; the next one takes over one of them, never
    // both.
    std::latch started(2);
    auto fill = [&] {
        TakeOverLeftLists();
        started.arrive_and_wait();
        std::vector<void*> blocks;
        for (std::size_t i = 0; i < kCachedBytesPerThread / 64 + 10; ++i) blocks.push_back(TakeBlock(64));
        for (void* p : blocks) GiveBackSized(p, 64);
    };
    std::thread a(fill);
    std::thread b(fill);
    a.join();
    b.join();
    OnNewThread([] {
        void* p = TakeBlock(64);
        EXPECT_GT(CachedBytes() + 64, kCachedBytesPerThread - 64);
        EXPECT_LE(CachedBytes() + 64, kCachedBytesPerThread);
        GiveBackSized(p, 64);
    });
}

TEST(SmallBlocks, ProgramsNewAndDeleteGoThroughTheCache) {
#if VELMORA_STANDARD_ALLOCATOR
    GTEST_SKIP() << "sanitizer builds keep the standard operator new and delete";
#else
    OnNewThread([] {
        const std::size_t before = CachedBytes();
        auto* s = new std::string(40, 'x');  // the object and its buffer
        delete s;
        EXPECT_GT(CachedBytes(), before);
        std::unique_ptr<int[]> a(new int[8]);
        a.reset();
        EXPECT_GE(CachedBytes(), before + 32);
    });
#endif
}

}  // namespace
