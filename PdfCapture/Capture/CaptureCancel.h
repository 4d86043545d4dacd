#pragma once
// A cancel that reaches into the engine. The driver asks for it from any thread; every engine run of
// a page (the recording and each replay) holds a cookie registered here, whose abort flag is set at
// once, so the interpreter stops at its next operator instead of at the end of the page. The request
// stays until cleared, so a run that starts after it stops at once too.
//
// A recording also stops by itself once it holds more drawing commands than any real page makes:
// forms that draw each other several times over would otherwise run for hours and fill the memory.

#include <cstddef>

#include <mupdf/fitz.h>

namespace nsCapture {

// The most drawing commands one page may record; beyond it the page's interpretation is abandoned.
inline constexpr std::size_t kMaxPageCommands = 1'000'000;

void RequestCaptureCancel();
void ClearCaptureCancel();
bool CaptureCancelRequested();

// A cookie that a cancel request aborts for as long as it lives.
class CCancelCookie {
public:
    CCancelCookie();
    ~CCancelCookie();
    CCancelCookie(const CCancelCookie&) = delete;
    CCancelCookie& operator=(const CCancelCookie&) = delete;

    fz_cookie* get() { return &m_cookie; }

private:
    fz_cookie m_cookie{};
};

}  // namespace nsCapture
