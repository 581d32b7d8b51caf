#pragma once

#include "shell/page.h"

#include "widgets/picture_slot.h"

#include <QCoro/QCoroTask>

namespace platform {
class AnimController;
}

// Between a sign-in and the home hall: stops the hall music, runs a 4 s bar, waits at least 4 s
// and then up to 40 rounds of 200 ms for the game list, and replaces itself, once, with the home
// screen (also when the list is still empty).
class GameLoadingScreen final : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GameLoadingScreen)
public:
    explicit GameLoadingScreen(QWidget* parent = nullptr);
    ~GameLoadingScreen() override;

    int percent() const;
    bool isContentShown() const { return m_showContent; }
    // The logo's and bottom block's opacity, 0 until the content shows.
    double contentOpacity() const;

protected:
    void onShown() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<> loadDataAndAnimate();

    platform::AnimController* m_progress;
    platform::AnimController* m_contentFade;
    bool m_navigated = false;
    bool m_showContent = false;
    qint64 m_startTime = 0;
    PictureSlot m_background;
    PictureSlot m_networkBackground;
    PictureSlot m_logo;
    PictureSlot m_barFrame;
    PictureSlot m_barFill;
};
