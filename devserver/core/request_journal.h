#pragma once

#include <QByteArray>
#include <QString>

#include <deque>

#include <nlohmann/json.hpp>

// The requests the server received, for tests to assert on. It never holds a token or a
// password: the Authorization header is reduced to its kind and passwords are masked.
class RequestJournal final {
public:
    enum class AuthKind { Absent, BearerNull, Valid, Invalid };

    struct Entry {
        QByteArray method;
        QString path;
        QString query;
        int status = 0; // 0: no reply was sent (dropped or hung)
        AuthKind auth = AuthKind::Absent;
        QByteArray body;
    };

    static QByteArray redactPasswords(const QString& path, const QByteArray& body);
    static const char* authKindName(AuthKind kind);

    void add(Entry entry);
    nlohmann::json toJson() const;
    void clear();

private:
    static constexpr std::size_t kCapacity = 2000;
    std::deque<Entry> m_entries;
};
