#pragma once
// The preview's tool bar in the window's strip above the page view: one CustomButton per tool of
// the view, mirroring the view's enabled, hidden and selected states on every toolsChanged(), and
// each click sent to the view's command. Hidden tools take no room; the rest close up. The bar is
// shown exactly while the view is.

#include <QObject>

#include <array>

#include "DesktopApp/Preview/WexelPDFView.h"

class CustomButton;
class QWidget;

class PreviewToolBar : public QObject {
    Q_OBJECT
public:
    static constexpr int kButtonSize = 26;
    static constexpr int kSpacing = 4;

    // The buttons are made as children of parent (the window's skinned background).
    PreviewToolBar(WexelPDFView& view, QWidget& parent);

    // Places the shown buttons from (left, top) to the right.
    void place(int left, int top);
    // Copies the view's button states onto the buttons and places them again.
    void mirror();
    CustomButton* button(WexelPDFView::Button b) const { return m_buttons[b]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void click(WexelPDFView::Button b);

    WexelPDFView& m_view;
    std::array<CustomButton*, WexelPDFView::ButtonCount> m_buttons{};
    int m_left = 0;
    int m_top = 0;
};
