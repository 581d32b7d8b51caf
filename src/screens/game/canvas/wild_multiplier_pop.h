#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>

// A multiplier badge's entrance: it grows from 0.3 past full size and settles, drops in from
// below with a bounce, and fades in. Pure in the time since the badge was first shown.
namespace gameplay {

struct WildMultiplierPop {
    double scale = 1.0;
    // Canvas units, down positive.
    double shiftY = 0.0;
    double opacity = 1.0;

    static WildMultiplierPop at(qint64 elapsedMs);
    // Nothing moves any more after this long.
    static bool settled(qint64 elapsedMs);
};

// When each shown badge first appeared, by its key: a badge keeps its pop across repaints and
// pops afresh under a new key. Keys not used since the previous sweep are dropped.
class WildMultiplierPops final {
public:
    // Milliseconds since key was first used (0 on its first use).
    qint64 elapsed(const QString& key, qint64 nowMs);
    void sweep();
    // Some badge of the last paint is still moving.
    bool anyRunning(qint64 nowMs) const;
    int size() const { return static_cast<int>(m_starts.size()); }

private:
    struct Start {
        qint64 atMs = 0;
        bool used = false;
    };
    QHash<QString, Start> m_starts;
};

} // namespace gameplay
