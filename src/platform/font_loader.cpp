/*
 * Registers fonts with Qt's application font database. The packaged Burmese faces report the
 * family name of the first face that loads, and downloaded bytes become a font whose families
 * stand in for an alias.
 */
#include "platform/font_loader.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace platform {

QString QtFontLoader::registerBundledFonts()
{
    QString family;
    for (const char* path : {":/assets/fonts/NotoSansMyanmar-Regular.ttf", ":/assets/fonts/NotoSansMyanmar-Bold.ttf"}) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(path));
        // Both faces are registered even when one fails, and only the first usable family is kept.
        if (id >= 0 && family.isEmpty()) {
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty())
                family = families.first();
        }
    }
    return family;
}

bool QtFontLoader::loadFromBytes(const QByteArray& bytes, const QString& alias)
{
    const int id = QFontDatabase::addApplicationFontFromData(bytes);
    if (id < 0)
        return false;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        return false;
    // Every family in the data becomes a substitute for alias, so text set in alias resolves to
    // them.
    QFont::insertSubstitutions(alias, families);
    return true;
}

} // namespace platform
