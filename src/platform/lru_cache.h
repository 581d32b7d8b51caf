#pragma once

#include <QHash>

#include <algorithm>
#include <list>
#include <utility>

namespace platform {

// Values by key within a count and a byte budget, both enforced; the least recently used go first.
// A value costing more than the whole budget is not kept.
template <typename Key, typename Value> class LruCache final {
public:
    LruCache(int maxCount, qint64 maxBytes) : m_maxCount(std::max(0, maxCount)), m_maxBytes(std::max<qint64>(0, maxBytes)) {}

    void setLimits(int maxCount, qint64 maxBytes)
    {
        m_maxCount = std::max(0, maxCount);
        m_maxBytes = std::max<qint64>(0, maxBytes);
        evictToLimits();
    }
    int maxCount() const { return m_maxCount; }
    qint64 maxBytes() const { return m_maxBytes; }
    int count() const { return static_cast<int>(m_entries.size()); }
    qint64 bytes() const { return m_bytes; }
    bool contains(const Key& key) const { return m_entries.contains(key); }

    // The value, made the most recently used; null when absent.
    const Value* find(const Key& key)
    {
        const auto it = m_entries.find(key);
        if (it == m_entries.end())
            return nullptr;
        m_order.splice(m_order.begin(), m_order, it->order);
        return &it->value;
    }

    // Keeps value as the most recently used, replacing one under the same key; null when it is
    // not kept. The pointer lasts until the next put or setLimits.
    const Value* put(const Key& key, Value value, qint64 cost)
    {
        remove(key);
        if (cost > m_maxBytes || m_maxCount == 0)
            return nullptr;
        m_order.push_front(key);
        m_entries.insert(key, Entry{std::move(value), cost, m_order.begin()});
        m_bytes += cost;
        evictToLimits();
        // Looked up again: erasing others moves entries within the table.
        const auto kept = m_entries.find(key);
        return kept == m_entries.end() ? nullptr : &kept->value;
    }

    // Removes every entry for which drop(key, value) holds.
    template <typename Drop> void removeIf(Drop drop)
    {
        for (auto it = m_order.begin(); it != m_order.end();) {
            const auto entry = m_entries.find(*it);
            if (!drop(entry.key(), std::as_const(entry->value))) {
                ++it;
                continue;
            }
            m_bytes -= entry->cost;
            m_entries.erase(entry);
            it = m_order.erase(it);
        }
    }

    void remove(const Key& key)
    {
        const auto it = m_entries.find(key);
        if (it == m_entries.end())
            return;
        m_bytes -= it->cost;
        m_order.erase(it->order);
        m_entries.erase(it);
    }

private:
    struct Entry {
        Value value;
        qint64 cost = 0;
        typename std::list<Key>::iterator order;
    };

    void evictToLimits()
    {
        while (!m_order.empty() && (count() > m_maxCount || m_bytes > m_maxBytes)) {
            // A copy: removing the entry frees the list's own.
            const Key oldest = m_order.back();
            remove(oldest);
        }
    }

    int m_maxCount;
    qint64 m_maxBytes;
    qint64 m_bytes = 0;
    QHash<Key, Entry> m_entries;
    // Most recently used first.
    std::list<Key> m_order;
};

} // namespace platform
