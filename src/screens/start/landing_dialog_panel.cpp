/*
 * Paints the landing dialogs' shared look and lays out TempleDialog. The dialog_panel helpers draw
 * the packaged dialog picture, or a filled panel under a roof when that picture is missing. They
 * also draw a gradient title plate sized to its text, a centred message wrapped to width, and
 * filled text buttons. TempleDialog makes one button per entry, places the buttons in an
 * equal-width row along the panel's bottom on each resize, and paints everything inside panel(),
 * which is the widget rectangle less kPanelOverflow on each side.
 */
#include "screens/start/landing_dialog_panel.h"

#include "config/theme.h"
#include "screens/start/landing_style.h"
#include "shell/line_breaks.h"
#include "widgets/custom_home_widgets.h"
#include "widgets/painted_button.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

using namespace landing_style;

namespace dialog_panel {

int widthFor(int windowWidth, double fraction, int maxWidth)
{
    // For example, a 1000 px window at 0.8 with a maximum of 600 gives min(800, 600) = 600. The
    // outer max keeps a negative result at 0.
    return std::max(0, std::min(static_cast<int>(windowWidth * fraction), maxWidth));
}

int bodyInset(double dialogWidth)
{
    // The threshold is inclusive: a dialog exactly kWideDialog wide already gets the wide inset.
    return dialogWidth >= kWideDialog ? kWideBodyInset : kNarrowBodyInset;
}

const QImage& dialogPicture()
{
    // The picture is loaded from the Qt resource once, on the first call, and shared by every
    // later caller. A null image sends paintBackground to its drawn fallback.
    static const QImage picture(QStringLiteral(":/assets/images/dialog_bg.png"));
    return picture;
}

void paintBackground(QPainter& painter, const QRectF& panel, const Fallback& fallback)
{
    const QImage& picture = dialogPicture();
    if (!picture.isNull()) {
        // The picture is stretched over the whole panel; its aspect ratio is not kept.
        painter.drawImage(panel, picture);
        return;
    }
    // The fallback body is inset insetX from both sides and starts kFallbackPanelTop below the
    // panel's top.
    const QRectF body(panel.left() + fallback.insetX, panel.top() + kFallbackPanelTop,
                      panel.width() - 2 * fallback.insetX, panel.height() - kFallbackPanelTop);
    painter.fillRect(body, QColor::fromRgba(fallback.panel));
    painter.save();
    // The roof is painted from its own origin, so the painter is shifted to roofBeyond left of the
    // panel and kFallbackRoofAbovePanel above the body. The save and restore undo that shift.
    painter.translate(panel.left() - fallback.roofBeyond, body.top() - kFallbackRoofAbovePanel);
    TempleRoofPainter::paint(painter, QSizeF(panel.width() + 2 * fallback.roofBeyond, fallback.roofHeight));
    painter.restore();
}

void paintTitlePlate(QPainter& painter, const QRectF& panel, const QString& text, int textSize)
{
    const QFont font = AppTheme::darkTheme().font(textSize, QFont::Bold);
    const QFontMetricsF metrics(font);
    // The plate is as wide as the text's advance plus padding on both sides. It is centred
    // horizontally, kTitlePlateTop below the panel's top.
    const QSizeF size(metrics.horizontalAdvance(text) + 2 * kTitlePlatePaddingX,
                      metrics.height() + 2 * kTitlePlatePaddingY);
    const QRectF plate(panel.center().x() - size.width() / 2, panel.top() + kTitlePlateTop, size.width(),
                       size.height());
    QLinearGradient fill(plate.topLeft(), plate.bottomLeft());
    fill.setColorAt(0, QColor::fromRgba(kTitlePlateGradient[0]));
    fill.setColorAt(1, QColor::fromRgba(kTitlePlateGradient[1]));
    painter.fillRect(plate, fill);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(kYellowAccent));
    painter.drawText(plate, Qt::AlignCenter, text);
}

void paintMessage(QPainter& painter, const QRectF& area, const QString& text)
{
    const QFont font = AppTheme::darkTheme().font(kMessageTextSize, QFont::Bold);
    QTextDocument document;
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    QTextOption noWrap = document.defaultTextOption();
    noWrap.setWrapMode(QTextOption::NoWrap);
    document.setDefaultTextOption(noWrap);
    // wrapLines breaks the text to the area width and the lines are joined with newlines. The
    // document's own wrapping is off, so the breaks are exactly those lines.
    document.setPlainText(line_breaks::wrapLines(text, font, area.width()).join(QLatin1Char('\n')));
    document.setTextWidth(area.width());
    QTextBlockFormat format;
    format.setAlignment(Qt::AlignHCenter);
    // The line height is a multiple of the font size, not of the font's own (tall) line spacing.
    format.setLineHeight(kMessageLineHeight * kMessageTextSize, QTextBlockFormat::FixedHeight);
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(format);
    QTextCharFormat colour;
    colour.setForeground(QColor::fromRgba(kWhite));
    cursor.mergeCharFormat(colour);
    // The message is centred vertically by halving the space the laid-out document leaves. A
    // message taller than the area starts above the area's top.
    const double top = area.top() + (area.height() - document.size().height()) / 2;
    painter.save();
    painter.translate(area.left(), top);
    document.drawContents(&painter);
    painter.restore();
}

PaintedButton* filledButton(const QString& text, QRgb fill, int textSize, QWidget* parent)
{
    auto* button = new PaintedButton(
        [text, fill, textSize](QPainter& painter, const QRectF& area) {
            painter.fillRect(area, QColor::fromRgba(fill));
            painter.setFont(AppTheme::darkTheme().font(textSize, QFont::Bold));
            painter.setPen(QColor::fromRgba(kWhite));
            painter.drawText(area, Qt::AlignCenter, text);
        },
        parent);
    button->setText(text);
    return button;
}

} // namespace dialog_panel

TempleDialog::TempleDialog(QString title, int titleSize, QString message, const QList<Button>& buttons, int width,
                           QWidget* parent)
    : QWidget(parent), m_title(std::move(title)), m_titleSize(titleSize), m_message(std::move(message))
{
    for (const Button& entry : buttons) {
        PaintedButton* button = dialog_panel::filledButton(entry.text, entry.fill, kDialogButtonTextSize, this);
        // The dialog is the connection's context, so the link between a button and its action ends
        // when the dialog is destroyed.
        connect(button, &PaintedButton::clicked, this, entry.action);
        m_buttons.append(button);
    }
    // The widget is kPanelOverflow larger than the panel on each side. The height is fixed at
    // kWarningHeight whatever the message's length.
    resize(width + 2 * kPanelOverflow, kWarningHeight + 2 * kPanelOverflow);
}

TempleDialog::~TempleDialog() = default;

QRectF TempleDialog::panel() const
{
    return QRectF(rect()).adjusted(kPanelOverflow, kPanelOverflow, -kPanelOverflow, -kPanelOverflow);
}

void TempleDialog::resizeEvent(QResizeEvent*)
{
    const QRectF area = panel();
    const int inset = dialog_panel::bodyInset(area.width());
    const double left = area.left() + inset;
    const double rowWidth = std::max(0.0, area.width() - 2.0 * inset);
    // With no buttons the count is taken as 1, which keeps the division below defined.
    const double count = std::max<qsizetype>(1, m_buttons.size());
    // For example, a 400 px row with 2 buttons and a 20 px gap gives (400 − 20) / 2 = 190 per
    // button, and the second button starts at left + 210.
    const double each = std::max(0.0, (rowWidth - kDialogButtonGap * (count - 1)) / count);
    // The bottom of the button row sits kDialogBodyBottom above the panel's bottom.
    const double top = area.bottom() - kDialogBodyBottom - kDialogButtonHeight;
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setGeometry(QRectF(left + i * (each + kDialogButtonGap), top, each, kDialogButtonHeight).toRect());
}

void TempleDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = panel();
    dialog_panel::paintBackground(painter, area,
                                  {kWarningFallbackPanel, kWarningFallbackInsetX, kWarningRoofHeight, 0});
    dialog_panel::paintTitlePlate(painter, area, m_title, m_titleSize);
    const int inset = dialog_panel::bodyInset(area.width());
    // The message fills the space from kWarningBodyTop down to the button row. Both sizes are
    // clamped at 0 for small dialogs.
    const QRectF message(area.left() + inset, area.top() + kWarningBodyTop, std::max(0.0, area.width() - 2.0 * inset),
                         std::max(0.0, area.height() - kWarningBodyTop - kDialogBodyBottom - kDialogButtonHeight));
    dialog_panel::paintMessage(painter, message, m_message);
}
