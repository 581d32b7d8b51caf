/*
 * Builds the hall screen: a stretched background image with painted, tappable child controls over
 * its top bar and bottom band, the game lobby between them, and a scrolling site marquee. refresh
 * reads the user from AuthProvider and the hall assets from GameProvider and from the screen's own
 * fetch, resets every picture source, shows the bind button only to guests and runs layOut again.
 * A periodic timer flips the badge between points and total win, and an animation drives the slide
 * and fade. Once the screen is shown it loads the games, starts the music and fetches the assets
 * directly, which feeds back into refresh.
 */
#include "screens/home_screen.h"

#include "platform/anim_controller.h"
#include "platform/clock.h"
#include "platform/env.h"
#include "platform/log.h"
#include "platform/url_launcher.h"
#include "providers/auth_provider.h"
#include "providers/game_provider.h"
#include "providers/network_monitor.h"
#include "providers/provider_scope.h"
#include "screens/bind_account_dialog.h"
#include "screens/game_lobby_screen.h"
#include "screens/home_dialogs.h"
#include "screens/home_style.h"
#include "screens/home_texts.h"
#include "services/api_client.h"
#include "shell/message_bar.h"
#include "utils/json_read.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace home_style;

namespace {

// Prefix for both kinds of failure the direct fetch logs: transport errors and an unreadable
// "data".
const QString kDirectAssetsErrorLog = QStringLiteral("Direct assets fetch failed: ");
// The marquee moves kMarqueeSpeed px every kMarqueeStepMs, about 33 px a second, with kMarqueeGap
// px between repeated copies.
constexpr int kMarqueeStepMs = 30;
constexpr double kMarqueeSpeed = 1.0; // px per step
constexpr int kMarqueeGap = 40;

// A control drawn by its owner; a tap runs its action. Without an action it takes no input.
class PaintedControl final : public QWidget {
public:
    using Paint = std::function<void(QPainter&, const QRect&)>;

    // With no tap the control is transparent to the mouse, so presses reach whatever lies beneath
    // it. With no paint it draws nothing, and only its tap area remains over the background art.
    PaintedControl(QWidget* parent, Paint paint, std::function<void()> tap = {})
        : QWidget(parent), m_paint(std::move(paint)), m_tap(std::move(tap))
    {
        if (m_tap)
            setCursor(Qt::PointingHandCursor);
        else
            setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        if (!m_paint)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        m_paint(painter, rect());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // Only a left press arms the tap; any other press disarms it.
        m_pressed = event->button() == Qt::LeftButton;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A tap needs an armed press and a release inside the control, so dragging off before
        // releasing cancels it.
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
};

// One line of text that scrolls to the left without end when it is wider than its box.
class MarqueeLine final : public QWidget {
public:
    MarqueeLine(QWidget* parent, std::function<void()> tap) : QWidget(parent), m_tap(std::move(tap))
    {
        setCursor(Qt::PointingHandCursor);
        QFont f = font();
        f.setPixelSize(kMarqueeTextSize);
        f.setBold(true);
        setFont(f);
        // The timer always ticks, but the offset only grows while the line is visible and its text
        // is wider than the box, so text that fits never moves.
        platform::Env::get().clock().periodic(this, kMarqueeStepMs, [this] {
            if (!isVisible() || fontMetrics().horizontalAdvance(m_text) <= width())
                return;
            m_offset += kMarqueeSpeed;
            update();
        });
    }
    void setText(const QString& text)
    {
        // Equal text keeps the current offset, so a refresh with an unchanged link does not
        // restart the scroll.
        if (text == m_text)
            return;
        m_text = text;
        m_offset = 0;
        update();
    }
    const QString& text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgba(kMarqueeBox));
        painter.setPen(QColor::fromRgba(kMarqueeText));
        const int textWidth = fontMetrics().horizontalAdvance(m_text);
        if (textWidth <= width()) {
            painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, m_text);
            return;
        }
        // Copies repeat every text width plus gap, starting left of the box by the offset wrapped
        // into one period. Example: text 200 px wide and offset 450 give a period of 240, so the
        // first copy spans -210 to -10 and the next 30 to 230; drawing stops past the 180 px box.
        const double period = textWidth + kMarqueeGap;
        const double start = -std::fmod(m_offset, period);
        for (double x = start; x < width(); x += period)
            painter.drawText(QRectF(x, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, m_text);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Reacts to the release alone, with no press check, unlike PaintedControl.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_tap)
            m_tap();
    }

private:
    QString m_text;
    double m_offset = 0;
    std::function<void()> m_tap;
};

QFont styled(int pixelSize, int weight)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

// Draws image fitted inside box, centred.
void drawFitted(QPainter& painter, const QImage& image, const QRectF& box)
{
    // KeepAspectRatio scales the image to fit wholly inside the box, leaving empty bands along the
    // longer sides.
    const QSizeF size = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRectF(box.center().x() - size.width() / 2.0, box.center().y() - size.height() / 2.0,
                             size.width(), size.height()),
                      image);
}

// Text shrunk until it fits the box's width, centred.
void drawShrunk(QPainter& painter, const QString& text, const QRectF& box, QFont font)
{
    // Steps down 1 px at a time and stops at 6 px, where the text may still be wider than the box.
    while (font.pixelSize() > 6 && QFontMetricsF(font).horizontalAdvance(text) > box.width())
        font.setPixelSize(font.pixelSize() - 1);
    painter.setFont(font);
    painter.drawText(box, Qt::AlignCenter, text);
}

void drawBalance(QPainter& painter, const QString& text, const QRectF& box)
{
    const QFont font = styled(kBalanceSize, QFont::Black);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(kBalanceGold));
    // A balance that is too wide is cut with an ellipsis on the right instead of overflowing the
    // cell.
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, box.width());
    painter.drawText(box, Qt::AlignVCenter | Qt::AlignLeft, shown);
}

void drawAccountIcon(QPainter& painter, const QPointF& centre)
{
    const double s = kAccountIconSize;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(centre.x() - s / 2, centre.y() - s / 2, s, s));
    painter.setBrush(QColor(0x55, 0x20, 0x20));
    painter.drawEllipse(QRectF(centre.x() - s * 0.16, centre.y() - s * 0.32, s * 0.32, s * 0.32));
    // Chord angles are in sixteenths of a degree, so 0 to 180 degrees draws the upper half of the
    // ellipse below the head, forming the shoulders.
    painter.drawChord(QRectF(centre.x() - s * 0.3, centre.y() + s * 0.02, s * 0.6, s * 0.5), 0, 180 * 16);
}

void drawGear(QPainter& painter, const QPointF& centre)
{
    const double r = kGearSize / 2.0;
    QColor white(Qt::white);
    white.setAlphaF(0.7);
    painter.setPen(QPen(white, 3.0, Qt::SolidLine, Qt::FlatCap));
    // Eight spokes 45 degrees apart run from 0.55 r out to r and are joined by a ring at 0.55 r.
    for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4.0;
        painter.drawLine(QPointF(centre.x() + std::cos(a) * r * 0.55, centre.y() + std::sin(a) * r * 0.55),
                         QPointF(centre.x() + std::cos(a) * r, centre.y() + std::sin(a) * r));
    }
    painter.setPen(QPen(white, 2.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, r * 0.55, r * 0.55);
}

} // namespace

// ---- rules ----

QString HomeScreen::formatNumber(qint64 value)
{
    const bool negative = value < 0;
    // Through the unsigned magnitude, so the smallest value has a text too.
    const quint64 magnitude =
        negative ? quint64(0) - static_cast<quint64>(value) : static_cast<quint64>(value);
    const QString digits = QString::number(magnitude);
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3 + 1);
    // Example: -1234 goes through the magnitude 1234, is grouped to "1,234" and gets its sign back
    // as "-1,234".
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped.append(QLatin1Char(','));
        grouped.append(digits.at(i));
    }
    return negative ? QLatin1Char('-') + grouped : grouped;
}

qint64 HomeScreen::truncatedAmount(double amount)
{
    if (!std::isfinite(amount))
        return 0;
    const double whole = std::trunc(amount);
    // Kept below the qint64 maximum of about 9.22e18, so the cast of the clamped value stays in
    // range; 1e20 becomes 9200000000000000000.
    constexpr double kLimit = 9.2e18;
    return static_cast<qint64>(std::clamp(whole, -kLimit, kLimit));
}

HomeScreen::HomeAssets HomeScreen::homeAssetsFrom(const nlohmann::json& data)
{
    // A json type_error, so the catch for nlohmann::json::exception in fetchNewAssetsDirectly logs
    // it like any other read error.
    if (!data.is_object())
        throw nlohmann::json::type_error::create(302, "\"data\" is not a map", &data);
    const auto text = [&data](const char* key) {
        const nlohmann::json* value = json_read::present(data, key);
        // A missing key gives an empty text, which refresh and siteLink treat as a signal to use
        // their fallback.
        return value ? json_read::textForm(*value) : QString();
    };
    return {text("serviceBtnUrl"), text("withdrawBtnUrl"), text("topCoinUrl"), text("topIngotUrl"),
            text("websiteCopyLink")};
}

// ---- screen ----

HomeScreen::HomeScreen(QWidget* parent)
    : Page(parent),
      m_badgeSwap(new platform::AnimController(platform::Env::get().clock(), kBadgeTransitionMs, this)),
      m_lobby(new GameLobbyScreen(this))
{
    // paintEvent fills the whole rect first, so Qt need not erase the area beforehand.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Packaged images: the coin and ingot replace the remote badge icons until those load, and the
    // bind and VIP buttons have no other source.
    m_coinPackaged.setSource(QStringLiteral("assets/images/coin.png"), this);
    m_ingotPackaged.setSource(QStringLiteral("assets/images/ingot.png"), this);
    m_bindImage.setSource(QStringLiteral("assets/images/bind_btn.png"), this);
    m_vipImage.setSource(QStringLiteral("assets/images/vip_btn.png"), this);
    // The order matters: the top bar appends cell1..cell11 first, and layOut addresses those cells
    // by their indexes 0..10 in m_controls.
    buildTopBar();
    buildBottomBand();

    connect(qApp, &QGuiApplication::applicationStateChanged, this, &HomeScreen::onApplicationStateChanged);
    connect(&provider<AuthProvider>(), &AuthProvider::changed, this, &HomeScreen::refresh);
    connect(&provider<GameProvider>(), &GameProvider::changed, this, &HomeScreen::refresh);
    // Each animation step repaints only the badge, not the whole screen.
    connect(m_badgeSwap, &platform::AnimController::valueChanged, this, [this] {
        if (m_badge)
            m_badge->update();
    });
    m_blinkTimer = platform::Env::get().clock().periodic(this, kBadgeSwapMs, [this] { flipBadge(); });
    // Sets the first picture sources, the marquee text and the layout before the screen is shown.
    refresh();
}

HomeScreen::~HomeScreen() = default;

QString HomeScreen::siteLink() const
{
    // Falls back to the site URL built into the program until the direct assets fetch brings a
    // non-empty link.
    return m_assets.websiteCopyLink.isEmpty() ? QStringLiteral(VELMORA_PUBLIC_SITE_URL)
                                              : m_assets.websiteCopyLink;
}

QWidget* HomeScreen::control(const QString& name) const
{
    // The first entry with the name decides. A hidden control, such as the bind button when the
    // user is not a guest, gives nullptr. isVisibleTo(this) judges visibility relative to the
    // home, so the answer holds even while the home itself is hidden.
    for (const auto& [key, widget] : m_controls)
        if (key == name)
            return widget->isVisibleTo(this) ? widget : nullptr;
    return nullptr;
}

QString HomeScreen::balanceText() const
{
    const std::optional<UserModel>& user = provider<AuthProvider>().user();
    // With no user signed in, the balance reads "0".
    return formatNumber(user ? truncatedAmount(user->points()) : 0);
}

QString HomeScreen::badgeText() const
{
    const std::optional<UserModel>& user = provider<AuthProvider>().user();
    if (!user)
        return formatNumber(0);
    // The coin side shows the points and the ingot side shows the total win.
    return formatNumber(truncatedAmount(m_showCoin ? user->points() : user->totalWin()));
}

void HomeScreen::buildTopBar()
{
    const auto add = [this](int cell, PaintedControl::Paint paint, std::function<void()> tap) {
        auto* widget = new PaintedControl(this, std::move(paint), std::move(tap));
        // Names run cell1..cell11 in call order, from left to right.
        m_controls.append({QStringLiteral("cell%1").arg(cell), widget});
    };
    const auto content = [](const QRect& r) {
        // Leaves kTopBarCellMargin off the bottom, so drawings are centred above the painted bar's
        // lower edge.
        return QRectF(r.x(), r.y(), r.width(), r.height() - kTopBarCellMargin);
    };
    QPointer<HomeScreen> self(this);

    add(
        1,
        [this, content](QPainter& p, const QRect& r) {
            const QPointF centre = content(r).center();
            // Until the avatar loads, or when there is no avatar, the drawn account icon is shown
            // instead.
            if (!m_avatar.isReady()) {
                drawAccountIcon(p, centre);
                return;
            }
            const QRectF circle(centre.x() - kAvatarSize / 2.0, centre.y() - kAvatarSize / 2.0, kAvatarSize,
                                kAvatarSize);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 80));
            // The shadow is the same circle 2 px lower, drawn before the clipped picture.
            p.drawEllipse(circle.translated(0, 2));
            p.save();
            QPainterPath clip;
            clip.addEllipse(circle);
            p.setClipPath(clip);
            const QImage& image = m_avatar.image();
            // KeepAspectRatioByExpanding covers the whole circle, and the elliptical clip crops
            // whatever overflows.
            const QSizeF size = QSizeF(image.size()).scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
            p.drawImage(QRectF(circle.center().x() - size.width() / 2,
                               circle.center().y() - size.height() / 2, size.width(), size.height()),
                        image);
            p.restore();
            p.setPen(QPen(QColor(Qt::yellow), 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(circle);
        },
        [this] { HomeDialogs::showProfileDialog(this); });
    // Cell 2 paints nothing; it is an invisible tap area over the background art.
    add(2, {}, [this] { HomeDialogs::showWithdrawDialog(this); });
    add(
        3,
        [this, content](QPainter& p, const QRect& r) {
            drawBalance(p, balanceText(), content(r).adjusted(kBalanceInset, 0, 0, 0));
        },
        [this] {
            HomeDialogs::playSound(this);
            provider<AuthProvider>().refreshUser();
        });
    // Cells 4, 6, 8 and 9 have neither paint nor tap: they only take up width in the row and let
    // input through.
    add(4, {}, {});
    add(
        5,
        [content](QPainter& p, const QRect& r) {
            p.setPen(Qt::white);
            drawShrunk(p, home_texts::kTopUp, content(r), styled(kTopUpSize, QFont::Bold));
        },
        [this] { HomeDialogs::showDepositDialog(this); });
    add(6, {}, {});
    add(
        7,
        [content](QPainter& p, const QRect& r) {
            p.setPen(Qt::white);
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
        [this] { HomeDialogs::showWithdrawDialog(this); });
    add(
        11, [content](QPainter& p, const QRect& r) { drawGear(p, content(r).center()); },
        [this] { HomeDialogs::showSettingsMenu(this); });

    // Kept out of m_controls, so control() never returns it and layOut places it separately.
    auto* marquee = new MarqueeLine(this, [this] { copySiteLink(); });
    m_marquee = marquee;
}

void HomeScreen::buildBottomBand()
{
    const auto add = [this](const QString& name, PaintedControl::Paint paint, std::function<void()> tap) {
        auto* widget = new PaintedControl(this, std::move(paint), std::move(tap));
        m_controls.append({name, widget});
        return widget;
    };

    add(
        QStringLiteral("service"),
        [this](QPainter& p, const QRect& r) {
            if (m_serviceImage.isReady()) {
                drawFitted(p, m_serviceImage.image(), r);
                return;
            }
            // While the image loads nothing is drawn, so the drawn default does not flash before
            // the picture appears. Any other state that is not ready falls through to the default.
            if (m_serviceImage.state() == PictureSlot::State::Loading)
                return;
            // The drawn default: a white disc with a mail sign, a tilted phone and a 24-hour label.
            const QRectF disc(r);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 90));
            p.drawEllipse(disc.adjusted(2, 4, -2, 0));
            p.setBrush(Qt::white);
            p.drawEllipse(disc.adjusted(0, 0, 0, -4));
            const QRectF mail(disc.center().x() - 16, disc.center().y() - 14, 32, 22);
            p.setPen(QPen(QColor(0xFF, 0x98, 0x00), 3));
            p.setBrush(Qt::NoBrush);
            p.drawRect(mail);
            p.drawPolyline(QPolygonF(
                {mail.topLeft(), QPointF(mail.center().x(), mail.center().y() + 2), mail.topRight()}));
            p.save();
            p.translate(disc.left() + 8, disc.top() + 8);
            p.rotate(-0.2 * 180.0 / std::numbers::pi);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xF4, 0x43, 0x36));
            p.drawRoundedRect(QRectF(-12, -7, 24, 14), 7, 7);
            p.restore();
            const QFont font = styled(9, QFont::Black);
            const QString lines = home_texts::kServiceHours + QLatin1Char('\n') + home_texts::kService;
            const QFontMetricsF metrics(font);
            // The width covers the wider line plus 12 px; the height is two lines at 1.1 spacing
            // plus 4 px.
            const QSizeF size(std::max(metrics.horizontalAdvance(home_texts::kServiceHours),
                                       metrics.horizontalAdvance(home_texts::kService)) +
                                  12,
                              metrics.height() * 2 * 1.1 + 4);
            // The label is centred 10 px above the bottom of the disc.
            const QRectF label(disc.center().x() - size.width() / 2, disc.bottom() - 10 - size.height() / 2,
                               size.width(), size.height());
            p.setPen(QPen(Qt::white, 1.5));
            p.setBrush(QColor(0x8B, 0, 0));
            p.drawRoundedRect(label, 4, 4);
            p.setFont(font);
            p.drawText(label, Qt::AlignCenter, lines);
        },
        [this] { HomeDialogs::showCustomerServiceDialog(this); });

    // The badge has no tap, so it ignores input; m_badge keeps it for the repaints on each
    // animation step and each flip.
    m_badge =
        add(QStringLiteral("badge"),
            [this](QPainter& p, const QRect& r) {
                const std::optional<UserModel>& user = provider<AuthProvider>().user();
                const auto amount = [&user](bool coin) {
                    return formatNumber(user ? truncatedAmount(coin ? user->points() : user->totalWin()) : 0);
                };
                // At rest t is 1.0, so only the current side is drawn, at full opacity.
                const double t = m_badgeSwap->isAnimating() ? m_badgeSwap->value() : 1.0;
                const QRectF icon(0, (r.height() - kBadgeIconSize) / 2.0, kBadgeIconSize, kBadgeIconSize);
                const auto drawIcon = [&](bool coin, double dy) {
                    const PictureSlot& own = coin ? m_coin : m_ingot;
                    const PictureSlot& packaged = coin ? m_coinPackaged : m_ingotPackaged;
                    const PictureSlot& shown = own.isReady() ? own : packaged;
                    if (shown.isReady())
                        drawFitted(p, shown.image(), icon.translated(0, dy));
                };
                p.save();
                QPainterPath clip;
                clip.addEllipse(icon);
                p.setClipPath(clip);
                // The new side slides up from below while the old one leaves upwards.
                drawIcon(m_showCoin, (1.0 - t) * kBadgeIconSize);
                if (t < 1.0)
                    drawIcon(!m_showCoin, -t * kBadgeIconSize);
                p.restore();

                QFont font = styled(kBadgeNumberSize, QFont::Black);
                font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
                const QRectF box(kBadgeIconSize + kBadgeGap, 0, r.width() - kBadgeIconSize - kBadgeGap,
                                 r.height());
                p.setPen(QPen(QColor::fromRgba(kBadgeBorder), 1));
                p.setBrush(QColor::fromRgba(kBadgeBox));
                p.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
                p.setFont(font);
                // Three passes: a dark shadow 1 px down and right, a glow 1 px up, then the yellow
                // number on top.
                const auto drawNumber = [&](const QString& text, double opacity) {
                    p.setOpacity(opacity);
                    const QRectF inner = box.adjusted(8, 0, -8, 0);
                    p.setPen(QColor(0, 0, 0, 160));
                    p.drawText(inner.translated(1, 1), Qt::AlignCenter, text);
                    p.setPen(QColor::fromRgba(kBadgeGlow));
                    p.drawText(inner.translated(0, -1), Qt::AlignCenter, text);
                    p.setPen(QColor::fromRgba(kBadgeNumber));
                    p.drawText(inner, Qt::AlignCenter, text);
                };
                // The new amount fades in with opacity t while the old one fades out with 1 - t.
                drawNumber(amount(m_showCoin), t);
                if (t < 1.0)
                    drawNumber(amount(!m_showCoin), 1.0 - t);
                p.setOpacity(1.0);
            },
            {});

    add(
        QStringLiteral("withdraw"),
        [this](QPainter& p, const QRect& r) {
            if (m_withdrawImage.isReady()) {
                drawFitted(p, m_withdrawImage.image(), r);
                return;
            }
            if (m_withdrawImage.state() == PictureSlot::State::Loading)
                return;
            // A fixed 50 px disc sits at the top centre of the 60 px control. The label goes into
            // the space below it, widened by 20 px on each side.
            const QRectF circle(r.center().x() - 25, 0, 50, 50);
            QRadialGradient glow(circle.center(), 25);
            QColor gold = QColor::fromRgba(kBalanceGold);
            gold.setAlphaF(0.8);
            QColor red(0x8B, 0, 0);
            red.setAlphaF(0.9);
            glow.setColorAt(0, gold);
            glow.setColorAt(1, red);
            QColor border(Qt::yellow);
            border.setAlphaF(0.8);
            p.setPen(QPen(border, 2));
            p.setBrush(glow);
            p.drawEllipse(circle.adjusted(1, 1, -1, -1));
            if (m_coinPackaged.isReady())
                p.drawImage(QRectF(circle.center().x() - 16, circle.center().y() - 16, 32, 32),
                            m_coinPackaged.image());
            p.setPen(Qt::white);
            p.setFont(styled(10, QFont::Black));
            p.drawText(
                QRectF(r.left() - 20, circle.bottom() + 2, r.width() + 40, r.height() - circle.height()),
                Qt::AlignHCenter | Qt::AlignTop, home_texts::kWithdrawal);
        },
        [this] { HomeDialogs::showWithdrawDialog(this); });

    add(
        QStringLiteral("bind"),
        [this](QPainter& p, const QRect& r) {
            if (m_bindImage.isReady()) {
                drawFitted(p, m_bindImage.image(), r);
                return;
            }
            const QFont font = styled(10, QFont::Bold);
            const QFontMetricsF metrics(font);
            // The pill fits the text plus 24 px across and 16 px down; a corner radius of half its
            // height rounds the ends fully.
            const QSizeF size(metrics.horizontalAdvance(home_texts::kBindButton) + 24, metrics.height() + 16);
            const QRectF pill(r.center().x() - size.width() / 2, r.center().y() - size.height() / 2,
                              size.width(), size.height());
            p.setPen(QPen(QColor(Qt::yellow), 1.5));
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
            p.setPen(QPen(QColor(Qt::yellow), 2));
            p.setBrush(QColor::fromRgba(kBalanceGold));
            p.drawEllipse(QRectF(r).adjusted(1, 1, -1, -1));
            p.setPen(Qt::black);
            p.setFont(styled(12, QFont::Normal));
            p.drawText(r, Qt::AlignCenter, home_texts::kVipLine1 + QLatin1Char('\n') + home_texts::kVipLine2);
        },
        [this] { HomeDialogs::showVipDemoDialog(this); });

    add(
        QStringLiteral("deposit"),
        [](QPainter& p, const QRect& r) {
            // The extra 3 px taken off the bottom leave room for the shadow drawn 2 px lower.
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
            // tightBoundingRect measures the inked glyphs from the baseline origin. Subtracting
            // its left and top puts each ink box exactly where the centring sums say.
            const QRectF plusInk = QFontMetricsF(plusFont).tightBoundingRect(home_texts::kPlus);
            const QRectF labelInk = QFontMetricsF(labelFont).tightBoundingRect(home_texts::kTopUp);
            const double gap = 4.0;
            // The plus, a 4 px gap and the label form one block, centred vertically on the disc.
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
        [this] { HomeDialogs::showDepositDialog(this); });
}

void HomeScreen::layOut()
{
    const int w = width();
    const int h = height();
    // The lobby fills the space between kContentTop and kContentBottom. Its height is clamped to
    // zero when the window is shorter than the two together.
    m_lobby->setGeometry(0, kContentTop, w, std::max(0, h - kContentTop - kContentBottom));
    int x = 0;
    int weightSoFar = 0;
    // Cell edges come from running weight sums, so the cells abut and the last edge is exactly w.
    // Example at w = 800: cell 1 ends at 104 and cell 2 at lround(800 * 20 / 100) = 160, so cell 2
    // is 56 px wide.
    for (int cell = 0; cell < 11; ++cell) {
        weightSoFar += kCellWeights[cell];
        const int right = static_cast<int>(std::lround(w * weightSoFar / 100.0));
        m_controls.at(cell).second->setGeometry(x, 0, right - x, kTopBarHeight);
        x = right;
    }
    // The right edge is at w less a tenth of w, and the top is at the lobby's top; at w = 800 the
    // marquee spans 540 to 720.
    m_marquee->setGeometry(static_cast<int>(w - w * kMarqueeRightFraction) - kMarqueeWidth, kContentTop,
                           kMarqueeWidth, kMarqueeHeight);
    const auto place = [this, h](const QString& name, int left, int bottom, QSize size) {
        // Every name placed below is added in buildBottomBand. The first match is moved so that
        // its bottom edge sits the given bottom px above the screen's bottom.
        if (QWidget* widget = std::find_if(m_controls.begin(), m_controls.end(), [&name](const auto& c) {
                                  return c.first == name;
                              })->second)
            widget->setGeometry(left, h - bottom - size.height(), size.width(), size.height());
    };
    place(QStringLiteral("service"), kServiceLeft, kServiceBottom, {kServiceSize, kServiceSize});
    const QFont badgeFont = [] {
        QFont f = styled(kBadgeNumberSize, QFont::Black);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        return f;
    }();
    const QFontMetrics metrics(badgeFont);
    // The width holds the widest text the badge may show now. With the coin side, both terms are
    // the points text; with the ingot side, it is the wider of total win and points.
    const int numberWidth =
        std::max(metrics.horizontalAdvance(badgeText()), metrics.horizontalAdvance(balanceText()));
    // The height is at least the icon's height, or the number's line height plus 8 px.
    const int badgeHeight = std::max(kBadgeIconSize, metrics.height() + 8);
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
}

void HomeScreen::refresh()
{
    const std::optional<UserModel>& user = provider<AuthProvider>().user();
    const GameProvider& hall = provider<GameProvider>();
    // Decoding is limited to kBackgroundDecodeWidth px wide; paintEvent stretches the image to the
    // screen anyway.
    m_background.setSource(hall.asset(QStringLiteral("gameScreenBg")), this, kBackgroundDecodeWidth);
    // No user gives an empty source, so the account icon is drawn instead.
    m_avatar.setSource(user ? user->avatar() : QString(), this);
    // A non-empty URL from the direct assets fetch wins over the game provider's asset with the
    // same key.
    m_serviceImage.setSource(m_assets.serviceBtnUrl.isEmpty() ? hall.asset(QStringLiteral("serviceBtnUrl"))
                                                              : m_assets.serviceBtnUrl,
                             this);
    m_withdrawImage.setSource(m_assets.withdrawBtnUrl.isEmpty() ? hall.asset(QStringLiteral("withdrawBtnUrl"))
                                                                : m_assets.withdrawBtnUrl,
                              this);
    // The coin and ingot come only from the direct fetch; until then the badge uses the packaged
    // images.
    m_coin.setSource(m_assets.topCoinUrl, this);
    m_ingot.setSource(m_assets.topIngotUrl, this);
    static_cast<MarqueeLine*>(m_marquee)->setText(home_texts::kLinkPrefix + siteLink());
    // Only a signed-in guest sees the bind button.
    for (const auto& [name, widget] : m_controls)
        if (name == QLatin1String("bind"))
            widget->setVisible(user && user->isGuest());
    // Later items are drawn over earlier ones: the lobby lies under the buttons.
    m_lobby->lower();
    // The badge's width depends on the amounts just read, so placement is redone on each refresh.
    layOut();
    update();
}

void HomeScreen::flipBadge()
{
    m_showCoin = !m_showCoin;
    // Starts the swap animation from 0; the badge painter reads its value as t while it runs.
    m_badgeSwap->forward(0.0);
    // The badge is resized to fit the side now shown.
    layOut();
    if (m_badge)
        m_badge->update();
}

void HomeScreen::copySiteLink()
{
    HomeDialogs::playSound(this);
    const QUrl url(siteLink());
    // An invalid link copies nothing and shows no message, although the click sound has already
    // played.
    if (!url.isValid())
        return;
    // The encoded form is copied, so characters outside URL syntax arrive percent-encoded.
    platform::Env::get().clipboard().setText(QString::fromUtf8(url.toEncoded()));
    // The confirmation shows only when a message bar is found for this screen.
    if (MessageBar* bar = MessageBar::of(this))
        bar->showMessage(home_texts::kLinkCopied, QColor::fromRgba(kLinkCopiedBackground));
}

void HomeScreen::showBindAccountDialog()
{
    BindAccountDialog::open(this);
}

void HomeScreen::onApplicationStateChanged(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationInactive:
    case Qt::ApplicationSuspended:
        // Inactive and suspended both pause the music and mark the next activation as a resume.
        m_wasAway = true;
        provider<GameProvider>().pauseBgm();
        break;
    case Qt::ApplicationActive:
        // The first activation at start-up is no resume: the music starts after the first frame.
        if (!m_wasAway)
            break;
        m_wasAway = false;
        // Only a real resume tells the network monitor and resumes the music.
        NetworkMonitor::markAppResumed();
        provider<GameProvider>().resumeBgm();
        break;
    // Hidden neither pauses the music nor marks a resume.
    case Qt::ApplicationHidden:
        break;
    }
}

void HomeScreen::onShown()
{
    // Started without awaiting; the coroutine carries on by itself after onShown returns.
    afterFirstFrame();
}

void HomeScreen::onRemoved()
{
    // Stops the badge flips and detaches from application state, so a removed home no longer
    // pauses or resumes the hall music.
    if (m_blinkTimer)
        m_blinkTimer->stop();
    disconnect(qApp, &QGuiApplication::applicationStateChanged, this, &HomeScreen::onApplicationStateChanged);
}

QCoro::Task<> HomeScreen::afterFirstFrame()
{
    QPointer<HomeScreen> self(this);
    co_await provider<GameProvider>().loadGames();
    // The home may have been removed while the games loaded; in that case neither the music nor
    // the asset fetch starts.
    if (!mounted(self))
        co_return;
    provider<GameProvider>().playBgm(true);
    self->fetchNewAssetsDirectly();
}

QCoro::Task<> HomeScreen::fetchNewAssetsDirectly()
{
    QPointer<HomeScreen> self(this);
    const ApiResponse response =
        co_await ApiClient::send("GET", QStringLiteral("/game/assets"), {}, std::nullopt, 0);
    // Another status, readable or not, changes nothing and is not reported.
    const bool transportFailed = response.failed() && response.status == 0;
    if (!transportFailed && response.status != 200)
        co_return;
    if (response.failed()) {
        platform::logDebug(kDirectAssetsErrorLog + response.error);
        co_return;
    }
    // Only a reply whose "success" is true is read.
    if (!json_read::isTrue(json_read::present(response.body, "success")))
        co_return;
    const nlohmann::json* data = json_read::present(response.body, "data");
    if (!data || !mounted(self))
        co_return;
    try {
        // Assigned only when the read succeeds, so a throw keeps the previous assets.
        self->m_assets = homeAssetsFrom(*data);
    } catch (const nlohmann::json::exception& error) {
        platform::logDebug(kDirectAssetsErrorLog + QString::fromUtf8(error.what()));
        co_return;
    }
    // Applies the new URLs and link to the pictures, the marquee and the layout.
    self->refresh();
}

void HomeScreen::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // Black first, then the background stretched to the full rect without keeping its aspect
    // ratio, or the fallback colour while the image is not ready.
    painter.fillRect(rect(), Qt::black);
    if (m_background.isReady()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(rect()), m_background.image());
    } else {
        painter.fillRect(rect(), QColor::fromRgba(kFallbackBackground));
    }
}

void HomeScreen::resizeEvent(QResizeEvent* /*event*/)
{
    // Every resize places the lobby, the cells, the marquee and the bottom buttons again.
    layOut();
}
