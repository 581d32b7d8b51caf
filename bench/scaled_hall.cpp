#include "scaled_hall.h"

#include <string>
#include <vector>

namespace {

// "p_copy1_copy4" as copy n: "p_copy1x<n>_copy4", a room of its own with its own machines.
std::string copyId(const std::string& id, int n)
{
    const std::string marker = "_copy";
    size_t at = id.find(marker);
    if (at == std::string::npos)
        return id;
    at += marker.size();
    while (at < id.size() && id[at] >= '0' && id[at] <= '9')
        ++at;
    return id.substr(0, at) + "x" + std::to_string(n) + id.substr(at);
}

} // namespace

nlohmann::json gamesWithEntries(const nlohmann::json& games, int count)
{
    std::vector<const nlohmann::json*> children;
    for (const nlohmann::json& entry : games)
        if (entry.is_object() && entry.value("id", std::string()).find("_copy") != std::string::npos)
            children.push_back(&entry);
    nlohmann::json scaled = games;
    for (size_t i = 0; !children.empty() && scaled.size() < size_t(count); ++i) {
        nlohmann::json copy = *children[i % children.size()];
        copy["id"] = copyId(copy["id"].get<std::string>(), int(i / children.size()) + 2);
        scaled.push_back(std::move(copy));
    }
    return scaled;
}
