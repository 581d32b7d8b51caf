#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace bench {

// A child's environment: HOME and the XDG folders under home, so that its keyring entries,
// preferences and disk caches are the benchmark's; Qt's debug lines and the sound system's
// warnings of a machine without a sound server off.
inline QProcessEnvironment homeEnvironment(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"),
               QStringLiteral("*.debug=false;qt.multimedia.*.warning=false"));
    return env;
}

} // namespace bench
