#pragma once

#include "models/game_model.h"
#include "platform/clock.h"
#include "shell/page.h"
#include "widgets/picture_slot.h"

#include <QList>
#include <QPointer>

#include <QCoro/QCoroTask>

class NoInternetOverlay;
class PageStrip;
class PaintedButton;
namespace platform {
class Timer;
}

// The machine hall of one room: its machines four to a page, each with a chair in front; a free
// machine shows a bouncing arrow, a taken one a seated avatar. A tap on a free machine takes its
// seat and opens the game through the transition screen; back from the game, the seat is left.
class GameSeatScreen final : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GameSeatScreen)
public:
    GameSeatScreen(GameModel game, QList<GameModel> allGames, QWidget* parent = nullptr);
    ~GameSeatScreen() override;

    const GameModel& game() const { return m_game; }
    // The machines now, in seat order.
    QList<GameModel> seatGames() const;
    int totalPages() const;
    int currentPage() const;
    bool isOffline() const { return m_isOffline; }
    PageStrip* pager() const { return m_pager; }
    // The page selector's label; empty when there are no machines.
    QString pageLabel() const;
    // The label of the menu entry for page (0-based).
    QString pageEntry(int page) const;
    QWidget* backButton() const;
    QWidget* sideArrow(bool left) const;
    QWidget* pageSelector() const;

    // Runs the tap on machine as a tap on its slot does.
    void tapMachine(const GameModel& machine);
    // Moves the pager to page as the selector's menu does.
    void choosePage(int page);

protected:
    void onShown() override;
    void onRemoved() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void layOut();
    void buildPage(QWidget* page, int index);
    void turnPage(bool left);
    void showPageMenu();
    void setOffline(bool offline);
    QCoro::Task<> checkInternetInitially();
    void startConnectivityRetry();
    QCoro::Task<> pollConnectivity();
    QCoro::Task<> openActualGame(GameModel latest);

    GameModel m_game;
    QList<GameModel> m_allGames;
    QList<GameModel> m_machines;
    QStringList m_adminAvatars;
    bool m_isTapLocked = false;
    // An occupation and its route are under way; a further tap starts none.
    bool m_isOpening = false;
    bool m_isOffline = false;
    bool m_pollRunning = false;
    QPointer<platform::Timer> m_connectivityRetryTimer;
    PageStrip* m_pager;
    PaintedButton* m_back;
    PaintedButton* m_leftArrow;
    PaintedButton* m_rightArrow;
    PaintedButton* m_selector;
    QWidget* m_content;
    QPointer<NoInternetOverlay> m_overlay;
    PictureSlot m_background;
    PictureSlot m_backPicture;
    PictureSlot m_arrowPicture;
    PictureSlot m_chairPicture;
    PictureSlot m_packagedChair;
};
