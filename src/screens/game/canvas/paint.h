#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <optional>

class QImage;
class QPainter;

// Painting steps shared by the canvas's bars and overlays. Sizes are in the painter's units.
namespace canvas_paint {

// The bars' font at a pixel size and weight, in the game's own family once it is loaded; the
// platform's text scale plays no part.
QFont font(double pixelSize, int weight, bool customFont, double letterSpacing = 0);
// One line of plain text placed in box by flags, with a shadow under it when shadowOffset is not
// 0. The box only places the text: Burmese marks reach well above and below the line heights the
// bars are laid out with, so the ink is never cut to it.
void drawText(QPainter& painter, const QRectF& box, int flags, const QString& text, const QColor& colour,
              double shadowOffset = 0, const QColor& shadow = QColor());
// The width the text takes in font.
double textWidth(const QFont& font, const QString& text);
// How a line of text sits in a stack of lines: its box keeps the nominal line height while the
// glyphs fit it, and grows to their reach where they do not, as Burmese marks do at the line
// heights the bars are laid out with; the glyphs are then centred in the box.
struct LineFit {
    double height = 0;
    // Set when the glyphs do not fit the nominal box: the middle of their reach, down from the
    // baseline.
    std::optional<double> reachMiddle;

    // The box to draw text in (vertically centred) for the line's box: the line box itself, or
    // where the text's glyphs come out centred in it.
    QRectF textBox(const QFont& font, const QString& text, const QRectF& lineBox) const;
};
// The fit of a line showing text; lines that must line up are fitted on their texts together.
LineFit fitLine(const QFont& font, const QString& text, double nominal);
// A rounded box filled and bordered, with a small offset shadow when shadow is valid.
void drawButtonBox(QPainter& painter, const QRectF& box, double radius, const QColor& fill, const QColor& border,
                   double borderWidth, const QColor& shadow = QColor(), double shadowOffset = 0);
// The picture stretched to fill box; nothing for a null picture.
void drawStretched(QPainter& painter, const QRectF& box, const QImage& picture);
// The picture scaled to cover box, centred and cropped to it.
void drawCovering(QPainter& painter, const QRectF& box, const QImage& picture);
// The picture fitted inside box, centred.
void drawContained(QPainter& painter, const QRectF& box, const QImage& picture);

} // namespace canvas_paint
