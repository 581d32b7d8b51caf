#pragma once

#include "shell/dialog_host.h"
#include "widgets/picture_slot.h"

#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;

namespace gameplay {

// The question whether to leave the game: a box of min(0.95 x page width, 700) by 420 over a
// barrier a tap does not close, with the packaged dialog picture as background or, when that does
// not load, a drawn frame under a temple roof that reaches beyond the box. Both buttons play the
// hall's click sound and close the dialog; confirm then runs the leave action.
class ExitDialog final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExitDialog)
public:
    explicit ExitDialog(std::function<void()> onConfirm, const QString& background = defaultBackground(),
                        QWidget* parent = nullptr);
    ~ExitDialog() override;

    static QString defaultBackground();
    // Opens dialog (the host then owns it) over context's window; an empty handle without one.
    static DialogHandle open(QWidget* context, ExitDialog* dialog);

    static double boxWidth(double pageWidth);
    // The widget is larger than the box by the roof's overhang on every side.
    static QSize widgetSize(const QSize& window);
    QRectF boxRect() const;
    bool showsFallback() const { return m_background.needsFallback(); }
    QAbstractButton* confirmButton() const { return m_confirm; }
    QAbstractButton* cancelButton() const { return m_cancel; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void finish(bool confirmed);
    void placeButtons();
    QRectF titlePlate() const;
    QPixmap renderBackdrop() const;
    void paintFallbackFrame(QPainter& painter, const QRectF& box) const;

    std::function<void()> m_onConfirm;
    PictureSlot m_background;
    DialogHandle m_handle;
    QAbstractButton* m_confirm;
    QAbstractButton* m_cancel;
    QPixmap m_backdrop;
    PictureSlot::State m_backdropState = PictureSlot::State::Empty;
};

} // namespace gameplay
