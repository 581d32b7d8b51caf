#pragma once

#include "models/model_texts.h"

#include <QList>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

// A symbol definition of a game, or a grid cell of a spin reply: a string-keyed map ("name",
// "image", "animUrl", "isWild", "appearanceWeight", sound, full-body, multiplier and background
// keys). It stays the JSON object the backend sent (nlohmann::json) rather than a QVariantMap: the
// game's raw entry and the spin reply are JSON already, so cells, definitions and the raw entry
// are compared and copied without conversion and keep each value's JSON type (12 is not 12.0,
// "true" is not true). Read its values with the json_read helpers; they never throw.
using SymbolEntry = nlohmann::json;
// A game's symbol list. Elements are SymbolEntry objects, or other values kept as received.
using SymbolList = QList<SymbolEntry>;

// Every field of GameModel but rawConfig (the entry itself, last), in declaration order, each fed
// by the JSON key of its name.
//   TEXT(name, default)        text rule
//   WHOLE(name, default)       whole-number rule: the layout and tuning values
//   OWN(type, name, default)   a rule of its own, in game_model.cpp
//   ENTRY(type, name, default) a rule of its own for a value every room carries of its own (its
//                              id and state); the other fields are shared with the room's game
// The accessors, the members and the reading tables are all made from this one list.
// clang-format off
#define GAME_MODEL_FIELDS(ENTRY, TEXT, WHOLE, OWN)                \
    ENTRY(QString, id, {})                                        \
    TEXT(thumbnail, "")                                           \
    TEXT(category, model_texts::kDefaultCategory)                 \
    ENTRY(bool, isHot, false)                                     \
    ENTRY(bool, isNew, false)                                     \
    TEXT(avatarUrl, "")                                           \
    ENTRY(bool, isOccupied, false)                                \
    ENTRY(bool, isDisabled, false)                                \
    TEXT(gameBgUrl, "")                                           \
    TEXT(transitionBgUrl, "")                                     \
    TEXT(slotFrameUrl, "")                                        \
    TEXT(topBarUrl, "")                                           \
    TEXT(paytableUrl, "")                                         \
    TEXT(rulesUrl, "")                                            \
    TEXT(settingsBgUrl, "")                                       \
    WHOLE(globalUiScale, 100)                                     \
    WHOLE(globalUiScaleX, 100)                                    \
    WHOLE(globalUiScaleY, 100)                                    \
    WHOLE(globalUiOffsetX, 0)                                     \
    WHOLE(globalUiOffsetY, 0)                                     \
    WHOLE(globalUiWidth, 100)                                     \
    WHOLE(globalUiHeight, 100)                                    \
    WHOLE(globalUiStretchX, 0)                                    \
    WHOLE(globalUiStretchY, 0)                                    \
    WHOLE(globalContentScale, 100)                                \
    WHOLE(globalScaleX, 100)                                      \
    WHOLE(globalScaleY, 100)                                      \
    WHOLE(globalStretchLeft, 0)                                   \
    WHOLE(globalStretchRight, 0)                                  \
    WHOLE(globalStretchTop, 0)                                    \
    WHOLE(globalStretchBottom, 0)                                 \
    WHOLE(globalOffsetX, 0)                                       \
    WHOLE(globalOffsetY, 0)                                       \
    WHOLE(symbolSize, 100)                                        \
    WHOLE(symbolScaleX, 100)                                      \
    WHOLE(symbolScaleY, 100)                                      \
    WHOLE(slotFrameScaleX, 100)                                   \
    WHOLE(slotFrameScaleY, 100)                                   \
    WHOLE(slotFrameStretchBottom, 0)                              \
    WHOLE(symbolOffsetX, 0)                                       \
    WHOLE(symbolOffsetY, 0)                                       \
    WHOLE(gridWidth, 82)                                          \
    WHOLE(gridHeight, 74)                                         \
    WHOLE(gridOffsetX, 0)                                         \
    WHOLE(gridOffsetY, 0)                                         \
    WHOLE(topBarBgHeight, 85)                                     \
    WHOLE(topBarBgScaleX, 100)                                    \
    WHOLE(topBarBgOffsetX, 0)                                     \
    WHOLE(topBarBgOffsetY, 0)                                     \
    WHOLE(topBarScale, 100)                                       \
    WHOLE(topBarScaleY, 100)                                      \
    WHOLE(topBarOffsetX, 0)                                       \
    WHOLE(topBarOffsetY, 0)                                       \
    WHOLE(topBarEdgeLeftAdjust, 0)                                \
    WHOLE(topBarEdgeRightAdjust, 0)                               \
    WHOLE(topBarStretchX, 0)                                      \
    WHOLE(topBarTextScale, 100)                                   \
    WHOLE(topBarTextOffsetX, 0)                                   \
    WHOLE(topBarTextOffsetY, 0)                                   \
    TEXT(topBarTitleColor, model_texts::kDefaultTitleColor)       \
    TEXT(topBarValueColor, model_texts::kDefaultValueColor)       \
    TEXT(topBarDummyCredit, "")                                   \
    TEXT(topBarCreditTitle, model_texts::kDefaultCreditTitle)     \
    TEXT(topBarBetTitle, model_texts::kDefaultBetTitle)           \
    TEXT(topBarWinTitle, model_texts::kDefaultWinTitle)           \
    TEXT(bottomBarBgUrl, "")                                      \
    WHOLE(bottomBarBgScaleX, 100)                                 \
    WHOLE(bottomBarBgScaleY, 100)                                 \
    WHOLE(bottomBarBgOffsetX, 0)                                  \
    WHOLE(bottomBarBgOffsetY, 0)                                  \
    WHOLE(bottomBarMasterScale, 100)                              \
    WHOLE(bottomBarMasterScaleX, 0)                               \
    WHOLE(bottomBarMasterScaleY, 0)                               \
    WHOLE(bottomBarMasterOffsetX, 0)                              \
    WHOLE(bottomBarMasterOffsetY, 0)                              \
    TEXT(bottomBarBgColor, "")                                    \
    TEXT(bottomBarBorderColor, "")                                \
    TEXT(betBtnColor, "")                                         \
    TEXT(maxBetBtnColor, "")                                      \
    TEXT(bbTextColor, "")                                         \
    WHOLE(betControlScale, 100)                                   \
    WHOLE(betControlOffsetX, 0)                                   \
    WHOLE(betControlOffsetY, 0)                                   \
    WHOLE(infoTextScale, 100)                                     \
    WHOLE(infoTextOffsetX, 0)                                     \
    WHOLE(infoTextOffsetY, 0)                                     \
    TEXT(infoBgUrl, "")                                           \
    WHOLE(infoBgScaleX, 100)                                      \
    WHOLE(infoBgScaleY, 100)                                      \
    TEXT(spinBtnImgUrl, "")                                       \
    WHOLE(spinBtnWidth, 100)                                      \
    WHOLE(spinBtnHeight, 44)                                      \
    WHOLE(spinBtnScale, 100)                                      \
    WHOLE(spinBtnOffsetX, 0)                                      \
    WHOLE(spinBtnOffsetY, 0)                                      \
    WHOLE(maxBetBtnWidth, 100)                                    \
    WHOLE(maxBetBtnHeight, 40)                                    \
    WHOLE(maxBetBtnScale, 100)                                    \
    WHOLE(maxBetBtnOffsetX, 0)                                    \
    WHOLE(maxBetBtnOffsetY, 0)                                    \
    OWN(int, reelCount, 5)                                        \
    OWN(int, rowCount, 4)                                         \
    OWN(SymbolList, symbols, {})                                  \
    ENTRY(QStringList, occupiedAvatars, {})                       \
    OWN(double, bgmVolume, 1.0)                                   \
    TEXT(bgmUrl, "")                                              \
    TEXT(spinBtnSoundUrl, "")                                     \
    TEXT(maxBetSoundUrl, "")                                      \
    TEXT(menuBtnSoundUrl, "")                                     \
    TEXT(spinSoundUrl, "")                                        \
    TEXT(reelStopUrl, "")                                         \
    TEXT(winSoundUrl, "")                                         \
    TEXT(coinSoundUrl, "")                                        \
    TEXT(scatterHitSoundUrl, "")                                  \
    TEXT(scatterSuspenseSoundUrl, "")                             \
    TEXT(freeSpinAwardSoundUrl, "")                               \
    TEXT(freeSpinBgmUrl, "")                                      \
    TEXT(bigWinSoundUrl, "")                                      \
    TEXT(winAnimStopSoundUrl, "")                                 \
    TEXT(freeSpinStartSoundUrl, "")                               \
    TEXT(freeSpinEndSoundUrl, "")                                 \
    TEXT(normalWinSoundUrl, "")                                   \
    TEXT(megaWinSoundUrl, "")                                     \
    TEXT(superWinSoundUrl, "")                                    \
    TEXT(scatterAnimSoundUrl, "")                                 \
    TEXT(freeSpinSummarySoundUrl, "")                             \
    TEXT(normalWinAnimUrl, "")                                    \
    TEXT(bigWinAnimUrl, "")                                       \
    TEXT(megaWinAnimUrl, "")                                      \
    TEXT(superWinAnimUrl, "")                                     \
    OWN(QString, scatterAnimUrl, {})                              \
    TEXT(freeSpinSummaryAnimUrl, "")                              \
    WHOLE(animDuration, 2500)                                     \
    WHOLE(normalWinAnimScale, 100)                                \
    WHOLE(normalWinAnimScaleX, 100)                               \
    WHOLE(normalWinAnimScaleY, 100)                               \
    WHOLE(bigWinAnimScale, 100)                                   \
    WHOLE(bigWinAnimScaleX, 100)                                  \
    WHOLE(bigWinAnimScaleY, 100)                                  \
    WHOLE(megaWinAnimScale, 100)                                  \
    WHOLE(megaWinAnimScaleX, 100)                                 \
    WHOLE(megaWinAnimScaleY, 100)                                 \
    WHOLE(superWinAnimScale, 100)                                 \
    WHOLE(superWinAnimScaleX, 100)                                \
    WHOLE(superWinAnimScaleY, 100)                                \
    WHOLE(scatterAnimScale, 100)                                  \
    WHOLE(scatterAnimScaleX, 100)                                 \
    WHOLE(scatterAnimScaleY, 100)                                 \
    WHOLE(freeSpinSummaryAnimScale, 100)                          \
    WHOLE(freeSpinSummaryAnimScaleX, 100)                         \
    WHOLE(freeSpinSummaryAnimScaleY, 100)                         \
    WHOLE(normalWinAnimOffsetX, 0)                                \
    WHOLE(normalWinAnimOffsetY, 0)                                \
    WHOLE(scatterTextOffsetY, 80)                                 \
    WHOLE(bigWinTextOffsetY, 80)                                  \
    WHOLE(megaWinTextOffsetY, 80)                                 \
    WHOLE(superWinTextOffsetY, 80)                                \
    WHOLE(freeSpinSummaryTextOffsetY, 80)                         \
    WHOLE(scatterTextScale, 100)                                  \
    WHOLE(bigWinTextScale, 100)                                   \
    WHOLE(megaWinTextScale, 100)                                  \
    WHOLE(superWinTextScale, 100)                                 \
    WHOLE(freeSpinSummaryTextScale, 100)                          \
    TEXT(scatterTextColor, model_texts::kDefaultScatterTextColor) \
    TEXT(bigWinTextColor, model_texts::kDefaultWinTextColor)      \
    TEXT(megaWinTextColor, model_texts::kDefaultWinTextColor)     \
    TEXT(superWinTextColor, model_texts::kDefaultWinTextColor)    \
    TEXT(freeSpinSummaryTextColor, model_texts::kDefaultWinTextColor)\
    WHOLE(menuBtnScale, 100)                                      \
    WHOLE(menuBtnOffsetX, 0)                                      \
    WHOLE(menuBtnOffsetY, 0)                                      \
    WHOLE(paytableScale, 100)                                     \
    WHOLE(settingsBgScale, 100)                                   \
    TEXT(customFontUrl, "")                                       \
    TEXT(curtainAnimUrl, "")                                      \
    WHOLE(curtainScale, 100)                                      \
    WHOLE(curtainOffsetX, 0)                                      \
    WHOLE(curtainOffsetY, 0)                                      \
    OWN(QString, spinButtonText, {})                              \
    TEXT(maxBetText, "")                                          \
    TEXT(betLabelText, "")                                        \
    TEXT(bottomBarLabel, "")                                      \
    TEXT(bottomBarText, "")                                       \
    /* end of the list */
// clang-format on

// A game entry as GameModel reads it: key by key, or whole. The assets service hands rooms over
// as their own keys over their game's entry, which all of them share: a hall of hundreds of rooms
// would otherwise carry a merged copy of its game's whole configuration per room.
class GameEntry {
public:
    virtual ~GameEntry() = default;
    // The value under key as the whole entry holds it (null included); nullptr when absent.
    virtual const nlohmann::json* member(std::string_view key) const = 0;
    // GameModel::normalizeSymbolsList of "symbols" (absent: an empty list).
    virtual SymbolList symbols() const;
    // The whole entry, made when first asked for.
    virtual const nlohmann::json& whole() const = 0;
};

// One entry of the hall: a game, one of its rooms or one of a room's machines, as the assets
// document describes it. Immutable: made by fromJson, read through one accessor per field
// (`game.gridWidth()`, `game.topBarTitleColor()`, `game.symbols()`, `game.rawConfig()`).
// Colours stay texts here; the views parse them.
class GameModel final {
    template <typename T> using Get = std::conditional_t<std::is_scalar_v<T>, T, const T&>;
    struct Look;

public:
    // A row of the whole-number layout and tuning values: JSON key, default, and the member it
    // feeds (read it as `model.*row.member`).
    struct LayoutField {
        std::string_view key;
        int defaultValue;
        int Look::*member;
        int of(const GameModel& model) const { return model.look().*member; }
    };
    // A row of the plain text fields.
    struct TextField {
        std::string_view key;
        const char* defaultValue;
        QString Look::*member;
        const QString& of(const GameModel& model) const { return model.look().*member; }
    };

    // Reads one game entry. Fails (nothing, with the reason in *error) only when the entry is not
    // an object or "isHot" or "isNew" holds something other than a JSON boolean; every other odd
    // value falls back to its field's default.
    static std::optional<GameModel> fromJson(nlohmann::json entry, QString* error = nullptr);
    // The same over an entry the model keeps (and shares with its copies).
    static std::optional<GameModel> fromEntry(std::shared_ptr<const GameEntry> entry, QString* error = nullptr);
    // The model of an entry that agrees with the one like was made from on every key but keys:
    // like's values (their texts shared), with the fields those keys feed read anew.
    static std::optional<GameModel> fromEntryLike(const GameModel& like, std::shared_ptr<const GameEntry> entry,
                                                  std::span<const std::string_view> keys);

    // Depth in the hall: 0 for a game, 1 for a room, 2 for a machine (the number of "_copy" in id).
    int level() const;
    // The game this entry belongs to: the raw "parentGameId" when it is a non-empty text, else the
    // id before its first "_copy"; empty for a top-level game.
    QString parentGameId() const;
    // One level below parent, with an id that begins with the parent's id and "_copy".
    bool isChildOf(const GameModel& parent) const;

    // A list gives its elements with every map normalised; anything else an empty list.
    static SymbolList normalizeSymbolsList(const nlohmann::json& value);
    // A copy of a map whose blank image keys are filled from their aliases; an empty map for any
    // other value.
    static SymbolEntry normalizeSymbolMap(const nlohmann::json& value);
    // A grid cell completed from the game's symbol definitions (the first of the same name, or
    // every definition in turn for a nameless cell) and its multiplier images from the raw entry.
    static SymbolEntry enrichSymbol(const SymbolEntry& cell, const SymbolList& symbols,
                                    const nlohmann::json& rawConfig);

    static std::span<const LayoutField> layoutFields();
    static std::span<const TextField> textFields();

    // One accessor per field of the list above, named as the field: `const QString& topBarUrl()`,
    // `int gridWidth()`, `bool isHot()`, `double bgmVolume()`, `const SymbolList& symbols()`,
    // `const QStringList& occupiedAvatars()`.
    // clang-format off
#define GAME_MODEL_ENTRY_GETTER(type, name, def) Get<type> name() const { return m_##name; }
#define GAME_MODEL_TEXT_GETTER(name, def) const QString& name() const { return m_look->m_##name; }
#define GAME_MODEL_WHOLE_GETTER(name, def) int name() const { return m_look->m_##name; }
#define GAME_MODEL_OWN_GETTER(type, name, def) Get<type> name() const { return m_look->m_##name; }
    // clang-format on
    GAME_MODEL_FIELDS(GAME_MODEL_ENTRY_GETTER, GAME_MODEL_TEXT_GETTER, GAME_MODEL_WHOLE_GETTER, GAME_MODEL_OWN_GETTER)
#undef GAME_MODEL_ENTRY_GETTER
#undef GAME_MODEL_TEXT_GETTER
#undef GAME_MODEL_WHOLE_GETTER
#undef GAME_MODEL_OWN_GETTER
    // The JSON object the model was made from, kept whole.
    const nlohmann::json& rawConfig() const { return m_rawConfig->whole(); }

private:
#define GAME_MODEL_SKIP(...)
#define GAME_MODEL_TEXT_MEMBER(name, def) QString m_##name = QString::fromUtf8(def);
#define GAME_MODEL_WHOLE_MEMBER(name, def) int m_##name = def;
#define GAME_MODEL_OWN_MEMBER(type, name, def) type m_##name = def;
    // Every field but the entry's own id and state: the rooms of a game share their game's until
    // a key of their own changes one (a hall has hundreds of rooms and some two hundred fields).
    struct Look final : QSharedData {
        GAME_MODEL_FIELDS(GAME_MODEL_SKIP, GAME_MODEL_TEXT_MEMBER, GAME_MODEL_WHOLE_MEMBER, GAME_MODEL_OWN_MEMBER)
    };

    GameModel();
    static std::optional<GameModel> read(std::shared_ptr<const GameEntry> entry, const GameModel* like,
                                         std::span<const std::string_view> keys, QString* error);
    const Look& look() const { return *m_look; }
    // Detaches from the game's fields shared with other models.
    Look& editLook() { return *m_look; }

    GAME_MODEL_FIELDS(GAME_MODEL_OWN_MEMBER, GAME_MODEL_SKIP, GAME_MODEL_SKIP, GAME_MODEL_SKIP)
#undef GAME_MODEL_SKIP
#undef GAME_MODEL_TEXT_MEMBER
#undef GAME_MODEL_WHOLE_MEMBER
#undef GAME_MODEL_OWN_MEMBER
    QSharedDataPointer<Look> m_look;
    std::shared_ptr<const GameEntry> m_rawConfig;
};
