#pragma once

#include "shell/completion.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>

class Page;
class QGraphicsOpacityEffect;
namespace platform {
class AnimController;
}

struct DialogOptions {
    QColor barrierColor;            // invalid: the default barrier
    bool barrierDismissible = true; // a tap on the barrier, or Escape, closes the dialog
    // The dialog's size in window pixels, asked again on every resize; unset: the content's own
    // size when it was resized, else its size hint. Never larger than the window.
    std::function<QSize(const QSize& window)> size;
    // The barrier and the content fade in over this long when the dialog opens (0: at once).
    int openingMs = 0;
};

// One open dialog: its barrier over the whole window and the content centred on it.
class DialogLayer final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogLayer)
public:
    DialogLayer(QWidget* content, const DialogOptions& options, Page* owner, QWidget* parent);
    ~DialogLayer() override;

    QWidget* content() const { return m_content; }
    Page* owner() const { return m_owner; }
    bool hasOwner() const { return m_hadOwner; }
    const Completion& completion() const { return m_completion; }
    QPointer<QWidget>& focusBefore() { return m_focusBefore; }
    // How far the opening animation has come, eased: 0 at opening, 1 once it has ended.
    double openingValue() const;
    bool isOpening() const;

Q_SIGNALS:
    void dismissRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void centreContent();
    void onOpeningStep();
    bool onBarrier(const QPointF& pos) const;

    QPointer<QWidget> m_content;
    DialogOptions m_options;
    QColor m_barrier;
    QPointer<Page> m_owner;
    bool m_hadOwner;
    Completion m_completion;
    QPointer<QWidget> m_focusBefore;
    bool m_barrierPressed = false;
    platform::AnimController* m_opening = nullptr;
    QPointer<QGraphicsOpacityEffect> m_contentFade;
};
