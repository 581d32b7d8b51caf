#pragma once

#include "core/slot_model.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

// The demo hall: its games, rooms and machines, their slot mathematics, and the assets document
// that describes them to the client with every media value an absolute URL.
class DemoCatalog final {
public:
    struct Entry {
        QString id;
        QString topId;
        int level = 0;
        bool enabled = true;
    };

    DemoCatalog();

    // The "data" of the assets reply. mediaBase is "http://127.0.0.1:PORT/media"; occupied tells
    // the live seat state of a machine id.
    nlohmann::json assetsData(const QString& mediaBase, const std::function<bool(const QString&)>& occupied,
                              bool withFont) const;

    const Entry* entry(const QString& id) const;
    // The mathematics of an enabled entry (the game a room or machine belongs to), else null.
    const SlotConfig* configFor(const QString& id) const;
    QStringList machineIds() const;
    QStringList demoSeatedMachines() const;
    QStringList paymentProviders() const;
    QStringList withdrawMethods() const;
    QStringList avatarPaths() const;

private:
    nlohmann::json gameEntry(const QString& theme, const QString& mediaBase, bool withFont) const;
    nlohmann::json symbolList(const SlotConfig& config, const QString& mediaBase) const;

    std::vector<Entry> m_entries; // document order: each game, then its rooms and machines
    std::map<QString, SlotConfig> m_configs;
};
