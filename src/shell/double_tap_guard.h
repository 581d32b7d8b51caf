#pragma once

#include <QObject>
#include <QPointF>

#include <optional>

// A burst of taps acts once, on what its first tap found. A burst is presses at one spot (each
// within the platform's double-click distance of the one before) that follow each other within
// the double-tap interval (kDoubleTapMs, or the platform's double-click interval when longer). A
// press of a burst after its first is held back with the rest of its gesture when a page, a
// dialog or a pop-up came or went since the burst began; a press at another spot begins a burst
// of its own, so it is never held.
class DoubleTapGuard final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DoubleTapGuard)
public:
    // A press by the event's own timestamp, so that a stalled main thread changes no gap between
    // presses, and by its place on the screen, so that presses on a pop-up's window and on the
    // main one compare.
    struct Press {
        quint64 ms = 0;
        QPointF at;
    };
    struct Burst {
        std::optional<Press> last; // held presses too
        bool changed = false;      // a page, dialog or pop-up came or went since its first press
    };
    struct Reach {
        int intervalMs = 0;
        double distance = 0;
    };
    struct Step {
        Burst burst;
        bool held = false;
    };

    explicit DoubleTapGuard(QObject* parent = nullptr);
    ~DoubleTapGuard() override;

    // A page, a dialog or a pop-up came or went.
    void noteChange();

    // The rule on its own: the burst after a press, and whether the press is held back.
    static Step afterPress(const Burst& burst, const Press& press, const Reach& reach);
    // The burst after a page, a dialog or a pop-up came or went.
    static Burst afterChange(Burst burst);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Burst m_burst;
    bool m_holding = false;
};
