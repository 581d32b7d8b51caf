/*
 * Builds the back button and the side arrows as PaintedButtons whose paint functions draw the
 * given picture, or a drawn fallback while it is not ready, and wires their taps to popping the
 * page or turning the strip. The paint functions hold the PictureSlot by reference, so the slot
 * must outlive its button. Resize layout works through an event filter object parented to the
 * page.
 */
#include "screens/road/page_controls.h"

#include "providers/game_provider.h"
#include "providers/provider_scope.h"
#include "screens/road/page_strip.h"
#include "screens/road/paint.h"
#include "screens/road/rules.h"
#include "screens/road/style.h"
#include "shell/navigator.h"
#include "shell/page.h"
#include "widgets/painted_button.h"
#include "widgets/picture_slot.h"

#include <QEvent>

namespace page_controls {

namespace {

// Runs its function when the watched page is resized; a child of the page, so it goes with it.
class ResizeWatch final : public QObject {
public:
    // As a child of the page, the watch is deleted with it, and the stored function goes with it.
    ResizeWatch(QWidget* page, std::function<void()> layOut) : QObject(page), m_layOut(std::move(layOut))
    {
        page->installEventFilter(this);
    }
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            m_layOut();
        // Returning false lets the page still handle its own resize.
        return false;
    }

private:
    std::function<void()> m_layOut;
};

} // namespace

PaintedButton* backButton(Page* page, QWidget* parent, const PictureSlot& picture, BackLook look)
{
    // The picture is read on every paint, so one that becomes ready later shows without rebuilding
    // the button.
    auto* button = new PaintedButton(
        [&picture, look](QPainter& p, const QRectF& r) {
            road_paint::drawBackButton(p, r, picture.isReady() ? picture.image() : QImage(), look.ringWidth,
                                       look.iconSize, look.discAlpha);
        },
        parent);
    QObject::connect(button, &QAbstractButton::clicked, page, [page] {
        provider<GameProvider>().playClickSound();
        // The isCurrent check keeps a tap on a page that is not on top from popping some other
        // page.
        if (page->isCurrent())
            page->navigator()->pop();
    });
    return button;
}

PaintedButton* sideArrow(QWidget* parent, const PictureSlot& picture, bool left, QRgb glow, double iconSize,
                         std::function<void()> turn)
{
    auto* button = new PaintedButton(
        [&picture, left, glow, iconSize](QPainter& p, const QRectF& r) {
            road_paint::drawSideArrow(p, r, picture.isReady() ? picture.image() : QImage(), left, glow, iconSize);
        },
        parent);
    // With the button as the context object, the connection, and turn with it, goes away with the
    // button.
    QObject::connect(button, &QAbstractButton::clicked, button, std::move(turn));
    return button;
}

void placeSideArrows(QWidget* leftArrow, QWidget* rightArrow, QSize area, int inset, int size)
{
    // For example, an area 600 high with size 60 puts both arrows at top 270; the right arrow's x
    // is width minus inset minus size.
    const int top = (area.height() - size) / 2;
    leftArrow->setGeometry(inset, top, size, size);
    rightArrow->setGeometry(area.width() - inset - size, top, size, size);
}

void turnPage(PageStrip* strip, int pages, bool left)
{
    provider<GameProvider>().playClickSound();
    // The click still plays when the strip is hidden, but the strip does not move.
    if (!strip->isVisible())
        return;
    strip->animateToPage(road_rules::turnedPage(strip->currentPage(), pages, left), road_style::kArrowPageMs,
                         platform::Curve::easeInOut());
}

void layOutOnResize(QWidget* page, std::function<void()> layOut)
{
    // The watch is owned by the page, so it needs no other owner.
    new ResizeWatch(page, std::move(layOut));
}

} // namespace page_controls
