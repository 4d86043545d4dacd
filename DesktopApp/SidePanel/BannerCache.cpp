/*
 * Maps a picture address to a hashed file name in one folder and keeps the picture's bytes there.
 * Callers take the path from pathFor and pass it to the other calls, which hold no state between
 * them and report failure through their return values. What counts as a cached picture is decided
 * by the file type on disk, looked up afresh in each call.
 */
#include "DesktopApp/SidePanel/BannerCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include "DesktopApp/WebAddress.h"

namespace {

enum class Entry { None, RegularFile, Other };

Entry EntryAt(const QString& path, qint64* size = nullptr) {
    struct stat st {};
    // lstat describes a link itself, so a link to a regular file is Other. An lstat error of
    // whatever kind counts as None.
    if (lstat(QFile::encodeName(path).constData(), &st) != 0) return Entry::None;
    if (!S_ISREG(st.st_mode)) return Entry::Other;
    if (size != nullptr) *size = st.st_size;
    return Entry::RegularFile;
}

}  // namespace

BannerCache::BannerCache() : m_folder(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)) {}

BannerCache::BannerCache(const QString& folder) : m_folder(folder) {}

QString BannerCache::pathFor(const QUrl& pictureAddress) const {
    const QByteArray hash = QCryptographicHash::hash(pictureAddress.toEncoded(), QCryptographicHash::Sha256);
    return m_folder + QStringLiteral("/banner-") + QString::fromLatin1(hash.toHex());
}

qint64 BannerCache::cachedSize(const QString& path) {
    qint64 size = -1;
    // An empty cached file gives 0, which callers can tell from -1.
    return EntryAt(path, &size) == Entry::RegularFile ? size : -1;
}

bool BannerCache::read(const QString& path, QByteArray& bytes) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    QFile file;
    struct stat st {};
    // Checks the opened descriptor, not the path, so replacing the file after open cannot change
    // what is read.
    const bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                    file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    // Once file.open succeeds, the QFile closes the descriptor; until then that is done here.
    if (!ok) {
        ::close(fd);
        return false;
    }
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

bool BannerCache::remove(const QString& path) {
    return EntryAt(path) == Entry::RegularFile && QFile::remove(path);
}

bool BannerCache::write(const QString& path, const QByteArray& bytes) const {
    // mkpath also succeeds for an existing folder, whose permissions are then set again on each
    // write.
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder) ||
        !QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        LogBannerFailure(QStringLiteral("Cannot make the cache folder \"%1\"").arg(m_folder));
        return false;
    }
    if (EntryAt(path) == Entry::Other) {  // QSaveFile would write through a link to its target
        LogBannerFailure(QStringLiteral("\"%1\" is not a file of ours; the picture is not cached").arg(path));
        return false;
    }
    QSaveFile file(path);
    // The bytes go to a temporary file that commit renames over path, so a short or failed write
    // leaves the previous picture intact.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        LogBannerFailure(QStringLiteral("Cannot cache the picture in \"%1\": %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}
