#include "PdfCapture/Capture/CaptureCancel.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace nsCapture {
namespace {

std::atomic<bool> g_cancel{false};

// The cookies of the runs under way. A cookie is only ever written here under the lock, and read
// by the engine without it: the engine polls its abort flag, as its own tools do from another thread.
std::mutex& CookieLock() {
    static std::mutex lock;
    return lock;
}

std::vector<fz_cookie*>& Cookies() {
    static std::vector<fz_cookie*> cookies;
    return cookies;
}

}  // namespace

void RequestCaptureCancel() {
    std::lock_guard<std::mutex> lock(CookieLock());
    g_cancel.store(true);
    for (fz_cookie* cookie : Cookies()) cookie->abort = 1;
}

void ClearCaptureCancel() {
    std::lock_guard<std::mutex> lock(CookieLock());
    g_cancel.store(false);
}

bool CaptureCancelRequested() { return g_cancel.load(); }

CCancelCookie::CCancelCookie() {
    std::lock_guard<std::mutex> lock(CookieLock());
    m_cookie.abort = g_cancel.load() ? 1 : 0;
    // Without room in the list the run simply cannot be canceled early; it still ends by itself.
    try {
        Cookies().push_back(&m_cookie);
    } catch (...) {
    }
}

CCancelCookie::~CCancelCookie() {
    std::lock_guard<std::mutex> lock(CookieLock());
    std::vector<fz_cookie*>& cookies = Cookies();
    cookies.erase(std::remove(cookies.begin(), cookies.end(), &m_cookie), cookies.end());
}

}  // namespace nsCapture
