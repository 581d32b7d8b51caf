/*
 * Lays out, paints and hit-tests the settings modal. layout() places every part in unscaled page
 * units, either a picture panel sized as fractions of the page or a built-in panel of fixed width
 * whose height is summed from its parts. scaleTransform() then scales the parts about the widget
 * centre, and drawing, controlRect() and hit tests all pass through both, so what is drawn and
 * what is tapped agree. The surround and panel are cached in one pixmap, while each frame paints
 * only the two switches, whose knobs follow two AnimController values. A tap is reported only when
 * press and release land on the same control, or both land on the backdrop.
 */
#include "screens/game/modals/settings_modal.h"

#include "platform/anim_controller.h"
#include "platform/env.h"
#include "screens/game/canvas/paint.h"
#include "screens/game/modals/paint.h"
#include "screens/game/modals/style.h"
#include "screens/game/modals/texts.h"
#include "widgets/device_pixmap.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace gameplay {

namespace {

namespace style = modal_style;
namespace texts = modal_texts;
using modal_paint::colour;

QFont titleFont()
{
    return modal_paint::font(style::kTitleSize, QFont::Bold);
}

// The label's font, made smaller when the label would reach under its switch.
QFont labelFontFitting(const QString& label, double width)
{
    const QFont nominal = modal_paint::font(style::kLabelSize, QFont::Bold);
    const double needed = canvas_paint::textWidth(nominal, label);
    if (needed <= width || needed <= 0)
        return nominal;
    return modal_paint::font(std::max(1, int(style::kLabelSize * width / needed)), QFont::Bold);
}

// Shapes the knob's linear 0–1 progress into its on-screen motion. knobLeft() and paintSwitch()
// both use this, so the reported knob position matches the drawn one.
double eased(double value)
{
    return platform::Curve::easeInOut().transform(value);
}

} // namespace

// Both knob controllers are children of this widget and run for kKnobSlideMs on the environment
// clock.
SettingsModal::SettingsModal(QWidget* parent)
    : QWidget(parent),
      m_musicKnob(new platform::AnimController(platform::Env::get().clock(), style::kKnobSlideMs, this)),
      m_effectsKnob(new platform::AnimController(platform::Env::get().clock(), style::kKnobSlideMs, this))
{
    // Qt skips clearing the background before paintEvent, which covers the whole widget with the
    // cached backdrop pixmap.
    setAttribute(Qt::WA_NoSystemBackground);
    // Each animation step triggers a repaint, which is what makes a knob visibly slide.
    for (platform::AnimController* knob : {m_musicKnob, m_effectsKnob})
        connect(knob, &platform::AnimController::valueChanged, this, qOverload<>(&QWidget::update));
}

SettingsModal::~SettingsModal() = default;

// Each knob is stopped before its value is set, so a slide still running from an earlier refresh
// cannot move it off the new state. Clearing the press state keeps a press from a previous showing
// from completing a tap.
void SettingsModal::open(const Model& model)
{
    m_model = model;
    m_musicKnob->stop();
    m_effectsKnob->stop();
    m_musicKnob->setValue(model.musicOn ? 1.0 : 0.0);
    m_effectsKnob->setValue(model.effectsOn ? 1.0 : 0.0);
    m_pressed.reset();
    m_pressOnBackdrop = false;
    setPicture(model.panelPicture);
    QWidget::update();
}

// Only a switch whose state differs from the previous model animates: forward() when turned on,
// reverse() when turned off. A switch that did not change keeps its knob where it is.
void SettingsModal::refresh(const Model& model)
{
    const Model before = m_model;
    m_model = model;
    if (model.musicOn != before.musicOn)
        model.musicOn ? m_musicKnob->forward() : m_musicKnob->reverse();
    if (model.effectsOn != before.effectsOn)
        model.effectsOn ? m_effectsKnob->forward() : m_effectsKnob->reverse();
    setPicture(model.panelPicture);
    QWidget::update();
}

void SettingsModal::setPicture(const QString& address)
{
    m_picture.setSource(address, this);
}

// Picture panel example on a 1000×800 page: the panel is 550×560 at (225,120), and the close
// circle's side is 30 + 2×4 = 38. The rows block is 2×34 + 20 = 88, so top = 120 + 40 + (560 − 40
// − 88)/2 = 376. Built-in panel: its height is 169 plus the title height, so 197 when the title is
// 28.
SettingsModal::Layout SettingsModal::layout() const
{
    Layout parts;
    const QSizeF page = size();
    const double rowHeight = style::kSwitchHeight;
    if (showsPicturePanel()) {
        const QSizeF panel(style::kPicturePanelWidth * page.width(), style::kPicturePanelHeight * page.height());
        parts.panel = QRectF(QPointF((page.width() - panel.width()) / 2, (page.height() - panel.height()) / 2), panel);
        const double closeSide = style::kPictureCloseIcon + 2 * style::kPictureClosePadding;
        parts.close = QRectF(parts.panel.right() - style::kPictureCloseInset - closeSide,
                             parts.panel.top() + style::kPictureCloseInset, closeSide, closeSide);
        // The two rows as one block, centred below 40 units of extra space.
        const double block = 2 * rowHeight + style::kRowGap;
        const double top =
            parts.panel.top() + style::kPictureRowsExtraTop + (panel.height() - style::kPictureRowsExtraTop - block) / 2;
        const double left = parts.panel.left() + style::kRowInset;
        const double width = panel.width() - 2 * style::kRowInset;
        parts.musicRow = QRectF(left, top, width, rowHeight);
        parts.effectsRow = parts.musicRow.translated(0, rowHeight + style::kRowGap);
        return parts;
    }
    // The title row is as tall as the larger of the font's line height and the close icon, so the
    // icon always fits inside it.
    const double titleHeight = std::max<double>(QFontMetricsF(titleFont()).height(), style::kBuiltInCloseIcon);
    const double height = 2 * style::kBuiltInPanelPadding + titleHeight + style::kTitleGap + style::kDividerHeight +
                          style::kDividerGap + 2 * rowHeight + style::kRowGap + style::kBottomGap;
    parts.panel = QRectF((page.width() - style::kBuiltInPanelWidth) / 2, (page.height() - height) / 2,
                         style::kBuiltInPanelWidth, height);
    const QRectF content = parts.panel.adjusted(style::kBuiltInPanelPadding, style::kBuiltInPanelPadding,
                                                -style::kBuiltInPanelPadding, -style::kBuiltInPanelPadding);
    parts.titleRow = QRectF(content.left(), content.top(), content.width(), titleHeight);
    // The close control sits flush right in the content and is centred vertically in the title
    // row.
    parts.close = QRectF(content.right() - style::kBuiltInCloseIcon, content.top() + (titleHeight - style::kBuiltInCloseIcon) / 2,
                         style::kBuiltInCloseIcon, style::kBuiltInCloseIcon);
    double y = parts.titleRow.bottom() + style::kTitleGap;
    parts.divider = QRectF(content.left(), y, content.width(), style::kDividerHeight);
    y += style::kDividerHeight + style::kDividerGap;
    parts.musicRow = QRectF(content.left() + style::kRowInset, y, content.width() - 2 * style::kRowInset, rowHeight);
    parts.effectsRow = parts.musicRow.translated(0, rowHeight + style::kRowGap);
    return parts;
}

// Scaling is done about the centre: move the centre to the origin, scale, then move it back. With
// scale 0.5 on a 1000×800 widget, (0,0) maps to (500 − 250, 400 − 200) = (250,200).
QTransform SettingsModal::scaleTransform() const
{
    const QPointF centre = QRectF(rect()).center();
    QTransform transform;
    transform.translate(centre.x(), centre.y());
    transform.scale(m_model.scale, m_model.scale);
    transform.translate(-centre.x(), -centre.y());
    return transform;
}

// The track is flush with the row's right edge and centred vertically. Because the row height
// equals kSwitchHeight, the track fills the row's height.
QRectF SettingsModal::switchIn(const QRectF& row) const
{
    return QRectF(row.right() - style::kSwitchWidth, row.center().y() - style::kSwitchHeight / 2.0,
                  style::kSwitchWidth, style::kSwitchHeight);
}

QRectF SettingsModal::panelRect() const
{
    return scaleTransform().mapRect(layout().panel);
}

// The rectangle is mapped through the scale so it is in the same widget coordinates as mouse
// positions. The final return gives an empty rectangle for any value outside the three cases.
QRectF SettingsModal::controlRect(Control control) const
{
    const Layout parts = layout();
    switch (control) {
    case Control::Close:
        return scaleTransform().mapRect(parts.close);
    case Control::MusicSwitch:
        return scaleTransform().mapRect(switchIn(parts.musicRow));
    case Control::EffectsSwitch:
        return scaleTransform().mapRect(switchIn(parts.effectsRow));
    }
    return {};
}

// This uses the same formula as paintSwitch. An eased value of 0 gives kKnobLeftOff and 1 gives
// kKnobLeftOn.
double SettingsModal::knobLeft(Control control) const
{
    const platform::AnimController* knob = control == Control::EffectsSwitch ? m_effectsKnob : m_musicKnob;
    return style::kKnobLeftOff + (style::kKnobLeftOn - style::kKnobLeftOff) * eased(knob->value());
}

// Controls are tested in a fixed order, and the first one containing the point wins.
std::optional<SettingsModal::Control> SettingsModal::controlAt(const QPointF& point) const
{
    for (const Control control : {Control::Close, Control::MusicSwitch, Control::EffectsSwitch}) {
        if (controlRect(control).contains(point))
            return control;
    }
    return std::nullopt;
}

// Dropping the pixmap makes the next paint rebuild the backdrop for the new size.
void SettingsModal::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_backdrop = {};
}

// The surround fills the whole widget unscaled. Only the panel is drawn under the scale transform.
QPixmap SettingsModal::renderBackdrop()
{
    QPixmap picture = devicePixmap(*this, size());
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), colour(style::kSettingsSurround));
    painter.setTransform(scaleTransform());
    paintPanel(painter, layout());
    return picture;
}

// In the picture branch the stretched image is clipped to the rounded shape, and the gold border
// is stroked afterwards so it stays on top. Each label gets the row width minus the switch and the
// gap: a 300-wide row leaves 300 − 90 − 8 = 202.
void SettingsModal::paintPanel(QPainter& painter, const Layout& parts)
{
    const QRectF panel = parts.panel;
    QPainterPath shape;
    shape.addRoundedRect(panel, style::kPanelRadius, style::kPanelRadius);
    if (showsPicturePanel()) {
        modal_paint::drawGlow(painter, panel, style::kPanelRadius, colour(style::kPicturePanelGlow), style::kGlowBlur,
                              style::kGlowSpread);
        painter.fillPath(shape, colour(style::kPicturePanelFill));
        // Until the picture is ready only the fill shows. Since the cache is keyed on the
        // picture's state, the backdrop is re-rendered once loading finishes.
        if (m_picture.isReady()) {
            painter.save();
            painter.setClipPath(shape);
            canvas_paint::drawStretched(painter, panel, m_picture.image());
            painter.restore();
        }
        painter.strokePath(shape, QPen(colour(style::kGold), style::kPicturePanelBorder));
        const QRectF close = parts.close;
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour(style::kPictureCloseCircle));
        painter.drawEllipse(close);
        modal_paint::drawCancelIcon(painter, close.adjusted(style::kPictureClosePadding, style::kPictureClosePadding,
                                                            -style::kPictureClosePadding, -style::kPictureClosePadding),
                                    colour(style::kWhite), colour(style::kPictureCloseCircle));
    } else {
        modal_paint::drawGlow(painter, panel, style::kPanelRadius, colour(style::kBuiltInPanelGlow), style::kGlowBlur,
                              style::kGlowSpread);
        QLinearGradient fill(panel.topLeft(), panel.bottomLeft());
        fill.setColorAt(0, colour(style::kBuiltInPanelTop));
        fill.setColorAt(1, colour(style::kBuiltInPanelBottom));
        painter.fillPath(shape, fill);
        painter.strokePath(shape, QPen(colour(style::kBuiltInPanelBorderColour), style::kBuiltInPanelBorder));
        painter.setFont(titleFont());
        canvas_paint::drawText(painter, parts.titleRow, Qt::AlignLeft | Qt::AlignVCenter, texts::kSettingsTitle,
                               colour(style::kWhite));
        modal_paint::drawCross(painter, parts.close, colour(style::kWhite));
        painter.fillRect(parts.divider, colour(style::kDivider));
    }
    for (const auto& [row, label] : {std::pair{parts.musicRow, texts::kMusicLabel}, {parts.effectsRow, texts::kEffectsLabel}}) {
        const QRectF space(row.left(), row.top(), row.width() - style::kSwitchWidth - style::kLabelGap, row.height());
        painter.setFont(labelFontFitting(label, space.width()));
        canvas_paint::drawText(painter, space, Qt::AlignLeft | Qt::AlignVCenter, label, colour(style::kWhite), 1,
                               colour(style::kTextShadow));
    }
}

// The track and knob are pills with a radius of half their height. The ON/OFF text follows the
// model rather than the progress, so the label changes at once while the knob is still sliding.
void SettingsModal::paintSwitch(QPainter& painter, const QRectF& track, bool on, double progress) const
{
    painter.setPen(QPen(colour(style::kBlack), style::kSwitchTrackBorder));
    painter.setBrush(colour(style::kSwitchTrack));
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const double left = style::kKnobLeftOff + (style::kKnobLeftOn - style::kKnobLeftOff) * eased(progress);
    const QRectF knob(track.left() + left, track.top() + style::kKnobTop, style::kKnobWidth, style::kKnobHeight);
    QLinearGradient fill(knob.topLeft(), knob.bottomLeft());
    fill.setColorAt(0, colour(style::kKnobUpper));
    fill.setColorAt(1, colour(style::kKnobLower));
    painter.setBrush(fill);
    painter.setPen(QPen(colour(style::kKnobBorder), 1));
    painter.drawRoundedRect(knob, knob.height() / 2, knob.height() / 2);
    painter.setFont(modal_paint::font(style::kKnobTextSize, QFont::Bold));
    painter.setPen(colour(style::kWhite));
    painter.drawText(knob, Qt::AlignCenter, on ? texts::kSwitchOn : texts::kSwitchOff);
}

void SettingsModal::paintEvent(QPaintEvent* /*event*/)
{
    // The surround and the panel are cached; each frame paints only the switches over them.
    if (m_backdrop.isNull() || m_backdropSize != size() || m_backdropPicture != m_picture.state() ||
        m_backdropAddress != m_model.panelPicture) {
        m_backdrop = renderBackdrop();
        m_backdropSize = size();
        m_backdropPicture = m_picture.state();
        m_backdropAddress = m_model.panelPicture;
    }
    QPainter painter(this);
    // The pixmap is drawn before the transform is set, because the backdrop already contains the
    // scaled panel.
    painter.drawPixmap(0, 0, m_backdrop);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(scaleTransform());
    const Layout parts = layout();
    paintSwitch(painter, switchIn(parts.musicRow), m_model.musicOn, m_musicKnob->value());
    paintSwitch(painter, switchIn(parts.effectsRow), m_model.effectsOn, m_effectsKnob->value());
}

// Only the left button counts. The press remembers either the control under it or that it landed
// on the backdrop.
void SettingsModal::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = controlAt(event->position());
    m_pressOnBackdrop = !m_pressed;
}

// The press state is copied and cleared first, so every return below leaves the modal ready for
// the next press.
void SettingsModal::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const std::optional<Control> pressed = m_pressed;
    const bool onBackdrop = m_pressOnBackdrop;
    m_pressed.reset();
    m_pressOnBackdrop = false;
    const std::optional<Control> released = controlAt(event->position());
    // A press that slides off its control is no tap.
    if (onBackdrop) {
        if (!released)
            Q_EMIT backdropTapped();
        return;
    }
    // A press with no control, or a release over a different control, emits nothing.
    if (!pressed || released != pressed)
        return;
    switch (*pressed) {
    case Control::Close:
        Q_EMIT closeTapped();
        break;
    case Control::MusicSwitch:
        Q_EMIT musicSwitchTapped();
        break;
    case Control::EffectsSwitch:
        Q_EMIT effectsSwitchTapped();
        break;
    }
}

} // namespace gameplay
