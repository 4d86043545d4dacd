#pragma once
// IMainThread over Qt's event loop: work is queued to the application object and runs on the main
// thread when the loop next gets to it.

#include "DesktopApp/AppSeams.h"

class QtMainThread : public IMainThread {
public:
    // Without an application object (being torn down) the work is dropped.
    void post(std::function<void()> work) override;
};
