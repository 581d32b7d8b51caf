/*
 * Tags the frame with the theme's card property and gives it a drop shadow, parented to the frame,
 * with the shell style's blur, vertical offset and colour.
 */
#include "shell/card_frame.h"

#include "config/theme.h"
#include "shell/shell_style.h"

#include <QGraphicsDropShadowEffect>

CardFrame::CardFrame(QWidget* parent) : QFrame(parent)
{
    setProperty(AppTheme::kCardProperty, true);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(kCardShadowBlur);
    shadow->setOffset(0, kCardShadowOffsetY);
    shadow->setColor(QColor::fromRgba(kCardShadow));
    setGraphicsEffect(shadow);
}

CardFrame::~CardFrame() = default;
