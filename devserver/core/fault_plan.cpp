#include "core/fault_plan.h"

std::optional<std::pair<QString, Fault>> FaultPlan::parse(const nlohmann::json& spec, QString* error)
{
    auto fail = [&](const char* why) {
        if (error)
            *error = QString::fromLatin1(why);
        return std::nullopt;
    };
    if (!spec.is_object() || !spec.contains("path") || !spec["path"].is_string())
        return fail("path required");
    const QString method = QString::fromStdString(spec.value("method", std::string("*"))).toUpper();
    const QString path = QString::fromStdString(spec["path"].get<std::string>());
    Fault fault;
    const std::string action = spec.value("action", std::string("reply"));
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
    if (spec.contains("status")) {
        if (!spec["status"].is_number_integer() || spec["status"].get<int>() < 100 ||
            spec["status"].get<int>() > 599)
            return fail("status must be an integer from 100 to 599");
        fault.status = spec["status"].get<int>();
    }
    if (spec.contains("bodyText")) {
        if (!spec["bodyText"].is_string())
            return fail("bodyText must be a text");
        fault.body = QByteArray::fromStdString(spec["bodyText"].get<std::string>());
        fault.contentType = "text/html; charset=utf-8";
    } else if (spec.contains("body")) {
        fault.body = QByteArray::fromStdString(spec["body"].dump());
    }
    if (spec.contains("contentType") && spec["contentType"].is_string())
        fault.contentType = QByteArray::fromStdString(spec["contentType"].get<std::string>());
    fault.delayMs = std::max(0, spec.value("delayMs", 0));
    fault.trickleIntervalMs = std::max(1, spec.value("intervalMs", 250));
    fault.remaining = spec.value("count", 1);
    if (fault.remaining == 0 || fault.remaining < -1)
        return fail("count must be positive or -1");
    return std::make_pair(method + QLatin1Char(' ') + path, fault);
}

void FaultPlan::add(const QString& key, const Fault& fault)
{
    m_faults[key].push_back(fault);
}

std::optional<Fault> FaultPlan::take(const QByteArray& method, const QString& path)
{
    for (const QString& key :
         {QString::fromLatin1(method) + QLatin1Char(' ') + path, QStringLiteral("* ") + path}) {
        const auto it = m_faults.find(key);
        if (it == m_faults.end() || it->second.empty())
            continue;
        Fault& front = it->second.front();
        const Fault taken = front;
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
