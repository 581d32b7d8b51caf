/*
 * Counts and locates the pixels of a painted image that pass a colour test inside a rectangle, so
 * overlay tests can check where gold, blue, green or red was drawn. The colour predicates are
 * PixelTest functions meant to be handed to countIn and rowsWith.
 */
#pragma once

#include <QImage>
#include <QRect>

#include <functional>
#include <optional>

// Pixel probes over regions of a painted overlay.
namespace overlays_fixture {

using PixelTest = std::function<bool(QRgb)>;

inline int countIn(const QImage& image, const QRect& area, const PixelTest& test)
{
    int count = 0;
    // Clipping to the image keeps pixel() in range; an area wholly outside the image gives an
    // empty rect and a count of 0.
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            count += test(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

// The first and last rows of area holding a pixel that passes test.
inline std::optional<std::pair<int, int>> rowsWith(const QImage& image, const QRect& area, const PixelTest& test)
{
    // Stays empty when no pixel passes; a hit on rows 10 to 12 ends as (10, 12), since rows are
    // scanned top to bottom.
    std::optional<std::pair<int, int>> rows;
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            if (!test(image.pixel(x, y)))
                continue;
            if (!rows)
                rows = std::make_pair(y, y);
            rows->second = y;
            // One passing pixel settles the row, so the rest of that row is skipped.
            break;
        }
    }
    return rows;
}

inline bool isGold(QRgb p)
{
    // Gold needs near-full alpha and a green band of 196 to 234, which sets it apart from a pure
    // yellow or an orange.
    return qAlpha(p) > 240 && qRed(p) > 235 && qGreen(p) > 195 && qGreen(p) < 235 && qBlue(p) < 50;
}
inline bool isBlue(QRgb p)
{
    return qAlpha(p) > 240 && qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60;
}
inline bool isGreen(QRgb p)
{
    return qAlpha(p) > 240 && qGreen(p) > 200 && qRed(p) < 60 && qBlue(p) < 60;
}
inline bool isRed(QRgb p)
{
    return qAlpha(p) > 240 && qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
}

} // namespace overlays_fixture
