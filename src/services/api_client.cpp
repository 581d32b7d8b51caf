/*
 * Builds and sends every backend request and turns its outcome into values callers can test. send
 * joins the base address with a path, attaches headers and an optional JSON body, awaits the
 * platform HTTP client and hands the result to decode. decode keeps the status and either the
 * parsed body or the failure text. ApiResponse reads the success/data/message envelope on demand
 * through ApiReply::read, and headers awaits the stored token only for variants that carry
 * Authorization. The base address is the build setting unless a non-empty test override, held in a
 * function-local static, replaces it.
 */
#include "services/api_client.h"

#include "platform/env.h"
#include "services/auth_service.h"
#include "utils/json_read.h"

#include <QUrl>

ApiReply ApiReply::read(const nlohmann::json& body)
{
    ApiReply reply;
    if (!body.is_object())
        return reply;
    const auto success = body.find("success");
    reply.success = success != body.end() && success->is_boolean() && success->get<bool>();
    if (const auto data = body.find("data"); data != body.end())
        reply.data = *data;
    if (const auto message = body.find("message"); message != body.end() && !message->is_null()) {
        // A message that is not a string, such as a number or an object, is kept as its JSON text,
        // so 42 becomes "42"; a null message leaves the field absent.
        reply.message = message->is_string() ? QString::fromStdString(message->get<std::string>())
                                             : QString::fromStdString(message->dump());
    }
    return reply;
}

bool ApiResponse::succeeded(int expectedStatus) const
{
    // A transport or decoder failure outranks everything else; a 201 reply checked against the
    // default 200 fails even when its envelope says success.
    return !failed() && status == expectedStatus && reply().success;
}

QString ApiResponse::failureText(const QString& fixedText) const
{
    if (failed())
        return error;
    // An empty message string is returned as it stands and is not replaced by the fixed text.
    return reply().message.value_or(fixedText);
}

namespace {
QString& baseUrlOverride()
{
    static QString value;
    return value;
}
} // namespace

QString ApiClient::apiBaseUrl()
{
    if (!baseUrlOverride().isEmpty())
        return baseUrlOverride();
    return QStringLiteral(VELMORA_API_BASE_URL);
}

void ApiClient::setApiBaseUrlForTests(const QString& url)
{
    baseUrlOverride() = url;
}

QString ApiClient::siteBaseUrl()
{
    return siteBaseUrlOf(apiBaseUrl());
}

QString ApiClient::siteBaseUrlOf(const QString& apiBaseUrl)
{
    // Only the trailing "/api" goes: a host such as "api.example.com" keeps its name.
    QString site = apiBaseUrl;
    if (site.endsWith(u"/api"))
        site.chop(4);
    else if (site.endsWith(u"/api/"))
        site.chop(5);
    return site;
}

platform::HttpHeaders ApiClient::headersWithToken(HeaderVariant variant, const QString& token)
{
    const std::pair<QByteArray, QByteArray> json{"Content-Type", "application/json"};
    switch (variant) {
    case HeaderVariant::Game:
        if (token.isEmpty())
            return {json};
        return {json, {"Authorization", "Bearer " + token.toUtf8()}};
    case HeaderVariant::Wallet:
    case HeaderVariant::Bearer:
        // These variants always send Authorization, so a missing token yields the literal header
        // "Bearer null" rather than no header.
        return {json, {"Authorization", "Bearer " + (token.isEmpty() ? QByteArray("null") : token.toUtf8())}};
    case HeaderVariant::Plain:
        return {json};
    case HeaderVariant::None:
        break;
    }
    // None, and any value outside the enum, yields an empty header list.
    return {};
}

QCoro::Task<platform::HttpHeaders> ApiClient::headers(HeaderVariant variant)
{
    if (variant == HeaderVariant::Plain || variant == HeaderVariant::None)
        co_return headersWithToken(variant, {});
    // Suspends until the auth store answers; an empty token then follows the per-variant rule in
    // headersWithToken.
    const QString token = co_await AuthService::getToken();
    co_return headersWithToken(variant, token);
}

QByteArray ApiClient::writeBody(const nlohmann::ordered_json& body)
{
    return QByteArray::fromStdString(body.dump());
}

QCoro::Task<ApiResponse> ApiClient::send(QByteArray method, QString path, platform::HttpHeaders headers,
                                         std::optional<nlohmann::ordered_json> body, int timeoutMs)
{
    platform::HttpRequest request;
    request.method = std::move(method);
    request.url = QUrl(apiBaseUrl() + path);
    request.headers = std::move(headers);
    if (body)
        request.body = writeBody(*body);
    request.timeoutMs = timeoutMs;
    const platform::HttpResponse response = co_await platform::Env::get().http().send(std::move(request));
    co_return decode(response);
}

ApiResponse ApiClient::decode(const platform::HttpResponse& response)
{
    ApiResponse result;
    result.status = response.status;
    // A transport failure keeps whatever status the HTTP layer reported and leaves body null; the
    // body is never parsed in this case.
    if (response.isError()) {
        result.error = response.error;
        return result;
    }
    QString decodeError;
    auto body = json_read::parse(std::string_view(response.body.constData(), response.body.size()), &decodeError);
    // A body that does not parse fails with the parser's text, even when the status was 200.
    if (body)
        result.body = std::move(*body);
    else
        result.error = decodeError;
    return result;
}
