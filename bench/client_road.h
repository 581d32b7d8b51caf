#pragma once

// The client as a player runs it, inside a benchmark's child process: the production platform
// (keyring, preferences and caches under HOME, sounds, fonts, pictures), the pages main starts
// with, and a player's taps from the splash through the landing and loading screens to the hall,
// and on through a room and a seat to a game.

#include <QPointer>
#include <QString>

#include <memory>

class GamePlayScreen;
class LoopbackServer;
class VelmoraApp;

namespace client_road {

class Client final {
public:
    // Installs the production platform against the backend at apiBase and shows the splash.
    // With assetsDocument (a file), "/game/assets" is answered with its bytes over loopback HTTP.
    explicit Client(const QString& apiBase, const QString& assetsDocument = {});
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    VelmoraApp& app() const { return *m_app; }

    // Through the landing screen's guest button and the loading screen to the hall, its cards
    // shown, its pictures in and its music playing. False when a step never came.
    bool reachHall();
    // From the hall through the first game's first room to a free machine, the transition and the
    // game screen, its start sequence run. None when a step never came.
    GamePlayScreen* reachGame();
    // Closes the game as its exit does and waits for the seat screen, so the seat is left.
    void leaveGame();
    // From the seat screen back through the room list to the hall, as its back buttons go.
    bool backToHall();

private:
    std::unique_ptr<LoopbackServer> m_document;
    std::unique_ptr<VelmoraApp> m_app;
};

// Runs the event loop for ms of real time.
void runEventsFor(int ms);

// With BENCH_TIMERS set: after ms, prints to stderr the clock's timers that run and the
// animations that tick, counted by what owns them (what wakes the client up).
void printRunningTimersAfter(int ms);

} // namespace client_road
