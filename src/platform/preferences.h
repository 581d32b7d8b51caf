#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class QSettings;

namespace platform {

// The plain key-value preferences store; keys are used exactly as given.
class Preferences {
public:
    virtual ~Preferences() = default;
    virtual QVariant value(const QString& key) const = 0;
    virtual bool contains(const QString& key) const = 0;
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    virtual void remove(const QString& key) = 0;

    // The stored text, or empty when absent or not a text.
    QString text(const QString& key) const;
};

// QSettings in INI format at the platform's standard location.
class SettingsPreferences final : public Preferences {
public:
    SettingsPreferences();
    explicit SettingsPreferences(const QString& iniPath);
    ~SettingsPreferences() override;
    SettingsPreferences(const SettingsPreferences&) = delete;
    SettingsPreferences& operator=(const SettingsPreferences&) = delete;

    QVariant value(const QString& key) const override;
    bool contains(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;

private:
    // The key's value in the user's own file, the one that writes and removals change.
    std::optional<QVariant> ownValue(const QString& key) const;

    std::unique_ptr<QSettings> m_settings;
};

} // namespace platform
