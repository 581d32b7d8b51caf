/*
 * Shows the hall's level-0 games as a horizontal strip of cards. When there are no games it shows
 * either a message with a refresh button or a spinner. The provider's changed signal drives
 * rebuild, which filters the games again, drops every card and lays the strip out anew.
 * layOutStrip sizes the strip from the card size, then syncVisibleCards creates cards only for the
 * indices in view and deletes the rest, so m_cards is a sparse map keyed by game index. Wheel
 * notches become eased scroll animations, and a drag past an end offsets the strip by
 * m_overscroll, which springs back once released. A tap goes through routeFor to a factory held in
 * a process-wide static map, and the navigator pushes the page that factory makes.
 */
#include "screens/hall/game_lobby_screen.h"

#include "platform/anim_controller.h"
#include "platform/env.h"
#include "providers/game_provider.h"
#include "providers/provider_scope.h"
#include "screens/hall/chrome.h"
#include "screens/hall/home_style.h"
#include "screens/hall/home_texts.h"
#include "screens/road/routes.h"
#include "screens/road/sub_game_lobby_screen.h"
#include "shell/desktop_scroll_behavior.h"
#include "shell/message_bar.h"
#include "shell/navigator.h"
#include "shell/page.h"
#include "widgets/busy_spinner.h"
#include "widgets/custom_home_widgets.h"
#include "widgets/game_card.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// One wheel notch (120 eighths of a degree) moves the strip this far.

std::map<GameLobbyScreen::Route, GameLobbyScreen::ScreenFactory>& screenFactories()
{
    // The map is a function-local static, so it exists before the first registration whatever the
    // static initialisation order, and every lobby instance shares it.
    static std::map<GameLobbyScreen::Route, GameLobbyScreen::ScreenFactory> factories;
    return factories;
}

} // namespace

// m_strip starts without a parent; the scroll area adopts it once it is set as the scroll area's
// widget.
GameLobbyScreen::GameLobbyScreen(QWidget* parent)
    : QWidget(parent), m_scrollArea(new QScrollArea(this)), m_strip(new QWidget), m_empty(new QWidget(this)),
      m_emptyText(new QLabel(home_texts::kNoGames, m_empty)),
      m_refresh(new QPushButton(home_texts::kRefresh, m_empty)),
      m_scrollAnim(
          new platform::AnimController(platform::Env::get().clock(), home_style::kScrollAnimMs, this)),
      m_bounceBack(
          new platform::AnimController(platform::Env::get().clock(), home_style::kBounceBackMs, this)),
      m_spinner(new BusySpinner(QColor::fromRgba(home_style::kSpinnerAmber), 36, this))
{
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setStyleSheet(QStringLiteral("background: transparent;"));
    m_scrollArea->viewport()->setAutoFillBackground(false);
    m_strip->setAutoFillBackground(false);
    m_scrollArea->setWidget(m_strip);
    // The viewport's wheel events are taken in eventFilter, so a notch starts an animated scroll
    // instead of the scroll area's own step.
    m_scrollArea->viewport()->installEventFilter(this);
    // A drag past either end reports the distance beyond the end and whether the pointer was
    // released.
    DesktopScrollBehavior::apply(
        m_scrollArea, [this](const QPointF& beyond, bool released) { overshoot(beyond, released); });
    // Every change of scroll value, whether animated or dragged, refreshes the window of live
    // cards and re-places the strip, so the overscroll offset stays applied on top of the scroll
    // position.
    connect(m_scrollArea->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        syncVisibleCards();
        placeStrip();
    });

    m_emptyText->setTextFormat(Qt::PlainText);
    QFont font = m_emptyText->font();
    font.setPixelSize(home_style::kNoGamesSize);
    m_emptyText->setFont(font);
    m_emptyText->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    auto* emptyLayout = new QVBoxLayout(m_empty);
    emptyLayout->addStretch();
    emptyLayout->addWidget(m_emptyText, 0, Qt::AlignHCenter);
    emptyLayout->addSpacing(home_style::kNoGamesGap);
    emptyLayout->addWidget(m_refresh, 0, Qt::AlignHCenter);
    emptyLayout->addStretch();
    // No click sound: the refresh is one of the silent controls.
    connect(m_refresh, &QPushButton::clicked, this, [] { provider<GameProvider>().loadGames(); });

    // Each frame interpolates between the start and target that scrollBy captured. For example,
    // going from 0 to 400 at eased 0.5 sets the bar to 200.
    connect(m_scrollAnim, &platform::AnimController::valueChanged, this, [this](double value) {
        const double eased = platform::Curve::easeOut().transform(value);
        m_scrollArea->horizontalScrollBar()->setValue(
            static_cast<int>(std::lround(m_scrollFrom + (m_scrollTo - m_scrollFrom) * eased)));
    });
    // The pull decays from its value at release down to 0. With m_bounceFrom at 60 and eased 0.25,
    // the overscroll is 45.
    connect(m_bounceBack, &platform::AnimController::valueChanged, this, [this](double value) {
        m_overscroll = m_bounceFrom * (1.0 - platform::Curve::easeOut().transform(value));
        placeStrip();
    });
    // The call below builds the initial state from whatever list the provider holds now.
    connect(&provider<GameProvider>(), &GameProvider::changed, this, &GameLobbyScreen::rebuild);
    rebuild();
}

GameLobbyScreen::~GameLobbyScreen() = default;

void GameLobbyScreen::setScreenFactory(Route route, ScreenFactory factory)
{
    // This replaces any factory already set for the route, for every lobby at once.
    screenFactories()[route] = std::move(factory);
}

void GameLobbyScreen::useRoadRoutes()
{
    setScreenFactory(Route::RoomList, road_routes::roomList);
    setScreenFactory(Route::SeatScreen, road_routes::seatScreen);
    // Sub-lobby pages wear a chrome with no marquee, in its room-list variant.
    SubGameLobbyScreen::setChromeFactory([](Page* page) { return new HallChrome(page, {false, true}); });
}

QList<GameModel> GameLobbyScreen::lobbyGames(const QList<GameModel>& all)
{
    QList<GameModel> games;
    // copy_if keeps the level-0 games in their original order.
    std::copy_if(all.begin(), all.end(), std::back_inserter(games),
                 [](const GameModel& g) { return g.level() == 0; });
    return games;
}

QSizeF GameLobbyScreen::cardSize(int bandHeight, int screenWidth)
{
    // The card's height is the band less the inset, floored at 0 for a band shorter than the
    // inset.
    const double height = std::max(0, bandHeight - home_style::kCardHeightInset);
    const double upper = std::max(0.0, home_style::kCardMaxWidthFraction * screenWidth);
    // On a screen narrower than about 684 px the width limit falls below the minimum; the
    // limit wins so that the strip keeps its proportion.
    const double lower = std::min<double>(home_style::kCardMinWidth, upper);
    // The width follows the aspect ratio, held between lower and upper. When upper is below the
    // minimum, lower equals upper and the width is exactly that limit.
    return {std::clamp(home_style::kCardAspect * height, lower, upper), height};
}

GameLobbyScreen::Route GameLobbyScreen::routeFor(const GameModel& game, const QList<GameModel>& allGames,
                                                 const QString& seatsCategory)
{
    // Children are looked for in the whole list, not just the level-0 games, so a game with no
    // child anywhere has no rooms.
    const bool hasChildren = std::any_of(allGames.begin(), allGames.end(),
                                         [&game](const GameModel& g) { return g.isChildOf(game); });
    if (!hasChildren)
        return Route::NoRooms;
    return game.category() == seatsCategory ? Route::SeatScreen : Route::RoomList;
}

int GameLobbyScreen::scrollOffset() const
{
    return m_scrollArea->horizontalScrollBar()->value();
}

int GameLobbyScreen::maxScrollOffset() const
{
    return m_scrollArea->horizontalScrollBar()->maximum();
}

QList<GameCard*> GameLobbyScreen::cards() const
{
    QList<GameCard*> made;
    for (const auto& [index, card] : m_cards)
        if (card)
            made.append(card);
    return made;
}

void GameLobbyScreen::rebuild()
{
    const GameProvider& hall = provider<GameProvider>();
    m_games = lobbyGames(hall.games());
    // Every card is deleted because an index may now stand for a different game; layOutStrip then
    // recreates the cards in view. A card already destroyed elsewhere leaves a null QPointer, and
    // deleting that null does nothing.
    for (auto& [index, card] : m_cards)
        delete card.data();
    m_cards.clear();
    const bool hasGames = !m_games.isEmpty();
    m_scrollArea->setVisible(hasGames);
    // The spinner shows only while the list is empty and still loading. An empty list that is not
    // loading shows the message and refresh button, and any game hides both.
    const bool loading = !hasGames && hall.isLoading();
    m_empty->setVisible(!hasGames && !loading);
    m_spinner->setVisible(loading);
    layOutStrip();
    update();
}

QRect GameLobbyScreen::cardBox(int index) const
{
    const int w = static_cast<int>(std::lround(m_cardSize.width()));
    const int h = static_cast<int>(std::lround(m_cardSize.height()));
    // Cards sit at a fixed pitch of width plus gap after the start space, bottom-aligned at the
    // band's bottom less kStripBottomSpace. Their frame overflow then ends exactly at the widget's
    // bottom, which lies kBelowBand below the band.
    return {home_style::kStripEndSpace + index * (w + home_style::kCardGap),
            bandHeight() - home_style::kStripBottomSpace - h, w, h};
}

void GameLobbyScreen::layOutStrip()
{
    m_empty->setGeometry(rect());
    m_spinner->move(width() / 2 - m_spinner->width() / 2, height() / 2 - m_spinner->height() / 2);
    m_scrollArea->setGeometry(rect());
    m_cardSize = cardSize(bandHeight(), width());
    const int count = static_cast<int>(m_games.size());
    const int w = static_cast<int>(std::lround(m_cardSize.width()));
    // For example, 3 cards of 200 px take both end spaces, plus 600, plus 2 gaps.
    const int stripWidth =
        2 * home_style::kStripEndSpace + count * w + std::max(0, count - 1) * home_style::kCardGap;
    // The strip is at least the viewport's width, so a short strip fills the view and its maximum
    // scroll is 0.
    m_strip->resize(std::max(stripWidth, m_scrollArea->viewport()->width()), height());
    for (auto& [index, card] : m_cards)
        if (card)
            card->placeCard(cardBox(index));
    syncVisibleCards();
}

void GameLobbyScreen::syncVisibleCards()
{
    // This guards the pitch division below and avoids making cards before a card width is known.
    if (m_games.isEmpty() || m_cardSize.width() <= 0)
        return;
    const int pitch = static_cast<int>(std::lround(m_cardSize.width())) + home_style::kCardGap;
    // The window is widened by the card overflow on each side, so a card whose frame still reaches
    // into view is kept. For example, with pitch 220, end space 40, overflow 10 each side, offset
    // 500 and viewport 800, left is 450 and first is 2, right is 1310 and last is 5.
    const int left = scrollOffset() - home_style::kStripEndSpace - GameCard::kOverflow.right();
    const int right = scrollOffset() + m_scrollArea->viewport()->width() + GameCard::kOverflow.left();
    const int first = std::max(0, left / pitch);
    // last is capped at the final game's index, and a negative left is raised to index 0 on the
    // line above.
    const int last = std::min(static_cast<int>(m_games.size()) - 1, right / pitch);
    // Cards outside the window are deleted, and erase returns the next entry, so the loop
    // continues safely.
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        if (it->first < first || it->first > last) {
            delete it->second.data();
            it = m_cards.erase(it);
        } else {
            ++it;
        }
    }
    for (int index = first; index <= last; ++index) {
        // A card already in the window is kept, so scrolling only creates the cards that enter the
        // view.
        if (m_cards.count(index))
            continue;
        // The game is copied, so the tap lambda does not depend on m_games, which rebuild
        // replaces.
        const GameModel game = m_games.at(index);
        // The tap reads the provider's full list at tap time, not m_games, so routeFor sees
        // children at every level.
        auto* card = new GameCard(
            game, [this, game] { openSubLobby(game, provider<GameProvider>().games()); }, false, false,
            m_strip);
        card->placeCard(cardBox(index));
        card->show();
        m_cards[index] = card;
    }
}

void GameLobbyScreen::scrollBy(double delta)
{
    // A hidden lobby, or one showing no strip, ignores the wheel.
    if (!isVisible() || !m_scrollArea->isVisible())
        return;
    // During an animation a new notch adds to the pending target, so quick notches accumulate. For
    // example, with target 300, delta 120 and maximum 380, the new target is 380 and the animation
    // restarts from the current position.
    const double base = m_scrollAnim->isAnimating() ? m_scrollTo : scrollOffset();
    m_scrollFrom = scrollOffset();
    m_scrollTo = std::clamp(base + delta, 0.0, static_cast<double>(maxScrollOffset()));
    m_scrollAnim->forward(0.0);
}

int GameLobbyScreen::bandHeight() const
{
    // HomeScreen makes this widget kBelowBand taller than the band, so the band is recovered by
    // subtracting it, floored at 0.
    return std::max(0, height() - kBelowBand);
}

void GameLobbyScreen::overshoot(const QPointF& beyond, bool released)
{
    if (released) {
        // On release the current pull becomes the spring-back's start; with no pull, no animation
        // runs.
        m_bounceFrom = m_overscroll;
        if (m_overscroll != 0)
            m_bounceBack->forward(0.0);
        return;
    }
    // A new drag takes over from a running spring-back.
    m_bounceBack->stop();
    // The strip follows a pull past its end at a fraction of the pointer's travel.
    m_overscroll = beyond.x() * home_style::kOverscrollResistance;
    placeStrip();
}

void GameLobbyScreen::placeStrip()
{
    // This overrides the scroll area's own placement by adding the overscroll. For example, at
    // offset 0 with overscroll -30, the strip moves 30 px to the right.
    m_strip->move(-scrollOffset() - static_cast<int>(std::lround(m_overscroll)), 0);
}

void GameLobbyScreen::openSubLobby(const GameModel& game, const QList<GameModel>& allGames)
{
    // The click sound plays even when the tap turns out to lead nowhere.
    provider<GameProvider>().playClickSound();
    const Route route = routeFor(game, allGames);
    if (route == Route::NoRooms) {
        // Without a MessageBar above this widget, the no-rooms message is skipped.
        if (MessageBar* bar = MessageBar::of(this))
            bar->showMessage(home_texts::kNoRooms, QColor::fromRgba(home_style::kNoRoomsBackground));
        return;
    }
    const auto found = screenFactories().find(route);
    Navigator* navigator = Navigator::of(this);
    // With no factory, an empty factory or no navigator, the tap does nothing beyond the sound.
    if (found == screenFactories().end() || !found->second || !navigator)
        return;
    // A factory may return null, and then nothing is pushed.
    if (Page* page = found->second(game, allGames))
        navigator->push(page, CloudCurtainTransition::route());
}

bool GameLobbyScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The wheel event is consumed, so the scroll area does not scroll a second time.
    if (watched == m_scrollArea->viewport() && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        scrollBy(DesktopScrollBehavior::wheelDelta(wheel->pixelDelta(), wheel->angleDelta()));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void GameLobbyScreen::resizeEvent(QResizeEvent* /*event*/)
{
    // Any resize recomputes the card size, the strip width and the visible cards.
    layOutStrip();
}
