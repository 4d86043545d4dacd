#pragma once
// Plain http to a test's own loopback server is fetchable while one of these lives.

#include "DesktopApp/WebAddress.h"

class LoopbackTestMode {
public:
    LoopbackTestMode() { SetLoopbackFetchTestMode(true); }
    ~LoopbackTestMode() { SetLoopbackFetchTestMode(false); }
    LoopbackTestMode(const LoopbackTestMode&) = delete;
    LoopbackTestMode& operator=(const LoopbackTestMode&) = delete;
};
