#pragma once

#include "screens/game/round/insertion_order_cache.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The game's media addresses turned into fetchable ones. The site is the backend's address
// without its trailing "/api" (ApiClient::siteBaseUrl, shared with the hall's sound resolver).
namespace gameplay {

// The game screen's resolver, also used by the transition screen for what it pre-caches: each
// "|" part trimmed and resolved, empty parts dropped. "/" paths go onto the site; any value
// holding an upload reference, an absolute URL too, becomes the site's uploads address of the
// file it names; everything else (absolute URLs, packaged "assets/" paths, data URIs) stays.
QString fixUrl(const QString& value, const QString& site);
QString fixUrl(const QString& value);
// The single-address rule of fixUrl, for one trimmed address.
QString fixSingleUrl(const QString& address, const QString& site);

// The seat screen's resolver: as fixUrl, but absolute URLs stay as they are and "symbols/" or
// "assets/" paths become the site's uploads address of their last segment.
QString fixSeatUrl(const QString& value, const QString& site);
QString fixSeatUrl(const QString& value);
QString fixSeatSingleUrl(const QString& address, const QString& site);

// The bytes of a "data:image" value: the text after its last ",", trimmed, base64-decoded.
// Nothing without a comma or when it does not decode.
std::optional<QByteArray> tryDecodeBase64Image(const QString& value);

// Decoded embedded symbol pictures by their whole "data:image" value, so that the reel cells do
// not decode them on every repaint. Holds at most kCapacity pictures, dropping the oldest.
class Base64ImageCache final {
public:
    static constexpr qsizetype kCapacity = 20;

    Base64ImageCache() = default;

    const QByteArray* find(const QString& value) const { return m_entries.find(value); }
    void put(const QString& value, QByteArray bytes) { m_entries.put(value, std::move(bytes)); }
    // The cached bytes, else the decoded ones (stored); nothing when the value does not decode,
    // which is then decoded again on the next use.
    std::optional<QByteArray> bytesFor(const QString& value);

    void clear() { m_entries.clear(); }
    qsizetype size() const { return m_entries.size(); }

private:
    InsertionOrderCache<QByteArray> m_entries{kCapacity};
};

} // namespace gameplay
