#include "demo_room.h"

#include "core/demo_cabinet.h"
#include "screens/game/canvas/layout.h"
#include "screens/game/canvas/paint.h"

#include <QTest>

#include <memory>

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
};

std::unique_ptr<QObject> makeDemoFitTests()
{
    return std::make_unique<TestDemoFit>();
}

#include "test_demo_fit.moc"
