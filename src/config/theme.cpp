/*
 * Builds the app's single dark theme. darkPalette maps Qt colour roles to AppTheme's ARGB
 * constants, and themeStyleSheet fills a Qt style sheet for push buttons, text inputs and card
 * frames from the same constants. AppTheme's private constructor builds both once, together with
 * three text styles. darkTheme keeps the only instance, and TextStyle::font and AppTheme::font
 * build fonts in the theme's one family.
 */
#include "config/theme.h"

#include "platform/font_loader.h"

namespace {

// Qt style sheets take alpha here as an integer from 0 to 255. For example, kDefaultText
// 0xB3FFFFFF becomes "rgba(255, 255, 255, 179)".
QString cssColor(QRgb argb)
{
    const QColor c = QColor::fromRgba(argb);
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QPalette darkPalette()
{
    QPalette p;
    // setColor with a role and no group sets that role in every colour group, so active, inactive
    // and disabled widgets get the same colours.
    const auto set = [&p](QPalette::ColorRole role, QRgb argb) { p.setColor(role, QColor::fromRgba(argb)); };
    set(QPalette::Window, AppTheme::kScreenBackground);
    set(QPalette::WindowText, AppTheme::kDefaultText);
    set(QPalette::Base, AppTheme::kInputFill);
    set(QPalette::AlternateBase, AppTheme::kSurface);
    set(QPalette::Text, AppTheme::kWhite);
    set(QPalette::PlaceholderText, AppTheme::kHintText);
    set(QPalette::Button, AppTheme::kPrimary);
    set(QPalette::ButtonText, AppTheme::kWhite);
    set(QPalette::BrightText, AppTheme::kError);
    set(QPalette::Highlight, AppTheme::kPrimary);
    set(QPalette::HighlightedText, AppTheme::kOnPrimary);
    set(QPalette::ToolTipBase, AppTheme::kSurface);
    set(QPalette::ToolTipText, AppTheme::kOnSurface);
    set(QPalette::Link, AppTheme::kSecondary);
    set(QPalette::Light, AppTheme::kSurface);
    set(QPalette::Midlight, AppTheme::kSurface);
    set(QPalette::Mid, AppTheme::kInputFill);
    set(QPalette::Dark, AppTheme::kBackground);
    set(QPalette::Shadow, 0xFF000000);
    return p;
}

QString themeStyleSheet()
{
    // Computed once because several markers of the sheet use it: button fill, focus border and
    // selection background.
    const QString primary = cssColor(AppTheme::kPrimary);
    // The input keeps a transparent line while unfocused so focusing does not move its text.
    const int inputPadV = AppTheme::kInputPaddingVertical - AppTheme::kInputFocusLine;
    // The unfocused border is transparent but takes space, so inner padding is the design padding
    // minus the line: 16 - 2 = 14 and 20 - 2 = 18. Content then sits 16/20 px in whether or not
    // the input is focused.
    const int inputPadH = AppTheme::kInputPaddingHorizontal - AppTheme::kInputFocusLine;
    // Each arg call fills the lowest-numbered markers still left, and it fills every occurrence of
    // them. The calls must therefore supply %1 to %15 in order, and reordering them shifts every
    // later value. The pressed colour uses name(), which gives #rrggbb without alpha.
    return QStringLiteral(
               "QPushButton { background-color: %1; color: %2; border: none;"
               " padding: %3px %4px; border-radius: %5px; }\n"
               "QPushButton:pressed { background-color: %6; }\n"
               "QPushButton:disabled { background-color: rgba(255, 255, 255, 31); color: rgba(255, 255, 255, "
               "97); }\n"
               "QLineEdit, QTextEdit, QPlainTextEdit { background-color: %7; color: %2;"
               " border: %8px solid transparent; border-radius: %9px; padding: %10px %11px;"
               " selection-background-color: %1; selection-color: %12; }\n"
               "QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus { border: %8px solid %1; }\n"
               "QFrame[%13=\"true\"] { background-color: %14; border: none; border-radius: %15px; }\n")
        .arg(primary, cssColor(AppTheme::kWhite))
        .arg(AppTheme::kButtonPaddingVertical)
        .arg(AppTheme::kButtonPaddingHorizontal)
        .arg(AppTheme::kButtonRadius)
        .arg(QColor::fromRgba(AppTheme::kPrimary).darker(115).name(), cssColor(AppTheme::kInputFill))
        .arg(AppTheme::kInputFocusLine)
        .arg(AppTheme::kInputRadius)
        .arg(inputPadV)
        .arg(inputPadH)
        .arg(cssColor(AppTheme::kOnPrimary), QString::fromLatin1(AppTheme::kCardProperty),
             cssColor(AppTheme::kCard))
        .arg(AppTheme::kCardRadius);
}

} // namespace

// The style's colour plays no part in the font. The font is built through the shared theme, so
// every style uses the theme's family.
QFont TextStyle::font() const
{
    return AppTheme::darkTheme().font(pixelSize, weight);
}

// Members are initialised in declaration order. darkPalette and themeStyleSheet read only static
// constants, so they do not depend on m_family.
AppTheme::AppTheme()
    : m_family(QString::fromLatin1(platform::kBurmeseFamily)),
      m_palette(darkPalette()), m_displayLarge{kDisplayLargeSize, QFont::Normal, QColor::fromRgba(kWhite)},
      m_bodyLarge{kBodyLargeSize, QFont::Normal, QColor::fromRgba(kWhite)},
      m_bodyMedium{kBodyMediumSize, QFont::Normal, QColor::fromRgba(kDefaultText)},
      m_styleSheet(themeStyleSheet())
{
}

const AppTheme& AppTheme::darkTheme()
{
    // A function-local static is built on the first call, with thread-safe initialisation under
    // C++11, and lasts until the process ends.
    static const AppTheme theme;
    return theme;
}

QFont AppTheme::font(int pixelSize, int weight) const
{
    QFont f(m_family);
    f.setPixelSize(pixelSize);
    // The int is cast straight to QFont::Weight, so callers should pass values of that enum, as
    // TextStyle does with QFont::Normal.
    f.setWeight(static_cast<QFont::Weight>(weight));
    return f;
}
