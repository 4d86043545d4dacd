// The window from the keyboard alone: Tab leaves the file list and walks the controls in reading
// order, every drawn button takes the focus with a visible mark and is pressed by Space or Enter,
// and the invalid-range alert opens once when Convert is clicked from the range field.
#include "app_gui/gui_window.h"

#include <QApplication>
#include <QMessageBox>
#include <QRadioButton>

#include "DesktopApp/Controls/RadioMatrix.h"
#include "DesktopApp/Controls/WexelButton.h"
#include "DesktopApp/Window/QtSeams.h"
#include "Driver/ConvertModule.h"
#include "ui_MainWnd.h"

using namespace desktop_test;

namespace {

using Keyboard = GuiWindowTest;

QWidget* Focused() { return QApplication::focusWidget(); }

// Tests the Tab bit of the policy rather than the whole value: StrongFocus contains it, ClickFocus
// does not. Null is accepted because checkedPageChoice can return it.
bool Reachable(QWidget* w) {
    return w != nullptr && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) != 0;
}

// Starts with two files queued and the window active, since key focus is only dependable in the
// active window.
class KeyboardOnAFile : public Keyboard {
protected:
    void SetUp() override {
        Keyboard::SetUp();
        // A skip inside the base SetUp returns from that function only. Without this check the
        // code would go on to use h, which was never made.
        if (IsSkipped()) return;
        h->addFixtures({"text_two_pages.pdf", "three_pages.pdf"});
        settle();
        ASSERT_EQ(w().m_queue.files.size(), 2u);
        w().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
    }
    // Presses Tab from the focused widget until the target has the focus; the widgets on the way.
    std::vector<QWidget*> tabTo(QWidget* target, int limit = 80) {
        std::vector<QWidget*> passed;
        // The limit ends the walk when the target is never reached, so callers check the focus
        // afterwards. On success the last entry is the target itself.
        for (int i = 0; i < limit && Focused() != target; ++i) {
            QTest::keyClick(Focused(), Qt::Key_Tab);
            passed.push_back(Focused());
        }
        return passed;
    }
    QWidget* checkedPageChoice() {
        // Tab stops at the checked button of a radio group and arrow keys move within it, so this
        // one stands for the group in the reading order.
        for (QRadioButton* row : ui().m_mtxConvertPages->findChildren<QRadioButton*>())
            if (row->isChecked()) return row;
        return nullptr;
    }
};

TEST_F(KeyboardOnAFile, TabLeavesTheListAtOnceAndWalksTheControlsAsTheyRead) {
    WexelTableView* list = ui().m_tableview;
    list->setFocus(Qt::OtherFocusReason);
    settle();
    ASSERT_EQ(Focused(), list);
    // Taken before the arrow keys change it and checked below: adding two files leaves the second,
    // row 1, selected.
    const int selected = w().m_queue.selectedRow;
    // The list keeps its arrow keys.
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(w().m_queue.selectedRow, 0) << "Up selects the row above";
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(w().m_queue.selectedRow, 1);
    ASSERT_EQ(selected, 1);

    const std::vector<QWidget*> passed = tabTo(ui().m_btnConvert);
    ASSERT_EQ(Focused(), ui().m_btnConvert) << "Tab never reached Convert";
    EXPECT_EQ(passed.front(), ui().m_btnDestType) << "the first Tab leaves the list";
    EXPECT_EQ(std::count(passed.begin(), passed.end(), list), 0);
    EXPECT_EQ(w().m_queue.selectedRow, 1) << "Tab changes no selection";

    // The controls below the list, then the preview's, then the top row: each once, in that order.
    const std::vector<QWidget*> reading = {
        ui().m_btnDestType,   ui().m_btnOption,      ui().m_btnOutputOption, ui().m_btnApplyToAll,
        checkedPageChoice(),  ui().m_tfConvertPages, ui().m_btnOutputFolder, ui().m_tfOutputFolder,
        ui().m_btnBrowse,     ui().m_btnOpen,        ui().m_btnPrevPage,     ui().m_btnNextPage,
        ui().m_tfCurrentPage, ui().m_btnZoomOut,     ui().m_btnZoomIn,       ui().m_btnAdd,
        ui().m_btnRemove,     ui().m_btnClear,       ui().m_btnConvert};
    // What Tab can reach depends on the window's state, so hidden or disabled controls are left
    // out of the expected order.
    std::vector<QWidget*> expected;
    for (QWidget* widget : reading)
        if (Reachable(widget)) expected.push_back(widget);
    // Widgets outside the reading list are ignored, but repeats are kept, so a control visited
    // twice makes the comparison fail.
    std::vector<QWidget*> named;
    for (QWidget* widget : passed)
        if (std::find(reading.begin(), reading.end(), widget) != reading.end()) named.push_back(widget);
    EXPECT_EQ(named, expected);
    // The filter above would silently drop a button that cannot take the focus, so these five must
    // turn up in the walk by name.
    for (WexelButton* button : {ui().m_btnAdd, ui().m_btnRemove, ui().m_btnConvert, ui().m_btnBrowse, ui().m_btnOpen})
        EXPECT_NE(std::find(passed.begin(), passed.end(), button), passed.end()) << button->objectName().toStdString();
}

// A drawn button, what pressing it does, and whether it did.
struct ButtonCase {
    const char* name;
    // A pointer to member, because the table is static while each test builds its own window; it
    // is resolved against that window's ui.
    WexelButton* Ui::MainWnd::*button;
};

const ButtonCase kButtons[] = {
    {"Add", &Ui::MainWnd::m_btnAdd},
    {"Browse", &Ui::MainWnd::m_btnBrowse},
    {"Open", &Ui::MainWnd::m_btnOpen},
    {"Convert", &Ui::MainWnd::m_btnConvert},
};

// Four buttons with three keys make twelve rounds in one window. Qt reports Return and the
// keypad's Enter as different keys, so both are pressed.
TEST_F(KeyboardOnAFile, FocusedButtonsShowAMarkAndSpaceOrEnterPressesThem) {
    for (const ButtonCase& c : kButtons) {
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
            SCOPED_TRACE(std::string(c.name) + " " + QKeySequence(key).toString().toStdString());
            WexelButton* button = ui().*c.button;
            // Goes back to the list first, so the picture is taken without focus and the Tab walk
            // starts from the same place every round.
            ui().m_tableview->setFocus(Qt::OtherFocusReason);
            settle();
            const QImage unfocused = button->grab().toImage();
            tabTo(button);
            ASSERT_EQ(Focused(), button);
            settle();
            EXPECT_NE(button->grab().toImage(), unfocused) << "no visible focus mark";

            // The fakes keep adding to their records over the rounds, so each press is judged by
            // the growth from these counts.
            const size_t files = h->dialogs.fileStarts.size(), folders = h->dialogs.folderStarts.size();
            const size_t opened = h->opener.paths.size(), jobs = h->driver.pushed.size();
            QTest::keyClick(button, key);
            settle();
            const std::string name = c.name;
            if (name == "Add") { EXPECT_EQ(h->dialogs.fileStarts.size(), files + 1); }
            if (name == "Browse") { EXPECT_EQ(h->dialogs.folderStarts.size(), folders + 1); }
            if (name == "Open") { EXPECT_EQ(h->opener.paths.size(), opened + 1); }
            if (name == "Convert") {
                // The run has to end before the next round, because Cancel stands in Convert's
                // place until then.
                ASSERT_TRUE(QTest::qWaitFor([this] { return !w().isConverting(); }, 30000));
                // Two jobs are right only while the queue still holds two files, so the Add rounds
                // before this must not have queued more.
                EXPECT_EQ(h->driver.pushed.size(), jobs + 2) << "the run converted both files";
                EXPECT_EQ(Focused(), ui().m_btnConvert) << "the focus comes back from Cancel";
            }
        }
    }
}

TEST_F(KeyboardOnAFile, SpaceStartsARunAndSpaceAgainCancelsIt) {
    // The job waits until it is canceled, so the run cannot finish by itself between the two
    // presses.
    h->driver.script = [](FakeDriver& driver, const ConvertModule::TargetObj& job) {
        driver.waitForCancel();
        driver.post(ConvertModule::emConvertCanceled, job.m_fileIndex);
    };
    ui().m_tableview->setFocus(Qt::OtherFocusReason);
    tabTo(ui().m_btnConvert);
    ASSERT_EQ(Focused(), ui().m_btnConvert);
    QTest::keyClick(Focused(), Qt::Key_Space);
    ASSERT_TRUE(w().isConverting());
    EXPECT_EQ(Focused(), ui().m_btnCancel) << "Cancel takes Convert's place and its focus";
    QTest::keyClick(Focused(), Qt::Key_Space);
    // Checked straight after the key press with no settling, so the run must already be over when
    // the press returns.
    EXPECT_FALSE(w().isConverting());
    EXPECT_EQ(w().m_queue.files[0]->stateIndex(), 1) << "the canceled file is ready again";
    EXPECT_EQ(Focused(), ui().m_btnConvert);
}

// The real sheets, counted.
class CountingAlerts : public IAlerts {
public:
    // Records the request and passes it on with its callback, so a real box opens and its answer
    // still reaches the window.
    void showAlert(const AlertRequest& request, std::function<void(int)> onClose) override {
        shown.push_back(request);
        real.showAlert(request, std::move(onClose));
    }
    // Counts by message key, so a different alert shown in between does not disturb the result.
    int count(const std::string& key) const {
        return static_cast<int>(std::count_if(shown.begin(), shown.end(),
                                              [&key](const AlertRequest& r) { return r.messageKey == key; }));
    }
    QtAlerts real;
    std::vector<AlertRequest> shown;
};

class RangeAlert : public KeyboardOnAFile {
protected:
    // Must happen in the constructor, because SetUp hands the pointer to the window it creates.
    // The base TearDown destroys that window before the alerts member goes.
    RangeAlert() { alertsInstead = &alerts; }
    void TearDown() override {
        // A failed check can leave the box open. It is closed, and its events are run, while the
        // window still exists.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(top)) box->done(0);
        settle();
        KeyboardOnAFile::TearDown();
    }
    CountingAlerts alerts;
};

TEST_F(RangeAlert, ConvertClickedFromAnInvalidRangeOpensTheAlertOnce) {
    // The real alerts need the window, which exists only after SetUp, so it is set here and not in
    // the constructor.
    alerts.real.setWindow(&w());
    clickButton(ui().m_mtxConvertPages->findChildren<QRadioButton*>().at(1));
    settle();
    ASSERT_EQ(Focused(), ui().m_tfConvertPages);
    // The selected file has three pages, so 7-9 lies wholly outside it.
    QTest::keyClicks(ui().m_tfConvertPages, QStringLiteral("7-9"));
    ASSERT_TRUE(w().pageRangeInvalidShown());

    // One click does two things, taking the focus from the field and pressing Convert. Either
    // could ask about the range, and together they must ask once.
    clickButton(ui().m_btnConvert);
    // Long enough for the sheet to take the focus and for anything it set off to run.
    for (int i = 0; i < 10; ++i) settle();
    EXPECT_EQ(alerts.count("tipInvalidPageRange"), 1);
    EXPECT_FALSE(w().isConverting());

    // Cancel hands the field back; leaving it again asks again, once.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    // Finds the button by its role, so the test does not depend on the caption.
    for (QAbstractButton* button : box->buttons())
        if (box->buttonRole(button) == QMessageBox::RejectRole) button->click();
    for (int i = 0; i < 5; ++i) settle();
    // The count is never reset, so 1 here is still the first alert.
    EXPECT_EQ(alerts.count("tipInvalidPageRange"), 1) << "taking the focus back asks nothing";
}

}  // namespace
