/*
 * A transparent widget over the whole game page that paints each visible overlay from the screen
 * state, then the no-funds notice. sync places it over the page and shows or hides it from
 * hasContent. Each paint asks visibleOverlays for the overlays, takes an animation player and text
 * views for each, and then sweeps the player registry and the picture-filled texts. Picture-filled
 * amounts live in a map keyed by overlay key with a used flag, so a view lasts across paints only
 * while its overlay keeps painting. When the layer is hidden, the same sweeps run with nothing
 * marked used.
 */
#include "screens/game/canvas/page_overlay_layer.h"

#include "platform/anim_controller.h"
#include "screens/game/canvas/image_fill_text.h"
#include "screens/game/canvas/layout.h"
#include "screens/game/canvas/overlays.h"
#include "screens/game/canvas/page_layers_painter.h"
#include "screens/game/canvas/style.h"
#include "screens/game/game_play_screen.h"
#include "screens/game/game_play_texts.h"
#include "screens/game/round/media_urls.h"

#include <QPaintEvent>
#include <QPainter>

namespace gameplay {

// Repaints when the player registry signals a change or the overlay fade value moves; only a fade
// controller that exists at construction is connected.
PageOverlayLayer::PageOverlayLayer(GamePlayScreenState& state, QWidget* parent) : QWidget(parent), m_state(state)
{
    // Taps pass to the layers beneath, and no background is filled, so only painted overlays cover
    // them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    // Starts hidden; sync shows it once hasContent turns true.
    hide();
    connect(&m_players, &AnimationPlayerRegistry::changed, this, qOverload<>(&QWidget::update));
    if (platform::AnimController* fade = m_state.overlayFadeController())
        connect(fade, &platform::AnimController::valueChanged, this, qOverload<>(&QWidget::update));
}

PageOverlayLayer::~PageOverlayLayer() = default;

// Builds a fresh snapshot at each call, so hasContent and paintEvent each read the state as it is
// at that moment.
OverlayValues PageOverlayLayer::overlayValues() const
{
    OverlayValues values;
    values.myanmar = m_state.isMM();
    values.awardVisible = m_state.freeSpinAwardVisible();
    values.awardedFreeSpins = m_state.awardedFreeSpins();
    values.bigWinVisible = m_state.bigWinVisible();
    values.wildMultiplierMode = m_state.wildMultiplierMode();
    values.bigWinAnimUrl = m_state.bigWinAnimUrl();
    values.bigWinType = m_state.bigWinType();
    values.bigWinDisplayAmount = m_state.bigWinDisplayAmount();
    values.bigWinAnimScale = m_state.bigWinAnimScale();
    values.bigWinAnimScaleX = m_state.bigWinAnimScaleX();
    values.bigWinAnimScaleY = m_state.bigWinAnimScaleY();
    values.summaryVisible = m_state.freeSpinSummaryVisible();
    values.summaryAmount = m_state.freeSpinSummaryAmount();
    values.summaryBet = m_state.freeSpinSummaryBet();
    return values;
}

QString PageOverlayLayer::fontFamily() const
{
    return m_state.customFontLoaded() ? game_play_texts::kCustomFontFamily : QString();
}

bool PageOverlayLayer::hasContent() const
{
    // A disposed state shows nothing, and none of its other getters are reached.
    if (m_state.isDisposed())
        return false;
    return m_state.noFundsNoticeVisible() || !visibleOverlays(m_state.game(), overlayValues()).isEmpty();
}

void PageOverlayLayer::sync(const QRect& page)
{
    // Geometry and visibility are touched only when they differ from what is wanted.
    if (geometry() != page)
        setGeometry(page);
    const bool wanted = hasContent();
    if (wanted != isVisible())
        setVisible(wanted);
    // No paint follows while the layer is hidden, so the sweeps that paintEvent would run are run
    // here instead.
    if (wanted)
        update();
    else
        dropRunningViews();
}

ImageFillAnimText* PageOverlayLayer::imageText(const QString& key) const
{
    const auto it = m_imageTexts.find(key);
    return it == m_imageTexts.end() ? nullptr : it->second.view.get();
}

ImageFillAnimText& PageOverlayLayer::useImageText(const OverlayContent& overlay, const QString& address)
{
    // A new key gets an empty slot from operator[]; marking it used keeps it through the next
    // sweep.
    ImageTextSlot& slot = m_imageTexts[overlay.key];
    slot.used = true;
    // An existing view is reused and given the current amount, address and font family.
    if (slot.view) {
        slot.view->update(overlay.amount, address, fontFamily());
    } else {
        // The view reaches embedded image bytes through the state; the view is owned by this
        // layer's map, which the lambda's captured this outlives.
        auto embedded = [this](const QString& value) { return m_state.embeddedImageBytes(value); };
        slot.view = std::make_unique<ImageFillAnimText>(overlay.amount, address, canvas_style::kAmountSize,
                                                        fontFamily(), embedded);
        connect(slot.view.get(), &ImageFillAnimText::changed, this, qOverload<>(&QWidget::update));
    }
    return *slot.view;
}

void PageOverlayLayer::sweepImageTexts()
{
    // Two passes run here. Slots not used since the last sweep are erased, then the survivors'
    // flags are cleared so the next paint must mark them again. For example, with keys for an
    // award and a big win where only the big win painted, the award's view is destroyed and the
    // big win's stays with used false.
    std::erase_if(m_imageTexts, [](const auto& entry) { return !entry.second.used; });
    for (auto& [key, slot] : m_imageTexts)
        slot.used = false;
}

void PageOverlayLayer::dropRunningViews()
{
    // Nothing was used since the last paint: the sweeps drop every player and picture load.
    m_players.sweep();
    sweepImageTexts();
}

// A colour setting that names a picture gives a picture-filled amount at its fixUrl address; any
// other gives coloured text styled from the overlay type. The picture-filled lambda holds the view
// by reference, so it must run before sweepImageTexts can erase that view. paintEvent calls it
// inside its loop, before sweeping.
OverlayTextViews PageOverlayLayer::textViewsOf(const OverlayContent& overlay, double density)
{
    const QString setting = textColorSpecForAnimType(m_state.game(), overlay.type);
    const QString family = fontFamily();
    OverlayTextViews views;
    if (isTextColorImage(setting)) {
        ImageFillAnimText& text = useImageText(overlay, fixUrl(setting));
        views.amountSize = text.size();
        views.paintAmount = [&text, density](QPainter& painter, const QPointF& at) { text.paint(painter, at, density); };
    } else {
        const AmountStyle style = AmountStyle::of(overlay.type, amountColour(setting, overlay.type));
        views.amountSize = AmountTextRenderer::amountSize(overlay.amount, family);
        // Amount and family are copied into the lambda, while m_amounts is reached through this.
        views.paintAmount = [this, style, amount = overlay.amount, family](QPainter& painter, const QPointF& at) {
            m_amounts.paintAmount(painter, at, amount, style, family);
        };
    }
    // With no line under the amount, paintBelow stays empty and belowSize keeps its default.
    if (!overlay.belowAmount.isEmpty()) {
        views.belowSize = AmountTextRenderer::betLineSize(overlay.belowAmount, family);
        views.paintBelow = [this, line = overlay.belowAmount, family](QPainter& painter, const QPointF& at) {
            m_amounts.paintBetLine(painter, at, line, family);
        };
    }
    return views;
}

void PageOverlayLayer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF page = size();
    const CanvasFit fit = fitCanvas(page);
    const platform::AnimController* fade = m_state.overlayFadeController();
    // Without a fade controller, t is 1, so the overlays are painted fully entered.
    const double t = fade ? fade->value() : 1.0;
    for (const OverlayContent& overlay : visibleOverlays(m_state.game(), overlayValues())) {
        AnimationPlayback* animation = nullptr;
        OverlayTextViews text;
        // An overlay with no animation address gets no player and no text views.
        if (!overlay.animationUrl.isEmpty()) {
            AnimationSpec wanted;
            wanted.url = overlay.animationUrl;
            wanted.key = overlay.key;
            // The player is requested by the overlay's key and address.
            animation = &m_players.use(wanted);
            text = textViewsOf(overlay, overlayTextDensity(fit, overlay, devicePixelRatioF()));
        }
        paintAdminAnimOverlay(painter, fit, page, overlay, t, animation, text);
    }
    // Sweeps run only after every overlay has painted, so whatever this paint used survives it.
    m_players.sweep();
    sweepImageTexts();
    // The notice is painted last, over every overlay, in page units.
    if (m_state.noFundsNoticeVisible())
        paintNoFundsNotice(painter, QRectF(QPointF(0, 0), page));
}

} // namespace gameplay
