#include "demo_room.h"

#include "config/theme.h"
#include "core/demo_cabinet.h"
#include "core/demo_media.h"
#include "platform/font_loader.h"
#include "screens/game/canvas/amount_text_renderer.h"
#include "screens/game/canvas/image_fill_text.h"
#include "screens/game/canvas/layout.h"
#include "screens/game/canvas/overlays.h"
#include "screens/game/canvas/paint.h"
#include "screens/game/game_play_texts.h"
#include "screens/game/round/big_win.h"
#include "screens/game/round/money_format.h"

#include <QApplication>
#include <QPainter>
#include <QScopeGuard>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// The bottom bar's top edge on the design canvas: 428 high, the bar 65.
constexpr double kBarTop = 363;

GameModel demoGame(const QString& id)
{
    const nlohmann::json games = nlohmann::json::parse(demo_room::demoGames().toStdString());
    for (const nlohmann::json& game : games) {
        if (QString::fromStdString(game.value("id", "")) == id)
            return *GameModel::fromJson(game);
    }
    return *GameModel::fromJson(nlohmann::json{{"id", "missing"}});
}

double number(const nlohmann::json& map, const char* key)
{
    return map.contains(key) ? map.at(key).get<double>() : 100.0;
}

QString gameFontFile()
{
    return QStringLiteral(DEMO_MEDIA_DIR "/") + DemoMedia::gameFont();
}

// The hall's bundled faces and the game font the backend serves, registered once as the client
// registers them.
bool registerFonts(bool gameFont)
{
    static const bool bundled = !platform::QtFontLoader().registerBundledFonts().isEmpty();
    static const bool game = [] {
        QFile file(gameFontFile());
        return file.open(QIODevice::ReadOnly) &&
               platform::QtFontLoader().loadFromBytes(file.readAll(), game_play_texts::kCustomFontFamily);
    }();
    return bundled && (!gameFont || game);
}

// An overlay of a demo game as the page shows it once it has entered, with an amount and (on the
// summary) a bet.
gameplay::OverlayContent demoOverlay(const GameModel& game, const QString& overlay, double amount, double bet)
{
    gameplay::OverlayValues values;
    values.myanmar = gameplay::isMM(game.topBarDummyCredit());
    if (overlay == QLatin1String("award")) {
        values.awardVisible = true;
        values.awardedFreeSpins = int(amount);
    } else if (overlay == QLatin1String("summary")) {
        values.summaryVisible = true;
        values.summaryAmount = amount;
        values.summaryBet = bet;
    } else {
        // Six, twelve and ten times the bet earn the big, mega and super animations.
        const double times = overlay == QLatin1String("big") ? 6 : overlay == QLatin1String("mega") ? 12 : 10;
        const std::optional<gameplay::BigWinChoice> choice =
            gameplay::resolveBigWinAnim(times * 80, 80, game);
        if (choice) {
            values.bigWinVisible = true;
            values.bigWinAnimUrl = choice->url;
            values.bigWinType = choice->type;
            values.bigWinAnimScale = choice->scale;
            values.bigWinAnimScaleX = choice->scaleX;
            values.bigWinAnimScaleY = choice->scaleY;
            values.bigWinDisplayAmount = amount;
        }
    }
    const QList<gameplay::OverlayContent> shown = gameplay::visibleOverlays(game, values);
    return shown.isEmpty() ? gameplay::OverlayContent() : shown.first();
}

// The bounds of the pixels that pass test.
QRect inkOf(const QImage& image, const std::function<bool(const QColor&)>& test)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (test(image.pixelColor(x, y)))
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

QString rectText(const QRectF& r)
{
    return QStringLiteral("%1,%2 to %3,%4")
        .arg(r.left(), 0, 'f', 1)
        .arg(r.top(), 0, 'f', 1)
        .arg(r.right(), 0, 'f', 1)
        .arg(r.bottom(), 0, 'f', 1);
}

} // namespace

// The demo games' served layout values, as the client places its parts by them, against the
// pictures the development backend draws for them.
class TestDemoFit final : public QObject {
    Q_OBJECT
    static void eachDemoGame()
    {
        QTest::addColumn<QString>("id");
        for (const char* id : {"savanna", "buffalo", "antelope", "eagle"})
            QTest::newRow(id) << QString::fromLatin1(id);
    }

private Q_SLOTS:
    // Each reel column is centred in its strip of the frame's reel window, and the window's edges
    // are the grid's.
    void reelColumnsSitInTheFrameStrips_data() { eachDemoGame(); }
    void reelColumnsSitInTheFrameStrips()
    {
        QFETCH(QString, id);
        const GameModel game = demoGame(id);
        const QRectF grid = gameplay::gridBox(game);
        const QRectF window = DemoCabinet::frameReelWindow(id);
        // Picture pixels fill the frame box at two per unit, then the frame's own scale applies.
        const QRectF strips = gameplay::slotFramePictureTransform(game).mapRect(
            QRectF(window.topLeft() / 2, window.size() / 2));
        QVERIFY2(std::abs(strips.left() - grid.left()) < 0.5, qPrintable(QString::number(strips.left())));
        QVERIFY2(std::abs(strips.top() - grid.top()) < 0.5, qPrintable(QString::number(strips.top())));
        for (int c = 0; c < 5; ++c) {
            const double column = grid.left() + (c + 0.5) * grid.width() / 5;
            const double strip = strips.left() + (c + 0.5) * strips.width() / 5;
            QVERIFY2(std::abs(column - strip) < 0.5,
                     qPrintable(QStringLiteral("column %1: %2 against %3").arg(c).arg(column).arg(strip)));
        }
    }

    // The bottom row, with its backgrounds (a celebrated scatter's burst 12 % larger), ends above
    // the bottom bar.
    void bottomRowEndsAboveTheBar_data() { eachDemoGame(); }
    void bottomRowEndsAboveTheBar()
    {
        QFETCH(QString, id);
        const GameModel game = demoGame(id);
        const QRectF grid = gameplay::gridBox(game);
        const double cell = grid.height() / 4;
        const double size =
            gameplay::percentFactor(game.symbolSize()) * gameplay::percentFactor(game.symbolScaleY());
        double reach = grid.bottom();
        for (const nlohmann::json& symbol : game.symbols()) {
            const double scatter = symbol.value("isScatter", false) ? 1.12 : 1.0;
            const double height = cell * number(symbol, "symbolBgScaleY") / 100 * size * scatter;
            reach = std::max(reach, grid.bottom() - cell / 2 + height / 2);
        }
        const double bottom = gameplay::reelGroupTransform(game).map(QPointF(500, reach)).y();
        QVERIFY2(bottom <= kBarTop - 2, qPrintable(QString::number(bottom)));
        // And it starts under the top bar's picture (its box ends 76 units below its top at -34.24).
        const double top = gameplay::reelGroupTransform(game).map(grid.topLeft()).y();
        QVERIFY2(top >= 41.76 + 10, qPrintable(QString::number(top)));
    }

    // Each title and value sits inside its pill with a margin, the credit up to nine digits with
    // its coin.
    void readoutsFitTheirPills_data()
    {
        QTest::addColumn<int>("pill");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("value");
        QTest::addColumn<double>("coin");
        QTest::newRow("nine-digit credit") << 0 << "CREDIT"
                                           << "$999,999,999" << 24.0;
        QTest::newRow("bet") << 1 << "BET"
                             << "$4,000" << 0.0;
        QTest::newRow("free spins") << 1 << "FREE SPINS"
                                    << "15" << 0.0;
        QTest::newRow("win") << 2 << "WIN"
                             << "$99,999" << 0.0;
    }
    void readoutsFitTheirPills()
    {
        QFETCH(int, pill);
        QFETCH(QString, title);
        QFETCH(QString, value);
        QFETCH(double, coin);
        const GameModel game = demoGame(QStringLiteral("savanna"));
        const QSize picture = DemoCabinet::topBarPictureSize();
        const gameplay::TopBarLayout layout =
            gameplay::topBarLayout(game, double(picture.width()) / picture.height());
        const double unit = layout.box.width() / picture.width();
        const QRectF px = DemoCabinet::topBarPills().at(pill);
        const QRectF box(layout.box.left() + px.left() * unit, layout.box.top() + px.top() * unit,
                         px.width() * unit, px.height() * unit);
        const QRectF space = QList<QRectF>{layout.credit, layout.bet, layout.win}.at(pill);
        // The read-out: a 14-unit title (line height 1.1), 2 units, a 22-unit value, centred.
        const double width =
            std::max(canvas_paint::textWidth(canvas_paint::font(14, QFont::Black, false, 1.5), title),
                     coin + canvas_paint::textWidth(canvas_paint::font(22, QFont::Black, false), value));
        const QRectF readout(space.center().x() - width / 2, space.center().y() - 39.4 / 2, width, 39.4);
        const QRectF margin = box.adjusted(6, 4, -6, -4);
        QVERIFY2(margin.contains(readout), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5,%6 %7x%8")
                                                          .arg(readout.x())
                                                          .arg(readout.y())
                                                          .arg(readout.width())
                                                          .arg(readout.height())
                                                          .arg(box.x())
                                                          .arg(box.y())
                                                          .arg(box.width())
                                                          .arg(box.height())));
    }

    // The curtain over a special and the multiplier badges are a symbol's size, not the cell's.
    void curtainAndBadgesTakeASymbolsSize_data() { eachDemoGame(); }
    void curtainAndBadgesTakeASymbolsSize()
    {
        QFETCH(QString, id);
        const GameModel game = demoGame(id);
        const double cell = gameplay::gridBox(game).height() / 4;
        const double symbol = cell * gameplay::percentFactor(game.symbolSize());
        const double curtain =
            cell * DemoCabinet::kCurtainSquare * gameplay::percentFactor(game.curtainScale());
        QVERIFY2(std::abs(curtain - symbol) < 0.05 * symbol, qPrintable(QString::number(curtain / symbol)));
        // A badge picture is fitted inside a box of the scale times the cell: as tall as the symbol.
        const double badge = cell * game.rawConfig().value("multiplierOverlayScale", 170.0) / 100;
        QVERIFY2(std::abs(badge - symbol) < 1, qPrintable(QString::number(badge)));
    }

    // Each overlay's amount lies in its plaque's clear field, and the summary's bet line under it
    // on the overlay's picture, below the plaque and clear of the bottom bar: each demo game at
    // both common window sizes, in the game font the backend serves and in the hall's own font
    // (what the game draws in when the backend has no font to serve). The overlay is painted as
    // the page paints it, without its animation and veil: only the texts' ink is in the picture.
    void overlayTextsSitOnTheirPlates_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("overlay");
        QTest::addColumn<bool>("gameFont");
        QTest::addColumn<QSize>("window");
        for (const char* id : {"savanna", "buffalo", "antelope", "eagle"}) {
            for (const char* overlay : {"award", "big", "mega", "super", "summary"}) {
                for (const bool gameFont : {true, false}) {
                    for (const QSize window : {QSize(1280, 720), QSize(1920, 1080)}) {
                        const QByteArray row = QByteArray(id) + " " + overlay +
                                               (gameFont ? " game font " : " hall font ") +
                                               QByteArray::number(window.width());
                        QTest::newRow(row.constData())
                            << QString::fromLatin1(id) << QString::fromLatin1(overlay) << gameFont << window;
                    }
                }
            }
        }
    }
    void overlayTextsSitOnTheirPlates()
    {
        QFETCH(QString, id);
        QFETCH(QString, overlay);
        QFETCH(bool, gameFont);
        QFETCH(QSize, window);
        if (gameFont && !QFile::exists(gameFontFile()))
            QSKIP("the backend has no game font to serve");
        QVERIFY(registerFonts(gameFont));
        const QFont before = QApplication::font();
        QApplication::setFont(AppTheme::darkTheme().font());
        const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
        const QString family = gameFont ? game_play_texts::kCustomFontFamily : QString();
        const GameModel game = demoGame(id);
        const QSizeF page(window);
        const gameplay::CanvasFit fit = gameplay::fitCanvas(page);

        // The amounts a player meets: free spins awarded, wins at the first bet, the summary's
        // total with its bet; and six figures, as wins at the highest bets reach.
        struct Amount {
            double amount;
            double bet;
        };
        QList<Amount> amounts;
        if (overlay == QLatin1String("award"))
            amounts = {{8, 0}, {15, 0}};
        else if (overlay == QLatin1String("summary"))
            amounts = {{1445, 80}, {888888, 4000}};
        else
            amounts = {{960, 0}, {888888, 0}};
        for (const Amount& a : amounts) {
            gameplay::OverlayContent content = demoOverlay(game, overlay, a.amount, a.bet);
            QVERIFY2(!content.animationUrl.isEmpty(), qPrintable(overlay));
            content.veil = QColor();
            gameplay::ImageFillAnimText amount(content.amount, QString(), canvas_style::kAmountSize, family);
            gameplay::AmountTextRenderer renderer;
            gameplay::OverlayTextViews views;
            views.amountSize = amount.size();
            if (!content.belowAmount.isEmpty())
                views.belowSize = gameplay::AmountTextRenderer::betLineSize(content.belowAmount, family);
            auto paint = [&](bool amountOnly) {
                gameplay::OverlayTextViews only = views;
                if (amountOnly)
                    only.paintAmount = [&](QPainter& p, const QPointF& at) {
                        amount.paint(p, at, fit.scale);
                    };
                else
                    only.paintBelow = [&](QPainter& p, const QPointF& at) {
                        renderer.paintBetLine(p, at, content.belowAmount, family);
                    };
                QImage image(window, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                QPainter painter(&image);
                gameplay::paintAdminAnimOverlay(painter, fit, page, content, 1.0, nullptr, only);
                return image;
            };

            // The overlay picture's pixels on the page: contained in the box, scaled by the
            // overlay's scale x and y about its centre, the whole by its scale and the fit.
            const QSizeF picture(DemoCabinet::overlayPictureSize());
            const double contain = std::min(canvas_style::kOverlayBoxWidth / picture.width(),
                                            canvas_style::kOverlayBoxHeight / picture.height());
            const double whole = gameplay::overlayScaleOr1(content.scale) * fit.scale;
            const QTransform toPage = QTransform::fromTranslate(-picture.width() / 2, -picture.height() / 2) *
                                      QTransform::fromScale(contain, contain) *
                                      QTransform::fromScale(gameplay::overlayScaleOr1(content.scaleX),
                                                            gameplay::overlayScaleOr1(content.scaleY)) *
                                      QTransform::fromScale(whole, whole) *
                                      QTransform::fromTranslate(page.width() / 2, page.height() / 2);
            const QRectF field = toPage.mapRect(DemoCabinet::overlayPlaqueField());
            const QRectF plaque = toPage.mapRect(DemoCabinet::overlayPlaque());
            const QRectF overlayPicture = toPage.mapRect(QRectF(QPointF(0, 0), picture));

            const QRect amountInk = inkOf(paint(true), [](const QColor& c) { return c.alpha() > 0; });
            QVERIFY2(field.contains(amountInk),
                     qPrintable(QStringLiteral("%1: the amount at %2, the field %3")
                                    .arg(content.amount, rectText(amountInk), rectText(field))));
            if (content.belowAmount.isEmpty())
                continue;
            const gameplay::BottomBarLayout bottom = gameplay::bottomBarLayout(game);
            const QRectF background =
                gameplay::scaleAbout(bottom.bar.center(), gameplay::percentFactor(game.bottomBarBgScaleX()),
                                     gameplay::percentFactor(game.bottomBarBgScaleY()),
                                     QPointF(game.bottomBarBgOffsetX(), game.bottomBarBgOffsetY()))
                    .mapRect(bottom.bar);
            const QTransform barToPage =
                bottom.barTransform * gameplay::canvasContentTransform(game) * fit.toPage();
            const double barTop =
                std::min(barToPage.map(bottom.bar.topLeft()).y(), barToPage.mapRect(background).top());
            // The bet's white letters (its black shadow aside).
            const QRect betInk =
                inkOf(paint(false), [](const QColor& c) { return c.alpha() > 64 && c.red() > 128; });
            const QString where = QStringLiteral("%1: the bet line at %2, the plaque %3, the bar's top %4")
                                      .arg(content.belowAmount, rectText(betInk), rectText(plaque))
                                      .arg(barTop, 0, 'f', 1);
            QVERIFY2(!betInk.isEmpty() && overlayPicture.contains(betInk), qPrintable(where));
            QVERIFY2(betInk.top() > plaque.bottom() + DemoCabinet::kPlaqueRim / 2 * whole, qPrintable(where));
            QVERIFY2(betInk.bottom() < barTop - fit.scale * 2, qPrintable(where));
        }
    }
};

std::unique_ptr<QObject> makeDemoFitTests()
{
    return std::make_unique<TestDemoFit>();
}

#include "test_demo_fit.moc"
