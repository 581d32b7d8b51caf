// A second baseline of startup_bench: the bare window drawing the splash's status line, the one
// Burmese line of the client's first frame, in the system's copy of the face the client bundles.
// What it costs over the bare window is the font system's set-up that any first text pays.

#include "screens/start/landing_style.h"
#include "screens/start/landing_texts.h"
#include "shell/first_frame_probe.h"
#include "shell/shell_style.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class TextWindow final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        QFont font(QStringLiteral("Noto Sans Myanmar"));
        font.setPixelSize(landing_style::kStatusTextSize);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, landing_texts::kSplashConnecting);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    TextWindow window;
    window.resize(kDefaultWindowSize);
    FirstFrameProbe::installIfRequested(window);
    window.show();
    return application.exec();
}
