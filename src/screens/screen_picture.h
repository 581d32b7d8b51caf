#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

class QPainter;
class QWidget;

// One picture a screen paints, by address: a network picture when the address begins with
// "http" (case-sensitive), else a packaged name. A failed load leaves it empty, so whatever lies
// below stays visible. The widget is repainted when the picture arrives.
class ScreenPicture final {
public:
    enum class Lookup { ByPrefix, NetworkOnly };

    explicit ScreenPicture(QWidget* owner, Lookup lookup = Lookup::ByPrefix) : m_owner(owner), m_lookup(lookup) {}

    // Starts a load when the address differs from the one shown; an empty address shows nothing.
    void show(const QString& address);
    const QString& address() const { return m_address; }
    const QImage& image() const { return m_image; }
    bool isNull() const { return m_image.isNull(); }

private:
    QPointer<QWidget> m_owner;
    Lookup m_lookup;
    QString m_address;
    QImage m_image;
    quint64 m_generation = 0;
};

namespace screen_paint {
// The picture scaled to cover area, centred and cropped.
void drawCover(QPainter& painter, const QRectF& area, const QImage& image);
// The rectangle of a picture of the given width keeping its aspect, centred horizontally in a
// screen of screenWidth, its top at top.
QRectF logoRect(const QImage& image, double width, double screenWidth, double top);
} // namespace screen_paint
