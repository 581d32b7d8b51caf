#pragma once

#include "models/game_model.h"
#include "shell/page.h"
#include "widgets/picture_slot.h"

#include <QList>

#include <functional>

class PageStrip;
class PaintedButton;
class GameCard;
class PageChrome;

// The rooms of one top-level game, five to a page, paged with arrows, the wheel or a drag. A tap
// on a room opens its seats.
class SubGameLobbyScreen final : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SubGameLobbyScreen)
public:
    SubGameLobbyScreen(GameModel game, QList<GameModel> allGames, QWidget* parent = nullptr);
    ~SubGameLobbyScreen() override;

    const GameModel& game() const { return m_game; }
    QList<GameModel> currentSubGames() const;
    int totalPages() const;
    int currentPage() const;
    PageStrip* pager() const { return m_pager; }
    QWidget* sideArrow(bool left) const;
    QWidget* backButton() const;
    // The hall's chrome, made by the factory the hall sets; none without one.
    PageChrome* chrome() const { return m_chrome; }
    using ChromeFactory = std::function<PageChrome*(Page*)>;
    static void setChromeFactory(ChromeFactory factory);
    // The room cards of the pages made so far.
    QList<GameCard*> cards() const;

    // Opens the seats of room as a tap on its card does.
    void openSeatScreen(const GameModel& room);
    // The wheel over the band: positive toward the next page.
    void scrollSubLobbyBy(double delta);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void onShown() override;
    void onRemoved() override;

private:
    void rebuild();
    void layOut();
    void buildPage(QWidget* page, int index);
    void turnPage(bool left);
    void navigateToSeat(const GameModel& room);
    QRect band() const;

    GameModel m_game;
    QList<GameModel> m_allGames;
    QList<GameModel> m_rooms;
    bool m_isNavigating = false;
    PageStrip* m_pager;
    static ChromeFactory& chromeFactory();

    PageChrome* m_chrome = nullptr;
    PaintedButton* m_back;
    PaintedButton* m_leftArrow;
    PaintedButton* m_rightArrow;
    PictureSlot m_background;
    PictureSlot m_backPicture;
    PictureSlot m_arrowPicture;
};
