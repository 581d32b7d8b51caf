#include "event_counter.h"
#include "menus_fixture.h"

#include "screens/dialogs/service/service_dialog.h"
#include "screens/game/canvas/hit_map.h"
#include "screens/game/menus/layout.h"
#include "screens/game/menus/top_menu_painter.h"
#include "shell/message_bar.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <memory>

using gameplay::CanvasAction;
using gameplay::MenuEntry;
using gameplay::SidePanel;

Q_DECLARE_METATYPE(gameplay::SidePanel::Button)

namespace {

const QByteArray kGame = R"("reelCount":5,"rowCount":3,"menuBtnSoundUrl":"/media/menu.mp3",)"
                         R"("topBarUrl":"assets/none.png","symbols":[{"name":"lion"},{"name":"buffalo"}])";
const QByteArray kPaytableGame = kGame + R"(,"paytableUrl":"/media/pay1.png")";
// A signed-in player with points, so that a spin gets past its balance check.
const QByteArray kPlayer = QByteArray("");

QStringList labelsOf(const QList<MenuEntry>& entries)
{
    QStringList labels;
    for (const MenuEntry& entry : entries)
        labels.append(entry.label);
    return labels;
}

QList<int> valuesOf(const QList<MenuEntry>& entries)
{
    QList<int> values;
    for (const MenuEntry& entry : entries)
        values.append(entry.value);
    return values;
}

bool close(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The colour of a button's ring: a point on its circle's top, inside the border.
QRgb ringOf(const GameViewRoom& room, SidePanel::Button button)
{
    const QRectF box = sidePanelOf(room).buttonGeometry(button);
    return room.shot().pixel(QPointF(box.center().x(), box.top() + 1).toPoint());
}

} // namespace

// The bet, auto-spin and top menus and the side panel, driven by taps on the page.
class TestGameMenus final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void betMenuListsTheCoinValuesBackwards_data()
    {
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<bool>("myanmar");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("default values") << QList<int>{1, 5, 10, 20, 50} << false
                                        << QStringList{"50C", "20C", "10C", "5C", "1C"};
        // Read backwards, not sorted.
        QTest::newRow("unsorted values") << QList<int>{2, 1000, 7} << false << QStringList{"7C", "1,000C", "2C"};
        QTest::newRow("Myanmar digits") << QList<int>{1, 20} << true << QStringList{"၂၀C", "၁C"};
    }
    void betMenuListsTheCoinValuesBackwards()
    {
        QFETCH(QList<int>, values);
        QFETCH(bool, myanmar);
        QFETCH(QStringList, labels);
        QCOMPARE(labelsOf(gameplay::betMenuEntries(values, myanmar)), labels);
    }

    void aBetEntryChoosesItsCoinValueAndCloses()
    {
        GameViewRoom room(kGame);
        GamePlayScreenState& state = room.state();
        const QRectF coin = *room.screen->canvas().hitMap().rectOf(CanvasAction::CoinValue);
        tapOnPage(room.screen, coin.center());
        QVERIFY(state.betMenuOpen());
        const gameplay::BetMenu& menu = betMenuOf(room);
        QVERIFY(menu.isVisible());
        QCOMPARE(labelsOf(menu.entries()), (QStringList{"50C", "20C", "10C", "5C", "1C"}));
        // Top to bottom on the page, 35 high and 4 apart inside the 55-wide panel.
        QCOMPARE(menu.panelGeometry().width(), 55.0);
        QCOMPARE(menu.entryGeometry(1).top() - menu.entryGeometry(0).top(), 39.0);
        QCOMPARE(menu.entryGeometry(4).bottom() + 4 + 4, menu.panelGeometry().bottom());
        // Anchored on the coin value button: its left edge, 5 above its top.
        QCOMPARE(menu.panelGeometry().left(), std::round(coin.left()));
        QCOMPARE(menu.panelGeometry().bottom(), std::round(coin.top() - 5));

        tapOnPage(room.screen, entryCentre(menu, "10C"));
        QCOMPARE(state.betIndex(), 2);
        QVERIFY(!state.betMenuOpen());
        QVERIFY(!menu.isVisible());
        QVERIFY(state.isInactivityTimerRunning());
    }

    void autoSpinEntriesStartTheirCount_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("count");
        QTest::newRow("endless") << QStringLiteral("∞") << -1;
        QTest::newRow("endless fast, the same") << QStringLiteral("∞ + FAST") << -1;
        QTest::newRow("fifty") << QStringLiteral("50") << 50;
        QTest::newRow("ten") << QStringLiteral("10") << 10;
    }
    void autoSpinEntriesStartTheirCount()
    {
        QFETCH(QString, label);
        QFETCH(int, count);
        GameViewRoom room(kGame, QSize(1280, 720), kPlayer);
        GamePlayScreenState& state = room.state();
        state.onSpinButtonLongPress();
        const gameplay::AutoSpinMenu& menu = autoSpinMenuOf(room);
        QVERIFY(menu.isVisible());
        QCOMPARE(labelsOf(menu.entries()), (QStringList{"∞", "∞ + FAST", "500", "100", "50", "10"}));
        QCOMPARE(valuesOf(menu.entries()), (QList<int>{-1, -1, 500, 100, 50, 10}));
        QCOMPARE(menu.panelGeometry().width(), 120.0);

        QSignalSpy spins(&state, &GamePlayScreenState::spinEntered);
        tapOnPage(room.screen, entryCentre(menu, label));
        QVERIFY(state.isAutoSpin());
        QCOMPARE(state.autoSpinsLeft(), count);
        QCOMPARE(spins.size(), 1);
        QVERIFY(!state.autoSpinMenuOpen());
        QVERIFY(!menu.isVisible());
    }

    void aTapBetweenEntriesIsABackdropTap()
    {
        GameViewRoom room(kGame);
        GamePlayScreenState& state = room.state();
        state.onCoinValueTap();
        const gameplay::BetMenu& menu = betMenuOf(room);
        // The panel's 4-unit inset above the first entry.
        tapOnPage(room.screen, QPointF(menu.panelGeometry().center().x(), menu.panelGeometry().top() + 2));
        QVERIFY(!state.betMenuOpen());
        QCOMPARE(state.betIndex(), 0);
    }

    void menusStandAtTheirFallbacksWhileAnchorsAreZero_data()
    {
        QTest::addColumn<double>("anchor");
        QTest::addColumn<QPointF>("bet");
        QTest::addColumn<QPointF>("autoSpin");
        // A 1280 x 720 page, a 55 x 203 bet menu and a 120 x 300 auto-spin menu, 80 above the bottom.
        QTest::newRow("anchors 0: 45 % of the width, 6 from the right edge")
            << 0.0 << QPointF(576, 437) << QPointF(1154, 340);
        QTest::newRow("anchors below 0: the same") << -3.0 << QPointF(576, 437) << QPointF(1154, 340);
        QTest::newRow("anchors set") << 300.5 << QPointF(300.5, 437) << QPointF(300.5, 340);
    }
    void menusStandAtTheirFallbacksWhileAnchorsAreZero()
    {
        QFETCH(double, anchor);
        QFETCH(QPointF, bet);
        QFETCH(QPointF, autoSpin);
        const QSizeF page(1280, 720);
        QCOMPARE(gameplay::betMenuTopLeft(page, QSizeF(55, 203), anchor, 80), bet);
        QCOMPARE(gameplay::autoSpinMenuTopLeft(page, QSizeF(120, 300), anchor, 80), autoSpin);
    }

    void bothMenusOpenAtStartUntilATapElsewhere()
    {
        NetworkMonitor::resetForTests();
        HallFixture hall;
        hall.setGames("[" + HallFixture::game("g1", kGame) + "]");
        hall.env.http().setRoute("POST", "/game/seat/heartbeat", FakeReply::json(200, R"({"success":true})", 20));
        hall.start([] { return new Page; });
        hall.app->resize(1280, 720);
        hall.env.await(provider<GameProvider>().loadGames());
        auto* screen = new GamePlayScreen(provider<GameProvider>().games().at(0));
        hall.app->navigator().push(screen);
        hall.env.clock().flush();
        hall.env.clock().advance(490);
        auto* bet = screen->findChild<gameplay::BetMenu*>();
        auto* autoSpin = screen->findChild<gameplay::AutoSpinMenu*>();
        QVERIFY(!bet->isVisible() && !autoSpin->isVisible());
        hall.env.clock().advance(110);
        QVERIFY(screen->state().betMenuOpen() && screen->state().autoSpinMenuOpen());
        QVERIFY(bet->isVisible() && autoSpin->isVisible());
        // The two do not overlap at this size.
        QVERIFY(!bet->panelGeometry().intersects(autoSpin->panelGeometry()));

        // A tap on the empty canvas closes both.
        const double s = 720 / 428.0;
        tapOnPage(screen, QPointF((1280 - 1000 * s) / 2 + 500 * s, 200 * s));
        QVERIFY(!bet->isVisible() && !autoSpin->isVisible());
        QVERIFY(!screen->state().betMenuOpen() && !screen->state().autoSpinMenuOpen());
        NetworkMonitor::resetForTests();
    }

    void menusFollowTheWindowWhenItResizes_data()
    {
        QTest::addColumn<QSize>("opened");
        QTest::addColumn<QSize>("resized");
        QTest::addColumn<QRect>("betPanel");
        QTest::addColumn<QRect>("autoSpinPanel");
        // The bet menu on the coin value button, the auto-spin menu by the spin button.
        QTest::newRow("1280 x 720 to 1920 x 1080")
            << QSize(1280, 720) << QSize(1920, 1080) << QRect(371, 647, 55, 203) << QRect(1470, 571, 120, 279);
        QTest::newRow("1920 x 1080 to 1280 x 720")
            << QSize(1920, 1080) << QSize(1280, 720) << QRect(247, 362, 55, 203) << QRect(980, 286, 120, 279);
    }
    void menusFollowTheWindowWhenItResizes()
    {
        QFETCH(QSize, opened);
        QFETCH(QSize, resized);
        QFETCH(QRect, betPanel);
        QFETCH(QRect, autoSpinPanel);
        GameViewRoom room(kGame, opened, kPlayer);
        room.hall.app->resize(resized);
        room.clock().flush();
        QCOMPARE(room.screen->size(), resized);
        room.state().onCoinValueTap();
        QCOMPARE(betMenuOf(room).panelGeometry().toRect(), betPanel);
        room.state().onSpinButtonLongPress();
        QCOMPARE(autoSpinMenuOf(room).panelGeometry().toRect(), autoSpinPanel);
    }

    void eachControlClosesWhatItShould_data()
    {
        QTest::addColumn<QString>("control");
        // Bet, auto-spin and top menus and the side panel afterwards; all four were open.
        QTest::addColumn<QList<bool>>("open");
        QTest::newRow("backdrop") << QStringLiteral("backdrop") << QList<bool>{false, false, false, false};
        QTest::newRow("menu button, flipping the top menu")
            << QStringLiteral("menu") << QList<bool>{false, false, false, false};
        QTest::newRow("coin value, flipping the bet menu")
            << QStringLiteral("coin") << QList<bool>{false, false, true, true};
        QTest::newRow("long press, flipping the auto-spin menu")
            << QStringLiteral("hold") << QList<bool>{false, false, true, true};
        QTest::newRow("start of a spin") << QStringLiteral("spin") << QList<bool>{false, false, false, false};
    }
    void eachControlClosesWhatItShould()
    {
        QFETCH(QString, control);
        QFETCH(QList<bool>, open);
        GameViewRoom room(kGame, QSize(1280, 720), kPlayer);
        GamePlayScreenState& state = room.state();
        state.onMenuButtonTap();
        state.openMenusOnStart();
        state.onSidebarTabTap();
        QVERIFY(state.betMenuOpen() && state.autoSpinMenuOpen() && state.topMenuOpen() && state.leftSidebarOpen());
        const auto centreOf = [&](CanvasAction action) {
            return room.screen->canvas().hitMap().rectOf(action)->center();
        };
        if (control == u"backdrop") {
            tapOnPage(room.screen, room.onPage({500, 200}));
        } else if (control == u"menu") {
            tapOnPage(room.screen, centreOf(CanvasAction::MenuButton));
        } else if (control == u"coin") {
            tapOnPage(room.screen, centreOf(CanvasAction::CoinValue));
        } else if (control == u"hold") {
            const QPoint spin = centreOf(CanvasAction::Spin).toPoint();
            QCOMPARE(room.screen->childAt(spin), nullptr);
            QTest::mousePress(room.screen, Qt::LeftButton, {}, spin);
            room.clock().advance(500);
            QTest::mouseRelease(room.screen, Qt::LeftButton, {}, spin);
        } else {
            tapOnPage(room.screen, centreOf(CanvasAction::Spin));
            QVERIFY(state.isSpinning());
        }
        QCOMPARE((QList<bool>{state.betMenuOpen(), state.autoSpinMenuOpen(), state.topMenuOpen(),
                              state.leftSidebarOpen()}),
                 open);
        QCOMPARE(betMenuOf(room).isVisible(), open.at(0));
        QCOMPARE(autoSpinMenuOf(room).isVisible(), open.at(1));
    }

    void topMenuOffersThePaytableOnlyWhenTheGameHasOne_data()
    {
        QTest::addColumn<QByteArray>("game");
        QTest::addColumn<bool>("paytable");
        QTest::newRow("with paytableUrl") << kPaytableGame << true;
        QTest::newRow("without") << kGame << false;
    }
    void topMenuOffersThePaytableOnlyWhenTheGameHasOne()
    {
        QFETCH(QByteArray, game);
        QFETCH(bool, paytable);
        GameViewRoom room(game);
        GamePlayScreenState& state = room.state();
        const gameplay::HitMap& closed = room.screen->canvas().hitMap();
        QVERIFY(!closed.rectOf(CanvasAction::TopMenuSettings));
        room.tap(closed.rectOf(CanvasAction::MenuButton)->center().toPoint());
        QVERIFY(state.topMenuOpen());
        const gameplay::HitMap& hits = room.screen->canvas().hitMap();
        QCOMPARE(bool(hits.rectOf(CanvasAction::TopMenuPaytable)), paytable);
        const std::optional<QRectF> settings = hits.rectOf(CanvasAction::TopMenuSettings);
        QVERIFY(settings);
        // Under the menu button, right-aligned with it: the button ends at x 985 (1210.64 on the page).
        const QRectF button = *hits.rectOf(CanvasAction::MenuButton);
        QCOMPARE(settings->right(), button.right());
        QVERIFY(settings->top() > button.bottom());

        const CanvasAction entry = paytable ? CanvasAction::TopMenuPaytable : CanvasAction::TopMenuSettings;
        room.tap(hits.rectOf(entry)->center().toPoint());
        QVERIFY(!state.topMenuOpen());
        QCOMPARE(state.paytableOpen(), paytable);
        QCOMPARE(state.settingsOpen(), !paytable);
    }

    void topMenuHangsUnderTheMenuButton()
    {
        const GameModel game = gameFrom(R"("paytableUrl":"/media/pay1.png")");
        const gameplay::TopMenuPainter::Layout layout = gameplay::TopMenuPainter::layout(game);
        // 8 below the 60 x 50 button whose top-right corner is (985, 10), right-aligned with it.
        QCOMPARE(layout.panel.topLeft(), QPointF(815, 68));
        QCOMPARE(layout.panel.width(), 170.0);
        QCOMPARE(layout.paytable->top(), 68.0);
        QCOMPARE(layout.settings.top(), layout.paytable->bottom());
        QCOMPARE(layout.settings.bottom(), layout.panel.bottom());
        // The settings entry is one line (a second would break a Burmese word) within its 12 above and below.
        QVERIFY2(layout.settings.height() < 24 + 2 * 12, qPrintable(QString::number(layout.settings.height())));
        // The pointer's square: its top 7 above the panel, its right side 25 in from the panel's.
        QCOMPARE(layout.pointer, QRectF(948, 61, 12, 12));
        const gameplay::TopMenuPainter::Layout without = gameplay::TopMenuPainter::layout(gameFrom({}));
        QVERIFY(!without.paytable);
        QCOMPARE(without.settings.top(), 68.0);
    }

    void sidePanelSlidesOverThreeHundredMilliseconds()
    {
        GameViewRoom room(kGame);
        SidePanel& panel = sidePanelOf(room);
        // Closed: only the 36 x 70 tab shows, vertically centred on the left edge.
        QCOMPARE(panel.groupLeft(), -60.0);
        QCOMPARE(panel.tabGeometry(), QRectF(0, 325, 36, 70));
        QCOMPARE(panel.panelGeometry().height(), 196.0);
        tapOnPage(room.screen, panel.tabGeometry().center());
        QVERIFY(room.state().leftSidebarOpen());
        // Ease-in-out: -60 x (1 - curve(t)).
        room.clock().advance(96);
        QVERIFY(std::abs(panel.groupLeft() - -47.19) < 0.01);
        room.clock().advance(64);
        QVERIFY(std::abs(panel.groupLeft() - -26.56) < 0.01);
        room.clock().advance(80);
        QVERIFY(std::abs(panel.groupLeft() - -4.90) < 0.01);
        room.clock().advance(64);
        QCOMPARE(panel.groupLeft(), 0.0);
        QCOMPARE(panel.tabGeometry().left(), 60.0);

        // Back the same way.
        tapOnPage(room.screen, panel.tabGeometry().center());
        QVERIFY(!room.state().leftSidebarOpen());
        room.clock().advance(160);
        QVERIFY(std::abs(panel.groupLeft() - -(60 - 26.56)) < 0.01);
        room.clock().advance(160);
        QCOMPARE(panel.groupLeft(), -60.0);
    }

    // Reel ticks repaint the page's grid once each and nothing else: not the closed panel beside
    // it, and with no queued call of their own.
    void reelTicksRepaintTheGridAlone()
    {
        GameViewRoom room(kGame);
        const SidePanel* panel = &sidePanelOf(room);
        room.clock().flush();
        const EventCounter pagePaints(QEvent::Paint, [&room](QObject* target) { return target == room.screen; });
        const EventCounter panelPaints(QEvent::Paint, [panel](QObject* target) { return target == panel; });
        const EventCounter calls(QEvent::MetaCall);
        room.state().startReelScroll(52);
        room.clock().advance(10 * 52);
        QCOMPARE(pagePaints.count(), 10);
        QCOMPARE(panelPaints.count(), 0);
        QCOMPARE(calls.count(), 0);
    }

    void besideTheTabThePageTakesTheTap()
    {
        GameViewRoom room(kGame);
        GamePlayScreenState& state = room.state();
        state.onCoinValueTap();
        const QRectF tab = sidePanelOf(room).tabGeometry();
        const QPointF beside(tab.right() + 6, tab.center().y());
        // Inside the panel's widget, outside the tab: a backdrop tap of the page.
        QCOMPARE(room.screen->childAt(beside.toPoint()), &sidePanelOf(room));
        tapOnPage(room.screen, beside);
        QVERIFY(!state.betMenuOpen());
        QVERIFY(!state.leftSidebarOpen());
    }

    void aWalletPickIsOnlyShown_data()
    {
        QTest::addColumn<SidePanel::Button>("button");
        QTest::addColumn<bool>("freeGameWallet");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QRgb>("background");
        QTest::newRow("free-game wallet") << SidePanel::Button::FreeGameWallet << true
                                          << QStringLiteral("Free Game ငွေစာရင်းဖြင့် ကစားပါမည်") << QRgb(0xFF9C27B0);
        QTest::newRow("main wallet") << SidePanel::Button::MainWallet << false
                                     << QStringLiteral("မူလငွေစာရင်းဖြင့် ကစားပါမည်") << QRgb(0xFF4CAF50);
    }
    void aWalletPickIsOnlyShown()
    {
        QFETCH(SidePanel::Button, button);
        QFETCH(bool, freeGameWallet);
        QFETCH(QString, notice);
        QFETCH(QRgb, background);
        GameViewRoom room(kGame);
        GamePlayScreenState& state = room.state();
        SidePanel& panel = sidePanelOf(room);
        // The free-game wallet first, so that the main wallet's row has something to undo.
        if (!freeGameWallet)
            state.onFreeGameWalletTap();
        state.onSidebarTabTap();
        room.clock().advance(320);
        const double creditBefore = state.displayCredit().value_or(-1);
        room.hall.env.http().clearRequests();

        tapOnPage(room.screen, panel.buttonGeometry(button).center());
        QVERIFY(!state.leftSidebarOpen());
        QCOMPARE(state.useFreeGameWallet(), freeGameWallet);
        MessageBar* bar = MessageBar::of(room.screen);
        QVERIFY(bar && bar->isShowing());
        QCOMPARE(bar->text(), notice);
        QCOMPARE(bar->background().rgba(), background);
        QCOMPARE(bar->textColour().rgba(), QRgb(0xFFFFFFFF));
        QVERIFY(bar->isBold());
        room.clock().advance(3999);
        QVERIFY(bar->isShowing());
        room.clock().advance(1);
        QVERIFY(!bar->isShowing());
        // Nothing is sent and nothing else changes.
        QVERIFY(room.hall.env.http().requests().isEmpty());
        QCOMPARE(state.displayCredit().value_or(-1), creditBefore);
        QVERIFY(!state.isAutoSpin() && !state.isSpinning());

        // Opened again, the picked wallet wears the white ring, the other its accent's.
        state.onSidebarTabTap();
        room.clock().advance(320);
        const SidePanel::Button other =
            freeGameWallet ? SidePanel::Button::MainWallet : SidePanel::Button::FreeGameWallet;
        QVERIFY(close(ringOf(room, button), 0xFFFFFFFF, 40));
        QVERIFY(!close(ringOf(room, other), 0xFFFFFFFF, 60));
    }

    // The open panel through the window, as a player's taps arrive: each of its buttons and its
    // tab takes the tap where it is drawn. The tab then lies beyond the closed panel's width.
    void theOpenPanelTakesItsTapsThroughTheWindow_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("button"); // -1: the tab
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("serviceDialog");
        for (const QSize window : {QSize(1280, 720), QSize(1920, 1080)}) {
            const auto row = [&window](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(window.width()).arg(QLatin1String(name))));
            };
            row("tab") << window << -1 << QString() << false;
            row("customer service") << window << int(SidePanel::Button::CustomerService) << QString() << true;
            row("main wallet") << window << int(SidePanel::Button::MainWallet)
                               << QStringLiteral("မူလငွေစာရင်းဖြင့် ကစားပါမည်") << false;
            row("free-game wallet") << window << int(SidePanel::Button::FreeGameWallet)
                                    << QStringLiteral("Free Game ငွေစာရင်းဖြင့် ကစားပါမည်") << false;
        }
    }
    void theOpenPanelTakesItsTapsThroughTheWindow()
    {
        QFETCH(QSize, window);
        QFETCH(int, button);
        QFETCH(QString, notice);
        QFETCH(bool, serviceDialog);
        GameViewRoom room(kGame, window);
        SidePanel& panel = sidePanelOf(room);
        QWindow* const handle = room.hall.app->windowHandle();
        const auto inWindow = [&room](const QRectF& box) {
            return room.screen->mapTo(room.hall.app.get(), box.center().toPoint());
        };
        QTest::mouseClick(handle, Qt::LeftButton, {}, inWindow(panel.tabGeometry()));
        room.clock().advance(320);
        QVERIFY(room.state().leftSidebarOpen());
        QCOMPARE(panel.groupLeft(), 0.0);
        const QSignalSpy tabs(&panel, &SidePanel::tabTapped);
        const QSignalSpy buttons(&panel, &SidePanel::buttonTapped);
        const QRectF target = button < 0 ? panel.tabGeometry() : panel.buttonGeometry(SidePanel::Button(button));
        QTest::mouseClick(handle, Qt::LeftButton, {}, inWindow(target));
        room.clock().advance(400);
        QVERIFY(!room.state().leftSidebarOpen());
        QCOMPARE(tabs.count(), button < 0 ? 1 : 0);
        QCOMPARE(buttons.count(), button < 0 ? 0 : 1);
        if (button >= 0)
            QCOMPARE(buttons.first().first().value<SidePanel::Button>(), SidePanel::Button(button));
        const MessageBar* bar = MessageBar::of(room.screen);
        QCOMPARE(bar && bar->isShowing() ? bar->text() : QString(), notice);
        QCOMPARE(room.hall.app->findChild<ServiceDialog*>() != nullptr, serviceDialog);
    }

    void customerServiceClosesThePanelBeforeTheDialog()
    {
        GameViewRoom room(kGame);
        GamePlayScreenState& state = room.state();
        state.onSidebarTabTap();
        room.clock().advance(320);
        bool dialogAtClose = true;
        connect(&state, &GamePlayScreenState::changed, this, [&] {
            if (!state.leftSidebarOpen())
                dialogAtClose = room.hall.app->findChild<ServiceDialog*>() != nullptr;
        });
        tapOnPage(room.screen, sidePanelOf(room).buttonGeometry(SidePanel::Button::CustomerService).center());
        QVERIFY(!state.leftSidebarOpen());
        QVERIFY(!dialogAtClose);
        room.clock().advance(400);
        QVERIFY(room.hall.app->findChild<ServiceDialog*>());
        // The game goes on below: its timers still run and the heartbeat still goes out.
        QVERIFY(room.screen->isVisible());
        QVERIFY(state.isInactivityTimerRunning());
        QVERIFY(state.isHeartbeatRunning());
        room.hall.env.http().clearRequests();
        room.clock().advance(30'000);
        QVERIFY(!room.hall.env.http().requestsTo("/game/seat/heartbeat").isEmpty());
    }
};

std::unique_ptr<QObject> makeMenuShotTests();

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestGameMenus menus;
    int failures = QTest::qExec(&menus, argc, argv);
#ifdef VELMORA_DEMO_SHOTS
    failures += QTest::qExec(makeMenuShotTests().get(), argc, argv);
#endif
    return failures;
}

#include "test_game_menus.moc"
