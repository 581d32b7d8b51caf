#pragma once

#include "providers/provider_scope.h"

#include <QWidget>

#include <functional>
#include <memory>

class DialogHost;
class DoubleTapGuard;
class MessageBar;
class Navigator;
class Page;
class QApplication;
namespace platform {
class Env;
}

// Makes the first page; called once the shared state scope is current.
using PageFactory = std::function<Page*()>;

// The root window: the shared state scope around the page stack, with the dialogs, the message
// bar and the toasts in layers above the pages.
class VelmoraApp final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VelmoraApp)
public:
    // Without a first page the window shows the themed background.
    explicit VelmoraApp(const PageFactory& firstPage = {}, QWidget* parent = nullptr);
    ~VelmoraApp() override;

    // The end of the app, run after the event loop has stopped (the window closed or destroyed,
    // SIGTERM, SIGINT) and before the process ends: the window goes, every page closes (the
    // game's teardown sends its seat leave) and the seat leaves are waited for, at most boundMs.
    void closeForQuit(int boundMs);

    ProviderScope& providers() { return m_providers; }
    Navigator& navigator() const { return *m_navigator; }
    DialogHost& dialogs() const { return *m_dialogs; }
    MessageBar& messages() const { return *m_messages; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOutLayers();
    void waitForSeatLeaves(int boundMs);

    // Declared first: every page and dialog is gone before the shared state they look up.
    ProviderScope m_providers;
    Navigator* m_navigator;
    DialogHost* m_dialogs;
    MessageBar* m_messages;
    DoubleTapGuard* m_doubleTaps;
};

// The start-up steps that follow installing the platform: the bundled fonts and the app font,
// palette and locale, the decoded-picture cache limits, the presentation requests.
void prepareStartup(QApplication& application);

// The whole start-up: installs the real platform, prepares, shows the root window and runs.
int runVelmora(QApplication& application, const PageFactory& firstPage = {});
// The same on the platform given (the real one but for a part a test replaces).
int runVelmora(QApplication& application, const PageFactory& firstPage, std::unique_ptr<platform::Env> env);
