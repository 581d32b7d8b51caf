/*
 * Builds the demo hall from a fixed table of games and turns it into the client's assets document.
 * The constructor expands each game's room counts into a flat list of entries at three levels
 * (game, room, machine) and gives every game the same standardConfig(5, 4) mathematics. Lookups by
 * id walk that list and reach a configuration through the entry's top id. assetsData emits one
 * full game entry per game, built by gameEntry from symbolList, the cabinet pictures and
 * DemoCabinet's layout values, then a short id-only entry for each room and machine, then the
 * hall's payment, avatar and deposit data.
 */
#include "core/demo_catalog.h"

#include "core/demo_cabinet.h"
#include "core/demo_media.h"

using nlohmann::json;

namespace {

// Only the count of machines in one room; the room's number comes from its position in the list,
// counted from 1.
struct RoomLayout {
    int machines;
};

// One game of the hall: its theme key, which is also its top-level id, the flags served with it,
// and its rooms in order.
struct GameLayout {
    const char* theme;
    bool hot;
    bool isNew;
    bool enabled;
    std::vector<RoomLayout> rooms;
    // A game configured without its own symbol pictures and music: the client borrows them from
    // this game (its "parentGameId").
    const char* borrowsFrom = nullptr;
};

// The hall's games, in the order the constructor and assetsData walk them. Room and machine ids
// are numbered in this order, so reordering rooms renumbers their ids.
const std::vector<GameLayout>& gameLayouts()
{
    static const std::vector<GameLayout> layouts = {
        {"savanna", true, false, true, {{6}, {4}}},
        {"buffalo", false, true, true, {{8}}, "savanna"},
        {"antelope", true, true, true, {{5}, {9}}},
        {"eagle", false, false, false, {{4}}},
    };
    return layouts;
}

// Drops the game's own symbol pictures and music and names the game that lends them. The empty
// "_parentId" keeps the hall's room merge from copying the lender's symbols over the game's.
void borrowMedia(json& game, const char* lender)
{
    // Only the picture and animation keys go; symbolBgUrl and the hero fields, which addCabinet
    // set inside gameEntry before this runs, stay.
    for (json& symbol : game["symbols"]) {
        symbol.erase("image");
        symbol.erase("animUrl");
    }
    game.erase("bgmUrl");
    game["_parentId"] = "";
    game["parentGameId"] = lender;
}

// Shorthand for the UTF-8 std::string form that the json values are built from.
std::string s(const QString& text)
{
    return text.toStdString();
}

// Joins with exactly one slash, so base is expected without a trailing slash; with one, the URL
// gets two.
QString url(const QString& base, const QString& path)
{
    return base + QLatin1Char('/') + path;
}

// One overlay's kOverlayFrames frames as a single '|'-joined URL list, e.g.
// base/overlays/curtain_00.png for frame 0.
QString frames(const QString& base, const QString& overlay)
{
    QStringList paths;
    for (int i = 0; i < DemoMedia::kOverlayFrames; ++i)
        paths << DemoMedia::overlayFrame(overlay, i);
    return DemoMedia::frameList(base, paths);
}

// The sound each animal makes when it wins.
QString callOf(const QString& symbol)
{
    if (symbol == QLatin1String("lion"))
        return QStringLiteral("lion_roar");
    if (symbol == QLatin1String("buffalo"))
        return QStringLiteral("buffalo_call");
    if (symbol == QLatin1String("antelope"))
        return QStringLiteral("antelope_call");
    if (symbol == QLatin1String("eagle"))
        return QStringLiteral("eagle_cry");
    if (symbol == QLatin1String("wild"))
        return QStringLiteral("wild_win");
    // Any other symbol has no call; symbolList then leaves its winSoundUrl out.
    return {};
}

// The cabinet pictures of a game: the tiles behind its symbols, the hero's tall animation over three
// rows in free spins with the gold rim over it (and, in the first hall's game, its own win
// animation), the curtain that hides the hero while the free-spin reels run, and the two bar panels.
void addCabinet(json& game, const QString& theme, const QString& hero, const QString& base)
{
    // A picture in this theme's folder as an absolute URL: "top_bar" gives
    // base/games/<theme>/top_bar.png.
    auto media = [&](const char* name) { return s(url(base, DemoMedia::themeFile(theme, QString::fromLatin1(name)))); };
    QStringList heroFrames;
    QStringList winFrames;
    QStringList borderFrames;
    // The hero, its win animation and the gold rim each get kFullBodyFrames frames, matched by
    // index.
    for (int f = 0; f < DemoMedia::kFullBodyFrames; ++f) {
        heroFrames << DemoMedia::fullBodyFrame(theme, f);
        winFrames << DemoMedia::fullBodyWinFrame(theme, f);
        borderFrames << DemoMedia::fullBodyBorderFrame(f);
    }
    for (json& symbol : game["symbols"]) {
        // Square pictures drawn as squares as tall as the symbol, so that no background reaches
        // past its cell: the bottom row's stay above the bottom bar, a tall special's frame covers
        // the tiles of the cells it takes over. (A celebrated scatter's burst is 12 % larger.)
        symbol["symbolBgScaleX"] = DemoCabinet::squareScaleX(theme, 100);
        symbol["symbolBgScaleY"] = 100;
        // Scatters get the burst tile and stop here, so a scatter never becomes the hero even if
        // its name matched.
        if (symbol.value("isScatter", false)) {
            symbol["symbolBgUrl"] = media("cell_burst");
            continue;
        }
        symbol["symbolBgUrl"] = media("cell_tile");
        // The hero is the symbol whose name equals the theme's hero exactly, case included.
        if (symbol.value("name", std::string()) == s(hero)) {
            symbol["isSpecial"] = true;
            symbol["fullBodyAnimUrl"] = s(DemoMedia::frameList(base, heroFrames));
            // Row count and duration are served as strings, not numbers.
            symbol["fullBodyRowCount"] = "3";
            symbol["fullBodyDuration"] = "110";
            // Only the savanna game serves the hero's separate free-spin win animation.
            if (theme == QLatin1String("savanna"))
                symbol["fullBodyFreeSpinNormalWinAnimUrl"] = s(DemoMedia::frameList(base, winFrames));
        }
    }
    // These four keys belong to the game, not a symbol, and are set once after the symbol loop.
    game["queenFrameUrl"] = s(DemoMedia::frameList(base, borderFrames));
    game["curtainAnimUrl"] = s(frames(base, QStringLiteral("curtain")));
    game["topBarUrl"] = media("top_bar");
    game["bottomBarBgUrl"] = media("bottom_bar");
}

// The layout values that fit the theme's cabinet pictures.
void addLayout(json& game, const QString& theme)
{
    // Each value becomes a top-level number under its key; a repeated key keeps the later value.
    for (const DemoCabinet::Value& v : DemoCabinet::layoutValues(theme))
        game[v.key] = v.value;
}

// The amount colour settings that name pictures: one game fills its big-win amount with a picture
// on the site, another its summary amount with an embedded one.
void addPictureAmounts(json& game, const QString& theme)
{
    // gameEntry calls this after setting its literal colours, so these replace antelope's
    // bigWinTextColor and savanna's freeSpinSummaryTextColor. The big-win fill is a site-relative
    // path under /media/, not a URL on base.
    if (theme == QLatin1String("antelope"))
        game["bigWinTextColor"] = s(QStringLiteral("/media/") + DemoMedia::textFill());
    if (theme == QLatin1String("savanna"))
        game["freeSpinSummaryTextColor"] = s(DemoMedia::embeddedTextFill());
}

} // namespace

// Each game yields a level-0 entry whose id and top id are its theme, then per room a level-1
// entry followed by its machines at level 2, all with the game's enabled flag. Savanna's rooms {6}
// and {4} give savanna, savanna_copy1, savanna_copy1_copy1 to _copy6, savanna_copy2 and
// savanna_copy2_copy1 to _copy4: 13 entries.
DemoCatalog::DemoCatalog()
{
    for (const GameLayout& game : gameLayouts()) {
        const QString top = QString::fromLatin1(game.theme);
        m_entries.push_back({top, top, 0, game.enabled});
        // Configurations are keyed by game only; rooms and machines reach theirs through topId.
        m_configs[top] = SlotModel::standardConfig(5, 4);
        for (std::size_t r = 0; r < game.rooms.size(); ++r) {
            const QString room = top + QStringLiteral("_copy") + QString::number(r + 1);
            m_entries.push_back({room, top, 1, game.enabled});
            for (int m = 1; m <= game.rooms[r].machines; ++m)
                m_entries.push_back(
                    {room + QStringLiteral("_copy") + QString::number(m), top, 2, game.enabled});
        }
    }
}

// Linear search in construction order, null for an unknown id; the pointer is into m_entries,
// which only the constructor fills.
const DemoCatalog::Entry* DemoCatalog::entry(const QString& id) const
{
    for (const Entry& e : m_entries) {
        if (e.id == id)
            return &e;
    }
    return nullptr;
}

// Null for an unknown id, for any entry of a disabled game, or for a top id without a
// configuration.
const SlotConfig* DemoCatalog::configFor(const QString& id) const
{
    const Entry* e = entry(id);
    if (!e || !e->enabled)
        return nullptr;
    const auto it = m_configs.find(e->topId);
    return it == m_configs.end() ? nullptr : &it->second;
}

// Only level-2 entries, in construction order.
QStringList DemoCatalog::machineIds() const
{
    QStringList ids;
    for (const Entry& e : m_entries) {
        if (e.level == 2)
            ids << e.id;
    }
    return ids;
}

// Fixed machine ids, each of which the constructor produces from gameLayouts' room counts.
QStringList DemoCatalog::demoSeatedMachines() const
{
    return {QStringLiteral("savanna_copy1_copy2"), QStringLiteral("savanna_copy1_copy5"),
            QStringLiteral("buffalo_copy1_copy3"), QStringLiteral("antelope_copy2_copy4"),
            QStringLiteral("antelope_copy2_copy7")};
}

QStringList DemoCatalog::paymentProviders() const
{
    return DemoMedia::paymentProviders();
}

QStringList DemoCatalog::withdrawMethods() const
{
    return {QStringLiteral("kpay"), QStringLiteral("wavepay"), QStringLiteral("cbpay"),
            QStringLiteral("ayapay"), QStringLiteral("bank")};
}

QStringList DemoCatalog::avatarPaths() const
{
    QStringList paths;
    for (int i = 1; i <= DemoMedia::kAvatarCount; ++i)
        paths << DemoMedia::avatar(i);
    return paths;
}

// One JSON object per symbol of config, in its order, with absolute picture and animation URLs.
json DemoCatalog::symbolList(const SlotConfig& config, const QString& base) const
{
    json list = json::array();
    for (const SymbolDef& def : config.symbols) {
        const QString name = QString::fromStdString(def.name);
        QStringList animPaths;
        for (int i = 0; i < DemoMedia::kSymbolAnimFrames; ++i)
            animPaths << DemoMedia::symbolFrame(name, i);
        // The base appearance weight is the first base weight, or 10 when there are none.
        json symbol = {
            {"name", def.name},
            {"image", s(url(base, DemoMedia::symbolImage(name)))},
            {"animUrl", s(DemoMedia::frameList(base, animPaths))},
            {"appearanceWeight", def.baseWeights.empty() ? 10 : def.baseWeights.front()},
        };
        if (def.kind == SymbolKind::Wild) {
            symbol["isWild"] = true;
            // A wild's weight becomes its second base weight, or 3 when there are fewer than two,
            // and it carries one badge URL per multiplier, e.g. multiplierImage3x.
            symbol["appearanceWeight"] = def.baseWeights.size() > 1 ? def.baseWeights[1] : 3;
            for (int m : DemoMedia::multiplierBadges())
                symbol["multiplierImage" + std::to_string(m) + "x"] =
                    s(url(base, DemoMedia::multiplierBadge(m)));
        }
        if (def.kind == SymbolKind::Scatter) {
            symbol["isScatter"] = true;
            // Three landing sounds, scatter_land_1 to scatter_land_3, names that soundNames lists.
            for (int i = 1; i <= 3; ++i) {
                symbol["landingSound" + std::to_string(i) + "Url"] =
                    s(url(base, DemoMedia::sound(QStringLiteral("scatter_land_") + QString::number(i))));
            }
        }
        const QString call = callOf(name);
        if (!call.isEmpty())
            symbol["winSoundUrl"] = s(url(base, DemoMedia::sound(call)));
        list.push_back(symbol);
    }
    return list;
}

json DemoCatalog::gameEntry(const QString& theme, const QString& base, bool withFont) const
{
    auto media = [&](const QString& name) { return s(url(base, DemoMedia::themeFile(theme, name))); };
    auto sound = [&](const char* name) { return s(url(base, DemoMedia::sound(QString::fromLatin1(name)))); };
    QStringList pages;
    for (int p = 1; p <= DemoMedia::kPaytablePages; ++p)
        pages << DemoMedia::paytablePage(theme, p);
    QStringList seats;
    for (int i = 1; i <= DemoMedia::kSeatFigureCount; ++i)
        seats << url(base, DemoMedia::seatFigure(i));

    // The configuration lookups use at(), so theme must be a game the constructor configured;
    // occupiedAvatars reads the first four seat figures, so kSeatFigureCount must be at least
    // four.
    json game = {
        {"id", s(theme)},
        {"category", "slot"},
        {"thumbnail", media(QStringLiteral("thumbnail"))},
        {"reelCount", m_configs.at(theme).reels},
        {"rowCount", m_configs.at(theme).rows},
        {"symbols", symbolList(m_configs.at(theme), base)},
        {"gameBgUrl", media(QStringLiteral("background"))},
        {"transitionBgUrl", media(QStringLiteral("transition"))},
        {"slotFrameUrl", media(QStringLiteral("frame"))},
        {"paytableUrl", s(DemoMedia::frameList(base, pages))},
        {"rulesUrl", media(QStringLiteral("rules"))},
        {"settingsBgUrl", media(QStringLiteral("settings"))},
        {"occupiedAvatars",
         json(std::vector<std::string>{s(seats[0]), s(seats[1]), s(seats[2]), s(seats[3])})},
        {"bgmVolume", 0.55},
        {"bgmUrl", sound(("bgm_" + theme.toStdString()).c_str())},
        {"freeSpinBgmUrl", sound("free_spin_bgm")},
        {"spinBtnSoundUrl", sound("button")},
        {"maxBetSoundUrl", sound("max_bet")},
        {"menuBtnSoundUrl", sound("menu")},
        {"spinSoundUrl", sound("spin")},
        {"reelStopUrl", sound("reel_stop")},
        {"winSoundUrl", sound("win")},
        {"coinSoundUrl", sound("coin")},
        {"scatterHitSoundUrl", sound("scatter_hit")},
        {"scatterSuspenseSoundUrl", sound("suspense")},
        {"freeSpinAwardSoundUrl", sound("free_spin_award")},
        {"bigWinSoundUrl", sound("big_win")},
        {"winAnimStopSoundUrl", sound("win_stop")},
        {"freeSpinStartSoundUrl", sound("free_spin_start")},
        {"freeSpinEndSoundUrl", sound("free_spin_end")},
        {"normalWinSoundUrl", sound("normal_win")},
        {"megaWinSoundUrl", sound("mega_win")},
        {"superWinSoundUrl", sound("super_win")},
        {"scatterAnimSoundUrl", sound("free_spin_start")},
        {"freeSpinSummarySoundUrl", sound("summary")},
        {"freeSpinWildSoundUrl", sound("wild_win")},
        {"normalWinAnimUrl", s(frames(base, QStringLiteral("normal_win")))},
        {"bigWinAnimUrl", s(frames(base, QStringLiteral("big_win")))},
        {"megaWinAnimUrl", s(frames(base, QStringLiteral("mega_win")))},
        {"superWinAnimUrl", s(frames(base, QStringLiteral("super_win")))},
        {"scatterAnimUrl", s(frames(base, QStringLiteral("free_spins")))},
        {"freeSpinSummaryAnimUrl", s(frames(base, QStringLiteral("summary")))},
        {"topBarTitleColor", "#FFD700"},
        {"topBarValueColor", "#FFFFFF"},
        {"bottomBarBgColor", "#4A0000"},
        {"bottomBarBorderColor", "#D4A017"},
        {"betBtnColor", "#8B0000"},
        {"maxBetBtnColor", "#C62828"},
        {"bbTextColor", "#FFE8A3"},
        {"scatterTextColor", "#FFF3C4"},
        {"bigWinTextColor", "#FFD700"},
        {"megaWinTextColor", "#FFE066"},
        {"superWinTextColor", "#FFF6D5"},
        {"freeSpinSummaryTextColor", "#FFD700"},
    };
    // Game-level badge URLs, besides the ones each wild symbol carries.
    for (int m : DemoMedia::multiplierBadges())
        game["multiplierImage" + std::to_string(m) + "x"] = s(url(base, DemoMedia::multiplierBadge(m)));
    if (withFont)
        game["customFontUrl"] = s(url(base, DemoMedia::gameFont()));
    // Only a theme listed by DemoMedia::themes gets cabinet pictures, with that theme's hero.
    for (const DemoTheme& demo : DemoMedia::themes()) {
        if (demo.key == theme)
            addCabinet(game, theme, demo.hero, base);
    }
    addLayout(game, theme);
    if (theme == QLatin1String("antelope")) {
        // No 2x picture anywhere: a 2x wild shows the gold text badge, 3x and 5x their pictures.
        game.erase("multiplierImage2x");
        for (json& symbol : game["symbols"])
            symbol.erase("multiplierImage2x");
    }
    // Must stay after the literal colours above, which it overrides.
    addPictureAmounts(game, theme);
    return game;
}

// Games follow gameLayouts; each full entry is followed by its rooms and machines in m_entries
// order, so the client gets one flat list in which a child's id starts with its parent's. occupied
// is called once per machine while building.
json DemoCatalog::assetsData(const QString& base, const std::function<bool(const QString&)>& occupied,
                             bool withFont) const
{
    json games = json::array();
    for (const GameLayout& layout : gameLayouts()) {
        const QString top = QString::fromLatin1(layout.theme);
        json game = gameEntry(top, base, withFont);
        // Borrowing works on the finished entry, so it also strips what addCabinet left alone only
        // where it names the same keys.
        if (layout.borrowsFrom)
            borrowMedia(game, layout.borrowsFrom);
        game["isHot"] = layout.hot;
        game["isNew"] = layout.isNew;
        if (!layout.enabled)
            game["isDisabled"] = true;
        games.push_back(game);
        // Children carry only their id, a machine's live seat state and a disabled flag;
        // everything else comes from their game's entry.
        for (const Entry& e : m_entries) {
            if (e.topId != top || e.level == 0)
                continue;
            json child = {{"id", s(e.id)}};
            if (e.level == 2)
                child["isOccupied"] = occupied(e.id);
            if (!e.enabled)
                child["isDisabled"] = true;
            games.push_back(child);
        }
    }

    json accounts = json::array();
    // Holder and number are read by position, pairing with paymentProviders in its order.
    const char* holders[] = {"Velmora Hall", "Velmora Hall", "Velmora Cashier", "Velmora Cashier"};
    const char* numbers[] = {"09 000 111 201", "09 000 111 202", "0000 1111 2222 3303", "09 000 111 204"};
    int i = 0;
    for (const QString& provider : paymentProviders()) {
        accounts.push_back({{"provider", s(provider)},
                            {"accountName", holders[i]},
                            {"accountNumber", numbers[i]},
                            {"logoUrl", s(url(base, DemoMedia::paymentLogo(provider)))}});
        ++i;
    }
    json avatars = json::array();
    for (const QString& path : avatarPaths())
        avatars.push_back(s(url(base, path)));
    QStringList success;
    QStringList fail;
    // Success and fail animations use the same kDepositFrames count.
    for (int f = 0; f < DemoMedia::kDepositFrames; ++f) {
        success << DemoMedia::depositFrame(true, f);
        fail << DemoMedia::depositFrame(false, f);
    }
    json methods = json::array();
    for (const QString& m : withdrawMethods())
        methods.push_back(s(m));
    // The two link fields are served as empty strings.
    return {
        {"games", games},
        {"paymentAccounts", accounts},
        {"withdrawMethods", methods},
        {"playerAvatars", avatars},
        {"depositSuccessAnimUrl", s(DemoMedia::frameList(base, success))},
        {"depositFailAnimUrl", s(DemoMedia::frameList(base, fail))},
        {"viberLink", ""},
        {"telegramLink", ""},
    };
}
