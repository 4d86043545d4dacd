// The pieces of the banner fetch on their own: which addresses may be fetched or opened, the
// document's parser, the picture's decoder and the private cache.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include "DesktopApp/SidePanel/BannerCache.h"
#include "DesktopApp/SidePanel/BannerPicture.h"
#include "DesktopApp/SidePanel/QVXMLParser.h"
#include "side_panel_support.h"

using namespace side_panel_test;

namespace {

// Feeds literal inputs straight to the address checks, the parser, the decoder and the cache, so
// no server, panel or network takes part. Tables of cases run under SCOPED_TRACE, which names the
// failing row. The address checks depend on LoopbackTestMode, which holds while an object of that
// type lives, so the place where a test declares it decides what the test checks. The Cache
// fixture gives each test a temporary folder of its own, and LogCapture shows whether a refusal
// left a warning.
TEST(BannerAddresses, OnlyHttpsIsFetchedAndLoopbackHttpOnlyInTestMode) {
    struct Case {
        const char* address;
        bool web;        // a link may open it
        bool fetched;    // outside test mode
        bool inTestMode;
    };
    const Case cases[] = {
        {"https://example.com/b.xml", true, true, true},
        {"HTTPS://example.com/b.xml", true, true, true},
        {"http://example.com/b.xml", true, false, false},
        {"http://127.0.0.1:8080/b.xml", true, false, true},
        {"http://[::1]:8080/b.xml", true, false, true},
        {"http://localhost/b.xml", true, false, false},
        {"http://127.0.0.1.example.com/b.xml", true, false, false},
        {"file:///etc/passwd", false, false, false},
        {"ftp://example.com/b.xml", false, false, false},
        {"javascript:alert(1)", false, false, false},
        {"https:///nohost", false, false, false},
        {"/xml/b.xml", false, false, false},
        {"example.com/b.xml", false, false, false},
        {"", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // StrictMode stops QUrl from repairing the text, so each row judges the address as
        // written.
        const QUrl url(QString::fromLatin1(c.address), QUrl::StrictMode);
        EXPECT_EQ(IsWebPageAddress(url), c.web);
        EXPECT_EQ(IsFetchableAddress(url), c.fetched);
        LoopbackTestMode testMode;
        EXPECT_EQ(IsFetchableAddress(url), c.inTestMode);
    }
}

TEST(BannerAddresses, RedirectsNeverGoToALessSafeScheme) {
    // With the mode on, the loopback address may be fetched by itself, so its refusal below comes
    // from the step down from https and not from the target.
    LoopbackTestMode testMode;
    const QUrl secure("https://example.com/a"), loopback("http://127.0.0.1/a");
    EXPECT_TRUE(IsAllowedRedirect(secure, QUrl("https://cdn.example.com/b")));
    EXPECT_FALSE(IsAllowedRedirect(secure, loopback)) << "https to http, even to loopback";
    EXPECT_TRUE(IsAllowedRedirect(loopback, QUrl("http://127.0.0.1/b")));
    EXPECT_TRUE(IsAllowedRedirect(loopback, secure));
    EXPECT_FALSE(IsAllowedRedirect(loopback, QUrl("http://example.com/b")));
    EXPECT_FALSE(IsAllowedRedirect(secure, QUrl("file:///etc/passwd")));
}

TEST(BannerDocument, CollectsTheThreeTrimmedTextsWhereverTheyStand) {
    QVXMLParser parser;
    // WebURLR lies deeper than the other two, and the texts carry line breaks, a tab, an escaped
    // ampersand and a CDATA section. "\r\n 1234 \t" has to come out as 1234 and &amp; as a plain
    // &.
    parser.setData(
        "<?xml version='1.0'?><root><other>  x </other><list><item>"
        "<WebURLR>\n  https://e.com/?a=1&amp;b=2\n</WebURLR></item></list>"
        "<imagesizeR>\r\n 1234 \t</imagesizeR><PictureR><![CDATA[ https://e.com/p.png ]]></PictureR>"
        "<PictureR>   </PictureR><Unknown>y</Unknown></root>");
    ASSERT_TRUE(parser.start());
    const QMap<QString, QString> expected = {
        {"PictureR", "https://e.com/p.png"}, {"imagesizeR", "1234"}, {"WebURLR", "https://e.com/?a=1&b=2"}};
    EXPECT_EQ(parser.getInfo(), expected) << "an empty later text keeps the earlier one; other elements are left out";
    EXPECT_EQ(BannerImageSize(parser.getInfo()), 1234);
}

TEST(BannerDocument, StatedSizeIsADecimalCountOrZero) {
    // Leading zeros do not mean octal: "0012" is 12. The row of twenty nines exceeds the largest
    // qint64, 9223372036854775807, and must give 0 instead of a wrapped number.
    const std::pair<const char*, qint64> cases[] = {
        {"5", 5}, {"0012", 12}, {"", 0}, {"-5", 0}, {"12kB", 0}, {"0x10", 0}, {"99999999999999999999", 0}};
    for (const auto& [text, size] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(BannerImageSize({{"imagesizeR", QString::fromLatin1(text)}}), size);
    }
    // A document without the element counts the same as one with an empty text.
    EXPECT_EQ(BannerImageSize({}), 0);
}

TEST(BannerDocument, ParseErrorsAreLoggedAndExternalEntitiesNeverRead) {
    LogCapture log;
    QVXMLParser broken;
    // PictureR is never closed, so the end tag of root does not match and the document is not well
    // formed.
    broken.setData("<root><PictureR>https://e.com/p.png</root>");
    EXPECT_FALSE(broken.start());
    EXPECT_FALSE(log.captured().isEmpty());

    QTemporaryDir folder;
    QFile secret(folder.path() + "/secret.txt");
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("SECRET");
    // Closing flushes the text to disk, so a parser that did follow the entity would find it
    // there.
    secret.close();
    QVXMLParser entity;
    entity.setData("<?xml version='1.0'?><!DOCTYPE root [<!ENTITY x SYSTEM 'file://" + secret.fileName().toUtf8() +
                   "'>]><root><PictureR>https://e.com/&x;.png</PictureR></root>");
    // The result is left open on purpose: the parser may reject the document or skip the entity,
    // as long as the file's text does not turn up in the value.
    entity.start();
    EXPECT_FALSE(entity.getInfo().value("PictureR").contains("SECRET"));
}

// A one-pixel GIF (Qt has no GIF writer).
const QByteArray kGif = QByteArray::fromHex(
    "47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b");

TEST(BannerPicture, DecodesPngJpegAndGifByTheirContent) {
    EnsureApplication();
    const std::pair<const char*, QByteArray> pictures[] = {
        {"png", Encoded(Filled(30, 10, Qt::red), "png")},
        {"jpeg", Encoded(Filled(30, 10, Qt::red), "jpeg")},
        {"gif", kGif},
    };
    for (const auto& [format, bytes] : pictures) {
        SCOPED_TRACE(format);
        EXPECT_FALSE(DecodeBannerPicture(bytes).isNull());
    }
    // Unequal sides show that width and height are not swapped.
    EXPECT_EQ(DecodeBannerPicture(pictures[0].second).size(), QSize(30, 10));
}

TEST(BannerPicture, RefusesOtherFormatsAndPicturesOverTheLimits) {
    EnsureApplication();
    LogCapture log;
    // Forty bytes of a PNG hold its 8-byte signature and 25-byte header chunk, so the size is
    // readable but the pixels are missing. The 4096 by 2049 picture keeps both sides within 4096
    // and fails only on its product, one row more than the accepted 4096 by 2048 below.
    const std::pair<const char*, QByteArray> refused[] = {
        {"bmp", Encoded(Filled(30, 10, Qt::red), "bmp")},
        {"svg text", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>"},
        {"truncated png", Encoded(Filled(30, 10, Qt::red), "png").left(40)},
        {"empty", QByteArray()},
        {"wider than 4096", Encoded(Filled(4097, 1, Qt::red), "png")},
        {"taller than 4096", Encoded(Filled(1, 4097, Qt::red), "png")},
        {"more pixels than the memory limit", Encoded(Filled(4096, 2049, Qt::red), "png")},
    };
    for (const auto& [name, bytes] : refused) {
        SCOPED_TRACE(name);
        // The capture spans the whole loop, so the count is taken anew for each row; otherwise one
        // logged refusal would cover for the silent ones.
        const int logged = log.captured().size();
        EXPECT_TRUE(DecodeBannerPicture(bytes).isNull());
        EXPECT_GT(log.captured().size(), logged) << "each refusal is logged";
    }
    EXPECT_FALSE(DecodeBannerPicture(Encoded(Filled(4096, 2048, Qt::red), "png")).isNull()) << "at the limit";
}

class Cache : public ::testing::Test {
protected:
    QString path(const char* name) const { return folder.path() + "/" + name; }
    static QByteArray contents(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    QTemporaryDir folder;
};

TEST_F(Cache, NamesFilesByAHashOfTheAddressInsideItsFolder) {
    const BannerCache cache(folder.path() + "/c");
    // Dot segments here and encoded slashes in the next address would climb out of the folder if
    // any part of the address reached the file name.
    const QString a = cache.pathFor(QUrl("https://e.com/a/../../../etc/passwd"));
    const QString b = cache.pathFor(QUrl("https://e.com/..%2F..%2Fx"));
    for (const QString& p : {a, b}) {
        EXPECT_TRUE(p.startsWith(folder.path() + "/c/banner-")) << p.toStdString();
        // The part after the prefix is 64 characters long for either address.
        EXPECT_EQ(p.size(), (folder.path() + "/c/banner-").size() + 64);
    }
    EXPECT_NE(a, b);
    // The same address must give the same path again, or a stored picture could not be found
    // later.
    EXPECT_EQ(a, cache.pathFor(QUrl("https://e.com/a/../../../etc/passwd")));
}

TEST_F(Cache, WritesWholeFilesInAPrivateFolder) {
    // Neither c nor d exists yet, so both levels have to be created before the first write can
    // succeed.
    const BannerCache cache(folder.path() + "/c/d");
    const QString file = cache.pathFor(QUrl("https://e.com/p.png"));
    ASSERT_TRUE(cache.write(file, "first"));
    // Overwrites the existing file. Appending would leave 11 bytes, "firstsecond", instead of the
    // 6 checked below.
    ASSERT_TRUE(cache.write(file, "second"));
    EXPECT_EQ(contents(file), "second");
    EXPECT_EQ(BannerCache::cachedSize(file), 6);
    QByteArray bytes;
    ASSERT_TRUE(BannerCache::read(file, bytes));
    EXPECT_EQ(bytes, "second");
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(cache.folder()).constData(), &st), 0);
    // The mask drops the file type bits; what is left must grant access to the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(BannerCache::remove(file));
    EXPECT_EQ(BannerCache::cachedSize(file), -1);
}

TEST_F(Cache, NeverWritesReadsOrDeletesThroughALink) {
    // Uses the existing temporary folder itself, so the link can be placed before the cache has
    // written anything.
    const BannerCache cache(folder.path());
    const QString victim = path("victim.txt");
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    v.write("keep me");
    v.close();
    const QString file = cache.pathFor(QUrl("https://e.com/p.png"));
    // The link stands at the very path the cache computes, so following it in any call below would
    // touch the victim file.
    ASSERT_EQ(symlink(QFile::encodeName(victim).constData(), QFile::encodeName(file).constData()), 0);

    LogCapture log;
    EXPECT_FALSE(cache.write(file, "overwritten"));
    EXPECT_EQ(BannerCache::cachedSize(file), -1) << "a link is no cached file";
    QByteArray bytes;
    EXPECT_FALSE(BannerCache::read(file, bytes));
    EXPECT_FALSE(BannerCache::remove(file));
    EXPECT_EQ(contents(victim), "keep me");
    EXPECT_TRUE(QFileInfo(file).isSymLink()) << "the link itself stays";
    EXPECT_FALSE(log.captured().isEmpty());
}

}  // namespace
