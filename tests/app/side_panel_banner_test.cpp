// The banner as a user's start meets it: the document, the picture, the cache and every refusal,
// against a loopback HTTP server.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <optional>

#include "DesktopApp/SidePanel/BannerController.h"
#include "side_panel_support.h"

using namespace side_panel_test;

namespace {

const QByteArray kDocumentPath = "/xml/banner.xml";

// A null QString leaves its element out, while an empty or blank one writes the element with that
// text; the refusal cases need both. Text goes in unescaped, so a caller has to write & as &amp;
// itself.
QByteArray Document(const QString& picture, const QString& size, const QString& link) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<banner>\n";
    if (!picture.isNull()) xml += "  <PictureR>" + picture.toUtf8() + "</PictureR>\n";
    if (!size.isNull()) xml += "  <imagesizeR>" + size.toUtf8() + "</imagesizeR>\n";
    if (!link.isNull()) xml += "  <WebURLR>" + link.toUtf8() + "</WebURLR>\n";
    return xml + "</banner>\n";
}

// One start of the application: a controller over the host and the cache, run until settled.
struct Start {
    // Empty until advImageReady arrives, which tells "nothing shown" apart from a signal that
    // carried a null image.
    std::optional<QImage> shown;
    QString link;
    // False when the controller was still fetching as the wait ran out.
    bool settled = false;
};

// A test publishes a document, calls start() once for each launch it wants to imitate, then checks
// the result, the requests the server saw and the files in the cache. The server, settings and
// folder outlive a single start(), so a second call meets the cache and settings left by the
// first, as a real relaunch would.
class Banner : public ::testing::Test {
protected:
    // Before the fixture's server is made: sockets need the application's event loop.
    static void SetUpTestSuite() { EnsureApplication(); }
    // The address can only be set once the server exists, as it comes from server.url(). Every
    // test begins with a 40 by 20 red PNG on offer but no document; it publishes that itself.
    void SetUp() override {
        host.settings[side_panel_keys::kBannerAddress] = server.url(kDocumentPath).toStdString();
        picture = Encoded(Filled(40, 20, Qt::red), "png");
        server.route("/img/ad.png", Reply::Ok(picture));
    }
    // Only names the folder. Nothing here creates it, so a test can check that the banner didn't
    // either.
    QString cacheFolder() const { return folder.path() + "/cache"; }
    // Hidden and system entries are listed as well, so a leftover temporary file would spoil the
    // counts. A folder that doesn't exist gives an empty list.
    QStringList cachedFiles() const { return QDir(cacheFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System); }
    void publish(const QByteArray& document) { server.route(kDocumentPath, Reply::Ok(document)); }
    // States the byte count of picture as it is now, so call it again after changing picture, or
    // the document will state the old size.
    void publishGood() { publish(Document(server.url("/img/ad.png"), QString::number(picture.size()), "https://example.com/offer")); }

    // Runs one controller from creation to destruction. The signals are connected before start()
    // so that none is missed. The transfer timeout is half the wait: with 2000 ms a silent server
    // is given up after 1000 ms, which leaves time to see the controller settle by itself.
    Start start(int timeoutMs = 10000) {
        Start result;
        BannerController banner(host, BannerCache(cacheFolder()));
        banner.setTransferTimeout(timeoutMs / 2);
        QObject::connect(&banner, &BannerController::advImageReady, [&result](const QImage& image) { result.shown = image; });
        QObject::connect(&banner, &BannerController::advURLReady, [&result](const QString& link) { result.link = link; });
        banner.start();
        result.settled = WaitUntil([&banner] { return !banner.isFetching(); }, timeoutMs);
        return result;
    }

    // Lets the banner fetch over plain http from the loopback server. Without it those addresses
    // are refused too, as the last test shows; with it, plain http to other hosts is still
    // refused.
    LoopbackTestMode testMode;
    LoopbackHttpServer server;
    FakeHost host;
    QTemporaryDir folder;
    QByteArray picture;
};

TEST_F(Banner, NoAddressMakesNoRequestAndShowsNothing) {
    host.settings.erase(side_panel_keys::kBannerAddress);
    // The server has a good document ready, so the absence of requests can only come from the
    // missing setting.
    publishGood();
    LogCapture log;
    BannerController banner(host, BannerCache(cacheFolder()));
    bool shown = false;
    QObject::connect(&banner, &BannerController::advImageReady, [&shown] { shown = true; });
    banner.start();
    EXPECT_FALSE(banner.isFetching());
    // Gives a request that was started late the time to reach the server before the list is
    // checked.
    RunEventsFor(200);
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_FALSE(shown);
    EXPECT_TRUE(log.captured().isEmpty()) << "nothing fails";
    EXPECT_FALSE(QFileInfo::exists(cacheFolder()));
}

TEST_F(Banner, GoodDocumentShowsTheTrimmedPictureAndCachesItPrivately) {
    // Blanks and line breaks surround all three values and have to be trimmed before use: the size
    // must still parse as a number and the address must still be fetchable. The &amp; is XML
    // escaping and comes out as a plain & in the link.
    publish(Document("  \n  " + server.url("/img/ad.png") + " \n", "\n " + QString::number(picture.size()) + " \n",
                     "\n\t https://example.com/offer?a=1&amp;b=2  \n"));
    const Start first = start();
    ASSERT_TRUE(first.settled);
    ASSERT_TRUE(first.shown.has_value());
    EXPECT_EQ(first.shown->size(), QSize(40, 20));
    EXPECT_EQ(first.shown->pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(first.link, "https://example.com/offer?a=1&b=2");
    EXPECT_EQ(server.requests, QStringList({kDocumentPath, "/img/ad.png"}));

    const QStringList files = cachedFiles();
    ASSERT_EQ(files.size(), 1);
    // The name is a fixed prefix and 64 hex digits, with nothing readable from the address in it.
    EXPECT_TRUE(QRegularExpression("^banner-[0-9a-f]{64}$").match(files[0]).hasMatch()) << files[0].toStdString();
    QFile cached(cacheFolder() + "/" + files[0]);
    ASSERT_TRUE(cached.open(QIODevice::ReadOnly));
    EXPECT_EQ(cached.readAll(), picture);
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(cacheFolder()).constData(), &st), 0);
    // The mask keeps the permission bits only; 0700 lets the owner alone list or enter the folder.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // The next start finds the picture of the stated size in the cache: the document is the one request.
    const Start second = start();
    ASSERT_TRUE(second.shown.has_value());
    EXPECT_EQ(second.shown->size(), QSize(40, 20));
    EXPECT_EQ(server.requests, QStringList({kDocumentPath, "/img/ad.png", kDocumentPath}));
}

TEST_F(Banner, ClosedBannerStaysHiddenUntilANewPictureIsPublished) {
    publishGood();
    ASSERT_TRUE(start().shown.has_value());
    // The setting is stored as text, not as a bool.
    host.settings[side_panel_keys::kShowAdv] = "false";  // the user closed it

    const Start later = start();
    EXPECT_TRUE(later.settled);
    EXPECT_FALSE(later.shown.has_value()) << "the cached picture is not shown once closed";
    // Still the one request from the first start: the later start fetched the document, found the
    // stated size in the cache and left the picture alone.
    EXPECT_EQ(server.requestsFor("/img/ad.png"), 1);

    // A picture of another size is fetched and shown in that run, closed or not.
    picture = Encoded(Filled(60, 30, Qt::blue), "png");
    server.route("/img/ad.png", Reply::Ok(picture));
    // A new picture is noticed by its stated byte count, not by its content or address, which
    // stays the same here. The test therefore relies on the two PNGs having different lengths;
    // with equal ones the cached file would count as current.
    publishGood();
    const Start changed = start();
    ASSERT_TRUE(changed.shown.has_value());
    EXPECT_EQ(changed.shown->size(), QSize(60, 30));
    EXPECT_EQ(cachedFiles().size(), 1) << "the old picture was replaced";
}

// A document the banner refuses: no banner and nothing cached.
struct Refusal {
    const char* name;
    // Given the address of the served picture and its true byte count, so that a case can bend one
    // value and keep the others good.
    std::function<QByteArray(const QString& pictureUrl, qint64 size)> document;
    // True where the document alone gives no ground to refuse and the size is compared with the
    // bytes that arrive. A size that is missing, 0 or not a number falls in this group too.
    bool pictureRequested;
};

TEST_F(Banner, RefusedDocumentsShowNothingAndCacheNothing) {
    // Each case spoils one thing. For a picture of n bytes, n + 1 and n - 1 show that the size
    // must match exactly, in both directions. The largest size allowed is 5 * 1024 * 1024 =
    // 5242880, so 5242881 is over by one byte and is turned down before the picture is requested.
    const std::vector<Refusal> cases = {
        {"size one more", [](const QString& p, qint64 n) { return Document(p, QString::number(n + 1), "https://e.com"); }, true},
        {"size one less", [](const QString& p, qint64 n) { return Document(p, QString::number(n - 1), "https://e.com"); }, true},
        {"size missing", [](const QString& p, qint64) { return Document(p, QString(), "https://e.com"); }, true},
        {"size 0", [](const QString& p, qint64) { return Document(p, "0", "https://e.com"); }, true},
        {"size not a number", [](const QString& p, qint64) { return Document(p, "lots", "https://e.com"); }, true},
        {"picture missing", [](const QString&, qint64 n) { return Document(QString(), QString::number(n), "https://e.com"); }, false},
        {"picture empty", [](const QString&, qint64 n) { return Document(" \n ", QString::number(n), "https://e.com"); }, false},
        {"link missing", [](const QString& p, qint64 n) { return Document(p, QString::number(n), QString()); }, false},
        {"link empty", [](const QString& p, qint64 n) { return Document(p, QString::number(n), "  "); }, false},
        {"picture ends in /", [](const QString& p, qint64 n) { return Document(p + "/", QString::number(n), "https://e.com"); }, false},
        {"picture ends in /.", [](const QString& p, qint64 n) { return Document(p + "/.", QString::number(n), "https://e.com"); }, false},
        {"picture ends in /..", [](const QString& p, qint64 n) { return Document(p + "/..", QString::number(n), "https://e.com"); }, false},
        {"stated size over 5 MiB", [](const QString& p, qint64) { return Document(p, "5242881", "https://e.com"); }, false},
        {"picture over plain http elsewhere", [](const QString&, qint64 n) { return Document("http://192.0.2.1/ad.png", QString::number(n), "https://e.com"); }, false},
        {"picture from a file", [](const QString&, qint64 n) { return Document("file:///etc/hostname", QString::number(n), "https://e.com"); }, false},
        {"not a document", [](const QString&, qint64) { return QByteArray("<banner><PictureR>x</banner>"); }, false},
        {"empty answer", [](const QString&, qint64) { return QByteArray(); }, false},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests are counted per case. The cache isn't cleared, but each case checks that it is
        // still empty, so no case can feed the next.
        server.requests.clear();
        publish(c.document(server.url("/img/ad.png"), picture.size()));
        const Start result = start();
        EXPECT_TRUE(result.settled);
        EXPECT_FALSE(result.shown.has_value());
        EXPECT_TRUE(cachedFiles().isEmpty()) << cachedFiles().join(",").toStdString();
        EXPECT_EQ(server.requestsFor("/img/ad.png"), c.pictureRequested ? 1 : 0);
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "failures are logged, never shown";
}

TEST_F(Banner, PictureAddressesNeverChooseTheCachedPath) {
    // Whatever the address holds, the picture lands in the cache folder under our own name.
    for (const char* path : {"/img/..%2Fescape.png", "/img/a/../../escape.png", "/img/.hidden"}) {
        SCOPED_TRACE(path);
        // Set as the fallback and not under a route, so the picture is served in whatever form the
        // path reaches the server.
        server.fallback = Reply::Ok(picture);
        publish(Document(server.url(path), QString::number(picture.size()), "https://e.com"));
        EXPECT_TRUE(start().shown.has_value());
    }
    for (const QString& name : cachedFiles()) EXPECT_TRUE(name.startsWith("banner-")) << name.toStdString();
    // Looks one level up: a picture that had escaped the cache folder would appear beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"cache"});
}

// The 300 bytes match the stated size, which is all the cache asks for. Whether they are a picture
// is only found out when they are to be shown, so both starts show nothing, and the second does so
// without another download.
TEST_F(Banner, CachedBytesThatAreNoPictureStayCachedAndAreNotShown) {
    const QByteArray junk(300, 'x');
    server.route("/img/ad.png", Reply::Ok(junk));
    publish(Document(server.url("/img/ad.png"), "300", "https://e.com"));
    LogCapture log;
    EXPECT_FALSE(start().shown.has_value());
    ASSERT_EQ(cachedFiles().size(), 1);
    EXPECT_FALSE(start().shown.has_value());
    EXPECT_EQ(server.requestsFor("/img/ad.png"), 1) << "the cached file of the stated size is reused";
    EXPECT_TRUE(log.contains("not a PNG, JPEG or GIF"));
}

TEST_F(Banner, OversizedPicturesAreRefused) {
    LogCapture log;
    // Too many pixels for its small file.
    const QByteArray wide = Encoded(Filled(5000, 2, Qt::green), "png");
    server.route("/img/wide.png", Reply::Ok(wide));
    publish(Document(server.url("/img/wide.png"), QString::number(wide.size()), "https://e.com"));
    EXPECT_FALSE(start().shown.has_value());
    EXPECT_TRUE(log.contains("too large"));
    EXPECT_EQ(cachedFiles().size(), 1) << "its bytes matched the stated size, so they stay cached";

    // More bytes than any picture may have, with the stated size small: aborted while arriving.
    const QByteArray huge(6 * 1024 * 1024, 'p');
    server.route("/img/huge.png", Reply::Streamed(huge));
    publish(Document(server.url("/img/huge.png"), "1000", "https://e.com"));
    EXPECT_FALSE(start().shown.has_value());
    EXPECT_TRUE(log.contains("more than the 5242880 bytes allowed"));
    EXPECT_EQ(cachedFiles().size(), 1) << "nothing more was cached";
}

TEST_F(Banner, OversizedDocumentsAreAbortedBeforeAnyPicture) {
    QByteArray padded = Document(server.url("/img/ad.png"), QString::number(picture.size()), "https://e.com");
    // 70 * 1024 = 71680 spaces alone exceed the 65536 bytes a document may have. They sit in an
    // XML comment ahead of the root element, so the document stays well formed and its length is
    // the only thing wrong with it.
    padded.insert(padded.indexOf("<banner>"), "<!--" + QByteArray(70 * 1024, ' ') + "-->");
    // The two rounds reach the limit by different ways, told apart by the log text: an announced
    // length is refused at once, while a streamed answer is cut off when the bytes received pass
    // the limit.
    for (bool withLength : {true, false}) {
        SCOPED_TRACE(withLength ? "announced" : "streamed");
        LogCapture log;
        server.route(kDocumentPath, withLength ? Reply::Ok(padded) : Reply::Streamed(padded));
        EXPECT_FALSE(start().shown.has_value());
        EXPECT_TRUE(log.contains(withLength ? "announces" : "sent more than the 65536 bytes")) << log.captured().join("\n").toStdString();
    }
    EXPECT_EQ(server.requestsFor("/img/ad.png"), 0);
}

TEST_F(Banner, NetworkFailuresAreLoggedAndNotRetried) {
    struct Case {
        const char* name;
        Reply reply;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"error status", Reply::Answer(404, "gone"), "server replied"},
        {"server error", Reply::Answer(500, "oops"), "server replied"},
        {"no answer", Reply::Silent(), ""},
        {"redirect to plain http elsewhere", Reply::Redirect(302, "http://192.0.2.1/x.xml"), "Refused the redirect"},
        {"redirect to a file", Reply::Redirect(302, "file:///etc/passwd"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        server.requests.clear();
        server.route(kDocumentPath, c.reply);
        // The short wait sets a transfer timeout of 1000 ms, which is what ends the case where the
        // server never answers.
        const Start result = start(2000);
        EXPECT_TRUE(result.settled);
        EXPECT_FALSE(result.shown.has_value());
        // Some cases expect no particular wording, but they too must leave something in the log.
        EXPECT_FALSE(log.captured().isEmpty());
        EXPECT_TRUE(log.contains(c.logged)) << log.captured().join("\n").toStdString();
        EXPECT_EQ(server.requests, QStringList{kDocumentPath}) << "one request, never retried";
    }
}

TEST_F(Banner, RedirectBetweenFetchableAddressesIsFollowed) {
    publishGood();
    // Counterpart to the redirects refused above: this target is on the loopback server, which
    // test mode allows, so the document and then its picture are fetched as usual.
    server.route("/old.xml", Reply::Redirect(301, server.url(kDocumentPath).toUtf8()));
    host.settings[side_panel_keys::kBannerAddress] = server.url("/old.xml").toStdString();
    EXPECT_TRUE(start().shown.has_value());
    EXPECT_EQ(server.requests, QStringList({"/old.xml", kDocumentPath, "/img/ad.png"}));
}

// Uses no fixture, and so no LoopbackTestMode: here even the loopback server's own address is
// refused. The application must exist before the server, as its sockets need the event loop.
TEST(BannerOutsideTestMode, PlainHttpIsNeverRequested) {
    EnsureApplication();
    LoopbackHttpServer server;
    server.route("/xml/banner.xml", Reply::Ok("<banner/>"));
    FakeHost host;
    QTemporaryDir folder;
    for (const QString& address : {server.url("/xml/banner.xml"), QString("http://192.0.2.1/b.xml"),
                                   QString("ftp://127.0.0.1/b.xml"), QString("file:///etc/hostname"), QString("b.xml")}) {
        SCOPED_TRACE(address.toStdString());
        LogCapture log;
        host.settings[side_panel_keys::kBannerAddress] = address.toStdString();
        BannerController banner(host, BannerCache(folder.path()));
        banner.start();
        // The refusal happens inside start() itself, so it can be checked without running events.
        EXPECT_FALSE(banner.isFetching());
        EXPECT_TRUE(log.contains("only https addresses are fetched"));
    }
    // One wait serves all five addresses. Only the first points at this server; the others are
    // judged by the log and by isFetching().
    RunEventsFor(200);
    EXPECT_TRUE(server.requests.isEmpty());
}

}  // namespace
