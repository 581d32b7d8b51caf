#pragma once

#include "models/game_model.h"

#include <QList>
#include <QString>
#include <QStringList>

// The rules of the road from the hall to a machine: which rooms and machines a game has, how
// they are paged and numbered, which avatar a seat shows and which pictures a game pre-caches.
namespace road_rules {

// The direct children of parent in source, in source order.
QList<GameModel> childrenOf(const GameModel& parent, const QList<GameModel>& source);
// The games of the hall state, or the list given at opening while the hall state has none.
const QList<GameModel>& sourceGames(const QList<GameModel>& hallGames, const QList<GameModel>& allGames);

// Pages of perPage items; one page when there are none.
int totalPages(int count, int perPage);
// The index range [first, end) of page in a list of count items.
std::pair<int, int> pageRange(int page, int count, int perPage);
// The page a side arrow turns to from page of pages: the one before or after, wrapping at both ends.
int turnedPage(int page, int pages, bool left);

// The integer after the last "_copy" of id, or none when that text is not an integer.
std::optional<int> copyNumber(const QString& id);
// The machines of a room in seat order: by copy number, a text that is no number counting as 0.
QList<GameModel> sortedMachines(const GameModel& room, const QList<GameModel>& source);
// The number a machine's seat has: its copy number, 1 when there is none.
int seatNumber(const GameModel& machine);
// The room's top-level game: the first of source whose id is the room's id before its first
// "_copy"; the room itself when there is none.
GameModel mainGame(const GameModel& room, const QList<GameModel>& source);
// The main game's avatars resolved, trimmed, without empties and repeats, at most four.
QStringList adminSeatAvatars(const GameModel& main);
// The avatar a taken seat shows, for the machine at slotIndex.
QString seatAvatar(const GameModel& machine, int slotIndex, const QStringList& adminAvatars);
// The machines of the page starting at 4 x page (the first page when that is past the end) that
// are taken, and how many machines it holds.
std::pair<int, int> occupiedOnPage(const QList<GameModel>& machines, int page, int perPage);

// A bounded size whose bounds may cross on a narrow window: the upper bound wins.
double clampNoInvert(double value, double lower, double upper);
// A room card's width in a slot of width slot and a band of height band.
double roomCardWidth(double slot, double band);

// The addresses the transition screen pre-caches for game, in order, repeats kept.
QStringList prewarmAddresses(const GameModel& game);

} // namespace road_rules
