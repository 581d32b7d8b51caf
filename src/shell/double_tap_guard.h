#pragma once

#include <QObject>

#include <optional>

// The second tap of a double tap never acts on what the first tap opened, closed or uncovered:
// a press that follows the one before it within the double-tap interval (kDoubleTapMs, or the
// platform's double-click interval when longer), while what the window shows on top changed in
// between, is held back with the rest of its gesture.
class DoubleTapGuard final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DoubleTapGuard)
public:
    explicit DoubleTapGuard(QObject* parent = nullptr);
    ~DoubleTapGuard() override;

    // A page or a dialog came or went, or a pop-up opened.
    void noteChange();

    // The rule on its own: a press at pressMs after the one at previousMs (none: the first).
    static bool holdsBack(std::optional<quint64> previousMs, quint64 pressMs, bool changedBetween,
                          int intervalMs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool takePress(quint64 timestamp);

    std::optional<quint64> m_lastPressMs;
    bool m_changedSincePress = false;
    bool m_holding = false;
};
