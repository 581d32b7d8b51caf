#pragma once

#include "models/game_model.h"
#include "models/json_fixture.h"

#include <QByteArray>
#include <QList>

#include <optional>

// A game made from entry JSON text; the test stops when the entry is refused.
inline GameModel gameFrom(const QByteArray& entryText)
{
    QString error;
    std::optional<GameModel> game = GameModel::fromJson(parseJson(entryText), &error);
    if (!game) {
        qFatal("entry refused: %s", qPrintable(error));
    }
    return *game;
}

// The elements of a JSON list text, as a symbol list.
inline SymbolList symbolsFrom(const QByteArray& listText)
{
    SymbolList list;
    for (const nlohmann::json& element : parseJson(listText)) {
        list.append(element);
    }
    return list;
}
