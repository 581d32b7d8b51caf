/*
 * Derives and checks PBKDF2-HMAC-SHA256 password digests. hash draws a fresh 16-byte salt from the
 * system generator and derives a 32-byte key. verify derives again with the stored salt, iteration
 * count and digest length, then compares in constant time.
 */
#include "core/password_hasher.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace {
constexpr int kDigestLength = 32;
constexpr int kSaltLength = 16;
} // namespace

QByteArray PasswordHasher::randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    // bounded(256) yields 0 to 255, which is exactly one byte per draw.
    for (int i = 0; i < count; ++i)
        bytes[i] = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return bytes;
}

PasswordDigest PasswordHasher::hash(const QString& password, int iterations)
{
    PasswordDigest result;
    result.salt = randomBytes(kSaltLength);
    // An iteration count of 0 or below is raised to 1.
    result.iterations = std::max(1, iterations);
    result.digest = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(),
                                                       result.salt, result.iterations, kDigestLength);
    return result;
}

bool PasswordHasher::verify(const QString& password, const PasswordDigest& stored)
{
    // An unset digest, or a count below 1, never matches, whatever the password.
    if (!stored.isSet() || stored.iterations < 1)
        return false;
    const QByteArray candidate = QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, password.toUtf8(), stored.salt, stored.iterations, stored.digest.size());
    return constantTimeEquals(candidate, stored.digest);
}

bool PasswordHasher::constantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    // Only a length difference returns early. The XOR differences of all bytes are OR-ed together,
    // so every byte is visited.
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}
