#include "DesktopApp/Controls/SkinResources.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitWindowQrc() { Q_INIT_RESOURCE(window); }

void EnsureSkinResources() {
    static const bool done = [] {
        InitWindowQrc();
        return true;
    }();
    (void)done;
}
