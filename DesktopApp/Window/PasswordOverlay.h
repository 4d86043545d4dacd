#pragma once
// The overlay that stands in place of the page preview while a locked file is shown: three lines of
// explanation, a masked password field and an error line on a dark red ground. Ending the edit
// (Return, Tab, focus leaving) hands the typed password to the window.

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <functional>

class WexelInputPasswordView : public QWidget {
    Q_OBJECT
public:
    explicit WexelInputPasswordView(QWidget* parent = nullptr);

    // The window's check: true when the overlay's work is done (accepted, or the file was damaged
    // and removed), false for an empty or refused password.
    std::function<bool(const QString& password)> tryPasswordHandler;

    // Showing the overlay also hides the error line, empties the field and focuses it.
    void setVisible(bool visible) override;
    void tryPassword();

    QLabel* m_labelLine1 = nullptr;
    QLabel* m_labelLine2 = nullptr;
    QLabel* m_labelLine3 = nullptr;
    QLineEdit* m_inputPassword = nullptr;
    QLabel* m_labelLine4 = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_trying = false;  // editingFinished fires again when the focus moves during a try
};

// The overlay's fill.
inline const QColor kPasswordOverlayColor = QColor::fromRgbF(130 / 255.0, 28 / 255.0, 28 / 255.0);
