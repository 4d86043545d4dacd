#pragma once
// The web addresses the window may open: every one is a setting, empty by default. An empty or
// non-web address hides its menu item or link and is never opened.

#include <QSettings>
#include <QString>
#include <QUrl>

#include "DesktopApp/WebAddress.h"

struct WebLinks {
    QUrl tutorial;       // also opened at the first start
    QUrl product;
    QUrl videoTutorial;
    QUrl videoChannel;
    QUrl support;        // the damaged-file alert's link and the Support item
    QUrl faq;            // the FAQ sheet's "learn more" link
    QUrl ocrAccuracy;    // the OCR panel's link
    QUrl updateFeed;     // the update notice's feed
    // The FAQ sheet's topic links.
    QUrl accuracyFaq;    // conversion accuracy
    QUrl scannedFaq;     // converting scanned PDF files
    QUrl fontFaq;        // font problems
    QUrl encodingFaq;    // encoding problems
    QUrl editDocFaq;     // formatting the Word output
    // The help sheet's links (its video is videoTutorial).
    QUrl imageAreas;     // marking image areas for conversion
    QUrl tableTutorial;  // converting tables
};

// The settings keys of the addresses.
inline constexpr const char* kTutorialUrlKey = "Tutorial URL";
inline constexpr const char* kProductUrlKey = "Product URL";
inline constexpr const char* kVideoTutorialUrlKey = "Video Tutorial URL";
inline constexpr const char* kVideoChannelUrlKey = "Video Channel URL";
inline constexpr const char* kSupportUrlKey = "Support URL";
inline constexpr const char* kFaqUrlKey = "FAQ URL";
inline constexpr const char* kOcrAccuracyUrlKey = "OCR Accuracy URL";
inline constexpr const char* kUpdateFeedKey = "Update Feed URL";
inline constexpr const char* kAccuracyFaqUrlKey = "Accuracy FAQ URL";
inline constexpr const char* kScannedFaqUrlKey = "Scanned Document FAQ URL";
inline constexpr const char* kFontFaqUrlKey = "Font FAQ URL";
inline constexpr const char* kEncodingFaqUrlKey = "Encoding FAQ URL";
inline constexpr const char* kEditDocFaqUrlKey = "Word Formatting FAQ URL";
inline constexpr const char* kImageAreasUrlKey = "Image Areas URL";
inline constexpr const char* kTableTutorialUrlKey = "Table Tutorial URL";

// Reads the addresses; any that is not a web address comes back empty.
WebLinks ReadWebLinks(const QSettings& settings);

class QLabel;
// Makes the label a link with this text to the address, or hides it when the address is not a
// web address. The label opens nothing itself: its owner answers linkActivated.
void SetLinkLabel(QLabel* label, const QUrl& address, const QString& text);
