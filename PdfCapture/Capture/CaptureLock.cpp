#include "PdfCapture/Capture/CaptureLock.h"

#include <atomic>
#include <cassert>
#include <thread>

namespace nsCapture {

namespace {

std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
}

// Owner of the lock, for the re-entry check; written only by the owning thread.
std::atomic<std::thread::id>& Owner() {
    static std::atomic<std::thread::id> owner{};
    return owner;
}

}  // namespace

CCaptureLock::CCaptureLock() {
    assert(!CaptureLockHeldByThisThread() && "capture lock taken twice by one thread");
    Mutex().lock();
    Owner().store(std::this_thread::get_id(), std::memory_order_relaxed);
}

CCaptureLock::~CCaptureLock() {
    Owner().store(std::thread::id{}, std::memory_order_relaxed);
    Mutex().unlock();
}

bool CaptureLockHeldByThisThread() {
    return Owner().load(std::memory_order_relaxed) == std::this_thread::get_id();
}

}  // namespace nsCapture
