/*
 * Implements the hall state: an ordered asset list seeded with built-in defaults, a one-time merge
 * of the backend's assets document over it, the enabled games, seat requests, and two audio
 * players for the click sound and the looping music. loadGames always awaits loadAssets first, and
 * the seat calls reload the games once the backend answers. The music flags m_isBgmPlaying,
 * m_isBgmPaused and m_isMuted are kept in step by the play, pause, resume, stop and mute methods
 * and reset by the player's error signal. Each coroutine holds a QPointer and returns if the
 * provider was destroyed while it waited.
 */
#include "providers/game_provider.h"

#include "platform/audio_player.h"
#include "platform/env.h"
#include "platform/log.h"
#include "services/api_client.h"
#include "services/game_service.h"
#include "utils/json_read.h"

#include <QPointer>

using nlohmann::json;

namespace {

const QString kPackagedPrefix = QStringLiteral("assets/");
// Sound names under this prefix are read as files on the site: fixUrl sends them to the site's
// "/sounds/" folder, and applyAudioFallbacks swaps them for the site default.
const QString kSiteSoundsPrefix = QStringLiteral("assets/sounds/");
const QString kDefaultBgmPath = QStringLiteral("/sounds/bgm.mp3");
const QString kDefaultClickPath = QStringLiteral("/sounds/click.mp3");
const QString kBgmKey = QStringLiteral("bgmSound");
const QString kClickKey = QStringLiteral("buttonClickSound");

// Taken from the top level of the document only, "" when absent.
constexpr std::string_view kLinkKeys[] = {"viberLink", "telegramLink", "websiteCopyLink",
                                          "depositSuccessAnimUrl", "depositFailAnimUrl"};
// Taken from the document with its inner "assets" map over it, when not empty.
constexpr std::string_view kPictureAndSoundKeys[] = {
    "hallBgUrl",      "chairUrl",           "gameCardFrameUrl", "backButtonUrl", "serviceBtnUrl",
    "withdrawBtnUrl", "serviceDialogBgUrl", "topCoinUrl",       "topIngotUrl",   "gameScreenBg",
    "loadingBg",      "loadingBarFrame",    "dialogBg",         "centerLogo",    "landingBg",
    "bgmSound",       "buttonClickSound"};

QString keyText(std::string_view key)
{
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

// Only http and https count as absolute; every other text goes through the path rules.
bool isAbsoluteUrl(const QString& url)
{
    return url.startsWith(u"http://") || url.startsWith(u"https://");
}

// Gives avatar_1 to avatar_12; used until a document supplies a non-empty "playerAvatars" list.
QStringList defaultAvatars()
{
    QStringList avatars;
    for (int i = 1; i <= 12; ++i)
        avatars.append(QStringLiteral("assets/images/avatars/avatar_%1.png").arg(i));
    return avatars;
}

} // namespace

// Assets start from the defaults built on the site base URL, and withdraw methods start with five
// built-in names that only a document's "withdrawMethods" replaces.
GameProvider::GameProvider(QObject* parent)
    : QObject(parent), m_clickPlayer(platform::Env::get().audio().create(this)),
      m_bgmPlayer(platform::Env::get().audio().create(this)), m_assets(defaultAssets(siteBaseUrl())),
      m_playerAvatars(defaultAvatars()), m_withdrawMethods{QStringLiteral("kpay"), QStringLiteral("wavepay"),
                                                           QStringLiteral("cbpay"), QStringLiteral("ayapay"),
                                                           QStringLiteral("bank")}
{
    // Players report failures asynchronously (a missing file, an unreachable host).
    connect(m_clickPlayer, &platform::AudioPlayer::errorOccurred, this, [](const QString& error) {
        platform::logDebug(game_provider_texts::kSoundPlayErrorLog + error);
    });
    // Music errors also clear the playing and paused flags, so a later resumeBgm or unmute starts
    // the music again instead of resuming a dead player.
    connect(m_bgmPlayer, &platform::AudioPlayer::errorOccurred, this, &GameProvider::onBgmError);
}

GameProvider::~GameProvider() = default;

// Keys with no default here, such as websiteCopyLink, are appended at the end by setAsset when a
// document is applied.
AssetMap GameProvider::defaultAssets(const QString& siteBaseUrl)
{
    return {
        {QStringLiteral("landingBg"), QStringLiteral("assets/images/landing_bg.png")},
        {QStringLiteral("centerLogo"), QStringLiteral("assets/images/center_logo.png")},
        {QStringLiteral("loadingBg"), QStringLiteral("assets/images/loading_bg.png")},
        {QStringLiteral("loadingBarFrame"), QStringLiteral("assets/images/loading_bar_frame.png")},
        {QStringLiteral("dialogBg"), QStringLiteral("assets/images/dialog_bg.png")},
        {QStringLiteral("gameScreenBg"), QStringLiteral("assets/images/game_screen_bg.png")},
        {kClickKey, siteBaseUrl + kDefaultClickPath},
        {kBgmKey, siteBaseUrl + kDefaultBgmPath},
        {QStringLiteral("viberLink"), QString()},
        {QStringLiteral("telegramLink"), QString()},
        {QStringLiteral("hallBgUrl"), QStringLiteral("assets/images/hall_bg.png")},
        {QStringLiteral("chairUrl"), QStringLiteral("assets/images/chair.png")},
        {QStringLiteral("gameCardFrameUrl"), QStringLiteral("assets/images/game_card_frame.png")},
        {QStringLiteral("backButtonUrl"), QStringLiteral("assets/images/back_button.png")},
        {QStringLiteral("serviceBtnUrl"), QStringLiteral("assets/images/service_btn.png")},
        {QStringLiteral("withdrawBtnUrl"), QStringLiteral("assets/images/withdraw_btn.png")},
        {QStringLiteral("serviceDialogBgUrl"), QStringLiteral("assets/images/service_dialog_bg.png")},
        {QStringLiteral("topCoinUrl"), QStringLiteral("assets/images/top_coin.png")},
        {QStringLiteral("topIngotUrl"), QStringLiteral("assets/images/top_ingot.png")},
    };
}

QString GameProvider::siteBaseUrl()
{
    return ApiClient::siteBaseUrl();
}

// Linear search for the first matching key. A missing key and an empty value both give empty;
// hasAsset tells them apart.
QString GameProvider::asset(const QString& key) const
{
    for (const auto& [name, value] : m_assets) {
        if (name == key)
            return value;
    }
    return {};
}

bool GameProvider::hasAsset(const QString& key) const
{
    return std::any_of(m_assets.begin(), m_assets.end(),
                       [&](const auto& entry) { return entry.first == key; });
}

// An existing key is replaced in place so the list keeps its order; a new key goes at the end.
void GameProvider::setAsset(const QString& key, const QString& value)
{
    for (auto& entry : m_assets) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    m_assets.append({key, value});
}

QCoro::Task<> GameProvider::loadAssets()
{
    if (m_assetsLoaded)
        co_return;
    QPointer<GameProvider> self(this);
    const json data = co_await GameService::getAssets();
    if (!self)
        co_return;
    // A non-object or empty answer still gets the audio fallbacks and a redraw, but leaves the
    // next call free to fetch again.
    const bool hasDocument = data.is_object() && !data.empty();
    if (hasDocument) {
        // On a failure, the keys applied before it stay applied, while the fallbacks, the loaded
        // flag and the change signal are skipped, so the next call fetches again.
        if (const QString failure = applyAssetsDocument(data); !failure.isEmpty()) {
            platform::logDebug(game_provider_texts::kLoadAssetsErrorLog + failure);
            co_return;
        }
    }
    applyAudioFallbacks();
    // Only a document with keys counts: after a failed first fetch the next load applies the
    // document that arrives, or deposit accounts, withdraw methods and links stay empty.
    m_assetsLoaded = hasDocument;
    m_bgmPlayer->setLooping(true);
    Q_EMIT changed();
}

// merged is the top level with every non-blank entry of the inner "assets" map written over it.
// For example, a top-level hallBgUrl "a.png" with an inner hallBgUrl "b.png" gives "b.png".
QString GameProvider::applyAssetsDocument(const json& data)
{
    json merged = data;
    if (const json* inner = json_read::member(data, "assets"); inner && inner->is_object()) {
        for (const auto& [key, value] : inner->items()) {
            if (!json_read::isBlank(&value))
                merged[key] = value;
        }
    }
    // Links are read from the top level only and are always set, so a document that lacks
    // viberLink sets it to "".
    for (const std::string_view key : kLinkKeys)
        setAsset(keyText(key), json_read::textForm(json_read::member(data, key)));
    // Pictures and sounds change only when the merged value is non-empty; otherwise the default or
    // earlier value stays.
    for (const std::string_view key : kPictureAndSoundKeys) {
        if (const QString value = json_read::textForm(json_read::member(merged, key)); !value.isEmpty())
            setAsset(keyText(key), value);
    }
    if (const json* avatars = json_read::member(data, "playerAvatars");
        avatars && avatars->is_array() && !avatars->empty()) {
        QStringList texts;
        // Each item is converted with textForm, non-strings included. The list is replaced only by
        // a non-empty array.
        for (const json& avatar : *avatars)
            texts.append(json_read::textForm(avatar));
        m_playerAvatars = texts;
    }
    // A "paymentAccounts" value that is not an array fails here, before "withdrawMethods" is read.
    // The items are kept as raw JSON.
    if (const json* accounts = json_read::present(data, "paymentAccounts")) {
        if (!accounts->is_array())
            return game_provider_texts::kPaymentAccountsNotAList;
        m_paymentAccounts = QList<json>(accounts->begin(), accounts->end());
    }
    if (const json* methods = json_read::present(data, "withdrawMethods")) {
        // A single non-string method rejects the whole list, and the earlier methods stay.
        if (!methods->is_array() || !std::all_of(methods->begin(), methods->end(),
                                                 [](const json& method) { return method.is_string(); }))
            return game_provider_texts::kWithdrawMethodsNotTexts;
        QStringList texts;
        for (const json& method : *methods)
            texts.append(json_read::textForm(method));
        m_withdrawMethods = texts;
    }
    return {};
}

QCoro::Task<> GameProvider::loadGames()
{
    QPointer<GameProvider> self(this);
    co_await loadAssets();
    if (!self)
        co_return;
    m_isLoading = true;
    Q_EMIT changed();
    // An empty answer keeps the games shown so far. Otherwise only the games that are not disabled
    // replace them.
    const QList<GameModel> list = co_await GameService::getGames();
    if (!self)
        co_return;
    if (!list.isEmpty()) {
        QList<GameModel> enabled;
        for (const GameModel& game : list) {
            if (!game.isDisabled())
                enabled.append(game);
        }
        m_games = enabled;
    }
    m_isLoading = false;
    Q_EMIT changed();
}

bool GameProvider::occupySeat(const QString& gameId)
{
    // The coroutine runs up to its first wait and is not awaited. The true only says the request
    // was started.
    occupySeatInBackground(gameId);
    return true;
}

QCoro::Task<> GameProvider::occupySeatInBackground(QString gameId)
{
    QPointer<GameProvider> self(this);
    const ApiResult<json> result = co_await GameService::occupySeat(gameId);
    // A failed request is only logged, and the games are not reloaded.
    if (!result.ok()) {
        platform::logDebug(game_provider_texts::kOccupySeatErrorLog + result.error);
        co_return;
    }
    if (!self)
        co_return;
    co_await self->loadGames();
}

QCoro::Task<> GameProvider::leaveSeat(QString gameId)
{
    QPointer<GameProvider> self(this);
    // Counted before the request leaves. The answer is not inspected, so a failure also counts
    // down. The signal fires before the games reload, once no leave is left in flight.
    ++m_seatLeavesInFlight;
    co_await GameService::leaveSeat(std::move(gameId));
    if (!self)
        co_return;
    if (--self->m_seatLeavesInFlight == 0)
        Q_EMIT self->seatLeavesAnswered();
    co_await self->loadGames();
}

QCoro::Task<> GameProvider::sendHeartbeat(QString gameId)
{
    // The outcome is ignored.
    co_await GameService::sendHeartbeat(std::move(gameId));
}

QString GameProvider::fixUrl(const QString& url, const QString& siteBaseUrl)
{
    const QString trimmed = url.trimmed();
    if (trimmed.isEmpty() || isAbsoluteUrl(trimmed))
        return trimmed;
    if (trimmed.startsWith(u'/'))
        return siteBaseUrl + trimmed;
    if (trimmed.startsWith(kSiteSoundsPrefix))
        return siteBaseUrl + QStringLiteral("/sounds/") + trimmed.section(u'/', -1);
    return trimmed;
}

QString GameProvider::resolveMediaUrl(const QString& value, const QString& siteBaseUrl)
{
    const QString trimmed = value.trimmed();
    return trimmed.isEmpty() ? QString() : fixUrl(trimmed, siteBaseUrl);
}

// "assets/sounds/click.mp3" gives ":/assets/sounds/click.mp3". Nothing is given for an empty, "."
// or ".." segment (so "assets/" and "assets/../x" are refused) or for a segment holding a
// backslash, a colon or a control character.
std::optional<QString> GameProvider::packagedSource(const QString& name)
{
    if (!name.startsWith(kPackagedPrefix))
        return std::nullopt;
    const QStringList parts = name.mid(kPackagedPrefix.size()).split(u'/');
    for (const QString& part : parts) {
        if (part.isEmpty() || part == u"." || part == u"..")
            return std::nullopt;
        const bool escapes = std::any_of(part.begin(), part.end(), [](QChar c) {
            return c == u'\\' || c == u':' || c.category() == QChar::Other_Control;
        });
        if (escapes)
            return std::nullopt;
    }
    return QStringLiteral(":/") + name;
}

QString GameProvider::playUrlOn(platform::AudioPlayer& player, const QString& address, double volume)
{
    QString source;
    // Absolute URLs are played as they are, and packaged names from the resources. Any other text
    // returns a failure without touching the player.
    if (isAbsoluteUrl(address)) {
        source = address;
    } else if (const auto packaged = packagedSource(address)) {
        source = *packaged;
    } else {
        return game_provider_texts::kUnsupportedAudioUrl + address;
    }
    player.setSource(source);
    player.setVolume(volume);
    player.play();
    return {};
}

void GameProvider::applyAudioFallbacks()
{
    const QString site = siteBaseUrl();
    for (const auto& [key, path] :
         {std::pair{kBgmKey, kDefaultBgmPath}, std::pair{kClickKey, kDefaultClickPath}}) {
        const QString value = asset(key).trimmed();
        // Either sound key that is blank, or that names a file under "assets/sounds/", gets the
        // site default. A document naming "assets/sounds/x.mp3" therefore plays the site's default
        // file, not x.
        if (value.isEmpty() || value.startsWith(kSiteSoundsPrefix))
            setAsset(key, site + path);
    }
}

void GameProvider::playClickSound()
{
    if (m_isMuted)
        return;
    const QString url = resolveMediaUrl(asset(kClickKey), siteBaseUrl());
    if (url.isEmpty())
        return;
    // Stopping first makes a quick second click restart the sound from its beginning.
    m_clickPlayer->stop();
    if (const QString failure = playUrlOn(*m_clickPlayer, url, 1.0); !failure.isEmpty())
        platform::logDebug(game_provider_texts::kSoundPlayErrorLog + failure);
}

void GameProvider::playBgm(bool force)
{
    // Already playing and not forced returns at once. A paused player still counts as playing, so
    // resumeBgm or toggleMute resume it.
    if (m_isBgmPlaying && !force)
        return;
    // Re-applied so a blank or "assets/sounds/" value set since loading still resolves to the site
    // default.
    applyAudioFallbacks();
    const QString url = resolveMediaUrl(asset(kBgmKey), siteBaseUrl());
    if (url.isEmpty())
        return;
    m_bgmPlayer->stop();
    m_bgmPlayer->setLooping(true);
    // While muted the music starts at volume 0 and counts as playing, so unmuting only raises the
    // volume.
    const double volume = m_isMuted ? 0.0 : 1.0;
    m_bgmPlayer->setVolume(volume);
    // Recorded before playing so onBgmError, synchronous or signalled, logs the address that
    // failed.
    m_bgmUrl = url;
    m_isBgmPaused = false;
    if (const QString failure = playUrlOn(*m_bgmPlayer, url, volume); !failure.isEmpty()) {
        onBgmError(failure);
        return;
    }
    // Set only after the player accepted the address; a later asynchronous error clears it again
    // through onBgmError.
    m_isBgmPlaying = true;
}

void GameProvider::onBgmError(const QString& error)
{
    m_isBgmPlaying = false;
    m_isBgmPaused = false;
    platform::logDebug(game_provider_texts::kBgmPlayErrorLog + error + game_provider_texts::kBgmUrlLabel +
                       m_bgmUrl);
}

void GameProvider::pauseBgm()
{
    // Only playing music can be paused, so the paused flag never appears without the playing flag.
    if (!m_isBgmPlaying)
        return;
    m_bgmPlayer->pause();
    m_isBgmPaused = true;
}

void GameProvider::resumeBgm()
{
    // While muted nothing happens and a paused flag stays set, for toggleMute to resume the music
    // on unmute.
    if (m_isMuted)
        return;
    // Music that never started or failed is started afresh with a forced playBgm.
    if (!m_isBgmPlaying) {
        playBgm(true);
        return;
    }
    m_bgmPlayer->play();
    m_isBgmPaused = false;
}

void GameProvider::stopBgm()
{
    m_bgmPlayer->stop();
    m_isBgmPlaying = false;
    m_isBgmPaused = false;
}

void GameProvider::toggleMute()
{
    // Both directions emit changed, so screens redraw the mute state.
    m_isMuted = !m_isMuted;
    if (m_isMuted) {
        // The music keeps running silently.
        m_bgmPlayer->setVolume(0.0);
    } else {
        m_bgmPlayer->setVolume(1.0);
        // On unmute, music that is not playing starts afresh, paused music resumes, and running
        // music only gets its volume back.
        if (!m_isBgmPlaying) {
            playBgm(true);
        } else if (m_isBgmPaused) {
            // Paused while muted (the application went inactive): resumeBgm skipped it then.
            m_bgmPlayer->play();
            m_isBgmPaused = false;
        }
    }
    Q_EMIT changed();
}
