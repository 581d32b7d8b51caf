/*
 * Helpers that build and style the labels, buttons, method tiles and scroll areas of the money
 * dialogs. Most of them write Qt style sheets from ARGB colours converted by hex and rgba. Labels
 * are measured with font metrics, so a column of labels can share one width. Tiles are restyled in
 * place through a child label found by object name. BusyButton swaps its text for a centred
 * spinner while a request runs.
 */
#include "screens/dialogs/money/widgets.h"

#include "screens/dialogs/money/style.h"
#include "screens/dialogs/style.h"
#include "shell/message_bar.h"
#include "shell/wrapped_text.h"
#include "widgets/busy_spinner.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace money_widgets {

QString hex(QRgb colour)
{
    // The alpha byte is dropped and the rest padded to six hex digits, e.g. 0x80012345 gives
    // "#012345".
    return QStringLiteral("#%1").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

QString rgba(QRgb colour)
{
    // Alpha stays a 0–255 integer, which Qt style sheets accept, e.g. 0xD9000000 gives "rgba(0, 0,
    // 0, 217)".
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(qRed(colour))
        .arg(qGreen(colour))
        .arg(qBlue(colour))
        .arg(qAlpha(colour));
}

QLabel* label(const QString& text, QRgb colour, int pixelSize, bool bold, QWidget* parent)
{
    return styled(new QLabel(text, parent), colour, pixelSize, bold);
}

namespace {

// Takes the font by value, so the widget's own font is untouched until the caller sets the result
// back.
QFont sized(QFont font, int pixelSize, bool bold)
{
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

QLabel* styled(QLabel* l, QRgb colour, int pixelSize, bool bold)
{
    // Plain text, so any markup in the text is shown literally rather than rendered.
    l->setTextFormat(Qt::PlainText);
    l->setFont(sized(l->font(), pixelSize, bold));
    // This style sheet replaces any earlier one on the label.
    l->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }").arg(rgba(colour)));
    return l;
}

WrappedText* wrappedText(const QString& text, QRgb colour, int pixelSize, bool bold, QWidget* parent)
{
    auto* shown = new WrappedText(text, parent);
    shown->setColour(colour);
    shown->setFont(sized(shown->font(), pixelSize, bold));
    shown->setAlignment(Qt::AlignCenter);
    return shown;
}

void style(QPushButton* button, QRgb top, QRgb bottom, QRgb border, QRgb textColour, int pixelSize, bool horizontal)
{
    // The chained arg calls fill %1–%2, then %3 and %4, then %5–%6 and finally %7. %3 and %4 are
    // the gradient end: left-to-right when horizontal, else top-to-bottom. The disabled rule greys
    // the button whatever colours it was given.
    button->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: 1.5px solid %2; border-radius: 8px; padding: 4px 10px;"
                       " background: qlineargradient(x1:0, y1:0, x2:%3, y2:%4, stop:0 %5, stop:1 %6);"
                       " font-size: %7px; font-weight: bold; }"
                       " QPushButton:disabled { color: rgba(255, 255, 255, 128); background: rgba(128, 128, 128, 128); }")
            .arg(rgba(textColour), rgba(border))
            .arg(horizontal ? 1 : 0)
            .arg(horizontal ? 0 : 1)
            .arg(rgba(top), rgba(bottom))
            .arg(pixelSize));
}

QPushButton* button(const QString& text, QRgb top, QRgb bottom, QRgb border, QRgb textColour, int pixelSize,
                    QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setCursor(Qt::PointingHandCursor);
    // No focus, so tapping a button does not take focus from a line edit being typed in.
    b->setFocusPolicy(Qt::NoFocus);
    style(b, top, bottom, border, textColour, pixelSize);
    return b;
}

int textWidth(QLabel* label)
{
    // Polishing first applies the style-sheet font, so the metrics match what is drawn.
    label->ensurePolished();
    const QFontMetricsF metrics(label->font());
    double widest = 0;
    // The widest line decides, e.g. "ab\nabcdef" is as wide as "abcdef".
    for (const QString& line : label->text().split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const QMargins margins = label->contentsMargins();
    // Rounded up, then the contents margins and the margin on both sides are added.
    return static_cast<int>(std::ceil(widest)) + margins.left() + margins.right() + 2 * label->margin();
}

void addLabelledRows(QBoxLayout* column, const QList<std::pair<QLabel*, QWidget*>>& rows, int width)
{
    // Two passes: the first finds the shared width, the second fixes every label to it, so one
    // long label widens all rows instead of being clipped.
    for (const auto& [label, field] : rows)
        width = std::max(width, textWidth(label));
    for (const auto& [label, field] : rows) {
        label->setFixedWidth(width);
        auto* row = new QHBoxLayout;
        row->addWidget(label);
        // Stretch 1 gives the field all the space left after the label.
        row->addWidget(field, 1);
        column->addLayout(row);
    }
}

QPushButton* methodTile(QWidget* icon, const QString& name, int gap, bool centred, QWidget* parent)
{
    auto* tile = new QPushButton(parent);
    tile->setCursor(Qt::PointingHandCursor);
    tile->setFocusPolicy(Qt::NoFocus);
    auto* inner = new QHBoxLayout(tile);
    // Border plus padding, so the content clears the border drawn by styleTile.
    constexpr int side = money_style::kTileBorder + money_style::kTilePadding;
    inner->setContentsMargins(side, 0, side, 0);
    inner->setSpacing(gap);
    // A stretch on each side centres the icon and name; otherwise the name takes the remaining
    // width and the pair starts at the left margin.
    if (centred)
        inner->addStretch();
    icon->setParent(tile);
    // Icon and name pass clicks through, so a tap anywhere on the tile reaches the button.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    inner->addWidget(icon);
    QLabel* text = label(name, dialog_style::kWhite, money_style::kTileNameSize, true, tile);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    // styleTile finds the name label by this object name.
    text->setObjectName(QStringLiteral("tileName"));
    inner->addWidget(text, centred ? 0 : 1);
    if (centred)
        inner->addStretch();
    return tile;
}

void styleTile(QPushButton* tile, bool selected)
{
    using namespace money_style;
    tile->setStyleSheet(QStringLiteral("QPushButton { border: 1.5px solid %1; border-radius: 8px;"
                                       " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %2, stop:1 %3); }")
                            .arg(rgba(selected ? dialog_style::kWhite : dialog_style::kYellowAccentHalf),
                                 hex(selected ? kGoldTop : kDarkRedTop), hex(selected ? kGoldBottom : kDarkRedBottom)));
    // A tile without a "tileName" child only gets its border and background restyled.
    if (auto* name = tile->findChild<QLabel*>(QStringLiteral("tileName")))
        name->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }")
                                .arg(selected ? QStringLiteral("black") : QStringLiteral("white")));
}

QScrollArea* scrolling(QWidget* inner, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setWidget(inner);
    // Resizable, so the inner widget is resized to fill the viewport.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"));
    // Auto-fill is off on both the viewport and the inner widget, so the dialog's background shows
    // through.
    area->viewport()->setAutoFillBackground(false);
    inner->setAutoFillBackground(false);
    return area;
}

void showMessage(QWidget* context, const QString& text, const QColor& background, const QColor& textColour)
{
    // If the context has no message bar, nothing is shown.
    if (MessageBar* bar = MessageBar::of(context))
        bar->showMessage(text, background, kMessageDurationMs, textColour);
}

} // namespace money_widgets

BusyButton::BusyButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent), m_text(text), m_spinner(new BusySpinner(QColor(Qt::white), 20, this))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // Sized to match the 20 passed at construction, and hidden until setBusy(true).
    m_spinner->resize(20, 20);
    m_spinner->hide();
}

BusyButton::~BusyButton() = default;

void BusyButton::setBusy(bool busy)
{
    m_busy = busy;
    // The label stored at construction comes back on leaving busy, so any text set later with
    // setText is lost then.
    setText(busy ? QString() : m_text);
    m_spinner->setVisible(busy);
}

void BusyButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    // Re-centred on every resize, because the spinner is a child placed by hand, not by a layout.
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
}
