#pragma once

#include "shell/page.h"

#include "widgets/picture_slot.h"

#include <QCoro/QCoroTask>

namespace platform {
class AnimController;
}

// The first screen: loads the assets document, starts the game list, runs a 1200 ms bar, and
// once the bar, a 500 ms minimum and the assets load have all finished replaces itself, once,
// with the landing screen. It never reads a stored sign-in.
//
// Its first frame shows only the bar and the status text: the shared hall state (with its audio
// players), the pictures and the first request (with its keyring read) start once that frame is
// on screen, or after a short bound when the window is never painted.
class SplashScreen final : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SplashScreen)
public:
    explicit SplashScreen(QWidget* parent = nullptr);
    ~SplashScreen() override;

    bool isReady() const { return m_isReady; }
    int percent() const;
    QString statusText() const;

protected:
    void onShown() override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Everything the first frame does not show; runs once.
    void start();
    QCoro::Task<> bootstrap();
    QCoro::Task<> initializeApp();
    void showAssets();

    platform::AnimController* m_progress;
    bool m_isReady = false;
    bool m_navigated = false;
    bool m_painted = false;
    bool m_started = false;
    PictureSlot m_packagedBackground;
    PictureSlot m_landingBg;
    PictureSlot m_loadingBg;
    PictureSlot m_logo;
    PictureSlot m_barFrame;
    PictureSlot m_barFill;
};
