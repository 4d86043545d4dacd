#include "DesktopApp/Window/WebLinks.h"

bool IsWebAddress(const QUrl& address) {
    if (!address.isValid() || address.isRelative() || address.host().isEmpty()) return false;
    const QString scheme = address.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

namespace {

QUrl Read(const QSettings& settings, const char* key) {
    const QUrl address(settings.value(QLatin1String(key)).toString().trimmed(), QUrl::StrictMode);
    return IsWebAddress(address) ? address : QUrl();
}

}  // namespace

WebLinks ReadWebLinks(const QSettings& settings) {
    WebLinks links;
    links.tutorial = Read(settings, kTutorialUrlKey);
    links.product = Read(settings, kProductUrlKey);
    links.videoTutorial = Read(settings, kVideoTutorialUrlKey);
    links.videoChannel = Read(settings, kVideoChannelUrlKey);
    links.support = Read(settings, kSupportUrlKey);
    links.faq = Read(settings, kFaqUrlKey);
    links.ocrAccuracy = Read(settings, kOcrAccuracyUrlKey);
    links.updateFeed = Read(settings, kUpdateFeedKey);
    return links;
}
