#pragma once

#include "screens/hall/home_values.h"
#include "shell/page.h"
#include "widgets/picture_slot.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <functional>

class CachedNetworkImage;
class GameLobbyScreen;
class HallChrome;
class MarqueeText;
class PendingDepositPoll;
class QWidget;
namespace platform {
class AnimController;
class Timer;
} // namespace platform

// The hall: a full-screen background whose artwork holds a top bar and a bottom band, tap cells
// over the painted top bar, the game lobby between the bands and the wallet, service, VIP and
// deposit buttons over the bottom band. It stays at the bottom of the stack while the player is
// signed in; its badge swap keeps running, and it follows the application's lifecycle for the
// hall music, whatever screen is on top.
class HomeScreen final : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeScreen)
public:

    explicit HomeScreen(QWidget* parent = nullptr);
    ~HomeScreen() override;

    bool showsCoin() const;
    const HomeAssets& homeAssets() const;
    PendingDepositPoll* depositPoll() const { return m_depositPoll; }
    // The link the marquee shows and the copy controls copy.
    QString siteLink() const;
    GameLobbyScreen* lobby() const { return m_lobby; }
    // The bottom band button named "service", "withdraw", "bind", "vip", "deposit", or the top
    // bar cell "cell1" .. "cell11"; null when it is not shown.
    QWidget* control(const QString& name) const;
    // The number the badge shows now, and the balance of the top bar.
    QString badgeText() const;
    QString balanceText() const;

protected:
    void onShown() override;
    void onRemoved() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();
    void refresh();
    void onApplicationStateChanged(Qt::ApplicationState state);
    QCoro::Task<> afterFirstFrame();
    QCoro::Task<> fetchNewAssetsDirectly();

    // Set once the application went inactive or away, so that the next activation is a resume.
    bool m_wasAway = false;
    PendingDepositPoll* m_depositPoll = nullptr;
    GameLobbyScreen* m_lobby;
    CachedNetworkImage* m_background;
    HallChrome* m_chrome;
};
