#pragma once

#include "game/round/game_rules_fixture.h"
#include "screens/game/round/reel_fill.h"
#include "screens/game/round/spin_reply.h"

#include <QList>
#include <QString>
#include <QStringList>

// A grid written as rows of names per column: {"lion moon", "wild sun"} is two columns of two
// rows; "-" leaves a slot empty; a name ending in "*" is a scatter, "!" a wild by its flag.
inline gameplay::ReelGrid gridOf(const QStringList& columns)
{
    gameplay::ReelGrid grid;
    for (const QString& column : columns) {
        gameplay::ReelColumn cells;
        for (QString name : column.split(u' ', Qt::SkipEmptyParts)) {
            if (name == u"-") {
                cells.append(std::nullopt);
                continue;
            }
            SymbolEntry cell = SymbolEntry::object();
            if (name.endsWith(u'*')) {
                name.chop(1);
                cell["isScatter"] = true;
            } else if (name.endsWith(u'!')) {
                name.chop(1);
                cell["isWild"] = "true";
            }
            cell["name"] = name.toStdString();
            cells.append(cell);
        }
        grid.append(cells);
    }
    return grid;
}

inline SymbolEntry identityEnrich(const SymbolEntry& symbol)
{
    return symbol;
}

inline const gameplay::GridShape kFiveByFour{5, 4};

// Cell multipliers as "key=value" pieces joined by spaces, in key order ("1-0=1 2-1=3").
inline QString multipliersText(const gameplay::CellMultipliers& map)
{
    QStringList pieces;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        pieces.append(it.key() + u'=' + QString::number(it.value()));
    }
    return pieces.join(u' ');
}

inline gameplay::CellMultipliers multipliersOf(const QString& text)
{
    gameplay::CellMultipliers map;
    for (const QString& piece : text.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = piece.split(u'=');
        map.insert(parts.at(0), parts.at(1).toInt());
    }
    return map;
}
