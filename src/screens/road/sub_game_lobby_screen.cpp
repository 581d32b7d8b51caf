/*
 * Shows a top-level game's rooms as cards in a PageStrip, five per page, over a background chosen
 * from hall assets. rebuild re-reads the rooms from GameProvider on each change, resets the pager
 * and lays out. layOut places the pager, the back button and the side arrows, showing each arrow
 * only where a page lies that way. Tapping a card pushes a seat screen behind a timed lock, and
 * wheel events over the pager turn pages with an animation.
 */
#include "screens/road/sub_game_lobby_screen.h"

#include "platform/clock.h"
#include "platform/env.h"
#include "providers/auth_provider.h"
#include "providers/game_provider.h"
#include "providers/provider_scope.h"
#include "screens/road/game_seat_screen.h"
#include "screens/road/page_controls.h"
#include "screens/road/page_strip.h"
#include "screens/road/paint.h"
#include "screens/road/rules.h"
#include "screens/road/style.h"
#include "screens/road/texts.h"
#include "shell/desktop_scroll_behavior.h"
#include "shell/navigator.h"
#include "shell/page_chrome.h"
#include "widgets/game_card.h"
#include "widgets/painted_button.h"
#include "widgets/screen_paint.h"

#include <QPainter>
#include <QPointer>
#include <QWheelEvent>

#include <cmath>

using namespace road_style;

namespace {
const QString kPackagedBackground = QStringLiteral("assets/images/bg.png");
const QString kBackButton = QStringLiteral("assets/images/back_button.png");
const QString kRightArrow = QStringLiteral("assets/images/right_arrow.png");
// An alpha of 0x66 makes the arrows' pink glow semi-transparent.
constexpr QRgb kPinkGlow = 0x66FF80AB;
} // namespace

SubGameLobbyScreen::SubGameLobbyScreen(GameModel game, QList<GameModel> allGames, QWidget* parent)
    : Page(parent), m_game(std::move(game)), m_allGames(std::move(allGames))
{
    // paintEvent covers every pixel, starting with black, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_backPicture.setSource(kBackButton, this);
    m_arrowPicture.setSource(kRightArrow, this);
    m_pager = new PageStrip(this);
    // The filter routes wheel events over the pager to scrollSubLobbyBy.
    m_pager->installEventFilter(this);
    // Arrow visibility depends on the current page, so each page change re-runs layOut.
    connect(m_pager, &PageStrip::currentPageChanged, this, [this] { layOut(); });

    m_back = page_controls::backButton(this, this, m_backPicture, {1.5, 24, 0.6});
    const auto arrow = [this](bool left) {
        return page_controls::sideArrow(this, m_arrowPicture, left, kPinkGlow, 36, [this, left] { turnPage(left); });
    };
    m_leftArrow = arrow(true);
    m_rightArrow = arrow(false);
    // The factory is a process-wide static. Without one set, the screen has no chrome and every
    // m_chrome use below is skipped.
    if (chromeFactory())
        m_chrome = chromeFactory()(this);
    m_background.setLoadEnded([this] {
        if (m_chrome)
            m_chrome->backdropChanged();
    });
    // Any change in the hall's games rebuilds the room list and its pages.
    connect(&provider<GameProvider>(), &GameProvider::changed, this, [this] { rebuild(); });
    if (m_chrome)
        connect(&provider<AuthProvider>(), &AuthProvider::changed, m_chrome, &PageChrome::refresh);
    rebuild();
}

SubGameLobbyScreen::~SubGameLobbyScreen() = default;

SubGameLobbyScreen::ChromeFactory& SubGameLobbyScreen::chromeFactory()
{
    static ChromeFactory factory;
    return factory;
}

void SubGameLobbyScreen::setChromeFactory(ChromeFactory factory)
{
    chromeFactory() = std::move(factory);
}

QList<GameModel> SubGameLobbyScreen::currentSubGames() const
{
    return m_rooms;
}

int SubGameLobbyScreen::totalPages() const
{
    return road_rules::totalPages(static_cast<int>(m_rooms.size()), kRoomsPerPage);
}

int SubGameLobbyScreen::currentPage() const
{
    return m_pager->currentPage();
}

QWidget* SubGameLobbyScreen::sideArrow(bool left) const
{
    QWidget* arrow = left ? m_leftArrow : m_rightArrow;
    // isVisibleTo(this) checks the arrow's own visibility relative to the screen, so a hidden
    // arrow returns null even while the screen itself is not shown.
    return arrow->isVisibleTo(this) ? arrow : nullptr;
}

QWidget* SubGameLobbyScreen::backButton() const
{
    return m_back;
}

QList<GameCard*> SubGameLobbyScreen::cards() const
{
    // Only pages already made hold cards, because PageStrip makes pages on demand.
    return m_pager->findChildren<GameCard*>();
}

QRect SubGameLobbyScreen::band() const
{
    // The height is clamped to 0 when the window is shorter than 161 px (75 + 86).
    return QRect(0, kRoomBandTop, width(), std::max(0, height() - kRoomBandTop - kRoomBandBottom));
}

void SubGameLobbyScreen::rebuild()
{
    const GameProvider& hall = provider<GameProvider>();
    // The provider's games are used once it has any; until then, the list given at construction is
    // used.
    m_rooms = road_rules::childrenOf(m_game, road_rules::sourceGames(hall.games(), m_allGames));
    QString background;
    // The first non-empty value wins, in order: the game-screen background, the hall background,
    // then the packaged picture.
    for (const QString& value : {hall.asset(QStringLiteral("gameScreenBg")), hall.asset(QStringLiteral("hallBgUrl")),
                                 kPackagedBackground})
        if (!value.isEmpty()) {
            background = value;
            break;
        }
    // Reloading only when the address changes avoids restarting the picture load on every provider
    // change.
    if (background != m_background.address()) {
        m_background.setSource(background, this);
        if (m_chrome)
            m_chrome->backdropChanged();
    }
    // setPages drops the pages made so far, so cards are rebuilt from the new room list when each
    // page is next reached.
    m_pager->setPages(totalPages(), [this](QWidget* page, int index) { buildPage(page, index); });
    if (m_chrome)
        m_chrome->refresh();
    layOut();
    update();
}

void SubGameLobbyScreen::buildPage(QWidget* page, int index)
{
    const auto [first, end] = road_rules::pageRange(index, static_cast<int>(m_rooms.size()), kRoomsPerPage);
    QList<GameCard*> cards;
    for (int i = first; i < end; ++i) {
        const GameModel room = m_rooms.at(i);
        // Each card captures its room by value, so a later rebuild that replaces m_rooms does not
        // change what the tap opens. The new and hot flags come from the parent game, not from the
        // room.
        cards.append(new GameCard(room, [this, room] { openSeatScreen(room); }, m_game.isNew(), m_game.isHot(), page));
    }
    // Each card stands in its fifth of the band, at the bottom, 8 px above the band's edge, and
    // follows the page's size.
    page_controls::layOutOnResize(page, [page, cards] {
        // With a 1000 px page, each slot is 200 px and card i is centred at 200i + 100. The band
        // height leaves out the cards' frame overflow.
        const double slot = page->width() / static_cast<double>(kRoomsPerPage);
        const double bandHeight = page->height() - GameCard::kOverflow.bottom();
        const double cardHeight = std::max(0.0, bandHeight - 32);
        const double cardWidth = road_rules::roomCardWidth(slot, bandHeight);
        for (int i = 0; i < cards.size(); ++i) {
            const double left = i * slot + (slot - cardWidth) / 2;
            cards.at(i)->placeCard(QRectF(left, bandHeight - kRoomCardBelow - cardHeight, cardWidth, cardHeight).toRect());
        }
    });
}

void SubGameLobbyScreen::layOut()
{
    const QRect content = band();
    // The cards' frames reach below the band.
    m_pager->setGeometry(content.adjusted(0, 0, 0, GameCard::kOverflow.bottom()));
    m_back->setGeometry(kRoomBackLeft, kRoomBackTop, kRoomBackSize, kRoomBackSize);
    page_controls::placeSideArrows(m_leftArrow, m_rightArrow, size(), kRoomArrowInset, kRoomArrowSize);
    const bool hasRooms = !m_rooms.isEmpty();
    m_leftArrow->setVisible(hasRooms && currentPage() > 0);
    m_rightArrow->setVisible(hasRooms && currentPage() < totalPages() - 1);
    if (m_chrome)
        m_chrome->layOut();
    // Lowering the pager and raising the controls keeps the back button and arrows above the cards
    // after each layout.
    m_pager->lower();
    m_back->raise();
    m_leftArrow->raise();
    m_rightArrow->raise();
}

void SubGameLobbyScreen::turnPage(bool left)
{
    page_controls::turnPage(m_pager, totalPages(), left);
}

void SubGameLobbyScreen::scrollSubLobbyBy(double delta)
{
    // Nothing happens for a zero delta, a hidden pager or a single page. Only one page is turned
    // per event, whatever the size of the delta.
    if (delta == 0 || !m_pager->isVisible() || totalPages() <= 1)
        return;
    const int page = currentPage();
    // At either end, the wheel does nothing.
    if (delta > 0 && page < totalPages() - 1)
        m_pager->animateToPage(page + 1, kWheelPageMs, platform::Curve::easeOut());
    else if (delta < 0 && page > 0)
        m_pager->animateToPage(page - 1, kWheelPageMs, platform::Curve::easeOut());
}

void SubGameLobbyScreen::openSeatScreen(const GameModel& room)
{
    provider<GameProvider>().playClickSound();
    navigateToSeat(room);
}

void SubGameLobbyScreen::navigateToSeat(const GameModel& room)
{
    // Taps are ignored while the lock is held or while this screen is not current, so a double tap
    // pushes only one seat screen.
    if (m_isNavigating || !isCurrent())
        return;
    m_isNavigating = true;
    // The QPointer lets the timer callback skip clearing the lock if the screen has already been
    // destroyed.
    QPointer<SubGameLobbyScreen> self(this);
    platform::Env::get().clock().singleShot(this, kRoomNavigationLockMs, [self] {
        if (self)
            self->m_isNavigating = false;
    });
    navigator()->push(new GameSeatScreen(room, m_allGames), Transition::fade(kSeatFadeMs, kSeatReturnFadeMs));
}

bool SubGameLobbyScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        scrollSubLobbyBy(DesktopScrollBehavior::wheelDelta(wheel->pixelDelta(), wheel->angleDelta()));
        // Every wheel event that reaches the filter is consumed, even when no page turn follows.
        return true;
    }
    return Page::eventFilter(watched, event);
}

void SubGameLobbyScreen::onRemoved()
{
    if (m_chrome)
        m_chrome->stop();
}

void SubGameLobbyScreen::onShown()
{
    provider<GameProvider>().playBgm(true);
}

void SubGameLobbyScreen::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    // Painting black first means neither a loading picture nor a failed one leaves pixels
    // unpainted.
    p.fillRect(rect(), Qt::black);
    if (m_background.isReady()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(rect()), m_background.image());
    } else if (m_background.needsFallback()) {
        road_paint::drawRadialFallback(p, rect(), kRoomFallbackCentre, kRoomFallbackEdge);
    }
    if (m_rooms.isEmpty()) {
        p.setFont(screen_paint::styled(24, QFont::Bold));
        p.setPen(QColor(0, 0, 0, 160));
        // A dark copy of the text, offset 1 px right and 2 px down and drawn first, shadows the
        // yellow text on any backdrop.
        p.drawText(band().translated(1, 2), Qt::AlignCenter, road_texts::kNoRoomsYet);
        p.setPen(QColor::fromRgba(0xFFFFEB3B));
        p.drawText(band(), Qt::AlignCenter, road_texts::kNoRoomsYet);
    }
}

void SubGameLobbyScreen::resizeEvent(QResizeEvent* /*event*/)
{
    layOut();
}
