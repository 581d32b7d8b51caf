#pragma once

#include <QList>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <vector>

// Where the demo machines' parts land on the client's 1000 x 428 design canvas, shared by the
// catalog, which serves the layout values, and the painters, which draw the cabinet pictures to
// fit them: a reel window whose strips are the grid's columns, read-out pills where the top bar's
// read-outs are drawn, tiles, curtains and badges the size of a symbol. The client places every
// part by its own rules from the served values; the rules used here are those rules.
class DemoCabinet final {
public:
    struct Value {
        const char* key;
        int value;
    };

    // The layout values a theme's game entry is served with.
    static std::vector<Value> layoutValues(const QString& theme);
    // One of them, or the client's default when the theme does not serve it.
    static int layoutValue(const QString& theme, const char* key, int fallback);

    // The reel grid in reel-group units, and one cell of it.
    static QRectF gridBox(const QString& theme);
    static QSizeF cellSize(const QString& theme);
    // The side of a symbol's square in design units: the cell's height times the symbol size.
    static double symbolSide(const QString& theme);
    // A background scale pair (percent of the cell's width and height) that draws a square as tall
    // as heightPercent of the symbol; the client multiplies both by the symbol size factors.
    static int squareScaleX(const QString& theme, int heightPercent);

    // The slot frame picture: two pixels per design unit of its box, and the reel window (the grid
    // box) inside it in pixels, before the frame's own scale moves it onto the grid.
    static QSize framePictureSize(const QString& theme);
    static QRectF frameReelWindow(const QString& theme);

    // The top bar picture: three pixels per design unit of the default 650-unit box, as tall as
    // the read-out pills need; the pills in pixels (credit, bet, win).
    static constexpr double kTopBarPixelsPerUnit = 3;
    static QSize topBarPictureSize();
    static QList<QRectF> topBarPills();

    // The bottom bar picture: the bar's own aspect (1000 x 65 units), so that covering the bar
    // crops nothing.
    static QSize bottomBarPictureSize();

    // The free-spin curtain: wider than any cell, so that covering a cell fits its height; the
    // curtain itself a centred square of kCurtainSquare of that height.
    static QSize curtainPictureSize();
    static constexpr double kCurtainSquare = 0.96;

    // The settings panel: stretched over 0.55 x 0.7 of the window, 1.4 : 1 on a 16:9 screen.
    static QSize settingsPictureSize();

    // The win overlays' pictures, one pixel a unit of the client's 800 x 342.4 overlay box, and in
    // them, in pixels, the plaque that carries the amount (the award's, big, mega and super wins'
    // and the summary's) and its clear field: inside the rim, between the clouds at its ends.
    static QSize overlayPictureSize();
    static QRectF overlayPlaque();
    static QRectF overlayPlaqueField();
    static constexpr double kPlaqueRim = 5;
    static constexpr double kPlaqueRadius = 30;
    // Each cloud's centre, kPlaqueCloudInset in from an end on the plaque's middle line; it
    // reaches kPlaqueCloudReach of its size to either side (its base line and pen).
    static constexpr double kPlaqueCloudInset = 10;
    static constexpr double kPlaqueCloudSize = 50;
    static constexpr double kPlaqueCloudReach = 0.93;
};
