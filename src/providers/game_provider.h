#pragma once

#include "models/game_model.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>
#include <utility>

namespace platform {
class AudioPlayer;
}

namespace game_provider_texts {
inline const QString kLoadAssetsErrorLog = QStringLiteral("Load Assets Error: ");
inline const QString kOccupySeatErrorLog = QStringLiteral("occupySeat background error: ");
inline const QString kSoundPlayErrorLog = QStringLiteral("Sound play error: ");
inline const QString kBgmPlayErrorLog = QStringLiteral("BGM play error: ");
inline const QString kBgmUrlLabel = QStringLiteral(" url=");
inline const QString kUnsupportedAudioUrl = QStringLiteral("Unsupported audio url: ");
inline const QString kPaymentAccountsNotAList = QStringLiteral("\"paymentAccounts\" is not a list");
inline const QString kWithdrawMethodsNotTexts = QStringLiteral("\"withdrawMethods\" must be a list of texts");
} // namespace game_provider_texts

// The hall's images, sounds and links by key, in the order the hall lists them.
using AssetMap = QList<std::pair<QString, QString>>;

// Shared hall state, looked up through provider<GameProvider>(): the hall-wide assets with their
// built-in defaults, the avatar list, deposit accounts and withdraw methods, the enabled games,
// the seat requests of the screens, and the hall's click sound and looping music with a mute.
class GameProvider final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GameProvider)
public:
    explicit GameProvider(QObject* parent = nullptr);
    ~GameProvider() override;

    const QList<GameModel>& games() const { return m_games; }
    bool isLoading() const { return m_isLoading; }
    bool isMuted() const { return m_isMuted; }
    const AssetMap& assets() const { return m_assets; }
    // The value under key; empty when the map has no such key.
    QString asset(const QString& key) const;
    bool hasAsset(const QString& key) const;
    const QStringList& playerAvatars() const { return m_playerAvatars; }
    // PaymentAccount maps ("provider", "accountName", "accountNumber", "logoUrl") as the document gives them.
    const QList<nlohmann::json>& paymentAccounts() const { return m_paymentAccounts; }
    const QStringList& withdrawMethods() const { return m_withdrawMethods; }

    // Applies the assets document; never fails. Once a document with keys was applied, later
    // calls return at once.
    QCoro::Task<> loadAssets();
    // Refreshes the enabled games; never fails.
    QCoro::Task<> loadGames();
    // Gives true at once; the request, and the reload of the games after it, run in the background.
    bool occupySeat(const QString& gameId);
    QCoro::Task<> leaveSeat(QString gameId);
    QCoro::Task<> sendHeartbeat(QString gameId);
    // Seat leaves sent and not answered yet (quitting waits for them).
    int seatLeavesInFlight() const { return m_seatLeavesInFlight; }

    void playClickSound();
    // Starts the hall music unless it plays already; force restarts it.
    void playBgm(bool force = false);
    void pauseBgm();
    // Resumes the paused music, or starts it when it is not playing; nothing while muted.
    void resumeBgm();
    void stopBgm();
    void toggleMute();

    // The address to play for a hall sound key's value: blank gives empty, else fixUrl of it trimmed.
    static QString resolveMediaUrl(const QString& value, const QString& siteBaseUrl);
    // Absolute URLs as they are, "/" paths on the site, "assets/sounds/" names to the site's
    // "/sounds/" folder; anything else as it is.
    static QString fixUrl(const QString& url, const QString& siteBaseUrl);
    // The packaged resource of an "assets/..." name (":/assets/..."); nothing for any other name
    // and for one that could leave the packaged folder.
    static std::optional<QString> packagedSource(const QString& name);

Q_SIGNALS:
    // Listeners redraw when the state changes.
    void changed();
    // The last seat leave in flight has been answered (or has failed).
    void seatLeavesAnswered();

private:
    static AssetMap defaultAssets(const QString& siteBaseUrl);
    static QString siteBaseUrl();
    void setAsset(const QString& key, const QString& value);
    // Applies a document with keys; gives the failure text, or empty when all of it applied.
    QString applyAssetsDocument(const nlohmann::json& data);
    void applyAudioFallbacks();
    // Gives the failure text, or empty once the player plays the address.
    static QString playUrlOn(platform::AudioPlayer& player, const QString& address, double volume);
    void onBgmError(const QString& error);
    QCoro::Task<> occupySeatInBackground(QString gameId);

    QList<GameModel> m_games;
    bool m_isLoading = false;
    bool m_assetsLoaded = false;
    platform::AudioPlayer* m_clickPlayer;
    platform::AudioPlayer* m_bgmPlayer;
    bool m_isMuted = false;
    bool m_isBgmPlaying = false;
    // Paused by pauseBgm and not resumed, stopped or restarted since.
    bool m_isBgmPaused = false;
    QString m_bgmUrl;
    AssetMap m_assets;
    QStringList m_playerAvatars;
    QList<nlohmann::json> m_paymentAccounts;
    QStringList m_withdrawMethods;
    int m_seatLeavesInFlight = 0;
};
