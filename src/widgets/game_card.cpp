/*
 * Paints one game card in layers: the thumbnail, then the frame image or a gold border, then the
 * HOT and NEW badges. Everything is placed inside the card box that cardRect() gets by removing
 * kOverflow from the widget. refreshSources() chooses the thumbnail player and frame picture, and
 * runs again with a repaint whenever the provider changes. Presses and releases are matched
 * against the card box to fire the tap callback.
 */
#include "widgets/game_card.h"

#include "config/theme.h"
#include "providers/game_provider.h"
#include "providers/provider_scope.h"
#include "widgets/animation_player.h"
#include "widgets/game_card_texts.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace {

constexpr int kCardPaddingH = 4;
constexpr int kThumbInsetH = 10;
constexpr int kThumbInsetTop = 6;
constexpr int kThumbBelowBottom = 18;
constexpr int kThumbRadius = 10;
constexpr int kEmojiSize = 50;
constexpr int kFallbackIconSize = 40;
// These margins are the same as GameCard::kOverflow.
constexpr QMargins kFrameOutset{3, 2, 3, 24};
constexpr QRgb kGold = 0xFFFFD700;
constexpr qreal kGoldBorder = 2.0;
constexpr QRgb kShadow = 0x8A000000;

constexpr int kHotTop = 10;
constexpr int kHotRight = 14;
constexpr QRgb kHotRed = 0xFFD50000;
constexpr int kHotTextSize = 9;
constexpr qreal kHotLine = 1.5;

constexpr int kNewEmblem = 46;
constexpr int kNewBelowBottom = 2;
constexpr int kNewTagAboveBottom = 6;
constexpr QRgb kNewAmber = 0xFFFFC107;
constexpr QRgb kNewGreenTop = 0xFF00E676;
constexpr QRgb kNewGreenBottom = 0xFF1B5E20;
constexpr QRgb kNewBorder = 0xFFFFEB3B;
constexpr int kNewTextSize = 8;

// The default font at an exact pixel size and Black weight, used for the emoji fallbacks and the
// badge texts.
QFont heavyFont(int pixelSize)
{
    QFont font = QFont();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Black);
    return font;
}

} // namespace

GameCard::GameCard(GameModel game, std::function<void()> onTap, bool showNew, bool showHot, QWidget* parent)
    : QWidget(parent), m_game(std::move(game)), m_onTap(std::move(onTap)), m_showNew(showNew),
      m_showHot(showHot)
{
    setCursor(Qt::PointingHandCursor);
    refreshSources();
    connect(&provider<GameProvider>(), &GameProvider::changed, this, [this] {
        refreshSources();
        update();
    });
}

GameCard::~GameCard() = default;

void GameCard::placeCard(const QRect& card)
{
    setGeometry(card.marginsAdded(kOverflow));
}

QRect GameCard::cardRect() const
{
    return rect().marginsRemoved(kOverflow);
}

void GameCard::refreshSources()
{
    // An address of only whitespace counts as none, so no player is made for it.
    const QString thumbnail = m_game.thumbnail().trimmed().isEmpty() ? QString() : m_game.thumbnail();
    // The player is rebuilt only when the address changes or none exists yet, so an unchanged
    // address keeps its running animation.
    if (!m_thumbnail || m_thumbnailUrl != thumbnail) {
        delete m_thumbnail;
        m_thumbnail = nullptr;
        m_thumbnailUrl = thumbnail;
        if (!thumbnail.isEmpty()) {
            m_thumbnail = new AnimationPlayback(AnimationSpec{thumbnail, BoxFit::Cover}, this);
            connect(m_thumbnail, &AnimationPlayback::changed, this, qOverload<>(&QWidget::update));
        }
    }
    // The frame source is set again on every refresh, from the provider's asset under this key.
    m_frame.setSource(provider<GameProvider>().asset(QStringLiteral("gameCardFrameUrl")), this);
}

void GameCard::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect card = cardRect().adjusted(kCardPaddingH, 0, -kCardPaddingH, 0);
    // The flat shadow, 4 px below the card, is drawn only when there is no frame address.
    if (m_frame.address().isEmpty()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(kShadow));
        painter.drawRoundedRect(QRectF(card).translated(0, 4), kThumbRadius, kThumbRadius);
    }
    // The frame is drawn over the thumbnail, and the badges over both.
    paintThumbnail(painter, card);
    paintFrame(painter, card);
    if (showsHot())
        paintHotBadge(painter, card);
    if (showsNew())
        paintNewBadge(painter, card);
}

void GameCard::paintThumbnail(QPainter& painter, const QRect& card)
{
    // The area reaches 18 px below the card into the bottom overflow: a 100 px tall card gives a
    // 112 px area running from 6 px below its top to 18 px below its bottom.
    const QRect area(card.left() + kThumbInsetH, card.top() + kThumbInsetTop, card.width() - 2 * kThumbInsetH,
                     card.height() - kThumbInsetTop + kThumbBelowBottom);
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(QRectF(area), kThumbRadius, kThumbRadius);
    painter.setClipPath(clip);
    // With no player the slot emoji is drawn, with a player in fallback the grey controller, and
    // otherwise the player paints itself, always clipped to the rounded area.
    if (!m_thumbnail) {
        painter.setFont(heavyFont(kEmojiSize));
        painter.setPen(Qt::white);
        painter.drawText(area, Qt::AlignCenter, game_card_texts::kSlotEmoji);
    } else if (m_thumbnail->showsFallback()) {
        painter.setFont(heavyFont(kFallbackIconSize));
        painter.setPen(Qt::gray);
        painter.drawText(area, Qt::AlignCenter, game_card_texts::kControllerEmoji);
    } else {
        m_thumbnail->paint(painter, area);
    }
    painter.restore();
}

void GameCard::paintFrame(QPainter& painter, const QRect& card)
{
    if (m_frame.isReady()) {
        painter.drawImage(QRectF(card.marginsAdded(kFrameOutset)), m_frame.image());
        return;
    }
    // Nothing is drawn while the frame loads, so the gold border does not flash first; every other
    // state that is not ready gets the border.
    if (m_frame.state() == PictureSlot::State::Loading)
        return;
    painter.setPen(QPen(QColor::fromRgba(kGold), kGoldBorder));
    painter.setBrush(Qt::NoBrush);
    const qreal half = kGoldBorder / 2.0;
    // Insetting by half the pen keeps the whole 2 px line inside the card.
    painter.drawRoundedRect(QRectF(card).adjusted(half, half, -half, -half), kThumbRadius, kThumbRadius);
}

void GameCard::paintHotBadge(QPainter& painter, const QRect& card) const
{
    const QFont font = heavyFont(kHotTextSize);
    const QFontMetrics metrics(font);
    const QSize size(metrics.horizontalAdvance(game_card_texts::kHot) + 10, metrics.height() + 2);
    // card.right() + 1 is the card's outer edge, so the tag's right side lies 14 px inside it and
    // its top 10 px below the card's top.
    const QRectF tag(card.right() + 1 - kHotRight - size.width(), card.top() + kHotTop, size.width(),
                     size.height());
    const qreal curve = 6.0;
    QPainterPath shape;
    shape.moveTo(tag.topLeft());
    shape.lineTo(tag.topRight());
    shape.lineTo(tag.bottomRight());
    shape.lineTo(tag.left() + curve, tag.bottom());
    // Only the bottom-left corner is rounded, with a 6 px quadratic bend.
    shape.quadTo(tag.bottomLeft(), QPointF(tag.left(), tag.bottom() - curve));
    shape.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kHotRed));
    painter.drawPath(shape);
    // White lines along the left and bottom sides only.
    QPainterPath edge;
    edge.moveTo(tag.topLeft());
    edge.lineTo(tag.left(), tag.bottom() - curve);
    edge.quadTo(tag.bottomLeft(), QPointF(tag.left() + curve, tag.bottom()));
    edge.lineTo(tag.bottomRight());
    painter.setPen(QPen(Qt::white, kHotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(edge);
    painter.setFont(font);
    // The text uses the white pen left over from the edge stroke.
    painter.drawText(tag, Qt::AlignCenter, game_card_texts::kHot);
}

void GameCard::paintNewBadge(QPainter& painter, const QRect& card) const
{
    // The 46 px emblem sits on the card's left edge, with its bottom 2 px below the card's bottom.
    const QRectF emblem(card.left(), card.bottom() + 1 + kNewBelowBottom - kNewEmblem, kNewEmblem,
                        kNewEmblem);
    // The premium badge: a scalloped amber seal.
    QPainterPath seal;
    const QPointF centre = emblem.center();
    constexpr int kPoints = 12;
    // The 24 vertices alternate between radii 0.46·46 ≈ 21.2 and 0.38·46 ≈ 17.5 every 15°, giving
    // 12 outer points.
    for (int i = 0; i < 2 * kPoints; ++i) {
        const double radius = (i % 2 == 0 ? 0.46 : 0.38) * kNewEmblem;
        const double angle = std::numbers::pi * i / kPoints;
        const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        if (i == 0)
            seal.moveTo(point);
        else
            seal.lineTo(point);
    }
    seal.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kNewAmber));
    painter.drawPath(seal);

    QFont font = heavyFont(kNewTextSize);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    const QFontMetricsF metrics(font);
    const QSizeF size(metrics.horizontalAdvance(game_card_texts::kNew) + 10, metrics.height() + 3);
    // The tag is centred on the seal horizontally, and its bottom sits 6 px above the emblem's
    // bottom.
    const QRectF tag(centre.x() - size.width() / 2.0, emblem.bottom() - kNewTagAboveBottom - size.height(),
                     size.width(), size.height());
    QLinearGradient green(tag.topLeft(), tag.bottomLeft());
    green.setColorAt(0, QColor::fromRgba(kNewGreenTop));
    green.setColorAt(1, QColor::fromRgba(kNewGreenBottom));
    painter.setBrush(green);
    painter.setPen(QPen(QColor::fromRgba(kNewBorder), 1));
    painter.drawRoundedRect(tag, 3, 3);
    painter.setPen(Qt::white);
    painter.setFont(font);
    painter.drawText(tag, Qt::AlignCenter, game_card_texts::kNew);
}

void GameCard::mousePressEvent(QMouseEvent* event)
{
    // Only a left-button press inside the card box arms a tap; a press in the overflow does not.
    m_pressed = event->button() == Qt::LeftButton && cardRect().contains(event->position().toPoint());
    event->accept();
}

void GameCard::mouseReleaseEvent(QMouseEvent* event)
{
    // Press and release must both fall inside the card box, so a press dragged out before release
    // does not tap.
    const bool tapped =
        m_pressed && event->button() == Qt::LeftButton && cardRect().contains(event->position().toPoint());
    // Cleared on every release, so each tap needs a fresh press.
    m_pressed = false;
    event->accept();
    if (tapped && m_onTap)
        m_onTap();
}
