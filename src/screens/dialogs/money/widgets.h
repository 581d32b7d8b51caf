#pragma once

#include <QColor>
#include <QPushButton>
#include <QRgb>
#include <QString>

class BusySpinner;
class QBoxLayout;
class QLabel;
class QScrollArea;
class WrappedText;

// Small pieces the money dialogs share.
namespace money_widgets {

QString hex(QRgb colour);
QString rgba(QRgb colour);
// A label in plain text with a pixel size, weight and colour.
QLabel* label(const QString& text, QRgb colour, int pixelSize, bool bold, QWidget* parent = nullptr);
// l in plain text with a pixel size, weight and colour; gives l.
QLabel* styled(QLabel* l, QRgb colour, int pixelSize, bool bold);
// Text on several lines, wrapped between words and Burmese syllables, centred.
WrappedText* wrappedText(const QString& text, QRgb colour, int pixelSize, bool bold, QWidget* parent);
// A push button on a top-to-bottom gradient (top == bottom: a flat fill) with a border.
QPushButton* button(const QString& text, QRgb top, QRgb bottom, QRgb border, QRgb textColour, int pixelSize,
                    QWidget* parent = nullptr);
// Restyles a button, as a selected or plain tile changes.
void style(QPushButton* button, QRgb top, QRgb bottom, QRgb border, QRgb textColour, int pixelSize,
           bool horizontal = false);
// One row per label and its field, added to column. The labels are all as wide as the widest
// text and at least width, so none is clipped and the fields stay aligned.
void addLabelledRows(QBoxLayout* column, const QList<std::pair<QLabel*, QWidget*>>& rows, int width);
// The narrowest box that shows label's text whole.
int textWidth(QLabel* label);
// A payment-method tile: the icon (or logo), a gap and the method's name, 12 bold, centred or
// from the left. The name label is named "tileName".
QPushButton* methodTile(QWidget* icon, const QString& name, int gap, bool centred, QWidget* parent);
// A selected tile is gold with black text, the others dark red with white text.
void styleTile(QPushButton* tile, bool selected);
// inner in a frameless, transparent scroll area that resizes it.
QScrollArea* scrolling(QWidget* inner, QWidget* parent);
// The window's message bar, 4 s; an invalid colour is the default one.
void showMessage(QWidget* context, const QString& text, const QColor& background = {},
                 const QColor& textColour = {});

} // namespace money_widgets

// A button that shows a small white progress ring instead of its text while busy, and then
// ignores taps.
class BusyButton final : public QPushButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BusyButton)
public:
    BusyButton(const QString& text, QWidget* parent = nullptr);
    ~BusyButton() override;

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_text;
    BusySpinner* m_spinner;
    bool m_busy = false;
};
