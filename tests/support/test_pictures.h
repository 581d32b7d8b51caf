#pragma once

#include "fake_http_client.h"

#include <QBuffer>
#include <QColor>
#include <QImage>

// Pictures for picture-loading tests: PNG bytes, and a reply that serves them.
namespace test_pictures {

inline QByteArray pngBytes(QSize size, QColor colour = Qt::red)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline FakeReply pictureReply(QSize size, QColor colour = Qt::red, int delayMs = 100)
{
    FakeReply reply;
    reply.status = 200;
    reply.body = pngBytes(size, colour);
    reply.delayMs = delayMs;
    return reply;
}

} // namespace test_pictures
