#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

// One text style of the theme: the Burmese family at a size and weight, in a colour.
// Sizes are logical pixels (QFont::setPixelSize), like every other size in the app.
struct TextStyle {
    int pixelSize = 14;
    int weight = QFont::Normal;
    QColor color;

    QFont font() const;
};

// The app's dark theme, built once on first use and kept for the life of the process.
class AppTheme final {
public:
    // Colours as ARGB.
    static constexpr QRgb kPrimary = 0xFFF17316;
    static constexpr QRgb kOnPrimary = 0xFF000000;
    static constexpr QRgb kSecondary = 0xFFFFD700;
    static constexpr QRgb kOnSecondary = 0xFF000000;
    static constexpr QRgb kError = 0xFFCF6679;
    static constexpr QRgb kOnError = 0xFF000000;
    static constexpr QRgb kSurface = 0xFF1A1F3A;
    static constexpr QRgb kOnSurface = 0xFFFFFFFF;
    static constexpr QRgb kBackground = 0xFF121212;
    static constexpr QRgb kOnBackground = 0xFFFFFFFF;
    static constexpr QRgb kScreenBackground = 0xFF0A0E21;
    static constexpr QRgb kInputFill = 0xFF252A45;
    static constexpr QRgb kCard = 0xFF1A1F3A;
    static constexpr QRgb kWhite = 0xFFFFFFFF;
    static constexpr QRgb kDefaultText = 0xB3FFFFFF; // white at 70 %
    static constexpr QRgb kHintText = 0x99FFFFFF;    // white at 60 %

    // Raised buttons.
    static constexpr int kButtonPaddingVertical = 16;
    static constexpr int kButtonPaddingHorizontal = 32;
    static constexpr int kButtonRadius = 16;
    // Text inputs.
    static constexpr int kInputPaddingVertical = 16;
    static constexpr int kInputPaddingHorizontal = 20;
    static constexpr int kInputRadius = 12;
    static constexpr int kInputFocusLine = 2;
    // Cards.
    static constexpr int kCardRadius = 16;
    static constexpr int kCardElevation = 8;

    // Type scale of the named styles.
    static constexpr int kDisplayLargeSize = 57;
    static constexpr int kBodyLargeSize = 16;
    static constexpr int kBodyMediumSize = 14;

    // Object property that gives a QFrame the card look: setProperty(kCardProperty, true).
    static constexpr const char* kCardProperty = "card";

    static const AppTheme& darkTheme();

    QString fontFamily() const { return m_family; }
    // The default text font (body medium).
    QFont font() const { return m_bodyMedium.font(); }
    // The family at any size and weight, for styles the theme does not name.
    QFont font(int pixelSize, int weight = QFont::Normal) const;
    const QPalette& palette() const { return m_palette; }
    const TextStyle& displayLarge() const { return m_displayLarge; }
    const TextStyle& bodyLarge() const { return m_bodyLarge; }
    // The default text style.
    const TextStyle& bodyMedium() const { return m_bodyMedium; }
    // Style sheet for raised buttons, text inputs and cards.
    const QString& styleSheet() const { return m_styleSheet; }

private:
    AppTheme();

    QString m_family;
    QPalette m_palette;
    TextStyle m_displayLarge;
    TextStyle m_bodyLarge;
    TextStyle m_bodyMedium;
    QString m_styleSheet;
};
