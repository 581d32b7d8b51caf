/*
 * Draws the settings panel and its ON/OFF pill switches. A switch only reports taps. The dialog's
 * tap handlers change the state underneath (the game provider's mute, or the panel's own effects
 * and notices flags) and then call redraw. Redraw pushes the current state into all four switches,
 * and a switch slides its knob only when its state really changes. Music and Sound share one
 * handler and both read the provider's mute, so they always move together. open() finds the
 * DialogHost for a context widget and keeps the returned handle so the close button can close the
 * panel.
 */
#include "screens/dialogs/service/settings_dialog.h"

#include "platform/anim_controller.h"
#include "platform/env.h"
#include "providers/game_provider.h"
#include "providers/provider_scope.h"
#include "screens/dialogs/home_dialogs.h"
#include "screens/dialogs/service/style.h"
#include "screens/dialogs/service/texts.h"
#include "screens/dialogs/service/widgets.h"
#include "screens/dialogs/style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadialGradient>
#include <QVBoxLayout>

namespace style = service_style;
namespace texts = service_texts;

SettingsSwitch::SettingsSwitch(QWidget* parent)
    : QWidget(parent),
      m_slide(new platform::AnimController(platform::Env::get().clock(), style::kKnobSlideMs, this))
{
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    // m_on starts true, so the slide starts at its right end (1.0) to match, with no opening
    // animation from the left.
    m_slide->setValue(1.0);
    // Every animation step only schedules a repaint; paintEvent reads the current value to place
    // the knob.
    connect(m_slide, &platform::AnimController::valueChanged, this, [this] { update(); });
}

QSize SettingsSwitch::sizeHint() const
{
    return {style::kPillWidth, style::kPillHeight};
}

void SettingsSwitch::setOn(bool on)
{
    // redraw calls setOn on all four switches after every change, so this early return keeps the
    // unchanged switches from restarting their slide.
    if (on == m_on)
        return;
    m_on = on;
    // Value 1.0 goes with the on state, so turning on runs the slide towards the right end and
    // turning off runs it back towards the left.
    if (on)
        m_slide->forward();
    else
        m_slide->reverse();
    // Colours and the ON/OFF label follow m_on at once, so the switch repaints now rather than
    // waiting for the first animation tick.
    update();
}

void SettingsSwitch::mouseReleaseEvent(QMouseEvent* event)
{
    // A release only counts inside the pill, so pressing and then dragging off cancels the tap.
    // The switch never flips itself; it only emits tapped and waits for setOn.
    if (rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
}

void SettingsSwitch::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = rect();
    // A corner radius of half the height gives fully round ends.
    const double radius = pill.height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(m_on ? QColor::fromRgba(0xFF00C853) : QColor::fromRgba(0x8A000000));
    p.drawRoundedRect(pill, radius, radius);

    QFont font = p.font();
    font.setPointSize(14);
    font.setWeight(QFont::Black);
    p.setFont(font);
    p.setPen(m_on ? QColor(Qt::white) : QColor(Qt::gray));
    // The text is inset 10 px and sits on the side away from the knob: when on, the text is on the
    // left and the knob on the right.
    const QRectF label = pill.adjusted(10, 0, -10, 0);
    p.drawText(label, (m_on ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
               m_on ? texts::kOn : texts::kOff);

    const double d = pill.height();
    // The knob travels the width minus its own diameter. For example, 75 - 32 = 43 px of travel,
    // so a slide value of 0.5 puts its left edge at 21.5.
    const double x = (pill.width() - d) * m_slide->value();
    const QRectF knob(x, 0, d, d);
    // The gradient's radius is half the diameter, so the outer colour lands exactly on the knob's
    // rim.
    QRadialGradient gradient(knob.center(), d / 2);
    gradient.setColorAt(0, m_on ? QColor::fromRgba(0xFFFFE000) : QColor(Qt::gray));
    gradient.setColorAt(1, m_on ? QColor::fromRgba(0xFFFF8F00) : QColor::fromRgba(0x61000000));
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawEllipse(knob);
    font.setPointSize(10);
    p.setFont(font);
    p.setPen(m_on ? QColor::fromRgba(0xFFFF5722) : QColor::fromRgba(0x8AFFFFFF));
    p.drawText(knob, Qt::AlignCenter, QStringLiteral("🐾"));
}

SettingsDialog::SettingsDialog(QWidget* parent)
    : QWidget(parent), m_close(service_widgets::roundCloseButton(this))
{
    setFixedSize(style::kSettingsWidth, style::kSettingsHeight);
    GameProvider& games = provider<GameProvider>();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 15, 20, 10);
    column->setSpacing(12);
    column->addWidget(service_widgets::titlePlate(texts::kSettingsTitle, 18, this), 0, Qt::AlignHCenter);
    // addSpacing adds to the layout's own spacing, so 25 - 12 = 13 extra pixels leave exactly 25
    // between the title and the first row.
    column->addSpacing(25 - column->spacing());
    // Music and Sound both use this handler, so a tap on either toggles the same provider-wide
    // mute.
    auto flipMute = [this, &games] {
        HomeDialogs::playSound(this);
        games.toggleMute();
        // If the provider also emits changed, the second redraw finds every switch already in
        // place and does nothing.
        redraw();
    };
    column->addWidget(buildSwitch(QStringLiteral("🎵"), texts::kMusic, Music, flipMute));
    column->addWidget(buildSwitch(QStringLiteral("🎚"), texts::kSound, Sound, flipMute));
    column->addWidget(buildSwitch(QStringLiteral("⚡"), texts::kEffects, Effects, [this] {
        HomeDialogs::playSound(this);
        // This flag lives only in this panel and starts at true again each time the panel is
        // built.
        m_effects = !m_effects;
        redraw();
    }));
    column->addWidget(buildSwitch(QStringLiteral("🎬"), texts::kNotices, Notices, [this] {
        HomeDialogs::playSound(this);
        m_notices = !m_notices;
        redraw();
    }));
    // The stretch pushes the version label down to the bottom edge.
    column->addStretch();
    column->addWidget(service_widgets::label(texts::kVersion, 0x8AFFFFFF, 12, QFont::Normal, this), 0,
                      Qt::AlignLeft);
    connect(m_close, &QPushButton::clicked, this, [this] {
        HomeDialogs::playSound(this);
        m_handle.close();
    });
    // The mute is the hall's: a change made elsewhere shows here too.
    connect(&games, &GameProvider::changed, this, &SettingsDialog::redraw);
    // The close button was made before the layout's widgets, which stack above it; raising it
    // keeps it clickable where it overlaps them.
    m_close->raise();
    // Sets the switches to the provider's current mute before the panel is first shown.
    redraw();
}

SettingsDialog::~SettingsDialog() = default;

DialogHandle SettingsDialog::open(QWidget* context)
{
    DialogHost* host = DialogHost::of(context);
    // Without a host, no dialog is made and an empty handle comes back.
    if (!host)
        return {};
    auto* dialog = new SettingsDialog;
    DialogOptions options;
    options.barrierColor = QColor::fromRgba(dialog_style::kBarrier);
    options.openingMs = style::kDialogOpeningMs;
    // The handle is stored on the dialog before returning, because the close button's handler
    // closes through it.
    dialog->m_handle = host->open(dialog, options);
    return dialog->m_handle;
}

QWidget* SettingsDialog::buildSwitch(const QString& icon, const QString& label, Row row,
                                     const std::function<void()>& tap)
{
    auto* line = new QWidget(this);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->setSpacing(15);
    layout->addWidget(service_widgets::label(icon, style::kYellowAccent, 18, QFont::Normal, line));
    layout->addWidget(service_widgets::label(label, 0xFFFFFFFF, 16, QFont::Bold, line));
    layout->addStretch();
    auto* pill = new SettingsSwitch(line);
    layout->addWidget(pill);
    // redraw reads all four slots, so every Row must be built here before the first redraw.
    m_switches[row] = pill;
    connect(pill, &SettingsSwitch::tapped, this, tap);
    return line;
}

void SettingsDialog::redraw()
{
    // A single mute drives two switches: both show on while sound is not muted.
    const bool muted = provider<GameProvider>().isMuted();
    m_switches[Music]->setOn(!muted);
    m_switches[Sound]->setOn(!muted);
    m_switches[Effects]->setOn(m_effects);
    m_switches[Notices]->setOn(m_notices);
}

void SettingsDialog::resizeEvent(QResizeEvent* /*event*/)
{
    // The button sits flush in the top-right corner. For example, 450 - 36 puts it at x 414.
    m_close->move(width() - m_close->width(), 0);
}

void SettingsDialog::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(style::kPanelRed));
    p.drawRoundedRect(QRectF(rect()), 12, 12);
}
