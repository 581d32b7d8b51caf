/*
 * Lists every packaged picture with its output path, the function that paints it, whether it is
 * opaque and any texts it carries. Entry::picture converts a painted image into the format it is
 * saved in. Fixed pictures come from the painter classes' static functions, and the avatar
 * portraits are appended in a loop, one per index.
 */
#include "asset_catalog.h"

#include "avatar_painter.h"
#include "background_painter.h"
#include "button_painter.h"
#include "chair_painter.h"
#include "cloud_painter.h"
#include "frame_painter.h"
#include "logo_painter.h"
#include "treasure_painter.h"

QImage AssetCatalog::Entry::picture() const
{
    // paint must be set, since calling an empty std::function throws std::bad_function_call.
    const QImage painted = paint();
    // Opaque entries drop the alpha channel as RGB32; the rest keep it as non-premultiplied
    // ARGB32.
    return painted.convertToFormat(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
}

QVector<AssetCatalog::Entry> AssetCatalog::entries()
{
    // Entries without a third value default to opaque = false, and only the logo and the four
    // labelled buttons supply texts.
    QVector<Entry> all{
        {QStringLiteral("landing_bg.png"), &BackgroundPainter::landing, true},
        {QStringLiteral("loading_bg.png"), &BackgroundPainter::loading, true},
        {QStringLiteral("hall_bg.png"), &BackgroundPainter::hall, true},
        {QStringLiteral("game_screen_bg.png"), &BackgroundPainter::gameScreen, true},
        {QStringLiteral("bg.png"), &BackgroundPainter::roomList, true},
        {QStringLiteral("center_logo.png"), &LogoPainter::centreLogo, false, &LogoPainter::centreLogoTexts},
        {QStringLiteral("dialog_bg.png"), &FramePainter::dialog},
        {QStringLiteral("service_dialog_bg.png"), &FramePainter::serviceDialog},
        {QStringLiteral("game_card_frame.png"), &FramePainter::gameCard},
        {QStringLiteral("loading_bar_frame.png"), &FramePainter::loadingBarFrame},
        {QStringLiteral("loading_bar_fill.png"), &FramePainter::loadingBarFill},
        {QStringLiteral("back_button.png"), &ButtonPainter::backButton},
        {QStringLiteral("right_arrow.png"), &ButtonPainter::rightArrow},
        {QStringLiteral("service_btn.png"), &ButtonPainter::service, false, &ButtonPainter::serviceTexts},
        {QStringLiteral("withdraw_btn.png"), &ButtonPainter::withdraw, false, &ButtonPainter::withdrawTexts},
        {QStringLiteral("bind_btn.png"), &ButtonPainter::bind, false, &ButtonPainter::bindTexts},
        {QStringLiteral("vip_btn.png"), &ButtonPainter::vip, false, &ButtonPainter::vipTexts},
        {QStringLiteral("chair.png"), &ChairPainter::chair},
        {QStringLiteral("cloud_transition.png"), &CloudPainter::curtain},
        {QStringLiteral("coin.png"), &TreasurePainter::coin},
        {QStringLiteral("top_coin.png"), &TreasurePainter::topCoin},
        {QStringLiteral("ingot.png"), &TreasurePainter::ingot},
        {QStringLiteral("top_ingot.png"), &TreasurePainter::topIngot},
    };
    // Indices run from 1 to Count inclusive, the same range AvatarPainter::look clamps to, giving
    // avatars/avatar_1.png onward. Each lambda captures i by value, so it keeps its own index
    // after the loop moves on.
    for (int i = 1; i <= AvatarPainter::Count; ++i)
        all.push_back({QStringLiteral("avatars/avatar_%1.png").arg(i),
                       [i] { return AvatarPainter::portrait(i); }, true});
    // The caller receives the entries in listing order, with the avatars last.
    return all;
}
