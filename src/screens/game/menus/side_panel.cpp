/*
 * Draws and runs the slide-out side panel. A panel and a tab form one group whose left edge an
 * AnimController moves between −60 and 0. As it moves, the widget narrows or widens to what shows
 * of the group. The panel and the tab are each painted once into their own pixmap, with margin
 * left for shadows and glow. Each pixmap is painted again only when its look changes: the tab's
 * arrow on setOpen, the active wallet on setFreeGameWallet. Presses are hit-tested against round
 * buttons, then the tab, then the panel. A matching release emits tabTapped, buttonTapped or
 * surroundTapped.
 */
#include "screens/game/menus/side_panel.h"

#include "platform/anim_controller.h"
#include "screens/game/menus/layout.h"
#include "screens/game/menus/side_panel_icons.h"
#include "screens/game/menus/style.h"
#include "widgets/device_pixmap.h"
#include "widgets/soft_shadow.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>

namespace gameplay {

namespace style = menu_style;

namespace {

// Room around the group for the shadows and the active button's glow.
constexpr int kMargin = 18;

// The order matches the Button values, which targetAt and paintPanel rely on.
constexpr std::array kButtons{SidePanel::Button::CustomerService, SidePanel::Button::MainWallet,
                              SidePanel::Button::FreeGameWallet};

double panelHeight()
{
    // 2 × 15 + 3 × 42 + 2 × 20 = 196.
    return 2 * style::kSidePanelPaddingY + 3 * style::kSidebarButtonSize + 2 * style::kSidebarButtonGap;
}

// The outline of a box square on its left and rounded on its right; closed for the fill and the
// shadow, open on the left for the border.
QPainterPath rightRounded(const QRectF& box, bool closed)
{
    const double r = style::kSidePanelRadius;
    QPainterPath path;
    path.moveTo(box.topLeft());
    path.lineTo(box.right() - r, box.top());
    // This arc starts at the top (90°) and sweeps a quarter turn clockwise, rounding the top-right
    // corner.
    path.arcTo(QRectF(box.right() - 2 * r, box.top(), 2 * r, 2 * r), 90, -90);
    path.lineTo(box.right(), box.bottom() - r);
    path.arcTo(QRectF(box.right() - 2 * r, box.bottom() - 2 * r, 2 * r, 2 * r), 0, -90);
    path.lineTo(box.bottomLeft());
    if (closed)
        path.closeSubpath();
    return path;
}

void paintStrip(QPainter& painter, const QRectF& box, QRgb fill)
{
    // Shadow first, then the fill over it, so the shadow shows only outside the shape; the border
    // goes on top.
    soft_shadow::drawPathShadow(painter, rightRounded(box, true), QColor::fromRgba(style::kSidePanelShadow),
                                style::kSidePanelShadowBlur);
    painter.fillPath(rightRounded(box, true), QColor::fromRgba(fill));
    painter.setPen(QPen(QColor::fromRgba(style::kSidePanelBorder), style::kSidePanelBorderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(rightRounded(box, false));
}

QColor withOpacity(QRgb colour, double opacity)
{
    QColor c = QColor::fromRgba(colour);
    // setAlphaF replaces the colour's own alpha rather than scaling it.
    c.setAlphaF(opacity);
    return c;
}

} // namespace

SidePanel::SidePanel(platform::Clock& clock, QWidget* parent)
    : QWidget(parent), m_slide(new platform::AnimController(clock, style::kSidebarSlideMs, this))
{
    // On each step of the slide, the widget is resized to the group and painted again.
    connect(m_slide, &platform::AnimController::valueChanged, this, [this] {
        fitToGroup();
        update();
    });
    // Starting size: 60 + 36 + 18 = 114 wide and 196 + 2 × 18 = 232 tall; fitToGroup then narrows
    // it to the closed place.
    resize(int(style::kSidePanelWidth + style::kTabWidth) + kMargin, int(std::ceil(panelHeight())) + 2 * kMargin);
    fitToGroup();
}

SidePanel::~SidePanel() = default;

QRectF SidePanel::panelBox()
{
    return {0, 0, style::kSidePanelWidth, panelHeight()};
}

QRectF SidePanel::tabBox()
{
    return {style::kSidePanelWidth, (panelHeight() - style::kTabHeight) / 2, style::kTabWidth, style::kTabHeight};
}

QRectF SidePanel::buttonBox(Button button)
{
    const double step = style::kSidebarButtonSize + style::kSidebarButtonGap;
    return {(style::kSidePanelWidth - style::kSidebarButtonSize) / 2, style::kSidePanelPaddingY + int(button) * step,
            style::kSidebarButtonSize, style::kSidebarButtonSize};
}

void SidePanel::fitToGroup()
{
    // Only what shows of the group, the shadows' margin beyond the tab included: a widget as
    // wide as the open panel would be repainted with every reel tick beside the closed tab.
    const int shown = int(std::ceil(groupLeft() + style::kSidePanelWidth + style::kTabWidth)) + kMargin;
    if (shown != width())
        resize(shown, height());
}

void SidePanel::setOpen(bool open)
{
    // Repeated calls with the same state neither restart the slide nor throw away the picture.
    if (open == m_open)
        return;
    m_open = open;
    // The tab's arrow turns at once; the group slides.
    m_tabPicture = QPixmap();
    if (open)
        m_slide->forward();
    else
        m_slide->reverse();
    update();
}

void SidePanel::setFreeGameWallet(bool freeGameWallet)
{
    if (freeGameWallet == m_freeGameWallet)
        return;
    m_freeGameWallet = freeGameWallet;
    // Which wallet button is active is painted into the panel picture, so it has to be drawn
    // again.
    m_panelPicture = QPixmap();
    update();
}

void SidePanel::placeOn(const QSize& page)
{
    // For example, on a page 600 high the group's top is at (600 − 196) / 2 = 202, so the widget
    // sits 18 higher, at 184.
    move(0, int(std::lround((page.height() - panelHeight()) / 2)) - kMargin);
}

double SidePanel::groupLeft() const
{
    // If the controller is gone, the group stands at its closed place, −60.
    return sidePanelLeft(m_slide ? m_slide->value() : 0.0);
}

QPointF SidePanel::groupOrigin() const
{
    // The margin is added only vertically; horizontally the group starts at the widget's left edge
    // and, while closed, reaches past it to −60.
    return {groupLeft(), double(kMargin)};
}

QRectF SidePanel::panelGeometry() const
{
    return panelBox().translated(pos() + groupOrigin());
}

QRectF SidePanel::tabGeometry() const
{
    return tabBox().translated(pos() + groupOrigin());
}

QRectF SidePanel::buttonGeometry(Button button) const
{
    return buttonBox(button).translated(pos() + groupOrigin());
}

SidePanel::Target SidePanel::targetAt(const QPointF& point) const
{
    const QPointF inGroup = point - groupOrigin();
    for (const Button button : kButtons) {
        const QRectF box = buttonBox(button);
        // Buttons are hit as circles of radius 21, so a press in a box's corner falls through to
        // the panel.
        const QPointF offset = inGroup - box.center();
        if (std::hypot(offset.x(), offset.y()) <= box.width() / 2)
            return Target(int(Target::CustomerService) + int(button));
    }
    if (tabBox().contains(inGroup))
        return Target::Tab;
    return panelBox().contains(inGroup) ? Target::Panel : Target::Outside;
}

void SidePanel::mousePressEvent(QMouseEvent* event)
{
    // A press with any other button counts as outside and goes on to the page.
    m_pressed = event->button() == Qt::LeftButton ? targetAt(event->position()) : Target::Outside;
    // Beside the tab the page below takes the press.
    if (m_pressed == Target::Outside)
        event->ignore();
}

void SidePanel::mouseReleaseEvent(QMouseEvent* event)
{
    const Target pressed = std::exchange(m_pressed, Target::Outside);
    if (event->button() != Qt::LeftButton || pressed == Target::Outside) {
        event->ignore();
        return;
    }
    // A press that slides onto another target does nothing.
    if (targetAt(event->position()) == pressed)
        runTap(pressed);
}

void SidePanel::runTap(Target target)
{
    switch (target) {
    case Target::Outside:
        break;
    case Target::Panel:
        Q_EMIT surroundTapped();
        break;
    case Target::Tab:
        Q_EMIT tabTapped();
        break;
    case Target::CustomerService:
    case Target::MainWallet:
    case Target::FreeGameWallet:
        // This undoes the mapping in targetAt, turning a Target back into a Button.
        Q_EMIT buttonTapped(Button(int(target) - int(Target::CustomerService)));
        break;
    }
}

QPixmap& SidePanel::ensurePicture(QPixmap& picture, const QRectF& box, void (SidePanel::*paint)(QPainter&) const)
{
    const double ratio = devicePixelRatioF();
    if (!picture.isNull() && picture.devicePixelRatio() == ratio)
        return picture;
    // The pixmap is the box plus 18 on every side, for the shadow and the glow.
    const QSizeF size = box.size() + QSizeF(2 * kMargin, 2 * kMargin);
    picture = devicePixmap(*this, size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // This puts the box's corner at (18, 18) of the pixmap; for the tab at (60, 63) the shift is
    // (−42, −45).
    painter.translate(QPointF(kMargin, kMargin) - box.topLeft());
    (this->*paint)(painter);
    return picture;
}

void SidePanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Here origin is where a pixmap's corner falls for a box at group (0, 0); each box's own
    // corner is added to it.
    const QPointF origin = groupOrigin() - QPointF(kMargin, kMargin);
    // The tab first: the panel's shadow falls over the tab's left end.
    painter.drawPixmap(origin + tabBox().topLeft(), ensurePicture(m_tabPicture, tabBox(), &SidePanel::paintTab));
    painter.drawPixmap(origin + panelBox().topLeft(),
                       ensurePicture(m_panelPicture, panelBox(), &SidePanel::paintPanel));
}

void SidePanel::paintPanel(QPainter& painter) const
{
    paintStrip(painter, panelBox(), style::kSidePanelFill);
    for (const Button button : kButtons)
        paintButton(painter, button);
}

void SidePanel::paintTab(QPainter& painter) const
{
    const QRectF tab = tabBox();
    paintStrip(painter, tab, style::kTabFill);
    // A 24 × 34 box centred in the tab.
    const QRectF box(tab.center().x() - style::kTabBoxWidth / 2, tab.center().y() - style::kTabBoxHeight / 2,
                     style::kTabBoxWidth, style::kTabBoxHeight);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, QColor::fromRgba(style::kTabBoxTop));
    fill.setColorAt(1, QColor::fromRgba(style::kTabBoxBottom));
    painter.setBrush(fill);
    painter.setPen(QPen(QColor::fromRgba(style::kGold), style::kTabBoxBorder));
    const double inset = style::kTabBoxBorder / 2;
    painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), style::kTabBoxRadius, style::kTabBoxRadius);
    const double arrow = style::kTabArrowSize;
    // The arrow points left while the panel is open and right while it is closed.
    side_panel_icons::paintArrow(painter, QRectF(box.center() - QPointF(arrow / 2, arrow / 2), QSizeF(arrow, arrow)),
                                 QColor::fromRgba(style::kGold), m_open);
}

void SidePanel::paintButton(QPainter& painter, Button button) const
{
    const QRectF box = buttonBox(button);
    // Exactly one wallet button is active at a time; the customer-service button never is.
    const bool active = (button == Button::MainWallet && !m_freeGameWallet) ||
                        (button == Button::FreeGameWallet && m_freeGameWallet);
    const QRgb accent = button == Button::CustomerService ? style::kServiceAccent
                        : button == Button::MainWallet    ? style::kMainWalletAccent
                                                          : style::kFreeWalletAccent;
    painter.save();
    QColor iconColour;
    if (active) {
        QPainterPath glow;
        const double spread = style::kGlowSpread;
        glow.addEllipse(box.adjusted(-spread, -spread, spread, spread));
        // The glow is an ellipse 2 beyond the button, blurred, in the accent colour at half
        // opacity.
        soft_shadow::drawPathShadow(painter, glow, withOpacity(accent, style::kGlowOpacity), style::kGlowBlur);
        painter.setBrush(withOpacity(accent, style::kActiveFillOpacity));
        painter.setPen(QPen(QColor::fromRgba(style::kWhite), style::kActiveBorder));
        const double inset = style::kActiveBorder / 2;
        painter.drawEllipse(box.adjusted(inset, inset, -inset, -inset));
        iconColour = QColor::fromRgba(style::kWhite);
    } else {
        painter.setBrush(QColor::fromRgba(style::kInactiveFill));
        painter.setPen(QPen(withOpacity(accent, style::kInactiveBorderOpacity), style::kInactiveBorder));
        const double inset = style::kInactiveBorder / 2;
        painter.drawEllipse(box.adjusted(inset, inset, -inset, -inset));
        iconColour = QColor::fromRgba(accent);
    }
    // Active buttons show a white icon; inactive ones show the icon in their accent colour.
    const double icon = style::kSidebarIconSize;
    const QRectF iconBox(box.center() - QPointF(icon / 2, icon / 2), QSizeF(icon, icon));
    switch (button) {
    case Button::CustomerService:
        side_panel_icons::paintHeadset(painter, iconBox, iconColour);
        break;
    case Button::MainWallet:
        side_panel_icons::paintWallet(painter, iconBox, iconColour);
        break;
    case Button::FreeGameWallet:
        side_panel_icons::paintTokens(painter, iconBox, iconColour);
        break;
    }
    painter.restore();
}

} // namespace gameplay
