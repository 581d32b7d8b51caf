/*
 * Turns media names into paths relative to the media base: pictures as folder/name.png, sounds as
 * sounds/name.mp3 and the font as a .ttf. Frame numbers go through two, which pads them to two
 * digits, while page, avatar, seat and badge numbers are written unpadded. frameList turns a list
 * of such paths into one '|'-joined string of absolute URLs, the form in which the catalog serves
 * every animation. The fixed lists of themes, overlays, providers, badges and sounds fix which
 * names exist.
 */
#include "core/demo_media.h"

namespace {
// Pads to at least two digits: 3 gives 03, 12 stays 12, and 123 stays 123 because rightJustified
// does not truncate by default.
QString two(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}
} // namespace

// Each theme as key, display title and hero symbol name; the key is the game id and folder name,
// and the hero names the symbol addCabinet makes special.
QList<DemoTheme> DemoMedia::themes()
{
    return {
        {QStringLiteral("savanna"), QStringLiteral("Savanna King"), QStringLiteral("lion")},
        {QStringLiteral("buffalo"), QStringLiteral("Thunder Buffalo"), QStringLiteral("buffalo")},
        {QStringLiteral("antelope"), QStringLiteral("Jade Antelope"), QStringLiteral("antelope")},
        {QStringLiteral("eagle"), QStringLiteral("Eagle Empire"), QStringLiteral("eagle")},
    };
}

// Overlay names whose frames overlayFrame names, used as given, without lowercasing.
QStringList DemoMedia::overlayNames()
{
    return {QStringLiteral("normal_win"), QStringLiteral("big_win"),    QStringLiteral("mega_win"),
            QStringLiteral("super_win"),  QStringLiteral("free_spins"), QStringLiteral("summary")};
}

QStringList DemoMedia::paymentProviders()
{
    return {QStringLiteral("kpay"), QStringLiteral("wavepay"), QStringLiteral("cbpay"),
            QStringLiteral("ayapay")};
}

QList<int> DemoMedia::multiplierBadges()
{
    return {2, 3, 5};
}

// Symbol names are lowercased, so Lion gives symbols/lion.png; theme and overlay names are not.
QString DemoMedia::symbolImage(const QString& symbol)
{
    return QStringLiteral("symbols/") + symbol.toLower() + QStringLiteral(".png");
}

// Frame 7 of lion gives symbols/anim/lion_07.png.
QString DemoMedia::symbolFrame(const QString& symbol, int frame)
{
    return QStringLiteral("symbols/anim/") + symbol.toLower() + QLatin1Char('_') + two(frame) +
           QStringLiteral(".png");
}

QString DemoMedia::overlayFrame(const QString& overlay, int frame)
{
    return QStringLiteral("overlays/") + overlay + QLatin1Char('_') + two(frame) + QStringLiteral(".png");
}

QString DemoMedia::themeFile(const QString& theme, const QString& name)
{
    return QStringLiteral("games/") + theme + QLatin1Char('/') + name + QStringLiteral(".png");
}

// Pages are numbered without padding: page 1 gives paytable_1.png in the theme's folder.
QString DemoMedia::paytablePage(const QString& theme, int page)
{
    return themeFile(theme, QStringLiteral("paytable_") + QString::number(page));
}

QString DemoMedia::fullBodyFrame(const QString& theme, int frame)
{
    return themeFile(theme, QStringLiteral("full_body_") + two(frame));
}

QString DemoMedia::fullBodyWinFrame(const QString& theme, int frame)
{
    return themeFile(theme, QStringLiteral("full_body_win_") + two(frame));
}

// The gold rim is one animation for all themes and lives among the overlays.
QString DemoMedia::fullBodyBorderFrame(int frame)
{
    return overlayFrame(QStringLiteral("full_body_border"), frame);
}

QString DemoMedia::multiplierBadge(int multiplier)
{
    return QStringLiteral("badges/multiplier_") + QString::number(multiplier) + QStringLiteral("x.png");
}

QString DemoMedia::avatar(int index)
{
    return QStringLiteral("avatars/avatar_") + QString::number(index) + QStringLiteral(".png");
}

QString DemoMedia::seatFigure(int index)
{
    return QStringLiteral("seats/player_") + QString::number(index) + QStringLiteral(".png");
}

QString DemoMedia::paymentLogo(const QString& provider)
{
    return QStringLiteral("payments/") + provider + QStringLiteral(".png");
}

// Frame 3 of a failed deposit gives deposit/fail_03.png.
QString DemoMedia::depositFrame(bool success, int frame)
{
    return QStringLiteral("deposit/") + (success ? QStringLiteral("success_") : QStringLiteral("fail_")) +
           two(frame) + QStringLiteral(".png");
}

QString DemoMedia::sound(const QString& name)
{
    return QStringLiteral("sounds/") + name + QStringLiteral(".mp3");
}

QString DemoMedia::gameFont()
{
    return QStringLiteral("fonts/game.ttf");
}

// Every sound file name, including each bgm_<theme> that gameEntry builds and each animal call
// that callOf returns.
QStringList DemoMedia::soundNames()
{
    return {
        QStringLiteral("click"),
        QStringLiteral("bgm"),
        QStringLiteral("bgm_savanna"),
        QStringLiteral("bgm_buffalo"),
        QStringLiteral("bgm_antelope"),
        QStringLiteral("bgm_eagle"),
        QStringLiteral("free_spin_bgm"),
        QStringLiteral("spin"),
        QStringLiteral("reel_stop"),
        QStringLiteral("button"),
        QStringLiteral("max_bet"),
        QStringLiteral("menu"),
        QStringLiteral("win"),
        QStringLiteral("normal_win"),
        QStringLiteral("big_win"),
        QStringLiteral("mega_win"),
        QStringLiteral("super_win"),
        QStringLiteral("coin"),
        QStringLiteral("scatter_hit"),
        QStringLiteral("scatter_land_1"),
        QStringLiteral("scatter_land_2"),
        QStringLiteral("scatter_land_3"),
        QStringLiteral("suspense"),
        QStringLiteral("free_spin_award"),
        QStringLiteral("free_spin_start"),
        QStringLiteral("free_spin_end"),
        QStringLiteral("summary"),
        QStringLiteral("win_stop"),
        QStringLiteral("wild_win"),
        QStringLiteral("lion_roar"),
        QStringLiteral("buffalo_call"),
        QStringLiteral("antelope_call"),
        QStringLiteral("eagle_cry"),
    };
}

// Each path is joined to base with one slash and the URLs are joined by '|', so no path may
// contain '|'; an empty list gives an empty string.
QString DemoMedia::frameList(const QString& base, const QStringList& paths)
{
    QStringList urls;
    for (const QString& path : paths)
        urls << base + QLatin1Char('/') + path;
    return urls.join(QLatin1Char('|'));
}
