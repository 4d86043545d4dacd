#include "DesktopApp/Window/WebLinks.h"

namespace {

QUrl Read(const QSettings& settings, const char* key) {
    const QUrl address(settings.value(QLatin1String(key)).toString().trimmed(), QUrl::StrictMode);
    return IsWebPageAddress(address) ? address : QUrl();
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
