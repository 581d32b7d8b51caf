/*
 * Builds the shared frame that the money and service dialogs sit in, plus the spec presets and two
 * input helpers. clampDialogSize turns a spec's screen fractions into pixels. open() asks the host
 * for that size plus kOverhang on each side. place() then lays out the content area, title, close
 * button and bottom button around dialogRect(), the centred dialog inside the larger widget.
 * place() runs on each resize and whenever the title or bottom button changes.
 */
#include "screens/dialogs/dialog_frame.h"

#include "screens/dialogs/character_limit.h"
#include "screens/dialogs/home_dialogs.h"
#include "screens/dialogs/style.h"
#include "widgets/custom_home_widgets.h"
#include "widgets/soft_shadow.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace dialog_style;

namespace {

// Presets differ only in these values; background and title size start from the shared defaults,
// and callers override them afterwards, as customerService does.
DialogFrameSpec makeSpec(double wf, double hf, int minW, int maxW, int minH, int maxH, QMargins inset, int closeTop,
                         int closeRight)
{
    DialogFrameSpec frameSpec;
    frameSpec.widthFraction = wf;
    frameSpec.heightFraction = hf;
    frameSpec.minWidth = minW;
    frameSpec.maxWidth = maxW;
    frameSpec.minHeight = minH;
    frameSpec.maxHeight = maxH;
    frameSpec.contentInset = inset;
    frameSpec.closeTop = closeTop;
    frameSpec.closeRight = closeRight;
    frameSpec.background = kDefaultBackground;
    frameSpec.titleSize = kTitleSize;
    return frameSpec;
}

// Floors first, then clamps: 0.85 of a 400 wide screen is 340, inside 320..900, while 0.85 of 1200
// is 1020, which becomes 900.
int clampTo(double value, int low, int high)
{
    const int v = static_cast<int>(std::floor(value));
    return v < low ? low : (v > high ? high : v);
}

// The red circle with the white cross.
class CloseButton final : public QAbstractButton {
public:
    explicit CloseButton(QWidget* parent) : QAbstractButton(parent)
    {
        // The side holds the icon, a margin on each side and the border width rounded up for both
        // sides, so the stroked ring fits inside the widget.
        const int side = kCloseIcon + 2 * kCloseMargin + static_cast<int>(std::ceil(2 * kCloseBorder));
        setFixedSize(side, side);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The pen is centred on the outline, so the ellipse is inset by half the border width to
        // keep the whole stroke inside the widget.
        const QRectF ring = QRectF(rect()).adjusted(kCloseBorder / 2, kCloseBorder / 2, -kCloseBorder / 2,
                                                    -kCloseBorder / 2);
        p.setPen(QPen(QColor::fromRgba(kYellowAccent), kCloseBorder));
        p.setBrush(QColor::fromRgba(kCloseFill));
        p.drawEllipse(ring);
        const double arm = kCloseIcon * 0.29;
        const QPointF c = ring.center();
        p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
        p.drawLine(c + QPointF(-arm, arm), c + QPointF(arm, -arm));
    }
};

// Takes the focus from the inputs when a tap lands on no control.
class ContentArea final : public QWidget {
public:
    ContentArea(bool clearsFocus, QWidget* parent) : QWidget(parent), m_clearsFocus(clearsFocus) {}

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (m_clearsFocus) {
            // Only a focus widget inside this area is cleared, so a focused control elsewhere
            // keeps its focus; the press then goes on to the base class.
            if (QWidget* focused = window()->focusWidget(); focused && isAncestorOf(focused))
                focused->clearFocus();
        }
        QWidget::mousePressEvent(event);
    }

private:
    bool m_clearsFocus;
};

} // namespace

namespace dialog_frames {

DialogFrameSpec deposit()
{
    return makeSpec(0.85, 0.85, 320, 900, 420, 620, QMargins(25, 45, 100, 85), -5, -10);
}

DialogFrameSpec withdraw()
{
    return makeSpec(0.85, 0.85, 320, 900, 420, 620, QMargins(25, 45, 100, 85), -5, -10);
}

DialogFrameSpec withdrawRecord()
{
    return makeSpec(0.88, 0.82, 320, 950, 400, 560, QMargins(15, 55, 15, 65), 0, 0);
}

DialogFrameSpec bindBank()
{
    return makeSpec(0.80, 0.75, 320, 700, 360, 480, QMargins(30, 60, 30, 20), -5, -10);
}

DialogFrameSpec customerService()
{
    DialogFrameSpec frameSpec = makeSpec(0.85, 0.80, 320, 900, 380, 560, QMargins(15, 55, 15, 25), -5, -10);
    frameSpec.background = kServiceBackground;
    frameSpec.titleSize = 15;
    return frameSpec;
}

} // namespace dialog_frames

QSize clampDialogSize(const DialogFrameSpec& frameSpec, const QSize& screen)
{
    // Example with deposit's spec on a 390x844 screen: 331.5 floors to 331 wide, and 717.4 floors
    // to 717, which is clamped to 620 high.
    const int w = clampTo(screen.width() * frameSpec.widthFraction, frameSpec.minWidth, frameSpec.maxWidth);
    const int h = clampTo(screen.height() * frameSpec.heightFraction, frameSpec.minHeight, frameSpec.maxHeight);
    // The minimums can exceed a small screen, so the screen cuts last: a 300 wide screen clamps to
    // 320, then becomes 300.
    return {std::min(w, screen.width()), std::min(h, screen.height())};
}

QPoint closeButtonPosition(const QRect& dialog, const QSize& button, int top, int right)
{
    // QRect::right() is one less than the right edge, hence the + 1. For a dialog at x 0 that is
    // 400 wide, with a 40 wide button and right -10: 400 + 10 - 40 = 370, so the button overhangs
    // by 10.
    return {dialog.right() + 1 - right - button.width(), dialog.top() + top};
}

DialogFrame::DialogFrame(const DialogFrameSpec& frameSpec, const QString& title, QWidget* parent)
    : QWidget(parent), m_spec(frameSpec), m_content(new ContentArea(frameSpec.tapClearsFocus, this)),
      m_title(new QLabel(title, this)), m_close(new CloseButton(this))
{
    // The widget is larger than the dialog, so the overhang outside dialogRect() must stay
    // see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    m_picture.setSource(frameSpec.background, this);

    QFont font = m_title->font();
    font.setPixelSize(frameSpec.titleSize);
    font.setBold(true);
    m_title->setFont(font);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    // Masking with 0xFFFFFF drops the alpha byte, leaving six hex digits for the style sheet.
    m_title->setStyleSheet(QStringLiteral("QLabel { color: #%1; background: #%2; padding: %3px %4px;"
                                          " border-bottom-left-radius: 10px; border-bottom-right-radius: 10px; }")
                               .arg(kYellowAccent & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                               .arg(kTitleFill & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                               .arg(kTitlePaddingV)
                               .arg(kTitlePaddingH));

    connect(m_close, &QAbstractButton::clicked, this, [this] {
        HomeDialogs::playSound(this);
        close();
    });
}

DialogFrame::~DialogFrame() = default;

DialogHandle DialogFrame::open(QWidget* context, DialogFrame* frame)
{
    // Without a host the frame was never handed over, so it is deleted here and the caller gets a
    // default handle.
    DialogHost* host = context ? DialogHost::of(context) : nullptr;
    if (!host) {
        delete frame;
        return {};
    }
    DialogOptions options;
    options.barrierColor = QColor::fromRgba(kBarrier);
    options.barrierDismissible = true;
    const DialogFrameSpec frameSpec = frame->frameSpec();
    // The spec is captured by value, so the size callback does not read from the frame object.
    options.size = [frameSpec](const QSize& window) {
        // The widget gets the dialog size plus kOverhang on every side, the room the close button
        // and roof reach into.
        return clampDialogSize(frameSpec, window) + QSize(2 * kOverhang, 2 * kOverhang);
    };
    frame->m_handle = host->open(frame, options);
    QPointer<DialogFrame> guard(frame);
    // The continuation has frame as its context and also checks the guard, so closed is emitted
    // only while the frame exists.
    frame->m_handle.closed().then(frame, [guard](const QVariant&) {
        if (guard)
            Q_EMIT guard->closed();
    });
    return frame->m_handle;
}

void DialogFrame::close()
{
    if (m_handle.isOpen())
        m_handle.close();
}

void DialogFrame::setTitle(const QString& title)
{
    m_title->setText(title);
    place();
}

QString DialogFrame::title() const
{
    return m_title->text();
}

void DialogFrame::setBottomButton(QWidget* button, int gap, bool spanContent)
{
    // A null button clears the slot. A given button is reparented to the frame, so it is destroyed
    // with the frame and laid out by place().
    m_bottom = button;
    m_bottomGap = gap;
    m_bottomSpans = spanContent;
    if (button)
        button->setParent(this);
    place();
    if (button)
        button->show();
}

QRect DialogFrame::dialogRect() const
{
    // The size is measured against the parent when there is one, else against this widget;
    // boundedTo keeps the dialog inside this widget.
    const QSize screen = parentWidget() ? parentWidget()->size() : size();
    QRect dialog(QPoint(0, 0), clampDialogSize(m_spec, screen).boundedTo(size()));
    dialog.moveCenter(rect().center());
    return dialog;
}

void DialogFrame::place()
{
    const QRect dialog = dialogRect();
    m_content->setGeometry(dialog.marginsRemoved(m_spec.contentInset));
    m_title->adjustSize();
    m_title->move(dialog.center().x() - m_title->width() / 2, dialog.top());
    m_close->move(closeButtonPosition(dialog, m_close->size(), m_spec.closeTop, m_spec.closeRight));
    if (m_bottom) {
        // A spanning button takes the content width first, so the centring below uses its new
        // width.
        if (m_bottomSpans)
            m_bottom->setFixedWidth(m_content->width());
        // The gap is measured from the dialog's bottom: with a dialog ending at 620, gap 20 and a
        // 50 high button, y is 550.
        m_bottom->move(dialog.center().x() - m_bottom->width() / 2,
                       dialog.bottom() + 1 - m_bottomGap - m_bottom->height());
        m_bottom->raise();
    }
    // Raised last, so the title and close button stay above the content and bottom button.
    m_title->raise();
    m_close->raise();
}

void DialogFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void DialogFrame::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF dialog = dialogRect();
    // A ready picture fills the dialog, clipped to rounded corners. Otherwise the fallback is
    // drawn only when the slot reports needsFallback(), and nothing is painted in between.
    if (m_picture.isReady()) {
        QPainterPath clip;
        clip.addRoundedRect(dialog, kCornerRadius, kCornerRadius);
        painter.setClipPath(clip);
        painter.drawImage(dialog, m_picture.image());
        return;
    }
    if (m_picture.needsFallback())
        paintFallbackProfileBg(painter, dialog);
}

void DialogFrame::paintFallbackProfileBg(QPainter& painter, const QRectF& dialog)
{
    const QRectF box = dialog.marginsRemoved(QMarginsF(kFallbackInset));
    QPainterPath path;
    path.addRoundedRect(box, kCornerRadius, kCornerRadius);
    soft_shadow::drawPathShadow(painter, path, QColor::fromRgba(kFallbackShadow), kFallbackShadowBlur,
                                QPointF(0, kFallbackShadowOffsetY));
    painter.setPen(QPen(QColor::fromRgba(kYellowAccent), kFallbackBorder));
    painter.setBrush(QColor::fromRgba(kFallbackFill));
    painter.drawPath(path);

    // The roof is drawn kRoofOutside to the left of and kRoofAbove over the dialog, and is
    // 2*kRoofOutside wider, so it overhangs both sides. save/restore keeps the translation off the
    // caller's painter.
    painter.save();
    painter.translate(dialog.left() - kRoofOutside, dialog.top() - kRoofAbove);
    TempleRoofPainter::paint(painter, QSizeF(dialog.width() + 2 * kRoofOutside, kRoofHeight));
    painter.restore();
}

QLineEdit* buildDialogInput(const QString& hint, std::optional<int> maxLength, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(hint);
    field->setAlignment(Qt::AlignCenter);
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    field->setFixedHeight(kInputHeight);
    // The validator is parented to the field and dies with it; without maxLength the field has no
    // limit.
    if (maxLength)
        field->setValidator(new CharacterLimit(*maxLength, field));
    const QColor border = QColor::fromRgba(kYellowAccentHalf);
    field->setStyleSheet(QStringLiteral("QLineEdit { color: white; background: #%1; border: %2px solid rgba(%3, %4, %5, %6);"
                                        " border-radius: 8px; padding: %7px %8px; font-weight: bold; }")
                             .arg(kInputFill & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                             .arg(kInputBorder)
                             .arg(border.red())
                             .arg(border.green())
                             .arg(border.blue())
                             .arg(border.alpha())
                             .arg(kInputPaddingV)
                             .arg(kInputPaddingH));
    QFont font = field->font();
    font.setPixelSize(kInputTextSize);
    font.setBold(true);
    field->setFont(font);
    QPalette palette = field->palette();
    palette.setColor(QPalette::PlaceholderText, QColor::fromRgba(kWhite54));
    field->setPalette(palette);
    return field;
}

double parseAmount(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Text that parses but is not finite also gives 0.
    return ok && std::isfinite(value) ? value : 0.0;
}
