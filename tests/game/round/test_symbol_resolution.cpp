/*
 * Checks symbol resolution for reel cells: how a backend cell is matched to a game's symbol
 * definitions, which symbol list a room uses when it borrows from a parent game, how a media URL
 * falls back to the parent, and how SymbolEnrichmentCache stores enriched cells. Each data-driven
 * slot pairs a _data function that builds rows of JSON text with a slot that parses them through
 * the fixture helpers and compares the result. The shared symbol lists below are reused by several
 * slots, so changing one entry shifts expectations in many rows.
 */
#include "game_rules_fixture.h"

#include "screens/game/round/symbol_enrichment_cache.h"
#include "screens/game/round/symbol_resolution.h"

#include <QTest>

using nlohmann::json;
using namespace gameplay;

namespace {

// A game whose symbols carry pictures, with one wild and one scatter named after neither keyword.
const QByteArray kSymbols = R"([
    {"name": "Lion", "image": "lion.png", "winSoundUrl": "roar.mp3"},
    {"name": "lion", "image": "lion-second.png"},
    {"name": "Antelope", "image": "antelope.png"},
    {"name": "7", "image": "seven.png"},
    {"name": "Moon", "image": "moon.png", "isScatter": true},
    {"name": "Sun", "image": "sun.png", "isWild": "true"},
    "not a map"
])";

// A parent game whose symbols all carry a picture or an animation.
const QByteArray kParentSymbols =
    R"([{"name": "lion", "image": "lion.png"}, {"name": "moon", "animUrl": "moon.gif"}])";

// Symbols without pictures, as rooms are often configured.
const QByteArray kBareSymbols = R"([{"name": "lion"}, {"name": "moon"}])";

// Builds a game's JSON text by plain concatenation, so extra must begin with a comma, as in R"(,
// "parentGameId": "p")", and id must not contain a quote because nothing is escaped.
QByteArray gameEntry(const QByteArray& id, const QByteArray& symbols, const QByteArray& extra = {})
{
    return "{\"id\": \"" + id + "\", \"symbols\": " + symbols + extra + "}";
}

} // namespace

class TestSymbolResolution final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void renderable_data();
    void renderable();
    void resolveBackendSymbol_data();
    void resolveBackendSymbol();
    void unresolvedReplyCellKeepsItsName_data();
    void unresolvedReplyCellKeepsItsName();
    void effectiveSymbols_data();
    void effectiveSymbols();
    void resolveGameMedia_data();
    void resolveGameMedia();
    void cacheKeepsAReplyCellsOwnKeys();
    void cacheAnswersFromTheFirstCompletion();
    void namelessCellShowsTheFallbackAndIsNotCached_data();
    void namelessCellShowsTheFallbackAndIsNotCached();
    void cacheStoresOnlyRenderableResults();
    void cacheIsBounded();
};

void TestSymbolResolution::renderable_data()
{
    QTest::addColumn<QByteArray>("symbol");
    QTest::addColumn<bool>("expected");
    // The rows fix the precedence: a present, non-null image decides over imageUrl even when it is
    // empty, while a blank image still lets animUrl count, and text made only of spaces is never a
    // picture.
    QTest::newRow("image") << QByteArray(R"({"image": "a.png"})") << true;
    QTest::newRow("imageUrl without image") << QByteArray(R"({"imageUrl": "a.png"})") << true;
    QTest::newRow("null image falls to imageUrl")
        << QByteArray(R"({"image": null, "imageUrl": "a.png"})") << true;
    QTest::newRow("empty image hides imageUrl")
        << QByteArray(R"({"image": "", "imageUrl": "a.png"})") << false;
    QTest::newRow("blank image, animation") << QByteArray(R"({"image": "  ", "animUrl": "a.gif"})") << true;
    QTest::newRow("blank animation") << QByteArray(R"({"animUrl": " "})") << false;
    QTest::newRow("name only") << QByteArray(R"({"name": "lion"})") << false;
    QTest::newRow("not a map") << QByteArray(R"("a.png")") << false;
}

void TestSymbolResolution::renderable()
{
    QFETCH(QByteArray, symbol);
    QFETCH(bool, expected);
    QCOMPARE(symbolHasRenderableImage(parseJson(symbol)), expected);
}

void TestSymbolResolution::resolveBackendSymbol_data()
{
    QTest::addColumn<QByteArray>("symbols");
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<QByteArray>("expected"); // null: no symbol

    // Expected results reused below; lion is the first of the two lion definitions, which shows
    // that the lookup ignores case and keeps the first match.
    const QByteArray lion = R"({"name": "Lion", "image": "lion.png", "winSoundUrl": "roar.mp3"})";
    const QByteArray moon = R"({"name": "Moon", "image": "moon.png", "isScatter": true})";
    const QByteArray sun = R"({"name": "Sun", "image": "sun.png", "isWild": "true"})";

    // The cell's name is trimmed and compared without case, so " LION " finds "Lion" and not the
    // later "lion" entry.
    QTest::newRow("name, first definition wins") << kSymbols << QByteArray(R"({"name": " LION "})") << lion;
    QTest::newRow("bare text name") << kSymbols << QByteArray(R"("lion")") << lion;
    // A map cell's other keys are laid over the definition, "symbol" and "id" too.
    QTest::newRow("symbol key")
        << kSymbols << QByteArray(R"({"symbol": "Lion"})")
        << QByteArray(
               R"({"name": "Lion", "image": "lion.png", "winSoundUrl": "roar.mp3", "symbol": "Lion"})");
    QTest::newRow("id key")
        << kSymbols << QByteArray(R"({"id": "lion"})")
        << QByteArray(R"({"name": "Lion", "image": "lion.png", "winSoundUrl": "roar.mp3", "id": "lion"})");
    QTest::newRow("name before symbol")
        << kSymbols << QByteArray(R"({"name": "lion", "symbol": "moon"})")
        << QByteArray(
               R"({"name": "Lion", "image": "lion.png", "winSoundUrl": "roar.mp3", "symbol": "moon"})");
    // A bare number cell is matched against the text name "7".
    QTest::newRow("number cell") << kSymbols << QByteArray("7")
                                 << QByteArray(R"({"name": "7", "image": "seven.png"})");
    // Gazelle names no entry in kSymbols, so the Antelope answer can only come through
    // buildSymbolNameMap.
    QTest::newRow("alias through the name map")
        << kSymbols << QByteArray(R"({"name": "Gazelle"})")
        << QByteArray(R"({"name": "Antelope", "image": "antelope.png"})");
    // Sun's isWild is the text "true", and it still counts as the wild flag in this lookup.
    QTest::newRow("joker in capitals finds the wild flag")
        << kSymbols << QByteArray(R"({"name": "JOKER"})") << sun;
    QTest::newRow("coin as bare text finds the scatter flag")
        << kSymbols << QByteArray(R"("  COIN  ")") << moon;
    QTest::newRow("bonus keyword")
        << kSymbols << QByteArray(R"({"symbol": "bonus"})")
        << QByteArray(R"({"name": "Moon", "image": "moon.png", "isScatter": true, "symbol": "bonus"})");
    // A keyword falls back to the wild or scatter flag only when no symbol carries the keyword's
    // own name; here the coin entry beats the scatter Moon.
    QTest::newRow("a symbol named like an alias is taken first")
        << QByteArray(
               R"([{"name": "Moon", "image": "m.png", "isScatter": true}, {"name": "coin", "image": "c.png"}])")
        << QByteArray(R"("coin")") << QByteArray(R"({"name": "coin", "image": "c.png"})");
    // kBareSymbols has no wild-flagged entry, so the keyword resolves to nothing rather than to
    // some other symbol.
    QTest::newRow("wild keyword without a wild")
        << kBareSymbols << QByteArray(R"("wild")") << QByteArray("null");
    // Trace: the empty image and the null animUrl are skipped, multiplier is added, winSoundUrl
    // replaces roar.mp3, and name stays "Lion" from the definition instead of the cell's "LION".
    QTest::newRow("own keys laid over, empty text not, name kept")
        << kSymbols
        << QByteArray(
               R"({"name": "LION", "image": "", "multiplier": 3, "animUrl": null, "winSoundUrl": "big.mp3"})")
        << QByteArray(R"({"name": "Lion", "image": "lion.png", "winSoundUrl": "big.mp3", "multiplier": 3})");
    // A cell that already has media comes back as it is, lower-case name and empty "extra"
    // included, without the definition's image or sound.
    QTest::newRow("renderable cell used unchanged")
        << kSymbols << QByteArray(R"({"name": "lion", "animUrl": "own.gif", "extra": ""})")
        << QByteArray(R"({"name": "lion", "animUrl": "own.gif", "extra": ""})");
    QTest::newRow("unknown name") << kSymbols << QByteArray(R"({"name": "dragon"})") << QByteArray("null");
    QTest::newRow("null cell") << kSymbols << QByteArray("null") << QByteArray("null");
    QTest::newRow("empty text") << kSymbols << QByteArray(R"("")") << QByteArray("null");
    QTest::newRow("blank name") << kSymbols << QByteArray(R"({"name": "  "})") << QByteArray("null");
    QTest::newRow("empty map") << kSymbols << QByteArray("{}") << QByteArray("null");
    QTest::newRow("no symbols") << QByteArray("[]") << QByteArray(R"("lion")") << QByteArray("null");
}

void TestSymbolResolution::resolveBackendSymbol()
{
    QFETCH(QByteArray, symbols);
    QFETCH(QByteArray, cell);
    QFETCH(QByteArray, expected);
    // One list feeds both the name map and the lookup, so aliases and definitions always agree in
    // these rows.
    const SymbolList effective = symbolsFrom(symbols);
    const std::optional<SymbolEntry> resolved =
        gameplay::resolveBackendSymbol(parseJson(cell), buildSymbolNameMap(effective), effective);
    const json want = parseJson(expected);
    // A "null" row asserts that nothing resolves; any other row must match the resolved object key
    // for key.
    QCOMPARE(resolved.has_value(), !want.is_null());
    if (resolved) {
        COMPARE_JSON(*resolved, want);
    }
}

void TestSymbolResolution::unresolvedReplyCellKeepsItsName_data()
{
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<QByteArray>("expected");
    // Unlike resolveBackendSymbol, resolveReplyCell always returns an object: an unknown cell
    // shrinks to its trimmed, lower-cased name and loses keys such as "x", and a null cell gets an
    // empty name.
    QTest::newRow("unknown map") << QByteArray(R"({"name": " Dragon ", "x": 1})")
                                 << QByteArray(R"({"name": "dragon"})");
    QTest::newRow("unknown text") << QByteArray(R"("Dragon")") << QByteArray(R"({"name": "dragon"})");
    QTest::newRow("null") << QByteArray("null") << QByteArray(R"({"name": ""})");
    QTest::newRow("known") << QByteArray(R"("moon")")
                           << QByteArray(R"({"name": "Moon", "image": "moon.png", "isScatter": true})");
}

void TestSymbolResolution::unresolvedReplyCellKeepsItsName()
{
    QFETCH(QByteArray, cell);
    QFETCH(QByteArray, expected);
    const SymbolList effective = symbolsFrom(kSymbols);
    COMPARE_JSON(resolveReplyCell(parseJson(cell), buildSymbolNameMap(effective), effective),
                 parseJson(expected));
}

void TestSymbolResolution::effectiveSymbols_data()
{
    QTest::addColumn<QByteArray>("room");
    QTest::addColumn<QString>("expectedFirstImage"); // of the list chosen; "" for the room's own

    // A room's own list is used when every entry has media; otherwise a parent found in the hall
    // whose entries all have media replaces it, and the hall below holds a bare "other" and a
    // complete "p".
    QTest::newRow("own pictures") << gameEntry("p_copy1", R"([{"name": "lion", "image": "own.png"}])")
                                  << "own.png";
    QTest::newRow("parentGameId names the parent")
        << gameEntry("room9", kBareSymbols, R"(, "parentGameId": "p")") << "lion.png";
    // For "p_copy1_copy2" the parent id is the text before the first "_copy", giving "p".
    QTest::newRow("two _copy parts: the id before the first")
        << gameEntry("p_copy1_copy2", kBareSymbols) << "lion.png";
    QTest::newRow("no parent") << gameEntry("solo", kBareSymbols) << "";
    QTest::newRow("parent not in the hall") << gameEntry("q_copy1", kBareSymbols) << "";
    // The parent "other" is in the hall but has no pictures, so the room keeps its own bare list.
    QTest::newRow("parent without pictures") << gameEntry("other_copy1", kBareSymbols) << "";
    // A non-map entry, or a single entry lacking media, makes the room's own list incomplete, so
    // the parent's list takes over.
    QTest::newRow("a list with a non-map is not all pictures")
        << gameEntry("p_copy1", R"([{"name": "lion", "image": "own.png"}, 3])") << "lion.png";
    QTest::newRow("one entry without a picture is not enough")
        << gameEntry("p_copy1", R"([{"name": "lion", "image": "own.png"}, {"name": "moon"}])") << "lion.png";
}

void TestSymbolResolution::effectiveSymbols()
{
    QFETCH(QByteArray, room);
    QFETCH(QString, expectedFirstImage);
    const QList<GameModel> hall = {gameFrom(gameEntry("other", kBareSymbols)),
                                   gameFrom(gameEntry("p", kParentSymbols))};
    const GameModel game = gameFrom(room);
    const SymbolList effective = effectiveGameSymbols(game, hall);
    if (expectedFirstImage.isEmpty()) {
        QVERIFY(effective == game.symbols());
    } else {
        // first() needs a non-empty list, which holds in every row that names an image.
        QCOMPARE(QString::fromStdString(effective.first().value("image", std::string())), expectedFirstImage);
    }
}

void TestSymbolResolution::resolveGameMedia_data()
{
    QTest::addColumn<QByteArray>("game");
    QTest::addColumn<QString>("expected");
    // The own value is returned untrimmed as soon as it is not empty; only an empty value sends
    // the lookup to the parent, found by parentGameId or the "_copy" prefix.
    QTest::newRow("own value, untrimmed")
        << QByteArray(R"({"id": "p_copy1", "bgmUrl": " own.mp3"})") << " own.mp3";
    QTest::newRow("empty value takes the parent's") << QByteArray(R"({"id": "p_copy1"})") << "parent.mp3";
    QTest::newRow("named parent") << QByteArray(R"({"id": "x", "parentGameId": "p"})") << "parent.mp3";
    // Parent "e" exists but has no bgmUrl, so the answer stays empty.
    QTest::newRow("parent with an empty value") << QByteArray(R"({"id": "e_copy1"})") << "";
    QTest::newRow("parent not in the hall") << QByteArray(R"({"id": "gone_copy1"})") << "";
    QTest::newRow("no parent") << QByteArray(R"({"id": "solo"})") << "";
}

void TestSymbolResolution::resolveGameMedia()
{
    QFETCH(QByteArray, game);
    QFETCH(QString, expected);
    const QList<GameModel> hall = {gameFrom(R"({"id": "e"})"),
                                   gameFrom(R"({"id": "p", "bgmUrl": "parent.mp3"})")};
    // The member pointer picks which GameModel getter is read, so one fallback rule serves any
    // media field.
    QCOMPARE(gameplay::resolveGameMedia(gameFrom(game), hall, &GameModel::bgmUrl), expected);
}

void TestSymbolResolution::cacheKeepsAReplyCellsOwnKeys()
{
    const SymbolList effective = symbolsFrom(kSymbols);
    SymbolEnrichmentCache cache;
    COMPARE_JSON(cache.enrichSymbolForCell(json{{"name", "Lion"}}, effective, json::object()),
                 parseJson(R"({"name": "Lion", "image": "lion.png", "winSoundUrl": "roar.mp3"})"));
    // Same name, own picture and sound: a cache keyed by name would hand back the definition.
    COMPARE_JSON(cache.enrichSymbolForCell(
                     parseJson(R"({"name": "Lion", "image": "gold.png", "winSoundUrl": "x.mp3"})"), effective,
                     json::object()),
                 parseJson(R"({"name": "Lion", "image": "gold.png", "winSoundUrl": "x.mp3"})"));
    COMPARE_JSON(cache.enrichSymbolForCell(json{{"name", "Lion"}}, effective, json::object()),
                 parseJson(R"({"name": "Lion", "image": "lion.png", "winSoundUrl": "roar.mp3"})"));
    // Three calls with two distinct cells leave two entries; the third call was answered by the
    // first call's entry, not the second's.
    QCOMPARE(cache.size(), 2);
}

void TestSymbolResolution::cacheAnswersFromTheFirstCompletion()
{
    SymbolEnrichmentCache cache;
    const json cell = {{"name", "lion"}};
    cache.enrichSymbolForCell(cell, symbolsFrom(R"([{"name": "lion", "image": "first.png"}])"),
                              json::object());
    // The configuration does not change while the screen is open; a second completion is not run.
    COMPARE_JSON(cache.enrichSymbolForCell(cell, symbolsFrom(R"([{"name": "lion", "image": "second.png"}])"),
                                           json::object()),
                 parseJson(R"({"name": "lion", "image": "first.png"})"));
    // clear() drops the stored answer, so the next call completes against the new list and sees
    // second.png.
    QCOMPARE(cache.size(), 1);
    cache.clear();
    COMPARE_JSON(cache.enrichSymbolForCell(cell, symbolsFrom(R"([{"name": "lion", "image": "second.png"}])"),
                                           json::object()),
                 parseJson(R"({"name": "lion", "image": "second.png"})"));
}

void TestSymbolResolution::namelessCellShowsTheFallbackAndIsNotCached_data()
{
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<QByteArray>("expected");
    // Cells without a usable name take on the keys of the third argument and are never stored; a
    // cell that is not a map yields an empty object, without those keys.
    QTest::newRow("empty name") << QByteArray(R"({"name": ""})")
                                << QByteArray(R"({"name": "", "multiplierImage2x": "x2.png"})");
    QTest::newRow("blank name") << QByteArray(R"({"name": "  "})")
                                << QByteArray(R"({"name": "  ", "multiplierImage2x": "x2.png"})");
    QTest::newRow("no name, own picture kept")
        << QByteArray(R"({"image": "own.png"})")
        << QByteArray(R"({"image": "own.png", "multiplierImage2x": "x2.png"})");
    QTest::newRow("not a map") << QByteArray(R"("lion")") << QByteArray("{}");
    QTest::newRow("null") << QByteArray("null") << QByteArray("{}");
}

void TestSymbolResolution::namelessCellShowsTheFallbackAndIsNotCached()
{
    QFETCH(QByteArray, cell);
    QFETCH(QByteArray, expected);
    SymbolEnrichmentCache cache;
    const json raw = parseJson(R"({"multiplierImage2x": "x2.png"})");
    COMPARE_JSON(cache.enrichSymbolForCell(parseJson(cell), symbolsFrom(kSymbols), raw), parseJson(expected));
    QCOMPARE(cache.size(), 0);
}

void TestSymbolResolution::cacheStoresOnlyRenderableResults()
{
    SymbolEnrichmentCache cache;
    const SymbolList effective = symbolsFrom(kBareSymbols);
    // With bare symbols nothing has a picture, so the cell comes back unchanged and nothing is
    // stored.
    COMPARE_JSON(cache.enrichSymbolForCell(json{{"name", "lion"}}, effective, json::object()),
                 parseJson(R"({"name": "lion"})"));
    QCOMPARE(cache.size(), 0);
    // Retried on the next use, so a picture that arrives later is picked up.
    COMPARE_JSON(cache.enrichSymbolForCell(json{{"name", "lion"}}, symbolsFrom(kSymbols), json::object()),
                 parseJson(R"({"name": "lion", "image": "lion.png", "winSoundUrl": "roar.mp3"})"));
    QCOMPARE(cache.size(), 1);
}

void TestSymbolResolution::cacheIsBounded()
{
    SymbolEnrichmentCache cache;
    const SymbolList effective = symbolsFrom(kSymbols);
    // Each multiplier value makes a distinct cell, so 300 calls would make 300 entries; the cache
    // keeps at most 256 of them.
    for (int i = 0; i < 300; ++i) {
        cache.enrichSymbolForCell(json{{"name", "lion"}, {"multiplier", i}}, effective, json::object());
    }
    QCOMPARE(cache.size(), 256);
}

int runSymbolResolutionTests(int argc, char** argv)
{
    TestSymbolResolution tests;
    // Returns the QTest exit code, which is zero only when every slot passes.
    return QTest::qExec(&tests, argc, argv);
}

#include "test_symbol_resolution.moc"
