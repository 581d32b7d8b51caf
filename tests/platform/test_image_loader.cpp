/*
 * Tests the image loader and its least-recently-used cache, mostly against the fake HTTP client
 * and manual clock that TestEnv supplies, and once against a real loopback server with a disk
 * cache. Pictures enter through load, tryNow, request and precache. The tests then advance or
 * flush the test clock so that delayed fake replies arrive and queued answers are delivered. Each
 * test then checks results, entry counts and bytes, pending fetches, cancellations and live
 * timers. Every loader test builds its own TestEnv or loader.
 */
#include "loopback_server.h"
#include "test_env.h"
#include "test_pictures.h"

#include "platform/clock.h"

#include "platform/http_client.h"
#include "platform/image_loader.h"
#include "platform/lru_cache.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using platform::ImageLoader;
using platform::ImageResult;
using platform::ImageSource;

namespace {

using test_pictures::pngBytes;

// Fake reply carrying a red PNG of the given size, delivered delayMs after the request on the test
// clock; the default 100 ms is why tests advance by 100 or more before checking results.
FakeReply picture(QSize size, int delayMs = 100)
{
    return test_pictures::pictureReply(size, Qt::red, delayMs);
}

// Inline PNG that never touches HTTP; the cache tests rely on each colour giving different bytes,
// and so a different URI and cache entry, at the same size.
QString dataUri(QSize size, QColor colour = Qt::red)
{
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(pngBytes(size, colour).toBase64());
}

// One distinct address per n; the failure tests use 404, 500 and 200 only to pick routes
// registered under those addresses.
QString url(int n)
{
    return QStringLiteral("https://media.example.com/pic%1.png").arg(n);
}

// Collects the results that the loader hands to one context.
struct Receiver {
    // Delivery is tied to this object's lifetime: once it is destroyed, the loader skips the
    // callback, which keeps the lambda's captured this from dangling.
    QObject context;
    QList<ImageResult> results;

    ImageLoader::Callback sink()
    {
        return [this](const ImageResult& r) { results.append(r); };
    }
};

} // namespace

class TestImageLoader final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Count-only eviction: touching url(1) leaves the order 2, 3, 1, so loading url(4) past the
    // limit of three drops url(2).
    void cacheKeepsTheMostRecentlyUsedWithinTheCountLimit()
    {
        TestEnv env;
        ImageLoader& loader = env.images();
        // The byte budget is far above four 10 x 10 pictures, so only the count bound can evict
        // here.
        loader.setLimits(3, 100'000'000);
        for (int n = 1; n <= 3; ++n) {
            env.http().setRoute("GET", url(n), picture({10, 10}));
            QVERIFY(env.await(loader.load(ImageSource::network(url(n))))->ok());
        }
        // Using the oldest makes the second the least recently used.
        QVERIFY(loader.tryNow(ImageSource::network(url(1))));
        env.http().setRoute("GET", url(4), picture({10, 10}));
        QVERIFY(env.await(loader.load(ImageSource::network(url(4))))->ok());
        QCOMPARE(loader.cachedCount(), 3);
        QVERIFY(loader.isCached(ImageSource::network(url(1))));
        QVERIFY(!loader.isCached(ImageSource::network(url(2))));
        QVERIFY(loader.isCached(ImageSource::network(url(3))));
        QVERIFY(loader.isCached(ImageSource::network(url(4))));
    }

    // Byte-bound eviction with red, green, blue and yellow: red and green fill 800, blue evicts
    // red, yellow evicts green, leaving blue and yellow.
    void cacheStaysWithinTheByteBudget()
    {
        TestEnv env;
        ImageLoader& loader = env.images();
        // The defaults are 50 entries and 52,428,800 bytes, which is 50 x 1,048,576.
        QCOMPARE(loader.maxCount(), 50);
        QCOMPARE(loader.maxBytes(), 52'428'800);
        // 10 x 10 ARGB pictures cost 400 bytes each: 800 bytes hold exactly two.
        loader.setLimits(50, 800);
        const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow};
        for (const QColor& colour : colours)
            QVERIFY(loader.tryNow(ImageSource::network(dataUri({10, 10}, colour)))->ok());
        QCOMPARE(loader.cachedCount(), 2);
        QCOMPARE(loader.cachedBytes(), 800);
        QVERIFY(loader.isCached(ImageSource::network(dataUri({10, 10}, Qt::blue))));
        QVERIFY(loader.isCached(ImageSource::network(dataUri({10, 10}, Qt::yellow))));

        // A picture bigger than the whole budget is delivered but not kept.
        const auto big = loader.tryNow(ImageSource::network(dataUri({40, 40})));
        QVERIFY(big->ok());
        QCOMPARE(big->image.size(), QSize(40, 40));
        QVERIFY(!loader.isCached(ImageSource::network(dataUri({40, 40}))));

        // Raising keeps what is there; lowering evicts down to the new limits at once.
        loader.setLimits(1000, 314'572'800);
        QCOMPARE(loader.cachedCount(), 2);
        // Dropping the count limit to one evicts straight away, with no further put needed.
        loader.setLimits(1, 314'572'800);
        QCOMPARE(loader.cachedCount(), 1);

        // A picture costing exactly the whole budget is kept.
        loader.setLimits(50, 400);
        QVERIFY(loader.tryNow(ImageSource::network(dataUri({10, 10}, Qt::cyan)))->ok());
        QVERIFY(loader.isCached(ImageSource::network(dataUri({10, 10}, Qt::cyan))));
        QCOMPARE(loader.cachedBytes(), 400);
    }

    // Trace with limits 10 and 100: a and b cost 80, find(a) makes b the oldest, and c brings the
    // total to 120, so b goes and 80 remain.
    void lruCacheEvictsTheLeastRecentlyUsedFirstByBytes()
    {
        platform::LruCache<QString, int> cache(10, 100);
        // put hands back a pointer to the stored value, or null when the value is not kept.
        QVERIFY(cache.put(QStringLiteral("a"), 1, 40));
        QVERIFY(cache.put(QStringLiteral("b"), 2, 40));
        QCOMPARE(*cache.find(QStringLiteral("a")), 1);
        // 40 more bytes than the budget holds: only the least recently used one goes.
        QVERIFY(cache.put(QStringLiteral("c"), 3, 40));
        QCOMPARE(cache.count(), 2);
        QCOMPARE(cache.bytes(), 80);
        QVERIFY(cache.contains(QStringLiteral("a")));
        QVERIFY(!cache.contains(QStringLiteral("b")));
        QVERIFY(cache.contains(QStringLiteral("c")));

        // The same key again is charged once, at its new cost.
        QVERIFY(cache.put(QStringLiteral("c"), 4, 60));
        QCOMPARE(cache.bytes(), 100);
        QCOMPARE(*cache.find(QStringLiteral("c")), 4);

        // A value larger than the whole budget is not kept and evicts nothing.
        QVERIFY(!cache.put(QStringLiteral("d"), 5, 101));
        QCOMPARE(cache.count(), 2);

        // The count bound on its own step: the oldest goes, the bytes follow.
        cache.setLimits(1, 100);
        QCOMPARE(cache.count(), 1);
        QVERIFY(cache.contains(QStringLiteral("c")));
        QCOMPARE(cache.bytes(), 60);
    }

    // Evicting others moves entries within the table: what put hands back must still be the
    // value it kept, which callers draw at once.
    void lruCachePutHandsBackTheValueItKept()
    {
        // Every put past the 64th evicts one entry, so each returned pointer is checked before the
        // next put can move entries.
        platform::LruCache<QString, QString> cache(64, 1'000'000);
        for (int i = 0; i < 5000; ++i) {
            const QString key = QStringLiteral("picture-%1").arg(i);
            const QString* kept = cache.put(key, key, 1);
            QVERIFY(kept);
            QCOMPARE(*kept, key);
        }
        QCOMPARE(cache.count(), 64);
    }

    // Trace: a1, b2, c4, then find(a) gives the order b, c, a.
    void lruCacheRemoveIfKeepsTheOrderOfTheRest()
    {
        platform::LruCache<QString, int> cache(3, 1000);
        cache.put(QStringLiteral("a"), 1, 1);
        cache.put(QStringLiteral("b"), 2, 2);
        cache.put(QStringLiteral("c"), 3, 4);
        QVERIFY(cache.find(QStringLiteral("a")));
        // Removing c leaves b and a in their order with 1 + 2 = 3 bytes.
        cache.removeIf([](const QString& key, int) { return key == u"c"; });
        QCOMPARE(cache.count(), 2);
        QCOMPARE(cache.bytes(), 3);
        // Oldest first now: b, then a.
        cache.put(QStringLiteral("d"), 4, 8);
        cache.put(QStringLiteral("e"), 5, 16);
        QVERIFY(!cache.contains(QStringLiteral("b")));
        QVERIFY(cache.contains(QStringLiteral("a")));
        QCOMPARE(cache.bytes(), 25);
    }

    // Packaged pictures can be decoded again from the resources at any time; network pictures
    // and data URIs cannot be had again without a fetch or their text.
    void releaseForgetsOnlyPackagedPicturesNoViewHolds()
    {
        // Costs at four bytes a pixel: the packaged 40 x 20 is 3,200, its width-20 decode (20 x
        // 10) 800, the 10 x 10 data URI 400, and the 30 x 20 fetch 2,400.
        TestEnv env;
        ImageLoader& loader = env.images();
        const ImageSource packaged = ImageSource::packaged(QStringLiteral("assets/test/red.png"));
        const ImageSource network = ImageSource::network(url(1));
        const ImageSource embedded = ImageSource::network(dataUri({10, 10}));
        env.http().setRoute("GET", url(1), picture({30, 20}));
        // shown keeps sharing the full-width packaged image, which is what makes that entry count
        // as held below.
        const QImage shown = loader.tryNow(packaged)->image;
        QVERIFY(loader.tryNow(packaged, 20)->ok());
        QVERIFY(loader.tryNow(embedded)->ok());
        Receiver receiver;
        loader.request(network, 0, &receiver.context, receiver.sink());
        // 200 ms is past the 100 ms reply delay, so the network picture is cached before the
        // counts are checked.
        env.clock().advance(200);
        QCOMPARE(receiver.results.size(), 1);
        receiver.results.clear();
        QCOMPARE(loader.cachedCount(), 4);
        QCOMPARE(loader.cachedBytes(), 3200 + 800 + 400 + 2400);

        // Only the width-20 packaged decode is unheld; the network and data-URI entries stay
        // because they cannot be rebuilt without a fetch or their text.
        loader.releaseUnheldPackaged();
        QCOMPARE(loader.cachedCount(), 3);
        QVERIFY(loader.isCached(packaged));
        QVERIFY(!loader.isCached(packaged, 20));
        QVERIFY(loader.isCached(network));
        QVERIFY(loader.isCached(embedded));
        QCOMPARE(loader.cachedBytes(), 3200 + 400 + 2400);
        // The held image still reads as red after the release.
        QCOMPARE(QColor(shown.pixel(5, 5)), QColor(Qt::red));
    }

    // Three waiters, one HTTP request: the two width-400 waiters share one decode, and the width-0
    // waiter gets the full size, so two entries are cached.
    void waitersForOneAddressShareOneFetch()
    {
        TestEnv env;
        ImageLoader& loader = env.images();
        env.http().setRoute("GET", url(1), picture({800, 200}));
        Receiver a, b, c;
        loader.request(ImageSource::network(url(1)), 400, &a.context, a.sink());
        loader.request(ImageSource::network(url(1)), 400, &b.context, b.sink());
        loader.request(ImageSource::network(url(1)), 0, &c.context, c.sink());
        QCOMPARE(loader.pendingFetches(), 1);
        env.clock().advance(100);
        QCOMPARE(env.http().requests().size(), 1);
        QCOMPARE(a.results.size(), 1);
        QCOMPARE(b.results.size(), 1);
        QCOMPARE(c.results.size(), 1);
        // 800 x 200 scaled to width 400 keeps the aspect ratio: 400 x 100.
        QCOMPARE(a.results.first().image.size(), QSize(400, 100));
        // One decode per width: both waiters at 400 got the same picture.
        QCOMPARE(a.results.first().image.cacheKey(), b.results.first().image.cacheKey());
        QCOMPARE(c.results.first().image.size(), QSize(800, 200));
        QCOMPARE(loader.cachedCount(), 2);
        QCOMPARE(loader.pendingFetches(), 0);

        // Cached now: no further fetch, the answer still arrives from the event loop.
        Receiver d;
        loader.request(ImageSource::network(url(1)), 400, &d.context, d.sink());
        // Even a cache hit is answered later, so the callback never runs inside request.
        QVERIFY(d.results.isEmpty());
        // flush runs the queued delivery without moving time forward.
        env.clock().flush();
        QCOMPARE(d.results.size(), 1);
        QCOMPARE(env.http().requests().size(), 1);
    }

    // The waiter's context is destroyed before the reply arrives; only the waiter still alive is
    // called.
    void aWaiterWhoseContextIsGoneIsSkipped()
    {
        TestEnv env;
        ImageLoader& loader = env.images();
        env.http().setRoute("GET", url(1), picture({10, 10}));
        Receiver kept;
        auto gone = std::make_unique<Receiver>();
        int goneCalls = 0;
        loader.request(ImageSource::network(url(1)), 0, &gone->context, [&goneCalls](const ImageResult&) { ++goneCalls; });
        loader.request(ImageSource::network(url(1)), 0, &kept.context, kept.sink());
        gone.reset();
        env.clock().advance(100);
        QCOMPARE(goneCalls, 0);
        QCOMPARE(kept.results.size(), 1);
    }

    // A fetch belongs to the views that asked for it: it goes on while one of them lives, a view
    // rebuilt within one pass of the event loop takes it over, and it is given up once they are
    // all gone; the address is then fetched anew for whoever asks next.
    void aFetchEndsWhenNoOneWhoAskedForItIsLeft()
    {
        TestEnv env;
        ImageLoader& loader = env.images();
        // A 60-second delay keeps the fetch pending for the whole test, so only cancellation can
        // end it.
        env.http().setRoute("GET", url(1), picture({10, 10}, 60'000));
        auto first = std::make_unique<Receiver>();
        auto second = std::make_unique<Receiver>();
        loader.request(ImageSource::network(url(1)), 0, &first->context, first->sink());
        loader.request(ImageSource::network(url(1)), 0, &second->context, second->sink());
        // One asker remains, so the fetch continues and nothing is cancelled.
        first.reset();
        env.clock().flush();
        QCOMPARE(loader.pendingFetches(), 1);
        QCOMPARE(env.http().cancelled(), 0);

        // The last asker goes and a new one asks before the event loop runs, so the same fetch is
        // taken over instead of being cancelled.
        second.reset();
        auto rebuilt = std::make_unique<Receiver>();
        loader.request(ImageSource::network(url(1)), 0, &rebuilt->context, rebuilt->sink());
        env.clock().flush();
        QCOMPARE(loader.pendingFetches(), 1);
        QCOMPARE(env.http().requests().size(), 1);
        QCOMPARE(env.http().cancelled(), 0);

        // With no asker left, the next pass of the event loop cancels the fetch and clears it from
        // the pending count.
        rebuilt.reset();
        env.clock().flush();
        QCOMPARE(loader.pendingFetches(), 0);
        QCOMPARE(env.http().cancelled(), 1);

        // The cancelled fetch left nothing cached, so this request makes a second HTTP request,
        // now answering in 100 ms.
        env.http().setRoute("GET", url(1), picture({10, 10}, 100));
        Receiver next;
        loader.request(ImageSource::network(url(1)), 0, &next.context, next.sink());
        env.clock().advance(100);
        QCOMPARE(env.http().requests().size(), 2);
        QCOMPARE(next.results.size(), 1);
        QVERIFY(next.results.first().ok());
        QVERIFY(loader.isCached(ImageSource::network(url(1))));
    }

    // A screen's pre-caching: a load past its bound goes on while the screen lives, and ends with
    // it; a wait the screen leaves ends at once as failed; what was cached stays cached.
    void precacheOwnedByAScreenEndsWithIt()
    {
        TestEnv env;
        ImageLoader& loader = env.images();
        env.http().setRoute("GET", url(1), picture({10, 10}, 100));
        env.http().setRoute("GET", url(2), picture({10, 10}, 60'000));
        env.http().setRoute("GET", url(3), picture({10, 10}, 60'000));
        // Awaits the precache task and stores its result, so the test can see when the wait ends
        // while it drives the clock; out stays empty until then.
        auto wait = [](QCoro::Task<bool> task, std::optional<bool>* out) -> QCoro::Task<> {
            *out = co_await std::move(task);
        };
        auto screen = std::make_unique<QObject>();
        // url(1) answers in 100 ms, well inside the 5,000 ms bound, so the wait reports true.
        QCOMPARE(env.await(loader.precache(ImageSource::network(url(1)), 0, 5000, screen.get())),
                 std::optional<bool>(true));

        std::optional<bool> slow;
        QCoro::Task<bool> slowLoad = loader.precache(ImageSource::network(url(2)), 0, 5000, screen.get());
        auto slowWait = wait(std::move(slowLoad), &slow);
        // At the bound the wait gives up with false, yet the 60-second fetch is still pending.
        env.clock().advance(5000);
        QCOMPARE(slow, std::optional<bool>(false));
        QCOMPARE(loader.pendingFetches(), 1);
        // Destroying the owning screen cancels the fetch it left behind; url(1), already cached,
        // stays.
        screen.reset();
        env.clock().flush();
        QCOMPARE(loader.pendingFetches(), 0);
        QCOMPARE(env.http().cancelled(), 1);
        QVERIFY(loader.isCached(ImageSource::network(url(1))));

        auto other = std::make_unique<QObject>();
        std::optional<bool> left;
        QCoro::Task<bool> leftLoad = loader.precache(ImageSource::network(url(3)), 0, 5000, other.get());
        auto leftWait = wait(std::move(leftLoad), &left);
        const qint64 before = env.clock().now();
        // The owner goes before any time passes: the wait ends false at once, the clock has not
        // moved, and the fetch is the second cancelled.
        other.reset();
        env.clock().flush();
        QCOMPARE(left, std::optional<bool>(false));
        QCOMPARE(env.clock().now(), before);
        QCOMPARE(env.http().cancelled(), 2);
        // The bound's timer went with the wait.
        QCOMPARE(env.clock().activeTimerCount(), 0);
    }

    // Widths only shrink, keeping aspect ratio: 1000 x 500 at 400 becomes 400 x 200, 300 wide
    // stays 300, width 0 means no limit, and 1000 x 1000 at 250 becomes 250 x 250.
    void decodeWidthScalesDownOnlyAndIsPartOfTheKey_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<int>("width");
        QTest::addColumn<QSize>("decoded");
        QTest::newRow("wider than the limit") << QSize(1000, 500) << 400 << QSize(400, 200);
        QTest::newRow("narrower than the limit") << QSize(300, 600) << 400 << QSize(300, 600);
        QTest::newRow("no limit") << QSize(1000, 500) << 0 << QSize(1000, 500);
        QTest::newRow("card at 2.5 x 100") << QSize(1000, 1000) << 250 << QSize(250, 250);
    }
    // After the load, only the requested width is cached, and two widths of one address give
    // different cache keys.
    void decodeWidthScalesDownOnlyAndIsPartOfTheKey()
    {
        QFETCH(QSize, source);
        QFETCH(int, width);
        QFETCH(QSize, decoded);
        TestEnv env;
        env.http().setRoute("GET", url(1), picture(source));
        const auto result = env.await(env.images().load(ImageSource::network(url(1)), width));
        QVERIFY(result && result->ok());
        QCOMPARE(result->image.size(), decoded);
        QVERIFY(env.images().isCached(ImageSource::network(url(1)), width));
        QVERIFY(!env.images().isCached(ImageSource::network(url(1)), width + 1));
        QVERIFY(ImageLoader::cacheKey(ImageSource::network(url(1)), 400) !=
                ImageLoader::cacheKey(ImageSource::network(url(1)), 900));
    }

    void precacheStopsWaitingAtItsBoundWhileTheLoadGoesOn()
    {
        TestEnv env;
        ImageLoader& loader = env.images();
        // url(1) takes 8,000 ms, longer than the 5,000 ms bound; url(2) takes 300 ms.
        env.http().setRoute("GET", url(1), picture({10, 10}, 8000));
        env.http().setRoute("GET", url(2), picture({10, 10}, 300));
        const qint64 start = env.clock().now();
        // The wait returns false exactly at the bound, 5,000 ms after start, while the load keeps
        // going.
        QCOMPARE(env.await(loader.precache(ImageSource::network(url(1)), 0, 5000)), std::optional<bool>(false));
        QCOMPARE(env.clock().now() - start, 5000);
        QVERIFY(!loader.isCached(ImageSource::network(url(1))));
        // 5,000 + 3,000 reaches the 8,000 ms reply, so the picture is now cached with no one
        // waiting.
        env.clock().advance(3000);
        QVERIFY(loader.isCached(ImageSource::network(url(1))));

        QCOMPARE(env.await(loader.precache(ImageSource::network(url(2)), 0, 5000)), std::optional<bool>(true));
        // 5,000 + 3,000 + 300 = 8,300 ms since start.
        QCOMPARE(env.clock().now() - start, 8300);
        // The bound's timer does not outlive the wait, stopped or not: the loader lives as long as
        // the program and would keep one for every picture precached.
        QCOMPARE(env.clock().activeTimerCount(), 0);
        env.clock().flush();
        // The loader is checked for leftover Timer children too, not just for timers still running
        // on the clock.
        QCOMPARE(loader.findChildren<platform::Timer*>().size(), 0);

        // An error status also ends the precache wait with false instead of waiting out the bound.
        env.http().setRoute("GET", url(3), FakeReply::json(404, "{}", 50));
        QCOMPARE(env.await(loader.precache(ImageSource::network(url(3)), 0, 5000)), std::optional<bool>(false));
    }

    // HTTP rows go through a fetch; other schemes, file URLs, bare paths and malformed data URIs
    // are turned down before any request.
    void failedLoadsAreReportedWithTheirReason_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("fetched");
        QTest::addColumn<QString>("errorStart");
        QTest::newRow("not found") << url(404) << true << "HTTP status 404";
        QTest::newRow("transport") << url(500) << true << "Socket error";
        QTest::newRow("not a picture") << url(200) << true << "Invalid image data";
        QTest::newRow("other scheme") << "ftp://media.example.com/a.png" << false << "Unsupported";
        QTest::newRow("file url") << "file:///etc/passwd" << false << "Unsupported";
        QTest::newRow("bare path") << "/etc/passwd" << false << "Unsupported";
        QTest::newRow("malformed data uri") << "data:image/png;base64,@@@" << false << "Malformed";
    }
    void failedLoadsAreReportedWithTheirReason()
    {
        QFETCH(QString, address);
        QFETCH(bool, fetched);
        QFETCH(QString, errorStart);
        TestEnv env;
        env.http().setRoute("GET", url(404), FakeReply::json(404, "<html>", 50));
        // A reset connection reports a socket error, not an HTTP status.
        env.http().setRoute("GET", url(500), FakeReply::failure(platform::http_errors::connectionReset(), 50));
        env.http().setRoute("GET", url(200), FakeReply::json(200, "not a picture", 50));
        const auto result = env.await(env.images().load(ImageSource::network(address)));
        QVERIFY(result);
        QVERIFY(!result->ok());
        QVERIFY2(result->error.startsWith(errorStart), qPrintable(result->error));
        QVERIFY(result->image.isNull());
        QCOMPARE(env.http().requests().size(), fetched ? 1 : 0);
        // A failed load leaves no cache entry.
        QCOMPARE(env.images().cachedCount(), 0);
    }

    void mediaRequestsCarryNoCredentials()
    {
        TestEnv env;
        // Puts a token into the secure store, so any token copied into the media request would
        // show up in its headers.
        env.secure().values.insert(QStringLiteral("velmora_secure_token"), QStringLiteral("secret"));
        env.http().setRoute("GET", url(1), picture({10, 10}));
        QVERIFY(env.await(env.images().load(ImageSource::network(url(1))))->ok());
        const platform::HttpRequest& sent = env.http().requests().first();
        QCOMPARE(sent.method, QByteArray("GET"));
        QVERIFY(sent.headers.isEmpty());
        QVERIFY(sent.body.isEmpty());
    }

    // The same data URI twice gives the same shared image and one entry, keyed by a digest under
    // 64 characters rather than by the full URI.
    void dataUriIsDecodedOnceAndKeptUnderItsDigest()
    {
        TestEnv env;
        const QString uri = dataUri({12, 6});
        const auto first = env.images().tryNow(ImageSource::network(uri));
        const auto second = env.images().tryNow(ImageSource::network(uri));
        QVERIFY(first && first->ok());
        QCOMPARE(first->image.size(), QSize(12, 6));
        QCOMPARE(second->image.cacheKey(), first->image.cacheKey());
        QCOMPARE(env.images().cachedCount(), 1);
        QVERIFY(ImageLoader::cacheKey(ImageSource::network(uri), 0).size() < 64);
        QVERIFY(env.http().requests().isEmpty());
        // Percent-encoded payloads are data URIs too.
        QCOMPARE(platform::image_rules::dataUriBytes(QStringLiteral("data:text/plain,a%20b")), QByteArray("a b"));
        // No comma separates the header from a payload, so no bytes are returned.
        QVERIFY(!platform::image_rules::dataUriBytes(QStringLiteral("data:image/png;base64")));
    }

    // Only a plain relative name, in exact case and with no empty, parent or backslash segments,
    // maps under ":/"; every other name maps to an empty string and fails to load.
    void packagedNamesResolveIntoTheResourcesOnly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("resource");
        QTest::newRow("packaged") << "assets/test/red.png" << ":/assets/test/red.png";
        QTest::newRow("leading slash") << "/assets/test/red.png" << "";
        QTest::newRow("absolute") << "/etc/passwd" << "";
        QTest::newRow("climbing out") << "assets/../etc/passwd" << "";
        QTest::newRow("climbing deeper") << "assets/test/../../../etc/passwd" << "";
        QTest::newRow("backslash") << "assets\\test\\red.png" << "";
        QTest::newRow("resource syntax") << ":/assets/test/red.png" << "";
        QTest::newRow("case differs") << "Assets/test/red.png" << "";
        QTest::newRow("empty segment") << "assets//test/red.png" << "";
    }
    // Name resolution and loading are checked together, and neither may issue an HTTP request.
    void packagedNamesResolveIntoTheResourcesOnly()
    {
        QFETCH(QString, name);
        QFETCH(QString, resource);
        QCOMPARE(platform::image_rules::resourcePathOf(name), resource);
        TestEnv env;
        const auto result = env.images().tryNow(ImageSource::packaged(name));
        QVERIFY(result);
        QCOMPARE(result->ok(), !resource.isEmpty());
        QVERIFY(env.http().requests().isEmpty());
    }

    // A real file is placed at the relative name under a new working directory, and the packaged
    // lookup must still fail.
    void packagedNameNeverReadsTheFileSystem()
    {
        // A real file at the same relative path, beside the working directory, is not a packaged picture.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("assets/disk")));
        QFile file(dir.filePath(QStringLiteral("assets/disk/red.png")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pngBytes({4, 4}));
        file.close();
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        TestEnv env;
        const auto result = env.images().tryNow(ImageSource::packaged(QStringLiteral("assets/disk/red.png")));
        // The working directory is restored before any check, because a failed QVERIFY returns
        // from the function early.
        QDir::setCurrent(previous);
        QVERIFY(result && !result->ok());
        QVERIFY(result->error.startsWith(u"Packaged image not found"));
    }

    // The packaged picture is 40 x 20; width 20 gives 20 x 10, and the two widths take two
    // entries.
    void packagedPicturesAreCachedPerWidth()
    {
        TestEnv env;
        const auto full = env.images().tryNow(ImageSource::packaged(QStringLiteral("assets/test/red.png")));
        const auto narrow = env.images().tryNow(ImageSource::packaged(QStringLiteral("assets/test/red.png")), 20);
        QCOMPARE(full->image.size(), QSize(40, 20));
        QCOMPARE(narrow->image.size(), QSize(20, 10));
        QCOMPARE(env.images().cachedCount(), 2);
        QCOMPARE(QColor(full->image.pixel(5, 5)), QColor(Qt::red));
    }

    // Two runs, each with a new loader but the same disk folder, against a real server with a real
    // clock: the second run is served from disk and the server still counts one request.
    void aPictureOnDiskIsNotFetchedAgainByTheNextRun()
    {
        LoopbackServer server;
        QVERIFY(server.listen());
        LoopbackServer::Answer answer = LoopbackServer::Answer::json(200, pngBytes({30, 20}));
        // As the media host answers: fresh for an hour (a stored copy is used past that too).
        answer.headers = {{"Content-Type", "image/png"}, {"Cache-Control", "public, max-age=3600"}};
        server.reply(answer);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        platform::RealClock clock;
        const ImageSource source = ImageSource::network(server.url(QStringLiteral("/api/uploads/thumb.png")));
        // Each run starts with an empty picture cache in memory and the same folder on disk.
        auto run = [&] {
            // Replies are capped at http_limits::kMediaReplyBytes; the disk cache is limited to
            // 10,000,000 bytes.
            auto http = std::make_unique<platform::NetworkHttpClient>(clock, platform::http_limits::kMediaReplyBytes);
            http->useDiskCache(home.filePath(QStringLiteral("images")), 10'000'000);
            ImageLoader loader(std::move(http), clock);
            // waitFor blocks until the load finishes, running the event loop meanwhile.
            return QCoro::waitFor(loader.load(source));
        };
        const ImageResult first = run();
        QVERIFY2(first.ok(), qPrintable(first.error));
        QCOMPARE(server.received.size(), 1);
        const ImageResult second = run();
        QVERIFY2(second.ok(), qPrintable(second.error));
        QCOMPARE(second.image.size(), QSize(30, 20));
        QCOMPARE(server.received.size(), 1);
    }

    // Limits set through imageCache() show through images(), so both name the same loader;
    // 314,572,800 is 300 x 1,048,576.
    void envServesTheLoaderAsTheCacheLimits()
    {
        TestEnv env;
        platform::Env::get().imageCache().setLimits(1000, 314'572'800);
        QCOMPARE(platform::Env::get().images().maxCount(), 1000);
        QCOMPARE(platform::Env::get().images().maxBytes(), 314'572'800);
    }
};

// Runs the tests under a non-GUI application object.
QTEST_GUILESS_MAIN(TestImageLoader)
#include "test_image_loader.moc"
