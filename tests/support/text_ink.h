#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

// One line of text a paint step drew: its glyphs and the clip they were drawn under, both in
// device pixels, and how much of its ink that clip let through. Spaces draw no glyphs and are not
// in text.
struct DrawnText {
    QString text;
    // Where the line's baseline starts.
    QPointF origin;
    QPainterPath glyphs;
    std::optional<QPainterPath> clip;
    // Pixels the glyphs cover when painted alone without the clip, and with it.
    int ink = 0;
    int shown = 0;

    int lost() const { return ink - shown; }
    QRect inkBounds() const { return glyphs.boundingRect().toAlignedRect(); }
};

// Runs paint on a painter whose device draws nothing but records every line of text with the
// transform and clip in force; each line is then painted on its own with and without its clip and
// the ink of the two compared. Pictures, shapes and paths are ignored.
QList<DrawnText> drawnTexts(const std::function<void(QPainter&)>& paint);

// Pixels where both texts lay solid ink.
int sharedInk(const DrawnText& a, const DrawnText& b);
