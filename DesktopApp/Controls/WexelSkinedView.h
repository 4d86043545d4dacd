#pragma once
// The main window's painted background: a light page, the "back-left" picture at the top left, a
// dark band across the top and a light strip with a thin line under the tool area on the right.

#include <QPixmap>
#include <QWidget>

// Greys of the window's skin, shared by the background and the current-page field.
constexpr double kSkinDarkGrey = 0.180357;
constexpr double kSkinPageGrey = 252.0 / 255.0;
constexpr double kSkinStripGrey = 0.98;
constexpr double kSkinBandHeight = 58.0;
constexpr double kSkinStripLeft = 432.0;
constexpr double kSkinStripTop = 59.5;   // below the top edge
constexpr double kSkinStripBottom = 91.5;

class WexelSkinedView : public QWidget {
    Q_OBJECT
public:
    explicit WexelSkinedView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_imageBackLeft;  // loaded on first drawing
    bool m_loaded = false;
};
