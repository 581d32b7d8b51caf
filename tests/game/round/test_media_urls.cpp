/*
 * Tests how stored media references become loadable addresses through fixUrl and fixSeatUrl. It
 * also covers how data URIs decode through tryDecodeBase64Image and how Base64ImageCache keeps
 * their bytes. Both resolvers take the site as an argument, or else use the site derived from the
 * ApiClient base, which one slot sets and then resets.
 */
#include "screens/game/round/media_urls.h"
#include "services/api_client.h"

#include <QTest>

using namespace gameplay;

namespace {

// Site passed explicitly to both resolvers; upload references resolve under its api uploads
// folder.
const QString kSite = QStringLiteral("http://media.test:8080");

} // namespace

class TestMediaUrls final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void resolvers_data();
    void resolvers();
    void resolversUseTheSharedSite();
    void decodeEmbeddedImage_data();
    void decodeEmbeddedImage();
    void embeddedImageCacheKeepsTwenty();
    void undecodableImageIsNotCached();
};

// Input is trimmed, and blank input gives nothing. A leading slash joins the site even when the
// upload marker follows. Otherwise the text after the last marker names an upload. The seat
// resolver keeps absolute addresses holding the marker as they are, and maps assets/ and symbols/
// paths to an upload of their last segment; the game resolver does the reverse. Lists split on '|'
// resolve part by part, and blank parts are dropped.
void TestMediaUrls::resolvers_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("gameScreen");
    QTest::addColumn<QString>("seatScreen");
    const QString uploads = kSite + "/api/uploads/";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("spaces only") << "   "
                                 << ""
                                 << "";
    QTest::newRow("site path with spaces around")
        << "  /media/bg.png " << kSite + "/media/bg.png" << kSite + "/media/bg.png";
    QTest::newRow("site path holding the upload marker")
        << "/api/play-audio?f=a.mp3" << kSite + "/api/play-audio?f=a.mp3"
        << kSite + "/api/play-audio?f=a.mp3";
    QTest::newRow("upload reference")
        << "play-audio?f=spin.mp3" << uploads + "spin.mp3" << uploads + "spin.mp3";
    QTest::newRow("the last marker names the file")
        << "x/play-audio?f=a/play-audio?f=b.mp3" << uploads + "b.mp3" << uploads + "b.mp3";
    QTest::newRow("absolute URL with the marker")
        << "https://cdn.test/play-audio?f=win.mp3" << uploads + "win.mp3"
        << "https://cdn.test/play-audio?f=win.mp3";
    QTest::newRow("absolute URL") << "http://cdn.test/a.png"
                                  << "http://cdn.test/a.png"
                                  << "http://cdn.test/a.png";
    QTest::newRow("packaged path") << "assets/images/chair.png"
                                   << "assets/images/chair.png" << uploads + "chair.png";
    QTest::newRow("symbols path") << "symbols/lion/lion.png"
                                  << "symbols/lion/lion.png" << uploads + "lion.png";
    QTest::newRow("symbols path with the marker: the marker first")
        << "symbols/play-audio?f=z.mp3" << uploads + "z.mp3" << uploads + "z.mp3";
    QTest::newRow("data URI") << "data:image/png;base64,aGk="
                              << "data:image/png;base64,aGk="
                              << "data:image/png;base64,aGk=";
    QTest::newRow("bare name") << "lion.png"
                               << "lion.png"
                               << "lion.png";
    QTest::newRow("list with a blank last part") << "/a.png| " << kSite + "/a.png" << kSite + "/a.png";
    QTest::newRow("list resolved part by part")
        << " /f1.png |play-audio?f=f2.png||https://cdn.test/f3.png|assets/f4.png"
        << kSite + "/f1.png|" + uploads + "f2.png|https://cdn.test/f3.png|assets/f4.png"
        << kSite + "/f1.png|" + uploads + "f2.png|https://cdn.test/f3.png|" + uploads + "f4.png";
    QTest::newRow("list of blanks") << " | "
                                    << ""
                                    << "";
}

void TestMediaUrls::resolvers()
{
    QFETCH(QString, value);
    QFETCH(QString, gameScreen);
    QFETCH(QString, seatScreen);
    QCOMPARE(fixUrl(value, kSite), gameScreen);
    QCOMPARE(fixSeatUrl(value, kSite), seatScreen);
}

// Without a site argument, the site is the ApiClient base minus its trailing api segment, while
// uploads sit under the base itself.
void TestMediaUrls::resolversUseTheSharedSite()
{
    ApiClient::setApiBaseUrlForTests(QStringLiteral("http://127.0.0.1:9/api"));
    QCOMPARE(fixUrl(QStringLiteral("/a.png")), QStringLiteral("http://127.0.0.1:9/a.png"));
    QCOMPARE(fixSeatUrl(QStringLiteral("assets/b.png")),
             QStringLiteral("http://127.0.0.1:9/api/uploads/b.png"));
    // Resets the base so later tests do not inherit it.
    ApiClient::setApiBaseUrlForTests({});
}

// The payload starts after the last comma and is trimmed. No comma, invalid base64 or text outside
// Latin-1 gives no value.
void TestMediaUrls::decodeEmbeddedImage_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("decodes");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("png data URI") << "data:image/png;base64,aGVsbG8=" << true << QByteArray("hello");
    QTest::newRow("blanks around the payload")
        << "data:image/png;base64,  aGVsbG8= " << true << QByteArray("hello");
    QTest::newRow("the last comma starts the payload")
        << "data:image/png;x=a,b;base64,aGk=" << true << QByteArray("hi");
    QTest::newRow("no comma") << "data:image/png;base64" << false << QByteArray();
    QTest::newRow("not base64") << "data:image/png;base64,@@@" << false << QByteArray();
    QTest::newRow("not Latin-1") << "data:image/png;base64,ကျ" << false << QByteArray();
}

void TestMediaUrls::decodeEmbeddedImage()
{
    QFETCH(QString, value);
    QFETCH(bool, decodes);
    QFETCH(QByteArray, bytes);
    const std::optional<QByteArray> decoded = tryDecodeBase64Image(value);
    QCOMPARE(decoded.has_value(), decodes);
    if (decoded) {
        QCOMPARE(*decoded, bytes);
    }
}

// At most 20 entries are kept, and the first stored goes first. bytesFor decodes and stores on a
// miss, while find only looks up. Each image(i) is a data URI whose payload is the base64 of i's
// decimal text, so it decodes back to that text.
void TestMediaUrls::embeddedImageCacheKeepsTwenty()
{
    Base64ImageCache cache;
    const auto image = [](int i) {
        return QStringLiteral("data:image/png;base64,") +
               QString::fromLatin1(QByteArray::number(i).toBase64());
    };
    for (int i = 1; i <= 20; ++i) {
        QCOMPARE(cache.bytesFor(image(i)), std::optional<QByteArray>(QByteArray::number(i)));
    }
    QCOMPARE(cache.size(), 20);
    // A hit reorders nothing: the first one stored is still the first to go.
    QVERIFY(cache.find(image(1)));
    // The 21st entry evicts entry 1 even though entry 1 was just found.
    cache.bytesFor(image(21));
    QCOMPARE(cache.size(), 20);
    QVERIFY(!cache.find(image(1)));
    QVERIFY(cache.find(image(2)));
    QCOMPARE(*cache.find(image(21)), QByteArray("21"));
    cache.clear();
    QCOMPARE(cache.size(), 0);
}

void TestMediaUrls::undecodableImageIsNotCached()
{
    // A failed decode stores nothing, so the cache size stays 0.
    Base64ImageCache cache;
    QCOMPARE(cache.bytesFor(QStringLiteral("data:image/png;base64,@@@")), std::nullopt);
    QCOMPARE(cache.size(), 0);
}

int runMediaUrlTests(int argc, char** argv)
{
    TestMediaUrls tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "test_media_urls.moc"
