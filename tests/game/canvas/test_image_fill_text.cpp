/*
 * Checks the amount text filled with a picture, painted into a transparent probe image: gold
 * pixels before the picture's reply arrives, and the picture's colours inside the letters after
 * it. Each test builds its own TestEnv, whose fake HTTP routes answer after set delays once its
 * clock is advanced by hand or by runUntil. A spy on the view's changed signal marks that a
 * picture landed, and hasPicture and the fixture's pixel counts confirm it. Tests that switch to
 * the dark theme's font put the application font back with a scope guard.
 */
#include "overlays_fixture.h"

#include "config/theme.h"
#include "screens/game/canvas/image_fill_text.h"
#include "screens/game/round/media_urls.h"

#include "test_env.h"
#include "test_pictures.h"

#include <QApplication>
#include <QPainter>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>

using namespace overlays_fixture;
using gameplay::ImageFillAnimText;

namespace {

const QString kFirst = QStringLiteral("http://cdn.test/first.png");
const QString kSecond = QStringLiteral("http://cdn.test/second.png");
const QString kText = QStringLiteral("888");
// Where the view is painted in the probe picture.
constexpr int kAt = 20;

// Paints at scale 1.0 into an image kAt pixels larger on every side, so a 100.3 x 134.4 view gives
// 141 x 175; the image starts transparent, so any probe off the ink reads alpha 0.
QImage paintView(ImageFillAnimText& view)
{
    const QSizeF size = view.size();
    QImage image(int(std::ceil(size.width())) + 2 * kAt, int(std::ceil(size.height())) + 2 * kAt,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view.paint(painter, QPointF(kAt, kAt), 1.0);
    return image;
}

// The text's line box in the probe picture: under the 4.8 inset, 96 x 1.4 high.
QRect lineBox(const ImageFillAnimText& view)
{
    // Starts 5 rows below kAt, the inset rounded up, and truncates the 134.4 height, so with kAt
    // 20 it spans rows 25 to 158.
    return QRect(kAt, kAt + 5, int(view.size().width()), 134);
}

QByteArray bandedPng(QSize size, double topShare, QColor top, QColor rest)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(rest);
    // Rows 0 up to int(height × topShare) take the top colour, so 100 × 0.4 gives 40 green rows
    // over 60 blue ones.
    QPainter(&image).fillRect(QRect(0, 0, size.width(), int(size.height() * topShare)), top);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoded as PNG bytes, so the fake reply serves them like a downloaded file.
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// The amount filled with a picture: gold until the picture arrives, the picture through the
// letters after, an address change starting over, embedded pictures at once.
class TestImageFillText final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void goldUntilThePictureArrivesThenThePictureThroughTheLetters()
    {
        TestEnv env;
        env.http().setRoute("GET", kFirst, test_pictures::pictureReply(QSize(40, 10), Qt::blue, 100));
        ImageFillAnimText view(kText, kFirst, 96, QString());
        QSignalSpy changed(&view, &ImageFillAnimText::changed);
        const QRect box = lineBox(view);
        // Above the digits, inside the text's box.
        const QPoint boxProbe(kAt + int(view.size().width() / 2), kAt + 5 + 14);

        // Painted before the clock moves, so the 100 ms reply has not arrived yet.
        const QImage first = paintView(view);
        QVERIFY(countIn(first, box, isGold) > 500);
        QCOMPARE(countIn(first, box, isBlue), 0);
        // Row 39 lies above the digits but inside the line box, so alpha 0 there shows that no box
        // background is drawn.
        QCOMPARE(qAlpha(first.pixel(boxProbe)), 0);

        // runUntil moves the clock until the spy sees one change, giving up after 1000 ms.
        QVERIFY(env.runUntil([&] { return changed.size() == 1; }, 1000));
        const QImage filled = paintView(view);
        QVERIFY(countIn(filled, box, isBlue) > 500);
        QCOMPARE(countIn(filled, box, isGold), 0);
        // No shadow of the box behind the letters.
        QCOMPARE(qAlpha(filled.pixel(boxProbe)), 0);
        // Nothing but the letters shows the picture.
        QCOMPARE(countIn(filled, QRect(0, 0, filled.width(), kAt), isBlue), 0);
        // One request only: painting again did not fetch the picture a second time.
        QCOMPARE(env.http().requestsTo(QStringLiteral("/first.png")).size(), 1);
    }

    // Only the letters show: no box or shadow around them, on the page at the density of each
    // common window (the letters are rendered at it). The gold text before the picture marks the
    // letters; a pixel more than one away from its ink stays fully transparent once filled.
    void pixelsOutsideTheLettersStayTransparent_data()
    {
        // The burmese flag makes the test paint with the dark theme's font.
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("density");
        QTest::addColumn<bool>("burmese");
        QTest::newRow("1,445 at 1") << "1,445" << 1.0 << false;
        QTest::newRow("1,445 at 1280 x 720") << "1,445" << 1.28 << false;
        QTest::newRow("1,445 at 1920 x 1080") << "1,445" << 1.92 << false;
        QTest::newRow("Burmese digits at 1920 x 1080") << QStringLiteral("၁,၄၄၅") << 1.92 << true;
    }
    void pixelsOutsideTheLettersStayTransparent()
    {
        QFETCH(QString, text);
        QFETCH(double, density);
        QFETCH(bool, burmese);
        TestEnv env;
        const QFont before = QApplication::font();
        if (burmese)
            QApplication::setFont(AppTheme::darkTheme().font());
        // The guard puts the font back even when a failed check returns early.
        const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
        env.http().setRoute("GET", kFirst, test_pictures::pictureReply(QSize(40, 10), Qt::blue, 100));
        ImageFillAnimText view(text, kFirst, 96, QString());
        QSignalSpy changed(&view, &ImageFillAnimText::changed);
        auto paintAt = [&] {
            const QSizeF size = view.size() * density;
            QImage image(int(std::ceil(size.width())) + 2 * kAt, int(std::ceil(size.height())) + 2 * kAt,
                         QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            // Translating before scaling keeps the margin at kAt device pixels at any density, and
            // passing density to paint renders the letters at it.
            painter.translate(kAt, kAt);
            painter.scale(density, density);
            view.paint(painter, QPointF(0, 0), density);
            return image;
        };
        // The gold paint, taken before the picture arrives, is the map of where ink may lie.
        const QImage gold = paintAt();
        QVERIFY(env.runUntil([&] { return changed.size() == 1; }, 1000));
        const QImage filled = paintAt();
        QVERIFY(countIn(filled, filled.rect(), isBlue) > 500);
        // A pixel counts as letter if it or any of its eight neighbours carries gold ink, which
        // allows one pixel of antialiasing drift.
        auto nearLetters = [&gold](int x, int y) {
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const QPoint p(x + dx, y + dy);
                    if (gold.rect().contains(p) && qAlpha(gold.pixel(p)) > 0)
                        return true;
                }
            }
            return false;
        };
        int outside = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < filled.height(); ++y) {
            for (int x = 0; x < filled.width(); ++x) {
                if (qAlpha(filled.pixel(x, y)) == 0 || nearLetters(x, y))
                    continue;
                // Only the first stray pixel's position is kept, for the failure message.
                if (outside++ == 0)
                    first = QPoint(x, y);
            }
        }
        QVERIFY2(
            outside == 0,
            qPrintable(
                QStringLiteral("%1 pixels, the first at %2,%3").arg(outside).arg(first.x()).arg(first.y())));
    }

    void anotherAddressGoesBackToGoldAndIgnoresTheOldLoad()
    {
        TestEnv env;
        env.http().setRoute("GET", kFirst, test_pictures::pictureReply(QSize(40, 10), Qt::red, 100));
        env.http().setRoute("GET", kSecond, test_pictures::pictureReply(QSize(40, 10), Qt::blue, 300));
        ImageFillAnimText view(kText, kFirst, 96, QString());
        QSignalSpy changed(&view, &ImageFillAnimText::changed);
        // At 50 ms neither reply has come, so the switch to kSecond happens while the first load
        // is still pending.
        env.clock().advance(50);
        view.update(kText, kSecond, QString());
        const QRect box = lineBox(view);
        QVERIFY(countIn(paintView(view), box, isGold) > 500);

        // The first picture arrives: it no longer reaches the view.
        env.clock().advance(100);
        // At 150 ms the first reply, due at 100 ms, has come back, yet no change is signalled and
        // no red reaches the box.
        QCOMPARE(changed.size(), 0);
        QVERIFY(!view.hasPicture());
        const QImage waiting = paintView(view);
        QVERIFY(countIn(waiting, box, isGold) > 500);
        QCOMPARE(countIn(waiting, box, isRed), 0);

        // The blue picture comes only from the second route, after its 300 ms delay.
        QVERIFY(env.runUntil([&] { return changed.size() == 1; }, 1000));
        const QImage filled = paintView(view);
        QVERIFY(countIn(filled, box, isBlue) > 500);
        QCOMPARE(countIn(filled, box, isRed), 0);

        // The same address again keeps the picture.
        view.update(QStringLiteral("999"), kSecond, QString());
        // The text changed but the address did not, so the loaded picture stays.
        QVERIFY(view.hasPicture());
    }

    void aPictureOfAnotherAspectIsStretchedToTheTextBox()
    {
        TestEnv env;
        // Tall where the text box is wide: its top 40 % green, the rest blue.
        FakeReply reply;
        // 10 x 100, so stretching it to the wide box squeezes it across and spreads its 40 green
        // rows over 40 % of the height.
        reply.body = bandedPng(QSize(10, 100), 0.4, Qt::green, Qt::blue);
        reply.delayMs = 10;
        env.http().setRoute("GET", kFirst, reply);
        ImageFillAnimText view(QStringLiteral("8888"), kFirst, 96, QString());
        QSignalSpy changed(&view, &ImageFillAnimText::changed);
        QVERIFY(env.runUntil([&] { return changed.size() == 1; }, 1000));
        const QImage filled = paintView(view);
        // Stretched, the band's edge lies 40 % down the 134.4 line box: 53.8 under its top.
        const int edge = kAt + 5 + 54;
        // Ends three rows short of the edge at row 79 (20 + 5 + 54), covering rows 20 to 75, and
        // reaches 10 pixels past each side of the text.
        const QRect above(kAt - 10, kAt, int(view.size().width()) + 20, edge - 3 - kAt);
        // Starts three rows past the edge, at 82, which leaves out the rows around the edge where
        // smoothing may blend green and blue.
        const QRect below(kAt - 10, edge + 3, int(view.size().width()) + 20, 80);
        QVERIFY(countIn(filled, above, isGreen) > 200);
        QCOMPARE(countIn(filled, above, isBlue), 0);
        QVERIFY(countIn(filled, below, isBlue) > 200);
        QCOMPARE(countIn(filled, below, isGreen), 0);
    }

    // With the Burmese face the game draws in, ၆ rises above the text's line box: filled with the
    // picture, the letters reach as far as they do in gold.
    void lettersPastTheLineBoxKeepAllTheirInk()
    {
        TestEnv env;
        const QFont before = QApplication::font();
        QApplication::setFont(AppTheme::darkTheme().font());
        const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
        env.http().setRoute("GET", kFirst, test_pictures::pictureReply(QSize(40, 10), Qt::blue, 100));
        ImageFillAnimText view(QStringLiteral("၁၆"), kFirst, 96, QString());
        QSignalSpy changed(&view, &ImageFillAnimText::changed);
        // The gold paint records how far the ink reaches above the line box.
        const QImage gold = paintView(view);
        QVERIFY(env.runUntil([&] { return changed.size() == 1; }, 1000));
        const QImage filled = paintView(view);

        const std::optional<std::pair<int, int>> goldRows = rowsWith(gold, gold.rect(), isGold);
        const std::optional<std::pair<int, int>> blueRows = rowsWith(filled, filled.rect(), isBlue);
        QVERIFY(goldRows && blueRows);
        // Checks the premise: the gold ink starts above row 25, the top of the line box.
        QVERIFY2(goldRows->first < lineBox(view).top(), qPrintable(QString::number(goldRows->first)));
        // The picture-filled rows must match the gold span within one row at both ends, so letters
        // clipped to the line box would fail here.
        QVERIFY2(std::abs(blueRows->first - goldRows->first) <= 1 &&
                     std::abs(blueRows->second - goldRows->second) <= 1,
                 qPrintable(QStringLiteral("gold %1..%2, picture %3..%4")
                                .arg(goldRows->first)
                                .arg(goldRows->second)
                                .arg(blueRows->first)
                                .arg(blueRows->second)));
    }

    void anEmbeddedPictureComesFromTheScreensCacheAtOnce()
    {
        TestEnv env;
        const QString uri = QStringLiteral("data:image/png;base64,") +
                            QString::fromLatin1(test_pictures::pngBytes(QSize(4, 4), Qt::blue).toBase64());
        QStringList asked;
        // Records each value the view passes in, then decodes it with tryDecodeBase64Image.
        auto embedded = [&asked](const QString& value) {
            asked << value;
            return gameplay::tryDecodeBase64Image(value);
        };
        ImageFillAnimText view(kText, uri, 96, QString(), embedded);
        // Checked right after construction, with no clock advance, so the picture came from the
        // callback at once.
        QVERIFY(view.hasPicture());
        // Asked exactly once, with the full data address.
        QCOMPARE(asked, QStringList{uri});
        QVERIFY(countIn(paintView(view), lineBox(view), isBlue) > 500);
        // No HTTP request went out for the embedded picture.
        QVERIFY(env.http().requests().isEmpty());
    }

    void withoutAPictureTheTextStaysGold_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("missing picture") << kFirst;
        QTest::newRow("empty address") << QString();
        QTest::newRow("embedded without a comma") << QStringLiteral("data:image/png;base64");
        QTest::newRow("embedded, not a picture") << QStringLiteral("data:image/png;base64,AAAA");
    }
    void withoutAPictureTheTextStaysGold()
    {
        QFETCH(QString, address);
        TestEnv env;
        // Only kFirst has a route, and it answers 404 after 20 ms.
        env.http().setRoute("GET", kFirst, FakeReply::json(404, "missing", 20));
        ImageFillAnimText view(kText, address, 96, QString());
        QSignalSpy changed(&view, &ImageFillAnimText::changed);
        // 200 ms is ten times the reply's delay, so any load would have finished by now.
        env.clock().advance(200);
        QCOMPARE(changed.size(), 0);
        QVERIFY(!view.hasPicture());
        // Each failed or absent picture leaves the text in gold.
        QVERIFY(countIn(paintView(view), lineBox(view), isGold) > 500);
    }

    void aViewRemovedBeforeItsPictureArrivesIsLeftAlone()
    {
        TestEnv env;
        env.http().setRoute("GET", kFirst, test_pictures::pictureReply(QSize(4, 4), Qt::blue, 100));
        // Construction sends the request, which the count below confirms after the view is gone.
        auto view = std::make_unique<ImageFillAnimText>(kText, kFirst, 96, QString());
        // Destroyed while its reply, due at 100 ms, is still pending.
        view.reset();
        // The reply arrives after the view is gone, and the test passes only if this runs through.
        env.clock().advance(200);
        QCOMPARE(env.http().requestsTo(QStringLiteral("/first.png")).size(), 1);
    }
};

// Returns qExec's count of failed test functions, which the overlays main adds to those of its
// other suites.
int runImageFillTextTests(int argc, char** argv)
{
    TestImageFillText suite;
    return QTest::qExec(&suite, argc, argv);
}

#include "test_image_fill_text.moc"
