#pragma once

#include <QImage>
#include <QRectF>

class GameModel;
class QPainter;

// The page's own layers around the canvas: the background, the slot frame of the reel group and
// the no-funds notice.
namespace gameplay {

struct BackgroundPicture {
    // The resolved address is a network picture.
    bool wanted = false;
    bool failed = false;
    const QImage* picture = nullptr;
};

// The cover picture, the flat dark colour when it failed (or has not arrived), else the radial
// gradient; the page is painted black first.
void paintPageBackground(QPainter& painter, const QRectF& page, const BackgroundPicture& background);
// The slot frame stretched to its box and scaled about the box centre; reel-group units.
void paintSlotFrame(QPainter& painter, const GameModel& game, const QImage& picture);
// The centred notice box with its text, page units.
void paintNoFundsNotice(QPainter& painter, const QRectF& page);

} // namespace gameplay
