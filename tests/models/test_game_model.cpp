/*
 * Checks how GameModel reads one game entry of the backend's JSON: the table-driven integer layout
 * fields and text fields with their defaults, the reading rules for numbers, texts, booleans,
 * lists and volume, identity and alternative keys, the room/machine hierarchy derived from ids,
 * and the symbol helpers normalizeSymbolMap and enrichSymbol. The model helpers abort the whole
 * run when fromJson refuses an entry, so rows that expect a refusal call fromJson themselves. Most
 * slots are data-driven: the _data slot gives JSON text rows, often built with objectWith so an
 * empty value means an absent key, and the test compares one accessor. runGameModelTests executes
 * the class and returns the failure count to the shared main.
 */
#include "json_fixture.h"
#include "models/game_model.h"
#include "models/model_texts.h"

#include <QHash>
#include <QSet>
#include <QTest>

#include <algorithm>

using nlohmann::json;

namespace {

// A refused entry stops the test binary through qFatal with fromJson's error text instead of
// failing a single row.
GameModel model(const json& entry)
{
    QString error;
    std::optional<GameModel> m = GameModel::fromJson(entry, &error);
    if (!m) {
        qFatal("entry refused: %s", qPrintable(error));
    }
    return *m;
}

// Overload for rows that carry the entry as JSON text.
GameModel model(const QByteArray& entryText)
{
    return model(parseJson(entryText));
}

// Scales default to 100 and shifts to 0; these are the values that differ.
int expectedLayoutDefault(const QString& key)
{
    // Keys whose defaults break the rule below; this table is consulted first, so e.g.
    // "scatterTextOffsetY" gives 80 although it contains "Offset", and "bottomBarMasterScaleX"
    // gives 0 although it is a scale.
    static const QHash<QString, int> exceptions = {
        {"gridWidth", 82},
        {"gridHeight", 74},
        {"topBarBgHeight", 85},
        {"spinBtnHeight", 44},
        {"maxBetBtnHeight", 40},
        {"animDuration", 2500},
        {"scatterTextOffsetY", 80},
        {"bigWinTextOffsetY", 80},
        {"megaWinTextOffsetY", 80},
        {"superWinTextOffsetY", 80},
        {"freeSpinSummaryTextOffsetY", 80},
        {"bottomBarMasterScaleX", 0},
        {"bottomBarMasterScaleY", 0},
    };
    if (exceptions.contains(key)) {
        return exceptions.value(key);
    }
    // Case-sensitive substring match: "globalUiOffsetX" gives 0, while a key with none of the
    // three words, e.g. "topBarScale", gives 100.
    const bool shift = key.contains(QLatin1String("Offset")) || key.contains(QLatin1String("Stretch")) ||
                       key.contains(QLatin1String("Adjust"));
    return shift ? 0 : 100;
}

QString keyOf(std::string_view key)
{
    // Copies exactly key.size() bytes, since a string_view need not end in a null byte.
    return QString::fromLatin1(key.data(), qsizetype(key.size()));
}

// Symbol definitions shared by the enrichment tests.
const char* const kSymbols = R"([
    {"name": "Lion", "image": "lion.png", "winSoundUrl": "roar.mp3", "isWild": true},
    {"name": "lion", "image": "lion2.png", "animUrl": "lion2.gif", "fullBodyWidth": 3},
    "not a map",
    {"name": "tiger", "image_url": "tiger.png", "multiplier_image_2x": "t2.png", "symbolBgScale": 120}
])";

} // namespace

// One slot, or one slot pair with its _data table, per reading rule of GameModel.
class TestGameModel final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layoutFieldsFormOneTable();
    void emptyEntryGivesEveryLayoutDefault();
    void everyLayoutKeyFeedsItsOwnField();
    void layoutValuesFollowTheWholeNumberRule_data();
    void layoutValuesFollowTheWholeNumberRule();
    void topBarScale_data();
    void topBarScale();
    void emptyEntryGivesEveryTextDefault();
    void everyTextKeyFeedsItsOwnField();
    void textRule_data();
    void textRule();
    void reelShape_data();
    void reelShape();
    void identity_data();
    void identity();
    void alternativeKeys_data();
    void alternativeKeys();
    void hotAndNewMustBeBooleans_data();
    void hotAndNewMustBeBooleans();
    void notAnObjectIsRefused();
    void occupied_data();
    void occupied();
    void disabled_data();
    void disabled();
    void occupiedAvatars_data();
    void occupiedAvatars();
    void bgmVolume_data();
    void bgmVolume();
    void symbolsAreNormalised();
    void rawConfigKeepsTheWholeEntry();
    void hierarchy_data();
    void hierarchy();
    void children();
    void normalizeSymbolMap_data();
    void normalizeSymbolMap();
    void enrichSymbol_data();
    void enrichSymbol();
    void enrichSymbolCompletesExactlyTheMediaKeys();
    void enrichSymbolLeavesItsArgumentsAlone();
};

void TestGameModel::layoutFieldsFormOneTable()
{
    // 110 entries with 110 distinct keys and 110 distinct members, so no key is listed twice and
    // no two keys write the same member; reelCount and topBarScaleX are read outside this table.
    const auto fields = GameModel::layoutFields();
    QCOMPARE(fields.size(), std::size_t(110));
    QSet<QString> keys;
    QSet<decltype(GameModel::LayoutField::member)> members;
    for (const GameModel::LayoutField& f : fields) {
        keys.insert(keyOf(f.key));
        members.insert(f.member);
    }
    QCOMPARE(keys.size(), 110);
    QCOMPARE(members.size(), 110);
    QVERIFY(!keys.contains(QStringLiteral("reelCount")));
    QVERIFY(!keys.contains(QStringLiteral("topBarScaleX")));
}

void TestGameModel::emptyEntryGivesEveryLayoutDefault()
{
    // An empty object is accepted and must give every default.
    const GameModel m = model(json::object());
    for (const GameModel::LayoutField& f : GameModel::layoutFields()) {
        const QString key = keyOf(f.key);
        // The table's own default must match the rule in expectedLayoutDefault, and the parsed
        // model must hold it.
        QCOMPARE(f.defaultValue, expectedLayoutDefault(key));
        QVERIFY2(f.of(m) == f.defaultValue, qPrintable(key));
    }
    // The accessors read the same members.
    QCOMPARE(m.gridWidth(), 82);
    QCOMPARE(m.gridHeight(), 74);
    QCOMPARE(m.topBarBgHeight(), 85);
    QCOMPARE(m.spinBtnHeight(), 44);
    QCOMPARE(m.maxBetBtnHeight(), 40);
    QCOMPARE(m.animDuration(), 2500);
    QCOMPARE(m.freeSpinSummaryTextOffsetY(), 80);
    QCOMPARE(m.bottomBarMasterScaleX(), 0);
    // topBarScale gives 100 here although topBarScaleX, which can override it, is not a table key.
    QCOMPARE(m.topBarScale(), 100);
    QCOMPARE(m.globalUiOffsetX(), 0);
}

void TestGameModel::everyLayoutKeyFeedsItsOwnField()
{
    const auto fields = GameModel::layoutFields();
    for (const GameModel::LayoutField& fed : fields) {
        // Each key alone is set to -7; negative values are kept and no default is negative, so a
        // stray write into another field is seen.
        const GameModel m = model(json{{std::string(fed.key), -7}});
        for (const GameModel::LayoutField& f : fields) {
            // Table entries are told apart by address, so the check does not depend on key text.
            const int expected = &f == &fed ? -7 : f.defaultValue;
            QVERIFY2(f.of(m) == expected,
                     qPrintable(QStringLiteral("%1 set, %2 read").arg(keyOf(fed.key), keyOf(f.key))));
        }
    }
}

void TestGameModel::layoutValuesFollowTheWholeNumberRule_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<int>("spinBtnHeight");
    // A real is truncated toward zero (44.9 gives 44), text is read as a whole number with base
    // prefixes ("0x20" gives 32), and real text, null or a boolean leave the default 44.
    QTest::newRow("real truncated") << QByteArray(R"({"spinBtnHeight": 44.9})") << 44;
    QTest::newRow("zero kept") << QByteArray(R"({"spinBtnHeight": 0})") << 0;
    QTest::newRow("negative kept") << QByteArray(R"({"spinBtnHeight": -30})") << -30;
    QTest::newRow("hex text") << QByteArray(R"({"spinBtnHeight": "0x20"})") << 32;
    QTest::newRow("real text gives the default") << QByteArray(R"({"spinBtnHeight": "50.5"})") << 44;
    QTest::newRow("null gives the default") << QByteArray(R"({"spinBtnHeight": null})") << 44;
    QTest::newRow("boolean gives the default") << QByteArray(R"({"spinBtnHeight": true})") << 44;
}

void TestGameModel::layoutValuesFollowTheWholeNumberRule()
{
    QFETCH(QByteArray, entry);
    QFETCH(int, spinBtnHeight);
    QCOMPARE(model(entry).spinBtnHeight(), spinBtnHeight);
}

void TestGameModel::topBarScale_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<int>("expected");
    QTest::newRow("neither") << QByteArray("{}") << 100;
    QTest::newRow("only topBarScale") << QByteArray(R"({"topBarScale": 90})") << 90;
    // A readable topBarScaleX overrides topBarScale, even when it is 0; its text is trimmed, so "
    // 0x10 " gives 16; an unreadable X falls back to topBarScale, and with neither the result is
    // 100.
    QTest::newRow("X wins") << QByteArray(R"({"topBarScaleX": 120, "topBarScale": 90})") << 120;
    QTest::newRow("X real truncated") << QByteArray(R"({"topBarScaleX": 120.8, "topBarScale": 90})") << 120;
    QTest::newRow("X integer text") << QByteArray(R"({"topBarScaleX": " 0x10 ", "topBarScale": 90})") << 16;
    QTest::newRow("X zero still wins") << QByteArray(R"({"topBarScaleX": 0, "topBarScale": 90})") << 0;
    QTest::newRow("X word leaves it") << QByteArray(R"({"topBarScaleX": "wide", "topBarScale": 90})") << 90;
    QTest::newRow("X boolean leaves it") << QByteArray(R"({"topBarScaleX": true, "topBarScale": 90})") << 90;
    QTest::newRow("X null leaves it") << QByteArray(R"({"topBarScaleX": null, "topBarScale": 90})") << 90;
    QTest::newRow("X alone") << QByteArray(R"({"topBarScaleX": 80})") << 80;
    QTest::newRow("X word, no scale") << QByteArray(R"({"topBarScaleX": "wide"})") << 100;
}

void TestGameModel::topBarScale()
{
    QFETCH(QByteArray, entry);
    QFETCH(int, expected);
    QCOMPARE(model(entry).topBarScale(), expected);
}

void TestGameModel::emptyEntryGivesEveryTextDefault()
{
    // The only text fields with non-empty defaults; all others default to the empty text.
    const QHash<QString, QString> nonEmpty = {
        {"category", "slot"},
        {"topBarTitleColor", "#FFD700"},
        {"topBarValueColor", "#FFFFFF"},
        {"topBarCreditTitle", "CREDIT"},
        {"topBarBetTitle", "BET"},
        {"topBarWinTitle", "WIN"},
        {"scatterTextColor", "#ffffff"},
        {"bigWinTextColor", "#FFD700"},
        {"megaWinTextColor", "#FFD700"},
        {"superWinTextColor", "#FFD700"},
        {"freeSpinSummaryTextColor", "#FFD700"},
    };
    const GameModel m = model(json::object());
    // 61 text fields in the table.
    QCOMPARE(GameModel::textFields().size(), std::size_t(61));
    for (const GameModel::TextField& f : GameModel::textFields()) {
        const QString key = keyOf(f.key);
        // value() gives an empty QString for keys not listed above.
        QCOMPARE(f.of(m), nonEmpty.value(key));
    }
    // The credit title accessor matches the shared default constant.
    QCOMPARE(m.topBarCreditTitle(), QString::fromUtf8(model_texts::kDefaultCreditTitle));
    // id, scatterAnimUrl and spinButtonText are read outside the text table and are empty for an
    // empty entry.
    QCOMPARE(m.id(), QString());
    QCOMPARE(m.scatterAnimUrl(), QString());
    QCOMPARE(m.spinButtonText(), QString());
}

void TestGameModel::everyTextKeyFeedsItsOwnField()
{
    const auto fields = GameModel::textFields();
    for (const GameModel::TextField& fed : fields) {
        // Each text key alone is fed "fed"; every other field must keep its own default.
        const GameModel m = model(json{{std::string(fed.key), "fed"}});
        for (const GameModel::TextField& f : fields) {
            const QString expected = &f == &fed ? QStringLiteral("fed") : QString::fromUtf8(f.defaultValue);
            QVERIFY2(f.of(m) == expected,
                     qPrintable(QStringLiteral("%1 set, %2 read").arg(keyOf(fed.key), keyOf(f.key))));
        }
    }
}

void TestGameModel::textRule_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("expected");
    // Absent or null gives the default; an empty text stays empty, nothing is trimmed, and numbers
    // or booleans become their JSON text, so 12.0 stays "12.0".
    QTest::newRow("absent gives the default") << QByteArray() << QStringLiteral("#FFD700");
    QTest::newRow("null gives the default") << QByteArray("null") << QStringLiteral("#FFD700");
    QTest::newRow("empty text stays empty") << QByteArray(R"("")") << QString("");
    QTest::newRow("not trimmed") << QByteArray(R"(" #fff ")") << QStringLiteral(" #fff ");
    QTest::newRow("number as text") << QByteArray("12") << QStringLiteral("12");
    QTest::newRow("real as text") << QByteArray("12.0") << QStringLiteral("12.0");
    QTest::newRow("boolean as text") << QByteArray("false") << QStringLiteral("false");
}

void TestGameModel::textRule()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, expected);
    // objectWith leaves the key out when the row's value is empty.
    QCOMPARE(model(objectWith("topBarTitleColor", value)).topBarTitleColor(), expected);
}

void TestGameModel::reelShape_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("reelCount");
    // reelCount defaults to 5: integer text "6" is read, real text "6.0" is refused and leaves 5,
    // the real 6.7 truncates to 6, a boolean leaves 5, and 0 is kept.
    QTest::newRow("absent") << QByteArray() << 5;
    QTest::newRow("integer text") << QByteArray(R"("6")") << 6;
    QTest::newRow("real text") << QByteArray(R"("6.0")") << 5;
    QTest::newRow("real") << QByteArray("6.7") << 6;
    QTest::newRow("boolean") << QByteArray("true") << 5;
    QTest::newRow("zero kept") << QByteArray("0") << 0;
}

void TestGameModel::reelShape()
{
    QFETCH(QByteArray, value);
    QFETCH(int, reelCount);
    const GameModel m = model(objectWith("reelCount", value));
    QCOMPARE(m.reelCount(), reelCount);
    // rowCount defaults to 4 and reads integer text such as "3".
    QCOMPARE(m.rowCount(), 4);
    QCOMPARE(model(QByteArray(R"({"rowCount": "3"})")).rowCount(), 3);
}

void TestGameModel::identity_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("id");
    // "id" is preferred over "_id" whichever comes first in the text; only a null id falls back to
    // "_id", an empty id still wins, a number becomes its text, and no id gives a null QString.
    QTest::newRow("only _id") << QByteArray(R"({"_id": "abc"})") << QStringLiteral("abc");
    QTest::newRow("id before _id") << QByteArray(R"({"_id": "abc", "id": "g1"})") << QStringLiteral("g1");
    QTest::newRow("null id falls to _id")
        << QByteArray(R"({"id": null, "_id": "abc"})") << QStringLiteral("abc");
    QTest::newRow("empty id still wins") << QByteArray(R"({"id": "", "_id": "abc"})") << QString("");
    QTest::newRow("number id") << QByteArray(R"({"id": 12})") << QStringLiteral("12");
    QTest::newRow("none") << QByteArray("{}") << QString();
}

void TestGameModel::identity()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, id);
    const GameModel m = model(entry);
    QCOMPARE(m.id(), id);
    // None of these ids carries the copy marker, so each is a top-level game.
    QCOMPARE(m.level(), 0);
}

void TestGameModel::alternativeKeys_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("scatterAnimUrl");
    QTest::addColumn<QString>("spinButtonText");
    // scatterAnimUrl, scatter2AnimUrl, scatter3AnimUrl are tried in that order, as are
    // spinButtonText then spinBtnText; null is skipped, but an empty text ends the search and is
    // returned.
    QTest::newRow("none") << QByteArray("{}") << QString() << QString();
    QTest::newRow("first keys")
        << QByteArray(
               R"({"scatterAnimUrl": "s1", "scatter2AnimUrl": "s2", "spinButtonText": "A", "spinBtnText": "B"})")
        << QStringLiteral("s1") << QStringLiteral("A");
    QTest::newRow("later keys") << QByteArray(R"({"scatter3AnimUrl": "s3", "spinBtnText": "B"})")
                                << QStringLiteral("s3") << QStringLiteral("B");
    QTest::newRow("null skipped")
        << QByteArray(
               R"({"scatterAnimUrl": null, "scatter2AnimUrl": "s2", "scatter3AnimUrl": "s3", "spinButtonText": null, "spinBtnText": "B"})")
        << QStringLiteral("s2") << QStringLiteral("B");
    QTest::newRow("empty text wins")
        << QByteArray(
               R"({"scatterAnimUrl": "", "scatter2AnimUrl": "s2", "spinButtonText": "", "spinBtnText": "B"})")
        << QString("") << QString("");
}

void TestGameModel::alternativeKeys()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, scatterAnimUrl);
    QFETCH(QString, spinButtonText);
    const GameModel m = model(entry);
    QCOMPARE(m.scatterAnimUrl(), scatterAnimUrl);
    QCOMPARE(m.spinButtonText(), spinButtonText);
}

void TestGameModel::hotAndNewMustBeBooleans_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<bool>("flag");
    // Absent or null reads as false; any non-boolean, even the text "true" or the number 1, makes
    // fromJson refuse the entry with an error naming the key.
    QTest::newRow("absent") << QByteArray() << true << false;
    QTest::newRow("null") << QByteArray("null") << true << false;
    QTest::newRow("true") << QByteArray("true") << true << true;
    QTest::newRow("false") << QByteArray("false") << true << false;
    QTest::newRow("true text") << QByteArray(R"("true")") << false << false;
    QTest::newRow("one") << QByteArray("1") << false << false;
    QTest::newRow("list") << QByteArray("[]") << false << false;
}

void TestGameModel::hotAndNewMustBeBooleans()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, readable);
    QFETCH(bool, flag);
    for (const char* key : {"isHot", "isNew"}) {
        json entry = objectWith(key, value);
        entry["id"] = "g1";
        QString error;
        const std::optional<GameModel> m = GameModel::fromJson(entry, &error);
        QCOMPARE(m.has_value(), readable);
        if (m) {
            QCOMPARE(std::string_view(key) == "isHot" ? m->isHot() : m->isNew(), flag);
            // Setting one flag never sets the other.
            QCOMPARE(std::string_view(key) == "isHot" ? m->isNew() : m->isHot(), false);
        } else {
            QVERIFY2(error.contains(QLatin1String(key)), qPrintable(error));
        }
    }
}

void TestGameModel::notAnObjectIsRefused()
{
    // A list, null, a text or a number at top level is refused with a non-empty error.
    for (const char* text : {"[]", "null", R"("g1")", "3"}) {
        QString error;
        QVERIFY(!GameModel::fromJson(parseJson(text), &error));
        QVERIFY(!error.isEmpty());
    }
}

void TestGameModel::occupied_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("occupied");
    // true, "true", 1, 1.0 and "1" count as occupied; the text "1.0", 2, "yes" and false do not.
    QTest::newRow("absent") << QByteArray() << false;
    QTest::newRow("true") << QByteArray("true") << true;
    QTest::newRow("true text") << QByteArray(R"("true")") << true;
    QTest::newRow("one") << QByteArray("1") << true;
    QTest::newRow("one real") << QByteArray("1.0") << true;
    QTest::newRow("one text") << QByteArray(R"("1")") << true;
    QTest::newRow("one real text") << QByteArray(R"("1.0")") << false;
    QTest::newRow("two") << QByteArray("2") << false;
    QTest::newRow("yes text") << QByteArray(R"("yes")") << false;
    QTest::newRow("false") << QByteArray("false") << false;
}

void TestGameModel::occupied()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, occupied);
    QCOMPARE(model(objectWith("isOccupied", value)).isOccupied(), occupied);
}

void TestGameModel::disabled_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("disabled");
    // isDisabled counts only as true or "true" (1 does not); isActive false or "false" disables
    // even beside isDisabled false, but 0 does not; status 0, 0.0, "0" or false disables, while
    // the text "false", 1 or "active" does not.
    QTest::newRow("nothing said") << QByteArray("{}") << false;
    QTest::newRow("isDisabled true") << QByteArray(R"({"isDisabled": true})") << true;
    QTest::newRow("isDisabled true text") << QByteArray(R"({"isDisabled": "true"})") << true;
    QTest::newRow("isDisabled one") << QByteArray(R"({"isDisabled": 1})") << false;
    QTest::newRow("isActive false") << QByteArray(R"({"isActive": false})") << true;
    QTest::newRow("isActive false text, isDisabled false")
        << QByteArray(R"({"isActive": "false", "isDisabled": false})") << true;
    QTest::newRow("isActive true") << QByteArray(R"({"isActive": true})") << false;
    QTest::newRow("isActive zero") << QByteArray(R"({"isActive": 0})") << false;
    QTest::newRow("status zero") << QByteArray(R"({"status": 0})") << true;
    QTest::newRow("status zero real") << QByteArray(R"({"status": 0.0})") << true;
    QTest::newRow("status zero text") << QByteArray(R"({"status": "0"})") << true;
    QTest::newRow("status false") << QByteArray(R"({"status": false})") << true;
    QTest::newRow("status false text") << QByteArray(R"({"status": "false"})") << false;
    QTest::newRow("status one") << QByteArray(R"({"status": 1})") << false;
    QTest::newRow("status active") << QByteArray(R"({"status": "active"})") << false;
}

void TestGameModel::disabled()
{
    QFETCH(QByteArray, entry);
    QFETCH(bool, disabled);
    QCOMPARE(model(entry).isDisabled(), disabled);
}

void TestGameModel::occupiedAvatars_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QStringList>("avatars");
    QTest::newRow("absent") << QByteArray() << QStringList();
    // A list gives each element as text, empty texts kept; a text that parses as a JSON list is
    // read as that list; any other text is trimmed and kept whole as one entry, even when it
    // parses as a JSON text or map; blank text, a number or a map give no avatars.
    QTest::newRow("list, empty texts kept")
        << QByteArray(R"(["a.png", 3, ""])") << QStringList{"a.png", "3", ""};
    QTest::newRow("text holding a list") << QByteArray(R"("[\"a.png\", 3]")") << QStringList{"a.png", "3"};
    QTest::newRow("plain text trimmed") << QByteArray(R"("  /up/a.png  ")") << QStringList{"/up/a.png"};
    QTest::newRow("text holding a JSON text") << QByteArray(R"(" \"a\" ")") << QStringList{"\"a\""};
    QTest::newRow("text holding a map") << QByteArray(R"("{\"a\":1}")") << QStringList{"{\"a\":1}"};
    QTest::newRow("blank text") << QByteArray(R"("   ")") << QStringList();
    QTest::newRow("number") << QByteArray("3") << QStringList();
    QTest::newRow("map") << QByteArray(R"({"a": "b"})") << QStringList();
}

void TestGameModel::occupiedAvatars()
{
    QFETCH(QByteArray, value);
    QFETCH(QStringList, avatars);
    QCOMPARE(model(objectWith("occupiedAvatars", value)).occupiedAvatars(), avatars);
}

void TestGameModel::bgmVolume_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<double>("volume");
    // Defaults to 1.0; numeric text is parsed, no range is enforced (2 stays 2.0), and a word or
    // boolean leaves 1.0.
    QTest::newRow("absent") << QByteArray() << 1.0;
    QTest::newRow("real") << QByteArray("0.35") << 0.35;
    QTest::newRow("numeric text") << QByteArray(R"("0.5")") << 0.5;
    QTest::newRow("no range check") << QByteArray("2") << 2.0;
    QTest::newRow("word") << QByteArray(R"("loud")") << 1.0;
    QTest::newRow("boolean") << QByteArray("false") << 1.0;
}

void TestGameModel::bgmVolume()
{
    QFETCH(QByteArray, value);
    QFETCH(double, volume);
    QCOMPARE(model(objectWith("bgmVolume", value)).bgmVolume(), volume);
}

void TestGameModel::symbolsAreNormalised()
{
    // Each list element goes through normalizeSymbolMap, so the empty image is filled from
    // imageUrl; the non-map element 7 is kept as it is.
    const GameModel m =
        model(QByteArray(R"({"symbols": [{"name": "a", "image": "", "imageUrl": "a.png"}, 7]})"));
    QCOMPARE(m.symbols().size(), 2);
    COMPARE_JSON(m.symbols()[0], json::parse(R"({"name": "a", "image": "a.png", "imageUrl": "a.png"})"));
    COMPARE_JSON(m.symbols()[1], json(7));
    // A symbols value that is a map or a text gives an empty list.
    QVERIFY(model(QByteArray(R"({"symbols": {"name": "a"}})")).symbols().isEmpty());
    QVERIFY(model(QByteArray(R"({"symbols": "a,b"})")).symbols().isEmpty());
}

void TestGameModel::rawConfigKeepsTheWholeEntry()
{
    // rawConfig returns the entry unchanged, including keys that have no accessor.
    const json entry = json::parse(R"({"id": "g1", "queenFrameUrl": "q.png", "symbols": [{"imageUrl": "x"}],
                                       "fullBodyCell0_1ScaleX": 120})");
    COMPARE_JSON(model(entry).rawConfig(), entry);
}

void TestGameModel::hierarchy_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("parent");
    // The rows show each "_copy" marker adding one level ("g_copy1" is 1, "g_copy1_copy2" is 2),
    // with the parent taken as the text before the first marker.
    QTest::newRow("game") << QByteArray(R"({"id": "g"})") << 0 << QString();
    QTest::newRow("room") << QByteArray(R"({"id": "g_copy1"})") << 1 << QStringLiteral("g");
    QTest::newRow("machine") << QByteArray(R"({"id": "g_copy1_copy2"})") << 2 << QStringLiteral("g");
    QTest::newRow("empty id") << QByteArray(R"({"id": ""})") << 0 << QString();
    // A non-empty parentGameId replaces the derived parent, even for a level-0 game, untrimmed and
    // with numbers as text; empty or null is ignored.
    QTest::newRow("parentGameId wins")
        << QByteArray(R"({"id": "g_copy1", "parentGameId": "p"})") << 1 << QStringLiteral("p");
    QTest::newRow("parentGameId of a game")
        << QByteArray(R"({"id": "g", "parentGameId": "p"})") << 0 << QStringLiteral("p");
    QTest::newRow("empty parentGameId ignored")
        << QByteArray(R"({"id": "g_copy1", "parentGameId": ""})") << 1 << QStringLiteral("g");
    QTest::newRow("null parentGameId ignored")
        << QByteArray(R"({"id": "g_copy1", "parentGameId": null})") << 1 << QStringLiteral("g");
    QTest::newRow("parentGameId untrimmed")
        << QByteArray(R"({"id": "g_copy1", "parentGameId": " p "})") << 1 << QStringLiteral(" p ");
    QTest::newRow("number parentGameId")
        << QByteArray(R"({"id": "g_copy1", "parentGameId": 7})") << 1 << QStringLiteral("7");
    // An id that is only the marker gives level 1 and an empty parent.
    QTest::newRow("id that is only the marker") << QByteArray(R"({"id": "_copy"})") << 1 << QString("");
}

void TestGameModel::hierarchy()
{
    QFETCH(QByteArray, entry);
    QFETCH(int, level);
    QFETCH(QString, parent);
    const GameModel m = model(entry);
    QCOMPARE(m.level(), level);
    QCOMPARE(m.parentGameId(), parent);
}

void TestGameModel::children()
{
    QList<GameModel> hall;
    // "g12" and "g1_copy2_copy1" sit in the hall to check that a shared prefix without the marker,
    // or a different copy branch, does not make a child.
    for (const char* id : {"g1", "g1_copy1", "g12_copy1", "g1_copy1_copy2", "g1_copy2_copy1", "g12"}) {
        hall.append(model(json{{"id", id}}));
    }
    // Finds the parent by id and lists its children in hall order.
    const auto childrenOf = [&hall](const QString& id) {
        const auto parent =
            std::find_if(hall.cbegin(), hall.cend(), [&](const GameModel& g) { return g.id() == id; });
        QStringList ids;
        for (const GameModel& g : hall) {
            if (g.isChildOf(*parent)) {
                ids.append(g.id());
            }
        }
        return ids;
    };
    // Only one level down counts: "g1_copy1_copy2" is not a child of "g1", and "g12_copy1" belongs
    // to "g12", not "g1".
    QCOMPARE(childrenOf("g1"), QStringList{"g1_copy1"});
    QCOMPARE(childrenOf("g12"), QStringList{"g12_copy1"});
    QCOMPARE(childrenOf("g1_copy1"), QStringList{"g1_copy1_copy2"});
    QCOMPARE(childrenOf("g1_copy1_copy2"), QStringList{});
}

void TestGameModel::normalizeSymbolMap_data()
{
    QTest::addColumn<QByteArray>("symbol");
    QTest::addColumn<QByteArray>("expected");
    // A blank image (null, empty or only spaces) is filled from the first non-blank of imageUrl,
    // image_url, symbolImage, symbol_image in that order, regardless of their order in the text;
    // the alias keys stay and their values are copied untrimmed.
    QTest::newRow("empty image from imageUrl, alias kept")
        << QByteArray(R"({"image": "", "imageUrl": "u.png"})")
        << QByteArray(R"({"image": "u.png", "imageUrl": "u.png"})");
    QTest::newRow("first alias wins")
        << QByteArray(R"({"image_url": "b.png", "imageUrl": "a.png"})")
        << QByteArray(R"({"image": "a.png", "imageUrl": "a.png", "image_url": "b.png"})");
    QTest::newRow("own image kept") << QByteArray(R"({"image": "a.png", "imageUrl": "b.png"})")
                                    << QByteArray(R"({"image": "a.png", "imageUrl": "b.png"})");
    QTest::newRow("blank aliases skipped in order")
        << QByteArray(
               R"({"image": "  ", "imageUrl": " ", "image_url": null, "symbolImage": "c", "symbol_image": "d"})")
        << QByteArray(
               R"({"image": "c", "imageUrl": " ", "image_url": null, "symbolImage": "c", "symbol_image": "d"})");
    QTest::newRow("alias value untouched")
        << QByteArray(R"({"symbol_image": " s.png "})")
        << QByteArray(R"({"image": " s.png ", "symbol_image": " s.png "})");
    // animUrl is filled from animation_url here; the empty anim_url is skipped.
    QTest::newRow("animation aliases")
        << QByteArray(R"({"animation_url": "a.gif", "anim_url": ""})")
        << QByteArray(R"({"animUrl": "a.gif", "animation_url": "a.gif", "anim_url": ""})");
    // Snake-case and capital-X multiplier keys are copied to the multiplierImageNx keys, numbers
    // too (3 stays 3), but an existing multiplierImage5x is kept.
    QTest::newRow("multiplier images")
        << QByteArray(
               R"({"multiplier_image_2x": "m2", "multiplierImage3X": 3, "multiplierImage5x": "own", "multiplier_image_5x": "x"})")
        << QByteArray(
               R"({"multiplier_image_2x": "m2", "multiplierImage2x": "m2", "multiplierImage3X": 3, "multiplierImage3x": 3, "multiplierImage5x": "own", "multiplier_image_5x": "x"})");
    // When every alias is blank, nothing is added and image stays null.
    QTest::newRow("every alias blank") << QByteArray(R"({"image": null, "imageUrl": ""})")
                                       << QByteArray(R"({"image": null, "imageUrl": ""})");
    // Anything that is not a map gives an empty map.
    QTest::newRow("not a map") << QByteArray(R"("lion")") << QByteArray("{}");
    QTest::newRow("null") << QByteArray("null") << QByteArray("{}");
}

void TestGameModel::normalizeSymbolMap()
{
    QFETCH(QByteArray, symbol);
    QFETCH(QByteArray, expected);
    COMPARE_JSON(GameModel::normalizeSymbolMap(parseJson(symbol)), parseJson(expected));
}

void TestGameModel::enrichSymbol_data()
{
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QByteArray>("expected");
    // Names match regardless of letter case, but only the first matching definition ("Lion") is
    // used, so lion2's animUrl is not copied, and isWild is not a media key.
    QTest::newRow("name in other letter case: first definition only")
        << QByteArray(R"({"name": "LION"})") << QByteArray("{}")
        << QByteArray(R"({"name": "LION", "image": "lion.png", "winSoundUrl": "roar.mp3"})");
    QTest::newRow("own values kept, blanks filled")
        << QByteArray(R"({"name": "lion", "image": "mine.png", "winSoundUrl": " "})") << QByteArray("{}")
        << QByteArray(R"({"name": "lion", "image": "mine.png", "winSoundUrl": "roar.mp3"})");
    // A cell without a name is filled from every definition in list order, earlier ones first:
    // image comes from "Lion", animUrl and fullBodyWidth from "lion", the multiplier and
    // background from "tiger"; the "not a map" entry adds nothing.
    QTest::newRow("nameless cell filled from every definition in order")
        << QByteArray("{}") << QByteArray("{}")
        << QByteArray(
               R"({"image": "lion.png", "winSoundUrl": "roar.mp3", "animUrl": "lion2.gif", "fullBodyWidth": 3,
                          "multiplierImage2x": "t2.png", "symbolBgScale": 120})");
    // The definitions have been normalised, so tiger's image_url and multiplier_image_2x arrive
    // under image and multiplierImage2x; the alias keys themselves are not copied.
    QTest::newRow("definitions are normalised")
        << QByteArray(R"({"name": "tiger"})") << QByteArray("{}")
        << QByteArray(
               R"({"name": "tiger", "image": "tiger.png", "multiplierImage2x": "t2.png", "symbolBgScale": 120})");
    QTest::newRow("cell aliases are normalised")
        << QByteArray(R"({"name": "lion", "imageUrl": "cell.png"})") << QByteArray("{}")
        << QByteArray(
               R"({"name": "lion", "image": "cell.png", "imageUrl": "cell.png", "winSoundUrl": "roar.mp3"})");
    // The name is not trimmed, so " lion" matches no definition.
    QTest::newRow("name not trimmed")
        << QByteArray(R"({"name": " lion"})") << QByteArray("{}") << QByteArray(R"({"name": " lion"})");
    // After the definition, the raw entry's multiplierImage2x/3x/5x fill any still missing; the
    // cell's own 5x is kept.
    QTest::newRow("multiplier images from the raw entry")
        << QByteArray(R"({"name": "lion", "multiplierImage5x": "own5"})")
        << QByteArray(R"({"multiplierImage2x": "r2", "multiplierImage3x": "r3", "multiplierImage5x": "r5"})")
        << QByteArray(
               R"({"name": "lion", "image": "lion.png", "winSoundUrl": "roar.mp3", "multiplierImage2x": "r2",
                          "multiplierImage3x": "r3", "multiplierImage5x": "own5"})");
    QTest::newRow("definition's multiplier image before the raw entry's")
        << QByteArray(R"({"name": "tiger"})") << QByteArray(R"({"multiplierImage2x": "r2"})")
        << QByteArray(
               R"({"name": "tiger", "image": "tiger.png", "multiplierImage2x": "t2.png", "symbolBgScale": 120})");
    QTest::newRow("unknown name keeps only the raw fallbacks")
        << QByteArray(R"({"name": "wolf", "scaleX": 5})") << QByteArray(R"({"multiplierImage3x": "r3"})")
        << QByteArray(R"({"name": "wolf", "scaleX": 5, "multiplierImage3x": "r3"})");
    // A raw entry that is not a map contributes nothing.
    QTest::newRow("raw entry that is not a map")
        << QByteArray(R"({"name": "wolf"})") << QByteArray("[1]") << QByteArray(R"({"name": "wolf"})");
}

void TestGameModel::enrichSymbol()
{
    QFETCH(QByteArray, cell);
    QFETCH(QByteArray, raw);
    QFETCH(QByteArray, expected);
    // The definitions are normalised first, as rows 3 and 4 expect.
    const SymbolList symbols = GameModel::normalizeSymbolsList(json::parse(kSymbols));
    COMPARE_JSON(GameModel::enrichSymbol(parseJson(cell), symbols, parseJson(raw)), parseJson(expected));
}

void TestGameModel::enrichSymbolCompletesExactlyTheMediaKeys()
{
    // The 22 keys a definition may lend to a cell; anything else in the definition stays behind.
    const QStringList mediaKeys = {
        "image",           "imageUrl",          "animUrl",           "winSoundUrl",
        "animSoundUrl",    "multiplierImage2x", "multiplierImage3x", "multiplierImage5x",
        "fullBodyAnimUrl", "fullBodyScaleX",    "fullBodyScaleY",    "fullBodyOffsetX",
        "fullBodyOffsetY", "fullBodyWidth",     "fullBodyHeight",    "fullBodyRowCount",
        "symbolBgUrl",     "symbolBgScale",     "symbolBgScaleX",    "symbolBgScaleY",
        "symbolBgOffsetX", "symbolBgOffsetY",
    };
    // isWild, scaleX and landingSound1Url are non-media keys that must not be copied.
    json definition = {{"name", "x"}, {"isWild", true}, {"scaleX", 90}, {"landingSound1Url", "l.mp3"}};
    for (const QString& key : mediaKeys) {
        definition[key.toStdString()] = key.toStdString() + "-value";
    }
    // The cell keeps its own name; the definition's other keys stay behind.
    json expected = definition;
    expected["name"] = "X";
    for (const char* other : {"isWild", "scaleX", "landingSound1Url"}) {
        expected.erase(other);
    }
    // The cell's name "X" matches the definition's "x" regardless of case, so every media key is
    // copied and the cell's own name is kept.
    COMPARE_JSON(GameModel::enrichSymbol(json{{"name", "X"}}, {definition}, json::object()), expected);
}

void TestGameModel::enrichSymbolLeavesItsArgumentsAlone()
{
    // Definitions as received, not normalised first.
    SymbolList symbols;
    // Raw definitions, so enrichSymbol has to normalise its own copy: tiger's image_url must still
    // yield image "tiger.png".
    for (const json& s : json::parse(kSymbols)) {
        symbols.append(s);
    }
    const SymbolList symbolsBefore = symbols;
    const json cell = json::parse(R"({"name": "tiger", "imageUrl": ""})");
    const json raw = json::parse(R"({"multiplierImage3x": "r3"})");
    const json enriched = GameModel::enrichSymbol(cell, symbols, raw);
    QCOMPARE(enriched.value("image", ""), std::string("tiger.png"));
    // The cell, the definitions and the raw entry are all unchanged after the call.
    COMPARE_JSON(cell, json::parse(R"({"name": "tiger", "imageUrl": ""})"));
    QVERIFY(symbols == symbolsBefore);
    COMPARE_JSON(raw, json::parse(R"({"multiplierImage3x": "r3"})"));
}

// Returns the number of failed test functions, for the shared main to add up.
int runGameModelTests(int argc, char** argv)
{
    TestGameModel tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "test_game_model.moc"
