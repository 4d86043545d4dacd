/*
 * Runs one GET through Qt's network manager and gathers the answer in an optional buffer, which is
 * complete only once connectionDidFinished is emitted. startRequest reads the address set before
 * it and connects the reply's signals to the private handlers. The header check, the body reading
 * and the redirect check can each end the transfer through abortTransfer, which leaves its reason
 * in m_abortReason. onFinished then decides between success and failure, and a failure clears the
 * buffer there.
 */
#include "DesktopApp/SidePanel/QVHttpGet.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <algorithm>

#include "DesktopApp/WebAddress.h"

namespace {
constexpr int kMaxRedirects = 5;
}

QVHttpGet::QVHttpGet(qint64 maxBytes, QObject* parent) : QObject(parent), m_maxBytes(maxBytes) {
    m_manager.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

QVHttpGet::~QVHttpGet() {
    if (m_reply != nullptr) {
        // Disconnected first, because abort emits finished, which would otherwise call onFinished
        // during destruction and log a failure.
        m_reply->disconnect(this);
        m_reply->abort();
        delete m_reply;
    }
}

void QVHttpGet::setURLString(const QString& address) { m_url = address; }

bool QVHttpGet::startRequest() {
    m_data.reset();
    if (m_reply != nullptr) {  // the earlier transfer is given up
        m_reply->disconnect(this);
        m_reply->abort();
        // Deletion waits for the event loop, so a call made from within one of this reply's own
        // signals does not destroy it while it is still emitting.
        m_reply->deleteLater();
    }
    const QUrl url(m_url.trimmed(), QUrl::StrictMode);
    if (!IsFetchableAddress(url)) {
        LogBannerFailure(QStringLiteral("Refused to fetch \"%1\": only https addresses are fetched").arg(m_url));
        return false;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setTransferTimeout(m_transferTimeoutMs);
    m_currentUrl = url;
    m_abortReason.clear();
    // An empty buffer, unlike none, opens the transfer for bytes: onReadyRead does nothing without
    // one, and an answer with an empty body still ends with a present, empty result.
    m_data = QByteArray();
    QNetworkReply* reply = m_manager.get(request);
    // Qt holds no more than this much unread, so an oversized answer is stopped near the limit.
    reply->setReadBufferSize(std::min<qint64>(m_maxBytes + 1, 256 * 1024));
    m_reply = reply;
    connect(reply, &QNetworkReply::metaDataChanged, this, &QVHttpGet::onMetaDataChanged);
    connect(reply, &QNetworkReply::readyRead, this, &QVHttpGet::onReadyRead);
    connect(reply, &QNetworkReply::redirected, this, &QVHttpGet::onRedirected);
    connect(reply, &QNetworkReply::finished, this, &QVHttpGet::onFinished);
    return true;
}

void QVHttpGet::abortTransfer(const QString& reason) {
    if (m_reply == nullptr || !m_abortReason.isEmpty()) return;
    // The reason is set before abort, since finishing the reply runs onFinished, which reads it
    // and sets m_reply to null. Callers must therefore not touch m_reply afterwards.
    m_abortReason = reason;
    m_reply->abort();  // finishes the reply, which logs the reason
}

void QVHttpGet::onMetaDataChanged() {
    if (m_reply == nullptr) return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status >= 300) return;  // a redirect's own length does not count
    bool known = false;
    const qint64 length = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    // An answer that states no length passes here and is held to the limit by onReadyRead alone.
    if (known && length > m_maxBytes) {
        abortTransfer(QStringLiteral("\"%1\" announces %2 bytes, more than the %3 allowed")
                          .arg(m_currentUrl.toDisplayString())
                          .arg(length)
                          .arg(m_maxBytes));
    }
}

void QVHttpGet::onReadyRead() {
    if (m_reply == nullptr || !m_data || !m_abortReason.isEmpty()) return;
    // Never take more than one byte past the limit: that byte is proof enough.
    m_data->append(m_reply->read(m_maxBytes + 1 - m_data->size()));
    // With a limit of 65536 and 65000 bytes held, at most 537 more are read; a total of 65537 ends
    // the transfer, while exactly 65536 is accepted.
    if (m_data->size() > m_maxBytes) {
        abortTransfer(QStringLiteral("\"%1\" sent more than the %2 bytes allowed")
                          .arg(m_currentUrl.toDisplayString())
                          .arg(m_maxBytes));
    }
}

void QVHttpGet::onRedirected(const QUrl& target) {
    // A redirect target may be relative, so it is resolved against the address just left.
    // m_currentUrl moves on only after approval, which makes the next redirect be judged against
    // this one.
    const QUrl resolved = m_currentUrl.resolved(target);
    if (!IsAllowedRedirect(m_currentUrl, resolved)) {
        abortTransfer(QStringLiteral("Refused the redirect from \"%1\" to \"%2\"")
                          .arg(m_currentUrl.toDisplayString(), resolved.toDisplayString()));
        return;
    }
    m_currentUrl = resolved;
    // Under the user-verified policy the reply waits for this signal before it follows the
    // redirect.
    emit m_reply->redirectAllowed();
}

void QVHttpGet::onFinished() {
    QNetworkReply* reply = m_reply;
    // Cleared first, so isRunning is already false when connectionDidFinished is emitted and a
    // receiver may start the next request from there.
    m_reply = nullptr;
    if (reply == nullptr) return;
    reply->deleteLater();
    if (m_abortReason.isEmpty() && reply->error() == QNetworkReply::NoError) {
        m_reply = reply;  // the last bytes go through the same limit
        onReadyRead();
        m_reply = nullptr;
    }
    // An overrun found in the last bytes can no longer stop the finished reply, but it has set
    // m_abortReason, so the transfer still counts as failed.
    QString failure = m_abortReason;
    if (failure.isEmpty() && reply->error() != QNetworkReply::NoError) failure = reply->errorString();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (failure.isEmpty() && (status < 200 || status >= 300)) {
        failure = QStringLiteral("\"%1\" answered with status %2").arg(m_currentUrl.toDisplayString()).arg(status);
    }
    if (!failure.isEmpty()) {
        m_data.reset();
        LogBannerFailure(failure);
        return;
    }
    emit connectionDidFinished();
}
