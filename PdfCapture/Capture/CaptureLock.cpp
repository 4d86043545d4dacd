#include "PdfCapture/Capture/CaptureLock.h"

#include <atomic>
#include <cassert>
#include <condition_variable>
#include <cstdint>
#include <thread>

namespace nsCapture {

namespace {

// Captures are granted in the order they were asked for. A plain mutex lets a thread that reads page
// after page take the lock back before a waiting thread wakes, so a preview reading pages could hold
// off a conversion or a table detection for as long as it keeps reading.
struct CTicketLock {
    std::mutex mutex;
    std::condition_variable turn;
    std::uint64_t next = 0;
    std::uint64_t serving = 0;
};

CTicketLock& Lock() {
    static CTicketLock lock;
    return lock;
}

// Owner of the lock, for the re-entry check; written only by the owning thread.
std::atomic<std::thread::id>& Owner() {
    static std::atomic<std::thread::id> owner{};
    return owner;
}

}  // namespace

CCaptureLock::CCaptureLock() {
    assert(!CaptureLockHeldByThisThread() && "capture lock taken twice by one thread");
    CTicketLock& lock = Lock();
    std::unique_lock<std::mutex> guard(lock.mutex);
    const std::uint64_t ticket = lock.next++;
    lock.turn.wait(guard, [&lock, ticket] { return lock.serving == ticket; });
    Owner().store(std::this_thread::get_id(), std::memory_order_relaxed);
}

CCaptureLock::~CCaptureLock() {
    Owner().store(std::thread::id{}, std::memory_order_relaxed);
    CTicketLock& lock = Lock();
    {
        std::lock_guard<std::mutex> guard(lock.mutex);
        ++lock.serving;
    }
    lock.turn.notify_all();
}

bool CaptureLockHeldByThisThread() {
    return Owner().load(std::memory_order_relaxed) == std::this_thread::get_id();
}

}  // namespace nsCapture
