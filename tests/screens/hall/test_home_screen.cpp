/*
 * Qt Test cases that drive the home screen through a HallFixture, whose fake clock, HTTP routes,
 * clipboard, log and audio players are all advanced or read by hand. Most cases open the home
 * through openHome, and their timings count from the moment it returns. Data-driven cases pair a
 * _data slot, which adds the columns and rows, with a slot of the same name that QFETCHes them.
 * Assets come from setGames' extra JSON and from HTTP routes, and both are set before the home is
 * pushed.
 */
#include "double_tap.h"
#include "hall_fixture.h"

#include "screens/hall/game_lobby_screen.h"
#include "screens/hall/home_paint.h"
#include "screens/hall/home_screen.h"
#include "screens/hall/home_style.h"
#include "screens/hall/home_texts.h"
#include "shell/dialog_host.h"
#include "shell/message_bar.h"
#include "shell/navigator.h"
#include "widgets/custom_home_widgets.h"
#include "widgets/image_box.h"
#include "widgets/image_slot.h"
#include "widgets/smart_cached_image.h"

#include "test_pictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <limits>

// The home hall: money format, the balance badge swap, the bind button, the site link, the
// home's own assets read and the hall music across the application's lifecycle.
class TestHomeScreen final : public QObject {
    Q_OBJECT
private:
    // A signed-in account on the home screen, its first-frame work done.
    HomeScreen* openHome(HallFixture& hall, const QByteArray& userExtra = {})
    {
        // The hall must be started before signIn. A failed sign-in yields nullptr, which each
        // caller rejects with QVERIFY(home).
        hall.start();
        if (!hall.signIn("u1", userExtra))
            return nullptr;
        auto* home = new HomeScreen;
        hall.app->navigator().push(home);
        // Timings in the tests count from this point. The badge turns 3000 ms after the push, so
        // 2000 ms after this returns, and every 3000 ms after that.
        hall.env.clock().advance(1000);
        return home;
    }

private Q_SLOTS:
    void formatsWholeNumbersInGroupsOfThree_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("three digits stay") << qint64(999) << "999";
        QTest::newRow("four digits") << qint64(1000) << "1,000";
        QTest::newRow("six digits") << qint64(500000) << "500,000";
        QTest::newRow("seven digits") << qint64(1234567) << "1,234,567";
        QTest::newRow("negative") << qint64(-2000) << "-2,000";
        QTest::newRow("negative three digits") << qint64(-999) << "-999";
        // No positive qint64 holds this value's magnitude, so the row checks that all nineteen
        // digits still come out grouped.
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << "-9,223,372,036,854,775,808";
    }
    void formatsWholeNumbersInGroupsOfThree()
    {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        QCOMPARE(home_values::formatNumber(value), text);
    }

    void truncatesAmountsTowardZero_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<qint64>("whole");
        // 1234.99 gives 1234, not 1235.
        QTest::newRow("fraction dropped, never rounded up") << 1234.99 << qint64(1234);
        // Minus a half truncates to 0. The second comparison below then requires it to format as
        // "0", with no minus sign.
        QTest::newRow("minus a half is zero") << -0.5 << qint64(0);
        QTest::newRow("negative toward zero") << -2000.7 << qint64(-2000);
        // NaN and infinity have no whole value, and both are expected to become 0.
        QTest::newRow("not a number") << std::nan("") << qint64(0);
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << qint64(0);
    }
    void truncatesAmountsTowardZero()
    {
        QFETCH(double, amount);
        QFETCH(qint64, whole);
        QCOMPARE(home_values::truncatedAmount(amount), whole);
        // Checks the shown text as well as the number, so a negative zero or a different grouping
        // would fail here.
        QCOMPARE(home_values::formatNumber(home_values::truncatedAmount(amount)),
                 home_values::formatNumber(whole));
    }

    void badgeSwapsBetweenPointsAndTotalWinEveryThreeSeconds()
    {
        HallFixture hall;
        HomeScreen* home = openHome(hall);
        QVERIFY(home);
        // "u1" as signed in by the fixture has 1,234,567 points, and this is also the badge's
        // first amount.
        QCOMPARE(home->balanceText(), QStringLiteral("1,234,567"));
        // At 0, 3000 and 6000 ms after open the badge shows points, then the total win of 2,500,
        // then points again.
        const QStringList expected{"1,234,567", "2,500", "1,234,567"};
        for (int step = 0; step < expected.size(); ++step) {
            // The coin icon goes with points, on even steps. The other amount shows the ingot.
            QCOMPARE(home->showsCoin(), step % 2 == 0);
            QCOMPARE(home->badgeText(), expected.at(step));
            hall.env.clock().advance(3000);
        }
        // The top bar's balance never swaps.
        QCOMPARE(home->balanceText(), QStringLiteral("1,234,567"));
    }

    // The number's pictures are made once per amount: each amount must still paint as itself.
    void badgePaintsTheAmountItShows()
    {
        HallFixture hall;
        HomeScreen* home = openHome(hall);
        QVERIFY(home);
        QWidget* badge = home->control(QStringLiteral("badge"));
        QVERIFY(badge);
        // The number begins after the icon and the gap, so the crop compares only the number's
        // pixels.
        const int numberLeft = home_style::kBadgeIconSize + home_style::kBadgeGap;
        const auto shownNumber = [&] {
            // Pending repaints are run first, so the grab shows the latest amount.
            QCoreApplication::processEvents();
            return badge->grab().toImage().copy(numberLeft, 0, badge->width() - numberLeft, badge->height());
        };
        const QImage points = shownNumber();
        // Swapped, and its fade over.
        hall.env.clock().advance(3700);
        QCOMPARE(home->badgeText(), QStringLiteral("2,500"));
        const QImage totalWin = shownNumber();
        // A different picture proves the number was repainted for the new amount.
        QVERIFY(totalWin != points);
        hall.env.clock().advance(3000);
        QCOMPARE(home->badgeText(), QStringLiteral("1,234,567"));
        // At 6700 ms points show again and must paint exactly as the first grab did, even though
        // their picture was made earlier.
        QCOMPARE(shownNumber(), points);
    }

    // Under a covering page the badge keeps turning every 3 s but without its slide, and the
    // marquee holds still; both move again once the home shows.
    void coveredHomeAnimatesNothing()
    {
        HallFixture hall;
        HomeScreen* home = openHome(hall);
        QVERIFY(home);
        auto* marquee = home->findChild<MarqueeText*>();
        auto* ingot = home->findChild<CachedNetworkImage*>(QStringLiteral("ingot"));
        QVERIFY(marquee && ingot);
        // A plain Page pushed over the home hides it.
        hall.app->navigator().push(new Page);
        QVERIFY(!home->isVisible());
        // Opened 1 s ago: the badge turns 2 s from now.
        const double held = marquee->offset();
        // 1900 ms stops just short of the turn at 2000 ms.
        hall.env.clock().advance(1900);
        QCOMPARE(marquee->offset(), held);
        QVERIFY(home->showsCoin());
        // 2200 ms is past the turn, so total win shows.
        hall.env.clock().advance(300);
        QVERIFY(!home->showsCoin());
        // A turn in sight would slide the ingot, so y staying 0 shows there was no slide.
        QCOMPARE(ingot->y(), 0);

        hall.app->navigator().pop();
        // After the pop, 100 ms is enough for the marquee to move on.
        hall.env.clock().advance(100);
        QVERIFY(marquee->offset() > held);
        // The next turn slides: the ingot leaves upwards.
        hall.env.clock().advance(3000);
        QVERIFY(home->showsCoin());
        QVERIFY(ingot->isVisible() && ingot->y() < 0);
    }

    // A turn under a covering page measures no text and shows or hides no icon: the badge keeps
    // its width and its icon until the home shows again, and then has the width and the icon of
    // the amount it shows, as a turn in sight gives them.
    void coveredHomeTurnsTheBadgeWithoutLayingItOut()
    {
        HallFixture hall;
        // A total win of 98,765,432,109 is 14 characters against 9 for points, so a layout for it
        // would widen the badge.
        HomeScreen* home = openHome(hall, R"("totalWin":98765432109.0)");
        QVERIFY(home);
        QWidget* badge = home->control(QStringLiteral("badge"));
        auto* coin = home->findChild<CachedNetworkImage*>(QStringLiteral("coin"));
        auto* ingot = home->findChild<CachedNetworkImage*>(QStringLiteral("ingot"));
        QVERIFY(badge && coin && ingot);
        // The width while points show with the coin.
        const int pointsWidth = badge->width();
        hall.app->navigator().push(new Page);
        hall.env.clock().advance(1900);
        QVERIFY(home->showsCoin());
        // 2100 ms passes the turn at 2000 ms while the home is covered.
        hall.env.clock().advance(200);
        QVERIFY(!home->showsCoin());
        QCOMPARE(home->badgeText(), QStringLiteral("98,765,432,109"));
        // The text turned, but the width is still that of points.
        QCOMPARE(badge->width(), pointsWidth);
        // isVisibleTo(home) is used because the home itself is hidden. The coin still stands as if
        // points showed.
        QVERIFY(coin->isVisibleTo(home) && !ingot->isVisibleTo(home));

        hall.app->navigator().pop();
        // Showing the home lays out the turned amount at once, so the icon switches to the ingot.
        QVERIFY(ingot->isVisible() && !coin->isVisible());
        const int shownWidth = badge->width();
        // 5100 ms passes the turn back to points at 5000 ms, and the width returns to the points
        // width.
        hall.env.clock().advance(3000);
        QVERIFY(home->showsCoin());
        QCOMPARE(badge->width(), pointsWidth);
        // 8100 ms passes the turn at 8000 ms to total win. The width must equal what the pop gave.
        hall.env.clock().advance(3000);
        QVERIFY(!home->showsCoin());
        QVERIFY(badge->width() > pointsWidth);
        QCOMPARE(shownWidth, badge->width());
    }

    void withoutAUserEverythingShowsZeroAndNoBindButton()
    {
        HallFixture hall;
        // No sign-in here, so the home has no account to show.
        hall.start();
        auto* home = new HomeScreen;
        hall.app->navigator().push(home);
        QCOMPARE(home->balanceText(), QStringLiteral("0"));
        QCOMPARE(home->badgeText(), QStringLiteral("0"));
        // Without a user there is no bind button, yet deposit is still built.
        QVERIFY(!home->control(QStringLiteral("bind")));
        QVERIFY(home->control(QStringLiteral("deposit")));
    }

    void onlyAGuestSeesTheBindButton_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<bool>("shown");
        // The extra fragment goes into the signed-in user's JSON.
        QTest::newRow("guest") << QByteArray("\"isGuest\":true") << true;
        QTest::newRow("bound account") << QByteArray("\"isGuest\":false") << false;
    }
    void onlyAGuestSeesTheBindButton()
    {
        QFETCH(QByteArray, extra);
        QFETCH(bool, shown);
        HallFixture hall;
        HomeScreen* home = openHome(hall, extra);
        QVERIFY(home);
        QWidget* bind = home->control(QStringLiteral("bind"));
        QCOMPARE(bind != nullptr, shown);
        // With the 1280 window the bind button sits at 45.5 % of the width: 582.4, truncated to
        // 582.
        if (bind)
            QCOMPARE(bind->x(), static_cast<int>(1280 * 0.455));
    }

    void withdrawControlsAndDialogButtonsPlayTheClick_data()
    {
        QTest::addColumn<QString>("control");
        for (const char* name :
             {"cell2", "cell10", "withdraw", "deposit", "cell5", "service", "vip", "cell1", "cell11"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void withdrawControlsAndDialogButtonsPlayTheClick()
    {
        QFETCH(QString, control);
        HallFixture hall;
        // No account is needed: the click sound plays for these controls either way.
        hall.start();
        auto* home = new HomeScreen;
        hall.app->navigator().push(home);
        QWidget* widget = home->control(control);
        QVERIFY(widget);
        // Earlier events are cleared so only this click's sound is checked.
        hall.clickPlayer().events.clear();
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        QVERIFY(hall.clickPlayer().events.contains(QStringLiteral("play")));
    }

    // The second tap of a double tap lands on the dialog the first one opened, on its barrier or
    // inside it, and must leave it open.
    void aDoubleTapOnAButtonLeavesItsDialogOpen_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QString>("control");
        // Each control is checked at two window sizes, so a scaled layout still places the dialog
        // under the second tap.
        for (const QSize window : {QSize(1280, 720), QSize(1920, 1080)}) {
            for (const char* name : {"cell1", "cell5", "cell10", "cell11", "service", "vip", "deposit", "withdraw"}) {
                // Row names must be unique, so each holds the window width and the control.
                const QString row = QStringLiteral("%1, %2").arg(window.width()).arg(QLatin1String(name));
                QTest::newRow(qPrintable(row)) << window << QString::fromLatin1(name);
            }
        }
    }
    void aDoubleTapOnAButtonLeavesItsDialogOpen()
    {
        QFETCH(QSize, window);
        QFETCH(QString, control);
        HallFixture hall;
        HomeScreen* home = openHome(hall);
        QVERIFY(home);
        // The app is resized after open, and 100 ms lets the layout follow.
        hall.app->resize(window);
        hall.env.clock().advance(100);
        QWidget* button = home->control(control);
        QVERIFY(button);
        // The tap goes to the window handle, so the button's centre is mapped to window
        // coordinates.
        const QPoint at = button->mapTo(hall.app.get(), button->rect().center());
        doubleTap(hall.app->windowHandle(), at, 250, hall.env.clock());
        hall.env.clock().advance(1000);
        // Exactly one dialog: the second tap neither closed the first dialog nor opened another.
        QCOMPARE(hall.app->dialogs().count(), 1);
    }

    void copiesTheSiteLink_data()
    {
        QTest::addColumn<QByteArray>("extraData");
        QTest::addColumn<QString>("copied");
        // With no link in the document, the built-in address is expected in its QUrl-normalised
        // form.
        QTest::newRow("built-in address when the document has none")
            << QByteArray() << QUrl(QStringLiteral(VELMORA_PUBLIC_SITE_URL)).toString();
        QTest::newRow("the document's link, normalised")
            << QByteArray("\"websiteCopyLink\":\"HTTPS://Site.Example/a b\"") << "https://site.example/a%20b";
    }
    void copiesTheSiteLink()
    {
        QFETCH(QByteArray, extraData);
        QFETCH(QString, copied);
        HallFixture hall;
        // The games document is set before the home opens, which is when it reads the link.
        hall.setGames("[]", extraData);
        HomeScreen* home = openHome(hall);
        QVERIFY(home);
        for (const char* control : {"cell7", "marquee"}) {
            // The clipboard is cleared before each control, so each one's copy is seen on its own.
            hall.env.clipboard().value.clear();
            QWidget* cell = home->control(QString::fromLatin1(control));
            QVERIFY(cell);
            QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
            QCOMPARE(hall.env.clipboard().value, copied);
            // Each copy also shows the link-copied message in the message bar.
            QCOMPARE(hall.app->messages().text(), home_texts::kLinkCopied);
            QCOMPARE(hall.app->messages().background(), QColor(0xFF00E676));
        }
    }

    void siteMarqueeScrollsTheLinkInYellowAccent()
    {
        HallFixture hall;
        hall.setGames("[]", "\"websiteCopyLink\":\"https://site.example\"");
        HomeScreen* home = openHome(hall);
        QVERIFY(home);
        auto* marquee = home->findChild<MarqueeText*>();
        QVERIFY(marquee && marquee->isScrolling());
        // The marquee text is the document's link after a "Link - " prefix.
        QCOMPARE(marquee->text(), QStringLiteral("Link - https://site.example"));
        QCOMPARE(marquee->colour(), QColor(0xFFFFFF00));
        QCOMPARE(marquee->size(), QSize(180, 20));
        // The strip's right edge ends 128 px from the right of the 1280 window: x = 1280 - 128 -
        // 180 = 972.
        QCOMPARE(marquee->mapTo(home, QPoint(0, 0)), QPoint(1280 - 128 - 180, 75));
        // 1.5 px every 50 ms, whatever the moment.
        const double before = marquee->offset();
        // 1.5 px per 50 ms is 30 px per second.
        hall.env.clock().advance(50);
        QVERIFY2(std::abs(marquee->offset() - before - 1.5) < 0.01,
                 qPrintable(QString::number(marquee->offset())));
    }

    // The marquee and the badge are opaque over what lies beneath them, which follows the
    // background picture as it fades in; their frames repaint nothing beneath them.
    void marqueeAndBadgeShowTheBackgroundWithoutRepaintingIt()
    {
        HallFixture hall;
        const QString url = QStringLiteral("https://media.example.com/bg.png");
        // The red picture arrives after 2000 ms on the fake clock, as the 3000 ms in the
        // background-fallback case shows for a failure.
        hall.env.http().setRoute("GET", url, test_pictures::pictureReply({40, 40}, Qt::red, 2000));
        hall.setGames("[]", "\"gameScreenBg\":\"" + url.toUtf8() + "\"");
        HomeScreen* home = openHome(hall);
        QVERIFY(home);
        auto* marquee = home->findChild<MarqueeText*>();
        auto* background = home->findChild<CachedNetworkImage*>(QStringLiteral("background"));
        QWidget* badge = home->control(QStringLiteral("badge"));
        QVERIFY(marquee && background && badge);
        const auto at = [home](const QWidget* widget, QPoint point) {
            // The whole home is grabbed, and the pixel is read at the widget's point in home
            // coordinates.
            return QColor(home->grab().toImage().pixel(widget->mapTo(home, point)));
        };
        // The strip's bottom right corner lies below the text: the box's black at 54 % over the page.
        const QPoint corner(179, 19);
        // Until the picture arrives, the packaged one shows.
        const QColor packaged = at(marquee, corner);
        // Pure red under 54 % black gives 255 × 0.46 ≈ 117, so this colour means the fetched
        // picture is fully shown.
        QVERIFY(packaged != QColor(117, 0, 0));
        QVERIFY(hall.env.runUntil(
            [background] { return background->box().slot().state() == ImageSlot::State::Ready; }, 3000));
        // 250 ms into the fade, the corner is neither the packaged picture nor the final colour.
        hall.env.clock().advance(250);
        const QColor fading = at(marquee, corner);
        QVERIFY(fading != packaged && fading != QColor(117, 0, 0));
        // At 550 ms the fade, which the fade-in case shows ends by 520 ms, is over.
        hall.env.clock().advance(300);
        QCOMPARE(at(marquee, corner), QColor(117, 0, 0));
        // Above the icon the page itself; inside the box's border its black at 40 %.
        QCOMPARE(at(badge, QPoint(1, 1)), QColor(255, 0, 0));
        QCOMPARE(at(badge, QPoint(badge->width() - 3, 2)), QColor(153, 0, 0));

        // Paints of the page, its background and the marquee's box that reach either.
        struct PaintsBeneath final : QObject {
            // The marquee's and badge's rectangles, in window coordinates.
            QList<QRect> areas;
            int count = 0;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (event->type() != QEvent::Paint)
                    return false;
                auto* widget = static_cast<QWidget*>(watched);
                // The paint rectangle is moved into window coordinates so it can be compared with
                // the areas.
                const QRect painted = static_cast<QPaintEvent*>(event)->rect().translated(
                    widget->mapTo(widget->window(), QPoint(0, 0)));
                for (const QRect& area : areas)
                    count += painted.intersects(area);
                // Returning false lets every paint go on; the filter only counts.
                return false;
            }
        } paints;
        for (const QWidget* widget : {static_cast<QWidget*>(marquee), badge})
            paints.areas.append(QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()));
        // Paints left from setup are delivered before the filter is installed, so they are not
        // counted.
        QCoreApplication::processEvents();
        // Watched are the page, the background, the background's ImageBox and the marquee's parent
        // box.
        for (QWidget* widget : QList<QWidget*>{home, background, background->findChild<ImageBox*>(),
                                               marquee->parentWidget()})
            widget->installEventFilter(&paints);
        const bool coin = home->showsCoin();
        const double before = marquee->offset();
        // Long enough for a swap of the badge.
        for (int ms = 0; ms < 3000; ms += 100) {
            hall.env.clock().advance(100);
            QCoreApplication::processEvents();
        }
        QVERIFY(marquee->offset() != before);
        QCOMPARE(home->showsCoin(), !coin);
        // The marquee moved and the badge swapped, yet nothing beneath them was repainted.
        QCOMPARE(paints.count, 0);
    }

    void hallPicturesFadeInOrFallBack_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QString>("view");
        // Each row pairs a top-level document key with the object name of the view it feeds.
        QTest::newRow("background") << QByteArray("gameScreenBg") << "background";
        QTest::newRow("service") << QByteArray("serviceBtnUrl") << "service";
        QTest::newRow("withdraw") << QByteArray("withdrawBtnUrl") << "withdraw";
        QTest::newRow("coin") << QByteArray("topCoinUrl") << "coin";
    }
    void hallPicturesFadeInOrFallBack()
    {
        QFETCH(QByteArray, key);
        QFETCH(QString, view);
        // Each key is run twice, once succeeding and once failing, each time with a new fixture.
        for (const bool fails : {false, true}) {
            HallFixture hall;
            const QString url =
                QStringLiteral("https://media.example.com/") + QString::fromLatin1(key) + ".png";
            hall.env.http().setRoute("GET", url,
                                     fails ? FakeReply::json(404, "{}", 2000)
                                           : test_pictures::pictureReply({40, 40}, Qt::blue, 2000));
            hall.setGames("[]", "\"" + key + "\":\"" + url.toUtf8() + "\"");
            HomeScreen* home = openHome(hall);
            QVERIFY(home);
            auto* picture = home->findChild<CachedNetworkImage*>(view);
            QVERIFY(picture);
            // The view takes its URL from the document key.
            QCOMPARE(picture->imageUrl(), url);
            const ImageBox& box = picture->box();
            QVERIFY(
                hall.env.runUntil([&box] { return box.slot().state() != ImageSlot::State::Loading; }, 3000));
            if (fails) {
                QVERIFY(box.fallbackView());
                // A failure shows the fallback view and leaves the picture fully transparent.
                QCOMPARE(box.pictureOpacity(), 0.0);
                continue;
            }
            QVERIFY(!box.fallbackView());
            // 250 ms into the fade the opacity is strictly between the two ends. By 520 ms it has
            // reached 1.
            hall.env.clock().advance(250);
            QVERIFY2(box.pictureOpacity() > 0.05 && box.pictureOpacity() < 0.95,
                     qPrintable(QString::number(box.pictureOpacity())));
            hall.env.clock().advance(270);
            QCOMPARE(box.pictureOpacity(), 1.0);
        }
    }

    void defaultWithdrawIconDrawsACoinOfItsOwnWhenThePictureFails_data()
    {
        QTest::addColumn<QString>("coin");
        QTest::addColumn<bool>("drawn");
        // The packaged coin loads, so no coin is drawn. A missing path fails, so the icon draws
        // its own coin.
        QTest::newRow("packaged coin") << "assets/images/coin.png" << false;
        QTest::newRow("coin picture missing") << "assets/images/no_such_coin.png" << true;
    }
    void defaultWithdrawIconDrawsACoinOfItsOwnWhenThePictureFails()
    {
        QFETCH(QString, coin);
        QFETCH(bool, drawn);
        TestEnv env;
        QWidget owner;
        PictureSlot slot;
        slot.setSource(coin, &owner);
        // The slot is given up to 1000 ms to leave Loading, either ready or failed.
        QVERIFY(env.runUntil([&slot] { return slot.state() != PictureSlot::State::Loading; }, 1000));
        // A transparent 60 × 60 canvas, so only what the icon paints has colour.
        QImage picture(60, 60, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        home_paint::drawDefaultWithdrawIcon(painter, picture.rect(), slot);
        painter.end();
        // Inside the disc, off the "$": the drawn coin's yellow.
        QCOMPARE(QColor(picture.pixel(30, 14)) == QColor(0xFFFFEB3B), drawn);
        if (!drawn)
            QVERIFY(slot.isReady());
    }

    void backgroundFallsBackToDarkRedOnlyOnceItFails()
    {
        HallFixture hall;
        const QString url = QStringLiteral("https://media.example.com/bg.png");
        // The background's 404 arrives after 3000 ms.
        hall.env.http().setRoute("GET", url, FakeReply::json(404, "{}", 3000));
        hall.setGames("[]", "\"gameScreenBg\":\"" + url.toUtf8() + "\"");
        HomeScreen* home = openHome(hall);
        QVERIFY(home);
        // (5, 62) is a point of the page where the background shows.
        const auto pixel = [home] { return QColor(home->grab().toImage().pixel(5, 62)); };
        auto* background = home->findChild<CachedNetworkImage*>(QStringLiteral("background"));
        QVERIFY(background && background->box().slot().state() == ImageSlot::State::Loading);
        // Until then the packaged picture stays; the fallback fill waits for the failure.
        QVERIFY(pixel() != QColor(0xFF2B0000));
        // By now the 404 has come back and the dark red fill shows.
        hall.env.clock().advance(3000);
        QCOMPARE(pixel(), QColor(0xFF2B0000));
    }

    void homeAssetsComeFromTheTopLevelOfData()
    {
        HallFixture hall;
        // Only top-level keys count. The nested topCoinUrl is ignored, null gives an empty string,
        // and the number 7 gives "7".
        hall.setGames("[]", "\"topIngotUrl\":\"i.png\",\"serviceBtnUrl\":null,\"websiteCopyLink\":7,"
                            "\"assets\":{\"topCoinUrl\":\"nested.png\"}");
        HomeScreen* home = openHome(hall);
        QVERIFY(home);
        QCOMPARE(home->homeAssets().topCoinUrl, QString());
        QCOMPARE(home->homeAssets().topIngotUrl, QStringLiteral("i.png"));
        QCOMPARE(home->homeAssets().serviceBtnUrl, QString());
        QCOMPARE(home->homeAssets().websiteCopyLink, QStringLiteral("7"));
    }

    void aFailedAssetsReadKeepsTheBuiltInLinkAndLogsOnce()
    {
        HallFixture hall;
        hall.start();
        QVERIFY(hall.signIn("u1"));
        // The games load before the failing route is set, so only the home's own assets read meets
        // the failure.
        QVERIFY(hall.env.await(provider<GameProvider>().loadGames()));
        hall.env.http().setRoute("GET", QStringLiteral("/game/assets"),
                                 FakeReply::failure("Socket error: x", 20));
        auto* home = new HomeScreen;
        hall.app->navigator().push(home);
        // 500 ms covers the 20 ms failure.
        hall.env.clock().advance(500);
        QCOMPARE(home->siteLink(), QStringLiteral(VELMORA_PUBLIC_SITE_URL));
        // Exactly one log line, so the failure is neither retried nor logged again.
        QCOMPARE(hall.env.log().lines.filter(QStringLiteral("Direct assets fetch failed: ")).size(), 1);
    }

    void musicFollowsTheApplicationLifecycle()
    {
        HallFixture hall;
        HomeScreen* home = openHome(hall);
        QVERIFY(home);
        FakeAudioPlayer& music = hall.musicPlayer();
        // The platform may report its own activation changes meanwhile; the home started the music.
        QVERIFY(music.events.contains(QStringLiteral("play")));
        // Going inactive pauses the music, and becoming active resumes it.
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
        QVERIFY(!music.playing);
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
        QVERIFY(music.playing);
        // Once removed, the home no longer follows the lifecycle.
        hall.app->navigator().resetTo(new Page);
        hall.env.clock().flush();
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
        // The removed home no longer reacts, so the music keeps playing.
        QVERIFY(music.playing);
    }
};

// QTEST_MAIN builds the application and runs every private slot of the class.
QTEST_MAIN(TestHomeScreen)
#include "test_home_screen.moc"
