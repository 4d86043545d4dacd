#pragma once
// Image buttons drawn from their own pictures instead of the style's button look. The shown image
// follows the pointer and the mouse: normal when idle, "on" under the pointer, "down" while pressed,
// "disable" while disabled. The button tracks the press itself: a release inside the bounds sends
// clicked() once, a release outside sends nothing. Tab reaches it; it then shows a focus ring, and
// Space or Enter presses it.

#include <QAbstractButton>
#include <QPixmap>

class WexelButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit WexelButton(QWidget* parent = nullptr);

    // Derives the four images from one: normal and on are the image, down is it at opacity 0.7 and
    // disable at opacity 0.4. The normal image is then shown.
    void setImage(const QPixmap& image);
    void setNormalImage(const QPixmap& image);  // stores and shows it
    void setMouseOnImage(const QPixmap& image) { m_imageOn = image; }
    void setMouseDownImage(const QPixmap& image) { m_imageDown = image; }
    void setDisableImage(const QPixmap& image) { m_imageDisable = image; }

    const QPixmap& shownImage() const { return m_shown; }
    const QPixmap& normalImage() const { return m_imageNormal; }
    const QPixmap& mouseOnImage() const { return m_imageOn; }
    const QPixmap& mouseDownImage() const { return m_imageDown; }
    const QPixmap& disableImage() const { return m_imageDisable; }

    QSize sizeHint() const override;
    static constexpr int kFocusRingWidth = 2;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    // The image an idle, enabled button shows; a selected CustomButton keeps its down image.
    virtual const QPixmap& restingImage() const { return m_imageNormal; }
    // Whether a release inside sends the action.
    virtual bool sendsAction() const { return true; }
    void showImage(const QPixmap& image);

    QPixmap m_imageNormal;
    QPixmap m_imageOn;
    QPixmap m_imageDown;
    QPixmap m_imageDisable;
    QPixmap m_shown;
    bool m_pressed = false;
};

// A WexelButton that can stay selected: then it keeps its down image and ignores clicks.
class CustomButton : public WexelButton {
    Q_OBJECT
public:
    explicit CustomButton(QWidget* parent = nullptr) : WexelButton(parent) {}
    void setSelected(bool selected);
    bool seleted() const { return m_bSelected; }

protected:
    const QPixmap& restingImage() const override { return m_bSelected ? m_imageDown : m_imageNormal; }
    bool sendsAction() const override { return !m_bSelected; }
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_bSelected = false;
};

// A copy of the image drawn at the given opacity.
QPixmap FadedCopy(const QPixmap& image, double opacity);

// Gives the button the images "<name>-normal" (which also sets the button's size), "<name>-down"
// (the on and down images) and "<name>-disable" from the application's images. A missing image
// leaves that state's image as it was.
void skinButton(const QString& name, WexelButton* button);
