#pragma once

#include <QRgb>
#include <QSize>

#include <functional>

class Page;
class PaintedButton;
class PictureSlot;
class PageStrip;
class QWidget;

// The paging controls the room list and the seat screen share: the back button, the two side
// arrows turning the page strip, and the pages' layout on resize.
namespace page_controls {

// How the drawn back button looks when its picture is missing.
struct BackLook {
    double ringWidth;
    double iconSize;
    double discAlpha;
};

// The back button: its picture, else the drawn one. A tap plays the click and leaves page while
// it is on top.
PaintedButton* backButton(Page* page, QWidget* parent, const PictureSlot& picture, BackLook look);
// A side arrow (the right arrow's picture, mirrored on the left) calling turn on a tap.
PaintedButton* sideArrow(QWidget* parent, const PictureSlot& picture, bool left, QRgb glow, double iconSize,
                         std::function<void()> turn);
// Both arrows of the given size centred vertically in area, inset from its sides.
void placeSideArrows(QWidget* leftArrow, QWidget* rightArrow, QSize area, int inset, int size);
// Plays the click and slides the strip to the page before or after the current one, wrapping
// at both ends.
void turnPage(PageStrip* strip, int pages, bool left);
// Runs layOut on every resize of page, as long as page lives.
void layOutOnResize(QWidget* page, std::function<void()> layOut);

} // namespace page_controls
