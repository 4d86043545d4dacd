#pragma once
// The one process-wide capture lock. Page reads, recognition calls and every rendering that switches
// the capture state to plain rendering hold it for their whole duration, so only one page capture
// runs in the process at a time. Callees take it themselves; a caller that already holds it and
// calls in again is a programming error, caught by an assertion in debug builds instead of a
// deadlock.

#include <mutex>

namespace nsCapture {

class CCaptureLock {
public:
    CCaptureLock();
    ~CCaptureLock();

    CCaptureLock(const CCaptureLock&) = delete;
    CCaptureLock& operator=(const CCaptureLock&) = delete;
};

// True when the calling thread holds the capture lock.
bool CaptureLockHeldByThisThread();

}  // namespace nsCapture
