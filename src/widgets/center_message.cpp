#include "widgets/center_message.h"

#include "platform/clock.h"
#include "platform/env.h"
#include "shell/dialog_host.h"
#include "shell/page.h"
#include "widgets/screen_paint.h"
#include "widgets/widget_style.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>

namespace center_message {

void show(QWidget* over, const QString& text, int closeAfterMs)
{
    DialogHost* host = DialogHost::of(over);
    if (!host)
        return;
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setFont(screen_paint::styled(kCenterMessageSize, QFont::Bold));
    label->setStyleSheet(QStringLiteral("color: #%1; background: transparent;")
                             .arg(kCenterMessageColour & 0xFFFFFF, 6, 16, QLatin1Char('0')));
    auto* shadow = new QGraphicsDropShadowEffect(label);
    shadow->setOffset(1, 1);
    shadow->setBlurRadius(4);
    shadow->setColor(Qt::black);
    label->setGraphicsEffect(shadow);
    DialogOptions options;
    options.barrierColor = Qt::transparent;
    const DialogHandle handle = host->open(label, options);
    // Closes this message only, and only while it is open: the player may have closed it already,
    // and whatever lies on top by then is not ours to close.
    platform::Env::get().clock().singleShot(host, closeAfterMs, [handle] {
        if (handle.isOpen())
            handle.close();
    });
}

} // namespace center_message
