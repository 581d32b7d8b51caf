#pragma once

#include <QByteArray>

#include <nlohmann/json.hpp>

// Test rows carry JSON as text, so that a table reads like the documents the backend sends.
inline nlohmann::json parseJson(const QByteArray& text)
{
    return nlohmann::json::parse(text.toStdString());
}

// {"<key>": <valueText>}, or {} when valueText is empty (the key is absent).
inline nlohmann::json objectWith(const char* key, const QByteArray& valueText)
{
    nlohmann::json object = nlohmann::json::object();
    if (!valueText.isEmpty()) {
        object[key] = parseJson(valueText);
    }
    return object;
}

// QCOMPARE cannot take JSON values (their implicit conversions make its overloads ambiguous).
#define COMPARE_JSON(actual, expected)                                                                       \
    do {                                                                                                     \
        const nlohmann::json actualValue_ = (actual);                                                        \
        const nlohmann::json expectedValue_ = (expected);                                                    \
        QVERIFY2(actualValue_ == expectedValue_,                                                             \
                 qPrintable(QStringLiteral("actual %1, expected %2")                                         \
                                .arg(QString::fromStdString(actualValue_.dump()),                            \
                                     QString::fromStdString(expectedValue_.dump()))));                       \
    } while (false)
