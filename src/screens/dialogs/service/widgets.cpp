/*
 * Factory functions that build the styled buttons, labels, title plate and scroll-bar sheet shared
 * by the service dialogs. Each one creates a widget under the given parent, sets its cursor, font
 * and style sheet, and returns it. Colours arrive as ARGB values and go through css() into
 * style-sheet text. titlePlate builds on label and appends to the sheet that label set.
 */
#include "screens/dialogs/service/widgets.h"

#include "screens/dialogs/money/widgets.h"
#include "screens/dialogs/service/style.h"
#include "shell/wrapped_text.h"

#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace service_widgets {

QPushButton* gradientButton(const QString& text, QRgb from, QRgb to, QRgb textColour, int pointSize,
                            int weight, QWidget* parent, QRgb border)
{
    // A border of 0 means no border. Because 0 is a valid QRgb (fully transparent), a border
    // cannot be asked for in that colour.
    auto* button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: %2; border-radius: 8px;"
                       " padding: 6px 14px;"
                       " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %3, stop:1 %4); }")
            .arg(css(textColour),
                 border ? QStringLiteral("1px solid %1").arg(css(border)) : QStringLiteral("none"), css(from),
                 css(to)));
    QFont font = button->font();
    font.setPointSize(pointSize);
    font.setWeight(QFont::Weight(weight));
    button->setFont(font);
    return button;
}

QPushButton* roundCloseButton(QWidget* parent)
{
    constexpr int kDiameter = 36;
    constexpr int kCross = 24;
    auto* button = new QPushButton(parent);
    button->setObjectName(QStringLiteral("closeButton"));
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(kDiameter, kDiameter);
    // Drawn, as no bundled font is sure to hold a close glyph.
    QPixmap cross(kCross * 2, kCross * 2);
    cross.setDevicePixelRatio(2);
    cross.fill(Qt::transparent);
    {
        QPainter p(&cross);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 6), QPointF(kCross - 6, kCross - 6));
        p.drawLine(QPointF(kCross - 6, 6), QPointF(6, kCross - 6));
    }
    button->setIcon(QIcon(cross));
    button->setIconSize(QSize(kCross, kCross));
    // The first arg fills %1 and %2, and the chained one fills %3. A radius of half the 36 px
    // diameter makes the button a circle.
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; border: 2.5px solid %2; border-radius: %3px; }")
            .arg(css(0xFFCC0000), css(service_style::kYellowAccent))
            .arg(kDiameter / 2));
    return button;
}

QString scrollBarStyle()
{
    // Setting add-line and sub-line to zero height removes the arrow buttons, leaving only the 6
    // px track and handle.
    return QStringLiteral(
               "QScrollBar:vertical { width: 6px; background: transparent; margin: 0; }"
               " QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 24px; }"
               " QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
               " QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
        .arg(css(0x80FFFF00));
}

QLabel* titlePlate(const QString& text, int pointSize, QWidget* parent)
{
    QLabel* plate = label(text, service_style::kYellowAccent, pointSize, QFont::Bold, parent);
    plate->setAlignment(Qt::AlignCenter);
    // label() sets a bare list of declarations with no selector, so the appended properties join
    // the same rule. adjustSize then gives the plate its padded size before any layout places it.
    plate->setStyleSheet(plate->styleSheet() +
                         QStringLiteral(" background: %1; border-radius: 6px; padding: 4px 24px;")
                             .arg(css(service_style::kPlate)));
    plate->adjustSize();
    return plate;
}

namespace {

QFont sized(QFont font, int pointSize, int weight)
{
    font.setPointSize(pointSize);
    font.setWeight(QFont::Weight(weight));
    return font;
}

} // namespace

QLabel* label(const QString& text, QRgb colour, int pointSize, int weight, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    // Plain text keeps any markup-like characters from being read as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(css(colour)));
    l->setFont(sized(l->font(), pointSize, weight));
    return l;
}

WrappedText* wrappedText(const QString& text, QRgb colour, int pointSize, int weight, QWidget* parent)
{
    auto* shown = new WrappedText(text, parent);
    shown->setColour(colour);
    // The size and weight go onto a copy of the widget's own font, so its family and other
    // settings are kept.
    shown->setFont(sized(shown->font(), pointSize, weight));
    return shown;
}

} // namespace service_widgets
