/*
 * Implements the connection-lost overlay: a widget that covers its parent, paints a cached
 * backdrop and hosts one focusable button. geometryFor works out every part's rectangle from the
 * size alone. Both renderBackdrop and resizeEvent use it, so the button shadow painted in the
 * backdrop lines up with the real button. The backdrop pixmap is rebuilt in paintEvent whenever it
 * is missing or has another size. A parent event filter keeps the overlay sized to the parent.
 * Input handlers accept every event so nothing reaches widgets below, and Tab only moves between
 * overlay and button.
 */
#include "widgets/no_internet_overlay.h"

#include "widgets/device_pixmap.h"
#include "widgets/soft_shadow.h"
#include "widgets/widget_style.h"
#include "widgets/widget_texts.h"

#include "config/theme.h"
#include "platform/env.h"
#include "platform/image_loader.h"
#include "providers/auth_provider.h"
#include "providers/game_provider.h"
#include "providers/provider_scope.h"
#include "shell/landing_route.h"
#include "shell/navigator.h"
#include "shell/page.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// Packaged backdrop for the dialog box. It is only used if the loader has it at hand; otherwise a
// plain filled box is drawn.
constexpr char kDialogBackground[] = "assets/images/dialog_bg.png";

QFont boldFont(int pixelSize)
{
    return AppTheme::darkTheme().font(pixelSize, QFont::Bold);
}

QColor colour(QRgb rgba)
{
    return QColor::fromRgba(rgba);
}

// Text with a soft glow behind it, centred in rect.
void drawGlowingText(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                     const QColor& pen, const QColor& glow, double glowBlur)
{
    // The glow's shape comes from the text the callback draws; the real text in its own colour is
    // then painted over it.
    soft_shadow::drawShadow(
        painter, rect,
        [&](QPainter& p) {
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(rect, Qt::AlignCenter, text);
        },
        glow, glowBlur);
    painter.setFont(font);
    painter.setPen(pen);
    painter.drawText(rect, Qt::AlignCenter, text);
}

// The crossed-out wireless sign: three arcs over a dot, struck through.
void drawWifiOff(QPainter& painter, const QRectF& box, const QColor& colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The sign is laid out on a 24-unit grid. Example: a 48-wide box gives unit 2, with the dot 38
    // below the box top.
    const double unit = box.width() / 24.0;
    const QPointF dot(box.center().x(), box.top() + 19 * unit);
    QPen pen(colour, 2.2 * unit, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    for (const double radius : {15.0, 10.5, 6.0}) {
        const double r = radius * unit;
        // Qt arc angles are in sixteenths of a degree: each arc starts at 45° and spans 90°, which
        // gives the upper quarter above the dot.
        painter.drawArc(QRectF(dot.x() - r, dot.y() - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(dot, 1.8 * unit, 1.8 * unit);
    painter.setPen(pen);
    // The strike runs from the top-left to the bottom-right, inset by 3 units, and 2 at the
    // bottom.
    painter.drawLine(QPointF(box.left() + 3 * unit, box.top() + 3 * unit),
                     QPointF(box.right() - 3 * unit, box.bottom() - 2 * unit));
    painter.restore();
}

// The green "OK" button; its shadow is painted by the overlay, around the button's rect.
class OverlayButton final : public QAbstractButton {
public:
    explicit OverlayButton(QWidget* parent) : QAbstractButton(parent)
    {
        setText(QString::fromUtf8(widget_texts::kOverlayButton));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        // The fixed size equals the button rect from geometryFor, so the shadow painted in the
        // backdrop fits it.
        setFixedSize(QSizeF(kButtonWidth, kButtonHeight).toSize());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Insetting by half the border width keeps the whole stroke inside the widget.
        const QRectF body = QRectF(rect()).adjusted(kButtonBorder / 2, kButtonBorder / 2, -kButtonBorder / 2,
                                                    -kButtonBorder / 2);
        QLinearGradient fill(body.topLeft(), body.bottomLeft());
        fill.setColorAt(0, colour(kButtonTop));
        fill.setColorAt(1, colour(kButtonBottom));
        painter.setBrush(fill);
        painter.setPen(QPen(colour(kYellowAccent), kButtonBorder));
        painter.drawRoundedRect(body, kButtonRadius, kButtonRadius);
        drawGlowingText(painter, rect(), text(), boldFont(kButtonTextSize), Qt::white, colour(kButtonTextGlow),
                        kButtonTextGlowBlur);
    }
};

} // namespace

NoInternetOverlay::NoInternetOverlay(QWidget* parent) : QWidget(parent), m_button(new OverlayButton(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoSystemBackground);
    connect(m_button, &QAbstractButton::clicked, this, &NoInternetOverlay::handleExit);
    // Without a parent, nothing is filtered and the geometry is left to the caller.
    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
    raise();
}

NoInternetOverlay::~NoInternetOverlay() = default;

void NoInternetOverlay::setLandingPageFactory(PageFactory factory)
{
    // The factory is stored through landing_route, not on this instance, so it applies to every
    // overlay.
    landing_route::set(std::move(factory));
}

double NoInternetOverlay::boxWidth(double screenWidth)
{
    return std::min(kOverlayBoxWidthFactor * screenWidth, kOverlayBoxMaxWidth);
}

NoInternetOverlay::Geometry NoInternetOverlay::geometryFor(const QSizeF& size)
{
    Geometry g;
    const double b = boxWidth(size.width());
    // The box is centred both ways, at a fixed height.
    g.box = QRectF((size.width() - b) / 2, (size.height() - kOverlayBoxHeight) / 2, b, kOverlayBoxHeight);
    // The roof sticks out by kOverlayRoofOverhang on the left, right and top of the box.
    g.roof = QRectF(g.box.left() - kOverlayRoofOverhang, g.box.top() - kOverlayRoofOverhang,
                    b + 2 * kOverlayRoofOverhang, kOverlayRoofHeight);

    const QFontMetricsF title(boldFont(kTitleSize));
    const QSizeF plate(title.horizontalAdvance(QString::fromUtf8(widget_texts::kOverlayTitle)) + 2 * kTitlePaddingX,
                       title.height() + 2 * kTitlePaddingY);
    // The plate is sized to the title text plus padding and centred on the box.
    g.titlePlate = QRectF(QPointF(g.box.center().x() - plate.width() / 2, g.box.top() + kTitlePlateTop), plate);

    // The column: free space, icon, gap, two lines of message, free space, button.
    const QRectF column = g.box.adjusted(kContentInset, kContentTop, -kContentInset, -kContentInset);
    const double messageHeight = 2 * kMessageSize * kMessageLineHeight;
    const double fixed = kWifiIconSize + kIconGap + messageHeight + kButtonHeight;
    // Leftover height is split into two equal gaps, one above the icon and one above the button.
    // Example: a 400-high column with 300 fixed gives gaps of 50. If the parts don't fit, the gap
    // is 0 and they run past the bottom rather than overlap.
    const double spacer = std::max(0.0, column.height() - fixed) / 2;
    double y = column.top() + spacer;
    g.icon = QRectF(column.center().x() - kWifiIconSize / 2, y, kWifiIconSize, kWifiIconSize);
    y += kWifiIconSize + kIconGap;
    g.message = QRectF(column.left(), y, column.width(), messageHeight);
    y += messageHeight + spacer;
    g.button = QRectF(column.center().x() - kButtonWidth / 2, y, kButtonWidth, kButtonHeight);
    return g;
}

QAbstractButton* NoInternetOverlay::button() const
{
    return m_button;
}

void NoInternetOverlay::handleExit()
{
    // In this order and without waiting: the sign-out finishes in the background.
    GameProvider& hall = provider<GameProvider>();
    hall.playClickSound();
    hall.stopBgm();
    // Started, not awaited: the task runs to its end on its own.
    provider<AuthProvider>().logout();
    Navigator* navigator = Navigator::of(this);
    // Outside a navigator, the sounds and sign-out still happen, but no page changes.
    if (!navigator)
        return;
    if (Page* landing = landing_route::make())
        navigator->resetTo(landing, Transition::standard());
}

QPixmap NoInternetOverlay::renderBackdrop() const
{
    // The backdrop is drawn into an off-screen pixmap so that the shadows are rendered once per
    // size, not on every paint.
    QPixmap picture = devicePixmap(*this, size());
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The barrier colour covers the whole overlay first, under the box.
    painter.fillRect(rect(), colour(kOverlayBarrier));

    const Geometry g = geometryFor(size());
    QPainterPath box;
    box.addRoundedRect(g.box, kOverlayRadius, kOverlayRadius);
    const auto background =
        platform::Env::get().images().tryNow(platform::ImageSource::packaged(QString::fromLatin1(kDialogBackground)));
    // tryNow never starts a load here, so if the backdrop image is not at hand, this paint uses
    // the fallback fill.
    if (background && background->ok()) {
        painter.save();
        painter.setClipPath(box);
        FittedPicture().paint(painter, background->image, g.box, BoxFit::Fill);
        painter.restore();
    } else {
        soft_shadow::drawPathShadow(painter, box, colour(kOverlayShadow), kOverlayShadowBlur,
                                    QPointF(0, kOverlayShadowOffsetY));
        painter.fillPath(box, colour(kOverlayFallbackFill));
        const double inset = kOverlayBorder / 2;
        painter.setPen(QPen(colour(kYellowAccent), kOverlayBorder));
        painter.drawRoundedRect(g.box.adjusted(inset, inset, -inset, -inset), kOverlayRadius, kOverlayRadius);
    }

    painter.save();
    // The roof painter draws in its own coordinates from its size, so the origin is moved to the
    // roof's corner.
    painter.translate(g.roof.topLeft());
    TempleRoofPainterNoInternet::paint(painter, g.roof.size());
    painter.restore();

    QPainterPath plate;
    plate.addRoundedRect(g.titlePlate, kTitleRadius, kTitleRadius);
    soft_shadow::drawPathShadow(painter, plate, colour(kTitleShadow), kTitleShadowBlur,
                                QPointF(0, kTitleShadowOffsetY));
    QLinearGradient plateFill(g.titlePlate.topLeft(), g.titlePlate.bottomLeft());
    plateFill.setColorAt(0, colour(kTitleTop));
    plateFill.setColorAt(1, colour(kTitleBottom));
    painter.fillPath(plate, plateFill);
    painter.setPen(QPen(colour(kYellowAccent), kTitleBorder));
    painter.drawPath(plate);
    drawGlowingText(painter, g.titlePlate, QString::fromUtf8(widget_texts::kOverlayTitle), boldFont(kTitleSize),
                    colour(kYellowAccent), Qt::black, kTextGlowBlur);

    drawWifiOff(painter, g.icon, colour(kYellowAccent));
    const double line = kMessageSize * kMessageLineHeight;
    const QRectF first(g.message.left(), g.message.top(), g.message.width(), line);
    drawGlowingText(painter, first, QString::fromUtf8(widget_texts::kOverlayMessageFirstLine),
                    boldFont(kMessageSize), Qt::white, Qt::black, kTextGlowBlur);
    drawGlowingText(painter, first.translated(0, line), QString::fromUtf8(widget_texts::kOverlayMessageSecondLine),
                    boldFont(kMessageSize), Qt::white, Qt::black, kTextGlowBlur);

    QPainterPath buttonShape;
    buttonShape.addRoundedRect(g.button, kButtonRadius, kButtonRadius);
    // Only the button's shadow goes into the backdrop; the OverlayButton child paints its body on
    // top.
    soft_shadow::drawPathShadow(painter, buttonShape, colour(kButtonShadow), kButtonShadowBlur,
                                QPointF(0, kButtonShadowOffsetY));
    return picture;
}

void NoInternetOverlay::paintEvent(QPaintEvent*)
{
    // Comparing the device-independent size catches a resize even when the cached pixmap uses
    // another pixel ratio.
    if (m_backdrop.isNull() || m_backdrop.deviceIndependentSize() != QSizeF(size()))
        m_backdrop = renderBackdrop();
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_backdrop);
}

void NoInternetOverlay::resizeEvent(QResizeEvent*)
{
    m_backdrop = QPixmap();
    // The button has a fixed size, so only its position follows the layout.
    m_button->move(geometryFor(size()).button.topLeft().toPoint());
}

void NoInternetOverlay::showEvent(QShowEvent*)
{
    raise();
    // Focus is taken on show so that key events go to the overlay rather than to the page below.
    setFocus(Qt::OtherFocusReason);
}

bool NoInternetOverlay::eventFilter(QObject* watched, QEvent* event)
{
    // The base filter is still called, so the parent's resize goes through as usual.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

bool NoInternetOverlay::focusNextPrevChild(bool)
{
    // Focus stays on the overlay and its button.
    (focusWidget() == m_button ? static_cast<QWidget*>(this) : m_button)->setFocus(Qt::TabFocusReason);
    return true;
}

void NoInternetOverlay::keyPressEvent(QKeyEvent* event)
{
    // Accepted events don't propagate to the parent, so keys never reach the page underneath.
    event->accept();
}

void NoInternetOverlay::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void NoInternetOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void NoInternetOverlay::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void NoInternetOverlay::wheelEvent(QWheelEvent* event)
{
    event->accept();
}
