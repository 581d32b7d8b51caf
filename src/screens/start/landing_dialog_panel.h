#pragma once

#include <QImage>
#include <QRectF>
#include <QRgb>
#include <QString>
#include <QWidget>

#include <functional>

class PaintedButton;
class QPainter;

// The look shared by the landing screen's dialogs: the packaged dialog picture (or a drawn panel
// under a roof when it fails), the title plate and the filled buttons.
namespace dialog_panel {

struct Fallback {
    QRgb panel;
    int insetX;     // the panel's distance from the left and right edges
    int roofHeight; // the roof, reaching roofBeyond past both edges, its top above the panel's
    int roofBeyond;
};

// The dialog width: fraction of the window width, at most maxWidth, never below 0.
int widthFor(int windowWidth, double fraction, int maxWidth);
int bodyInset(double dialogWidth);
const QImage& dialogPicture();
void paintBackground(QPainter& painter, const QRectF& panel, const Fallback& fallback);
void paintTitlePlate(QPainter& painter, const QRectF& panel, const QString& text, int textSize);
// The text centred in area, each line 1.5 times the font size high.
void paintMessage(QPainter& painter, const QRectF& area, const QString& text);
// A 44 px filled button with its text in white; a tap runs action.
PaintedButton* filledButton(const QString& text, QRgb fill, int textSize, QWidget* parent);

} // namespace dialog_panel

// The two-button warning dialog and the one-button internet dialog: a fixed panel with a title
// plate, a centred message and a row of buttons sharing its width.
class TempleDialog final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TempleDialog)
public:
    struct Button {
        QString text;
        QRgb fill;
        std::function<void()> action;
    };

    TempleDialog(QString title, int titleSize, QString message, const QList<Button>& buttons, int width,
                 QWidget* parent = nullptr);
    ~TempleDialog() override;

    QString title() const { return m_title; }
    QString message() const { return m_message; }
    // The row's buttons, left to right.
    QList<PaintedButton*> buttons() const { return m_buttons; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF panel() const;

    QString m_title;
    int m_titleSize;
    QString m_message;
    QList<PaintedButton*> m_buttons;
};
