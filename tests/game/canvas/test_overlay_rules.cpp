/*
 * Calls the overlay helpers in gameplay and AmountTextRenderer directly, with no screen or
 * network, and compares their exact results row by row. colourGame gives each colour setting its
 * own one-letter value, so a returned setting names the field it came from. The layout rows use an
 * amount 153.6 high, the same height amountSize gives a three-digit amount.
 */
#include "models/game_model.h"
#include "screens/game/canvas/amount_text_renderer.h"
#include "screens/game/canvas/overlays.h"

#include <QTest>

#include <nlohmann/json.hpp>

namespace {

GameModel colourGame()
{
    // The letters are not colours, which is fine here because the test compares only the setting's
    // text; the parsed model is dereferenced, so parsing must succeed.
    return *GameModel::fromJson(nlohmann::json::parse(R"({"id":"g1","scatterTextColor":"s","bigWinTextColor":"b",
        "megaWinTextColor":"m","superWinTextColor":"u","freeSpinSummaryTextColor":"f"})"));
}

} // namespace

// The overlay content's rules: which colour setting a type reads, what names a picture, the colour
// fallbacks, the scale guards and where the text layer's pieces go.
class TestOverlayRules final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aTypeReadsItsOwnColourSetting_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("setting");
        QTest::newRow("award") << "scatter" << "s";
        QTest::newRow("big") << "bigWin" << "b";
        QTest::newRow("mega") << "megaWin" << "m";
        QTest::newRow("super") << "superWin" << "u";
        QTest::newRow("summary") << "freeSpinSummary" << "f";
        // A type with no setting of its own reads the big-win setting.
        QTest::newRow("any other type") << "jackpot" << "b";
    }
    void aTypeReadsItsOwnColourSetting()
    {
        QFETCH(QString, type);
        QFETCH(QString, setting);
        QCOMPARE(gameplay::textColorSpecForAnimType(colourGame(), type), setting);
    }

    void bigWinStandsAsideWhileTheMultiplierBadgesShow_data()
    {
        QTest::addColumn<bool>("award");
        QTest::addColumn<bool>("bigWin");
        QTest::addColumn<bool>("multiplierMode");
        QTest::addColumn<QStringList>("types");
        QTest::newRow("big win") << false << true << false << QStringList{"bigWin"};
        // During the badges the big win is left out entirely, while an award shown at the same
        // time still appears.
        QTest::newRow("big win during the badges") << false << true << true << QStringList{};
        QTest::newRow("award and big win during the badges") << true << true << true << QStringList{"scatter"};
        QTest::newRow("badges alone") << false << false << true << QStringList{};
    }
    void bigWinStandsAsideWhileTheMultiplierBadgesShow()
    {
        QFETCH(bool, award);
        QFETCH(bool, bigWin);
        QFETCH(bool, multiplierMode);
        QFETCH(QStringList, types);
        gameplay::OverlayValues values;
        values.awardVisible = award;
        values.bigWinVisible = bigWin;
        // The big-win type is fixed, so only the three flags change from row to row.
        values.bigWinType = QStringLiteral("bigWin");
        values.wildMultiplierMode = multiplierMode;
        QStringList shown;
        for (const gameplay::OverlayContent& overlay : gameplay::visibleOverlays(colourGame(), values))
            shown.append(overlay.type);
        QCOMPARE(shown, types);
    }

    void picturesAreNamedByTheirBeginning_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("picture");
        // After trimming, a setting names a picture when it starts with "/", lower-case "http"
        // (even bare) or an image data URL; other data URLs, relative paths and upper-case schemes
        // are not pictures.
        QTest::newRow("empty") << "" << false;
        QTest::newRow("spaces") << "   " << false;
        QTest::newRow("colour") << "#FFD700" << false;
        QTest::newRow("site path with spaces") << "  /media/fill.png " << true;
        QTest::newRow("absolute") << "https://cdn.example/fill.png" << true;
        QTest::newRow("bare http") << "http" << true;
        QTest::newRow("embedded") << "data:image/png;base64,AAAA" << true;
        QTest::newRow("other data") << "data:text/plain,x" << false;
        QTest::newRow("packaged") << "assets/fill.png" << false;
        QTest::newRow("upper case") << "HTTP://x/fill.png" << false;
    }
    void picturesAreNamedByTheirBeginning()
    {
        QFETCH(QString, setting);
        QFETCH(bool, picture);
        QCOMPARE(gameplay::isTextColorImage(setting), picture);
    }

    void amountColoursFallBackByType_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QRgb>("colour");
        // An award falls back to opaque white, and mega-win and summary amounts to opaque gold;
        // six digits with "#" give an opaque colour, while eight digits without it carry their
        // alpha first.
        QTest::newRow("award, unparseable") << "goldish" << "scatter" << QRgb(0xFFFFFFFF);
        QTest::newRow("award, empty") << "" << "scatter" << QRgb(0xFFFFFFFF);
        QTest::newRow("mega, unparseable") << "goldish" << "megaWin" << QRgb(0xFFFFD700);
        QTest::newRow("summary, empty") << "" << "freeSpinSummary" << QRgb(0xFFFFD700);
        QTest::newRow("big, six digits") << "#00FF00" << "bigWin" << QRgb(0xFF00FF00);
        QTest::newRow("award, eight digits") << "8000FF00" << "scatter" << QRgb(0x8000FF00);
    }
    void amountColoursFallBackByType()
    {
        QFETCH(QString, setting);
        QFETCH(QString, type);
        QFETCH(QRgb, colour);
        // Compared as raw ARGB, so alpha is checked as well.
        QCOMPARE(gameplay::amountColour(setting, type).rgba(), colour);
    }

    void theTwoLooksOfTheColouredAmount()
    {
        // The award's outline is wider (3 against 2) and its drop shadow lower and softer (offset
        // 5, blur 15 against 4 and 10); both glows are unshifted with blur 25.
        const gameplay::AmountStyle award = gameplay::AmountStyle::of(QStringLiteral("scatter"), Qt::white);
        QCOMPARE(award.outline.rgba(), QRgb(0xFF5C2000));
        QCOMPARE(award.outlineWidth, 3.0);
        QCOMPARE(award.drop.colour.rgba(), QRgb(0xFF000000));
        QCOMPARE(award.drop.offset, QPointF(0, 5));
        QCOMPARE(award.drop.blur, 15.0);
        QCOMPARE(award.glow.offset, QPointF(0, 0));
        QCOMPARE(award.glow.blur, 25.0);
        const gameplay::AmountStyle mega = gameplay::AmountStyle::of(QStringLiteral("megaWin"), Qt::yellow);
        QCOMPARE(mega.outline.rgba(), QRgb(0xFF000000));
        QCOMPARE(mega.outlineWidth, 2.0);
        QCOMPARE(mega.drop.offset, QPointF(0, 4));
        QCOMPARE(mega.drop.blur, 10.0);
        QCOMPARE(mega.glow.blur, 25.0);
        // The award glows orange, the others red.
        QVERIFY(award.glow.colour.red() == 255 && award.glow.colour.green() > 100);
        QVERIFY(mega.glow.colour.red() > 200 && mega.glow.colour.green() < 100);
    }

    void scalesThatAreNotAboveZeroCountAsOne_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("used");
        // overlayScaleOr1 takes a fraction and keeps only values above zero as given.
        QTest::newRow("zero") << 0.0 << 1.0;
        QTest::newRow("negative") << -0.3 << 1.0;
        QTest::newRow("half") << 0.5 << 0.5;
        QTest::newRow("double") << 2.0 << 2.0;
    }
    void scalesThatAreNotAboveZeroCountAsOne()
    {
        QFETCH(double, scale);
        QFETCH(double, used);
        QCOMPARE(gameplay::overlayScaleOr1(scale), used);
    }

    void aTextScaleThatIsNotAboveZeroKeepsTheTextAtItsSize_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<double>("factor");
        QTest::newRow("zero") << 0 << 1.0;
        QTest::newRow("negative") << -20 << 1.0;
        // Percent divided by 100, so 1 gives 0.01 and 150 gives 1.5, while zero or below gives 1.
        QTest::newRow("one percent") << 1 << 0.01;
        QTest::newRow("one and a half") << 150 << 1.5;
    }
    void aTextScaleThatIsNotAboveZeroKeepsTheTextAtItsSize()
    {
        QFETCH(int, percent);
        QFETCH(double, factor);
        QCOMPARE(gameplay::textScaleFactor(percent), factor);
    }

    void theLineUnderTheAmountMovesAndScalesWithIt_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QRectF>("amount");
        QTest::addColumn<QRectF>("below");
        // A 200 x 153.6 amount over a 100 x 40 line, 8 apart: a 200 x 201.6 column.
        QTest::newRow("in place") << 0 << 100 << QRectF(-100, -100.8, 200, 153.6) << QRectF(-50, 60.8, 100, 40);
        // The column is 153.6 + 8 + 40 = 201.6 tall and centred on the offset, so in place its top
        // is -100.8, the amount ends at 52.8 and the line starts 8 lower at 60.8; moving down by
        // 80 adds 80 to each top.
        QTest::newRow("moved down") << 80 << 100 << QRectF(-100, -20.8, 200, 153.6) << QRectF(-50, 140.8, 100, 40);
        // Scaled about the column's centre; the move is not scaled.
        QTest::newRow("moved and scaled") << 80 << 150 << QRectF(-150, -71.2, 300, 230.4)
                                          << QRectF(-75, 171.2, 150, 60);
        // At 150 % the column is 302.4 tall with a gap of 12, top 80 - 151.2 = -71.2; at 50 % it
        // is 100.8 tall with a gap of 4, top -40 - 50.4 = -90.4.
        QTest::newRow("moved up, halved") << -40 << 50 << QRectF(-50, -90.4, 100, 76.8) << QRectF(-25, -9.6, 50, 20);
    }
    void theLineUnderTheAmountMovesAndScalesWithIt()
    {
        QFETCH(int, offset);
        QFETCH(int, percent);
        QFETCH(QRectF, amount);
        QFETCH(QRectF, below);
        const gameplay::OverlayTextLayout layout =
            gameplay::overlayTextLayout(QSizeF(200, 153.6), QSizeF(100, 40), offset, percent);
        // Allows 1e-6 on each edge because the decimal inputs are not exact in binary floating
        // point.
        const auto same = [](const QRectF& a, const QRectF& b) {
            return std::abs(a.left() - b.left()) < 1e-6 && std::abs(a.top() - b.top()) < 1e-6 &&
                   std::abs(a.width() - b.width()) < 1e-6 && std::abs(a.height() - b.height()) < 1e-6;
        };
        // On failure the message prints the actual rectangle.
        QVERIFY2(same(layout.amount, amount), qPrintable(QStringLiteral("amount %1,%2 %3x%4")
                                                              .arg(layout.amount.left())
                                                              .arg(layout.amount.top())
                                                              .arg(layout.amount.width())
                                                              .arg(layout.amount.height())));
        QVERIFY2(same(layout.below, below), qPrintable(QStringLiteral("below %1,%2 %3x%4")
                                                           .arg(layout.below.left())
                                                           .arg(layout.below.top())
                                                           .arg(layout.below.width())
                                                           .arg(layout.below.height())));
    }

    void withoutALineTheAmountIsCentredOnTheOffset()
    {
        const gameplay::OverlayTextLayout layout = gameplay::overlayTextLayout(QSizeF(300, 153.6), QSizeF(), 80, 100);
        // With no line the amount alone is centred on offset 80: top 80 - 76.8 = 3.2, and below
        // stays a null rectangle.
        QCOMPARE(layout.amount, QRectF(-150, 3.2, 300, 153.6));
        QVERIFY(layout.below.isNull());
    }

    // 153.6 is the amount height fed to the layout rows above.
    void theAmountViewIsPaddedAboveAndBelowItsLine()
    {
        // 4.8 + 96 x 1.4 + 14.4.
        QCOMPARE(gameplay::AmountTextRenderer::amountSize(QStringLiteral("123"), QString()).height(), 153.6);
    }
};

// Runs every slot of the suite and returns QTest::qExec's result, which is zero when all tests
// pass.
int runOverlayRuleTests(int argc, char** argv)
{
    TestOverlayRules suite;
    return QTest::qExec(&suite, argc, argv);
}

#include "test_overlay_rules.moc"
