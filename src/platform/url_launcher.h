#pragma once

#include <QString>
#include <QUrl>

namespace platform {

// Opens links in an external application; only http, https, viber and tg links are ever opened.
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    // false when the link may not or cannot be opened.
    virtual bool open(const QUrl& url) = 0;

    static bool isAllowedScheme(const QUrl& url);
};

class DesktopUrlLauncher final : public UrlLauncher {
public:
    bool open(const QUrl& url) override;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString& text) = 0;
    virtual QString text() const = 0;
};

class GuiClipboard final : public Clipboard {
public:
    void setText(const QString& text) override;
    QString text() const override;
};

} // namespace platform
