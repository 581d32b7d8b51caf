#include "game_view_fixture.h"
#include "text_ink.h"

#include "config/theme.h"
#include "screens/game/canvas/bottom_bar_painter.h"
#include "screens/game/canvas/hit_map.h"
#include "screens/game/canvas/layout.h"
#include "screens/game/canvas/page_layers_painter.h"
#include "screens/game/canvas/paint.h"
#include "screens/game/canvas/top_bar_painter.h"
#include "screens/game/menus/top_menu_painter.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

#include <memory>

using namespace gameplay;

namespace {

enum class BarState { Ready, FreeSpins, AutoSpinWin };

BarValues valuesIn(BarState state, bool myanmar)
{
    BarValues v;
    v.myanmar = myanmar;
    v.credit = 1234567;
    v.coinValue = 50;
    v.multiplier = 4;
    switch (state) {
    case BarState::Ready:
        break;
    case BarState::FreeSpins:
        v.freeSpinMode = true;
        v.freeSpinsRemaining = 12;
        v.freeSpinTotalWin = 98765;
        break;
    case BarState::AutoSpinWin:
        v.autoSpin = true;
        v.autoSpinsLeft = -1;
        v.spinning = true;
        v.lastWinAmount = 12345;
        break;
    }
    return v;
}

// Everything the canvas paints as text over the reels, as the game page paints it: the top bar
// with its menu open, the bottom bar, then the no-funds notice in page units.
void paintCanvasTexts(QPainter& painter, const GameModel& game, const BarValues& values, const QString& status,
                      const QSize& window)
{
    const QTransform contentToPage = canvasContentTransform(game) * fitCanvas(QSizeF(window)).toPage();
    const QImage none;
    HitMap hits;
    painter.setTransform(contentToPage);
    TopBarPainter::paintTopBar(painter, {game, values, false, none, true});
    TopMenuPainter::paint(painter, game, hits, contentToPage);
    BottomBarPainter::paint(painter, {game, values, status, false, false, none, false, false, none, nullptr}, hits,
                            contentToPage);
    painter.resetTransform();
    paintNoFundsNotice(painter, QRectF(QPointF(0, 0), QSizeF(window)));
}

} // namespace

// Burmese glyphs reach far above and below the line heights the bars are laid out with: every
// text the canvas paints keeps all of its ink, whatever box it is placed by.
class TestPaintedTexts final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_font = QApplication::font();
        QApplication::setFont(AppTheme::darkTheme().font());
    }
    void cleanupTestCase() { QApplication::setFont(m_font); }

    void canvasTextsKeepAllTheirInk_data() { addCanvasRows(); }
    void canvasTextsKeepAllTheirInk()
    {
        QFETCH(QStringList, drawn);
        const QList<DrawnText> texts = drawnInRow();
        QString all;
        QStringList clipped;
        for (const DrawnText& text : texts) {
            all += text.text;
            if (text.lost() > 0)
                clipped << QStringLiteral("\"%1\" lost %2 of %3 pixels").arg(text.text).arg(text.lost()).arg(text.ink);
        }
        // Spaces draw no ink: a run of text may or may not hold them.
        const auto inked = [](QString text) { return text.remove(u' '); };
        for (const QString& text : drawn)
            QVERIFY2(inked(all).contains(inked(text)), qPrintable(text + " was not drawn"));
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("; "))));
    }

    // Lines stacked at the bars' line heights would run into each other once whole; each takes
    // the room its glyphs need.
    void canvasTextsKeepClearOfEachOther_data() { addCanvasRows(); }
    void canvasTextsKeepClearOfEachOther()
    {
        const QList<DrawnText> texts = drawnInRow();
        QStringList touching;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            for (qsizetype j = i + 1; j < texts.size(); ++j) {
                // A text's own shadow and glow copies lie on it.
                if (texts.at(i).text == texts.at(j).text)
                    continue;
                if (const int shared = sharedInk(texts.at(i), texts.at(j)))
                    touching << QStringLiteral("\"%1\" and \"%2\" share %3 pixels")
                                    .arg(texts.at(i).text, texts.at(j).text)
                                    .arg(shared);
            }
        }
        QVERIFY2(touching.isEmpty(), qPrintable(touching.join(QStringLiteral("; "))));
    }

    // A line's room follows the kind of text it shows, not the words or the amount of the moment,
    // so that the lines around it stay put.
    void lineHeightsStayAsTheTextChanges_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<double>("nominal");
        QTest::newRow("statuses") << 9 << QStringLiteral("ကံကောင်းပါစေ...")
                                  << QStringLiteral("နောက်တစ်ကြိမ် ကံစမ်းပါ") << 9.9;
        QTest::newRow("Myanmar amounts") << 22 << QStringLiteral("၀") << QStringLiteral("၁၆,၀၀၀") << 22.0;
        QTest::newRow("Myanmar amount and unit") << 22 << QStringLiteral("၁၀ ကျပ်")
                                                 << QStringLiteral("၆၆၆ ကျပ်") << 22.0;
    }
    void lineHeightsStayAsTheTextChanges()
    {
        QFETCH(int, size);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(double, nominal);
        const QFont font = canvas_paint::font(size, QFont::Black, false);
        const double height = canvas_paint::fitLine(font, first, nominal).height;
        QVERIFY2(height > nominal, qPrintable(QString::number(height)));
        QCOMPARE(canvas_paint::fitLine(font, second, nominal).height, height);
    }

    // Latin capitals and digits fit the bars' line heights: those lines keep them.
    void latinTextKeepsItsNominalLineHeight_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("nominal");
        QTest::newRow("title") << 14 << QStringLiteral("CREDIT") << 15.4;
        QTest::newRow("amount without a comma") << 22 << QStringLiteral("$80") << 22.0;
    }
    void latinTextKeepsItsNominalLineHeight()
    {
        QFETCH(int, size);
        QFETCH(QString, text);
        QFETCH(double, nominal);
        const canvas_paint::LineFit fit = canvas_paint::fitLine(canvas_paint::font(size, QFont::Black, false), text, nominal);
        QCOMPARE(fit.height, nominal);
        QVERIFY(!fit.reachMiddle);
    }

private:
    static void addCanvasRows()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("myanmar");
        QTest::addColumn<QString>("status");
        // Texts the row must have drawn, so that it covers them.
        QTest::addColumn<QStringList>("drawn");
        const QStringList always{"စုစုပေါင်းလောင်းကြေး", "အများဆုံး", "လောင်းကြေး", "ငွေပေးချေမှု",
                                 "အသုံးပြုပြင်ဆင်ရန်အချက်များ", "သင့်တွင် အကြွေစေ့မလုံလောက်ပါ"};
        for (const QSize window : {QSize(1280, 720), QSize(1920, 1080)}) {
            const QString size = QStringLiteral(", %1 x %2").arg(window.width()).arg(window.height());
            // The longest status is cut with an ellipsis to the box's width.
            QTest::newRow(qPrintable("ready" + size))
                << window << int(BarState::Ready) << true
                << QStringLiteral("ဆာဗာနှေးနေပါသည် — ခဏစောင့်ပြီး ထပ်ကြိုးစားပါ")
                << always + QStringList{"ဆာဗာနှေးနေပါသည်", "အသင့်ဖြစ်ပါပြီ", "လှည့်ပါ", "Hold for Auto",
                                        "၁,၂၃၄,၅၆၇ ကျပ်"};
            QTest::newRow(qPrintable("free spins" + size))
                << window << int(BarState::FreeSpins) << true << QStringLiteral("Free Spin ကစားနေပါသည်...")
                << always + QStringList{"ကစားနေပါသည်", "အခမဲ့လှည့်ခွင့်", "FREE SPIN", "(12 LEFT)", "FREE SPINS"};
            QTest::newRow(qPrintable("auto-spin after a win" + size))
                << window << int(BarState::AutoSpinWin) << true << QStringLiteral("ဆုငွေများကိုစောင့်မျှော်နေပါသည်")
                << always + QStringList{"ဆုငွေများကိုစောင့်မျှော်နေပါသည်", "၁၂,၃၄၅", "ရပ်မည်", "AUTO ∞"};
            QTest::newRow(qPrintable("western digits" + size))
                << window << int(BarState::Ready) << false << QStringLiteral("ကံကောင်းပါစေ...")
                << always + QStringList{"ကံကောင်းပါစေ", "အသင့်ဖြစ်ပါပြီ", "$1,234,567", "$16,000"};
        }
    }

    // The row's canvas texts, as drawn.
    static QList<DrawnText> drawnInRow()
    {
        QFETCH(QSize, window);
        QFETCH(int, state);
        QFETCH(bool, myanmar);
        QFETCH(QString, status);
        const GameModel game = gameFrom(myanmar ? R"("topBarDummyCredit":"၁၀၀,၀၀၀","paytableUrl":"/p.png")"
                                                : R"("topBarDummyCredit":"100,000","paytableUrl":"/p.png")");
        const BarValues values = valuesIn(BarState(state), myanmar);
        return drawnTexts([&](QPainter& painter) { paintCanvasTexts(painter, game, values, status, window); });
    }

    QFont m_font;
};

std::unique_ptr<QObject> makePaintedTextTests()
{
    return std::make_unique<TestPaintedTexts>();
}

#include "test_painted_texts.moc"
