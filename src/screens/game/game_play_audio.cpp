// The game screen's sounds: music, one-shot effects, the effect pool, the suspense loop and the
// two sound switches. Every operation does nothing before the players exist and after disposal.

#include "screens/game/game_play_screen.h"

#include "platform/audio_player.h"
#include "platform/env.h"
#include "platform/log.h"
#include "providers/game_provider.h"
#include "screens/game/game_play_style.h"
#include "utils/json_read.h"

namespace {

// Creates, plays and releases the screen's audio players. Four named players (music, single
// effect, suspense, reel stop) and an effect pool all come from the environment's audio factory.
// Each play method turns an address into a source through fixUrl and playableSource, then hands it
// to playOnce. playSound moves m_sfxPlayer to the player kept for that source in m_sfxVoices,
// while playMultiSound rotates through the pool so effects can overlap. Effect muting blocks
// effects when they are asked for, whereas music muting only sets the volume to zero.
bool isAbsoluteUrl(const QString& address)
{
    return address.startsWith(u"http://") || address.startsWith(u"https://");
}

// The text form of key's value in map, as json_read gives it; used for sound addresses in the raw
// config and in symbol entries.
QString rawText(const nlohmann::json& map, std::string_view key)
{
    return json_read::textForm(json_read::present(map, key));
}

} // namespace

void GamePlayScreenState::initAudio()
{
    // The provider's music is stopped even on a disposed state. The players must exist before
    // resumePendingFreeSpins, since it starts music through playBgm, which returns while
    // m_bgmPlayer is unset.
    if (m_gameProvider)
        m_gameProvider->stopBgm();
    if (m_isDisposed)
        return;
    createAudioPlayers();
    resumePendingFreeSpins();
}

void GamePlayScreenState::createAudioPlayers()
{
    platform::AudioPlayerFactory& factory = platform::Env::get().audio();
    // Fills only the named slots that are empty, so a second call keeps existing players and
    // retries just the ones whose creation failed.
    const auto createNamed = [&] {
        for (QPointer<platform::AudioPlayer>* player :
             {&m_bgmPlayer, &m_sfxPlayer, &m_suspensePlayer, &m_reelStopPlayer}) {
            if (!*player)
                *player = factory.create(this);
        }
    };
    createNamed();
    // The pool is rebuilt from scratch; failed creations are skipped, so it may hold fewer than
    // kSfxPoolSize players, or none.
    m_sfxPool.clear();
    for (int i = 0; i < game_play_style::kSfxPoolSize; ++i) {
        if (platform::AudioPlayer* player = factory.create(this))
            m_sfxPool.append(player);
    }
    // One retry after logging; a slot still null then makes the matching play methods return
    // early.
    if (!m_bgmPlayer || !m_sfxPlayer || !m_suspensePlayer || !m_reelStopPlayer) {
        platform::logDebug(game_play_texts::kAudioCreationErrorLog +
                           QStringLiteral("a player could not be made"));
        createNamed();
    }
}

void GamePlayScreenState::releaseAudioPlayers()
{
    for (QPointer<platform::AudioPlayer>* player :
         {&m_bgmPlayer, &m_sfxPlayer, &m_suspensePlayer, &m_reelStopPlayer}) {
        if (*player) {
            (*player)->stop();
            // The player is deleted through the QPointer's raw pointer, and the slot is cleared on
            // both paths so it reads as null afterwards.
            delete player->data();
        }
        player->clear();
    }
    // Iterates copies of the pool and of the voice map's values. A player reached twice, or
    // already deleted as m_sfxPlayer above, has a null QPointer by then, so nothing is deleted
    // twice.
    for (QList<QPointer<platform::AudioPlayer>> players : {m_sfxPool, m_sfxVoices.values()}) {
        for (QPointer<platform::AudioPlayer>& player : players) {
            if (player) {
                player->stop();
                delete player.data();
            }
        }
    }
    m_sfxPool.clear();
    m_sfxVoices.clear();
}

// A player given another sound builds a new decoding pipeline, threads included; given its own
// sound again it only rewinds. So each effect keeps the player it was first played on.
platform::AudioPlayer* GamePlayScreenState::sfxPlayerFor(const QString& source)
{
    // A source played before gets back its kept player, as long as that player still exists.
    if (const QPointer<platform::AudioPlayer> kept = m_sfxVoices.value(source))
        return kept;
    // A first-time source takes the current m_sfxPlayer if it has never had a sound; otherwise a
    // new player is made, and if creation fails the current one is shared.
    platform::AudioPlayer* player = m_sfxPlayer;
    if (!player->source().isEmpty()) {
        if (platform::AudioPlayer* made = platform::Env::get().audio().create(this))
            player = made;
    }
    m_sfxVoices.insert(source, player);
    return player;
}

// The pool player for an overlapping effect: a free one that holds this sound already, else the
// next in turn, which cuts what it plays.
QPointer<platform::AudioPlayer> GamePlayScreenState::poolPlayerFor(const QString& source)
{
    for (const QPointer<platform::AudioPlayer>& player : std::as_const(m_sfxPool)) {
        if (player && !player->isPlaying() && player->source() == source)
            return player;
    }
    // Round-robin over the pool with a 64-bit counter: with a pool of 4, calls 0 to 5 pick 0, 1,
    // 2, 3, 0, 1. playMultiSound returns early on an empty pool, which keeps the modulo from
    // dividing by zero.
    const QPointer<platform::AudioPlayer> next =
        m_sfxPool.at(qsizetype(m_sfxPoolIndex % quint64(m_sfxPool.size())));
    ++m_sfxPoolIndex;
    return next;
}

// Empty addresses give nothing; http and https addresses are used as they are, and anything else
// goes to GameProvider::packagedSource, whose optional result is passed through.
std::optional<QString> GamePlayScreenState::playableSource(const QString& address)
{
    if (address.isEmpty())
        return std::nullopt;
    if (isAbsoluteUrl(address))
        return address;
    return GameProvider::packagedSource(address);
}

void GamePlayScreenState::playOnce(platform::AudioPlayer& player, const QString& source)
{
    player.setSource(source);
    player.play();
}

void GamePlayScreenState::playBgm(const QString& address)
{
    if (m_isDisposed || !m_bgmPlayer)
        return;
    // Stopped before the address is resolved, so an unplayable address leaves the music silent
    // rather than playing the old track.
    m_bgmPlayer->stop();
    const std::optional<QString> source = playableSource(fixUrl(address));
    if (!source)
        return;
    m_bgmPlayer->setLooping(true);
    // Muted music still starts, at volume zero, so toggleBgm can unmute by volume alone.
    m_bgmPlayer->setVolume(m_isBgmMuted ? 0.0 : m_game.bgmVolume());
    playOnce(*m_bgmPlayer, *source);
}

void GamePlayScreenState::playSound(const QString& address)
{
    if (m_isSfxMuted || m_isDisposed || !m_sfxPlayer)
        return;
    const std::optional<QString> source = playableSource(fixUrl(address));
    if (!source)
        return;
    // A new sound stops the previous one.
    m_sfxPlayer->stop();
    // m_sfxPlayer is reassigned to the per-source player, so the next call stops whichever player
    // sounded last.
    m_sfxPlayer = sfxPlayerFor(*source);
    playOnce(*m_sfxPlayer, *source);
}

void GamePlayScreenState::playMultiSound(const QString& address)
{
    if (m_isSfxMuted || m_isDisposed)
        return;
    const std::optional<QString> source = playableSource(fixUrl(address));
    // An empty pool, where every creation failed, also makes this a no-op.
    if (!source || m_sfxPool.isEmpty())
        return;
    const QPointer<platform::AudioPlayer> player = poolPlayerFor(*source);
    // A pool slot whose player was deleted comes back null.
    if (!player)
        return;
    player->stop();
    playOnce(*player, *source);
}

void GamePlayScreenState::playActionSound(const QString& address)
{
    if (m_isSfxMuted || m_isDisposed)
        return;
    // With no address this falls back to the provider's click sound; playSound applies its own
    // checks again.
    if (!address.isEmpty())
        playSound(address);
    else if (m_gameProvider)
        m_gameProvider->playClickSound();
}

void GamePlayScreenState::startSuspenseLoop(const QString& address, int round)
{
    // Requests from a spin session other than the current one are dropped; abortSpinSession
    // advances m_spinSessionId, so late callers from an aborted round start nothing.
    if (m_isSfxMuted || round != m_spinSessionId || m_isDisposed || !m_suspensePlayer)
        return;
    const std::optional<QString> source = playableSource(fixUrl(address));
    if (!source)
        return;
    m_suspensePlayer->stop();
    m_suspensePlayer->setLooping(true);
    m_suspensePlayer->setVolume(1.0);
    playOnce(*m_suspensePlayer, *source);
}

void GamePlayScreenState::stopSuspenseLoop()
{
    if (!m_suspensePlayer)
        return;
    m_suspensePlayer->stop();
    if (!m_isDisposed)
        m_suspensePlayer->setLooping(false);
}

void GamePlayScreenState::toggleBgm()
{
    safeSetState([this] {
        m_isBgmMuted = !m_isBgmMuted;
        // The music keeps playing silently while off.
        if (m_bgmPlayer)
            m_bgmPlayer->setVolume(m_isBgmMuted ? 0.0 : m_game.bgmVolume());
    });
}

void GamePlayScreenState::toggleSfx()
{
    safeSetState([this] {
        m_isSfxMuted = !m_isSfxMuted;
        // Turning effects on needs no action; turning them off stops the single-effect, suspense
        // and reel-stop players.
        if (!m_isSfxMuted)
            return;
        // Pool players finish what they play.
        if (m_sfxPlayer)
            m_sfxPlayer->stop();
        stopSuspenseLoop();
        if (m_reelStopPlayer)
            m_reelStopPlayer->stop();
    });
}

void GamePlayScreenState::playGameSound(const gameplay::GameMediaGetter& getter)
{
    playSound(resolveGameMedia(getter));
}

// Order tried: the config's freeSpinWildSoundUrl; then, for the first wild symbol (or the first
// entry when none is wild), the enriched and then plain winSoundUrl and animSoundUrl; last, the
// config's wildWinSoundUrl and winSoundUrl. The first non-empty result after fixUrl wins, else
// empty.
QString GamePlayScreenState::resolveWildWinSoundUrl()
{
    const nlohmann::json& raw = m_game.rawConfig();
    if (const QString own = fixUrl(rawText(raw, "freeSpinWildSoundUrl")); !own.isEmpty())
        return own;
    const SymbolList& symbols = m_game.symbols();
    std::optional<SymbolEntry> wild;
    for (const SymbolEntry& symbol : symbols) {
        if (symbol.is_object() && gameplay::isWildSymbol(symbol)) {
            wild = symbol;
            break;
        }
    }
    // Non-object entries are skipped in both searches, so a list with no object entries yields an
    // empty address.
    if (!wild && !symbols.isEmpty() && symbols.first().is_object())
        wild = symbols.first();
    if (!wild)
        return {};
    const SymbolEntry enriched = enrichSymbolForCell(*wild);
    const QString candidates[] = {rawText(enriched, "winSoundUrl"), rawText(enriched, "animSoundUrl"),
                                  rawText(*wild, "winSoundUrl"),    rawText(*wild, "animSoundUrl"),
                                  rawText(raw, "wildWinSoundUrl"),  rawText(raw, "winSoundUrl")};
    for (const QString& candidate : candidates) {
        if (const QString resolved = fixUrl(candidate); !resolved.isEmpty())
            return resolved;
    }
    return {};
}
