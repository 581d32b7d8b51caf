#pragma once

#include <QString>
#include <QStringList>

// File layout of the generated demo media, shared by the generator that draws and synthesises
// the files and by the catalog that names them in the assets document. Paths are relative to
// the media folder, which the server publishes under "/media/".
struct DemoTheme {
    QString key; // folder name and game id
    QString title;
    QString hero; // the symbol the game's pictures feature
};

class DemoMedia final {
public:
    static constexpr int kSymbolAnimFrames = 8;
    static constexpr int kOverlayFrames = 12;
    static constexpr int kDepositFrames = 10;
    static constexpr int kAvatarCount = 12;
    static constexpr int kSeatFigureCount = 4;
    static constexpr int kPaytablePages = 2;
    static constexpr int kFullBodyFrames = 10;

    static QList<DemoTheme> themes();
    static QStringList overlayNames(); // normal_win, big_win, mega_win, super_win, free_spins, summary
    static QStringList paymentProviders();
    static QList<int> multiplierBadges();

    static QString symbolImage(const QString& symbol);
    static QString symbolFrame(const QString& symbol, int frame);
    static QString overlayFrame(const QString& overlay, int frame);
    static QString themeFile(const QString& theme, const QString& name); // background, transition, ...
    static QString paytablePage(const QString& theme, int page);         // pages from 1
    // The theme's tall animation of its hero symbol, over three rows.
    static QString fullBodyFrame(const QString& theme, int frame);
    // The same window when the hero wins in free spins.
    static QString fullBodyWinFrame(const QString& theme, int frame);
    // The rim laid over the tall window, shared by every theme.
    static QString fullBodyBorderFrame(int frame);
    static QString multiplierBadge(int multiplier);
    static QString avatar(int index);     // from 1
    static QString seatFigure(int index); // from 1
    static QString paymentLogo(const QString& provider);
    static QString depositFrame(bool success, int frame);
    static QString sound(const QString& name); // sounds/<name>.mp3
    static QString gameFont();

    // Every sound the generator makes, by name.
    static QStringList soundNames();

    // "base/p0|base/p1|..." for a frame list given its frame paths.
    static QString frameList(const QString& base, const QStringList& paths);
};
