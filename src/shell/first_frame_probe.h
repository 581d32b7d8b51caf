#pragma once

#include <QObject>

class QWidget;

// Start-up measurement: once the watched window has painted its first frame, prints
// "first-frame" on standard output and quits the application. Installed only when the
// environment asks for it (kExitAfterFirstFrameVariable), by the client and by the bare window
// it is measured against, so both stop at the same point.
class FirstFrameProbe final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FirstFrameProbe)
public:
    static constexpr const char* kExitAfterFirstFrameVariable = "VELMORA_EXIT_AFTER_FIRST_FRAME";
    static constexpr const char* kFirstFrameLine = "first-frame\n";

    // Watches window when the variable is set; otherwise does nothing.
    static void installIfRequested(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FirstFrameProbe(QWidget& window);
    bool m_seen = false;
};
