#pragma once
// The game log: one line per message, with a level. Lines go to stderr and, when a log file has
// been opened, to that file too. Tests install a sink to read what was logged.
#include <functional>
#include <string>
#include <string_view>

namespace rs {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// Writes one line at `level`; lines below the minimum level are dropped.
void Log(LogLevel level, std::string_view message);
inline void LogDebug(std::string_view m) { Log(LogLevel::Debug, m); }
inline void LogInfo(std::string_view m) { Log(LogLevel::Info, m); }
inline void LogWarning(std::string_view m) { Log(LogLevel::Warning, m); }
inline void LogError(std::string_view m) { Log(LogLevel::Error, m); }

// Lines below `level` are dropped (default Info).
void SetLogLevel(LogLevel level);
// Also append every line to `path` (opened for append; false if it cannot be opened).
bool OpenLogFile(const std::string& path);
// Replaces the stderr writer; an empty function restores it. Used by tests.
using LogSink = std::function<void(LogLevel, std::string_view)>;
void SetLogSink(LogSink sink);
const char* LogLevelName(LogLevel level);

}  // namespace rs
