/*
 * Builds, places and refreshes the hall's controls painted over a Page: an eleven-cell top bar, an
 * optional scrolling site link, and a bottom band of picture buttons plus a badge that alternates
 * between the user's points and total win. Every control is a PaintedControl stored with a name in
 * m_controls; layOut sizes them from the page's size, and refresh reloads pictures, texts and
 * visibility from AuthProvider, GameProvider and the HomeAssets given to setAssets. A periodic
 * timer calls flipBadge, whose m_badgeSwap animation slides the coin and ingot icons and
 * cross-fades the two numbers. While the page is hidden the flip is instant and layout waits for
 * the page's Show event. layOut reads the top cells by index, so buildTopBar must run before
 * buildBottomBand.
 */
#include "screens/hall/chrome.h"

#include "platform/anim_controller.h"
#include "platform/clock.h"
#include "platform/env.h"
#include "platform/url_launcher.h"
#include "providers/auth_provider.h"
#include "providers/game_provider.h"
#include "providers/provider_scope.h"
#include "screens/dialogs/home_dialogs.h"
#include "screens/hall/bind_account_dialog.h"
#include "screens/hall/home_paint.h"
#include "screens/hall/home_style.h"
#include "screens/hall/home_texts.h"
#include "screens/hall/home_values.h"
#include "shell/message_bar.h"
#include "shell/page.h"
#include "widgets/custom_home_widgets.h"
#include "widgets/device_pixmap.h"
#include "widgets/smart_cached_image.h"
#include "widgets/widget_underlay.h"

#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

using namespace home_style;
using namespace home_paint;

namespace {

const QString kDirectAssetsErrorLog = QStringLiteral("Direct assets fetch failed: ");

// A control drawn by its owner; a tap runs its action. Without an action it takes no input.
class PaintedControl final : public QWidget {
public:
    using Paint = std::function<void(QPainter&, const QRect&)>;

    // Without a tap action the control lets mouse events through to whatever lies beneath.
    PaintedControl(QWidget* parent, Paint paint, std::function<void()> tap = {})
        : QWidget(parent), m_paint(std::move(paint)), m_tap(std::move(tap))
    {
        if (m_tap)
            setCursor(Qt::PointingHandCursor);
        else
            setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // Opaque over what lies beneath, as MarqueeText::setUnderlay.
    void setUnderlay(UnderlayCache::Paint underlay)
    {
        m_underlay.emplace(std::move(underlay));
        // The opaque flag stops Qt from painting the parent under the control; the underlay pixmap
        // drawn first supplies that background instead.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void invalidateUnderlay()
    {
        // The cached picture of what lies beneath is dropped and rebuilt on the next paint.
        if (m_underlay)
            m_underlay->invalidate();
        update();
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        // Controls built with no paint function (the spacer cells, service, withdraw) draw nothing
        // themselves; only their children show.
        if (!m_paint)
            return;
        const QPixmap* beneath = m_underlay ? &m_underlay->picture(*this) : nullptr;
        QPainter painter(this);
        if (beneath)
            painter.drawPixmap(QPoint(0, 0), *beneath);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        m_paint(painter, rect());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // Only a left-button press arms a tap; any other button clears it.
        m_pressed = event->button() == Qt::LeftButton;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A tap needs the release inside the control, so pressing and dragging out cancels it.
        const bool tapped = m_pressed && rect().contains(event->position().toPoint());
        m_pressed = false;
        event->accept();
        if (tapped && m_tap)
            m_tap();
    }

private:
    Paint m_paint;
    std::function<void()> m_tap;
    bool m_pressed = false;
    std::optional<UnderlayCache> m_underlay;
};

// The badge's box behind its number, right of the icon.
QRectF badgeNumberBox(const QRect& badge)
{
    // The box starts just right of the icon and its gap and covers the rest of the badge at full
    // height.
    return QRectF(kBadgeIconSize + kBadgeGap, 0, badge.width() - kBadgeIconSize - kBadgeGap, badge.height());
}

// Lays child over the whole of parent.
void fillWith(QWidget* parent, QWidget* child)
{
    // Zero margins make the child cover the parent and follow its resizes.
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
}

// A picture of the cached image view that takes no taps (its control does), with a drawn
// fallback for an empty address or a failed load.
CachedNetworkImage* controlPicture(QWidget* control, BoxFit fit, PaintedControl::Paint fallback)
{
    CachedNetworkImage::Fields fields;
    fields.fit = fit;
    // With no fallback given, the image view's own default handling applies.
    if (fallback)
        fields.fallbackBuilder = [fallback](QWidget* parent, const QString&, const QString&) {
            return new PaintedControl(parent, fallback);
        };
    auto* picture = new CachedNetworkImage(std::move(fields));
    // The picture passes clicks to its control, which runs the tap.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    fillWith(control, picture);
    return picture;
}

} // namespace

HallChrome::HallChrome(Page* page, Options options)
    : PageChrome(page),
      m_page(page),
      m_options(options),
      m_badgeSwap(new platform::AnimController(platform::Env::get().clock(), kBadgeTransitionMs, this))
{
    // The packaged pictures start loading here; the painters check isReady and draw a fallback
    // until then.
    m_coinPackaged.setSource(QStringLiteral("assets/images/coin.png"), page);
    m_bindImage.setSource(QStringLiteral("assets/images/bind_btn.png"), page);
    m_vipImage.setSource(QStringLiteral("assets/images/vip_btn.png"), page);
    buildTopBar();
    buildBottomBand();
    // Each animation step moves the icons and repaints the badge for the numbers' fade.
    connect(m_badgeSwap, &platform::AnimController::valueChanged, this, [this] {
        placeBadgeIcons();
        if (m_badge)
            m_badge->update();
    });
    m_blinkTimer = platform::Env::get().clock().periodic(this, kBadgeSwapMs, [this] { flipBadge(); });
    // The page's events are watched so that a layout owed while it was hidden runs when it shows.
    m_page->installEventFilter(this);
}

HallChrome::~HallChrome() = default;

void HallChrome::setAssets(const HomeAssets& assets)
{
    // The assets take effect at the next refresh; this does not redraw.
    m_assets = assets;
}

void HallChrome::backdropChanged()
{
    // The marquee and the badge keep pictures of the page behind them, so a new backdrop must drop
    // those pictures.
    if (m_marquee)
        m_marquee->invalidateUnderlay();
    // Always a PaintedControl; the header cannot name it.
    static_cast<PaintedControl*>(m_badge)->invalidateUnderlay();
}

void HallChrome::stop()
{
    // Only the flip timer stops; a slide already running finishes.
    if (m_blinkTimer)
        m_blinkTimer->stop();
}

QColor HallChrome::cellTextColour() const
{
    return m_options.roomList ? QColor::fromRgba(kBalanceGold) : QColor(Qt::white);
}

QString HallChrome::siteLink() const
{
    // An empty copy link from the assets falls back to the compile-time public site address.
    return m_assets.websiteCopyLink.isEmpty() ? QStringLiteral(VELMORA_PUBLIC_SITE_URL)
                                              : m_assets.websiteCopyLink;
}

QWidget* HallChrome::control(const QString& name) const
{
    // Looked up by name, first match; a control that exists but is hidden relative to the page is
    // reported as null.
    for (const auto& [key, widget] : m_controls)
        if (key == name)
            return widget->isVisibleTo(m_page) ? widget : nullptr;
    return nullptr;
}

QString HallChrome::balanceText() const
{
    const std::optional<UserModel>& user = provider<AuthProvider>().user();
    // With no signed-in user the balance reads as a formatted zero.
    return home_values::formatNumber(user ? home_values::truncatedAmount(user->points()) : 0);
}

const std::array<QPixmap, 3>& HallChrome::badgeNumberLayers(const QString& text, const QRect& badge)
{
    // Rendered numbers are cached by text, badge size and device pixel ratio, so a ratio change
    // renders them anew.
    const double ratio = m_badge->devicePixelRatioF();
    for (const BadgeNumber& number : m_badgeNumbers)
        if (number.text == text && number.size == badge.size() && number.ratio == ratio)
            return number.layers;
    // A miss overwrites the cache slots in turn, the oldest first.
    BadgeNumber& number = m_badgeNumbers[size_t(m_nextBadgeNumber)];
    m_nextBadgeNumber = (m_nextBadgeNumber + 1) % int(m_badgeNumbers.size());
    number = {text, badge.size(), ratio, {}};
    QFont font = styled(kBadgeNumberSize, QFont::Black);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    // The text is centred in the number box with 8 px kept clear on each side.
    const QRectF inner = badgeNumberBox(QRect(QPoint(), badge.size())).adjusted(8, 0, -8, 0);
    // Three layers drawn in this order: a dark shadow shifted down-right, a glow shifted up one
    // pixel, then the number itself on top.
    const std::array<std::pair<QColor, QPointF>, 3> layers{{{QColor(0, 0, 0, 160), QPointF(1, 1)},
                                                            {QColor::fromRgba(kBadgeGlow), QPointF(0, -1)},
                                                            {QColor::fromRgba(kBadgeNumber), QPointF(0, 0)}}};
    for (size_t i = 0; i < layers.size(); ++i) {
        number.layers[i] = devicePixmap(*m_badge, badge.size());
        QPainter painter(&number.layers[i]);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(font);
        painter.setPen(layers[i].first);
        painter.drawText(inner.translated(layers[i].second), Qt::AlignCenter, text);
    }
    return number.layers;
}

QString HallChrome::badgeText() const
{
    const std::optional<UserModel>& user = provider<AuthProvider>().user();
    if (!user)
        return home_values::formatNumber(0);
    // m_showCoin picks the points; otherwise the total win is shown.
    return home_values::formatNumber(home_values::truncatedAmount(m_showCoin ? user->points() : user->totalWin()));
}

void HallChrome::buildTopBar()
{
    // Top cells are named "cell1" to "cell11" and appended in order, which is what layOut's index
    // loop expects.
    const auto add = [this](int cell, PaintedControl::Paint paint, std::function<void()> tap) {
        auto* widget = new PaintedControl(m_page, std::move(paint), std::move(tap));
        m_controls.append({QStringLiteral("cell%1").arg(cell), widget});
    };
    const auto content = [](const QRect& r) {
        return QRectF(r.x(), r.y(), r.width(), r.height() - kTopBarCellMargin);
    };
    
    add(
        1,
        [this, content](QPainter& p, const QRect& r) {
            // Without an avatar the cell draws an account icon; with one it draws only a shadow
            // ellipse 2 px under the avatar, whose picture is a child widget drawn above.
            if (!m_avatarShown) {
                drawAccountIcon(p, content(r).center());
                return;
            }
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 80));
            p.drawEllipse(QRectF(m_avatar->geometry()).translated(0, 2));
        },
        [this] { HomeDialogs::showProfileDialog(m_page); });
    // The cell just appended is cell 1, which hosts the avatar picture and its ring.
    QWidget* avatarCell = m_controls.last().second;
    CachedNetworkImage::Fields avatar;
    avatar.fit = BoxFit::Cover;
    avatar.fallbackBuilder = [](QWidget* parent, const QString&, const QString&) {
        return new PaintedControl(
            parent, [](QPainter& p, const QRect& r) { drawAccountIcon(p, QRectF(r).center()); });
    };
    m_avatar = new CachedNetworkImage(std::move(avatar), avatarCell);
    m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_avatar->setObjectName(QStringLiteral("avatar"));
    // The ring lies over the picture, hiding the mask's stepped edge.
    m_avatarRing = new PaintedControl(avatarCell, [](QPainter& p, const QRect& r) {
        p.setPen(QPen(QColor::fromRgba(kYellow), kAvatarBorder));
        p.setBrush(Qt::NoBrush);
        // The ring's stroke is inset by half the pen plus one pixel so that it stays inside the
        // widget, which layOut makes one pixel larger than the avatar on each side.
        const double inset = 1 + kAvatarBorder / 2;
        p.drawEllipse(QRectF(r).adjusted(inset, inset, -inset, -inset));
    });
    // Cell 2 paints nothing; in the room list it has no tap either, so it takes no input.
    add(2, {}, m_options.roomList ? std::function<void()>() : [this] { HomeDialogs::showWithdrawDialog(m_page); });
    add(
        3,
        [this, content](QPainter& p, const QRect& r) {
            drawBalance(p, balanceText(), content(r).adjusted(kBalanceInset, 0, 0, 0));
        },
        [this] {
            // Tapping the balance plays a sound and reloads the user, whose points the cell
            // repaints.
            HomeDialogs::playSound(m_page);
            provider<AuthProvider>().refreshUser();
        });
    // Cells 4, 6, 8 and 9 have neither paint nor tap: they only hold width in the bar.
    add(4, {}, {});
    add(
        5,
        [this, content](QPainter& p, const QRect& r) {
            p.setPen(cellTextColour());
            drawShrunk(p, home_texts::kTopUp, content(r), styled(kTopUpSize, QFont::Bold));
        },
        [this] { HomeDialogs::showDepositDialog(m_page); });
    add(6, {}, {});
    add(
        7,
        [this, content](QPainter& p, const QRect& r) {
            p.setPen(cellTextColour());
            drawShrunk(p, home_texts::kCopySite, content(r), styled(kCopySiteSize, QFont::Bold));
        },
        [this] { copySiteLink(); });
    add(8, {}, {});
    add(9, {}, {});
    add(
        10,
        [content](QPainter& p, const QRect& r) {
            drawBalance(p, home_texts::kWithdrawCell, content(r).adjusted(kWithdrawCellInset, 0, 0, 0));
        },
        [this] { HomeDialogs::showWithdrawDialog(m_page); });
    add(
        11, [content](QPainter& p, const QRect& r) { drawGear(p, content(r).center()); },
        [this] { HomeDialogs::showSettingsMenu(m_page); });

    if (!m_options.marquee)
        return;
    auto* marqueeBox = new PaintedControl(
        m_page, [](QPainter& p, const QRect& r) { p.fillRect(r, QColor::fromRgba(kMarqueeBox)); },
        [this] { copySiteLink(); });
    m_controls.append({QStringLiteral("marquee"), marqueeBox});
    // The marquee's text is set again on each refresh, so a new site link shows.
    m_marquee = new MarqueeText(home_texts::kLinkPrefix + siteLink(),
                                TextStyle{kMarqueeTextSize, QFont::Bold, QColor::fromRgba(kYellowAccent)});
    m_marquee->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Opaque over the page's background and the box's fill, so that its 30 frames a second
    // repaint nothing beneath it.
    m_marquee->setUnderlay([this](QPainter& p) { renderUnderlay(p, *m_marquee, *m_page); });
    fillWith(marqueeBox, m_marquee);
}

void HallChrome::buildBottomBand()
{
    const auto add = [this](const QString& name, PaintedControl::Paint paint, std::function<void()> tap) {
        auto* widget = new PaintedControl(m_page, std::move(paint), std::move(tap));
        m_controls.append({name, widget});
        return widget;
    };

    QWidget* service =
        add(QStringLiteral("service"), {}, [this] { HomeDialogs::showCustomerServiceDialog(m_page); });
    m_serviceImage = controlPicture(service, BoxFit::Contain, drawDefaultServiceIcon);
    m_serviceImage->setObjectName(QStringLiteral("service"));

    PaintedControl* badge =
        add(QStringLiteral("badge"),
            [this](QPainter& p, const QRect& r) {
                const std::optional<UserModel>& user = provider<AuthProvider>().user();
                // The same amount as badgeText, but for either side, as both are drawn during the
                // fade.
                const auto amount = [&user](bool coin) {
                    return home_values::formatNumber(user ? home_values::truncatedAmount(coin ? user->points() : user->totalWin()) : 0);
                };
                // At rest t is 1 and only the current side's number shows; mid-swap, e.g. t =
                // 0.25, the new number draws at 25% opacity over the old one at 75%.
                const double t = m_badgeSwap->isAnimating() ? m_badgeSwap->value() : 1.0;
                const auto drawNumber = [&](const QString& text, double opacity) {
                    p.setOpacity(opacity);
                    for (const QPixmap& layer : badgeNumberLayers(text, r))
                        p.drawPixmap(r.topLeft(), layer);
                };
                drawNumber(amount(m_showCoin), t);
                if (t < 1.0)
                    drawNumber(amount(!m_showCoin), 1.0 - t);
                p.setOpacity(1.0);
            },
            {});
    m_badge = badge;
    // Opaque over the page, so that the icons' slide and the numbers' fade repaint only the badge;
    // its box is drawn once with what lies beneath.
    badge->setUnderlay([this](QPainter& p) {
        renderUnderlay(p, *m_badge, *m_page);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(kBadgeBorder), 1));
        p.setBrush(QColor::fromRgba(kBadgeBox));
        // The half-pixel inset puts the 1 px border on pixel centres, so it is drawn sharp.
        p.drawRect(badgeNumberBox(m_badge->rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    });
    // The icon box clips the coin and the ingot as they slide past each other.
    m_badgeIcon = new QWidget(m_badge);
    m_badgeIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    const auto badgePicture = [this](const QString& packaged) {
        CachedNetworkImage::Fields fields;
        fields.fit = BoxFit::Contain;
        // If the remote picture is missing or fails, the packaged asset is shown in a second image
        // view instead.
        fields.fallbackBuilder = [packaged](QWidget* parent, const QString&, const QString&) {
            CachedNetworkImage::Fields own;
            own.imageUrl = packaged;
            own.fit = BoxFit::Contain;
            return new CachedNetworkImage(std::move(own), parent);
        };
        return new CachedNetworkImage(std::move(fields), m_badgeIcon);
    };
    m_coin = badgePicture(QStringLiteral("assets/images/coin.png"));
    m_coin->setObjectName(QStringLiteral("coin"));
    m_ingot = badgePicture(QStringLiteral("assets/images/ingot.png"));
    m_ingot->setObjectName(QStringLiteral("ingot"));

    QWidget* withdraw =
        add(QStringLiteral("withdraw"), {}, [this] { HomeDialogs::showWithdrawDialog(m_page); });
    // The drawn withdraw icon uses the packaged coin picture loaded in the constructor.
    m_withdrawImage = controlPicture(withdraw, BoxFit::Contain, [this](QPainter& p, const QRect& r) {
        drawDefaultWithdrawIcon(p, r, m_coinPackaged);
    });
    m_withdrawImage->setObjectName(QStringLiteral("withdraw"));

    add(
        QStringLiteral("bind"),
        [this](QPainter& p, const QRect& r) {
            // The packaged button picture is used once loaded; until then a red pill with the
            // label is drawn.
            if (m_bindImage.isReady()) {
                drawFitted(p, m_bindImage.image(), r);
                return;
            }
            const QFont font = styled(10, QFont::Bold);
            const QFontMetricsF metrics(font);
            // The pill is 24 px wider and 16 px taller than the label, centred in the control,
            // with a radius of half its height so the ends are round.
            const QSizeF size(metrics.horizontalAdvance(home_texts::kBindButton) + 24, metrics.height() + 16);
            const QRectF pill(r.center().x() - size.width() / 2, r.center().y() - size.height() / 2,
                              size.width(), size.height());
            p.setPen(QPen(QColor::fromRgba(kYellow), 1.5));
            p.setBrush(QColor(Qt::red));
            p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
            p.setPen(Qt::white);
            p.setFont(font);
            p.drawText(pill, Qt::AlignCenter, home_texts::kBindButton);
        },
        // No click sound: the binding dialog and its button are silent.
        [this] { showBindAccountDialog(); });

    add(
        QStringLiteral("vip"),
        [this](QPainter& p, const QRect& r) {
            if (m_vipImage.isReady()) {
                drawFitted(p, m_vipImage.image(), r);
                return;
            }
            p.setPen(QPen(QColor::fromRgba(kYellow), 2));
            p.setBrush(QColor::fromRgba(kBalanceGold));
            p.drawEllipse(QRectF(r).adjusted(1, 1, -1, -1));
            p.setPen(Qt::black);
            p.setFont(styled(12, QFont::Normal));
            // In the room list the VIP circle shows only the first line.
            p.drawText(r, Qt::AlignCenter, m_options.roomList ? home_texts::kVipLine1
                                                        : home_texts::kVipLine1 + QLatin1Char('\n') + home_texts::kVipLine2);
        },
        [this] { HomeDialogs::showVipDemoDialog(m_page); });

    add(
        QStringLiteral("deposit"),
        [](QPainter& p, const QRect& r) {
            // Three pixels come off the bottom so the shadow, drawn 2 px lower, stays inside the
            // control.
            const QRectF ring = QRectF(r).adjusted(1, 1, -1, -3);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 110));
            p.drawEllipse(ring.translated(0, 2));
            QLinearGradient gold(ring.topLeft(), ring.bottomLeft());
            gold.setColorAt(0, QColor(0xFF, 0xE0, 0x00));
            gold.setColorAt(0.5, QColor(0xFF, 0x90, 0x00));
            gold.setColorAt(1, QColor(0xFF, 0xE0, 0x00));
            p.setBrush(gold);
            p.drawEllipse(ring);
            const QRectF disc =
                ring.adjusted(kDepositRingInset, kDepositRingInset, -kDepositRingInset, -kDepositRingInset);
            QLinearGradient red(disc.topLeft(), disc.bottomLeft());
            red.setColorAt(0, QColor(0x8B, 0, 0));
            red.setColorAt(1, QColor(0x4A, 0, 0));
            p.setPen(QPen(QColor(0x3A, 0, 0), 1.5));
            p.setBrush(red);
            p.drawEllipse(disc);
            p.setPen(QColor(0xFF, 0xE0, 0x00));
            // Placed by their inked shapes: the Burmese face's line height is far taller than the glyphs.
            const QFont plusFont = styled(32, QFont::Black);
            const QFont labelFont = styled(13, QFont::Black);
            const QRectF plusInk = QFontMetricsF(plusFont).tightBoundingRect(home_texts::kPlus);
            const QRectF labelInk = QFontMetricsF(labelFont).tightBoundingRect(home_texts::kTopUp);
            const double gap = 4.0;
            // The plus and the label are stacked with a 4 px gap and centred on the disc by their
            // ink; subtracting the ink's left and top turns the box origin into the baseline point
            // drawText expects.
            const double top = disc.center().y() - (plusInk.height() + gap + labelInk.height()) / 2.0;
            p.setFont(plusFont);
            p.drawText(
                QPointF(disc.center().x() - plusInk.width() / 2.0 - plusInk.left(), top - plusInk.top()),
                home_texts::kPlus);
            p.setFont(labelFont);
            p.drawText(QPointF(disc.center().x() - labelInk.width() / 2.0 - labelInk.left(),
                               top + plusInk.height() + gap - labelInk.top()),
                       home_texts::kTopUp);
        },
        [this] { HomeDialogs::showDepositDialog(m_page); });
}

void HallChrome::layOut()
{
    const int w = m_page->width();
    const int h = m_page->height();
    int x = 0;
    int weightSoFar = 0;
    // Each cell's right edge is rounded from the running weight total rather than its own width,
    // so rounding never piles up: with w = 1000 and weights 10 and 15 the edges are 100 and 250,
    // and if the weights sum to 100 the last cell ends exactly at w.
    for (int cell = 0; cell < 11; ++cell) {
        weightSoFar += kCellWeights[cell];
        const int right = static_cast<int>(std::lround(w * weightSoFar / 100.0));
        m_controls.at(cell).second->setGeometry(x, 0, right - x, kTopBarHeight);
        x = right;
    }
    const auto place = [this, h](const QString& name, int left, int bottom, QSize size) {
        if (QWidget* widget = std::find_if(m_controls.begin(), m_controls.end(), [&name](const auto& c) {
                                  return c.first == name;
                              })->second)
            widget->setGeometry(left, h - bottom - size.height(), size.width(), size.height());
    };
    if (m_marquee)
        m_marquee->parentWidget()->setGeometry(static_cast<int>(w - w * kMarqueeRightFraction) - kMarqueeWidth,
                                           kContentTop, kMarqueeWidth, kMarqueeHeight);
    place(QStringLiteral("service"), kServiceLeft, kServiceBottom, {kServiceSize, kServiceSize});
    const QFont badgeFont = [] {
        QFont f = styled(kBadgeNumberSize, QFont::Black);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        return f;
    }();
    const QFontMetrics metrics(badgeFont);
    // The badge is as wide as the larger of the shown number and the points, so showing the coin
    // sizes it to the points and showing the ingot to whichever of win and points is wider.
    const int numberWidth =
        std::max(metrics.horizontalAdvance(badgeText()), metrics.horizontalAdvance(balanceText()));
    const int badgeHeight = std::max(kBadgeIconSize, metrics.height() + 8);
    // The extra 16 px covers the 8 px kept clear on each side of the number; the badge's height
    // never drops below the icon's.
    place(QStringLiteral("badge"), kBadgeLeft, kBadgeBottom,
          {kBadgeIconSize + kBadgeGap + numberWidth + 16 + 4, badgeHeight});
    place(QStringLiteral("withdraw"), static_cast<int>(w * kWithdrawLeftFraction), kWithdrawBottom,
          {kWithdrawSize, kWithdrawSize});
    place(QStringLiteral("bind"), static_cast<int>(w * kBindLeftFraction), kBindBottom,
          {kPictureButtonSize, kPictureButtonSize});
    place(QStringLiteral("vip"), static_cast<int>(w * kVipLeftFraction), kVipBottom,
          {kPictureButtonSize, kPictureButtonSize});
    place(QStringLiteral("deposit"), w - kDepositRight - kDepositSize, kDepositBottom,
          {kDepositSize, kDepositSize});
    if (m_badge)
        m_badgeIcon->setGeometry(0, (m_badge->height() - kBadgeIconSize) / 2, kBadgeIconSize, kBadgeIconSize);
    placeBadgeIcons();
    const QWidget* avatarCell = m_avatar->parentWidget();
    QRect circle(0, 0, kAvatarSize, kAvatarSize);
    // The avatar is centred in the cell minus its bottom margin, clipped to a circle by the mask,
    // and the ring is one pixel larger all round.
    circle.moveCenter(QRect(0, 0, avatarCell->width(), avatarCell->height() - kTopBarCellMargin).center());
    m_avatar->setGeometry(circle);
    m_avatar->setMask(QRegion(m_avatar->rect(), QRegion::Ellipse));
    m_avatarRing->setGeometry(circle.adjusted(-1, -1, 1, 1));
}

void HallChrome::placeBadgeIcons()
{
    // The new side slides up from below while the old one leaves upwards.
    const double t = m_badgeSwap->isAnimating() ? m_badgeSwap->value() : 1.0;
    CachedNetworkImage* shown = m_showCoin ? m_coin : m_ingot;
    CachedNetworkImage* leaving = m_showCoin ? m_ingot : m_coin;
    shown->setGeometry(0, static_cast<int>(std::lround((1.0 - t) * kBadgeIconSize)), kBadgeIconSize,
                       kBadgeIconSize);
    leaving->setGeometry(0, static_cast<int>(std::lround(-t * kBadgeIconSize)), kBadgeIconSize,
                         kBadgeIconSize);
    // Under a covering page which icon shows waits for the owed layout: hiding a widget there
    // still sends hide events through all its children.
    if (m_layoutOwed)
        return;
    shown->show();
    // At rest the leaving icon is hidden.
    leaving->setVisible(t < 1.0);
}

void HallChrome::refresh()
{
    const std::optional<UserModel>& user = provider<AuthProvider>().user();
    const GameProvider& hall = provider<GameProvider>();
    const QString avatar = user ? user->avatar() : QString();
    m_avatarShown = !avatar.isEmpty();
    m_avatar->setVisible(m_avatarShown);
    m_avatarRing->setVisible(m_avatarShown);
    if (m_avatarShown)
        m_avatar->setImageUrl(avatar);
    // A button address from the assets wins; an empty one falls back to the hall's asset of the
    // same name.
    m_serviceImage->setImageUrl(m_assets.serviceBtnUrl.isEmpty() ? hall.asset(QStringLiteral("serviceBtnUrl"))
                                                                 : m_assets.serviceBtnUrl);
    m_withdrawImage->setImageUrl(m_assets.withdrawBtnUrl.isEmpty()
                                     ? hall.asset(QStringLiteral("withdrawBtnUrl"))
                                     : m_assets.withdrawBtnUrl);
    // Coin and ingot take their address only from the hall in the room list, and only from the
    // assets elsewhere.
    m_coin->setImageUrl(m_options.roomList ? hall.asset(QStringLiteral("topCoinUrl")) : m_assets.topCoinUrl);
    m_ingot->setImageUrl(m_options.roomList ? hall.asset(QStringLiteral("topIngotUrl")) : m_assets.topIngotUrl);
    if (m_marquee)
        m_marquee->setText(home_texts::kLinkPrefix + siteLink());
    // The bind button shows only for a signed-in guest.
    for (const auto& [name, widget] : m_controls)
        if (name == QLatin1String("bind"))
            widget->setVisible(user && user->isGuest());
    // Layout runs again because the badge's width follows the amounts' texts.
    layOut();
    m_page->update();
}

void HallChrome::flipBadge()
{
    m_showCoin = !m_showCoin;
    // Under a covering page nobody sees the slide: the badge turns at once, and its width, which
    // follows the amount's text, is measured when the page shows again.
    if (!m_page->isVisible()) {
        m_layoutOwed = true;
        placeBadgeIcons();
        return;
    }
    // The swap animation starts, driving the icons' slide and the numbers' fade; layOut resizes
    // the badge for the new number.
    m_badgeSwap->forward(0.0);
    layOut();
    if (m_badge)
        m_badge->update();
}

bool HallChrome::eventFilter(QObject* watched, QEvent* event)
{
    // The exchange clears the flag, so an owed layout runs once, on the first Show only.
    if (watched == m_page && event->type() == QEvent::Show && std::exchange(m_layoutOwed, false))
        layOut();
    return PageChrome::eventFilter(watched, event);
}

void HallChrome::copySiteLink()
{
    HomeDialogs::playSound(m_page);
    const QUrl url(siteLink());
    // An invalid link copies nothing and shows no message, though the click sound has already
    // played.
    if (!url.isValid())
        return;
    // The encoded form is copied, so non-ASCII parts of the address are percent-escaped.
    platform::Env::get().clipboard().setText(QString::fromUtf8(url.toEncoded()));
    if (MessageBar* bar = MessageBar::of(m_page))
        bar->showMessage(home_texts::kLinkCopied, QColor::fromRgba(kLinkCopiedBackground));
}

void HallChrome::showBindAccountDialog()
{
    // The handle is not kept; the dialog closes itself through its own copy.
    BindAccountDialog::open(m_page);
}

