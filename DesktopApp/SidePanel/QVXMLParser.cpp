/*
 * Walks the XML once as a stream of tokens, without building a tree, and keeps the text of the
 * known elements in a map. setData must come before start, which empties the map first;
 * BannerImageSize then reads a number out of that map.
 */
#include "DesktopApp/SidePanel/QVXMLParser.h"

#include <QXmlStreamReader>

#include "DesktopApp/WebAddress.h"

namespace {

bool IsBannerElement(QStringView name) {
    return name == QLatin1String(QVXMLParser::kPicture) || name == QLatin1String(QVXMLParser::kImageSize) ||
           name == QLatin1String(QVXMLParser::kWebURL);
}

}  // namespace

bool QVXMLParser::start() {
    m_info.clear();
    QXmlStreamReader reader(m_data);
    QString current;  // the banner element being read, if any
    QString text;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            // A child element ends the collecting for its parent: "<PictureR>a<b/>c</PictureR>"
            // stores nothing, since the child's start drops "a" and its end leaves no current
            // element for "c".
            current = IsBannerElement(reader.name()) ? reader.name().toString() : QString();
            text.clear();
            break;
        case QXmlStreamReader::Characters:
            // The text of one element may come in several pieces (around entities, CDATA); they
            // are joined, so an address holding "&amp;" stays whole.
            if (!current.isEmpty()) text += reader.text();
            break;
        case QXmlStreamReader::EndElement:
            if (!current.isEmpty() && reader.name() == current) {
                const QString trimmed = text.trimmed();
                // When an element occurs more than once, the last text that is not empty wins.
                if (!trimmed.isEmpty()) m_info.insert(current, trimmed);
            }
            current.clear();
            text.clear();
            break;
        default:
            break;
        }
    }
    // The map keeps what was read before the error, so the return value must be checked before
    // getInfo is used.
    if (reader.hasError()) {
        LogBannerFailure(QStringLiteral("%1 (line %2)").arg(reader.errorString()).arg(reader.lineNumber()));
        return false;
    }
    return true;
}

qint64 BannerImageSize(const QMap<QString, QString>& info) {
    bool ok = false;
    const qint64 size = info.value(QLatin1String(QVXMLParser::kImageSize)).toLongLong(&ok, 10);
    return ok && size > 0 ? size : 0;
}
