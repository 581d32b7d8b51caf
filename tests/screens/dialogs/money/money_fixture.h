#pragma once

#include "hall_fixture.h"

#include "providers/game_provider.h"
#include "screens/dialogs/dialog_frame.h"
#include "shell/message_bar.h"
#include "shell/page.h"

#include <QAbstractButton>
#include <QTest>

// The hall on fakes with a signed-in user, an assets document carrying the money keys, and
// helpers to read what the player sees.
class MoneyFixture final {
public:
    static constexpr QByteArrayView kAccounts =
        R"("paymentAccounts":[{"provider":"kpay","accountName":"U Ba","accountNumber":"0912345"},)"
        R"({"provider":"mpay"},5])";

    // userExtra: more user keys; assetsExtra: more top-level keys of the assets "data".
    bool start(const QByteArray& userExtra = {}, const QByteArray& assetsExtra = QByteArray(kAccounts.data()))
    {
        hall.setGames("[]", assetsExtra);
        hall.start([] { return new Page; });
        hall.app->resize(1280, 720);
        if (!hall.env.await(provider<GameProvider>().loadGames()))
            return false;
        if (!hall.signIn("u1", userExtra))
            return false;
        hall.env.http().clearRequests();
        hall.clickPlayer().events.clear();
        return true;
    }

    QWidget* context() const { return hall.app.get(); }
    // Opens a dialog through its entry point and gives the top dialog's D.
    template <typename D> D* open(void (*entry)(QWidget*)) const
    {
        entry(context());
        DialogHost* host = DialogHost::of(context());
        QWidget* top = host ? host->top().content() : nullptr;
        return top ? top->findChild<D*>() : nullptr;
    }
    void run(int ms) { hall.env.runUntil([] { return false; }, ms); }
    bool runUntil(const std::function<bool()>& done, int ms = 20'000) { return hall.env.runUntil(done, ms); }

    QString message() const
    {
        MessageBar* bar = MessageBar::of(hall.app.get());
        return bar && bar->isShowing() ? bar->text() : QString();
    }
    QRgb messageColour() const
    {
        MessageBar* bar = MessageBar::of(hall.app.get());
        return bar ? bar->background().rgba() : 0;
    }
    QRgb messageTextColour() const
    {
        MessageBar* bar = MessageBar::of(hall.app.get());
        return bar ? bar->textColour().rgba() : 0;
    }
    void clearMessage() const
    {
        if (MessageBar* bar = MessageBar::of(hall.app.get()))
            bar->hideMessage();
    }
    int clicks() const { return static_cast<int>(hall.clickPlayer().events.count(QStringLiteral("play"))); }
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    QList<platform::HttpRequest> requestsTo(const QString& path) const { return hall.env.http().requestsTo(path); }

    HallFixture hall;
};
