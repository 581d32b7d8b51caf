#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace gameplay {

// A map from text keys to values holding at most `capacity` entries: storing a new key into a
// full cache first drops the oldest one stored. Lookups do not reorder; storing a key again
// replaces its value in place and drops nothing.
template <typename V> class InsertionOrderCache final {
public:
    explicit InsertionOrderCache(qsizetype capacity) : m_capacity(capacity > 0 ? capacity : 1) {}

    const V* find(const QString& key) const
    {
        const auto it = m_values.constFind(key);
        return it == m_values.cend() ? nullptr : &it.value();
    }
    bool contains(const QString& key) const { return m_values.contains(key); }

    void put(const QString& key, V value)
    {
        const auto it = m_values.find(key);
        if (it != m_values.end()) {
            it.value() = std::move(value);
            return;
        }
        while (m_order.size() >= m_capacity) {
            m_values.remove(m_order.takeFirst());
        }
        m_order.append(key);
        m_values.insert(key, std::move(value));
    }

    void remove(const QString& key)
    {
        if (m_values.remove(key) > 0) {
            m_order.removeOne(key);
        }
    }
    void clear()
    {
        m_values.clear();
        m_order.clear();
    }
    qsizetype size() const { return m_order.size(); }
    qsizetype capacity() const { return m_capacity; }
    // Keys, oldest first.
    const QList<QString>& keys() const { return m_order; }

private:
    qsizetype m_capacity;
    QHash<QString, V> m_values;
    QList<QString> m_order;
};

} // namespace gameplay
