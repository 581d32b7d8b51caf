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
    QCoro::Task<> bootstrap();
    QCoro::Task<> initializeApp();
    void showAssets();

    platform::AnimController* m_progress;
    bool m_isReady = false;
    bool m_navigated = false;
    PictureSlot m_packagedBackground;
    PictureSlot m_landingBg;
    PictureSlot m_loadingBg;
    PictureSlot m_logo;
    PictureSlot m_barFrame;
    PictureSlot m_barFill;
};
