#pragma once
// Calls into the engine under its setjmp-based error handling. The engine reports an error by
// jumping back to the nearest fz_try, past every frame in between, so the code run here must hold no
// C++ object with a destructor and must not throw: the callable has to be noexcept and should only
// make engine calls and plain assignments through references it captured.

#include <type_traits>
#include <utility>

#include <mupdf/fitz.h>

namespace nsCapture {

// Runs f under fz_try. A variable that f assigns is only reliable afterwards when MuTry returned 0
// (after a jump its value is indeterminate), so read results only on success. Returns 0 on success, otherwise the engine's error code (FZ_ERROR_*, never 0).
template <class F>
int MuTry(fz_context* ctx, F&& f) noexcept {
    static_assert(std::is_nothrow_invocable_v<F&>, "engine calls must be wrapped in a noexcept callable");
    int code = 0;
    fz_try(ctx) {
        f();
    }
    fz_catch(ctx) {
        code = fz_caught(ctx);
        if (code == 0) {
            code = FZ_ERROR_GENERIC;
        }
    }
    return code;
}

}  // namespace nsCapture
