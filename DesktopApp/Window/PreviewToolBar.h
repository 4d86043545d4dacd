#pragma once
// The preview's tool bar in the window's strip above the page view: one CustomButton per tool of
// the view, mirroring the view's enabled, hidden and selected states on every toolsChanged(), and
// each click sent to the view's command. Hidden tools take no room; the rest close up. The buttons
// sit in the row the view keeps free above its pages, so they show and hide with the view.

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

    static constexpr int kRowHeight = kButtonSize + 6;

    explicit PreviewToolBar(WexelPDFView& view);

    // Places the shown buttons from the row's left end to the right.
    void place();
    // Copies the view's button states onto the buttons and places them again.
    void mirror();
    CustomButton* button(WexelPDFView::Button b) const { return m_buttons[b]; }

private:
    void click(WexelPDFView::Button b);

    WexelPDFView& m_view;
    std::array<CustomButton*, WexelPDFView::ButtonCount> m_buttons{};
};
