#pragma once
// What the side panel's tests share: an offscreen QApplication, a recording host, a loopback HTTP
// server, waiting on the event loop, captured log lines and small pictures.

#include <stdlib.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QMap>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DesktopApp/SidePanel/SidePanelHost.h"
#include "DesktopApp/WebAddress.h"
#include "loopback_test_mode.h"

namespace side_panel_test {

// One QApplication for the suite's tests, on the offscreen platform unless the caller chose one.
inline void EnsureApplication() {
    if (QCoreApplication::instance() != nullptr) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    static int argc = 1;
    static char name[] = "unit_app";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

// Runs the event loop until done() holds or the time is up; answers done().
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Runs the event loop a while, for checks that something does not happen.
inline void RunEventsFor(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class FakeHost : public ISidePanelHost {
public:
    std::string settingText(const std::string& key) const override {
        const auto it = settings.find(key);
        return it == settings.end() ? std::string() : it->second;
    }
    void storeSettingFlag(const std::string& key, bool value) override {
        settings[key] = value ? "true" : "false";
        stored.push_back(key);
    }
    void openWebPage(const std::string& address) override { opened.push_back(address); }

    std::map<std::string, std::string> settings;
    std::vector<std::string> stored;  // keys written to disk, in order
    std::vector<std::string> opened;
};

// The warnings logged while it lives.
class LogCapture {
public:
    LogCapture() {
        lines().clear();
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    const QStringList& captured() const { return lines(); }
    bool contains(const QString& part) const {
        for (const QString& line : lines())
            if (line.contains(part, Qt::CaseInsensitive)) return true;
        return false;
    }

private:
    static QStringList& lines() {
        static QStringList all;
        return all;
    }
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtWarningMsg || type == QtCriticalMsg) lines().append(message);
    }
    QtMessageHandler m_previous;
};

// What the server answers for one path.
struct Reply {
    static Reply Answer(int status, const QByteArray& body) { return {status, body, {}, true, false}; }
    static Reply Ok(const QByteArray& body) { return Answer(200, body); }
    // Without a length: the body ends with the connection.
    static Reply Streamed(const QByteArray& body) { return {200, body, {}, false, false}; }
    static Reply Redirect(int status, const QByteArray& location) { return {status, {}, {{"Location", location}}, true, false}; }
    // Takes the request and never answers.
    static Reply Silent() { return {200, {}, {}, true, true}; }

    int status;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    bool withLength;
    bool silent;
};

// A plain HTTP/1.1 server on 127.0.0.1, one request a connection.
class LoopbackHttpServer : public QObject {
public:
    LoopbackHttpServer() {
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] { accept(); });
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    void route(const QString& path, const Reply& reply) { m_routes[path] = reply; }
    int requestsFor(const QString& path) const { return int(requests.count(path)); }

    QStringList requests;  // the request paths, in order
    Reply fallback = Reply::Answer(404, "not here");

private:
    void accept() {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                buffer->append(socket->readAll());
                if (!buffer->contains("\r\n\r\n") || buffer->isEmpty()) return;
                const QList<QByteArray> words = buffer->left(buffer->indexOf("\r\n")).split(' ');
                buffer->clear();
                const QString path = words.size() > 1 ? QString::fromLatin1(words[1]) : QString();
                requests.append(path);
                answer(socket, m_routes.value(path, fallback));
            });
        }
    }
    static void answer(QTcpSocket* socket, const Reply& reply) {
        if (reply.silent) return;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\nConnection: close\r\n";
        if (reply.withLength) head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
        socket->write(head + "\r\n" + reply.body);
        socket->disconnectFromHost();  // after the bytes are written
    }

    QTcpServer m_server;
    QMap<QString, Reply> m_routes;
};

inline QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

inline QImage Filled(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

}  // namespace side_panel_test
