/*
 * Checks the dark AppTheme. It confirms that darkTheme returns one shared instance, and it checks
 * the key palette colours, fonts and text styles against fixed values. Other tests apply its style
 * sheet to real widgets and grab them, and compare single pixels with the theme's colour
 * constants. The last test measures size hints to confirm that the style sheet's padding takes
 * effect.
 */
#include "generous_wait.h"
#include "test_env.h"

#include "config/theme.h"
#include "platform/font_loader.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

class TestTheme final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keyValues()
    {
        const AppTheme& theme = AppTheme::darkTheme();
        // Two calls return the same object.
        QCOMPARE(&AppTheme::darkTheme(), &theme);
        QCOMPARE(theme.palette().color(QPalette::Window).rgba(), 0xFF0A0E21u);
        QCOMPARE(theme.palette().color(QPalette::Highlight).rgba(), 0xFFF17316u);
        QCOMPARE(theme.palette().color(QPalette::Button).rgba(), 0xFFF17316u);
        QCOMPARE(theme.palette().color(QPalette::WindowText).rgba(), 0xB3FFFFFFu);
        QCOMPARE(theme.font().family(), QString::fromLatin1(platform::kBurmeseFamily));
        QCOMPARE(theme.displayLarge().font().family(), QString::fromLatin1(platform::kBurmeseFamily));
        QCOMPARE(theme.displayLarge().color.rgba(), 0xFFFFFFFFu);
        QCOMPARE(theme.bodyLarge().color.rgba(), 0xFFFFFFFFu);
        QCOMPARE(theme.bodyMedium().color.rgba(), 0xB3FFFFFFu);
        // The theme's base font uses the same pixel size as the bodyMedium style.
        QCOMPARE(theme.font().pixelSize(), theme.bodyMedium().pixelSize);
    }

    // The style sheet must actually parse and paint: probe the pixels of each styled widget.
    void styledWidgetsPaintTheirColours_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QPoint>("probe");
        QTest::addColumn<QRgb>("expected");
        // A probe coordinate of -1 means the middle of that axis of the grabbed image.
        QTest::newRow("raised button fill") << "button" << QPoint(-1, -1) << AppTheme::kPrimary;
        QTest::newRow("text input fill") << "input" << QPoint(-1, -1) << AppTheme::kInputFill;
        // x 1 at mid-height samples the input's left edge, where its line is painted.
        QTest::newRow("focused input line") << "focused input" << QPoint(1, -1) << AppTheme::kPrimary;
        QTest::newRow("unfocused input edge") << "input" << QPoint(1, -1) << AppTheme::kInputFill;
        QTest::newRow("card fill") << "card" << QPoint(-1, -1) << AppTheme::kCard;
    }
    void styledWidgetsPaintTheirColours()
    {
        QFETCH(QString, kind);
        QFETCH(QPoint, probe);
        QFETCH(QRgb, expected);
        QWidget root;
        root.setStyleSheet(AppTheme::darkTheme().styleSheet());
        auto* layout = new QVBoxLayout(&root);
        QWidget* probed = nullptr;
        if (kind == QLatin1String("button")) {
            probed = new QPushButton(QStringLiteral(" "));
        } else if (kind == QLatin1String("card")) {
            auto* card = new QFrame;
            card->setProperty(AppTheme::kCardProperty, true);
            card->setMinimumSize(120, 80);
            probed = card;
        } else {
            probed = new QLineEdit;
        }
        layout->addWidget(probed);
        // Gives focus somewhere else, so in the rows that do not focus it the probed input is
        // unfocused.
        auto* other = new QLineEdit;
        layout->addWidget(other);
        root.resize(300, 220);
        root.show();
        // The window must be exposed before focus changes and grabs give real results.
        QVERIFY(QTest::qWaitForWindowExposed(&root, kGenerousWaitMs));
        other->setFocus();
        if (kind == QLatin1String("focused input")) {
            probed->setFocus();
            // Focus arrives through events, so the test retries until it is set.
            QTRY_VERIFY_WITH_TIMEOUT(probed->hasFocus(), kGenerousWaitMs);
        }
        const QImage image = probed->grab().toImage();
        const QPoint at(probe.x() < 0 ? image.width() / 2 : probe.x(),
                        probe.y() < 0 ? image.height() / 2 : probe.y());
        // Comparing hex strings makes a failure print readable colours.
        QCOMPARE(QString::number(image.pixel(at), 16), QString::number(expected, 16));
    }

    void buttonPaddingAndInputPaddingShapeTheSize()
    {
        QWidget root;
        root.setStyleSheet(AppTheme::darkTheme().styleSheet());
        auto* button = new QPushButton(QStringLiteral("x"), &root);
        auto* input = new QLineEdit(&root);
        root.show();
        const QFontMetrics metrics(button->font());
        // The text width plus twice 32 matches at least 32 px of horizontal padding on each side,
        // and twice 16 matches at least 16 px vertically.
        QVERIFY(button->sizeHint().width() >= metrics.horizontalAdvance(QStringLiteral("x")) + 2 * 32);
        QVERIFY(button->sizeHint().height() >= metrics.height() + 2 * 16);
        QVERIFY(input->sizeHint().height() >= QFontMetrics(input->font()).height() + 2 * 16);
    }
};

QTEST_MAIN(TestTheme)
#include "test_theme.moc"
