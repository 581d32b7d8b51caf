#pragma once

#include "test_env.h"
#include "test_pictures.h"

#include <QColor>
#include <QImage>
#include <QString>

// Pictures for the picture views: served by the fake client, and the packaged ones.
namespace widget_fixture {

inline const QString kRed = QStringLiteral("assets/test/red.png");
inline const QString kGreen = QStringLiteral("assets/test/green.png");
inline const QString kBlue = QStringLiteral("assets/test/blue.png");
inline const QString kMissing = QStringLiteral("assets/test/missing.png");

inline QString mediaUrl(const QString& name)
{
    return QStringLiteral("https://media.example.com/") + name;
}

// Serves a picture of size and colour at mediaUrl(name) after delayMs.
inline void servePicture(TestEnv& env, const QString& name, QSize size, QColor colour = Qt::red, int delayMs = 100)
{
    env.http().setRoute("GET", mediaUrl(name), test_pictures::pictureReply(size, colour, delayMs));
}

inline void serveMissing(TestEnv& env, const QString& name, int delayMs = 100)
{
    env.http().setRoute("GET", mediaUrl(name), FakeReply::json(404, "not found", delayMs));
}

inline QColor colourAt(const QImage& image, QPoint at)
{
    return image.isNull() ? QColor() : QColor(image.pixel(at));
}

} // namespace widget_fixture
