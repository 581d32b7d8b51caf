#pragma once

#include "screens/hall/home_values.h"
#include "shell/page_chrome.h"
#include "widgets/picture_slot.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>

#include <array>

class CachedNetworkImage;
class MarqueeText;
class Page;
namespace platform {
class AnimController;
class Timer;
} // namespace platform

// The hall's chrome over a page's background artwork: the top bar's tap cells, the site marquee,
// the balance badge and the bottom band's buttons. The home and the room list both wear it; the
// room list's variant has no marquee, an empty second cell, gold cell texts, the hall state's
// badge pictures and a plain VIP fallback.
class HallChrome final : public PageChrome {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HallChrome)
public:
    struct Options {
        bool marquee = true;
        bool roomList = false;
    };

    HallChrome(Page* page, Options options);
    ~HallChrome() override;

    // The home's own read of the assets document.
    void setAssets(const HomeAssets& assets);
    const HomeAssets& assets() const { return m_assets; }
    bool showsCoin() const { return m_showCoin; }
    QString siteLink() const;
    QWidget* control(const QString& name) const;
    QString badgeText() const;
    QString balanceText() const;


    void refresh() override;
    void layOut() override;
    // Stops the badge's swap: the page is leaving.
    void stop() override;
    void backdropChanged() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTopBar();
    void buildBottomBand();
    void placeBadgeIcons();
    void flipBadge();
    // The badge's number in its three layers (shadow, glow, number), each drawn once per text into
    // a picture of the badge: a swap's frames blit them at their opacity instead of shaping the
    // text six times over.
    const std::array<QPixmap, 3>& badgeNumberLayers(const QString& text, const QRect& badge);
    void copySiteLink();
    void showBindAccountDialog();
    QColor cellTextColour() const;

    Page* m_page;
    Options m_options;
    HomeAssets m_assets;
    bool m_showCoin = true;
    QPointer<platform::Timer> m_blinkTimer;
    platform::AnimController* m_badgeSwap;
    QList<std::pair<QString, QWidget*>> m_controls;
    QWidget* m_badge = nullptr;
    struct BadgeNumber {
        QString text;
        QSize size;
        double ratio = 0;
        std::array<QPixmap, 3> layers;
    };
    // The two amounts the badge swaps between.
    std::array<BadgeNumber, 2> m_badgeNumbers;
    int m_nextBadgeNumber = 0;
    // A turn under a covering page left the layout to the page's next showing.
    bool m_layoutOwed = false;
    QWidget* m_badgeIcon = nullptr;
    MarqueeText* m_marquee = nullptr;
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
