// The skinned buttons and the painted window background, checked by their events and pixels.
#include <gtest/gtest.h>

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "DesktopApp/Controls/WexelButton.h"
#include "DesktopApp/Controls/WexelSkinedView.h"
#include "window_fakes.h"

using namespace desktop_test;

namespace {

// Checks which image a skinned button shows after each event, how its images are made or loaded,
// and what the window background paints. The fixture gives a CustomButton four separate pixmaps,
// sends it pointer events directly and counts its clicks with a QSignalSpy; shows then tells the
// images apart by identity. The WexelButton and background tests read alpha and grey values from
// real pixels instead. Each test has a WindowApp before it creates its first pixmap or widget.
QPixmap Solid(QColor colour, int size = 20) {
    QPixmap pixmap(size, size);
    pixmap.fill(colour);
    return pixmap;
}

class SkinnedButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        VELMORA_SKIP_WIDGETS_UNDER_TSAN();
        button.resize(20, 20);
        button.setNormalImage(normal);
        button.setMouseOnImage(on);
        button.setMouseDownImage(down);
        button.setDisableImage(disable);
        button.show();
    }
    // Copies of a QPixmap share one cache key, so a match means the very image that was set, not
    // merely one of the same colour.
    bool shows(const QPixmap& image) const { return button.shownImage().cacheKey() == image.cacheKey(); }
    void send(QEvent::Type type, QPoint at) {
        // Moves are sent with the left button held, which makes them drags of a pressed button.
        QMouseEvent event(type, at, button.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&button, &event);
    }
    void enter() {
        QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&button, &event);
    }
    void leave() {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(&button, &event);
    }

    // Members are built in this order and destroyed in reverse: pixmaps and widgets need the
    // application object first, and the spy needs a finished button.
    WindowApp app;
    QPixmap normal = Solid(Qt::white), on = Solid(Qt::green), down = Solid(Qt::blue), disable = Solid(Qt::gray);
    CustomButton button;
    QSignalSpy clicks{&button, &QAbstractButton::clicked};
};

TEST_F(SkinnedButtonTest, FollowsThePointerAndTheMouse) {
    enter();
    EXPECT_TRUE(shows(on));
    leave();
    EXPECT_TRUE(shows(normal));
    send(QEvent::MouseButtonPress, {5, 5});
    EXPECT_TRUE(shows(down));
    send(QEvent::MouseButtonRelease, {5, 5});
    // The pointer is still over the button after the release, so the mouse-on image follows and
    // not the normal one.
    EXPECT_TRUE(shows(on));
    EXPECT_EQ(clicks.count(), 1);

    // Out and released outside: no action, the normal image.
    send(QEvent::MouseButtonPress, {5, 5});
    // The button is 20 wide, so x 40 is outside it.
    send(QEvent::MouseMove, {40, 5});
    EXPECT_TRUE(shows(normal));
    send(QEvent::MouseButtonRelease, {40, 5});
    EXPECT_TRUE(shows(normal));
    EXPECT_EQ(clicks.count(), 1);

    // Out and back in before the release: the action is sent.
    send(QEvent::MouseButtonPress, {5, 5});
    send(QEvent::MouseMove, {40, 5});
    send(QEvent::MouseMove, {6, 6});
    EXPECT_TRUE(shows(down));
    send(QEvent::MouseButtonRelease, {6, 6});
    // The spy counts from the start of the test: one click from the first press and one from this.
    EXPECT_EQ(clicks.count(), 2);
}

TEST_F(SkinnedButtonTest, DisabledButtonIgnoresEverything) {
    button.setEnabled(false);
    EXPECT_TRUE(shows(disable));
    enter();
    // sendEvent also delivers to a disabled widget, so the events have to be dropped on the
    // button's side.
    send(QEvent::MouseButtonPress, {5, 5});
    send(QEvent::MouseButtonRelease, {5, 5});
    leave();
    EXPECT_TRUE(shows(disable));
    EXPECT_EQ(clicks.count(), 0);
    button.setEnabled(true);
    EXPECT_TRUE(shows(normal));
}

TEST_F(SkinnedButtonTest, SelectedButtonKeepsItsDownImageAndSendsNothing) {
    button.setSelected(true);
    EXPECT_TRUE(button.seleted());
    EXPECT_TRUE(shows(down));
    send(QEvent::MouseButtonPress, {5, 5});
    send(QEvent::MouseButtonRelease, {5, 5});
    EXPECT_TRUE(shows(down));
    EXPECT_EQ(clicks.count(), 0);
    // Selection blocks the click but not the hover, which replaces the down image.
    enter();
    EXPECT_TRUE(shows(on));
    leave();
    EXPECT_TRUE(shows(on)) << "a selected button keeps what it shows when the pointer leaves";
    button.setEnabled(false);
    EXPECT_TRUE(shows(disable));
    button.setEnabled(true);
    // The image is chosen afresh from the selected state; the mouse-on image shown before
    // disabling does not come back.
    EXPECT_TRUE(shows(down));
    button.setSelected(false);
    EXPECT_TRUE(shows(normal));
}

// Samples the middle of the 20 by 20 pixmaps that Solid makes.
int AlphaOf(const QPixmap& pixmap) { return qAlpha(pixmap.toImage().pixel(10, 10)); }

TEST(SkinnedButton, OneImageGivesFourStrengths) {
    VELMORA_SKIP_WIDGETS_UNDER_TSAN();
    WindowApp app;
    WexelButton button;
    button.setImage(Solid(QColor(200, 40, 40)));
    EXPECT_EQ(AlphaOf(button.normalImage()), 255);
    EXPECT_EQ(AlphaOf(button.mouseOnImage()), 255);
    // About 0.7 * 255 = 178.5 here and 0.4 * 255 = 102 for the disabled image; the tolerance takes
    // up rounding.
    EXPECT_NEAR(AlphaOf(button.mouseDownImage()), 178, 2);
    EXPECT_NEAR(AlphaOf(button.disableImage()), 102, 2);
    EXPECT_EQ(button.shownImage().cacheKey(), button.normalImage().cacheKey());
}

TEST(SkinnedButton, SkinnedByNameFromTheApplicationImages) {
    VELMORA_SKIP_WIDGETS_UNDER_TSAN();
    WindowApp app;
    WexelButton button;
    skinButton(QStringLiteral("Add"), &button);
    ASSERT_FALSE(button.normalImage().isNull());
    EXPECT_EQ(button.size(), button.normalImage().size());
    EXPECT_EQ(button.mouseOnImage().cacheKey(), button.mouseDownImage().cacheKey()) << "both from Add-down";
    EXPECT_FALSE(button.disableImage().isNull());
    // Compared as images, because two pixmaps with equal pixels could still have different cache
    // keys.
    EXPECT_NE(button.disableImage().toImage(), button.normalImage().toImage());

    WexelButton missing;
    skinButton(QStringLiteral("no-such-button"), &missing);
    EXPECT_TRUE(missing.normalImage().isNull());
    // A null button must be accepted; the call only has to return.
    skinButton(QStringLiteral("Add"), nullptr);
    for (const char* name : {"Add", "Remove", "open", "browse", "Convert", "Cancel", "output-option", "prev", "next",
                             "zoom-in", "zoom-out"}) {
        // A new button for each name, so that images left from an earlier name cannot hide a
        // missing one.
        WexelButton each;
        skinButton(QString::fromLatin1(name), &each);
        EXPECT_FALSE(each.normalImage().isNull()) << name;
        EXPECT_FALSE(each.disableImage().isNull()) << name;
    }
}

int Grey(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)); }

TEST(SkinnedBackground, BandStripAndLineStayInPlaceWhenResized) {
    VELMORA_SKIP_WIDGETS_UNDER_TSAN();
    WindowApp app;
    WexelSkinedView view;
    view.resize(800, 600);
    QImage image = view.grab().toImage();
    EXPECT_NEAR(Grey(image, 400, 30), 46, 2) << "the dark band";
    EXPECT_NEAR(Grey(image, 400, 57), 46, 2);
    EXPECT_NEAR(Grey(image, 600, 75), 250, 2) << "the strip";
    EXPECT_NEAR(Grey(image, 431, 75), 252, 2) << "left of the strip";
    EXPECT_NEAR(Grey(image, 100, 300), 252, 2) << "outside the back-left image";
    EXPECT_NEAR(Grey(image, 600, 95), 252, 2) << "below the strip";
    // The line may fall on either row or be spread over both, so their sum is tested. Two plain
    // strip rows would give 2 * 250 = 500, and the line must bring that below 460.
    EXPECT_LT(Grey(image, 600, 91) + Grey(image, 600, 92), 2 * 250 - 40) << "the strip's lower line";

    // Wider and lower than before: the strip's left edge must stay between x 430 and 433 while its
    // right end follows the window.
    view.resize(1000, 500);
    image = view.grab().toImage();
    EXPECT_NEAR(Grey(image, 998, 75), 250, 2) << "the strip reaches the right edge";
    EXPECT_NEAR(Grey(image, 433, 75), 250, 2);
    EXPECT_NEAR(Grey(image, 430, 75), 252, 2);
    EXPECT_NEAR(Grey(image, 999, 30), 46, 2);
    // x 990 lies beyond the old width of 800, so the line has to grow along with the strip.
    EXPECT_LT(Grey(image, 990, 91) + Grey(image, 990, 92), 2 * 250 - 40);
}

}  // namespace
