#include "test_env.h"

#include "shell/message_bar.h"
#include "shell/navigator.h"
#include "shell/shell_style.h"
#include "shell/toast.h"
#include "shell/velmora_app.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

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
        const auto* label = app.messages().findChild<QLabel*>();
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), markup);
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

    void toastShowsInTheMiddleForItsDuration()
    {
        TestEnv env;
        VelmoraApp app;
        app.resize(1000, 600);
        QPointer<Toast> toast =
            Toast::showIn(&app.navigator(), QStringLiteral("<i>copied</i>"), Qt::black, app.font(), 2000);
        QVERIFY(toast);
        QCOMPARE(toast->textFormat(), Qt::PlainText);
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
