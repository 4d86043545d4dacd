/*
 * Queues even when called from the main thread, so work never runs inside post.
 */
#include "DesktopApp/QtMainThread.h"

#include <QCoreApplication>
#include <QMetaObject>

void QtMainThread::post(std::function<void()> work) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || !work) return;
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}
