#pragma once
// Compares a grabbed widget with a committed reference image. Two images match when they have the
// same size and at most 0.5 % of their pixels differ by more than 24 in any channel; pixels inside
// the masked rectangles (texts that hold temporary paths and the like) are not compared. A failure
// writes the actual image and a difference image (differing pixels red, masked ones blue, the rest
// a faded copy) into the output folder and names them. With VELMORA_UPDATE_SCREENS=1 the reference
// is rewritten instead.
//
// Header-only, so that every desktop suite can use it:
//   CompareScreen(widget.grab().toImage(), "empty_window", {maskRect}, ReferenceFolder(), OutputFolder())

#include <QColor>
#include <QDir>
#include <QImage>
#include <QRect>
#include <QString>

#include <cstdlib>
#include <string>
#include <vector>

namespace screen_compare {

constexpr int kChannelTolerance = 24;
constexpr double kMaxDifferingShare = 0.005;

struct Result {
    bool matched = false;
    std::string message;  // why not, and where the actual and difference images went
};

// The references of the desktop suites, in the source tree.
inline QString ReferenceFolder() { return QStringLiteral(VELMORA_SOURCE_DIR "/tests/app_gui/screens"); }

// Where failures leave their images: $VELMORA_SCREEN_OUTPUT, or screen-output/ in the current folder
// (ctest runs each test in the build's tests folder).
inline QString OutputFolder() {
    const char* chosen = std::getenv("VELMORA_SCREEN_OUTPUT");
    return chosen != nullptr && *chosen != '\0' ? QString::fromLocal8Bit(chosen)
                                                 : QDir::current().absoluteFilePath(QStringLiteral("screen-output"));
}

inline bool Masked(const std::vector<QRect>& masks, int x, int y) {
    for (const QRect& mask : masks)
        if (mask.contains(x, y)) return true;
    return false;
}

inline bool PixelsDiffer(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) > kChannelTolerance || std::abs(qGreen(a) - qGreen(b)) > kChannelTolerance ||
           std::abs(qBlue(a) - qBlue(b)) > kChannelTolerance || std::abs(qAlpha(a) - qAlpha(b)) > kChannelTolerance;
}

// The share of compared pixels that differ; the difference image is filled when given.
inline double DifferingShare(const QImage& actual, const QImage& reference, const std::vector<QRect>& masks,
                             QImage* difference = nullptr) {
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    const QImage r = reference.convertToFormat(QImage::Format_ARGB32);
    if (difference != nullptr) *difference = QImage(a.size(), QImage::Format_ARGB32);
    long compared = 0;
    long differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (Masked(masks, x, y)) {
                if (difference != nullptr) difference->setPixel(x, y, qRgb(0, 0, 255));
                continue;
            }
            ++compared;
            const bool differs = PixelsDiffer(a.pixel(x, y), r.pixel(x, y));
            if (differs) ++differing;
            if (difference != nullptr) {
                const int grey = 255 - (255 - qGray(a.pixel(x, y))) / 4;
                difference->setPixel(x, y, differs ? qRgb(255, 0, 0) : qRgb(grey, grey, grey));
            }
        }
    }
    return compared == 0 ? 0.0 : static_cast<double>(differing) / static_cast<double>(compared);
}

inline Result CompareScreen(const QImage& actual, const QString& name, const std::vector<QRect>& masks,
                            const QString& referenceFolder = ReferenceFolder(),
                            const QString& outputFolder = OutputFolder()) {
    Result result;
    const QString referencePath = referenceFolder + QLatin1Char('/') + name + QStringLiteral(".png");
    const char* update = std::getenv("VELMORA_UPDATE_SCREENS");
    if (update != nullptr && std::string(update) == "1") {
        QDir().mkpath(referenceFolder);
        result.matched = actual.save(referencePath);
        result.message = result.matched ? "reference rewritten: " + referencePath.toStdString()
                                        : "cannot write " + referencePath.toStdString();
        return result;
    }
    const QImage reference(referencePath);
    QImage difference;
    std::string why;
    if (reference.isNull()) {
        why = "no reference " + referencePath.toStdString() + " (VELMORA_UPDATE_SCREENS=1 writes it)";
    } else if (reference.size() != actual.size()) {
        why = "size " + std::to_string(actual.width()) + "x" + std::to_string(actual.height()) + ", reference " +
              std::to_string(reference.width()) + "x" + std::to_string(reference.height());
    } else {
        const double share = DifferingShare(actual, reference, masks, &difference);
        if (share <= kMaxDifferingShare) {
            result.matched = true;
            return result;
        }
        why = std::to_string(share * 100.0) + " % of the pixels differ";
    }
    QDir().mkpath(outputFolder);
    const QString actualPath = outputFolder + QLatin1Char('/') + name + QStringLiteral("-actual.png");
    actual.save(actualPath);
    result.message = name.toStdString() + ": " + why + "; actual image: " + actualPath.toStdString();
    if (!difference.isNull()) {
        const QString differencePath = outputFolder + QLatin1Char('/') + name + QStringLiteral("-difference.png");
        difference.save(differencePath);
        result.message += ", difference image: " + differencePath.toStdString();
    }
    return result;
}

}  // namespace screen_compare
