/*
 * Reads the configured web addresses and turns labels into links. Both steps apply
 * IsWebPageAddress, so a missing, malformed or non-web setting becomes an empty QUrl and its label
 * is hidden.
 */
#include "DesktopApp/Window/WebLinks.h"

#include <QLabel>

namespace {

QUrl Read(const QSettings& settings, const char* key) {
    // Strict mode makes a malformed address invalid instead of repairing it.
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
    links.accuracyFaq = Read(settings, kAccuracyFaqUrlKey);
    links.scannedFaq = Read(settings, kScannedFaqUrlKey);
    links.fontFaq = Read(settings, kFontFaqUrlKey);
    links.encodingFaq = Read(settings, kEncodingFaqUrlKey);
    links.editDocFaq = Read(settings, kEditDocFaqUrlKey);
    links.imageAreas = Read(settings, kImageAreasUrlKey);
    links.tableTutorial = Read(settings, kTableTutorialUrlKey);
    return links;
}

void SetLinkLabel(QLabel* label, const QUrl& address, const QString& text) {
    // With this on, Qt would open the link itself and linkActivated would not be emitted.
    label->setOpenExternalLinks(false);
    const bool shown = IsWebPageAddress(address);
    // Encoding leaves "&" in a query, so the address is HTML-escaped as well. Both values go into
    // one arg() call, which keeps a "%20" in the address from being taken as a placeholder.
    if (shown)
        label->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                           .arg(address.toString(QUrl::FullyEncoded).toHtmlEscaped(), text.toHtmlEscaped()));
    label->setVisible(shown);
}
