#pragma once
// Shows the banner picture one pixel per image pixel, with the pointing hand over it; a press
// reports a click to the side panel.

#include <QImage>
#include <QWidget>

class AdvImageView : public QWidget {
    Q_OBJECT
public:
    explicit AdvImageView(QWidget* parent = nullptr);

    // Takes the picture and its pixel size as the view's size.
    void setPicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }

signals:
    void clickedAdv();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};
