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

// Writes go to the user's own file only; the system's files beneath it are read, never changed.
std::optional<QVariant> SettingsPreferences::ownValue(const QString& key) const
{
    m_settings->setFallbacksEnabled(false);
    std::optional<QVariant> own;
    if (m_settings->contains(key))
        own = m_settings->value(key);
    m_settings->setFallbacksEnabled(true);
    return own;
}

// Each call that reaches QSettings syncs the file and asks for a deferred sync as well, so one
// that would change nothing does not reach it.
void SettingsPreferences::setValue(const QString& key, const QVariant& value)
{
    if (ownValue(key) == value)
        return;
    m_settings->setValue(key, value);
    m_settings->sync();
}

void SettingsPreferences::remove(const QString& key)
{
    if (!ownValue(key))
        return;
    m_settings->remove(key);
    m_settings->sync();
}

} // namespace platform
