#pragma once

#include <QWidget>

namespace platform {
class AnimController;
}

// A yellow double down arrow bobbing up and down for as long as it is shown.
class BouncingArrow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BouncingArrow)
public:
    explicit BouncingArrow(QWidget* parent = nullptr);
    ~BouncingArrow() override;

    // The vertical shift now, -10 .. +10.
    double shift() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // A page covered by another is hidden: its arrows hold still until it shows again.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    platform::AnimController* m_anim;
};
