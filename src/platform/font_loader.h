#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The bundled Burmese faces, and game fonts loaded from downloaded bytes under an alias.
class FontLoader {
public:
    virtual ~FontLoader() = default;
    // Registers the packaged Noto Sans Myanmar faces; gives the family name ("" on failure).
    virtual QString registerBundledFonts() = 0;
    // Registers a font from bytes and makes alias resolve to it; false when the bytes are no font.
    virtual bool loadFromBytes(const QByteArray& bytes, const QString& alias) = 0;
};

class QtFontLoader final : public FontLoader {
public:
    QString registerBundledFonts() override;
    bool loadFromBytes(const QByteArray& bytes, const QString& alias) override;
};

inline constexpr const char* kBurmeseFamily = "Noto Sans Myanmar";

} // namespace platform
