/*
 * Keeps the most recent requests in a bounded queue and writes them out as a JSON array for tests.
 * redactPasswords masks top-level password fields in bodies sent to /api/auth/ paths. add appends
 * an entry and drops the oldest ones beyond 2000. toJson writes the auth kind as a fixed label and
 * each text field as a JSON string.
 */
#include "core/request_journal.h"

#include "utils/json_read.h"

QByteArray RequestJournal::redactPasswords(const QString& path, const QByteArray& body)
{
    // Other paths, and empty bodies, are returned unchanged.
    if (!path.startsWith(QLatin1String("/api/auth/")) || body.isEmpty())
        return body;
    // Writing a document out recurses once per level: one nested past the reader's limit is never
    // parsed here.
    if (!json_read::parse(body.toStdString()))
        return QByteArray("<not JSON>");
    // Re-serialising an ordered document keeps key order and number forms ("1000.0").
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(body.toStdString(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return QByteArray("<not JSON>");
    // Only top-level keys named exactly "password" are masked.
    for (auto& [key, value] : doc.items()) {
        if (key == "password")
            value = "***";
    }
    return QByteArray::fromStdString(doc.dump());
}

const char* RequestJournal::authKindName(AuthKind kind)
{
    switch (kind) {
    case AuthKind::Absent:
        return "absent";
    case AuthKind::BearerNull:
        return "Bearer null";
    case AuthKind::Valid:
        return "valid";
    case AuthKind::Invalid:
        return "invalid";
    }
    // This line is reached only for a value outside the enum.
    return "absent";
}

void RequestJournal::add(Entry entry)
{
    m_entries.push_back(std::move(entry));
    // With a capacity of 2000, the 2001st add removes the first entry.
    while (m_entries.size() > kCapacity)
        m_entries.pop_front();
}

nlohmann::json RequestJournal::toJson() const
{
    nlohmann::json list = nlohmann::json::array();
    for (const Entry& e : m_entries) {
        list.push_back({{"method", e.method.toStdString()},
                        {"path", e.path.toStdString()},
                        {"query", e.query.toStdString()},
                        {"status", e.status},
                        {"auth", authKindName(e.auth)},
                        {"body", e.body.toStdString()}});
    }
    return list;
}

void RequestJournal::clear()
{
    m_entries.clear();
}
