/*
 * Puts a row of buttons on the page view and keeps them in step with the view's own tool states.
 * kOrder drives construction, copying and placing, so one list fixes which tools appear and in
 * what order. State flows from the view through toolsChanged() to mirror() and on to place();
 * clicks flow back through click(). A tool added to kOrder also needs a case in click() and one in
 * Mark().
 */
#include "DesktopApp/Window/PreviewToolBar.h"

#include <QMenu>
#include <QPainter>

#include "DesktopApp/Controls/WexelButton.h"
#include "DesktopApp/UiText.h"

namespace {

using Button = WexelPDFView::Button;

// Left to right: the drawing tools, the cell commands, the area commands, detection, turning, help.
constexpr Button kOrder[] = {WexelPDFView::BtnDrawTable,   WexelPDFView::BtnDrawImage,  WexelPDFView::BtnAddHoriLine,
                             WexelPDFView::BtnAddVertLine, WexelPDFView::BtnDeleteLine, WexelPDFView::BtnMergeCells,
                             WexelPDFView::BtnSplitCells,  WexelPDFView::BtnDelete,     WexelPDFView::BtnClear,
                             WexelPDFView::BtnDetectTable, WexelPDFView::BtnRotateLeft, WexelPDFView::BtnRotateRight,
                             WexelPDFView::BtnHelp};

// A face of our own for a tool whose image the resources lack: a light key with a short mark, blue
// while pressed or selected.
QPixmap DrawnFace(const QString& mark, bool pressed) {
    QPixmap face(PreviewToolBar::kButtonSize, PreviewToolBar::kButtonSize);
    // A new pixmap holds undefined pixels, so the corners outside the rounded shape need clearing.
    face.fill(Qt::transparent);
    QPainter painter(&face);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(120, 120, 120));
    painter.setBrush(pressed ? QColor(186, 204, 232) : QColor(236, 236, 236));
    // The half-pixel inset centres the outline on whole pixels: at size 26 it runs from 0.5 to
    // 25.5 and stays inside the face.
    painter.drawRoundedRect(QRectF(0.5, 0.5, face.width() - 1, face.height() - 1), 4, 4);
    painter.setPen(QColor(40, 40, 40));
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(face.rect(), Qt::AlignCenter, mark);
    return face;
}

// The constructor decodes these marks with fromUtf8(); an unlisted tool gets an empty one.
const char* Mark(Button b) {
    switch (b) {
        case WexelPDFView::BtnRotateLeft: return "\u21BA";
        case WexelPDFView::BtnRotateRight: return "\u21BB";
        case WexelPDFView::BtnDelete: return "\u2212";
        case WexelPDFView::BtnClear: return "\u2205";
        case WexelPDFView::BtnDetectTable: return "A";
        case WexelPDFView::BtnHelp: return "?";
        case WexelPDFView::BtnMergeCells: return "M";
        case WexelPDFView::BtnSplitCells: return "S";
        case WexelPDFView::BtnDrawTable: return "T";
        case WexelPDFView::BtnDrawImage: return "I";
        case WexelPDFView::BtnAddHoriLine: return "\u2014";
        case WexelPDFView::BtnAddVertLine: return "|";
        case WexelPDFView::BtnDeleteLine: return "\u00D7";
        default: return "";
    }
}

}  // namespace

// The view is the Qt parent of the bar and of its buttons, so they are deleted along with it.
PreviewToolBar::PreviewToolBar(WexelPDFView& view) : QObject(&view), m_view(view) {
    view.setTopRow(kRowHeight);
    for (Button b : kOrder) {
        auto* button = new CustomButton(&view);
        button->setObjectName(QStringLiteral("m_tool_%1").arg(QString::fromLatin1(view.button(b).image)));
        const QString mark = QString::fromUtf8(Mark(b));
        button->setImage(DrawnFace(mark, false));
        button->setMouseOnImage(DrawnFace(mark, true));
        button->setMouseDownImage(DrawnFace(mark, true));
        button->setFixedSize(kButtonSize, kButtonSize);
        // Comes after the drawn faces, which are thus already in place if the tool has no image of
        // its own.
        skinButton(QString::fromLatin1(view.button(b).image), button);
        connect(button, &QAbstractButton::clicked, this, [this, b] { click(b); });
        m_buttons[b] = button;
    }
    connect(&view, &WexelPDFView::toolsChanged, this, &PreviewToolBar::mirror);
    // The signal tells of later changes; this call copies the state the view already has.
    mirror();
}

// With 26-pixel buttons in a 32-pixel row, top is 3. The first shown button stands at 8 and the
// next at 8 + 26 + 4 = 38; a hidden one does not advance x.
void PreviewToolBar::place() {
    const int top = (kRowHeight - kButtonSize) / 2;
    int x = 8;
    for (Button b : kOrder) {
        CustomButton* button = m_buttons[b];
        // isHidden() reads the button's own flag, so placing also works while the view as a whole
        // is not shown.
        if (button->isHidden()) continue;
        button->move(x, top);
        x += button->width() + kSpacing;
    }
}

void PreviewToolBar::mirror() {
    for (Button b : kOrder) {
        const WexelPDFView::ButtonState& state = m_view.button(b);
        CustomButton* button = m_buttons[b];
        button->setEnabled(state.enabled);
        button->setSelected(state.selected);
        button->setToolTip(state.toolTip);
        button->setVisible(!state.hidden);
    }
    // Must follow the loop, since place() reads the hidden flags just set.
    place();
}

void PreviewToolBar::click(Button b) {
    switch (b) {
        case WexelPDFView::BtnRotateLeft: m_view.clickRotateLeft(); break;
        case WexelPDFView::BtnRotateRight: m_view.clickRotateRight(); break;
        case WexelPDFView::BtnDelete: m_view.clickDeleteGrid(); break;
        case WexelPDFView::BtnClear: m_view.clickClearGrid(); break;
        case WexelPDFView::BtnHelp: m_view.clickHelp(); break;
        case WexelPDFView::BtnMergeCells: m_view.clickMergeCells(); break;
        case WexelPDFView::BtnSplitCells: m_view.clickSplitCells(); break;
        case WexelPDFView::BtnDrawTable: m_view.clickDrawTable(); break;
        case WexelPDFView::BtnDrawImage: m_view.clickDrawImage(); break;
        case WexelPDFView::BtnAddHoriLine: m_view.clickAddHoriLine(); break;
        case WexelPDFView::BtnAddVertLine: m_view.clickAddVertLine(); break;
        case WexelPDFView::BtnDeleteLine: m_view.clickDeleteLine(); break;
        case WexelPDFView::BtnDetectTable: {
            // Detection asks which pages: the current one or all of them.
            QMenu menu;
            menu.addAction(L("CurrentPage"), &m_view, &WexelPDFView::clickDetectTableCurrentPage);
            menu.addAction(L("AllPages"), &m_view, &WexelPDFView::clickDetectTableAllPages);
            CustomButton* button = m_buttons[b];
            // exec() waits until the menu closes. A chosen action calls the view directly, and
            // dismissing the menu starts nothing.
            menu.exec(button->mapToGlobal(QPoint(0, button->height())));
            break;
        }
        default: break;
    }
}
