/*
 * Tests the DialogHost inside VelmoraApp: modal dialogs stacked over the current page, closing by
 * barrier tap or Escape, blocking input to what lies below, following their page through the
 * navigator, fading in on TestEnv's fake clock, ignoring the second tap of a double tap, and
 * sizing from the window. Each fixture builds a TestEnv, a ButtonPage as the app's first page, and
 * the app itself. It waits for the window to be exposed and flushes the clock so startup animation
 * has finished. Helpers find a dialog's button by object name and take the content's parent widget
 * as its barrier. Time moves only through env.clock(), so each test steps animations explicitly.
 */
#include "double_tap.h"
#include "generous_wait.h"
#include "test_env.h"

#include "shell/dialog_host.h"
#include "shell/navigator.h"
#include "shell/page.h"
#include "shell/velmora_app.h"

#include "platform/anim_controller.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A page with a button and a line edit at fixed spots, so tests can click and type into the page
// that lies under a dialog.
class ButtonPage final : public Page {
    Q_OBJECT
public:
    ButtonPage()
    {
        button = new QPushButton(QStringLiteral("page"), this);
        button->setGeometry(10, 10, 100, 40);
        input = new QLineEdit(this);
        input->setGeometry(10, 60, 200, 40);
    }
    QPushButton* button;
    QLineEdit* input;
};

// A dialog body with one button, counting its clicks.
QWidget* dialogWithButton(int* clicks)
{
    // The body has no parent until DialogHost::open takes it. The clicks counter must outlive the
    // dialog, since the slot writes through the pointer.
    auto* body = new QWidget;
    body->resize(300, 200);
    auto* button = new QPushButton(QStringLiteral("dialog"), body);
    // buttonOf looks the button up by this name.
    button->setObjectName(QStringLiteral("dialogButton"));
    button->setGeometry(20, 20, 100, 40);
    QObject::connect(button, &QPushButton::clicked, body, [clicks] { ++*clicks; });
    return body;
}

QPushButton* buttonOf(const DialogHandle& dialog)
{
    return dialog.content()->findChild<QPushButton*>(QStringLiteral("dialogButton"));
}

QWidget* barrierOf(const DialogHandle& dialog)
{
    // The barrier is taken to be the widget the host places the content in, so a tap on it outside
    // the content counts as a barrier tap.
    return dialog.content()->parentWidget();
}

} // namespace

class TestDialogHost final : public QObject {
    Q_OBJECT
private:
    struct Fixture {
        TestEnv env;
        // The members are declared in this order because the app's page factory returns page, so
        // page must be built before app.
        ButtonPage* page = new ButtonPage;
        VelmoraApp app{[this] { return page; }};

        Fixture()
        {
            app.show();
            QVERIFY(QTest::qWaitForWindowExposed(&app, kGenerousWaitMs));
            env.clock().flush();
        }
        DialogHost& dialogs() { return app.dialogs(); }
    };

private Q_SLOTS:
    // Each row picks how the dialog is asked to close (barrier tap or Escape) and whether
    // barrierDismissible allows it.
    void barrierTapAndEscapeCloseOnlyWhenDismissible_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::addColumn<bool>("dismissible");
        QTest::newRow("barrier tap, dismissible") << false << true;
        QTest::newRow("barrier tap, not dismissible") << false << false;
        QTest::newRow("escape, dismissible") << true << true;
        QTest::newRow("escape, not dismissible") << true << false;
    }
    void barrierTapAndEscapeCloseOnlyWhenDismissible()
    {
        QFETCH(bool, escape);
        QFETCH(bool, dismissible);
        Fixture f;
        int clicks = 0;
        DialogOptions options;
        options.barrierDismissible = dismissible;
        const DialogHandle dialog = f.dialogs().open(dialogWithButton(&clicks), options);
        QTest::mouseClick(buttonOf(dialog), Qt::LeftButton); // a tap inside never closes
        QCOMPARE(clicks, 1);
        QVERIFY(dialog.isOpen());
        if (escape)
            QTest::keyClick(buttonOf(dialog), Qt::Key_Escape);
        else
            QTest::mouseClick(barrierOf(dialog), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(dialog.isOpen(), !dismissible);
        // A dismissed dialog completes closed() with an invalid QVariant, which sets it apart from
        // a close with a result.
        QCOMPARE(dialog.closed().isDone(), dismissible);
        QVERIFY(!dialog.closed().result().isValid());
    }

    void stackedDialogsGiveInputOnlyToTheTopOneAndCloseByHandle()
    {
        Fixture f;
        int lowerClicks = 0;
        int upperClicks = 0;
        const DialogHandle lower = f.dialogs().open(dialogWithButton(&lowerClicks));
        const DialogHandle upper = f.dialogs().open(dialogWithButton(&upperClicks));
        QCOMPARE(f.dialogs().count(), 2);
        QCOMPARE(f.dialogs().top().content(), upper.content());
        // While the upper dialog is open, the lower dialog's button gets no click even though it
        // is still shown.
        QTest::mouseClick(buttonOf(lower), Qt::LeftButton);
        QCOMPARE(lowerClicks, 0);

        QVariant upperResult;
        upper.closed().then(&f.app, [&](const QVariant& r) { upperResult = r; });
        upper.close(QStringLiteral("chosen"));
        upper.close(QStringLiteral("again")); // a closed dialog stays closed with its first result
        // The result is checked only after the clock is flushed, so work the close queues on the
        // fake clock has run by then.
        f.env.clock().flush();
        QCOMPARE(upperResult, QVariant(QStringLiteral("chosen")));
        QVERIFY(lower.isOpen());
        QCOMPARE(f.dialogs().top().content(), lower.content());
        QTest::mouseClick(buttonOf(lower), Qt::LeftButton);
        QCOMPARE(lowerClicks, 1);
    }

    // Closing out of order must not disturb the top: the upper dialog stays open and on top.
    void closingTheLowerDialogKeepsTheUpperOneOnTop()
    {
        Fixture f;
        int clicks = 0;
        const DialogHandle lower = f.dialogs().open(dialogWithButton(&clicks));
        const DialogHandle upper = f.dialogs().open(dialogWithButton(&clicks));
        lower.close();
        QVERIFY(!lower.isOpen());
        QVERIFY(upper.isOpen());
        QCOMPARE(f.dialogs().top().content(), upper.content());
    }

    void pageBelowGetsNoInputWhileADialogIsOpen()
    {
        Fixture f;
        int pageClicks = 0;
        connect(f.page->button, &QPushButton::clicked, f.page, [&] { ++pageClicks; });
        // Focus is placed before the dialog opens, so the typed keys test that the dialog takes
        // focus away from the page's line edit.
        f.page->input->setFocus();
        int clicks = 0;
        const DialogHandle dialog = f.dialogs().open(dialogWithButton(&clicks));
        QTest::mouseClick(f.page->button, Qt::LeftButton);
        QTest::keyClicks(f.page->input, QStringLiteral("abc"));
        QCOMPARE(pageClicks, 0);
        QCOMPARE(f.page->input->text(), QString());
        dialog.close();
        QTest::mouseClick(f.page->button, Qt::LeftButton);
        QCOMPARE(pageClicks, 1);
    }

    // A dialog belongs to the page it was opened on. Pushing a page hides its barrier and popping
    // shows it again. resetTo replaces the stack, which closes the dialog and completes closed().
    void dialogFollowsItsPage()
    {
        Fixture f;
        int clicks = 0;
        const DialogHandle dialog = f.dialogs().open(dialogWithButton(&clicks));
        auto* above = new ButtonPage;
        f.app.navigator().push(above);
        QVERIFY(dialog.isOpen());
        QVERIFY(!barrierOf(dialog)->isVisible()); // covered with its page
        int aboveClicks = 0;
        connect(above->button, &QPushButton::clicked, above, [&] { ++aboveClicks; });
        QTest::mouseClick(above->button, Qt::LeftButton);
        QCOMPARE(aboveClicks, 1);
        f.app.navigator().pop();
        QVERIFY(barrierOf(dialog)->isVisible());
        f.app.navigator().resetTo(new ButtonPage);
        QVERIFY(!dialog.isOpen());
        QVERIFY(dialog.closed().isDone());
    }

    // Each row gives the opening duration: a 200 ms fade, or 0 for the final look at once.
    void openingFadesTheBarrierAndTheContentIn_data()
    {
        QTest::addColumn<int>("openingMs");
        QTest::newRow("200 ms") << 200;
        QTest::newRow("at once") << 0;
    }
    void openingFadesTheBarrierAndTheContentIn()
    {
        QFETCH(int, openingMs);
        Fixture f;
        // The bottom-right corner lies on the barrier only, and the window centre lies on the
        // centred 300x200 red body.
        const QPoint onBarrier(f.app.width() - 5, f.app.height() - 5);
        const QPoint onContent(f.app.width() / 2, f.app.height() / 2);
        const auto pixel = [&f](QPoint at) { return QColor(f.app.grab().toImage().pixel(at)); };
        const QColor page = pixel(onBarrier);
        auto* body = new QWidget;
        body->resize(300, 200);
        body->setAutoFillBackground(true);
        QPalette palette = body->palette();
        palette.setColor(QPalette::Window, Qt::red);
        body->setPalette(palette);
        DialogOptions options;
        options.barrierColor = QColor(0, 0, 0, 138);
        options.openingMs = openingMs;
        const DialogHandle dialog = f.dialogs().open(body, options);
        // Black at alpha 138 over the page keeps (255 - 138) / 255 of each channel. For a page
        // blue of 255, this gives qRound(117.0) = 117.
        const int dimmed = qRound(page.blue() * (255 - 138) / 255.0);
        if (openingMs > 0) {
            QCOMPARE(pixel(onBarrier), page);
            QCOMPARE(pixel(onContent), page);
            f.env.clock().advance(100);
            const QColor half = pixel(onBarrier);
            // Halfway through the fade, the barrier must be clearly between the page colour and
            // the fully dimmed one, with a margin of 2 on each side.
            QVERIFY2(half.blue() < page.blue() - 2 && half.blue() > dimmed + 2, qPrintable(half.name()));
            const QColor content = pixel(onContent);
            QVERIFY2(content != page && content != QColor(Qt::red), qPrintable(content.name()));
            // The last frame tick after 200 ms ends it.
            f.env.clock().advance(100 + platform::AnimController::kFrameMs);
        }
        QVERIFY(std::abs(pixel(onBarrier).blue() - dimmed) <= 1);
        QCOMPARE(pixel(onContent), QColor(Qt::red));
        // Once the fade ends, no graphics effect is left on the content.
        QCOMPARE(dialog.content()->graphicsEffect(), nullptr);
    }

    // A barrier tap halfway through the opening is ignored. The same tap once the opening has
    // ended closes the dialog, since barrierDismissible is left at its default.
    void barrierTakesItsTapOnlyOnceTheDialogHasOpened()
    {
        Fixture f;
        int clicks = 0;
        DialogOptions options;
        options.openingMs = 200;
        const DialogHandle dialog = f.dialogs().open(dialogWithButton(&clicks), options);
        f.env.clock().advance(100);
        QTest::mouseClick(barrierOf(dialog), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(dialog.isOpen());
        f.env.clock().advance(100 + platform::AnimController::kFrameMs);
        QTest::mouseClick(barrierOf(dialog), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!dialog.isOpen());
    }

    // Taps through the window: the first opens a dialog (its barrier then lies under the pointer)
    // or closes one (the page's button then does); the second acts there only when it is no
    // second tap of a double tap (within 500 ms at that spot; the platform's double-click
    // interval here is 400). A tap 300 px away is a tap of its own.
    void theSecondTapOfADoubleTapActsOnNothingTheFirstBrought_data()
    {
        // Rows trace the 500 ms window. With 490 ms the second tap is ignored, and with 510 ms it
        // acts. A tap 300 px away acts even at 150 ms.
        QTest::addColumn<bool>("opens");
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<bool>("elsewhere");
        QTest::addColumn<bool>("secondActs");
        QTest::newRow("opens, 150 ms") << true << 150 << false << false;
        QTest::newRow("opens, 490 ms") << true << 490 << false << false;
        QTest::newRow("opens, 510 ms") << true << 510 << false << true;
        QTest::newRow("opens, elsewhere, 300 ms") << true << 300 << true << true;
        QTest::newRow("closes, 150 ms") << false << 150 << false << false;
        QTest::newRow("closes, 490 ms") << false << 490 << false << false;
        QTest::newRow("closes, 510 ms") << false << 510 << false << true;
        QTest::newRow("closes, elsewhere, 150 ms") << false << 150 << true << true;
        QTest::newRow("closes, elsewhere, 300 ms") << false << 300 << true << true;
    }
    void theSecondTapOfADoubleTapActsOnNothingTheFirstBrought()
    {
        QFETCH(bool, opens);
        QFETCH(int, gapMs);
        QFETCH(bool, elsewhere);
        QFETCH(bool, secondActs);
        Fixture f;
        QPushButton* pageButton = f.page->button;
        // The page button fills the page, so any tap that reaches the page presses it.
        pageButton->setGeometry(f.page->rect());
        int pageClicks = 0;
        int dialogClicks = 0;
        DialogHandle dialog;
        // In the opening case the first click opens a dialog, whose barrier then lies under the
        // pointer.
        connect(pageButton, &QPushButton::clicked, f.page, [&] {
            ++pageClicks;
            if (opens)
                dialog = f.dialogs().open(dialogWithButton(&dialogClicks));
        });
        QPoint at(5, 5);
        if (!opens) {
            dialog = f.dialogs().open(dialogWithButton(&dialogClicks));
            QPushButton* close = buttonOf(dialog);
            connect(close, &QPushButton::clicked, close, [dialog] { dialog.close(); });
            // In the closing case the first tap hits the dialog's button, which closes the dialog,
            // so the page button is what lies under the pointer next.
            at = close->mapTo(&f.app, close->rect().center());
        }
        // Taps go to the window handle rather than to a widget, so the window itself decides which
        // widget each tap reaches.
        QTest::mouseClick(f.app.windowHandle(), Qt::LeftButton, {}, at);
        tapAfter(f.app.windowHandle(), elsewhere ? at + QPoint(0, 300) : at, gapMs, f.env.clock());
        if (opens) {
            QCOMPARE(pageClicks, 1);
            // When the second tap acts, it lands on the fresh barrier and closes the dialog.
            QCOMPARE(dialog.isOpen(), !secondActs);
        } else {
            QCOMPARE(dialogClicks, 1);
            QVERIFY(!dialog.isOpen());
            // When the second tap acts, it reaches the page button once the dialog has closed.
            QCOMPARE(pageClicks, secondActs ? 1 : 0);
        }
    }

    // Where nothing comes or goes, every tap of a quick burst acts.
    void aQuickRepeatThatChangesNothingActsEachTime_data()
    {
        QTest::addColumn<QList<int>>("gapsMs");
        QTest::newRow("100 ms") << QList<int>{100};
        QTest::newRow("300 ms") << QList<int>{300};
        QTest::newRow("three taps, 200 ms apart") << QList<int>{200, 200};
    }
    void aQuickRepeatThatChangesNothingActsEachTime()
    {
        QFETCH(QList<int>, gapsMs);
        Fixture f;
        int clicks = 0;
        connect(f.page->button, &QPushButton::clicked, f.page, [&clicks] { ++clicks; });
        const QPoint at = f.page->button->mapTo(&f.app, f.page->button->rect().center());
        // Every tap in the burst must click, so for the row {200, 200} three taps give three
        // clicks.
        tapBurst(f.app.windowHandle(), at, gapsMs, f.env.clock());
        QCOMPARE(clicks, gapsMs.size() + 1);
    }

    void dialogIsSizedInWindowPixelsAndRecentredOnResize()
    {
        Fixture f;
        DialogOptions options;
        // The size callback receives the window size in window pixels. Here the width is half the
        // window's and the height is a fixed 200.
        options.size = [](const QSize& window) { return QSize(window.width() / 2, 200); };
        int clicks = 0;
        const DialogHandle dialog = f.dialogs().open(dialogWithButton(&clicks), options);
        f.app.resize(1000, 600);
        // 1000x600 gives 500x200, centred at ((1000 - 500) / 2, (600 - 200) / 2) = (250, 200).
        // After the resize to 1200x800 the dialog is re-sized and re-centred to 600x200 at (300,
        // 300).
        QCOMPARE(dialog.content()->geometry(), QRect(250, 200, 500, 200));
        f.app.resize(1200, 800);
        QCOMPARE(dialog.content()->geometry(), QRect(300, 300, 600, 200));
    }
};

QTEST_MAIN(TestDialogHost)
#include "test_dialog_host.moc"
