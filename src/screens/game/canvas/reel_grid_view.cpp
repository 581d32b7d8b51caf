/*
 * Paints a reel grid onto a QPainter in one pass: every cell background first, then each symbol in
 * the cell records' drawing order with its curtain, then the win, full-body and multiplier-badge
 * overlays. Each picture, animation, scaled copy, badge text and glow is kept in the shared
 * Caches, so repeated paints mostly blit copies already sized for the device. Every paint ends
 * with a sweep that drops the pictures and animations not used during that paint. The bounds
 * recorded while painting, together with cellsReach for the next state, tell the caller what area
 * a repaint must cover. Changes reported by pictures and animations are passed on as changed(),
 * except while a paint is running.
 */
#include "screens/game/canvas/reel_grid_view.h"

#include "platform/clock.h"
#include "platform/env.h"
#include "platform/lru_cache.h"
#include "screens/game/canvas/cell_style.h"
#include "screens/game/canvas/multiplier_badges.h"
#include "screens/game/canvas/wild_multiplier_pop.h"
#include "screens/game/canvas/win_overlays.h"
#include "screens/game/game_play_screen.h"
#include "screens/game/round/game_texts.h"
#include "screens/game/round/insertion_order_cache.h"
#include "widgets/animation_player.h"
#include "widgets/image_slot.h"
#include "widgets/soft_shadow.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>
#include <unordered_map>

using gameplay::CellRecord;
using gameplay::ReelCellsInput;
using gameplay::SymbolCellPlan;

namespace {

// The amber glow of a celebrated scatter's box, drawn once per box size at this many pixels per
// canvas unit.
constexpr double kGlowResolution = 3.0;

// Renders the rounded-rect shadow once into a padded image at kGlowResolution pixels per unit.
// With a margin of 24, a 100 x 100 box gives a 148 x 148 unit image, stored as 444 x 444 pixels.
QImage glowImage(const QSizeF& box)
{
    // Room for the blur to fade out past the spread shape. paintCelebration and cellsReach compute
    // this same margin, so all three must stay in step.
    const double margin = cell_style::kGlowBlur * 2 + cell_style::kGlowSpread;
    const QSizeF size = box + QSizeF(margin * 2, margin * 2);
    QImage image((size * kGlowResolution).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.scale(kGlowResolution, kGlowResolution);
    // The box placed at (margin, margin) and grown by the spread on every side.
    const QRectF shape = QRectF(QPointF(margin, margin), box)
                             .adjusted(-cell_style::kGlowSpread, -cell_style::kGlowSpread,
                                       cell_style::kGlowSpread, cell_style::kGlowSpread);
    QPainterPath path;
    path.addRoundedRect(shape, cell_style::kGlowRadius, cell_style::kGlowRadius);
    soft_shadow::drawPathShadow(p, path, QColor::fromRgba(cell_style::kGlowAmber), cell_style::kGlowBlur);
    return image;
}

// Scales about the box's centre, then shifts.
void scaleAboutCentre(QPainter& painter, const QRectF& box, const QSizeF& scale, const QPointF& shift)
{
    // Net effect: a point p goes to centre + shift + scale * (p - centre). With centre (50, 50),
    // scale 2 and shift (10, 0), the corner (0, 0) lands at (-40, -50).
    painter.translate(box.center() + shift);
    painter.scale(scale.width(), scale.height());
    painter.translate(-box.center());
}

// The picture a player shows now: its sequence's frame or its single picture.
const QImage* currentFrame(const AnimationPlayback& player)
{
    // A sequence frame wins over a single picture. Null while neither has loaded, and callers then
    // draw nothing for it.
    if (player.sequence())
        return &player.sequence()->currentImage();
    if (player.picture())
        return &player.picture()->image();
    return nullptr;
}


} // namespace

struct ReelGridView::Picture {
    std::unique_ptr<ImageSlot> slot;
    // Set by usePicture during a paint and cleared by sweep; a picture still unset at the next
    // sweep is dropped.
    bool used = false;
};

namespace {

// A picture's part scaled to a size in device pixels.
struct ScaledKey {
    // QImage::cacheKey, so a modified or detached copy of a picture gets a key of its own.
    qint64 image = 0;
    QSize pixels;
    QRect source;
    bool operator==(const ScaledKey&) const = default;
};

// Hashes exactly the fields operator== compares, so equal keys always hash alike.
size_t qHash(const ScaledKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.image, key.pixels.width(), key.pixels.height(), key.source.x(), key.source.y(),
                      key.source.width(), key.source.height());
}

// Enough for every symbol, background and animation frame of a grid at one size; the byte budget
// holds that at 1920 x 1080 and keeps a larger window or a game with bigger frames from growing
// without bound. Past either, the least recently drawn go first: copies at a passing size (a
// landing bounce, a window being resized) leave without taking the grid's working set along.
constexpr qsizetype kScaledKept = 160;
// At 4 bytes per pixel, a 200 x 200 pixel copy costs 160,000 bytes, so about 157 of those fit in
// the budget.
constexpr qint64 kScaledBytesKept = 24 * 1024 * 1024;
// Badge texts: a few multipliers at one or two sizes.
constexpr qsizetype kBadgeTextsKept = 16;

// The picture fitted into box, drawn through the painter's transform (for what moves every frame).
void drawFitted(QPainter& painter, const QImage& image, const QRectF& box, BoxFit fit)
{
    // Unlike drawImage, this keeps no scaled copy. A popping badge changes size every frame, and
    // caching each of those sizes would push the grid's working set out of the LRU.
    if (image.isNull() || box.isEmpty())
        return;
    const auto [source, target] = fittedRects(fit, Qt::AlignCenter, image.size(), box);
    painter.drawImage(target, image, source);
}

} // namespace

// Held behind a unique_ptr, so none of these types appear in the header.
struct ReelGridView::Caches {
    AnimationPlayerRegistry animations;
    std::unordered_map<QString, Picture> pictures;
    // Keyed by the embedded picture's own value text.
    gameplay::InsertionOrderCache<QImage> embedded{cell_style::kEmbeddedImagesKept};
    // Scaled copies shared by every cell showing the same picture at the same size, so that a reel
    // tick that moves symbols between cells only blits.
    platform::LruCache<ScaledKey, QPixmap> scaled{kScaledKept, kScaledBytesKept};
    // Built for the single cell size in glowBox and rebuilt only when that size changes.
    QImage glow;
    QSizeF glowBox;
    // An empty image that outlives the call, returned by reference when a picture's bytes cannot
    // be had.
    QImage none;
    gameplay::WildMultiplierPops pops;
    // A QPointer, so it reads as null once the timer object is destroyed.
    QPointer<platform::Timer> popTimer;
    // Emptied all at once when it reaches kBadgeTextsKept.
    QHash<QString, QImage> badgeTexts;
};

ReelGridView::ReelGridView(QObject* parent) : QObject(parent), m_caches(std::make_unique<Caches>())
{
    // Frames advancing in any registered animation reach the screen through the same path as
    // picture loads.
    connect(&m_caches->animations, &AnimationPlayerRegistry::changed, this, &ReelGridView::forwardChange);
}

ReelGridView::~ReelGridView() = default;

void ReelGridView::paint(QPainter& painter, const QRectF& gridBox, GamePlayScreenState& state, qint64 nowMs)
{
    // Builds both inputs from the screen state, with the grid shape taken from the current game.
    paint(painter, gridBox, ReelCellsInput::of(state, gameplay::gridShape(state.game())),
          gameplay::ReelOverlayInput::of(state), nowMs);
}

void ReelGridView::paint(QPainter& painter, const QRectF& gridBox, const ReelCellsInput& input)
{
    // With no overlays: only backgrounds, symbols and curtains are drawn, and nowMs is unused.
    paintGrid(painter, gridBox, input, nullptr, 0);
}

void ReelGridView::paint(QPainter& painter, const QRectF& gridBox, const ReelCellsInput& input,
                         const gameplay::ReelOverlayInput& overlays, qint64 nowMs)
{
    paintGrid(painter, gridBox, input, &overlays, nowMs);
}

void ReelGridView::paintGrid(QPainter& painter, const QRectF& gridBox, const ReelCellsInput& input,
                             const gameplay::ReelOverlayInput* overlays, qint64 nowMs)
{
    // While set, forwardChange holds back change signals raised by cache hits during this paint.
    m_painting = true;
    const QTransform world = painter.transform();
    // 1.0 when the painter has no device.
    m_devicePixelRatio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The longest basis vector's length is the world scale, rotation included. With a device ratio
    // of 2 and a world scale of 1.5 this gives 3 device pixels per unit, which sizes every scaled
    // copy.
    m_pixelScale = m_devicePixelRatio
        * std::max(std::hypot(world.m11(), world.m12()), std::hypot(world.m21(), world.m22()));
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // Every background goes down before any symbol, so no background is drawn over a neighbouring
    // symbol that reaches into its cell.
    const QList<CellRecord> records = gameplay::buildCellRecords(input);
    for (const CellRecord& record : records)
        paintBackground(painter, cellRect(gridBox, input.shape, record.column, record.row), record, input);
    // One cover per column, computed once and shared by all of that column's cells. QList::value
    // returns nullopt for a column outside the list.
    QList<std::optional<gameplay::CoveredRows>> covers;
    for (int column = 0; column < input.shape.reels; ++column)
        covers.append(gameplay::columnCover(input, column));
    for (const CellRecord& record : records)
        paintCell(painter, cellRect(gridBox, input.shape, record.column, record.row), record, input,
                  covers.value(record.column));
    // Kept for paintedBounds. The overlay bounds start empty and grow as paintOverlays draws.
    m_cellsBounds = cellsReach(gridBox, input);
    m_overlayBounds = QRectF();
    if (overlays)
        paintOverlays(painter, gridBox, input, *overlays, nowMs);
    painter.restore();
    // Runs after drawing, so everything used by this paint survives and everything else is
    // released.
    sweep();
    keepPopsMoving(nowMs);
    m_painting = false;
}

void ReelGridView::paintOverlays(QPainter& painter, const QRectF& gridBox, const ReelCellsInput& input,
                                 const gameplay::ReelOverlayInput& overlays, qint64 nowMs)
{
    // No overlays for an empty grid, or for one whose reel count differs from the shape.
    if (input.grid.isEmpty() || input.grid.size() != input.shape.reels)
        return;
    painter.save();
    // The overlays are laid out in the grid box's own units, without clipping.
    painter.translate(gridBox.topLeft());
    if (gameplay::showsNormalWinOverlays(input, overlays)) {
        for (const gameplay::WinOverlayView& view : gameplay::normalWinOverlays(input, overlays, gridBox.size()))
            paintWinOverlay(painter, view);
    }
    if (gameplay::showsFullBodyOverlays(input)) {
        for (const gameplay::WinOverlayView& view : gameplay::fullBodyOverlays(input, overlays, gridBox.size()))
            paintWinOverlay(painter, view);
    }
    if (gameplay::showsMultiplierBadges(input)) {
        for (const gameplay::MultiplierBadge& badge : gameplay::multiplierBadges(input, overlays, gridBox.size()))
            paintBadge(painter, badge, nowMs);
    }
    painter.restore();
    // The views' bounds were gathered in grid units; this moves them into the painter's
    // coordinates.
    m_overlayBounds.translate(gridBox.topLeft());
}

void ReelGridView::paintWinOverlay(QPainter& painter, const gameplay::WinOverlayView& view)
{
    // Looked up by view.key, so the same overlay keeps its playback position from paint to paint.
    AnimationPlayback& player = m_caches->animations.use(
        {view.address, BoxFit::Fill, view.frameDurationMs, view.startDelayMs, view.key});
    // Added before the frame check, so an animation still loading already reserves its area for
    // repaints.
    m_overlayBounds |= view.drawnBounds();
    const QImage* frame = currentFrame(player);
    if (!frame)
        return;
    painter.save();
    painter.setTransform(view.transform(), true);
    // The view transform is already applied; the scale only tells drawImage how many device pixels
    // the copy needs.
    drawImage(painter, *frame, view.box, BoxFit::Fill, view.axisScale * view.scale);
    painter.restore();
}

void ReelGridView::paintBadge(QPainter& painter, const gameplay::MultiplierBadge& badge, qint64 nowMs)
{
    // The time since this badge key's pop began, as tracked by pops.
    const qint64 elapsed = m_caches->pops.elapsed(badge.key, nowMs);
    const gameplay::WildMultiplierPop pop = gameplay::WildMultiplierPop::at(elapsed);
    const bool moving = !gameplay::WildMultiplierPop::settled(elapsed);
    const QPointF centre = badge.cell.center();

    // A text badge, or the text standing in for a picture that failed: centred in its box.
    const QImage* text = nullptr;
    QRectF box = badge.cell;
    const ImageSlot* picture = nullptr;
    // An empty picture address means a text badge. A picture that failed to load falls back to
    // text at the fallback size and blur. One still loading draws its slot's current image, which
    // may be empty.
    if (badge.picture.isEmpty()) {
        text = &badgeText(badge.text, badge.textSize, cell_style::kTextBadgeAccentBlur);
    } else {
        picture = usePicture(badge.key, badge.picture).slot.get();
        box = badge.pictureBox;
        if (picture->state() == ImageSlot::State::Failed)
            text = &badgeText(badge.text, badge.fallbackTextSize, cell_style::kFallbackBadgeAccentBlur);
    }
    QRectF drawn = box;
    if (text) {
        // The text image is rendered in device pixels, so dividing by the pixel scale gives units.
        // With a scale of 2, an 80 x 40 pixel image fills 40 x 20 units.
        const QSizeF size = QSizeF(text->size()) / m_pixelScale;
        drawn = QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
    }
    // The whole pop's reach, so that every frame of it repaints what the previous one drew.
    QTransform most;
    most.translate(centre.x(), centre.y());
    most.scale(cell_style::kPopScaleMost, cell_style::kPopScaleMost);
    most.translate(-centre.x(), -centre.y());
    // The top edge is moved by the peak shift and the bottom edge by the starting shift.
    m_overlayBounds |= most.mapRect(drawn).adjusted(0, cell_style::kPopShiftPeak, 0, cell_style::kPopShiftFrom);

    painter.save();
    painter.setOpacity(painter.opacity() * pop.opacity);
    // Scales about the badge's centre, then shifts it vertically by the pop's current offset.
    painter.translate(centre.x(), centre.y() + pop.shiftY);
    painter.scale(pop.scale, pop.scale);
    painter.translate(-centre.x(), -centre.y());
    // A settled picture goes through the cached copy. A moving one is drawn straight from the
    // original, so that each frame's size is not cached.
    if (text)
        painter.drawImage(drawn, *text);
    else if (moving)
        drawFitted(painter, picture->image(), box, BoxFit::Contain);
    else
        drawImage(painter, picture->image(), box, BoxFit::Contain, {1.0, 1.0});
    painter.restore();
}

const QImage& ReelGridView::badgeText(const QString& text, double size, double accentBlur)
{
    const double px = m_pixelScale;
    // The key holds the device pixel size to one decimal, so the same text at a new zoom or device
    // ratio is rendered again.
    const QString key = text + u'|' + QString::number(size * px, 'f', 1) + u'|' + QString::number(accentBlur);
    if (const auto it = m_caches->badgeTexts.constFind(key); it != m_caches->badgeTexts.cend())
        return *it;
    if (m_caches->badgeTexts.size() >= kBadgeTextsKept)
        m_caches->badgeTexts.clear();
    QFont font;
    // At least 1 pixel, however small the size or scale.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size * px))));
    font.setWeight(QFont::Black);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF glyphs = path.boundingRect();
    const double offset = cell_style::kBadgeShadowOffset * px;
    // Three sigmas of the wider blur, plus 2 pixels and the shadow offset, hold the whole shadow
    // tail inside the image.
    const double margin =
        std::ceil(3 * soft_shadow::sigmaOf(std::max(cell_style::kBadgeShadowBlur, accentBlur) * px)) + 2 + offset;
    QImage image((glyphs.size() + QSizeF(2 * margin, 2 * margin)).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // addText places the baseline at y = 0, with the glyphs above it. This shift moves the
        // glyph box to start at (margin, margin).
        p.translate(margin - glyphs.left(), margin - glyphs.top());
        // Layers from the bottom up: the offset dark shadow, the accent glow, then the gold fill.
        soft_shadow::drawPathShadow(p, path, QColor::fromRgba(cell_style::kBadgeShadow),
                                    cell_style::kBadgeShadowBlur * px, {offset, offset});
        soft_shadow::drawPathShadow(p, path, QColor::fromRgba(cell_style::kBadgeAccent), accentBlur * px);
        p.fillPath(path, QColor::fromRgba(cell_style::kBadgeGold));
    }
    return *m_caches->badgeTexts.insert(key, image);
}

// Keeps a frame timer running only while some pop is in progress. The timer is created on first
// need and restarted later if it was stopped.
void ReelGridView::keepPopsMoving(qint64 nowMs)
{
    platform::Clock& clock = platform::Env::get().clock();
    if (!m_caches->pops.anyRunning(nowMs)) {
        if (m_caches->popTimer)
            m_caches->popTimer->stop();
        return;
    }
    if (m_caches->popTimer && m_caches->popTimer->isActive())
        return;
    if (!m_caches->popTimer) {
        // A tick that finds no pop running stops the timer but still emits.
        m_caches->popTimer = clock.periodic(this, cell_style::kPopFrameMs, [this] {
            if (!m_caches->pops.anyRunning(platform::Env::get().clock().now()))
                m_caches->popTimer->stop();
            // The last tick too, so that the badge is drawn settled.
            Q_EMIT changed();
        });
        // The timer from periodic needs no start here; only an existing, stopped one is restarted
        // below.
        return;
    }
    m_caches->popTimer->start(cell_style::kPopFrameMs);
}

bool ReelGridView::popsRunning() const
{
    // Reads the timer's state, not the pops', so it stays true until the final settling tick.
    return m_caches->popTimer && m_caches->popTimer->isActive();
}

void ReelGridView::paintBackground(QPainter& painter, const QRectF& cell, const CellRecord& record,
                                   const ReelCellsInput& input)
{
    const std::optional<gameplay::CellBackground> background = gameplay::cellBackground(input, record);
    if (!background)
        return;
    // Prefixed keys keep background pictures apart from the same cell's symbol pictures.
    Picture& picture = usePicture(game_texts::kCellBackgroundKey + gameplay::cellKey(record.column, record.row),
                                  background->address);
    painter.save();
    scaleAboutCentre(painter, cell, background->scale, background->shift);
    // The background scale passed again sizes the cached copy to match the transform applied
    // above.
    drawImage(painter, picture.slot->image(), cell, BoxFit::Fill, background->scale);
    painter.restore();
}

void ReelGridView::paintCell(QPainter& painter, const QRectF& cell, const CellRecord& record,
                             const ReelCellsInput& input, const std::optional<gameplay::CoveredRows>& cover)
{
    // An empty cell shows the placeholder glyph and never a curtain.
    if (!record.symbol) {
        paintGlyph(painter, cell);
        return;
    }
    const SymbolCellPlan plan = gameplay::planSymbolCell(input, record, cover);
    // A hidden symbol draws nothing of itself, yet its curtain is still drawn below.
    if (!plan.hidden) {
        painter.save();
        painter.setOpacity(painter.opacity() * plan.opacity);
        if (plan.body == SymbolCellPlan::Body::CelebratedScatter) {
            paintCelebration(painter, cell, plan, input);
        } else {
            scaleAboutCentre(painter, cell, plan.scale, plan.shift);
            paintContent(painter, cell, plan, input, plan.scale);
        }
        painter.restore();
    }
    if (plan.curtain && !input.curtain.address.isEmpty())
        paintCurtain(painter, cell, record, input);
}

// The caller has already applied the transform. The scale only sets the device size of the cached
// copies.
void ReelGridView::paintContent(QPainter& painter, const QRectF& cell, const SymbolCellPlan& plan,
                                const ReelCellsInput& input, const QSizeF& scale)
{
    switch (plan.content) {
    case SymbolCellPlan::Content::Glyph:
        paintGlyph(painter, cell);
        return;
    case SymbolCellPlan::Content::NetworkImage: {
        Picture& picture = usePicture(plan.imageKey, plan.image);
        drawImage(painter, picture.slot->image(), cell, BoxFit::Contain, scale);
        return;
    }
    case SymbolCellPlan::Content::MemoryImage:
        drawImage(painter, embeddedImage(plan.image, input), cell, BoxFit::Contain, scale);
        return;
    case SymbolCellPlan::Content::WinAnimation: {
        // The static picture goes underneath, and the animation frame is drawn over it. While the
        // animation loads, only the static layer shows.
        if (!plan.image.isEmpty()) {
            Picture& picture = usePicture(plan.imageKey, plan.image);
            drawImage(painter, picture.slot->image(), cell, BoxFit::Contain, scale);
        }
        AnimationPlayback& player =
            m_caches->animations.use({plan.animation, BoxFit::Contain, std::nullopt, std::nullopt, plan.animationKey});
        if (const QImage* frame = currentFrame(player))
            drawImage(painter, *frame, cell, BoxFit::Contain, scale);
        return;
    }
    }
}

void ReelGridView::paintCelebration(QPainter& painter, const QRectF& cell, const SymbolCellPlan& plan,
                                    const ReelCellsInput& input)
{
    // One full turn as scatterSpin runs from 0 to 1.
    const double theta = 2 * std::numbers::pi * input.scatterSpin;
    // A box centred on the origin, so the turn and the perspective act about the cell's centre.
    const QRectF box(-cell.width() / 2, -cell.height() / 2, cell.width(), cell.height());
    painter.translate(cell.center() + plan.shift);
    // A turn about the vertical axis seen in perspective: w = 1 - k * sin(theta) * x.
    painter.setTransform(QTransform(std::cos(theta), 0, -cell_style::kSpinPerspective * std::sin(theta),
                                    0, 1, 0, 0, 0, 1),
                         true);
    // The glow is rebuilt only when the cell size changes; otherwise the image from an earlier
    // paint is reused.
    if (m_caches->glowBox != cell.size()) {
        m_caches->glow = glowImage(cell.size());
        m_caches->glowBox = cell.size();
    }
    const double margin = cell_style::kGlowBlur * 2 + cell_style::kGlowSpread;
    painter.save();
    // The glow's opacity swings with sin(theta) around its base value, clamped to 0 through 1.
    painter.setOpacity(painter.opacity()
                       * std::clamp(cell_style::kGlowBaseOpacity + cell_style::kGlowSwing * std::sin(theta), 0.0, 1.0));
    painter.drawImage(box.adjusted(-margin, -margin, margin, margin), m_caches->glow);
    painter.restore();
    // The shift is already part of the translation above, so only the scale is applied here.
    scaleAboutCentre(painter, box, plan.scale, {});
    paintContent(painter, box, plan, input, plan.scale);
}

void ReelGridView::paintCurtain(QPainter& painter, const QRectF& cell, const CellRecord& record,
                                const ReelCellsInput& input)
{
    const QString key = game_texts::kCellCurtainKey + QString::number(record.column) + u'_'
        + QString::number(record.row);
    AnimationPlayback& player =
        m_caches->animations.use({input.curtain.address, BoxFit::Cover, std::nullopt, std::nullopt, key});
    const QImage* frame = currentFrame(player);
    if (!frame)
        return;
    // Below 1 % counts as 100 %, as with the symbol scales; a value of 150 gives 1.5.
    const double scale = (input.curtain.scale < 1 ? 100 : input.curtain.scale) / 100.0;
    painter.save();
    // Clipped to the cell, so a scaled or shifted curtain never covers its neighbours.
    painter.setClipRect(cell, Qt::IntersectClip);
    // Scales about the cell's top centre, so the curtain hangs from the cell's top edge before the
    // offset moves it.
    const QPointF topCentre(cell.center().x(), cell.top());
    painter.translate(topCentre + QPointF(input.curtain.offsetX, input.curtain.offsetY));
    painter.scale(scale, scale);
    painter.translate(-topCentre);
    drawImage(painter, *frame, cell, BoxFit::Cover, {scale, scale});
    painter.restore();
}

void ReelGridView::paintGlyph(QPainter& painter, const QRectF& cell) const
{
    painter.save();
    QFont font = painter.font();
    // A fraction of the cell's shorter side, and at least 1 pixel.
    font.setPixelSize(std::max(1, static_cast<int>(std::min(cell.width(), cell.height()) * cell_style::kGlyphSize)));
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(cell_style::kGlyphColour));
    painter.drawText(cell, Qt::AlignCenter, game_texts::kSlotMachineGlyph);
    painter.restore();
}

// Creates each key's slot once and connects its change signal. The source is set again on every
// call, and the picture is marked used so the next sweep keeps it.
ReelGridView::Picture& ReelGridView::usePicture(const QString& key, const QString& address)
{
    Picture& picture = m_caches->pictures[key];
    if (!picture.slot) {
        picture.slot = std::make_unique<ImageSlot>();
        connect(picture.slot.get(), &ImageSlot::changed, this, &ReelGridView::forwardChange);
    }
    picture.slot->setSource(platform::ImageSource::network(address));
    picture.used = true;
    return picture;
}

const QImage& ReelGridView::embeddedImage(const QString& value, const ReelCellsInput& input)
{
    if (const QImage* image = m_caches->embedded.find(value))
        return *image;
    const std::optional<QByteArray> bytes =
        input.embeddedBytes ? input.embeddedBytes(value) : gameplay::tryDecodeBase64Image(value);
    if (!bytes)
        return m_caches->none;
    // An undecodable picture is remembered as an empty one, like the bytes it came from.
    m_caches->embedded.put(value, QImage::fromData(*bytes));
    return *m_caches->embedded.find(value);
}

void ReelGridView::drawImage(QPainter& painter, const QImage& image, const QRectF& box, BoxFit fit,
                             const QSizeF& scale) const
{
    if (image.isNull() || box.isEmpty())
        return;
    const auto [source, target] = fittedRects(fit, Qt::AlignCenter, image.size(), box);
    if (target.isEmpty())
        return;
    // The copy's device size is the target times the absolute scale times the pixel scale, never
    // below 1 x 1. A 100 x 50 unit target at scale 1.2 and pixel scale 2 gives 240 x 120 pixels.
    const ScaledKey key{image.cacheKey(),
                        QSizeF(target.width() * std::abs(scale.width()) * m_pixelScale,
                               target.height() * std::abs(scale.height()) * m_pixelScale)
                            .toSize()
                            .expandedTo(QSize(1, 1)),
                        source.toAlignedRect()};
    const QPixmap* it = m_caches->scaled.find(key);
    QPixmap unkept;
    if (!it) {
        // Copies only when just part of the picture is shown.
        const QImage part = key.source == image.rect() ? image : image.copy(key.source);
        QPixmap scaled = QPixmap::fromImage(part.scaled(key.pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        scaled.setDevicePixelRatio(m_devicePixelRatio);
        // The byte cost counted against the budget, at 4 bytes per pixel.
        const qint64 bytes = qint64(key.pixels.width()) * key.pixels.height() * 4;
        it = m_caches->scaled.put(key, scaled, bytes);
        // A copy larger than the whole budget is drawn once and not kept.
        if (!it) {
            unkept = scaled;
            it = &unkept;
        }
    }
    const QTransform transform = painter.transform();
    // Rotation, shear, perspective or mirroring rule out a plain blit, so the copy is drawn into
    // the target through the full transform.
    if (transform.type() > QTransform::TxScale || transform.m11() < 0 || transform.m22() < 0) {
        painter.drawPixmap(target, *it, QRectF(it->rect()));
        return;
    }
    // The copy has the device size already: a plain blit at the device position, not a rescale.
    // With the smoothing hints on, the raster engine takes its slow, transformed path even for
    // such a blit.
    const QPointF at = transform.map(target.topLeft());
    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Rounded to whole device pixels. The copy's device ratio gives it the logical size of the
    // transformed target.
    painter.drawPixmap(QPoint(qRound(at.x()), qRound(at.y())), *it);
    painter.restore();
}

// The registry and the pops sweep themselves first.
void ReelGridView::sweep()
{
    m_caches->animations.sweep();
    m_caches->pops.sweep();
    // Pictures not drawn since the previous sweep are dropped.
    for (auto it = m_caches->pictures.begin(); it != m_caches->pictures.end();) {
        if (!it->second.used) {
            // Erasing the entry destroys its slot, which ends its connection.
            it = m_caches->pictures.erase(it);
            continue;
        }
        // Reset, so the picture must be used again before the next sweep to stay.
        it->second.used = false;
        ++it;
    }
}

void ReelGridView::forwardChange()
{
    // Pictures taken from the cache while painting report at once; that paint shows them already.
    if (!m_painting)
        Q_EMIT changed();
}

QRectF ReelGridView::cellRect(const QRectF& gridBox, const gameplay::GridShape& shape, int column, int row)
{
    // Equal shares of the box. A 500 x 300 box with 5 reels and 3 rows gives 100 x 100 cells, and
    // cell (2, 1) starts at (left + 200, top + 100).
    const double w = gridBox.width() / shape.reels;
    const double h = gridBox.height() / shape.rows;
    return QRectF(gridBox.left() + column * w, gridBox.top() + row * h, w, h);
}

// The full-height strip of one column, with the same widths as cellRect.
QRectF ReelGridView::columnRect(const QRectF& gridBox, const gameplay::GridShape& shape, int column)
{
    const double w = gridBox.width() / shape.reels;
    return QRectF(gridBox.left() + column * w, gridBox.top(), w, gridBox.height());
}

QRectF ReelGridView::paintBounds(const QRectF& gridBox, GamePlayScreenState& state) const
{
    // The last paint's bounds joined with what the current state would cover, so a repaint both
    // clears the old drawing and covers the new one.
    const QRectF now = cellsReach(gridBox, ReelCellsInput::of(state, gameplay::gridShape(state.game())));
    return paintedBounds(gridBox).united(now);
}

QRectF ReelGridView::paintedBounds(const QRectF& gridBox) const
{
    // Never smaller than the grid box itself.
    return gridBox.united(m_cellsBounds).united(m_overlayBounds);
}

QRectF ReelGridView::cellsReach(const QRectF& gridBox, const ReelCellsInput& input)
{
    // The same scale-about-centre-then-shift mapping as scaleAboutCentre, applied to a rectangle.
    const auto scaled = [](const QRectF& cell, const QSizeF& scale, const QPointF& shift) {
        QTransform about;
        about.translate(cell.center().x() + shift.x(), cell.center().y() + shift.y());
        about.scale(scale.width(), scale.height());
        about.translate(-cell.center().x(), -cell.center().y());
        return about.mapRect(cell);
    };
    QRectF reach;
    for (const CellRecord& record : gameplay::buildCellRecords(input)) {
        const QRectF cell = cellRect(gridBox, input.shape, record.column, record.row);
        if (const std::optional<gameplay::CellBackground> background = gameplay::cellBackground(input, record))
            reach |= scaled(cell, background->scale, background->shift);
        if (!record.symbol)
            continue;
        // Computes the cover again per cell; the plan must match the one paintCell uses, or the
        // reach and the drawing disagree.
        const SymbolCellPlan plan = gameplay::planSymbolCell(input, record, gameplay::columnCover(input, record.column));
        if (plan.hidden)
            continue;
        QRectF drawn = scaled(cell, plan.scale, plan.shift);
        if (plan.body == SymbolCellPlan::Body::CelebratedScatter) {
            // The glow's margin, and the perspective turn, which enlarges points by at most
            // 1 / (1 - k * x) at the box's widest x.
            const double margin = cell_style::kGlowBlur * 2 + cell_style::kGlowSpread;
            const QRectF glow = scaled(cell, {1.0, 1.0}, plan.shift).adjusted(-margin, -margin, margin, margin);
            const QRectF both = drawn.united(glow);
            const double halfWidth =
                std::max(both.right() - (cell.center().x() + plan.shift.x()),
                         cell.center().x() + plan.shift.x() - both.left());
            // The denominator never drops below 0.5, so growth is at most 2. With k * halfWidth =
            // 0.2, the growth is 1.25.
            const double grow = 1.0 / std::max(1.0 - cell_style::kSpinPerspective * halfWidth, 0.5);
            // Grown about the centre of the joined rectangle.
            drawn = scaled(both, {grow, grow}, {});
        }
        reach |= drawn;
    }
    // Antialiased edges spill into the next device pixel.
    return reach.adjusted(-1, -1, 1, 1);
}

// Read-only access to the playback registry shared by every overlay and cell.
const AnimationPlayerRegistry& ReelGridView::animations() const { return m_caches->animations; }
