/*
 * Checks the three picture views and the box-fitting arithmetic they share, using the fake clock
 * and fake HTTP client from TestEnv. Data-driven tests pin down each view's pure planning
 * function: address trimming, packaged versus network, decode width and fade length. Widget tests
 * then build real views, advance the clock past the fake server's delays, and inspect the decoded
 * image, size hint, fallback widget and request log. Calls supplies the error and fallback
 * builders, so a test can count and read every failure a view reports.
 */
#include "widget_fixture.h"

#include "widgets/image_box.h"
#include "widgets/image_slot.h"
#include "widgets/safe_image.h"
#include "widgets/smart_cached_image.h"
#include "widgets/smart_image.h"

#include <QLabel>
#include <QTest>

using namespace widget_fixture;

// Registers the plan enums with the meta-type system so QTest::addColumn and QFETCH can carry them
// as data columns.
Q_DECLARE_METATYPE(SmartImage::Plan::Kind)
Q_DECLARE_METATYPE(CachedNetworkImage::Plan::Kind)

namespace {

// Error and fallback builders that record what they were called with.
struct Calls {
    // One entry per builder call, in call order; the tests read it by index to tell the failures
    // apart.
    QStringList seen;

    SmartImage::ErrorBuilder errorBuilder()
    {
        // The lambda captures this, so the Calls object has to outlive every view that may still
        // invoke the returned builder.
        return [this](QWidget* parent, const QString& error) {
            seen.append(error);
            // The label is parented to the widget the view passes in, so that widget owns and
            // deletes it; tests detect it with qobject_cast<QLabel*>.
            return new QLabel(QStringLiteral("error"), parent);
        };
    }
    CachedNetworkImage::FallbackBuilder fallbackBuilder()
    {
        return [this](QWidget* parent, const QString& url, const QString& error) {
            // Both arguments are joined as url#error in one string; with an empty url and an empty
            // error the entry is just "#".
            seen.append(url + u'#' + error);
            return new QLabel(QStringLiteral("fallback"), parent);
        };
    }
};

} // namespace

class TestImageViews final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void safeImageTrimsAndShowsNothingForBlank_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("address");
        QTest::newRow("empty") << "" << "";
        // Whitespace-only input counts as blank, so addressOf yields no value and value_or turns
        // that into an empty string.
        QTest::newRow("spaces only") << "   " << "";
        // Spaces and tabs are trimmed from both ends before the address is used.
        QTest::newRow("surrounding spaces") << "  https://m/a.png \t" << "https://m/a.png";
    }
    void safeImageTrimsAndShowsNothingForBlank()
    {
        QFETCH(QString, url);
        QFETCH(QString, address);
        QCOMPARE(SafeImage::addressOf(url).value_or(QString()), address);
    }

    void safeImageIs270HighDecodedAt400AndEmptyOnFailure()
    {
        TestEnv env;
        // The 800 x 400 source is answered by the fake server 100 ms after the request.
        servePicture(env, "avatar.png", {800, 400});
        serveMissing(env, "gone.png");
        SafeImage blank(QStringLiteral("   "));
        SafeImage shown(QStringLiteral("  ") + mediaUrl("avatar.png") + QStringLiteral("  "));
        SafeImage broken(mediaUrl("gone.png"));
        // 100 ms lets both served replies arrive; the blank view never issues a request, hence
        // exactly two.
        env.clock().advance(100);
        QCOMPARE(env.http().requests().size(), 2);
        QCOMPARE(env.http().requests().first().url.toString(), mediaUrl("avatar.png"));
        QCOMPARE(blank.sizeHint(), QSize(0, 0));
        // Decoded at width 400, so the 2:1 source shrinks to 400 x 200.
        QCOMPARE(shown.box().slot().image().size(), QSize(400, 200));
        // The view is 270 high and keeps the 2:1 ratio, which makes it 540 wide.
        QCOMPARE(shown.sizeHint(), QSize(540, 270));
        QCOMPARE(shown.box().fit(), BoxFit::Contain);
        // A failed load builds no fallback widget and collapses the view to zero size.
        QVERIFY(!broken.box().fallbackView());
        QCOMPARE(broken.box().slot().state(), ImageSlot::State::Failed);
        QCOMPARE(broken.sizeHint(), QSize(0, 0));
    }

    void smartImageDecision_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<double>("width");
        QTest::addColumn<SmartImage::Plan::Kind>("kind");
        QTest::addColumn<int>("decodeWidth");
        using K = SmartImage::Plan::Kind;
        // Only a truly empty string is an error, and plan.error is then "empty".
        QTest::newRow("empty") << "" << -1.0 << K::Error << 0;
        // SmartImage does not trim the way SafeImage does, so a single space is planned as a
        // network address.
        QTest::newRow("blank is an address") << " " << -1.0 << K::Network << 900;
        // A relative assets path is packaged and needs no decode width.
        QTest::newRow("packaged") << "assets/images/x.png" << 100.0 << K::Packaged << 0;
        QTest::newRow("leading slash is network") << "/assets/images/x.png" << -1.0 << K::Network << 900;
        // The decode width is 2.5 times the layout width: 100 gives 250.
        QTest::newRow("width 100") << "https://m/a.png" << 100.0 << K::Network << 250;
        // 33.3 x 2.5 = 83.25, which is truncated to 83 rather than rounded.
        QTest::newRow("width truncated") << "https://m/a.png" << 33.3 << K::Network << 83;
        // Without a width the decode width defaults to 900.
        QTest::newRow("no width") << "https://m/a.png" << -1.0 << K::Network << 900;
    }
    void smartImageDecision()
    {
        QFETCH(QString, url);
        QFETCH(double, width);
        QFETCH(SmartImage::Plan::Kind, kind);
        QFETCH(int, decodeWidth);
        // Negative table widths map to std::nullopt, so the plan sees no width.
        const auto plan = SmartImage::plan(url, width < 0 ? std::nullopt : std::optional<double>(width));
        QCOMPARE(plan.kind, kind);
        QCOMPARE(plan.decodeWidth, decodeWidth);
        QCOMPARE(plan.error, url.isEmpty() ? QStringLiteral("empty") : QString());
    }

    void smartImageHandsEveryFailureToItsErrorBuilder()
    {
        TestEnv env;
        serveMissing(env, "gone.png");
        servePicture(env, "card.png", {1000, 1000});
        Calls calls;
        SmartImage empty({.url = QString(), .errorBuilder = calls.errorBuilder()});
        SmartImage missingPackaged({.url = kMissing, .errorBuilder = calls.errorBuilder()});
        SmartImage gone({.url = mediaUrl("gone.png"), .errorBuilder = calls.errorBuilder()});
        // A 1000 x 1000 picture in a 100 x 100 view is decoded 250 wide, following the 2.5 factor.
        SmartImage card({.url = mediaUrl("card.png"), .width = 100, .height = 100, .errorBuilder = calls.errorBuilder()});
        SmartImage packaged({.url = kRed, .errorBuilder = calls.errorBuilder()});
        env.clock().advance(100);
        // Three failures reach the builder: the empty url, the missing packaged file and the 404.
        // The loaded card and the packaged picture report nothing.
        QCOMPARE(calls.seen.size(), 3);
        QCOMPARE(calls.seen[0], QStringLiteral("empty"));
        QVERIFY(calls.seen[1].startsWith(u"Packaged image not found"));
        QCOMPARE(calls.seen[2], QStringLiteral("HTTP status 404"));
        QVERIFY(qobject_cast<QLabel*>(gone.box().fallbackView()));
        QCOMPARE(card.box().slot().image().size(), QSize(250, 250));
        QCOMPARE(card.sizeHint(), QSize(100, 100));
        QCOMPARE(packaged.sizeHint(), QSize(40, 20));
        // Packaged pictures never go to the network.
        QCOMPARE(env.http().requests().size(), 2);
    }

    void cachedImageDecision_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("memCacheWidth");
        QTest::addColumn<CachedNetworkImage::Plan::Kind>("kind");
        QTest::addColumn<int>("decodeWidth");
        QTest::addColumn<int>("fadeMs");
        using K = CachedNetworkImage::Plan::Kind;
        // An empty url selects the caller's fallback, with no decode width and no fade.
        QTest::newRow("empty") << "" << 800 << K::Fallback << 0 << 0;
        // Packaged pictures take memCacheWidth as their decode width but never fade in.
        QTest::newRow("packaged, no fade") << "assets/images/bg.png" << 800 << K::Packaged << 800 << 0;
        // A leading slash is not treated as packaged; without memCacheWidth the decode width is 0,
        // meaning full size.
        QTest::newRow("leading slash is network") << "/assets/images/bg.png" << -1 << K::Network << 0 << 500;
        // Network pictures fade in over 500 ms.
        QTest::newRow("home background") << "https://m/bg.png" << 800 << K::Network << 800 << 500;
        QTest::newRow("full size") << "https://m/bg.png" << -1 << K::Network << 0 << 500;
    }
    void cachedImageDecision()
    {
        QFETCH(QString, url);
        QFETCH(int, memCacheWidth);
        QFETCH(CachedNetworkImage::Plan::Kind, kind);
        QFETCH(int, decodeWidth);
        QFETCH(int, fadeMs);
        const auto plan =
            CachedNetworkImage::plan(url, memCacheWidth < 0 ? std::nullopt : std::optional<int>(memCacheWidth));
        QCOMPARE(plan.kind, kind);
        QCOMPARE(plan.decodeWidth, decodeWidth);
        QCOMPARE(plan.fadeMs, fadeMs);
    }

    void cachedImageFallsBackOrTakesNoSpace()
    {
        TestEnv env;
        Calls calls;
        CachedNetworkImage missing({.imageUrl = kMissing, .fallbackBuilder = calls.fallbackBuilder()});
        CachedNetworkImage empty({.imageUrl = QString(), .fallbackBuilder = calls.fallbackBuilder()});
        // With no fallback builder nothing is shown and the size hint is zero.
        CachedNetworkImage bare({.imageUrl = QString()});
        // A builder may return nullptr, and the view then takes no space either.
        CachedNetworkImage nothing({.imageUrl = QString(),
                                    .fallbackBuilder = [](QWidget*, const QString&, const QString&) -> QWidget* {
                                        return nullptr;
                                    }});
        CachedNetworkImage slash({.imageUrl = QLatin1Char('/') + kRed, .fallbackBuilder = calls.fallbackBuilder()});
        // bare has no builder and nothing's builder records nothing, so only missing, empty and
        // slash add entries.
        QCOMPARE(calls.seen.size(), 3);
        QVERIFY(calls.seen[0].startsWith(kMissing + QStringLiteral("#Packaged image not found")));
        // The empty url comes with an empty error, so the joined entry is just the separator.
        QCOMPARE(calls.seen[1], QStringLiteral("#"));
        // The slash path is neither packaged nor fetched; it fails at once with an error starting
        // "Unsupported".
        QVERIFY(calls.seen[2].startsWith(QLatin1Char('/') + kRed + QStringLiteral("#Unsupported")));
        QVERIFY(qobject_cast<QLabel*>(missing.box().fallbackView()));
        QCOMPARE(bare.sizeHint(), QSize(0, 0));
        QCOMPARE(nothing.sizeHint(), QSize(0, 0));
        // None of these views reached the network, the leading-slash one included.
        QVERIFY(env.http().requests().isEmpty());
    }

    void networkPictureFadesInWhenItArrives()
    {
        TestEnv env;
        // A 2000 x 1000 blue picture, served after the default 100 ms.
        servePicture(env, "bg.png", {2000, 1000}, Qt::blue);
        CachedNetworkImage view({.imageUrl = mediaUrl("bg.png"), .memCacheWidth = 800});
        // Nothing is visible before the picture arrives.
        QCOMPARE(view.box().pictureOpacity(), 0.0);
        env.clock().advance(100);
        // Decoded at memCacheWidth 800, keeping the 2:1 ratio.
        QCOMPARE(view.box().slot().image().size(), QSize(800, 400));
        // Opacity is still 0 at the moment of arrival, because the 500 ms fade starts only then.
        QCOMPARE(view.box().pictureOpacity(), 0.0);
        env.clock().advance(250);
        // This is 250 ms into a 500 ms fade, where a linear curve would give 0.5; an ease-in curve
        // gives less.
        const double halfway = view.box().pictureOpacity();
        // Ease-in: slow at first.
        QVERIFY2(halfway > 0.2 && halfway < 0.45, qPrintable(QString::number(halfway)));
        // 550 ms after arrival the 500 ms fade is over, so opacity is exactly 1.
        env.clock().advance(300);
        QCOMPARE(view.box().pictureOpacity(), 1.0);

        // Already in the memory cache: shown at once, no fade.
        CachedNetworkImage again({.imageUrl = mediaUrl("bg.png"), .memCacheWidth = 800});
        // The same url and width hit the memory cache, so the picture is fully opaque at
        // construction and no second request is made.
        QCOMPARE(again.box().pictureOpacity(), 1.0);
        CachedNetworkImage packaged({.imageUrl = kRed});
        // Packaged pictures have fadeMs 0 and appear at full opacity.
        QCOMPARE(packaged.box().pictureOpacity(), 1.0);
        // Only the first view's fetch went out.
        QCOMPARE(env.http().requests().size(), 1);
    }

    void viewsKeepThePreviousPictureWhileTheNextLoads()
    {
        TestEnv env;
        servePicture(env, "a.png", {40, 20}, Qt::red);
        // b.png is answered after 300 ms, longer than the first clock step below.
        servePicture(env, "b.png", {40, 20}, Qt::blue, 300);
        SmartImage view({.url = mediaUrl("a.png"), .width = 40, .height = 20, .fit = BoxFit::Fill,
                         .errorBuilder = Calls().errorBuilder()});
        // The grab samples the centre pixel (20, 10), so the widget is given the picture's size
        // and BoxFit::Fill.
        view.resize(40, 20);
        env.clock().advance(100);
        QCOMPARE(colourAt(view.grab().toImage(), {20, 10}), QColor(Qt::red));
        // Switching the url must not clear the picture while b.png is in flight.
        view.setUrl(mediaUrl("b.png"));
        env.clock().advance(200);
        // 200 ms after setUrl, b.png has not been served yet and a.png is still drawn.
        QCOMPARE(colourAt(view.grab().toImage(), {20, 10}), QColor(Qt::red));
        env.clock().advance(100);
        // 300 ms after setUrl the reply has arrived and replaced the old picture.
        QCOMPARE(colourAt(view.grab().toImage(), {20, 10}), QColor(Qt::blue));
    }

    void fitPlacesThePicture_data()
    {
        QTest::addColumn<BoxFit>("fit");
        QTest::addColumn<QRectF>("source");
        QTest::addColumn<QRectF>("target");
        // A 200 x 100 picture in a 100 x 100 box.
        QTest::newRow("fill") << BoxFit::Fill << QRectF(0, 0, 200, 100) << QRectF(0, 0, 100, 100);
        // Scale 0.5 makes the picture 100 x 50; centred vertically, its top is at (100 - 50) / 2 =
        // 25.
        QTest::newRow("contain") << BoxFit::Contain << QRectF(0, 0, 200, 100) << QRectF(0, 25, 100, 50);
        // Scale 1 fills the height, and the centred 100-wide slice of the source starts at x =
        // (200 - 100) / 2 = 50.
        QTest::newRow("cover") << BoxFit::Cover << QRectF(50, 0, 100, 100) << QRectF(0, 0, 100, 100);
        // The picture's height already matches the box, so for this shape the result equals cover.
        QTest::newRow("fit height") << BoxFit::FitHeight << QRectF(50, 0, 100, 100) << QRectF(0, 0, 100, 100);
        // Without scaling, the centred 100 x 100 part of the source is cut out.
        QTest::newRow("none") << BoxFit::None << QRectF(50, 0, 100, 100) << QRectF(0, 0, 100, 100);
        // The picture is larger than the box, so scale-down behaves like contain.
        QTest::newRow("scale down") << BoxFit::ScaleDown << QRectF(0, 0, 200, 100) << QRectF(0, 25, 100, 50);
    }
    void fitPlacesThePicture()
    {
        QFETCH(BoxFit, fit);
        QFETCH(QRectF, source);
        QFETCH(QRectF, target);
        // Every row uses a 200 x 100 source in a 100 x 100 box at the origin, centred.
        const auto [from, to] = fittedRects(fit, Qt::AlignCenter, QSizeF(200, 100), QRectF(0, 0, 100, 100));
        QCOMPARE(from, source);
        QCOMPARE(to, target);
    }
};

QTEST_MAIN(TestImageViews)
#include "test_image_views.moc"
