#pragma once

#include "models/game_model.h"
#include "screens/hall/home_style.h"
#include "widgets/game_card.h"

#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>

class BusySpinner;
class Page;
class QLabel;
class QPushButton;
class QScrollArea;
namespace platform {
class AnimController;
}

// The horizontal strip of the hall's top-level games inside the home's content band. A tap
// opens the game's rooms, or its seats directly for one category, or says it has no rooms yet.
class GameLobbyScreen final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GameLobbyScreen)
public:
    // Games of this category go straight to their seats.
    static inline const QString kSeatsDirectCategory = QStringLiteral("fishing");

    enum class Route { RoomList, SeatScreen, NoRooms };
    // Makes the screen a tapped game opens, given the game and the hall's whole game list.
    using ScreenFactory = std::function<Page*(const GameModel&, const QList<GameModel>&)>;

    // The cards' frames reach this far below the band: the lobby's widget is that much taller
    // than the band it is given.
    static constexpr int kBelowBand = GameCard::kOverflow.bottom() - home_style::kStripBottomSpace;

    explicit GameLobbyScreen(QWidget* parent = nullptr);
    ~GameLobbyScreen() override;

    // The screens behind the room and seat routes; a route without a factory does nothing on a
    // tap (tests put their own).
    static void setScreenFactory(Route route, ScreenFactory factory);
    // Routes the lobby to the road's room list, wearing the hall's chrome, and seat screen.
    static void useRoadRoutes();

    // The strip's first and last positions and where it is now.
    int scrollOffset() const;
    int maxScrollOffset() const;
    // How far a drag has pulled the strip past an end (negative at the start), springing back to
    // 0 once released.
    double overscroll() const { return m_overscroll; }
    // The cards made so far (only those in view are).
    QList<GameCard*> cards() const;

    // ---- rules ----

    // The level-0 games, in list order.
    static QList<GameModel> lobbyGames(const QList<GameModel>& all);
    // A card's size from the band's height and the screen's width; never narrower than the
    // 130 px minimum unless the screen's width limit is narrower still.
    static QSizeF cardSize(int bandHeight, int screenWidth);
    static Route routeFor(const GameModel& game, const QList<GameModel>& allGames,
                          const QString& seatsCategory = kSeatsDirectCategory);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void layOutStrip();
    void syncVisibleCards();
    QRect cardBox(int index) const;
    void scrollBy(double delta);
    int bandHeight() const;
    void overshoot(const QPointF& beyond, bool released);
    void placeStrip();
    void openSubLobby(const GameModel& game, const QList<GameModel>& allGames);

    QList<GameModel> m_games;
    QSizeF m_cardSize;
    QScrollArea* m_scrollArea;
    QWidget* m_strip;
    std::map<int, QPointer<GameCard>> m_cards;
    QWidget* m_empty;
    QLabel* m_emptyText;
    QPushButton* m_refresh;
    platform::AnimController* m_scrollAnim;
    platform::AnimController* m_bounceBack;
    BusySpinner* m_spinner;
    double m_scrollFrom = 0;
    double m_scrollTo = 0;
    double m_overscroll = 0;
    double m_bounceFrom = 0;
};
