#pragma once
// The start-up check for a newer version. It only tells: the feed (a setting, empty meaning off) is
// fetched in the background over HTTPS, with a size cap and a time limit, and a newer version is
// announced with a link to its page. Nothing is ever downloaded or run. Failures are logged only.
//
// The feed is a small XML document: <update><version>1.4.0</version><page>https://...</page></update>.

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVersionNumber>

#include <functional>
#include <optional>

struct UpdateNotice {
    QVersionNumber version;
    QUrl page;
};

// The notice a feed document announces when its version is newer than current; nothing for an
// older or equal version, a malformed document or a page that is not a web address.
std::optional<UpdateNotice> ParseUpdateFeed(const QByteArray& document, const QVersionNumber& current);

class UpdateChecker : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxFeedBytes = 64 * 1024;
    static constexpr int kTimeoutMs = 15000;

    explicit UpdateChecker(QObject* parent = nullptr);
    // Starts the request; false (and nothing sent) for an empty or refused address.
    bool start(const QUrl& feed, const QVersionNumber& current, std::function<void(const UpdateNotice&)> notify);
    bool requestMade() const { return m_requests > 0; }

private:
    QNetworkAccessManager m_network;
    int m_requests = 0;
};
