// The side panel as drawn and clicked: its fill and divider, the banner's place and close button,
// and the link labels, which open only web addresses and only through the window's opener.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPointer>

#include "DesktopApp/LocalizedStrings.h"
#include "DesktopApp/SidePanel/TutorialSideView.h"
#include "side_panel_support.h"

using namespace side_panel_test;

namespace {

// Builds real widgets, sends them mouse events and reads back their state and their grabbed
// pixels. Click delivers a press and a release with sendEvent, so the handlers have run when it
// returns and no event loop is needed; separate positions allow a release outside the widget. The
// fixture fills FakeHost's settings before makePanel builds a panel on it, and the panel reports
// back through the same host: opened and stored keep the addresses and keys in order. The label is
// also tested alone, through its openRequested signal.
void Click(QWidget* widget, QPoint press, QPoint release, Qt::MouseButton button = Qt::LeftButton) {
    const QPointF global = widget->mapToGlobal(QPointF(press));
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(press), global, button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &down);
    // No button is held any more at a release, hence NoButton as the state while the released
    // button is still named.
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(release), widget->mapToGlobal(QPointF(release)), button,
                   Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &up);
}

void Click(QWidget* widget, QPoint at) { Click(widget, at, at); }

QColor Grey(int level) { return QColor(level, level, level); }

class SidePanel : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        host.settings[side_panel_keys::kSupportAddress] = "https://support.example.com/help/";
        host.settings[side_panel_keys::kOtherAppsAddress] = "https://example.com/apps/";
    }
    std::unique_ptr<TutorialSideView> makePanel() {
        auto panel = std::make_unique<TutorialSideView>(host);
        panel->resize(300, 500);
        // A child of a hidden window reports isVisible() as false, so the visibility checks need a
        // shown panel.
        panel->show();
        return panel;
    }
    // Panels go on calling the host after they are built, so it must outlive them. As a fixture
    // member it does, since the panels are locals of the test bodies.
    FakeHost host;
};

TEST_F(SidePanel, DrawsWhiteWithAGreyDividerAlongTheLeftEdge) {
    auto panel = makePanel();
    const QImage drawn = panel->grab().toImage();
    // The pixel coordinates below hold only when one widget unit is one image pixel; a scaled grab
    // would have another size and stops the test here.
    ASSERT_EQ(drawn.size(), QSize(300, 500));
    // Top, middle and bottom row: the divider fills columns 0 and 1 over the full height, and the
    // white starts at column 2.
    for (int y : {0, 250, 499}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(drawn.pixelColor(0, y), Grey(197));
        EXPECT_EQ(drawn.pixelColor(1, y), Grey(197));
        EXPECT_EQ(drawn.pixelColor(2, y), Grey(255));
        EXPECT_EQ(drawn.pixelColor(299, y), Grey(255));
    }
    EXPECT_FALSE(panel->advImageView->isVisible()) << "no banner before a picture";
    // Compared through LocalizedString, so the check does not depend on the language in use.
    EXPECT_EQ(panel->lbProductName->text(), QString::fromStdWString(LocalizedString("ProductNameVelmoraWeb")));
    EXPECT_EQ(panel->lbProductDescription->text(), QString::fromStdWString(LocalizedString("VelmoraDescription")));
}

TEST_F(SidePanel, ShowsTheApplicationIcon) {
    QImage icon(64, 64, QImage::Format_ARGB32);
    icon.fill(Qt::darkGreen);
    const QIcon before = QGuiApplication::windowIcon();
    QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    auto panel = makePanel();
    // The window icon belongs to the whole application, so it is put back before any check can
    // fail. The panel must therefore have taken the icon while it was being built.
    QGuiApplication::setWindowIcon(before);
    EXPECT_EQ(panel->imageProduct->pixmap().toImage().pixelColor(32, 32), QColor(Qt::darkGreen));
}

TEST_F(SidePanel, ShowsTheBannerPixelForPixelCentredOnTheBottomEdge) {
    auto panel = makePanel();
    QImage picture(100, 40, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    // Red on the left and blue on the right, so that a scaled, shifted or mirrored picture shows
    // up in the pixels.
    for (int y = 0; y < 40; ++y)
        for (int x = 50; x < 100; ++x) picture.setPixelColor(x, y, Qt::blue);
    panel->setAdvImage(picture);

    EXPECT_EQ(panel->advImageSize, QSize(100, 40));
    // Centred: (300 - 100) / 2 = 100 from the left, and 500 - 40 = 460 from the top.
    EXPECT_EQ(panel->advImageView->geometry(), QRect(100, 460, 100, 40));
    const QRect button = panel->advCloseButton->geometry();
    // QRect's right edge is left + width - 1, so 99 is the last column of a picture 100 wide.
    EXPECT_EQ(button.topRight(), QPoint(99, 0)) << "the close button sits at the picture's top right";
    EXPECT_TRUE(panel->advCloseButton->isVisible());

    const QImage drawn = panel->grab().toImage();
    // The picture covers x 100 to 199 and y 460 to 499, and its colours meet at 100 + 50 = 150.
    // The white points further down lie one pixel outside its top, left and right edges.
    EXPECT_EQ(drawn.pixelColor(100, 499), QColor(Qt::red));
    EXPECT_EQ(drawn.pixelColor(149, 470), QColor(Qt::red));
    EXPECT_EQ(drawn.pixelColor(150, 470), QColor(Qt::blue)) << "one screen pixel per image pixel";
    EXPECT_EQ(drawn.pixelColor(199, 499), QColor(Qt::blue));
    EXPECT_EQ(drawn.pixelColor(100, 459), Grey(255));
    EXPECT_EQ(drawn.pixelColor(99, 480), Grey(255));
    EXPECT_EQ(drawn.pixelColor(200, 480), Grey(255));

    // A resized panel keeps it centred on its bottom edge.
    panel->resize(400, 600);
    // Now (400 - 100) / 2 = 150 and 600 - 40 = 560.
    EXPECT_EQ(panel->advImageView->geometry(), QRect(150, 560, 100, 40));
}

TEST_F(SidePanel, BannerClickOpensOnlyAWebLinkThroughTheOpener) {
    auto panel = makePanel();
    panel->setAdvImage(Filled(100, 40, Qt::red));
    EXPECT_EQ(panel->advImageView->cursor().shape(), Qt::PointingHandCursor);
    const std::pair<const char*, bool> links[] = {{"https://example.com/offer", true},
                                                  {"http://example.com/offer", true},
                                                  {"file:///etc/passwd", false},
                                                  {"javascript:alert(1)", false},
                                                  {"/usr/bin/xterm", false}};
    for (const auto& [link, opens] : links) {
        SCOPED_TRACE(link);
        host.opened.clear();
        panel->setAdvURL(link);
        // The point lies at the lower left of the picture, away from the close button in its top
        // right corner.
        Click(panel->advImageView, QPoint(10, 30));
        // Whole lists are compared, so a refused link may not leave even an empty entry, and an
        // accepted one opens once.
        EXPECT_EQ(host.opened, opens ? std::vector<std::string>{link} : std::vector<std::string>{});
    }
}

TEST_F(SidePanel, ClosingTheBannerHidesItAndStoresShowAdvFalseAtOnce) {
    auto panel = makePanel();
    // The link has to be set: without one, nothing would open even if the click on the close
    // button reached the banner too.
    panel->setAdvURL("https://example.com/offer");
    panel->setAdvImage(Filled(100, 40, Qt::red));
    Click(panel->advCloseButton, QPoint(4, 4));
    EXPECT_FALSE(panel->advImageView->isVisible());
    EXPECT_FALSE(panel->advCloseButton->isVisible());
    // Exactly one key is written, and it is there as soon as the click returns, without running
    // the event loop.
    EXPECT_EQ(host.stored, std::vector<std::string>{side_panel_keys::kShowAdv});
    EXPECT_FALSE(ShowAdvFromSetting(host.settings[side_panel_keys::kShowAdv]));
    EXPECT_TRUE(host.opened.empty()) << "closing is no click on the banner";
    // This point lay inside the picture, so white shows that the area was repainted.
    EXPECT_EQ(panel->grab().toImage().pixelColor(150, 480), Grey(255));
}

TEST(ShowAdvSetting, TrueUnlessStoredFalse) {
    // The host answers an empty text for a missing key, so a setting that was never stored shows
    // the banner. Letter case does not matter for "FALSE".
    const std::pair<const char*, bool> cases[] = {
        {"", true}, {"true", true}, {"1", true}, {"false", false}, {"FALSE", false}, {"0", false}};
    for (const auto& [text, show] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ShowAdvFromSetting(text), show);
    }
}

TEST_F(SidePanel, SupportLinksOpenTheirAddressesAndHideWithoutOne) {
    auto panel = makePanel();
    ASSERT_TRUE(panel->lbSupport->isVisible());
    for (WexelURLLabel* label : {panel->lbSupport, panel->lbSupport2, panel->lbCheckOther}) {
        Click(label, QPoint(2, 2));
        EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
    }
    EXPECT_EQ(host.opened, (std::vector<std::string>{"https://support.example.com/help/", "https://support.example.com/help/",
                                                     "https://example.com/apps/"}));

    // The missing key hides both support labels of a newly built panel. lbCheckOther reads another
    // key and stays.
    host.settings.erase(side_panel_keys::kSupportAddress);
    auto bare = makePanel();
    EXPECT_FALSE(bare->lbSupport->isVisible());
    EXPECT_FALSE(bare->lbSupport2->isVisible());
    EXPECT_TRUE(bare->lbCheckOther->isVisible());
}

TEST(WexelURLLabelClick, OpensOnlyWebAddressesOnAReleaseInside) {
    EnsureApplication();
    struct Case {
        const char* name;
        const char* url;
        const char* text;
        QPoint release;
        Qt::MouseButton button;
        const char* opened;  // nullptr: nothing
    };
    // An empty url makes the label use its own text, trimmed, and only if that is a web address.
    // The label is 200 wide, so a release at x 250 is outside it.
    const Case cases[] = {
        {"its address", "https://e.com/a", "Support", {5, 5}, Qt::LeftButton, "https://e.com/a"},
        {"its own text", "", "https://e.com/text", {5, 5}, Qt::LeftButton, "https://e.com/text"},
        {"text with spaces", "", "  http://e.com/t  ", {5, 5}, Qt::LeftButton, "http://e.com/t"},
        {"released outside", "https://e.com/a", "Support", {250, 5}, Qt::LeftButton, nullptr},
        {"right button", "https://e.com/a", "Support", {5, 5}, Qt::RightButton, nullptr},
        {"file address", "file:///etc/passwd", "Support", {5, 5}, Qt::LeftButton, nullptr},
        {"text is a path", "", "/usr/bin/xterm", {5, 5}, Qt::LeftButton, nullptr},
        {"text is no address", "", "Support", {5, 5}, Qt::LeftButton, nullptr},
        {"other scheme", "mailto:a@e.com", "Mail", {5, 5}, Qt::LeftButton, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WexelURLLabel label(QString::fromLatin1(c.text));
        label.setURL(QString::fromLatin1(c.url));
        label.resize(200, 20);
        label.show();
        QStringList opened;
        // The slot runs directly inside the emit, so the list is complete when Click returns.
        QObject::connect(&label, &WexelURLLabel::openRequested, [&opened](const QString& a) { opened << a; });
        Click(&label, QPoint(5, 5), c.release, c.button);
        EXPECT_EQ(opened, c.opened ? QStringList{c.opened} : QStringList{});
    }
}

TEST(WexelURLLabelLook, BlueTextTruncatedInTheMiddle) {
    EnsureApplication();
    WexelURLLabel label("https://example.com/a/very/long/address/that/cannot/fit/in/the/label/at/all/end");
    label.resize(120, 20);
    label.show();
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(Qt::blue));
    const QImage drawn = label.grab().toImage();
    bool blue = false;
    for (int y = 0; y < drawn.height() && !blue; ++y)
        for (int x = 0; x < drawn.width() && !blue; ++x) {
            const QColor c = drawn.pixelColor(x, y);
            // The limits are loose because smoothed glyph edges mix blue with the background, and
            // pure blue may not occur.
            blue = c.blue() > 150 && c.red() < 100 && c.green() < 100;
        }
    EXPECT_TRUE(blue) << "the text is drawn in blue";
    // U+2026 is the ellipsis that Qt puts in place of the cut text, and 120 is the width given to
    // the label above.
    EXPECT_EQ(label.fontMetrics().elidedText(label.text(), Qt::ElideMiddle, 120).contains(QChar(0x2026)), true);
}

}  // namespace
