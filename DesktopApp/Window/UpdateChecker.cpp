/*
 * Fetches the update feed in the background and reports a newer version through a callback. start
 * sends the request and returns at once; the finished handler checks for errors and size, then
 * lets ParseUpdateFeed decide whether there is anything to tell. The callback runs only for a
 * notice that passed every check.
 */
#include "DesktopApp/Window/UpdateChecker.h"

#include <QNetworkReply>
#include <QXmlStreamReader>

#include "DesktopApp/Window/WebLinks.h"

std::optional<UpdateNotice> ParseUpdateFeed(const QByteArray& document, const QVersionNumber& current) {
    QXmlStreamReader xml(document);
    QString version;
    QString page;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("version"))
            version = xml.readElementText().trimmed();
        else if (xml.name() == QLatin1String("page"))
            page = xml.readElementText().trimmed();
    }
    // Checked after the loop because atEnd() is also true once an error stops the parsing, and
    // values read before the error must not be used.
    if (xml.hasError()) return std::nullopt;
    UpdateNotice notice;
    notice.version = QVersionNumber::fromString(version);
    notice.page = QUrl(page, QUrl::StrictMode);
    if (notice.version.isNull() || !IsWebPageAddress(notice.page)) return std::nullopt;
    // Parts compare as numbers, so 1.10.0 is newer than 1.9.0.
    if (QVersionNumber::compare(notice.version, current) <= 0) return std::nullopt;
    return notice;
}

UpdateChecker::UpdateChecker(QObject* parent) : QObject(parent) {}

bool UpdateChecker::start(const QUrl& feed, const QVersionNumber& current,
                          std::function<void(const UpdateNotice&)> notify) {
    if (!IsFetchableAddress(feed)) return false;
    QNetworkRequest request(feed);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(kTimeoutMs);
    QNetworkReply* reply = m_network.get(request);
    ++m_requests;
    // total is -1 while the length is unknown, so the received bytes are checked too. Aborting
    // still emits finished, which ends in the error branch below.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > kMaxFeedBytes || total > kMaxFeedBytes) reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [reply, current, notify] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            qWarning("update check failed: %s", qPrintable(reply->errorString()));
            return;
        }
        // One byte beyond the cap is requested: 65537 bytes read means too large, while exactly
        // 65536 is accepted.
        const QByteArray body = reply->read(kMaxFeedBytes + 1);
        if (body.size() > kMaxFeedBytes) {
            qWarning("update check: the feed is too large");
            return;
        }
        if (const std::optional<UpdateNotice> notice = ParseUpdateFeed(body, current)) notify(*notice);
    });
    return true;
}
