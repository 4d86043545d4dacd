#pragma once
// Fetches one web address at a time, asynchronously, for the banner. The transfer never uses or
// fills a local cache, has a time limit, follows a redirect only to an address that may be fetched
// and is no less safe, and is aborted as soon as it is known to exceed its byte limit. Nothing is
// retried. A failure is logged and ends the transfer silently; a complete transfer emits
// connectionDidFinished.

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <optional>


class QVHttpGet : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultTransferTimeoutMs = 30000;

    explicit QVHttpGet(qint64 maxBytes, QObject* parent = nullptr);
    ~QVHttpGet() override;

    void setURLString(const QString& address);
    void setMaxBytes(qint64 maxBytes) { m_maxBytes = maxBytes; }
    // Aborts a transfer during which no bytes moved for this long.
    void setTransferTimeout(int milliseconds) { m_transferTimeoutMs = milliseconds; }

    // Drops the earlier buffer and starts the GET. False, logged, when the address may not be
    // fetched; then no request is made and there is no buffer.
    bool startRequest();
    // The bytes of the last transfer; none when no request could start or the transfer failed.
    const std::optional<QByteArray>& getData() const { return m_data; }
    // A transfer is under way.
    bool isRunning() const { return m_reply != nullptr; }

signals:
    void connectionDidFinished();

private:
    void onMetaDataChanged();
    void onReadyRead();
    void onRedirected(const QUrl& target);
    void onFinished();
    void abortTransfer(const QString& reason);

    QNetworkAccessManager m_manager;
    QPointer<QNetworkReply> m_reply;
    std::optional<QByteArray> m_data;
    QString m_url;
    QUrl m_currentUrl;
    QString m_abortReason;
    qint64 m_maxBytes;
    int m_transferTimeoutMs = kDefaultTransferTimeoutMs;
};
