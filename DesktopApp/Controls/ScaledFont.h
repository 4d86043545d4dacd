#pragma once
// A font a given factor larger or smaller than another, whether that one is sized in points or in
// pixels (a pixel-sized font answers -1 for its point size).

#include <QFont>

#include <algorithm>

inline QFont ScaledFont(const QFont& font, double factor) {
    QFont scaled = font;
    if (font.pointSizeF() > 0)
        scaled.setPointSizeF(font.pointSizeF() * factor);
    else if (font.pixelSize() > 0)
        scaled.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * factor + 0.5)));
    return scaled;
}
