#pragma once

#include "screens/dialogs/money/widgets.h"

#include <QColor>
#include <QPushButton>
#include <QRgb>
#include <QString>

class QLabel;
class QWidget;
class WrappedText;

// Small pieces the service and account dialogs share.
namespace service_widgets {

// The CSS colour of an ARGB value, and the message bar of a widget's window, shared with the
// money dialogs.
using money_widgets::addLabelledRows;
using money_widgets::rgba;
using money_widgets::showMessage;
inline QString css(QRgb argb)
{
    return rgba(argb);
}
// A left-to-right gradient button with its text in the given colour, size and weight.
QPushButton* gradientButton(const QString& text, QRgb from, QRgb to, QRgb textColour, int pointSize,
                            int weight, QWidget* parent, QRgb border = 0);
// The dialogs' circular red close button; the click sound and the closing are the caller's.
QPushButton* roundCloseButton(QWidget* parent);
// Thin yellow scroll bars for the dialogs' scrolling boxes.
QString scrollBarStyle();
// The dark red title plate.
QLabel* titlePlate(const QString& text, int pointSize, QWidget* parent);
// A text label with a colour, size and weight; outside text stays plain.
QLabel* label(const QString& text, QRgb colour, int pointSize, int weight, QWidget* parent);
// The same for text on several lines, wrapped between words and Burmese syllables.
WrappedText* wrappedText(const QString& text, QRgb colour, int pointSize, int weight, QWidget* parent);

} // namespace service_widgets
