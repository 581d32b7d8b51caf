/*
 * Paints the game screen's canvas from two cached page-sized pixmaps plus a live reel grid.
 * refreshLayers compares what each layer draws (page size, device ratio, picture state codes, and
 * for the upper layer the bar values, status text, font, menu state and info-box frame) with what
 * it last drew, and repaints only a layer whose inputs differ. The hit map is cleared and rebuilt
 * together with the upper layer. paint copies the exposed part of the lower layer, draws the grid
 * over it in reel-group units, then blends the upper layer only inside the bands that hold visible
 * pixels.
 */
#include "screens/game/canvas/game_canvas_view.h"

#include "platform/clock.h"
#include "platform/env.h"
#include "providers/auth_provider.h"
#include "providers/provider_scope.h"
#include "screens/game/canvas/bar_readouts.h"
#include "screens/game/canvas/bottom_bar_painter.h"
#include "screens/game/canvas/page_layers_painter.h"
#include "screens/game/canvas/style.h"
#include "screens/game/canvas/top_bar_painter.h"
#include "screens/game/game_play_screen.h"
#include "screens/game/menus/top_menu_painter.h"
#include "screens/game/round/media_urls.h"
#include "widgets/image_slot.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace gameplay {

namespace style = canvas_style;

namespace {

// Joins the slot's load state and its image's cache key with a colon, so the code changes whenever
// either does.
QString stateCode(const PictureSlot& slot)
{
    return QString::number(int(slot.state())) + u':' + QString::number(slot.image().cacheKey());
}

// Full-width bands of rows holding a pixel that is not fully transparent, in device-independent
// pixels (bands of kBandRows device rows, neighbours merged).
QList<QRect> paintedBands(const QPixmap& layer)
{
    constexpr int kBandRows = 8;
    const QImage image = layer.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const double ratio = layer.devicePixelRatio();
    QList<QRect> bands;
    // Each band of kBandRows device rows counts as painted as soon as one row holds a pixel with
    // nonzero alpha; the inner loop stops at that row.
    for (int top = 0; top < image.height(); top += kBandRows) {
        const int bottom = std::min(image.height(), top + kBandRows);
        bool painted = false;
        for (int y = top; y < bottom && !painted; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            painted = std::any_of(line, line + image.width(), [](QRgb pixel) { return qAlpha(pixel) != 0; });
        }
        if (!painted)
            continue;
        // Device rows are rounded outward into widget rows, so a band never loses ink: at ratio
        // 1.5, device rows 8 to 16 give from 5 and to 11.
        const int from = int(std::floor(top / ratio));
        const int to = int(std::ceil(bottom / ratio));
        // A band that touches or overlaps the previous one extends it. At ratio 2, widget rows
        // 8–12 and 12–16 become one rect of rows 8 to 15. Bands arrive top to bottom, so checking
        // only the last one is enough.
        if (!bands.isEmpty() && bands.last().bottom() + 1 >= from)
            bands.last().setBottom(to - 1);
        else
            bands.append(QRect(0, from, int(std::ceil(image.width() / ratio)), to - from));
    }
    return bands;
}

// A value that changes whenever the info box's picture or shown frame does.
QString playbackCode(const AnimationPlayback& playback)
{
    // Stays 0 when neither a sequence nor a picture is set; the code then changes only with the
    // kind and the fallback flag.
    qint64 image = 0;
    if (playback.sequence())
        image = playback.sequence()->currentImage().cacheKey();
    else if (playback.picture())
        image = playback.picture()->image().cacheKey();
    return QString::number(int(playback.kind())) + u':' + QString::number(int(playback.showsFallback())) + u':' +
           QString::number(image);
}

} // namespace

GameCanvasView::GameCanvasView(GamePlayScreenState& state, QWidget& owner) : m_state(state), m_owner(&owner) {}

GameCanvasView::~GameCanvasView() = default;

CanvasFit GameCanvasView::fit() const
{
    // The QPointer reads null once the owning widget is destroyed, and the fit is then made for an
    // empty size.
    return fitCanvas(m_owner ? QSizeF(m_owner->size()) : QSizeF());
}

QTransform GameCanvasView::groupToPage() const
{
    const GameModel& game = m_state.game();
    // QTransform products apply left to right: a reel-group point maps into canvas content units
    // first, then onto the page.
    return reelGroupTransform(game) * canvasContentTransform(game) * fit().toPage();
}

QRectF GameCanvasView::gridBoxOnPage() const
{
    return groupToPage().mapRect(m_grid.paintBounds(gridBox(m_state.game()), m_state));
}

QRectF GameCanvasView::paintedGridOnPage() const
{
    return groupToPage().mapRect(m_grid.paintedBounds(gridBox(m_state.game())));
}

const HitMap& GameCanvasView::hitMap()
{
    // Brings the layers, and with them the hit map, up to date with the current state before
    // handing it out. A tap is therefore tested against what the next paint shows.
    refreshLayers();
    return m_hits;
}

void GameCanvasView::loadPictures()
{
    const GameModel& game = m_state.game();
    const QString background = fixUrl(game.gameBgUrl());
    // Only network pictures cover the page; a packaged path shows the gradient.
    m_background.setSource(background.startsWith(u"http") ? background : QString(), m_owner);
    m_slotFrame.setSource(fixUrl(game.slotFrameUrl()), m_owner);
    m_topBar.setSource(fixUrl(game.topBarUrl()), m_owner);
    m_barPicture.setSource(fixUrl(game.bottomBarBgUrl()), m_owner);
    m_spinPicture.setSource(fixUrl(game.spinBtnImgUrl()), m_owner);
}

GameCanvasView::BelowInputs GameCanvasView::belowInputs() const
{
    return {m_owner ? m_owner->size() : QSize(), m_owner ? m_owner->devicePixelRatioF() : 1.0,
            stateCode(m_background) + stateCode(m_slotFrame)};
}

GameCanvasView::AboveInputs GameCanvasView::aboveInputs()
{
    // Not const because the info box's playback is looked up through the registry's use call.
    const AnimationPlayback* info = infoBackground();
    return {m_owner ? m_owner->size() : QSize(),
            m_owner ? m_owner->devicePixelRatioF() : 1.0,
            stateCode(m_topBar) + stateCode(m_barPicture) + stateCode(m_spinPicture),
            barValues(),
            m_state.statusMessage(),
            m_state.customFontLoaded(),
            m_state.topMenuOpen(),
            info ? playbackCode(*info) : QString()};
}

AnimationPlayback* GameCanvasView::infoBackground()
{
    const QString address = fixUrl(m_state.game().infoBgUrl());
    // With an empty info-box address there is no playback; the bottom bar gets null and the
    // above-input code stays empty.
    if (address.isEmpty())
        return nullptr;
    AnimationSpec animation;
    animation.url = address;
    return &m_layerPlayers.use(animation);
}

bool GameCanvasView::layersStale()
{
    // Pictures are set first so that an address changed in the game model shows up in the codes. A
    // layer never drawn holds an empty optional, which compares unequal to any inputs.
    loadPictures();
    return m_belowDrawn != belowInputs() || m_aboveDrawn != aboveInputs();
}

BarValues GameCanvasView::barValues() const
{
    BarValues values;
    values.myanmar = m_state.isMM();
    // A credit held by the state wins. Otherwise the signed-in user's points are used, or 0 with
    // no user. Without a current provider scope the credit keeps its default.
    if (m_state.displayCredit()) {
        values.credit = *m_state.displayCredit();
    } else if (ProviderScope::current()) {
        const std::optional<UserModel>& user = provider<AuthProvider>().user();
        values.credit = user ? user->points() : 0.0;
    }
    const QList<int>& coins = m_state.betValues();
    const QList<int>& multipliers = m_state.multipliers();
    // QList::value gives 0 for an index outside the list, for example betIndex 5 with three coins.
    values.coinValue = coins.value(m_state.betIndex(), 0);
    values.multiplier = multipliers.value(m_state.multiplierIndex(), 0);
    values.baseFactor = m_state.betBaseFactor();
    values.freeSpinMode = m_state.isFreeSpinMode();
    values.freeSpinsRemaining = m_state.freeSpinsRemaining();
    values.freeSpinTotalWin = m_state.freeSpinTotalWin();
    values.lastWinAmount = m_state.lastWinAmount();
    values.spinning = m_state.isSpinning();
    values.autoSpin = m_state.isAutoSpin();
    values.autoSpinsLeft = m_state.autoSpinsLeft();
    values.offlineHold = m_state.offlineHold();
    return values;
}

QPixmap GameCanvasView::blankLayer(const QColor& fill) const
{
    const double ratio = m_owner ? m_owner->devicePixelRatioF() : 1.0;
    const QSize size = m_owner ? m_owner->size() : QSize();
    // Sized in device pixels but carrying the ratio, so painters on it work in widget units: an
    // 800 x 600 widget at ratio 2 gives a 1600 x 1200 pixmap.
    QPixmap layer(size * ratio);
    layer.setDevicePixelRatio(ratio);
    layer.fill(fill);
    return layer;
}

void GameCanvasView::refreshLayers()
{
    loadPictures();
    BelowInputs below = belowInputs();
    if (m_belowDrawn != below) {
        m_below = blankLayer(Qt::black);
        QPainter painter(&m_below);
        paintBelowReels(painter);
        m_belowDrawn = std::move(below);
    }
    AboveInputs above = aboveInputs();
    if (m_aboveDrawn == above)
        return;
    // Regions are rebuilt only with the upper layer; when only the lower layer changed, the
    // regions from the last upper paint stay in place.
    m_hits.clear();
    m_above = blankLayer(Qt::transparent);
    {
        QPainter painter(&m_above);
        paintAboveReels(painter);
    }
    m_aboveBands = paintedBands(m_above);
    // Added after every bar and menu region, so hitAt, which searches from the last region, finds
    // the exit hot spot above them.
    m_hits.add(CanvasAction::ExitHotSpot, exitHotSpot(fit()));
    m_layerPlayers.sweep();
    m_aboveDrawn = std::move(above);
}

void GameCanvasView::paintBelowReels(QPainter& painter)
{
    const QRectF page(QPointF(0, 0), m_owner ? QSizeF(m_owner->size()) : QSizeF());
    // Drawn in page units with the painter's initial transform, before any content transform is
    // set.
    paintPageBackground(painter, page,
                        {!m_background.address().isEmpty(), m_background.state() == PictureSlot::State::Failed,
                         &m_background.image()});
    const GameModel& game = m_state.game();
    const QTransform contentToPage = canvasContentTransform(game) * fit().toPage();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(contentToPage);
    TopBarPainter::paintBand(painter, game);
    // setTransform replaces the transform rather than combining with it, so the slot frame is
    // drawn in reel-group units mapped through content units to the page.
    painter.setTransform(reelGroupTransform(game) * contentToPage);
    paintSlotFrame(painter, game, m_slotFrame.image());
}

void GameCanvasView::paintAboveReels(QPainter& painter)
{
    const GameModel& game = m_state.game();
    const QTransform contentToPage = canvasContentTransform(game) * fit().toPage();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setTransform(contentToPage);
    const BarValues values = barValues();
    const bool font = m_state.customFontLoaded();
    TopBarPainter::paintTopBar(painter, {game, values, font, m_topBar.image(), !m_topBar.address().isEmpty()});
    // Regions are registered in paint order: the menu button, the open menu's entries, then the
    // bottom bar's controls. Where they overlap, the later one wins in hitAt.
    TopBarPainter::registerMenuButton(m_hits, game, contentToPage);
    if (m_state.topMenuOpen())
        TopMenuPainter::paint(painter, game, m_hits, contentToPage);

    AnimationPlayback* info = infoBackground();
    const BottomBarPainter::Input input{game,
                                        values,
                                        m_state.statusMessage(),
                                        font,
                                        !m_barPicture.address().isEmpty(),
                                        m_barPicture.image(),
                                        !m_spinPicture.address().isEmpty(),
                                        m_spinPicture.state() == PictureSlot::State::Failed,
                                        m_spinPicture.image(),
                                        info};
    const BottomBarPainter::Anchors anchors = BottomBarPainter::paint(painter, input, m_hits, contentToPage);
    // Read by betButtonOnPage and spinButtonOnPage; they change only when the upper layer is
    // redrawn.
    m_betButton = anchors.betButton;
    m_spinButton = anchors.spinButton;
}

void GameCanvasView::paintGrid(QPainter& painter)
{
    painter.save();
    // Passing true combines with the caller's transform instead of replacing it.
    painter.setTransform(groupToPage(), true);
    // Drawn on every paint at the clock's current time, so the grid animates while both layers
    // stay cached.
    m_grid.paint(painter, gridBox(m_state.game()), m_state, platform::Env::get().clock().now());
    painter.restore();
}

void GameCanvasView::paint(QPainter& painter, const QRect& exposed)
{
    refreshLayers();
    // The source rect is in device pixels: an exposed rect at (10, 20) of 100 x 50 at ratio 2
    // reads (20, 40) of 200 x 100 from the pixmap.
    painter.drawPixmap(exposed, m_below, QRectF(exposed.topLeft() * m_below.devicePixelRatio(),
                                                exposed.size() * m_below.devicePixelRatio()));
    paintGrid(painter);
    // Only bands that hold ink and meet the exposed rect are blended; transparent stretches of the
    // upper layer are skipped.
    for (const QRect& band : std::as_const(m_aboveBands)) {
        const QRect part = band.intersected(exposed);
        if (!part.isEmpty())
            painter.drawPixmap(part, m_above, QRectF(part.topLeft() * m_above.devicePixelRatio(),
                                                     part.size() * m_above.devicePixelRatio()));
    }
}

} // namespace gameplay
