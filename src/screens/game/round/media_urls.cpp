/*
 * Turns media addresses from game data into fetchable ones, and decodes embedded pictures. fixUrl
 * and fixSeatUrl each hand their value to resolveList with their own single-address rule, so
 * "|"-joined lists and single values are split the same way. The overloads without a site read it
 * from ApiClient::siteBaseUrl on every call. Base64ImageCache sits on top of tryDecodeBase64Image
 * and keeps the decoded bytes under the whole value.
 */
#include "screens/game/round/media_urls.h"

#include "screens/game/round/game_texts.h"
#include "services/api_client.h"

#include <QStringList>

namespace gameplay {

namespace {

using SingleRule = QString (*)(const QString&, const QString&);

// A value without "|" gets the rule's result as is, even when that is empty. In a list, parts that
// resolve to empty text are dropped, so "a||b" gives two resolved addresses joined by a single
// "|".
QString resolveList(const QString& value, const QString& site, SingleRule rule)
{
    if (value.isEmpty()) {
        return {};
    }
    if (!value.contains(u'|')) {
        return rule(value.trimmed(), site);
    }
    QStringList resolved;
    for (const QString& part : value.split(u'|')) {
        QString address = rule(part.trimmed(), site);
        if (!address.isEmpty()) {
            resolved.append(std::move(address));
        }
    }
    return resolved.join(u'|');
}

// The three parts are joined with no separator added, so the site and kUploadsPath must fit
// together as they stand.
QString uploadsAddress(const QString& site, const QString& fileName)
{
    return site + game_texts::kUploadsPath + fileName;
}

// The file an upload reference names: the text after its last marker.
QString uploadedFileName(const QString& address)
{
    const qsizetype marker = address.lastIndexOf(game_texts::kUploadMarker);
    return address.mid(marker + game_texts::kUploadMarker.size());
}

bool isAbsoluteUrl(const QString& address)
{
    return address.startsWith(u"http://") || address.startsWith(u"https://");
}

} // namespace

QString fixSingleUrl(const QString& address, const QString& site)
{
    if (address.isEmpty()) {
        return {};
    }
    // The checks run in this order, so a "/" path that holds the upload marker keeps its whole
    // path on the site instead of becoming an uploads address.
    if (address.startsWith(u'/')) {
        return site + address;
    }
    if (address.contains(game_texts::kUploadMarker)) {
        return uploadsAddress(site, uploadedFileName(address));
    }
    return address;
}

QString fixUrl(const QString& value, const QString& site)
{
    return resolveList(value, site, &fixSingleUrl);
}

QString fixUrl(const QString& value)
{
    return fixUrl(value, ApiClient::siteBaseUrl());
}

QString fixSeatSingleUrl(const QString& address, const QString& site)
{
    // Absolute URLs are tested first here, so, unlike in fixSingleUrl, an absolute URL that holds
    // the upload marker is left untouched.
    if (address.isEmpty() || isAbsoluteUrl(address)) {
        return address;
    }
    if (address.startsWith(u'/') || address.contains(game_texts::kUploadMarker)) {
        return fixSingleUrl(address, site);
    }
    if (address.startsWith(u"symbols/") || address.startsWith(u"assets/")) {
        // Only the last "/" segment survives: "symbols/fruit/cherry.png" becomes the uploads
        // address of "cherry.png".
        return uploadsAddress(site, address.section(u'/', -1));
    }
    return address;
}

QString fixSeatUrl(const QString& value, const QString& site)
{
    return resolveList(value, site, &fixSeatSingleUrl);
}

QString fixSeatUrl(const QString& value)
{
    return fixSeatUrl(value, ApiClient::siteBaseUrl());
}

std::optional<QByteArray> tryDecodeBase64Image(const QString& value)
{
    // The last comma is used, so the payload is found whatever header comes before it.
    const qsizetype comma = value.lastIndexOf(u',');
    if (comma < 0) {
        return std::nullopt;
    }
    const QString payload = value.mid(comma + 1).trimmed();
    QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(payload.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        return std::nullopt;
    }
    return std::move(*decoded);
}

std::optional<QByteArray> Base64ImageCache::bytesFor(const QString& value)
{
    // On a hit the stored bytes are copied out, and the pointer from find is not kept past this
    // line.
    if (const QByteArray* cached = find(value)) {
        return *cached;
    }
    std::optional<QByteArray> decoded = tryDecodeBase64Image(value);
    if (decoded) {
        // Storing may push out the oldest entry once kCapacity values are held.
        put(value, *decoded);
    }
    return decoded;
}

} // namespace gameplay
