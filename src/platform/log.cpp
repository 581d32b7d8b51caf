/*
 * Writes debug lines to Qt's info stream; logDebug drops them until an environment is installed.
 */
#include "platform/log.h"

#include "platform/env.h"

#include <QDebug>

namespace platform {

void DebugLog::write(const QString& line)
{
    qInfo().noquote() << line;
}

void logDebug(const QString& line)
{
    if (Env::isInstalled())
        Env::get().log().write(line);
}

} // namespace platform
