#include "core/demo_cabinet.h"

#include <cmath>
#include <cstring>

namespace {

// The client's design canvas and the defaults of the values the geometry below reads.
constexpr double kCanvasWidth = 1000;
constexpr double kCanvasHeight = 428;
constexpr double kGridTop = 0.14 * kCanvasHeight;
constexpr int kDefaultGridWidth = 82;
constexpr int kDefaultGridHeight = 74;
constexpr int kRows = 4;
constexpr int kReels = 5;

// The top bar's box at the default edge values and its read-out row: 50 units in from each side,
// shared 3 : 2 : 2 (credit, bet, win). Each read-out is a title of 14 units (line height 1.1),
// 2 units of space and a value of 22 units, centred on the box's middle.
constexpr double kTopBarUnits = 650;
constexpr double kTopBarHeightUnits = 76;
constexpr double kReadoutInset = 50;
constexpr double kReadoutHeight = 14 * 1.1 + 2 + 22;
// The pills keep this much of their space free around the read-out: a nine-digit credit with its
// coin is about 195 units wide in its 236-unit space.
constexpr double kPillInsetX = 7;
constexpr double kPillMarginY = 8;

// The win overlays' texts, in the game font and in the hall's. The plaque's middle lies 72 units
// under the overlay box's centre: the award's count sits there at full size, the wins' amounts at
// 80 %, so that seven characters fit between the clouds. The summary's bet line comes some 90 units
// under its amount's baseline, and the bottom bar's top is 149 units under the page's centre: the
// whole summary drawn at 85 % and its texts at 65 % put the amount in the plaque's middle and the
// bet line between the plaque and the bar.
std::vector<DemoCabinet::Value> withOverlayTexts(std::vector<DemoCabinet::Value> values)
{
    const std::vector<DemoCabinet::Value> texts = {
        {"scatterTextOffsetY", 97},
        {"bigWinTextOffsetY", 92},
        {"bigWinTextScale", 80},
        {"megaWinTextOffsetY", 92},
        {"megaWinTextScale", 80},
        {"superWinTextOffsetY", 92},
        {"superWinTextScale", 80},
        {"freeSpinSummaryAnimScale", 85},
        {"freeSpinSummaryTextOffsetY", 110},
        {"freeSpinSummaryTextScale", 65},
    };
    values.insert(values.end(), texts.begin(), texts.end());
    return values;
}

} // namespace

std::vector<DemoCabinet::Value> DemoCabinet::layoutValues(const QString& theme)
{
    // The grid ends above the bottom bar (its top at 363) with a margin for the frame's rim,
    // and starts under the top bar; the badges are a symbol's size.
    if (theme != QLatin1String("antelope"))
        return withOverlayTexts({{"gridHeight", 70}, {"gridOffsetY", -4}, {"multiplierOverlayScale", 100}});
    // One game laid out off the defaults: a smaller, lower grid with tighter symbols, a wider frame
    // and a lower top band; its curtain follows its smaller symbols.
    std::vector<Value> values = {
        {"gridWidth", 80},          {"gridHeight", 68},
        {"gridOffsetY", 2},         {"symbolSize", 92},
        {"symbolScaleX", 96},       {"symbolOffsetY", 2},
        {"slotFrameScaleX", 103},   {"slotFrameScaleY", 104},
        {"globalContentScale", 98}, {"topBarBgHeight", 78},
        {"bottomBarBgScaleY", 106}, {"curtainScale", 92},
        {"curtainOffsetY", 5},      {"multiplierOverlayScale", 92},
    };
    return withOverlayTexts(std::move(values));
}

int DemoCabinet::layoutValue(const QString& theme, const char* key, int fallback)
{
    for (const Value& v : layoutValues(theme)) {
        if (std::strcmp(v.key, key) == 0)
            return v.value;
    }
    return fallback;
}

QRectF DemoCabinet::gridBox(const QString& theme)
{
    const double gw = layoutValue(theme, "gridWidth", kDefaultGridWidth) / 100.0;
    const double gh = layoutValue(theme, "gridHeight", kDefaultGridHeight) / 100.0;
    return {(1 - gw) * kCanvasWidth / 2 + layoutValue(theme, "gridOffsetX", 0),
            kGridTop + layoutValue(theme, "gridOffsetY", 0), gw * kCanvasWidth, gh * kCanvasHeight};
}

QSizeF DemoCabinet::cellSize(const QString& theme)
{
    const QRectF grid = gridBox(theme);
    return {grid.width() / kReels, grid.height() / kRows};
}

double DemoCabinet::symbolSide(const QString& theme)
{
    return cellSize(theme).height() * layoutValue(theme, "symbolSize", 100) / 100.0;
}

int DemoCabinet::squareScaleX(const QString& theme, int heightPercent)
{
    const QSizeF cell = cellSize(theme);
    const double gx = layoutValue(theme, "symbolScaleX", 100) / 100.0;
    const double gy = layoutValue(theme, "symbolScaleY", 100) / 100.0;
    return int(std::lround(heightPercent * cell.height() * gy / (cell.width() * gx)));
}

QSize DemoCabinet::framePictureSize(const QString& theme)
{
    return QSize(int(2 * kCanvasWidth),
                 int(2 * (kCanvasHeight + layoutValue(theme, "slotFrameStretchBottom", 0))));
}

QRectF DemoCabinet::frameReelWindow(const QString& theme)
{
    // The picture fills the frame box, then the frame's scale moves it about the box's centre:
    // the window is the grid box taken back through that scale.
    const QSize picture = framePictureSize(theme);
    const QPointF centre(picture.width() / 4.0, picture.height() / 4.0);
    const double sx = layoutValue(theme, "slotFrameScaleX", 100) / 100.0;
    const double sy = layoutValue(theme, "slotFrameScaleY", 100) / 100.0;
    const QRectF grid = gridBox(theme);
    const QRectF unscaled(centre.x() + (grid.left() - centre.x()) / sx,
                          centre.y() + (grid.top() - centre.y()) / sy, grid.width() / sx, grid.height() / sy);
    return {unscaled.left() * 2, unscaled.top() * 2, unscaled.width() * 2, unscaled.height() * 2};
}

QSize DemoCabinet::topBarPictureSize()
{
    return QSize(int(kTopBarUnits * kTopBarPixelsPerUnit), int(kTopBarHeightUnits * kTopBarPixelsPerUnit));
}

QList<QRectF> DemoCabinet::topBarPills()
{
    const double part = (kTopBarUnits - 2 * kReadoutInset) / 7;
    const double top = kTopBarHeightUnits / 2 - kReadoutHeight / 2 - kPillMarginY;
    const double height = kReadoutHeight + 2 * kPillMarginY;
    QList<QRectF> pills;
    double left = kReadoutInset;
    for (const int share : {3, 2, 2}) {
        const QRectF space(left, top, part * share, height);
        const QRectF pill = space.adjusted(kPillInsetX, 0, -kPillInsetX, 0);
        pills << QRectF(pill.topLeft() * kTopBarPixelsPerUnit, pill.size() * kTopBarPixelsPerUnit);
        left += part * share;
    }
    return pills;
}

QSize DemoCabinet::bottomBarPictureSize()
{
    return QSize(2000, 130);
}

QSize DemoCabinet::curtainPictureSize()
{
    return QSize(480, 160);
}

QSize DemoCabinet::settingsPictureSize()
{
    return QSize(840, 600);
}

QSize DemoCabinet::overlayPictureSize()
{
    return QSize(800, 342);
}

QRectF DemoCabinet::overlayPlaque()
{
    const QSize picture = overlayPictureSize();
    return {picture.width() * 0.2, picture.height() * 0.56, picture.width() * 0.6, picture.height() * 0.3};
}

QRectF DemoCabinet::overlayPlaqueField()
{
    const double cloud = kPlaqueCloudInset + kPlaqueCloudSize * kPlaqueCloudReach;
    const double rim = kPlaqueRim / 2;
    return overlayPlaque().adjusted(cloud, rim, -cloud, -rim);
}
