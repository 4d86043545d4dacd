#pragma once
// Lets tests look inside the conversion driver: its queue, its cancel request and its worker.

#include <mutex>

#include "Driver/ConvertModule.h"

struct ConvertModuleTestPeer {
    static size_t WaitingJobs(ConvertModule& module) {
        std::lock_guard<std::mutex> lock(module.m_queueLock);
        return module.m_vecTargets.size();
    }
    static bool CancelPending(ConvertModule& module) { return module.m_bCancel.load(); }
    // stopWorker has run to its end: nothing is posted any more and the worker thread is joined.
    static bool WorkerStopped(ConvertModule& module) {
        return module.m_bStopped.load() && !module.m_worker.joinable();
    }
};
