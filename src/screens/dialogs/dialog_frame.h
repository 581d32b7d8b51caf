#pragma once

#include "shell/dialog_host.h"
#include "shell/page.h"
#include "widgets/picture_slot.h"

#include <QMargins>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPainter;

// How one dialog sits in the shared frame. Sizes are logical pixels.
struct DialogFrameSpec {
    double widthFraction = 0.85;
    double heightFraction = 0.85;
    int minWidth = 320;
    int maxWidth = 900;
    int minHeight = 420;
    int maxHeight = 620;
    // Left, top, right, bottom, from the dialog's edges.
    QMargins contentInset;
    // From the top right corner toward the inside; negative values reach outside the dialog.
    int closeTop = -5;
    int closeRight = -10;
    QString background;
    int titleSize = 16;
    // A tap on the content area outside any control takes the focus from the inputs.
    bool tapClearsFocus = false;
};

namespace dialog_frames {
DialogFrameSpec deposit();
DialogFrameSpec withdraw();
DialogFrameSpec withdrawRecord();
DialogFrameSpec bindBank();
DialogFrameSpec customerService();
} // namespace dialog_frames

// The dialog's size on a screen: the fractions of the screen, brought within the bounds, never
// larger than the screen.
QSize clampDialogSize(const DialogFrameSpec& frameSpec, const QSize& screen);

// Where a close button of the given size sits: its top edge top below the dialog's top edge and
// its right edge right inside the dialog's right edge (negative: above and beyond).
QPoint closeButtonPosition(const QRect& dialog, const QSize& button, int top, int right);

// The shared dialog frame: background picture (or the drawn roof fallback), close button, title
// plate and content area. The widget is larger than the dialog by an overhang on every side so
// the close button and the roof can reach outside the dialog's edges; dialogRect() is the dialog.
// Dialogs put their controls into contentArea() (give it a layout) and, where they have one, a
// bottom button through setBottomButton().
class DialogFrame final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogFrame)
public:
    DialogFrame(const DialogFrameSpec& frameSpec, const QString& title, QWidget* parent = nullptr);
    ~DialogFrame() override;

    // Opens frame (the host then owns it) over context's window with the frame's barrier;
    // a barrier tap closes it. Null context window: the frame is deleted, an empty handle given.
    static DialogHandle open(QWidget* context, DialogFrame* frame);

    const DialogFrameSpec& frameSpec() const { return m_spec; }
    const DialogHandle& handle() const { return m_handle; }
    bool isOpen() const { return m_handle.isOpen(); }
    // Closes this dialog only, and only while it is open.
    void close();

    void setTitle(const QString& title);
    QString title() const;
    QLabel* titlePlate() const { return m_title; }
    QAbstractButton* closeButton() const { return m_close; }
    QWidget* contentArea() const { return m_content; }
    // Centred, its bottom edge gap above the dialog's bottom edge. The frame takes it over.
    // spanContent: as wide as the content area (a footer row).
    void setBottomButton(QWidget* button, int gap, bool spanContent = false);
    QWidget* bottomButton() const { return m_bottom; }

    // The dialog inside the widget, centred.
    QRect dialogRect() const;
    bool showsFallback() const { return m_picture.needsFallback(); }

    // The drawn background in a dialog's rectangle: the dark red box and the temple roof.
    static void paintFallbackProfileBg(QPainter& painter, const QRectF& dialog);

Q_SIGNALS:
    // Emitted once when the dialog has closed, however it closed.
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    DialogFrameSpec m_spec;
    PictureSlot m_picture;
    QWidget* m_content;
    QLabel* m_title;
    QAbstractButton* m_close;
    QWidget* m_bottom = nullptr;
    int m_bottomGap = 0;
    bool m_bottomSpans = false;
    DialogHandle m_handle;
};

// The single-line numeric input of the money dialogs: 44 high, near-black, a half yellow border,
// centred bold white text. maxLength caps it in whole characters, however it is entered; no
// counter is shown.
QLineEdit* buildDialogInput(const QString& hint, std::optional<int> maxLength = std::nullopt,
                            QWidget* parent = nullptr);

// Reads a typed amount: text that is not a finite number counts as 0.
double parseAmount(const QString& text);
