#pragma once

#include <QColor>
#include <QPushButton>
#include <QRgb>
#include <QString>

class QLabel;
class QWidget;

// Small pieces the service and account dialogs share.
namespace service_widgets {

// "#AARRGGBB"-free CSS colour of an ARGB value.
QString css(QRgb argb);
// A left-to-right gradient button with its text in the given colour, size and weight.
QPushButton* gradientButton(const QString& text, QRgb from, QRgb to, QRgb textColour, int pointSize, int weight,
                            QWidget* parent, QRgb border = 0);
// The dialogs' circular red close button; the click sound and the closing are the caller's.
QPushButton* roundCloseButton(QWidget* parent);
// The dark red title plate.
QLabel* titlePlate(const QString& text, int pointSize, QWidget* parent);
// A text label with a colour, size and weight; outside text stays plain.
QLabel* label(const QString& text, QRgb colour, int pointSize, int weight, QWidget* parent);
// The message bar of w's window.
void showMessage(QWidget* w, const QString& text, const QColor& background = {});

} // namespace service_widgets
