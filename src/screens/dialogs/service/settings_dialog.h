#pragma once

#include "shell/dialog_host.h"
#include "shell/page.h"

#include <QWidget>

#include <functional>

class QPushButton;
namespace platform {
class AnimController;
}

// One ON / OFF pill; only the pill takes taps. Its knob slides between the ends.
class SettingsSwitch final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsSwitch)
public:
    explicit SettingsSwitch(QWidget* parent = nullptr);

    void setOn(bool on);
    bool isOn() const { return m_on; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_on = true;
    platform::AnimController* m_slide;
};

// The hall's settings panel: music and sound both show and flip the hall-wide mute; effects and
// notices flip flags that live only as long as the panel.
class SettingsDialog final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsDialog)
public:
    enum Row { Music = 0, Sound = 1, Effects = 2, Notices = 3 };

    explicit SettingsDialog(QWidget* parent = nullptr);
    ~SettingsDialog() override;

    static DialogHandle open(QWidget* context);

    SettingsSwitch* switchAt(Row row) const { return m_switches[row]; }
    QPushButton* closeButton() const { return m_close; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildSwitch(const QString& icon, const QString& label, Row row,
                         const std::function<void()>& tap);
    void redraw();

    SettingsSwitch* m_switches[4] = {};
    QPushButton* m_close;
    DialogHandle m_handle;
    bool m_effects = true;
    bool m_notices = true;
};
