/*
 * A Qt Test suite for the shared dialog frame and the helpers around it: size clamping, amount
 * parsing, the payment-method table, character counting and limiting, the capped input, and how
 * real dialogs draw and close. Table-driven slots get their rows from the matching _data slot and
 * read them back with QFETCH. Most rendering tests follow the same order: build a HallFixture,
 * start it on a bare Page, resize the window, load games where payment data matters, open a dialog
 * on the navigator's current page, then inspect the top entry of the DialogHost. The fixture's
 * fake clock and runUntil let fades and loads finish before anything is measured.
 */
#include "hall_fixture.h"

#include "providers/network_monitor.h"
#include "screens/dialogs/character_limit.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/home_dialogs.h"
#include "screens/dialogs/money/bind_bank_dialog.h"
#include "screens/dialogs/money/payment_methods.h"
#include "screens/dialogs/service/profile_dialog.h"
#include "screens/dialogs/service/service_dialog.h"
#include "screens/game/modals/exit_dialog.h"
#include "screens/hall/bind_account_dialog.h"
#include "screens/start/landing_screen.h"
#include "shell/dialog_host.h"
#include "shell/navigator.h"
#include "shell/page.h"
#include "widgets/center_message.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <nlohmann/json.hpp>

#include <functional>
#include <tuple>

// Custom types must be declared as metatypes before QTest::addColumn and QFETCH can carry them in
// a data table.
Q_DECLARE_METATYPE(DialogFrameSpec)

using Opener = void (*)(QWidget*);
// A plain function pointer, so the static HomeDialogs show functions can be stored directly in
// data rows.
Q_DECLARE_METATYPE(Opener)
// Brings a page of an open dialog into view.
using Reveal = std::function<void(QWidget* content)>;
Q_DECLARE_METATYPE(Reveal)
// Opens one dialog over the hall's page.
using OpenOver = std::function<void(HallFixture& hall, QWidget* page)>;
Q_DECLARE_METATYPE(OpenOver)

namespace {

// The landing screen pushed over the page, and one of its dialogs opened over it.
OpenOver overLanding(const std::function<void(HallFixture&, LandingScreen*)>& open)
{
    // The returned opener ignores the hall's page and opens the dialog over a fresh landing screen
    // instead.
    return [open](HallFixture& hall, QWidget*) {
        // Clears the monitor's state first, so what one row's landing screen saw does not carry
        // over into the next row.
        NetworkMonitor::resetForTests();
        // Gives the landing screen's HEAD request to /health an answer with status 200, so the
        // request does not fall through to an unrouted path.
        hall.env.http().setRoute("HEAD", QStringLiteral("/health"), FakeReply::json(200, "{}", 10));
        auto* landing = new LandingScreen;
        hall.app->navigator().push(landing);
        // Moves the fake clock on by a second, so work the landing screen scheduled on that clock
        // has run before the dialog is opened.
        hall.env.clock().advance(1'000);
        open(hall, landing);
    };
}

// Adapts a plain Opener to the OpenOver shape, dropping the fixture argument it does not need.
OpenOver opener(void (*open)(QWidget*))
{
    return [open](HallFixture&, QWidget* page) { open(page); };
}

} // namespace

// The shared dialog frame, its sizes, its numeric input and the payment-method table.
class TestDialogFrame final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Rows cover the regimes the clamp has to handle. Withdraw at 960x540 gives 816x459, which is
    // 85% of each side. Deposit stops at 900x620 on a 2000x1200 screen, where the spec's bound
    // wins. Bind bank at 390x460 is raised to 320x360, but on a 300-wide screen the width gives
    // way to the screen.
    void sizeIsClampedToBoundsAndScreen_data()
    {
        QTest::addColumn<DialogFrameSpec>("frameSpec");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("deposit 1280x720") << dialog_frames::deposit() << QSize(1280, 720) << QSize(900, 612);
        QTest::newRow("deposit 2000 wide")
            << dialog_frames::deposit() << QSize(2000, 1200) << QSize(900, 620);
        QTest::newRow("deposit 300 wide") << dialog_frames::deposit() << QSize(300, 400) << QSize(300, 400);
        QTest::newRow("record 300 wide")
            << dialog_frames::withdrawRecord() << QSize(300, 800) << QSize(300, 560);
        QTest::newRow("bind 300 wide") << dialog_frames::bindBank() << QSize(300, 500) << QSize(300, 375);
        QTest::newRow("bind small lower bound")
            << dialog_frames::bindBank() << QSize(390, 460) << QSize(320, 360);
        QTest::newRow("service 1000x600")
            << dialog_frames::customerService() << QSize(1000, 600) << QSize(850, 480);
        QTest::newRow("withdraw 960x540") << dialog_frames::withdraw() << QSize(960, 540) << QSize(816, 459);
    }
    void sizeIsClampedToBoundsAndScreen()
    {
        QFETCH(DialogFrameSpec, frameSpec);
        QFETCH(QSize, screen);
        QFETCH(QSize, expected);
        // clampDialogSize is a pure function of the spec and the screen size, so no fixture is
        // needed here.
        QCOMPARE(clampDialogSize(frameSpec, screen), expected);
    }

    // Any text that is not a finite number reads as 0: letters, empty, inf, nan, and 1e999, which
    // overflows a double. A result of 0 therefore cannot tell "0" apart from bad input. Negatives
    // pass through, and surrounding spaces are ignored.
    void parsesAmountsFiniteOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << "5000" << 5000.0;
        QTest::newRow("real") << "12.5" << 12.5;
        QTest::newRow("spaces") << " 70 " << 70.0;
        QTest::newRow("negative") << "-5" << -5.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("inf") << "inf" << 0.0;
        QTest::newRow("nan") << "nan" << 0.0;
        QTest::newRow("overflow") << "1e999" << 0.0;
    }
    void parsesAmountsFiniteOnly()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(parseAmount(text), value);
    }

    // byAccount matches the id exactly against the table. An id not in the table still yields a
    // row rather than nothing.
    void readsTheTableByAccount()
    {
        const PaymentMethod wave = payment_methods::byAccount(QStringLiteral("wavepay"));
        QCOMPARE(wave.name, QStringLiteral("Wave Pay"));
        QCOMPARE(wave.icon, QStringLiteral("🌊"));
        // mpay is not a table row, so this checks the fallback: the id kept as given, its
        // upper-case form as the name, the bank icon and a fixed colour.
        const PaymentMethod made = payment_methods::byAccount(QStringLiteral("mpay"));
        QCOMPARE(made.id, QStringLiteral("mpay"));
        QCOMPARE(made.name, QStringLiteral("MPAY"));
        QCOMPARE(made.icon, QStringLiteral("🏦"));
        QCOMPARE(made.color, QRgb(0xFF0072CE));
        // Case-sensitive: "KPAY" is not the kpay row.
        QCOMPARE(payment_methods::byAccount(QStringLiteral("KPAY")).name, QStringLiteral("KPAY"));
    }

    // boundBankName gives the table's display name for a known id. An unknown id comes back
    // upper-cased, so "abc" shows as "ABC".
    void readsTheTableByBoundBank()
    {
        QCOMPARE(payment_methods::boundBankName(QStringLiteral("kpay")), QStringLiteral("KBZ Pay"));
        QCOMPARE(payment_methods::boundBankName(QStringLiteral("abc")), QStringLiteral("ABC"));
    }

    // allowed keeps table order, not the order of its argument. "bank" is asked for first, yet KBZ
    // Pay comes first. The unknown "xyz" is dropped, and an empty request yields an empty list.
    void allowedListKeepsTableOrder()
    {
        const QList<PaymentMethod> rows =
            payment_methods::allowed({QStringLiteral("bank"), QStringLiteral("kpay"), QStringLiteral("xyz")});
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).name, QStringLiteral("KBZ Pay"));
        QCOMPARE(rows.at(1).name, QStringLiteral("Bank Transfer"));
        QVERIFY(payment_methods::allowed({}).isEmpty());
    }

    // accountText returns a value only when the JSON is an object and the named field holds a
    // string. A bare number, a bare string, or a field holding a number all give nullopt.
    void nonObjectAccountsReadAsEmpty()
    {
        QCOMPARE(payment_methods::accountText(nlohmann::json(5), "provider"), std::nullopt);
        QCOMPARE(payment_methods::accountText(nlohmann::json("kpay"), "provider"), std::nullopt);
        QCOMPARE(payment_methods::accountText(nlohmann::json::parse(R"({"provider":3})"), "provider"),
                 std::nullopt);
        QCOMPARE(payment_methods::accountText(nlohmann::json::parse(R"({"provider":"cbpay"})"), "provider"),
                 std::optional<QString>(QStringLiteral("cbpay")));
    }

    // Counts user-perceived characters, not UTF-16 units. Five money-bag emoji are ten units but
    // count 5. A Burmese syllable with its medials, asat and vowel signs counts as one. A ZWJ
    // family or an emoji with a variation selector is one. Two flags made of four regional
    // indicators count 2.
    void countsWholeCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("ascii") << "12345" << 5;
        QTest::newRow("myanmar digits") << "၁၂၃၄၅" << 5;
        QTest::newRow("medials, asat and vowel signs") << "ကျွန်ုပ်" << 3;
        QTest::newRow("kinzi over its consonant") << "အင်္ဂလိပ်" << 4;
        QTest::newRow("emoji") << "💰💰💰💰💰" << 5;
        QTest::newRow("skin tone") << "👍🏽👍🏽" << 2;
        QTest::newRow("zwj family") << "👨‍👩‍👧" << 1;
        QTest::newRow("variation selector") << "🏛️" << 1;
        QTest::newRow("flags") << "🇲🇲🇲🇲" << 2;
    }
    void countsWholeCharacters()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QCOMPARE(characterCount(text), count);
    }

    // Cursors are UTF-16 offsets. When the text is over the limit, the surplus characters are cut
    // just before the cursor. In "12💰💰💰34" with the cursor at 8 (after the pasted emoji) and limit
    // 5, two emoji go, giving "12💰34" with the cursor at 8-4=4. With the cursor at 0 the cut falls
    // at the end instead, and the cursor stays at 0.
    void limitKeepsWholeCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("keptCursor");
        QTest::newRow("ascii below") << "1234" << 4 << 5 << "1234" << 4;
        QTest::newRow("ascii at") << "12345" << 5 << 5 << "12345" << 5;
        QTest::newRow("ascii over") << "123456" << 6 << 5 << "12345" << 5;
        QTest::newRow("five emoji in ten units") << "💰💰💰💰💰" << 10 << 5 << "💰💰💰💰💰" << 10;
        QTest::newRow("six emoji") << "💰💰💰💰💰💰" << 12 << 5 << "💰💰💰💰💰" << 10;
        QTest::newRow("skin tone") << "👍🏽👍🏽👍🏽" << 12 << 2 << "👍🏽👍🏽" << 8;
        QTest::newRow("zwj family") << "👨‍👩‍👧👨‍👩‍👧" << 16 << 1 << "👨‍👩‍👧" << 8;
        QTest::newRow("burmese syllables") << "မြန်မာစာ" << 8 << 3 << "မြန်မာ" << 6;
        QTest::newRow("pasted in the middle") << "12💰💰💰34" << 8 << 5 << "12💰34" << 4;
        QTest::newRow("cursor at the start") << "123456" << 0 << 5 << "12345" << 0;
    }
    void limitKeepsWholeCharacters()
    {
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(int, limit);
        QFETCH(QString, kept);
        QFETCH(int, keptCursor);
        // Returns both the kept text and the adjusted cursor, so a caller can restore the caret
        // after trimming.
        const LimitedText limited = limitCharacters(text, cursor, limit);
        QCOMPARE(limited.text, kept);
        QCOMPARE(limited.cursor, keptCursor);
    }

    // The capped input trims both typed and programmatic text. Its placeholder and a 44-pixel
    // height are also set. Built without a limit, the input accepts all seven keys.
    void dialogInputCapsItsLength()
    {
        std::unique_ptr<QLineEdit> capped(buildDialogInput(QStringLiteral("hint"), 5));
        QTest::keyClicks(capped.get(), QStringLiteral("1234567"));
        QCOMPARE(capped->text(), QStringLiteral("12345"));
        // setText goes through the same limit, counting by whole characters. Six emoji (twelve
        // units) are cut to five, not to five units.
        capped->setText(QStringLiteral("💰💰💰💰💰💰"));
        QCOMPARE(capped->text(), QStringLiteral("💰💰💰💰💰"));
        QCOMPARE(capped->placeholderText(), QStringLiteral("hint"));
        QCOMPARE(capped->height(), 44);
        std::unique_ptr<QLineEdit> open(buildDialogInput(QStringLiteral("hint")));
        QTest::keyClicks(open.get(), QStringLiteral("1234567"));
        QCOMPARE(open->text(), QStringLiteral("1234567"));
    }

    // With a background path that cannot load, the frame must fall back to a drawn frame and still
    // behave normally. It keeps the clamped 900x612 at 1280x720, paints its box, sets the title
    // plate flush with the dialog's top edge, and closes with one click sound.
    void missingPictureDrawsTheRoofAndStaysUsable()
    {
        HallFixture hall;
        hall.start([] { return new Page; });
        hall.app->resize(1280, 720);
        DialogFrameSpec frameSpec = dialog_frames::deposit();
        frameSpec.background = QStringLiteral("assets/images/no_such_picture.png");
        auto* frame = new DialogFrame(frameSpec, QStringLiteral("T"));
        const DialogHandle handle = DialogFrame::open(hall.app.get(), frame);
        QVERIFY(handle.isOpen());
        // The fallback may appear only after the failed load is noticed, so this polls for up to
        // two seconds.
        QVERIFY(hall.env.runUntil([&] { return frame->showsFallback(); }, 2000));
        QCOMPARE(frame->dialogRect().size(), QSize(900, 612));
        const QImage shot = frame->grab().toImage();
        // The dark red box just inside the dialog's left edge, below the roof.
        const QPoint inBox = frame->dialogRect().topLeft() + QPoint(30, 200);
        // grab() returns an image in device pixels, so the logical point is scaled by its device
        // pixel ratio before reading.
        QCOMPARE(shot.pixelColor(inBox * shot.devicePixelRatio()).rgb(), QColor(0x8B0000).rgb());
        QCOMPARE(frame->title(), QStringLiteral("T"));
        QCOMPARE(frame->titlePlate()->geometry().top(), frame->dialogRect().top());

        // Clears earlier sounds, so the count below sees only the close button's click.
        hall.clickPlayer().events.clear();
        QTest::mouseClick(frame->closeButton(), Qt::LeftButton);
        QVERIFY(!handle.isOpen());
        QCOMPARE(hall.clickPlayer().events.count(QStringLiteral("play")), 1);
    }

    // Offsets are in pixels: "above" is the dialog's top minus the button's top, and "beyond" is
    // the button's right minus the dialog's right. Withdraw record and profile keep the button
    // flush with the corner (0, 0).
    void closeButtonStandsAtItsOffsets_data()
    {
        QTest::addColumn<Opener>("open");
        QTest::addColumn<int>("above");  // its top edge above the dialog's
        QTest::addColumn<int>("beyond"); // its right edge beyond the dialog's
        QTest::newRow("deposit") << Opener(&HomeDialogs::showDepositDialog) << 5 << 10;
        QTest::newRow("withdraw") << Opener(&HomeDialogs::showWithdrawDialog) << 5 << 10;
        QTest::newRow("withdraw record") << Opener(&HomeDialogs::showWithdrawRecordDialog) << 0 << 0;
        QTest::newRow("bind bank") << Opener(&HomeDialogs::showBindBankCardDialog) << 5 << 10;
        QTest::newRow("customer service") << Opener(&HomeDialogs::showCustomerServiceDialog) << 5 << 10;
        QTest::newRow("profile") << Opener(&HomeDialogs::showProfileDialog) << 0 << 0;
        QTest::newRow("avatar") << Opener(&HomeDialogs::showAvatarSelectionDialog) << 5 << 10;
    }
    void closeButtonStandsAtItsOffsets()
    {
        QFETCH(Opener, open);
        QFETCH(int, above);
        QFETCH(int, beyond);
        HallFixture hall;
        hall.start([] { return new Page; });
        hall.app->resize(1280, 720);
        open(hall.app->navigator().current());
        // The dialog just opened is the host's top entry, and its content widget is what the
        // checks inspect.
        QWidget* content = DialogHost::of(hall.app.get())->top().content();
        QRect dialog;
        QWidget* close = nullptr;
        // Profile is not a DialogFrame. Its panel rectangle is used instead, and its button is
        // found by the object name "closeButton".
        if (auto* frame = qobject_cast<DialogFrame*>(content)) {
            dialog = frame->dialogRect();
            close = frame->closeButton();
        } else if (auto* panel = qobject_cast<ProfilePanel*>(content)) {
            dialog = panel->panelRect();
            close = panel->findChild<QPushButton*>(QStringLiteral("closeButton"));
        }
        QVERIFY(close);
        // QRect::right() is left+width-1 on both rects, so the difference is the true pixel
        // offset.
        QCOMPARE(dialog.top() - close->geometry().top(), above);
        QCOMPARE(close->geometry().right() - dialog.right(), beyond);
        // Wholly inside its parent, which would clip it otherwise.
        QVERIFY(content->rect().contains(close->geometry()));
    }

    // Thirteen dialog views times three window sizes give 39 rows. The tag, such as "chat
    // 960x540", also names the saved screenshot. Reveal brings hidden pages into view: a service
    // tab, or the second step of bank binding.
    void labelsFitTheirText_data()
    {
        QTest::addColumn<Opener>("open");
        QTest::addColumn<Reveal>("reveal");
        QTest::addColumn<QSize>("window");
        const auto serviceTab = [](int tab) {
            return [tab](QWidget* content) { content->findChild<ServiceDialog*>()->selectTab(tab); };
        };
        // Fills both fields before pressing next, so the dialog can advance to its second step.
        const auto bindStep2 = [](QWidget* content) {
            auto* dialog = content->findChild<BindBankDialog*>();
            dialog->nameInput()->setText(QStringLiteral("Aung"));
            dialog->numberInput()->setText(QStringLiteral("0977"));
            dialog->nextButton()->click();
        };
        const Reveal asOpened = [](QWidget*) {};
        const std::tuple<const char*, Opener, Reveal> dialogs[] = {
            {"deposit", &HomeDialogs::showDepositDialog, asOpened},
            {"withdraw", &HomeDialogs::showWithdrawDialog, asOpened},
            {"withdraw record", &HomeDialogs::showWithdrawRecordDialog, asOpened},
            {"bind bank", &HomeDialogs::showBindBankCardDialog, asOpened},
            {"bind bank step 2", &HomeDialogs::showBindBankCardDialog, bindStep2},
            {"questions", &HomeDialogs::showCustomerServiceDialog, serviceTab(ServiceDialog::Questions)},
            {"chat", &HomeDialogs::showCustomerServiceDialog, asOpened},
            {"feedback", &HomeDialogs::showCustomerServiceDialog, serviceTab(ServiceDialog::Feedback)},
            {"mail", &HomeDialogs::showCustomerServiceDialog, serviceTab(ServiceDialog::Mail)},
            {"profile", &HomeDialogs::showProfileDialog, asOpened},
            {"avatar", &HomeDialogs::showAvatarSelectionDialog, asOpened},
            {"settings", &HomeDialogs::showSettingsMenu, asOpened},
            {"vip", &HomeDialogs::showVipDemoDialog, asOpened},
        };
        for (const auto& [name, open, reveal] : dialogs) {
            for (const QSize window : {QSize(960, 540), QSize(1280, 720), QSize(1920, 1080)})
                QTest::addRow("%s %dx%d", name, window.width(), window.height()) << open << reveal << window;
        }
    }
    // Every single-line label of the open view must fit its text at the label's current width.
    // Clipped lines are collected with their measured and available widths, so one failure reports
    // them all.
    void labelsFitTheirText()
    {
        QFETCH(Opener, open);
        QFETCH(Reveal, reveal);
        QFETCH(QSize, window);
        HallFixture hall;
        // Every method, so the longest names are on the tiles. The labels are shown as the
        // dialogs show them: fitting and, in the saved shots, readable.
        hall.setGames(
            "[]", R"("paymentAccounts":[{"provider":"kpay"},{"provider":"wavepay"},{"provider":"cbpay"},)"
                  R"({"provider":"ayapay"},{"provider":"bank"},{"provider":"binancepay"},)"
                  R"({"provider":"usdttrc"}],"withdrawMethods":["kpay","wavepay","cbpay","ayapay","bank",)"
                  R"("binancepay","usdttrc"])");
        hall.start([] { return new Page; });
        hall.app->resize(window);
        // Payment methods come with the games load, so the dialogs must open only after it
        // completes.
        QVERIFY(hall.env.await(provider<GameProvider>().loadGames()));
        open(hall.app->navigator().current());
        reveal(DialogHost::of(hall.app.get())->top().content());
        // The predicate never holds, so this simply runs 300 ms of events and lets layout and
        // fades settle.
        hall.env.runUntil([] { return false; }, 300);
        QWidget* content = DialogHost::of(hall.app.get())->top().content();
        QStringList clipped;
        for (QLabel* label : content->findChildren<QLabel*>()) {
            // A fixed-width label cannot grow, so it is checked even when hidden, for example on
            // another tab. Other labels are checked only while visible within the content.
            const bool fixedWidth = label->minimumWidth() == label->maximumWidth();
            if (label->wordWrap() || label->text().isEmpty() || !(fixedWidth || label->isVisibleTo(content)))
                continue;
            // Polishing applies the style sheet's font first; otherwise the metrics below would
            // measure the default font.
            label->ensurePolished();
            const QFontMetricsF metrics(label->font());
            // Multi-line text is measured line by line, since the widest line decides whether the
            // label clips.
            for (const QString& line : label->text().split(QLatin1Char('\n'))) {
                if (metrics.horizontalAdvance(line) > label->contentsRect().width())
                    clipped << QStringLiteral("%1 (%2 in %3)")
                                   .arg(line)
                                   .arg(metrics.horizontalAdvance(line))
                                   .arg(label->contentsRect().width());
            }
        }
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("; "))));
        hall.env.runUntil([] { return false; }, 300);
        QVERIFY(hall.saveShot(QString::fromLatin1(QTest::currentDataTag())));
    }

    // Each window size gets two rows. An empty row name selects the frame's bottom button instead
    // of a named child.
    void textRowsOnTheFrameLieOnPlainLacquer_data()
    {
        QTest::addColumn<Opener>("open");
        QTest::addColumn<QString>("row"); // empty: the frame's footer row
        QTest::addColumn<QSize>("window");
        for (const QSize window : {QSize(960, 540), QSize(1280, 720), QSize(1920, 1080)}) {
            QTest::addRow("deposit header %dx%d", window.width(), window.height())
                << Opener(&HomeDialogs::showDepositDialog) << QStringLiteral("depositHeader") << window;
            QTest::addRow("withdraw record footer %dx%d", window.width(), window.height())
                << Opener(&HomeDialogs::showWithdrawRecordDialog) << QString() << window;
        }
    }
    void textRowsOnTheFrameLieOnPlainLacquer()
    {
        QFETCH(Opener, open);
        QFETCH(QString, row);
        QFETCH(QSize, window);
        HallFixture hall;
        // A single kpay account is enough for the deposit header and record footer to be built.
        hall.setGames("[]", R"("paymentAccounts":[{"provider":"kpay"}])");
        hall.start([] { return new Page; });
        hall.app->resize(window);
        QVERIFY(hall.env.await(provider<GameProvider>().loadGames()));
        open(hall.app->navigator().current());
        auto* frame = qobject_cast<DialogFrame*>(DialogHost::of(hall.app.get())->top().content());
        QVERIFY(frame);
        hall.env.runUntil([] { return false; }, 100);
        // The bottom button stands in for the footer row. Any other row is found by its object
        // name.
        QWidget* text = row.isEmpty() ? frame->bottomButton() : frame->findChild<QWidget*>(row);
        QVERIFY(text);
        const QRect dialog = frame->dialogRect();
        // The widget's rectangle is mapped into frame coordinates, then shifted to be relative to
        // the dialog. It then indexes the stretched picture directly.
        const QRect band =
            QRect(text->mapTo(frame, QPoint(0, 0)), text->size()).translated(-dialog.topLeft());
        // The packaged picture as the frame stretches it over the dialog.
        const QImage picture = QImage(QStringLiteral(":/assets/images/dialog_bg.png"))
                                   .scaled(dialog.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QVERIFY(!picture.isNull());
        // Finds the brightest grey value of the picture under the text band, and where it is, for
        // the failure message.
        int brightest = 0;
        QPoint where;
        for (int y = band.top(); y <= band.bottom(); ++y) {
            for (int x = band.left(); x <= band.right(); ++x)
                if (qGray(picture.pixel(x, y)) > brightest) {
                    brightest = qGray(picture.pixel(x, y));
                    where = QPoint(x, y);
                }
        }
        // Gold reads about 190, the lacquer below 80: yellow and white text need the lacquer.
        QVERIFY2(brightest < 110, qPrintable(QStringLiteral("%1 at %2, %3 of %4 x %5")
                                                 .arg(brightest)
                                                 .arg(where.x())
                                                 .arg(where.y())
                                                 .arg(dialog.width())
                                                 .arg(dialog.height())));
    }

    // Every dialog of the hall, the landing screen and the game over its own barrier: how dark,
    // and whether a tap on it closes the dialog.
    void barrierDimsAsEachDialogAsks_data()
    {
        // The barrier is the expected ARGB colour at a free corner; black70 has alpha 0xB3, 179 of
        // 255, about 70%, and black54 has alpha 0x8A, 138 of 255. The centre message expects 0,
        // meaning nothing is painted over the transparent shot. Guest binding, game exit and the
        // landing dialogs must ignore taps on the barrier.
        QTest::addColumn<OpenOver>("open");
        QTest::addColumn<QRgb>("barrier");
        QTest::addColumn<bool>("tapCloses");
        const QRgb black70 = 0xB3000000;
        const QRgb black54 = 0x8A000000;
        QTest::newRow("deposit") << opener(&HomeDialogs::showDepositDialog) << black70 << true;
        QTest::newRow("withdraw") << opener(&HomeDialogs::showWithdrawDialog) << black70 << true;
        QTest::newRow("withdraw record") << opener(&HomeDialogs::showWithdrawRecordDialog) << black70 << true;
        QTest::newRow("bind bank") << opener(&HomeDialogs::showBindBankCardDialog) << black70 << true;
        QTest::newRow("customer service")
            << opener(&HomeDialogs::showCustomerServiceDialog) << black70 << true;
        QTest::newRow("settings") << opener(&HomeDialogs::showSettingsMenu) << black70 << true;
        QTest::newRow("profile") << opener(&HomeDialogs::showProfileDialog) << black70 << true;
        QTest::newRow("avatar") << opener(&HomeDialogs::showAvatarSelectionDialog) << QRgb(0xCC000000)
                                << true;
        QTest::newRow("vip") << opener(&HomeDialogs::showVipDemoDialog) << QRgb(0xCC000000) << true;
        // The deposit result animation reads its image from depositSuccessAnimUrl, which the
        // fixture's games payload below supplies.
        QTest::newRow("deposit result") << OpenOver([](HallFixture&, QWidget* page) {
            HomeDialogs::showDepositResultAnim(page, true, QStringLiteral("ok"));
        }) << QRgb(0xD9000000) << true;
        QTest::newRow("guest binding")
            << OpenOver([](HallFixture&, QWidget* page) { BindAccountDialog::open(page); }) << black54
            << false;
        QTest::newRow("game exit") << OpenOver([](HallFixture&, QWidget* page) {
            gameplay::ExitDialog::open(page, new gameplay::ExitDialog([] {}));
        }) << QRgb(0xCC000000) << false;
        QTest::newRow("lobby centre message") << OpenOver([](HallFixture&, QWidget* page) {
            center_message::show(page, QStringLiteral("x"), 60'000);
        }) << QRgb(0) << true;
        QTest::newRow("sign-in") << overLanding([](HallFixture& hall, LandingScreen* landing) {
            hall.env.await(landing->showLoginRegisterDialog());
        }) << black54 << false;
        QTest::newRow("landing exit")
            << overLanding([](HallFixture&, LandingScreen* landing) { landing->showExitDialog(); }) << black54
            << false;
        QTest::newRow("landing internet")
            << overLanding([](HallFixture&, LandingScreen* landing) { landing->showInternetErrorDialog(); })
            << black54 << false;
    }
    // Each row must add exactly one dialog, laid on a layer the size of the window. The layer's
    // corners must show the expected barrier colour, and a tap at a corner must close the dialog
    // only when the row says so.
    void barrierDimsAsEachDialogAsks()
    {
        QFETCH(OpenOver, open);
        QFETCH(QRgb, barrier);
        QFETCH(bool, tapCloses);
        HallFixture hall;
        hall.setGames("[]", R"("depositSuccessAnimUrl":"assets/images/coin.png")");
        hall.start([] { return new Page; });
        hall.app->resize(1280, 720);
        QVERIFY(hall.env.await(provider<GameProvider>().loadGames()));
        // Counts existing dialogs, so the check below proves the opener added exactly one.
        const int before = DialogHost::of(hall.app.get())->count();
        open(hall, hall.app->navigator().current());
        hall.env.clock().advance(500); // past every opening fade
        DialogHost* host = DialogHost::of(hall.app.get());
        QCOMPARE(host->count(), before + 1);
        const DialogHandle dialog = host->top();
        // The content's parent is the layer that carries the barrier, and it must cover the whole
        // 1280x720 window.
        QWidget* layer = dialog.content()->parentWidget();
        QCOMPARE(layer->size(), QSize(1280, 720));
        // The barrier alone, as it is laid over the page, in both corners the content leaves free.
        QImage shot(layer->size(), QImage::Format_ARGB32);
        shot.fill(Qt::transparent);
        // Rendering the layer into a transparent image without the window background shows only
        // what the layer and its children paint, not the page beneath.
        layer->render(&shot, {}, {}, QWidget::DrawChildren);
        // Points two pixels in from opposite corners. The content must leave them free, or the
        // pixel would show the dialog instead of the barrier.
        for (const QPoint corner : {QPoint(2, 2), QPoint(1277, 717)}) {
            QVERIFY2(!dialog.content()->geometry().contains(corner), "the content covers the corner");
            QCOMPARE(shot.pixel(corner), barrier);
        }
        QVERIFY(hall.saveShot(QStringLiteral("barrier ") + QString::fromLatin1(QTest::currentDataTag())));
        // The tap lands on the same free corner, so it hits the barrier rather than the content.
        // 50 ms then lets any closing run.
        QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(2, 2));
        hall.env.clock().advance(50);
        QCOMPARE(dialog.isOpen(), !tapCloses);
    }

    // Two frames are stacked. Closing the upper one twice must emit closed once, close only the
    // upper, and leave the lower open.
    void closeClosesOnlyItselfOnce()
    {
        HallFixture hall;
        hall.start([] { return new Page; });
        auto* lower = new DialogFrame(dialog_frames::withdraw(), QStringLiteral("lower"));
        const DialogHandle lowerHandle = DialogFrame::open(hall.app.get(), lower);
        // QPointer becomes null if closing deletes the frame, so the second close runs only while
        // the object still exists.
        QPointer<DialogFrame> upper = new DialogFrame(dialog_frames::bindBank(), QStringLiteral("upper"));
        const DialogHandle upperHandle = DialogFrame::open(hall.app.get(), upper);
        int closedSignals = 0;
        connect(upper, &DialogFrame::closed, this, [&] { ++closedSignals; });
        upper->close();
        // Runs 50 ms of events, so any deferred close or deletion happens before the repeat close.
        hall.env.runUntil([] { return false; }, 50);
        if (upper)
            upper->close();
        QVERIFY(!upperHandle.isOpen());
        QVERIFY(lowerHandle.isOpen());
        QCOMPARE(closedSignals, 1);
    }
};

// QTEST_MAIN supplies main and runs every private slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestDialogFrame)
#include "test_dialog_frame.moc"
