#pragma once

#include "shell/page.h"
#include "widgets/picture_slot.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <functional>

class CachedNetworkImage;
class GameLobbyScreen;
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
    // The hall images and the site link that the home's own read of the assets document gives.
    struct HomeAssets {
        QString serviceBtnUrl;
        QString withdrawBtnUrl;
        QString topCoinUrl;
        QString topIngotUrl;
        QString websiteCopyLink;
    };

    explicit HomeScreen(QWidget* parent = nullptr);
    ~HomeScreen() override;

    bool showsCoin() const { return m_showCoin; }
    PendingDepositPoll* depositPoll() const { return m_depositPoll; }
    const HomeAssets& homeAssets() const { return m_assets; }
    // The link the marquee shows and the copy controls copy.
    QString siteLink() const;
    GameLobbyScreen* lobby() const { return m_lobby; }
    // The bottom band button named "service", "withdraw", "bind", "vip", "deposit", or the top
    // bar cell "cell1" .. "cell11"; null when it is not shown.
    QWidget* control(const QString& name) const;
    // The number the badge shows now, and the balance of the top bar.
    QString badgeText() const;
    QString balanceText() const;

    // ---- rules ----

    // Decimal text with "," between groups of three digits from the right.
    static QString formatNumber(qint64 value);
    // An amount truncated toward zero; not-a-number and infinities give 0.
    static qint64 truncatedAmount(double amount);
    // The five fields from the "data" of an assets reply: each value's text form, "" when absent
    // or null. Throws nlohmann::json errors for a "data" that is not a map.
    static HomeAssets homeAssetsFrom(const nlohmann::json& data);

protected:
    void onShown() override;
    void onRemoved() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildTopBar();
    void buildBottomBand();
    void layOut();
    void placeBadgeIcons();
    void refresh();
    void flipBadge();
    void copySiteLink();
    void showBindAccountDialog();
    void onApplicationStateChanged(Qt::ApplicationState state);
    QCoro::Task<> afterFirstFrame();
    QCoro::Task<> fetchNewAssetsDirectly();

    HomeAssets m_assets;
    bool m_showCoin = true;
    // Set once the application went inactive or away, so that the next activation is a resume.
    bool m_wasAway = false;
    PendingDepositPoll* m_depositPoll = nullptr;
    platform::Timer* m_blinkTimer = nullptr;
    platform::AnimController* m_badgeSwap;
    GameLobbyScreen* m_lobby;
    QList<std::pair<QString, QWidget*>> m_controls;
    QWidget* m_badge = nullptr;
    QWidget* m_badgeIcon = nullptr;
    MarqueeText* m_marquee = nullptr;
    CachedNetworkImage* m_background;
    CachedNetworkImage* m_avatar = nullptr;
    QWidget* m_avatarRing = nullptr;
    bool m_avatarShown = false;
    CachedNetworkImage* m_serviceImage = nullptr;
    CachedNetworkImage* m_withdrawImage = nullptr;
    CachedNetworkImage* m_coin = nullptr;
    CachedNetworkImage* m_ingot = nullptr;
    // The default withdraw icon's coin.
    PictureSlot m_coinPackaged;
    PictureSlot m_bindImage;
    PictureSlot m_vipImage;
};
