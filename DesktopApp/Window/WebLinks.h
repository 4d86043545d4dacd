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

// Reads the addresses; any that is not a web address comes back empty.
WebLinks ReadWebLinks(const QSettings& settings);
