/*
 * Turns JSON control bodies into faults keyed by method and path, queues them per key, and hands
 * them out as matching requests arrive. parse checks the body and fills a Fault, starting from
 * that type's defaults. add appends the fault to its key's queue. take looks only at the front
 * fault of the exact-method key and then at the front of the any-method key. clear drops every
 * queue. Faults on one key therefore act in the order they were added, each one only after the one
 * before it is used up.
 */
#include "core/fault_plan.h"

std::optional<std::pair<QString, Fault>> FaultPlan::parse(const nlohmann::json& request, QString* error)
{
    // Every refusal goes through this lambda. When error is given it names the first rule broken,
    // and the result is empty.
    auto fail = [&](const char* why) {
        if (error)
            *error = QString::fromLatin1(why);
        return std::nullopt;
    };
    if (!request.is_object() || !request.contains("path") || !request["path"].is_string())
        return fail("path required");
    // The method defaults to "*" and is upper-cased, so "get" and "GET" build the same key.
    const QString method = QString::fromStdString(request.value("method", std::string("*"))).toUpper();
    const QString path = QString::fromStdString(request["path"].get<std::string>());
    Fault fault;
    const std::string action = request.value("action", std::string("reply"));
    if (action == "reply")
        fault.action = Fault::Action::Reply;
    else if (action == "drop")
        fault.action = Fault::Action::Drop;
    else if (action == "hang")
        fault.action = Fault::Action::Hang;
    else if (action == "trickle")
        fault.action = Fault::Action::Trickle;
    else
        return fail("unknown action");
    if (request.contains("status")) {
        if (!request["status"].is_number_integer() || request["status"].get<int>() < 100 ||
            request["status"].get<int>() > 599)
            return fail("status must be an integer from 100 to 599");
        fault.status = request["status"].get<int>();
    }
    if (request.contains("bodyText")) {
        if (!request["bodyText"].is_string())
            return fail("bodyText must be a text");
        fault.body = QByteArray::fromStdString(request["bodyText"].get<std::string>());
        // A text body also switches the content type to HTML unless contentType overrides it
        // below. A JSON body is re-serialised with dump(), so its spacing can differ from what was
        // sent.
        fault.contentType = "text/html; charset=utf-8";
    } else if (request.contains("body")) {
        fault.body = QByteArray::fromStdString(request["body"].dump());
    }
    if (request.contains("contentType") && request["contentType"].is_string())
        fault.contentType = QByteArray::fromStdString(request["contentType"].get<std::string>());
    // A negative delay becomes 0 and an interval below 1 becomes 1, so the trickle interval is
    // never zero.
    fault.delayMs = std::max(0, request.value("delayMs", 0));
    fault.trickleIntervalMs = std::max(1, request.value("intervalMs", 250));
    fault.remaining = request.value("count", 1);
    // A count of -1 means until cleared. For example, count 3 fires three times, while count 0 or
    // -5 is refused.
    if (fault.remaining == 0 || fault.remaining < -1)
        return fail("count must be positive or -1");
    // every is range-checked before value() reads it as an int, which also keeps it inside int.
    // With every 3, the fault fires on the 3rd, 6th and each later third matching request.
    if (request.contains("every") &&
        (!request["every"].is_number_integer() || request["every"].get<std::int64_t>() < 1 ||
         request["every"].get<std::int64_t>() > 1'000'000))
        return fail("every must be a whole number from 1 to 1000000");
    fault.every = request.value("every", 1);
    return std::make_pair(method + QLatin1Char(' ') + path, fault);
}

void FaultPlan::add(const QString& key, const Fault& fault)
{
    m_faults[key].push_back(fault);
}

std::optional<Fault> FaultPlan::take(const QByteArray& method, const QString& path)
{
    // The exact method is tried first. If that key's front fault is pending but not yet due, the
    // any-method key is still tried for the same request.
    for (const QString& key :
         {QString::fromLatin1(method) + QLatin1Char(' ') + path, QStringLiteral("* ") + path}) {
        const auto it = m_faults.find(key);
        if (it == m_faults.end() || it->second.empty())
            continue;
        Fault& front = it->second.front();
        // seen counts matching requests for the front fault only. With every 2, the first request
        // passes and the second takes the fault.
        if (++front.seen % front.every != 0)
            continue;
        const Fault taken = front;
        // The copy is taken before the decrement, so the caller sees remaining as it was. A -1
        // fault never counts down, so it stays at the front of its key until clear, and later
        // faults on that key wait behind it.
        if (front.remaining > 0 && --front.remaining == 0)
            it->second.erase(it->second.begin());
        return taken;
    }
    return std::nullopt;
}

void FaultPlan::clear()
{
    m_faults.clear();
}
