#include "platform/preferences.h"

#include <QSettings>

namespace platform {

QString Preferences::text(const QString& key) const
{
    const QVariant v = value(key);
    if (!v.isValid() || v.typeId() != QMetaType::QString)
        return {};
    return v.toString();
}

SettingsPreferences::SettingsPreferences()
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                             QStringLiteral("Velmora"), QStringLiteral("Velmora")))
{
}

SettingsPreferences::SettingsPreferences(const QString& iniPath)
    : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
}

SettingsPreferences::~SettingsPreferences() = default;

QVariant SettingsPreferences::value(const QString& key) const
{
    return m_settings->value(key);
}

bool SettingsPreferences::contains(const QString& key) const
{
    return m_settings->contains(key);
}

void SettingsPreferences::setValue(const QString& key, const QVariant& value)
{
    m_settings->setValue(key, value);
    m_settings->sync();
}

void SettingsPreferences::remove(const QString& key)
{
    m_settings->remove(key);
    m_settings->sync();
}

} // namespace platform
