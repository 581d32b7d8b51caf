#pragma once

class QPainter;
class QWidget;

// What the widgets beneath over show within over's rect, from base up: each ancestor's own paint
// and, whole, the children it stacks below the branch holding over. The painter's origin is
// over's top-left. An opaque widget draws this once and blits it, instead of Qt painting every
// widget beneath it on each of its frames.
void renderUnderlay(QPainter& painter, const QWidget& over, QWidget& base);
