#pragma once
// Developer log. Messages go to standard error with a level prefix; tests may capture them.
// Never put player-visible text or secrets through it.

#include <functional>
#include <string>

namespace kv {

enum class LogLevel { Debug, Info, Warning, Error, Assert };

// printf-style; the format must be a literal of ours, never text from a file.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Assertion log: a broken precondition the game survives (logged, never aborts).
void logAssert(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces the sink (nullptr restores standard error). Tests use it to read what was logged.
using LogSink = std::function<void(LogLevel, const std::string&)>;
void setLogSink(LogSink sink);

}  // namespace kv
