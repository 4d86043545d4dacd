#pragma once
// The main window on the X display the suite runs on (a virtual one in CI), with Qt's Fusion style,
// no high-DPI scaling, the fixed test fonts and a fixed window size, so that what it draws does not
// depend on the machine.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QTest>

#include "DesktopApp/Window/FileListView.h"
#include "app/window_fakes.h"
#include "app_gui/screen_compare.h"
#include "ui_MainWnd.h"

namespace desktop_test {

// Chooses the X display before the application object is made.
struct XcbPlatform {
    XcbPlatform() {
        if (!qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "xcb");
    }
};

// Check boxes take clicks on their box and label only: press near the left edge.
inline void clickButton(QAbstractButton* button) {
    const QPoint at = qobject_cast<QCheckBox*>(button) != nullptr ? QPoint(8, button->height() / 2)
                                                                    : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, {}, at);
}

// Chooses an entry of a popup as a user's pick does: the index changes and the popup reports it.
inline void choose(QComboBox* box, const QString& title) {
    const int index = box->findText(title);
    ASSERT_GE(index, 0) << title.toStdString();
    box->setCurrentIndex(index);
    emit box->activated(index);
}

class GuiWindowTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 680;

    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X display (ctest runs it under xvfb-run)";
        h = std::make_unique<WindowHarness>(presets, realDriver, alertsInstead);
        h->window->setFixedSize(kWidth, kHeight);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(h->window));
        settle();
    }
    void TearDown() override { h.reset(); }

    // Set by a derived test's constructor, before SetUp makes the window.
    std::function<void(QSettings&)> presets;
    bool realDriver = false;
    IAlerts* alertsInstead = nullptr;  // must outlive the window

    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(20);
        }
    }
    MainWndCtrl& w() { return *h->window; }
    Ui::MainWnd& ui() { return *h->window->ui; }
    QRect inWindow(QWidget* widget) { return QRect(widget->mapTo(h->window, QPoint(0, 0)), widget->size()); }
    // The centre of a queued file's cell in the list's viewport, wherever sorting shows its row.
    QPoint cellPoint(int queueRow, int column) {
        WexelTableView* table = ui().m_tableview;
        return table->visualRect(w().m_filesArray->index(table->viewRow(queueRow), column)).center();
    }
    void clickCell(int queueRow, int column) {
        QTest::mouseClick(ui().m_tableview->viewport(), Qt::LeftButton, {}, cellPoint(queueRow, column));
    }

    // The window as it is drawn, the output-folder field (a temporary path) masked out.
    void expectScreen(const QString& name) {
        settle();
        const QImage shot = w().grab().toImage();
        const screen_compare::Result result = screen_compare::CompareScreen(shot, name, {inWindow(ui().m_tfOutputFolder)});
        EXPECT_TRUE(result.matched) << result.message;
    }

    XcbPlatform platform;
    WindowApp app;
    std::unique_ptr<WindowHarness> h;
};

}  // namespace desktop_test
