#pragma once
// Fetches the banner at window set-up: the banner document from the configured address, then the
// picture it names, kept in the private cache and reused while its size matches. Hands the link and
// the picture to the side panel through its signals. Everything runs on the main thread; nothing
// is retried in a run, and a failure is logged without a word to the user.

#include <QImage>
#include <QObject>
#include <QString>
#include <memory>

#include "DesktopApp/SidePanel/BannerCache.h"
#include "DesktopApp/SidePanel/QVHttpGet.h"
#include "DesktopApp/SidePanel/QVXMLParser.h"

class ISidePanelHost;

class BannerController : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxDocumentBytes = 64 * 1024;
    static constexpr qint64 kMaxPictureBytes = 5 * 1024 * 1024;

    BannerController(ISidePanelHost& host, BannerCache cache, QObject* parent = nullptr);
    ~BannerController() override;

    // Starts the document's request; without a configured address nothing is requested.
    void start();
    // The time limit of each transfer without progress.
    void setTransferTimeout(int milliseconds) { m_transferTimeoutMs = milliseconds; }
    // A request for the document or the picture is under way; once false, the banner is settled.
    bool isFetching() const { return m_httpGetter && m_httpGetter->isRunning(); }

signals:
    void advURLReady(const QString& link);
    void advImageReady(const QImage& picture);

private:
    struct DeleteLater {
        void operator()(QObject* object) const;
    };

    void connectionDidFinished();
    void getAdvComplete();
    void showCachedPicture(const QString& path);
    void release();

    ISidePanelHost& m_host;
    BannerCache m_cache;
    std::unique_ptr<QVHttpGet, DeleteLater> m_httpGetter;
    std::unique_ptr<QVXMLParser> m_xmlParser;
    QString m_imageName;  // the cached file of the picture being fetched
    qint64 m_imageSize = 0;
    int m_transferTimeoutMs = QVHttpGet::kDefaultTransferTimeoutMs;
};
