/*
 * Paints the page's own layers. The background comes in three kinds: a network picture covering
 * the page, a flat failed colour while that picture is absent, null or failed, or else a radial
 * gradient. The slot frame picture is stretched to its box under the frame transform. The no-funds
 * notice is a centred box. Each function leaves the painter's state as it found it, so the three
 * can share one painter.
 */
#include "screens/game/canvas/page_layers_painter.h"

#include "screens/game/canvas/layout.h"
#include "screens/game/canvas/paint.h"
#include "screens/game/canvas/style.h"
#include "screens/game/canvas/texts.h"

#include <QPainter>
#include <QRadialGradient>

namespace gameplay {

namespace style = canvas_style;

void paintPageBackground(QPainter& painter, const QRectF& page, const BackgroundPicture& background)
{
    // The black fill goes down first, so a picture with transparent parts never shows earlier
    // contents through it.
    painter.fillRect(page, QColor::fromRgba(style::kPageBlack));
    if (background.wanted) {
        // A wanted picture that is a null pointer, a null image or marked failed gets the flat
        // failed colour; the gradient is only for pages that want no picture.
        if (background.picture && !background.picture->isNull() && !background.failed) {
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            canvas_paint::drawCovering(painter, page, *background.picture);
            painter.restore();
        } else {
            painter.fillRect(page, QColor::fromRgba(style::kFailedBackground));
        }
        // Returning here keeps the gradient below from painting over the picture or the failed
        // colour.
        return;
    }
    // The radius follows the shorter page side: on a 400 x 800 page it is the factor times 400.
    QRadialGradient gradient(page.center(),
                             style::kGradientRadiusFactor * std::min(page.width(), page.height()));
    gradient.setColorAt(0, QColor::fromRgba(style::kGradientCentre));
    gradient.setColorAt(1, QColor::fromRgba(style::kGradientEdge));
    painter.fillRect(page, gradient);
}

void paintSlotFrame(QPainter& painter, const GameModel& game, const QImage& picture)
{
    if (picture.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The frame transform is applied before the painter's current one, so it acts in reel-group
    // units ahead of the page mapping.
    painter.setTransform(slotFramePictureTransform(game) * painter.transform());
    canvas_paint::drawStretched(painter, slotFrameBox(game), picture);
    painter.restore();
}

void paintNoFundsNotice(QPainter& painter, const QRectF& page)
{
    painter.save();
    const QFont font = canvas_paint::font(style::kNoticeTextSize, QFont::Bold, false);
    painter.setFont(font);
    const QRectF text = painter.fontMetrics().boundingRect(canvas_texts::kNoFunds);
    // Width is the text width plus both horizontal margins and 4 more units, capped at the page
    // width. For example, text 200 wide with margins of 20 gives 244. The height has no cap.
    const QSizeF size(std::min(page.width(), text.width() + 2 * style::kNoticeMarginX + 4),
                      text.height() + 2 * style::kNoticeMarginY);
    const QRectF box(page.center().x() - size.width() / 2, page.center().y() - size.height() / 2, size.width(),
                     size.height());
    canvas_paint::drawButtonBox(painter, box, style::kNoticeRadius, QColor::fromRgba(style::kNoticeFill),
                                QColor::fromRgba(style::kGold), style::kNoticeBorder);
    canvas_paint::drawText(painter, box, Qt::AlignCenter | Qt::TextSingleLine, canvas_texts::kNoFunds, Qt::white);
    painter.restore();
}

} // namespace gameplay
