#pragma once

#include "platform/http_client.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>

// The reply envelope most requests carry: "success", "data", "message".
struct ApiReply {
    // Only the JSON value true counts; the text "true" does not.
    bool success = false;
    nlohmann::json data;
    // Absent when the reply carries no "message".
    std::optional<QString> message;

    static ApiReply read(const nlohmann::json& body);
};

// One request's outcome: a decoded reply (any status), or the transport or decoder failure text.
struct ApiResponse {
    int status = 0;
    nlohmann::json body;
    QString error;

    bool failed() const { return !error.isEmpty(); }
    ApiReply reply() const { return ApiReply::read(body); }
    // Succeeded with the expected status and "success" true.
    bool succeeded(int expectedStatus = 200) const;
    // The reply's "message" as it stands, else the request's fixed text; a failure's own text first.
    QString failureText(const QString& fixedText) const;
};

// A service call's result: a value, or the text of its failure.
template <typename T>
struct ApiResult {
    std::optional<T> value;
    QString error;

    bool ok() const { return value.has_value(); }
    static ApiResult success(T v) { return {std::move(v), {}}; }
    static ApiResult failure(QString text) { return {std::nullopt, std::move(text)}; }
};

// The header sets the requests are sent with.
enum class HeaderVariant {
    Game,   // Authorization only when a token is stored
    Wallet, // Authorization always; "null" stands in for a missing token
    Bearer, // as Wallet, built in the request
    Plain,  // Content-Type only
    None,   // no headers at all
};

// What all backend requests share: the address, headers, body writing, time-out and decoding.
class ApiClient final {
public:
    ApiClient() = delete;

    // The backend's base address, a build setting ending in "/api".
    static QString apiBaseUrl();
    // Integration tests point the client at a backend on a random port; empty restores the setting.
    static void setApiBaseUrlForTests(const QString& url);
    // The base address with its trailing "/api" removed once.
    static QString siteBaseUrl();
    static QString siteBaseUrlOf(const QString& apiBaseUrl);

    // Reads the token where the variant needs it.
    static QCoro::Task<platform::HttpHeaders> headers(HeaderVariant variant);
    static platform::HttpHeaders headersWithToken(HeaderVariant variant, const QString& token);

    // Reals stay reals (1000.0) and keys keep their order.
    static QByteArray writeBody(const nlohmann::ordered_json& body);

    // Sends a request to apiBaseUrl + path and decodes the reply before its status is looked at.
    static QCoro::Task<ApiResponse> send(QByteArray method, QString path, platform::HttpHeaders headers,
                                         std::optional<nlohmann::ordered_json> body, int timeoutMs);
    // Decodes an exchange's result: transport failures and non-JSON bodies fail.
    static ApiResponse decode(const platform::HttpResponse& response);
};
