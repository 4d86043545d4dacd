/*
 * Checks the encoded bytes in rising order of cost: first the format found in the content, then
 * the size stated in the header, then the full decoding. Each refusal is logged and gives a null
 * image, so a caller needs to test only for that.
 */
#include "DesktopApp/SidePanel/BannerPicture.h"

#include <QBuffer>
#include <QImageReader>

#include "DesktopApp/WebAddress.h"

QImage DecodeBannerPicture(const QByteArray& bytes, const BannerPictureLimits& limits) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer);
    if (format != "png" && format != "jpeg" && format != "gif") {
        LogBannerFailure(QStringLiteral("The banner picture is not a PNG, JPEG or GIF image"));
        return {};
    }
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    // The size comes from the header, before any pixel memory is taken.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) {
        LogBannerFailure(QStringLiteral("The banner picture has no readable size"));
        return {};
    }
    // The product is taken in 64 bits, so two large sides cannot overflow an int. With the default
    // limits 4096 x 2048 needs 33554432 bytes and just passes; 4096 x 4096 passes both side limits
    // but needs 67108864 and is refused.
    if (size.width() > limits.maxWidth || size.height() > limits.maxHeight ||
        qint64(size.width()) * size.height() * 4 > limits.maxDecodedBytes) {
        LogBannerFailure(QStringLiteral("The banner picture of %1 x %2 pixels is too large")
                             .arg(size.width())
                             .arg(size.height()));
        return {};
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        LogBannerFailure(QStringLiteral("The banner picture cannot be decoded: %1").arg(reader.errorString()));
        return {};
    }
    return image;
}
