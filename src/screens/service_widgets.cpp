/*
 * Builds the small styled widgets the service dialogs share: gradient buttons, a round close
 * button, a title plate and labels. Each is created under the given parent. Its style sheet is
 * built from css() colours, and its font is set on the widget itself.
 */
#include "screens/service_widgets.h"

#include "screens/service_style.h"
#include "screens/money_widgets.h"

#include <QLabel>

namespace service_widgets {


QPushButton* gradientButton(const QString& text, QRgb from, QRgb to, QRgb textColour, int pointSize, int weight,
                            QWidget* parent, QRgb border)
{
    auto* button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    // A border of 0 means no border; any other value draws a 1px solid border in that colour.
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: %2; border-radius: 8px;"
                                         " padding: 6px 14px;"
                                         " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %3, stop:1 %4); }")
                              .arg(css(textColour),
                                   border ? QStringLiteral("1px solid %1").arg(css(border)) : QStringLiteral("none"),
                                   css(from), css(to)));
    QFont font = button->font();
    font.setPointSize(pointSize);
    // The weight is cast to QFont::Weight, so callers pass values on that scale, such as
    // QFont::Bold.
    font.setWeight(QFont::Weight(weight));
    button->setFont(font);
    return button;
}

QPushButton* roundCloseButton(QWidget* parent)
{
    constexpr int kDiameter = 36;
    auto* button = new QPushButton(QStringLiteral("✕"), parent);
    button->setObjectName(QStringLiteral("closeButton"));
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(kDiameter, kDiameter);
    // The radius is half the 36 px side (18), which turns the fixed square into a circle.
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: 2.5px solid %2;"
                                         " border-radius: %3px; font-size: 20px; font-weight: bold; }")
                              .arg(css(0xFFCC0000), css(service_style::kYellowAccent))
                              .arg(kDiameter / 2));
    return button;
}

QLabel* titlePlate(const QString& text, int pointSize, QWidget* parent)
{
    // label() supplies the colour and a transparent background. The plate appends its background,
    // radius and padding to that style sheet, and adjustSize fits the label to its padded text.
    QLabel* plate = label(text, service_style::kYellowAccent, pointSize, QFont::Bold, parent);
    plate->setAlignment(Qt::AlignCenter);
    plate->setStyleSheet(plate->styleSheet() +
                         QStringLiteral(" background: %1; border-radius: 6px; padding: 4px 24px;")
                             .arg(css(service_style::kPlate)));
    plate->adjustSize();
    return plate;
}

QLabel* label(const QString& text, QRgb colour, int pointSize, int weight, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    // Plain text, so any markup in the text is shown as written rather than rendered.
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(css(colour)));
    QFont font = l->font();
    font.setPointSize(pointSize);
    font.setWeight(QFont::Weight(weight));
    l->setFont(font);
    return l;
}

} // namespace service_widgets
