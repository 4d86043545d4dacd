#pragma once
// The banner picture kept between starts in the application's private cache folder (mode 0700).
// The file name is ours, made from a hash of the picture's address, so nothing the server sends
// chooses a path. Files are written whole (QSaveFile) and never through a symbolic link, and the
// only file ever deleted is the one of that name.

#include <QByteArray>
#include <QString>
#include <QUrl>

class BannerCache {
public:
    // The application's cache folder (QStandardPaths::CacheLocation).
    BannerCache();
    // A given folder; tests use one of their own.
    explicit BannerCache(const QString& folder);

    const QString& folder() const { return m_folder; }
    // The cached file for a picture address: "banner-" and the SHA-256 of the address in hex.
    QString pathFor(const QUrl& pictureAddress) const;
    // The size of the cached regular file at path; -1 when there is none (a link is none).
    static qint64 cachedSize(const QString& path);
    // Reads the cached regular file at path (never through a link); false when it cannot.
    static bool read(const QString& path, QByteArray& bytes);
    // Deletes the cached regular file at path; a link or anything else there stays.
    static bool remove(const QString& path);
    // Makes the folder (mode 0700) and replaces the file at path with bytes, atomically; refuses
    // when something other than a regular file is there. Failures are logged.
    bool write(const QString& path, const QByteArray& bytes) const;

private:
    QString m_folder;
};
