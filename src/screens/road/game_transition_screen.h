#pragma once

#include "models/game_model.h"
#include "platform/clock.h"
#include "screens/road/transition_pictures.h"
#include "shell/page.h"
#include "widgets/picture_slot.h"

#include <QPointer>

#include <QCoro/QCoroTask>

namespace platform {
class AnimController;
class Timer;
} // namespace platform

// Between a taken seat and its game: the game's background with a loading bar while the game's
// pictures are pre-cached, then the game page. When the game page closes, this page closes too.
class GameTransitionScreen final : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GameTransitionScreen)
public:
    explicit GameTransitionScreen(GameModel game, QWidget* parent = nullptr);
    ~GameTransitionScreen() override;

    const GameModel& game() const { return m_game; }
    int totalAssets() const { return m_totalAssets; }
    int loadedAssets() const { return m_loadedAssets; }
    double prewarmProgress() const { return m_prewarmProgress; }
    bool hasNavigated() const { return m_navigated; }
    // The percentage shown: the lower of the bar's curve and the pre-cache progress.
    int shownPercent() const;
    QString statusText() const;

protected:
    void onShown() override;
    void onRemoved() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<> prewarmAllGameAssets();
    QCoro::Task<> precacheOne(QString address);
    void recordAttempt();
    void checkAndNavigate();
    void navigateToGame();
    QString backgroundSource() const;
    void refreshPictures();

    GameModel m_game;
    // The game's animation frames as it decodes them.
    QList<transition_pictures::Picture> m_frames;
    platform::AnimController* m_timerController;
    QPointer<platform::Timer> m_safetyTimer;
    bool m_navigated = false;
    bool m_started = false;
    qint64 m_startTime = 0;
    int m_totalAssets = 0;
    int m_loadedAssets = 0;
    double m_prewarmProgress = 0.0;
    PictureSlot m_background;
    PictureSlot m_frame;
    PictureSlot m_fill;
};
