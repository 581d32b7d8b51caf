/*
 * A widget that asks whether to leave the game, shown through the window's dialog host. open hands
 * it to the host with a barrier that taps do not dismiss and a size that follows the window; from
 * then on the host owns it. The widget is larger than the box by the overhang on every side. The
 * box, title plate, question and fallback frame are painted once into a cached pixmap, which
 * paintEvent rebuilds only after a resize or a change in the background picture's state. The two
 * painted buttons are child widgets placed on each resize. Either one closes the dialog through
 * the stored handle, and confirm then runs the given action.
 */
#include "screens/game/modals/exit_dialog.h"

#include "providers/game_provider.h"
#include "providers/provider_scope.h"
#include "screens/dialogs/style.h"
#include "screens/game/canvas/paint.h"
#include "screens/game/modals/paint.h"
#include "screens/game/modals/style.h"
#include "screens/game/modals/texts.h"
#include "shell/page.h"
#include "widgets/custom_home_widgets.h"
#include "widgets/device_pixmap.h"
#include "widgets/painted_button.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace gameplay {

namespace {

namespace style = modal_style;
namespace texts = modal_texts;
using modal_paint::colour;

// Used both to size the title plate and to draw its text.
QFont titleFont()
{
    return modal_paint::font(style::kExitTitleSize, QFont::Bold);
}

// The paint function draws a shadow strip shifted 3 units down, then the body, then the text. Both
// the body and the text box are cut 3 units short at the bottom, so the shadow shows as a band
// under the body.
PaintedButton* makeButton(const QString& text, const QBrush& fill, QWidget* parent)
{
    auto* button = new PaintedButton(
        [text, fill](QPainter& painter, const QRectF& box) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour(style::kTextShadow));
            painter.drawRoundedRect(box.adjusted(0, 3, 0, 0), style::kExitButtonRadius, style::kExitButtonRadius);
            QBrush brush = fill;
            // A gradient brush is rebuilt to run from the box's top to its bottom, keeping only
            // its stops. confirmFill's gradient spans a single unit, so without this it would not
            // stretch over the button; a plain colour brush is used as it is.
            if (brush.gradient()) {
                QLinearGradient gradient(box.topLeft(), box.bottomLeft());
                gradient.setStops(brush.gradient()->stops());
                brush = QBrush(gradient);
            }
            painter.setBrush(brush);
            painter.drawRoundedRect(box.adjusted(0, 0, 0, -3), style::kExitButtonRadius, style::kExitButtonRadius);
            painter.setFont(modal_paint::font(style::kExitButtonTextSize, QFont::Bold));
            canvas_paint::drawText(painter, box.adjusted(0, 0, 0, -3), Qt::AlignCenter, text, colour(style::kWhite), 1,
                                   colour(style::kTextShadow));
        },
        parent);
    button->setText(text);
    button->setFixedHeight(style::kExitButtonHeight);
    return button;
}

// Only the stops matter; makeButton lays them along a new line across the button.
QBrush confirmFill()
{
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setColorAt(0, colour(style::kConfirmTop));
    gradient.setColorAt(1, colour(style::kConfirmBottom));
    return QBrush(gradient);
}

} // namespace

// The buttons are children of this widget and get their geometry in placeButtons when the widget
// is resized.
ExitDialog::ExitDialog(std::function<void()> onConfirm, const QString& background, QWidget* parent)
    : QWidget(parent), m_onConfirm(std::move(onConfirm)),
      m_confirm(makeButton(texts::kExitConfirm, confirmFill(), this)),
      m_cancel(makeButton(texts::kExitCancel, QBrush(colour(style::kCancelFill)), this))
{
    // Areas outside the box, including the overhang, show whatever lies beneath.
    setAttribute(Qt::WA_TranslucentBackground);
    // The picture slot's state later decides between the stretched picture and the drawn fallback
    // frame.
    m_background.setSource(background, this);
    connect(m_confirm, &QAbstractButton::clicked, this, [this] { finish(true); });
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { finish(false); });
}

ExitDialog::~ExitDialog() = default;

QString ExitDialog::defaultBackground()
{
    return dialog_style::kDefaultBackground;
}

// Without a context or a host, the dialog is deleted here, so the caller must not use the pointer
// after getting an empty handle.
DialogHandle ExitDialog::open(QWidget* context, ExitDialog* dialog)
{
    DialogHost* host = context ? DialogHost::of(context) : nullptr;
    if (!host) {
        delete dialog;
        return {};
    }
    DialogOptions options;
    options.barrierColor = colour(style::kExitBarrier);
    // Taps on the barrier do nothing; only the two buttons close the dialog.
    options.barrierDismissible = false;
    // The size is worked out from the current window each time the host asks.
    options.size = [](const QSize& window) { return widgetSize(window); };
    // Stored on the dialog so finish can close it.
    dialog->m_handle = host->open(dialog, options);
    return dialog->m_handle;
}

double ExitDialog::boxWidth(double pageWidth)
{
    // Narrow pages scale the box with their width; wide pages cap it at kExitMaxWidth.
    return std::min(style::kExitWidthFactor * pageWidth, double(style::kExitMaxWidth));
}

QSize ExitDialog::widgetSize(const QSize& window)
{
    // The overhang counts once on each side.
    const int overhang = 2 * style::kExitOverhang;
    return QSizeF(boxWidth(window.width()) + overhang, style::kExitHeight + overhang).toSize();
}

QRectF ExitDialog::boxRect() const
{
    // The box is inset by the overhang at the top and left and is as wide as the widget less both
    // overhangs. Its height is fixed, so the overhang below it is empty space.
    const double overhang = style::kExitOverhang;
    return QRectF(overhang, overhang, width() - 2 * overhang, style::kExitHeight);
}

QRectF ExitDialog::titlePlate() const
{
    // The plate is the title's width and line height plus padding, centred across the box and
    // placed kExitTitleTop below its top.
    const QFontMetricsF metrics(titleFont());
    const QSizeF plate(metrics.horizontalAdvance(texts::kExitTitle) + 2 * style::kExitTitlePaddingH,
                       metrics.height() + 2 * style::kExitTitlePaddingV);
    const QRectF box = boxRect();
    return QRectF(QPointF(box.center().x() - plate.width() / 2, box.top() + style::kExitTitleTop), plate);
}

void ExitDialog::finish(bool confirmed)
{
    // The click sound plays only while a provider scope is current.
    if (ProviderScope::current())
        provider<GameProvider>().playClickSound();
    // The action may close the page under the dialog; it runs once the dialog has gone.
    const std::function<void()> onConfirm = confirmed ? m_onConfirm : std::function<void()>();
    // From here on, the action is run from the local copy rather than from the member.
    m_handle.close();
    if (onConfirm)
        onConfirm();
}

void ExitDialog::placeButtons()
{
    // Content is the box less the side and bottom inset, and less kExitContentTop at the top.
    const QRectF content = boxRect().adjusted(style::kExitContentInset, style::kExitContentTop,
                                              -style::kExitContentInset, -style::kExitContentInset);
    // The two buttons split the width around the gap. A 600-wide content with a 20 gap gives two
    // 290-wide buttons, confirm on the left and cancel on the right, both on the content's bottom
    // edge.
    const double buttonWidth = (content.width() - style::kExitButtonGap) / 2;
    const double top = content.bottom() - style::kExitButtonHeight;
    m_confirm->setGeometry(QRectF(content.left(), top, buttonWidth, style::kExitButtonHeight).toRect());
    m_cancel->setGeometry(
        QRectF(content.left() + buttonWidth + style::kExitButtonGap, top, buttonWidth, style::kExitButtonHeight).toRect());
}

void ExitDialog::resizeEvent(QResizeEvent* event)
{
    // The cached backdrop is cleared so the next paint renders it at the new size, and the buttons
    // are moved to match the new box.
    QWidget::resizeEvent(event);
    m_backdrop = {};
    placeButtons();
}

void ExitDialog::paintFallbackFrame(QPainter& painter, const QRectF& box) const
{
    // The frame is inset from the box at the sides and top only. Its glow, fill and yellow border
    // are drawn in that order.
    const QRectF frame = box.adjusted(style::kExitFallbackInsetX, style::kExitFallbackInsetTop,
                                      -style::kExitFallbackInsetX, 0);
    QPainterPath path;
    path.addRoundedRect(frame, style::kExitRadius, style::kExitRadius);
    modal_paint::drawGlow(painter, frame, style::kExitRadius, colour(style::kExitShadow), style::kGlowBlur, 0);
    painter.fillPath(path, colour(style::kExitFallbackFill));
    painter.strokePath(path, QPen(colour(dialog_style::kYellowAccent), style::kExitFallbackBorder));
    painter.save();
    // The roof starts at the widget's corner, the box moved back by the overhang, and is as wide
    // as the box plus both overhangs, so it reaches beyond the box.
    painter.translate(box.left() - style::kExitOverhang, box.top() - style::kExitOverhang);
    TempleRoofPainter::paint(painter, QSizeF(box.width() + 2 * style::kExitOverhang, style::kExitRoofHeight));
    painter.restore();
}

QPixmap ExitDialog::renderBackdrop() const
{
    // One pixmap the size of the widget holds everything except the buttons.
    QPixmap picture = devicePixmap(*this, size());
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = boxRect();
    // When the picture is neither ready nor flagged for fallback, no background is drawn; only the
    // plate and question are.
    if (m_background.isReady())
        canvas_paint::drawStretched(painter, box, m_background.image());
    else if (m_background.needsFallback())
        paintFallbackFrame(painter, box);

    const QRectF plate = titlePlate();
    QPainterPath platePath;
    platePath.addRoundedRect(plate, style::kExitTitleRadius, style::kExitTitleRadius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour(style::kTextShadow));
    // The plate's shadow is the plate shifted 3 units down, drawn before the plate so it peeks out
    // below.
    painter.drawRoundedRect(plate.translated(0, 3), style::kExitTitleRadius, style::kExitTitleRadius);
    QLinearGradient fill(plate.topLeft(), plate.bottomLeft());
    fill.setColorAt(0, colour(style::kExitTitleTopColour));
    fill.setColorAt(1, colour(style::kExitTitleBottomColour));
    painter.fillPath(platePath, fill);
    painter.strokePath(platePath, QPen(colour(dialog_style::kYellowAccent), style::kExitTitleBorder));
    painter.setFont(titleFont());
    canvas_paint::drawText(painter, plate, Qt::AlignCenter, texts::kExitTitle, colour(dialog_style::kYellowAccent));

    // The question in the free space above the buttons, centred.
    const QRectF question = box.adjusted(style::kExitContentInset, style::kExitContentTop, -style::kExitContentInset,
                                         -style::kExitContentInset - style::kExitButtonHeight);
    // The question box ends above the button row, so even wrapped lines stay clear of the buttons.
    painter.setFont(modal_paint::font(style::kExitQuestionSize, QFont::Bold));
    canvas_paint::drawText(painter, question, Qt::AlignCenter | Qt::TextWordWrap, texts::kExitQuestion,
                           colour(style::kWhite), 2, colour(style::kTextShadow));
    return picture;
}

void ExitDialog::paintEvent(QPaintEvent* /*event*/)
{
    // The pixmap is rebuilt when it is empty (first paint or after a resize) or when the picture's
    // state differs from the one it was drawn with, such as after the picture finishes loading.
    if (m_backdrop.isNull() || m_backdropState != m_background.state()) {
        m_backdrop = renderBackdrop();
        m_backdropState = m_background.state();
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_backdrop);
}

} // namespace gameplay
