#pragma once

#include <QString>

namespace platform {

// The debug log. Background failures are written here with their fixed prefixes, never shown.
class Log {
public:
    virtual ~Log() = default;
    virtual void write(const QString& line) = 0;
};

class DebugLog final : public Log {
public:
    void write(const QString& line) override;
};

// Writes to the installed environment's log.
void logDebug(const QString& line);

} // namespace platform
