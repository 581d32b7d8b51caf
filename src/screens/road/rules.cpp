/*
 * Pure helpers over game lists and ids that decide the road's hierarchy, paging and seat
 * numbering. Children are found by level and an id prefix ending in "_copy", and copy numbers are
 * parsed from the text after the last "_copy". sortedMachines orders machines by copyNumber,
 * seatNumber picks the admin avatar slot, and prewarmAddresses turns a game's asset fields and
 * symbol entries into http addresses.
 */
#include "screens/road/rules.h"

#include "screens/game/round/media_urls.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace road_rules {

namespace {
const QString kCopy = QStringLiteral("_copy");

// Strings yield their text, null yields the word null, and any other JSON yields its dump, so
// numbers and objects still give a key for deduplication.
QString symbolText(const nlohmann::json& value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_null())
        return QStringLiteral("null");
    return QString::fromStdString(value.dump());
}
} // namespace

QList<GameModel> childrenOf(const GameModel& parent, const QList<GameModel>& source)
{
    QList<GameModel> children;
    // A child must sit exactly one level deeper and start with the parent's id followed by
    // "_copy". Deeper descendants share the prefix but fail the level test.
    const QString prefix = parent.id() + kCopy;
    for (const GameModel& game : source)
        if (game.level() == parent.level() + 1 && game.id().startsWith(prefix))
            children.append(game);
    return children;
}

const QList<GameModel>& sourceGames(const QList<GameModel>& hallGames, const QList<GameModel>& allGames)
{
    return hallGames.isEmpty() ? allGames : hallGames;
}

int turnedPage(int page, int pages, bool left)
{
    const int last = pages - 1;
    // Turning wraps both ways: with 3 pages, left from 0 gives 2 and right from 2 gives 0.
    return left ? (page == 0 ? last : page - 1) : (page == last ? 0 : page + 1);
}

int totalPages(int count, int perPage)
{
    if (count <= 0 || perPage <= 0)
        return 1;
    // This is ceiling division, so 11 rooms at 5 per page gives 3 pages.
    return (count + perPage - 1) / perPage;
}

std::pair<int, int> pageRange(int page, int count, int perPage)
{
    // The start is clamped into [0, count], so a page past the end gives an empty range. Page 2 of
    // 11 items at 5 per page gives [10, 11).
    const int first = std::clamp(page * perPage, 0, std::max(0, count));
    return {first, std::min(first + perPage, count)};
}

std::optional<int> copyNumber(const QString& id)
{
    // Searching from the end means "a_copy1_copy3" yields 3.
    const qsizetype at = id.lastIndexOf(kCopy);
    if (at < 0)
        return std::nullopt;
    bool ok = false;
    const int number = id.mid(at + kCopy.size()).toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

QList<GameModel> sortedMachines(const GameModel& room, const QList<GameModel>& source)
{
    QList<GameModel> machines = childrenOf(room, source);
    std::stable_sort(machines.begin(), machines.end(), [](const GameModel& a, const GameModel& b) {
        // Machines without a number sort as 0, ahead of numbered ones. stable_sort keeps the
        // source order among equal numbers.
        return copyNumber(a.id()).value_or(0) < copyNumber(b.id()).value_or(0);
    });
    return machines;
}

int seatNumber(const GameModel& machine)
{
    return copyNumber(machine.id()).value_or(1);
}

GameModel mainGame(const GameModel& room, const QList<GameModel>& source)
{
    // The first "_copy" is used, not the last, so "a_copy1_copy3" gives the main id "a".
    const qsizetype at = room.id().indexOf(kCopy);
    const QString mainId = at < 0 ? room.id() : room.id().left(at);
    for (const GameModel& game : source)
        if (game.id() == mainId)
            return game;
    return room;
}

QStringList adminSeatAvatars(const GameModel& main)
{
    QStringList avatars;
    for (const QString& raw : main.occupiedAvatars()) {
        const QString avatar = gameplay::fixSeatUrl(raw).trimmed();
        if (avatar.isEmpty() || avatars.contains(avatar))
            continue;
        avatars.append(avatar);
        if (avatars.size() == 4)
            break;
    }
    return avatars;
}

QString seatAvatar(const GameModel& machine, int slotIndex, const QStringList& adminAvatars)
{
    if (!adminAvatars.isEmpty()) {
        const int n = static_cast<int>(adminAvatars.size());
        // Masking with 3 maps seat numbers 1 to 4 onto 0 to 3 and wraps beyond that, so seat 6
        // takes index 1. When that index lies past the admin list, the slot index modulo the
        // list's size is used instead.
        const int i = (seatNumber(machine) - 1) & 3;
        return i < n ? adminAvatars.at(i) : adminAvatars.at(slotIndex % n);
    }
    // Without admin avatars, the machine's first non-empty occupied avatar is used, else its own
    // avatar URL.
    for (const QString& raw : machine.occupiedAvatars()) {
        const QString avatar = gameplay::fixSeatUrl(raw).trimmed();
        if (!avatar.isEmpty())
            return avatar;
    }
    return gameplay::fixSeatUrl(machine.avatarUrl()).trimmed();
}

std::pair<int, int> occupiedOnPage(const QList<GameModel>& machines, int page, int perPage)
{
    const int count = static_cast<int>(machines.size());
    int start = page * perPage;
    // A page past the end falls back to the first page's range rather than an empty one.
    if (start >= count)
        start = 0;
    const int end = std::min(start + perPage, count);
    int occupied = 0;
    for (int i = start; i < end; ++i)
        occupied += machines.at(i).isOccupied() ? 1 : 0;
    return {occupied, end - start};
}

double clampNoInvert(double value, double lower, double upper)
{
    // When lower exceeds upper, min pulls lower down to upper, which keeps std::clamp's
    // precondition. A value of 50 with bounds 110 and 100 gives 100.
    return std::clamp(value, std::min(lower, upper), upper);
}

double roomCardWidth(double slot, double band)
{
    constexpr double kMinWidth = 110;
    // With a band of 232 and a slot of 200, 0.68 × 200 is 136, which lies inside [110, 196].
    return clampNoInvert(0.68 * (band - 32), kMinWidth, 0.98 * slot);
}

QStringList prewarmAddresses(const GameModel& game)
{
    QStringList values;
    QSet<QString> seen;
    const auto collect = [&](const QString& value) {
        if (seen.contains(value))
            return;
        seen.insert(value);
        values.append(value);
    };
    for (const QString* field :
         {&game.bgmUrl(), &game.bigWinAnimUrl(), &game.bottomBarBgUrl(), &game.curtainAnimUrl(),
          &game.customFontUrl(), &game.freeSpinBgmUrl(), &game.freeSpinSummaryAnimUrl(), &game.gameBgUrl(),
          &game.infoBgUrl(), &game.megaWinAnimUrl(), &game.normalWinAnimUrl(), &game.paytableUrl(),
          &game.reelStopUrl(), &game.rulesUrl(), &game.scatterAnimUrl(), &game.settingsBgUrl(),
          &game.slotFrameUrl(), &game.spinBtnImgUrl(), &game.superWinAnimUrl(), &game.topBarUrl()})
        collect(*field);
    for (const nlohmann::json& symbol : game.symbols()) {
        if (!symbol.is_object())
            continue;
        for (const char* key : {"image", "animUrl", "fullBodyAnimUrl", "curtainAnimUrl"})
            if (const auto found = symbol.find(key); found != symbol.end())
                collect(symbolText(*found));
    }

    QStringList addresses;
    // An address containing '|' contributes its first part that begins with http. Any other
    // address counts only when it begins with http itself.
    for (const QString& value : values) {
        const QString resolved = gameplay::fixUrl(value);
        if (resolved.isEmpty())
            continue;
        if (resolved.contains(QLatin1Char('|'))) {
            QString first;
            for (const QString& part : resolved.split(QLatin1Char('|')))
                if (part.startsWith(QLatin1String("http"))) {
                    first = part;
                    break;
                }
            addresses.append(first);
        } else if (resolved.startsWith(QLatin1String("http"))) {
            addresses.append(resolved);
        }
    }
    return addresses;
}

} // namespace road_rules
