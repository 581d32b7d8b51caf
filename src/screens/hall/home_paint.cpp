/*
 * Painting helpers for the hall screens, each drawing into the caller's QPainter with fonts from
 * styled and colours from home_style. They leave the painter's pen, brush and font changed; only
 * the service icon's rotation is saved and restored. drawShrunk and drawBalance fit text by
 * shrinking or eliding it, and the small icons are drawn around a centre point in fixed
 * proportions. The default service and withdraw icons stand in for missing pictures. The withdraw
 * icon shows the packaged coin when that picture is ready and a drawn coin only once it has
 * failed.
 */
#include "screens/hall/home_paint.h"

#include "screens/hall/home_style.h"
#include "screens/hall/home_texts.h"
#include "widgets/picture_slot.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace home_style;

namespace home_paint {

namespace {

// The coin icon drawn when the packaged coin picture is missing.
void drawCoinIcon(QPainter& p, const QRectF& box);

} // namespace

void drawShrunk(QPainter& painter, const QString& text, const QRectF& box, QFont font)
{
    // The size drops 1 px at a time and stops at 6 px even if the text still overflows. A font
    // sized in points reports a pixel size of -1, so it is drawn unshrunk.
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
    // The text is elided to the box's width, so a long balance ends in an ellipsis instead of
    // overflowing.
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
    // The head is a disc of 0.32 s set above the centre.
    painter.drawEllipse(QRectF(centre.x() - s * 0.16, centre.y() - s * 0.32, s * 0.32, s * 0.32));
    // Qt chord angles are in sixteenths of a degree, so 0 to 180*16 keeps the upper half of the
    // ellipse, forming the shoulders below the head.
    painter.drawChord(QRectF(centre.x() - s * 0.3, centre.y() + s * 0.02, s * 0.6, s * 0.5), 0, 180 * 16);
}

void drawGear(QPainter& painter, const QPointF& centre)
{
    const double r = kGearSize / 2.0;
    QColor white(Qt::white);
    white.setAlphaF(0.7);
    painter.setPen(QPen(white, 3.0, Qt::SolidLine, Qt::FlatCap));
    // Eight spokes, one every 45 degrees, run from 0.55 r out to r, and the ring at 0.55 r is
    // drawn over their inner ends.
    for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4.0;
        painter.drawLine(QPointF(centre.x() + std::cos(a) * r * 0.55, centre.y() + std::sin(a) * r * 0.55),
                         QPointF(centre.x() + std::cos(a) * r, centre.y() + std::sin(a) * r));
    }
    painter.setPen(QPen(white, 2.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, r * 0.55, r * 0.55);
}

void drawDefaultServiceIcon(QPainter& p, const QRect& r)
{
    // A white disc with a mail sign, a tilted phone and a 24-hour label.
    const QRectF disc(r);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    // A dark disc shifted 4 px down is drawn first; the white face, 4 px shorter at the bottom,
    // covers it and leaves a shadow rim.
    p.drawEllipse(disc.adjusted(2, 4, -2, 0));
    p.setBrush(Qt::white);
    p.drawEllipse(disc.adjusted(0, 0, 0, -4));
    const QRectF mail(disc.center().x() - 16, disc.center().y() - 14, 32, 22);
    p.setPen(QPen(QColor(0xFF, 0x98, 0x00), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(mail);
    p.drawPolyline(
        QPolygonF({mail.topLeft(), QPointF(mail.center().x(), mail.center().y() + 2), mail.topRight()}));
    p.save();
    p.translate(disc.left() + 8, disc.top() + 8);
    // The tilt of -0.2 radians is converted to degrees (about -11.5) because QPainter::rotate
    // takes degrees.
    p.rotate(-0.2 * 180.0 / std::numbers::pi);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF4, 0x43, 0x36));
    p.drawRoundedRect(QRectF(-12, -7, 24, 14), 7, 7);
    p.restore();
    const QFont font = styled(9, QFont::Black);
    const QString lines = home_texts::kServiceHours + QLatin1Char('\n') + home_texts::kService;
    const QFontMetricsF metrics(font);
    // The label is as wide as the wider of its two lines plus 12 px, and as tall as two lines at
    // 1.1 spacing plus 4 px.
    const QSizeF size(std::max(metrics.horizontalAdvance(home_texts::kServiceHours),
                               metrics.horizontalAdvance(home_texts::kService)) +
                          12,
                      metrics.height() * 2 * 1.1 + 4);
    // The label is centred horizontally, with its middle 10 px above the disc's bottom, so it
    // overlaps the disc's lower edge.
    const QRectF label(disc.center().x() - size.width() / 2, disc.bottom() - 10 - size.height() / 2,
                       size.width(), size.height());
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(QColor(0x8B, 0, 0));
    p.drawRoundedRect(label, 4, 4);
    p.setFont(font);
    p.drawText(label, Qt::AlignCenter, lines);
}

namespace {

void drawCoinIcon(QPainter& p, const QRectF& box)
{
    const QColor yellow = QColor::fromRgba(kYellow);
    p.setPen(Qt::NoPen);
    p.setBrush(yellow);
    p.drawEllipse(box);
    p.setPen(QPen(yellow.darker(160), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(box.adjusted(3, 3, -3, -3));
    p.setPen(yellow.darker(200));
    // The dollar sign's pixel size is 55% of the box height.
    p.setFont(styled(static_cast<int>(box.height() * 0.55), QFont::Black));
    p.drawText(box, Qt::AlignCenter, QStringLiteral("$"));
}

} // namespace

void drawDefaultWithdrawIcon(QPainter& p, const QRect& r, const PictureSlot& coin)
{
    // The disc is centred horizontally on r but its top is at y 0, whatever r.top() is.
    const QRectF circle(r.center().x() - kWithdrawDiscSize / 2.0, 0, kWithdrawDiscSize, kWithdrawDiscSize);
    QRadialGradient glow(circle.center(), kWithdrawDiscSize / 2.0);
    QColor gold = QColor::fromRgba(kBalanceGold);
    gold.setAlphaF(0.8);
    QColor red(0x8B, 0, 0);
    red.setAlphaF(0.9);
    glow.setColorAt(0, gold);
    glow.setColorAt(1, red);
    QColor border = QColor::fromRgba(kYellow);
    border.setAlphaF(0.8);
    p.setPen(QPen(border, 2));
    p.setBrush(glow);
    p.drawEllipse(circle.adjusted(1, 1, -1, -1));
    const QPointF centre = circle.center();
    // Ready shows the picture, Failed draws a coin, and any other state, such as still loading,
    // leaves the disc empty.
    if (coin.isReady()) {
        const double half = kWithdrawCoinSize / 2.0;
        p.drawImage(QRectF(centre.x() - half, centre.y() - half, kWithdrawCoinSize, kWithdrawCoinSize),
                    coin.image());
    } else if (coin.state() == PictureSlot::State::Failed) {
        const double half = kWithdrawCoinIconSize / 2.0;
        drawCoinIcon(
            p, QRectF(centre.x() - half, centre.y() - half, kWithdrawCoinIconSize, kWithdrawCoinIconSize));
    }
    p.setPen(Qt::white);
    p.setFont(styled(10, QFont::Black));
    // The text box extends 20 px beyond r on each side, so a label wider than the icon is not
    // clipped, and it starts 2 px below the disc.
    p.drawText(QRectF(r.left() - 20, circle.bottom() + 2, r.width() + 40, r.height() - circle.height()),
               Qt::AlignHCenter | Qt::AlignTop, home_texts::kWithdrawal);
}

} // namespace home_paint
