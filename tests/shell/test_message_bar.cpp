#include "test_env.h"
#include "text_ink.h"

#include "shell/message_bar.h"
#include "shell/navigator.h"
#include "shell/shell_style.h"
#include "shell/toast.h"
#include "shell/velmora_app.h"

#include <QPainter>
#include <QPointer>
#include <QTest>

#include <algorithm>

namespace {

// A failure message as the backend may send it, in the pieces a line may begin with: syllables
// (a killed consonant stays in its own), whole numbers, never "။". Spaces fall
// between phrases only.
const QStringList kPieces = {
    "ငွေ",  "သွင်း", "မှု",   " ",    "မ",   "အောင်", "မြင်",  "ပါ။",  " ",     "သင့်",   "အ",   "ကောင့်", "ရှိ",
    "အ",   "မှတ်",  "နှင့်",  "ငွေ",   "ပ",   "မာ",   "ဏ",    "တို့",  "နှင့်",   "ပတ်",   "သက်", "သော",  "စစ်",
    "ဆေး", "မှု",   "မ",    "ပြီး",  "ဆုံး", "သေး",  "ပါ။",   " ",    "၁၀,၀၀၀", "ကျပ်",  " ",   "အ",    "ထက်",
    "ငွေ",  "သွင်း", "လို",   "ပါ",   "က",   "ဖောက်", "သည်",  "ဝန်",  "ဆောင်",  "မှု",    "ကို",  "ဆက်",  "သွယ်",
    "ပါ။",  " ",    "ကျပ်", "၅၀၀၀", "ထက်", "နည်း", "သော", "ငွေ",  "ပ",      "မာ",    "ဏ",   "ကို",   "လက်",
    "မ",   "ခံ",    "ပါ။",  " "};

struct LongMessage {
    QString text;
    // Where each piece begins, counted without the spaces, as the shown lines are compared.
    QList<qsizetype> starts;
};

// Rounds of the pieces, each from a piece further on, so that the lines of the rounds break at
// different places; every second round runs together without spaces, longer than a line.
LongMessage longMessage(int rounds)
{
    LongMessage message;
    qsizetype shown = 0;
    for (int round = 0; round < rounds; ++round) {
        for (qsizetype i = 0; i < kPieces.size(); ++i) {
            const QString& piece = kPieces.at((i + round * 7) % kPieces.size());
            if (piece == QStringLiteral(" ")) {
                if (round % 2 == 0 && !message.text.isEmpty() && !message.text.endsWith(piece))
                    message.text += piece;
                continue;
            }
            message.text += piece;
            message.starts << shown;
            shown += piece.size();
        }
    }
    message.text = message.text.trimmed();
    return message;
}

// The lines of text the widget paints, top to bottom, with their ink in its own coordinates.
QList<DrawnText> paintedLines(QWidget* widget)
{
    QList<DrawnText> lines = drawnTexts([widget](QPainter& painter) { widget->render(&painter); });
    std::stable_sort(lines.begin(), lines.end(),
                     [](const DrawnText& a, const DrawnText& b) { return a.origin.y() < b.origin.y(); });
    return lines;
}

// What the widget paints, spaces aside.
QString paintedText(QWidget* widget)
{
    QString painted;
    for (const DrawnText& line : paintedLines(widget))
        painted += line.text;
    return painted.remove(QLatin1Char(' '));
}

// Each line begins where a piece does, the lines together are the whole text, and every line's
// ink lies inside the widget, uncut, and the widget inside its window.
void checkShownWhole(QWidget* widget, const LongMessage& message)
{
    const QList<DrawnText> lines = paintedLines(widget);
    QVERIFY2(lines.size() > 2, qPrintable(QString::number(lines.size())));
    QString compact = message.text;
    compact.remove(QLatin1Char(' '));
    qsizetype at = 0;
    for (qsizetype l = 0; l < lines.size(); ++l) {
        QString line = lines.at(l).text;
        line.remove(QLatin1Char(' '));
        QVERIFY2(message.starts.contains(at),
                 qPrintable(QStringLiteral("line %1 begins \"%2\"").arg(l).arg(line)));
        QVERIFY2(QStringView(compact).mid(at).startsWith(line), qPrintable(line));
        at += line.size();
        const QRect ink = lines.at(l).inkBounds();
        QVERIFY2(widget->rect().contains(ink) && lines.at(l).lost() == 0,
                 qPrintable(QStringLiteral("line %1 at %2,%3..%4,%5 in %6x%7")
                                .arg(l)
                                .arg(ink.left())
                                .arg(ink.top())
                                .arg(ink.right())
                                .arg(ink.bottom())
                                .arg(widget->width())
                                .arg(widget->height())));
    }
    QCOMPARE(at, compact.size());
    QVERIFY(widget->window()->rect().contains(widget->geometry()));
}

} // namespace

class TestMessageBar final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void staysFourSecondsAndANewMessageReplacesTheOld()
    {
        TestEnv env;
        VelmoraApp app;
        app.show();
        MessageBar& bar = app.messages();
        QCOMPARE(MessageBar::of(&app.navigator()), &bar);
        bar.showMessage(QStringLiteral("first"), QColor::fromRgba(kMessageSuccess));
        QVERIFY(bar.isShowing());
        QCOMPARE(bar.geometry().bottom(), app.rect().bottom());
        QCOMPARE(bar.width(), app.width());
        env.clock().advance(3000);
        bar.showMessage(QStringLiteral("second"), QColor::fromRgba(kMessageFailure));
        QCOMPARE(bar.text(), QStringLiteral("second"));
        QCOMPARE(bar.background().rgba(), kMessageFailure);
        env.clock().advance(3999);
        QVERIFY(bar.isShowing());
        env.clock().advance(1);
        QVERIFY(!bar.isShowing());
    }

    void outsideTextIsPlainText()
    {
        TestEnv env;
        VelmoraApp app;
        const QString markup = QStringLiteral("<b>bold</b> & <a href='x'>link</a>");
        app.messages().showMessage(markup);
        QCOMPARE(app.messages().text(), markup);
        QCOMPARE(paintedText(&app.messages()), QStringLiteral("<b>bold</b>&<ahref='x'>link</a>"));
        QCOMPARE(app.messages().background().rgba(), kMessageDefaultBackground);
    }

    void aTextLookLastsForItsOwnMessageOnly()
    {
        TestEnv env;
        VelmoraApp app;
        MessageBar& bar = app.messages();
        bar.showMessage(QStringLiteral("white bold"), QColor(Qt::darkGreen), kMessageDurationMs, Qt::white, true);
        QCOMPARE(bar.textColour().rgba(), QRgb(0xFFFFFFFF));
        QVERIFY(bar.isBold());
        bar.showMessage(QStringLiteral("plain"));
        QCOMPARE(bar.textColour().rgba(), kMessageText);
        QVERIFY(!bar.isBold());
    }

    void longBurmeseBreaksBetweenSyllablesAndShowsWhole_data()
    {
        QTest::addColumn<bool>("toast");
        QTest::addColumn<QSize>("window");
        // The toast's top, or -1 where it is too tall for the lower half and rests on the bottom.
        QTest::addColumn<int>("toastTop");
        QTest::newRow("bar 1280x720") << false << QSize(1280, 720) << 0;
        QTest::newRow("bar 1920x1080") << false << QSize(1920, 1080) << 0;
        QTest::newRow("toast 1280x720") << true << QSize(1280, 720) << -1;
        QTest::newRow("toast 1920x1080") << true << QSize(1920, 1080) << 520;
    }
    void longBurmeseBreaksBetweenSyllablesAndShowsWhole()
    {
        QFETCH(bool, toast);
        QFETCH(QSize, window);
        QFETCH(int, toastTop);
        TestEnv env;
        VelmoraApp app;
        app.resize(window);
        app.show();
        const LongMessage message = longMessage(5);
        if (!toast) {
            MessageBar& bar = app.messages();
            bar.showMessage(message.text, QColor::fromRgba(kMessageFailure));
            QCOMPARE(bar.geometry().bottom(), window.height() - 1);
            checkShownWhole(&bar, message);
            return;
        }
        // As the profile's copy notice is set.
        QFont font = app.font();
        font.setPointSize(18);
        font.setBold(true);
        QPointer<Toast> shown = Toast::showIn(&app.navigator(), message.text, Qt::black, font, 2000);
        QVERIFY(shown);
        if (toastTop < 0)
            QCOMPARE(shown->geometry().bottom(), window.height() - 1);
        else
            QCOMPARE(shown->y(), toastTop);
        checkShownWhole(shown, message);
    }

    void toastShowsInTheMiddleForItsDuration()
    {
        TestEnv env;
        VelmoraApp app;
        app.resize(1000, 600);
        QPointer<Toast> toast =
            Toast::showIn(&app.navigator(), QStringLiteral("<i>copied</i>"), Qt::black, app.font(), 2000);
        QVERIFY(toast);
        QCOMPARE(paintedText(toast), QStringLiteral("<i>copied</i>"));
        QCOMPARE(toast->y(), 300 - kToastTopAboveCentre);
        QCOMPARE(toast->width(), 1000);
        QVERIFY(toast->testAttribute(Qt::WA_TransparentForMouseEvents));
        env.clock().advance(1999);
        QVERIFY(toast);
        env.clock().advance(1);
        QVERIFY(!toast);
    }
};

QTEST_MAIN(TestMessageBar)
#include "test_message_bar.moc"
