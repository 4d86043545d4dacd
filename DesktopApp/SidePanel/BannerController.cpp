#include "DesktopApp/SidePanel/BannerController.h"

#include <QUrl>

#include "DesktopApp/SidePanel/BannerPicture.h"
#include "DesktopApp/SidePanel/SidePanelHost.h"
#include "DesktopApp/WebAddress.h"

namespace {

// A picture address whose last path component is "", "." or ".." names no picture. (The cached
// file's name never comes from the address; this only refuses such documents.)
bool NamesAPicture(const QUrl& address) {
    const QString path = address.path(QUrl::FullyEncoded);
    const QString last = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    return !(last.isEmpty() || last == QLatin1String(".") || last == QLatin1String(".."));
}

}  // namespace

void BannerController::DeleteLater::operator()(QObject* object) const {
    // The fetcher may be inside its own signal when it is released.
    if (object != nullptr) object->deleteLater();
}

BannerController::BannerController(ISidePanelHost& host, BannerCache cache, QObject* parent)
    : QObject(parent), m_host(host), m_cache(std::move(cache)) {}

BannerController::~BannerController() {
    delete m_httpGetter.release();  // no event loop may be left to run a later deletion
}

void BannerController::start() {
    const QString address =
        QString::fromStdString(m_host.settingText(side_panel_keys::kBannerAddress)).trimmed();
    if (address.isEmpty()) return;  // no banner configured: no request at all
    m_httpGetter.reset(new QVHttpGet(kMaxDocumentBytes));
    m_httpGetter->setTransferTimeout(m_transferTimeoutMs);
    connect(m_httpGetter.get(), &QVHttpGet::connectionDidFinished, this, &BannerController::connectionDidFinished);
    m_httpGetter->setURLString(address);
    if (!m_httpGetter->startRequest()) release();
}

void BannerController::release() {
    m_httpGetter.reset();
    m_xmlParser.reset();
}

void BannerController::connectionDidFinished() {
    const std::optional<QByteArray>& data = m_httpGetter->getData();
    if (!m_xmlParser) {  // the document
        if (!data || data->isEmpty()) return;
        m_xmlParser = std::make_unique<QVXMLParser>();
        m_xmlParser->setData(*data);
        if (m_xmlParser->start()) getAdvComplete();
        return;
    }
    // The picture: exactly the stated number of bytes, or nothing.
    if (!data || data->isEmpty() || data->size() != m_imageSize) {
        LogBannerFailure(QStringLiteral("The banner picture has %1 bytes, not the %2 stated")
                             .arg(data ? data->size() : 0)
                             .arg(m_imageSize));
        return;
    }
    const QByteArray bytes = *data;
    m_cache.write(m_imageName, bytes);
    const QImage picture = DecodeBannerPicture(bytes);
    if (!picture.isNull()) emit advImageReady(picture);  // shown whatever "Show Adv" holds
}

void BannerController::getAdvComplete() {
    const QMap<QString, QString>& info = m_xmlParser->getInfo();
    const QString pictureText = info.value(QLatin1String(QVXMLParser::kPicture));
    const QString link = info.value(QLatin1String(QVXMLParser::kWebURL));
    const qint64 size = BannerImageSize(info);
    if (pictureText.isEmpty() || link.isEmpty()) {
        release();
        return;
    }
    emit advURLReady(link);
    const QUrl picture(pictureText, QUrl::StrictMode);
    if (!picture.isValid() || !NamesAPicture(picture)) {
        release();
        return;
    }
    if (size > kMaxPictureBytes) {
        LogBannerFailure(QStringLiteral("The banner picture of %1 bytes is larger than allowed").arg(size));
        release();
        return;
    }
    const QString path = m_cache.pathFor(picture);
    const qint64 cached = BannerCache::cachedSize(path);
    if (size > 0 && cached == size) {  // a stated size of 0 never matches
        if (ShowAdvFromSetting(m_host.settingText(side_panel_keys::kShowAdv))) showCachedPicture(path);
        release();
        return;
    }
    if (cached >= 0) BannerCache::remove(path);
    m_imageName = path;
    m_imageSize = size;
    m_httpGetter->setMaxBytes(kMaxPictureBytes);
    m_httpGetter->setURLString(pictureText);
    m_httpGetter->startRequest();
}

void BannerController::showCachedPicture(const QString& path) {
    QByteArray bytes;
    if (!BannerCache::read(path, bytes)) return;
    const QImage picture = DecodeBannerPicture(bytes);
    if (!picture.isNull()) emit advImageReady(picture);
}
