/*
 * Table-driven tests of the round's pure helpers: stepping through the bet multipliers with a
 * wrap, computing the bet amount from kBetValues and kMultipliers, detecting and formatting
 * amounts in Myanmar digits, reading hex colour text with a fallback, and placing the bet and
 * auto-spin menus from button anchors. Each helper is called directly with rows from QFETCH.
 * runBetAndFormatTests runs the suite and returns its failure count.
 */
#include "screens/game/round/bet_steps.h"
#include "screens/game/round/menu_positions.h"
#include "screens/game/round/money_format.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace gameplay;

class TestBetAndFormat final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void multiplierSteps_data();
    void multiplierSteps();
    void betAmount_data();
    void betAmount();
    void isMM_data();
    void isMM();
    void formatMM_data();
    void formatMM();
    void hexToColor_data();
    void hexToColor();
    void menuPositions_data();
    void menuPositions();
};

void TestBetAndFormat::multiplierSteps_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("previous");
    // Over the five multipliers 1, 2, 4, 6, 10.
    QTest::newRow("first (x1)") << 0 << 1 << 4;
    QTest::newRow("middle") << 2 << 3 << 1;
    QTest::newRow("last (x10)") << 4 << 0 << 3;
    // An index outside the list, above it or below it, steps next to 0 and previous to the last
    // index.
    QTest::newRow("past the end") << 7 << 0 << 4;
    QTest::newRow("negative") << -1 << 0 << 4;
}

void TestBetAndFormat::multiplierSteps()
{
    QFETCH(int, index);
    QFETCH(int, next);
    QFETCH(int, previous);
    QCOMPARE(nextMultiplierIndex(index, kMultipliers.size()), next);
    QCOMPARE(previousMultiplierIndex(index, kMultipliers.size()), previous);
    QCOMPARE(lastIndex(kMultipliers.size()), 4);
    // An empty list has last index 0, not -1.
    QCOMPARE(lastIndex(0), 0);
}

void TestBetAndFormat::betAmount_data()
{
    QTest::addColumn<int>("betIndex");
    QTest::addColumn<int>("multiplierIndex");
    QTest::addColumn<double>("expected");
    QTest::newRow("smallest") << 0 << 0 << 80.0;
    // The top bet value is multiplied by x10: 4000 x 10 = 40000.
    QTest::newRow("max bet") << 4 << 4 << 40000.0;
    QTest::newRow("10 x 80 x 6") << 2 << 3 << 4800.0;
    // Index 9 is held at the top bet value, 4000, and index -1 at multiplier x1, giving 4000.
    QTest::newRow("indices out of range are held inside") << 9 << -1 << 4000.0;
}

void TestBetAndFormat::betAmount()
{
    QFETCH(int, betIndex);
    QFETCH(int, multiplierIndex);
    QFETCH(double, expected);
    QCOMPARE(gameplay::betAmount(kBetValues, betIndex, kMultipliers, multiplierIndex), expected);
    // An empty list of bet values gives 0 whatever the indices.
    QCOMPARE(gameplay::betAmount({}, betIndex, kMultipliers, multiplierIndex), 0.0);
}

void TestBetAndFormat::isMM_data()
{
    QTest::addColumn<QString>("credit");
    QTest::addColumn<bool>("expected");
    // Only digits count: one Myanmar digit among Latin letters is enough, while Myanmar letters
    // without any digit are not.
    QTest::newRow("empty: 100000") << "" << false;
    QTest::newRow("western") << "1,000,000" << false;
    QTest::newRow("myanmar") << "၁၀၀,၀၀၀" << true;
    QTest::newRow("one myanmar nine among letters") << "credit ၉" << true;
    QTest::newRow("myanmar letters only") << "ကျပ်" << false;
}

void TestBetAndFormat::isMM()
{
    QFETCH(QString, credit);
    QFETCH(bool, expected);
    QCOMPARE(gameplay::isMM(credit), expected);
}

void TestBetAndFormat::formatMM_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<bool>("myanmar");
    QTest::addColumn<QString>("expected");
    // Rounding is toward minus infinity, so 999.9 gives 999, -0.5 gives -1 and -123456.2 gives
    // -123457.
    QTest::newRow("rounded down, no separator") << 999.9 << false << "999";
    QTest::newRow("one separator") << 1000.0 << false << "1,000";
    QTest::newRow("toward minus infinity") << -0.5 << false << "-1";
    QTest::newRow("zero") << 0.0 << false << "0";
    QTest::newRow("two separators") << 1234567.0 << false << "1,234,567";
    QTest::newRow("negative, no separator after the sign") << -123456.2 << false << "-123,457";
    QTest::newRow("just below a million") << 999999.99 << false << "999,999";
    QTest::newRow("myanmar million") << 1000000.0 << true << "၁,၀၀၀,၀၀၀";
    QTest::newRow("myanmar negative") << -1500.5 << true << "-၁,၅၀၁";
    // NaN and both infinities give zero, written in Myanmar digits when asked for.
    QTest::newRow("NaN") << std::nan("") << false << "0";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << false << "0";
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << true << "၀";
    // Values past the 64-bit integer range are held at its largest and smallest values.
    QTest::newRow("beyond 64 bits") << 1e30 << false << "9,223,372,036,854,775,807";
    QTest::newRow("beyond 64 bits, negative") << -1e30 << false << "-9,223,372,036,854,775,808";
}

void TestBetAndFormat::formatMM()
{
    QFETCH(double, amount);
    QFETCH(bool, myanmar);
    QFETCH(QString, expected);
    QCOMPARE(gameplay::formatMM(amount, myanmar), expected);
}

void TestBetAndFormat::hexToColor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("expected");
    const QColor fallback(1, 2, 3);
    QTest::newRow("# and six digits: opaque gold") << "#FFD700" << QColor(255, 215, 0, 255);
    QTest::newRow("six digits, lower case") << "ffd700" << QColor(255, 215, 0, 255);
    // Eight digits are read as alpha first, then red, green and blue.
    QTest::newRow("alpha first") << "80FFD700" << QColor(255, 215, 0, 128);
    QTest::newRow("# and alpha first") << "#80FFD700" << QColor(255, 215, 0, 128);
    // Three digits are read as the number 0xabc with a zero top byte: alpha 0, red 0, green 0x0a,
    // blue 0xbc.
    QTest::newRow("# and three digits: transparent") << "#abc" << QColor(0, 0x0a, 0xbc, 0);
    QTest::newRow("colour word") << "gold" << fallback;
    QTest::newRow("empty") << "" << fallback;
    QTest::newRow("only #") << "#" << fallback;
    // Non-hex text, empty text, a lone "#" and a leading blank all give the fallback.
    QTest::newRow("not trimmed: a blank before six digits") << " FFD700" << fallback;
}

void TestBetAndFormat::hexToColor()
{
    QFETCH(QString, text);
    QFETCH(QColor, expected);
    const QColor color = gameplay::hexToColor(text, QColor(1, 2, 3));
    // The colours are compared by rgba value, so two colours created with different specs still
    // compare equal.
    QCOMPARE(color.rgba(), expected.rgba());
}

void TestBetAndFormat::menuPositions_data()
{
    QTest::addColumn<QSizeF>("screen");
    QTest::addColumn<QRectF>("betButton");  // null: not on screen
    QTest::addColumn<QRectF>("spinButton"); // null: not on screen
    QTest::addColumn<double>("betMenuLeft");
    QTest::addColumn<double>("menuBottom");
    QTest::addColumn<double>("autoSpinMenuLeft");
    // The design size is 1000 by 428. The bet menu's left edge follows the bet button's left edge.
    QTest::newRow("design size") << QSizeF(1000, 428) << QRectF(100, 300, 80, 40) << QRectF(500, 300, 100, 50)
                                 << 100.0 << 133.0 << 420.0;
    QTest::newRow("twice the design size") << QSizeF(2000, 856) << QRectF(10, 800, 80, 40)
                                           << QRectF(1000, 700, 100, 50) << 10.0 << 61.0 << 790.0;
    // At 3000 by 428 the height still gives scale 1, so the auto-spin menu lands at 420, as it
    // does at the design size.
    QTest::newRow("wide screen: the height sets the scale")
        << QSizeF(3000, 428) << QRectF() << QRectF(500, 300, 100, 50) << 7.0 << 9.0 << 420.0;
    // The rows agree with an auto-spin menu 120 x scale wide, placed 130 x scale left of the spin
    // button's centre but held 15 inside the right edge: 1000 - 15 - 120 = 865.
    QTest::newRow("spin button near the right edge")
        << QSizeF(1000, 428) << QRectF() << QRectF(990, 300, 40, 40) << 7.0 << 9.0 << 865.0;
    // At twice the design size the menu is 240 wide and still ends 15 inside the right edge.
    QTest::newRow("spin button near the right edge, twice the design size")
        << QSizeF(2000, 856) << QRectF() << QRectF(1990, 700, 40, 40) << 7.0 << 9.0 << 1745.0;
    // With no anchors every input position is kept unchanged.
    QTest::newRow("nothing on screen") << QSizeF(1000, 428) << QRectF() << QRectF() << 7.0 << 9.0 << 11.0;
}

void TestBetAndFormat::menuPositions()
{
    QFETCH(QSizeF, screen);
    QFETCH(QRectF, betButton);
    QFETCH(QRectF, spinButton);
    QFETCH(double, betMenuLeft);
    QFETCH(double, menuBottom);
    QFETCH(double, autoSpinMenuLeft);
    MenuAnchors anchors;
    anchors.screen = screen;
    if (!betButton.isNull()) {
        anchors.betButton = betButton;
    }
    if (!spinButton.isNull()) {
        anchors.spinButton = spinButton;
    }
    // The fields go in the order betMenuLeft, autoSpinMenuLeft, menuBottom. Rows with no bet
    // button keep 7 and 9, so menuBottom follows the bet button alone.
    const MenuPositions before{7.0, 11.0, 9.0};
    const MenuPositions after = updateMenuPositions(before, anchors);
    QCOMPARE(after.betMenuLeft, betMenuLeft);
    QCOMPARE(after.menuBottom, menuBottom);
    QCOMPARE(after.autoSpinMenuLeft, autoSpinMenuLeft);
}

// Entry point for an external main: runs the suite through qExec and returns its failure count.
int runBetAndFormatTests(int argc, char** argv)
{
    TestBetAndFormat tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "test_bet_and_format.moc"
