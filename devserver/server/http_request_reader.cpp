/*
 * Frames requests out of the buffered bytes of one connection. next finds the blank line that ends
 * the head and refuses bare line feeds and oversized heads. It parses the head, then refuses
 * Transfer-Encoding and oversized bodies. Only when the whole body is buffered does it remove the
 * request from the buffer. A refusal clears the buffer and records the reason for refusal() to
 * report.
 */
#include "server/http_request_reader.h"

#include "core/devserver_texts.h"

#include <algorithm>

std::optional<QByteArray> HttpRequestReader::Request::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        // The name comparison is case-insensitive, and the first match wins.
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

HttpRequestReader::Outcome HttpRequestReader::refuse(int status, const char* message, const Request& head)
{
    m_refusal = {status, message, head.method, head.target};
    // The buffer is dropped because the stream cannot be framed after a refusal.
    m_buffer.clear();
    return Outcome::Refused;
}

bool HttpRequestReader::parseHead(const QByteArray& head, Request* request, qint64* length)
{
    const QList<QByteArray> lines = head.split('\n');
    // "GET /a?b=1 HTTP/1.1" splits into three parts. A doubled space or a space inside the target
    // gives more than three, and the request is refused.
    const QList<QByteArray> start = lines.first().trimmed().split(' ');
    if (start.size() != 3 || start[0].isEmpty() || !start[1].startsWith('/') ||
        !start[2].startsWith("HTTP/1."))
        return false;
    request->method = start[0];
    request->target = start[1];
    const bool http10 = start[2] == "HTTP/1.0";
    *length = 0;
    bool lengthSeen = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return false;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const qint64 n = value.toLongLong(&ok);
            // Repeated Content-Length headers must agree: 5 then 5 passes, while 5 then 6 refuses
            // the request.
            if (!ok || n < 0 || (lengthSeen && n != *length))
                return false;
            *length = n;
            lengthSeen = true;
        }
        request->headers.append({name, value});
    }
    const QByteArray connection = request->header("Connection").value_or(QByteArray()).toLower();
    // HTTP/1.0 closes unless it asks for keep-alive, and HTTP/1.1 stays open unless it asks to
    // close. Both are matched as substrings of the lower-cased value.
    request->keepAlive = http10 ? connection.contains("keep-alive") : !connection.contains("close");
    return true;
}

qsizetype HttpRequestReader::Request::headerCount(const QByteArray& name) const
{
    return std::count_if(headers.begin(), headers.end(), [&](const auto& header) {
        return header.first.compare(name, Qt::CaseInsensitive) == 0;
    });
}

bool HttpRequestReader::hasBareLineFeed(QByteArrayView head)
{
    for (qsizetype i = head.indexOf('\n'); i >= 0; i = head.indexOf('\n', i + 1)) {
        // A line feed at offset 0, or after anything but CR, counts as bare.
        if (i == 0 || head[i - 1] != '\r')
            return true;
    }
    return false;
}

HttpRequestReader::Outcome HttpRequestReader::next(Request* request)
{
    const qsizetype headEnd = m_buffer.indexOf("\r\n\r\n");
    // A head of bare line feeds never ends in CR LF CR LF: refused now, not at the idle close.
    if (hasBareLineFeed(QByteArrayView(m_buffer).first(headEnd < 0 ? m_buffer.size() : headEnd)))
        return refuse(400, DevTexts::kInvalidRequest, {});
    if (headEnd < 0) {
        // Without a terminator yet, more than 64 KiB is refused as 431 with no wait for the rest.
        if (m_buffer.size() > kMaxHeadBytes)
            return refuse(431, DevTexts::kHeadersTooLarge, {});
        return Outcome::NeedMore;
    }
    if (headEnd > kMaxHeadBytes)
        return refuse(431, DevTexts::kHeadersTooLarge, {});

    Request parsed;
    qint64 length = 0;
    if (!parseHead(m_buffer.left(headEnd), &parsed, &length))
        return refuse(400, DevTexts::kInvalidRequest, {});
    // Any Transfer-Encoding is refused as 411, since only Content-Length framing is read.
    if (parsed.header("Transfer-Encoding"))
        return refuse(411, DevTexts::kLengthRequired, parsed);
    if (length > kMaxBodyBytes)
        return refuse(413, DevTexts::kBodyTooLarge, parsed);
    const qsizetype bodyStart = headEnd + 4;
    // With headEnd 96 the body starts at 100, so Content-Length 10 needs 110 buffered bytes. Bytes
    // beyond that stay in the buffer for the next request.
    if (m_buffer.size() - bodyStart < length)
        return Outcome::NeedMore;
    parsed.body = m_buffer.mid(bodyStart, length);
    m_buffer.remove(0, bodyStart + length);
    *request = std::move(parsed);
    return Outcome::Ready;
}
