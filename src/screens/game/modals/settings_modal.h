#pragma once

#include "widgets/picture_slot.h"

#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>

namespace platform {
class AnimController;
}

namespace gameplay {

// The game screen's sound settings: a dark surround over the whole page and, centred and scaled
// about the page centre, a panel with two switches (music, effects) and a close control. The panel
// shows the game's picture when it has one, else the built-in look. It only reports taps; the
// page turns them into the state's handlers.
class SettingsModal final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsModal)
public:
    struct Model {
        // Resolved; empty: the built-in panel.
        QString panelPicture;
        double scale = 1.0;
        bool musicOn = true;
        bool effectsOn = true;
    };
    enum class Control { Close, MusicSwitch, EffectsSwitch };

    explicit SettingsModal(QWidget* parent);
    ~SettingsModal() override;

    // Shown anew: the knobs stand where the switches are, without sliding.
    void open(const Model& model);
    // The same modal brought in line: a switch that changed slides its knob.
    void refresh(const Model& model);

    bool showsPicturePanel() const { return !m_model.panelPicture.isEmpty(); }
    // In the modal's own coordinates, the scale applied.
    QRectF panelRect() const;
    QRectF controlRect(Control control) const;
    // The knob's left edge inside its track, in panel units (2 off, 48 on).
    double knobLeft(Control control) const;

Q_SIGNALS:
    void backdropTapped();
    void closeTapped();
    void musicSwitchTapped();
    void effectsSwitchTapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Where the parts go before the scale.
    struct Layout {
        QRectF panel;
        QRectF close;
        QRectF titleRow;
        QRectF divider;
        QRectF musicRow;
        QRectF effectsRow;
    };
    Layout layout() const;
    QTransform scaleTransform() const;
    std::optional<Control> controlAt(const QPointF& point) const;
    QRectF switchIn(const QRectF& row) const;
    void paintPanel(QPainter& painter, const Layout& parts);
    void paintSwitch(QPainter& painter, const QRectF& track, bool on, double progress) const;
    QPixmap renderBackdrop();
    void setPicture(const QString& address);

    Model m_model;
    PictureSlot m_picture;
    platform::AnimController* m_musicKnob;
    platform::AnimController* m_effectsKnob;
    QPixmap m_backdrop;
    // What the cached backdrop shows: size and picture state.
    QSize m_backdropSize;
    PictureSlot::State m_backdropPicture = PictureSlot::State::Empty;
    QString m_backdropAddress;
    std::optional<Control> m_pressed;
    bool m_pressOnBackdrop = false;
};

} // namespace gameplay
