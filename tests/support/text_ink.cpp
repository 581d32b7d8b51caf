/*
 * Records text painted on an offscreen device as glyph outlines in device coordinates. Runs along
 * one baseline are merged into one DrawnText, and all other drawing is discarded. drawnTexts then
 * rasterises each record to count inked pixels both without and with its clip. sharedInk counts
 * pixels that two records ink together.
 */
#include "text_ink.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <climits>

namespace {

// Keeps each run of text as the outlines of its glyphs: Qt's own fallback for a text run fills
// those outlines through drawPath, with the painter's transform and clip still in force. A line
// mixing scripts or fonts comes as several runs along one baseline, left to right.
class RecordingEngine final : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}

    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        // m_run is set only during the base class's drawTextItem, which marks the paths it fills
        // as glyphs of this run.
        m_run = {item.text(), painter()->combinedTransform().map(p)};
        QPaintEngine::drawTextItem(p, item);
        m_run.reset();
    }

    void drawPath(const QPainterPath& path) override
    {
        // Paths drawn outside a text run are ignored.
        if (!m_run)
            return;
        const QTransform toDevice = painter()->combinedTransform();
        // Mapping to device space now means rasterising later needs no transform.
        const QPainterPath glyphs = toDevice.map(path);
        if (continuesLine(m_run->origin)) {
            texts.last().text += m_run->text;
            texts.last().glyphs.addPath(glyphs);
        } else {
            DrawnText drawn;
            drawn.text = m_run->text;
            drawn.origin = m_run->origin;
            drawn.glyphs = glyphs;
            // Only a line's first run captures the clip; runs merged into it keep that clip.
            if (painter()->hasClipping())
                drawn.clip = toDevice.map(painter()->clipPath());
            texts.append(drawn);
        }
        m_lastOrigin = m_run->origin;
    }

    QList<DrawnText> texts;

private:
    struct Run {
        QString text;
        QPointF origin;
    };
    // A run on the baseline of the one before, further right; a shadow or a second copy starts
    // on another baseline or back at the left.
    bool continuesLine(const QPointF& origin) const
    {
        // For example, runs at (10,50) then (40,50) merge. A run at (12,51), such as an offset
        // shadow, starts a new record.
        return !texts.isEmpty() && std::abs(origin.y() - m_lastOrigin.y()) < 0.01 && origin.x() > m_lastOrigin.x();
    }

    std::optional<Run> m_run;
    QPointF m_lastOrigin;
};

class RecordingDevice final : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &m_engine; }
    QList<DrawnText> texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            // A 4096-pixel square at 96 dpi; the millimetre size is 4096 × 254 / 960 = 1083 in
            // integer division.
            return 4096;
        case PdmWidthMM:
        case PdmHeightMM:
            return 4096 * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    // The engine is mutable because paintEngine() is const yet hands out a writable engine.
    mutable RecordingEngine m_engine;
};

QImage inkImage(const DrawnText& drawn, const QRect& area, bool clipped)
{
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Translating by the area's corner places device coordinates inside the small image.
    painter.translate(-area.topLeft());
    // The clip applies only when asked for and when one was recorded.
    if (clipped && drawn.clip)
        painter.setClipPath(*drawn.clip);
    painter.fillPath(drawn.glyphs, Qt::black);
    return image;
}

int inkPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Any nonzero alpha counts, so antialiased edge pixels are included.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(line[x]) > 0 ? 1 : 0;
    }
    return count;
}

} // namespace

QList<DrawnText> drawnTexts(const std::function<void(QPainter&)>& paint)
{
    RecordingDevice device;
    {
        QPainter painter(&device);
        paint(painter);
    }
    QList<DrawnText> texts = device.texts();
    for (DrawnText& drawn : texts) {
        // Padding of 2 pixels on every side keeps antialiased edges inside the image.
        const QRect area = drawn.inkBounds().adjusted(-2, -2, 2, 2);
        drawn.ink = inkPixels(inkImage(drawn, area, false));
        // shown below ink means the clip hides part of the text.
        drawn.shown = inkPixels(inkImage(drawn, area, true));
    }
    return texts;
}

int sharedInk(const DrawnText& a, const DrawnText& b)
{
    // Only the overlap of both bounds is rasterised; disjoint bounds give 0.
    const QRect area = a.inkBounds().intersected(b.inkBounds());
    if (area.isEmpty())
        return 0;
    const QImage first = inkImage(a, area, true);
    const QImage second = inkImage(b, area, true);
    int count = 0;
    for (int y = 0; y < area.height(); ++y) {
        const auto* one = reinterpret_cast<const QRgb*>(first.constScanLine(y));
        const auto* two = reinterpret_cast<const QRgb*>(second.constScanLine(y));
        for (int x = 0; x < area.width(); ++x)
            count += qAlpha(one[x]) >= 128 && qAlpha(two[x]) >= 128 ? 1 : 0;
    }
    return count;
}
