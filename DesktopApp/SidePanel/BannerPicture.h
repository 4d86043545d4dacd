#pragma once
// Decodes the banner picture from downloaded or cached bytes: PNG, JPEG or GIF as the bytes
// themselves say (never by a name or a type the server gives), within a size and a memory limit.

#include <QByteArray>
#include <QImage>

struct BannerPictureLimits {
    int maxWidth = 4096;
    int maxHeight = 4096;
    qint64 maxDecodedBytes = 32 * 1024 * 1024;  // at 4 bytes a pixel
};

// The picture; a null image, logged, when the bytes are no picture of those formats or exceed a limit.
QImage DecodeBannerPicture(const QByteArray& bytes, const BannerPictureLimits& limits = {});
