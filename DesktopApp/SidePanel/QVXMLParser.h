#pragma once
// Collects the texts of the banner document's three elements ("PictureR", "imagesizeR", "WebURLR")
// wherever they stand in the document. External entities are never resolved.

#include <QByteArray>
#include <QMap>
#include <QString>

class QVXMLParser {
public:
    static constexpr const char* kPicture = "PictureR";
    static constexpr const char* kImageSize = "imagesizeR";
    static constexpr const char* kWebURL = "WebURLR";

    void setData(const QByteArray& data) { m_data = data; }
    // Parses the bytes at once. True when the document ended well; false after logging the parse error.
    bool start();
    // Element name to its text, trimmed of white space and line breaks; empty texts are left out.
    const QMap<QString, QString>& getInfo() const { return m_info; }

private:
    QByteArray m_data;
    QMap<QString, QString> m_info;
};

// The stated picture size: a decimal count of bytes; 0 when missing or not a count.
qint64 BannerImageSize(const QMap<QString, QString>& info);
