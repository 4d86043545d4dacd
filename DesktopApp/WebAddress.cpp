/*
 * Judges addresses by scheme and host, each check building on the one before: a redirect target
 * must be fetchable, and a fetchable address must first be a web page address.
 */
#include "DesktopApp/WebAddress.h"

#include <QHostAddress>
#include <QtGlobal>
#include <atomic>

namespace {
std::atomic<bool> g_loopbackFetchTestMode{false};
}

bool IsWebPageAddress(const QUrl& address) {
    if (!address.isValid() || address.isRelative() || address.host().isEmpty()) return false;
    const QString scheme = address.scheme();  // QUrl keeps schemes in lower case
    return scheme == QLatin1String("https") || scheme == QLatin1String("http");
}

bool IsFetchableAddress(const QUrl& address) {
    if (!IsWebPageAddress(address)) return false;
    if (address.scheme() == QLatin1String("https")) return true;
    // QHostAddress parses literals without looking names up, so "localhost" is refused even in
    // test mode.
    return g_loopbackFetchTestMode.load() && QHostAddress(address.host()).isLoopback();
}

bool IsAllowedRedirect(const QUrl& from, const QUrl& to) {
    if (!IsFetchableAddress(to)) return false;
    // An http source may move to either scheme; an https one must stay on https.
    return !(from.scheme() == QLatin1String("https") && to.scheme() != QLatin1String("https"));
}

void SetLoopbackFetchTestMode(bool enabled) { g_loopbackFetchTestMode.store(enabled); }

void LogBannerFailure(const QString& description) { qWarning("%s", qUtf8Printable(description)); }
