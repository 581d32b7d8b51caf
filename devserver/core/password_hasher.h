#pragma once

#include "core/account.h"

#include <QByteArray>
#include <QString>

// Salted PBKDF2-HMAC-SHA256 digests of passwords; only the digest is ever kept.
class PasswordHasher final {
public:
    static PasswordDigest hash(const QString& password, int iterations);
    static bool verify(const QString& password, const PasswordDigest& stored);
    // Compares without an early exit, so the time taken tells nothing about where a digest differs.
    static bool constantTimeEquals(const QByteArray& a, const QByteArray& b);
    static QByteArray randomBytes(int count);
};
