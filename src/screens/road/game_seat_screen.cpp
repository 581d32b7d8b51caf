/*
 * Shows the machines of one game as pages of seats, each with its card, a chair and either a
 * bouncing arrow for a free seat or the sitter's avatar. rebuild reads the machine list, admin
 * avatars and chair address from GameProvider, runs at construction and on every provider change,
 * and rebuilds the pages of the PageStrip through buildPage. A tap goes from MachineSlot to
 * tapMachine, which rereads the machine's latest state, then openActualGame occupies the seat,
 * pushes the transition screen and leaves the seat once that route completes. Three flags gate
 * taps: m_isOffline, m_isTapLocked and m_isOpening. When the first connectivity check fails, an
 * overlay covers the screen and a periodic poll removes it once the connection is back.
 */
#include "screens/road/game_seat_screen.h"

#include "platform/clock.h"
#include "platform/env.h"
#include "platform/log.h"
#include "providers/game_provider.h"
#include "providers/network_monitor.h"
#include "providers/provider_scope.h"
#include "screens/game/round/media_urls.h"
#include "screens/road/game_transition_screen.h"
#include "screens/road/page_controls.h"
#include "screens/road/page_strip.h"
#include "screens/road/paint.h"
#include "screens/road/rules.h"
#include "screens/road/style.h"
#include "screens/road/texts.h"
#include "shell/navigator.h"
#include "widgets/bouncing_arrow.h"
#include "widgets/center_message.h"
#include "widgets/game_card.h"
#include "widgets/no_internet_overlay.h"
#include "widgets/painted_button.h"
#include "widgets/safe_image.h"
#include "widgets/screen_paint.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace road_style;

namespace {

// Bundled pictures that the constructor loads into the screen's picture slots; the chair here is
// the second choice, after the provider's chair address.
const QString kHallBackground = QStringLiteral("assets/images/hall_bg.png");
const QString kBackButton = QStringLiteral("assets/images/back_button.png");
const QString kRightArrow = QStringLiteral("assets/images/right_arrow.png");
const QString kPackagedChair = QStringLiteral("assets/images/chair.png");

// Draws a 125 x 135 rounded box, centred horizontally and resting on the bottom of the area; used
// when neither chair picture is ready.
void drawFallbackChair(QPainter& p, const QRectF& area)
{
    const QRectF box(area.center().x() - 62.5, area.bottom() - 135, 125, 135);
    QPainterPath path;
    path.addRoundedRect(box, 40, 20);
    p.setPen(QPen(QColor::fromRgba(kPurpleAccent), 1.5));
    p.setBrush(QColor::fromRgba(kSelectorBottom));
    p.drawPath(path);
}

// Seen from the point 50 above the area's bottom: a 32-wide head ending 2 above it, and a 60 x 36
// body reaching 14 above the bottom.
void drawPersonIcon(QPainter& p, const QRectF& area)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 138));
    const QPointF c(area.center().x(), area.bottom() - 50);
    p.drawEllipse(QRectF(c.x() - 16, c.y() - 34, 32, 32));
    p.drawRoundedRect(QRectF(c.x() - 30, c.y(), 60, 36), 18, 18);
}

// A layer that draws over its siblings below and lets taps through.
class FrontLayer final : public QWidget {
public:
    FrontLayer(std::function<void(QPainter&)> paint, QWidget* parent) : QWidget(parent), m_paint(std::move(paint))
    {
        // Mouse events pass to the widgets below, so the chair never swallows the tap meant for
        // the slot or card.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The painter already has antialiasing and smooth scaling on, so the callback does not
        // need to set them.
        m_paint(p);
    }

private:
    std::function<void(QPainter&)> m_paint;
};

// One machine of a page: its card, and below it the chair with a seated avatar or an arrow.
// The whole slot takes the tap.
class MachineSlot final : public QWidget {
public:
    // A seat counts as taken when it is occupied or disabled; this decides between the arrow and
    // the avatar or person icon.
    MachineSlot(const GameModel& machine, int slotIndex, const GameModel& room, const QString& avatar,
                const PictureSlot& chair, const PictureSlot& packagedChair, std::function<void()> tap,
                QWidget* parent)
        : QWidget(parent), m_taken(machine.isOccupied() || machine.isDisabled()), m_chair(chair),
          m_packagedChair(packagedChair), m_tap(std::move(tap))
    {
        Q_UNUSED(slotIndex);
        setCursor(Qt::PointingHandCursor);
        // The card is created first, so the front layer and then the arrow or avatar stack above
        // it, since later Qt siblings draw on top.
        m_card = new GameCard(machine, m_tap, room.isNew(), room.isHot(), this);
        // The chair stands in front of the card.
        m_front = new FrontLayer([this](QPainter& p) { paintSeat(p); }, this);
        // A taken seat with an empty avatar address gets no image widget; paintSeat then draws the
        // person icon instead.
        if (!m_taken) {
            m_arrow = new BouncingArrow(this);
        } else if (!avatar.isEmpty()) {
            m_avatar = new SafeImage(avatar, this);
            m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
    }

protected:
    void resizeEvent(QResizeEvent* /*event*/) override
    {
        // Only the card is inset by the margins; the seat area is measured from the full slot.
        m_card->placeCard(rect().adjusted(kCardMarginSide, kCardMarginTop, -kCardMarginSide, -kCardMarginBottom));
        const QRect area = seatArea().toRect();
        // The arrow is centred horizontally in the seat area, and its vertical centre sits
        // kArrowBottom above the area's bottom.
        if (m_arrow)
            m_arrow->move(area.center().x() - m_arrow->width() / 2,
                          area.bottom() - kArrowBottom - m_arrow->height() / 2);
        if (m_avatar)
            m_avatar->setGeometry(area.center().x() - area.width() / 2, area.bottom() - kAvatarHeight,
                                  area.width(), kAvatarHeight);
        // The front layer spans the whole slot, so the chair can overlap the card's lower part.
        m_front->setGeometry(rect());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // Only a left-button press arms the tap; other buttons clear it.
        m_pressed = event->button() == Qt::LeftButton;
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The tap fires only if the release lands inside the slot, so dragging off before lifting
        // cancels it.
        const bool tapped = m_pressed && rect().contains(event->position().toPoint());
        m_pressed = false;
        if (tapped && m_tap)
            m_tap();
    }

private:
    void paintSeat(QPainter& p) const
    {
        const QRectF area = seatArea();
        const QRectF chair(area.center().x() - kChairWidth / 2.0, area.bottom() - kChairBottom - kChairHeight,
                           kChairWidth, kChairHeight);
        // Chair source in order: the provider's chair picture, the bundled chair, then the drawn
        // box.
        if (m_chair.isReady())
            screen_paint::drawFitted(p, m_chair.image(), chair);
        else if (m_packagedChair.isReady())
            screen_paint::drawFitted(p, m_packagedChair.image(), chair);
        else
            drawFallbackChair(p, chair);
        if (m_taken && !m_avatar)
            drawPersonIcon(p, area);
    }
    // The 180 x 370 area at the bottom centre of the slot (taller than a short slot: not clipped
    // by the layout, only by the slot itself).
    QRectF seatArea() const
    {
        // For a slot shorter than kSeatAreaHeight the top is negative, and the part above the slot
        // is clipped.
        return {width() / 2.0 - kSeatAreaWidth / 2.0, height() - static_cast<double>(kSeatAreaHeight),
                static_cast<double>(kSeatAreaWidth), static_cast<double>(kSeatAreaHeight)};
    }

    bool m_taken;
    // These refer to the screen's picture slots, not copies, so each paint sees the current load
    // state of both chairs.
    const PictureSlot& m_chair;
    const PictureSlot& m_packagedChair;
    std::function<void()> m_tap;
    GameCard* m_card;
    FrontLayer* m_front;
    BouncingArrow* m_arrow = nullptr;
    SafeImage* m_avatar = nullptr;
    bool m_pressed = false;
};

} // namespace

GameSeatScreen::GameSeatScreen(GameModel game, QList<GameModel> allGames, QWidget* parent)
    : Page(parent), m_game(std::move(game)), m_allGames(std::move(allGames))
{
    // paintEvent fills the whole rect black before anything else, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_background.setSource(kHallBackground, this);
    m_backPicture.setSource(kBackButton, this);
    m_arrowPicture.setSource(kRightArrow, this);
    m_packagedChair.setSource(kPackagedChair, this);

    m_content = new QWidget(this);
    m_pager = new PageStrip(m_content);
    // The selector's label and width depend on the current page, so a page change lays the
    // controls out again.
    connect(m_pager, &PageStrip::currentPageChanged, this, [this] { layOut(); });

    m_back = page_controls::backButton(this, m_content, m_backPicture, {2, 32, 0.54});
    const auto arrow = [this](bool left) {
        // The arrow colour keeps the orange accent's RGB and replaces its alpha with 0x4D, about
        // 30% opacity.
        return page_controls::sideArrow(m_content, m_arrowPicture, left, (kOrangeAccent & 0x00FFFFFF) | 0x4D000000, 40,
                                        [this, left] { turnPage(left); });
    };
    m_leftArrow = arrow(true);
    m_rightArrow = arrow(false);
    // The painter reserves 14 pixels left of the label and 40 on the right for the 22-pixel yellow
    // circle, placed 14 from the right edge.
    m_selector = new PaintedButton(
        [this](QPainter& p, const QRectF& r) {
            p.setRenderHint(QPainter::Antialiasing);
            QLinearGradient fill(r.topLeft(), r.bottomLeft());
            fill.setColorAt(0, QColor::fromRgba(kSelectorTop));
            fill.setColorAt(1, QColor::fromRgba(kSelectorBottom));
            p.setPen(QPen(QColor::fromRgba(kGold), 2));
            p.setBrush(fill);
            p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 12, 12);
            p.setPen(Qt::white);
            p.setFont(screen_paint::styled(16, QFont::Bold));
            p.drawText(r.adjusted(14, 0, -40, 0), Qt::AlignVCenter | Qt::AlignLeft, pageLabel());
            const QRectF circle(r.right() - 14 - 22, r.center().y() - 11, 22, 22);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(kYellowAccent));
            p.drawEllipse(circle);
            QPainterPath tip;
            // Three points form a downward V inside the circle: its ends 9 below the circle's top
            // and 6 in from each side, its tip 15 below the top.
            tip.moveTo(circle.left() + 6, circle.top() + 9);
            tip.lineTo(circle.center().x(), circle.top() + 15);
            tip.lineTo(circle.right() - 6, circle.top() + 9);
            p.setPen(QPen(QColor::fromRgba(kSelectorBottom), 2.2));
            p.setBrush(Qt::NoBrush);
            p.drawPath(tip);
        },
        m_content);
    connect(m_selector, &QAbstractButton::clicked, this, [this] { showPageMenu(); });

    // Any provider change rebuilds the whole screen; the direct call fills it before the first
    // change arrives.
    connect(&provider<GameProvider>(), &GameProvider::changed, this, [this] { rebuild(); });
    rebuild();
}

GameSeatScreen::~GameSeatScreen() = default;

QList<GameModel> GameSeatScreen::seatGames() const
{
    return m_machines;
}

int GameSeatScreen::totalPages() const
{
    // The page count comes from the machine count and kSeatsPerPage through road_rules.
    return road_rules::totalPages(static_cast<int>(m_machines.size()), kSeatsPerPage);
}

int GameSeatScreen::currentPage() const
{
    return m_pager->currentPage();
}

QString GameSeatScreen::pageLabel() const
{
    // With no machines the label is empty; layOut also hides the selector in that case.
    if (m_machines.isEmpty())
        return {};
    // For page index 1 with 3 of 4 seats occupied this gives kRoomLabel followed by "2 (3 / 4)".
    const auto [occupied, count] = road_rules::occupiedOnPage(m_machines, currentPage(), kSeatsPerPage);
    return road_texts::kRoomLabel + QString::number(currentPage() + 1) + QStringLiteral(" (") +
           QString::number(occupied) + QStringLiteral(" / ") + QString::number(count) + QLatin1Char(')');
}

QString GameSeatScreen::pageEntry(int page) const
{
    // The menu entry is the same count without the room label, for example "1 (0 / 4)".
    const auto [occupied, count] = road_rules::occupiedOnPage(m_machines, page, kSeatsPerPage);
    return QString::number(page + 1) + QStringLiteral(" (") + QString::number(occupied) + QStringLiteral(" / ") +
           QString::number(count) + QLatin1Char(')');
}

QWidget* GameSeatScreen::backButton() const
{
    return m_back;
}

QWidget* GameSeatScreen::sideArrow(bool left) const
{
    QWidget* arrow = left ? m_leftArrow : m_rightArrow;
    // Hidden arrows give null; isVisibleTo checks relative to the screen, so the answer does not
    // depend on whether the screen itself is shown.
    return arrow->isVisibleTo(this) ? arrow : nullptr;
}

QWidget* GameSeatScreen::pageSelector() const
{
    return m_selector->isVisibleTo(this) ? m_selector : nullptr;
}

void GameSeatScreen::rebuild()
{
    const GameProvider& hall = provider<GameProvider>();
    const QList<GameModel>& source = road_rules::sourceGames(hall.games(), m_allGames);
    m_machines = road_rules::sortedMachines(m_game, source);
    m_adminAvatars = road_rules::adminSeatAvatars(road_rules::mainGame(m_game, source));
    // A bundled "assets/" path is used as it is; otherwise the fixed address is used only when it
    // starts with "http", and anything else leaves the source empty.
    const QString chair = hall.asset(QStringLiteral("chairUrl")).trimmed();
    QString chairSource;
    if (chair.startsWith(QLatin1String("assets/")))
        chairSource = chair;
    else if (const QString resolved = gameplay::fixSeatUrl(chair); resolved.startsWith(QLatin1String("http")))
        chairSource = resolved;
    // The picture is reloaded only when its address changes, so provider updates that keep the
    // same chair do not restart the load.
    if (chairSource != m_chairPicture.address())
        m_chairPicture.setSource(chairSource, this);
    // Pages are rebuilt through buildPage; layOut follows because the page count decides the
    // arrows and the selector width.
    m_pager->setPages(totalPages(), [this](QWidget* page, int index) { buildPage(page, index); });
    layOut();
    update();
}

void GameSeatScreen::buildPage(QWidget* page, int index)
{
    const auto [first, end] = road_rules::pageRange(index, static_cast<int>(m_machines.size()), kSeatsPerPage);
    QList<QWidget*> machineSlots;
    for (int i = first; i < end; ++i) {
        const GameModel& machine = m_machines.at(i);
        platform::logDebug(road_texts::kSeatState);
        platform::logDebug(road_texts::kSeatOccupied + (machine.isOccupied() ? QStringLiteral("true") : QStringLiteral("false")));
        platform::logDebug(road_texts::kSeatAvatars + QString::number(machine.occupiedAvatars().size()));
        // The avatar is chosen from the seat's index in the whole list and the admin avatars; an
        // empty result leads to the drawn person icon.
        const QString avatar = gameplay::fixSeatUrl(road_rules::seatAvatar(machine, i, m_adminAvatars)).trimmed();
        machineSlots.append(new MachineSlot(machine, i, m_game, avatar, m_chairPicture, m_packagedChair,
                                     [this, machine] { tapMachine(machine); }, page));
    }
    // The row's four equal slots follow the page's size.
    page_controls::layOutOnResize(page, [page, machineSlots] {
        // Slot width always divides by kSeatsPerPage, so a short last page leaves empty space on
        // the right: a 1000-wide row split by 4 gives 250-pixel slots, and two machines fill only
        // the left 500.
        const QRect row = page->rect().adjusted(kRowLeft, kRowTop, -kRowRight, -kRowBottom);
        // Clamping to zero keeps the geometry non-negative when the page is smaller than the row
        // margins.
        const int slotWidth = std::max(0, row.width()) / kSeatsPerPage;
        for (int i = 0; i < machineSlots.size(); ++i)
            machineSlots.at(i)->setGeometry(row.left() + i * slotWidth, row.top(), slotWidth, std::max(0, row.height()));
    });
}

void GameSeatScreen::layOut()
{
    m_content->setGeometry(rect());
    m_pager->setGeometry(m_content->rect());
    m_back->setGeometry(10, 20, kSeatBackSize, kSeatBackSize);
    // The back button and the arrows are raised above the pager, whose pages would otherwise cover
    // them.
    m_back->raise();
    const bool paged = totalPages() > 1;
    page_controls::placeSideArrows(m_leftArrow, m_rightArrow, size(), kSeatArrowInset, kSeatArrowSize);
    m_leftArrow->setVisible(paged);
    m_rightArrow->setVisible(paged);
    m_leftArrow->raise();
    m_rightArrow->raise();
    const QFontMetrics metrics(screen_paint::styled(16, QFont::Bold));
    // The width is the label's advance plus 66: 14 and 8 of padding, the 22-pixel circle, and 14
    // and 8 more. A 120-pixel label gives 186.
    const int selectorWidth = metrics.horizontalAdvance(pageLabel()) + 14 + 8 + 22 + 14 + 8;
    // The selector is right-aligned 20 from the edge, 20 from the top, and at least 44 tall.
    m_selector->setGeometry(width() - 20 - selectorWidth, 20, selectorWidth, std::max(44, metrics.height() + 16));
    m_selector->setVisible(!m_machines.isEmpty());
    m_selector->raise();
    m_selector->update();
    // The overlay is kept full size so it goes on covering the screen after a resize.
    if (m_overlay)
        m_overlay->setGeometry(rect());
}

void GameSeatScreen::turnPage(bool left)
{
    page_controls::turnPage(m_pager, totalPages(), left);
}

void GameSeatScreen::choosePage(int page)
{
    // The click sound plays first, then the pager animates to the chosen page over kArrowPageMs.
    provider<GameProvider>().playClickSound();
    m_pager->animateToPage(page, kArrowPageMs, platform::Curve::easeInOut());
}

void GameSeatScreen::showPageMenu()
{
    // The menu deletes itself on close, so each tap builds a fresh one with one entry per page.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(QStringLiteral("QMenu { background: #2A0000; border: 1.5px solid #FFFF00; }"
                                       "QMenu::item { color: white; font-weight: bold; min-height: 48px; padding: 0 18px; }"
                                       "QMenu::item:selected { background: #4A148C; }"));
    for (int page = 0; page < totalPages(); ++page)
        menu->addAction(pageEntry(page), this, [this, page] { choosePage(page); });
    // The menu opens 40 pixels below the selector's top-left corner, in global coordinates.
    menu->popup(m_selector->mapToGlobal(QPoint(0, 40)));
}

void GameSeatScreen::tapMachine(const GameModel& machine)
{
    // The click sound plays even when the tap is then ignored.
    provider<GameProvider>().playClickSound();
    if (m_isOffline || m_isTapLocked || m_isOpening)
        return;
    // The lock ends after kTapLockMs; the QPointer keeps the timer from touching a screen that is
    // already destroyed.
    m_isTapLocked = true;
    QPointer<GameSeatScreen> self(this);
    platform::Env::get().clock().singleShot(this, kTapLockMs, [self] {
        if (self)
            self->m_isTapLocked = false;
    });
    platform::logDebug(road_texts::kTapStart + machine.id());
    // The provider's current copy of the machine is taken by id; if the id is no longer listed,
    // the captured model is used.
    GameModel latest = machine;
    for (const GameModel& game : provider<GameProvider>().games())
        if (game.id() == machine.id()) {
            latest = game;
            break;
        }
    platform::logDebug(road_texts::kTapLatest + (latest.isOccupied() ? QStringLiteral("true") : QStringLiteral("false")));
    if (latest.isOccupied()) {
        platform::logDebug(road_texts::kBlocked);
        center_message::show(this, road_texts::kRoomFull, kCenterMessageMs);
        return;
    }
    // The coroutine is not awaited here; it runs synchronously up to its first suspension.
    openActualGame(std::move(latest));
}

QCoro::Task<> GameSeatScreen::openActualGame(GameModel latest)
{
    QPointer<GameSeatScreen> self(this);
    // m_isOpening blocks further taps until the pushed route completes or the open stops early.
    m_isOpening = true;
    const QString id = latest.id();
    platform::logDebug(road_texts::kApiCall + id);
    // The seat request's result is only logged; the flow continues the same way whether it is true
    // or false.
    const bool isLocked = provider<GameProvider>().occupySeat(id);
    platform::logDebug(road_texts::kApiResponse + (isLocked ? QStringLiteral("true") : QStringLiteral("false")) +
                       road_texts::kProviderErrorNull);
    platform::logDebug(road_texts::kAllowed);
    // If the screen is no longer mounted or no longer current, the flag is cleared and nothing is
    // pushed.
    if (!mounted(self) || !self->isCurrent()) {
        if (self)
            self->m_isOpening = false;
        co_return;
    }
    const Completion route = self->navigator()->push(new GameTransitionScreen(latest), Transition::standard());
    // Suspends until the transition screen's route completes; its result is ignored.
    const QVariant result = co_await route;
    Q_UNUSED(result);
    if (self)
        self->m_isOpening = false;
    platform::logDebug(road_texts::kLeaveAttempt + id);
    // The seat is left through the provider using the copied id, so this runs even when the screen
    // has been destroyed meanwhile.
    provider<GameProvider>().leaveSeat(id);
}

void GameSeatScreen::onShown()
{
    // Shown starts the first connectivity check and the background music.
    checkInternetInitially();
    provider<GameProvider>().playBgm(true);
}

void GameSeatScreen::onRemoved()
{
    // Removal stops the connectivity poll, so it does not keep running after the screen leaves.
    if (m_connectivityRetryTimer)
        m_connectivityRetryTimer->stop();
}

QCoro::Task<> GameSeatScreen::checkInternetInitially()
{
    QPointer<GameSeatScreen> self(this);
    const bool online = co_await NetworkMonitor::hasInternet();
    // When online, nothing changes; when offline, the overlay goes up and polling starts.
    if (!mounted(self) || online)
        co_return;
    self->setOffline(true);
    self->startConnectivityRetry();
}

void GameSeatScreen::startConnectivityRetry()
{
    // Any running timer is stopped first, so only one poll timer exists at a time.
    if (m_connectivityRetryTimer)
        m_connectivityRetryTimer->stop();
    m_connectivityRetryTimer = platform::Env::get().clock().periodic(this, kConnectivityPollMs, [this] {
        // A tick is skipped while a check is still waiting, so checks never overlap.
        if (!m_pollRunning)
            pollConnectivity();
    });
}

QCoro::Task<> GameSeatScreen::pollConnectivity()
{
    QPointer<GameSeatScreen> self(this);
    m_pollRunning = true;
    const bool online = co_await NetworkMonitor::hasInternet();
    // If the screen was destroyed during the check, no member is touched.
    if (!self)
        co_return;
    // The running flag is cleared before the result is used, so the next tick can poll again while
    // still offline.
    self->m_pollRunning = false;
    if (!online || !self->isMounted())
        co_return;
    if (self->m_connectivityRetryTimer)
        self->m_connectivityRetryTimer->stop();
    self->setOffline(false);
}

void GameSeatScreen::setOffline(bool offline)
{
    m_isOffline = offline;
    // While offline, the content neither receives mouse events nor is enabled; the overlay is
    // created once and raised above everything.
    m_content->setAttribute(Qt::WA_TransparentForMouseEvents, offline);
    m_content->setEnabled(!offline);
    if (offline && !m_overlay) {
        m_overlay = new NoInternetOverlay(this);
        m_overlay->setGeometry(rect());
        m_overlay->show();
        m_overlay->raise();
    } else if (!offline && m_overlay) {
        // deleteLater removes the overlay safely from within event handling; clearing the pointer
        // lets the next offline spell create a new one.
        m_overlay->deleteLater();
        m_overlay = nullptr;
    }
}

void GameSeatScreen::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (m_background.isReady()) {
        const QImage& image = m_background.image();
        // The image is scaled to cover the screen and centred: 1920 x 1080 on 1000 x 800 becomes
        // 1422.2 x 800, offset by -211.1 horizontally.
        const QSizeF scaled = QSizeF(image.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(),
                           scaled.height()),
                    image);
    } else if (m_background.needsFallback()) {
        road_paint::drawRadialFallback(p, rect(), kSeatFallbackCentre, kSeatFallbackEdge);
    }
    // With no machines, a yellow centred message is painted over the background.
    if (m_machines.isEmpty()) {
        p.setFont(screen_paint::styled(24, QFont::Bold));
        p.setPen(QColor::fromRgba(kYellowAccent));
        p.drawText(rect(), Qt::AlignCenter, road_texts::kNoSeatsYet);
    }
}

void GameSeatScreen::resizeEvent(QResizeEvent* /*event*/)
{
    // Every resize lays the content, arrows, selector and overlay out again.
    layOut();
}
