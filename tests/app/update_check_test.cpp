// The start-up update check against a feed on this machine: a newer version is announced with its
// page, an equal one is not, a failure is only logged.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "DesktopApp/Window/StartupSettings.h"
#include "loopback_test_mode.h"
#include "window_fakes.h"

using namespace desktop_test;

namespace {

// Answers every request with the same document, and counts the requests.
class FeedServer {
public:
    explicit FeedServer(QByteArray body) : m_body(std::move(body)) {
        // No port is named, so the system picks a free one; url() reads it back and is valid only
        // once listening has begun.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // The reply waits for the blank line that ends the HTTP request headers, so a
                    // partial request is neither answered nor counted.
                    if (!socket->readAll().contains("\r\n\r\n")) return;
                    ++requests;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\nConnection: close\r\n"
                                  "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
                    // Qt sends the data still waiting to be written before it closes the
                    // connection, so the reply is not cut short.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/feed.xml").arg(m_server.serverPort()); }
    int requests = 0;

private:
    QByteArray m_body;
    QTcpServer m_server;
};

TEST(UpdateCheck, NewerVersionIsAnnouncedWithItsPage) {
    VELMORA_SKIP_WIDGETS_UNDER_TSAN();
    WindowApp app;
    LoopbackTestMode testMode;
    FeedServer feed("<update><version>9.1</version><page>https://example.org/9.1</page></update>");
    // The feed address goes in as a preset because the harness starts the shell in its
    // constructor, and the check begins there.
    WindowHarness h([&](QSettings& s) { s.setValue(kUpdateFeedKey, feed.url()); });
    EXPECT_TRUE(h.shell->updateChecker().requestMade());
    // Waits at most 250 times 20 ms, about 5 seconds, and stops at the first notice. QTest::qWait
    // runs the event loop, which the feed server in this same thread needs to answer.
    for (int i = 0; i < 250 && h.windowDialogs.notices.empty(); ++i) QTest::qWait(20);
    ASSERT_EQ(h.windowDialogs.notices.size(), 1u);
    EXPECT_EQ(h.windowDialogs.notices[0].informative, QStringLiteral("9.1"));
    EXPECT_EQ(h.windowDialogs.notices[0].support, QUrl("https://example.org/9.1"));
    EXPECT_EQ(feed.requests, 1);
    EXPECT_TRUE(h.opener.addresses.empty()) << "nothing is opened by itself";
}

TEST(UpdateCheck, SameVersionOrFailureShowsNothing) {
    VELMORA_SKIP_WIDGETS_UNDER_TSAN();
    WindowApp app;
    LoopbackTestMode testMode;
    // This equals the application version that WindowApp sets, so the feed offers nothing newer.
    FeedServer feed("<update><version>1.0.0</version><page>https://example.org/1.0</page></update>");
    WindowHarness same([&](QSettings& s) { s.setValue(kUpdateFeedKey, feed.url()); });
    for (int i = 0; i < 250 && feed.requests == 0; ++i) QTest::qWait(20);
    // The absence of a notice cannot be waited for, so the test allows a little more time after
    // the request for the reply to be handled.
    QTest::qWait(100);
    EXPECT_EQ(feed.requests, 1);
    EXPECT_TRUE(same.windowDialogs.notices.empty());

    // Nobody listens there: logged, no dialog.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    // The port must be read before close(), since a server that is not listening reports 0.
    const quint16 port = closed.serverPort();
    closed.close();
    WindowHarness failing([&](QSettings& s) {
        s.setValue(kUpdateFeedKey, QStringLiteral("http://127.0.0.1:%1/feed.xml").arg(port));
    });
    QTest::qWait(300);
    EXPECT_TRUE(failing.windowDialogs.notices.empty());
    EXPECT_TRUE(failing.alerts.shown.empty());

    // Automatic checks switched off: no request at all.
    WindowHarness off([&](QSettings& s) {
        s.setValue(kUpdateFeedKey, feed.url());
        s.setValue(kOutputDirKey, QString());
        s.setValue(kAutoUpdateKey, false);
    });
    // No waiting is needed: with checks on, the request is already made by the time the harness is
    // built.
    EXPECT_FALSE(off.shell->updateChecker().requestMade());
}

}  // namespace
