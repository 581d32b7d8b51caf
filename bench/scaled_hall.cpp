/*
 * Grows the backend's game list by copying whole games in turn. gameGroups splits the list into
 * each game with the entries after it; gamesWithEntries appends copies group by group, round after
 * round, until the list holds count entries. Each copy gets a new id from copyId and, through
 * ownMedia and ownAddress, a query on each of its http addresses.
 */
#include "scaled_hall.h"

#include <string>
#include <vector>

namespace {

// An id containing this marks a room or machine of the game listed before it.
const std::string kCopyMarker = "_copy";

bool isTopLevel(const nlohmann::json& entry)
{
    return entry.is_object() && entry.value("id", std::string()).find(kCopyMarker) == std::string::npos;
}

// One game followed by its rooms and machines, as the backend lists them.
std::vector<std::vector<const nlohmann::json*>> gameGroups(const nlohmann::json& games)
{
    std::vector<std::vector<const nlohmann::json*>> groups;
    for (const nlohmann::json& entry : games) {
        // An entry starts a group only if its id lacks the marker or it comes first; all others,
        // non-objects included, join the group before them.
        if (isTopLevel(entry) || groups.empty())
            groups.emplace_back();
        groups.back().push_back(&entry);
    }
    return groups;
}

// "http://host/media/a.png|http://host/media/b.png" with "?copy=n" after each address.
std::string ownAddress(const std::string& value, const std::string& query)
{
    std::string out;
    size_t from = 0;
    while (true) {
        const size_t bar = value.find('|', from);
        std::string part = value.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
        // Parts not starting with http, or already carrying a query, stay as they are.
        if (part.rfind("http", 0) == 0 && part.find('?') == std::string::npos)
            part += query;
        out += part;
        if (bar == std::string::npos)
            return out;
        out += '|';
        from = bar + 1;
    }
}

void ownMedia(nlohmann::json& value, const std::string& query)
{
    if (value.is_string()) {
        value = ownAddress(value.get<std::string>(), query);
    } else if (value.is_structured()) {
        for (nlohmann::json& item : value)
            ownMedia(item, query);
    }
}

// "savanna" as copy n: "savannax<n>"; its rooms "savanna_copy1..." likewise "savannax<n>_copy1...".
std::string copyId(const std::string& id, int n)
{
    const size_t at = id.find(kCopyMarker);
    const std::string game = id.substr(0, at);
    return game + "x" + std::to_string(n) + (at == std::string::npos ? std::string() : id.substr(at));
}

} // namespace

nlohmann::json gamesWithEntries(const nlohmann::json& games, int count)
{
    const auto groups = gameGroups(games);
    nlohmann::json scaled = games;
    for (size_t i = 0; !groups.empty() && scaled.size() < size_t(count); ++i) {
        // Each round over the groups is one copy number: with 10 groups, i from 0 to 9 makes
        // copies 2 and i from 10 to 19 copies 3.
        const int n = int(i / groups.size()) + 2;
        const std::string query = "?copy=" + std::to_string(n);
        for (const nlohmann::json* entry : groups[i % groups.size()]) {
            // The count can be reached inside a group, so the last game copied may lack some of
            // its rooms and machines.
            if (scaled.size() >= size_t(count))
                break;
            nlohmann::json copy = *entry;
            ownMedia(copy, query);
            copy["id"] = copyId(entry->value("id", std::string()), n);
            scaled.push_back(std::move(copy));
        }
    }
    return scaled;
}
