/*
 * Gates the opening of external links on a scheme check, and wraps the application clipboard,
 * which is checked for null on each use.
 */
#include "platform/url_launcher.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>

namespace platform {

bool UrlLauncher::isAllowedScheme(const QUrl& url)
{
    if (!url.isValid())
        return false;
    // Lowered so that a scheme written in any case is compared the same way.
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https" || scheme == u"viber" || scheme == u"tg";
}

bool DesktopUrlLauncher::open(const QUrl& url)
{
    if (!isAllowedScheme(url))
        return false;
    return QDesktopServices::openUrl(url);
}

void GuiClipboard::setText(const QString& text)
{
    if (auto* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

QString GuiClipboard::text() const
{
    if (auto* clipboard = QGuiApplication::clipboard())
        return clipboard->text();
    return {};
}

} // namespace platform
