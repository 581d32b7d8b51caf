#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

// Faults forced onto the next replies of a route, for tests of the client's failure paths.
struct Fault {
    enum class Action { Reply, Drop, Hang, Trickle };
    Action action = Action::Reply;
    int status = 0;                 // 0: keep the handler's status
    std::optional<QByteArray> body; // set: sent instead of the handler's reply, which then never runs
    QByteArray contentType = "application/json; charset=utf-8";
    int delayMs = 0;
    int trickleIntervalMs = 250;
    int remaining = 1; // -1: until cleared
    int every = 1;     // applies to every N-th matching request; the others pass untouched
    int seen = 0;      // matching requests so far
};

class FaultPlan final {
public:
    // Parses a control body: {"method", "path", "action", "status", "body" | "bodyText",
    // "contentType", "delayMs", "intervalMs", "count", "every"}; the key is "METHOD /path" ("*" for
    // any method).
    static std::optional<std::pair<QString, Fault>> parse(const nlohmann::json& request, QString* error);

    void add(const QString& key, const Fault& fault);
    std::optional<Fault> take(const QByteArray& method, const QString& path);
    void clear();

private:
    std::map<QString, std::vector<Fault>> m_faults;
};
